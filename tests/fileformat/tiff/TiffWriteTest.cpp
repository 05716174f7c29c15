// The TIFF writer: every sample type, colour space, compression and layout written and read back
// by a plain model of the file (its own PackBits and LZW decoders, zlib and libjpeg), the
// directory layout, metadata, thumbnail, sample conversions and cancelling.

#include "fileformat/tiff/TiffFileModel.h"
#include "tests/fileformat/FormatTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/options/FileSaveOptionsTiff.h"
#include "fileformat/tiff/TiffCodec.h"
#include "fileformat/tiff/TiffSaveArrays.h"
#include "fileformat/tiff/TiffWriter.h"

#include <QBuffer>
#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

namespace Nurvo::Test {
namespace {
namespace TiffWriteTestFile {

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;

using Record = SmartPtr<FileSaveOptionsTiff>;

// Names the space in the SCOPED_TRACE messages, so that a failure inside the nested loops tells
// which case it belongs to.
const char* spaceName(ColorSpace s)
{
    switch (s) {
    case ColorSpaceGray: return "Gray";
    case ColorSpaceRGB: return "RGB";
    case ColorSpaceCMYK: return "CMYK";
    case ColorSpaceLab: return "Lab";
    default: return "?";
    }
}

// A plane of the space's standard channels (and alpha) with varied samples, and the same samples
// interleaved in channel-id order.
template <class T>
PixelPlane makePlane(ColorSpace space, bool alpha, int width, int height, std::vector<T>& samples, unsigned seed = 7)
{
    const ChannelSet set = ChannelSet::standardChannels(space, alpha);
    const ChannelType type = std::is_same<T, float>::value ? TypeF32
                             : std::is_same<T, unsigned short>::value ? TypeU16 : TypeU8;
    PixelPlane plane(set, type, {width, height}, {});
    // The standard fixes the output of mt19937 for a given seed, so the samples, and any failure,
    // are the same in every run.
    std::mt19937 random(seed);
    samples.resize(std::size_t(width) * height * set.count());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if constexpr (std::is_same<T, float>::value) {
            // Mostly inside [0, 1], some beyond both ends and a few not-a-number.
            const unsigned r = random() % 1000;
            // r runs from 0 to 999, so values go from about -0.1 to 1.15: below 0 for r under 80
            // and above 1 for r over 880. One draw in a thousand gives the not-a-number.
            samples[i] = r == 0 ? std::numeric_limits<float>::quiet_NaN() : float(r) / 800.f - 0.1f;
        } else {
            // The modulus is 256 or 65536, so the whole range of the type can occur, both ends
            // included.
            samples[i] = T(random() % (unsigned(std::numeric_limits<T>::max()) + 1u));
        }
    }
    const PixelFormat format(set, type);
    setData(plane, {0, 0, width, height}, samples.data(), unsigned(width * format.pixelSize), format);
    return plane;
}

// What TIFF stores for plane samples: CIELab a and b as signed numbers, floats within [0, 1].
template <class T>
std::vector<unsigned char> fileBytes(std::vector<T> samples, ColorSpace space, unsigned perPixel)
{
    // The index modulo perPixel gives the sample's place in its pixel, so the vector must hold
    // whole interleaved pixels starting with the first channel.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if constexpr (std::is_same<T, float>::value) {
            const float v = samples[i];
            // isnan has to be asked first: every comparison with a not-a-number is false, so
            // std::max and std::min would hand it through unchanged. Float Lab takes this branch
            // too, so its a and b are clamped and keep their sign bit.
            samples[i] = std::isnan(v) ? 0.f : std::min(std::max(v, 0.f), 1.f);
        } else if (space == ColorSpaceLab && (i % perPixel == 1 || i % perPixel == 2)) {
            // Flipping the top bit moves the neutral value to zero: 0x80 becomes 0x00 and 0x7F
            // becomes 0xFF in 8 bits, 0x8000 becomes 0 in 16. Places 0 and 3, lightness and alpha,
            // stay as they are.
            samples[i] = T(samples[i] ^ (T(1) << (8 * sizeof(T) - 1)));
        }
    }
    // The bytes are in the machine's own order whatever order the file has, so the comparison in
    // checkRoundTrips needs TiffFileModel::pixels to return samples in that order as well.
    std::vector<unsigned char> bytes(samples.size() * sizeof(T));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// One way to cut the image into chunks. Fields that the chosen division does not use are filled in
// all the same, as with the tile size of a strip layout.
struct Layout
{
    const char* name;
    // 1 keeps the samples of a pixel together, 2 stores each channel in chunks of its own.
    unsigned short planar;
    // 0 is one strip for the whole image, 1 strips of rowsPerStrip rows, 2 square tiles with sides
    // of tile pixels.
    int division;
    int rowsPerStrip;
    int tile;
};

// Builds the options as a user's choices would leave them. Quality and metadata stay as the
// constructor sets them, so tests that need them fill them in afterwards.
Record recordFor(const PixelPlane& plane, bool alpha, unsigned short compression, const Layout& layout)
{
    const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
    Record record(new FileSaveOptionsTiff(nullptr, space, plane.colorChannelType(), plane.size(),
                                          BaseCapsFlags(CapSave | CapAlpha | CapProfile | CapExif), {}, false));
    // caps says what could be saved and used what was chosen. Here alpha is possible in every
    // record but chosen only on request, and neither profile nor EXIF is chosen; tests overwrite
    // these words for other combinations.
    record->caps = CapAlpha | CapProfile | CapExif;
    record->used = alpha ? CapAlpha : 0;
    record->plane = plane;
    record->compression = compression;
    record->planar = layout.planar;
    record->division = layout.division;
    record->rowsPerStrip = layout.rowsPerStrip;
    record->tileWidth = record->tileHeight = layout.tile;
    return record;
}

// Runs the whole writer over a buffer in memory. Errors, cancelling included, leave as
// FileFormatError for the caller to catch, and the partly written bytes are then lost. The order
// is 0x4949 for II or 0x4D4D for MM.
QByteArray writeFile(const FileSaveOptionsTiff& record, unsigned short order = 0x4949, ProgressData* progress = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    TiffWriter writer(&buffer, order);
    writer.WriteData(record, progress);
    return bytes;
}

// Tests pick these entries by index, so new layouts belong at the end. checkRoundTrips walks the
// whole table.
const Layout kLayouts[] = {
    {"one strip", 1, 0, 20, 64},
    {"strips of 5", 1, 1, 5, 64},
    {"planar strips of 5", 2, 1, 5, 64},
    {"tiles of 16", 1, 2, 20, 16},
    {"planar tiles of 16", 2, 2, 20, 16},
};

// Writes one plane in each layout and compares the decoded file with the samples in the file's
// encoding. The caller owns the cases counter and passes the same one to every call, which keeps
// the byte orders alternating.
template <class T>
void checkRoundTrips(ColorSpace space, bool alpha, unsigned short compression, int& cases)
{
    for (const Layout& layout : kLayouts) {
        // The table has five layouts, an odd number, so a layout written as II in one call is
        // written as MM in the next.
        const unsigned short order = (cases++ % 2) ? 0x4D4D : 0x4949;
        SCOPED_TRACE(testing::Message() << spaceName(space) << (alpha ? "+alpha " : " ") << 8 * sizeof(T)
                                        << "-bit, compression " << compression << ", " << layout.name
                                        << (order == 0x4D4D ? ", MM" : ", II"));
        std::vector<T> samples;
        // Neither side is a multiple of the chunk sizes: 29 rows give five strips of 5 and one of
        // 4, and 37 x 29 gives 3 x 2 tiles of 16 with partly filled ones at the right and bottom.
        const PixelPlane plane = makePlane<T>(space, alpha, 37, 29, samples);
        const QByteArray file = writeFile(*recordFor(plane, alpha, compression, layout), order);
        const TiffFileModel model(file);
        ASSERT_TRUE(model.valid());
        EXPECT_EQ(model.bigEndian(), order == 0x4D4D);
        const TiffDirectory ifd0 = model.directory(model.firstOffset());
        const unsigned perPixel = ChannelSet::standardChannels(space, alpha).count();
        EXPECT_EQ(ifd0.value(277), perPixel);
        EXPECT_EQ(ifd0.value(284), layout.planar);
        // The expected samples are interleaved for planar layouts too, so the model has to put the
        // separate channels together again.
        EXPECT_EQ(model.pixels(ifd0), fileBytes(samples, space, perPixel));
    }
}

// Every lossless compression, every layout and both byte orders give back exactly the samples
// in the file's encoding.
TEST(TiffWriteTest, LosslessFilesHoldThePlaneInEveryLayout)
{
    struct Kind
    {
        ColorSpace space;
        bool alpha;
    };
    const Kind kinds[] = {{ColorSpaceGray, false}, {ColorSpaceGray, true}, {ColorSpaceRGB, false},
                          {ColorSpaceRGB, true},   {ColorSpaceCMYK, false}, {ColorSpaceLab, true}};
    int cases = 0;
    // The compressions are none, LZW, Deflate and PackBits. With six kinds, three sample types and
    // five layouts the test writes 6 * 4 * 3 * 5 = 360 files.
    for (const Kind& kind : kinds)
        for (unsigned short compression : {1, 5, 8, 32773}) {
            checkRoundTrips<unsigned char>(kind.space, kind.alpha, compression, cases);
            checkRoundTrips<unsigned short>(kind.space, kind.alpha, compression, cases);
            checkRoundTrips<float>(kind.space, kind.alpha, compression, cases);
        }
}

// Smooth content, as photographs are; JPEG's loss is then a matter of the quantisation alone.
PixelPlane gradient(ColorSpace space, int width, int height)
{
    const ChannelSet set = ChannelSet::standardChannels(space, false);
    const unsigned n = set.count();
    std::vector<unsigned char> bytes(std::size_t(width) * height * n);
    // The sine stays within 7.5 and 247.5, so the cast to a byte cannot overflow. Phase and
    // vertical frequency change with c, which makes the channels differ and gives a colour image
    // real chroma to lose.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (unsigned c = 0; c < n; ++c)
                bytes[(std::size_t(y) * width + x) * n + c] = static_cast<unsigned char>(
                    127.5 + 120 * std::sin(0.04 * x + 0.03 * y * (c + 1) + c));
    PixelPlane plane(set, TypeU8, {width, height}, {});
    setData(plane, {0, 0, width, height}, bytes.data(), unsigned(width * n), PixelFormat(set, TypeU8));
    return plane;
}

// Reads the plane back as interleaved 8-bit rows without padding, the form that psnr and the
// libjpeg scanlines below take.
std::vector<unsigned char> planeBytes(const PixelPlane& plane)
{
    const PixelFormat format(plane.channelSet(FilterColor), TypeU8);
    std::vector<unsigned char> out(std::size_t(plane.width()) * plane.height() * format.pixelSize);
    getData(plane, {0, 0, plane.width(), plane.height()}, out.data(), unsigned(plane.width() * format.pixelSize),
            format);
    return out;
}

// The same plane through libjpeg's encoder at the same quality, colour subsampled 2 x 2 as its
// defaults do, decoded by libjpeg.
double libjpegPsnr(const PixelPlane& plane, unsigned quality)
{
    const bool grey = plane.channelSet(FilterColor).colorSpace() == ColorSpaceGray;
    const std::vector<unsigned char> samples = planeBytes(plane);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    {
        // The writer lives in a block of its own, so it is gone before the same buffer is read
        // again.
        JpegFileStruct writer(&buffer);
        jpeg_compress_struct* c = writer.compressor.get();
        c->image_width = JDIMENSION(plane.width());
        c->image_height = JDIMENSION(plane.height());
        // libjpeg derives its defaults from the input colour space, so this must be set before
        // SetDefaults.
        c->in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
        c->input_components = grey ? 1 : 3;
        writer.SetDefaults();
        writer.SetQuality(int(quality));
        // The defaults fill in the sampling factors, so they are set after SetDefaults and before
        // StartCompress. A factor of 2 on the first component alone halves the chroma in both
        // directions; grey has no chroma and takes 1.
        c->comp_info[0].h_samp_factor = c->comp_info[0].v_samp_factor = grey ? 1 : 2;
        writer.StartCompress(true);
        const std::size_t rowBytes = std::size_t(plane.width()) * c->input_components;
        for (int y = 0; y < plane.height(); ++y) {
            // libjpeg takes rows as pointers to non-const bytes, hence the cast on samples that
            // are otherwise constant.
            unsigned char* row[] = {const_cast<unsigned char*>(samples.data()) + y * rowBytes};
            writer.WriteScanlines(row, 1);
        }
        writer.FinishCompress();
    }
    // Writing left the buffer at its end; the reader has to start at the first byte.
    buffer.seek(0);
    JpegFileStruct reader(&buffer, false);
    reader.ReadHeader(true, false);
    PixelPlane decoded;
    reader.ReadScaledImage(decoded, 1, false, 1, nullptr);
    return psnr(planeBytes(plane), planeBytes(decoded));
}

// JPEG strips and tiles decode in libjpeg to the plane. A single strip stays within 3 dB of what
// libjpeg's own encoder reaches on the whole image at the same quality; strips and tiles are
// separate frames, whose chroma libjpeg upsamples without the neighbouring frame, so they may
// lose a little more. Edge tiles of an odd-sized image are padded with their edge pixels.
TEST(TiffWriteTest, JpegFilesDecodeCloseToThePlane)
{
    struct Case
    {
        ColorSpace space;
        Layout layout;
        unsigned quality;
        int width, height;
        double maxBelow; // dB below libjpeg
    };
    const Case cases[] = {
        {ColorSpaceGray, kLayouts[0], 90, 96, 64, 3}, {ColorSpaceRGB, kLayouts[0], 90, 96, 64, 3},
        {ColorSpaceRGB, kLayouts[0], 50, 96, 64, 3},  {ColorSpaceRGB, kLayouts[1], 75, 96, 64, 5},
        {ColorSpaceRGB, kLayouts[3], 90, 83, 61, 5},  {ColorSpaceGray, kLayouts[3], 50, 83, 61, 5},
        // The planar choice does not apply to JPEG: its strips are always chunky.
        {ColorSpaceRGB, kLayouts[2], 90, 96, 64, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << spaceName(c.space) << ", " << c.layout.name << ", quality " << c.quality
                                        << ", " << c.width << " x " << c.height);
        const PixelPlane plane = gradient(c.space, c.width, c.height);
        // Compression 7 is JPEG with its tables in the directory. Alpha is off, since
        // JpegRefusesWhatItCannotEncode shows that it would be refused.
        Record record = recordFor(plane, false, 7, c.layout);
        record->quality = c.quality;
        const TiffFileModel model(writeFile(*record));
        const TiffDirectory ifd0 = model.directory(model.firstOffset());
        EXPECT_EQ(ifd0.value(284), 1u);
        // Strips hold whole rows of 16 x 16 MCUs.
        if (c.layout.division == 1) {
            // The layouts ask for 5 rows and the file gets 16, so the 64 rows of these cases make
            // four strips.
            EXPECT_EQ(ifd0.value(278), 16u);
        }
        const std::vector<unsigned char> decoded = model.pixels(ifd0);
        const double ours = psnr(planeBytes(plane), decoded);
        const double reference = libjpegPsnr(plane, c.quality);
        // The fixed floor catches a loss that libjpeg's result would share, as a comparison
        // between two poor images alone would still pass.
        EXPECT_GT(ours, 33.0);
        // The limit is one-sided: coming out better than libjpeg is no failure.
        EXPECT_GE(ours, reference - c.maxBelow) << "ours " << ours << ", libjpeg " << reference;
    }
}

// Combinations our JPEG strips cannot hold are refused instead of written as garbage.
TEST(TiffWriteTest, JpegRefusesWhatItCannotEncode)
{
    struct Case
    {
        ColorSpace space;
        ChannelType type;
        bool alpha;
    };
    // Each case has one property that is refused: 16-bit samples, float samples, alpha, and the
    // Lab space.
    const Case cases[] = {{ColorSpaceRGB, TypeU16, false}, {ColorSpaceGray, TypeF32, false},
                          {ColorSpaceRGB, TypeU8, true},   {ColorSpaceLab, TypeU8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << spaceName(c.space) << " type " << c.type << (c.alpha ? " alpha" : ""));
        PixelPlane plane(ChannelSet::standardChannels(c.space, c.alpha), c.type, {16, 16}, {});
        try {
            writeFile(*recordFor(plane, c.alpha, 7, kLayouts[0]));
            // Reached when writeFile returns without throwing. An exception of another type is not
            // caught here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "written";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), QStringLiteral("Unsupported compression: JPEG"));
        }
    }
}

// The directory layout: what IFD0 and IFD1 hold for each choice, entries in ascending order.
TEST(TiffWriteTest, DirectoriesDescribeTheImage)
{
    struct Case
    {
        const char* name;
        ColorSpace space;
        ChannelType type;
        int width, height;
        bool alphaUsed;  // alpha in both words
        bool alphaInCaps; // alpha in the capabilities only
        unsigned short compression;
        Layout layout;
        // expected
        unsigned chunks;
        // The entry may differ from the compression asked for: the old Deflate number 32946 is
        // written as 8.
        unsigned compressionEntry, photometric, samples;
        unsigned extraSamples; // 0: no entry
        unsigned subsampling;  // 0: no entry, else both values
        int thumbWidth, thumbHeight;
    };
    // Chunk counts round up: 1001 rows in strips of 20 make 51, three times that, 153, when
    // planar, and 100 x 100 in tiles of 64 makes 2 x 2. Thumbnail sides are rounded: 300 x 200
    // shrinks to 256 x 170.7, so 171, and 30 x 1001 to 7.7, so 8, by 256. Smaller images keep
    // their size.
    const Case cases[] = {
        {"RGB, one strip", ColorSpaceRGB, TypeU8, 300, 200, false, false, 1, kLayouts[0], 1, 1, 2, 3, 0, 0, 256, 171},
        {"RGB with alpha", ColorSpaceRGB, TypeU8, 100, 50, true, false, 1, kLayouts[0], 1, 1, 2, 4, 2, 0, 100, 50},
        {"alpha not chosen", ColorSpaceRGB, TypeU8, 100, 50, false, true, 1, kLayouts[0], 1, 1, 2, 3, 0, 0, 100, 50},
        {"1001 rows in strips of 20", ColorSpaceRGB, TypeU8, 30, 1001, false, false, 1, {"", 1, 1, 20, 64}, 51, 1, 2,
         3, 0, 0, 8, 256},
        {"planar strips", ColorSpaceRGB, TypeU8, 30, 1001, false, false, 1, {"", 2, 1, 20, 64}, 153, 1, 2, 3, 0, 0, 8,
         256},
        {"tiles of 64", ColorSpaceGray, TypeU16, 100, 100, false, false, 5, {"", 1, 2, 20, 64}, 4, 5, 1, 1, 0, 0, 100,
         100},
        {"JPEG RGB", ColorSpaceRGB, TypeU8, 40, 30, false, false, 7, kLayouts[0], 1, 7, 6, 3, 0, 2, 40, 30},
        {"JPEG Gray", ColorSpaceGray, TypeU8, 40, 30, false, false, 7, kLayouts[0], 1, 7, 1, 1, 0, 1, 40, 30},
        {"JPEG CMYK", ColorSpaceCMYK, TypeU8, 40, 30, false, false, 7, kLayouts[0], 1, 7, 5, 4, 0, 2, 40, 30},
        {"old Deflate number", ColorSpaceCMYK, TypeU8, 40, 30, false, false, 32946, kLayouts[0], 1, 8, 5, 4, 0, 0, 40,
         30},
        {"float Lab", ColorSpaceLab, TypeF32, 40, 30, true, false, 32773, kLayouts[0], 1, 32773, 8, 4, 2, 0, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plane carries alpha when either flag is set, so in the case "alpha not chosen" the
        // writer has to leave out a channel that is there.
        PixelPlane plane(ChannelSet::standardChannels(c.space, c.alphaUsed || c.alphaInCaps), c.type,
                         {c.width, c.height}, {});
        Record record = recordFor(plane, c.alphaUsed, c.compression, c.layout);
        // recordFor offers alpha for every plane, so the capability is taken back when the plane
        // has none.
        if (!c.alphaUsed && !c.alphaInCaps)
            record->caps &= ~CapAlpha;
        const TiffFileModel model(writeFile(*record));
        ASSERT_TRUE(model.valid());
        // The first directory follows the 8-byte header directly.
        EXPECT_EQ(model.firstOffset(), 8u);
        const std::vector<TiffDirectory> chain = model.chain();
        ASSERT_EQ(chain.size(), 2u);
        for (const TiffDirectory& d : chain) {
            EXPECT_TRUE(std::is_sorted(d.tags.begin(), d.tags.end()));
            // is_sorted accepts equal neighbours, so this second check is what rules out a tag
            // written twice.
            EXPECT_EQ(std::adjacent_find(d.tags.begin(), d.tags.end()), d.tags.end());
            // TIFF wants directories to begin on a word boundary.
            EXPECT_EQ(d.offset % 2, 0u);
        }
        const TiffDirectory& ifd0 = chain[0];
        const unsigned bits = unsigned(8 * elementSize(c.type));
        EXPECT_EQ(ifd0.value(254), 0u);
        EXPECT_EQ(ifd0.value(256), unsigned(c.width));
        EXPECT_EQ(ifd0.value(257), unsigned(c.height));
        // BitsPerSample holds one value for each sample, not a single one for the pixel.
        EXPECT_EQ(ifd0.at(258).values, std::vector<quint64>(c.samples, bits));
        EXPECT_EQ(ifd0.value(259), c.compressionEntry);
        EXPECT_EQ(ifd0.value(262), c.photometric);
        EXPECT_EQ(ifd0.value(274), 1u);
        EXPECT_EQ(ifd0.value(277), c.samples);
        // RowsPerStrip belongs to strips alone; a tiled file gives TileWidth and TileLength, 322
        // and 323, instead.
        EXPECT_EQ(ifd0.has(278), c.layout.division != 2);
        if (c.layout.division == 1) {
            EXPECT_EQ(ifd0.value(278), unsigned(c.layout.rowsPerStrip));
        } else if (c.layout.division == 0) {
            EXPECT_EQ(ifd0.value(278), unsigned(c.height));
        }
        const bool tiled = c.layout.division == 2;
        // Offsets and byte counts are 324 and 325 for tiles, 273 and 279 for strips. The two lists
        // must be equally long, with one entry for each chunk.
        EXPECT_EQ(ifd0.at(tiled ? 324 : 273).values.size(), c.chunks);
        EXPECT_EQ(ifd0.at(tiled ? 325 : 279).values.size(), c.chunks);
        EXPECT_FALSE(ifd0.has(tiled ? 273 : 324));
        if (tiled) {
            EXPECT_EQ(ifd0.value(322), unsigned(c.layout.tile));
            EXPECT_EQ(ifd0.value(323), unsigned(c.layout.tile));
        }
        EXPECT_FALSE(ifd0.has(317)); // no predictor
        EXPECT_EQ(ifd0.has(338), c.extraSamples != 0);
        // Without alpha the entry is missing and the expected value is 0, so this relies on the
        // model giving 0 for an absent tag.
        EXPECT_EQ(ifd0.value(338), c.extraSamples);
        // SampleFormat 3 means floating point. For integer samples the list is expected to be
        // empty, since unsigned integers are the default of TIFF.
        EXPECT_EQ(ifd0.at(339).values, bits == 32 ? std::vector<quint64>(c.samples, 3) : std::vector<quint64>());
        // The shared JPEG tables go into entry 347, which no other compression may carry.
        EXPECT_EQ(ifd0.has(347), c.compressionEntry == 7);
        if (c.subsampling) {
            EXPECT_EQ(ifd0.at(530).values, std::vector<quint64>(2, c.subsampling));
        } else {
            EXPECT_FALSE(ifd0.has(530));
        }
        EXPECT_TRUE(ifd0.has(34675)); // the standard profile of the space

        // The thumbnail: Deflate RGB in one strip, its longer side at most 256.
        const TiffDirectory& ifd1 = chain[1];
        // The chain runs from IFD0 to IFD1 and ends there with a next offset of 0.
        EXPECT_EQ(ifd0.next, ifd1.offset);
        EXPECT_EQ(ifd1.next, 0u);
        EXPECT_EQ(ifd1.value(254), 1u);
        EXPECT_EQ(ifd1.value(256), unsigned(c.thumbWidth));
        EXPECT_EQ(ifd1.value(257), unsigned(c.thumbHeight));
        // The thumbnail has a fourth sample exactly when the main image was written with alpha;
        // Gray, CMYK and Lab images still get an RGB one.
        const unsigned thumbSamples = c.extraSamples ? 4 : 3;
        EXPECT_EQ(ifd1.at(258).values, std::vector<quint64>(thumbSamples, 8));
        EXPECT_EQ(ifd1.value(259), 8u);
        EXPECT_EQ(ifd1.value(262), 2u);
        EXPECT_EQ(ifd1.value(277), thumbSamples);
        EXPECT_EQ(ifd1.value(284), 1u);
        EXPECT_EQ(ifd1.value(338), c.extraSamples);
        EXPECT_EQ(ifd1.at(273).values.size(), 1u);
        // Decoding to the full length shows that the strip holds every row of the thumbnail.
        EXPECT_EQ(model.pixels(ifd1).size(), std::size_t(c.thumbWidth) * c.thumbHeight * thumbSamples);
    }
}

// The thumbnail shows the image: a uniform colour with its alpha comes back in IFD1.
TEST(TiffWriteTest, ThumbnailHoldsTheImage)
{
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, true);
    // The plane is sRGB from the start, so making an RGB thumbnail should leave the colour as it
    // is, give or take the rounding that the tolerance of 1 allows.
    PixelPlane plane(set, TypeU8, {600, 300}, CMM::cProfile::Create_sRGB());
    const unsigned char pixel[4] = {200, 100, 0, 128};
    fill(plane, {0, 0, 600, 300}, pixel, PixelFormat(set, TypeU8));
    const TiffFileModel model(writeFile(*recordFor(plane, true, 1, kLayouts[0])));
    const std::vector<TiffDirectory> chain = model.chain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[1].value(256), 256u);
    EXPECT_EQ(chain[1].value(257), 128u);
    const std::vector<unsigned char> thumb = model.pixels(chain[1]);
    ASSERT_EQ(thumb.size(), 256u * 128u * 4u);
    for (std::size_t i = 0; i < thumb.size(); i += 4) {
        // ASSERT stops at the first wrong pixel; EXPECT could report all 32768 of them.
        ASSERT_NEAR(thumb[i], 200, 1) << i;
        ASSERT_NEAR(thumb[i + 1], 100, 1) << i;
        ASSERT_NEAR(thumb[i + 2], 0, 1) << i;
        ASSERT_NEAR(thumb[i + 3], 128, 1) << i;
    }
    // The main image keeps straight colours with unassociated alpha.
    EXPECT_EQ(chain[0].value(338), 2u);
    // Multiplied by its alpha, red would be about 200 * 128 / 255 = 100, so 200 shows that the
    // colour was left alone.
    EXPECT_EQ(model.pixels(chain[0]).front(), 200);
}

