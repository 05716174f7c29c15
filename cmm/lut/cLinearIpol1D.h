#pragma once

#include <cstdint>

namespace Nurvo::CMM {

// Parameters of a 1-D table of 16-bit values evenly spaced over 0..0xFFFF; the table itself
// is passed with every call. Integer arithmetic throughout except the refinement step of the
// reverse lookup. A table used with these parameters must hold at least two entries.
class cLinearIpol1D
{
public:
    cLinearIpol1D() = default;
    explicit cLinearIpol1D(int entries) : m_entries(entries), m_domain(entries > 0 ? entries - 1 : 0) {}

    int Entries() const { return m_entries; }
    int Domain() const { return m_domain; }

    uint16_t Eval016(uint16_t x, const uint16_t* table) const;
    int32_t Eval016To1516(uint16_t x, const uint16_t* table) const { return Eval016(x, table); }
    // Inverse of a rising curve: the input whose interpolated value is y.
    uint16_t EvalReverse016(uint16_t y, const uint16_t* table) const;

private:
    int m_entries = 0;
    int m_domain = 0;
};

// Inline: per-pixel code (matrix-shapers, LUT curves) calls it several times per pixel.
inline uint16_t cLinearIpol1D::Eval016(uint16_t x, const uint16_t* table) const
{
    if (x == 0xFFFF)
        return table[m_domain];
    uint64_t dx = uint64_t(m_domain) * x;
    uint64_t f = dx + (dx + 0x7FFF) / 0xFFFF;
    uint32_t cell = uint32_t(f >> 16);
    int64_t rest = int64_t(f & 0xFFFF);
    int64_t a = table[cell];
    int64_t b = table[cell + 1];
    // floor(((b - a) * r + 0x8000) / 65536): the arithmetic shift of the signed product.
    int64_t num = (b - a) * rest + 0x8000;
    int64_t q = num >= 0 ? num / 65536 : -((-num + 65535) / 65536);
    return uint16_t(a + q);
}

} // namespace Nurvo::CMM
