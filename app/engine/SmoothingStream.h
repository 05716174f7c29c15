#pragma once

#include "base/Geometry.h"
#include "datastorage/plane/DecodedRows.h"

#include <cstddef>
#include <memory>

namespace Nurvo {

namespace DataStorage {
class PixelPlane;
class ProgressData;
} // namespace DataStorage

// The Lab copy's smoothing (Transcate_PP<unsigned char, 75>) run while a reader decodes: the
// rows arrive through DecodedRows, and bands of whole rows are smoothed on worker threads as
// soon as the rows their window reaches below them are in, so that the smoothing overlaps the
// decode. The result is the bytes the smoothing of the whole decoded plane gives. When the
// reader names the rows' profile, each band is converted into the Lab copy right after its
// smoothing, on the same worker, and the smoothed bytes are not kept: the result is then the
// Lab copy the plain road makes from that profile.
//
// Anything it cannot take (rows out of order, a second image, no memory, a thread refused)
// spoils the stream quietly: takes() then says no and the caller smooths the plain way. The
// workers stop and are joined by finish() and by the destructor, whatever point was reached.
class SmoothingStream : public DataStorage::DecodedRows
{
public:
    // threads: workers, at least 1.
    explicit SmoothingStream(int threads);
    ~SmoothingStream() override;
    SmoothingStream(const SmoothingStream&) = delete;
    SmoothingStream& operator=(const SmoothingStream&) = delete;

    void begin(const DataStorage::PixelFormat& format, const Detail::SizeT<int>& size,
               const SmartPtr<CMM::cProfile>& profile) override;
    void rows(int first, int count, const unsigned char* data, std::size_t rowBytes) override;

    // Whether every row of an image of this colour layout and size came in, unspoiled.
    bool takes(const DataStorage::PixelFormat& format, const Detail::SizeT<int>& size) const;
    // Whether the stream makes the Lab copy itself, from colours in this profile (the object
    // the reader named; the plain road's conversion depends on nothing else).
    bool convertsFrom(const SmartPtr<CMM::cProfile>& profile) const;

    // Waits for the bands left (one progress step each) and stops the workers. True when all
    // were smoothed: the colour channels of `smoothed` (a plane of the size and layout
    // takes() was asked about) then hold the result, its other channels untouched. False when
    // progress was cancelled, rows are missing or a worker failed (memory for a tile, say).
    // Always false for a stream that makes the Lab copy.
    bool finish(DataStorage::PixelPlane& smoothed, DataStorage::ProgressData* progress);
    // The same for a stream that makes the Lab copy: `lab` is then replaced by it (8-bit L, A, B
    // of the size takes() was asked about, the default Lab profile), else left as it was.
    bool finishLab(DataStorage::PixelPlane& lab, DataStorage::ProgressData* progress);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Nurvo