// Fills one value or more for each place the writer can draw on: general texts, the image
// description, EXIF, GPS, XMP and IPTC. Resolution and unit are parameters because the cases vary
// them.
shared_ptr<MetaData> richMetadata(double xRes, double yRes, int unit)
{
    shared_ptr<MetaData> meta(new MetaData);
    MetaData* data = meta.ExclusiveData();
    MetaDataSection* std = data->rwGetSection("/STD").ExclusiveData();
    std->SetValue("Make", QStringLiteral("Maker"));
    std->SetValue("Model", QStringLiteral("Model 1"));
    std->SetValue("Author", QStringLiteral("An Author"));
    std->SetValue("Copyright", QStringLiteral("(c) Someone"));
    // This date is expected back as DateTimeOriginal in the EXIF directory, not as the DateTime of
    // IFD0.
    std->SetValue("CreationDate", QDateTime(QDate(2020, 5, 17), QTime(10, 11, 12)));
    std->SetValue("XResolution", xRes);
    std->SetValue("YResolution", yRes);
    std->SetValue("ResolutionUnit", unit);
    data->rwGetSection("/TMP/IFD0").ExclusiveData()->SetValue("ImageDescription", QStringLiteral("A picture"));
    MetaDataSection* exif = data->rwGetSection("/EXIF").ExclusiveData();
    exif->SetValue("ExposureTime", 0.01);
    // The version and the width below differ from what the file must hold, 0230 and the real width
    // of 40, so copying them through would fail the test.
    exif->SetValue("ExifVersion", QByteArrayLiteral("0220"));
    exif->SetValue("PixelXDimension", 5);
    data->rwGetSection("GPS").ExclusiveData()->SetValue("GPSLatitudeRef", QByteArrayLiteral("N"));
    data->rwGetSection("XMP").ExclusiveData()->SetValue("XMLPacket", QByteArrayLiteral("<x:xmpmeta/>"));
    data->rwGetSection("IPTC").ExclusiveData()->SetValue("Keywords", QStringLiteral("abc"));
    return meta;
}

