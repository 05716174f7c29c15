// The kit's SRW files as an outside reader sees them: exiftool takes them for Samsung raw files
// and finds the written values under their names, in both byte orders and for every coding.
#include "SrwTestSupport.h"

#include "kit/ExiftoolJson.h"

#include <gtest/gtest.h>

using namespace RawKit;

// Writes six kit files, hands each to exiftool and compares the values it reports with the fields
// set on the SrwFile, so the kit's writer is judged by a reader of another make. Between them the
// cases use the codings 32769 to 32773, both byte orders, one strip or several, and one row table.
// Most values go through textOf and are compared as text. exiftool has to be installed: an empty
// answer ends the test at once.
TEST(SrwKitTest, ExiftoolReadsAKitFileAsSamsung)
{
    struct Case
    {
        bool littleEndian;
        unsigned compression;
        bool rowTable;
        unsigned rowsPerStrip;
    };
    const Case cases[] = {
        {true, 32769, false, 16}, {false, 32770, false, 0}, {true, 32771, false, 20},
        {false, 32772, false, 0}, {true, 32773, false, 0},  {false, 32770, true, 0},
    };
    const QByteArray jpeg0 = jpegOf(160, 120, Qt::red), jpeg2 = jpegOf(320, 240, Qt::blue);
    for (const Case& c : cases) {
        // The loop binds c by reference, so this pointer difference is the case's index; a copy
        // would break it. The index also varies the samples below.
        SCOPED_TRACE(int(&c - cases));
        SrwFile f = randomSrw(c.compression, 64, 48, unsigned(&c - cases));
        f.littleEndian = c.littleEndian;
        f.rowTable = c.rowTable;
        f.rowsPerStrip = c.rowsPerStrip;
        f.levels = {1000, 2000, 2010, 1500};
        f.black = {100, 101, 102, 103};
        f.lensType = 2;
        f.jpeg0 = jpeg0;
        f.jpeg2 = jpeg2;
        const QJsonObject tool = exiftoolOf(writeSrw(f), "kit.srw");
        ASSERT_FALSE(tool.isEmpty()) << "exiftool does not run (dev.sh installs it)";
        EXPECT_EQ(tool.value("File:FileType").toString(), "SRW");
        EXPECT_EQ(tool.value("IFD0:Make").toString(), "SAMSUNG");
        EXPECT_EQ(tool.value("IFD0:Model").toString(), "SAMSUNG KIT-1");
        EXPECT_EQ(textOf(tool.value("SubIFD1:Compression")), QString::number(c.compression));
        EXPECT_EQ(textOf(tool.value("SubIFD1:ImageWidth")), "64");
        EXPECT_EQ(textOf(tool.value("SubIFD1:ImageHeight")), "48");
        EXPECT_EQ(textOf(tool.value("SubIFD1:BitsPerSample")), "12");
        EXPECT_EQ(textOf(tool.value("SubIFD1:CFAPattern2")), "1 0 2 1");
        // The strip count rounds up: 48 rows by 20 give (48 + 19) / 20 = 3, the last strip holding
        // 8 rows.
        EXPECT_EQ(textOf(tool.value("SubIFD1:StripOffsets")).split(' ').size(),
                  c.rowsPerStrip ? int((f.height + c.rowsPerStrip - 1) / c.rowsPerStrip) : 1);
        // One 4-byte offset for each of the 48 rows makes 192; without a table the tag is absent.
        EXPECT_EQ(textOf(tool.value("SubIFD1:SamsungRawPointersLength")), c.rowTable ? "192" : "");
        EXPECT_EQ(textOf(tool.value("Samsung:WB_RGGBLevelsUncorrected")), "1000 2000 2010 1500");
        EXPECT_EQ(textOf(tool.value("Samsung:WB_RGGBLevelsBlack")), "100 101 102 103");
        EXPECT_EQ(textOf(tool.value("Samsung:LensType")), "2");
        EXPECT_EQ(textOf(tool.value("ExifIFD:ISO")), "200");
        EXPECT_EQ(textOf(tool.value("SubIFD:JpgFromRawLength")), QString::number(jpeg0.size()));
        EXPECT_EQ(textOf(tool.value("SubIFD:ThumbnailLength")), QString::number(jpeg2.size()));
        EXPECT_FALSE(tool.contains("ExifTool:Warning")) << textOf(tool.value("ExifTool:Warning")).toStdString();
    }
}
