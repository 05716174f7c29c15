// The frame of the layered document: tables of tags with their CRC, bounded windows, strings
// and text blocks, checked against hand-built bytes, a bitwise CRC-32 and the python walker.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Test::errorOf;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;

namespace {

// Takes one bit per step without a lookup table, lowest bit first, so the register shifts right
// and the polynomial stands bit-reversed as 0xEDB88320. It calls nothing of the format code, so a
// mistake in NurvoCrc32 cannot repeat itself in the expected values.
quint32 bitwiseCrc(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        // A plain char may be signed: 0x80 would widen to 0xFFFFFF80 and disturb the upper 24
        // bits, so the byte is made unsigned first.
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
    }
    return ~crc;
}

quint32 le32(const QByteArray& data, int at)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

QByteArray tableOf(const NurvoTagEntries& entries)
{
    NurvoOutput out;
    const quint64 written = out.writer->WriteTagsTable(entries);
    EXPECT_EQ(written, quint64(out.content.size()));
    return out.content;
}

// A small file: signature, index, a container (header "HD", two leaves, its table), a leaf
// and the file-level table. Returns the table positions (start of entries, end of crc).
struct SmallFile
{
    QByteArray bytes;
    // The first number is the table's first entry byte, the second the position of its closing
    // length field. For the inner table that is 24 and 44: 16 bytes of entries and 4 of CRC.
    std::vector<std::pair<int, int>> tables;
    quint64 containerSize = 0;
};

SmallFile smallFile()
{
    NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    SmallFile file;
    w.WriteSignature();
    w.WriteWord(0);
    const qint64 containerStart = w.Position();
    // The container's size covers its header and its own table as well as the leaves: 2 + 4 + 8 +
    // 24 = 38. Every piece has to be added here, as the outer entry is made from this sum.
    quint64 container = quint64(w.WriteBuffer(reinterpret_cast<const uchar*>("HD"), 2));
    container += quint64(w.WriteLong(0x01020304));
    container += quint64(w.WriteDouble(2.5));
    const int innerTable = int(w.Position());
    // Entries carry sizes but no offsets, so they must stand in the order in which the leaves were
    // written.
    container += w.WriteTagsTable({{25, 4}, {26, 8}});
    file.tables.push_back({innerTable, int(w.Position()) - 4});
    file.containerSize = container;
    Q_UNUSED(containerStart);
    const quint64 leaf = quint64(w.WriteLong(0xCAFEBABE));
    const int outerTable = int(w.Position());
    w.WriteTagsTable({{0x80000D, container}, {30, leaf}});
    file.tables.push_back({outerTable, int(w.Position()) - 4});
    file.bytes = out.content;
    return file;
}

} // namespace

TEST(NurvoFrame, TablesAreWrittenAndReadAsTheirEntries)
{
    // The published check value of CRC-32.
    EXPECT_EQ(NurvoCrc32(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(bitwiseCrc("123456789"), 0xCBF43926u);

    struct Case
    {
        const char* name;
        NurvoTagEntries entries;
        int entryBytes;
    };
    // A short entry is 8 bytes, a 32-bit tag word and a 32-bit size; a long one has 12, as its
    // size takes 64 bits. 0xFFFFFFFF is the last size that fits the short form.
    const Case cases[] = {
        {"no children", {}, 0},
        {"one short", {{25, 1234}}, 8},
        {"size 2^32 takes the long form", {{0x800002, quint64(1) << 32}}, 12},
        {"largest short", {{7, 0xFFFFFFFFu}}, 8},
        {"mixed, zero size", {{35, 0}, {0x800001, (quint64(1) << 40) + 5}, {30, 99}}, 8 + 12 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray table = tableOf(c.entries);
        // Two 32-bit fields follow the entries: the CRC of the entries alone, then a length that
        // counts entries and CRC but not itself. One short entry gives 16 bytes with a length of
        // 12; an empty table gives 8 with a length of 4.
        ASSERT_EQ(table.size(), c.entryBytes + 8);
        EXPECT_EQ(le32(table, c.entryBytes), bitwiseCrc(table.left(c.entryBytes)));
        EXPECT_EQ(le32(table, c.entryBytes + 4), quint32(c.entryBytes + 4));
        if (c.entries.empty()) {
            EXPECT_EQ(table, QByteArray::fromHex("0000000004000000"));
        }

        NurvoInput in(table);
        auto window = in.window();
        const auto read = window.ReadTable();
        ASSERT_EQ(read.size(), c.entries.size());
        quint64 offset = 0;
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].tag, int(c.entries[i].first));
            EXPECT_EQ(read[i].size, c.entries[i].second);
            EXPECT_EQ(read[i].offset, offset);
            offset += c.entries[i].second;
        }
        // The walker needs the children's bytes to be present, here as zeros, so cases with huge
        // sizes are left out. Only the totals 0 and 1234 are small enough.
        if (offset < (1u << 20)) {
            EXPECT_EQ(Nurvo::Test::walkFrame(QByteArray(int(offset), '\0') + table, false), 1)
                << "walker on the container of this table";
        }
    }
}

