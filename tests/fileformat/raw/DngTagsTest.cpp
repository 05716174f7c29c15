// The DNG tags read into the reader's state from kit files: the raw directory's choice, the
// camera profile's matrices, illuminants and maps, levels, areas and layouts, the refused
// compressions and the image information.
#include "kit/DngWriter.h"

#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/TestDevices.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Nurvo::Document::FileFormat;
using namespace RawKit;
using Matrix = Nurvo::MatrixDynamic<double>;

namespace {
namespace DngTagsTestFile {

// Writes a kit file and reads its metadata in the constructor, so a test only inspects the result.
// A refused file can show in two ways: ok is false with error equal to "no error" when
// ReadMetaData returns false, or error holds the message when it throws.
struct Read
{
    explicit Read(const DngFile& f) : bytes(f.write()), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        dng = std::make_unique<DngFileStruct>(&buffer);
        // ok is assigned inside the lambda, so a throw from ReadMetaData leaves it at its initial
        // false and the tests can rely on it in both outcomes.
        error = Nurvo::Test::errorOf([&] { ok = dng->ReadMetaData(root); });
    }
    // The order of these members matters: buffer points at bytes and dng at buffer, neither owning
    // its target. Declared this way, each is built after what it points to and destroyed before
    // it.
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<DngFileStruct> dng;
    PContainerNode root;
    bool ok = false;
    QString error;
};

// The base that the cases modify: 20 x 12 pixels of 12 bits, all 100, with a Bayer pattern. It has
// no ColorMatrix1, so it reads as monochrome until a test adds tag 50721.
DngFile smallFile()
{
    DngFile f;
    f.raw.width = 20;
    f.raw.height = 12;
    f.raw.bits = 12;
    f.raw.samples.assign(20 * 12, 100);
    f.raw.tags = cfaTagsOf(Layout::BayerRGGB);
    return f;
}

// Both matrices are row by row and differ in almost every entry, so a reader that fails to
// exchange the pair cannot pass by accident.
const std::vector<double> kMatrixA = {1.3, -0.3, -0.1, -0.5, 1.4, 0.1, 0.0, -0.2, 1.1};
const std::vector<double> kMatrixD65 = {1.18, -0.21, -0.13, -0.42, 1.35, 0.07, 0.02, -0.16, 0.98};

// A colour matrix as written, scaled as the reader must: the D50 white through it peaks at 1
// unless it is within 1 % of 1 already.
Matrix normalised(const std::vector<double>& values)
{
    Matrix m({3, 3});
    // The tag stores fractions, so the expected value takes the same rounding; the plain double
    // could miss the 1e-9 tolerance of expectMatrix.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) = rationalValue(values[std::size_t(3 * r + c)]);
    const std::vector<double> w = Nurvo::DataStorage::PCStoXYZ();
    // Starts far below any real row sum, so that a matrix with only negative sums still yields its
    // true maximum, which the test for top > 0 then leaves unscaled.
    double top = -1e9;
    for (int r = 0; r < 3; ++r)
        top = std::max(top, m(r, 0) * w[0] + m(r, 1) * w[1] + m(r, 2) * w[2]);
    // A peak of 1.005 stays as it is, while 1.2 divides every entry by 1.2. Dividing inside the
    // band as well would shift the entries by up to 1 % and fail the comparison.
    if (top > 0 && (top < 0.99 || top > 1.01))
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m(r, c) /= top;
    return m;
}

// The size assertions keep the loops from indexing past a smaller matrix. Being ASSERTs in a
// helper, they leave only this function; the calling test goes on.
void expectMatrix(const Matrix& got, const Matrix& expected, const std::string& what)
{
    ASSERT_EQ(got.Height(), expected.Height()) << what;
    ASSERT_EQ(got.Width(), expected.Width()) << what;
    for (int r = 0; r < got.Height(); ++r)
        for (int c = 0; c < got.Width(); ++c)
            EXPECT_NEAR(got(r, c), expected(r, c), 1e-9) << what << " (" << r << ", " << c << ")";
}

// A matrix whose product with the D50 white peaks at `peak`.
std::vector<double> peakingAt(double peak)
{
    const std::vector<double> w = Nurvo::DataStorage::PCStoXYZ();
    // Each diagonal entry cancels one component of the white, so the rows give peak, 0.9 * peak
    // and 0.8 * peak, and the first is the largest for a positive peak.
    return {peak / w[0], 0, 0, 0, 0.9 * peak / w[1], 0, 0, 0, 0.8 * peak / w[2]};
}

// Only a directory whose NewSubfileType is present and 0 counts as the raw image, whether it is
// IFD0 or the SubIFD. The other cases must end in a plain false, not in an exception.
TEST(DngTags, RawDirectoryChoice)
{
    struct Case
    {
        const char* name;
        bool previewFirst;
        // 0 is the full image, 1 a reduced one, 4 a mask; -1 stands for a directory without the
        // tag.
        int subfileType;
        bool ok;
    };
    for (const Case& c : {Case{"raw in IFD0", false, 0, true}, Case{"raw in the SubIFD", true, 0, true},
                          Case{"SubIFD without NewSubfileType", true, -1, false},
                          Case{"IFD0 without NewSubfileType", false, -1, false},
                          Case{"IFD0 a reduced image, no SubIFD", false, 1, false},
                          Case{"SubIFD a mask", true, 4, false}}) {
        DngFile f = smallFile();
        f.previewFirst = c.previewFirst;
        f.raw.subfileType = c.subfileType;
        Read r(f);
        EXPECT_EQ(r.error, QStringLiteral("no error")) << c.name;
        EXPECT_EQ(r.ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(r.dng->rawWidth, 20u) << c.name;
            EXPECT_EQ(r.dng->Width(), 20u) << c.name;
            EXPECT_EQ(r.dng->chunkOffsets.size(), 1u) << c.name;
        }
    }
}

// The profile's matrices and illuminants: a file without ColorMatrix1 is monochrome; the pair
// is put in temperature order with everything numbered with it; matrices are scaled into the
// 1 % band.
TEST(DngTags, ProfileMatricesAndIlluminants)
{
    {
        Read r(smallFile());
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.dng->monochrome);
        EXPECT_EQ(r.dng->colorCount, 1u);
        EXPECT_FALSE(r.dng->autoWhiteBalance);
        // Without ColorMatrix1 the matrix is still 3 x 3 and the identity, although colorCount is
        // 1.
        expectMatrix(r.dng->colorMatrix1, Matrix::AsDiagonal({1, 1, 1}), "monochrome");
    }
    struct Case
    {
        const char* name;
        std::vector<double> illuminants; // ColorMatrix1's, ColorMatrix2's
        // Illuminant 17 is standard light A at 2850 K and 21 is D65 at 6500 K. Codes without a
        // temperature give 0, and a single illuminant gives its temperature to both fields.
        double temperature1, temperature2;
        // True when the file stores the warmer illuminant second, so that the reader has to swap
        // the pair.
        bool exchanged;
    };
    const std::vector<Case> cases = {
        {"A then D65", {17, 21}, 2850, 6500, false},
        {"D65 then A", {21, 17}, 2850, 6500, true},
        {"unknown illuminants", {0, 255}, 0, 0, false},
        {"one illuminant", {17}, 2850, 2850, false},
    };
    for (const Case& c : cases) {
        DngFile f = smallFile();
        const bool exchanged = c.exchanged;
        // The exchanged case writes D65's matrix under ColorMatrix1. After the reader's ordering,
        // colorMatrix1 must be kMatrixA whichever way the file was written, so the checks below
        // are the same for all cases.
        f.tags = {sRationalsTag(50721, exchanged ? kMatrixD65 : kMatrixA),
                  sRationalsTag(50722, exchanged ? kMatrixA : kMatrixD65), shortsTag(50778, {c.illuminants[0]})};
        if (c.illuminants.size() > 1)
            f.tags.push_back(shortsTag(50779, {c.illuminants[1]}));
        // Four entries of hue shift, saturation scale and value scale per map. The hue shifts run
        // from 10 to 13 in one and 20 to 23 in the other, so entry 1 tells by 11 or 21 which map
        // it came from.
        std::vector<double> map1, map2;
        for (int i = 0; i < 2 * 2; ++i) {
            map1.insert(map1.end(), {10.0 + i, 1.0, 1.0});
            map2.insert(map2.end(), {20.0 + i, 1.0, 1.0});
        }
        f.tags.push_back(longsTag(50937, {2, 2, 1}));
        // The maps are swapped together with the matrices; a reader that reordered only the
        // matrices would find 21 where 11 is expected.
        f.tags.push_back(floatsTag(50938, exchanged ? map2 : map1));
        f.tags.push_back(floatsTag(50939, exchanged ? map1 : map2));
        Read r(f);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.dng->temperature1, c.temperature1) << c.name;
        EXPECT_EQ(r.dng->temperature2, c.temperature2) << c.name;
        EXPECT_TRUE(r.dng->autoWhiteBalance) << c.name;
        expectMatrix(r.dng->colorMatrix1, normalised(kMatrixA), c.name);
        expectMatrix(r.dng->colorMatrix2, normalised(kMatrixD65), c.name);
        ASSERT_EQ(r.dng->hueSatMapData1.size(), 4u) << c.name;
        EXPECT_EQ(r.dng->hueSatMapData1[1].hueShift, 11.0f) << c.name;
        EXPECT_EQ(r.dng->hueSatMapData2[1].hueShift, 21.0f) << c.name;
    }
    // 1.005 and 0.995 lie inside the 1 % band and must stay unscaled; 0.98 and 1.2 lie outside it
    // on either side.
    for (double peak : {1.005, 0.98, 1.2, 0.995}) {
        DngFile f = smallFile();
        f.tags = {sRationalsTag(50721, peakingAt(peak))};
        Read r(f);
        ASSERT_TRUE(r.ok);
        expectMatrix(r.dng->colorMatrix1, normalised(peakingAt(peak)), "peak " + std::to_string(peak));
        expectMatrix(r.dng->colorMatrix2, r.dng->colorMatrix1, "ColorMatrix2 copies ColorMatrix1");
    }
}

