// Channel image data: the decoders over files and channels laid out by the test
// writer, and the encoders decoded by the test's own PackBits and zlib, then
// read back by the decoders.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdSamples_p.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "tests/fileformat/TestDevices.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdChannelsTestFile {

using namespace DataStorage;
using namespace Nurvo::Test;
using namespace Nurvo::Test::Psd;

// Runs the PSD channel readers and writers against bytes that the test's own helpers build or
// decode, so an error made alike on both sides still shows. Whole files go through load and
// FileFormatPSD, ChannelReader puts a PsdFileStruct over the bytes of bare channels, and written
// collects what a writer puts out. The samplesOf overloads and ints turn the resulting channels
// into plain lists to compare. Where no file header is read, a test sets colorSpace, and for
// reading also channelType, on the structure first. The sections of a whole file are read in
// order, each from the end of the one before.
template <class T>
std::vector<T> samplesOf(const DataChannel& channel)
{
    std::vector<T> out(std::size_t(channel.width()) * std::size_t(channel.height()));
    // The samples arrive in the channel's own type, so T has to be as wide as one element. Rows
    // follow each other without padding, which makes the row step width times the size of T.
    getData(channel, {0, 0, channel.width(), channel.height()}, out.data(), unsigned(channel.width() * sizeof(T)));
    return out;
}

// A missing channel fails the test here and gives an empty list, so the caller's comparison fails
// as well instead of reading through a null pointer.
template <class T>
std::vector<T> samplesOf(const PixelPlane& plane, Channel id)
{
    const DataChannel* channel = plane.channelReadOnly(id);
    EXPECT_NE(channel, nullptr) << id;
    return channel ? samplesOf<T>(*channel) : std::vector<T>();
}

// With an error pointer the caller judges the outcome, and an empty string means success. Without
// one, a failed load fails the running test. The plane is returned in both cases, so after a
// failure it may be empty.
PixelPlane load(const File& f, QString* error = nullptr)
{
    QByteArray bytes = fileBytes(f);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPSD format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta;
    const bool ok = format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr);
    if (error)
        *error = ok ? QString() : format.lastError;
    else
        EXPECT_TRUE(ok) << format.lastError.toStdString();
    return plane;
}

// Widened to int so the samples compare directly with lists of plain integers.
std::vector<int> ints(const std::vector<unsigned char>& v)
{
    return std::vector<int>(v.begin(), v.end());
}