TEST(NurvoFrame, HighBitsOfTheTagWordAreIgnored)
{
    QByteArray entries(8, '\0');
    qToLittleEndian<quint32>(0x7F000019u, entries.data());
    qToLittleEndian<quint32>(77u, entries.data() + 4);
    QByteArray table = entries + QByteArray(8, '\0');
    // The CRC is taken after both fields are set, over the raw tag word with its high bits; only
    // the decoded tag drops them, leaving 0x19 = 25.
    qToLittleEndian<quint32>(bitwiseCrc(entries), table.data() + 8);
    qToLittleEndian<quint32>(12u, table.data() + 12);
    NurvoInput in(table);
    auto window = in.window();
    const auto read = window.ReadTable();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].tag, 25);
    EXPECT_EQ(read[0].size, 77u);
}

TEST(NurvoFrame, EveryChangedByteOfEveryTableFailsItsCrc)
{
    const SmallFile file = smallFile();
    EXPECT_EQ(Nurvo::Test::walkFrame(file.bytes, true), 2);

    // Reads the table at the end of the file, then the container's.
    auto readAll = [](const QByteArray& bytes, quint64 containerSize) {
        NurvoInput in(bytes);
        // The window skips the 8 signature bytes and the 16-bit index, so offset 0 of the top
        // table is byte 10 of the file.
        BlockFileStruct file(in.stream.get(), 10, quint64(bytes.size()) - 10);
        const auto top = file.ReadTable();
        BlockFileStruct container(&file, top.at(0).offset, containerSize);
        return container.ReadTable().size() + top.size();
    };
    ASSERT_EQ(readAll(file.bytes, file.containerSize), 4u);
    for (const auto& [from, to] : file.tables) {
        // The range ends before the length field. The reader finds the start of a table through
        // that field, so a change there moves the table and need not end in a CRC error.
        for (int at = from; at < to; ++at) {
            for (int flip : {0x01, 0x80, 0xFF}) {
                QByteArray damaged = file.bytes;
                damaged[at] = char(quint8(damaged[at]) ^ flip);
                EXPECT_EQ(errorOf([&] { readAll(damaged, file.containerSize); }), "CRC error!")
                    << "byte " << at << " ^ " << flip;
            }
        }
    }
}

TEST(NurvoFrame, WindowsStayInsideTheirParent)
{
    NurvoInput in(QByteArray(1020, 'x'));
    struct Case
    {
        quint64 start, size, wantStart, wantSize;
    };
    // The start is held to the parent's last byte first, then the size to what remains: 5000
    // becomes 1019, which leaves 1 byte, and 1000 with 50 leaves 20.
    const Case cases[] = {{1000, 50, 1000, 20}, {5000, 50, 1019, 1}, {0, 2000, 0, 1020}, {10, 5, 10, 5}};
    for (const Case& c : cases) {
        BlockFileStruct w(in.stream.get(), c.start, c.size);
        EXPECT_EQ(w.Start(), c.wantStart) << c.start;
        EXPECT_EQ(quint64(w.Size()), c.wantSize) << c.start;
        EXPECT_EQ(w.Position(), 0);
    }
    EXPECT_EQ(errorOf([&] { BlockFileStruct(in.stream.get(), 10, 0); }), "Invalid block size!");
    NurvoInput empty(QByteArray{});
    EXPECT_EQ(errorOf([&] { BlockFileStruct(empty.stream.get(), 0, 10); }), "Invalid block size!");

    BlockFileStruct outer(in.stream.get(), 100, 40);
    BlockFileStruct inner(&outer, 8, 10);
    ASSERT_TRUE(inner.Seek(5));
    // Valid positions run from 0 to Size() - 1. A refused seek leaves the position alone, in the
    // window and in its parent, where the same place is 8 + 5 = 13.
    EXPECT_FALSE(inner.Seek(quint64(inner.Size())));
    EXPECT_EQ(inner.Position(), 5);
    EXPECT_EQ(outer.Position(), 13);
    // Three bytes remain of ten: too few for a 4-byte long. After the word takes two, the refused
    // double must leave the last byte unread, or the first GetChar would fail.
    ASSERT_TRUE(inner.Seek(quint64(inner.Size()) - 3));
    EXPECT_EQ(errorOf([&] { inner.ReadLong(); }), "Read beyond of file!");
    ASSERT_TRUE(inner.Seek(quint64(inner.Size()) - 3));
    EXPECT_EQ(errorOf([&] { inner.ReadWord(); }), "no error");
    EXPECT_EQ(errorOf([&] { inner.ReadDouble(); }), "Read beyond of file!");
    EXPECT_EQ(errorOf([&] { inner.GetChar(); }), "no error");
    EXPECT_EQ(errorOf([&] { inner.GetChar(); }), "Read beyond of file!");

    // A table longer than its window: its start cannot be sought.
    QByteArray table = tableOf({{25, 1}});
    qToLittleEndian<quint32>(400u, table.data() + table.size() - 4);
    NurvoInput bad(table);
    auto w = bad.window();
    EXPECT_EQ(errorOf([&] { w.ReadTable(); }), "Read beyond of file!");
}