// Four-colour files: the matrix rows and AsShotNeutral in the record's colour order, the
// calibration colours x colours, AnalogBalance on the diagonal.
TEST(DngTags, FourColourShapes)
{
    DngFile f = smallFile();
    f.raw.tags = cfaTagsOf(Layout::FourColour);
    // Four rows of three. Rows 1 and 2 have their 1 in different columns, so exchanging them moves
    // a value that the checks can find.
    const std::vector<double> cm = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0};
    std::vector<double> calibration(16, 0);
    for (int i = 0; i < 4; ++i)
        calibration[std::size_t(5 * i)] = 1.0 + i / 10.0;
    f.tags = {sRationalsTag(50721, cm), sRationalsTag(50723, calibration), rationalsTag(50727, {1, 1.5, 1, 1}),
              rationalsTag(50728, {0.4, 0.5, 0.6, 0.7})};
    Read r(f);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.dng->fourColors);
    EXPECT_EQ(r.dng->colorCount, 4u);
    EXPECT_EQ(r.dng->mosaicType, 1u);
    // The second and third values change places, the same exchange as for the matrix rows.
    EXPECT_EQ(r.dng->asShotNeutral, (std::vector<double>{0.4, 0.6, 0.5, 0.7}));
    EXPECT_EQ(r.dng->cameraCalibration1.Height(), 4);
    EXPECT_EQ(r.dng->cameraCalibration1.Width(), 4);
    ASSERT_EQ(r.dng->colorMatrix1.Height(), 4);
    // Rows 1 and 2 exchanged, then balance and calibration applied on the left (diagonal).
    const double scale = r.dng->colorMatrix1(0, 0); // the normalisation, balance and calibration 1 there
    // Balance and calibration keep the file's positions while the matrix rows move: the file's row
    // 2 lands in row 1 and meets balance 1.5 and calibration 1.1, giving 1.65. Had they moved
    // along, the factor here would be 1.0 * 1.2.
    EXPECT_NEAR(r.dng->colorMatrix1(1, 2) / scale, 1.5 * 1.1, 1e-9);
    EXPECT_NEAR(r.dng->colorMatrix1(2, 1) / scale, 1.0 * 1.2, 1e-9);
    EXPECT_NEAR(r.dng->colorMatrix1(3, 0) / scale, 0.5 * 1.3, 1e-9);
}

