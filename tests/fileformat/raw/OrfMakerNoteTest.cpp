// The Olympus maker note: both header forms, its byte order and offsets, the sub-directories,
// broken notes, the entry names and the lens table.
#include "OrfTestSupport.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace OrfTest;
using namespace RawKit;
using Nurvo::Document::FileFormat::PDataNode;
using RawKit::OrfDetail::Bytes;
using RawKit::OrfDetail::Entry;

namespace {
namespace OrfMakerNoteTestFile {

// The struct and its buffer die on return, while the node lives on. Node handles share their
// target: describe takes its argument by value, yet the name it sets is read from the node
// returned here.
PDataNode named(void (OrfFileStruct::*describe)(PDataNode), unsigned tag)
{
    // The length is explicit because the literal holds zero bytes; without it the array would end
    // after "II*". The header points at offset 8, the end of the data, so only construction and
    // naming work on it, not a metadata read.
    QByteArray data("II*\0\x08\0\0\0", 8);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    OrfFileStruct orf(&buffer);
    PDataNode node;
    node.SetAttribute("Id", tag);
    (orf.*describe)(node);
    return node;
}

// A number has a meaning only within its directory: 0x0100 is a thumbnail in the main note,
// WB_RBLevels under image processing, WB_RBLevelsUsed under raw info and unknown under focus info.
// Hence each case carries the describing method as well as the tag.
TEST(OrfMakerNoteTest, EntryNames)
{
    struct Case
    {
        void (OrfFileStruct::*describe)(PDataNode);
        unsigned tag;
        const char* name;
    };
    // Unknown tags are named in decimal though the table writes them in hex: 0x020A gives "Unknown
    // (522)", 0x1016 gives "Unknown (4118)". Two tags may share a name, as 0x0404 and 0x101A do;
    // DirectoriesAndBrokenNotes relies on that pair.
    const Case cases[] = {
        {&OrfFileStruct::SetMakerNoteDescription, 0x0000, "MakerNoteVersion"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x0100, "ThumbnailImage"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x0404, "SerialNumber"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x101A, "SerialNumber"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x1012, "BlackLevel"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x102C, "ValidBits"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x0088, "PreviewImageStart"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x1036, "PreviewImageStart"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x2100, "Olympus2100IFD"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x5000, "UnknownInfoIFD"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x0002, "Unknown (2)"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x020A, "Unknown (522)"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x1016, "Unknown (4118)"},
        {&OrfFileStruct::SetMakerNoteDescription, 0x1032, "Unknown (4146)"},
        {&OrfFileStruct::SetMakerNoteDescription, 0xFFFF, "Unknown (65535)"},
        {&OrfFileStruct::SetEquipmentDescription, 0x0201, "LensType"},
        {&OrfFileStruct::SetEquipmentDescription, 0x0209, "Unknown (521)"},
        {&OrfFileStruct::SetCameraSettingsDescription, 0x0306, "Unknown (774)"},
        {&OrfFileStruct::SetRawDevelopmentDescription, 0x010D, "Unknown (269)"},
        {&OrfFileStruct::SetRawDevelopment2Description, 0x0000, "RawDevVersion"},
        {&OrfFileStruct::SetImageProcessingDescription, 0x0100, "WB_RBLevels"},
        {&OrfFileStruct::SetImageProcessingDescription, 0x0101, "Unknown (257)"},
        {&OrfFileStruct::SetImageProcessingDescription, 0x0611, "ValidBits"},
        {&OrfFileStruct::SetImageProcessingDescription, 0x0600, "BlackLevel2"},
        {&OrfFileStruct::SetImageProcessingDescription, 0x0200, "ColorMatrix"},
        {&OrfFileStruct::SetFocusInfoDescription, 0x0100, "Unknown (256)"},
        {&OrfFileStruct::SetRawInfoDescription, 0x0100, "WB_RBLevelsUsed"},
        {&OrfFileStruct::SetRawInfoDescription, 0x0101, "Unknown (257)"},
        {&OrfFileStruct::SetRawInfoDescription, 0x0611, "ValidPixelDepth"},
        {&OrfFileStruct::SetRawInfoDescription, 0x0600, "BlackLevel2"},
        {&OrfFileStruct::SetRawInfoDescription, 0x0200, "ColorMatrix2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(named(c.describe, c.tag)->name, QByteArray(c.name)) << std::hex << c.tag;
    // Without an "Id" the number counts as 0.
    PDataNode bare;
    // Built again here because named() sets an "Id" on its node, which this check must not have.
    QByteArray data("II*\0\x08\0\0\0", 8);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    OrfFileStruct(&buffer).SetMakerNoteDescription(bare);
    EXPECT_EQ(bare->name, "MakerNoteVersion");
}

// All three numbers select the lens: make 0, model 1 gives three different lenses for sub 0, 1 and
// 10, and none for sub 2.
TEST(OrfMakerNoteTest, LensTable)
{
    struct Case
    {
        unsigned char make, model, sub;
        // Focal length range, then the aperture at each end; a prime lens repeats its values.
        // Empty means the lens is not known. The floats are compared exactly, so write them as
        // float literals.
        QList<float> expected;
    };
    const Case cases[] = {
        {0, 5, 0, {14, 54, 2.8f, 3.5f}},
        {0, 1, 0, {50, 50, 2.0f, 2.0f}},
        {0, 1, 1, {40, 150, 3.5f, 4.5f}},
        {0, 1, 10, {14, 42, 3.5f, 5.6f}},
        {1, 1, 0, {18, 50, 3.5f, 5.6f}},
        {2, 3, 1, {14, 50, 3.8f, 5.6f}},
        {2, 1, 1, {}},
        {3, 1, 0, {14, 50, 2.8f, 3.5f}},
        {3, 2, 0, {25, 25, 1.4f, 1.4f}},
        {3, 3, 0, {}},
        {2, 11, 10, {12.5f, 12.5f, 12.0f, 12.0f}},
        {0, 17, 10, {}},
        {0, 4, 0, {}},
        {0, 16, 0, {}},
        {0, 21, 0, {}},
        {0, 25, 0, {}},
        {0, 29, 0, {}},
        {0, 0, 0, {}},
        {0, 1, 2, {}},
        {4, 1, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrfFileStruct::GetLensType(c.make, c.model, c.sub), c.expected)
            << int(c.make) << " " << int(c.model) << " " << int(c.sub);
}

// The JPEG bytes serve as an opaque payload: the test compares them unchanged and does not decode
// them.
QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // A device has no file suffix to take the format from, so it is named.
    image.save(&buffer, "JPG");
    return out;
}

// In the first two cases the note's byte order differs from the file's, so the reader has to
// switch at the note and switch back for the entries behind it.
TEST(OrfMakerNoteTest, BothFormsAndTheirByteOrders)
{
    struct Case
    {
        const char* what;
        OrfCoding coding;
        bool bigEndian;
        bool noteBigEndian;
        bool shortNote;
        // Expected longMakerNote. A long header alone does not set it: the last case has one on
        // 12-bit data and still expects false.
        bool longKept;
    };
    const Case cases[] = {
        {"MM long note in an II file", OrfCoding::OlympusHuffman, false, true, false, true},
        {"II long note in an MM file", OrfCoding::OlympusHuffman, true, false, false, true},
        {"short note, absolute offsets", OrfCoding::Plain16, false, false, true, false},
        {"short note, MM", OrfCoding::Plain16, true, false, true, false},
        {"long note on 12-bit data", OrfCoding::Raw12Bit, false, false, false, false},
    };
    const QByteArray thumbnail = jpegOf(48, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrfKitFile s = randomKitFile(c.coding, 16, 8, 11);
        s.bigEndian = c.bigEndian;
        s.noteBigEndian = c.noteBigEndian;
        s.shortNote = c.shortNote;
        s.thumbnail = thumbnail;
        // The explicit length keeps the leading zero byte. Make comes from byte 0, model from byte
        // 2 and sub from byte 3, so this is lens 0, 5, 0 of LensTable; the 7 in byte 1 must not
        // influence the result.
        s.lensType = QByteArray("\0\7\5", 3); // three bytes: byte 3 reads as 0
        Opened o(orfFile(s));
        ASSERT_TRUE(o.read);
        const PContainerNode note = o.root.FindContainer("/TMP/MakerNote");
        // Equal bytes show that both the offset and the length were resolved properly for this
        // form of the note.
        EXPECT_EQ(note.GetDataNode("ThumbnailImage").GetValue(0).toByteArray(), thumbnail);
        EXPECT_EQ(note.GetDataNode("MakerNoteVersion").GetValue(0).toByteArray(), "0100");
        const PContainerNode processing = note.GetSubContainer("ImageProcessingTags");
        // 384 is 0x0180; read as 16 bits in the wrong byte order it would be 0x8001, or 32769.
        EXPECT_EQ(processing.GetDataNode("WB_RBLevels").GetValue(1).toUInt(), 384u);
        // The value keeps its terminating zero, so eight bytes are expected for seven characters.
        EXPECT_EQ(note.GetSubContainer("EquipmentTags").GetDataNode("SerialNumber").GetValue(0).toByteArray(),
                  QByteArray("KIT0001\0", 8));
        for (const char* sub : {"EquipmentTags", "CameraSettingsTags", "RawDevelopmentTags", "RawDevelopment2Tags",
                                "ImageProcessingTags", "FocusInfoTags", "RawInfoTags"})
            EXPECT_FALSE(note.GetSubContainer(sub).IsEmpty()) << sub;
        // The pointers themselves leave no node.
        EXPECT_TRUE(note.GetDataNode("EquipmentIFD").IsEmpty());
        // The EXIF entry after the note, in the file's order again.
        EXPECT_EQ(o.orf->cfaPattern, RawKit::patternOf(RawKit::Layout::BayerRGGB));
        EXPECT_EQ(o.orf->longMakerNote, c.longKept);
        EXPECT_EQ(o.orf->lensInfo, (QList<float>{14, 54, 2.8f, 3.5f}));
        // This test sets no levels, so 64 is the kit file's own default.
        EXPECT_EQ(o.orf->blackLevels, (std::vector<uint16_t>{64, 64, 64}));
    }
}

// Notes written by hand into a small TIFF: the header, then the note at offset 8.
struct Note
{
    QByteArray file;
    // One position in `file` per main entry, in entry order: where its 4-byte value or offset
    // field lies, so that it can be patched later.
    std::vector<int> mainFields;
};

// Each pair in `subs` names a main entry by index and gives the directory it shall point to. Main
// entries start at offset 16: 8 bytes of TIFF header and 8 of the short note header.
Note noteOf(const std::vector<Entry>& main, const std::vector<std::pair<int, std::vector<Entry>>>& subs)
{
    const Bytes b(false);
    Note n;
    n.file = QByteArray("II*\0", 4) + b.u32(0) + QByteArray("OLYMP\0\1\0", 8);
    n.mainFields = b.directory(n.file, main, false, 0);
    for (const auto& [index, entries] : subs) {
        // Taken before the append, since the directory's start is the file's size at this moment.
        // The pointer is then patched as an offset from the start of the file, as the short form
        // requires.
        const int at = n.file.size();
        b.directory(n.file, entries, false, 0);
        b.patch32(n.file, n.mainFields[std::size_t(index)], uint32_t(at));
    }
    return n;
}

// ReadMakerNote is called directly, as these files have no main TIFF directory that would lead to
// the note. What was read before a broken entry must remain, and the stream must be left as it was
// found.
TEST(OrfMakerNoteTest, DirectoriesAndBrokenNotes)
{
    const Bytes b(false);
    struct Case
    {
        const char* what;
        Note note;
        std::vector<QByteArray> nodes; // names in "/TMP/MakerNote", in order
        std::vector<QByteArray> containers;
        bool tmp; // "TMP" created
    };
    // In the type 14 case, entry 0x0203 is sound but must not appear, because reading stops before
    // it. With two serial numbers a single node remains, at the later one's place. An empty
    // sub-directory leaves no container.
    const Case cases[] = {
        {"no entries", noteOf({}, {}), {}, {}, false},
        {"a sub-directory of no entries", noteOf({b.shorts(0x0002, {1}), {0x2010, 13, 1, b.u32(0)}}, {{1, {}}}),
         {"Unknown (2)"}, {}, true},
        {"two serial numbers, the later wins",
         noteOf({Bytes::ascii(0x0404, "A1"), b.shorts(0x0002, {1}), Bytes::ascii(0x101A, "B2")}, {}),
         {"Unknown (2)", "SerialNumber"}, {}, true},
        {"a type above 13 ends the note", noteOf({b.shorts(0x0002, {1}), {0x0201, 14, 1, b.u32(0)}, b.shorts(0x0203, {1})}, {}),
         {"Unknown (2)"}, {}, true},
        // A sub-directory pointing back at the main directory is read once, as a sub-directory.
        {"a sub-directory pointing into the note", noteOf({b.shorts(0x0002, {1}), {0x2020, 13, 1, b.u32(16)}}, {}),
         {"Unknown (2)"}, {"CameraSettingsTags"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because QBuffer needs an array it may modify and the cases are const.
        QByteArray data = c.note.file;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        OrfFileStruct orf(&buffer);
        // An odd position that no directory starts at, so finding it again below shows that the
        // read restored it.
        orf.Seek(3);
        PContainerNode root;
        orf.ReadMakerNote(root, 8, 0, nullptr);
        EXPECT_EQ(orf.Position(), 3);
        EXPECT_EQ(orf.ByteOrder(), 0x4949);
        EXPECT_EQ(root.GetSubContainer("TMP").IsEmpty(), !c.tmp);
        // With no entries this path does not exist; the loops below count on the result still
        // giving empty lists.
        const PContainerNode note = root.FindContainer("/TMP/MakerNote");
        std::vector<QByteArray> names;
        for (const PDataNode& node : note->dataNodes)
            names.push_back(node->name);
        // Comparing whole lists also catches surplus, repeated or reordered nodes.
        EXPECT_EQ(names, c.nodes);
        std::vector<QByteArray> containers;
        for (const PContainerNode& sub : note->containers)
            containers.push_back(sub->name);
        EXPECT_EQ(containers, c.containers);
    }
    // The later serial number's value.
    QByteArray data = cases[2].note.file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    OrfFileStruct orf(&buffer);
    PContainerNode root;
    orf.ReadMakerNote(root, 8, 0, nullptr);
    // cases[2] is picked by position, so a case inserted before it would break this check. The
    // third byte is the string's terminating zero.
    EXPECT_EQ(root.FindContainer("/TMP/MakerNote").GetDataNode("SerialNumber").GetValue(0).toByteArray(), QByteArray("B2\0", 3));
}

}  // namespace OrfMakerNoteTestFile
} // namespace
