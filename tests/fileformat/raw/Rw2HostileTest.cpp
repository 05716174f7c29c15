// The RW2 format over hostile files: each load ends with a clear error or the partial image
// the reader describes, never a crash, a hang or an allocation that neither the file nor the
// pixel limit justifies. Each case runs in a child process whose peak memory is measured.
// The kit files also seed the format's fuzz target.
#include "RawFormatTestSupport.h"
#include "Rw2TestSupport.h"

#include "fileformat/raw/rw2/FileFormatRw2.h"
#include "kit/RawFuzzSeeds.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>

using namespace RawKit;
using namespace Nurvo::Document::FileFormat;

namespace {

// Sets the value field of the first directory's entry `tag` in a little-endian kit file.
void patchField(QByteArray& bytes, unsigned tag, quint32 value)
{
    const int count = uchar(bytes[24]) | uchar(bytes[25]) << 8;
    for (int e = 0; e < count; ++e) {
        const int at = 26 + 12 * e;
        if ((uchar(bytes[at]) | uchar(bytes[at + 1]) << 8) != int(tag))
            continue;
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + i] = char((value >> (8 * i)) & 0xFF);
        return;
    }
    ADD_FAILURE() << "no entry " << tag;
}

Rw2File kitFile(std::optional<unsigned> param = {}, unsigned rowsPerStrip = 16)
{
    Rw2File f = randomRw2(84, 64);
    f.samples = smoothSamples(84, 64, 7);
    f.compressionParam = param;
    f.rowsPerStrip = param == 4u || param == 3u ? 0 : rowsPerStrip;
    f.blackRed = f.blackGreen = f.blackBlue = 50;
    return f;
}

} // namespace

TEST(Rw2HostileTest, ClearErrorsOrPartialImages)
{
    CoreApp app;
    struct Case
    {
        std::string name;
        QByteArray bytes;
        std::optional<bool> loaded; // empty: either
        QString error;              // empty: any
    };
    std::vector<Case> cases;
    for (std::optional<unsigned> param : {std::optional<unsigned>(4), std::optional<unsigned>(2), std::optional<unsigned>()}) {
        const Rw2File f = kitFile(param);
        const QByteArray whole = writeRw2(f);
        const int data = rw2Data(f).bytes.size(); // the kit writes the sensor data last
        for (int keep : {3, 9, 60, 300, 520, whole.size() - data / 2, whole.size() - 7}) {
            // Cut inside the directories the file is refused or read without its EXIF; inside
            // the sensor data it loads in part. The block-packed coding reads the second part
            // of its block first, so a block cut in half may hold no first row.
            const bool blockCut = param == 4u && keep == whole.size() - data / 2;
            const bool inData = keep > whole.size() - data && !blockCut;
            cases.push_back({"cut at " + std::to_string(keep) + " of coding " + std::to_string(param.value_or(0)),
                             whole.left(keep), inData ? std::optional<bool>(true) : std::nullopt, {}});
        }
        // A byte of sensor data holds no row: a black plane would pass for a picture.
        cases.push_back({"a byte of sensor data in coding " + std::to_string(param.value_or(0)),
                         whole.left(whole.size() - data + 1), false, "Damaged file!"});
    }
    Rw2File wide = kitFile();
    wide.claimedWidth = 0x80000000u;
    wide.imageWidth = 84;
    cases.push_back({"sensor width 2^31", writeRw2(wide), false, "Damaged file!"});
    Rw2File huge = kitFile();
    huge.claimedWidth = huge.claimedHeight = 0x80000000u;
    huge.imageWidth = huge.imageHeight = INT_MAX;
    cases.push_back({"sensor width and height 2^31", writeRw2(huge), false, "Damaged file!"});
    Rw2File tall = kitFile();
    tall.claimedHeight = 0x80000000u;
    tall.imageHeight = INT_MAX;
    cases.push_back({"sensor height 2^31", writeRw2(tall), false, "Image size is not supported!"});
    Rw2File rows = kitFile();
    rows.claimedHeight = 20000;
    rows.imageHeight = 20000;
    cases.push_back({"more rows than the file holds", writeRw2(rows), true, {}});
    Rw2File blocks = kitFile(4);
    blocks.claimedHeight = 3000;
    blocks.imageHeight = 3000;
    cases.push_back({"blocks claiming more rows than they hold", writeRw2(blocks), true, {}});
    QByteArray far = writeRw2(kitFile({}, 0));
    patchField(far, 273, 0xFFFFFF00u);
    cases.push_back({"strip beyond the file", far, false, "Damaged file!"});
    Rw2File rawOffset = kitFile(2, 0);
    rawOffset.offsets = Rw2Offsets::RawDataOffset;
    QByteArray farRaw = writeRw2(rawOffset);
    patchField(farRaw, 280, 0x7FFFFFF0u);
    cases.push_back({"raw-data offset beyond the file", farRaw, false, "Damaged file!"});
    Rw2File oneListed = kitFile({}, 8);
    oneListed.listedStrips = 1;
    cases.push_back({"one offset for eight strips", writeRw2(oneListed), true, {}});
    QByteArray jpegFar = writeRw2(kitFile());
    {
        Rw2File withJpeg = kitFile();
        withJpeg.jpeg = QByteArray("\xFF\xD8\xFF\xD9", 4);
        jpegFar = writeRw2(withJpeg);
        patchField(jpegFar, 46, 0xFFFFFFF0u);
    }
    cases.push_back({"embedded JPEG beyond the file", jpegFar, true, {}});
    Rw2File noBits = kitFile();
    noBits.bitsPerSample.reset();
    cases.push_back({"no bits per sample", writeRw2(noBits), false, "Damaged file!"});
    Rw2File margins = kitFile();
    margins.model = modelWithKey(0x5647CD14);
    cases.push_back({"model margins beyond the sensor", writeRw2(margins), false, "Damaged file!"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inChild<FileFormatRw2>(c.bytes, "rw2", c.loaded, c.error), 0);
    }
}