// Levels, areas, patterns and layouts of the raw directory.
TEST(DngTags, RawDirectoryValues)
{
    struct Case
    {
        const char* name;
        // Edits the small file before it is written; check then sees only the state read back from
        // it.
        std::function<void(DngFile&)> change;
        std::function<void(const DngFileStruct&)> check;
    };
    const std::vector<Case> cases = {
        {"12 bits without WhiteLevel", [](DngFile&) {},
         [](const DngFileStruct& d) { EXPECT_EQ(d.whiteLevel, 4095u); }},
        {"WhiteLevel", [](DngFile& f) { f.raw.tags.push_back(longsTag(50717, {4000})); },
         [](const DngFileStruct& d) { EXPECT_EQ(d.whiteLevel, 4000u); }},
        {"float without WhiteLevel",
         [](DngFile& f) {
             f.raw.floating = true;
             f.raw.bits = 16;
             f.raw.samples.assign(f.raw.samples.size(), 0.25);
         },
         [](const DngFileStruct& d) {
             // Float samples default to a white of 1, not to 65535 as 16 integer bits would
             // suggest.
             EXPECT_EQ(d.whiteLevel, 1u);
             EXPECT_EQ(d.sampleFormat, 3u);
         }},
        {"ActiveArea on 4000 x 6016",
         [](DngFile& f) {
             // The directory claims the large size while the samples stay those of the small file,
             // which is enough because only the tags are looked at.
             f.raw.claimWidth = 6016;
             f.raw.claimHeight = 4000;
             f.raw.tags.push_back(longsTag(50829, {0, 0, 4000, 6000}));
         },
         [](const DngFileStruct& d) {
             // ActiveArea is top, left, bottom, right, so the right margin is 6016 - 6000 = 16.
             EXPECT_EQ(d.rightMargin, 16u);
             EXPECT_EQ(d.Width(), 6000u);
             EXPECT_EQ(d.Height(), 4000u);
         }},
        {"ActiveArea margins", [](DngFile& f) { f.raw.tags.push_back(longsTag(50829, {2, 4, 10, 18})); },
         [](const DngFileStruct& d) {
             EXPECT_EQ(d.topMargin, 2u);
             EXPECT_EQ(d.leftMargin, 4u);
             // Bottom and right are coordinates in the area, not margins: 12 - 10 = 2 rows and 20
             // - 18 = 2 columns remain, and the visible size is 18 - 4 = 14 by 10 - 2 = 8.
             EXPECT_EQ(d.bottomMargin, 2u);
             EXPECT_EQ(d.rightMargin, 2u);
             EXPECT_EQ(d.Width(), 14u);
             EXPECT_EQ(d.Height(), 8u);
         }},
        {"four-byte CFA pattern", [](DngFile&) {},
         [](const DngFileStruct& d) {
             // The four bytes 0, 1, 1, 2 are repeated to fill sixteen.
             EXPECT_EQ(d.cfaPattern, QByteArray::fromHex("00010102000101020001010200010102"));
             EXPECT_EQ(d.mosaicType, 5u);
         }},
        {"6 x 6", [](DngFile& f) { f.raw.tags = cfaTagsOf(Layout::SixBySix); },
         [](const DngFileStruct& d) {
             EXPECT_TRUE(d.cfa6x6);
             EXPECT_EQ(d.mosaicType, 4u);
             // The 6 x 6 pattern keeps its 36 entries instead of being brought to sixteen.
             EXPECT_EQ(d.cfaPattern.size(), 36);
         }},
        // The pattern names planes, CFAPlaneColor the colour of each: green, cyan, magenta and
        // yellow planes in that order are the four-colour channels as they come.
        {"four-colour pattern of planes",
         [](DngFile& f) {
             f.raw.tags = cfaTagsOf(Layout::FourColour);
             // Twelve values make a matrix of four colours; without any, the file would read as
             // monochrome.
             f.tags = {sRationalsTag(50721, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0})};
         },
         [](const DngFileStruct& d) {
             EXPECT_TRUE(d.fourColors);
             EXPECT_EQ(d.mosaicType, 1u);
             EXPECT_EQ(d.cfaPattern.left(8), cfaTagsOf(Layout::FourColour)[1].bytes);
         }},
        {"plane colours reorder a Bayer pattern",
         [](DngFile& f) {
             // Plane 0 is green, plane 1 red and plane 2 blue, so the planes 0, 1, 1, 2 become the
             // colours 1, 0, 0, 2. The explicit lengths are needed because the literals contain
             // zero bytes.
             f.raw.tags = {shortsTag(33421, {2, 2}), bytesTag(33422, QByteArray("\0\1\1\2", 4)),
                           bytesTag(50710, QByteArray("\1\0\2", 3)), shortsTag(50711, {1})};
         },
         [](const DngFileStruct& d) {
             EXPECT_EQ(d.cfaPattern, QByteArray::fromHex("01000002010000020100000201000002"));
         }},
        {"staggered", [](DngFile& f) { f.raw.tags.push_back(shortsTag(50711, {2})); },
         [](const DngFileStruct& d) {
             EXPECT_EQ(d.mosaicType, 2u);
             // The two scales are 1/√2 and √2, so their product keeps the area. They are compared
             // exactly, as floats.
             EXPECT_EQ(d.defaultScaleH, 0.70710677f);
             EXPECT_EQ(d.defaultScaleV, 1.4142135f);
         }},
        {"two samples per pixel",
         [](DngFile& f) {
             f.raw.samplesPerPixel = 2;
             f.raw.samples.assign(20 * 12 * 2, 7);
             f.raw.tags.push_back(sRationalsTag(50715, {1, -2}));
             f.raw.tags.push_back(shortsTag(50713, {1, 1}));
             f.tags.push_back(sRationalsTag(50730, {1}));
         },
         [](const DngFileStruct& d) {
             EXPECT_TRUE(d.exrLayout);
             // The two samples of a pixel are laid side by side as columns: 20 pixels become a row
             // of 40 with one sample each.
             EXPECT_EQ(d.rawWidth, 40u);
             EXPECT_EQ(d.samplesPerPixel, 1u);
             // Every column delta is doubled along with its column, so 1, -2 becomes 1, 1, -2, -2.
             EXPECT_EQ(d.blackLevelDeltaH, (std::vector<int16_t>{1, 1, -2, -2}));
             EXPECT_TRUE(d.blackRepeatOneByOne);
             // A baseline exposure of 1 stop is a factor of 2 to the power 1.
             EXPECT_EQ(d.exposureScale, 2.0);
             EXPECT_EQ(d.mosaicType, 3u);
         }},
        {"linear raw", [](DngFile& f) { f.raw.photometric = 34892; },
         [](const DngFileStruct& d) { EXPECT_EQ(d.mosaicType, 0u); }},
        {"black levels and deltas",
         [](DngFile& f) {
             f.tags.push_back(sRationalsTag(50721, kMatrixA));
             f.raw.tags.push_back(rationalsTag(50714, {128, 130, 127}));
             f.raw.tags.push_back(sRationalsTag(50716, {-1.5, 2.5, 0.4}));
         },
         [](const DngFileStruct& d) {
             EXPECT_EQ(d.blackLevels, (std::vector<uint16_t>{128, 130, 127}));
             // Deltas are rounded to integers with halves going away from zero: -1.5 gives -2 and
             // 2.5 gives 3, where rounding to even would give 2.
             EXPECT_EQ(d.blackLevelDeltaV, (std::vector<int16_t>{-2, 3, 0}));
         }},
        {"tiles", [](DngFile& f) { f.raw.tileWidth = f.raw.tileLength = 16; },
         [](const DngFileStruct& d) {
             EXPECT_EQ(d.rowsPerStrip, 1u);
             // Tiles of 16 over 20 x 12 need two across and one down, with the edges partly
             // filled.
             EXPECT_EQ(d.chunkOffsets.size(), 2u);
         }},
        {"colorimetric reference", [](DngFile& f) { f.tags.push_back(shortsTag(50879, {1})); },
         [](const DngFileStruct& d) { EXPECT_EQ(d.blackRenderAmount, 0.0); }},
    };
    for (const Case& c : cases) {
        DngFile f = smallFile();
        c.change(f);
        Read r(f);
        EXPECT_EQ(r.error, QStringLiteral("no error")) << c.name;
        ASSERT_TRUE(r.ok) << c.name;
        // The check functions do not know their case, so the trace adds its name to any failure
        // inside them.
        SCOPED_TRACE(c.name);
        c.check(*r.dng);
    }
}

