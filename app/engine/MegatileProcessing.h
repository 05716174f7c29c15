#pragma once

#include "app/engine/EngineForward_p.h"
#include "base/Geometry.h"
#include "datastorage/pixel/ChannelSet.h"

#include <cstddef>
#include <memory>

namespace Nurvo {

// Largest piece edge plus a 6-pixel margin on each side, rounded up: every buffer of a
// megatile walk holds this many pixels per edge, whatever the image size.
constexpr int MegatileBufferEdge = 1548;
// Pixels read around each piece so that a 13-tap window sees the same neighbours as it would
// on the whole image.
constexpr int MegatileMargin = 6;

// Cuts an image into pieces of at most 1535 x 1535 pixels, reads each piece with its margin
// into interleaved memory (channel-id order, TIn samples), lets the subclass process it into
// interleaved TOut memory and writes that back over the piece. Memory stays bounded for any
// image size. With more than one thread, pieces run in parallel, each thread with its own
// buffers; plane access is serialised, and since pieces are disjoint the result is the same
// bytes as the serial walk. The planes are not owned and must outlive the walk.
template <class TIn, class TOut>
class MegatileProcessing
{
public:
    MegatileProcessing(const DataStorage::PixelPlane* source, DataStorage::PixelPlane* destination,
                       const DataStorage::ChannelSet& channels, int threads = 1);
    virtual ~MegatileProcessing();
    MegatileProcessing(const MegatileProcessing&) = delete;
    MegatileProcessing& operator=(const MegatileProcessing&) = delete;

    // Processes rect clipped to the source. False when cancelled or when processMegatile
    // refused; the destination then holds the pieces finished so far. std::bad_alloc when a
    // buffer cannot be had.
    bool process(const Detail::RectT<int>& rect, DataStorage::ProgressData* progress);

    int threadCount() const { return threads_; }

protected:
    // marginRect and pieceRect in image coordinates; input holds marginRect (rows packed,
    // channels().count() samples per pixel), output receives pieceRect the same way. May run
    // on several threads at once; workerIndex() tells which buffers of the subclass to use.
    // Returns false to stop the walk.
    virtual bool processMegatile(const Detail::RectT<int>& marginRect, const TIn* input,
                                 const Detail::RectT<int>& pieceRect, TOut* output,
                                 DataStorage::ProgressData* progress) = 0;

    // 0 to threadCount() - 1 inside processMegatile: the calling worker.
    static int workerIndex();

    const DataStorage::ChannelSet& channels() const { return channels_; }

    const DataStorage::PixelPlane* source_;
    DataStorage::PixelPlane* destination_;
    DataStorage::ChannelSet channels_;

private:
    struct Walk;
    void runWorker(Walk& walk, int worker);

    int threads_;
};

namespace Detail {

// Buffers of the megatile walks come from here: std::bad_alloc beyond the limit set by
// setMegatileBufferLimit, and for a request that does not fit size_t.
std::unique_ptr<unsigned char[]> allocateMegatileBuffer(std::size_t elements, std::size_t elementSize);
// Test hook: requests above `bytes` fail as if memory were exhausted; 0 lifts the limit.
void setMegatileBufferLimit(std::size_t bytes);

} // namespace Detail

extern template class MegatileProcessing<unsigned char, unsigned char>;

} // namespace Nurvo