TEST(NurvoFrame, StringsAndTextBlocks)
{
    struct Case
    {
        QString text;
        QByteArray utf16;
    };
    const Case strings[] = {
        {QString(), QByteArray::fromHex("0000")},
        {QStringLiteral("A\u00e9"), QByteArray::fromHex("4100e9000000")},
    };
    for (const Case& c : strings) {
        NurvoOutput out;
        EXPECT_EQ(out.writer->WriteText(c.text), quint64(c.utf16.size()));
        EXPECT_EQ(out.content, c.utf16);
        NurvoInput in(out.content + "zz");
        auto w = in.window();
        EXPECT_EQ(w.ReadText(), c.text);
        EXPECT_EQ(w.Position(), c.utf16.size());
    }
    {
        NurvoOutput out;
        EXPECT_EQ(out.writer->WriteByteArray("EXIF"), 5u);
        EXPECT_EQ(out.content, QByteArray("EXIF", 5));
        NurvoInput in(QByteArray("ab\0cd\0", 6));
        auto w = in.window();
        EXPECT_EQ(w.ReadByteArray(), QByteArray("ab"));
        EXPECT_EQ(w.ReadByteArray(), QByteArray("cd"));
        EXPECT_EQ(errorOf([&] { w.ReadByteArray(); }), "Read beyond of file!");
    }

    const QString texts[] = {QString(), QStringLiteral("Hello, \u4e16\u754c"), QString(4096, QChar('a')),
                             QString(70000, QChar(0x263A))};
    for (const QString& text : texts) {
        NurvoOutput out;
        out.writer->SetWriteCodec(CodecPlain);
        const auto kept = out.writer->GetCodec();
        const quint64 written = out.writer->WriteTextBlock(text);
        EXPECT_EQ(out.writer->GetCodec(), kept) << "the installed codec comes back";
        EXPECT_EQ(written, quint64(out.content.size()));
        // The leading count is in bytes of UTF-16 before compression, so 4096 characters store
        // 8192.
        EXPECT_EQ(le32(out.content, 0), quint32(2 * text.size()));
        NurvoInput in(out.content);
        auto w = in.window();
        EXPECT_EQ(w.ReadTextBlock(), text) << text.size();
    }

    // An odd byte count reads count / 2 units.
    NurvoOutput out;
    out.writer->WriteTextBlock(QStringLiteral("ok"));
    QByteArray odd = out.content;
    qToLittleEndian<quint32>(5u, odd.data());
    NurvoInput in(odd);
    auto w = in.window();
    EXPECT_EQ(w.ReadTextBlock(), QStringLiteral("ok"));
    // A count that the rest of the window cannot hold even compressed is refused unread.
    qToLittleEndian<quint32>(0xFFFFFFF0u, odd.data());
    NurvoInput hostile(odd);
    auto h = hostile.window();
    EXPECT_EQ(errorOf([&] { h.ReadTextBlock(); }), "Read beyond of file!");
}

TEST(NurvoFrame, SignatureAndTileNumbers)
{
    NurvoOutput out;
    out.writer->WriteSignature();
    EXPECT_EQ(out.content, QByteArray("Nurvo\r\n\0", 8));
    // The position stands at 8 after writing, so ReadSignature has to go back to the start by
    // itself and ends at 8 again.
    EXPECT_TRUE(out.writer->ReadSignature());
    EXPECT_EQ(out.writer->Position(), 8);

    struct Case
    {
        quint64 value;
        QByteArray bytes;
    };
    // Seven bits go into each byte, lowest group first, and the top bit says that another byte
    // follows. 300 is 2 * 128 + 44, so 44 with the top bit gives ac and then 02; 32 bits need five
    // bytes.
    const Case cases[] = {{0, QByteArray::fromHex("00")},
                          {127, QByteArray::fromHex("7f")},
                          {128, QByteArray::fromHex("8001")},
                          {300, QByteArray::fromHex("ac02")},
                          {0xFFFFFFFFu, QByteArray::fromHex("ffffffff0f")}};
    for (const Case& c : cases) {
        NurvoOutput o;
        EXPECT_EQ(WriteVarUInt(*o.writer, c.value), c.bytes.size());
        EXPECT_EQ(o.content, c.bytes) << c.value;
        NurvoInput in(c.bytes);
        auto w = in.window();
        EXPECT_EQ(w.ReadVarUInt(), c.value);
    }
    NurvoInput cut(QByteArray::fromHex("8080"));
    auto w = cut.window();
    EXPECT_EQ(errorOf([&] { w.ReadVarUInt(); }), "Read beyond of file!");
}
