/*
 * Checks the IPTC codec in both directions against byte blocks built by hand. Raw blocks go
 * through TagsFileStruct::ParseIPTC and the nodes that come out are compared by name, Id and
 * values, while sections filled from name and value pairs go through WriteIPTC and are compared as
 * hex text. Both directions rest on one numbering, record times 65536 plus dataset, so Keywords in
 * record 2, dataset 25, is 131097. The last test joins the directions through
 * NodeContainerToMetaData and so depends on reading, conversion and writing together.
 */
#include "fileformat/tags/IPTC.h"

#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;

namespace {

// One dataset in the standard form (a length below 32768).
QByteArray Dataset(int record, int dataset, const QByteArray& data)
{
    // Five header bytes precede the data: marker, record, dataset and a big-endian 16-bit length.
    // "abc" in 2:25 becomes 1c 02 19 00 03 61 62 63, the literal of the first parse case.
    QByteArray out;
    out.append(char(0x1c)).append(char(record)).append(char(dataset));
    // Data of 32768 bytes or more would set the top bit of the length, which marks the extended
    // form, so callers use ExtendedDataset for it.
    out.append(char(data.size() >> 8)).append(char(data.size() & 0xff));
    return out + data;
}

// One dataset in the extended form with four length bytes.
QByteArray ExtendedDataset(int record, int dataset, const QByteArray& data)
{
    QByteArray out;
    out.append(char(0x1c)).append(char(record)).append(char(dataset));
    // The top bit of the length field selects the extended form; the other 15 bits, here 4, count
    // the length bytes that follow.
    out.append(char(0x80)).append(char(0x04));
    // Most significant byte first: 40000 is 0x9c40, so the bytes are 00 00 9c 40.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((data.size() >> shift) & 0xff));
    return out + data;
}

// ESC % G, the ISO 2022 sequence that designates UTF-8; it is the value of dataset 1:90.
const QByteArray kUtf8(QByteArray("\x1b\x25\x47", 3));
// The literal is split before the e because a hex escape takes in every hex digit behind it, so
// \x9fe would be read as one number.
const QByteArray kGruesse("Gr\xc3\xbc\xc3\x9f" "e"); // "Grüße" in UTF-8

struct ExpectedNode
{
    QByteArray name;
    // Record in the high 16 bits and dataset in the low ones: 131192 is 2 * 65536 + 120.
    unsigned id;
    std::vector<QVariant> values;
};

struct ParseCase
{
    const char* what;
    // Parsed one after the other into the same root, so the expected nodes describe what all the
    // blocks leave together.
    std::vector<QByteArray> blocks;
    bool ok; // of the last block
    std::vector<ExpectedNode> nodes;
};

// Compares in order as well: a node stands where its dataset first occurred, and later occurrences
// add values to it.
void ExpectNodes(const PContainerNode& iptc, const std::vector<ExpectedNode>& expected)
{
    // The sizes must agree before the loop indexes dataNodes. A failure here leaves only this
    // function, and the calling test goes on with its next case.
    ASSERT_EQ(iptc->dataNodes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const PDataNode& node = iptc->dataNodes[i];
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(node->name, expected[i].name);
        EXPECT_EQ(node.GetAttribute("Id"), QVariant(expected[i].id));
        EXPECT_EQ(node->values, expected[i].values);
        // The first value decides. A null QTime still has the type QTime, so the unreadable time
        // "bad" gets the Length check too.
        const bool dated = expected[i].values.size() > 0
                           && (expected[i].values[0].userType() == QMetaType::QDate
                               || expected[i].values[0].userType() == QMetaType::QTime);
        if (dated) {
            // Length stays 1 however many values were collected, as with ReleaseDate, which holds
            // two dates.
            EXPECT_EQ(node.GetAttribute("Length"), QVariant(1));
        }
    }
}

// Entry order matters to the callers: WriteIPTC is expected to keep it, apart from moving the
// character set to the front.
shared_ptr<MetaData> MetaWithIPTC(const std::vector<std::pair<const char*, QVariant>>& entries)
{
    shared_ptr<MetaData> meta(new MetaData);
    // The section is requested even for an empty list, which gives the write test a case apart
    // from an untouched MetaData.
    MetaDataSection* section = meta->rwGetSection("IPTC").ExclusiveData();
    for (const auto& [name, value] : entries)
        section->SetValue(name, value);
    return meta;
}

} // namespace

