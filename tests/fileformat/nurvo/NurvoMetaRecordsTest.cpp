// The metadata records: which sections are written, value kinds and lists as bytes the tests
// spell out, the refusals, channels through the tile store, and random trees written twice.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "datastorage/channel/DataChannel.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/nurvo/NurvoChannelValue.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QColor>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::errorOf;
using Nurvo::Test::u16;
using Nurvo::Test::u32;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;

namespace {
namespace NurvoMetaRecordsTestFile {

void set(shared_ptr<MetaData>& meta, const char* path, const char* name, const QVariant& value)
{
    meta.ExclusiveData()->rwGetSection(path).ExclusiveData()->SetValue(name, value);
}

QVariant get(const shared_ptr<MetaData>& meta, const char* path, const char* name)
{
    const auto& section = meta->GetSection(path);
    return section ? section->GetValue(name) : QVariant();
}

// A whole file holding the metadata block (so that channel values have their tile runs).
QByteArray writeFile(const shared_ptr<MetaData>& meta, bool withExif, quint64* blockBytes = nullptr)
{
    NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    w.WriteSignature();
    w.WriteWord(0);
    NurvoTagEntries entries;
    const quint64 bytes = w.WriteMetaData(meta, withExif);
    if (blockBytes)
        *blockBytes = bytes;
    if (bytes)
        entries.push_back({0x80000F, bytes});
    w.WriteTiles(entries, nullptr);
    w.WriteTagsTable(entries);
    EXPECT_GE(Nurvo::Test::walkFrame(out.content, true), 1);
    return out.content;
}

shared_ptr<MetaData> readFile(const QByteArray& bytes, bool* read = nullptr)
{
    NurvoInput in(bytes);
    BlockFileStruct file(in.stream.get(), 0, quint64(bytes.size()));
    const auto table = file.ReadTable();
    TilesDump dump(&file);
    dump.BuildRecords(table, 10);
    shared_ptr<MetaData> meta(new MetaData);
    for (const NurvoTag& entry : table) {
        if (entry.tag == 0x80000F) {
            BlockFileStruct block(&file, 10 + entry.offset, entry.size);
            const bool any = block.ReadMetaData(dump, meta);
            if (read)
                *read = any;
        }
    }
    return meta;
}

// The value record alone, as WriteMetaDataValue writes it.
QByteArray valueRecord(const QByteArray& name, const QVariant& value)
{
    NurvoOutput out;
    const quint64 n = out.writer->WriteMetaDataValue(name, value);
    EXPECT_EQ(n, quint64(out.content.size()));
    return out.content;
}

// A metadata block of one section "S" whose value records are given as bytes.
QByteArray blockOf(const std::vector<QByteArray>& values, int valueTag = 4)
{
    NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    quint64 total = w.WriteByteArray("/");
    quint64 section = w.WriteByteArray("S");
    NurvoTagEntries entries;
    for (const QByteArray& v : values) {
        section += quint64(w.WriteBuffer(reinterpret_cast<const uchar*>(v.constData()), v.size()));
        entries.push_back({unsigned(valueTag), quint64(v.size())});
    }
    section += w.WriteTagsTable(entries);
    total += section + w.WriteTagsTable({{0x800005, section}});
    EXPECT_EQ(total, quint64(out.content.size()));
    return out.content;
}

shared_ptr<MetaData> readBlock(const QByteArray& block, bool* read = nullptr)
{
    NurvoInput in(block);
    auto w = in.window();
    TilesDump dump(&w);
    shared_ptr<MetaData> meta(new MetaData);
    const bool any = w.ReadMetaData(dump, meta);
    if (read)
        *read = any;
    return meta;
}

TEST(NurvoMetaRecords, SectionsChosenByName)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> sections;
        bool withExif;
        std::vector<const char*> written;
    };
    const Case cases[] = {
        {"only the rebuilt ones", {"STD", "TMP"}, true, {}},
        {"EXIF without withExif", {"EXIF", "IPTC", "GPS", "XMP"}, false, {}},
        {"EXIF with withExif", {"EXIF", "XMP", "TMP"}, true, {"EXIF", "XMP"}},
        {"lower case is another name", {"exif"}, false, {"exif"}},
        {"maker data always", {"NURVO", "STD", "GPS"}, false, {"NURVO"}},
    };
    for (const Case& c : cases) {
        shared_ptr<MetaData> meta(new MetaData);
        for (const char* s : c.sections)
            set(meta, s, "v", 1);
        // An empty section is never written.
        meta.ExclusiveData()->rwGetSection("EMPTY");
        quint64 bytes = 0;
        const QByteArray file = writeFile(meta, c.withExif, &bytes);
        if (c.written.empty()) {
            EXPECT_EQ(bytes, 0u) << c.name;
            continue;
        }
        const auto back = readFile(file);
        ASSERT_TRUE(back->Root()) << c.name;
        std::vector<QByteArray> names;
        for (const auto& s : back->Root()->Subsections())
            names.push_back(s->Name());
        std::vector<QByteArray> want(c.written.begin(), c.written.end());
        EXPECT_EQ(names, want) << c.name;
        for (const char* s : c.written)
            EXPECT_EQ(get(back, s, "v"), QVariant(1)) << c.name;
    }
}

