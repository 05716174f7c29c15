/*
 * Converts Photoshop descriptors between their binary form and a tree of container and data nodes.
 * Reading starts at ReadDescriptor or ReadList and recurses through readItems and ReadKey, which
 * picks a reader by the item's type code. The recursion shares descriptorEnd, descriptorDepth_ and
 * descriptorStopped_, which bound the bytes, the nesting and whether reading goes on after an
 * unknown type. Writing takes the type codes from the nodes' "Type" attribute and adds up byte
 * counts on the way back. Raw data items go to EPSParser and EPSGenerator.
 */
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdEngineData.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdNodes_p.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// The parameter is four characters and the terminating NUL, so a literal of another length does
// not compile; "long" gives 0x6C6F6E67.
constexpr quint32 code(const char (&c)[5])
{
    return quint32(quint8(c[0])) << 24 | quint32(quint8(c[1])) << 16 | quint32(quint8(c[2])) << 8 | quint8(c[3]);
}

constexpr quint32 kObjc = code("Objc");
constexpr quint32 kText = code("TEXT");
constexpr quint32 kUntF = code("UntF");
constexpr quint32 kVlLs = code("VlLs");
constexpr quint32 kBool = code("bool");
constexpr quint32 kDoub = code("doub");
constexpr quint32 kEnum = code("enum");
constexpr quint32 kLong = code("long");
constexpr quint32 kTdta = code("tdta");

// The least an item can take: a key of one byte with its length, the type, a one-byte payload.
constexpr quint64 kSmallestItem = 10;
// A list item has no key, which leaves the four type bytes and a one-byte payload.
constexpr quint64 kSmallestListItem = 5;

QByteArray padded(QByteArray name)
{
    while (name.size() < 4)
        name.append(' ');
    return name;
}