TEST(IPTCTest, BlocksReadIntoNamedNodes)
{
    const QByteArray longText(40000, 'x');
    // Some rules the table fixes: a time without a zone or with +0000 becomes a QTime, while
    // another zone turns the value into text that keeps it. A length past the end is tolerated:
    // 1c02190010 announces 16 bytes, 3 are there, and those 3 become the value. Broken extended
    // lengths make the parse fail, yet the datasets in front of them stay. Four bytes are less
    // than one header and give no node, without an error.
    const std::vector<ParseCase> cases = {
        {"one keyword", {QByteArray::fromHex("1c02190003616263")}, true, {{"Keywords", 131097, {QString("abc")}}}},
        {"a repeated dataset collects its values",
         {Dataset(2, 25, "one") + Dataset(2, 120, "cap") + Dataset(2, 25, "two")},
         true,
         {{"Keywords", 131097, {QString("one"), QString("two")}}, {"Caption", 131192, {QString("cap")}}}},
        {"a second block adds to the first",
         {Dataset(2, 25, "one"), Dataset(2, 25, "two")},
         true,
         {{"Keywords", 131097, {QString("one"), QString("two")}}}},
        {"the UTF-8 designation switches the text decoding",
         {Dataset(1, 90, kUtf8) + Dataset(2, 120, kGruesse)},
         true,
         {{"CodeCharacterSet", 65626, {kUtf8}}, {"Caption", 131192, {QString::fromUtf8(kGruesse)}}}},
        {"without it text is local 8-bit",
         {Dataset(2, 120, kGruesse)},
         true,
         {{"Caption", 131192, {QString::fromLocal8Bit(kGruesse)}}}},
        {"the switch lasts for one block only",
         {Dataset(1, 90, kUtf8), Dataset(2, 120, kGruesse)},
         true,
         {{"CodeCharacterSet", 65626, {kUtf8}}, {"Caption", 131192, {QString::fromLocal8Bit(kGruesse)}}}},
        {"text ends at a zero byte",
         {Dataset(2, 105, QByteArray("ab\0cd", 5))},
         true,
         {{"Headline", 131177, {QString("ab")}}}},
        {"record 3 is skipped",
         {Dataset(2, 5, "name") + Dataset(3, 10, "raw") + Dataset(2, 90, "Paris")},
         true,
         {{"ObjectName", 131077, {QString("name")}}, {"City", 131162, {QString("Paris")}}}},
        {"bytes without the marker are skipped",
         {QByteArray::fromHex("1d02190001") + "z" + Dataset(2, 25, "k")},
         true,
         {{"Keywords", 131097, {QString("k")}}}},
        {"the province between the city and the country",
         {Dataset(2, 90, "Munich") + Dataset(2, 95, "Bavaria") + Dataset(2, 101, "Germany")},
         true,
         {{"City", 131162, {QString("Munich")}},
          {"Province-State", 131167, {QString("Bavaria")}},
          {"Country", 131173, {QString("Germany")}}}},
        {"a dataset outside the table", {Dataset(2, 221, "x")}, true, {{"Unknown (131293)", 131293, {QString("x")}}}},
        {"envelope datasets keep no value",
         {Dataset(1, 20, QByteArray::fromHex("0001")) + Dataset(1, 0, QByteArray::fromHex("0004"))},
         true,
         {{"FileFormat", 65556, {}}, {"ModelVersion", 65536, {4}}}},
        {"the record version is a number", {Dataset(2, 0, QByteArray::fromHex("0004"))}, true,
         {{"RecordVersion", 131072, {4}}}},
        {"dates and times",
         {Dataset(2, 55, "20211231") + Dataset(2, 60, "143000") + Dataset(2, 63, "101500+0000")
          + Dataset(2, 35, "bad")},
         true,
         {{"DateCreated", 131127, {QDate(2021, 12, 31)}},
          {"TimeCreated", 131132, {QTime(14, 30, 0)}},
          {"DigitalCreationTime", 131135, {QTime(10, 15, 0)}},
          {"ReleaseTime", 131107, {QTime()}}}},
        {"a time with a zone keeps it",
         {Dataset(2, 60, "143000+0200") + Dataset(2, 38, "235959-0530")},
         true,
         {{"TimeCreated", 131132, {QString("14:30:00+02:00")}},
          {"ExpirationTime", 131110, {QString("23:59:59-05:30")}}}},
        {"a repeated date keeps every value",
         {Dataset(2, 30, "20200101") + Dataset(2, 30, "20200202")},
         true,
         {{"ReleaseDate", 131102, {QDate(2020, 1, 1), QDate(2020, 2, 2)}}}},
        {"the extended length form",
         {ExtendedDataset(2, 120, longText) + Dataset(2, 25, "after")},
         true,
         {{"Caption", 131192, {QString::fromLatin1(longText)}}, {"Keywords", 131097, {QString("after")}}}},
        {"a length past the end is cut", {QByteArray::fromHex("1c02190010") + "abc"}, true,
         {{"Keywords", 131097, {QString("abc")}}}},
        {"an empty block", {QByteArray()}, true, {}},
        {"four bytes", {QByteArray::fromHex("1c021900")}, true, {}},
        {"extended length without its length bytes",
         {Dataset(2, 25, "kept") + QByteArray::fromHex("1c02788004") + "ab"},
         false,
         {{"Keywords", 131097, {QString("kept")}}}},
        {"extended length of zero length bytes",
         {Dataset(2, 25, "kept") + QByteArray::fromHex("1c0278800000")},
         false,
         {{"Keywords", 131097, {QString("kept")}}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        PContainerNode root;
        // Overwritten by each block, so only the verdict on the last one is compared.
        bool ok = true;
        for (const QByteArray& block : c.blocks)
            ok = TagsFileStruct::ParseIPTC(root, block);
        EXPECT_EQ(ok, c.ok);
        // The IPTC container is expected even for an empty or failing block; the next lines index
        // it, hence the ASSERT.
        ASSERT_EQ(root->containers.size(), 1u);
        EXPECT_EQ(root->containers[0]->name, QByteArray("IPTC"));
        ExpectNodes(root->containers[0], c.nodes);
    }
}

TEST(IPTCTest, EntryNamesMapToIdentifiers)
{
    // Here -1 means that the name has no identifier. Matching is exact, so a different case or a
    // trailing blank fails. CodeCharacterSet is refused although the parser gives a node that
    // name, and the "Unknown (n)" names are not turned back into numbers.
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"Keywords", 131097},      {"ModelVersion", 65536},       {"Creator's jobtitle", 131157},
        {"Country code", 131172},  {"ObjDataPreviewData", 131274}, {"TimeSent", 65616},
        {"Province-State", 131167},
        {"CodeCharacterSet", -1},  {"keywords", -1},              {"Keywords ", -1},
        {"Unknown (131293)", -1},  {"", -1},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        // A value that none of the names maps to, so the last check can tell that a failed lookup
        // leaves the output argument untouched.
        unsigned id = 7;
        const bool known = GetIPTCId(MetaDataSection::Entry{name, QVariant()}, id);
        EXPECT_EQ(known, expected >= 0);
        EXPECT_EQ(id, expected >= 0 ? unsigned(expected) : 7u);
    }
}

