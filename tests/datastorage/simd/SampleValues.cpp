/*
 * Carries samples of three types through code that learns the type at run time, and fills the
 * arrays the kernel checks draw from. Conversions of single samples and the typed pools pass
 * through withType, which turns the tag into a C++ type; arrays hold raw bytes under one tag.
 * Pools start as typed vectors, become Samples, and makePairs crosses two of them into parallel
 * arrays where equal indices form one case. The random parts use fixed seeds, so a rerun of the
 * same build meets the same operands.
 */
#include "SampleValues.h"

#include "datastorage/pixel/ConvertMemory.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>

namespace KernelTest {

namespace {

template <class T>
struct Type
{
    using type = T;
};

// f(Type<T>{}) for the sample type t.
template <class F>
decltype(auto) withType(SampleType t, F&& f)
{
    // The callable is instantiated for all three types whatever the tag, so its body must compile
    // for each and return one common type, or the deduced return type conflicts.
    switch (t) {
    case SampleType::U8: return f(Type<U8>{});
    case SampleType::U16: return f(Type<U16>{});
    default: return f(Type<float>{});
    }
}

} // namespace

const char* nameOf(SampleType t)
{
    return t == SampleType::U8 ? "u8" : t == SampleType::U16 ? "u16" : "float";
}

Value valueOf(SampleType t, double v)
{
    return withType(t, [v](auto type) {
        using T = typename decltype(type)::type;
        return valueOf(std::is_same_v<T, float> ? T(float(v)) : T(v));
    });
}

Value zeroOf(SampleType t)
{
    Value v;
    v.type = t;
    return v;
}

Value fullOf(SampleType t)
{
    // The casts choose the tag: a plain 255 would deduce int, which sampleTypeOf rejects at
    // compile time.
    return t == SampleType::U8 ? valueOf(U8(255)) : t == SampleType::U16 ? valueOf(U16(65535)) : valueOf(1.0f);
}

Value converted(Value v, SampleType to)
{
    return withType(v.type, [&](auto from) {
        return withType(to, [&](auto into) {
            using From = typename decltype(from)::type;
            using Into = typename decltype(into)::type;
            return valueOf(Nurvo::DataStorage::convertSample<Into>(v.as<From>()));
        });
    });
}

double toDouble(Value v)
{
    return withType(v.type, [&](auto type) { return double(v.as<typename decltype(type)::type>()); });
}

bool isNaN(Value v) { return v.type == SampleType::F32 && std::isnan(v.as<float>()); }

bool isFinite(Value v) { return v.type != SampleType::F32 || std::isfinite(v.as<float>()); }

bool sameBits(const Value& x, const Value& y)
{
    // Bits, not values: a NaN equals itself if the payload matches, while 0.0 and -0.0 differ.
    // Comparing all four bytes works for the narrow types because their unused bytes are zero.
    return x.type == y.type && std::memcmp(x.bytes, y.bytes, sizeof x.bytes) == 0;
}

std::string describe(Value v)
{
    std::ostringstream out;
    // The default six digits print both 0.99999994 and 1.0 as 1; the bits 3f7fffff and 3f800000
    // tell them apart.
    if (v.type == SampleType::F32)
        out << v.as<float>() << " (0x" << std::hex << v.as<std::uint32_t>() << ")";
    else
        out << unsigned(toDouble(v));
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const Value& v) { return out << describe(v); }

// ---- Samples ------------------------------------------------------------------------------------

Samples::Samples(SampleType type, std::size_t count)
    : type_(type)
    , bytes_(count * sizeOf(type))
{
}

void Samples::push(const Value& v)
{
    assert(v.type == type_);
    bytes_.insert(bytes_.end(), v.bytes, v.bytes + sizeOf(type_));
}

void Samples::append(const Samples& other)
{
    assert(other.type_ == type_);
    bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
}

void Samples::resize(std::size_t count) { bytes_.resize(count * sizeOf(type_)); }

// ---- Operand pools ------------------------------------------------------------------------------

float floatFromBits(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::vector<U8> allU8()
{
    std::vector<U8> v(256);
    for (int i = 0; i < 256; ++i)
        v[i] = U8(i);
    return v;
}

std::vector<U16> allU16()
{
    std::vector<U16> v(65536);
    for (int i = 0; i < 65536; ++i)
        v[i] = U16(i);
    return v;
}

std::vector<U16> sampledU16()
{
    std::vector<U16> v = {0, 1, 2, 127, 128, 129, 130, 255, 256, 257, 258, 386, 387, 32767, 32768, 32769,
                          65280, 65406, 65407, 65408, 65534, 65535};
    // The quotient (v + 127) / 257 steps from k to k + 1 between the last two of each triple: for
    // k = 7, 1928 gives 7 and 1929 gives 8. The largest k is 252, so nothing wraps.
    for (int k = 0; k < 255; k += 7)
        v.insert(v.end(), {U16(257 * k + 128), U16(257 * k + 129), U16(257 * k + 130)});
    std::mt19937 random(3);
    for (int i = 0; i < 420; ++i)
        v.push_back(U16(random()));
    return v;
}

std::vector<float> sampledFloats()
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {0.0f, -0.0f, 0.5f, 1.0f, -1.0f, 1.2f, 1.5f, 2.0f, 3.0f, -0.5f, -0.002f, 1.002f, 0.3f,
                            200.0f, 300.0f, -200.0f, 3e9f, -3e9f, 1e30f, -1e30f, inf, -inf,
                            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                            floatFromBits(0x7FC12345u), floatFromBits(0x7F800001u),
                            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), 0.99999994f, 1.0000001f};
    for (int k = 0; k < 256; k += 3) {
        // Halfway between two 8-bit codes, divided in double and rounded to float once. The float
        // may fall to either side of the true tie, hence its two neighbours as well.
        const float tie = float((k + 0.5) / 255.0);
        v.insert(v.end(), {float(k / 255.0), tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 2.0f)});
    }
    for (int k = 0; k < 65536; k += 1531)
        v.insert(v.end(), {float(k / 65535.0), float((k + 0.5) / 65535.0)});
    std::mt19937 random(5);
    std::uniform_real_distribution<float> nominal(-0.25f, 1.25f);
    for (int i = 0; i < 120; ++i)
        v.push_back(nominal(random));
    return v;
}