// The saturation-0 column a map may leave out copies the first stored column with value 1;
// divisions no tag could fill leave the map empty instead of allocating them.
TEST(DngTags, HueSaturationMaps)
{
    // The full map would hold nine entries; six are written, 18 numbers, and that shortfall is how
    // the reader can tell that a column is missing.
    std::vector<double> values; // hue 3, saturation 3, value 1: saturation 0 left out
    for (int h = 0; h < 3; ++h)
        for (int s = 1; s < 3; ++s)
            values.insert(values.end(), {double(10 * h + s), 1.0 + s / 10.0, 0.5});
    DngFile f = smallFile();
    // The look table claims 10^15 entries but carries the same 18 numbers, so its size has to be
    // checked against the tag before memory is reserved.
    f.tags = {longsTag(50937, {3, 3, 1}), floatsTag(50938, values), longsTag(50981, {100000, 100000, 100000}),
              floatsTag(50982, values)};
    Read r(f);
    ASSERT_TRUE(r.ok);
    const auto& map = r.dng->hueSatMapData1;
    ASSERT_EQ(map.size(), 9u);
    for (int h = 0; h < 3; ++h) {
        // Entries lie hue by hue with three saturations each, so 3 * h is saturation 0. It takes
        // hue shift and saturation scale from saturation 1, but its value scale is 1 and not the
        // stored 0.5.
        const auto& first = map[std::size_t(3 * h)];
        EXPECT_EQ(first.hueShift, float(10 * h + 1)) << h;
        EXPECT_EQ(first.satScale, 1.1f) << h;
        EXPECT_EQ(first.valScale, 1.0f) << h;
        EXPECT_EQ(map[std::size_t(3 * h + 2)].hueShift, float(10 * h + 2)) << h;
        EXPECT_EQ(map[std::size_t(3 * h + 2)].valScale, 0.5f) << h;
    }
    // An impossible look table is dropped alone: the file still reads, and the colour map beside
    // it is kept.
    EXPECT_TRUE(r.dng->lookTableData.empty());

    // One saturation division leaves nothing to omit: 10^9 hues need their 3 * 10^9 values.
    DngFile g = smallFile();
    // 3 * 10^9 is beyond a signed 32-bit integer, so this also covers a count that would wrap if
    // computed in one.
    g.tags = {longsTag(50981, {1000000000, 1, 1}), floatsTag(50982, {1, 1, 1})};
    Read hostile(g);
    ASSERT_TRUE(hostile.ok);
    EXPECT_TRUE(hostile.dng->lookTableData.empty());
}

