#pragma once

// What the demosaicing routines share: one row of a plane moved as interleaved floats, the
// progress of a routine (one step per written row) and the small arithmetic of their weights.
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/ProgressHelper.h"

#include <QByteArray>

namespace Nurvo::Document::FileFormat::Demosaic {

// Rows of a plane in one interleaved float format; channels the format lacks are not touched.
class PlaneRows
{
public:
    PlaneRows(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format)
        : plane(plane), format(format), stride(unsigned(plane.width()) * unsigned(format.pixelSize))
    {
    }

    void read(int y, float* entries) const
    {
        DataStorage::getData(plane, {0, y, plane.width(), y + 1}, entries, stride, format);
    }
    void write(int y, const float* entries)
    {
        DataStorage::setData(plane, {0, y, plane.width(), y + 1}, entries, stride, format);
    }

private:
    DataStorage::PixelPlane& plane;
    DataStorage::PixelFormat format;
    unsigned stride;
};

// One isolated task of `rows` steps; a step per written row, which throws "Canceled by user"
// once the cancel flag is set.
class RowProgress
{
public:
    RowProgress(DataStorage::ProgressData* progress, int rows) : isolation(progress), helper(progress)
    {
        helper.setEstimate(rows);
    }
    void next() { helper.NextStep(); }

private:
    DataStorage::ProgressDataIsolation isolation;
    ProgressHelper helper;
};

// The pattern byte of a 2 x 8 layout; a byte beyond the last colour (a damaged file) reads as the
// last colour, so no lookup leaves the working element.
inline int colourOf(const QByteArray& pattern, int row, int column, int lastColour)
{
    const int i = (row & 7) * 2 + (column & 1);
    const int c = i < pattern.size() ? static_cast<unsigned char>(pattern[i]) : 0;
    return c < lastColour ? c : lastColour;
}

// max(0, x), with not-a-number giving 0.
inline float positive(float x)
{
    return x > 0.0f ? x : 0.0f;
}

} // namespace Nurvo::Document::FileFormat::Demosaic