// TIFF counts the closing zero byte of a text as part of the value, so it has to be in the
// expected bytes; the length is given to keep it.
QByteArray text(const char* s)
{
    return QByteArray(s, int(std::strlen(s)) + 1);
}

// Metadata goes into IFD0 and its EXIF and GPS directories only when the document has it and
// the user keeps it; Software and DateTime come with the EXIF choice alone.
TEST(TiffWriteTest, MetadataFollowsTheChoices)
{
    struct Case
    {
        const char* name;
        bool withMeta;
        bool exifUsed;
        int unit;
        double resolution; // expected
        unsigned expectedUnit;
    };
    // Resolution does not depend on the EXIF choice: 118 per centimetre survives in the second
    // case. With no metadata, or with unit 1, which means no absolute unit, 72 per inch is
    // expected and the given 118 is dropped.
    const Case cases[] = {
        {"metadata kept", true, true, 3, 118.0, 3},
        {"metadata not chosen", true, false, 3, 118.0, 3},
        {"no metadata object", false, true, 2, 72.0, 2},
        {"unit 1 is ignored", true, true, 1, 72.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, {40, 20},
                         CMM::cProfile::Create_sRGB());
        Record record = recordFor(plane, false, 8, kLayouts[0]);
        // This replaces the word set by recordFor, so the plane's own profile is chosen in every
        // case and EXIF where the case asks for it.
        record->used = CapProfile | (c.exifUsed ? CapExif : 0);
        if (c.withMeta)
            record->metaData = richMetadata(118.0, 118.0, c.unit);
        // Big-endian order also puts the values and offsets of the EXIF and GPS directories to the
        // test on a little-endian machine.
        const TiffFileModel model(writeFile(*record, 0x4D4D));
        const TiffDirectory ifd0 = model.directory(model.firstOffset());
        // Texts, XMP, IPTC and the two sub-directories need both the object and the choice.
        const bool full = c.withMeta && c.exifUsed;

        EXPECT_EQ(ifd0.has(305), c.exifUsed);
        EXPECT_EQ(ifd0.has(306), c.exifUsed);
        if (c.exifUsed) {
            // "YYYY:MM:DD HH:MM:SS" has 19 characters, and the closing zero makes 20.
            EXPECT_EQ(ifd0.at(306).count, 20u);
            EXPECT_TRUE(ifd0.at(305).bytes.endsWith('\0'));
        }
        const std::pair<quint16, const char*> texts[] = {
            {270, "A picture"}, {271, "Maker"}, {272, "Model 1"}, {315, "An Author"}, {33432, "(c) Someone"}};
        for (const auto& [tag, value] : texts) {
            EXPECT_EQ(ifd0.has(tag), full) << tag;
            if (full) {
                EXPECT_EQ(ifd0.at(tag).bytes, text(value)) << tag;
            }
        }
        EXPECT_EQ(ifd0.has(700), full);
        EXPECT_EQ(ifd0.at(700).bytes, full ? QByteArrayLiteral("<x:xmpmeta/>") : QByteArray());
        EXPECT_EQ(ifd0.has(33723), full);
        // The bytes are an IPTC data set: marker 1C, record 2, data set 25 for keywords, length 3,
        // then the first two letters of "abc". The second half of the condition lets cases without
        // metadata pass.
        EXPECT_TRUE(ifd0.at(33723).bytes.contains(QByteArray::fromHex("1c021900036162")) || !full);
        EXPECT_EQ(ifd0.has(34665), full);
        EXPECT_EQ(ifd0.has(34853), full);
        if (full) {
            // The value of 34665 is an offset from the start of the file, which is why the model
            // can read the directory there like any other.
            const TiffDirectory exif = model.directory(quint32(ifd0.value(34665)));
            EXPECT_TRUE(std::is_sorted(exif.tags.begin(), exif.tags.end()));
            EXPECT_EQ(exif.at(36864).bytes, QByteArrayLiteral("0230"));
            EXPECT_EQ(exif.value(40962), 40u);
            EXPECT_EQ(exif.value(40963), 20u);
            EXPECT_EQ(exif.value(40961), 1u); // an sRGB profile
            EXPECT_EQ(exif.at(36867).bytes, text("2020:05:17 10:11:12"));
            ASSERT_EQ(exif.at(33434).reals.size(), 1u);
            // The exposure time is stored as a fraction, whose quotient must equal 0.01 to within
            // a few units in the last place, as 1/100 does.
            EXPECT_DOUBLE_EQ(exif.at(33434).reals[0], 0.01);
            const TiffDirectory gps = model.directory(quint32(ifd0.value(34853)));
            // Just the letter is compared, so a closing zero in the stored text does not matter.
            EXPECT_EQ(gps.at(1).bytes.left(1), QByteArrayLiteral("N"));
        }
        // The profile is the plane's own when kept.
        EXPECT_TRUE(ifd0.has(34675));
        ASSERT_EQ(ifd0.at(282).reals.size(), 1u);
        EXPECT_NEAR(ifd0.at(282).reals[0], c.resolution, 1e-6);
        EXPECT_NEAR(ifd0.at(283).reals[0], c.resolution, 1e-6);
        EXPECT_EQ(ifd0.value(296), c.expectedUnit);
    }
}

