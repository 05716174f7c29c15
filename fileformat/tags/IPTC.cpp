#include "fileformat/tags/IPTC.h"

#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QTime>
#include <QVariant>

#include <iterator>

namespace Nurvo::Document::FileFormat {

namespace {

constexpr unsigned kEnvelope = 0x10000;
constexpr unsigned kApplication = 0x20000;
constexpr unsigned kCodeCharacterSet = kEnvelope | 90;
// The IIM's designation of UTF-8 (ESC % G).
const QByteArray kUtf8Designation("\x1b\x25\x47", 3);
// Data fields of this size and more need the extended length form (bit 15 of the length word
// set, its low bits the count of length bytes that follow).
constexpr unsigned kExtendedLength = 0x8000;

struct Dataset
{
    unsigned id;
    const char* name;
};

constexpr unsigned R1(unsigned dataset) { return kEnvelope | dataset; }
constexpr unsigned R2(unsigned dataset) { return kApplication | dataset; }

constexpr Dataset kDatasets[] = {
    {R1(0), "ModelVersion"},
    {R1(5), "Destination"},
    {R1(20), "FileFormat"},
    {R1(22), "FileFormatVersion"},
    {R1(30), "ServiceIdentifier"},
    {R1(40), "EnvelopeNumber"},
    {R1(50), "ProductID"},
    {R1(60), "EnvelopePriority"},
    {R1(70), "DateSent"},
    {R1(80), "TimeSent"},
    {R1(90), "CodeCharacterSet"},
    {R1(100), "UNO"},
    {R1(120), "ARMIdentifier"},
    {R1(122), "ARMVersion"},
    {R2(0), "RecordVersion"},
    {R2(3), "ObjectTypeReference"},
    {R2(4), "ObjectAttributeReference"},
    {R2(5), "ObjectName"},
    {R2(7), "EditStatus"},
    {R2(8), "EditorialUpdate"},
    {R2(10), "Urgency"},
    {R2(12), "SubjectReference"},
    {R2(15), "Category"},
    {R2(20), "SupplementalCategory"},
    {R2(22), "FixtureIdentifier"},
    {R2(25), "Keywords"},
    {R2(26), "ContentLocationCode"},
    {R2(27), "ContentLocationName"},
    {R2(30), "ReleaseDate"},
    {R2(35), "ReleaseTime"},
    {R2(37), "ExpirationDate"},
    {R2(38), "ExpirationTime"},
    {R2(40), "SpecialInstructions"},
    {R2(42), "ActionAdvised"},
    {R2(55), "DateCreated"},
    {R2(60), "TimeCreated"},
    {R2(62), "DigitalCreationDate"},
    {R2(63), "DigitalCreationTime"},
    {R2(65), "OriginatingProgram"},
    {R2(70), "ProgramVersion"},
    {R2(75), "ObjectCycle"},
    {R2(80), "Creator"},
    {R2(85), "Creator's jobtitle"},
    {R2(90), "City"},
    {R2(92), "SubLocation"},
    {R2(95), "Province-State"},
    {R2(100), "Country code"},
    {R2(101), "Country"},
    {R2(103), "OriginalTransmissionReference"},
    {R2(105), "Headline"},
    {R2(110), "Credit"},
    {R2(115), "Source"},
    {R2(116), "CopyrightNotice"},
    {R2(118), "Contact"},
    {R2(120), "Caption"},
    {R2(122), "Writer"},
    {R2(125), "RasterizedCaption"},
    {R2(130), "ImageType"},
    {R2(131), "ImageOrientation"},
    {R2(135), "LanguageIdentifier"},
    {R2(150), "AudioType"},
    {R2(151), "AudioSamplingRate"},
    {R2(152), "AudioSamplingResolution"},
    {R2(153), "AudioDuration"},
    {R2(154), "AudioOutcue"},
    {R2(200), "ObjDataPreviewFileFormat"},
    {R2(201), "ObjDataPreviewFileFormatVer"},
    {R2(202), "ObjDataPreviewData"},
};
static_assert(std::size(kDatasets) == 68, "one row per named dataset");

bool IsDate(unsigned id)
{
    return id == R2(30) || id == R2(37) || id == R2(55) || id == R2(62);
}

bool IsTime(unsigned id)
{
    return id == R2(35) || id == R2(38) || id == R2(60) || id == R2(63);
}

QByteArray UpToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// An IIM time "HHMMSS" with an optional zone "+HHMM" or "-HHMM", or the same in ISO 8601's
// extended form ("HH:MM:SS+HH:MM"). Captures the three time fields and the zone's sign, hours
// and minutes.
const QRegularExpression& TimeWithZone()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d\\d):?(\\d\\d):?(\\d\\d)(?:([+-])(\\d\\d):?(\\d\\d))?$"));
    return pattern;
}

