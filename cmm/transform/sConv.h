#pragma once

#include "cColorFormat.h"

#include <cstdint>

namespace Nurvo::CMM::Detail {

// Reads one pixel of `samples` stored samples into the 16-bit input working vector and
// returns the position after it.
using UnpackFn = const void* (*)(const void* source, uint16_t* work, int samples);
// Writes one pixel of `samples` samples from the output working vector; returns the position
// after it.
using PackFn = void* (*)(const uint16_t* work, void* destination, int samples);
// The same over count pixels, their working vectors kWorkVector words apart.
using UnpackRowFn = const void* (*)(const void* source, uint16_t* work, int samples, int count);
using PackRowFn = void* (*)(const uint16_t* work, void* destination, int samples, int count);

// Words of a working vector (cXForm::kVectorSize).
constexpr int kWorkVector = 16;

// The one-pixel and the row entry of one adapter, chosen together.
template <class Pixel, class Row>
struct tAdapterEntries
{
    Pixel pixel = nullptr;
    Row row = nullptr;
};

// Adapter flag words beyond the order bits: one stored colour sample replicated into the
// three working slots, and float Lab scaling of the first three samples.
constexpr uint32_t kAdaptOneChannel = 0x100000;
constexpr uint32_t kAdaptLabFloat = 0x200000;

struct sCommonConv : cColorFormat
{
    explicit sCommonConv(uint32_t format) : cColorFormat(format) {}
};

// Unpacking side: colour samples go to slots 0..n-1 (a single one to slots 0, 1 and 2), the
// extra samples from slot max(n, 3) on. A converter whose word the engine cannot read has no
// adapter (logged when built).
struct sInputConv : sCommonConv
{
    explicit sInputConv(uint32_t format);
    UnpackFn Unpacker() const { return m_unpack; }
    UnpackRowFn RowUnpacker() const { return m_unpackRow; }
    // The adapter flag word chosen, or 0xFFFFFFFF without an adapter.
    uint32_t AdapterFlags() const { return m_flags; }

private:
    UnpackFn m_unpack = nullptr;
    UnpackRowFn m_unpackRow = nullptr;
    uint32_t m_flags = 0xFFFFFFFFu;
};

// Packing side: the n output channels come from slots 0..n-1, the extras right after them.
struct sOutputConv : sCommonConv
{
    explicit sOutputConv(uint32_t format);
    PackFn Packer() const { return m_pack; }
    PackRowFn RowPacker() const { return m_packRow; }
    uint32_t AdapterFlags() const { return m_flags; }

private:
    PackFn m_pack = nullptr;
    PackRowFn m_packRow = nullptr;
    uint32_t m_flags = 0xFFFFFFFFu;
};

} // namespace Nurvo::CMM::Detail
