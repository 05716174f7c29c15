#pragma once

#include "datastorage/channel/DataChannel.h"
#include "datastorage/raster/TileBlurKernel.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Nurvo::DataStorage {
class ProgressData;
}

// One axis of the tile blur over a channel: strips one tile column wide are read into float
// buffers, passed `passes` times with the kernel and written back transposed, so that a second
// call blurs the other axis and restores the orientation.
namespace Nurvo::DataStorage::ns_cltBlur {

// A zeroed 16-byte aligned array; allocation failure throws std::bad_alloc.
template <class T>
class TB_AlignedArray
{
public:
    TB_AlignedArray() = default;
    explicit TB_AlignedArray(std::size_t count)
        : m_data(count ? static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(16))) : nullptr)
    {
        for (std::size_t i = 0; i < count; ++i)
            m_data.get()[i] = T(0);
    }
    T* get() const { return m_data.get(); }
    operator T*() const { return m_data.get(); }

private:
    struct Free
    {
        void operator()(T* p) const { ::operator delete(p, std::align_val_t(16)); }
    };
    std::unique_ptr<T, Free> m_data;
};

template <class T>
struct TB_IOData
{
    TB_AlignedArray<T> buffer0;
    TB_AlignedArray<T> buffer1;
};

// Per-strip state: the running sums and the per-tile-row flags of the strip in hand.
struct TB_AuxData
{
    TB_AlignedArray<float> accumulators;
    std::vector<bool> uniformTiles; // the tile contributes one known value
    std::vector<bool> skipTiles;    // uniform within the reach of all passes: result known
    std::vector<bool> idleTiles;    // skip tiles no pass reads: never filled
    std::vector<float> uniformValues;
};

// The scratch memory of one blur, shared by both axes and every strip. size floats per work
// buffer (64 x the longer side of the bounds rounded up to 4 covers a strip of either call);
// staging buffers in the sample type exist only when T is not float.
template <class T>
struct TB_Cache
{
    TB_Cache(int size, const RectT<int>& tileRect);

    TB_IOData<float> work;
    TB_IOData<T> staging;
    TB_AuxData aux;
};

// Blurs src along y over the tile columns and rows of srcRegion (clipped to bounds, whose first
// and last rows repeat outward) and writes the result transposed: destination (x, y) = (source
// y - offset.y, source x - offset.x), only inside dstRegion. srcWeight (type Src) multiplies
// every sample read; every result is divided by dstWeight (float) where it exceeds 1e-6. Tiles
// whose result is known to be uniform are neither read nor computed and are written whole.
// Progress: one step per tile per pass; a cancel stops after the current slab, the strip in
// hand unwritten.
template <class Src, class Dst>
void TB_VPass(const DataChannel* src, DataChannel* dst, const DataChannel* srcWeight, const DataChannel* dstWeight,
              const TB_AlgData& alg, TB_IOData<float>& work, TB_IOData<Src>& srcStaging, TB_IOData<Dst>& dstStaging,
              TB_AuxData& aux, const RectT<int>& srcRegion, const RectT<int>& dstRegion, const RectT<int>& bounds,
              const PointT<int>& offset, ProgressData* progress, bool clamp);

} // namespace Nurvo::DataStorage::ns_cltBlur
