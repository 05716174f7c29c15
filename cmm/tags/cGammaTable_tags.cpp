// The curve tag types: 'curv' (sampled, identity or u8Fixed8 gamma) and 'para'.
#include "cmm/lut/cGammaTable.h"

#include "cmm/colour/FixedPoint.h"
#include "TagBase.h"
#include "cmm/profile/cProfile.h"
#include "cmm/profile/icHeader.h"

#include <QDataStream>

#include <cmath>

namespace Nurvo::CMM {

namespace {

// Parameters stored by 'para' function types 0..4.
const int kParaParams[5] = {1, 3, 4, 5, 7};

} // namespace

// Widens bytes to 16 bits by 257, so that 0 stays 0 and 255 becomes 65535. A negative count is
// taken as zero. The bytes are read into a buffer first, so a short read leaves the old table in
// place.
bool cGammaTable::LoadTable8_16(QDataStream& s, int count)
{
    std::vector<uint8_t> bytes(size_t(count > 0 ? count : 0));
    if (count > 0 && s.readRawData(reinterpret_cast<char*>(bytes.data()), count) != count)
        return false;
    table.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        table[i] = uint16_t(bytes[i] * 257);
    if (s.status() != QDataStream::Ok)
        return false;
    crc = CalcCrc32();
    return true;
}

bool cGammaTable::LoadTable16_16(QDataStream& s, int count)
{
    table.resize(size_t(count > 0 ? count : 0));
    for (uint16_t& v : table)
        s >> v;
    if (s.status() != QDataStream::Ok)
        return false;
    crc = CalcCrc32();
    return true;
}

// The stored element count selects the form of a sampled tag: 0 is the identity, 1 is a single
// gamma value, and anything larger is a table of that many 16-bit entries.
bool cGammaTable::Load(sTagIO& io)
{
    QDataStream& s = *io.stream;
    const icTagTypeSignature tagType = ReadTagBase(io, {Sig::curvType, Sig::curvTypeBroken, Sig::paraType});
    if (!tagType)
        return false;

    if (tagType == Sig::paraType) {
        uint16_t function = 0, reserved = 0;
        s >> function;
        if (s.status() != QDataStream::Ok)
            return false;
        if (function > 4) {
            FailTag(s, "Unknown parametric curve type '%d' found.\n", int(function));
            return false;
        }
        s >> reserved;
        // Parameters that the function type does not store stay zero. The type passed to Build is
        // the function plus one, which Save reverses with type - 1.
        float p[kMaxParams] = {};
        for (int i = 0; i < kParaParams[function]; ++i) {
            int32_t v = 0;
            s >> v;
            p[i] = FromS15Fixed16(v);
        }
        if (s.status() != QDataStream::Ok)
            return false;
        Build(4096, function + 1, p);
        return true;
    }

    uint32_t count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok)
        return false;
    if (count > 65535) {
        FailTag(s, "Too large curve table: %d items.\n", int(count));
        return false;
    }
    if (count == 1) {
        uint16_t gamma = 0;
        s >> gamma;
        if (s.status() != QDataStream::Ok)
            return false;
        // The gamma is in 1/256 steps: a stored 563 gives 2.19921875.
        const float g = float(gamma) / 256.0f;
        Build(4096, 1, &g);
        return true;
    }
    // Checked before the table is sized, so a count the tag cannot hold allocates nothing: 1024
    // entries need 2048 remaining bytes.
    if (qint64(count) * 2 > BytesLeft(io)) {
        FailTag(s, "Curve table of %u items exceeds its tag\n", unsigned(count));
        return false;
    }
    // Type 0 marks a plain table. A type left from an earlier Build would make Save write
    // parameters instead of these samples.
    type = 0;
    if (count == 0)
        table = {0, 0xFFFF};
    else if (!LoadTable16_16(s, int(count)))
        return false;
    crc = CalcCrc32();
    return s.status() == QDataStream::Ok;
}

bool cGammaTable::Save(sTagIO& io) const
{
    QDataStream& s = *io.stream;
    // The parameters describe the curve only while the table still has the checksum taken when it
    // was made. After an edit the checksum differs and the samples are written instead.
    const bool untouched = type >= 1 && type <= 5 && crc == CalcCrc32();
    const bool v4 = io.profile && io.profile->IsVersion4();
    // u8Fixed8 holds a gamma to 1/256; a finer one (read from 'para') is kept as 'para' where
    // the version allows it, so that reading the written profile gives the same curve.
    const float scaled = params[0] * 256.0f;
    // A gamma of 2.2 scales to 563.2 and does not fit, so a version 4 profile gets function type 0
    // of 'para'. An older profile gets the rounded 563.
    const bool gammaFits = scaled >= 0.0f && scaled <= 65535.0f && scaled == std::floor(scaled);
    if (untouched && type == 1 && (gammaFits || !v4)) {
        if (!WriteTagBase(io, Sig::curvType))
            return false;
        s << uint32_t(1) << RoundToU16(double(params[0] * 256.0f));
    } else if (untouched && v4) {
        const int function = type - 1;
        if (!WriteTagBase(io, Sig::paraType))
            return false;
        s << uint16_t(function) << uint16_t(0);
        for (int i = 0; i < kParaParams[function]; ++i)
            s << ToS15Fixed16(params[i]);
    } else {
        if (!WriteTagBase(io, Sig::curvType))
            return false;
        s << uint32_t(table.size());
        for (uint16_t v : table)
            s << v;
    }
    return s.status() == QDataStream::Ok;
}

} // namespace Nurvo::CMM
