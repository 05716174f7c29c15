// The DNG format through the format manager: detection, the developed load against the kit's
// reference development for every layout and sample type, the kept linear plane, the
// metadata-only load, image information and the failures of every entry point.
#include "DngFormatTestSupport.h"

#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/RecordingProgress.h"
#include "fileformat/raw/RawToneFunction.h"
#include "fileformat/raw/dng/DngFileStruct.h"
#include "fileformat/raw/dng/FileFormatDng.h"
#include "kit/RawReference.h"

#include <QBuffer>
#include <QtEndian>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace RawKit;
using namespace Nurvo;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using Nurvo::Test::RecordingProgress;

namespace {
namespace DngFormatTestFile {

// QCoreApplication keeps references to argc and argv, so both live here and are declared before
// it. Each test makes its own, as only one application object may exist at a time.
struct CoreApp
{
    int argc = 1;
    char name[8] = "dng";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// Finds the format by its default extension. The pointer is borrowed from the manager's list, so
// it is used only while the manager lives; null means that no such format is registered.
FileFormatBase* dngOf(const FileFormatManager& manager)
{
    for (FileFormatBase* f : manager.Formats())
        if (QByteArray(f->DefaultExtension()) == "dng")
            return f;
    return nullptr;
}

// cameraToPcs as the reader's calibration makes it for the file, the white found as the load
// finds it.
CameraSensor::Matrix cameraToPcsOf(QByteArray bytes)
{
    // QBuffer needs a modifiable array, which is why the bytes are taken by value.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    DngFileStruct dng(&device);
    // A file whose metadata cannot be read gives an empty matrix.
    if (!dng.ReadMetaData(PContainerNode()))
        return {};
    PixelPlane plane;
    // The order follows the data: the codec must be chosen before the samples are decoded, the
    // table built before they are linearised, and the white found on the linear plane before
    // PreTransform, after which the matrix is read.
    dng.SetCodec();
    dng.ReadImage(plane, nullptr);
    dng.BuildLinearizationTable();
    dng.Linearize(plane, nullptr);
    dng.FindWhiteLevel(plane);
    dng.PreTransform();
    return dng.cameraToPcs;
}

// The plane as packed floats, 12 bytes per pixel, without alpha: channel k of pixel (x, y) is at
// (y * w + x) * 3 + k.
std::vector<float> rgbFloat(const PixelPlane& plane)
{
    const int w = plane.size().width, h = plane.size().height;
    std::vector<float> out(std::size_t(w) * h * 3);
    getData(plane, {0, 0, w, h}, out.data(), unsigned(w * 12),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeF32));
    return out;
}

// The plane as packed 16-bit values with alpha, 8 bytes per pixel: channel k of pixel (x, y) is at
// (y * w + x) * 4 + k, and alpha is k = 3.
std::vector<uint16_t> rgba16(const PixelPlane& plane)
{
    const int w = plane.size().width, h = plane.size().height;
    std::vector<uint16_t> out(std::size_t(w) * h * 4);
    getData(plane, {0, 0, w, h}, out.data(), unsigned(w * 8),
            PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16));
    return out;
}

// XYZ colours, four neutral and four coloured, so that one scene shows both the white balance and
// the colour matrix at work.
const std::vector<Colour> kPatches = {greyXYZ(0.05),     greyXYZ(0.2),      greyXYZ(0.5),       {0.3, 0.2, 0.1},
                                      {0.1, 0.25, 0.3}, {0.25, 0.15, 0.3}, greyXYZ(0.35),      {0.2, 0.3, 0.15}};
// Neutral patches only, for the layouts whose coloured patches are not compared and for the small
// files of the other tests.
const std::vector<Colour> kGreys = {greyXYZ(0.05), greyXYZ(0.2), greyXYZ(0.5), greyXYZ(0.35),
                                    greyXYZ(0.1),  greyXYZ(0.3), greyXYZ(0.45), greyXYZ(0.15)};
// Wide enough to leave an interior after a margin is cut off: positions 5 to 10 of each patch are
// compared, and the five on either side, where demosaicing mixes neighbouring patches, are passed
// over.
constexpr int kSide = 16;

MatrixDynamic<double> dynamicOf(const ColourReference::L3& m)
{
    MatrixDynamic<double> out({3, 3});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = double(m[std::size_t(r)][std::size_t(c)]);
    return out;
}

// Compares X and Z with those of the grey that has the same Y, so the answer does not depend on
// how bright the colour is.
bool isGrey(const Colour& c)
{
    const Colour g = greyXYZ(c[1]);
    return std::abs(c[0] - g[0]) < 1e-12 && std::abs(c[2] - g[2]) < 1e-12;
}

TEST(DngFormat, DetectionAndConstants)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        // A function, so that a case's bytes are built only when its turn comes.
        std::function<QByteArray()> bytes;
        bool accepted;
    };
    const auto plain = [](bool le) {
        Shot s;
        s.scene = patchScene(kGreys, 4, 4);
        DngFile f = dngOf(s);
        f.littleEndian = le;
        return f.write();
    };
    const Case cases[] = {
        {"little-endian", [&] { return plain(true); }, true},
        {"big-endian", [&] { return plain(false); }, true},
        {"raw image in a SubIFD", [] {
             Shot s;
             s.scene = patchScene(kGreys, 4, 4);
             DngFile f = dngOf(s);
             f.previewFirst = true;
             return f.write();
         }, true},
        {"TIFF without DNGVersion", [&] {
             QByteArray b = plain(true);
             // The version entry's tag becomes an unknown one.
             const QByteArray tag("\x12\xC6\x01\x00", 4);
             // The search pattern is the tag 0xC612 in little-endian order followed by the field
             // type 1, which makes a chance match elsewhere less likely. Only the tag's two bytes
             // are replaced, giving 0xC613; the directory stays well formed.
             b.replace(b.indexOf(tag), 2, QByteArray("\x13\xC6", 2));
             return b;
         }, false},
        {"no 42", [&] { QByteArray b = plain(true); b[2] = 43; return b; }, false},
        {"no byte-order mark", [&] { QByteArray b = plain(true); b[0] = 'X'; return b; }, false},
        {"ends inside IFD0's entry count", [&] {
             QByteArray b = plain(true);
             // Bytes 4 to 7 hold the offset of IFD0, whose entry count takes two bytes. Keeping
             // one byte past the offset cuts that count in half: with an offset of 8, nine bytes
             // remain.
             return b.left(int(qFromLittleEndian<quint32>(b.constData() + 4)) + 1);
         }, false},
        {"empty", [] { return QByteArray(); }, false},
    };
    const FileFormatDng format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes();
        QBuffer device(&bytes);
        // Cleared before each call because an accepted file is expected to leave the text empty.
        format.lastError.clear();
        EXPECT_EQ(format.CanLoadFile(&device), c.accepted);
        EXPECT_EQ(format.lastError, c.accepted ? QString() : QString("Bad File Format"));
        // The device stays open after a refusal too, so a caller can go on to try another format
        // on it.
        EXPECT_TRUE(device.isOpen());
    }
    // With a null device the call returns false and leaves the last error as it was, unlike a file
    // that fails to open, which sets a text of its own.
    format.lastError = "before";
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    EXPECT_EQ(format.lastError, "before");
    QFile missing(QDir::temp().filePath("no-such-dir-for-dng/none.dng"));
    EXPECT_FALSE(format.CanLoadFile(&missing));
    EXPECT_EQ(format.lastError, "Can not open file");

    // A closed file is opened read-only and stays open.
    QTemporaryDir dir;
    QFile file(dir.filePath("a.dng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plain(true));
    // Closed on purpose, so that CanLoadFile has to open the file itself and the mode checked
    // below is the one it chose.
    file.close();
    EXPECT_TRUE(format.CanLoadFile(&file));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.openMode(), QIODevice::ReadOnly);

    EXPECT_STREQ(format.DefaultExtension(), "dng");
    EXPECT_STREQ(format.FilterText(), "Adobe Digital Negative(*.dng)");
    EXPECT_EQ(int(format.BaseCaps()), 8);
    EXPECT_EQ(format.FormatId(), 7);
    EXPECT_EQ(format.MaxSaveSide(), 0xFFFFFFFFu);
    EXPECT_EQ(format.Reserved(), 0);
    // The format only loads: saving and both ways of making save options decline.
    EXPECT_FALSE(format.Save({}, nullptr));
    EXPECT_FALSE(format.CreateSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}));
    EXPECT_FALSE(format.CreateNativeSaveOptions(ColorSpaceRGB, TypeU8, {4, 4}, {}, {}));
}

