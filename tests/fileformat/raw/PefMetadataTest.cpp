// The Pentax reader's metadata: the sensor record from the directories and the maker note in
// both of its forms, the maker-note names, the lens numbers and the camera matrices.
#include "PefTestSupport.h"

#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/TestDevices.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace RawKit;
using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::TiffEntry;

namespace {

// The key a model gets when the note has no model id: zlib's CRC-32 over the bytes of the text,
// without a closing zero. Callers pass the trimmed text.
uint32_t crcOf(const QByteArray& text)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.constData()), uInt(text.size())));
}

std::vector<double> neutralOf(const PefFileStruct& p)
{
    return p.asShotNeutral;
}

// A HuffmanTable entry: the count word, 12 bytes, the code words, the lengths.
QByteArray huffmanBytes(unsigned w, const std::vector<unsigned>& codes, const std::vector<unsigned>& lengths)
{
    // With 13 codes the code words fill bytes 14 to 39 and the lengths bytes 40 to 52, 53 bytes in
    // all. One byte less cuts off the last length.
    Nurvo::Test::TiffBuilder b(true, 0);
    b.Put16(0, w);
    b.PutBytes(2, QByteArray(12, '\0'));
    int at = 14;
    // Writes at the old position and moves on by the two bytes of a code word.
    for (unsigned c : codes)
        b.Put16((at += 2) - 2, c);
    for (unsigned l : lengths)
        b.PutBytes(at++, QByteArray(1, char(l)));
    return b.Data().left(at);
}

} // namespace

