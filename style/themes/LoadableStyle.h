#pragma once

#include "style/skinned/NurvoStyle.h"

#include <QStringList>

namespace Nurvo {
namespace Style {

// A theme from a folder on disk: the skinned style with "ResourcePath" pointing at
// <Styles folder>/<name>/. The Styles folder lies in ResourcePath().
class LoadableStyle : public NurvoStyle
{
    Q_OBJECT
public:
    // Throws std::runtime_error when the Styles folder has no sub-folder of exactly that name.
    explicit LoadableStyle(const QString& name);
    ~LoadableStyle() override;

    // The folder that holds "Styles": the setting "ResourcePath" when set and not empty, else
    // the program's resource folder; one trailing "/" or "\" removed.
    static QString ResourcePath();
    // ResourcePath() + "/Styles".
    static QString stylesFolder();
    // The sub-folders of the Styles folder as the directory lists them; empty without one.
    static QStringList styleNames();
    // Null when no folder style of that name can be built.
    static LoadableStyle* create(const QString& name);
};

} // namespace Style
} // namespace Nurvo
