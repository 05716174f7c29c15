// The raw image read: one instance per stored sample type, record type and colour lookup, all
// made here.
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
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/raw/SensorColor.h"
#include "fileformat/raw/dng/DngSamples_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

using namespace DngSamples;

// Reads the stored tiles or strip rows in sequence, cuts off the margins and writes the active
// area to the plane. Sample is the stored type, Out the plane's type, N the colour slots of a
// record and Functor the lookup from site to slot. The overload below checks the layout and
// creates the plane first; the buffer sizes here rely on those checks.
template <class Sample, class Out, int N, class Functor>
void DngFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    const Functor colourOf(cfaPattern);
    // Colour channels only, without alpha. N must equal their number, since setData reads the
    // records in this format.
    const PixelFormat format = plane.pixelFormat(FilterColor);
    const unsigned spp = samplesPerPixel;
    const unsigned rowStride = unsigned(sizeof(Record<Out, N>));
    chunkIndex = 0;
    ProgressHelper steps(progress);
    // Ends the progress isolation on every way out, including the throws and the early returns
    // below.
    struct Isolation
    {
        ProgressData* progress;
        explicit Isolation(ProgressData* p) : progress(p)
        {
            if (progress)
                progress->startIsolation();
        }
        ~Isolation()
        {
            if (progress)
                progress->endIsolation();
        }
    } isolation(progress);

    // Here x and y count from the active area's corner, not from the stored image's, for both the
    // black deltas and the colour lookup.
    const auto build = [&](Record<Out, N>& record, const Sample* samples, unsigned x, unsigned y) {
        const int black = deltaOf(blackLevelDeltaH, x) + deltaOf(blackLevelDeltaV, y);
        // Records are reused from one tile or row to the next, so old colours must be cleared
        // first.
        for (int i = 0; i < N; ++i)
            record.slot[i] = 0;
        for (unsigned k = 0; k < spp; ++k) {
            const unsigned slot = colourOf(x, y, (unsigned char)(k));
            // Samples that the lookup sends to the same slot add up; a slot outside the record is
            // dropped.
            if (slot < unsigned(N))
                record.slot[slot] = Out(record.slot[slot] + lessBlack(widened(samples[k]), black));
        }
    };
    // XOR with 1 swaps neighbouring records, 0 with 1 and 2 with 3. Only the place of storage
    // moves: colour and black level still follow the sample's own x.
    const unsigned flip = blackRepeatOneByOne ? 1 : 0;

    if (tileWidth != 0 && tileLength != 0) {
        if (progress)
            progress->setEstimate(int((rawHeight / tileLength + 1) * (rawWidth / tileWidth + 1)));
        std::vector<Sample> samples(std::size_t(tileWidth) * tileLength * spp);
        std::vector<Record<Out, N>> records(std::size_t(tileWidth) * tileLength);
        for (quint64 d = 0; d < rawHeight; d += tileLength) {
            // r0 is the first active row this tile fills and s the number of its rows lost to the
            // top margin. With a margin of 20 and tiles of 256 rows, the first tile has r0 = 0 and
            // s = 20 and ends at row 236; the second has r0 = 236 and s = 0.
            const unsigned r0 = d > topMargin ? unsigned(d - topMargin) : 0;
            const unsigned s = topMargin > d ? unsigned(topMargin - d) : 0;
            // A tile row wholly in the margin must not reach the y1 sum: with a margin of 300 and
            // 256 rows, 256 - 300 would wrap to a huge unsigned number. The leftMargin test below
            // guards x1 in the same way.
            const bool above = d + tileLength <= topMargin;
            for (quint64 t = 0; t < rawWidth; t += tileWidth) {
                // Margin tiles are read too, because blocks come in sequence and the next one
                // follows only after this. Unlike a cut strip image, a tile image with a failed
                // block is refused whole.
                if (!readBlock(samples.data(), unsigned(samples.size())))
                    throw FileFormatError(FormatText("Read error!"));
                // A Deflate tile that inflates to more than its tile holds was not written for
                // this tile size: its samples would be read out of place.
                if (compression == 8) {
                    unsigned char surplus = 0;
                    if (ReadDecoded(&surplus, 1) > 0)
                        throw FileFormatError(FormatText("Damaged file!"));
                }
                if (!above && t + tileWidth > leftMargin) {
                    const unsigned x0 = t > leftMargin ? unsigned(t - leftMargin) : 0;
                    const unsigned c = leftMargin > t ? unsigned(leftMargin - t) : 0;
                    const unsigned x1 = std::min<unsigned>(width, tileWidth - c + x0);
                    const unsigned y1 = std::min<unsigned>(height, tileLength + r0 - s);
                    if (x1 > x0 && y1 > r0) {
                        const unsigned w = x1 - x0;
                        for (unsigned y = r0; y < y1; ++y)
                            for (unsigned x = x0; x < x1; ++x) {
                                // The source index steps over margin rows and columns in full tile
                                // width, while the target is packed to w. With tileWidth 256, s =
                                // 20, c = 8 and one sample per pixel, active pixel 0, 0 comes from
                                // sample 20 * 256 + 8 = 5128 and goes to record 0.
                                const std::size_t at = (std::size_t(s + y - r0) * tileWidth + c + x - x0) * spp;
                                const std::size_t to = (std::size_t(w) * (y - r0) + (x - x0)) ^ flip;
                                // The swap can point one past the end: in a full 3 x 3 tile,
                                // record 8 becomes 9.
                                if (to < records.size())
                                    build(records[to], samples.data() + at, x, y);
                            }
                        setData(plane, {int(x0), int(r0), int(x1), int(y1)}, records.data(), w * rowStride,
                                format);
                    }
                }
                steps.NextStep();
            }
        }
        return;
    }

    if (progress)
        progress->setEstimate(int(height));
    std::vector<Sample> samples(std::size_t(rawWidth) * spp);
    // One spare record, because the swap turns the last x of an odd width into width itself.
    std::vector<Record<Out, N>> records(std::size_t(width) + flip);
    // A strip image cut short keeps the rows it read; one that yields no row of its active
    // area at all holds no picture, and an empty plane must not pass for one.
    for (unsigned y = 0; y < topMargin; ++y)
        if (!readBlock(samples.data(), unsigned(samples.size())))
            throw FileFormatError(FormatText("Read error!"));
    for (unsigned y = 0; y < height; ++y) {
        if (!readBlock(samples.data(), unsigned(samples.size()))) {
            if (y == 0)
                throw FileFormatError(FormatText("Read error!"));
            // At this point y is the number of complete rows already stored.
            NoteDataRead(y, height);
            return;
        }
        for (unsigned x = 0; x < width; ++x)
            build(records[x ^ flip], samples.data() + std::size_t(leftMargin + x) * spp, x, y);
        setData(plane, {0, int(y), int(width), int(y + 1)}, records.data(), width * rowStride, format);
        steps.NextStep();
    }
}