// A time dataset's value. Without a zone, or in UTC, it is a QTime; a time in another zone is
// kept as ISO 8601 text ("14:30:00+02:00") because a QTime cannot hold the zone, and dropping
// it would move the moment when the time is written back.
QVariant ReadTime(const QString& text)
{
    const QRegularExpressionMatch m = TimeWithZone().match(text);
    if (m.hasMatch() && !m.captured(4).isEmpty() && (m.captured(5) != "00" || m.captured(6) != "00")) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (time.isValid() && m.captured(5).toInt() <= 23 && m.captured(6).toInt() <= 59)
            return QStringLiteral("%1:%2:%3%4%5:%6")
                .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6));
    }
    return QTime::fromString(text.left(6), QStringLiteral("HHmmss"));
}

QByteArray EncodeText(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : text.toLocal8Bit();
}

// The data field of one value of dataset `id`.
QByteArray DataField(unsigned id, const QVariant& value, bool utf8)
{
    // The record versions are binary 16-bit numbers; every other dataset holds text, numbers
    // included.
    if ((id & 0xff) == 0) {
        if (!value.isValid())
            return {};
        const quint16 number = quint16(value.toInt());
        QByteArray word(2, '\0');
        word[0] = char(number >> 8);
        word[1] = char(number & 0xff);
        return word;
    }
    switch (value.userType()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HHmmss+0000")).toLatin1();
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            return {};
        if (IsDate(id))
            return moment.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        if (IsTime(id)) {
            const int offset = moment.offsetFromUtc() / 60;
            const int minutes = offset < 0 ? -offset : offset;
            return (moment.toString(QStringLiteral("HHmmss")) + (offset < 0 ? '-' : '+')
                    + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0')))
                .toLatin1();
        }
        break;
    }
    default:
        break;
    }
    const QString text = value.toString();
    if (IsTime(id)) {
        // A time read with its zone comes as text; it goes back in the IIM form with that zone.
        const QRegularExpressionMatch m = TimeWithZone().match(text);
        if (m.hasMatch()) {
            const QString zone = m.captured(4).isEmpty() ? QStringLiteral("+0000")
                                                         : m.captured(4) + m.captured(5) + m.captured(6);
            return (m.captured(1) + m.captured(2) + m.captured(3) + zone).toLatin1();
        }
    }
    return EncodeText(text, utf8);
}

void PutDataset(QByteArray& block, unsigned id, const QByteArray& data)
{
    block.append(char(0x1c));
    block.append(char(id >> 16));
    block.append(char(id & 0xff));
    const quint32 size = quint32(data.size());
    if (size < kExtendedLength) {
        block.append(char(size >> 8));
        block.append(char(size & 0xff));
    } else {
        // Four length bytes follow.
        block.append(char(kExtendedLength >> 8));
        block.append(char(4));
        for (int shift = 24; shift >= 0; shift -= 8)
            block.append(char((size >> shift) & 0xff));
    }
    block.append(data);
}

unsigned Byte(const QByteArray& block, qint64 at)
{
    return static_cast<unsigned char>(block[int(at)]);
}

} // namespace

QByteArray IPTCDatasetName(unsigned id)
{
    for (const Dataset& row : kDatasets)
        if (row.id == id)
            return QByteArray(row.name);
    return {};
}

bool GetIPTCId(const MetaDataSection::Entry& entry, unsigned& id)
{
    for (const Dataset& row : kDatasets) {
        if (row.id != kCodeCharacterSet && entry.name == row.name) {
            id = row.id;
            return true;
        }
    }
    return false;
}

