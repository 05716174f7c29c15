#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/PixelFormat.h"

#include <cstddef>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {

// Receives the colour rows of an image while a reader decodes them, so that work on them can
// start before the whole plane is there. A reader calls begin once, before any row, and then
// hands over every row exactly once, from the top, in bands; all on the reader's thread. The
// bytes are those the reader stores in the plane it returns, and are valid only during the call.
// A reader that will change the rows afterwards (turn the image, say) calls nothing.
class DecodedRows
{
public:
    virtual ~DecodedRows() = default;

    // The plane's size, the interleaved layout of the rows to come (its colour channels) and
    // the profile the reader will give the plane (null when it does not know it yet).
    virtual void begin(const PixelFormat& format, const Detail::SizeT<int>& size,
                       const SmartPtr<CMM::cProfile>& profile) = 0;
    // Rows first .. first + count - 1, rowBytes apart.
    virtual void rows(int first, int count, const unsigned char* data, std::size_t rowBytes) = 0;
};

} // namespace Nurvo::DataStorage
