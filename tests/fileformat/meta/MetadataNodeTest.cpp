// The metadata node tree and its conversions to and from the document's metadata sections.
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/meta/NodeConversion.h"

#include <QVariantList>

#include <gtest/gtest.h>

namespace Nurvo::Test {
namespace {

using namespace Document;
using namespace Document::FileFormat;

// Builds small trees of named container nodes and data nodes and checks how they are changed,
// searched, read and converted to metadata sections and back. A node variable is a handle to
// shared contents, so a container that already sits in a tree can still be filled through its own
// variable, and the tree shows the change. Misses are checked as closely as hits: they give an
// empty node with no tie to the tree. The conversion case turns nodes into sections, inspects
// those, then rebuilds nodes from the root section and compares names, order and values.
QByteArrayList childNames(const PContainerNode& node)
{
    QByteArrayList names;
    for (const PContainerNode& c : node->containers)
        names << c->name;
    return names;
}

TEST(MetadataNodeTest, AddNodeReplacesTheFirstOfTheSameNameAndAppends)
{
    PContainerNode root;
    for (const char* name : {"IFD0", "EXIF", "GPS"})
        root.AddNode(PContainerNode(name));
    const PContainerNode replacement("EXIF");
    replacement.SetAttribute("kind", 2);
    root.AddNode(replacement);
    // The old EXIF is taken out and the new one goes to the end, so the position isn't kept: IFD0,
    // EXIF, GPS becomes IFD0, GPS, EXIF.
    EXPECT_EQ(childNames(root), (QByteArrayList{"IFD0", "GPS", "EXIF"}));
    EXPECT_EQ(root.GetSubContainer(QByteArray("EXIF")), replacement) << "shared, not copied";

    root.AddNode(PDataNode("Make", QStringLiteral("A")));
    root.AddNode(PDataNode("Model", QStringLiteral("B")));
    root.AddNode(PDataNode("Make", QStringLiteral("C")));
    // The second Make drops the first, which moves Model from index 1 to index 0. Code holding an
    // index across AddNode can therefore end up at another node.
    ASSERT_EQ(root->dataNodes.size(), 2u);
    EXPECT_EQ(root.GetDataNode(0)->name, QByteArray("Model"));
    EXPECT_EQ(root.GetDataNode(QByteArray("Make")).GetValue(0), QVariant(QStringLiteral("C")));
}

TEST(MetadataNodeTest, LookupsFollowPathsAndMissesChangeNoTree)
{
    PContainerNode root;
    PContainerNode tmp("TMP");
    PContainerNode hints("FileHints");
    tmp.AddNode(hints);
    root.AddNode(tmp);
    PDataNode tagged("Orientation", 6);
    tagged.SetAttribute("tag", 274);
    // Added once the container is already inside the tree; the path lookups below still have to
    // reach a container that holds it.
    hints.AddNode(tagged);

    struct Case
    {
        const char* path;
        bool found;
    };
    // The leading slash is optional and a run of slashes counts as one. A path without any name
    // finds nothing rather than the root, and a missing first name ends the search even though
    // FileHints exists deeper down.
    const Case cases[] = {
        {"/TMP/FileHints", true}, {"TMP/FileHints", true}, {"//TMP//FileHints", true},
        {"///TMP/FileHints", true}, {"", false}, {"/", false}, {"/TMP/Missing", false},
        {"Missing/FileHints", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PContainerNode found = root.FindContainer(c.path);
        EXPECT_EQ(found == hints, c.found);
        if (!c.found) {
            EXPECT_TRUE(found.IsEmpty());
            // Filling what a miss returned leaves the tree as it was.
            found->name = "Filled";
            found.AddNode(PDataNode("X", 1));
            EXPECT_EQ(childNames(root), QByteArrayList{"TMP"});
            EXPECT_EQ(childNames(tmp), QByteArrayList{"FileHints"});
            EXPECT_EQ(hints->dataNodes.size(), 1u);
        }
    }
    EXPECT_TRUE(root.GetSubContainer(5).IsEmpty());
    EXPECT_TRUE(root.GetSubContainer(-1).IsEmpty());
    // Searching by attribute needs both the name and the value to match: tag 274 finds the node,
    // tag 275 doesn't.
    EXPECT_EQ(hints.GetDataNode(QByteArray("tag"), QVariant(274)), tagged);
    EXPECT_TRUE(hints.GetDataNode(QByteArray("tag"), QVariant(275)).IsEmpty());
    EXPECT_TRUE(hints.GetDataNode(1).IsEmpty());
    EXPECT_TRUE(hints.GetDataNode(QByteArray("orientation")).IsEmpty()) << "names match by case";
}

TEST(MetadataNodeTest, ValuesByIndexAndBytes)
{
    // The length is given explicitly, so the value is exactly the two bytes FF and 01.
    PDataNode node("Bytes", QByteArray("\xFF\x01", 2));
    node.AddValue(7);
    struct Case
    {
        int index;
        bool valid;
    };
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(node.GetValue(c.index).isValid(), c.valid);
    }
    // Byte reads index into the first value, not the list of values: index 1 gives the byte 01,
    // not the 7 added after it. FF reads as -1 signed and 255 unsigned, and an index outside the
    // bytes gives 0.
    EXPECT_EQ(node.GetCharValue(0), -1);
    EXPECT_EQ(node.GetUCharValue(0), 255);
    EXPECT_EQ(node.GetUCharValue(1), 1);
    EXPECT_EQ(node.GetUCharValue(2), 0);
    EXPECT_EQ(node.GetCharValue(-1), 0);
    node.SetValue(3);
    EXPECT_EQ(node->values.size(), 1u);
    EXPECT_EQ(node.GetValue(0), QVariant(3));
}

TEST(MetadataNodeTest, ConversionToSectionsAndBack)
{
    // The root's own name takes no part in section paths, which is why the section is found at
    // /EXIF.
    PContainerNode root("ignored");
    PContainerNode exif("EXIF");
    PDataNode list;
    list->name = "List";
    for (int v : {1, 2, 3})
        list.AddValue(v);
    PDataNode empty;
    empty->name = "Empty";
    exif.AddNode(list);
    exif.AddNode(empty);
    exif.AddNode(PDataNode("DateTimeOriginal", QStringLiteral("2020:01:02 03:04:05")));
    root.AddNode(exif);
    root.AddNode(PContainerNode("STD")); // an empty container makes no section

    shared_ptr<MetaData> meta;
    NodeContainerToMetaData(meta, root);
    ASSERT_TRUE(meta);
    const shared_ptr<MetaDataSection>& section = meta->GetSection("/EXIF");
    ASSERT_TRUE(section);
    // Several values under one name travel as a single list, while a lone value stays bare, as the
    // date below does.
    EXPECT_EQ(section->GetValue("List"), QVariant(QVariantList{1, 2, 3}));
    EXPECT_TRUE(section->IsExistValue("Empty"));
    EXPECT_FALSE(section->GetValue("Empty").isValid());
    EXPECT_EQ(section->GetValue("DateTimeOriginal"), QVariant(QStringLiteral("2020:01:02 03:04:05")));
    EXPECT_EQ(section->Values().size(), 3u);

    PContainerNode back;
    MetaDataSectionToNodeContainer(back, meta->Root());
    const PContainerNode exifBack = back.GetSubContainer(QByteArray("EXIF"));
    ASSERT_FALSE(exifBack.IsEmpty());
    ASSERT_EQ(exifBack->dataNodes.size(), 3u);
    EXPECT_EQ(exifBack.GetDataNode(0)->name, QByteArray("List"));
    EXPECT_EQ(exifBack.GetDataNode(0)->values, (std::vector<QVariant>{1, 2, 3}));
    EXPECT_EQ(exifBack.GetDataNode(1)->name, QByteArray("Empty"));
    // A node without values doesn't come back unchanged: its section entry holds an invalid value,
    // and that returns as one invalid value instead of an empty list.
    ASSERT_EQ(exifBack.GetDataNode(1)->values.size(), 1u);
    EXPECT_FALSE(exifBack.GetDataNode(1).GetValue(0).isValid());
    EXPECT_EQ(exifBack.GetDataNode(2).GetValue(0), QVariant(QStringLiteral("2020:01:02 03:04:05")));

    // A null section converts to nothing.
    PContainerNode none;
    MetaDataSectionToNodeContainer(none, shared_ptr<MetaDataSection>());
    EXPECT_TRUE(none.IsEmpty());
}

} // namespace
} // namespace Nurvo::Test
