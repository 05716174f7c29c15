// The kit's RW2 files as an outside reader sees them: exiftool takes them for Panasonic raw
// files and reports the written values under Panasonic's names, in both byte orders and for
// every coding.
#include "kit/ExiftoolJson.h"
#include "kit/Rw2Writer.h"

#include <gtest/gtest.h>

using namespace RawKit;

// Each of the four cases fills an Rw2File, lets writeRw2 turn it into bytes, runs exiftool on them
// through exiftoolOf and compares the returned JSON, keyed by group and tag, with the values put
// in. The cases vary byte order, coding parameter, strip height and the way the data offset is
// stored, so one list of expectations has to hold for every mix. Values are compared as text, and
// only the checks on the raw format and the offsets depend on the case.
TEST(Rw2KitTest, ExiftoolReadsAKitFileAsPanasonic)
{
    struct Case
    {
        bool littleEndian;
        std::optional<unsigned> param;
        unsigned rowsPerStrip;
        Rw2Offsets offsets;
    };
    const Case cases[] = {
        {true, 4, 0, Rw2Offsets::RawDataOffset},
        {false, 3, 0, Rw2Offsets::Strips},
        {true, 2, 16, Rw2Offsets::Strips},
        {false, std::nullopt, 12, Rw2Offsets::StripsMinusOne},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        Rw2File f;
        f.width = 70;
        f.littleEndian = c.littleEndian;
        f.compressionParam = c.param;
        f.rowsPerStrip = c.rowsPerStrip;
        f.offsets = c.offsets;
        // The samples are made for the width set above and the default height of 48, so the width
        // has to be set first.
        f.samples = smoothSamples(f.width, f.height, unsigned(&c - cases));
        f.top = 2;
        f.left = 4;
        f.imageWidth = 62;
        f.imageHeight = 44;
        f.filters = 3;
        f.blackRed = 128;
        f.blackGreen = 129;
        f.blackBlue = 130;
        f.wbRed = 500;
        f.wbGreen = 256;
        f.wbBlue = 400;
        f.iso = 800;
        // Just the start and end markers of a JPEG, with no picture between them.
        f.jpeg = QByteArray("\xFF\xD8\xFF\xD9", 4);
        const QJsonObject tool = exiftoolOf(writeRw2(f), "kit.rw2");
        ASSERT_FALSE(tool.isEmpty()) << "exiftool does not run (dev.sh installs it)";
        const QString all = QString::fromUtf8(QJsonDocument(tool).toJson(QJsonDocument::Compact));
        SCOPED_TRACE(all.toStdString());
        EXPECT_EQ(tool.value("File:FileType").toString(), "RW2");
        EXPECT_EQ(tool.value("IFD0:Make").toString(), "Panasonic");
        EXPECT_EQ(tool.value("IFD0:Model").toString(), "KIT-G1");
        EXPECT_EQ(textOf(tool.value("IFD0:SensorWidth")), "70");
        EXPECT_EQ(textOf(tool.value("IFD0:SensorHeight")), "48");
        EXPECT_EQ(textOf(tool.value("IFD0:SensorTopBorder")), "2");
        EXPECT_EQ(textOf(tool.value("IFD0:SensorLeftBorder")), "4");
        EXPECT_EQ(textOf(tool.value("IFD0:SensorBottomBorder")), "44");
        EXPECT_EQ(textOf(tool.value("IFD0:SensorRightBorder")), "62");
        EXPECT_EQ(textOf(tool.value("IFD0:CFAPattern")), "3");
        EXPECT_EQ(textOf(tool.value("IFD0:BitsPerSample")), "12");
        EXPECT_EQ(textOf(tool.value("IFD0:Compression")), "34316");
        EXPECT_EQ(textOf(tool.value("IFD0:ISO")), "800");
        EXPECT_EQ(textOf(tool.value("IFD0:BlackLevelRed")), "128");
        EXPECT_EQ(textOf(tool.value("IFD0:BlackLevelGreen")), "129");
        EXPECT_EQ(textOf(tool.value("IFD0:BlackLevelBlue")), "130");
        EXPECT_EQ(textOf(tool.value("IFD0:WBRedLevel")), "500");
        EXPECT_EQ(textOf(tool.value("IFD0:WBGreenLevel")), "256");
        EXPECT_EQ(textOf(tool.value("IFD0:WBBlueLevel")), "400");
        EXPECT_EQ(textOf(tool.value("ExifIFD:ISO")), "800");
        EXPECT_EQ(textOf(tool.value("ExifIFD:FNumber")), "5.6");
        if (c.param) {
            EXPECT_EQ(textOf(tool.value("IFD0:RawFormat")), QString::number(*c.param));
        }
        // The raw-data offset is expected both when it stands alone and when the strip offset is
        // -1; plain strips go without it.
        EXPECT_EQ(tool.contains("IFD0:RawDataOffset"), c.offsets != Rw2Offsets::Strips);
        if (c.offsets == Rw2Offsets::Strips) {
            // The offsets come as one text separated by blanks, so the pieces count the strips:
            // (48 + 15) / 16 = 3 for 16 rows each, and one strip when rows per strip is 0.
            EXPECT_EQ(textOf(tool.value("IFD0:StripOffsets")).split(' ').size(),
                      c.rowsPerStrip ? int((f.height + c.rowsPerStrip - 1) / c.rowsPerStrip) : 1);
        }
    }
}
