#include "fileformat/tags/TagsFileStruct.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/tags/TagNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstring>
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

} // namespace

unsigned short TagsFileStruct::ReadFormat()
{
    Seek(0);
    const unsigned short order = ReadWord();
    SetByteOrder(order);
    return order;
}

bool TagsFileStruct::ReadMetaData(PContainerNode root)
{
    try {
        Seek(0);
        // The first word is read in whatever order: "II" and "MM" are palindromes.
        SetByteOrder(ReadWord());
        ReadWord(); // magic, left to the callers
        PContainerNode tmp = root.GetSubContainer(QByteArrayLiteral("TMP"));
        if (tmp.IsEmpty()) {
            tmp->name = QByteArrayLiteral("TMP");
            root.AddNode(tmp);
        }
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
            std::vector<ushort> units(size_t(rest.size() / 2));
            if (!units.empty())
                std::memcpy(units.data(), rest.constData(), units.size() * 2);
            size_t length = 0;
            while (length < units.size() && units[length] != 0)
                ++length;
            node.SetValue(QString::fromUtf16(units.data(), int(length)));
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
        throw BadTag();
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
    for (quint64 i = 0; i < decodeCount; ++i) {
        switch (decodeType) {
        case kShort: node.AddValue(int(ReadWord(offset))); break;
        case kSShort: node.AddValue(int(short(ReadWord(offset)))); break;
        case kLong: case kIfd: node.AddValue(uint(ReadLong(offset))); break;
        case kSLong: node.AddValue(int(qint32(ReadLong(offset)))); break;
        case kFloat: node.AddValue(ReadFloat(offset)); break;
        case kDouble: node.AddValue(ReadDouble(offset)); break;
        case kRational: {
            const quint32 numerator = ReadLong(offset);
            node.AddValue(RationalValue(numerator, ReadLong(offset)));
            break;
        }
        default: { // kSRational
            const qint32 numerator = qint32(ReadLong(offset));
            node.AddValue(RationalValue(numerator, qint32(ReadLong(offset))));
            break;
        }
        }
    }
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
            if (current < 8 || visited.count(current) != 0) {
                Seek(quint64(start));
                return true;
            }
            visited.insert(current);
            if (!Seek(quint64(base) + current))
                throw FileFormatError::SeekError();
            const unsigned entries = ReadWord();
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
                    GetTiffTag(node, int(base));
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
    PContainerNode xmp = root.GetSubContainer(QByteArrayLiteral("XMP"));
    if (xmp.IsEmpty()) {
        xmp->name = QByteArrayLiteral("XMP");
        root.AddNode(xmp);
    }
    xmp.AddNode(PDataNode(QByteArrayLiteral("XMLPacket"), packet));
    return true;
}

bool TagsFileStruct::ReadEXIF(PContainerNode, unsigned int, std::set<unsigned int>&) { return false; }
bool TagsFileStruct::ReadGPS(PContainerNode, unsigned int, std::set<unsigned int>&) { return false; }
bool TagsFileStruct::ReadNurvoIFD(PContainerNode, unsigned int, std::set<unsigned int>&) { return false; }
bool TagsFileStruct::ParseIPTC(PContainerNode, const QByteArray&) { return false; }

} // namespace Nurvo::Document::FileFormat
