#pragma once

#include <cstdint>

namespace Nurvo::CMM {

// The engine's pixel format word of interleaved pixels:
//   bits 0..2   sample kind: 0 float, 1 unsigned 8-bit, 2 unsigned 16-bit
//   bits 3..6   colour channels n
//   bits 7..9   extra channels e (alpha and others)
//   bit 10      reversed sample order (0x400)
//   bit 11      one extra sample before the colour samples (0x800)
//   bits 16..20 colour-space code (eCMMColorSpace), 0 = not stated
class cColorFormat
{
public:
    static constexpr uint32_t kReversed = 0x400;
    static constexpr uint32_t kExtraFirst = 0x800;

    explicit cColorFormat(uint32_t format = 0) : m_format(format) {}

    uint32_t Format() const { return m_format; }
    int SampleKind() const { return int(m_format & 7u); }
    int Channels() const { return int((m_format >> 3) & 0xFu); }
    int Extra() const { return int((m_format >> 7) & 7u); }
    uint32_t Order() const { return m_format & (kReversed | kExtraFirst); }
    int ColorSpace() const { return int((m_format >> 16) & 0x1Fu); }

    // 16-bit samples, n channels, no colour space: the engine's internal working formats.
    static constexpr uint32_t Words16(int channels) { return uint32_t(channels) * 8u + 2u; }

    // Memory index of working sample i of an n-sample pixel stored in `order`: extra first
    // rotates the last sample to the front, reversed then reverses the whole pixel.
    static constexpr int StoredIndex(uint32_t order, int i, int n)
    {
        switch (order & (kReversed | kExtraFirst)) {
        case 0: return i;
        case kReversed: return n - 1 - i;
        case kExtraFirst: return i < n - 1 ? i + 1 : 0;
        default: return i < n - 1 ? n - 2 - i : n - 1;
        }
    }

protected:
    uint32_t m_format;
};

} // namespace Nurvo::CMM
