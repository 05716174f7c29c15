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

} // namespace Nurvo::CMM
