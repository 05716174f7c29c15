// The Radiance HDR format: the reader's conversion, tone curve, orientation and codec choice on
// built files, the writer's exact bytes, round trips through ImageMagick, and hostile input.
#include "fileformat/FormatTestSupport.h"
#include "fileformat/TestDevices.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/hdr/FileFormatHDR.h"
#include "fileformat/hdr/HdrFileStruct.h"
#include "fileformat/tags/TagsWriter.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;

using Pixel = std::array<unsigned char, 4>;

// Joins the header lines, the resolution line and the pixels as flat four-byte groups, without
// run-length packets. Extra header lines must each end with a newline, since FORMAT follows them
// directly. The pixel count is not checked against the resolution, and the tests of bad input rely
// on that to build files with too little data.
QByteArray hdrFile(const QByteArray& resolution, const std::vector<Pixel>& pixels, const QByteArray& header = {})
{
    QByteArray file = "#?RADIANCE\n" + header + "FORMAT=32-bit_rle_rgbe\n\n" + resolution + "\n";
    for (const Pixel& p : pixels)
        file.append(reinterpret_cast<const char*>(p.data()), 4);
    return file;
}

// What a load gives back. The profile goes both ways: it holds the caller's profile before the
// load, and afterwards either that same object or the one the file led to.
struct Loaded
{
    bool ok = false;
    QString error;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
};

Loaded load(const QByteArray& file, bool thumbnail = false, FileFormatBase::ProfilePtr profile = {})
{
    // QBuffer works on the byte array it is pointed at, so the copy has to outlive the buffer and
    // is declared first.
    QByteArray copy = file;
    QBuffer buffer(&copy);
    FileFormatHDR format;
    Loaded l;
    l.profile = profile;
    // The load gets an empty metadata pointer here, so it has to work without metadata to fill.
    // HeaderReachesTheMetadata covers the other case.
    shared_ptr<MetaData> meta;
    QImage image;
    // The buffer is passed unopened, so opening it is left to the format. Without a thumbnail the
    // image pointer is null, which lets the tests compare both ways of loading.
    l.ok = format.LoadPlane(&buffer, l.plane, l.profile, meta, thumbnail ? &image : nullptr, nullptr);
    l.error = format.lastError;
    return l;
}

// R, G, B, A floats of the plane, row by row.
std::vector<float> samples(const PixelPlane& plane)
{
    static constexpr Channel kRGBA[] = {Red, Green, Blue, Alpha, ChannelListEnd};
    std::vector<float> out(std::size_t(plane.width()) * plane.height() * 4);
    // Sixteen bytes per pixel are four floats of four bytes, packed without row padding. Sample c
    // of pixel i is therefore at 4 * i + c, with alpha at c = 3.
    getData(plane, RectT<int>(plane.size()), out.data(), unsigned(plane.width() * 16), PixelFormat(kRGBA, TypeF32));
    return out;
}

// The values before the tone curve: the structure's scan lines, converted.
std::vector<float> linearValues(const QByteArray& file, int& width, int& height)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    HdrFileStruct hdr(&buffer);
    // The calls depend on each other: the header must be consumed before the resolution line, and
    // the codec is chosen from the bytes left after that line. Calling SetCodec earlier would
    // judge the wrong bytes.
    hdr.ReadFileHeader(PContainerNode());
    EXPECT_TRUE(hdr.ReadResolutionString());
    hdr.SetCodec();
    width = hdr.width;
    height = hdr.height;
    std::vector<unsigned char> line(std::size_t(width) * 4);
    std::vector<float> out;
    for (int y = 0; y < height; ++y) {
        // The count returned must be the full line, four bytes per pixel. A short line would leave
        // values of the previous line in the shared buffer, and these would be converted as if
        // they had been read.
        EXPECT_EQ(hdr.ReadDecoded(line.data(), unsigned(line.size())), int(line.size()));
        for (int x = 0; x < width; ++x) {
            float rgb[3];
            Hdr::RgbeToFloat(&line[std::size_t(4 * x)], rgb);
            out.insert(out.end(), rgb, rgb + 3);
        }
    }
    return out;
}

