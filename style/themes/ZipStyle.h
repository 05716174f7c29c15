#pragma once

#include "style/skinned/NurvoStyle.h"

#include <QStringList>

#include <memory>

namespace Nurvo {
namespace Style {

class ZipEngineHandler;

// A theme from a zip archive in the Styles folder (LoadableStyle::stylesFolder()): the skinned
// style with "ResourcePath" "$/", whose files its ZipEngineHandler serves from the archive
// for as long as the style exists.
class ZipStyle : public NurvoStyle
{
    Q_OBJECT
public:
    // Throws std::runtime_error when the archive is not listed or cannot be opened as a theme.
    explicit ZipStyle(const QString& name);
    ~ZipStyle() override;

    // The archives of the Styles folder ("*.zip" in any letter case, files only) without that
    // extension, as the directory lists them; empty without a Styles folder.
    static QStringList styleNames();
    // Null when no zipped style of that name can be built.
    static ZipStyle* create(const QString& name);

private:
    std::unique_ptr<ZipEngineHandler> handler_;
};

} // namespace Style
} // namespace Nurvo
