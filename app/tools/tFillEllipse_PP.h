#pragma once

#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"

namespace Nurvo {

// The aliased ellipse fill: a pixel is inside when its centre satisfies
// ((x - cx) / rx)^2 + ((y - cy) / ry)^2 <= 1 in single precision. Tiles are classified from
// their four corner pixel centres: all inside fills the tile's part of the walked rectangle,
// none inside with the centre outside the tile's span in both axes skips it, anything else
// tests pixel by pixel. filled tells whether anything was written.
template <class T>
class tFillEllipse_PP : public DataStorage::BasePointProcessingT<tFillEllipse_PP<T>, DataStorage::ProgressIsolation>
{
    using Base = DataStorage::BasePointProcessingT<tFillEllipse_PP<T>, DataStorage::ProgressIsolation>;

public:
    using MaskType = unsigned char;

    tFillEllipse_PP(DataStorage::DataChannel* mask, T value, float cx, float cy, float rx, float ry)
        : m_value(value), m_cx(cx), m_cy(cy), m_rx(rx), m_ry(ry)
    {
        this->m_writers.emplace_back(mask);
    }

    bool inside(float x, float y) const
    {
        const float u = (x - m_cx) / m_rx;
        const float v = (y - m_cy) / m_ry;
        return u * u + v * v <= 1.0f;
    }

    // 0 untouched, 1 entirely inside, 2 per pixel.
    int checkTile(const DataStorage::PointT<int>& tile) const
    {
        const float left = float(tile.x * 64) + 0.5f;
        const float top = float(tile.y * 64) + 0.5f;
        const float right = left + 63.0f;
        const float bottom = top + 63.0f;
        const int in = int(inside(left, top)) + int(inside(right, top)) + int(inside(left, bottom)) + int(inside(right, bottom));
        if (in == 4)
            return 1;
        if (in > 0 || (m_cx > left && m_cx < right) || (m_cy > top && m_cy < bottom))
            return 2;
        return 0;
    }

    int switchTileAndCheck(const DataStorage::PointT<int>& tile)
    {
        if (DataStorage::ProgressData* progress = this->progress())
            progress->addDone();
        const int answer = checkTile(tile);
        if (answer == 0)
            return 0;
        this->moveWriters(tile);
        m_out = static_cast<T*>(this->m_writers.front().data());
        return answer;
    }

    // The driver's per-pixel test for answer 2: the pixel centre lies in the ellipse.
    bool maskPasses(unsigned index) const
    {
        return inside(float(this->m_origin.x + int(index & 63)) + 0.5f, float(this->m_origin.y + int(index >> 6)) + 0.5f);
    }

    void processPoint(unsigned index)
    {
        m_out[index] = m_value;
        filled = true;
    }

    bool filled = false;

private:
    T m_value;
    float m_cx, m_cy, m_rx, m_ry;
    T* m_out = nullptr;
};

} // namespace Nurvo
