#pragma once

#include <QCursor>

namespace Nurvo::DataStorage {

// The cursor showing the image `name` (a file name without folder) from the compiled-in
// resources, ":/cursors/" first and ":/cursors/Resources/" second, with its hot spot at
// (hotX, hotY) pixels from the top-left corner; a negative coordinate centres the hot spot on
// that axis. A missing or undecodable image gives the arrow cursor and a critical log line,
// never a failure. GUI thread only (pixmaps).
QCursor LoadResourceCursor(const char* name, int hotX, int hotY);

} // namespace Nurvo::DataStorage