// One row of the comparison with the reference: the scene and sensor, what is added to the file's
// tags, which patches count, and the tone curve the reference has to apply.
struct Development
{
    std::string name;
    Shot shot;
    std::function<void(DngFile&)> profile; // the white and the camera profile
    bool everyPatch;                       // else the neutral patches only
    // The identity suits the kit's usual profile, from which no curve is expected. Entries made
    // with withTone need a matching curve here, or the 16-bit comparison fails.
    Tone tone = [](double v) { return v; };
};

// The profile without its colorimetric reference: the default tone curve, or `curve`.
std::function<void(DngFile&)> withTone(const std::vector<std::pair<double, double>>& curve)
{
    // The curve is captured by value, since the function is stored in the list and runs long after
    // its argument is gone.
    return [curve](DngFile& f) {
        // With tag 50879 left in the file the developments expect no tone curve, so it has to go
        // before a curve can show in the result.
        f.tags.erase(std::remove_if(f.tags.begin(), f.tags.end(), [](const DngTag& t) { return t.tag == 50879; }),
                     f.tags.end());
        f.tags.push_back(rationalsTag(50728, {1, 1, 1}));
        // The tag holds the points as one flat list of x and y in turn: (0, 0), (0.25, 0.35)
        // becomes 0, 0, 0.25, 0.35.
        std::vector<double> v;
        for (const auto& [x, y] : curve) {
            v.push_back(x);
            v.push_back(y);
        }
        // An empty curve writes no tag at all, which is what makes the reader fall back on its
        // default curve.
        if (!v.empty())
            f.tags.push_back(floatsTag(50940, v));
    };
}

// The white as the file gives it: AsShotNeutral, AsShotWhiteXY (D50) or neither.
enum class White { Neutral, WhiteXY, Search };

// AsShotNeutral needs one value per camera colour, so `colours` is 4 for four-colour files and 1
// for a grey one; the other two choices ignore it. Search adds no tag and leaves the white to be
// found in the image.
void addWhite(DngFile& f, White w, int colours)
{
    if (w == White::Neutral)
        f.tags.push_back(rationalsTag(50728, std::vector<double>(std::size_t(colours), 1.0)));
    else if (w == White::WhiteXY)
        f.tags.push_back(rationalsTag(50729, {0.3457, 0.3585}));
}

