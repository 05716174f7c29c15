#include "fileformat/tags/TagsWriter.h"

#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/tags/TagTables.h"
#include "fileformat/tags/TagsFileStruct.h"
#include "fileformat/tags/TiffFieldTypes.h"

#include <QBuffer>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace Nurvo::Document::FileFormat {

const char* const NurvoSoftware = "http://www.nurvo.com";

void AddDescriptiveTags(const PContainerNode& ifd0, const shared_ptr<MetaData>& meta)
{
    if (!meta)
        return;
    const PContainerNode read("IFD0");
    MetaDataSectionToNodeContainer(read, meta->GetSection("/TMP/IFD0"));
    static const char* const names[] = {
        "ProcessingSoftware", "DocumentName", "ImageDescription", "PageName", "HostComputer", "YCbCrPositioning",
        "Rating", "RatingPercent", "XPTitle", "XPComment", "XPAuthor", "XPKeywords", "XPSubject",
    };
    for (const char* name : names) {
        PDataNode node = read.GetDataNode(name);
        if (node.IsEmpty() || !node.GetValue(0).isValid())
            continue;
        if (node.GetValue(0).userType() == QMetaType::QString) {
            const QByteArray text = node.GetValue(0).toString().toLocal8Bit();
            if (text.isEmpty())
                continue;
            node.SetValue(text + QByteArray(1, '\0'));
        }
        ifd0.AddNode(node);
    }
}

