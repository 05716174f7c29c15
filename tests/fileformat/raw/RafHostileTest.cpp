#include "fileformat/raw/raf/FileFormatRaf.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/codecs/FujiEncoder.h"
#include "kit/RafWriter.h"

#include "RawFormatTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {

RafSpec bayerSpec(RafCoding coding)
{
    RafSpec spec;
    RafFrame& f = spec.frame;
    f.rawWidth = 48;
    f.rawHeight = 36;
    f.coding = coding;
    f.blockSize = 20;
    f.tiff = false;
    for (uint32_t i = 0; i < f.rawWidth * f.rawHeight; ++i)
        f.samples.push_back(uint16_t(400 + i % 11));
    spec.records = {fullSizeRecord(36, 48), layoutRecord(QByteArray(1, '\x08')), levelsRecord(300, 400, 300, 500)};
    return spec;
}

QByteArray patched(QByteArray file, int at, uint32_t v)
{
    file.replace(at, 4, be32(v));
    return file;
}

TEST(RafHostileTest, DamagedFilesFailCleanlyOrLoadInPart)
{
    CoreApp app;
    const QByteArray plain = rafFile(bayerSpec(RafCoding::Plain16));
    const QByteArray packed = rafFile(bayerSpec(RafCoding::Packed14R));
    const RafSpec compressedSpec = bayerSpec(RafCoding::Compressed);
    const QByteArray compressed = rafFile(compressedSpec);
    const uint32_t jpegAt = 160;
    const auto be = [](const QByteArray& f, int at) {
        return uint32_t((uchar(f[at]) << 24) | (uchar(f[at + 1]) << 16) | (uchar(f[at + 2]) << 8) | uchar(f[at + 3]));
    };
    const uint32_t dirAt = be(plain, 92), cfaAt = be(plain, 100);
    const uint32_t compressedAt = be(compressed, 100);

    // A compressed header of the given sizes in place of the real one.
    const auto withHeader = [&](int rawWidth, int blockSize, int blocks, int height) {
        QByteArray f = compressed.left(int(compressedAt));
        f += Nurvo::Test::Fuji::header(14, height, rawWidth + 4, rawWidth, blockSize, blocks);
        f += QByteArray(64, '\x11');
        return f;
    };
    const auto bytesOf = [](const RafRecord& r) { return be16(r.tag) + be16(unsigned(r.data.size())) + r.data; };
    const QByteArray fullSize = bytesOf(fullSizeRecord(36, 48));
    // A record directory of the given records in place of the real one.
    const auto withRecords = [&](const QByteArray& records, uint32_t count) {
        QByteArray f = plain;
        const QByteArray dir = be32(count) + records;
        f.replace(int(dirAt), dir.size(), dir);
        return f;
    };

    struct Case
    {
        const char* name;
        QByteArray file;
        bool loads; // a partial image is the sound answer
    };
    const Case cases[] = {
        {"cut in the header", plain.left(100), false},
        {"the header alone", plain.left(128), false},
        {"cut in the second frame's header fields", plain.left(130), false},
        {"cut in the preview", plain.left(int(jpegAt) + 200), false},
        {"cut in the records", plain.left(int(dirAt) + 10), false},
        {"cut in the raw block", plain.left(int(cfaAt) + 500), true},
        {"cut in the packed raw block", packed.left(packed.size() - 700), true},
        {"cut in the compressed raw block", compressed.left(compressed.size() - 100), true},
        {"the preview offset beyond the file", patched(plain, 84, 1u << 30), false},
        // Without records the raw size is the default 64 x 64, which the data's length marks as
        // compressed: the compressed header is not there.
        {"the record directory beyond the file", patched(plain, 92, 1u << 30), false},
        {"the raw block beyond the file", patched(plain, 100, 1u << 30), false},
        {"a second raw block beyond the file", patched(plain, 128, 0xFFFFFFF0u), false},
        {"a raw length of 0: compressed, with no header", patched(plain, 104, 0), false},
        {"a compressed header of huge blocks", withHeader(60000, 65000, 1, 6000), false},
        {"a compressed header of 255 blocks", withHeader(48, 256, 255, 36), false},
        // The blocks hold no row of the claimed height: nothing to show.
        {"a compressed header of a huge height", withHeader(48, 256, 1, 65535), false},
        {"a raw size past the pixel limit", withRecords(bytesOf(fullSizeRecord(65535, 65535)), 1), false},
        {"a record claiming more bytes than the directory holds",
         withRecords(fullSize + be16(0x0131) + be16(65535) + QByteArray("\x01\x02", 2), 3), true},
        {"a record count beyond the records", withRecords(fullSize, 200), true},
    };
    // Each in a measured child, the developed plane kept as well: 1 a wrong outcome, 2 too much
    // memory, 100 and more a signal.
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(inChild<FileFormatRaf>(tc.file, "raf", tc.loads, QString(), 1), 0);
        // Every refusal says why; the user sees the text.
        if (!tc.loads) {
            EXPECT_FALSE(loadAll<FileFormatRaf>(tc.file, "raf", 1).error.isEmpty());
        }
    }
}

// Damaged copies of kit files of every coding, and of a two-frame file, never open as a good
// picture: refused with a text, or the rows read with the damaged-file warning.
TEST(RafHostileTest, DamagedCopiesAreRefusedOrWarned)
{
    CoreApp app;
    const auto be = [](const QByteArray& f, int at) {
        return int((uchar(f[at]) << 24) | (uchar(f[at + 1]) << 16) | (uchar(f[at + 2]) << 8) | uchar(f[at + 3]));
    };
    for (RafCoding coding : {RafCoding::Plain16, RafCoding::Packed14R, RafCoding::Compressed}) {
        SCOPED_TRACE(int(coding));
        const QByteArray whole = rafFile(bayerSpec(coding));
        // The raw block comes last.
        std::vector<DamagedCopy> copies = damagedCopies(whole, be(whole, 100), whole.size());
        copies.push_back({"the raw block beyond the end", patched(whole, 100, 0x7FFFFFF0u)});
        expectDamagedCopiesHonest<FileFormatRaf>("raf", whole, copies);
    }
    RafSpec two = bayerSpec(RafCoding::Plain16);
    two.secondFrame = two.frame;
    for (auto& s : two.secondFrame->samples)
        s = uint16_t(s + 700);
    const QByteArray whole = rafFile(two);
    // The second frame's block follows the first.
    std::vector<DamagedCopy> copies = damagedCopies(whole, be(whole, 100), whole.size());
    copies.push_back({"the first frame beyond the end", patched(whole, 100, 0x7FFFFFF0u)});
    copies.push_back({"the second frame beyond the end", patched(whole, 128, 0x7FFFFFF0u)});
    expectDamagedCopiesHonest<FileFormatRaf>("raf", whole, copies);
}

} // namespace