// Builds the whole table anew at each call. The entries hold copies of their shots, and the
// profile functions capture by value, because the blocks that define them have ended by the time
// they run.
std::vector<Development> developments()
{
    std::vector<Development> out;
    const auto shotOf = [](Sensor sensor, Layout layout, const std::vector<Colour>& patches) {
        Shot s;
        s.sensor = sensor;
        s.layout = layout;
        s.scene = patchScene(patches, 4, kSide);
        // Only four-colour mosaics get their camera here. LinearRaw with four samples is handled
        // differently and sets it in its own entry below.
        if (layout == Layout::FourColour && sensor == Sensor::Mosaic)
            s.camera = greyTrueFourColourCamera();
        return s;
    };
    const auto white = [](White w, int colours = 3) { return [w, colours](DngFile& f) { addWhite(f, w, colours); }; };
    const char* phases[] = {"RGGB", "GRBG", "GBRG", "BGGR"};
    const Layout bayer[] = {Layout::BayerRGGB, Layout::BayerGRBG, Layout::BayerGBRG, Layout::BayerBGGR};
    for (int i = 0; i < 4; ++i)
        out.push_back({std::string("Bayer ") + phases[i], shotOf(Sensor::Mosaic, bayer[i], kPatches), white(White::Neutral), true});
    {
        // Responses to grey of 0.8, 1 and 0.6: the white balance has work to do.
        Shot s = shotOf(Sensor::Mosaic, Layout::BayerGBRG, kPatches);
        // Each row of the camera matrix is scaled by its gain, and AsShotNeutral below states the
        // same three numbers. A grey of 0.5 thus reads 0.4, 0.5 and 0.3, and dividing by the
        // neutral brings back 0.5 for all three.
        const double gains[3] = {0.8, 1.0, 0.6};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                s.camera(r, c) *= gains[r];
        out.push_back({"Bayer, unbalanced camera", s, [](DngFile& f) {
                           f.tags.push_back(rationalsTag(50728, {0.8, 1.0, 0.6}));
                       }, true});
    }
    out.push_back({"Bayer, white from AsShotWhiteXY", shotOf(Sensor::Mosaic, Layout::BayerRGGB, kPatches),
                   white(White::WhiteXY), true});
    out.push_back({"Bayer, white from the search", shotOf(Sensor::Mosaic, Layout::BayerRGGB, kPatches),
                   white(White::Search), true});
    {
        Shot s = shotOf(Sensor::Mosaic, Layout::BayerGRBG, kPatches);
        s.floating = true;
        s.bits = 32;
        out.push_back({"Bayer, 32-bit float without WhiteLevel", s, white(White::Neutral), true});
        s.bits = 16;
        out.push_back({"Bayer, 16-bit float", s, white(White::Neutral), true});
        s.sensor = Sensor::LinearRaw;
        out.push_back({"LinearRaw, 16-bit float", s, white(White::Neutral), true});
        s.bits = 24;
        out.push_back({"Bayer, 24-bit float", s, white(White::Neutral), true});
    }
    {
        Shot s = shotOf(Sensor::Mosaic, Layout::BayerRGGB, kPatches);
        s.bits = 16;
        // Black and white far from the ends of the 16-bit range make a missing subtraction or a
        // wrong divisor visible: 512 has to come out as 0 and 60000 as 1.
        s.black = 512;
        s.white = 60000;
        out.push_back({"Bayer, 16 bits, forward matrix", s, [](DngFile& f) {
                           addWhite(f, White::Neutral, 3);
                           f.tags.push_back(sRationalsTag(50964, {0.6, 0.3, 0.1, 0.25, 0.7, 0.05, 0.05, 0.1, 0.7}));
                       }, true});
    }
    {
        // Analog balance and calibration scale the colour matrix: the samples follow the
        // product, which stays grey-true.
        Shot s = shotOf(Sensor::Mosaic, Layout::BayerRGGB, kPatches);
        const double ab[3] = {1.25, 1.0, 0.8}, cc[3] = {1.0, 1.1, 0.95};
        out.push_back({"Bayer, analog balance and calibration", s, [ab, cc](DngFile& f) {
                           for (DngTag& t : f.tags)
                               if (t.tag == 50721) {
                                   // The stored matrix is the camera's with each row divided by
                                   // its two factors, 1.25, 1.1 and 0.76 in all. The reader
                                   // multiplies them back in, which restores the matrix the
                                   // samples were made with.
                                   std::vector<double> m = colorMatrixValues(greyTrueCamera());
                                   for (int r = 0; r < 3; ++r)
                                       for (int c = 0; c < 3; ++c)
                                           m[std::size_t(3 * r + c)] /= ab[r] * cc[r];
                                   t = sRationalsTag(50721, m);
                               }
                           f.tags.push_back(rationalsTag(50727, {ab[0], ab[1], ab[2]}));
                           // The calibration is a full 3 x 3 matrix stored by rows; only its
                           // diagonal differs from zero, so it scales each camera colour without
                           // mixing them.
                           f.tags.push_back(sRationalsTag(50723, {cc[0], 0, 0, 0, cc[1], 0, 0, 0, cc[2]}));
                           addWhite(f, White::Neutral, 3);
                       }, true});
    }
    out.push_back({"four-colour", shotOf(Sensor::Mosaic, Layout::FourColour, kGreys), white(White::Neutral, 4), false});
    out.push_back({"6 x 6", shotOf(Sensor::Mosaic, Layout::SixBySix, kGreys), white(White::Neutral), false});
    out.push_back({"LinearRaw, three samples", shotOf(Sensor::LinearRaw, Layout::BayerRGGB, kPatches),
                   white(White::Neutral), true});
    {
        Shot s = shotOf(Sensor::LinearRaw, Layout::BayerRGGB, kPatches);
        s.bits = 16;
        out.push_back({"LinearRaw, 16 bits", s, white(White::Neutral), true});
    }
    {
        Shot s = shotOf(Sensor::LinearRaw, Layout::BayerRGGB, kPatches);
        s.floating = true;
        s.bits = 32;
        out.push_back({"LinearRaw, float", s, white(White::WhiteXY), true});
    }
    {
        Shot s = shotOf(Sensor::LinearRaw, Layout::FourColour, kPatches);
        // Set by hand, as shotOf gives the four-colour camera to mosaics only.
        s.camera = greyTrueFourColourCamera();
        out.push_back({"LinearRaw, four samples", s, white(White::Neutral, 4), true});
    }
    // The reference evaluates the reader's own default curve, so this entry proves that the curve
    // is applied at the right place, not that its values are right.
    out.push_back({"default tone curve", shotOf(Sensor::Mosaic, Layout::BayerRGGB, kPatches), withTone({}), true,
                   [](double v) { return raw_tone_curve_acr3_default::Get().Evaluate(v); }});
    {
        const std::vector<std::pair<double, double>> curve = {{0, 0}, {0.25, 0.35}, {0.6, 0.75}, {1, 1}};
        out.push_back({"ProfileToneCurve", shotOf(Sensor::Mosaic, Layout::BayerRGGB, kPatches), withTone(curve), true,
                       [curve](double v) {
                           // The knots go through float because the tag stores floats. Taking 0.35
                           // as a double would give the reference a slightly different spline from
                           // the one the reader builds.
                           std::vector<std::pair<double, double>> knots;
                           for (const auto& [x, y] : curve)
                               knots.push_back({double(float(x)), double(float(y))});
                           return naturalSpline(knots, v);
                       }});
    }
    out.push_back({"monochrome", shotOf(Sensor::Grey, Layout::BayerRGGB, kPatches), white(White::Search), true});
    // An as-shot white asks for the green fix, which a grey plane has no colours for.
    out.push_back({"monochrome with AsShotNeutral", shotOf(Sensor::Grey, Layout::BayerRGGB, kPatches),
                   white(White::Neutral, 1), true});
    return out;
}

