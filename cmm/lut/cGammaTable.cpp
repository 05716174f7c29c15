/*
 * Builds tone curves from parametric functions or samples, then inverts, joins, resamples and
 * evaluates them by linear interpolation. Build ends with a checksum over type, parameters and
 * table; Reverse recomputes it and takes the analytic inverse only on a match, so a table changed
 * afterwards is inverted numerically. The methods that derive a table from samples set crc and
 * type to 0, which rules out the analytic path.
 */
#include "cGammaTable.h"

#include "cmm/colour/FixedPoint.h"
#include "cLinearIpol1D.h"
#include "cmm/colour/sCIELab.h"
#include "cmm/colour/sCIEXYZ.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nurvo::CMM {

namespace {

// An inverse takes the parameters of its forward type, so the sign is dropped; 0 tells Build that
// the type is unknown.
int ParamsOfType(int type)
{
    switch (type < 0 ? -type : type) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 7;
    default: return 0;
    }
}

// The ICC parametric functions and their inverses on 0..1.
float EvalParametric(int type, const float* p, float x)
{
    const float g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
    switch (type) {
    case 1:
        return std::pow(x, g);
    case 2:
        if (x >= -b / a) {
            // Rounding can leave t just below 0 at the breakpoint, where pow with a fractional
            // exponent gives NaN.
            float t = a * x + b;
            return t > 0.0f ? std::pow(t, g) : 0.0f;
        }
        return 0.0f;
    case 3:
        return x >= -b / a ? std::pow(a * x + b, g) + c : c;
    case 4:
        if (x >= d) {
            float t = a * x + b;
            return t > 0.0f ? std::pow(t, g) : 0.0f;
        }
        return c * x;
    case 5:
        return x >= d ? std::pow(a * x + b, g) + e : c * x + f;
    case -1:
        return std::pow(x, 1.0f / g);
    case -2: {
        float v = (std::pow(x, 1.0f / g) - b) / a;
        return v < 0.0f ? 0.0f : v;
    }
    case -3:
        // The forward curve is flat at c left of its breakpoint, so anything below c maps back to
        // the breakpoint -b / a.
        if (x >= c) {
            float v = (std::pow(x - c, 1.0f / g) - b) / a;
            return v < 0.0f ? 0.0f : v;
        }
        return -b / a;
    case -4:
        // The forward value at d decides which segment to invert: with g = 2.4, a = 1 / 1.055, b =
        // 0.055 / 1.055 and d = 0.04045 the switch lies near 0.0031.
        if (x >= std::pow(a * d + b, g))
            return (std::pow(x, 1.0f / g) - b) / a;
        return x / c;
    case -5:
        if (x >= std::pow(a * d + b, g) + e)
            return (std::pow(x - e, 1.0f / g) - b) / a;
        return (x - f) / c;
    default:
        return 0.0f;
    }
}

void FeedBytes(uint32_t& crc, const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        crc = Crc32Update(crc, p[i]);
}

template <class T>
void FeedLittleEndian(uint32_t& crc, T value)
{
    // The bytes are fed lowest first on any host, so the checksum does not depend on the machine.
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    std::reverse(bytes, bytes + sizeof(T));
#endif
    FeedBytes(crc, bytes, sizeof(T));
}

} // namespace

uint32_t Crc32Update(uint32_t crc, uint8_t byte)
{
    // The data bit enters at the low end and the polynomial is applied for the bit leaving at the
    // top. The usual table-driven step adds data at the top and gives other values, so it cannot
    // replace this loop.
    for (int bit = 7; bit >= 0; --bit) {
        const bool top = (crc & 0x80000000u) != 0;
        crc = (crc << 1) | ((byte >> bit) & 1u);
        if (top)
            crc ^= 0x04C11DB7u;
    }
    return crc;
}

cGammaTable& cGammaTable::operator=(const cGammaTable& o)
{
    if (this == &o)
        return *this;
    crc = o.crc;
    type = o.type;
    table = o.table;
    // For a sampled source the old params stay in place; CalcCrc32 still reads them, so two copies
    // of one sampled curve may give different sums.
    if (o.type != 0)
        std::copy(o.params, o.params + kMaxParams, params);
    return *this;
}

cGammaTable& cGammaTable::Build(unsigned count, int newType, const float* p)
{
    const int used = ParamsOfType(newType);
    const bool supported = used > 0;
    crc = 0;
    type = newType;
    // Unused parameters must be 0, since EvalParametric reads seven of them and the checksum
    // covers the whole array. As this clears params before p is read, p must not point into it.
    std::fill(params, params + kMaxParams, 0.0f);
    if (supported)
        std::copy(p, p + used, params);
    else
        qCritical("Unsupported parametric curve type=%d\n", (newType < 0 ? -newType : newType) - 1);

    const unsigned n = std::min(count, kMaxBuildEntries);
    table.assign(n, 0);
    if (supported) {
        for (unsigned i = 0; i < n; ++i) {
            // A single entry is evaluated at 0, which avoids dividing by n - 1 = 0.
            float x = n > 1 ? float(i) / float(n - 1) : 0.0f;
            float y = EvalParametric(newType, params, x);
            table[i] = RoundToU16(double(y * 65535.0f));
        }
    }
    // The sum comes last because it covers type, params and the finished table.
    crc = CalcCrc32();
    return *this;
}

uint32_t cGammaTable::CalcCrc32() const
{
    uint32_t reg = 0xFFFFFFFFu;
    FeedLittleEndian<int32_t>(reg, type);
    for (float p : params)
        FeedLittleEndian<float>(reg, p);
    FeedLittleEndian<int32_t>(reg, int32_t(table.size()));
    for (uint16_t v : table)
        FeedLittleEndian<uint16_t>(reg, v);
    return ~reg;
}

