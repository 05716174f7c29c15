#pragma once

#include "base/tRegion.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/RODataChannelPositionHolder.h"
#include "datastorage/channel/RWDataChannelPositionHolder.h"
#include "datastorage/pixel/ProgressData.h"

#include <deque>

// The per-pixel drivers: walk a region rectangle by rectangle and each rectangle tile by tile
// (rows from the top, tiles from the left), hand every pixel of a tile to the functor's
// processPoint(index), index = 64 * row + column inside the tile, and skip tiles whose mask tile
// is uniformly zero. A functor PP derives from BasePointProcessingT<PP, ProgressIsolation>,
// binds its write cursors and mask in its constructor, and may hide switchTileAndCheck with a
// rule of its own. PP::MaskType names the mask's sample type.
namespace Nurvo::DataStorage {

// A mask sample selects its pixel when it is not zero: for float and double -0.0 does not
// select and NaN does.
template <class M>
inline bool maskSelects(M v)
{
    return v != M(0);
}

template <class PP, class ProgressIsolation>
class SimplePointProcessingT
{
public:
    // Visits the tiles rect touches; answer 0 of switchTileAndCheck skips a tile, 1 processes
    // every pixel of it inside rect, 2 those whose mask sample selects. Returns after the tile
    // in hand once the progress record is cancelled.
    static void iterateByTiles(PP& pp, const RectT<int>& rect)
    {
        if (rect.isEmpty())
            return;
        for (int ty = rect.y0 >> 6; ty < (rect.y1 + 63) >> 6; ++ty)
            for (int tx = rect.x0 >> 6; tx < (rect.x1 + 63) >> 6; ++tx) {
                const int answer = pp.switchTileAndCheck(PointT<int>(tx, ty));
                if (answer != 0) {
                    const RectT<int> part = rect & RectT<int>(tx << 6, ty << 6, (tx << 6) + 64, (ty << 6) + 64);
                    for (int y = part.y0; y < part.y1; ++y) {
                        const unsigned row = unsigned(y & 63) << 6;
                        for (int x = part.x0; x < part.x1; ++x) {
                            const unsigned index = row | unsigned(x & 63);
                            if (answer == 1 || pp.maskPasses(index))
                                pp.processPoint(index);
                        }
                    }
                }
                if (ProgressData* progress = pp.progress(); progress && progress->isCanceled())
                    return;
            }
    }
};

template <class PP, class ProgressIsolation>
class BasePointProcessingT
{
public:
    BasePointProcessingT() = default;
    BasePointProcessingT(const BasePointProcessingT&) = delete;
    BasePointProcessingT& operator=(const BasePointProcessingT&) = delete;

    // The region's rectangles in order, each one a nested progress task sized by its area; a
    // set cancel flag stops before the next rectangle.
    void process(const tRegion<int>& region, ProgressData* progress)
    {
        ProgressDataIsolation isolation(progress);
        const double total = double(region.area());
        for (const RectT<int>& rect : region) {
            if (progress) {
                if (progress->isCanceled())
                    return;
                progress->setComplexity(total > 0 ? double(rect.width()) * rect.height() / total : 1.0);
            }
            processRectImpl(rect, progress);
        }
    }

    void processRectImpl(RectT<int> rect, ProgressData* progress)
    {
        m_rect = rect;
        m_tileRange = RectT<int>(rect.x0 >> 6, rect.y0 >> 6, (rect.x1 + 63) >> 6, (rect.y1 + 63) >> 6);
        m_progress = progress;
        struct Done
        {
            ProgressData* p;
            ~Done() { ProgressIsolation::progressDone(p); }
        };
        ProgressIsolation::progressInit(progress, rect);
        Done done{progress};
        SimplePointProcessingT<PP, ProgressIsolation>::iterateByTiles(static_cast<PP&>(*this), rect);
    }

    // One progress step; without a mask 1; with one, 0 for a mask tile uniformly zero (write
    // cursors stay where they are), else 2. For 1 and 2 the tile origin is set and every write
    // cursor moves to the tile (a shared tile is copied first).
    int switchTileAndCheck(const PointT<int>& tile)
    {
        if (m_progress)
            m_progress->addDone();
        m_tile = tile;
        int answer = 1;
        if (m_maskChannel) {
            using M = typename PP::MaskType;
            const int index = m_maskChannel->tileIndex(tile);
            if (m_maskChannel->isTileMonotone(index)) {
                M value;
                m_maskChannel->getTileMonotoneValue(index, &value);
                if (!maskSelects(value))
                    return 0;
            }
            m_mask.prepare(tile);
            answer = 2;
        }
        moveWriters(tile);
        return answer;
    }

    bool maskPasses(unsigned index) const
    {
        using M = typename PP::MaskType;
        return maskSelects(static_cast<const M*>(m_mask.data())[index]);
    }

    ProgressData* progress() const { return m_progress; }

protected:
    void moveWriters(const PointT<int>& tile)
    {
        m_origin = PointT<int>(tile.x << 6, tile.y << 6);
        for (RWDataChannelPositionHolder& writer : m_writers)
            writer.prepare(tile);
    }

    void setMask(const DataChannel* mask)
    {
        m_maskChannel = mask;
        m_mask.setChannel(mask);
    }

    // Held in a deque so that cursors never move once bound.
    std::deque<RWDataChannelPositionHolder> m_writers;
    RODataChannelPositionHolder m_mask;
    const DataChannel* m_maskChannel = nullptr;
    PointT<int> m_origin;
    PointT<int> m_tile;
    RectT<int> m_rect;
    RectT<int> m_tileRange;
    ProgressData* m_progress = nullptr;
};

} // namespace Nurvo::DataStorage