// Each development through the manager: the kept linear ProPhoto plane against the reference
// within 1e-4 and the 16-bit sRGB plane within 2 on the patch interiors; greys stay grey.
TEST(DngFormat, DevelopmentsMatchTheReference)
{
    CoreApp app;
    const FileFormatManager manager;
    FileFormatBase* dng = dngOf(manager);
    ASSERT_NE(dng, nullptr);
    // Bit 0 asks the load to keep the linear plane as "rawData" in the metadata; without it the
    // lookup below finds nothing.
    dng->options |= 1;
    // The reader's matrix leads to the connection space, while the kept plane is linear ProPhoto,
    // so the reference needs this inverse to get from one to the other.
    const auto fromPcs = ColourReference::inverse(proPhotoToPcs());
    for (const Development& d : developments()) {
        SCOPED_TRACE(d.name);
        DngFile f = dngOf(d.shot);
        d.profile(f);
        QByteArray bytes = f.write();
        // A grey file has no camera colours to map and gets an empty matrix; the branch for it
        // below does not use this value.
        const CameraSensor::Matrix toPcs = d.shot.sensor == Sensor::Grey ? CameraSensor::Matrix() : cameraToPcsOf(bytes);
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(&device, "dng", plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
        const Scene& scene = d.shot.scene;
        ASSERT_EQ(plane.size().width, scene.width);
        ASSERT_EQ(plane.size().height, scene.height);
        EXPECT_EQ(plane.channelSet(FilterAll), ChannelSet::standardChannels(ColorSpaceRGB, true));
        EXPECT_EQ(plane.colorChannelType(), TypeU16);
        const QVariant raw = meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
        // Checked first, because converting a missing value would yield an empty plane and the
        // reads below would run past its data.
        ASSERT_TRUE(raw.canConvert<PixelPlane>());
        const std::vector<float> linear = rgbFloat(raw.value<PixelPlane>());
        const std::vector<uint16_t> out = rgba16(plane);
        // The largest differences are gathered over all compared pixels and judged once per
        // development, which keeps a failing run down to a few messages.
        double worstLinear = 0;
        int worstOut = 0, checked = 0;
        for (int y = 0; y < scene.height; ++y)
            for (int x = 0; x < scene.width; ++x) {
                // Keeps positions 5 to 10 in both directions, 36 pixels of each 16 x 16 patch.
                // Nearer to the edge, demosaicing takes in samples of the neighbouring patch and
                // the reference, which works pixel by pixel, no longer applies.
                if (x % kSide < 5 || x % kSide > 10 || y % kSide < 5 || y % kSide > 10)
                    continue;
                const Colour& xyz = scene.at(x, y);
                if (!d.everyPatch && !isGrey(xyz))
                    continue;
                const std::size_t i = std::size_t(y) * std::size_t(scene.width) + std::size_t(x);
                // The reference starts from the response the camera model gives for this colour,
                // with the shot's linear() applied to each value, and so never touches the decoded
                // samples.
                std::vector<double> camera = cameraOf(d.shot.camera, xyz);
                for (double& v : camera)
                    v = d.shot.linear(v);
                std::array<long double, 3> proPhoto{};
                Rgb16 expected{};
                // A grey sensor sees luminance alone. The reference puts Y into all three channels
                // and treats them as ProPhoto, so no camera matrix takes part.
                if (d.shot.sensor == Sensor::Grey) {
                    const double g = d.shot.linear(xyz[1]);
                    proPhoto = {g, g, g};
                    expected = develop({g, g, g}, dynamicOf(proPhotoToPcs()), d.tone);
                } else {
                    std::array<long double, 3> pcs{};
                    // The inner loop runs over as many columns as the camera has colours, which
                    // lets three- and four-colour files share it.
                    for (int r = 0; r < 3; ++r)
                        for (std::size_t k = 0; k < camera.size(); ++k)
                            pcs[std::size_t(r)] += toPcs(r, int(k)) * camera[k];
                    proPhoto = ColourReference::transform(fromPcs, pcs);
                    expected = develop(camera, toPcs, d.tone);
                }
                for (std::size_t k = 0; k < 3; ++k) {
                    worstLinear = std::max(worstLinear, std::abs(double(proPhoto[k]) - double(linear[i * 3 + k])));
                    worstOut = std::max(worstOut, std::abs(int(out[i * 4 + k]) - int(expected[k])));
                }
                // A grey of luminance Y is ProPhoto (Y, Y, Y) whatever path the calibration took,
                // up to the quantisation of each colour's sample.
                if (isGrey(xyz)) {
                    for (std::size_t k = 0; k < 3; ++k)
                        EXPECT_NEAR(linear[i * 3 + k], d.shot.linear(xyz[1]), 1e-3) << x << ", " << y;
                }
                // Alpha is fully opaque in the loaded plane.
                EXPECT_EQ(out[i * 4 + 3], 65535);
                ++checked;
            }
        // Guards against a run that passes only because the patch filters skipped everything.
        EXPECT_GT(checked, 0);
        EXPECT_LT(worstLinear, 1e-4);
        EXPECT_LE(worstOut, 2);
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "DNG");
    }
    // The bit is cleared again so that the kept plane does not become a side effect of this test.
    dng->options &= ~1;
}