TEST(PsdChannelsTest, MergedImageDecodersByMode)
{
    // CMYK 8-bit with alpha identifier 0: inks inverted, the fifth channel as
    // stored.
    {
        File f;
        f.mode = 4;
        f.channels = 5;
        f.width = 2;
        f.height = 1;
        // Resource 1053 lists the identifiers of the extra channels. The single 0 is what makes
        // the fifth channel alpha here.
        f.resources = {{1053, longs({0}), {}}};
        // The list holds all rows of the first channel, then all rows of the second and so on.
        // With a height of 1 that is one row for each channel.
        f.rows = {row8({0, 200}), row8({255, 10}), row8({1, 2}), row8({100, 0}), row8({100, 7})};
        for (int compression : {0, 1, 2, 3}) {
            SCOPED_TRACE(compression);
            f.compression = compression;
            const PixelPlane p = load(f);
            // An ink is read as 255 minus the stored byte: 0 and 200 become 255 and 55. The alpha
            // below keeps its 100 and 7.
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Cyan)), (std::vector<int>{255, 55}));
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Magenta)), (std::vector<int>{0, 245}));
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Black)), (std::vector<int>{155, 255}));
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Alpha)), (std::vector<int>{100, 7}));
        }
    }
    // 32-bit grey: clamped to [0, 1].
    {
        File f;
        f.mode = 1;
        f.channels = 1;
        f.depth = 32;
        f.width = 3;
        f.height = 1;
        f.rows = {rowFloat({-0.5f, 0.25f, 3.0f})};
        // Compression 2 is missing on purpose: float rows are only stored deflated together with
        // prediction.
        for (int compression : {0, 1, 3}) {
            SCOPED_TRACE(compression);
            f.compression = compression;
            const PixelPlane p = load(f);
            EXPECT_EQ(p.channelType(Gray), TypeF32);
            EXPECT_EQ(samplesOf<float>(p, Gray), (std::vector<float>{0.f, 0.25f, 1.f}));
            // The file has no alpha, so the reader fills the channel with full opacity, which is 1
            // for float samples.
            EXPECT_EQ(samplesOf<float>(p, Alpha), (std::vector<float>{1.f, 1.f, 1.f}));
        }
    }
    // Lab as stored; duotone as grey from its first channel.
    {
        File lab;
        lab.mode = 9;
        lab.width = 2;
        lab.height = 1;
        lab.rows = {row8({0, 255}), row8({128, 1}), row8({127, 200})};
        const PixelPlane p = load(lab);
        EXPECT_EQ(ints(samplesOf<unsigned char>(p, L)), (std::vector<int>{0, 255}));
        EXPECT_EQ(ints(samplesOf<unsigned char>(p, B)), (std::vector<int>{127, 200}));
        // The duotone file reuses the Lab rows with two channels, so the last row is taken off to
        // match. Its second channel holds 128 and 1 and must not turn up as alpha, which is why
        // the alpha is expected to be 255 throughout. The 20 bytes of colour mode data have to be
        // passed over.
        File duotone = lab;
        duotone.mode = 8;
        duotone.channels = 2;
        duotone.colorModeData = QByteArray(20, '\3');
        duotone.rows.pop_back();
        const PixelPlane d = load(duotone);
        EXPECT_EQ(ints(samplesOf<unsigned char>(d, Gray)), (std::vector<int>{0, 255}));
        EXPECT_EQ(ints(samplesOf<unsigned char>(d, Alpha)), (std::vector<int>{255, 255}));
    }
    // Bitmap: 10 pixels in 2 bytes, a set bit is black.
    {
        File f;
        f.mode = 0;
        f.channels = 1;
        f.depth = 1;
        f.width = 10;
        f.height = 2;
        // Ten pixels need two bytes, and the low six bits of the second are padding. 0x80 blackens
        // only the first pixel of the first row, while 0xFF 0xC0 sets all ten bits of the second.
        f.rows = {row8({0x80, 0x00}), row8({0xFF, 0xC0})};
        const PixelPlane p = load(f);
        EXPECT_EQ(ints(samplesOf<unsigned char>(p, Gray)),
                  (std::vector<int>{0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    // Indexed with transparency index 5.
    {
        File f;
        f.mode = 2;
        f.channels = 1;
        f.width = 3;
        f.height = 1;
        // The palette holds 256 reds, then 256 greens, then 256 blues. With these ramps index 5
        // becomes (5, 250, 2) and index 200 becomes (200, 55, 100), so each plane of the table is
        // told apart from the others.
        f.colorModeData = QByteArray(768, '\0');
        for (int i = 0; i < 256; ++i) {
            f.colorModeData[i] = char(i);
            f.colorModeData[256 + i] = char(255 - i);
            f.colorModeData[512 + i] = char(i / 2);
        }
        f.rows = {row8({5, 6, 200})};
        for (bool withIndex : {true, false}) {
            SCOPED_TRACE(withIndex);
            f.resources = withIndex ? std::vector<Resource>{{1047, word(5), {}}} : std::vector<Resource>{};
            const PixelPlane p = load(f);
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Red)), (std::vector<int>{5, 6, 200}));
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Green)), (std::vector<int>{250, 249, 55}));
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Blue)), (std::vector<int>{2, 3, 100}));
            // The transparent index changes only the alpha of its pixel; the colours of that pixel
            // are still looked up, as the checks above show.
            EXPECT_EQ(ints(samplesOf<unsigned char>(p, Alpha)),
                      withIndex ? (std::vector<int>{0, 255, 255}) : (std::vector<int>{255, 255, 255}));
        }
    }
    // RGB 16-bit with four channels: the fourth is alpha only with identifier 0.
    {
        File f;
        f.channels = 4;
        f.depth = 16;
        f.width = 2;
        f.height = 1;
        f.rows = {row16({1, 2}), row16({300, 400}), row16({65535, 0}), row16({1000, 2000})};
        // A layer count of -1 in an "Lr16" block: no layer information, no global mask.
        QByteArray lr16 = longs({0, 0}) + QByteArray("8BIMLr16") + longs({4}) + word(-1) + word(0);
        // Four ways to describe the fourth channel: identifier 0 and the negative layer count make
        // it alpha, while identifier 1 or no information at all leaves the image opaque at 65535.
        const struct
        {
            std::vector<quint32> ids;
            QByteArray layers;
            std::vector<int> alpha;
        } cases[] = {
            {{0}, {}, {1000, 2000}}, {{1}, {}, {65535, 65535}}, {{}, {}, {65535, 65535}}, {{}, lr16, {1000, 2000}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.layers.size());
            // A case without identifiers gets no resource 1053 at all, which is different from a
            // resource with an empty list.
            f.resources = c.ids.empty() ? std::vector<Resource>{} : std::vector<Resource>{{1053, longs(c.ids), {}}};
            f.layerSection = c.layers;
            f.compression = 1;
            const PixelPlane p = load(f);
            const std::vector<unsigned short> a = samplesOf<unsigned short>(p, Alpha);
            EXPECT_EQ(std::vector<int>(a.begin(), a.end()), c.alpha);
            const std::vector<unsigned short> g = samplesOf<unsigned short>(p, Green);
            EXPECT_EQ(std::vector<int>(g.begin(), g.end()), (std::vector<int>{300, 400}));
        }
    }
}

// A 3-channel 8-bit image whose sample (x, y) of channel c is 100 c + 10 y + x.
File ramp(int width, int height, int compression)
{
    File f;
    f.width = quint32(width);
    f.height = quint32(height);
    f.compression = compression;
    // Channels are the outer loop because the file stores them one after the other. The mask wraps
    // large sums: sample (8, 9) of channel 2 is 200 + 90 + 8 = 298, stored as 42.
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < height; ++y) {
            std::vector<int> r;
            for (int x = 0; x < width; ++x)
                r.push_back((100 * c + 10 * y + x) & 0xFF);
            f.rows.push_back(row8(r));
        }
    return f;
}

