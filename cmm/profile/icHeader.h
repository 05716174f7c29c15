#pragma once

#include "ICCSignatures.h"

#include <cstdint>

class QDataStream;
class QDateTime;

namespace Nurvo::CMM {

struct sCIEXYZ;

struct icDateTimeNumber
{
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hours = 0;
    uint16_t minutes = 0;
    uint16_t seconds = 0;
};

// s15Fixed16 components.
struct icXYZNumber
{
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
};

// The 128-byte profile header, big-endian, in file order:
//   0 size, 4 CMM, 8 version, 12 class, 16 colour space, 20 PCS, 24 date (6 x u16),
//   36 'acsp', 40 platform, 44 flags, 48 manufacturer, 52 model, 56 attributes (2 x u32),
//   64 intent, 68 illuminant (3 x s15Fixed16), 80 creator, 84 profile ID (16), 100 reserved.
struct icHeader
{
    uint32_t size = 0;
    icSignature cmmId = 0;
    uint32_t version = 0;
    icProfileClassSignature deviceClass = 0;
    icColorSpaceSignature colorSpace = 0;
    icColorSpaceSignature pcs = 0;
    icDateTimeNumber date;
    icSignature magic = 0;
    icPlatformSignature platform = 0;
    uint32_t flags = 0;
    icSignature manufacturer = 0;
    uint32_t model = 0;
    uint32_t attributes[2] = {0, 0};
    icRenderingIntent renderingIntent = 0;
    icXYZNumber illuminant;
    icSignature creator = 0;
    uint8_t profileId[16] = {};
};

// One tag table entry.
struct icTag
{
    icTagSignature signature = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The reader sets ReadCorruptData and logs "Corrupted profile header" when the read fails
// or the file signature is not 'acsp'.
QDataStream& operator>>(QDataStream& s, icHeader& h);
QDataStream& operator<<(QDataStream& s, const icHeader& h);
QDataStream& operator>>(QDataStream& s, icTag& t);
QDataStream& operator<<(QDataStream& s, const icTag& t);
QDataStream& operator>>(QDataStream& s, icDateTimeNumber& d);
QDataStream& operator<<(QDataStream& s, const icDateTimeNumber& d);
QDataStream& operator>>(QDataStream& s, icXYZNumber& n);
QDataStream& operator<<(QDataStream& s, const icXYZNumber& n);

// Local time both ways, no conversion to UTC.
void Set(QDateTime& out, const icDateTimeNumber& in);
void Set(icDateTimeNumber& out, const QDateTime& in);
// Values written on a 0..100 scale (all three above 2) are brought back to 0..1.
void Set(sCIEXYZ& out, const icXYZNumber& in);
void Set(icXYZNumber& out, const sCIEXYZ& in);

// s15Fixed16 from a float: round half away from zero, saturated.
int32_t ToS15Fixed16(float v);
inline float FromS15Fixed16(int32_t v) { return float(v) / 65536.0f; }

// Zero bytes up to the next multiple of four of the device position.
bool WriteAlignment(QDataStream& s);

} // namespace Nurvo::CMM
