// The private layer directory behind tag 51071: one "NURVO" container per image directory that
// points to it, one sub-container per directory of its chain.

#include "fileformat/tags/TagsFileStruct.h"

#include "TagsTestSupport.h"
#include "TiffBuilder.h"

#include <QBuffer>
#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::ContainerPaths;
using Nurvo::Test::DataNodeNames;
using Nurvo::Test::TiffBuilder;

namespace {
namespace PrivateIFDTestFile {

// Opens the private directory reader, and names one private tag of its own as a subclass may.
class LayerReader : public TagsFileStruct
{
public:
    using TagsFileStruct::TagsFileStruct;
    using TagsFileStruct::ReadNurvoIFD;
    // The base class names the node first, so the name set here wins. The node is handed over as a
    // pointer, and the change shows in the tree that the reader returns.
    void SetDescription(PDataNode node) override
    {
        TagsFileStruct::SetDescription(node);
        if (node.GetAttribute("Id").toUInt() == 61500)
            node->name = "SubclassName";
    }
};

TEST(PrivateIFDTest, ReadsTheLayerDirectoryChain)
{
    struct Case
    {
        const char* what;
        // A function instead of finished bytes, because each case is built twice, once per byte
        // order.
        std::function<void(TiffBuilder&)> fill;
        QStringList paths;
        // data node names of the containers that hold them, by path
        std::vector<std::pair<QByteArray, QStringList>> names;
    };
    // Directory takes its own offset, entries of tag, type, count and value, and the offset of the
    // next directory, 0 for none.
    const std::vector<Case> cases = {
        {"a chain of three",
         [](TiffBuilder& b) {
             // Tag 51071 leads to offset 100, from where the next offsets give 150 and 200.
             // ImageLength stands behind the pointer, so reading must return to the image
             // directory after the chain.
             b.Directory(8, {{256, 3, 1, 4}, {51071, 4, 1, 100}, {257, 3, 1, 2}}, 0);
             b.Directory(100, {{61442, 2, 4, 0x00414243}, {61450, 3, 1, 255}}, 150);
             b.Directory(150, {{61443, 4, 1, 7}}, 200);
             b.Directory(200, {{61472, 3, 1, 1}, {61482, 3, 1, 300}}, 0);
         },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO", "/TMP/IFD0/NURVO/SubIFD0", "/TMP/IFD0/NURVO/SubIFD1",
          "/TMP/IFD0/NURVO/SubIFD2"},
         {{"/TMP/IFD0", {"ImageWidth", "ImageLength"}},
          {"/TMP/IFD0/NURVO/SubIFD0", {"LayerName", "LayerOpacity"}},
          {"/TMP/IFD0/NURVO/SubIFD1", {"LayerID"}},
          {"/TMP/IFD0/NURVO/SubIFD2", {"ArtisticBackType", "ArtisticTextureBump"}}}},
        {"an empty directory in the middle takes no number",
         [](TiffBuilder& b) {
             b.Directory(8, {{51071, 4, 1, 100}}, 0);
             b.Directory(100, {{61441, 2, 4, 0x00616263}}, 150);
             // Without entries this directory yields no container, but its next offset is still
             // followed, and the one at 200 becomes SubIFD1.
             b.Directory(150, {}, 200);
             b.Directory(200, {{61453, 3, 1, 1}}, 0);
         },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO", "/TMP/IFD0/NURVO/SubIFD0", "/TMP/IFD0/NURVO/SubIFD1"},
         {{"/TMP/IFD0/NURVO/SubIFD0", {"Description"}}, {"/TMP/IFD0/NURVO/SubIFD1", {"LayerSelected"}}}},
        {"tags outside the layer table take the general names, type 13 is not followed",
         [](TiffBuilder& b) {
             b.Directory(8, {{51071, 4, 1, 100}}, 0);
             // 61456 lies among the layer tags without having a name. 34004 has the directory type
             // 13 and points to 8, yet stays a plain data node.
             b.Directory(100, {{61456, 3, 1, 1}, {306, 2, 20, 300}, {34004, 13, 1, 8}, {61500, 3, 1, 1}}, 0);
             b.PutBytes(300, QByteArray("2012:05:17 10:20:30\0", 20));
         },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO", "/TMP/IFD0/NURVO/SubIFD0"},
         {{"/TMP/IFD0/NURVO/SubIFD0", {"Unknown (61456)", "DateTime", "Unknown (34004)", "SubclassName"}}}},
        {"an offset already read leaves an empty container",
         [](TiffBuilder& b) { b.Directory(8, {{51071, 4, 1, 8}, {256, 3, 1, 1}}, 0); },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO"},
         {{"/TMP/IFD0", {"ImageWidth"}}}},
        {"an offset below 8 too",
         [](TiffBuilder& b) { b.Directory(8, {{51071, 4, 1, 4}}, 0); },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO"},
         {}},
        {"a loop ends the chain",
         [](TiffBuilder& b) {
             b.Directory(8, {{51071, 4, 1, 100}}, 0);
             b.Directory(100, {{61442, 2, 2, 'a'}}, 150);
             // Points back to 100, which has been read already, so the chain stops after two
             // layers.
             b.Directory(150, {{61442, 2, 2, 'b'}}, 100);
         },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO", "/TMP/IFD0/NURVO/SubIFD0", "/TMP/IFD0/NURVO/SubIFD1"},
         {{"/TMP/IFD0/NURVO/SubIFD1", {"LayerName"}}}},
        {"two image directories get one container each",
         [](TiffBuilder& b) {
             // The image directories form a chain of their own, 8 to 50, and each points to a
             // different layer directory.
             b.Directory(8, {{51071, 4, 1, 100}}, 50);
             b.Directory(50, {{51071, 4, 1, 150}}, 0);
             b.Directory(100, {{61443, 4, 1, 1}}, 0);
             b.Directory(150, {{61443, 4, 1, 2}}, 0);
         },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO", "/TMP/IFD0/NURVO/SubIFD0", "/TMP/IFD1", "/TMP/IFD1/NURVO",
          "/TMP/IFD1/NURVO/SubIFD0"},
         {{"/TMP/IFD0/NURVO/SubIFD0", {"LayerID"}}, {"/TMP/IFD1/NURVO/SubIFD0", {"LayerID"}}}},
        {"a bad entry in the second directory keeps what was read",
         [](TiffBuilder& b) {
             b.Directory(8, {{51071, 4, 1, 100}, {257, 3, 1, 2}}, 0);
             b.Directory(100, {{61442, 2, 2, 'a'}, {61443, 4, 1, 1}}, 150);
             // Type 15 is not valid and ends this directory: 61445 before it is kept, 61447 behind
             // it is not read. ImageLength in the image directory is still read, and ReadMetaData
             // still succeeds.
             b.Directory(150, {{61445, 3, 1, 1}, {61446, 15, 1, 1}, {61447, 3, 1, 1}}, 0);
         },
         {"/TMP", "/TMP/IFD0", "/TMP/IFD0/NURVO", "/TMP/IFD0/NURVO/SubIFD0", "/TMP/IFD0/NURVO/SubIFD1"},
         {{"/TMP/IFD0", {"ImageLength"}},
          {"/TMP/IFD0/NURVO/SubIFD0", {"LayerName", "LayerID"}},
          {"/TMP/IFD0/NURVO/SubIFD1", {"LayerType"}}}},
    };
    for (bool le : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (le ? " II" : " MM"));
            TiffBuilder b(le, 8);
            c.fill(b);
            // QBuffer works on this array through a pointer, so the array has to outlive the
            // device.
            QByteArray bytes = b.Data();
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            LayerReader reader(&device, 0);
            PContainerNode root;
            ASSERT_TRUE(reader.ReadMetaData(root));
            EXPECT_EQ(ContainerPaths(root), c.paths);
            for (const auto& [path, names] : c.names)
                EXPECT_EQ(DataNodeNames(root.FindContainer(path)), names) << path.constData();
            // Each case of the table has this container, even where the private directory could
            // not be read.
            const PContainerNode layers = root.FindContainer("/TMP/IFD0/NURVO");
            // The container only groups the layers; tags and values belong to the SubIFD
            // containers below it.
            EXPECT_TRUE(layers->attributes.isEmpty());
            EXPECT_TRUE(layers->dataNodes.empty());
            for (const PContainerNode& layer : layers->containers)
                EXPECT_TRUE(layer->attributes.isEmpty());
        }
    }
}