TEST(NurvoMetaRecords, ValuesAsTheirRecords)
{
    struct Case
    {
        const char* name;
        QVariant value;
        QByteArray record; // after the name
        QVariant back;
    };
    const Case cases[] = {
        {"bool", true, u16(1) + char(1), true},
        {"QChar 0xE9", QVariant::fromValue(QChar(0xE9)), u16(2) + char(0xE9), -23},
        {"int", -5, u16(6) + u32(quint32(-5)), -5},
        {"uint", 7u, u16(7) + u32(7), 7u},
        {"qint64", qlonglong(-2), u16(8) + u32(0xFFFFFFFE) + u32(0xFFFFFFFF), qlonglong(-2)},
        {"double", 0.5, u16(11) + QByteArray::fromHex("000000000000e03f"), 0.5},
        {"bytes", QByteArray("ab"), u16(13) + QByteArray("ab", 3), QByteArray("ab")},
        {"string", QStringLiteral("\u00e9"), u16(14) + QByteArray::fromHex("e9000000"), QStringLiteral("\u00e9")},
        {"colour", QColor(255, 0, 0), u16(15) + QByteArray::fromHex("0e020000803f0000000000000000"), QColor(255, 0, 0)},
        {"one-int list", QVariantList{3}, u16(0x8006) + u16(1) + u32(3), 3},
        {"mixed list", QVariantList{1, 2.0, QStringLiteral("7")}, u16(0x8006) + u16(3) + u32(1) + u32(2) + u32(7),
         QVariantList{1, 2, 7}},
    };
    for (const Case& c : cases) {
        const QByteArray record = valueRecord("n", c.value);
        EXPECT_EQ(record.toHex(), (QByteArray("n", 2) + c.record).toHex()) << c.name;
        bool read = false;
        const auto meta = readBlock(blockOf({record}), &read);
        EXPECT_TRUE(read) << c.name;
        EXPECT_EQ(get(meta, "S", "n"), c.back) << c.name;
    }
    // Values without a kind write nothing.
    for (const QVariant& v : {QVariant(), QVariant::fromValue(1.5f), QVariant(QStringList{"a"}), QVariant(QVariantList{}),
                              QVariant(QVariantList{QVariant()})})
        EXPECT_EQ(valueRecord("n", v), QByteArray()) << v.typeName();
}

TEST(NurvoMetaRecords, RecordsThatReadOddly)
{
    const QByteArray name("n", 2);
    // A counted list of 0 is an invalid value under its name.
    {
        const auto meta = readBlock(blockOf({name + u16(0x8006) + u16(0)}));
        const auto& s = meta->GetSection("S");
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->IsExistValue("n"));
        EXPECT_FALSE(s->GetValue("n").isValid());
    }
    // Two records of one name: the later one.
    {
        const auto meta = readBlock(blockOf({name + u16(6) + u32(1), name + u16(6) + u32(2)}));
        EXPECT_EQ(get(meta, "S", "n"), QVariant(2));
    }
    // A section whose only value is of kind 20 yields no section, and the block reads nothing.
    {
        bool read = true;
        const auto meta = readBlock(blockOf({name + u16(20) + u32(1)}), &read);
        EXPECT_FALSE(read);
        EXPECT_FALSE(meta->IsExistSection("S"));
    }
    // Kinds 3, 4, 5 and 10 only ever read.
    {
        const auto meta = readBlock(blockOf({QByteArray("a", 2) + u16(3) + char(0xE9), QByteArray("b", 2) + u16(4) + u16(0xFFFE),
                                             QByteArray("c", 2) + u16(5) + u16(0xFFFE), QByteArray("d", 2) + u16(10) + u32(0x3F000000)}));
        EXPECT_EQ(get(meta, "S", "a"), QVariant(0xE9));
        EXPECT_EQ(get(meta, "S", "b"), QVariant(-2));
        EXPECT_EQ(get(meta, "S", "c"), QVariant(0xFFFE));
        EXPECT_EQ(get(meta, "S", "d"), QVariant::fromValue(0.5f));
    }
    // Cut short, a nesting deeper than any writer makes, a value tag at the top.
    EXPECT_EQ(errorOf([&] { readBlock(blockOf({name + u16(6) + u16(1)})); }), "Read beyond of file!");
    {
        NurvoOutput out;
        NurvoFileStruct& w = *out.writer;
        w.WriteByteArray("/");
        // Every header first, then the tables from the innermost section out.
        for (int i = 0; i < 300; ++i)
            w.WriteByteArray("x");
        quint64 inner = 2 + w.WriteTagsTable({});
        for (int i = 1; i < 300; ++i)
            inner += 2 + w.WriteTagsTable({{0x800005, inner}});
        w.WriteTagsTable({{0x800005, inner}});
        EXPECT_EQ(Nurvo::Test::walkFrame(out.content, false), 301);
        EXPECT_EQ(errorOf([&] { readBlock(out.content); }), "Damaged file!");
    }
    {
        NurvoOutput out;
        NurvoFileStruct& w = *out.writer;
        w.WriteByteArray("/");
        const QByteArray record = valueRecord("top", 9);
        w.WriteBuffer(reinterpret_cast<const uchar*>(record.constData()), record.size());
        w.WriteTagsTable({{4, quint64(record.size())}});
        EXPECT_EQ(readBlock(out.content)->Root()->GetValue("top"), QVariant(9));
    }
}

