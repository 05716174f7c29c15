/*
 * Converts the fixed ICC records (header, date, XYZ number, tag entry) to and from stream bytes,
 * and between these records and the QDateTime and float types used in memory. The operators handle
 * fields in file order and leave the byte order to the caller, who must set the stream to
 * big-endian. Errors travel in the stream status, so it has to be checked after reading. The Set
 * overloads touch no stream and run after a read or before a write.
 */
#include "icHeader.h"

#include "cmm/colour/FixedPoint.h"
#include "cmm/colour/sCIEXYZ.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

namespace Nurvo::CMM {

QDataStream& operator>>(QDataStream& s, icDateTimeNumber& d)
{
    return s >> d.year >> d.month >> d.day >> d.hours >> d.minutes >> d.seconds;
}

QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& d)
{
    return s << d.year << d.month << d.day << d.hours << d.minutes << d.seconds;
}

QDataStream& operator>>(QDataStream& s, icXYZNumber& n)
{
    return s >> n.X >> n.Y >> n.Z;
}

QDataStream& operator<<(QDataStream& s, const icXYZNumber& n)
{
    return s << n.X << n.Y << n.Z;
}

QDataStream& operator>>(QDataStream& s, icHeader& h)
{
    s >> h.size >> h.cmmId >> h.version >> h.deviceClass >> h.colorSpace >> h.pcs >> h.date
      >> h.magic >> h.platform >> h.flags >> h.manufacturer >> h.model >> h.attributes[0]
      >> h.attributes[1] >> h.renderingIntent >> h.illuminant >> h.creator;
    // Profile ID and reserved bytes as one raw block.
    char raw[44] = {};
    // The fields above take 84 bytes, and these 44 complete the 128.
    if (s.readRawData(raw, 44) != 44 && s.status() == QDataStream::Ok)
        s.setStatus(QDataStream::ReadPastEnd);
    for (int i = 0; i < 16; ++i)
        h.profileId[i] = uint8_t(raw[i]);
    // A wrong magic number is treated like a short read. The reset lets the corrupt status replace
    // an earlier one.
    if (s.status() != QDataStream::Ok || h.magic != Sig::FileSignature) {
        s.resetStatus();
        s.setStatus(QDataStream::ReadCorruptData);
        qCritical("Corrupted profile header\n");
    }
    return s;
}

QDataStream& operator<<(QDataStream& s, const icHeader& h)
{
    s << h.size << h.cmmId << h.version << h.deviceClass << h.colorSpace << h.pcs << h.date
      << h.magic << h.platform << h.flags << h.manufacturer << h.model << h.attributes[0]
      << h.attributes[1] << h.renderingIntent << h.illuminant << h.creator;
    // The ID goes out as zeros; Save patches it in afterwards for version 4.
    const char zeros[44] = {};
    if (s.writeRawData(zeros, 44) != 44)
        s.setStatus(QDataStream::WriteFailed);
    return s;
}

QDataStream& operator>>(QDataStream& s, icTag& t)
{
    t.offset = 0;
    t.size = 0;
    return s >> t.signature >> t.offset >> t.size;
}

QDataStream& operator<<(QDataStream& s, const icTag& t)
{
    return s << t.signature << t.offset << t.size;
}

void Set(QDateTime& out, const icDateTimeNumber& in)
{
    out = QDateTime(QDate(in.year, in.month, in.day), QTime(in.hours, in.minutes, in.seconds, 0),
                    Qt::LocalTime);
}

void Set(icDateTimeNumber& out, const QDateTime& in)
{
    const QDate d = in.date();
    const QTime t = in.time();
    out.year = uint16_t(d.year());
    out.month = uint16_t(d.month());
    out.day = uint16_t(d.day());
    // An invalid QTime returns -1 for its parts, which the cast would turn into 65535.
    out.hours = uint16_t(t.hour() < 0 ? 0 : t.hour());
    out.minutes = uint16_t(t.minute() < 0 ? 0 : t.minute());
    out.seconds = uint16_t(t.second() < 0 ? 0 : t.second());
}

void Set(sCIEXYZ& out, const icXYZNumber& in)
{
    out.X = FromS15Fixed16(in.X);
    out.Y = FromS15Fixed16(in.Y);
    out.Z = FromS15Fixed16(in.Z);
    // Brings values on a 0 to 100 scale down to around 1: 96.42, 100, 82.49 takes two rounds to
    // reach 0.9642, 1, 0.8249. One component at or below 2 stops the scaling.
    while (out.X > 2.0f && out.Y > 2.0f && out.Z > 2.0f) {
        out.X *= 0.1f;
        out.Y *= 0.1f;
        out.Z *= 0.1f;
    }
}

void Set(icXYZNumber& out, const sCIEXYZ& in)
{
    out.X = ToS15Fixed16(in.X);
    out.Y = ToS15Fixed16(in.Y);
    out.Z = ToS15Fixed16(in.Z);
}

int32_t ToS15Fixed16(float v)
{
    // 16 fraction bits: 1.0 becomes 65536 and 0.5 becomes 32768.
    return RoundToInt32(double(v) * 65536.0);
}

bool WriteAlignment(QDataStream& s)
{
    QIODevice* dev = s.device();
    if (!dev)
        return false;
    // At position 14 this gives 2; at 16 the inner term is 4, and the outer mask turns it into 0.
    const qint64 pad = (4 - (dev->pos() & 3)) & 3;
    if (pad == 0)
        return true;
    const char zeros[4] = {};
    return s.writeRawData(zeros, int(pad)) == int(pad);
}

} // namespace Nurvo::CMM