void TagsFileStruct::SetIPTCDescription(PDataNode node)
{
    const unsigned id = node.GetAttribute("Id").toUInt();
    const QByteArray name = IPTCDatasetName(id);
    if (name.isEmpty()) {
        node->name = "Unknown (" + QByteArray::number(id) + ")";
        return;
    }
    node->name = name;
    if (!IsDate(id) && !IsTime(id))
        return;
    node.SetAttribute("Length", 1);
    // Only values still in their text form are converted, so that a repeated dataset keeps the
    // values converted before.
    for (QVariant& value : node->values) {
        if (value.userType() != QMetaType::QString)
            continue;
        const QString text = value.toString();
        value = IsDate(id) ? QVariant(QDate::fromString(text, QStringLiteral("yyyyMMdd"))) : ReadTime(text);
    }
}

bool TagsFileStruct::ParseIPTC(PContainerNode root, const QByteArray& block)
{
    PContainerNode iptc = root.GetSubContainer(QByteArrayLiteral("IPTC"));
    if (iptc.IsEmpty()) {
        iptc->name = QByteArrayLiteral("IPTC");
        root.AddNode(iptc);
    }
    bool utf8 = false;
    const qint64 size = block.size();
    qint64 at = 0;
    while (size - at >= 5) {
        const unsigned marker = (Byte(block, at) << 8) | Byte(block, at + 1);
        const unsigned dataset = Byte(block, at + 2);
        quint64 length = (Byte(block, at + 3) << 8) | Byte(block, at + 4);
        at += 5;
        if (length & kExtendedLength) {
            // The extended form: the low bits count the length bytes that follow.
            const qint64 lengthBytes = qint64(length & ~kExtendedLength);
            if (lengthBytes < 1 || lengthBytes > 8 || size - at < lengthBytes)
                return false;
            length = 0;
            for (qint64 i = 0; i < lengthBytes; ++i)
                length = (length << 8) | Byte(block, at + i);
            at += lengthBytes;
        }
        // A field declared longer than the block is cut at its end.
        const qint64 used = qint64(qMin<quint64>(length, quint64(size - at)));
        const QByteArray field = block.mid(int(at), int(used));
        at += used;
        if (marker != 0x1c01 && marker != 0x1c02)
            continue; // records 3 and up, and bytes that are no dataset
        const unsigned id = (marker == 0x1c02 ? kApplication : kEnvelope) | dataset;
        PDataNode node = iptc.GetDataNode(QByteArrayLiteral("Id"), QVariant(id));
        if (node.GetAttribute("Id") != QVariant(id)) {
            node = PDataNode();
            node.SetAttribute("Id", id);
            iptc->dataNodes.push_back(node);
        }
        if (dataset == 0) {
            // The record version is a 16-bit number; a shorter field gives what it holds.
            if (used > 0)
                node.AddValue(int(used >= 2 ? (Byte(field, 0) << 8) | Byte(field, 1) : Byte(field, 0)));
        } else if (marker == 0x1c02) {
            const QByteArray text = UpToZero(field);
            node.AddValue(utf8 ? QString::fromUtf8(text) : QString::fromLocal8Bit(text));
        } else if (dataset == 90) {
            node.AddValue(field);
            if (field == kUtf8Designation)
                utf8 = true;
        }
        SetIPTCDescription(node);
    }
    return true;
}

QByteArray TagsFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    QByteArray block;
    if (!metadata)
        return block;
    const shared_ptr<MetaDataSection>& section = metadata->GetSection("IPTC");
    if (!section || section->Values().empty())
        return block;
    const bool utf8 = section->GetValue("CodeCharacterSet").toByteArray() == kUtf8Designation;
    if (utf8)
        PutDataset(block, kCodeCharacterSet, kUtf8Designation);
    for (const MetaDataSection::Entry& entry : section->Values()) {
        unsigned id = 0;
        if (!GetIPTCId(entry, id))
            continue;
        const int type = entry.value.userType();
        if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
            for (const QVariant& element : entry.value.toList())
                PutDataset(block, id, DataField(id, element, utf8));
        } else {
            PutDataset(block, id, DataField(id, entry.value, utf8));
        }
    }
    return block;
}

} // namespace Nurvo::Document::FileFormat
