/*
 * Checks the kit's CR2 writer against an independent reader. Each case builds a full-size or
 * reduced-size file, writes it to a temporary folder, runs exiftool on it and compares the JSON it
 * prints with the values put in. Sizes, borders and slice widths in the expectations follow from
 * the numbers in the two builder functions, so a change there has to be carried into the table.
 * The exiftool program must be installed.
 */
#include "kit/Cr2Writer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {
namespace Cr2KitWriterTestFile {

const Nurvo::MatrixDynamic<double> kXyzToCamera = {{1.18, -0.21, -0.13}, {-0.42, 1.35, 0.07}, {0.02, -0.16, 0.98}};

// A full-size kit file: a patch scene inside margins of black.
RawKit::Cr2File fullSizeFile(int bits, int slices)
{
    const RawKit::Quantisation q{{2048, 2048, 2048}, bits == 14 ? 14000u : 3500u, bits};
    // Two 8 x 8 patches give a 16 x 8 picture; with the margins below the sensor is 32 x 16. The
    // last picture column is then 32 - 4 - 1 = 27 and the last row 16 - 2 - 1 = 13, the borders
    // expected later.
    const RawKit::Scene scene = RawKit::patchScene({RawKit::greyXYZ(0.2), RawKit::greyXYZ(0.6)}, 2, 8);
    RawKit::Cr2File f;
    f.left = 12;
    f.top = 6;
    f.right = 4;
    f.bottom = 2;
    f.raw = RawKit::cr2RawOf(RawKit::mosaicOf(scene, kXyzToCamera, RawKit::Layout::BayerRGGB, q), f.left, f.top,
                             f.right, f.bottom, q.black, bits);
    // The slice widths add up to the raw width: 32 columns in two slices are 16 + 16, in three 10
    // + 10 + 12. Exiftool shows the latter as "2 10 12", the first number counting the slices
    // before the last.
    f.raw.slices = RawKit::cr2Slices(f.raw.width, slices, 2);
    return f;
}

QJsonObject exiftool(const QByteArray& file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kit.cr2");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing flushes the buffered bytes to disk; exiftool could otherwise read a shortened file.
    out.close();
    QProcess p;
    // -j prints JSON, -n gives raw numbers instead of descriptions, -a keeps duplicate tags and -u
    // includes unknown ones.
    p.start("exiftool", {"-j", "-n", "-a", "-u", path});
    EXPECT_TRUE(p.waitForFinished(-1));
    const QByteArray text = p.readAllStandardOutput();
    // Output that is not JSON ends as an empty object, which then fails the caller's file type
    // check.
    return QJsonDocument::fromJson(text).array().at(0).toObject();
}

// A reduced-size kit file of 4- or 6-sample groups in two slices.
RawKit::Cr2File srawFile(int group)
{
    RawKit::Cr2File f;
    RawKit::Cr2Sraw& s = f.sraw;
    s.group = group;
    s.width = 16;
    s.height = 8;
    s.slices = {8, 8};
    s.topRows = 2;
    // Groups of 4 cover one row and groups of 6 cover two, so 8 rows give 8 or 4 rows of chroma.
    const int groupRows = s.height / (group / 2 - 1);
    for (int i = 0; i < s.width * s.height; ++i)
        s.y.push_back(uint16_t(3000 + 37 * i));
    for (int i = 0; i < s.width / 2 * groupRows; ++i) {
        s.cb.push_back(uint16_t(16384 - 200 + 11 * i));
        s.cr.push_back(uint16_t(16384 + 300 - 7 * i));
    }
    // The rows above the picture count as sensor rows, so the expected SensorHeight is 8 + 2 = 10.
    f.top = s.topRows;
    f.cameraSettings[46] = 1;
    return f;
}

QString textOf(const QJsonValue& v)
{
    // Twelve digits keep a model number such as 2147484289 whole; the default of six would turn it
    // into an exponent form.
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 12) : v.toVariant().toString();
}

