#pragma once

// Samples of the three kernel sample types behind one run-time tag, so that the kernel checks are
// compiled once for every member instead of once per tuple of types: a single sample (Value), an
// array of them (Samples), and the operand pools the checks draw from.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <vector>

namespace KernelTest {

using U8 = unsigned char;
using U16 = unsigned short;

enum class SampleType : unsigned char { U8, U16, F32 };

constexpr SampleType kSampleTypes[] = {SampleType::U8, SampleType::U16, SampleType::F32};

template <class T>
constexpr SampleType sampleTypeOf()
{
    static_assert(std::is_same_v<T, U8> || std::is_same_v<T, U16> || std::is_same_v<T, float>);
    return std::is_same_v<T, U8> ? SampleType::U8 : std::is_same_v<T, U16> ? SampleType::U16 : SampleType::F32;
}

inline std::size_t sizeOf(SampleType t) { return t == SampleType::U8 ? 1 : t == SampleType::U16 ? 2 : 4; }

// "u8", "u16" or "float".
const char* nameOf(SampleType t);

// One sample of any of the types, held by its bits (the unused bytes zero).
struct Value
{
    SampleType type = SampleType::U8;
    unsigned char bytes[4] = {};

    template <class T>
    T as() const
    {
        T v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
};

template <class T>
Value valueOf(T v)
{
    Value value;
    value.type = sampleTypeOf<T>();
    std::memcpy(value.bytes, &v, sizeof v);
    return value;
}

// T(v) of the type: integers as given (the callers pass whole numbers), floats rounded to single.
Value valueOf(SampleType t, double v);
// 0, and the full-scale sample 255, 65535 or 1.0.
Value zeroOf(SampleType t);
Value fullOf(SampleType t);
// convertSample<to>(v).
Value converted(Value v, SampleType to);
double toDouble(Value v);

bool isNaN(Value v);
bool isFinite(Value v);
bool sameBits(const Value& x, const Value& y);
inline bool operator==(const Value& x, const Value& y) { return sameBits(x, y); }
inline bool operator!=(const Value& x, const Value& y) { return !sameBits(x, y); }

// An integer as its number, a float as its value and its bits.
std::string describe(Value v);
std::ostream& operator<<(std::ostream& out, const Value& v);

// Copies one sample of `size` bytes: the checks move millions, one at a time.
inline void copySample(void* to, const void* from, std::size_t size)
{
    if (size == 1)
        std::memcpy(to, from, 1);
    else if (size == 2)
        std::memcpy(to, from, 2);
    else
        std::memcpy(to, from, 4);
}

// An array of samples of one type, contiguous (the storage of std::vector, 16-byte aligned).
class Samples
{
public:
    explicit Samples(SampleType type, std::size_t count = 0);
    template <class T>
    explicit Samples(const std::vector<T>& values)
        : Samples(sampleTypeOf<T>(), values.size())
    {
        if (!values.empty())
            std::memcpy(bytes_.data(), values.data(), values.size() * sizeof(T));
    }

    SampleType type() const { return type_; }
    std::size_t size() const { return bytes_.size() / sizeOf(type_); }
    bool empty() const { return bytes_.empty(); }
    void* data() { return bytes_.data(); }
    const void* data() const { return bytes_.data(); }
    const void* element(std::size_t i) const { return bytes_.data() + i * sizeOf(type_); }

    Value at(std::size_t i) const
    {
        Value v;
        v.type = type_;
        copySample(v.bytes, bytes_.data() + i * sizeOf(type_), sizeOf(type_));
        return v;
    }
    void set(std::size_t i, const Value& v) { copySample(bytes_.data() + i * sizeOf(type_), v.bytes, sizeOf(type_)); }
    void push(const Value& v);
    void append(const Samples& other);
    void resize(std::size_t count);

    template <class T>
    std::vector<T> values() const
    {
        std::vector<T> v(size());
        if (!v.empty())
            std::memcpy(v.data(), bytes_.data(), bytes_.size());
        return v;
    }

private:
    SampleType type_;
    std::vector<unsigned char> bytes_;
};

// ---- Operand pools --------------------------------------------------------------------------------

float floatFromBits(std::uint32_t bits);

std::vector<U8> allU8();
std::vector<U16> allU16();
// Edges of the narrowing and product rules, every 257k + 129 boundary region, and a spread.
std::vector<U16> sampledU16();
// Nominal values, ties of the conversions to 8 and 16 bits, values outside 0..1, infinities,
// NaNs with different payloads, zeros of both signs and denormals.
std::vector<float> sampledFloats();
// sampledFloats and a stride through all float bit patterns.
std::vector<float> unaryFloats();

// For one-operand kernels: every integer, and floats with a stride through all bit patterns.
Samples unaryValues(SampleType t);
// For two-operand kernels: every 8-bit value (so 8-bit pairs are exhaustive), sampled others.
Samples pairValues(SampleType t);

template <class T>
std::vector<T> unaryValues()
{
    if constexpr (std::is_same_v<T, U8>)
        return allU8();
    else if constexpr (std::is_same_v<T, U16>)
        return allU16();
    else
        return unaryFloats();
}

template <class T>
std::vector<T> pairValues()
{
    if constexpr (std::is_same_v<T, U8>)
        return allU8();
    else if constexpr (std::is_same_v<T, U16>)
        return sampledU16();
    else
        return sampledFloats();
}

// Every combination of the two pools, as two aligned operand arrays.
void makePairs(const Samples& pa, const Samples& pb, Samples& a, Samples& b);

// Every triple of 8-bit values, as three aligned operand arrays appended to.
void appendAllU8Triples(Samples& a, Samples& b, Samples& c);

} // namespace KernelTest