// The staggered and EXR layouts come out turned upright; a uniform grey stays that grey in the
// middle of the turned plane, linear and encoded.
TEST(DngFormat, FortyFiveDegreeLayoutsDevelopUniformGreys)
{
    CoreApp app;
    const FileFormatManager manager;
    FileFormatBase* dng = dngOf(manager);
    ASSERT_NE(dng, nullptr);
    dng->options |= 1;
    const Tone identity = [](double v) { return v; };
    struct Case
    {
        const char* name;
        Layout layout;
        double grey;
        White white;
    };
    const Case cases[] = {
        {"staggered, dark grey", Layout::Staggered, 0.08, White::Neutral},
        {"staggered, light grey, searched white", Layout::Staggered, 0.45, White::Search},
        {"EXR, mid grey", Layout::ExrPairs, 0.25, White::Neutral},
        {"EXR, light grey, white point", Layout::ExrPairs, 0.4, White::WhiteXY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot s;
        s.layout = c.layout;
        // One colour fills the whole scene, so turning and interpolating must give it back
        // wherever they have full data. That makes a comparison possible without a reference for
        // the turn itself.
        s.scene = blankScene(48, 64);
        for (Colour& xyz : s.scene.xyz)
            xyz = greyXYZ(c.grey);
        DngFile f = dngOf(s);
        addWhite(f, c.white, 3);
        QByteArray bytes = f.write();
        const CameraSensor::Matrix toPcs = cameraToPcsOf(bytes);
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(manager.LoadPlane(&device, "dng", plane, meta, nullptr, nullptr)) << manager.LastError().toStdString();
        // When a pixel holds two samples, the stored width counts pairs of sites, so it is doubled
        // before the turn is allowed for. The tolerance of 4 leaves room for rounding and trimmed
        // edges.
        const int w = plane.size().width, h = plane.size().height;
        // Turned by 45 degrees: about the width over the square root of 2 and the height times it.
        EXPECT_NEAR(w, f.raw.width * (f.raw.samplesPerPixel == 2 ? 2 : 1) / std::sqrt(2.0), 4);
        EXPECT_NEAR(h, f.raw.height * std::sqrt(2.0), 4);
        const std::vector<float> linear = rgbFloat(meta->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>());
        const std::vector<uint16_t> out = rgba16(plane);
        // One channel is enough: the camera is true to grey, so its responses to a neutral colour
        // are equal and the same value serves for all three.
        const double g = s.linear(cameraOf(s.camera, greyXYZ(c.grey))[0]);
        const Rgb16 expected = develop({g, g, g}, toPcs, identity);
        int checked = 0;
        // Only the middle quarter in each direction is read, from 3/8 to 5/8, well away from the
        // borders the turn leaves.
        for (int y = h * 3 / 8; y < h * 5 / 8; ++y)
            for (int x = w * 3 / 8; x < w * 5 / 8; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                for (std::size_t k = 0; k < 3; ++k) {
                    // An assertion stops at the first wrong pixel; in a uniform field the rest
                    // would only repeat it.
                    ASSERT_NEAR(linear[i * 3 + k], g, 1e-4) << x << ", " << y;
                    ASSERT_NEAR(out[i * 4 + k], expected[k], 2) << x << ", " << y;
                }
                ++checked;
            }
        EXPECT_GT(checked, 16);
    }
    dng->options &= ~1;
}

// A small Bayer file of greys, as the failure cases start from.
DngFile greyFile()
{
    // Eight grey patches of 4 x 4 pixels with AsShotNeutral. The tests change one thing in this
    // readable file, so a failure can be traced to that change.
    Shot s;
    s.scene = patchScene(kGreys, 4, 4);
    DngFile f = dngOf(s);
    addWhite(f, White::Neutral, 3);
    return f;
}

// The metadata-only load reports the size as shown: scaled to square pixels, then turned.
TEST(DngFormat, MetaInfoAndImageInfo)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        unsigned width, height;
        double scaleH, scaleV;
        int orientation;
        int shownWidth, shownHeight;
        bool floats = false; // the scale stored as floats, which can hold what no rational can
    };
    const double inf = std::numeric_limits<double>::infinity();
    // In the first case 4000 * 0.5 gives 2000, and orientation 6 then swaps the sides to 3000 x
    // 2000. In the third, 51 * 1.5 = 76.5 rounds to 77 before orientation 8 swaps. The refused
    // scales still get the swap: NaN with orientation 6 shows 3000 x 4000.
    const Case cases[] = {
        {"4000 x 3000, scale 0.5, orientation 6", 4000, 3000, 0.5, 1.0, 6, 3000, 2000},
        {"4000 x 3000, scale 0.5, orientation 1", 4000, 3000, 0.5, 1.0, 1, 2000, 3000},
        {"odd size rounded, scale 1 x 1.5", 101, 51, 1.0, 1.5, 8, 77, 101},
        // Scales no camera gives mark a damaged file: the stored size is shown.
        {"scale 64 x 1", 4000, 3000, 64, 1.0, 1, 4000, 3000},
        {"infinite scale", 4000, 3000, inf, 1.0, 1, 4000, 3000, true},
        {"NaN scale", 4000, 3000, 1.0, std::nan(""), 6, 3000, 4000, true},
        {"negative scale", 4000, 3000, -2, 1.0, 1, 4000, 3000, true},
    };
    const FileFormatDng format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DngFile f = greyFile();
        // The directory claims the size; the metadata never reads the samples.
        f.raw.claimWidth = c.width;
        f.raw.claimHeight = c.height;
        // A rational is a pair of integers and cannot state infinity or NaN, so those cases store
        // the scale as floats.
        f.raw.tags.push_back(c.floats ? floatsTag(50718, {c.scaleH, c.scaleV}) : rationalsTag(50718, {c.scaleH, c.scaleV}));
        f.raw.tags.push_back(shortsTag(274, {double(c.orientation)}));
        QByteArray bytes = f.write();
        QBuffer device(&bytes);
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&device, meta)) << format.lastError.toStdString();
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), c.shownWidth);
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Height").toInt(), c.shownHeight);
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Model").toString(), "Kit DNG");
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "DNG");
        EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw"));
        ImageInfoStruct info;
        // The same device is used again without rewinding, so the call may not rely on where the
        // previous one left it.
        ASSERT_TRUE(format.GetImageInfo(&device, info));
        EXPECT_EQ(info.width, c.shownWidth);
        EXPECT_EQ(info.height, c.shownHeight);
        // Without a metadata object there is nothing to fill, and the load is refused.
        shared_ptr<MetaData> none;
        EXPECT_FALSE(format.LoadMetaInfo(&device, none));
    }
}

