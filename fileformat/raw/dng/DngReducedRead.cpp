// The reduced raw read for previews: every output pixel from one block of two stored rows, its
// samples routed to colours by the pattern, nothing averaged and no demosaicing. One instance
// per stored sample type, output type, colour count, lookup and column step, all made here.
#include "fileformat/raw/dng/DngFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/stream/StorageTypes.h"
#include "fileformat/raw/SensorColor.h"
#include "fileformat/raw/dng/DngSamples_p.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using namespace DngSamples;

namespace {

// Whether every colour the lookup can name for samples 0 to samples - 1 is one of the `channels`:
// the lookups repeat every 12 columns and 24 rows (2 x 8, 4 x 4 and 6 x 6 patterns), so these
// cover every site, also the margin's columns taken as unsigned.
template <class Sensor>
bool namesOnly(const Sensor& colourOf, unsigned samples, int channels)
{
    for (unsigned y = 0; y < 24; ++y)
        for (unsigned x = 0; x < 12; ++x)
            for (unsigned k = 0; k < samples; ++k)
                if (colourOf(x, y, (unsigned char)(k)) >= unsigned(channels))
                    return false;
    return true;
}

} // namespace

template <class Sample, class Value, int Channels, class Sensor, int Factor>
void DngFileStruct::ReadReducedImage(PixelPlane& plane, ChannelSet channels, ProgressData* progress, unsigned step)
{
    static_assert(Factor == 2 || Factor == 4, "columns are taken by two or by four");
    using Pixel = Record<Value, Channels>;
    const Sensor colourOf(cfaPattern);

    // The stored layout, with the two-sample layout folded back to the pixels it stores.
    const bool unfolded = exrLayout;
    const unsigned s = unfolded ? 2 : samplesPerPixel;
    const quint64 aw = unfolded ? width >> 1 : width;
    const quint64 tw = unfolded ? tileWidth >> 1 : tileWidth;
    const quint64 rw = unfolded ? rawWidth >> 1 : rawWidth;
    const quint64 lm = unfolded ? leftMargin >> 1 : leftMargin;
    const quint64 ah = height, tl = tileLength, rh = rawHeight, tm = topMargin;
    const bool tiledImage = tw != 0 && tl != 0;

    // Refused before anything is read or allocated: a layout whose samples name colours the
    // channel set does not have, output of another type than the file's, and stored rows or
    // tiles far beyond the active area they serve.
    const bool floating = sampleFormat == 3;
    // Only the staggered strip rows place samples 1 and up of one- and two-sample sites.
    const unsigned placed = !tiledImage && cfaLayout == 2 ? s : s >= 3 ? s : 1;
    if (s == 0 || s > 4 || channels.filter(FilterColor).count() != unsigned(Channels)
        || floating != std::is_same_v<Value, float> || !namesOnly(colourOf, placed, Channels))
        throw FileFormatError(FormatText("Damaged file!"));
    CheckPlaneSize(width, height);
    const quint64 activePixels = quint64(width) * height;
    if (tiledImage ? tw * tl > std::max<quint64>(4 * activePixels, quint64(1) << 20) || tw * tl * s > 0x7FFFFFFFu
                   : quint64(rawWidth) > 2 * quint64(width) + 65536)
        throw FileFormatError(FormatText("Damaged file!"));

    const int outW = int(tw != 0 ? (aw / tw) * (tw / Factor) + (aw % tw) / Factor : aw / Factor);
    const int outH = int(tl != 0 ? (ah / tl) * (tl / 2) + (ah % tl) / 2 : ah / 2);
    step = std::max(step, 1u);
    const int S = int(step);
    const int keptW = (outW + S - 1) / S, keptH = (outH + S - 1) / S;
    {
        PixelPlane fresh(channels, floating ? TypeF32 : TypeU16, {keptW, keptH}, {});
        plane.swap(fresh);
    }
    const PixelFormat format = plane.pixelFormat(FilterColor);
    // Stores the pixels of the reduced image's w x h region at x0, y0 (rows `pitch` pixels
    // apart) that the step keeps.
    std::vector<Pixel> kept;
    const auto put = [&](int x0, int y0, int w, int h, const Pixel* region, int pitch) {
        if (w <= 0 || h <= 0)
            return;
        if (S == 1) {
            setData(plane, {x0, y0, x0 + w, y0 + h}, region, unsigned(pitch) * unsigned(sizeof(Pixel)), format);
            return;
        }
        const int first = (x0 + S - 1) / S, last = (x0 + w - 1) / S; // kept columns, in plane pixels
        if (last < first)
            return;
        kept.resize(std::size_t(last - first + 1));
        for (int y = y0 + (S - y0 % S) % S; y < y0 + h; y += S) {
            const Pixel* row = region + std::size_t(y - y0) * std::size_t(pitch);
            for (int k = first; k <= last; ++k)
                kept[std::size_t(k - first)] = row[k * S - x0];
            setData(plane, {first, y / S, last + 1, y / S + 1}, kept.data(),
                    unsigned(kept.size() * sizeof(Pixel)), format);
        }
    };
    chunkIndex = 0;
    ProgressDataIsolation isolation(progress);
    ProgressHelper steps(progress);

    // The column deltas are kept per stored column; the two-sample layout doubled them.
    const auto columnDelta = [&](unsigned x) {
        if (!unfolded)
            return deltaOf(blackLevelDeltaH, x);
        return x < 0x80000000u ? deltaOf(blackLevelDeltaH, 2 * x) : 0;
    };
    const auto store = [&](Pixel& p, unsigned x, unsigned y, unsigned k, Sample v, int delta) {
        const unsigned c = colourOf(x, y, (unsigned char)(k));
        if (c < unsigned(Channels))
            p.slot[c] = Value(lessBlack(widened(v), delta));
    };
    // One stored row of a block: sample 0 of both columns, then samples 1 and up of both.
    const auto placeRow = [&](Pixel& p, const Sample* a, const Sample* b, unsigned xa, unsigned y, int rowDelta) {
        const unsigned xb = xa + 1;
        const int da = columnDelta(xa) + rowDelta, db = columnDelta(xb) + rowDelta;
        store(p, xa, y, 0, a[0], da);
        store(p, xb, y, 0, b[0], db);
        if (s >= 3)
            for (unsigned k = 1; k < s; ++k) {
                store(p, xa, y, k, a[k], da);
                store(p, xb, y, k, b[k], db);
            }
    };

    if (tiledImage) {
        if (progress)
            progress->setEstimate(int((rh / tl + 1) * (rw / tw + 1)));
        std::vector<Sample> samples(std::size_t(tl * tw * s), Sample{});
        std::vector<Pixel> pixels(std::size_t((tl / 2) * (tw / Factor)), Pixel{});
        const quint64 tileSamples = tl * tw * s;
        bool rowsStarted = false;
        qint64 ry = 0;
        for (quint64 J = 0; J < rh; J += tl) {
            const bool above = J + tl <= tm;
            // The tile row holding the first active row pairs its rows from there; later
            // tile rows from their first row.
            quint64 L = 0;
            if (!above) {
                if (!rowsStarted) {
                    const quint64 m = tm - J;
                    ry = qint64((tl - m) / 2) - qint64(tl / 2);
                    L = ry < 0 ? m : 0;
                    rowsStarted = true;
                } else {
                    ry += qint64(tl / 2);
                }
            }
            bool columnsStarted = false;
            qint64 rx = 0;
            for (quint64 X = 0; X < rw; X += tw) {
                if (!readBlock(samples.data(), unsigned(tileSamples)))
                    throw FileFormatError(FormatText("Read error!"));
                if (above || X + tw <= lm) {
                    steps.NextStep();
                    continue;
                }
                quint64 C = 0;
                if (!columnsStarted) {
                    const quint64 m = lm - std::min(lm, X);
                    rx = -qint64(m / Factor);
                    C = rx < 0 ? m : 0;
                    columnsStarted = true;
                } else {
                    rx += qint64(tw / Factor);
                }
                const qint64 x0 = std::max<qint64>(rx, 0), y0 = std::max<qint64>(ry, 0);
                qint64 x1 = std::min<qint64>(outW, rx + qint64(tw / Factor));
                const qint64 y1 = std::min<qint64>(outH, ry + qint64(tl / 2));
                // A block whose second column would lie past the tile is not formed.
                const qint64 fits = tw >= C + 2 ? qint64((tw - C - 2) / Factor + 1) : 0;
                x1 = std::min(x1, x0 + fits);
                const qint64 w = std::max<qint64>(x1 - x0, 0);
                for (qint64 y = y0; y < y1; ++y) {
                    const quint64 r = quint64(y - y0);
                    const quint64 rowA = L + 2 * r;
                    const unsigned activeA = unsigned(J + rowA - tm);
                    const int deltaA = deltaOf(blackLevelDeltaV, activeA);
                    const int deltaB = deltaOf(blackLevelDeltaV, activeA + 1);
                    for (qint64 x = x0; x < x1; ++x) {
                        const quint64 c = quint64(x - x0);
                        const quint64 column = C + Factor * c;
                        const unsigned activeX = unsigned(X + column - lm);
                        const Sample* a = samples.data() + (rowA * tw + column) * s;
                        const Sample* b = a + tw * s;
                        Pixel& p = pixels[std::size_t(quint64(w) * r + c)];
                        p = Pixel{};
                        placeRow(p, a, a + s, activeX, activeA, deltaA);
                        placeRow(p, b, b + s, activeX, activeA + 1, deltaB);
                    }
                }
                put(int(x0), int(y0), int(w), int(std::max(y0, y1) - y0), pixels.data(), int(w));
                steps.NextStep();
            }
        }
        return;
    }

    if (progress)
        progress->setEstimate(outH);
    std::vector<Sample> samples(std::size_t(rw * s), Sample{});
    std::vector<Pixel> pixels(std::size_t(outW), Pixel{});
    const unsigned rowSamples = unsigned(rw * s);
    const Sample* row = samples.data();
    const auto at = [&](quint64 x) { return row + (lm + x) * s; };
    for (quint64 y = 0; y < tm; ++y)
        if (!readBlock(samples.data(), rowSamples))
            return;
    for (int r = 0; r < outH; ++r) {
        const unsigned yA = unsigned(2 * r);
        const int deltaA = deltaOf(blackLevelDeltaV, yA);
        if (!readBlock(samples.data(), rowSamples))
            return;
        if (cfaLayout == 2) {
            // One stored row, four neighbouring sites a pixel; sites past the stored row
            // are left out.
            for (int j = 0; j < outW; ++j) {
                const unsigned x0 = unsigned(Factor * j);
                Pixel& p = pixels[std::size_t(j)];
                p = Pixel{};
                int delta[4];
                for (unsigned i = 0; i < 4; ++i)
                    delta[i] = columnDelta(x0 + i) + deltaA;
                const unsigned inRow = unsigned(std::min<quint64>(4, rw - std::min(rw, lm + x0)));
                for (unsigned k = 0; k < s; ++k)
                    for (unsigned i = 0; i < inRow; ++i)
                        store(p, x0 + i, yA, k, at(x0 + i)[k], delta[i]);
            }
            put(0, r, outW, 1, pixels.data(), outW);
            if (!readBlock(samples.data(), rowSamples))
                return;
        } else {
            for (int j = 0; j < outW; ++j) {
                const unsigned x0 = unsigned(Factor * j);
                Pixel& p = pixels[std::size_t(j)];
                p = Pixel{};
                placeRow(p, at(x0), at(x0 + 1), x0, yA, deltaA);
            }
            if (!readBlock(samples.data(), rowSamples))
                return;
            const int deltaB = deltaOf(blackLevelDeltaV, yA + 1);
            for (int j = 0; j < outW; ++j) {
                const unsigned x0 = unsigned(Factor * j);
                placeRow(pixels[std::size_t(j)], at(x0), at(x0 + 1), x0, yA + 1, deltaB);
            }
            put(0, r, outW, 1, pixels.data(), outW);
        }
        steps.NextStep();
    }
}

