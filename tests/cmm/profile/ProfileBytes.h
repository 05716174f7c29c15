#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstdint>
#include <utility>
#include <vector>

// Builds ICC bytes by hand, independently of the engine's writer: big-endian fields, a
// header, a tag table and tags placed one after another (4-byte aligned). Tests use it for
// damaged and hostile profiles and for tag layouts the writer would never produce.
namespace Nurvo::Test {

inline uint32_t Sig4(const char (&s)[5])
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8)
        | uint32_t(uint8_t(s[3]));
}

class Bytes
{
public:
    Bytes() : m_stream(&m_data, QIODevice::WriteOnly) { m_stream.setByteOrder(QDataStream::BigEndian); }
    Bytes& u8(uint8_t v) { m_stream << v; return *this; }
    Bytes& u16(uint16_t v) { m_stream << v; return *this; }
    Bytes& u32(uint32_t v) { m_stream << v; return *this; }
    Bytes& s32(int32_t v) { m_stream << v; return *this; }
    Bytes& sig(const char (&s)[5]) { return u32(Sig4(s)); }
    Bytes& s15(double v) { return s32(int32_t(v >= 0 ? v * 65536.0 + 0.5 : v * 65536.0 - 0.5)); }
    Bytes& raw(const QByteArray& b) { m_stream.writeRawData(b.constData(), b.size()); return *this; }
    Bytes& zeros(int n) { return raw(QByteArray(n, '\0')); }
    Bytes& align() { return zeros(int((4 - (m_data.size() & 3)) & 3)); }
    // Tag base: type signature and 4 reserved bytes.
    Bytes& base(const char (&type)[5]) { return sig(type).u32(0); }
    const QByteArray& data() const { return m_data; }
    int size() const { return m_data.size(); }

private:
    QByteArray m_data;
    QDataStream m_stream;
};

struct HeaderFields
{
    uint32_t version = 0x02100000;
    uint32_t deviceClass = Sig4("mntr");
    uint32_t colorSpace = Sig4("RGB ");
    uint32_t pcs = Sig4("XYZ ");
    uint32_t magic = Sig4("acsp");
    int64_t sizeOverride = -1; // the size field, when it should lie
};

// A complete profile: header, table and the tags in the order given.
inline QByteArray BuildProfile(const std::vector<std::pair<uint32_t, QByteArray>>& tags,
                               const HeaderFields& h = HeaderFields())
{
    const int count = int(tags.size());
    std::vector<uint32_t> offsets;
    uint32_t at = 128 + 4 + 12 * uint32_t(count);
    for (const auto& t : tags) {
        offsets.push_back(at);
        at += uint32_t(t.second.size());
        at = (at + 3) & ~3u;
    }
    Bytes b;
    b.u32(h.sizeOverride >= 0 ? uint32_t(h.sizeOverride) : at).sig("NURV").u32(h.version).u32(h.deviceClass)
        .u32(h.colorSpace).u32(h.pcs);
    b.u16(2020).u16(5).u16(17).u16(13).u16(45).u16(30);
    b.u32(h.magic).sig("APPL").u32(0).sig("NURV").u32(0).u32(0).u32(0).u32(0);
    b.s15(0.9642).s15(1.0).s15(0.8249).sig("NURV").zeros(44);
    b.u32(uint32_t(count));
    for (int i = 0; i < count; ++i)
        b.u32(tags[size_t(i)].first).u32(offsets[size_t(i)]).u32(uint32_t(tags[size_t(i)].second.size()));
    for (const auto& t : tags)
        b.raw(t.second).align();
    return b.data();
}

inline QByteArray XYZTag(double x, double y, double z)
{
    return Bytes().base("XYZ ").s15(x).s15(y).s15(z).data();
}

inline QByteArray TextTag(const QByteArray& ascii)
{
    return Bytes().base("text").raw(ascii).u8(0).data();
}

} // namespace Nurvo::Test