// DefaultScale factors no camera gives are refused before the raw data are read (this file's
// strip lies beyond its end, which a read would report as "Read error!"); the usual ones reach
// the read.
TEST(DngFormat, ImplausibleDefaultScalesAreRefusedBeforeTheRead)
{
    CoreApp app;
    struct Case
    {
        double h, v;
        QString error;
    };
    // It is the two factors together that decide: 0.125 passes beside 2 but not beside 0.5. The
    // refused pairs have products of 1/64, 64, 1/16 and 16, the accepted ones of 0.5, 1.5, 4 and
    // 0.25.
    const Case cases[] = {
        {1, 1.0 / 64, "Damaged file!"}, {64, 1, "Damaged file!"},       {0.5, 0.125, "Damaged file!"},
        {4, 4, "Damaged file!"},        {0.5, 1, "Read error!"},         {1, 1.5, "Read error!"},
        {2, 2, "Read error!"},          {0.125, 2, "Read error!"},
    };
    const FileFormatDng format;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " x " + std::to_string(c.v));
        DngFile f = greyFile();
        f.raw.tags.push_back(rationalsTag(50718, {c.h, c.v}));
        QByteArray bytes = f.write();
        // Walks IFD0 in the finished bytes: a 16-bit count, then entries of 12 bytes with the tag
        // at 0 and the value at 8. The patch comes after writing because the writer fills in the
        // real offsets.
        const int ifd = int(qFromLittleEndian<quint32>(bytes.constData() + 4));
        const int entries = qFromLittleEndian<quint16>(bytes.constData() + ifd);
        for (int e = 0; e < entries; ++e) {
            const int at = ifd + 2 + 12 * e;
            // Tag 273 holds the strip offset. With a single strip the offset sits in the entry
            // itself, so overwriting the value field moves the strip past the end of the file.
            if (qFromLittleEndian<quint16>(bytes.constData() + at) == 273)
                qToLittleEndian<quint32>(0x7FFFFF00u, bytes.data() + at + 8);
        }
        QBuffer device(&bytes);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&device, plane, profile, meta, nullptr, nullptr));
        // The text tells which check came first: "Damaged file!" means the scale was judged before
        // the strip was touched, "Read error!" that the load went on to the samples.
        EXPECT_EQ(format.lastError, c.error);
    }
}