// The sample converters on the documented values.
TEST(TiffWriteTest, SampleConvertersGiveTheFileEncoding)
{
    std::vector<float> floats = {-0.5f, 0.25f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f};
    // Convert works in place. The values below 0 and above 1 are clamped, the not-a-number becomes
    // 0, and both ends of the range stay as they are.
    SaveArrayFloat::Convert(floats.data(), floats.size(), 3);
    EXPECT_EQ(floats, (std::vector<float>{0.f, 0.25f, 1.f, 0.f, 1.f, 0.f}));

    struct Case8
    {
        std::vector<unsigned char> in, out;
        unsigned perPixel;
    };
    // The place in the pixel decides what is changed, so perPixel must match the data. In the
    // second case 0x81 becomes 0x01 and 0x01 becomes 0x81, while lightness and the fourth sample
    // pass through.
    const Case8 cases8[] = {
        {{200, 0x80, 0x7F}, {200, 0x00, 0xFF}, 3},
        {{10, 0x00, 0xFF, 77, 20, 0x81, 0x01, 255}, {10, 0x80, 0x7F, 77, 20, 0x01, 0x81, 255}, 4}, // alpha copied
    };
    for (const Case8& c : cases8) {
        std::vector<unsigned char> v = c.in;
        SaveArray8Lab::Convert(v.data(), v.size(), c.perPixel);
        EXPECT_EQ(v, c.out);
    }
    // Two pixels of three samples: 0xFFFF becomes 0x7FFF and 0x7FFF becomes 0xFFFF, again with the
    // lightness untouched.
    std::vector<unsigned short> lab16 = {40000, 0x8000, 0x0000, 123, 0xFFFF, 0x7FFF};
    SaveArray16Lab::Convert(lab16.data(), lab16.size(), 3);
    EXPECT_EQ(lab16, (std::vector<unsigned short>{40000, 0x0000, 0x8000, 123, 0x7FFF, 0xFFFF}));
}

