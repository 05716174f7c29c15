/*
 * Exercises a tree of named metadata sections addressed by slash-separated paths. A path is
 * normalised first and then walked level by level, from the root or from a section. Read look-ups
 * give an empty holder for a missing section, while the rw look-ups add the missing levels on the
 * way. Sections sit in counted holders, so many checks compare addresses to tell a shared section
 * from a copied or newly made one. A MessageCapture has to exist before the call whose messages it
 * checks.
 */
#include "document/model/DocumentData.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"

#include "common/MessageCapture.h"
#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Nurvo::Test {
namespace {

using Document::MetaData;
using Document::MetaDataSection;

TEST(MetaDataTest, PathNormalisation)
{
    struct Case
    {
        const char* path;
        int length;
        const char* normalised;
    };
    // Whitespace and slashes are stripped from both ends in any mixture, but what lies between the
    // first and last other character stays: "a b/ c" keeps its 6 characters and "TMP//IFD0" its
    // double slash. Case is kept too; ignoring it is left to the look-up.
    const Case cases[] = {
        {"/TMP/IFD0", 8, "TMP/IFD0"},   {"  tmp/ifd0/", 8, "tmp/ifd0"}, {"\t\n/ /STD \r", 3, "STD"},
        {"//", 0, ""},                  {"  ", 0, ""},                  {"", 0, ""},
        {nullptr, 0, ""},               {"a b/ c", 6, "a b/ c"},        {"TMP//IFD0", 9, "TMP//IFD0"},
    };
    char out[Document::kSectionPathBuffer];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        EXPECT_EQ(Document::GetNativeSecName(c.path, out), c.length);
        // The buffer is reused from case to case, so the empty results also prove that a
        // terminator is written: "//" comes right after "STD" and would otherwise still read as
        // "STD".
        EXPECT_STREQ(out, c.normalised);
    }
}