TEST(NurvoMetaRecords, ValuesWithoutAFaithfulFormAreRefusedUnwritten)
{
    NurvoChannelValue channel(new Nurvo::DataStorage::DataChannel(Nurvo::DataStorage::SizeT<int>(10, 10), -1));
    QVariantList longList;
    for (int i = 0; i < 65536; ++i)
        longList.push_back(i);
    const QVariant cases[] = {
        QStringLiteral("a\0b"), QVariant(QByteArray("a\0b", 3)), QVariant(longList),
        QVariant(QVariantList{QVariant::fromValue(channel), 1}),
        QVariant(QVariantList{QStringLiteral("ok"), QString(QChar(0))}),
        QVariant::fromValue(NurvoChannelValue()),
    };
    for (const QVariant& v : cases) {
        shared_ptr<MetaData> meta(new MetaData);
        set(meta, "NURVO", "good", 1);
        set(meta, "NURVO/deep", "bad", v);
        NurvoOutput out;
        EXPECT_EQ(errorOf([&] { out.writer->WriteMetaData(meta, false); }),
                  "A metadata value cannot be stored in a NURVO document.")
            << v.typeName();
        EXPECT_TRUE(out.content.isEmpty());
    }
    QVariantList longest;
    for (int i = 0; i < 65535; ++i)
        longest.push_back(i);
    EXPECT_EQ(valueRecord("n", longest).size(), 2 + 2 + 2 + 4 * 65535);
}

TEST(NurvoMetaRecords, RandomTreesRewriteTheSame)
{
    std::mt19937 rng(123);
    for (int round = 0; round < 20; ++round) {
        shared_ptr<MetaData> meta(new MetaData);
        const char* paths[] = {"NURVO", "NURVO/Guides", "NURVO/Guides/More", "EXIF", "Other"};
        for (int k = 0; k < 12; ++k) {
            const char* path = paths[rng() % 5];
            const QByteArray name = "v" + QByteArray::number(int(rng() % 6));
            const QVariant v = Nurvo::Test::randomMetaValue(rng, [&] {
                NurvoChannelValue c(new Nurvo::DataStorage::DataChannel(Nurvo::DataStorage::SizeT<int>(70, 5), -2));
                const quint16 value = quint16(rng());
                c->fillRect(Nurvo::Detail::RectT<int>(0, 0, 30, 5), &value);
                return QVariant::fromValue(c);
            });
            set(meta, path, name.constData(), v);
        }
        const QByteArray file = writeFile(meta, true);
        const auto back = readFile(file);
        // Equal values, channels by their elements.
        for (const char* path : paths) {
            const auto& want = meta->GetSection(path);
            if (!want)
                continue;
            for (const auto& entry : want->Values()) {
                const QVariant got = get(back, path, entry.name.constData());
                if (entry.value.userType() == NurvoChannelValueType()) {
                    const auto a = entry.value.value<NurvoChannelValue>();
                    const auto b = got.value<NurvoChannelValue>();
                    ASSERT_FALSE(b.isNull()) << path << " " << entry.name.constData();
                    std::vector<quint16> x(350), y(350);
                    getData(*a, Nurvo::Detail::RectT<int>(0, 0, 70, 5), x.data(), 140);
                    getData(*b, Nurvo::Detail::RectT<int>(0, 0, 70, 5), y.data(), 140);
                    EXPECT_EQ(x, y);
                } else {
                    EXPECT_EQ(got, entry.value) << path << " " << entry.name.constData();
                }
            }
        }
        EXPECT_EQ(writeFile(back, true), file) << "round " << round;
    }
}

TEST(NurvoMetaRecords, CopyMetaMerges)
{
    shared_ptr<MetaData> destination(new MetaData);
    set(destination, "NURVO", "keep", 1);
    set(destination, "NURVO", "Replace", 2);
    set(destination, "NURVO/Sub", "old", 3);
    shared_ptr<MetaData> source(new MetaData);
    set(source, "NURVO", "replace", 20);
    set(source, "NURVO/Sub", "new", 30);
    set(source, "NURVO/Added", "x", 40);
    CopyMeta(*destination.ExclusiveData()->rwGetSection("NURVO").ExclusiveData(), source->GetSection("NURVO"));
    EXPECT_EQ(get(destination, "NURVO", "keep"), QVariant(1));
    EXPECT_EQ(get(destination, "NURVO", "Replace"), QVariant(20));
    EXPECT_EQ(get(destination, "NURVO/Sub", "old"), QVariant(3));
    EXPECT_EQ(get(destination, "NURVO/Sub", "new"), QVariant(30));
    EXPECT_EQ(get(destination, "NURVO/Added", "x"), QVariant(40));
}

}  // namespace NurvoMetaRecordsTestFile
} // namespace