// Counts the steps and cancels once `cancelAfter` of them are done (never when 0).
class CountingProgress : public ProgressData
{
public:
    explicit CountingProgress(int cancelAfter = 0) : cancelAfter_(cancelAfter) {}
    void addDone() override
    {
        // The base class counts the step first, so the progress state is up to date when cancel is
        // called.
        ProgressData::addDone();
        // The counter is raised before the comparison, so the first value compared is 1 and a
        // cancelAfter of 0 is not met.
        if (++steps == cancelAfter_)
            cancel();
    }
    int steps = 0;

private:
    int cancelAfter_;
};

// The pixel walk alone: strip and tile tables, the rows of the last strip, progress steps.
TEST(TiffWriteTest, SaveProcessingRecordsEveryChunk)
{
    struct Case
    {
        const char* name;
        int width, height;
        unsigned short planar;
        unsigned rows; // 0: tiles of 64
        std::size_t chunks;
        unsigned lastRows;
        // Strips report one step for each row of each plane: 10 rows chunky, 30 for planar RGB.
        // Tiles report one for each tile: 100 x 50 needs 2, or 6 when planar.
        int steps;
    };
    const Case cases[] = {
        {"strips of 4, 4 and 2", 7, 10, 1, 4, 3, 2, 10},
        {"planar RGB", 7, 10, 2, 4, 9, 2, 30},
        {"100 x 50 in tiles of 64", 100, 50, 1, 0, 2, 0, 2},
        {"planar tiles", 100, 50, 2, 0, 6, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> samples;
        const PixelPlane plane = makePlane<unsigned char>(ColorSpaceRGB, false, c.width, c.height, samples);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        TiffWriter writer(&buffer, 0x4949);
        // WriteData is not called here, so the fields it would otherwise settle, and the codec,
        // have to be set by hand before the walk.
        writer.width = unsigned(c.width);
        writer.height = unsigned(c.height);
        writer.samplesPerPixel = 3;
        writer.bitsPerSample = 8;
        writer.planarConfiguration = c.planar;
        writer.BaseReadWrite::SetCodec(std::make_shared<Codecs::TiffCodec>(&writer));
        buffer.write("0123", 4); // the walk starts where the stream stands
        CountingProgress progress;
        // The type of the fourth argument picks the overload: a number of rows walks in strips, a
        // size walks in tiles.
        if (c.rows)
            writer.SaveProcessing<unsigned char, SaveArray8>(plane, false, c.planar, c.rows, &progress);
        else
            writer.SaveProcessing<unsigned char, SaveArray8>(plane, false, c.planar, Nurvo::Detail::SizeT<int>(64, 64),
                                                             &progress);
        // ASSERT, because the loop and the calls of front and back below index both tables.
        ASSERT_EQ(writer.chunkOffsets.size(), c.chunks);
        ASSERT_EQ(writer.chunkByteCounts.size(), c.chunks);
        EXPECT_EQ(writer.chunkOffsets.front(), 4u);
        // Each chunk must begin where the one before it ends, and the last must end with the
        // stream, so there are no gaps and no bytes outside the tables.
        for (std::size_t i = 1; i < c.chunks; ++i)
            EXPECT_EQ(writer.chunkOffsets[i], writer.chunkOffsets[i - 1] + writer.chunkByteCounts[i - 1]);
        EXPECT_EQ(quint64(writer.chunkOffsets.back()) + writer.chunkByteCounts.back(), quint64(bytes.size()));
        if (c.rows) {
            // After the walk the field holds the rows of the last strip, 2 of 10 rows in strips of
            // 4, not the height asked for. Code that needs the full strip height has to keep it
            // separately.
            EXPECT_EQ(writer.rowsPerStrip, c.lastRows);
        } else {
            // The image has 50 rows but the first tile is stored with all 64: 3 * 64 * 64 = 12288
            // bytes chunky, 4096 planar. Tiles at the edge are filled up, not cut short.
            EXPECT_EQ(writer.chunkByteCounts.front(), (c.planar == 2 ? 1u : 3u) * 64 * 64);
        }
        EXPECT_EQ(progress.steps, c.steps);
    }
}

// Cancelling while the pixels are written ends the write with "Canceled by user".
TEST(TiffWriteTest, CancelEndsTheWrite)
{
    // One strip layout and one tile layout, since the two kinds are walked by different overloads
    // of SaveProcessing.
    for (const Layout& layout : {kLayouts[1], kLayouts[3]}) {
        SCOPED_TRACE(layout.name);
        std::vector<unsigned short> samples;
        const PixelPlane plane = makePlane<unsigned short>(ColorSpaceRGB, false, 37, 29, samples);
        // Two steps are well short of the whole write, which has 29 rows in the strip layout and 6
        // tiles in the other. The object is made anew for each layout, so both counts start at 0.
        CountingProgress progress(2);
        try {
            writeFile(*recordFor(plane, false, 5, layout), 0x4949, &progress);
            ADD_FAILURE() << "not cancelled";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), QStringLiteral("Canceled by user"));
        }
        // The count stays at 2, so the writer stops at the cancelled step and does not finish the
        // rest of the pixels first.
        EXPECT_EQ(progress.steps, 2);
    }
}

}  // namespace TiffWriteTestFile
} // namespace
} // namespace Nurvo::Test