// Entries keep the attributes and values of the general decoding.
TEST(PrivateIFDTest, EntriesCarryTheirValues)
{
    TiffBuilder b(true, 8);
    b.Directory(8, {{51071, 4, 1, 100}}, 0);
    // Values of up to four bytes stand in the entry itself, such as 128 and 42. The name has 8
    // bytes and the date 20, so their last number is the offset of the data.
    b.Directory(100, {{61442, 2, 8, 300}, {61450, 3, 1, 128}, {61443, 4, 1, 42}, {306, 2, 20, 320}}, 0);
    b.PutBytes(300, QByteArray("Layer 1\0", 8));
    b.PutBytes(320, QByteArray("2012:05:17 10:20:30\0", 20));
    QByteArray bytes = b.Data();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, 0);
    PContainerNode root;
    ASSERT_TRUE(tags.ReadMetaData(root));
    const PContainerNode layer = root.FindContainer("/TMP/IFD0/NURVO/SubIFD0");

    const PDataNode name = layer.GetDataNode("LayerName");
    // The terminating zero is counted in the length and stays part of the value.
    EXPECT_EQ(name.GetValue(0), QVariant(QByteArray("Layer 1\0", 8)));
    EXPECT_EQ(name.GetAttribute("Id"), QVariant(61442));
    EXPECT_EQ(name.GetAttribute("Type"), QVariant(2));
    EXPECT_EQ(name.GetAttribute("Length"), QVariant(8u));
    EXPECT_EQ(name.GetAttribute("Offset").toULongLong(), 300u);
    EXPECT_EQ(layer.GetDataNode("LayerOpacity").GetValue(0), QVariant(128));
    EXPECT_EQ(layer.GetDataNode("LayerID").GetValue(0), QVariant(42u));
    EXPECT_EQ(layer.GetDataNode("DateTime").GetValue(0),
              QVariant(QDateTime(QDate(2012, 5, 17), QTime(10, 20, 30))));
    // The entry has type 2 in the file; the node reports 14 once the text has become a QDateTime.
    EXPECT_EQ(layer.GetDataNode("DateTime").GetAttribute("Type"), QVariant(14));
}

