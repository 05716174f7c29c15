/*
 * Converts pixels between stored samples of 8-bit, 16-bit or float type and the 16-bit working
 * vector that transforms read and write. The flag word is a template argument, so sample order,
 * the one-channel case and float Lab are settled at compile time. Unpack and Pack handle one pixel
 * and return the pointer just past it, which the row versions feed into the next call.
 */
#pragma once

// Template bodies of the pixel adapters; included only by the file that picks them.
#include "cmm/colour/FixedPoint.h"
#include "Int2Type.h"
#include "SamplePacking.h"
#include "cProcessing.h"
#include "sConv.h"

#include <cstdint>

namespace Nurvo::CMM {

namespace Detail {

// Declared without a body, so a sample type that has no specialisation below fails to compile.
template <class T>
struct SampleScale;

template <>
struct SampleScale<uint8_t>
{
    // Multiplying by 257 repeats the byte in both halves, so 0xAB becomes 0xABAB and 255 reaches
    // exactly 65535.
    static uint16_t In(uint8_t s) { return uint16_t(s * 257u); }
    static uint8_t Out(uint16_t w) { return PackWordU8(w); }
};

template <>
struct SampleScale<uint16_t>
{
    static uint16_t In(uint16_t s) { return s; }
    static uint16_t Out(uint16_t w) { return w; }
};

template <>
struct SampleScale<float>
{
    // Saturating, half away from zero; NaN gives 0.
    static uint16_t In(float s) { return RoundToU16(double(s) * 65535.0); }
    // 65535 * 65537 is 4294967295, which still fits 32 bits; divided by 2^32 and rounded to float
    // it gives exactly 1.0.
    static float Out(uint16_t w) { return float(double(uint32_t(w) * 65537u) / 4294967296.0); }
};

// Float Lab in the version 2 16-bit Lab encoding.
struct LabFloatScale
{
    static uint16_t InL(float L)
    {
        // Written as a negated test so that NaN also ends up as 0. L = 100 maps to 65280 (0xFF00),
        // not 65535.
        if (!(L > 0.0f))
            return 0;
        return RoundToU16(double(L > 100.0f ? 100.0f : L) * 652.8);
    }
    static uint16_t InAB(float v)
    {
        if (!(v == v))
            return 0;
        // The offset of 128 puts neutral 0 at 32768; the upper clamp gives 65535, the last code.
        const double c = v < -128.0f ? -128.0 : (v > 127.9961f ? 127.9961 : double(v));
        return RoundToU16((c + 128.0) * 256.0);
    }
    static float OutL(uint16_t w) { return float(w) * 0.0015318628f; }
    static float OutAB(uint16_t w) { return float(w) / 256.0f - 128.0f; }
};

// Stored position of working slot i for an order (0, 0x400, 0x800, 0xC00), n samples.
template <uint32_t Order>
inline int StoredIndex(int i, int n)
{
    return cColorFormat::StoredIndex(Order, i, n);
}

template <class T, bool Lab>
inline uint16_t UnpackSample(T s, int slot)
{
    // Only slots 0 to 2 carry Lab; extra channels from slot 3 on keep the plain scale.
    if constexpr (Lab)
        return slot == 0 ? LabFloatScale::InL(s) : (slot < 3 ? LabFloatScale::InAB(s) : SampleScale<T>::In(s));
    else
        return SampleScale<T>::In(s);
}

template <class T, bool Lab>
inline T PackSample(uint16_t w, int slot)
{
    if constexpr (Lab)
        return slot == 0 ? LabFloatScale::OutL(w) : (slot < 3 ? LabFloatScale::OutAB(w) : SampleScale<T>::Out(w));
    else
        return SampleScale<T>::Out(w);
}

} // namespace Detail

template <class T, class Conv, int F>
struct cProcessing::tAdapter<T, Conv, Int2Type<F>>
{
    static constexpr uint32_t kOrder = uint32_t(F) & 0xC00u;
    static constexpr bool kOne = (uint32_t(F) & Detail::kAdaptOneChannel) != 0;
    static constexpr bool kLab = (uint32_t(F) & Detail::kAdaptLabFloat) != 0;

    static const void* Unpack(const void* source, uint16_t* work, int samples)
    {
        const T* s = static_cast<const T*>(source);
        if constexpr (kOne) {
            // Working order first, then the colour sample fills slots 0..2, extras from 3.
            const uint16_t colour = Detail::SampleScale<T>::In(s[Detail::StoredIndex<kOrder>(0, samples)]);
            work[0] = work[1] = work[2] = colour;
            // Extras start at 2 + 1 = 3, so the vector needs room for samples + 2 words.
            for (int j = 1; j < samples; ++j)
                work[2 + j] = Detail::SampleScale<T>::In(s[Detail::StoredIndex<kOrder>(j, samples)]);
        } else {
            for (int i = 0; i < samples; ++i)
                work[i] = Detail::UnpackSample<T, kLab>(s[Detail::StoredIndex<kOrder>(i, samples)], i);
        }
        return s + samples;
    }

    static void* Pack(const uint16_t* work, void* destination, int samples)
    {
        T* d = static_cast<T*>(destination);
        for (int i = 0; i < samples; ++i)
            d[Detail::StoredIndex<kOrder>(i, samples)] = Detail::PackSample<T, kLab>(work[i], i);
        return d + samples;
    }

    static const void* UnpackRow(const void* source, uint16_t* work, int samples, int count)
    {
        // The vector advances by the fixed kWorkVector whatever the sample count, while the stored
        // side advances by samples.
        for (int p = 0; p < count; ++p, work += Detail::kWorkVector)
            source = Unpack(source, work, samples);
        return source;
    }

    static void* PackRow(const uint16_t* work, void* destination, int samples, int count)
    {
        for (int p = 0; p < count; ++p, work += Detail::kWorkVector)
            destination = Pack(work, destination, samples);
        return destination;
    }
};

} // namespace Nurvo::CMM