TEST(DngTags, RefusedCompressions)
{
    for (const auto& [compression, name] : std::vector<std::pair<unsigned, const char*>>{
             {5, "LZW"}, {6, "OldJPEG"}, {32946, "OldDeflate"}}) {
        DngFile f = smallFile();
        f.raw.claimCompression = compression;
        Read r(f);
        // These refusals are exceptions, and the whole text is compared, including the name given
        // to each code.
        EXPECT_EQ(r.error, QStringLiteral("Unsupported compression: %1").arg(QLatin1String(name)));
    }
    DngFile f = smallFile();
    // The colour matrix has three colours, so a balance of 100000 does not fit it. Only ok is
    // checked, which is false whether the reader returns or throws.
    f.tags = {sRationalsTag(50721, kMatrixA), rationalsTag(50727, std::vector<double>(100000, 1.0))};
    Read r(f);
    EXPECT_FALSE(r.ok) << "AnalogBalance of 100000 colours";
}

// The size after DefaultScale and the orientation: 4000 x 3000 at 0.5 across, turned by
// orientation 6, is 3000 x 2000.
TEST(DngTags, ImageInfo)
{
    DngFile f = smallFile();
    f.raw.claimWidth = 4000;
    f.raw.claimHeight = 3000;
    f.raw.tags.push_back(rationalsTag(50718, {0.5, 1}));
    f.tags.push_back(shortsTag(274, {6}));
    const QByteArray bytes = f.write();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Built directly instead of through Read, because GetImageInfo is called here with no
    // ReadMetaData before it.
    DngFileStruct dng(&buffer);
    ImageInfoStruct info;
    ASSERT_TRUE(dng.GetImageInfo(info));
    // The horizontal scale applies before the turn: 4000 * 0.5 = 2000 by 3000, then the sides
    // change places. Scaling after the turn would give 1500 x 4000.
    EXPECT_EQ(info.width, 3000);
    EXPECT_EQ(info.height, 2000);
    EXPECT_EQ(info.bitsPerSample, 12);
    EXPECT_EQ(info.channels, 1);
}

}  // namespace DngTagsTestFile
} // namespace
