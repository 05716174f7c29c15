#pragma once

// What the demosaicing routines share: one row of a plane moved as interleaved floats, the
// progress of a routine (one step per written row) and the small arithmetic of their weights.
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/ProgressHelper.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace Nurvo::Document::FileFormat::Demosaic {

// Rows of a plane in one interleaved float format; channels the format lacks are not touched.
class PlaneRows
{
public:
    PlaneRows(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format)
        : plane(plane), format(format), stride(unsigned(plane.width()) * unsigned(format.pixelSize))
    {
    }

    int width() const { return plane.width(); }
    int height() const { return plane.height(); }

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

// Fills `entries` with stream row `row`.
using RowReader = std::function<void(int row, float* entries)>;

// A demosaicing routine as a stream of rows: prepare reads the first rows, then produce(y) for
// y = 0, 1, ... reads the rows it needs, in order and each once, and returns the finished row y
// (valid until the next call).
class RowStream
{
public:
    virtual ~RowStream() = default;
    virtual void prepare(const RowReader& read) = 0;
    virtual const float* produce(int y, const RowReader& read) = 0;
};

// A stream over `height` rows of `width` entries whose row 0 is image row firstImageRow.
using StreamFactory = std::function<std::unique_ptr<RowStream>(int width, int height, int firstImageRow)>;

// Runs a routine over the plane's rows, `floats` per entry; producing row y reads up to row
// y + lookAhead. With several worker threads the plane is cut into bands of rows, each run as an
// image of its own from enough rows above and below that its rows come out as the whole
// plane's stream gives them; this thread moves every row in and out of the plane, the others
// only compute. Each written row is one step of the progress, and a cancel leaves the rows
// written demosaiced and the others as they were.
void runInBands(PlaneRows& rows, int floats, int lookAhead, DataStorage::ProgressData* progress,
                const StreamFactory& make);

// The pattern byte of a 2 x 8 layout; a byte beyond the last colour (a damaged file) reads as the
// last colour, so no lookup leaves the working element.
inline int colourOf(const QByteArray& pattern, int row, int column, int lastColour)
{
    const int i = (row & 7) * 2 + (column & 1);
    const int c = i < pattern.size() ? static_cast<unsigned char>(pattern[i]) : 0;
    return c < lastColour ? c : lastColour;
}

// The buffer of a row in a ring of `ring` rows; rows above the image count from -1 down.
inline int slotOf(int row, int ring)
{
    return ((row % ring) + ring) % ring;
}

// max(0, x), with not-a-number giving 0.
inline float positive(float x)
{
    return x > 0.0f ? x : 0.0f;
}

} // namespace Nurvo::Document::FileFormat::Demosaic