// The reader leaves the stream where it found it, after a whole chain and after an error.
TEST(PrivateIFDTest, RestoresThePosition)
{
    struct Case
    {
        const char* what;
        std::vector<Nurvo::Test::TiffEntry> entries;
        bool ok;
    };
    // In both failing cases the first entry is good and the second is not, so the checks below see
    // an error in the middle of a directory.
    const std::vector<Case> cases = {
        {"whole chain", {{61443, 4, 1, 1}}, true},
        {"bad type", {{61443, 4, 1, 1}, {61444, 99, 1, 1}}, false},
        {"value past the end", {{61443, 4, 1, 1}, {61444, 2, 400, 1000}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBuilder b(false, 8);
        // No image directory points here; the test hands offset 100 to ReadNurvoIFD itself.
        b.Directory(100, c.entries, 0);
        QByteArray bytes = b.Data();
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        // ReadMetaData is not called, so the byte order is given here and has to match the
        // builder's big-endian setting.
        LayerReader reader(&device, BaseReadWrite::OrderMM);
        // A position that reading the directory at 100 would not end on by itself, so finding it
        // again shows that it was restored.
        reader.Seek(5);
        std::set<unsigned int> visited;
        PContainerNode directory("IFD0");
        EXPECT_EQ(reader.ReadNurvoIFD(directory, 100, visited), c.ok);
        EXPECT_EQ(reader.Position(), 5);
        // LayerID was read before the bad entry and stays in the tree even when the call returns
        // false.
        EXPECT_EQ(DataNodeNames(directory.FindContainer("NURVO/SubIFD0")), QStringList({"LayerID"}));
        // The offset is recorded on failure too; this set is what lets the reader recognise a
        // directory it has already seen.
        EXPECT_EQ(visited, std::set<unsigned int>({100}));
    }
}

}  // namespace PrivateIFDTestFile
} // namespace