namespace {

constexpr quint16 kSubIfdsTag = 330;
constexpr quint16 kThumbnailOffsetTag = 513;
constexpr quint16 kThumbnailLengthTag = 514;
constexpr quint16 kExifPointerTag = 34665;
constexpr quint16 kGpsPointerTag = 34853;
constexpr quint16 kInteroperabilityPointerTag = 40965;

// Directory trees come from the caller's node tree, which could hold itself; real trees are
// three levels deep (IFD0, EXIF, Interoperability).
constexpr int kMaxNesting = 16;

// Values of up to 4 bytes stand in the entry itself; 8-byte kinds never do.
bool FitsInEntry(unsigned type, quint64 count)
{
    const unsigned size = TiffItemSize(type);
    return size <= 4 && count * size <= 4;
}

bool IsNumber(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The bytes of a byte-kind entry: its first value as a byte string, or one byte per value when
// the values are numbers.
QByteArray EntryBytes(const PDataNode& node)
{
    if (node->values.empty())
        return {};
    if (!IsNumber(node->values.front()))
        return node->values.front().toByteArray();
    QByteArray bytes;
    for (const QVariant& v : node->values)
        bytes.append(char(v.toUInt() & 0xff));
    return bytes;
}

// TIFF wants every value and directory on a word boundary; the block starts on one.
void AlignToWord(BaseReadWrite& data)
{
    if (data.Size() % 2 != 0)
        data.PutChar(0);
}

QVariant Element(const PDataNode& node, quint64 i)
{
    return i < node->values.size() ? node->values[size_t(i)] : QVariant(0);
}

// The terms a file stored for rational element i, while they still give the element's value
// (the quotient as the reader computes it): a value read is written back as it was, one set
// since is approximated anew.
bool StoredTerms(const QVariantList& stored, quint64 i, double value, qint64 low, qint64 high, qint64* numerator,
                 qint64* denominator)
{
    if (quint64(stored.size()) / 2 <= i)
        return false;
    bool numeratorOk = false;
    bool denominatorOk = false;
    const qint64 n = stored[int(2 * i)].toLongLong(&numeratorOk);
    const qint64 d = stored[int(2 * i + 1)].toLongLong(&denominatorOk);
    if (!numeratorOk || !denominatorOk || n < low || n > high || d < low || d > high)
        return false;
    const double quotient = d != 0 ? double(n) / double(d)
                            : n == 0 ? 0.0
                            : n > 0  ? std::numeric_limits<double>::infinity()
                                     : -std::numeric_limits<double>::infinity();
    if (quotient != value)
        return false;
    *numerator = n;
    *denominator = d;
    return true;
}

// Memory stream in the byte order of the output, for assembling one directory.
class MemoryStream
{
public:
    explicit MemoryStream(unsigned short byteOrder) : stream_(&buffer_, byteOrder)
    {
        buffer_.open(QIODevice::ReadWrite);
    }
    BaseReadWrite& Stream() { return stream_; }
    QByteArray& Bytes() { return buffer_.buffer(); }
    unsigned Size() const { return unsigned(buffer_.size()); }
    quint32 LongAt(unsigned at)
    {
        quint64 offset = at;
        return stream_.ReadLong(offset);
    }
    void SetLongAt(unsigned at, quint32 value)
    {
        const qint64 end = buffer_.size();
        stream_.Seek(at);
        stream_.WriteLong(value);
        stream_.Seek(quint64(end));
    }
    void AddToLongAt(unsigned at, quint64 delta) { SetLongAt(at, quint32(LongAt(at) + delta)); }

private:
    QBuffer buffer_;
    BaseReadWrite stream_;
};

// A written sub-directory: its block with offsets counted from the block's start, and where
// in the block those offsets stand.
struct SubDirectory
{
    QByteArray bytes;
    std::vector<unsigned> offsetFields;
};

// One entry of a directory before the entries are put in tag order.
struct PendingEntry
{
    enum Kind { Pointer, Value, Thumbnail };
    quint16 tag;
    Kind kind;
    PDataNode entry;                 // Value: the entry to write
    QByteArray thumbnail;            // Thumbnail: the bytes the entry points to
    std::vector<size_t> directories; // Pointer: indexes into the directory's sub-directories
};

quint16 PointerTag(const QByteArray& containerName)
{
    if (containerName == "EXIF")
        return kExifPointerTag;
    if (containerName == "GPS")
        return kGpsPointerTag;
    if (containerName == "Interoperability")
        return kInteroperabilityPointerTag;
    if (containerName.startsWith("SubIFD"))
        return kSubIfdsTag;
    return 0;
}

PDataNode LongEntry(const QByteArray& name, quint16 tag, quint32 value)
{
    PDataNode entry(name, value);
    entry.SetAttribute("Id", int(tag));
    entry.SetAttribute("Type", int(kTiffLong));
    entry.SetAttribute("Length", 1);
    return entry;
}

// The version text "2.2.0.0" as its four bytes; a missing or unreadable part gives 0.
PDataNode GpsVersionEntry(const PDataNode& source)
{
    QByteArray bytes(4, '\0');
    const QVariant first = source.GetValue(0);
    if (IsNumber(first)) {
        for (int i = 0; i < 4 && size_t(i) < source->values.size(); ++i)
            bytes[i] = char(source->values[size_t(i)].toUInt() & 0xff);
    } else {
        const QList<QByteArray> parts = first.toByteArray().split('.');
        for (int i = 0; i < 4 && i < parts.size(); ++i)
            bytes[i] = char(parts[i].trimmed().toUInt() & 0xff);
    }
    PDataNode entry(QByteArrayLiteral("GPSVersionID"), bytes);
    entry.SetAttribute("Id", 0);
    entry.SetAttribute("Type", int(kTiffByte));
    entry.SetAttribute("Length", 4);
    return entry;
}

// A user comment that the reader turned into text gets its character code back, without which
// readers take the first 8 bytes of the text for the code.
PDataNode CodedComment(const PDataNode& node, unsigned short byteOrder)
{
    if (node->name != "UserComment" || node.GetValue(0).userType() != QMetaType::QString)
        return node;
    const QString text = node.GetValue(0).toString();
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    QByteArray bytes = ascii ? QByteArray("ASCII\0\0\0", 8) + text.toLatin1() : QByteArray("UNICODE\0", 8);
    if (!ascii) {
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xff);
            bytes.append(byteOrder == BaseReadWrite::OrderII ? low : high);
            bytes.append(byteOrder == BaseReadWrite::OrderII ? high : low);
        }
    }
    return PDataNode(node->name, bytes);
}

// Where the strip (or tile) offsets and byte counts of a directory were written, as positions
// in its entry buffer: of the value field when the array is inside the entry, else of the
// offset field that points to it.
struct StripFields
{
    unsigned offsets = 0;
    bool offsetsOutside = false;
    unsigned counts = 0;
    bool countsOutside = false;
};