#define NURVO_DNG_REDUCED(Sample, Value, Channels, Sensor, Factor)                                                     \
    template void DngFileStruct::ReadReducedImage<Sample, Value, Channels, Sensor, Factor>(PixelPlane&, ChannelSet,  \
                                                                                          ProgressData*, unsigned);
#define NURVO_DNG_REDUCED_FLOATS(Channels, Sensor, Factor)                                                             \
    NURVO_DNG_REDUCED(float, float, Channels, Sensor, Factor)                                                          \
    NURVO_DNG_REDUCED(float24, float, Channels, Sensor, Factor)                                                        \
    NURVO_DNG_REDUCED(float16, float, Channels, Sensor, Factor)

NURVO_DNG_REDUCED_FLOATS(3, SensorColor2, 4)
NURVO_DNG_REDUCED_FLOATS(3, SensorColor, 2)
NURVO_DNG_REDUCED_FLOATS(3, SensorColor3, 2)
NURVO_DNG_REDUCED_FLOATS(4, SensorColor4, 2)
NURVO_DNG_REDUCED_FLOATS(4, SensorColor, 2)
NURVO_DNG_REDUCED_FLOATS(3, SensorColor6x6, 2)
NURVO_DNG_REDUCED_FLOATS(1, SensorColor3, 2)
NURVO_DNG_REDUCED(unsigned short, unsigned short, 3, SensorColor2, 4)
NURVO_DNG_REDUCED(unsigned short, unsigned short, 3, SensorColor, 2)
NURVO_DNG_REDUCED(unsigned short, unsigned short, 3, SensorColor3, 2)
NURVO_DNG_REDUCED(unsigned char, unsigned short, 3, SensorColor3, 2)
NURVO_DNG_REDUCED(unsigned short, unsigned short, 4, SensorColor4, 2)
NURVO_DNG_REDUCED(unsigned char, unsigned short, 4, SensorColor4, 2)
NURVO_DNG_REDUCED(unsigned short, unsigned short, 4, SensorColor, 2)
NURVO_DNG_REDUCED(unsigned short, unsigned short, 3, SensorColor6x6, 2)
NURVO_DNG_REDUCED(unsigned short, unsigned short, 1, SensorColor3, 2)