TEST(IPTCTest, SectionsWriteAsBlocks)
{
    // The smallest length that no longer fits the 15 bits of the standard form.
    const QByteArray longText(32768, 'y');
    struct WriteCase
    {
        const char* what;
        std::vector<std::pair<const char*, QVariant>> entries;
        QByteArray block;
    };
    // Values are brought to the form of their dataset: a QTime gets +0000, "14:30:00+02:00" loses
    // its colons, an offset of -7 * 3600 seconds becomes -0700, and a null QDate leaves a dataset
    // of length 0. The record versions turn both 4 and "4" into the bytes 00 04, whereas Urgency 5
    // becomes the character 5. A character set other than the UTF-8 sequence is not written, and
    // the text then goes out in the local encoding.
    const std::vector<WriteCase> cases = {
        {"a list gives one dataset per value",
         {{"Keywords", QVariantList{"a", "bc"}}, {"Caption", "x"}},
         Dataset(2, 25, "a") + Dataset(2, 25, "bc") + Dataset(2, 120, "x")},
        {"a string list too", {{"Keywords", QStringList{"a", "b"}}}, Dataset(2, 25, "a") + Dataset(2, 25, "b")},
        {"UTF-8 when the section designates it",
         {{"Caption", QString::fromUtf8(kGruesse)}, {"CodeCharacterSet", kUtf8}},
         Dataset(1, 90, kUtf8) + Dataset(2, 120, kGruesse)},
        {"local 8-bit otherwise",
         {{"CodeCharacterSet", QByteArray("other")}, {"Caption", QString::fromUtf8(kGruesse)}},
         Dataset(2, 120, QString::fromUtf8(kGruesse).toLocal8Bit())},
        {"names outside the table are left out",
         {{"Unknown (131293)", "x"}, {"keywords", "lower"}, {"City", "Oslo"}},
         Dataset(2, 90, "Oslo")},
        {"nothing known writes nothing", {{"Province", "x"}}, QByteArray()},
        {"dates and times",
         {{"DateCreated", QDate(2021, 12, 31)},
          {"TimeCreated", QTime(14, 30, 0)},
          {"DigitalCreationTime", "14:30:00+02:00"},
          {"ReleaseTime", "091500-0330"},
          {"ExpirationTime", QDateTime(QDate(2020, 1, 1), QTime(8, 0), Qt::OffsetFromUTC, -7 * 3600)},
          {"ReleaseDate", QDate()}},
         Dataset(2, 55, "20211231") + Dataset(2, 60, "143000+0000") + Dataset(2, 63, "143000+0200")
             + Dataset(2, 35, "091500-0330") + Dataset(2, 38, "080000-0700") + Dataset(2, 30, "")},
        {"record versions are binary, other numbers text",
         {{"RecordVersion", 4}, {"ModelVersion", "4"}, {"Urgency", 5}},
         Dataset(2, 0, QByteArray::fromHex("0004")) + Dataset(1, 0, QByteArray::fromHex("0004"))
             + Dataset(2, 10, "5")},
        {"a value without data", {{"Destination", QVariant()}}, Dataset(1, 5, "")},
        {"32767 bytes keep the standard form", {{"Caption", QString(32767, 'z')}},
         Dataset(2, 120, QByteArray(32767, 'z'))},
        {"32768 bytes take the extended form", {{"Caption", QString::fromLatin1(longText)}},
         ExtendedDataset(2, 120, longText)},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Hex text keeps a mismatch readable, since the blocks contain control and zero bytes.
        EXPECT_EQ(TagsFileStruct::WriteIPTC(MetaWithIPTC(c.entries)).toHex().toStdString(),
                  c.block.toHex().toStdString());
    }
    // Three ways of having nothing to write: no object, an object without IPTC entries, and a
    // section that was requested but never filled.
    EXPECT_TRUE(TagsFileStruct::WriteIPTC(shared_ptr<MetaData>()).isEmpty());
    EXPECT_TRUE(TagsFileStruct::WriteIPTC(shared_ptr<MetaData>(new MetaData)).isEmpty());
    EXPECT_TRUE(TagsFileStruct::WriteIPTC(MetaWithIPTC({})).isEmpty());
}