// Builds a float RGB plane without alpha and without a profile. The values are interleaved, so one
// row takes w * 12 bytes: three floats of four bytes per pixel.
PixelPlane rgbPlane(int w, int h, const std::vector<float>& rgb)
{
    static constexpr Channel kRGB[] = {Red, Green, Blue, ChannelListEnd};
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeF32, SizeT<int>(w, h),
                     PixelPlane::ProfilePtr());
    setData(plane, RectT<int>(plane.size()), rgb.data(), unsigned(w * 12), PixelFormat(kRGB, TypeF32));
    return plane;
}

// Saves through the options record, as a caller of the format would, and returns the bytes
// written. When a device is given, it takes the place of the local buffer, so the returned array
// is empty and the result has to be read from ok and error.
QByteArray save(const PixelPlane& plane, bool* ok = nullptr, QString* error = nullptr, QIODevice* device = nullptr)
{
    FileFormatHDR format;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    auto record = format.CreateSaveOptions(ColorSpaceRGB, TypeF32, SizeT<int>(plane.size()), CapSave, {});
    record->device = device ? device : &buffer;
    record->plane = plane;
    const bool saved = format.Save(record, nullptr);
    if (ok)
        *ok = saved;
    if (error)
        *error = format.lastError;
    return buffer.data();
}