std::vector<float> unaryFloats()
{
    std::vector<float> v = sampledFloats();
    // The counter is 64 bits wide because a 32-bit one would wrap and never pass the limit. The
    // odd stride varies the low mantissa bits along with the exponent, in 65552 steps.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521)
        v.push_back(floatFromBits(std::uint32_t(bits)));
    return v;
}

Samples unaryValues(SampleType t)
{
    return withType(t, [](auto type) { return Samples(unaryValues<typename decltype(type)::type>()); });
}

Samples pairValues(SampleType t)
{
    return withType(t, [](auto type) { return Samples(pairValues<typename decltype(type)::type>()); });
}

void makePairs(const Samples& pa, const Samples& pb, Samples& a, Samples& b)
{
    // The outputs are replaced before the pools are read, so neither may be one of the pools. The
    // second pool runs fastest: pair (ia, ib) lands at ia * pb.size() + ib, and an empty pool
    // leaves both outputs empty.
    a = Samples(pa.type(), pa.size() * pb.size());
    b = Samples(pb.type(), pa.size() * pb.size());
    std::size_t i = 0;
    for (std::size_t ia = 0; ia < pa.size(); ++ia) {
        for (std::size_t ib = 0; ib < pb.size(); ++ib, ++i) {
            a.set(i, pa.at(ia));
            b.set(i, pb.at(ib));
        }
    }
}

void appendAllU8Triples(Samples& a, Samples& b, Samples& c)
{
    // The old size of a places the new block in all three arrays, so they must hold U8 samples and
    // start equally long. Triple (x, y, z) lands at first + 65536x + 256y + z; the pointers are
    // taken after the resizes, which may move the storage.
    const std::size_t first = a.size();
    a.resize(first + (1u << 24));
    b.resize(first + (1u << 24));
    c.resize(first + (1u << 24));
    auto* pa = static_cast<U8*>(a.data()) + first;
    auto* pb = static_cast<U8*>(b.data()) + first;
    auto* pc = static_cast<U8*>(c.data()) + first;
    std::size_t i = 0;
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            for (int z = 0; z < 256; ++z, ++i) {
                pa[i] = U8(x);
                pb[i] = U8(y);
                pc[i] = U8(z);
            }
}

} // namespace KernelTest