unsigned SaveDirectory(const PContainerNode& container, BaseReadWrite& out, std::vector<unsigned>& offsetFields,
                       unsigned& nextField, StripFields* strips, int depth);

// Writes the container as a block of its own starting at position 0.
bool SaveSubDirectory(const PContainerNode& container, unsigned short byteOrder, int depth, SubDirectory* result)
{
    MemoryStream block(byteOrder);
    unsigned next = 0;
    if (SaveDirectory(container, block.Stream(), result->offsetFields, next, nullptr, depth) == 0)
        return false;
    result->bytes = block.Bytes();
    return true;
}

unsigned SaveDirectory(const PContainerNode& container, BaseReadWrite& out, std::vector<unsigned>& offsetFields,
                       unsigned& nextField, StripFields* strips, int depth)
{
    if (depth > kMaxNesting)
        return 0;
    const QByteArray& kind = container->name;
    const bool isGps = kind == "GPS";
    const bool isImageDirectory = !isGps && kind != "EXIF" && kind != "Interoperability";
    int rows = 0;
    const TAG* table = TagTableFor(kind, &rows);

    std::vector<PendingEntry> pending;
    for (const PDataNode& node : container->dataNodes) {
        if (isGps && node->name == "GPSVersionID") {
            pending.push_back({0, PendingEntry::Value, GpsVersionEntry(node), {}, {}});
            continue;
        }
        PDataNode entry;
        if (TagsFileStruct::ValueToTag(kind == "EXIF" ? CodedComment(node, out.ByteOrder()) : node, entry, table,
                                       unsigned(rows))) {
            // An entry without a value says nothing and makes readers complain.
            if (entry.GetAttribute("Length").toUInt() == 0)
                continue;
            pending.push_back({quint16(entry.GetAttribute("Id").toUInt()), PendingEntry::Value, entry, {}, {}});
        } else if (isImageDirectory && node->name == "JPEGInterchangeFormatArray") {
            const QByteArray thumbnail = node.GetValue(0).toByteArray();
            if (thumbnail.isEmpty())
                continue;
            pending.push_back({kThumbnailOffsetTag, PendingEntry::Thumbnail, PDataNode(), thumbnail, {}});
            pending.push_back({kThumbnailLengthTag, PendingEntry::Value,
                               LongEntry(QByteArrayLiteral("JPEGInterchangeFormatLength"), kThumbnailLengthTag,
                                         quint32(thumbnail.size())),
                               {}, {}});
        }
    }

    // Sub-directories: every "SubIFD..." container joins the one SubIFDs entry, which holds all
    // their offsets in container order.
    std::vector<SubDirectory> subDirectories;
    size_t subIfdsEntry = SIZE_MAX;
    for (const PContainerNode& sub : container->containers) {
        const quint16 tag = PointerTag(sub->name);
        if (tag == 0)
            continue;
        SubDirectory written;
        if (!SaveSubDirectory(sub, out.ByteOrder(), depth + 1, &written))
            continue;
        subDirectories.push_back(std::move(written));
        if (tag == kSubIfdsTag && subIfdsEntry != SIZE_MAX) {
            pending[subIfdsEntry].directories.push_back(subDirectories.size() - 1);
            continue;
        }
        if (tag == kSubIfdsTag)
            subIfdsEntry = pending.size();
        pending.push_back({tag, PendingEntry::Pointer, PDataNode(), {}, {subDirectories.size() - 1}});
    }

    // TIFF and EXIF readers expect ascending tags, each once. A pointer made from a container
    // wins over a data node of the same tag, then the first node of a tag.
    std::stable_sort(pending.begin(), pending.end(), [](const PendingEntry& a, const PendingEntry& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.kind < b.kind;
    });
    pending.erase(std::unique(pending.begin(), pending.end(),
                              [](const PendingEntry& a, const PendingEntry& b) { return a.tag == b.tag; }),
                  pending.end());
    if (pending.empty())
        return 0;

    MemoryStream ifd(out.ByteOrder());
    MemoryStream data(out.ByteOrder());
    std::vector<unsigned> ifdFields;
    std::vector<unsigned> dataFields;
    ifd.Stream().WriteWord(quint16(pending.size()));

    // Pointers to sub-directories are filled once the values are in place, since the blocks
    // follow all values in the data area.
    struct PointerSlot
    {
        const PendingEntry* entry;
        unsigned field; // in ifd when `inData` is false, else in data
        bool inData;
    };
    std::vector<PointerSlot> pointerSlots;

    for (const PendingEntry& item : pending) {
        switch (item.kind) {
        case PendingEntry::Value: {
            const unsigned field = TagsFileStruct::WriteTag(item.entry, ifd.Stream(), data.Stream());
            if (field != 0)
                ifdFields.push_back(field);
            if (strips) {
                const unsigned position = field != 0 ? field : ifd.Size() - 4;
                if (item.tag == 273 || item.tag == 324) {
                    strips->offsets = position;
                    strips->offsetsOutside = field != 0;
                } else if (item.tag == 279 || item.tag == 325) {
                    strips->counts = position;
                    strips->countsOutside = field != 0;
                }
            }
            break;
        }
        case PendingEntry::Thumbnail: {
            AlignToWord(data.Stream());
            TagsFileStruct::WriteTag(LongEntry(QByteArrayLiteral("JPEGInterchangeFormat"), item.tag, data.Size()),
                                     ifd.Stream(), data.Stream());
            ifdFields.push_back(ifd.Size() - 4);
            data.Stream().WriteBuffer(reinterpret_cast<const unsigned char*>(item.thumbnail.constData()),
                                      item.thumbnail.size());
            break;
        }
        case PendingEntry::Pointer: {
            const quint32 count = quint32(item.directories.size());
            BaseReadWrite& entries = ifd.Stream();
            entries.WriteWord(item.tag);
            entries.WriteWord(kTiffLong);
            entries.WriteLong(count);
            if (count == 1) {
                pointerSlots.push_back({&item, ifd.Size(), false});
                entries.WriteLong(0);
            } else {
                AlignToWord(data.Stream());
                ifdFields.push_back(ifd.Size());
                entries.WriteLong(data.Size());
                pointerSlots.push_back({&item, data.Size(), true});
                for (quint32 i = 0; i < count; ++i)
                    data.Stream().WriteLong(0);
            }
            break;
        }
        }
    }

    for (const PointerSlot& slot : pointerSlots) {
        for (size_t i = 0; i < slot.entry->directories.size(); ++i) {
            const SubDirectory& sub = subDirectories[slot.entry->directories[i]];
            AlignToWord(data.Stream());
            const unsigned start = data.Size();
            for (unsigned q : sub.offsetFields)
                dataFields.push_back(start + q);
            data.Stream().WriteBuffer(reinterpret_cast<const unsigned char*>(sub.bytes.constData()), sub.bytes.size());
            for (unsigned q : sub.offsetFields)
                data.AddToLongAt(start + q, start);
            if (slot.inData) {
                data.SetLongAt(slot.field + 4 * unsigned(i), start);
                dataFields.push_back(slot.field + 4 * unsigned(i));
            } else {
                ifd.SetLongAt(slot.field, start);
                ifdFields.push_back(slot.field);
            }
        }
    }

    const quint64 base = quint64(out.Size());
    const unsigned next = ifd.Size();
    ifd.Stream().WriteLong(0);
    const unsigned entriesSize = ifd.Size();
    // Classic TIFF offsets are 32 bits: a block that ends beyond them cannot be addressed.
    if (base + entriesSize + data.Size() > std::numeric_limits<quint32>::max())
        throw FileFormatError::WriteError();

    for (unsigned q : ifdFields) {
        ifd.AddToLongAt(q, entriesSize + base);
        offsetFields.push_back(unsigned(q + base));
    }
    for (unsigned q : dataFields) {
        data.AddToLongAt(q, entriesSize + base);
        offsetFields.push_back(unsigned(q + entriesSize + base));
    }
    if (strips) {
        if (strips->offsetsOutside)
            strips->offsets = ifd.LongAt(strips->offsets) - unsigned(base);
        if (strips->countsOutside)
            strips->counts = ifd.LongAt(strips->counts) - unsigned(base);
    }

    QByteArray& block = ifd.Bytes();
    block.append(data.Bytes());
    if (!out.Seek(base))
        throw FileFormatError::SeekError();
    out.WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
    nextField = unsigned(base + next);
    return unsigned(pending.size());
}

