/*
 * Checks the tag tables that TagTableFor returns for a container, from two sides. One test looks
 * up chosen rows by container and exact name and compares their tag, mask and count, with some
 * lookups that must find nothing. The other walks whole tables and checks the rules their rows
 * keep together. A row added or changed in the tables has to satisfy both.
 */
#include "fileformat/tags/TagTables.h"

#include "fileformat/tags/TagNames.h"

#include <gtest/gtest.h>

#include <set>

using namespace Nurvo::Document::FileFormat;

namespace {
namespace TagTablesTestFile {

// Scans the table from the front and returns a pointer to the first row whose name matches byte
// for byte, so "exposureTime" does not find "ExposureTime".
const TAG* FindRow(const QByteArray& container, const QByteArray& name)
{
    int rows = 0;
    const TAG* table = TagTableFor(container, &rows);
    for (int i = 0; i < rows; ++i)
        if (table[i].name == name)
            return &table[i];
    return nullptr;
}

TEST(TagTablesTest, FindsRowsByContainerAndExactName)
{
    struct Case
    {
        const char* container;
        const char* name;
        int tag; // -1: no row, so the node is never written
        qint32 mask;
        quint32 count;
    };
    const Case cases[] = {
        {"IFD0", "Exif IFD Pointer", 34665, 16, 1},
        {"SubIFD3", "GPSIFD", 34853, 16, 1},
        {"IFD0", "ExposureTime", -1, 0, 0},
        {"EXIF", "ExposureTime", 33434, 32, 1},
        {"EXIF", "exposureTime", -1, 0, 0},
        {"EXIF", "GainControl", 41991, 8, 1},
        {"EXIF", "PixelXDimension", 40962, 24, 1},
        {"EXIF", "DateTimeOriginal", 36867, kDateTimeMask, 20},
        {"EXIF", "MakerNote", -1, 0, 0},
        {"IFD1", "DateTime", 306, kDateTimeMask, 20},
        {"IFD0", "DotRange", 336, 10, 0},
        {"IFD0", "SubIFDs", -1, 0, 0},
        {"Interoperability", "InteroperabilityVersion", 2, 128, 4},
        {"Interoperability", "ImageWidth", -1, 0, 0},
        {"GPS", "GPSLatitude", 2, 32, 3},
        {"GPS", "GPSDateStamp", 29, 4, 11},
        {"GPS", "Make", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.container) + " " + c.name);
        const TAG* row = FindRow(c.container, c.name);
        if (c.tag < 0) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        // Stops the test here, because the lines below dereference the row.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->tag, c.tag);
        EXPECT_EQ(row->typeMask, c.mask);
        EXPECT_EQ(row->count, c.count);
    }
}

// Metadata read from a file must be writable back: every row of the image, EXIF and
// interoperability tables carries the name the reader gives its tag, once per table, and
// every mask is one the writer handles.
TEST(TagTablesTest, RowsMatchTheReaderNames)
{
    // Masks are compared as whole values, not bit by bit: 10 (8 + 2) and 24 (16 + 8) pass because
    // they are listed, while 12 would fail although 4 and 8 are both present.
    const std::set<qint32> writable = {2, 4, 8, 10, 16, 24, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                       kDateTimeMask};
    for (const char* container : {"IFD0", "EXIF", "Interoperability", "GPS"}) {
        SCOPED_TRACE(container);
        int rows = 0;
        const TAG* table = TagTableFor(container, &rows);
        std::set<QByteArray> names;
        for (int i = 0; i < rows; ++i) {
            SCOPED_TRACE(table[i].name.toStdString());
            EXPECT_TRUE(names.insert(table[i].name).second);
            EXPECT_TRUE(writable.count(table[i].typeMask));
            // TagName gets just a number, and GPS reuses numbers of other tables: tag 2 is
            // GPSLatitude there but InteroperabilityVersion in the Interoperability table.
            if (QByteArray(container) != "GPS") {
                EXPECT_EQ(TagName(table[i].tag), table[i].name);
            }
        }
    }
}

}  // namespace TagTablesTestFile
} // namespace