TEST(MetaDataTest, SectionsAreFoundWithoutRegardToCase)
{
    MetaData meta;
    // One call on an empty tree makes both levels, TMP and then IFD0 inside it. The names keep the
    // spelling of this first path.
    shared_ptr<MetaDataSection>& ifd0 = meta.rwGetSection("/TMP/IFD0");
    ASSERT_TRUE(ifd0);
    EXPECT_EQ(ifd0->Path(), QByteArray("/TMP/IFD0"));
    EXPECT_EQ(ifd0->Name(), QByteArray("IFD0"));
    const MetaDataSection* made = ifd0.get();
    const shared_ptr<MetaDataSection>& tmp = meta.GetSection("/TMP");
    ASSERT_TRUE(tmp);
    EXPECT_EQ(tmp->Path(), QByteArray("/TMP"));
    EXPECT_EQ(tmp->Name(), QByteArray("TMP"));
    EXPECT_EQ(tmp->Subsections().size(), 1u);

    for (const char* path : {"  tmp/ifd0/", "/TMP/IFD0", "TMP/IFD0/", "/tmp/Ifd0"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(meta.GetSection(path).get(), made);
        EXPECT_TRUE(meta.IsExistSection(path));
        EXPECT_EQ(meta.rwGetSection(path).get(), made); // nothing created, nothing copied
    }
    // Still one child per level: a look-up that missed because of case or stray slashes would have
    // added a second IFD0 or TMP through rwGetSection.
    EXPECT_EQ(meta.GetSection("/TMP")->Subsections().size(), 1u);
    EXPECT_EQ(meta.Root()->Subsections().size(), 1u);
    // Relative to a section.
    EXPECT_EQ(meta.GetSection("/TMP")->GetSection("ifd0").get(), made);
    EXPECT_TRUE(meta.GetSection("/TMP")->IsExistSection("IFD0"));
    EXPECT_FALSE(meta.GetSection("/TMP")->IsExistSection("IFD1"));
    EXPECT_TRUE(meta.GetSection("/TMP/IFD1").isNull());
    EXPECT_FALSE(meta.IsExistSection("/EXIF"));
}

TEST(MetaDataTest, EmptyAndBrokenPaths)
{
    MetaData meta;
    meta.rwGetSection("/TMP");
    for (const char* path : {"//", "  ", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(path ? path : "(null)");
        // The root on the metadata, nothing on a section.
        EXPECT_EQ(meta.GetSection(path).get(), meta.Root().get());
        EXPECT_TRUE(meta.IsExistSection(path));
        EXPECT_EQ(meta.rwGetSection(path).get(), meta.Root().get());
        EXPECT_TRUE(meta.GetSection("/TMP")->GetSection(path).isNull());
        // A new capture for each path, so the message has to come from this path and not from an
        // earlier round.
        MessageCapture messages;
        EXPECT_TRUE(meta.rwGetSection("/TMP")->rwGetSection(path).isNull());
        EXPECT_TRUE(messages.Contains("Invalid subsection path"));
    }

    // Two slashes in a row: both messages, nothing returned, the first section made on the way.
    MetaData fresh;
    MessageCapture messages;
    EXPECT_TRUE(fresh.rwGetSection("TMP//IFD0").isNull());
    // An assertion that stops the test, because the next two lines index the list.
    ASSERT_EQ(messages.Messages().size(), 2);
    // The inner message comes first and shows only what was left once TMP and one slash were
    // consumed; the outer call then reports the whole path.
    EXPECT_TRUE(messages.Messages()[0].startsWith("Invalid section path '/IFD0'"));
    EXPECT_TRUE(messages.Messages()[1].startsWith("Invalid subsection path: 'TMP//IFD0'"));
    EXPECT_TRUE(fresh.IsExistSection("TMP"));
    // Without clearing, the message from the rw call above would satisfy the next check, and the
    // read look-up would go untested.
    messages.Clear();
    EXPECT_TRUE(fresh.GetSection("TMP//IFD0").isNull());
    EXPECT_TRUE(messages.Contains("Invalid section path"));
    EXPECT_FALSE(fresh.IsExistSection("TMP//IFD0"));
}

// A normalised path of kSectionPathBuffer characters or more does not fit the walk's buffer:
// refused (reads find nothing, writes log), never cut or written past the buffer.
TEST(MetaDataTest, OverlongPathsAreRefused)
{
    struct Case
    {
        std::size_t length;
        bool fits;
    };
    const Case cases[] = {{4095, true}, {4096, false}, {20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The outer slashes are stripped before the length counts. The 4095 case passes in 4097
        // raw characters and still fits, with one byte left for the terminator.
        std::string path = "/" + std::string(c.length, 'a') + "/";
        MetaData meta;
        MessageCapture messages;
        shared_ptr<MetaDataSection>& section = meta.rwGetSection(path.c_str());
        EXPECT_EQ(bool(section), c.fits);
        EXPECT_EQ(messages.Contains("Invalid subsection path"), !c.fits);
        EXPECT_EQ(meta.IsExistSection(path.c_str()), c.fits);
        EXPECT_EQ(meta.GetSection(path.c_str()).isNull(), !c.fits);
        // A refused path must not leave a truncated section behind under the root.
        EXPECT_EQ(meta.Root()->Subsections().size(), c.fits ? 1u : 0u);
        EXPECT_TRUE(meta.Root()->GetSection(path.c_str()).isNull() != c.fits);
    }
}

TEST(MetaDataTest, Values)
{
    MetaData meta;
    shared_ptr<MetaDataSection>& section = meta.rwGetSection("/STD");
    // SetValue returns whether the name was already there: false for a new value, true for a
    // replaced one. Replacing keeps the position and the first spelling, so entry 0 is still
    // "XResolution" but now holds 72.
    EXPECT_FALSE(section->SetValue("XResolution", 300));
    EXPECT_TRUE(section->SetValue("xresolution", 72));
    EXPECT_FALSE(section->SetValue("Author", QStringLiteral("A")));
    ASSERT_EQ(section->Values().size(), 2u);
    EXPECT_EQ(section->Values()[0].name, QByteArray("XResolution"));
    EXPECT_EQ(section->Values()[0].value.toInt(), 72);
    EXPECT_EQ(section->GetValue("XRESOLUTION").toInt(), 72);
    EXPECT_TRUE(section->IsExistValue("author"));
    EXPECT_FALSE(section->IsExistValue("Copyright"));
    EXPECT_FALSE(section->GetValue("Copyright").isValid());

    // A plane travels as a value.
    PixelPlane plane(DataStorage::ChannelSet{DataStorage::Red}, DataStorage::TypeU16, SizeT<int>(3, 2), {});
    section->SetValue("rawData", QVariant::fromValue(plane));
    // Looking the type up by its string works only if it was registered under exactly this full
    // name; Qt returns another id for an unknown name.
    EXPECT_EQ(QMetaType::type("Nurvo::DataStorage::PixelPlane"), qMetaTypeId<PixelPlane>());
    const PixelPlane back = section->GetValue("RAWDATA").value<PixelPlane>();
    EXPECT_EQ(back.size(), SizeT<int>(3, 2));
    // Both planes must hand out the same channel: the trip through QVariant shares the pixels and
    // does not duplicate them.
    EXPECT_EQ(back.channelReadOnly(DataStorage::Red), plane.channelReadOnly(DataStorage::Red));
}

TEST(MetaDataTest, FindByValueName)
{
    MetaData meta;
    meta.rwGetSection("/TMP/IFD0")->SetValue("DateTime", 1);
    meta.rwGetSection("/STD")->SetValue("DateTime", 2);
    meta.rwGetSection("/TMP/IFD1")->SetValue("Other", 3);
    meta.rwGetSection("")->SetValue("OnRoot", 4);
    struct Case
    {
        const char* name;
        bool all;
        std::vector<QString> paths;
    };
    // The expected order is depth first: /TMP was made before /STD, so its child IFD0 is reported
    // ahead of /STD, although it lies one level deeper. With all set to false the search ends at
    // the first hit. A value on the root is reported with an empty path, which differs from
    // finding nothing.
    const Case cases[] = {
        {"DateTime", false, {"/TMP/IFD0"}},
        {"datetime", true, {"/TMP/IFD0", "/STD"}},
        {"Other", true, {"/TMP/IFD1"}},
        {"OnRoot", true, {""}},
        {"Missing", true, {}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.all ? " all" : ""));
        // The list starts with a leftover entry, so the cases without a hit fail unless the search
        // empties it first.
        std::vector<QString> paths{QStringLiteral("stale")};
        meta.FindByValueName(c.name, paths, c.all);
        EXPECT_EQ(paths, c.paths);
    }
    std::vector<QString> paths;
    // Starting from a section narrows the search to its subtree, so /STD drops out, yet the path
    // is still given from the root.
    meta.GetSection("/TMP")->FindByValueName("DateTime", paths, true);
    EXPECT_EQ(paths, std::vector<QString>{QStringLiteral("/TMP/IFD0")});
}

TEST(MetaDataTest, AChangedSnapshotSharesTheSectionsOffItsPath)
{
    shared_ptr<Document::DocumentData> first = documentOf(10, 10);
    first->SetMetaData(shared_ptr<MetaData>(new MetaData()));
    first->MetaData_rwGetSection("/STD")->SetValue("Author", QStringLiteral("old"));
    first->MetaData_rwGetSection("/EXIF")->SetValue("Make", QStringLiteral("Cam"));
    first->MetaData_rwGetSection("/TMP/IFD0")->SetValue("DateTime", 1);

    shared_ptr<Document::DocumentData> second = first;
    // Two holders share the document here, so ExclusiveData clones it for second. The rw look-up
    // then has to clone the metadata and the STD section as well before the write, or first would
    // see "new". Sections off that path stay shared.
    second.ExclusiveData()->MetaData_rwGetSection("/std")->SetValue("author", QStringLiteral("new"));

    EXPECT_NE(second->GetMetaData().get(), first->GetMetaData().get());
    EXPECT_NE(second->MetaData_GetSection("/STD").get(), first->MetaData_GetSection("/STD").get());
    EXPECT_EQ(second->MetaData_GetSection("/EXIF").get(), first->MetaData_GetSection("/EXIF").get());
    EXPECT_EQ(second->MetaData_GetSection("/TMP").get(), first->MetaData_GetSection("/TMP").get());
    EXPECT_EQ(first->MetaData_GetSection("/STD")->GetValue("Author").toString(), QStringLiteral("old"));
    EXPECT_EQ(second->MetaData_GetSection("/STD")->GetValue("Author").toString(), QStringLiteral("new"));
}

} // namespace
} // namespace Nurvo::Test
