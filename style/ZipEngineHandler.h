#pragma once

#include <QtCore/private/qabstractfileengine_p.h>

namespace Nurvo {
namespace Style {

// Serves every file name beginning with "$" from one zip archive while it exists (Qt asks the
// most recently made handler first). The archive must hold "Standard.palette" at its top.
// A path of the form "<archive>|<password>" reads encrypted entries with that password.
// Qt consults handlers from any thread, also while this one is being built or destroyed: the
// open archive is kept in a process-wide table under a lock rather than in the object, so a
// look-up never touches a half-made or half-destroyed handler.
class ZipEngineHandler : public QAbstractFileEngineHandler
{
public:
    // Throws std::runtime_error: "Not open zip file!" when the archive cannot be opened or
    // its "Standard.palette" cannot be found or opened, "Wrong password!" when that entry
    // cannot be read.
    explicit ZipEngineHandler(const QString& path);
    ~ZipEngineHandler() override;

    // A ZipEngine for a name beginning with "$" whose entry the archive has, else null (Qt
    // then uses its own engine). Never throws.
    QAbstractFileEngine* create(const QString& fileName) const override;
};

} // namespace Style
} // namespace Nurvo
