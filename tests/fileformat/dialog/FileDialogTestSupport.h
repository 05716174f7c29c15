#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace Nurvo::Document::FileFormat {
class NurvoFileDialog;
}

namespace Nurvo::Test {

// A scratch folder that the dialog can browse; paths are canonical, as the model keeps them.
struct FolderTree
{
    FolderTree();
    // Creates the folder (and its parents) below the root and returns its path.
    QString folder(const QString& relative) const;
    QString path(const QString& relative) const;

    QTemporaryDir dir;
    QString root;
};

// Shows `path` in the dialog and waits until its views hold `rows` rows.
bool showFolder(Document::FileFormat::NurvoFileDialog& dialog, const QString& path, int rows);
// Rows under the list view's root index.
int viewRows(const Document::FileFormat::NurvoFileDialog& dialog);

// The dialog's child widget of that object name and class, or null.
template <class T = QWidget>
T* child(const QObject& dialog, const char* name)
{
    return dialog.findChild<T*>(QLatin1String(name));
}

// Shows the window and waits until it is the active one.
bool showAndActivate(QWidget& window);

// Installs the library's English catalogue for the process (once).
bool installEnglishCatalogue();

} // namespace Nurvo::Test
