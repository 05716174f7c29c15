/*
 * Declares the texture grid for one pyramid level and the small matrix that holds its nodes. A
 * user calls InitCache, then UpdateTextures, and reads textures and corners through Nodes or Node.
 * Nodes own their textures, while the queue only points at nodes and so depends on the matrix
 * staying in place. Several grids can share one source entry through CacheList.
 */
#pragma once

#include "base/SmartPtr.h"
#include "base/tAffineTransform.h"
#include "base/tRegion.h"
#include "gpu/gl/Texture2D.h"

#include <functional>
#include <memory>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}
namespace Nurvo::DataStorage {
class ChannelSet;
class DataPyramid;
} // namespace Nurvo::DataStorage

namespace Nurvo::GPU {

using Nurvo::tAffineTransform;
using Nurvo::Detail::tRegion;

// A dense matrix of nodes, rows in order.
template <class T>
class MatrixDynamic
{
public:
    // Drops all items even if the size stays the same, so whatever is to be kept must be moved out
    // first. References to items become invalid.
    void Resize(const SizeT<int>& size)
    {
        m_size = size.isEmpty() ? SizeT<int>() : size;
        m_items.clear();
        m_items.resize(size_t(m_size.width) * m_size.height);
    }
    const SizeT<int>& Size() const { return m_size; }
    int Count() const { return int(m_items.size()); }
    // Not range-checked; column and row count from the matrix's origin, not from the level's.
    T& At(int column, int row) { return m_items[size_t(row) * m_size.width + column]; }
    T& operator[](int i) { return m_items[size_t(i)]; }
    const T& operator[](int i) const { return m_items[size_t(i)]; }
    void swap(MatrixDynamic& other)
    {
        std::swap(m_size, other.m_size);
        m_items.swap(other.m_items);
    }

private:
    SizeT<int> m_size;
    std::vector<T> m_items;
};

// One level of a pyramid shown as a grid of 128 x 128 textures over the visible tiles, filled
// from a shared, colour-converted source and spread over repaints when filling all is slow.
class cTextureGrid
{
public:
    struct sCacheEntry;

    // Processor time of the calling thread in microseconds; replaceable for tests.
    using Clock = std::function<long long()>;
    static long long ThreadCpuMicroseconds();

    static constexpr int kTile = 128;

    struct sNodeInfo
    {
        // Filled means the tile needs no writing until it is marked dirty. Drawn keeps a tile out
        // of AddDirtyBackground and is cleared when screen positions are computed.
        enum : int { Filled = 1, Drawn = 2 };
        int flags = 0;
        std::unique_ptr<cTexture2D> texture;
        PointT<float> corners[4];
        RectT<int> bounds;
        // The part of the tile inside the level, in level pixels: 44 wide for the third tile of a
        // level 300 wide.
        SizeT<int> dataSize;
    };

    struct sTexGenPriority
    {
        int distance;
        RectT<int> rect;
        // Not owned; points into m_nodes.
        sNodeInfo* node;
    };

    cTextureGrid();
    ~cTextureGrid();
    cTextureGrid(const cTextureGrid&) = delete;
    cTextureGrid& operator=(const cTextureGrid&) = delete;

    bool InitCache(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
                   const SmartPtr<CMM::cProfile>& monitor);
    bool IsValidCache() const;
    bool DirectCopy() const;
    eTexFormat TextureFmt() const;
    bool IsResourcesGPU() const;
    void CleanupGPU();
    void MarkFullDirty(int stamp);
    void MarkPartialDirty(int stamp);
    void AddDirtyBackground(tRegion<int>& region, const RectT<int>& clip) const;
    int UpdateTextures(const RectT<int>& tiles, int level, const PointT<double>& scale,
                       const tAffineTransform<double>& levelToViewport, eTexFilter min, eTexFilter mag, bool detect);

    // Readers for the draw passes and for tests.
    const RectT<int>& TileRange() const { return m_tiles; }
    const RectT<int>& LevelRect() const { return m_levelRect; }
    int Level() const { return m_level; }
    int PendingCount() const { return m_pending; }
    int Budget() const { return m_budget; }
    // Setting -1 brings back full passes until one proves slow.
    void SetBudget(int budget) { m_budget = budget; }
    const std::vector<sTexGenPriority>& Queue() const { return m_queue; }
    MatrixDynamic<sNodeInfo>& Nodes() { return m_nodes; }
    // The node of tile (column, row) of the level, or null outside the tile range.
    sNodeInfo* Node(int column, int row);
    const SmartPtr<sCacheEntry>& CacheEntry() const { return m_entry; }
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    // The process-wide list of source entries.
    static std::vector<SmartPtr<sCacheEntry>>& CacheList();

private:
    bool InitGrid(const RectT<int>& tiles, const RectT<int>& levelRect, int level, const PointT<double>& scale,
                  const tAffineTransform<double>& transform, eTexFilter min, eTexFilter mag);
    void UpdateScreenCoord(const tAffineTransform<double>& transform);
    void CreateQueue(const PointT<int>& shift);
    void FillNodeTexture(sNodeInfo& node, const RectT<int>& rect, eTexFilter min, eTexFilter mag, bool detect);
    void ResetCacheEntry();
    RectT<int> TileRect(int column, int row) const;
    void AdjustBudget(int filled, long long elapsed);

    RectT<int> m_levelRect;
    RectT<int> m_tiles;
    // Stays -1 until the first grid is built.
    int m_level = -1;
    PointT<double> m_scale;
    PointT<int> m_translation;
    eTexFilter m_min = eTexFilter(3);
    eTexFilter m_mag = FilterNearest;
    MatrixDynamic<sNodeInfo> m_nodes;
    // At 0, UpdateTextures returns before it reads the clock or fills anything.
    int m_pending = 0;
    std::vector<sTexGenPriority> m_queue;
    // The number of tiles to fill from the queue per update; -1 while none has been set.
    int m_budget = -1;
    // True when InitCache has to look up its entry; it starts true so that the first call
    // attaches.
    bool m_attachCache = true;
    // Kept by the Mark methods for InitCache; 0 stands for no stamp.
    unsigned m_stamp = 0;
    SmartPtr<sCacheEntry> m_entry;
    Clock m_clock;
};

} // namespace Nurvo::GPU
