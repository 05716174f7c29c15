#pragma once

#include <QtCore/private/qabstractfileengine_p.h>

namespace Nurvo {
namespace Style {

// Serves every file name beginning with "$" from one zip archive while it exists (the most
// recently made handler answers first). The archive must hold "Standard.palette" at its top.
// A path of the form "<archive>|<password>" reads encrypted entries with that password.
// Qt consults its file-engine handlers from any thread, also while one is being destroyed, and a
// handler half through its destruction has lost its overrides. So Qt is given a single
// process-wide handler that is never destroyed; these objects only register their archive with
// it, in a table under a lock.
class ZipEngineHandler
{
public:
    // Throws std::runtime_error: "Not open zip file!" when the archive cannot be opened or
    // its "Standard.palette" cannot be found or opened, "Wrong password!" when that entry
    // cannot be read.
    explicit ZipEngineHandler(const QString& path);
    ~ZipEngineHandler();
    ZipEngineHandler(const ZipEngineHandler&) = delete;
    ZipEngineHandler& operator=(const ZipEngineHandler&) = delete;

    // A ZipEngine for a name beginning with "$" whose entry this handler's archive has, else
    // null (Qt then uses its own engine). Never throws.
    QAbstractFileEngine* create(const QString& fileName) const;
};

} // namespace Style
} // namespace Nurvo