// Checks the layout against the file's tags, replaces the plane with one of matching channels and
// type, then picks the template instance by colour lookup and by sample type.
void DngFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    const bool floating = sampleFormat == 3;
    const uint32_t bits = CameraSensor::bitsPerSample;
    if (floating && bits != 16 && bits != 24 && bits != 32)
        throw FileFormatError(FormatText("Unsupported bit depth!"));
    CheckPlaneSize(width, height);
    const bool tiledImage = tileWidth != 0 && tileLength != 0;
    // What the file must hold before anything is allocated: a stored row or tile no larger
    // than the plane limit, an offset for every strip or tile, and a layout whose samples fit
    // the plane's colour channels.
    const quint64 spp = samplesPerPixel;
    if (spp == 0 || spp > 4)
        throw FileFormatError(FormatText("Damaged file!"));
    // A tile or stored row far larger than the active area it serves is damage: the buffers are
    // sized by the active area (with room for ordinary margins and edge tiles), not by the tags.
    const quint64 activePixels = quint64(width) * height;
    if (tiledImage) {
        // Rounded up so that a partial edge tile counts: 6000 columns in tiles of 256 make 24.
        // Surplus offsets are accepted, missing ones are not.
        const quint64 across = (quint64(rawWidth) + tileWidth - 1) / tileWidth;
        const quint64 down = (quint64(rawHeight) + tileLength - 1) / tileLength;
        // A tile may hold four times the active pixels, or 1048576 if that is more, so small
        // images can still use ordinary tiles.
        if (quint64(tileWidth) * tileLength > std::max<quint64>(4 * activePixels, quint64(1) << 20)
            || across * down > chunkOffsets.size())
            throw FileFormatError(FormatText("Damaged file!"));
    } else {
        // The zero test comes first, as rowsPerStrip is the divisor further on.
        if (rowsPerStrip == 0 || quint64(rawWidth) > 2 * quint64(width) + 65536
            || (quint64(rawHeight) + rowsPerStrip - 1) / rowsPerStrip > chunkOffsets.size())
            throw FileFormatError(FormatText("Damaged file!"));
    }
    const int colours = fourColors ? 4 : monochrome ? 1 : 3;
    const bool mosaic = spp == 1 || (spp == 2 && !exrLayout);
    // Keeps the record size chosen below equal to the plane's colour count. Monochrome with a 6 x
    // 6 or EXR layout is refused because the lookup chain tests those layouts first and would pair
    // three-slot records with a single gray channel.
    const bool consistent = (spp == 3 && colours == 3) || (spp == 4 && colours == 4)
                            || (mosaic && !(monochrome && (cfa6x6 || exrLayout)) && (spp == 1 || colours == 3));
    if (!consistent)
        throw FileFormatError(FormatText("Damaged file!"));

    const ChannelSet set = fourColors ? ChannelSet({Green, Cyan, Magenta, Yellow, Alpha})
                           : monochrome ? ChannelSet({Gray, Alpha})
                                        : ChannelSet({Red, Green, Blue, Alpha});
    // Integer samples get a 16-bit plane whatever their stored depth. After the swap the caller's
    // old pixels are gone, also when the read fails later.
    PixelPlane fresh(set, floating ? TypeF32 : TypeU16, {int(width), int(height)}, {});
    plane.swap(fresh);

    // The choice by layout, then by stored type.
    enum class Lookup { Pattern, Staggered, Plain3, Plain4, Exr, SixBySix };
    Lookup lookup = Lookup::Pattern;
    // The first match wins, so the order matters: the sample count comes before the pattern flags,
    // and four colours before the 6 x 6, EXR and monochrome cases. An ordinary mosaic falls
    // through to Pattern.
    if (spp == 2)
        lookup = cfaLayout == 2 ? Lookup::Staggered : Lookup::Pattern;
    else if (spp == 3)
        lookup = Lookup::Plain3;
    else if (spp == 4)
        lookup = Lookup::Plain4;
    else if (fourColors)
        lookup = Lookup::Pattern;
    else if (cfa6x6)
        lookup = Lookup::SixBySix;
    else if (exrLayout)
        lookup = Lookup::Exr;
    else if (monochrome)
        lookup = Lookup::Plain3;
    else if (cfaLayout == 2)
        lookup = Lookup::Staggered;

    // The arguments carry only their types; their values are not used. The colour count is a
    // template argument, so each run-time choice needs its own call.
    const auto run = [&](auto sample, auto out) {
        using Sample = decltype(sample);
        using Out = decltype(out);
        switch (lookup) {
        case Lookup::Plain4:
            return ReadImage<Sample, Out, 4, SensorColor4>(plane, progress);
        case Lookup::Plain3:
            if (monochrome)
                return ReadImage<Sample, Out, 1, SensorColor3>(plane, progress);
            return ReadImage<Sample, Out, 3, SensorColor3>(plane, progress);
        case Lookup::Staggered:
            return ReadImage<Sample, Out, 3, SensorColor2>(plane, progress);
        case Lookup::Exr:
            return ReadImage<Sample, Out, 3, SensorColorEXR>(plane, progress);
        case Lookup::SixBySix:
            return ReadImage<Sample, Out, 3, SensorColor6x6>(plane, progress);
        case Lookup::Pattern:
            if (fourColors)
                return ReadImage<Sample, Out, 4, SensorColor>(plane, progress);
            if (monochrome)
                return ReadImage<Sample, Out, 1, SensorColor3>(plane, progress);
            return ReadImage<Sample, Out, 3, SensorColor>(plane, progress);
        }
    };
    if (floating) {
        // Half and 24-bit floats are widened to float in the plane; the bit depth check at the top
        // leaves 32 as the last case.
        if (bits == 16)
            run(float16{}, float{});
        else if (bits == 24)
            run(float24{}, float{});
        else
            run(float{}, float{});
    } else if ((spp == 3 || spp == 4) && bits == 8) {
        // Only 8-bit samples fit bytes; 10 to 14 bits come from their packing codecs as 16.
        run((unsigned char)(0), (unsigned short)(0));
    } else {
        // One- and two-sample images take this path at 8 bits too, so readBlock must deliver
        // 16-bit samples for them.
        run((unsigned short)(0), (unsigned short)(0));
    }
}

} // namespace Nurvo::Document::FileFormat