#undef NURVO_DNG_REDUCED_FLOATS
#undef NURVO_DNG_REDUCED

void DngFileStruct::ReadReducedImage(PixelPlane& plane, ProgressData* progress, unsigned step)
{
    const ChannelSet set = fourColors ? ChannelSet({Green, Cyan, Magenta, Yellow, Alpha})
                           : monochrome ? ChannelSet({Gray, Alpha})
                                        : ChannelSet({Red, Green, Blue, Alpha});
    const unsigned spp = samplesPerPixel;
    // The layout, tested in this order, gives the colours, the lookup and the column step.
    const auto run = [&](auto sample, auto value) {
        using Sample = decltype(sample);
        using Value = decltype(value);
        if (spp == 2 && cfaLayout == 2)
            return ReadReducedImage<Sample, Value, 3, SensorColor2, 4>(plane, set, progress, step);
        if (spp == 2)
            return ReadReducedImage<Sample, Value, 3, SensorColor, 2>(plane, set, progress, step);
        if (spp == 3)
            return ReadReducedImage<Sample, Value, 3, SensorColor3, 2>(plane, set, progress, step);
        if (spp == 4)
            return ReadReducedImage<Sample, Value, 4, SensorColor4, 2>(plane, set, progress, step);
        if (fourColors)
            return ReadReducedImage<Sample, Value, 4, SensorColor, 2>(plane, set, progress, step);
        if (cfa6x6)
            return ReadReducedImage<Sample, Value, 3, SensorColor6x6, 2>(plane, set, progress, step);
        if (monochrome)
            return ReadReducedImage<Sample, Value, 1, SensorColor3, 2>(plane, set, progress, step);
        if (cfaLayout == 2)
            return ReadReducedImage<Sample, Value, 3, SensorColor2, 4>(plane, set, progress, step);
        return ReadReducedImage<Sample, Value, 3, SensorColor, 2>(plane, set, progress, step);
    };
    const uint32_t bits = CameraSensor::bitsPerSample;
    if (sampleFormat == 3) {
        // Other float widths have no reader: refused rather than developed from nothing.
        if (bits == 32)
            run(float{}, float{});
        else if (bits == 24)
            run(float24{}, float{});
        else if (bits == 16)
            run(float16{}, float{});
        else
            throw FileFormatError(FormatText("Unsupported bit depth!"));
    } else if ((spp == 3 || spp == 4) && bits == 8) {
        // Only 8-bit full-colour sites arrive as bytes; 10 to 14 bits, mosaics and full colour
        // alike, are widened to 16 bits by their codecs.
        if (spp == 3)
            ReadReducedImage<unsigned char, unsigned short, 3, SensorColor3, 2>(plane, set, progress, step);
        else
            ReadReducedImage<unsigned char, unsigned short, 4, SensorColor4, 2>(plane, set, progress, step);
    } else {
        run((unsigned short)(0), (unsigned short)(0));
    }
}

} // namespace Nurvo::Document::FileFormat