TEST(PsdChannelsTest, ReducedReadsTakeEveryFthRowOfEachChannel)
{
    for (int compression : {0, 1, 2, 3}) {
        SCOPED_TRACE(compression);
        QByteArray bytes = fileBytes(ramp(9, 10, compression));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        // The four reads have to run in this order: the colour mode data starts right after the
        // 26-byte file header, and each later section starts at the end that the read before it
        // has found.
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.colorModeDataEnd, PContainerNode());
        psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
        PixelPlane plane;
        psd.ReadScaledImage(plane, 4);
        // Steps of 4 take columns 0, 4 and 8 of 9 and rows 0, 4 and 8 of 10, so both sizes round
        // up to 3.
        ASSERT_EQ(plane.width(), 3);
        ASSERT_EQ(plane.height(), 3);
        const Channel ids[] = {Red, Green, Blue};
        for (int c = 0; c < 3; ++c) {
            std::vector<int> expected;
            for (int y : {0, 4, 8})
                for (int x : {0, 4, 8})
                    expected.push_back((100 * c + 10 * y + x) & 0xFF);
            // The expected values wrap like the stored ones: column 4 of row 8 in Blue is 200 + 80
            // + 4 = 284, which is 28.
            EXPECT_EQ(ints(samplesOf<unsigned char>(plane, ids[c])), expected) << c;
        }
        // Every channel consumed its 10 stored rows: the stream stands at the end.
        if (compression != 2 && compression != 3) {
            EXPECT_EQ(psd.Position(), psd.Size());
        }
    }
}

TEST(PsdChannelsTest, TwoPlaneReadTakesThePreviewInTheSamePass)
{
    const struct
    {
        quint32 width, height;
        unsigned target, factor;
    } factors[] = {{1000, 600, 512, 1}, {5000, 3000, 512, 8}, {4000, 3000, 256, 8}, {2000, 1000, 512, 2},
                   {600, 400, 512, 1},  {30000, 10, 512, 32}, {9, 10, 4, 2}};
    // Each expected factor is the largest power of two that still leaves the longer side at least
    // as long as the target. 5000 / 8 = 625 is enough for 512 and 5000 / 16 = 312 is not, hence 8.
    // In the 30000 x 10 case the short side plays no part, and 30000 / 32 = 937 gives 32.
    for (const auto& c : factors) {
        File f;
        f.width = c.width;
        f.height = c.height;
        // The factor depends only on the size, so a file header without any image data is enough.
        QByteArray bytes = header(f);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        psd.ReadFileHeader();
        EXPECT_EQ(psd.ReductionFactor(c.target), c.factor) << c.width << "x" << c.height;
    }

    QByteArray bytes = fileBytes(ramp(9, 10, 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.colorModeDataEnd, PContainerNode());
    psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
    PixelPlane full, preview;
    psd.ReadImage(full, preview, 4); // 9 >> 1 = 4: every second row and pixel
    ASSERT_EQ(preview.width(), 5);
    ASSERT_EQ(preview.height(), 5);
    const std::vector<unsigned char> all = samplesOf<unsigned char>(full, Blue);
    const std::vector<unsigned char> small = samplesOf<unsigned char>(preview, Blue);
    // Pixel (x, y) of the preview is pixel (2x, 2y) of the full image, whose rows are 9 samples
    // long. Pixel (1, 2), for example, comes from index 9 * 4 + 2 = 38.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(small[std::size_t(5 * y + x)], all[std::size_t(9 * 2 * y + 2 * x)]) << x << "," << y;
    // Row 3, column 4 of Blue against its known value 234. The loop above only compares two
    // results of the same read, so this ties them to the file.
    EXPECT_EQ(all[9 * 3 + 4], 200 + 34);
    EXPECT_EQ(ints(samplesOf<unsigned char>(preview, Alpha)), std::vector<int>(25, 255));
}

// One layer channel's bytes as the file holds them.
QByteArray layerChannel(const std::vector<QByteArray>& rows, int compression, int version, int depth)
{
    // A single layer channel is laid out like a merged image with one channel: two bytes of
    // compression code, the row counts if it is PackBits, then the rows.
    return imageData(rows, compression, version, depth);
}

// Owns the bytes, the buffer over them and the structure that reads them. Members are initialised
// in the order of their declaration, and each one points to the one before, so the three fields
// must keep their order. The buffer is opened inside the initialiser of psd, before the structure
// receives it.
struct ChannelReader
{
    explicit ChannelReader(QByteArray data, unsigned short version = 1)
        : bytes(std::move(data))
        , buffer(&bytes)
        , psd((buffer.open(QIODevice::ReadOnly), &buffer), version)
    {
    }
    QByteArray bytes;
    QBuffer buffer;
    PsdFileStruct psd;
};

TEST(PsdChannelsTest, LayerChannelDecoders)
{
    // 16-bit PackBits in PSB: the 4-byte row counts are skipped.
    {
        ChannelReader r(layerChannel({row16({1, 65535, 3}), row16({7, 7, 7})}, 1, 2, 16), 2);
        // No file header is read here, so the test supplies the colour space and sample type that
        // ReadChannel works with.
        r.psd.colorSpace = ColorSpaceRGB;
        r.psd.channelType = TypeU16;
        DataChannel channel({3, 2}, TypeU16);
        r.psd.ReadChannel(channel, Red);
        const std::vector<unsigned short> v = samplesOf<unsigned short>(channel);
        EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{1, 65535, 3, 7, 7, 7}));
        EXPECT_EQ(r.psd.Position(), r.psd.Size());
    }
    // CMYK 8-bit: inks inverted, transparency and mask as stored.
    for (const auto& [id, expected] :
         {std::pair(Cyan, std::vector<int>{255, 55}), std::pair(Black, std::vector<int>{255, 55}),
          std::pair(Alpha, std::vector<int>{0, 200}), std::pair(Mask, std::vector<int>{0, 200})}) {
        SCOPED_TRACE(id);
        // The same stored bytes 0 and 200 are used for all four channels, so only the channel id
        // can decide whether they come back inverted.
        ChannelReader r(layerChannel({row8({0, 200})}, 0, 1, 8));
        r.psd.colorSpace = ColorSpaceCMYK;
        r.psd.channelType = TypeU8;
        DataChannel channel({2, 1}, TypeU8);
        r.psd.ReadChannel(channel, id);
        EXPECT_EQ(ints(samplesOf<unsigned char>(channel)), expected);
    }
    // 32-bit with prediction.
    {
        ChannelReader r(layerChannel({rowFloat({-0.5f, 0.25f, 3.0f}), rowFloat({0.5f, 0.f, 1.f})}, 3, 1, 32));
        r.psd.colorSpace = ColorSpaceGray;
        r.psd.channelType = TypeF32;
        DataChannel channel({3, 2}, TypeF32);
        r.psd.ReadChannel(channel, Gray);
        // Layer channels clamp float samples to the range 0 to 1 just as the merged image does:
        // -0.5 gives 0 and 3 gives 1.
        EXPECT_EQ(samplesOf<float>(channel), (std::vector<float>{0.f, 0.25f, 1.f, 0.5f, 0.f, 1.f}));
    }
}

