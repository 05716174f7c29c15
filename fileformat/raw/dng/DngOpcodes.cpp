/*
 * Parses the bytes of a DNG opcode list into polynomial steps and applies them to a pixel plane.
 * CreateOpcodeList keeps the MapPolynomial entries it can read, in file order, and passes over
 * other opcodes. Apply later cuts the stored area to the plane, picks the colour channels and has
 * mapRows run the polynomial over the selected samples. The fourColors flag, copied while parsing,
 * decides which channel a plane number means.
 */
#include "fileformat/raw/dng/DngOpcodes.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

OpcodeData::~OpcodeData() = default;

namespace {

// Horner's rule from the highest coefficient down: c = {1, 2, 3} at x = 2 goes 3, 8, 17. No
// coefficients give 0.
double polynomial(const std::vector<double>& c, double x)
{
    double y = 0;
    for (std::size_t i = c.size(); i-- > 0;)
        y = y * x + c[i];
    return y;
}

// The selected rows and columns of one channel, a row at a time.
template <class T, class Map>
void mapRows(DataChannel& channel, const ::Nurvo::Detail::RectT<int>& area, uint32_t rowPitch, uint32_t colPitch,
             Map map)
{
    const int w = area.x1 - area.x0;
    std::vector<T> row(static_cast<std::size_t>(w));
    const unsigned stride = unsigned(w * int(sizeof(T)));
    // Both pitches must be above zero or the loops would not advance; a 64-bit y lets a huge pitch
    // step past the area without overflow.
    for (qint64 y = area.y0; y < area.y1; y += rowPitch) {
        const ::Nurvo::Detail::RectT<int> line(area.x0, int(y), area.x1, int(y + 1));
        getData(channel, line, row.data(), stride);
        for (std::size_t x = 0; x < row.size(); x += colPitch)
            row[x] = map(row[x]);
        // The whole row goes back, so columns between the pitch steps are rewritten with the
        // values just read.
        setData(channel, line, row.data(), stride);
    }
}

} // namespace

void MapPolynomial::Apply(PixelPlane& target, unsigned short whiteLevel)
{
    if (rowPitch == 0 || colPitch == 0 || coefficients.empty())
        return;
    const ::Nurvo::Detail::RectT<int> clipped(std::max(area.x0, 0), std::max(area.y0, 0),
                                              std::min(area.x1, target.width()), std::min(area.y1, target.height()));
    if (clipped.x1 <= clipped.x0 || clipped.y1 <= clipped.y0)
        return;
    // The pitch grid starts at the area's top-left corner, also when the plane cuts the area.
    const auto gridStart = [](int from, int clippedFrom, uint32_t pitch) {
        // With from = -3, a plane edge at 0 and pitch 2, skip is 3 and the start is column 1,
        // which is -3 + 4. The outer modulo adds nothing when skip is a multiple of the pitch.
        const qint64 skip = clippedFrom - from;
        return int(clippedFrom + (pitch - skip % pitch) % pitch);
    };
    const ::Nurvo::Detail::RectT<int> grid(gridStart(area.x0, clipped.x0, colPitch),
                                           gridStart(area.y0, clipped.y0, rowPitch), clipped.x1, clipped.y1);
    // Moving to the next grid point can pass the clipped edge and leave nothing selected.
    if (grid.x1 <= grid.x0 || grid.y1 <= grid.y0)
        return;
    std::vector<Channel> colours;
    for (Channel id : target.channelSet(FilterColor))
        colours.push_back(id);
    // With four colours, opcode planes 1 and 2 swap places relative to the channel set's order.
    static const uint32_t kFourColourOrder[4] = {0, 2, 1, 3};
    // Summed in 64 bits, as plane + planes may exceed 32.
    for (quint64 p = plane; p < quint64(plane) + planes; ++p) {
        quint64 ordinal = p;
        if (fourColors) {
            if (p > 3)
                continue;
            ordinal = kFourColourOrder[p];
        }
        if (ordinal >= colours.size())
            continue;
        const Channel id = colours[std::size_t(ordinal)];
        DataChannel& channel = *target.channelReadWrite(id);
        if (target.channelType(id) == TypeF32) {
            mapRows<float>(channel, grid, rowPitch, colPitch, [this](float s) {
                // Only the top is capped at 1; negative results stay negative.
                return float(std::min(1.0, polynomial(coefficients, double(s))));
            });
        } else if (target.channelType(id) == TypeU16) {
            const double scale = whiteLevel;
            mapRows<uint16_t>(channel, grid, rowPitch, colPitch, [this, scale](uint16_t s) {
                // With white level 1000 and coefficients {0, 0.5}, sample 301 becomes 0.301, then
                // 0.1505, and is stored as 150. A white level of 0 gives 0 instead of dividing by
                // it.
                const double y = scale > 0 ? polynomial(coefficients, s / scale) * scale : 0;
                return uint16_t(std::clamp(std::trunc(y), 0.0, scale));
            });
        }
    }
}

std::list<Opcode> DngFileStruct::CreateOpcodeList(QByteArray block)
{
    std::list<Opcode> list;
    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite in(&buffer, BaseReadWrite::OrderMM);
    const auto left = [&] { return quint64(block.size()) - quint64(in.Position()); };
    try {
        const quint32 count = in.ReadLong();
        // Every opcode takes 16 bytes at least: a count beyond the block is damage.
        for (quint64 i = 0; i < count && left() >= 16; ++i) {
            const quint32 id = in.ReadLong();
            const quint32 version = in.ReadLong();
            in.ReadLong(); // flags
            const quint32 bytes = in.ReadLong();
            // Opcodes not handled are stepped over by their byte count, so the next header is read
            // from its own start.
            if (version >= 0x01040001 || id != 8) {
                if (bytes > left())
                    break;
                in.Skip(bytes);
                continue;
            }
            auto map = std::make_shared<MapPolynomial>();
            // The file stores top, left, bottom, right, while the rectangle takes x before y.
            const int top = int(in.ReadLong()), leftEdge = int(in.ReadLong());
            const int bottom = int(in.ReadLong()), right = int(in.ReadLong());
            map->area = {leftEdge, top, right, bottom};
            map->plane = in.ReadLong();
            map->planes = in.ReadLong();
            map->rowPitch = in.ReadLong();
            map->colPitch = in.ReadLong();
            const quint32 degree = in.ReadLong();
            // The coefficients must be in the block before they are made room for.
            if ((quint64(degree) + 1) * 8 > left())
                break;
            // A degree of n comes with n + 1 coefficients, so degree 2 takes 24 bytes.
            for (quint64 k = 0; k <= degree; ++k) {
                const double c = in.ReadDouble();
                // One NaN coefficient would turn the whole polynomial into NaN.
                map->coefficients.push_back(std::isnan(c) ? 0.0 : c);
            }
            map->fourColors = fourColors;
            list.push_back(map);
        }
    } catch (const FileFormatError&) {
        // A cut block keeps the opcodes read before the cut.
    }
    return list;
}

} // namespace Nurvo::Document::FileFormat
