// The SRW format over hostile files: each load ends with a clear error or the partial image
// the reader describes, never a crash, a hang or an allocation that neither the file nor the
// pixel limit justifies. Each case runs in a child process whose peak memory is measured.
// The kit files also seed the format's fuzz target.
#include "RawFormatTestSupport.h"
#include "SrwTestSupport.h"

#include "fileformat/raw/srw/FileFormatSRW.h"
#include "kit/RawFuzzSeeds.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace RawKit;
using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

// Entry `entry` of the little-endian directory at `directory`: its value field.
void patchField(QByteArray& bytes, int directory, int entry, quint32 value)
{
    const int at = directory + 2 + 12 * entry + 8;
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The raw directory's entries as the kit writes them.
enum RawEntry { Width = 1, Height = 2, StripOffsets = 5 };

SrwFile kitFile(unsigned compression = 32769, bool rowTable = false, unsigned rowsPerStrip = 0)
{
    SrwFile f = randomSrw(compression, 96, 64);
    f.rowTable = rowTable;
    f.rowsPerStrip = rowsPerStrip;
    f.levels = {1000, 2000, 2000, 1500};
    f.lensType = 4;
    return f;
}

} // namespace

TEST(SrwHostileTest, ClearErrorsOrPartialImages)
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
    struct Coding
    {
        unsigned compression;
        bool rowTable;
        unsigned rowsPerStrip;
    };
    for (const Coding& k : {Coding{32769, false, 16}, Coding{32770, false, 0}, Coding{32772, false, 0},
                            Coding{32773, false, 0}, Coding{32769, true, 0}}) {
        const SrwFile f = kitFile(k.compression, k.rowTable, k.rowsPerStrip);
        const QByteArray whole = writeSrw(f);
        int data = 0; // the kit writes the sensor data last
        for (const QByteArray& strip : srwStrips(f))
            data += (strip.size() + 1) & ~1;
        const std::string coding = std::to_string(k.compression) + (k.rowTable ? " row table" : "");
        for (int keep : {9, 60, 300, 500, whole.size() - data + 1}) {
            // Cut before the sensor data the file is refused.
            cases.push_back({"cut at " + std::to_string(keep) + " of " + coding, whole.left(keep), false, {}});
        }
        // Inside them it loads in part.
        for (int keep : {whole.size() - data / 2, whole.size() - 7})
            cases.push_back({"cut at " + std::to_string(keep) + " of " + coding, whole.left(keep), true, {}});
    }

    QByteArray wide = writeSrw(kitFile());
    patchField(wide, kSrwRawDirectory, Width, 0x80000000u);
    cases.push_back({"width 2^31", wide, false, "Image size is not supported!"});
    QByteArray huge = writeSrw(kitFile());
    patchField(huge, kSrwRawDirectory, Width, 0x80000000u);
    patchField(huge, kSrwRawDirectory, Height, 0x80000000u);
    cases.push_back({"width and height 2^31", huge, false, "Image size is not supported!"});
    // Within the pixel limit, but rows the file cannot hold.
    QByteArray large = writeSrw(kitFile(32769, true));
    patchField(large, kSrwRawDirectory, Width, 1u << 26);
    patchField(large, kSrwRawDirectory, Height, 5);
    cases.push_back({"rows of 2^26 samples in a small file", large, false, "Damaged file!"});
    QByteArray far = writeSrw(kitFile());
    patchField(far, kSrwRawDirectory, StripOffsets, 0xFFFFFF00u); // one strip: inline
    cases.push_back({"strip beyond the file", far, false, "Damaged file!"});

    SrwFile oneListed = kitFile(32769, false, 8);
    oneListed.listedStrips = 1;
    cases.push_back({"one offset for eight strips", writeSrw(oneListed), true, {}});
    SrwFile longTable = kitFile(32769, true);
    longTable.rowTableBytes = 0x7FFFFFF0u;
    cases.push_back({"a row table of more rows than the file holds", writeSrw(longTable), false, "Read error!"});
    SrwFile shortTable = kitFile(32769, true);
    shortTable.rowTableBytes = 4 * 20;
    cases.push_back({"a row table of fewer rows than the image", writeSrw(shortTable), true, {}});
    SrwFile noBase = kitFile(32769, true);
    noBase.listedStrips = 0;
    cases.push_back({"a row table without strip offsets", writeSrw(noBase), false, "Damaged file!"});
    SrwFile wrapped = kitFile();
    wrapped.model = modelWithKey(0xB399FA35, "SAMSUNG");
    cases.push_back({"margins beyond the sensor", writeSrw(wrapped), false, "Damaged file!"});
    SrwFile shortModel = randomSrw(32769, 3696, 16);
    shortModel.model = modelWithKey(0xAAAC415F, "SAMSUNG");
    cases.push_back({"0xAAAC415F below 2750 rows", writeSrw(shortModel), false, "Damaged file!"});
    // An odd raw width puts the lower sample of the last, even column past the stored row.
    QByteArray odd = writeSrw(kitFile(32769, true));
    patchField(odd, kSrwRawDirectory, Width, 95);
    cases.push_back({"a row table of odd width", odd, true, {}});
    SrwFile marginOnly = randomSrw(32769, 64, 2);
    cases.push_back({"rows for the top margin only", writeSrw(marginOnly), false, "Damaged file!"});
    SrwFile tiny = randomSrw(32769, 1, 5);
    cases.push_back({"an image of three pixels", writeSrw(tiny), true, {}});
    SrwFile unsupported = kitFile(7);
    cases.push_back({"no codec", writeSrw(unsupported), false, "Unsupported compression: 7"});
    SrwFile note = kitFile();
    note.noteCountExtra = 60000;
    cases.push_back({"a maker note claiming 60000 more entries", writeSrw(note), true, {}});
    // Huffman and block codings whose blocks claim more bits than the strip holds.
    for (unsigned compression : {32772u, 32773u}) {
        SrwFile f = kitFile(compression);
        f.samples.assign(f.samples.size(), 0);
        QByteArray bytes = writeSrw(f);
        const QByteArray block = srwStrips(f).front();
        bytes.replace(bytes.size() - block.size() + (compression == 32773 ? 16 : 0), 8, QByteArray(8, '\xFF'));
        cases.push_back({"a damaged block of " + std::to_string(compression), bytes, true, {}});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inChild<FileFormatSRW>(c.bytes, "srw", c.loaded, c.error), 0);
    }
}