// Checks the conversion of shared-exponent pixels. The expected values follow (mantissa + 0.5) *
// 2^(exponent - 136): with exponent 128, mantissa 128 gives 128.5 / 256 = 0.501953125. A mantissa
// of 0 thus still gives 0.5 / 256, not zero.
TEST(FileFormatHDRTest, PixelsConvertToLinearValues)
{
    struct Case
    {
        Pixel rgbe;
        float r, g, b;
    };
    // Exponent 0 means black whatever the mantissas hold, as the third case shows with 255, 9, 9.
    // In the last case exponent 137 doubles the mantissas: 127.5 * 2 = 255 and 0.5 * 2 = 1.
    const Case cases[] = {
        {{128, 64, 0, 128}, 0.501953125f, 0.251953125f, 0.001953125f},
        {{0, 0, 0, 0}, 0, 0, 0},
        {{255, 9, 9, 0}, 0, 0, 0},
        {{127, 0, 0, 137}, 255.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float rgb[3];
        Hdr::RgbeToFloat(c.rgbe.data(), rgb);
        // Exact comparison is possible because the expected values are small binary fractions,
        // which a float holds without rounding.
        EXPECT_EQ(rgb[0], c.r);
        EXPECT_EQ(rgb[1], c.g);
        EXPECT_EQ(rgb[2], c.b);
    }
    // A file of that first pixel gives those values before the curve.
    int w = 0, h = 0;
    EXPECT_EQ(linearValues(hdrFile("-Y 1 +X 2", {{128, 64, 0, 128}, {0, 0, 0, 0}}), w, h),
              (std::vector<float>{0.501953125f, 0.251953125f, 0.001953125f, 0, 0, 0}));
}

TEST(FileFormatHDRTest, ValuesConvertToRgbe)
{
    struct Case
    {
        float r, g, b;
        Pixel rgbe;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The special inputs each have a fixed result: negative components and NaN become 0 and do not
    // influence the exponent, values too small to matter become black, and infinity takes the
    // mantissa 255 at the highest exponent. In the NaN case 0.5 is the largest component left and
    // gives exponent 128.
    const Case cases[] = {
        {1.0f, 0.5f, 0.25f, {127, 63, 31, 129}},
        {0, 0, 0, {0, 0, 0, 0}},
        {1e-33f, 1e-33f, 0, {0, 0, 0, 0}},
        {-1.0f, 0.5f, 0, {0, 127, 0, 128}},
        {std::ldexp(1.0f, 126), 0, 0, {127, 0, 0, 255}},
        // The exponent byte cannot go beyond 255: larger values are clamped.
        {std::ldexp(1.0f, 127), 1.0f, 0, {255, 0, 0, 255}},
        {inf, std::ldexp(1.0f, 126), 0, {255, 127, 0, 255}},
        {nan, 0.5f, 0.25f, {0, 127, 63, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
        const float rgb[3] = {c.r, c.g, c.b};
        Pixel out{};
        Hdr::FloatToRgbe(rgb, out.data());
        EXPECT_EQ(out, c.rgbe);
    }
}

// Pins the file byte for byte, so a change to the header's order or to the packets shows up here.
// The line starts with 2, 2 and the width 2 in two bytes, high byte first. Each component then
// follows as one literal of two bytes: 127, 0 for red, 63, 0 for green, 31, 0 for blue and 129, 0
// for the exponents.
TEST(FileFormatHDRTest, SavingWritesTheHeaderAndRunLengthLines)
{
    bool ok = false;
    const QByteArray file = save(rgbPlane(2, 1, {1.0f, 0.5f, 0.25f, 0, 0, 0}), &ok);
    ASSERT_TRUE(ok);
    const QByteArray expected = "#?RADIANCE\nSOFTWARE=" + QByteArray(NurvoSoftware)
                                + "\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n"
                                + bytes({2, 2, 0, 2, 2, 127, 0, 2, 63, 0, 2, 31, 0, 2, 129, 0});
    EXPECT_EQ(file, expected);
}

TEST(FileFormatHDRTest, ToneCurveMapsIntoZeroToOne)
{
    // Half the pixels at a, half at b, and one far brighter: the 1/128 tails keep that outlier
    // from stretching the curve, so b already maps to 1.
    std::vector<Pixel> pixels;
    for (int i = 0; i < 300; ++i)
        pixels.push_back(i % 2 ? Pixel{63, 63, 63, 128} : Pixel{191, 191, 191, 128});
    // This pixel is 200.5 * 2^4 = 3208 against 0.75 for the brighter half. It is one pixel of 302,
    // below the 302 / 128 = 2.4 that a tail may hold, so it does not set the upper end.
    pixels.push_back({200, 200, 200, 140});
    // Fills the picture up to 302 pixels, which is 2 lines of 151.
    pixels.push_back({191, 191, 191, 128});
    const Loaded l = load(hdrFile("-Y 2 +X 151", pixels));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const std::vector<float> v = samples(l.plane);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The exponent is tested first because the outlier is recognised by it. The outlier lies
        // above the upper end and is held at 1 like the brighter half, while the darker half sits
        // on the lower end and gives 0.
        const float expected = pixels[i][3] == 140 ? 1.0f : pixels[i][0] == 63 ? 0.0f : 1.0f;
        ASSERT_EQ(v[4 * i], expected) << i;
        ASSERT_EQ(v[4 * i + 3], 1.0f);
    }

    // Three values of equal counts: low and high are the ends and mid (their mean) maps to 0.5,
    // so the middle value lands on (1/3)^(ln 2 / ln 2.25).
    std::vector<Pixel> three;
    for (int i = 0; i < 90; ++i)
        three.push_back(i % 3 == 0 ? Pixel{63, 63, 63, 128} : i % 3 == 1 ? Pixel{127, 127, 127, 128}
                                                                          : Pixel{255, 255, 255, 128});
    // The values before the curve are about 0.248, 0.498 and 0.998, as RgbeToFloat gives them.
    const float a = 63.5f / 256, b = 127.5f / 256, c = 255.5f / 256;
    const float mid = (a + b + c) / 3;
    // The power is chosen so that the mean lands on one half: (mid - a) / (c - a) is 1 / 2.25, and
    // raised to ln 2 / ln 2.25 = 0.855 it gives 0.5. The middle value, a third of the way up, then
    // becomes about 0.391.
    const float power = std::log(2.0f) / std::log((c - a) / (mid - a));
    const float middle = std::pow((b - a) / (c - a), power);
    // Asking for a thumbnail must not change the plane, so both ways are held to the same values.
    for (bool thumbnail : {false, true}) {
        const Loaded t = load(hdrFile("-Y 9 +X 10", three), thumbnail);
        ASSERT_TRUE(t.ok);
        const std::vector<float> s = samples(t.plane);
        for (std::size_t i = 0; i < three.size(); ++i) {
            const float expected = i % 3 == 0 ? 0.0f : i % 3 == 1 ? middle : 1.0f;
            ASSERT_NEAR(s[4 * i + 1], expected, 1e-5) << i;
            ASSERT_GE(s[4 * i + 1], 0.0f);
            ASSERT_LE(s[4 * i + 1], 1.0f);
        }
    }

    // A single value is left as converted, with and without a thumbnail; so is all black.
    for (const Pixel p : {Pixel{0, 0, 0, 0}, Pixel{64, 64, 64, 130}})
        for (bool thumbnail : {false, true}) {
            // With one value there is no range to stretch. The second pixel converts to 64.5 / 64
            // = 1.0078 and must stay above 1, which shows that no clamping takes place either.
            const Loaded s = load(hdrFile("-Y 3 +X 3", std::vector<Pixel>(9, p)), thumbnail);
            ASSERT_TRUE(s.ok);
            float rgb[3];
            Hdr::RgbeToFloat(p.data(), rgb);
            for (float x : samples(s.plane))
                ASSERT_TRUE(x == rgb[0] || x == 1.0f) << x;
        }
}

// The one brighter pixel of 1000 is fewer than 1000 / 128 = 7.8, so it falls into the upper tail
// and the low and high ends coincide. Unlike the single-value picture, this one still has a range:
// the common value must become 0 and the brighter one 1.
TEST(FileFormatHDRTest, LowEqualToHighSaturates)
{
    // 1000 samples at one value and a few above: both tails stop at the common value.
    std::vector<Pixel> pixels(999, Pixel{100, 100, 100, 128});
    pixels.push_back({200, 200, 200, 128});
    const Loaded l = load(hdrFile("-Y 10 +X 100", pixels));
    ASSERT_TRUE(l.ok);
    const std::vector<float> v = samples(l.plane);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[4 * 999], 1.0f);
    // With both ends equal, scaling by high - low would divide zero by zero for the common value,
    // so NaN is looked for in every sample.
    for (float x : v)
        ASSERT_FALSE(std::isnan(x));
}

TEST(FileFormatHDRTest, ResolutionLinesOrientThePicture)
{
    // Pixel k of the stored data has red k + 1 (the green and blue keep the values apart from
    // black, so the curve leaves red strictly increasing in k).
    auto stored = [](int n) {
        // The reds run 10, 20, 30 and so on. They must differ and fit a byte, so n may be 25 at
        // most.
        std::vector<Pixel> p;
        for (int k = 0; k < n; ++k)
            p.push_back({static_cast<unsigned char>(10 * (k + 1)), 100, 100, 128});
        return p;
    };
    struct Case
    {
        QByteArray line;
        int width, height;
        // stored pixel index at each upright position, row by row
        std::vector<int> order;
    };
    const Case cases[] = {
        {"-Y 2 +X 3", 3, 2, {0, 1, 2, 3, 4, 5}},
        {"+Y 2 +X 3", 3, 2, {3, 4, 5, 0, 1, 2}},
        {"-Y 2 -X 3", 3, 2, {2, 1, 0, 5, 4, 3}},
        {"+Y 2 -X 3", 3, 2, {5, 4, 3, 2, 1, 0}},
        // Two scan lines of three pixels running down: line 0 is the left column.
        {"+X 2 -Y 3", 2, 3, {0, 3, 1, 4, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const Loaded l = load(hdrFile(c.line, stored(6)));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_EQ(l.plane.width(), c.width);
        ASSERT_EQ(l.plane.height(), c.height);
        const std::vector<float> v = samples(l.plane);
        std::vector<int> order;
        // Recovers the stored index from the brightness: the number of smaller reds in the picture
        // is the index k, as red rises with k. For +Y 2 +X 3 the top left pixel has red 40, and
        // the three reds below it give rank 3. If the curve merged two reds, they would share a
        // rank and the comparison would fail.
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            int rank = 0;
            for (std::size_t j = 0; j < c.order.size(); ++j)
                rank += v[4 * j] < v[4 * i];
            order.push_back(rank);
        }
        EXPECT_EQ(order, c.order);
        FileFormatHDR format;
        QByteArray file = hdrFile(c.line, stored(6));
        // Size queries must report the upright size, as the load does: +X 2 -Y 3 is 2 wide and 3
        // high. The same buffer serves both queries without a rewind in between, so neither may
        // depend on where the other left it.
        QBuffer buffer(&file);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(format.GetThumbnailSizes(&buffer), QList<QSize>{QSize(c.width, c.height)});
    }
}

// The codec follows from two things: how many bytes are left after the resolution line, and
// whether they start with 2, 2. The length is decisive, because a flat pixel may happen to begin
// with the same two bytes.
TEST(FileFormatHDRTest, CodecIsChosenByTheDataLeft)
{
    // Flat data of exactly width x height x 4 bytes is read as pixels even when it starts 2, 2.
    int w = 0, h = 0;
    EXPECT_EQ(linearValues(hdrFile("-Y 1 +X 2", {{2, 2, 0, 128}, {0, 0, 0, 0}}), w, h),
              (std::vector<float>{2.5f / 256, 2.5f / 256, 0.5f / 256, 0, 0, 0}));
    // Other data starting 2, 2 is a run-length line; anything else plain pixels.
    const QByteArray rle = "#?RADIANCE\n\n-Y 1 +X 2\n" + bytes({2, 2, 0, 2, 130, 128, 130, 64, 130, 0, 130, 128});
    EXPECT_EQ(linearValues(rle, w, h), (std::vector<float>(2, 0.501953125f), std::vector<float>{
                                            0.501953125f, 0.251953125f, 0.001953125f,
                                            0.501953125f, 0.251953125f, 0.001953125f}));
    // Twelve bytes are left where one pixel takes four, and they do not start with 2, 2. They are
    // read as plain pixels and the trailing text is ignored.
    const QByteArray plain = hdrFile("-Y 1 +X 1", {{128, 64, 0, 128}}) + "trailing";
    EXPECT_EQ(linearValues(plain, w, h), (std::vector<float>{0.501953125f, 0.251953125f, 0.001953125f}));
}

TEST(FileFormatHDRTest, PrimariesGiveTheProfile)
{
    const FileFormatBase::ProfilePtr given = CMM::cProfile::Create_sRGB();
    struct Case
    {
        const char* header;
        bool replaced;
    };
    // The second and third rows keep the given profile; the third differs from the second by no
    // more than 0.002 per number, so nearly equal primaries count as the same. The fourth differs
    // clearly and replaces the profile, and the blank after its equals sign does no harm. Seven
    // numbers, or a word among them, make the line count as absent.
    const Case cases[] = {
        {"", false},
        {"PRIMARIES=0.64 0.33 0.29 0.60 0.15 0.06 0.333 0.333\n", false},
        {"PRIMARIES=0.641 0.332 0.29 0.6 0.15 0.06 0.333 0.3349\n", false},
        {"PRIMARIES= 0.7 0.3 0.2 0.7 0.1 0.05 0.3127 0.329\n", true},
        {"PRIMARIES=0.7 0.3 0.2 0.7 0.1 0.05 0.3127\n", false},
        {"PRIMARIES=0.7 0.3 0.2 0.7 0.1 0.05 0.3127 x\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const Loaded l = load(hdrFile("-Y 1 +X 1", {{1, 2, 3, 128}}, c.header), false, given);
        ASSERT_TRUE(l.ok);
        if (c.replaced) {
            ASSERT_TRUE(l.profile);
            EXPECT_NE(l.profile.get(), given.get());
        } else {
            // The pointers are compared, not the contents: the caller must get back the very
            // object it passed in.
            EXPECT_EQ(l.profile.get(), given.get());
        }
    }
}

// The header entries arrive in /IFD0: EXPOSURE under the name Exposure and readable as a number,
// other entries such as GAMMA and FORMAT under their own names as text. Width and height are those
// of the upright picture, here 2 by 3 from two scan lines of three pixels. The comment line in the
// header must not stop the reading.
TEST(FileFormatHDRTest, HeaderReachesTheMetadata)
{
    QByteArray file = hdrFile("+X 2 -Y 3", std::vector<Pixel>(6, Pixel{1, 2, 3, 128}),
                              "# made by hand\nEXPOSURE=2.5\nGAMMA=2.2\n");
    QBuffer buffer(&file);
    FileFormatHDR format;
    shared_ptr<MetaData> meta(new MetaData);
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, meta));
    const shared_ptr<MetaDataSection>& std = meta->GetSection("/STD");
    ASSERT_TRUE(std);
    EXPECT_EQ(std->GetValue("Width").toInt(), 2);
    EXPECT_EQ(std->GetValue("Height").toInt(), 3);
    EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("HDR"));
    const shared_ptr<MetaDataSection>& ifd0 = meta->GetSection("/IFD0");
    ASSERT_TRUE(ifd0);
    EXPECT_EQ(ifd0->GetValue("Exposure").toDouble(), 2.5);
    EXPECT_EQ(ifd0->GetValue("GAMMA").toString(), QStringLiteral("2.2"));
    EXPECT_EQ(ifd0->GetValue("FORMAT").toString(), QStringLiteral("32-bit_rle_rgbe"));
}

TEST(FileFormatHDRTest, BadInputIsRefused)
{
    const std::vector<Pixel> four(4, Pixel{1, 2, 3, 128});
    struct Case
    {
        const char* name;
        QByteArray file;
        QString error; // empty: refused without a message
    };
    const QString readError = QStringLiteral("Read error!");
    const QString tooLarge = QStringLiteral("Image size is not supported!");
    // Each file fails at a different stage. A bad resolution line is refused without a message,
    // and two negative sizes count as bad although their product matches the data. 2000000000
    // still fits an int, so only the size limit stops it. 16000 x 16000 passes that limit and
    // fails on the missing data; its run-length variant has a correct header, as 62 * 256 + 128 =
    // 16000. The damaged line has 28 bytes left instead of the flat 16, so it is decoded as
    // packets and stops at code 0.
    const Case cases[] = {
        {"other magic", "#?RGBE\n\n-Y 2 +X 2\n", QStringLiteral("Bad File Format")},
        {"no magic", "P6\n2 2\n255\n", QStringLiteral("Bad File Format")},
        {"zero height", hdrFile("-Y 0 +X 4", four), {}},
        {"zero width", hdrFile("-Y 4 +X 0", four), {}},
        {"negative", hdrFile("-Y -2 +X -2", four), {}},
        {"not a number", hdrFile("-Y 2x +X 2", four), {}},
        {"beyond int", hdrFile("-Y 2 +X 99999999999", four), {}},
        {"two blanks", hdrFile("-Y  2 +X 2", four), {}},
        {"three words", hdrFile("-Y 2 +X", four), {}},
        {"unknown axes", hdrFile("-Y 2 +Y 2", four), {}},
        {"absurd", hdrFile("-Y 2000000000 +X 2000000000", four), tooLarge},
        {"large, no data", hdrFile("-Y 16000 +X 16000", four), readError},
        {"large run-length, no data", hdrFile("-Y 16000 +X 16000", {{2, 2, 62, 128}}), readError},
        {"short flat data", hdrFile("-Y 2 +X 3", four), readError},
        {"damaged line", "#?RADIANCE\n\n-Y 2 +X 2\n" + bytes({2, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         readError},
        {"header cut", "#?RADIANCE\nFORMAT=32-bit", readError},
        {"no resolution", "#?RADIANCE\n\n", readError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal and its message must be the same whether or not a thumbnail is asked for.
        for (bool thumbnail : {false, true}) {
            const Loaded l = load(c.file, thumbnail);
            EXPECT_FALSE(l.ok);
            EXPECT_EQ(l.error, c.error);
        }
        QByteArray copy = c.file;
        QBuffer buffer(&copy);
        FileFormatHDR format;
        QImage image;
        EXPECT_FALSE(format.LoadThumbnail(&buffer, image, 64, nullptr));
    }
}

TEST(FileFormatHDRTest, WriteFailuresFailTheSave)
{
    const PixelPlane plane = rgbPlane(3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0});
    // The length of a good save gives the limits below, so they keep following the file if its
    // header text changes length.
    const qint64 full = save(plane).size();
    // Inside the header, inside the first line and inside the last.
    for (qint64 writable : {qint64(5), full - 20, full - 1}) {
        SCOPED_TRACE(writable);
        FaultyDevice device({}, -1, writable);
        device.open(QIODevice::ReadWrite);
        // Starts as true, so that the false expected below must come from the save itself.
        bool ok = true;
        QString error;
        save(plane, &ok, &error, &device);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, QStringLiteral("Write error!"));
    }
}

// Floats through ImageMagick: raw 32-bit float RGB files in and out.
class ImageMagick
{
public:
    // The directory and the files in it are removed with this object, so each use starts from an
    // empty place.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    bool toHdr(int w, int h, const std::vector<float>& rgb, const QString& out)
    {
        // The floats are written as they lie in memory and announced as LSB, so this relies on a
        // little-endian machine. fromHdr relies on the same for the way back.
        writeAll(path("in.raw"), QByteArray(reinterpret_cast<const char*>(rgb.data()), int(rgb.size() * 4)));
        return runTool(QStringLiteral("/usr/bin/convert"),
                       {"-size", QStringLiteral("%1x%2").arg(w).arg(h), "-depth", "32", "-define",
                        "quantum:format=floating-point", "-endian", "LSB", "rgb:" + path("in.raw"), out});
    }
    std::vector<float> fromHdr(const QString& file)
    {
        // The relabelling keeps ImageMagick from encoding the linear values for the screen.
        if (!runTool(QStringLiteral("/usr/bin/convert"),
                     {file, "-set", "colorspace", "sRGB", "-depth", "32", "-define",
                      "quantum:format=floating-point", "-endian", "LSB", "rgb:" + path("out.raw")}))
            return {};
        const QByteArray raw = readAll(path("out.raw"));
        std::vector<float> v(std::size_t(raw.size()) / 4);
        std::memcpy(v.data(), raw.constData(), v.size() * 4);
        return v;
    }
};

// Values in 0..1 (ImageMagick's quantum), varied, with some pixels of a single colour.
std::vector<float> pattern(int w, int h)
{
    // Columns 3, 10, 17 and so on are 0.25 in all three components. Elsewhere the components
    // differ, as in 0.013, 0.028, 0.043 for x = 1, y = 0, and fmod keeps the values below 1.
    std::vector<float> v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                v.push_back(x % 7 == 3 ? 0.25f : std::fmod(0.013f * float(x * (c + 1) + 5 * y) + 0.002f * c, 1.0f));
    return v;
}

// Equal within 1 % of the pixel's largest component (the precision RGBE gives every pixel).
void expectClose(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // A failed tool run gives an empty vector, which is caught here. The assertion leaves this
    // helper but not the calling test, so the caller goes on after a failure.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); i += 3) {
        // The three components share one exponent, so a small one has the same absolute error as
        // the largest. The largest has a mantissa of about 128 or more, where one step is 0.8 %.
        // The floor of 1e-6 leaves black pixels a tolerance above zero.
        const float scale = std::max({expected[i], expected[i + 1], expected[i + 2], 1e-6f});
        for (std::size_t c = 0; c < 3; ++c)
            ASSERT_NEAR(actual[i + c], expected[i + c], 0.01f * scale) << "pixel " << i / 3 << " component " << c;
    }
}

TEST(FileFormatHDRTest, ImageMagickReadsOurFilesAndWeReadTheirs)
{
    ImageMagick magick;
    // ImageMagick writes lines narrower than 8 pixels flat, wider ones run-length encoded. Like
    // the format's other readers it takes lines narrower than 8 as flat, so our run-length
    // lines of such widths are not offered to it.
    for (const auto& [w, h] : {std::pair{37, 11}, std::pair{8, 3}, std::pair{5, 3}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const std::vector<float> values = pattern(w, h);

        if (w >= 8) {
            bool ok = false;
            writeAll(magick.path("ours.hdr"), save(rgbPlane(w, h, values), &ok));
            ASSERT_TRUE(ok);
            expectClose(magick.fromHdr(magick.path("ours.hdr")), values);
        }

        ASSERT_TRUE(magick.toHdr(w, h, values, magick.path("theirs.hdr")));
        const QByteArray theirs = readAll(magick.path("theirs.hdr"));
        int fw = 0, fh = 0;
        // Compares the values before the tone curve, as the curve would change them. The full load
        // after this can therefore only be checked for its size and for samples between 0 and 1.
        expectClose(linearValues(theirs, fw, fh), values);
        const Loaded l = load(theirs, true);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.plane.width(), w);
        EXPECT_EQ(l.plane.height(), h);
        for (float x : samples(l.plane))
            ASSERT_TRUE(x >= 0.0f && x <= 1.0f) << x;
    }
}

} // namespace
} // namespace Nurvo::Test
