// The kit's PEF files as an outside reader sees them: exiftool takes them for Pentax files and
// finds the maker-note values under Pentax's names, in every byte order and header form.
#include "kit/ExiftoolJson.h"
#include "kit/PefWriter.h"

#include <gtest/gtest.h>

#include <random>

using namespace RawKit;

namespace {

// The mask keeps the values in 0 to 4095, the 12-bit range. The generator's sequence is fixed by
// the C++ standard, so a seed gives the same samples everywhere.
std::vector<uint16_t> randomSamples(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint16_t> s(n);
    for (auto& v : s)
        v = uint16_t(rng() & 0xFFF);
    return s;
}

} // namespace

TEST(PefKitTest, ExiftoolReadsAKitFileAsPentax)
{
    struct Case
    {
        bool littleEndian;
        bool noteLittleEndian;
        PentaxNote note;
        unsigned compression;
        unsigned rowsPerStrip;
    };
    // The four cases pair each byte order of the file with each byte order of the note. A reader
    // that carried one over to the other would fail in the last two.
    const Case cases[] = {
        {true, true, PentaxNote::Aoc, 65535, 0},
        {false, false, PentaxNote::Pentax, 32773, 16},
        {true, false, PentaxNote::Pentax, 1, 0},
        {false, true, PentaxNote::Aoc, 65535, 20},
    };
    for (const Case& c : cases) {
        // The position in the table names the case and also seeds its samples.
        SCOPED_TRACE(int(&c - cases));
        PefFile f;
        f.littleEndian = c.littleEndian;
        f.noteLittleEndian = c.noteLittleEndian;
        f.note = c.note;
        f.compression = c.compression;
        f.rowsPerStrip = c.rowsPerStrip;
        f.samples = randomSamples(std::size_t(f.width) * f.height, unsigned(&c - cases));
        f.modelId = 76830;
        f.black = {128, 130, 129, 131};
        f.whitePoint = {8192, 8192, 8192, 8192};
        f.lensType = QByteArray("\x03\x11", 2);
        const QJsonObject tool = exiftoolOf(writePef(f), "kit.pef");
        // An empty object means the tool gave nothing to read; without this stop each check below
        // would fail for the same reason.
        ASSERT_FALSE(tool.isEmpty()) << "exiftool does not run (dev.sh installs it)";
        EXPECT_EQ(tool.value("File:FileType").toString(), "PEF");
        EXPECT_EQ(tool.value("IFD0:Model").toString(), "PENTAX KIT-1");
        // The offsets come as one text with a space between them. Rounding up counts a short last
        // strip: 64 rows in strips of 20 would give 83 / 20 = 4. Zero rows per strip stands for a
        // single strip.
        EXPECT_EQ(textOf(tool.value("IFD0:StripOffsets")).split(' ').size(),
                  c.rowsPerStrip ? int((f.height + c.rowsPerStrip - 1) / c.rowsPerStrip) : 1);
        EXPECT_EQ(textOf(tool.value("IFD0:Compression")), QString::number(c.compression));
        EXPECT_EQ(textOf(tool.value("Pentax:PentaxModelID")), "76830");
        EXPECT_EQ(textOf(tool.value("Pentax:BlackPoint")), "128 130 129 131");
        EXPECT_EQ(textOf(tool.value("Pentax:WhitePoint")), "8192 8192 8192 8192");
        EXPECT_EQ(textOf(tool.value("Pentax:LensType")), "3 17");
        // The first two numbers are the pattern's size, 2 x 2, and the other four its colours:
        // red, green, green, blue.
        EXPECT_EQ(textOf(tool.value("ExifIFD:CFAPattern")), "2 2 0 1 1 2");
    }
}