// Damaged copies of kit files of every coding never open as a good picture: refused with a
// text, or the rows read with the damaged-file warning.
TEST(SrwHostileTest, DamagedCopiesAreRefusedOrWarned)
{
    CoreApp app;
    struct Coding
    {
        unsigned compression;
        bool rowTable;
        unsigned rowsPerStrip;
    };
    for (const Coding& k : {Coding{32769, false, 16}, Coding{32770, false, 0}, Coding{32772, false, 0},
                            Coding{32773, false, 0}, Coding{32769, true, 0}}) {
        SCOPED_TRACE(k.compression);
        const SrwFile f = kitFile(k.compression, k.rowTable, k.rowsPerStrip);
        const QByteArray whole = writeSrw(f);
        int data = 0; // the kit writes the sensor data last
        for (const QByteArray& strip : srwStrips(f))
            data += (strip.size() + 1) & ~1;
        std::vector<DamagedCopy> copies = damagedCopies(whole, whole.size() - data, whole.size());
        if (k.compression == 32770) {
            QByteArray far = whole;
            patchField(far, kSrwRawDirectory, StripOffsets, 0xFFFFFF00u); // one strip: inline
            copies.push_back({"the strip beyond the end", far});
        }
        expectDamagedCopiesHonest<FileFormatSRW>("srw", whole, copies);
    }
}

// The fuzz target's seeds: kit files of every coding, strip layout and byte order.
TEST(SrwHostileTest, WritesFuzzSeeds)
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    int n = 0;
    struct Coding
    {
        unsigned compression;
        bool rowTable;
    };
    for (const Coding& k : {Coding{32769, false}, Coding{32770, false}, Coding{32771, false}, Coding{32772, false},
                            Coding{32773, false}, Coding{32769, true}})
        for (bool le : {true, false}) {
            SrwFile f = kitFile(k.compression, k.rowTable, !k.rowTable && k.compression < 32772 && !le ? 8 : 0);
            f.width = 32;
            f.height = 24;
            f.samples = srwSamples(32 * 24, unsigned(n));
            f.littleEndian = le;
            f.black = {10, 10, 10, 10};
            f.model = le ? modelWithKey(0x0B259D50, "SAMSUNG") : QByteArray("SAMSUNG KIT-1");
            f.jpeg0 = le ? jpegOf(48, 32, Qt::red) : QByteArray();
            seeds.emplace_back(QStringLiteral("kit-%1.srw").arg(n++), writeSrw(f));
        }
    EXPECT_TRUE(writeSeeds(QStringLiteral(SRW_CORPUS_DIR), seeds));
}