// Nearest-integer refinement steps with a gcd reduction, until the error is below a millionth
// of the value; its results (3.14159 gives 17351/5523, not 355/113) are what files written so
// far hold. In 64-bit arithmetic, so a step beyond the term range is seen instead of wrapping;
// false, with the last fraction that fit, when it had to stop there.
bool Refine(double x, qint64 minNumerator, qint64 maxTerm, qint64* numerator, qint64* denominator)
{
    qint64 a = qint64(std::trunc(x));
    qint64 b = 1;
    double err = x - double(a);
    const float eps = float(std::fabs(x / 1000000.0));
    float e = float(std::fabs(err));
    *numerator = a;
    *denominator = b;
    for (int step = 0; e > eps; ++step) {
        const double t = 1.0 / err;
        if (step == 64 || !(std::fabs(t) < double(maxTerm)))
            return false;
        const qint64 k = t < 0 ? qint64(t - 0.5) : qint64(t + 0.5);
        qint64 ak = 0;
        qint64 d = 0;
        if (__builtin_mul_overflow(k >= 0 ? a : -a, k, &ak) || __builtin_mul_overflow(k < 0 ? -k : k, b, &d))
            return false;
        a = k >= 0 ? ak + b : ak - b;
        const qint64 g = std::gcd(a < 0 ? -a : a, d);
        if (g >= 2) {
            a /= g;
            d /= g;
        }
        if (a < minNumerator || a > maxTerm || d > maxTerm)
            return false;
        b = d;
        *numerator = a;
        *denominator = b;
        err = x - double(a) / double(b);
        e = float(std::fabs(err));
    }
    return true;
}