// Damaged copies of kit files of every coding never open as a good picture: refused with a
// text, or the rows read with the damaged-file warning.
TEST(Rw2HostileTest, DamagedCopiesAreRefusedOrWarned)
{
    CoreApp app;
    for (std::optional<unsigned> param : {std::optional<unsigned>(4), std::optional<unsigned>(2), std::optional<unsigned>()}) {
        SCOPED_TRACE(param.value_or(0));
        const Rw2File f = kitFile(param);
        const QByteArray whole = writeRw2(f);
        const int data = rw2Data(f).bytes.size(); // the kit writes the sensor data last
        std::vector<DamagedCopy> copies = damagedCopies(whole, whole.size() - data, whole.size());
        if (!param) {
            QByteArray far = writeRw2(kitFile({}, 0));
            patchField(far, 273, 0xFFFFFF00u);
            copies.push_back({"the strip beyond the end", far});
        }
        expectDamagedCopiesHonest<FileFormatRw2>("rw2", whole, copies);
    }
}

// The fuzz target's seeds: kit files of every coding, strip layout and byte order.
TEST(Rw2HostileTest, WritesFuzzSeeds)
{
    std::vector<std::pair<QString, QByteArray>> seeds;
    int n = 0;
    for (std::optional<unsigned> param : {std::optional<unsigned>(4), std::optional<unsigned>(3),
                                          std::optional<unsigned>(2), std::optional<unsigned>()})
        for (bool le : {true, false}) {
            Rw2File f = kitFile(param, le ? 0 : 8);
            f.width = 28;
            f.height = 20;
            f.samples = smoothSamples(28, 20, unsigned(n));
            f.littleEndian = le;
            f.offsets = le ? Rw2Offsets::Strips : Rw2Offsets::RawDataOffset;
            if (!le)
                f.rowsPerStrip = 0;
            f.top = 1;
            f.left = 2;
            f.wbRed = 500;
            f.wbGreen = 256;
            f.wbBlue = 400;
            f.orientation = le ? 1 : 6;
            seeds.emplace_back(QStringLiteral("kit-%1.rw2").arg(n++), writeRw2(f));
        }
    // One with an embedded JPEG for the preview road.
    CoreApp app;
    QImage small(24, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&out, "JPG"));
    Rw2File f = kitFile();
    f.width = 28;
    f.height = 20;
    f.samples = smoothSamples(28, 20, 99);
    f.jpeg = jpeg;
    seeds.emplace_back(QStringLiteral("kit-jpeg.rw2"), writeRw2(f));
    EXPECT_TRUE(writeSeeds(QStringLiteral(RW2_CORPUS_DIR), seeds));
}
