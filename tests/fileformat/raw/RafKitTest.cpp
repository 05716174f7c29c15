/*
 * Builds small RAF files with the kit's writer and puts them to two uses. One test stores each
 * file in a temporary folder, runs exiftool on it and compares the tags that come back with the
 * values put into the spec. The other writes a set of such files as a fuzzing corpus. Both take
 * their frames from the same helper, and the first needs the exiftool program on the path.
 */
#include "kit/RafWriter.h"
#include "kit/RawFuzzSeeds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace RawKit;

namespace {

// A file that cannot be written or a program that does not start gives an empty object, which the
// caller's ASSERT catches. The -G1 option puts the group before the tag name, as in
// "RAF:FujiLayout", and -n asks for plain numbers instead of descriptions, so an orientation comes
// back as 6.
QJsonObject exiftoolOf(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kit.raf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // Closing flushes the buffered bytes; exiftool, a separate process, could otherwise see a
    // short file.
    file.close();
    QProcess tool;
    tool.start("exiftool", {"-j", "-G1", "-n", path});
    if (!tool.waitForFinished(-1))
        return {};
    // One input file gives an array of one object. Output that is not JSON ends as an empty object
    // too, since at(0) of an empty array is undefined.
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

// Single numbers arrive as JSON numbers and lists such as "52 36" as strings; both become text so
// that one kind of comparison serves. A missing tag gives an empty string.
QString text(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
}

RafFrame frameOf(uint32_t w, uint32_t h, RafCoding coding, unsigned bits, bool tiff)
{
    RafFrame f;
    f.rawWidth = w;
    f.rawHeight = h;
    f.coding = coding;
    f.bits = bits;
    f.tiff = tiff;
    // Values run from 256 to 256 + 6 * 3 = 274, which fits the 12-bit codings as well.
    for (uint32_t i = 0; i < w * h; ++i)
        f.samples.push_back(uint16_t(256 + (i % 7) * 3));
    // The three values of a list differ, so a swapped order shows.
    f.blackLevels = {256, 257, 258};
    f.whiteBalance = {302, 405, 611};
    // A width of 52 gives blocks of 20, 20 and 12; the minimum keeps the block within a narrower
    // frame.
    if (coding == RafCoding::Compressed)
        f.blockSize = std::min<int>(20, int(w));
    return f;
}

// What a reader of the format, not ours, makes of the kit's files: the container is recognised
// and the header, records and preview EXIF come back as written, in every coding.
TEST(RafKitTest, ExiftoolReadsWhatTheKitWrote)
{
    struct Case
    {
        const char* name;
        RafCoding coding;
        unsigned bits;
        bool tiff;
        bool bigEndian;
    };
    const Case cases[] = {
        {"plain, TIFF block", RafCoding::Plain16, 14, true, false},
        {"plain samples, big-endian", RafCoding::Plain16, 14, false, true},
        {"12-bit from the top", RafCoding::Packed12R, 12, true, false},
        {"12-bit from the bottom", RafCoding::Packed12, 12, true, false},
        {"14-bit from the top", RafCoding::Packed14R, 14, false, false},
        {"two runs", RafCoding::TwoRuns, 14, false, true},
        {"compressed, last stripe narrower", RafCoding::Compressed, 14, true, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RafSpec spec;
        spec.preview.bigEndian = tc.bigEndian;
        spec.preview.orientation = 6;
        spec.preview.model = "KIT-S5";
        spec.frame = frameOf(52, 36, tc.coding, tc.bits, tc.tiff);
        spec.secondDirectory = tc.coding == RafCoding::TwoRuns;
        // fullSizeRecord and activeSizeRecord take the height first, activeSize2Record the width
        // first.
        spec.records = {fullSizeRecord(36, 52), activeSizeRecord(30, 48), layoutRecord(QByteArray(1, '\x0C')),
                        patternRecord(QByteArray(4, '\x01')), levelsRecord(302, 405, 302, 611),
                        activeSize2Record(48, 30, 0, 0)};
        const QByteArray file = rafFile(spec);
        // The preview starts at byte 160, and the byte-order mark of its EXIF block lies within
        // the first 32 bytes: MM for big-endian.
        const QByteArray firstBytes = file.mid(160, 32);
        EXPECT_EQ(firstBytes.contains("MM"), tc.bigEndian);

        const QJsonObject e = exiftoolOf(file);
        ASSERT_FALSE(e.isEmpty());
        EXPECT_EQ(text(e, "File:FileType"), "RAF");
        EXPECT_EQ(text(e, "File:RAFVersion"), "0100");
        // exiftool gives sizes width first.
        EXPECT_EQ(text(e, "RAF:RawImageFullSize"), "52 36");
        EXPECT_EQ(text(e, "RAF:RawImageSize"), "48 30");
        EXPECT_EQ(text(e, "RAF:RawImageWidth"), "48");
        EXPECT_EQ(text(e, "RAF:RawImageHeight"), "30");
        EXPECT_EQ(text(e, "RAF:FujiLayout"), "12");
        EXPECT_EQ(text(e, "RAF:XTransLayout"), "1 1 1 1");
        EXPECT_EQ(text(e, "RAF:WB_GRGBLevels"), "302 405 302 611");
        // Without the TIFF block there are no FujiIFD tags to compare.
        if (tc.tiff) {
            EXPECT_EQ(text(e, "FujiIFD:RawImageFullWidth"), "52");
            EXPECT_EQ(text(e, "FujiIFD:RawImageFullHeight"), "36");
            EXPECT_EQ(text(e, "FujiIFD:BitsPerSample"), QString::number(tc.bits));
            EXPECT_EQ(text(e, "FujiIFD:BlackLevel"), "256 257 258");
            EXPECT_EQ(text(e, "FujiIFD:WB_GRBLevels"), "302 405 611");
        }
        EXPECT_EQ(text(e, "IFD0:Make"), "FUJIFILM");
        EXPECT_EQ(text(e, "IFD0:Model"), "KIT-S5");
        EXPECT_EQ(text(e, "IFD0:Orientation"), "6");
        EXPECT_EQ(text(e, "IFD0:XResolution"), "300");
        EXPECT_EQ(text(e, "ExifIFD:ISO"), "200");
        EXPECT_EQ(text(e, "ExifIFD:FNumber"), "5.6");
        EXPECT_EQ(text(e, "IFD1:ThumbnailLength").isEmpty(), false);
    }
}

// The RAF fuzz target's seeds: a small file of every layout and coding.
TEST(RafKitTest, WritesTheFuzzSeeds)
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    const struct
    {
        const char* name;
        RafCoding coding;
        unsigned bits;
        QByteArray layout;
        bool tiff;
        bool second;
    } kinds[] = {
        {"bayer-plain", RafCoding::Plain16, 14, QByteArray(1, '\x08'), true, false},
        {"bayer-packed12", RafCoding::Packed12R, 12, QByteArray(1, '\x08'), true, false},
        {"bayer-packed14", RafCoding::Packed14R, 14, QByteArray(1, '\x08'), false, false},
        {"bayer-compressed", RafCoding::Compressed, 14, QByteArray(1, '\x08'), true, false},
        {"xtrans", RafCoding::Plain16, 14, QByteArray(1, '\x0C'), true, false},
        {"superccd-two-rows", RafCoding::TwoRuns, 14, QByteArray(1, '\x80'), false, false},
        {"superccd-one-row", RafCoding::Plain16, 14, QByteArray(1, '\0'), true, false},
        {"two-frames", RafCoding::Plain16, 14, QByteArray(1, '\x08'), true, true},
    };
    for (const auto& k : kinds) {
        RafSpec spec;
        spec.frame = frameOf(52, 36, k.coding, k.bits, k.tiff);
        spec.secondDirectory = k.coding == RafCoding::TwoRuns;
        if (k.second)
            spec.secondFrame = spec.frame;
        spec.preview.width = 32;
        spec.preview.height = 24;
        spec.preview.thumbWidth = 16;
        spec.preview.thumbHeight = 12;
        spec.records = {fullSizeRecord(36, 52), activeSizeRecord(32, 48), layoutRecord(k.layout),
                        levelsRecord(302, 405, 302, 611)};
        seeds.emplace_back(QString::fromLatin1(k.name), rafFile(spec));
    }
    EXPECT_TRUE(writeSeeds(QStringLiteral(RAF_KIT_CORPUS_DIR), seeds));
}

} // namespace
