// The PEF format over hostile files: each load ends with a clear error or the partial image
// the reader describes, never a crash, a hang or an allocation that neither the file nor the
// pixel limit justifies. Each case runs in a child process whose peak memory is measured.
// The kit files also seed the format's fuzz target.
#include "PefTestSupport.h"
#include "RawFormatTestSupport.h"

#include "fileformat/raw/pef/FileFormatPef.h"
#include "kit/RawFuzzSeeds.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace RawKit;
using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

// IFD0 of a kit file starts at 8: entry i's value field is at 10 + 12 i + 8.
void patchField(QByteArray& bytes, int entry, quint32 value)
{
    const int at = 10 + 12 * entry + 8;
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The index of IFD0's entry `tag` in a little-endian kit file.
int entryOf(const QByteArray& bytes, unsigned tag)
{
    const int count = uchar(bytes[8]) | uchar(bytes[9]) << 8;
    for (int i = 0; i < count; ++i)
        if (unsigned(uchar(bytes[10 + 12 * i]) | uchar(bytes[11 + 12 * i]) << 8) == tag)
            return i;
    ADD_FAILURE() << "no entry " << tag;
    return 0;
}

PefFile kitFile(unsigned compression = 65535, unsigned rowsPerStrip = 16)
{
    PefFile f = randomPef(96, 64);
    f.compression = compression;
    f.rowsPerStrip = rowsPerStrip;
    f.black = {64, 64, 64};
    return f;
}

} // namespace

TEST(PefHostileTest, ClearErrorsOrPartialImages)
{
    CoreApp app;
    struct Case
    {
        std::string name;
        QByteArray bytes;
        bool loaded;
        QString error; // empty: any
    };
    std::vector<Case> cases;
    for (unsigned compression : {65535u, 32773u, 1u}) {
        const PefFile f = kitFile(compression);
        const QByteArray whole = writePef(f);
        int data = 0; // the kit writes the sensor data last
        for (const QByteArray& strip : pefStrips(f))
            data += (strip.size() + 1) & ~1;
        for (int keep : {9, 60, 300, 520, whole.size() - data / 2, whole.size() - 7}) {
            // Cut before the sensor data the file is refused; inside them it loads in part.
            const bool partial = keep > whole.size() - data;
            cases.push_back({"cut at " + std::to_string(keep) + " of " + std::to_string(compression),
                             whole.left(keep), partial, {}});
        }
    }
    QByteArray wide = writePef(kitFile());
    patchField(wide, 0, 0x80000000u);
    cases.push_back({"width 2^31", wide, false, "Image size is not supported!"});
    QByteArray huge = writePef(kitFile());
    patchField(huge, 0, 0x80000000u);
    patchField(huge, 1, 0x80000000u);
    cases.push_back({"width and height 2^31", huge, false, "Image size is not supported!"});
    // A small file claiming the pixel limit cannot hold a bit a sample: refused before the
    // plane of 2^28 pixels is made, which the child's memory limit would catch.
    QByteArray limit = writePef(kitFile());
    patchField(limit, 0, 16384);
    patchField(limit, 1, 16384);
    cases.push_back({"16384 x 16384 in a small file", limit, false, "Damaged file!"});
    // Rows that read, then 400000 rows more than the file can hold: refused rather than
    // developed over 38 megapixels.
    QByteArray tall = writePef(kitFile());
    patchField(tall, 1, 400000);
    cases.push_back({"400000 rows in a small file", tall, false, "Damaged file!"});
    PefFile beyond = kitFile(1, 0);
    QByteArray far = writePef(beyond);
    patchField(far, entryOf(far, 273), 0xFFFFFF00u); // StripOffsets, one strip: inline
    // No row at all: a black plane would pass for a picture.
    cases.push_back({"strip beyond the file", far, false, "Damaged file!"});
    PefFile oneListed = kitFile(65535, 8);
    oneListed.listedStrips = 1;
    cases.push_back({"one offset for eight strips", writePef(oneListed), true, {}});
    PefFile noTree = kitFile();
    const unsigned char ones[16] = {13};
    const unsigned char symbols[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    noTree.huffmanTable = pentaxHuffmanTable(true, ones, symbols);
    // No row decodes: nothing to show.
    cases.push_back({"codes that form no tree", writePef(noTree), false, "Damaged file!"});
    PefFile noPattern = kitFile();
    noPattern.cfa.clear();
    cases.push_back({"no colour pattern", writePef(noPattern), false, "Damaged file!"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inChild<FileFormatPef>(c.bytes, "pef", c.loaded, c.error), 0);
    }
}

// Damaged copies of kit files of every coding never open as a good picture: refused with a
// text, or the rows read with the damaged-file warning.
TEST(PefHostileTest, DamagedCopiesAreRefusedOrWarned)
{
    CoreApp app;
    for (unsigned compression : {65535u, 32773u, 1u}) {
        SCOPED_TRACE(compression);
        const PefFile f = kitFile(compression);
        const QByteArray whole = writePef(f);
        int data = 0; // the kit writes the sensor data last
        for (const QByteArray& strip : pefStrips(f))
            data += (strip.size() + 1) & ~1;
        std::vector<DamagedCopy> copies = damagedCopies(whole, whole.size() - data, whole.size());
        if (compression == 1u) {
            QByteArray far = writePef(kitFile(1, 0));
            patchField(far, entryOf(far, 273), 0xFFFFFF00u);
            copies.push_back({"the strip beyond the end", far});
        }
        expectDamagedCopiesHonest<FileFormatPef>("pef", whole, copies);
    }
}

// The fuzz target's seeds: kit files of every coding, strip layout, byte order and note form.
TEST(PefHostileTest, WritesFuzzSeeds)
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    int n = 0;
    for (unsigned compression : {65535u, 32773u, 1u})
        for (bool le : {true, false}) {
            PefFile f = kitFile(compression, le ? 0 : 16);
            f.width = 32;
            f.height = 24;
            f.samples = randomSamples(32 * 24, unsigned(n));
            f.littleEndian = le;
            f.note = le ? PentaxNote::Aoc : PentaxNote::Pentax;
            f.modelId = le ? std::optional<uint32_t>(76450) : std::nullopt;
            f.whitePoint = {300, 200, 100, 400};
            f.lensType = QByteArray("\x03\x11", 2);
            seeds.emplace_back(QStringLiteral("kit-%1.pef").arg(n++), writePef(f));
        }
    EXPECT_TRUE(writeSeeds(QStringLiteral(PEF_CORPUS_DIR), seeds));
}