TEST(PsdChannelsTest, DamagedLayerChannelsKeepTheirDecodedRows)
{
    // A PackBits channel cut off by the end of the file after its second row.
    const QByteArray whole =
        layerChannel({row8({1, 2, 3, 4}), row8({5, 6, 7, 8}), row8({9, 9, 9, 9}), row8({4, 3, 2, 1})}, 1, 1, 8);
    const QByteArray other = layerChannel({row8({11, 12, 13, 14})}, 0, 1, 8);
    // Two bytes of compression code, four row counts of two bytes, the first two packed rows and
    // one byte more. The data therefore stops after the run header of the third row, before the
    // value it repeats.
    const int cut = 2 + 8 + packBits(row8({1, 2, 3, 4})).size() + packBits(row8({5, 6, 7, 8})).size() + 1;
    // A whole channel stands in front, so the damaged one starts at an offset other than 0 and a
    // second read can follow the damaged one.
    ChannelReader r(other + whole.left(cut));
    r.psd.colorSpace = ColorSpaceGray;
    r.psd.channelType = TypeU8;
    DataChannel cutChannel({4, 4}, TypeU8);
    r.psd.Seek(quint64(other.size()));
    r.psd.ReadChannel(cutChannel, Gray);
    // Rows three and four are zero, the third included, although its run header did arrive.
    EXPECT_EQ(ints(samplesOf<unsigned char>(cutChannel)),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The reader positions each channel itself: the first is whole.
    DataChannel first({4, 1}, TypeU8);
    r.psd.Seek(0);
    r.psd.ReadChannel(first, Gray);
    EXPECT_EQ(ints(samplesOf<unsigned char>(first)), (std::vector<int>{11, 12, 13, 14}));

    // A deflated channel whose data ends inside its second row: what did not
    // arrive is zero, not the first row's values.
    QByteArray zipped("\0\2", 2);
    zipped += zlibOf(row8({1, 2, 3, 4}) + row8({5, 6}));
    ChannelReader z(zipped);
    z.psd.colorSpace = ColorSpaceGray;
    z.psd.channelType = TypeU8;
    DataChannel short_({4, 3}, TypeU8);
    z.psd.ReadChannel(short_, Gray);
    EXPECT_EQ(ints(samplesOf<unsigned char>(short_)), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
}

// Rows of `rowBytes` bytes that code as runs of every length: repeats of 2 to 200 bytes (cut at
// 128 by the coder) between literals of 1 to 200.
std::vector<QByteArray> runRows(int rows, int rowBytes, unsigned seed)
{
    // The same seed gives the same rows, so a failure can be repeated. The seed runs on from row
    // to row, which makes the rows differ.
    std::vector<QByteArray> out;
    for (int y = 0; y < rows; ++y) {
        QByteArray row;
        while (row.size() < rowBytes) {
            // The arithmetic is unsigned, so the overflow wraps and is well defined.
            seed = seed * 1103515245u + 12345u;
            const int n = 1 + int((seed >> 16) % 200);
            // This bit picks a repeat of one byte or a literal stretch. In a literal each byte is
            // 37 above the one before, modulo 256, so neighbours always differ and the coder finds
            // no run inside it.
            if ((seed >> 8) & 1)
                row.append(QByteArray(n, char(seed >> 24)));
            else
                for (int k = 0; k < n; ++k)
                    row.append(char((seed >> 12) + unsigned(k) * 37u));
        }
        // The last stretch may reach past the end of the row, so the surplus is cut off here.
        row.truncate(rowBytes);
        out.push_back(row);
    }
    return out;
}

// A layer channel read with its data taken in large pieces equals the same channel read a run
// at a time (an end of 0), damage included: the channel's samples, and its end where the data
// runs short, into the next channel's bytes or to the file's end.
TEST(PsdChannelsTest, LayerChannelsReadAheadAsRunByRun)
{
    struct Case
    {
        const char* what;
        int compression;
        int depth;
        int width, height;
        int cut;          // bytes taken off the channel's data; the next channel follows
        bool fileEnds;    // the channel is the file's last bytes, and no channel follows
    };
    const Case cases[] = {
        {"PackBits, width 1", 1, 8, 1, 9, 0, false},
        {"PackBits, width 63", 1, 8, 63, 40, 0, false},
        {"PackBits, width 129", 1, 8, 129, 33, 0, false},
        {"PackBits, width 2001", 1, 8, 2001, 70, 0, false},
        {"PackBits 16-bit", 1, 16, 517, 41, 0, false},
        {"PackBits float", 1, 32, 129, 20, 0, false},
        {"raw rows", 0, 8, 63, 40, 0, false},
        {"PackBits running into the next channel", 1, 8, 2001, 70, 301, false},
        {"PackBits cut by the file's end", 1, 8, 2001, 70, 301, true},
        {"PackBits cut after a header", 1, 8, 63, 40, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sampleBytes = c.depth / 8;
        const std::vector<QByteArray> rows = runRows(c.height, c.width * sampleBytes, unsigned(c.width));
        QByteArray channel = layerChannel(rows, c.compression, 1, c.depth);
        channel.chop(c.cut);
        // The following channel uses another seed, so bytes read past a shortened channel are real
        // coded data that differ from what was cut off.
        const QByteArray next = layerChannel(runRows(c.height, c.width * sampleBytes, 7), c.compression, 1, c.depth);
        ChannelReader r(c.fileEnds ? channel : channel + next);
        r.psd.colorSpace = ColorSpaceRGB;
        r.psd.channelType = c.depth == 8 ? TypeU8 : c.depth == 16 ? TypeU16 : TypeF32;
        // Both reads start at offset 0 with a fresh channel; only the end passed to ReadChannel
        // differs. The result is compared as bytes, which also works for float samples, where a
        // NaN would never equal itself.
        auto read = [&](quint64 end) {
            r.psd.Seek(0);
            DataChannel out({c.width, c.height}, r.psd.channelType);
            r.psd.ReadChannel(out, Red, end);
            std::vector<unsigned char> bytes(std::size_t(c.width) * std::size_t(c.height) * std::size_t(sampleBytes));
            getData(out, {0, 0, c.width, c.height}, bytes.data(), unsigned(c.width * sampleBytes));
            return bytes;
        };
        const std::vector<unsigned char> runByRun = read(0);
        // The end is the channel's size after the cut. A decoder that needs more than that has to
        // go on from the file and reach the same samples as the plain read.
        EXPECT_EQ(read(quint64(channel.size())), runByRun);
        if (c.depth == 8) {
            // 8-bit samples are the stored bytes: whole data gives the rows, damaged data does not.
            QByteArray stored;
            for (const QByteArray& row : rows)
                stored += row;
            // Compares two truth values, so it works both ways: undamaged data must give the rows,
            // and a cut of even one byte must change the result.
            EXPECT_EQ(runByRun == std::vector<unsigned char>(stored.begin(), stored.end()), c.cut == 0);
        }
    }
}

// Layer channels decoded on several threads give what one thread gives, channel by channel,
// damage included: data that runs into the next channel's bytes or stops at the file's end is
// read on from the file as when the channels are read one at a time.
TEST(PsdChannelsTest, LayerChannelsDecodeAlikeOnOneThreadAndOnSeveral)
{
    struct Case
    {
        const char* what;
        int compression;
        int depth;
        int shortBy;  // the second layer's green channel is declared this much shorter than its data
        int cutBy;    // bytes taken off the file's end
    };
    const Case cases[] = {
        {"PackBits", 1, 8, 0, 0},
        {"raw 16-bit", 0, 16, 0, 0},
        {"deflated", 2, 8, 0, 0},
        {"PackBits float", 1, 32, 0, 0},
        {"PackBits running into the next channel", 1, 8, 150, 0},
        {"raw running into the next channel", 0, 8, 150, 0},
        {"deflated running into the next channel", 2, 8, 150, 0},
        {"PackBits cut inside the last layer", 1, 8, 0, 9000},
        {"PackBits cut inside the first layer", 1, 8, 0, 60000},
    };
    // The number of worker threads is global to the process. The destructor puts it back to 0 even
    // when an ASSERT leaves the test early, so later tests are not affected.
    struct Restore
    {
        ~Restore() { setWorkerThreads(0); }
    } restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sampleBytes = c.depth / 8;
        File f;
        f.width = 300;
        f.height = 200;
        f.depth = (unsigned short)c.depth;
        f.rows.assign(3, QByteArray(f.width * sampleBytes, '\0'));
        // The merged image is all zero and only has to be present: three channels of 200 rows.
        // Sizes are in bytes, so a row is wider at greater depths.
        f.rows.resize(3 * f.height, QByteArray(f.width * sampleBytes, '\0'));
        std::vector<LayerRecord> records;
        // Width and height of the four layers. They include a single pixel and a layer as tall as
        // the image, so the channels differ widely in the amount of work.
        const int sizes[][2] = {{129, 70}, {300, 41}, {1, 1}, {170, 200}};
        for (int l = 0; l < 4; ++l) {
            LayerRecord r;
            r.top = 3 * l;
            r.left = 20 * l;
            r.bottom = r.top + sizes[l][1];
            r.right = r.left + sizes[l][0];
            // Id -1 is the layer's transparency, and 0 to 2 are red, green and blue. The seed is
            // different for each layer and channel (1 to 4 in the first layer, 9 to 12 in the
            // second), so swapped channels would not compare equal.
            for (short id : {-1, 0, 1, 2})
                r.channels.push_back({id, storedChannel(runRows(sizes[l][1], sizes[l][0] * sampleBytes,
                                                                unsigned(l * 8 + id + 2)),
                                                        c.compression, 1, c.depth)});
            // Index 2 is id 1, the green channel, because the transparency comes first. Its
            // declared length is 150 bytes too small while all its data is still written; the
            // other channels declare their true size.
            if (l == 1 && c.shortBy)
                for (std::size_t i = 0; i < r.channels.size(); ++i)
                    r.lengths.push_back(quint64(r.channels[i].second.size()) - (i == 2 ? quint64(c.shortBy) : 0));
            records.push_back(r);
        }
        f.layerSection = layerSection(layerInfo(records));
        QByteArray bytes = fileBytes(f);
        // The cut is made after the file has been built, so the lengths stored in it still promise
        // the full data.
        bytes.chop(c.cutBy);

        struct Loaded
        {
            bool ok = false;
            QString error;
            Document::snapshots_t snapshots;
            // Valid only after a successful load, since it takes the first snapshot without
            // checking that there is one.
            const std::vector<shared_ptr<Document::Layer>>& top() const
            {
                return snapshots.list.at(0).document->RootGroup()->Children();
            }
        };
        // Each load has its own buffer and format object over the same bytes, so the thread count
        // is the only difference between the two.
        auto loadOn = [&](int threads) {
            setWorkerThreads(threads);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            FileFormatPSD format;
            Loaded out;
            out.ok = format.LoadData(&buffer, out.snapshots, nullptr);
            out.error = format.lastError;
            return out;
        };
        const Loaded one = loadOn(1);
        const Loaded several = loadOn(3);
        // A damaged file may fail to load, as long as both thread counts fail with the same text.
        // There are then no layers left to compare.
        ASSERT_EQ(several.ok, one.ok);
        EXPECT_EQ(several.error, one.error);
        if (!one.ok)
            continue;
        ASSERT_EQ(several.top().size(), one.top().size());
        ASSERT_EQ(one.top().size(), records.size());
        for (std::size_t i = 0; i < one.top().size(); ++i) {
            SCOPED_TRACE(i);
            const auto* a = dynamic_cast<const Document::RasterLayer*>(one.top()[i].get());
            const auto* b = dynamic_cast<const Document::RasterLayer*>(several.top()[i].get());
            ASSERT_TRUE(a && b);
            for (Channel id : {Red, Green, Blue, Alpha}) {
                const DataChannel* ca = a->Plane()->channelReadOnly(id);
                const DataChannel* cb = b->Plane()->channelReadOnly(id);
                ASSERT_TRUE(ca && cb);
                // Size and type are compared before the samples, because the second byte list
                // below takes its length from the first channel.
                ASSERT_EQ(cb->size(), ca->size());
                ASSERT_EQ(cb->type(), ca->type());
                std::vector<unsigned char> va(std::size_t(ca->width()) * std::size_t(ca->height()) * sampleBytes);
                std::vector<unsigned char> vb(va.size());
                getData(*ca, RectT<int>(ca->size()), va.data(), unsigned(ca->width() * sampleBytes));
                getData(*cb, RectT<int>(cb->size()), vb.data(), unsigned(cb->width() * sampleBytes));
                EXPECT_TRUE(va == vb) << "channel " << id;
            }
        }
    }
    // A cancel before the channels stops the load on several threads too.
    setWorkerThreads(3);
    File f;
    LayerRecord r;
    r.bottom = 2;
    r.right = 4;
    for (short id : {-1, 0, 1, 2})
        r.channels.push_back({id, storedChannel(runRows(2, 4, unsigned(id + 5)), 1)});
    f.layerSection = layerSection(layerInfo({r}));
    f.rows.assign(3 * f.height, QByteArray(int(f.width), '\0'));
    QByteArray bytes = fileBytes(f);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ProgressData progress;
    // Cancelled before the load begins, so the outcome does not depend on how far any thread gets.
    progress.cancel();
    FileFormatPSD format;
    Document::snapshots_t snapshots;
    // A cancel reaches the caller of LoadData as a false result with a text in lastError, not as
    // an exception.
    EXPECT_FALSE(format.LoadData(&buffer, snapshots, &progress));
    EXPECT_EQ(format.lastError, QStringLiteral("Canceled by user"));
}

TEST(PsdChannelsTest, CancelInsideALayerChannelStopsTheRead)
{
    ChannelReader r(layerChannel({row8({1, 2}), row8({3, 4})}, 0, 1, 8));
    r.psd.colorSpace = ColorSpaceGray;
    r.psd.channelType = TypeU8;
    ProgressData progress;
    // The progress object is handed over first and cancelled afterwards, so the cancel is first
    // met inside ReadChannel, which leaves by an error that errorOf turns into text.
    r.psd.StartProgress(&progress);
    progress.cancel();
    DataChannel channel({2, 2}, TypeU8);
    EXPECT_EQ(errorOf([&] { r.psd.ReadChannel(channel, Gray); }), QStringLiteral("Canceled by user"));
}

// The bytes written by `write` on a fresh structure of `version`.
template <class F>
QByteArray written(unsigned short version, ColorSpace space, F write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    {
        // The inner scope ends the structure's life before the bytes are returned, so anything its
        // destructor still does to the buffer is included.
        PsdFileStruct psd(&buffer, version);
        psd.colorSpace = space;
        write(psd);
    }
    return bytes;
}

// Reads a big-endian number of up to 8 bytes: 01 02 gives 258. The unsigned cast is needed because
// a signed 0xFF would be extended and set all the higher bits.
quint64 be(const QByteArray& b, int at, int width)
{
    quint64 v = 0;
    for (int i = 0; i < width; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

TEST(PsdChannelsTest, MergedImageWriterRowTables)
{
    const int W = 5, H = 3;
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8, {W, H}, {});
    const Channel ids[] = {Red, Green, Blue, Alpha};
    std::vector<std::vector<unsigned char>> source(4);
    for (int c = 0; c < 4; ++c) {
        // The colour values come in equal pairs and the alpha falls by one with each sample, so
        // the coder meets both repeats and literals.
        for (int i = 0; i < W * H; ++i)
            source[std::size_t(c)].push_back(static_cast<unsigned char>(c == 3 ? 255 - i : (i / 2) * (c + 1)));
        setData(*plane.channelWriteOnly(ids[c]), {0, 0, W, H}, source[std::size_t(c)].data(), W);
    }
    for (unsigned short version : {1, 2}) {
        SCOPED_TRACE(version);
        // PSB files store each row count in four bytes, PSD files in two.
        const int entry = version == 2 ? 4 : 2;
        const QByteArray out = written(version, ColorSpaceRGB, [&](PsdFileStruct& psd) {
            psd.WriteImage<unsigned char, SaveArray8>(plane, true, PSDPackBits, nullptr);
        });
        ASSERT_EQ(be(out, 0, 2), 1u);
        // The packed rows start after the code and one table for all channels: 2 + 4 * 3 * 2 = 26
        // bytes in, or 50 with four-byte counts.
        int at = 2 + 4 * H * entry;
        for (int c = 0; c < 4; ++c)
            for (int y = 0; y < H; ++y) {
                int used = 0;
                const QByteArray row = unpackBits(out.mid(at), W, &used);
                // The table runs channel by channel, so row y of channel c is entry c * H + y. The
                // count must equal the bytes the unpacker used to fill one row.
                EXPECT_EQ(quint64(used), be(out, 2 + (c * H + y) * entry, entry)) << c << "," << y;
                EXPECT_EQ(row, bytes(std::vector<unsigned char>(source[std::size_t(c)].begin() + y * W,
                                                                source[std::size_t(c)].begin() + (y + 1) * W)));
                at += used;
            }
        // Nothing may follow the last row.
        EXPECT_EQ(at, out.size());
    }
}

TEST(PsdChannelsTest, MergedImageWriterConverters)
{
    // CMYK 16-bit: inks stored 65535 - v, alpha unchanged.
    PixelPlane cmyk(ChannelSet::standardChannels(ColorSpaceCMYK, true), TypeU16, {2, 1}, {});
    const Channel inks[] = {Cyan, Magenta, Yellow, Black, Alpha};
    // The first sample is 1000 times the channel number, which tells the channels apart, and the
    // second is the upper limit of the range.
    for (int c = 0; c < 5; ++c) {
        const unsigned short v[2] = {static_cast<unsigned short>(1000 * c), 65535};
        setData(*cmyk.channelWriteOnly(inks[c]), {0, 0, 2, 1}, v, 4);
    }
    const QByteArray out = written(1, ColorSpaceCMYK, [&](PsdFileStruct& psd) {
        psd.WriteImage<unsigned short, SaveArray16Inv>(cmyk, true, PSDRaw, nullptr);
    });
    // Two bytes of compression code, then five channels of two 16-bit samples each.
    ASSERT_EQ(out.size(), 2 + 5 * 4);
    for (int c = 0; c < 5; ++c) {
        // Black, channel 3, is stored as 65535 - 3000 = 62535, while alpha keeps its 4000. In the
        // next check the full value 65535 becomes 0 for the inks and stays as it is for alpha.
        EXPECT_EQ(be(out, 2 + 4 * c, 2), c < 4 ? 65535u - 1000u * unsigned(c) : 4000u) << c;
        EXPECT_EQ(be(out, 4 + 4 * c, 2), c < 4 ? 0u : 65535u) << c;
    }

    // 32-bit: clamped, NaN written as 0.
    PixelPlane grey(ChannelSet::standardChannels(ColorSpaceGray, false), TypeF32, {4, 1}, {});
    const float v[4] = {-1.f, 0.5f, 7.f, std::nanf("")};
    setData(*grey.channelWriteOnly(Gray), {0, 0, 4, 1}, v, 16);
    const QByteArray floats = written(1, ColorSpaceGray, [&](PsdFileStruct& psd) {
        psd.WriteImage<float, SaveArrayFloat>(grey, false, PSDRaw, nullptr);
    });
    EXPECT_EQ(floats.mid(2), rowFloat({0.f, 0.5f, 1.f, 0.f}));
}

TEST(PsdChannelsTest, LayerChannelWriter)
{
    DataChannel channel({6, 10}, TypeU8);
    std::vector<unsigned char> values;
    // A 9 at every seventh sample breaks up the rising values, so the rows do not all look alike
    // to the coder.
    for (int i = 0; i < 60; ++i)
        values.push_back(static_cast<unsigned char>(i % 7 == 0 ? 9 : i));
    setData(channel, {0, 0, 6, 10}, values.data(), 6);

    // PackBits: 2 + 20 + the row counts, the stream after the last byte.
    quint64 length = 0;
    qint64 end = 0;
    QByteArray out = written(1, ColorSpaceGray, [&](PsdFileStruct& psd) {
        length = psd.WriteChannel<unsigned char, SaveArray8>(channel, PSDPackBits);
        end = psd.Position();
    });
    ASSERT_EQ(be(out, 0, 2), 1u);
    quint64 sum = 0;
    for (int y = 0; y < 10; ++y)
        sum += be(out, 2 + 2 * y, 2);
    // The returned length counts everything written: the code, ten row counts of two bytes and the
    // packed rows. It is checked against the stream position and the buffer size as well.
    EXPECT_EQ(length, 2 + 20 + sum);
    EXPECT_EQ(quint64(end), length);
    EXPECT_EQ(quint64(out.size()), length);

    // Deflate with prediction: no table, one stream completed by the flush.
    out = written(1, ColorSpaceGray, [&](PsdFileStruct& psd) {
        length = psd.WriteChannel<unsigned char, SaveArray8>(channel, PSDZipPrediction);
    });
    EXPECT_EQ(quint64(out.size()), length);
    QByteArray expected;
    // Prediction starts afresh in every row, so each row of six samples is predicted on its own
    // before the rows are joined.
    for (int y = 0; y < 10; ++y)
        expected += predicted(bytes(std::vector<unsigned char>(values.begin() + 6 * y, values.begin() + 6 * y + 6)), 8);
    EXPECT_EQ(unzlib(out.mid(2), 60), expected);

    // A channel without data.
    out = written(1, ColorSpaceGray, [&](PsdFileStruct& psd) {
        // Without data only the compression code is written, and it is 0 although PackBits was
        // asked for. The two bytes are still counted, both in the result and in the entry's own
        // length.
        ChannelStruct empty;
        length = psd.WriteLayerChannel(empty, PSDPackBits);
        EXPECT_EQ(empty.length, 2u);
    });
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(out, QByteArray("\0\0", 2));
}

TEST(PsdChannelsTest, WrittenChannelsReadBackEqual)
{
    const int W = 70, H = 5;
    // A round trip cannot notice an inversion that is missing, or wrongly made, in both the writer
    // and the reader. The tests with fixed bytes above cover that; this one covers every type with
    // both file versions.
    const struct
    {
        ChannelType type;
        ColorSpace space;
        Channel id;
    } kinds[] = {{TypeU8, ColorSpaceRGB, Red},   {TypeU8, ColorSpaceCMYK, Cyan},   {TypeU8, ColorSpaceCMYK, Alpha},
                 {TypeU16, ColorSpaceRGB, Blue}, {TypeU16, ColorSpaceCMYK, Black}, {TypeU16, ColorSpaceCMYK, Mask},
                 {TypeF32, ColorSpaceGray, Gray}};
    for (const auto& k : kinds)
        for (unsigned short version : {1, 2})
            for (ePSDCompression compression : {PSDRaw, PSDPackBits, PSDZip, PSDZipPrediction}) {
                SCOPED_TRACE(::testing::Message()
                             << k.type << " " << k.space << " " << k.id << " v" << version << " c" << compression);
                if (k.type == TypeF32 && compression == PSDZip)
                    continue; // the Deflate codec reads float rows as byte planes
                ChannelStruct entry;
                entry.channel = k.id;
                entry.data = SharedPtr<DataChannel>(new DataChannel({W, H}, k.type));
                std::vector<unsigned char> raw(std::size_t(W * H) * std::size_t(entry.data->elementSize()));
                for (std::size_t i = 0; i < raw.size(); ++i)
                    raw[i] = static_cast<unsigned char>((i * 37 + i / 9) & 0xFF);
                if (k.type == TypeF32) {
                    // Float samples are replaced by the steps 0, 0.1 and so on up to 1. The reader
                    // clamps to that range, so arbitrary bit patterns would not come back equal.
                    auto* f = reinterpret_cast<float*>(raw.data());
                    for (int i = 0; i < W * H; ++i)
                        f[i] = float(i % 11) / 10.f;
                }
                setData(*entry.data, {0, 0, W, H}, raw.data(), unsigned(W * entry.data->elementSize()));
                quint64 length = 0;
                QByteArray out = written(
                    version, k.space, [&](PsdFileStruct& psd) { length = psd.WriteLayerChannel(entry, compression); });
                EXPECT_EQ(quint64(out.size()), length);
                // Seven foreign bytes follow the channel, so a reader that takes too much gives
                // itself away by wrong samples or a wrong position.
                ChannelReader r(out + QByteArray(7, '\x55'), version);
                r.psd.colorSpace = k.space;
                r.psd.channelType = k.type;
                DataChannel back({W, H}, k.type);
                r.psd.ReadChannel(back, k.id);
                // This comparison is in 8 bits for all types and can miss small differences in
                // wider samples; the byte comparison below is the exact one.
                EXPECT_EQ(samplesOf<unsigned char>(DataChannel(back, TypeU8)),
                          samplesOf<unsigned char>(DataChannel(*entry.data, TypeU8)));
                std::vector<unsigned char> got(raw.size());
                getData(back, {0, 0, W, H}, got.data(), unsigned(W * back.elementSize()));
                EXPECT_EQ(got, raw);
                // As with the merged image, the position afterwards is checked only for raw and
                // PackBits data.
                if (compression != PSDZip && compression != PSDZipPrediction) {
                    EXPECT_EQ(quint64(r.psd.Position()), length);
                }
            }
}

}  // namespace PsdChannelsTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