// What every entry point reports for files it cannot read.
TEST(DngFormat, FailureTable)
{
    CoreApp app;
    struct Case
    {
        const char* name;
        std::function<QByteArray()> bytes;
        QString plane;   // LoadPlane's last error; "before": unchanged
        QString raw;     // LoadRawData's
        QString meta;    // LoadMetaInfo's and GetImageInfo's
        // Left null in the cases where both metadata calls report the same text; the loop below
        // then uses `meta` instead.
        QString info = {}; // GetImageInfo's when it differs
    };
    const QString unchanged = "before";
    // Wraps one change to the grey file into a function that builds the bytes on demand. The
    // change is captured by value because the returned function outlives this call.
    const auto changed = [](std::function<void(DngFile&)> change) {
        return [change] {
            DngFile f = greyFile();
            change(f);
            return f.write();
        };
    };
    const Case cases[] = {
        {"not a DNG", [] { return QByteArray("II*\0\x08\0\0\0\0\0", 10); }, "Bad File Format", "Bad File Format",
         "Bad File Format"},
        {"LZW", changed([](DngFile& f) { f.raw.claimCompression = 5; }), "Unsupported compression: LZW",
         "Unsupported compression: LZW", "Unsupported compression: LZW"},
        {"old-style JPEG", changed([](DngFile& f) { f.raw.claimCompression = 6; }), "Unsupported compression: OldJPEG",
         "Unsupported compression: OldJPEG", "Unsupported compression: OldJPEG"},
        {"old-style Deflate", changed([](DngFile& f) { f.raw.claimCompression = 32946; }),
         "Unsupported compression: OldDeflate", "Unsupported compression: OldDeflate",
         "Unsupported compression: OldDeflate"},
        // The loads say why they refuse: the user reads the text.
        {"no raw directory", changed([](DngFile& f) { f.raw.subfileType = -1; }), "Damaged file!", "Damaged file!",
         "Damaged file!", unchanged},
        {"8-bit floats", changed([](DngFile& f) {
             f.raw.floating = true;
             f.raw.bits = 8;
             // The black and white levels written for integer samples are taken out, which leaves
             // the depth as the thing to be refused.
             f.raw.tags.erase(std::remove_if(f.raw.tags.begin(), f.raw.tags.end(),
                                             [](const DngTag& t) { return t.tag == 50714 || t.tag == 50717; }),
                              f.raw.tags.end());
         }), "Unsupported bit depth!", "Unsupported bit depth!", unchanged},
        {"cut tiles", [] {
             DngFile f = greyFile();
             // Tiles of 8 x 8 split the small image in two, so the first tile can be read whole
             // and the error has to come from the last.
             f.raw.tileWidth = f.raw.tileLength = 8;
             QByteArray b = f.write();
             // Two tiles; the last starts four bytes before the end of the file.
             const auto u32 = [&b](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
             const int ifd = int(u32(4));
             const int entries = qFromLittleEndian<quint16>(b.constData() + ifd);
             for (int e = 0; e < entries; ++e) {
                 const int at = ifd + 2 + 12 * e;
                 if (qFromLittleEndian<quint16>(b.constData() + at) == 324) {
                     // Two 4-byte offsets do not fit into the entry's value field, so that field
                     // points to an array. Its last element is at 4 * (count - 1): with two tiles,
                     // 4 bytes after the start.
                     const quint32 lastOffset = u32(at + 8) + 4 * (u32(at + 4) - 1);
                     qToLittleEndian<quint32>(quint32(b.size() - 4), b.data() + lastOffset);
                 }
             }
             return b;
         }, "Read error!", "Read error!", unchanged},
        {"a colour matrix without an inverse", changed([](DngFile& f) {
             // A zero matrix is well-formed metadata, so nothing is wrong until the calibration
             // has to invert it. The two loads then report different texts, as the table shows.
             for (DngTag& t : f.tags)
                 if (t.tag == 50721)
                     t = sRationalsTag(50721, std::vector<double>(9, 0.0));
         }), "Damaged file!", "Unknown exception", unchanged},
    };
    const FileFormatDng format;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes();
        QBuffer device(&bytes);
        const auto errorAfter = [&](const std::function<bool()>& call) {
            // A known text is put in first, so that "left unchanged" can be told from "cleared"
            // and an error of the previous call cannot pass for this one's.
            format.lastError = "before";
            EXPECT_FALSE(call());
            return format.lastError;
        };
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_EQ(errorAfter([&] { return format.LoadPlane(&device, plane, profile, meta, nullptr, nullptr); }), c.plane);
        // A failed load leaves the caller's profile unset and writes no file hints, so a
        // half-finished load cannot be taken for a DNG that was read.
        EXPECT_FALSE(profile);
        EXPECT_FALSE(meta->GetSection("/TMP/FileHints"));
        EXPECT_EQ(errorAfter([&] { return format.LoadRawData(&device, plane, profile, meta, nullptr); }), c.raw);
        // "before" in the meta column marks damage beyond the metadata. The metadata calls are
        // left out there, as errorAfter expects a refusal and such files may well give their
        // metadata.
        if (c.meta != unchanged || c.plane == unchanged) {
            EXPECT_EQ(errorAfter([&] { return format.LoadMetaInfo(&device, meta); }), c.meta);
            ImageInfoStruct info;
            // The file without a raw directory is the case that needs its own entry: GetImageInfo
            // refuses it but leaves the last error untouched.
            EXPECT_EQ(errorAfter([&] { return format.GetImageInfo(&device, info); }), c.info.isNull() ? c.meta : c.info);
        }
    }
}

