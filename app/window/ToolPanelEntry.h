#pragma once

#include <QString>
#include <QVariant>

#include <map>

class QAction;
class QObject;

namespace Nurvo {
class MyAbstractTool;
namespace DataView {
class AbstractTool;
}
} // namespace Nurvo

// One tool of the main window's tool registry: the tool, the control that shows it, its texts
// and its parameters with their defaults. The registry holds copies; the pointers are the
// window's and live as long as it does.
struct sToolPanelEntry
{
    // The tool as the image window sees it.
    Nurvo::DataView::AbstractTool* tool = nullptr;
    // The same tool as one of the editor's own tools; null for the hand and zoom tools.
    Nurvo::MyAbstractTool* toolObject = nullptr;
    // The form's tool button that shows the entry.
    QObject* button = nullptr;
    // The entry's action in the selection-tool menu; null when the entry has a button of its own.
    QAction* menuAction = nullptr;
    // The tool's current parameters, and the same keys with their default values; both empty
    // for tools without settings.
    std::map<QString, QVariant> params;
    std::map<QString, QVariant> defaults;
    // The tool's number (1 to 7, 9, 10).
    int id = 0;
    // Untranslated name; also the last part of the tool's settings group "Tools/<name>".
    const char* name = nullptr;
    // Key of the status-bar hint (context "DocumentTools"); null when the form has the texts.
    const char* hintKey = nullptr;
    // Icon prefix of the style.
    const char* iconName = nullptr;
    // True: a language switch leaves the form's texts of the entry alone; false: it sets them
    // from the entry.
    bool textsFromForm = true;
    // The current tool.
    bool active = false;
};