// Nesting depth of descriptors and lists, undone however the reader leaves.
class DepthGuard
{
public:
    explicit DepthGuard(unsigned& depth) : depth_(depth)
    {
        if (++depth_ > PsdFileStruct::kMaxDescriptorDepth) {
            // The destructor does not run when the constructor throws, so the count is taken back
            // here.
            --depth_;
            throw FileFormatError(FormatText("Damaged file!"));
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    unsigned& depth_;
};

} // namespace

// Throws unless `need` bytes remain before the descriptor's end, and returns how many do remain. A
// descriptorEnd of 0 means no limit was set and the stream size applies; a limit beyond the stream
// is cut to its size. With a 64-bit `need`, callers can pass twice any 32-bit length without
// overflow.
quint64 PsdFileStruct::descriptorRoom(quint64 need)
{
    const auto size = quint64(Size());
    const quint64 end = descriptorEnd ? std::min(descriptorEnd, size) : size;
    const auto pos = quint64(Position());
    if (pos > end || end - pos < need)
        throw FileFormatError(FormatText("Damaged file!"));
    return end - pos;
}

quint32 PsdFileStruct::readDescriptorLong()
{
    descriptorRoom(4);
    return ReadLong();
}

// A stored length of 0 stands for a plain four-byte key, returned byte for byte. NULs are stripped
// only when a length was given, because WriteClassId ends long names with one and counts it in the
// length.
QByteArray PsdFileStruct::ReadIdentifier()
{
    const quint32 n = readDescriptorLong();
    const quint32 length = n ? n : 4;
    descriptorRoom(length);
    QByteArray bytes = Read(length);
    if (bytes.size() != int(length))
        throw FileFormatError::ReadError();
    if (n)
        bytes.replace('\0', QByteArray());
    return bytes;
}

void PsdFileStruct::readItems(const PContainerNode& container, quint32 count, bool list)
{
    // A count the remaining bytes cannot hold is refused before the loop: with 95 bytes left, at
    // most 9 keyed items or 19 list items can follow.
    if (descriptorRoom(0) / (list ? kSmallestListItem : kSmallestItem) < count)
        throw FileFormatError(FormatText("Damaged file!"));
    PsdNodeCollector collector(container);
    for (quint32 i = 0; i < count && !descriptorStopped_; ++i) {
        const QByteArray key = list ? QByteArray::number(i) : ReadIdentifier();
        PContainerNode item;
        ReadKey(key, item);
        collector.AddAll(item);
    }
    collector.Finish();
}

void PsdFileStruct::ReadDescriptor(PContainerNode parent)
{
    // The flag may still be set from an earlier descriptor that met an unknown type; left so, the
    // loop in readItems would not run at all.
    if (descriptorDepth_ == 0)
        descriptorStopped_ = false;
    DepthGuard depth(descriptorDepth_);
    const quint32 nameLength = readDescriptorLong();
    descriptorRoom(2 * quint64(nameLength));
    Skip(2 * qint64(nameLength));
    PContainerNode container(ReadIdentifier());
    parent.AddNode(container);
    readItems(container, readDescriptorLong(), false);
}

void PsdFileStruct::ReadList(PContainerNode container)
{
    if (descriptorDepth_ == 0)
        descriptorStopped_ = false;
    DepthGuard depth(descriptorDepth_);
    readItems(container, readDescriptorLong(), true);
}

void PsdFileStruct::ReadEnum(PContainerNode container)
{
    const QByteArray type = ReadIdentifier();
    container.AddNode(PDataNode(type, ReadIdentifier()));
}

void PsdFileStruct::ReadUnitFloat(PContainerNode container)
{
    descriptorRoom(12);
    const QByteArray unit = Read(4);
    container.AddNode(PDataNode(unit, ReadDouble()));
}

void PsdFileStruct::ReadKey(const QByteArray& key, PContainerNode& parent)
{
    const quint32 type = readDescriptorLong();
    PContainerNode container(key);
    switch (type) {
    case kObjc:
        ReadDescriptor(container);
        break;
    case kUntF:
        ReadUnitFloat(container);
        break;
    case kVlLs:
        ReadList(container);
        break;
    case kEnum:
        ReadEnum(container);
        break;
    case kText: {
        const quint32 units = readDescriptorLong();
        descriptorRoom(2 * quint64(units));
        const QByteArray bytes = Read(2 * qint64(units));
        QString text;
        text.reserve(int(units));
        for (int i = 0; i + 1 < bytes.size(); i += 2) {
            const auto u = ushort(quint8(bytes[i]) << 8 | quint8(bytes[i + 1]));
            // Zero units are dropped, which removes the terminator that WriteKey adds and counts.
            if (u)
                text.append(QChar(u));
        }
        parent.AddNode(PDataNode(key, text));
        return;
    }
    case kBool:
        descriptorRoom(1);
        parent.AddNode(PDataNode(key, int(GetChar())));
        return;
    case kDoub:
        descriptorRoom(8);
        parent.AddNode(PDataNode(key, ReadDouble()));
        return;
    case kLong:
        parent.AddNode(PDataNode(key, uint(readDescriptorLong())));
        return;
    case kTdta:
        ReadRawData(key, parent);
        return;
    default:
        // The payload's length is unknown, so nothing after it can be found.
        descriptorStopped_ = true;
        return;
    }
    parent.AddNode(container);
}

void PsdFileStruct::ReadRawData(QByteArray key, PContainerNode parent)
{
    const quint32 length = readDescriptorLong();
    descriptorRoom(length);
    const auto start = quint64(Position());
    try {
        EPSParser parser(this, length);
        parser.GetTree(key, parent);
    } catch (...) {
        // Damaged engine data loses the text's styling, not the file.
    }
    // How far the parser got does not matter: the next item is found from the stored length, even
    // after an exception.
    if (!Seek(start + length))
        throw FileFormatError::SeekError();
}

// A name that is four bytes after padding is written with length 0, the form ReadIdentifier takes
// as a plain key. Longer names carry their real length and no terminator.
unsigned PsdFileStruct::WriteKeyName(const QByteArray& name)
{
    const QByteArray bytes = padded(name);
    const unsigned n = WriteLong(bytes.size() == 4 ? 0u : quint32(bytes.size()));
    return n + unsigned(WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
}

// Differs from WriteKeyName only for names over four bytes: a NUL follows and is counted, so a
// six-letter name is stored with length 7.
unsigned PsdFileStruct::WriteClassId(const QByteArray& name)
{
    const QByteArray bytes = padded(name);
    if (bytes.size() == 4)
        return WriteKeyName(bytes);
    unsigned n = WriteLong(quint32(bytes.size()) + 1);
    n += unsigned(WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
    return n + unsigned(PutChar(0));
}

unsigned PsdFileStruct::WriteDescriptor(const PContainerNode& container)
{
    // An empty name: one unit, the terminating zero.
    unsigned n = WriteLong(1);
    n += WriteWord(0);
    n += WriteClassId(container->name);
    n += WriteLong(quint32(container->dataNodes.size() + container->containers.size()));
    for (const PDataNode& d : container->dataNodes)
        n += WriteKeyName(d->name) + WriteKey(d);
    for (const PContainerNode& c : container->containers)
        n += WriteKeyName(c->name) + WriteKey(c);
    return n;
}

unsigned PsdFileStruct::WriteKey(const PDataNode& node)
{
    const quint32 type = node.GetAttribute("Type").toUInt();
    unsigned n = WriteLong(type);
    const QVariant value = node.GetValue(0);
    switch (type) {
    case kText: {
        const QString text = value.toString();
        // The count includes the closing zero: "Ab" is written as 3 units.
        n += WriteLong(quint32(text.size()) + 1);
        for (const QChar ch : text)
            n += WriteWord(ch.unicode());
        return n + WriteWord(0);
    }
    case kBool:
        return n + PutChar(quint8(value.toInt() & 0xFF));
    case kDoub:
        return n + WriteDouble(value.toDouble());
    case kLong:
        return n + WriteLong(value.toUInt());
    default:
        return n;
    }
}

unsigned PsdFileStruct::WriteKey(const PContainerNode& container)
{
    const quint32 type = container.GetAttribute("Type").toUInt();
    const unsigned n = WriteLong(type);
    switch (type) {
    case kObjc:
        // The item's own container carries the key; the descriptor with its class id is the
        // container below it, as ReadDescriptor builds it.
        return n + WriteDescriptor(container.GetSubContainer(0));
    case kUntF:
        return n + WriteUntF(container);
    case kVlLs:
        return n + WriteList(container);
    case kEnum:
        return n + WriteEnum(container);
    case kTdta:
        return n + WriteRawData(container);
    default:
        return n;
    }
}

unsigned PsdFileStruct::WriteEnum(const PContainerNode& container)
{
    const PDataNode node = container.GetDataNode(0);
    return WriteKeyName(node->name) + WriteKeyName(node.GetValue(0).toByteArray());
}

unsigned PsdFileStruct::WriteUntF(const PContainerNode& container)
{
    const PDataNode node = container.GetDataNode(0);
    const QByteArray unit = padded(node->name.left(4));
    const auto n = unsigned(WriteBuffer(reinterpret_cast<const unsigned char*>(unit.constData()), 4));
    return n + WriteDouble(node.GetValue(0).toDouble());
}

unsigned PsdFileStruct::WriteList(const PContainerNode& container)
{
    unsigned n = WriteLong(quint32(container->containers.size()));
    for (const PContainerNode& c : container->containers)
        n += WriteKey(c);
    return n;
}

// The length is known only after the text is generated, so a zero is written first and overwritten
// afterwards; the stream has to be seekable. The length counts the two line feeds and the text but
// not its own four bytes: 100 bytes of text store 102 and return 106.
unsigned PsdFileStruct::WriteRawData(const PContainerNode& container)
{
    const auto start = quint64(Position());
    WriteLong(0);
    PutChar(0x0A);
    PutChar(0x0A);
    EPSGenerator generator(this);
    const unsigned length = 2 + generator.WriteRootContainer(container);
    const auto end = quint64(Position());
    if (!Seek(start))
        throw FileFormatError::SeekError();
    WriteLong(length);
    if (!Seek(end))
        throw FileFormatError::SeekError();
    return length + 4;
}

} // namespace Nurvo::Document::FileFormat