// A block read into the document's metadata and written again: the character set in front, the
// occurrences of a dataset together, unknown datasets and other records gone, envelope data
// emptied, and dates, times (with their zones) and long values as they were.
TEST(IPTCTest, ReadBlocksWriteBack)
{
    const QByteArray longText(40000, 'q');
    // The designation stands behind the first keyword but in front of the second, so the umlaut
    // text is already decoded as UTF-8, while "one" is plain ASCII.
    const QByteArray in = Dataset(2, 25, "one") + Dataset(2, 95, "Bavaria") + Dataset(2, 221, "unknown")
                          + Dataset(1, 20, "ff") + Dataset(2, 55, "20211231") + Dataset(2, 60, "143000+0200")
                          + Dataset(3, 1, "r3") + Dataset(1, 90, kUtf8) + Dataset(2, 25, kGruesse)
                          + ExtendedDataset(2, 120, longText);
    // Apart from the character set, datasets follow their first occurrence: the second keyword
    // moves up behind "one", and 1:20 keeps its place with length 0 because the parser stores no
    // value for it.
    const QByteArray out = Dataset(1, 90, kUtf8) + Dataset(2, 25, "one") + Dataset(2, 25, kGruesse)
                           + Dataset(2, 95, "Bavaria") + Dataset(1, 20, "") + Dataset(2, 55, "20211231")
                           + Dataset(2, 60, "143000+0200") + ExtendedDataset(2, 120, longText);
    PContainerNode root;
    ASSERT_TRUE(TagsFileStruct::ParseIPTC(root, in));
    // Starts out null and has to be supplied by the conversion; WriteIPTC gives an empty block for
    // a null pointer, so the comparison would fail otherwise.
    shared_ptr<MetaData> meta;
    NodeContainerToMetaData(meta, root);
    EXPECT_EQ(TagsFileStruct::WriteIPTC(meta).toHex().toStdString(), out.toHex().toStdString());
}