bool cGammaTable::IsMonotonic() const
{
    for (size_t i = table.size(); i > 1; --i)
        if (table[i - 2] > table[i - 1])
            return false;
    return true;
}

bool cGammaTable::HasProperEndpoints() const
{
    return !table.empty() && table.front() == 0 && table.back() == 0xFFFF;
}

void cGammaTable::SlopeLimiting()
{
    const size_t count = table.size();
    if (count < 50)
        return;
    // With 4096 entries k is 81: entries 0 to 80 become i * table[81] / 81 and meet the untouched
    // entry 81. The checksum is not renewed, so a table altered here no longer matches it and
    // Reverse inverts the samples.
    const size_t k = count / 50;
    const float v = float(table[k]);
    for (size_t i = 0; i < k; ++i)
        table[i] = RoundToU16(double(v / float(k) * float(i)));
}

cGammaTable& cGammaTable::Reverse(cGammaTable& result, int count) const
{
    if (count == 0)
        count = Count();
    if (type >= 1 && type <= 5 && crc == CalcCrc32()) {
        // The local copy lets result be this same curve, whose params Build clears first.
        float p[kMaxParams];
        std::copy(params, params + kMaxParams, p);
        return result.Build(unsigned(count), -type, p);
    }
    result.crc = 0;
    result.type = 0;
    // On this path result must be another object, as its table is cleared before this one is read;
    // count must be at least 2, because count - 1 divides below.
    result.table.assign(size_t(std::max(count, 0)), 0);
    const cLinearIpol1D ipol(Count());
    for (int i = 0; i < count; ++i) {
        uint16_t y = RoundToU16(double(float(i) * 65535.0f / float(count - 1)));
        result.table[size_t(i)] = ipol.EvalReverse016(y, table.data());
    }
    return result;
}

void cGammaTable::Resample(unsigned count)
{
    if (count == table.size())
        return;
    // Sampled before the resize, which would cut off or zero-extend the source entries.
    cSampledCurve samples(*this, int(count));
    table.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        float s = samples[int(i)];
        table[i] = s <= 0.0f ? 0 : (s >= 65535.0f ? 0xFFFF : uint16_t(s + 0.5f));
    }
    crc = 0;
    type = 0;
}

cGammaTable& cGammaTable::Join(const cGammaTable& a, const cGammaTable& b)
{
    const cLinearIpol1D ia(a.Count());
    const cLinearIpol1D ib(b.Count());
    // Filled apart from the member table, so a or b may be this object.
    std::vector<uint16_t> joined(256);
    for (int i = 0; i < 256; ++i) {
        uint16_t v = ia.Eval016(uint16_t(257 * i), a.table.data());
        joined[size_t(i)] = ib.EvalReverse016(v, b.table.data());
    }
    table.swap(joined);
    crc = 0;
    type = 0;
    return *this;
}

void cGammaTable::FromLstarToXYZ(cGammaTable* xyz) const
{
    const cLinearIpol1D ipol(Count());
    for (int c = 0; c < 3; ++c) {
        xyz[c].crc = 0;
        xyz[c].type = 0;
        xyz[c].table.assign(4096, 0);
    }
    for (int i = 0; i < 4096; ++i) {
        uint16_t x = RoundToU16(double(float(i) * 65535.0f / 4095.0f));
        // The xyz array must not contain this curve: its tables were cleared above.
        uint16_t v = ipol.Eval016(x, table.data());
        sCIELab lab;
        lab.L = float(v) * 100.0f / 65535.0f;
        sCIEXYZ XYZ;
        XYZ.Set(lab);
        // Dividing by the white brings X to full scale at L = 100, as Y is already; Z is treated
        // alike.
        xyz[0].table[size_t(i)] = RoundToU16(double(XYZ.X * 65535.0f / kD50XYZ.X));
        xyz[1].table[size_t(i)] = RoundToU16(double(XYZ.Y * 65535.0f));
        xyz[2].table[size_t(i)] = RoundToU16(double(XYZ.Z * 65535.0f / kD50XYZ.Z));
    }
}

void cGammaTable::CreateLabPrelinearization(cGammaTable* curves)
{
    curves[0].crc = 0;
    curves[0].type = 0;
    curves[0].table.resize(257);
    for (int i = 0; i < 256; ++i)
        curves[0].table[size_t(i)] = uint16_t(257 * i);
    // Entries 255 and 256 are both 0xFFFF. The word 0xFF00 (L = 100) falls at 65280 * 256 / 65535
    // = 255.004, between them, so white reaches the end of the grid axis.
    curves[0].table[256] = 0xFFFF;
    const float identity[1] = {1.0f};
    curves[1].Build(257, 1, identity);
    curves[2] = curves[1];
}

uint16_t cGammaTable::Eval(uint16_t x) const
{
    return cLinearIpol1D(Count()).Eval016(x, table.data());
}

cSampledCurve::cSampledCurve(const cGammaTable& curve, int count)
    : m_samples(size_t(std::max(count, 0)))
{
    const cLinearIpol1D ipol(curve.Count());
    for (int i = 0; i < count; ++i) {
        float at = count > 1 ? float(i) * 65535.0f / float(count - 1) : 0.0f;
        m_samples[size_t(i)] = float(ipol.Eval016(RoundToU16(double(at)), curve.table.data()));
    }
}

} // namespace Nurvo::CMM