// The closest fraction of |x| with both terms at most maxTerm, by continued-fraction
// convergents and the last semiconvergent before the bound.
void BoundedFraction(double x, qint64 maxTerm, qint64* numerator, qint64* denominator)
{
    const double y = std::fabs(x);
    qint64 p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = y;
    for (int step = 0; step < 64; ++step) {
        const double termValue = std::floor(rest);
        const double limitP = p1 == 0 ? HUGE_VAL : double(maxTerm - p0) / double(p1);
        const double limitQ = q1 == 0 ? HUGE_VAL : double(maxTerm - q0) / double(q1);
        if (termValue > limitP || termValue > limitQ) {
            const qint64 t = qint64(std::min(limitP, limitQ));
            if (t >= 1) {
                const qint64 p = t * p1 + p0;
                const qint64 q = t * q1 + q0;
                if (q1 == 0 || std::fabs(y - double(p) / double(q)) < std::fabs(y - double(p1) / double(q1))) {
                    p1 = p;
                    q1 = q;
                }
            }
            break;
        }
        const qint64 term = qint64(termValue);
        const qint64 p2 = term * p1 + p0;
        const qint64 q2 = term * q1 + q0;
        p0 = p1;
        q0 = q1;
        p1 = p2;
        q1 = q2;
        const double fraction = rest - termValue;
        if (fraction <= 0 || std::fabs(y - double(p1) / double(q1)) <= y * 1e-15)
            break;
        rest = 1.0 / fraction;
    }
    if (q1 == 0) {
        p1 = maxTerm;
        q1 = 1;
    }
    *numerator = x < 0 ? -p1 : p1;
    *denominator = q1;
}

void Approximate(double x, qint64 minNumerator, qint64 maxTerm, qint64* numerator, qint64* denominator)
{
    if (std::isnan(x)) {
        *numerator = 0;
        *denominator = 1;
        return;
    }
    // Beyond the range the nearest representable whole number is the best there is.
    if (x >= double(maxTerm) || x <= double(minNumerator)) {
        *numerator = x > 0 ? maxTerm : minNumerator;
        *denominator = 1;
        return;
    }
    if (Refine(x, minNumerator, maxTerm, numerator, denominator))
        return;
    qint64 p = 0;
    qint64 q = 1;
    BoundedFraction(x, std::min(maxTerm, minNumerator < 0 ? -minNumerator - 1 : maxTerm), &p, &q);
    if (std::fabs(x - double(p) / double(q)) < std::fabs(x - double(*numerator) / double(*denominator))) {
        *numerator = p;
        *denominator = q;
    }
}

} // namespace

