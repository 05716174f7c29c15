#pragma once

#include "app/engine/MegatileProcessing.h"

#include <memory>
#include <vector>

namespace Nurvo {

// Edge-preserving smoothing: a separable mean over a 13 x 13 window that takes a neighbour
// only when its colour distance plus a small spatial term, C * offset^2 over C channels, is
// below Limit^2; the pixel itself is always taken. Both passes compare unfiltered input, so
// a sharp edge never leaks even through the horizontal result. Means round half up:
// (sum + k / 2) / k.
//
// The work buffers (32-bit horizontal results and a channel-planar copy of the input, one set
// per worker thread) are allocated by the constructor, so an owner learns of a memory
// shortage (std::bad_alloc) before the walk starts.
template <class T, int Limit>
class Transcate_PP : public MegatileProcessing<T, T>
{
public:
    // Distances up to this value count as alike.
    static constexpr int MaxDistance = Limit * Limit - 1;

    Transcate_PP(const DataStorage::PixelPlane* source, DataStorage::PixelPlane* destination,
                 const DataStorage::ChannelSet& channels, int threads = 1);
    ~Transcate_PP() override;

protected:
    bool processMegatile(const Detail::RectT<int>& marginRect, const T* input, const Detail::RectT<int>& pieceRect,
                         T* output, DataStorage::ProgressData* progress) override;

private:
    struct Buffers
    {
        std::unique_ptr<unsigned char[]> work;
        std::unique_ptr<unsigned char[]> planar;
    };
    std::vector<Buffers> buffers_;
    // The fused SSE2 row kernels, chosen once; else the row loops below (the reference). Their
    // AVX2 forms where the processor has it.
    bool sse2_ = false;
    bool avx2_ = false;
};

extern template class Transcate_PP<unsigned char, 75>;

} // namespace Nurvo