// exiftool reads kit files as Canon CR2 files and finds each written value under Canon's name,
// so the writer puts them where the cameras do.
TEST(Cr2KitWriterTest, ExiftoolReadsTheWrittenValues)
{
    QProcess version;
    version.start("exiftool", {"-ver"});
    // A missing exiftool fails the test rather than skipping it.
    if (!version.waitForFinished(-1) || version.exitCode() != 0)
        GTEST_FAIL() << "exiftool (libimage-exiftool-perl) is needed";
    struct Case
    {
        const char* name;
        RawKit::Cr2File file;
        // An empty expected text is a marker, not a value: the slice tag must then be absent,
        // while other tags must hold a number above 0.
        std::vector<std::pair<QString, QString>> expected;
    };
    std::vector<Case> cases;
    {
        RawKit::Cr2File f = fullSizeFile(14, 2);
        f.cameraSettings[22] = 7;
        f.orientation = 6;
        f.blackMask = {2, 6, 5, 14};
        cases.push_back({"full size, 14 bits, two slices, 582 colour words", f,
                         {{"Make", "Canon"}, {"Model", "Canon EOS Kit"}, {"Orientation", "6"}, {"Artist", "Kit Artist"},
                          {"Copyright", "Kit Copyright"}, {"XResolution", "72"}, {"ResolutionUnit", "2"},
                          {"CanonModelID", QString::number(0x80000281u)}, {"LensType", "7"}, {"SRAWQuality", "0"},
                          {"SensorWidth", "32"}, {"SensorHeight", "16"}, {"SensorLeftBorder", "12"},
                          {"SensorTopBorder", "6"}, {"SensorRightBorder", "27"}, {"SensorBottomBorder", "13"},
                          {"BlackMaskLeftBorder", "2"}, {"BlackMaskTopBorder", "6"}, {"BlackMaskRightBorder", "5"},
                          {"BlackMaskBottomBorder", "14"}, {"RawImageSegmentation", "1 16 16"},
                          {"WB_RGGBLevelsAsShot", "2048 1024 1024 1536"}, {"ColorTempAsShot", "5200"},
                          {"CanonFirmwareVersion", "Firmware Version 1.0.9"}, {"ThumbnailLength", ""},
                          {"PreviewImageLength", ""}}});
    }
    {
        RawKit::Cr2File f = fullSizeFile(12, 3);
        f.modelId = 0x80000218;
        f.cameraSettings[22] = 137;
        // The two green levels differ, 1000 and 1010, so swapping them would show.
        f.colourBalance = RawKit::cr2ColourBalance(653, {1900, 1000, 1010, 1400});
        f.firmware = "Firmware Version 3.7.5";
        cases.push_back({"full size, 12 bits, three slices, 653 colour words", f,
                         {{"CanonModelID", QString::number(0x80000218u)}, {"LensType", "137"},
                          {"RawImageSegmentation", "2 10 12"}, {"WB_RGGBLevelsAsShot", "1900 1000 1010 1400"},
                          {"CanonFirmwareVersion", "Firmware Version 3.7.5"}}});
    }
    {
        RawKit::Cr2File f = fullSizeFile(14, 1);
        f.colourBalance = RawKit::cr2ColourBalance(674, {2100, 1024, 1024, 1300});
        cases.push_back({"full size, one slice, 674 colour words", f,
                         {{"WB_RGGBLevelsAsShot", "2100 1024 1024 1300"}, {"RawImageSegmentation", ""}}}); // no slice tag
    }
    cases.push_back({"sRAW of 4-sample groups", srawFile(4),
                     {{"SRAWQuality", "1"}, {"SensorWidth", "16"}, {"SensorHeight", "10"},
                      {"RawImageSegmentation", "1 16 16"}}});
    {
        RawKit::Cr2File f = srawFile(6);
        // Slices of 8 pixels are stored as samples: 8 x 4 / 2 = 16 for groups of 4, and 8 x 6 / 2
        // = 24 here.
        f.cameraSettings[46] = 2;
        cases.push_back({"sRAW of 6-sample groups", f, {{"SRAWQuality", "2"}, {"RawImageSegmentation", "1 24 24"}}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject tags = exiftool(RawKit::cr2File(c.file));
        EXPECT_EQ(tags.value("FileType").toString(), "CR2");
        EXPECT_EQ(tags.value("ExifByteOrder").toString(), "II");
        EXPECT_FALSE(tags.contains("Warning")) << textOf(tags.value("Warning")).toStdString();
        for (const auto& e : c.expected) {
            SCOPED_TRACE(e.first.toStdString());
            // This case has to come before the general empty one, which would demand that the tag
            // be present.
            if (e.second.isEmpty() && e.first == "RawImageSegmentation")
                EXPECT_FALSE(tags.contains(e.first));
            else if (e.second.isEmpty())
                EXPECT_GT(tags.value(e.first).toDouble(), 0); // present, with a length
            else
                EXPECT_EQ(textOf(tags.value(e.first)), e.second);
        }
    }
}

}  // namespace Cr2KitWriterTestFile
} // namespace