template <class Float>
Rational FloatToRational(Float value)
{
    qint64 numerator = 0;
    qint64 denominator = 1;
    Approximate(double(value), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &numerator,
                &denominator);
    return {qint32(numerator), qint32(denominator)};
}

template <class Float>
URational FloatToURational(Float value)
{
    const double x = double(value);
    if (!(x > 0))
        return {0, 1};
    qint64 numerator = 0;
    qint64 denominator = 1;
    Approximate(x, 0, std::numeric_limits<quint32>::max(), &numerator, &denominator);
    return {quint32(numerator), quint32(denominator)};
}

template Rational FloatToRational<double>(double value);
template URational FloatToURational<double>(double value);

bool TagsFileStruct::ValueToTag(const PDataNode& source, PDataNode entry, const TAG* table, unsigned count)
{
    const TAG* row = nullptr;
    for (unsigned i = 0; i < count && !row; ++i)
        if (table[i].name == source->name)
            row = &table[i];
    if (!row)
        return false;
    entry.SetAttribute("Id", int(row->tag));
    entry->name = row->name;
    entry.SetAttribute("Length", uint(row->count));
    entry.SetAttribute("Type", int(row->typeMask));

    unsigned type = 0;
    switch (row->typeMask) {
    case 2: type = kTiffByte; break;
    case 4: type = kTiffAscii; break;
    case 64: type = kTiffSByte; break;
    case 128: type = kTiffUndefined; break;
    case 8: case 10: type = kTiffShort; break;
    case 16: case 24: type = kTiffLong; break;
    case 32: type = kTiffRational; break;
    case 256: type = kTiffSShort; break;
    case 512: type = kTiffSLong; break;
    case 1024: type = kTiffSRational; break;
    case 2048: type = kTiffFloat; break;
    case 4096: type = kTiffDouble; break;
    case 8192: type = kTiffIfd; break;
    case kDateTimeMask: {
        const QVariant value = source.GetValue(0);
        QDateTime when = value.toDateTime();
        // A text in the file's own form, as other metadata sources keep dates.
        if (!when.isValid() && value.userType() == QMetaType::QString)
            when = QDateTime::fromString(value.toString(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        entry.SetAttribute("Type", int(kTiffAscii));
        entry.SetAttribute("Length", 20);
        entry.SetValue(when.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLocal8Bit());
        return true;
    }
    default:
        return false;
    }
    entry.SetAttribute("Type", int(type));

    if (type == kTiffByte || type == kTiffAscii || type == kTiffSByte || type == kTiffUndefined) {
        // Numbers in a text are meant as text; in a byte field, as bytes.
        const QByteArray bytes = type == kTiffAscii ? source.GetValue(0).toByteArray() : EntryBytes(source);
        entry.SetAttribute("Length", bytes.size());
        entry.SetValue(bytes);
        return true;
    }
    if (source->values.empty())
        return true;
    entry->values.clear();
    // How the file stored them goes along; WriteTag checks it against the values.
    const QVariant stored = source.GetAttribute(kStoredFormAttribute);
    if ((type == kTiffRational || type == kTiffSRational) && stored.isValid())
        entry.SetAttribute(kStoredFormAttribute, stored);
    for (const QVariant& v : source->values) {
        switch (type) {
        case kTiffShort: case kTiffLong: case kTiffIfd: entry.AddValue(v.toUInt()); break;
        case kTiffSShort: case kTiffSLong: entry.AddValue(v.toInt()); break;
        default: entry.AddValue(v.toDouble()); break;
        }
    }
    entry.SetAttribute("Length", uint(source->values.size()));
    return true;
}

unsigned TagsFileStruct::WriteTag(PDataNode entry, BaseReadWrite& ifd, BaseReadWrite& data)
{
    const unsigned type = entry.GetAttribute("Type").toUInt();
    const quint64 count = entry.GetAttribute("Length").toUInt();
    // A count no value list could fill would only produce zeros; it never comes from a node.
    if (count * TiffItemSize(type) > quint64(std::numeric_limits<int>::max()))
        throw FileFormatError::WriteError();
    const bool isBytes = type == kTiffByte || type == kTiffAscii || type == kTiffSByte || type == kTiffUndefined;
    const QByteArray bytes = isBytes ? EntryBytes(entry) : QByteArray();

    if (!ifd.Seek(quint64(ifd.Size())) || !data.Seek(quint64(data.Size())))
        throw FileFormatError::SeekError();
    ifd.WriteWord(quint16(entry.GetAttribute("Id").toUInt()));
    ifd.WriteWord(quint16(type));
    ifd.WriteLong(quint32(count));

    const bool inside = FitsInEntry(type, count);
    unsigned field = 0;
    BaseReadWrite* target = &ifd;
    if (!inside) {
        AlignToWord(data);
        field = unsigned(ifd.Size());
        ifd.WriteLong(quint32(data.Size()));
        target = &data;
    }
    const qint64 start = target->Size();
    if (isBytes) {
        QByteArray value = bytes.left(int(count));
        value.append(QByteArray(int(count) - value.size(), '\0'));
        target->WriteBuffer(reinterpret_cast<const unsigned char*>(value.constData()), value.size());
    } else {
        const QVariantList stored = entry.GetAttribute(kStoredFormAttribute).toList();
        for (quint64 i = 0; i < count; ++i) {
            const QVariant v = Element(entry, i);
            switch (type) {
            case kTiffShort: case kTiffSShort: target->WriteWord(quint16(v.toInt() & 0xffff)); break;
            case kTiffLong: case kTiffIfd: target->WriteLong(v.toUInt()); break;
            case kTiffSLong: target->WriteLong(quint32(v.toInt())); break;
            case kTiffFloat: target->WriteFloat(float(v.toDouble())); break;
            case kTiffDouble: target->WriteDouble(v.toDouble()); break;
            case kTiffRational: {
                qint64 n = 0, d = 1;
                if (!StoredTerms(stored, i, v.toDouble(), 0, std::numeric_limits<quint32>::max(), &n, &d)) {
                    const URational r = FloatToURational(v.toDouble());
                    n = r.numerator;
                    d = r.denominator;
                }
                target->WriteLong(quint32(n));
                target->WriteLong(quint32(d));
                break;
            }
            case kTiffSRational: {
                qint64 n = 0, d = 1;
                if (!StoredTerms(stored, i, v.toDouble(), std::numeric_limits<qint32>::min(),
                                 std::numeric_limits<qint32>::max(), &n, &d)) {
                    const Rational r = FloatToRational(v.toDouble());
                    n = r.numerator;
                    d = r.denominator;
                }
                target->WriteLong(quint32(qint32(n)));
                target->WriteLong(quint32(qint32(d)));
                break;
            }
            default: break;
            }
        }
    }
    // Inside the entry the value is left-aligned in its 4 bytes.
    if (inside) {
        for (qint64 written = target->Size() - start; written < 4; ++written)
            target->PutChar(0);
    }
    return field;
}

unsigned TagsFileStruct::SaveTiffIfd(const PContainerNode& container, BaseReadWrite& out,
                                     std::vector<unsigned>& offsetFields, unsigned& nextField)
{
    return SaveDirectory(container, out, offsetFields, nextField, nullptr, 0);
}

unsigned TagsFileStruct::SaveTiffIfd(const PContainerNode& container, BaseReadWrite& out,
                                     std::vector<unsigned>& offsetFields, unsigned& nextField,
                                     unsigned& offsetsField, unsigned& countsField)
{
    StripFields strips;
    const quint64 base = quint64(out.Size());
    const unsigned written = SaveDirectory(container, out, offsetFields, nextField, &strips, 0);
    if (written == 0)
        return 0;
    if (strips.offsets != 0)
        offsetsField = unsigned(strips.offsets + base);
    if (strips.counts != 0)
        countsField = unsigned(strips.counts + base);
    return written;
}

} // namespace Nurvo::Document::FileFormat