// A cancel during decoding ends the load with the cancel text and the isolation closed; the
// raw data is the linear mosaic with the development record; a load with a thumbnail pointer
// and no preview leaves the image alone, and a profile the caller set stays.
TEST(DngFormat, CancelRawDataThumbnailAndProfile)
{
    CoreApp app;
    const FileFormatManager manager;
    DngFile f = greyFile();
    QByteArray bytes = f.write();
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        ProgressData progress;
        // Cancelled before the load starts, so the outcome does not depend on timing: the load
        // meets the flag the first time it looks.
        progress.cancel();
        EXPECT_FALSE(manager.LoadPlane(&device, "dng", plane, meta, nullptr, &progress));
        EXPECT_EQ(manager.LastError(), "Canceled by user");
        // A load that ends early must still close the isolation it opened, or the caller's later
        // progress would be counted inside it.
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
    const FileFormatDng format;
    {
        QBuffer device(&bytes);
        PixelPlane raw;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadRawData(&device, raw, profile, meta, nullptr));
        EXPECT_FALSE(profile);
        // An assertion, because the fixed indices below presume the raster's own size.
        ASSERT_EQ(raw.size().width, f.raw.width);
        EXPECT_EQ(raw.colorChannelType(), TypeF32);
        const std::vector<float> linear = rgbFloat(raw);
        // Site (1, 0) of the RGGB mosaic is green only, at its linear value.
        const double sample = f.raw.samples[1];
        // Pixel 1 starts at index 3, and its green is one further. The file's black is 128 and its
        // range 4095, so a sample of 128 would give 0 and one of 4223 would give 1.
        EXPECT_NEAR(linear[3 + 1], (sample - 128) / 4095, 1e-6);
        // Red and blue are still zero at this site, which shows that the raw data has not been
        // demosaiced.
        EXPECT_EQ(linear[3 + 0], 0.0f);
        EXPECT_EQ(linear[3 + 2], 0.0f);
        EXPECT_EQ(meta->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "DNG");
        EXPECT_EQ(meta->GetSection("/STD")->GetValue("Width").toInt(), f.raw.width);
        EXPECT_TRUE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("ColorMatrix1"));
    }
    {
        QBuffer device(&bytes);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        // A small red image serves as a marker: any write to it would change its size or the
        // colour of its middle pixel.
        QImage thumbnail(3, 3, QImage::Format_RGB32);
        thumbnail.fill(Qt::red);
        ProgressData progress;
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, &thumbnail, &progress));
        EXPECT_EQ(thumbnail.size(), QSize(3, 3));
        EXPECT_EQ(thumbnail.pixel(1, 1), QColor(Qt::red).rgb());
        // When the caller brings no profile, the load supplies one.
        EXPECT_TRUE(profile);
        EXPECT_EQ(progress.isolationDepth(), 0);
        // This format object has not been asked to keep the linear plane, so the development
        // record is there without it.
        EXPECT_FALSE(meta->GetSection("/TMP/FILTER_Raw")->IsExistValue("rawData"));
        // The copy keeps the first profile alive, so equal pointers after the second load mean the
        // same object and not a new one at a reused address. That load also shows that LoadPlane
        // accepts a null metadata pointer, which LoadMetaInfo refuses.
        const FileFormatBase::ProfilePtr own = profile;
        shared_ptr<MetaData> none;
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, none, nullptr, nullptr));
        EXPECT_EQ(profile.get(), own.get());
    }
    {
        // With a preview in IFD0 the thumbnail comes from it, 160 pixels at most.
        DngFile p = greyFile();
        // The preview takes IFD0 and the raw image moves to a SubIFD. The checks below make sure
        // that the two are not confused: the thumbnail has the preview's size, the plane the raw
        // image's.
        p.previewFirst = true;
        QByteArray withPreview = p.write();
        QBuffer device(&withPreview);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        QImage thumbnail;
        ASSERT_TRUE(format.LoadPlane(&device, plane, profile, meta, &thumbnail, nullptr)) << format.lastError.toStdString();
        EXPECT_EQ(thumbnail.size(), QSize(16, 12));
        EXPECT_EQ(plane.size().width, p.raw.width);
    }
}

// The shares of a load: decoding first in a task of its own, then each development step's
// share; a mosaic without a white of its own skips the green fix, linear raw the demosaicing,
// a grey file both white-balance steps; the whole load maps into the caller's current step.
TEST(DngFormat, ProgressShares)
{
    CoreApp app;
    const FileFormatDng format;
    struct Case
    {
        const char* name;
        Sensor sensor;
        Layout layout;
        White white;
        // The part of the range the caller gives to the load. The two shares after it are
        // fractions of that part: with 0.5, decoding ends at 0.5 * 0.41 = 0.205 and the load at
        // 0.5 * 0.95 = 0.475.
        double callerShare;
        double decoding;
        double total;
    };
    // Steps that are skipped do not hand their share on, so most totals stay below 1. The green
    // fix accounts for the 0.02 between the first two rows. Linear raw divides the range
    // differently: decoding takes 0.89 and the total reaches 1.
    const Case cases[] = {
        {"Bayer with AsShotNeutral", Sensor::Mosaic, Layout::BayerRGGB, White::Neutral, 1.0, 0.41, 0.97},
        {"Bayer with AsShotWhiteXY in half the range", Sensor::Mosaic, Layout::BayerRGGB, White::WhiteXY, 0.5, 0.41,
         0.95},
        {"staggered", Sensor::Mosaic, Layout::Staggered, White::Neutral, 1.0, 0.41, 0.97},
        {"linear raw", Sensor::LinearRaw, Layout::BayerRGGB, White::Neutral, 1.0, 0.89, 1.0},
        {"grey, white from the search", Sensor::Grey, Layout::BayerRGGB, White::Search, 1.0, 0.41, 0.91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot s;
        s.sensor = c.sensor;
        s.layout = c.layout;
        s.scene = patchScene(kGreys, 4, 8);
        DngFile f = dngOf(s);
        addWhite(f, c.white, 3);
        QByteArray bytes = f.write();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        RecordingProgress progress;
        // Set before the load, so that its progress has to be scaled into this step and not spread
        // over the caller's whole range.
        progress.setComplexity(c.callerShare);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, &progress)) << format.lastError.toStdString();
        const auto& steps = progress.steps;
        ASSERT_FALSE(steps.empty());
        // The decoder's last row ends its share exactly.
        EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [&](const RecordingProgress::Step& step) {
            // The tolerance covers rounding in the summed steps only; a decoder that stops one row
            // short of its share misses it.
            return std::abs(step.value - c.callerShare * c.decoding) < 1e-9;
        }));
        // The first report arrives two isolations deep: decoding runs in its own task inside the
        // load's.
        EXPECT_EQ(steps.front().depth, 2);
        int backwards = 0;
        // Equal neighbours are allowed, a fall is not: the shown progress may pause but must not
        // jump back when one step hands over to the next.
        for (std::size_t i = 1; i < steps.size(); ++i)
            backwards += steps[i].value < steps[i - 1].value;
        EXPECT_EQ(backwards, 0);
        EXPECT_NEAR(progress.value(), c.callerShare * c.total, 1e-9);
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
}

}  // namespace DngFormatTestFile
} // namespace