TEST(PefMetadataTest, SensorRecordFromTheDirectories)
{
    struct Case
    {
        const char* name;
        const char* model; // null: the kit's
        std::optional<uint32_t> modelId;
        std::vector<unsigned> black;
        std::vector<unsigned> white;
        std::vector<int> cfa;
        // Margins and sizes at the end of each case are what the reader should report after
        // cropping the 96 x 64 file.
        uint32_t expectId; // 0: the CRC-32 of the model
        std::vector<uint16_t> expectBlack;
        std::vector<double> expectNeutral;
        QByteArray expectPattern;
        uint32_t top, left, width, height;
    };
    // The reader's pattern has 16 entries, the four codes of the 2 x 2 cell repeated four times.
    const QByteArray rggb = bytesOf({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2});
    const QByteArray grbg = bytesOf({1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1});
    const QByteArray gggr = bytesOf({1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1}); // code 3 is green
    // One or two black values spread the first over all three channels, and of four the first
    // three stay. The white point 100, 200, 300, 150 gives the neutral 200 / 100 = 2, 1 and 300 /
    // 150 = 2. Too few values or a zero divisor leave 1, 1, 1. Id 77430 takes 10 columns on the
    // left and 32 on the right, so 96 becomes 54.
    const Case cases[] = {
        {"unknown model", nullptr, {}, {}, {}, {0, 1, 1, 2}, 0, {}, {1, 1, 1}, rggb, 0, 0, 96, 64},
        {"model text key", "  PENTAX K10D ", {}, {}, {}, {0, 1, 1, 2}, 0, {}, {1, 1, 1}, rggb, 0, 0, 56, 56},
        {"model id over the key", nullptr, 76830, {300}, {}, {0, 1, 1, 2}, 76830, {300, 300, 300}, {1, 1, 1}, rggb, 0, 0, 56, 56},
        {"two black values", nullptr, {}, {300, 310}, {}, {1, 0, 2, 1}, 0, {300, 300, 300}, {1, 1, 1}, grbg, 0, 0, 96, 64},
        {"four black values", nullptr, {}, {300, 310, 320, 330}, {}, {1, 0, 3, 1}, 0, {300, 310, 320}, {1, 1, 1}, gggr, 0, 0, 96, 64},
        {"white point", nullptr, 77430, {}, {100, 200, 300, 150}, {0, 1, 1, 2}, 77430, {}, {2, 1, 2}, rggb, 0, 10, 54, 64},
        {"short white point", nullptr, {}, {}, {100, 200}, {0, 1, 1, 2}, 0, {}, {1, 1, 1}, rggb, 0, 0, 96, 64},
        {"zero divisor", nullptr, {}, {}, {100, 0, 300, 150}, {0, 1, 1, 2}, 0, {}, {1, 1, 1}, rggb, 0, 0, 96, 64},
        {"both crop corners", nullptr, 78370, {}, {}, {0, 1, 1, 2}, 78370, {}, {1, 1, 1}, rggb, 28, 58, 38, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PefFile f = randomPef(96, 64);
        // A null model keeps the writer's default text, which is the one the CRC below falls back
        // to.
        if (c.model)
            f.model = c.model;
        f.modelId = c.modelId;
        f.black = c.black;
        f.whitePoint = c.white;
        f.cfa = c.cfa;
        OpenedPef o(writePef(f));
        ASSERT_TRUE(o.read);
        const PefFileStruct& p = *o.pef;
        // The padded model text has to be trimmed before its key is taken; with the spaces left
        // in, the CRC would differ and the crop would not be found.
        const QByteArray model = QByteArray(c.model ? c.model : "PENTAX KIT-1").trimmed();
        EXPECT_EQ(p.modelId, c.expectId ? c.expectId : crcOf(model));
        EXPECT_EQ(p.blackLevels, c.expectBlack);
        EXPECT_EQ(neutralOf(p), c.expectNeutral);
        EXPECT_EQ(p.cfaPattern, c.expectPattern);
        EXPECT_EQ(p.topMargin, c.top);
        EXPECT_EQ(p.leftMargin, c.left);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // The largest 12-bit value, 2^12 - 1. It does not depend on the black levels or the white
        // point of the case.
        EXPECT_EQ(p.whiteLevel, 4095u);
        EXPECT_EQ(p.model, QString::fromLatin1(model));
        EXPECT_EQ(p.iso, 200u);
        EXPECT_EQ(p.mosaicType, 5u);
        EXPECT_EQ(p.stripRow, p.rowsPerStrip);
        // This is the stored height, even in the cases whose crop leaves fewer rows: strips are
        // counted over the whole sensor area and not over the crop.
        EXPECT_EQ(p.rowsPerStrip, 64u);
    }
}

TEST(PefMetadataTest, DepthsAndSizesTheRowsCannotServe)
{
    PefFile deep = randomPef();
    deep.bitsPerSample = 20;
    // The constructor already reads the file, so the error is thrown from there; errorOf turns it
    // into its text.
    EXPECT_EQ(Nurvo::Test::errorOf([&] { OpenedPef o(writePef(deep)); }), "Unsupported bit depth!");

    // Margins that leave nothing: no size, and no image summary.
    PefFile narrow = randomPef(176, 20);
    narrow.modelId = 77010; // 176 columns on the right
    OpenedPef o(writePef(narrow));
    // Reading still succeeds, so the caller has to look at the size itself; the width is 176 - 176
    // = 0 and does not wrap below zero.
    ASSERT_TRUE(o.read);
    EXPECT_EQ(o.pef->width, 0u);
    ImageInfoStruct info;
    // A marker: a refused summary has to leave the caller's structure as it was.
    info.width = 7;
    EXPECT_FALSE(o.pef->GetImageInfo(info));
    EXPECT_EQ(info.width, 7);
}

TEST(PefMetadataTest, StdContainerAndImageSummary)
{
    struct Case
    {
        unsigned orientation;
        QByteArray artist;
        int infoWidth, infoHeight;
    };
    // Orientation 8 exchanges the sides in the image summary only, 48 x 64, while the STD
    // container keeps the stored 64 x 48. A caller using both has to know which of them is already
    // turned.
    for (const Case& c : {Case{1, "Ann", 64, 48}, Case{8, "", 48, 64}}) {
        SCOPED_TRACE(c.orientation);
        PefFile f = randomPef();
        f.orientation = c.orientation;
        f.artist = c.artist;
        OpenedPef o(writePef(f));
        ASSERT_TRUE(o.read);
        PContainerNode root;
        o.pef->AddStdContainer(root);
        const PContainerNode std = root.FindContainer("STD");
        EXPECT_EQ(std.GetDataNode("Width").GetValue(0).toUInt(), 64u);
        EXPECT_EQ(std.GetDataNode("Height").GetValue(0).toUInt(), 48u);
        EXPECT_EQ(std.GetDataNode("Make").GetValue(0).toString(), "PENTAX Corporation");
        // An empty artist leaves the Author node empty, so no author with a blank name appears.
        EXPECT_EQ(std.GetDataNode("Author").IsEmpty(), c.artist.isEmpty());
        if (!c.artist.isEmpty()) {
            EXPECT_EQ(std.GetDataNode("Author").GetValue(0).toString(), "Ann");
        }
        ImageInfoStruct info;
        ASSERT_TRUE(o.pef->GetImageInfo(info));
        EXPECT_EQ(info.width, c.infoWidth);
        EXPECT_EQ(info.height, c.infoHeight);
        EXPECT_EQ(info.bitsPerSample, 12);
        // One channel, since the summary describes the mosaic as stored and not the developed
        // colour picture.
        EXPECT_EQ(info.channels, 1);
    }
}

// Both header forms in both byte orders, inside files of either order: the offset base of each
// form, the note's own order, and the file's order in force again after it (the preview
// directory behind the EXIF directory is found).
TEST(PefMetadataTest, MakerNoteFormsAndByteOrders)
{
    for (PentaxNote form : {PentaxNote::Aoc, PentaxNote::Pentax})
        for (bool fileLe : {true, false})
            for (bool noteLe : {true, false}) {
                // The trace prints the form and the two orders as digits, which tells the eight
                // combinations apart.
                SCOPED_TRACE(testing::Message() << int(form) << fileLe << noteLe);
                PefFile f = randomPef();
                f.note = form;
                f.littleEndian = fileLe;
                f.noteLittleEndian = noteLe;
                f.modelId = 76450;
                // Four different values show a wrong order of bytes or of entries: 501 is 0x01F5
                // and would read as 0xF501, 62721, with its bytes swapped.
                f.black = {501, 502, 503, 504};
                f.whitePoint = {300, 200, 100, 400};
                // The bytes need not decode; only the entry that points at them is looked for
                // below.
                f.jpeg1 = QByteArray("\xFF\xD8 not really", 13);
                OpenedPef o(writePef(f));
                ASSERT_TRUE(o.read);
                EXPECT_EQ(o.pef->modelId, 76450u);
                EXPECT_EQ(o.pef->blackLevels, (std::vector<uint16_t>{501, 502, 503}));
                // Red is the first value over the second, 300 / 200, and blue the fourth over the
                // third, 400 / 100. Each colour is divided by a green of its own.
                EXPECT_FLOAT_EQ(o.pef->whiteBalance[0], 1.5f);
                EXPECT_FLOAT_EQ(o.pef->whiteBalance[2], 4.0f);
                // The TIFF marks II and MM. The note may switch the order while it is read, but
                // what remains has to be the file's order, on which later reads depend.
                EXPECT_EQ(o.pef->ByteOrder(), fileLe ? 0x4949 : 0x4D4D);
                EXPECT_FALSE(o.root.FindContainer("/TMP/IFD1").GetDataNode("JPEGInterchangeFormatArray").IsEmpty());
                EXPECT_EQ(o.pef->huffmanSymbols, std::vector<unsigned char>(kPentaxSymbols, kPentaxSymbols + 13));
                EXPECT_EQ(o.pef->huffmanCodeCounts, std::vector<unsigned char>(kPentaxCounts, kPentaxCounts + 16));
                // The table goes into the reader's symbols and counts, so its raw entry is not
                // kept among the note's values.
                EXPECT_TRUE(o.root.FindContainer("/TMP/MakerNote").GetDataNode("HuffmanTable").IsEmpty());
            }
}

// Damage inside the note ends its reading at the damaged entry; what came before stays.
TEST(PefMetadataTest, MakerNoteEntriesAndHuffmanTables)
{
    // The second and third codes are out of order on purpose: sorted by code, 0x0000, 0x2000 and
    // 0x4000 belong to symbols 0, 2 and 1. The remaining codes start at 0x7800 and rise with their
    // index.
    std::vector<unsigned> codes13 = {0x0000, 0x4000, 0x2000};
    for (unsigned i = 3; i < 13; ++i)
        codes13.push_back(0x6000 + i * 0x0800);
    const std::vector<unsigned> fours(13, 4);
    // Code lengths run from 1 to 16, so 0 and 17 lie just outside on either side. Each is put into
    // an otherwise good table, at a place where good entries have come before it.
    std::vector<unsigned> zeroLength = fours, longLength = fours;
    zeroLength[5] = 0;
    longLength[7] = 17;
    struct Case
    {
        const char* name;
        QByteArray table;
        // Added to the number of entries the note claims, so the reader is told of far more
        // entries than are stored.
        unsigned countExtra;
        std::vector<unsigned char> symbols; // first three, or all when shorter
        std::vector<unsigned char> counts;
        bool laterEntry; // the entry behind the table is stored
    };
    std::vector<unsigned char> thirteenFours(16, 0);
    // Slot n - 1 counts the codes of length n, so thirteen codes of length 4 go into slot 3.
    thirteenFours[3] = 13;
    // A count word of 1 goes with 13 codes. A word of 4 goes with none, which is a valid empty
    // table: the counts are sixteen zeros and reading goes on. In the three damaged tables symbols
    // and counts stay empty altogether and the entries behind them are not read. An excessive
    // entry count spoils nothing already read.
    const Case cases[] = {
        {"w = 1", huffmanBytes(1, codes13, fours), 0, {0, 2, 1}, thirteenFours, true},
        {"w = 4", huffmanBytes(4, {}, {}), 0, {}, std::vector<unsigned char>(16, 0), true},
        {"52 bytes", huffmanBytes(1, codes13, fours).left(52), 0, {}, {}, false},
        {"length 0", huffmanBytes(1, codes13, zeroLength), 0, {}, {}, false},
        {"length 17", huffmanBytes(1, codes13, longLength), 0, {}, {}, false},
        {"count beyond", huffmanBytes(1, codes13, fours), 0xF000, {0, 2, 1}, thirteenFours, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PefFile f = randomPef();
        f.modelId = 76830;
        f.huffmanTable = c.table;
        f.noteCountExtra = c.countExtra;
        // PictureMode twice and AFPointsInFocus twice: the later entry of each stays.
        f.extraNote = {{0x000B, 3, 1, 1}, {0x0033, 3, 1, 2}, {0x003C, 3, 1, 3}, {0x000F, 3, 1, 4}, {0x000A, 3, 1, 9}};
        OpenedPef o(writePef(f));
        ASSERT_TRUE(o.read);
        const PContainerNode note = o.root.FindContainer("/TMP/MakerNote");
        // The model id holds in the damaged cases too, because it is read before the table.
        EXPECT_EQ(o.pef->modelId, 76830u);
        // The minimum keeps the end iterator inside the vector when the table was refused and
        // there are no symbols.
        std::vector<unsigned char> first(o.pef->huffmanSymbols.begin(),
                                         o.pef->huffmanSymbols.begin()
                                             + std::min<std::ptrdiff_t>(3, std::ptrdiff_t(o.pef->huffmanSymbols.size())));
        EXPECT_EQ(first, c.symbols);
        EXPECT_EQ(o.pef->huffmanCodeCounts, c.counts);
        EXPECT_EQ(!note.GetDataNode("PictureMode").IsEmpty(), c.laterEntry);
        if (c.laterEntry) {
            // Two tags share each of these names. The values kept are those of tags 0x0033 and
            // 0x000F, which follow 0x000B and 0x003C in the list.
            EXPECT_EQ(note.GetDataNode("PictureMode").GetValue(0).toUInt(), 2u);
            EXPECT_EQ(note.GetDataNode("AFPointsInFocus").GetValue(0).toUInt(), 4u);
            EXPECT_EQ(note.GetDataNode("Unknown (10)").GetValue(0).toUInt(), 9u);
        }
        // A note that breaks off early must not leave the reader in a different byte order either.
        EXPECT_EQ(o.pef->ByteOrder(), 0x4949);
    }
}

TEST(PefMetadataTest, MakerNoteNames)
{
    PefFile f = randomPef();
    OpenedPef o(writePef(f));
    // Tags without a name show their number in decimal, so 0x021E becomes 542. The -1 stands for a
    // node that gets no Id at all, which is named PentaxVersion.
    const std::pair<int, QByteArray> cases[] = {
        {0x0220, "HuffmanTable"},   {0x0005, "ModelID"},        {0x0E00, "PrintIM"},       {0x0033, "PictureMode"},
        {0x000A, "Unknown (10)"},   {0x0011, "Unknown (17)"},   {0x0036, "Unknown (54)"},  {0x0202, "Unknown (514)"},
        {0x021E, "Unknown (542)"},  {0x0400, "Unknown (1024)"}, {0x0E01, "Unknown (3585)"}, {-1, "PentaxVersion"},
    };
    for (const auto& [tag, name] : cases) {
        PDataNode node;
        if (tag >= 0)
            node.SetAttribute("Id", tag);
        node.SetAttribute("Type", 3);
        node.AddValue(7);
        o.pef->SetMakerNoteDescription(node);
        EXPECT_EQ(node->name, name) << tag;
        // Naming a node neither adds nor removes attributes: Id and Type remain, or Type alone
        // where no Id was set.
        EXPECT_EQ(node->attributes.size(), tag >= 0 ? 2 : 1);
        EXPECT_EQ(node.GetValue(0).toInt(), 7);
    }
}

TEST(PefMetadataTest, LensNumbers)
{
    // The expected list holds the shortest and longest focal length, then the aperture at each;
    // for these prime lenses the halves repeat. A pair without an entry, such as 3 and 0x12, gives
    // an empty list, and so does an empty value. A lone byte 7 counts as 7 followed by 0.
    const std::pair<QByteArray, QList<float>> cases[] = {
        {QByteArray("\x03\x11", 2), {85, 85, 2.8f, 2.8f}},
        {QByteArray("\x03\x12", 2), {}},
        {QByteArray("\x07\x00", 2), {21, 21, 3.2f, 3.2f}},
        {QByteArray("\x07", 1), {21, 21, 3.2f, 3.2f}},
        {QByteArray("\x08\xD3\x00\x00", 4), {560, 560, 5.6f, 5.6f}},
        {QByteArray("\x16\x05", 2), {18, 18, 8, 8}},
        {QByteArray(), {}},
    };
    for (const auto& [bytes, expected] : cases) {
        // The lens bytes in hexadecimal name the case, since they have no readable text of their
        // own.
        SCOPED_TRACE(bytes.toHex().toStdString());
        PefFile f = randomPef();
        f.lensType = bytes;
        OpenedPef o(writePef(f));
        ASSERT_TRUE(o.read);
        EXPECT_EQ(o.pef->lensInfo, expected);
    }
}

TEST(PefMetadataTest, CameraMatrices)
{
    const CameraSensor::Matrix k76450_1 = {{1.6492, -0.6223, -0.0529}, {-0.7365, 1.526, 0.2233}, {-0.0724, 0.091, 0.8478}};
    const CameraSensor::Matrix k76450_2 = {{1.0371, -0.2333, -0.1206}, {-0.8688, 1.6231, 0.2602}, {-0.123, 0.1116, 1.1282}};
    const CameraSensor::Matrix k78380_1 = {{0.9398, -0.4463, -0.0076}, {-0.4084, 1.1671, 0.2749}, {-0.0458, 0.1022, 0.6596}};
    const CameraSensor::Matrix k78380_2 = {{0.8617, -0.3228, -0.1034}, {-0.4674, 1.2821, 0.2044}, {-0.0803, 0.1577, 0.5728}};
    // Used for both illuminants when a key has no pair of its own.
    const CameraSensor::Matrix fallback = {{1.9627, -0.6108, -0.3414}, {-0.9788, 1.9161, 0.0335}, {0.0287, -0.1407, 1.3492}};
    struct Case
    {
        uint32_t key;
        // References spare copying the matrices, which are declared before the table and so
        // outlive it.
        const CameraSensor::Matrix& m1;
        const CameraSensor::Matrix& m2;
    };
    // The two hexadecimal keys have to lead to the same pairs as the ids 76450 and 78380, so a
    // camera gets its matrices by either kind of key. Keys 0 and 76180 end at the fallback.
    const Case cases[] = {
        {76450, k76450_1, k76450_2}, {0x4680EE37, k76450_1, k76450_2}, {78380, k78380_1, k78380_2},
        {0x5D8C0AFA, k78380_1, k78380_2}, {0, fallback, fallback}, {76180, fallback, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new reader for each key, so matrices set for the previous key cannot pass for the
        // result of this one.
        OpenedPef o(writePef(randomPef()));
        // The key is replaced after reading, so the choice rests on it alone and no file has to be
        // written for each camera.
        o.pef->modelId = c.key;
        o.pef->SetMatrix();
        EXPECT_EQ(o.pef->colorMatrix1.Height(), 3);
        EXPECT_EQ(o.pef->colorMatrix1.Width(), 3);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) {
                EXPECT_DOUBLE_EQ(o.pef->colorMatrix1(r, k), c.m1(r, k));
                EXPECT_DOUBLE_EQ(o.pef->colorMatrix2(r, k), c.m2(r, k));
            }
    }
}
