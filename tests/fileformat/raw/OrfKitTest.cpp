// The kit's ORF files as an independent reader sees them: exiftool names the file Olympus and
// reports the maker-note values the kit wrote under Olympus's own names.
#include "kit/OrfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace RawKit;

namespace {
namespace OrfKitTestFile {

QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(90, 140, 200));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return out;
}

// Fills the kit's default width and height with a repeatable ramp kept to 12 bits: sample 1 is 37,
// sample 110 is 4070, and sample 111 wraps from 4107 to 11. Apart from the coding, the fields keep
// their defaults.
OrfKitFile kitFileOf(OrfCoding coding)
{
    OrfKitFile s;
    s.coding = coding;
    s.samples.resize(std::size_t(s.width * s.height));
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] = uint16_t((i * 37) & 0xFFF);
    return s;
}

// exiftool's reading of a file, tag names with their group ("Olympus:LensType"), values as numbers.
QJsonObject exiftoolOf(const QByteArray& file)
{
    // The directory and the file in it are deleted when this goes out of scope, so exiftool has to
    // finish before the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("kit.orf");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return {};
    // Closing flushes the buffered bytes, so the other process finds the whole file on disk.
    out.close();
    QProcess p;
    // The -a switch keeps duplicate tags and -u adds unknown ones, so a value is not lost because
    // another tag has the same name.
    p.start("exiftool", {"-j", "-n", "-G1", "-a", "-u", path});
    // The wait has no time limit. A program that fails to start or reports an error gives an empty
    // object, which then fails the comparisons in the test.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    // With -j exiftool prints an array with one object for each file. Output that does not parse
    // ends as an empty object too.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array().at(0).toObject();
}

TEST(OrfKitTest, ExiftoolReadsTheMakerNote)
{
    if (QStandardPaths::findExecutable("exiftool").isEmpty())
        GTEST_SKIP() << "exiftool not installed";
    struct Case
    {
        const char* what;
        OrfCoding coding;
        bool bigEndian;
        bool noteBigEndian;
        OrfLevelsIn levelsIn;
        std::vector<std::pair<const char*, QString>> expected; // exiftool's tag names, -G1 groups
    };
    const Case cases[] = {
        {"long note", OrfCoding::Raw12Bit, false, false, OrfLevelsIn::ImageProcessing,
         {{"Olympus:WB_RBLevels", "512 384 256 256"}, {"Olympus:BlackLevel2", "64 64 64 64"},
          {"Olympus:ValidBits", "12 12"}, {"Olympus:LensType", "0 05 00"}, {"Olympus:SerialNumber", "KIT0001"}}},
        {"MM note in an II file", OrfCoding::Packed12BitR, false, true, OrfLevelsIn::ImageProcessing,
         {{"Olympus:WB_RBLevels", "512 384 256 256"}, {"Olympus:ValidBits", "12 12"}}},
        {"short note, big-endian file", OrfCoding::Plain16, true, false, OrfLevelsIn::RawInfo,
         {{"Olympus:WB_RBLevelsUsed", "512 384"}, {"Olympus:BlackLevel2", "64 64 64 64"},
          {"Olympus:ValidPixelDepth", "12"}}},
        {"main-directory levels", OrfCoding::OlympusHuffman, false, false, OrfLevelsIn::MainDirectory,
         {{"Olympus:BlackLevel", "64 64 64 64"}, {"Olympus:RedBalance", "2"}, // exiftool gives the level over 256
          {"Olympus:BlueBalance", "1.5"}, {"Olympus:ValidBits", "12 12"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected levels, blacks, lens and serial number are not set here: they come from the
        // kit's defaults, so a change there must be carried into the table above.
        OrfKitFile s = kitFileOf(c.coding);
        s.bigEndian = c.bigEndian;
        s.noteBigEndian = c.noteBigEndian;
        s.levelsIn = c.levelsIn;
        s.thumbnail = jpegOf(40, 30);
        const QJsonObject tags = exiftoolOf(orfFile(s));
        EXPECT_EQ(tags.value("File:FileType").toString(), "ORF");
        EXPECT_EQ(tags.value("IFD0:Model").toString(), "E-KIT1");
        // The first two numbers are the size of the repeating pattern, the rest its colours row by
        // row: red, green, then green, blue.
        EXPECT_EQ(tags.value("ExifIFD:CFAPattern").toString(), "2 2 0 1 1 2");
        // Without -b exiftool prints a placeholder for binary values, so this shows that the
        // thumbnail was found, not that its bytes are right.
        EXPECT_TRUE(tags.value("Olympus:ThumbnailImage").toString().startsWith("(Binary data"));
        // JSON may hold a value as a number (1.5) or as text ("512 384 256 256"); going through
        // QVariant turns both into comparable strings.
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(tags.value(name).toVariant().toString(), value) << name;
    }
}

}  // namespace OrfKitTestFile
} // namespace
