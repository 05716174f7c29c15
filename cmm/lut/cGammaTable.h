#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

class QDataStream;

namespace Nurvo::CMM {

struct sTagIO;

// A tone curve held as 16-bit samples over the input range 0..65535 (entry i is the value
// at i * 65535 / (count - 1)). A curve built from one of the ICC parametric types keeps the
// type and parameters, and its checksum marks whether the table is still the one built
// from them: only then is the inverse built exactly (type -t) instead of by table inversion.
class cGammaTable
{
public:
    static constexpr int kMaxParams = 10;
    static constexpr unsigned kMaxBuildEntries = 65530;

    cGammaTable() = default;
    cGammaTable(const cGammaTable& other) = default;
    // The parameters are copied only when the source is parametric.
    cGammaTable& operator=(const cGammaTable& other);

    // type 1..5 = ICC parametric function type + 1, -1..-5 their inverses; params holds the
    // ones the type uses (g, a, b, c, d, e, f).
    cGammaTable& Build(unsigned count, int type, const float* params);

    uint32_t CalcCrc32() const;
    bool IsMonotonic() const;
    bool HasProperEndpoints() const;
    // Replaces the first count / 50 entries by a ramp from 0 (tables of 50 entries or more).
    void SlopeLimiting();
    // count 0 means the count of this curve.
    cGammaTable& Reverse(cGammaTable& result, int count = 0) const;
    void Resample(unsigned count);
    // b^-1 after a, sampled at 256 entries.
    cGammaTable& Join(const cGammaTable& a, const cGammaTable& b);
    // This curve maps gray to L*; fills X, Y, Z curves of 4096 entries.
    void FromLstarToXYZ(cGammaTable* xyz) const;
    // L, a and b input curves of a grid sampled in 16-bit Lab.
    static void CreateLabPrelinearization(cGammaTable* curves);

    // Whole curve tags ('curv', 'para'); the stream of `io` is positioned at the tag.
    bool Load(sTagIO& io);
    bool Save(sTagIO& io) const;
    // count 8-bit entries (each b stored as b * 257) or 16-bit entries.
    bool LoadTable8_16(QDataStream& stream, int count);
    bool LoadTable16_16(QDataStream& stream, int count);

    uint32_t crc = 0;
    int type = 0;
    float params[kMaxParams] = {};
    std::vector<uint16_t> table;

    int Count() const { return int(table.size()); }
    const uint16_t* Data() const { return table.data(); }
    // Interpolated value of the curve (the curve holds at least two entries).
    uint16_t Eval(uint16_t x) const;
};

// One step of the checksum: the byte fed from its most significant bit, polynomial
// 0x04C11DB7, no reflection.
uint32_t Crc32Update(uint32_t crc, uint8_t byte);

// A curve sampled into floats (0..65535 scale) at count points.
class cSampledCurve
{
public:
    cSampledCurve(const cGammaTable& curve, int count);

    const std::vector<float>& Samples() const { return m_samples; }
    int Count() const { return int(m_samples.size()); }
    float operator[](int i) const { return m_samples[std::size_t(i)]; }

private:
    std::vector<float> m_samples;
};

} // namespace Nurvo::CMM
