#include "fileformat/tags/TagsFileStruct.h"

#include "fileformat/stream/ByteOrder_p.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/tags/TagNames.h"
#include "fileformat/tags/TagTables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace Nurvo::Document::FileFormat {

namespace {

enum TiffType : unsigned {
    kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSByte = 6, kUndefined = 7,
    kSShort = 8, kSLong = 9, kSRational = 10, kFloat = 11, kDouble = 12, kIfd = 13,
};

// Type 14 is no TIFF type: it marks a value already turned into a QDateTime.
constexpr int kDateTimeType = 14;

// A walk is bounded three ways, all far above what real files hold: nesting of pointed-to
// directories (each level is a recursive call), entries decoded and value bytes taken. Without
// the last two, overlapping hostile directories make the work quadratic in the file size and
// let many entries share one large value, each copy kept in the tree.
constexpr int kMaxDepth = 16;
constexpr quint64 kMaxEntries = quint64(1) << 18;
constexpr quint64 kExtraValueBytes = quint64(1) << 20;

struct WalkBudget
{
    int depth = 0;
    quint64 entriesLeft = 0;
    quint64 bytesLeft = 0;
};
thread_local WalkBudget walk;

// The outermost directory reader of a thread opens the budget; nested ones share it.
class WalkScope
{
public:
    explicit WalkScope(qint64 streamSize)
    {
        if (walk.depth == 0) {
            walk.entriesLeft = kMaxEntries;
            walk.bytesLeft = 2 * quint64(qMax<qint64>(streamSize, 0)) + kExtraValueBytes;
        }
        ++walk.depth;
    }
    ~WalkScope() { --walk.depth; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    bool TooDeep() const { return walk.depth > kMaxDepth; }
};

FileFormatError BadTag()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Bad TIFF tag!"));
}

// An entry whose value cannot lie where it says (a count or offset beyond the stream). The
// stream is already behind the entry, so the directory readers skip it and read on; to every
// other caller it is the plain "Bad TIFF tag!".
class BadEntry : public FileFormatError
{
public:
    BadEntry() : FileFormatError(BadTag()) {}
};

// Reads one entry of a directory; false for an entry that is skipped, with the stream behind
// it. Any other failure ends the directory.
bool ReadEntry(TagsFileStruct& tags, const PDataNode& node, int base)
{
    try {
        tags.GetTiffTag(node, base);
        return true;
    } catch (const BadEntry&) {
        return false;
    }
}

void ChargeBytes(quint64 bytes)
{
    if (walk.depth == 0)
        return;
    if (bytes > walk.bytesLeft)
        throw BadTag();
    walk.bytesLeft -= bytes;
}

unsigned ItemSize(unsigned type)
{
    switch (type) {
    case kShort: case kSShort: return 2;
    case kLong: case kSLong: case kFloat: case kIfd: return 4;
    case kRational: case kSRational: case kDouble: return 8;
    default: return 1;
    }
}

bool IsInline(unsigned type, quint64 count)
{
    switch (type) {
    case 0: return true;
    case kByte: case kAscii: case kSByte: case kUndefined: return count <= 4;
    case kShort: case kSShort: return count <= 2;
    case kLong: case kSLong: case kFloat: case kIfd: return count == 1;
    default: return false;
    }
}

double RationalValue(qint64 numerator, qint64 denominator)
{
    if (denominator != 0)
        return double(numerator) / double(denominator);
    if (numerator == 0)
        return 0.0;
    return numerator > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

QByteArray UpToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// The root's container of that name, made and attached when missing; later directories of the
// same kind merge into it.
PContainerNode RootSection(const PContainerNode& root, const QByteArray& name)
{
    PContainerNode section = root.GetSubContainer(name);
    if (section.IsEmpty()) {
        section->name = name;
        root.AddNode(section);
    }
    return section;
}

// Enters the directory at base + offset and reads its entry count; false, leaving the stream
// where it is, for an offset inside the header or one already read, which ends a chain.
bool EnterDirectory(BaseReadWrite& stream, quint32 offset, quint32 base, std::set<unsigned int>& visited,
                    unsigned* entries)
{
    if (offset < 8 || visited.count(offset) != 0)
        return false;
    visited.insert(offset);
    if (!stream.Seek(quint64(base) + offset))
        throw FileFormatError::SeekError();
    *entries = stream.ReadWord();
    return true;
}

} // namespace

unsigned short TagsFileStruct::ReadFormat()
{
    Seek(0);
    const unsigned short order = ReadWord();
    SetByteOrder(order);
    return order;
}

bool TagsFileStruct::ReadByteOrderMark()
{
    unsigned short order = 0;
    try {
        order = ReadFormat();
    } catch (const FileFormatError&) {
    }
    Seek(0);
    return order == OrderII || order == OrderMM;
}

bool TagsFileStruct::ReadMetaData(PContainerNode root)
{
    try {
        Seek(0);
        // The first word is read in whatever order: "II" and "MM" are palindromes.
        SetByteOrder(ReadWord());
        ReadWord(); // magic, left to the callers
        const PContainerNode tmp = RootSection(root, QByteArrayLiteral("TMP"));
        const quint32 first = ReadLong();
        std::set<unsigned int> visited;
        ReadIFD(root, tmp, first, QByteArrayLiteral("IFD"), visited, 0);
        return true;
    } catch (const FileFormatError&) {
        return false;
    }
}

void TagsFileStruct::ReadMakerNote(PContainerNode, unsigned int, unsigned int, std::set<unsigned int>*) {}

void TagsFileStruct::SetMakerNoteDescription(PDataNode node)
{
    node->name = UnknownTagName(node.GetAttribute("Id").toUInt());
}

void TagsFileStruct::ReadDNGPrivateData(PContainerNode, unsigned int) {}

void TagsFileStruct::SetDescription(PDataNode node)
{
    const unsigned int tag = node.GetAttribute("Id").toUInt();
    node->name = TagName(tag);
    switch (tag) {
    case 269: case 270: case 285: case 305: case 315: case 316: case 333: case 337: case 33432:
        node.SetValue(QString::fromLocal8Bit(UpToZero(node.GetValue(0).toByteArray())));
        break;
    case 306: case 36867: case 36868: {
        const QString text = QString::fromLatin1(UpToZero(node.GetValue(0).toByteArray()));
        node.SetAttribute("Type", kDateTimeType);
        node.SetAttribute("Length", 1);
        node.SetValue(QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss")));
        break;
    }
    case 37510: {
        const QByteArray bytes = node.GetValue(0).toByteArray();
        if (bytes.size() < 8)
            break;
        const QByteArray code = bytes.left(8);
        const QByteArray rest = bytes.mid(8);
        if (code == QByteArray("ASCII\0\0\0", 8)) {
            node.SetValue(QString::fromLocal8Bit(UpToZero(rest)));
        } else if (code == QByteArray("UNICODE\0", 8)) {
            // The text's code units are in the block's byte order, not the machine's; a
            // byte-order mark in front still overrides it.
            const bool bigEndian = IsBigEndian();
            std::vector<ushort> units;
            units.reserve(size_t(rest.size() / 2));
            for (int i = 0; i + 1 < rest.size(); i += 2) {
                const ushort first = uchar(rest[i]), second = uchar(rest[i + 1]);
                units.push_back(bigEndian ? ushort(first << 8 | second) : ushort(second << 8 | first));
            }
            size_t begin = 0;
            if (!units.empty() && (units[0] == 0xFEFF || units[0] == 0xFFFE)) {
                if (units[0] == 0xFFFE)
                    for (ushort& unit : units)
                        unit = ushort(unit << 8 | unit >> 8);
                begin = 1;
            }
            size_t end = begin;
            while (end < units.size() && units[end] != 0)
                ++end;
            node.SetValue(QString(reinterpret_cast<const QChar*>(units.data() + begin), int(end - begin)));
        }
        break;
    }
    default:
        break;
    }
}

void TagsFileStruct::GetTiffTag(PDataNode node, int base)
{
    const unsigned tag = ReadWord();
    const unsigned type = ReadWord();
    if (type > kIfd)
        throw BadTag();
    const quint32 stored = ReadLong();
    const quint64 count = stored == 0 ? 1 : stored;
    node.SetAttribute("Id", int(tag));
    node.SetAttribute("Type", int(type));
    node.SetAttribute("Length", uint(count));

    unsigned decodeType = type;
    quint64 decodeCount = count;
    if (tag == 33723 && type == kLong) {
        decodeType = kUndefined;
        decodeCount = 4 * count;
    } else if (tag == 50740 || tag == 29217 || tag == 29264) {
        decodeType = kLong;
        decodeCount = 1;
    } else if (tag == 37500) {
        decodeType = kIfd;
        decodeCount = 1;
    }
    const bool isBytes = decodeType == kByte || decodeType == kAscii || decodeType == kSByte
                         || decodeType == kUndefined;
    if (walk.depth > 0) {
        if (walk.entriesLeft == 0)
            throw BadTag();
        --walk.entriesLeft;
    }

    if (IsInline(decodeType, decodeCount)) {
        if (decodeType == 0) {
            node.AddValue(uint(ReadLong()));
        } else if (isBytes) {
            QByteArray field(4, '\0');
            if (ReadBuffer(reinterpret_cast<unsigned char*>(field.data()), 4) != 4)
                throw BadTag();
            node.AddValue(field.left(int(decodeCount)));
        } else if (decodeType == kShort || decodeType == kSShort) {
            // The field holds two words; both are consumed whatever the count.
            const unsigned short words[2] = {ReadWord(), ReadWord()};
            for (quint64 i = 0; i < decodeCount; ++i)
                node.AddValue(decodeType == kShort ? int(words[i]) : int(short(words[i])));
        } else if (decodeType == kFloat) {
            node.AddValue(ReadFloat());
        } else {
            const quint32 value = ReadLong();
            if (decodeType == kSLong) {
                node.AddValue(int(qint32(value)));
            } else {
                node.AddValue(uint(value));
                node.SetAttribute("Offset", uint(quint64(qint64(base) + value)));
            }
        }
        return;
    }

    const qint64 start = qint64(base) + qint64(ReadLong());
    const qint64 size = Size();
    // Refused before anything is allocated: a count the stream cannot hold would otherwise
    // take memory for values that never come.
    const quint64 bytes = decodeCount * ItemSize(decodeType);
    if (start < 0 || start > size || bytes > quint64(size - start)
        || bytes > quint64(std::numeric_limits<int>::max()))
        throw BadEntry();
    ChargeBytes(bytes);
    quint64 offset = quint64(start);
    if (isBytes) {
        QByteArray value(int(bytes), '\0');
        if (ReadBuffer(reinterpret_cast<unsigned char*>(value.data()), qint64(bytes), offset) != qint64(bytes))
            throw BadTag();
        node.AddValue(value);
        node.SetAttribute("Offset", QVariant::fromValue<qulonglong>(quint64(start)));
        return;
    }
    // One read of the whole block, then the values from memory: a value at a time costs a seek
    // and a read each, and a deep colour map holds 196,608 of them.
    std::vector<unsigned char> block(static_cast<std::size_t>(bytes));
    if (ReadBuffer(block.data(), qint64(bytes), offset) != qint64(bytes))
        throw BadTag();
    const bool reverse = Detail::reversesWide(ByteOrder());
    const unsigned char* at = block.data();
    auto next = [&](auto type) {
        using U = decltype(type);
        U v;
        std::memcpy(&v, at, sizeof v);
        at += sizeof v;
        return reverse ? Detail::swapped(v) : v;
    };
    auto bitsAs = [](auto bits, auto value) {
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    // Rationals keep their terms beside the quotient, so that a writer gives them back as read.
    QVariantList terms;
    for (quint64 i = 0; i < decodeCount; ++i) {
        switch (decodeType) {
        case kShort: node.AddValue(int(next(std::uint16_t()))); break;
        case kSShort: node.AddValue(int(std::int16_t(next(std::uint16_t())))); break;
        case kLong: case kIfd: node.AddValue(uint(next(std::uint32_t()))); break;
        case kSLong: node.AddValue(int(std::int32_t(next(std::uint32_t())))); break;
        case kFloat: node.AddValue(bitsAs(next(std::uint32_t()), 0.0f)); break;
        case kDouble: node.AddValue(bitsAs(next(std::uint64_t()), 0.0)); break;
        case kRational: {
            const quint32 numerator = next(std::uint32_t());
            const quint32 denominator = next(std::uint32_t());
            node.AddValue(RationalValue(numerator, denominator));
            terms << qint64(numerator) << qint64(denominator);
            break;
        }
        default: { // kSRational
            const qint32 numerator = qint32(next(std::uint32_t()));
            const qint32 denominator = qint32(next(std::uint32_t()));
            node.AddValue(RationalValue(numerator, denominator));
            terms << qint64(numerator) << qint64(denominator);
            break;
        }
        }
    }
    if (!terms.isEmpty())
        node.SetAttribute(kStoredFormAttribute, terms);
}

bool TagsFileStruct::ReadIFD(PContainerNode root, PContainerNode parent, unsigned int offset, QByteArray name,
                             std::set<unsigned int>& visited, unsigned int base)
{
    const WalkScope scope(Size());
    if (scope.TooDeep())
        return false;
    const qint64 start = Position();
    int subCount = int(parent->containers.size());
    int number = 0;
    quint32 current = offset;
    try {
        for (;;) {
            unsigned entries = 0;
            if (!EnterDirectory(*this, current, base, visited, &entries)) {
                Seek(quint64(start));
                return true;
            }
            if (entries != 0) {
                QByteArray dirName = name;
                PContainerNode dir = parent.GetSubContainer(dirName);
                if (dir.IsEmpty() && name == "IFD") {
                    dirName = name + QByteArray::number(number++);
                    dir = parent.GetSubContainer(dirName);
                }
                if (dir.IsEmpty()) {
                    dir->name = dirName;
                    dir.SetAttribute("IFD", uint(current));
                    parent.AddNode(dir);
                }
                quint64 thumbOffset = 0;
                quint64 thumbLength = 0;
                for (unsigned e = 0; e < entries; ++e) {
                    PDataNode node;
                    if (!ReadEntry(*this, node, int(base)))
                        continue;
                    SetDescription(node);
                    const unsigned id = node.GetAttribute("Id").toUInt();
                    const unsigned first = node.GetValue(0).toUInt();
                    switch (id) {
                    case 330: {
                        const std::vector<QVariant> pointers = node->values;
                        for (size_t i = 0; i < pointers.size(); ++i)
                            ReadIFD(root, dir, pointers[i].toUInt(), "SubIFD" + QByteArray::number(subCount + int(i)),
                                    visited, base);
                        subCount += int(pointers.size());
                        break;
                    }
                    case 513:
                        thumbOffset = quint64(base) + first;
                        node.SetAttribute("Offset", uint(thumbOffset));
                        dir.AddNode(node);
                        break;
                    case 514:
                        thumbLength = first;
                        dir.AddNode(node);
                        break;
                    case 700: ParseXMP(root, node.GetValue(0).toByteArray()); break;
                    case 33424: ReadIFD(root, dir, first, QByteArrayLiteral("KodakDCRPrivateIFD"), visited, base); break;
                    case 33723: ParseIPTC(root, node.GetValue(0).toByteArray()); break;
                    case 34310:
                        ReadMakerNote(root, node.GetAttribute("Offset").toUInt(), node.GetAttribute("Length").toUInt(),
                                      &visited);
                        break;
                    case 34665: ReadEXIF(root, first, visited); break;
                    case 34853: ReadGPS(root, first, visited); break;
                    case 50740: ReadDNGPrivateData(dir, first); break;
                    case 51071: ReadNurvoIFD(dir, first, visited); break;
                    case 65024: ReadIFD(root, dir, first, QByteArrayLiteral("KodakKDCPrivateIFD"), visited, base); break;
                    default:
                        if (node.GetAttribute("Type").toInt() == kIfd) {
                            ReadIFD(root, dir, first, "SubIFD" + QByteArray::number(subCount++), visited, base);
                        } else {
                            dir.AddNode(node);
                        }
                        break;
                    }
                }
                const qint64 size = Size();
                if (quint64(base) < thumbOffset && thumbLength > 0 && size > 0 && thumbOffset < quint64(size)
                    && thumbLength <= quint64(size) - thumbOffset
                    && thumbLength <= quint64(std::numeric_limits<int>::max())) {
                    ChargeBytes(thumbLength);
                    QByteArray thumb(int(thumbLength), '\0');
                    quint64 at = thumbOffset;
                    if (ReadBuffer(reinterpret_cast<unsigned char*>(thumb.data()), qint64(thumbLength), at)
                        == qint64(thumbLength)) {
                        PDataNode node(QByteArrayLiteral("JPEGInterchangeFormatArray"), thumb);
                        node.SetAttribute("Type", 0);
                        dir.AddNode(node);
                    }
                }
            }
            current = ReadLong();
        }
    } catch (...) {
        Seek(quint64(start));
        return false;
    }
}

bool TagsFileStruct::ParseXMP(PContainerNode root, const QByteArray& packet)
{
    RootSection(root, QByteArrayLiteral("XMP")).AddNode(PDataNode(QByteArrayLiteral("XMLPacket"), packet));
    return true;
}

bool TagsFileStruct::ReadEXIF(PContainerNode root, unsigned int offset, std::set<unsigned int>& visited)
{
    const WalkScope scope(Size());
    if (scope.TooDeep())
        return false;
    const qint64 start = Position();
    try {
        unsigned entries = 0;
        if (!EnterDirectory(*this, offset, 0, visited, &entries) || entries == 0) {
            Seek(quint64(start));
            return true;
        }
        const PContainerNode exif = RootSection(root, QByteArrayLiteral("EXIF"));
        int subCount = 0;
        for (unsigned e = 0; e < entries; ++e) {
            PDataNode node;
            if (!ReadEntry(*this, node, 0))
                continue;
            SetDescription(node);
            const unsigned id = node.GetAttribute("Id").toUInt();
            const unsigned first = node.GetValue(0).toUInt();
            if (id == 40965) {
                ReadIFD(root, exif, first, QByteArrayLiteral("Interoperability"), visited, 0);
            } else if (id == 37500) {
                ReadMakerNote(root, node.GetAttribute("Offset").toUInt(), node.GetAttribute("Length").toUInt(),
                              &visited);
            } else if (id == 330) {
                const std::vector<QVariant> pointers = node->values;
                for (size_t i = 0; i < pointers.size(); ++i)
                    ReadIFD(root, exif, pointers[i].toUInt(), "SubIFD" + QByteArray::number(subCount + int(i)),
                            visited, 0);
                subCount += int(pointers.size());
            } else if (node.GetAttribute("Type").toInt() == kIfd) {
                ReadIFD(root, exif, first, "SubIFD" + QByteArray::number(subCount++), visited, 0);
            } else {
                exif.AddNode(node);
            }
        }
        // The directory's own next offset is not followed: one EXIF directory per pointer.
        Seek(quint64(start));
        return true;
    } catch (...) {
        Seek(quint64(start));
        return false;
    }
}

bool TagsFileStruct::ReadGPS(PContainerNode root, unsigned int offset, std::set<unsigned int>& visited)
{
    const WalkScope scope(Size());
    if (scope.TooDeep())
        return false;
    const qint64 start = Position();
    quint32 current = offset;
    try {
        for (;;) {
            unsigned entries = 0;
            if (!EnterDirectory(*this, current, 0, visited, &entries)) {
                Seek(quint64(start));
                return true;
            }
            if (entries != 0) {
                const PContainerNode gps = RootSection(root, QByteArrayLiteral("GPS"));
                // GPS entries are values only: none is followed as a pointer, whatever its type.
                for (unsigned e = 0; e < entries; ++e) {
                    PDataNode node;
                    if (!ReadEntry(*this, node, 0))
                        continue;
                    SetGPSDescription(node);
                    gps.AddNode(node);
                }
            }
            current = ReadLong();
        }
    } catch (...) {
        Seek(quint64(start));
        return false;
    }
}

void TagsFileStruct::SetGPSDescription(PDataNode node)
{
    const unsigned int tag = node.GetAttribute("Id").toUInt();
    // The writer's GPS table holds the 32 names of EXIF 2.3, row n for tag n.
    node->name = tag < std::size(GPStags) ? GPStags[tag].name : UnknownTagName(tag);
    if (tag != 0)
        return;
    // The version's four bytes as "2.3.0.0"; a byte the entry lacks counts as 0. Writers that
    // store it in a wider type give one number per value.
    int parts[4] = {0, 0, 0, 0};
    const QVariant first = node.GetValue(0);
    if (first.type() == QVariant::ByteArray) {
        const QByteArray bytes = first.toByteArray();
        for (int i = 0; i < 4 && i < bytes.size(); ++i)
            parts[i] = int(static_cast<signed char>(bytes[i]));
    } else {
        for (int i = 0; i < 4 && size_t(i) < node->values.size(); ++i)
            parts[i] = int(static_cast<signed char>(node->values[size_t(i)].toInt()));
    }
    node.SetValue(QStringLiteral("%1.%2.%3.%4").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]));
}

bool TagsFileStruct::ReadNurvoIFD(PContainerNode directory, unsigned int offset, std::set<unsigned int>& visited)
{
    const WalkScope scope(Size());
    if (scope.TooDeep())
        return false;
    const qint64 start = Position();
    // Made before the offset is looked at: the tag alone shows that the image had layers.
    const PContainerNode layers = RootSection(directory, QByteArrayLiteral("NURVO"));
    int number = 0;
    quint32 current = offset;
    try {
        for (;;) {
            unsigned entries = 0;
            if (!EnterDirectory(*this, current, 0, visited, &entries)) {
                Seek(quint64(start));
                return true;
            }
            if (entries != 0) {
                const PContainerNode layer = RootSection(layers, "SubIFD" + QByteArray::number(number++));
                // Entries are values only: a type-13 entry is kept, never followed.
                for (unsigned e = 0; e < entries; ++e) {
                    PDataNode node;
                    // Our own layer directories are written whole: a bad entry there fails them.
                    GetTiffTag(node, 0);
                    SetNurvoDescription(node);
                    layer.AddNode(node);
                }
            }
            current = ReadLong();
        }
    } catch (...) {
        Seek(quint64(start));
        return false;
    }
}

} // namespace Nurvo::Document::FileFormat
