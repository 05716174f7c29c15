#pragma once

#include "cmm/profile/cProfile.h"

#include <QBuffer>
#include <QByteArray>

#include <cstring>

namespace Nurvo::Test {

inline QByteArray SaveBytes(const Nurvo::CMM::cProfile& p)
{
    QBuffer buffer;
    if (!p.Save(buffer))
        return QByteArray();
    return buffer.data();
}

// A new profile loaded from bytes, or null when the engine refuses them.
inline Nurvo::CMM::cProfile::ptr_t LoadBytes(const QByteArray& bytes)
{
    Nurvo::CMM::cProfile::ptr_t p(new Nurvo::CMM::cProfile);
    if (!p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size())))
        return Nurvo::CMM::cProfile::ptr_t();
    return p;
}

inline uint32_t ReadU32(const QByteArray& b, int at)
{
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8)
        | uint32_t(uint8_t(b[at + 3]));
}

// The bytes of one tag of a profile image, found through its table.
inline QByteArray TagBytes(const QByteArray& profile, uint32_t signature)
{
    const uint32_t count = ReadU32(profile, 128);
    for (uint32_t i = 0; i < count; ++i) {
        const int entry = 132 + 12 * int(i);
        if (ReadU32(profile, entry) == signature)
            return profile.mid(int(ReadU32(profile, entry + 4)), int(ReadU32(profile, entry + 8)));
    }
    return QByteArray();
}

} // namespace Nurvo::Test
