#pragma once

// Shared fixtures of the kernel tests: operand values, tile-piece buffers with guard bytes, and
// the two checks every kernel family runs (values over whole-tile runs, shapes and alignment).

#include "datastorage/base/InstructionTraits.h"
#include "common/ForceScalar.h"
#include "datastorage/simd/KernelRules.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace KernelTest {

using U8 = unsigned char;
using U16 = unsigned short;
using Nurvo::DataStorage::Simd::KernelSize;

template <class T>
struct Type
{
    using type = T;
};

using Nurvo::Test::ForceScalar;

// Calls f(Type<T>{}) for the three sample types that have kernels.
template <class F>
void forEachType(F&& f)
{
    f(Type<U8>{});
    f(Type<U16>{});
    f(Type<float>{});
}

// Calls f(Type<R>{}, Type<A>{}, Type<B>{}) for every triple of kernel sample types: the members
// of a two-operand kernel.
template <class F>
void forEachTypeTriple(F&& f)
{
    forEachType([&](auto r) { forEachType([&](auto a) { forEachType([&](auto b) { f(r, a, b); }); }); });
}

// Calls f(Type<R>{}, Type<A>{}, Type<B>{}, Type<C>{}) for every quadruple of kernel sample types:
// the members of a three-operand kernel (and of the Normal blend: R, X1, X2, A2).
template <class F>
void forEachTypeQuad(F&& f)
{
    forEachTypeTriple([&](auto r, auto a, auto b) { forEachType([&](auto c) { f(r, a, b, c); }); });
}

// Sixteen copies of one value: a full kernel step of one operand.
template <class T>
struct alignas(16) Sixteen
{
    explicit Sixteen(T value)
    {
        for (T& x : v)
            x = value;
    }
    T v[16];
};

// One set of operand values through a kernel, eval(size, out, operands...): a full group of 16
// copies of each, element `lane` of the result read.
template <class R, class Eval, class... T>
R broadcastStep(Eval eval, int lane, T... values)
{
    std::tuple<Sixteen<T>...> copies{Sixteen<T>(values)...};
    alignas(16) R out[16];
    std::apply([&](auto&... c) { eval(KernelSize(16, 1), out, c.v...); }, copies);
    return out[lane];
}

// One operand pair through a two-operand kernel.
template <class R, class A, class B, class Eval>
R broadcastPair(Eval eval, A a, B b, int lane)
{
    return broadcastStep<R>(eval, lane, a, b);
}

template <class T>
const char* typeName()
{
    if constexpr (std::is_same_v<T, U8>)
        return "u8";
    else if constexpr (std::is_same_v<T, U16>)
        return "u16";
    else
        return "float";
}

// "family" and the member's type names, for traces.
template <class... T>
std::string membersOf(const char* family)
{
    std::string text = family;
    ((text += std::string(" ") + typeName<T>()), ...);
    return text;
}

template <class To, class From>
To bitsAs(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

inline float floatFromBits(std::uint32_t bits) { return bitsAs<float>(bits); }

template <class T>
bool isNaN(T v)
{
    if constexpr (std::is_same_v<T, float>)
        return std::isnan(v);
    else
        return false;
}

template <class T>
bool sameBits(T x, T y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

template <class T>
std::string describe(T v)
{
    std::ostringstream out;
    if constexpr (std::is_same_v<T, float>)
        out << v << " (0x" << std::hex << bitsAs<std::uint32_t>(v) << ")";
    else
        out << unsigned(v);
    return out.str();
}

// ---- Operand values -----------------------------------------------------------------------------

inline std::vector<U8> allU8()
{
    std::vector<U8> v(256);
    for (int i = 0; i < 256; ++i)
        v[i] = U8(i);
    return v;
}

inline std::vector<U16> allU16()
{
    std::vector<U16> v(65536);
    for (int i = 0; i < 65536; ++i)
        v[i] = U16(i);
    return v;
}

// Edges of the narrowing and product rules, every 257k + 129 boundary region, and a spread.
inline std::vector<U16> sampledU16()
{
    std::vector<U16> v = {0, 1, 2, 127, 128, 129, 130, 255, 256, 257, 258, 386, 387, 32767, 32768, 32769,
                          65280, 65406, 65407, 65408, 65534, 65535};
    for (int k = 0; k < 255; k += 7)
        v.insert(v.end(), {U16(257 * k + 128), U16(257 * k + 129), U16(257 * k + 130)});
    std::mt19937 random(3);
    for (int i = 0; i < 420; ++i)
        v.push_back(U16(random()));
    return v;
}

// Nominal values, ties of the conversions to 8 and 16 bits, values outside 0..1, infinities,
// NaNs with different payloads, zeros of both signs and denormals.
inline std::vector<float> sampledFloats()
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {0.0f, -0.0f, 0.5f, 1.0f, -1.0f, 1.2f, 1.5f, 2.0f, 3.0f, -0.5f, -0.002f, 1.002f, 0.3f,
                            200.0f, 300.0f, -200.0f, 3e9f, -3e9f, 1e30f, -1e30f, inf, -inf,
                            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                            floatFromBits(0x7FC12345u), floatFromBits(0x7F800001u),
                            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::max(), 0.99999994f, 1.0000001f};
    for (int k = 0; k < 256; k += 3) {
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

// For one-operand kernels: every integer, and floats with a stride through all bit patterns.
template <class T>
std::vector<T> unaryValues()
{
    if constexpr (std::is_same_v<T, U8>) {
        return allU8();
    } else if constexpr (std::is_same_v<T, U16>) {
        return allU16();
    } else {
        std::vector<float> v = sampledFloats();
        for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521)
            v.push_back(floatFromBits(std::uint32_t(bits)));
        return v;
    }
}

// For two-operand kernels: every 8-bit value (so 8-bit pairs are exhaustive), sampled others.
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
template <class A, class B>
void makePairs(const std::vector<A>& pa, const std::vector<B>& pb, std::vector<A>& a, std::vector<B>& b)
{
    a.clear();
    b.clear();
    a.reserve(pa.size() * pb.size());
    b.reserve(pa.size() * pb.size());
    for (A va : pa) {
        for (B vb : pb) {
            a.push_back(va);
            b.push_back(vb);
        }
    }
}

// Every triple of 8-bit values, as three aligned operand arrays appended to.
inline void appendAllU8Triples(std::vector<U8>& a, std::vector<U8>& b, std::vector<U8>& c)
{
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            for (int z = 0; z < 256; ++z) {
                a.push_back(U8(x));
                b.push_back(U8(y));
                c.push_back(U8(z));
            }
}

// ---- Buffers ------------------------------------------------------------------------------------

constexpr unsigned char kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 64;

// Storage for one operand of a piece: guard bytes, then `elements` samples starting
// `offsetElements` after a 64-byte boundary, then guard bytes.
template <class T>
class PieceBuffer
{
public:
    PieceBuffer(std::size_t elements, int offsetElements)
        : elements_(elements)
    {
        bytes_ = kGuardBytes + std::size_t(offsetElements) * sizeof(T) + elements * sizeof(T) + kGuardBytes;
        storage_.reset(new unsigned char[bytes_ + 64]);
        const auto address = reinterpret_cast<std::uintptr_t>(storage_.get());
        base_ = storage_.get() + ((64 - address % 64) % 64);
        std::memset(base_, kGuard, bytes_);
        first_ = reinterpret_cast<T*>(base_ + kGuardBytes + std::size_t(offsetElements) * sizeof(T));
    }

    T* first() { return first_; }
    const T* first() const { return first_; }
    std::size_t elements() const { return elements_; }
    const unsigned char* bytes() const { return base_; }
    std::size_t size() const { return bytes_; }

    void set(std::size_t i, T v) { std::memcpy(reinterpret_cast<unsigned char*>(first_) + i * sizeof(T), &v, sizeof v); }
    T get(std::size_t i) const
    {
        T v;
        std::memcpy(&v, reinterpret_cast<const unsigned char*>(first_) + i * sizeof(T), sizeof v);
        return v;
    }
    std::size_t byteOffset(std::size_t i) const
    {
        return std::size_t(reinterpret_cast<const unsigned char*>(first_) - base_) + i * sizeof(T);
    }

private:
    std::size_t elements_;
    std::size_t bytes_ = 0;
    std::unique_ptr<unsigned char[]> storage_;
    unsigned char* base_ = nullptr;
    T* first_ = nullptr;
};

// A result may differ from the rule only where both are NaN and at least two NaNs went into it:
// which payload a float operation keeps then depends on the order in which the compiler hands
// the operands to the instruction, on either road.
// Pass as `extraNaN` where no float operation can meet two NaNs (a selection): payloads must match.
constexpr int kExactNaNPayloads = -1000;

template <class R>
bool acceptable(R actual, R expected, int nanOperands)
{
    if (sameBits(actual, expected))
        return true;
    return isNaN(actual) && isNaN(expected) && nanOperands >= 2;
}

template <class... S>
int countNaN(S... s)
{
    return (0 + ... + int(isNaN(s)));
}

template <class... S>
std::string describeOperands(S... s)
{
    std::string text;
    ((text += (text.empty() ? "" : ", ") + describe(s)), ...);
    return text;
}

// A page that may be neither read nor written: a kernel that touches it stops the test.
class ForbiddenPage
{
public:
    ForbiddenPage()
    {
        size_ = std::size_t(sysconf(_SC_PAGESIZE));
        page_ = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    ~ForbiddenPage()
    {
        if (page_ != MAP_FAILED)
            munmap(page_, size_);
    }
    ForbiddenPage(const ForbiddenPage&) = delete;
    ForbiddenPage& operator=(const ForbiddenPage&) = delete;

    bool valid() const { return page_ != MAP_FAILED; }
    template <class T>
    const T* at(std::size_t byteOffset) const
    {
        return reinterpret_cast<const T*>(static_cast<const unsigned char*>(page_) + byteOffset);
    }

private:
    std::size_t size_ = 0;
    void* page_ = MAP_FAILED;
};

// ---- Checks -------------------------------------------------------------------------------------

// Whole-tile runs of 4096 elements (size 4096 x 1, the engines' one-run pieces), first with every
// pointer 16-byte aligned (streaming stores), then with every source one element off (unaligned
// loads and stores); every element must equal the rule. `extraNaN` counts a NaN master factor.
template <class R, class Kernel, class Rule, class... S>
void checkValues(Kernel kernel, Rule rule, int extraNaN, const std::vector<S>&... operands)
{
    const std::size_t n = std::get<0>(std::forward_as_tuple(operands...)).size();
    constexpr std::size_t kRun = 4096;
    const std::size_t padded = (n + kRun - 1) / kRun * kRun;
    for (int misaligned = 0; misaligned < 2; ++misaligned) {
        SCOPED_TRACE(misaligned ? "sources one element off" : "all aligned");
        PieceBuffer<R> d(padded, 0);
        auto sources = std::make_tuple(PieceBuffer<S>(padded, misaligned)...);
        std::apply(
            [&](auto&... buffer) {
                for (std::size_t i = 0; i < padded; ++i)
                    (buffer.set(i, operands[i % n]), ...);
                for (std::size_t start = 0; start < padded; start += kRun)
                    kernel(KernelSize(int(kRun), 1), d.first() + start, (buffer.first() + start)...);
            },
            sources);
        for (std::size_t i = 0; i < n; ++i) {
            const R expected = rule(operands[i]...);
            const R actual = d.get(i);
            if (!acceptable(actual, expected, countNaN(operands[i]...) + extraNaN)) {
                ADD_FAILURE() << "operands " << describeOperands(operands[i]...) << ": kernel " << describe(actual)
                              << ", rule " << describe(expected);
                return;
            }
        }
    }
}

struct Shape
{
    int width;
    int height;
};

// Widths 1 to 100 (rows of up to 64 also with several rows 64 elements apart), full tiles and a
// whole tile as one run.
inline std::vector<Shape> pieceShapes()
{
    std::vector<Shape> shapes;
    for (int w = 1; w <= 100; ++w)
        shapes.push_back({w, 1});
    for (int w = 1; w <= 64; ++w)
        shapes.push_back({w, w % 2 ? 3 : 2});
    shapes.insert(shapes.end(), {{16, 64}, {32, 5}, {48, 7}, {64, 64}, {4096, 1}, {0, 4}, {16, 0}, {-16, 2}, {16, -1}});
    return shapes;
}

// Element offsets of the destination and the sources from a 64-byte boundary.
struct Placement
{
    const char* name;
    int dst;
    int src[4];
};

constexpr Placement kPlacements[] = {
    {"all aligned", 0, {0, 0, 0, 0}},
    {"destination off", 1, {0, 0, 0, 0}},
    {"first source off", 0, {1, 0, 0, 0}},
    {"last source off", 0, {0, 0, 3, 3}},
    {"everything off", 5, {2, 7, 1, 1}},
};

// Source j of a kernel at placement.src[j].
template <class... S, std::size_t... I>
std::tuple<PieceBuffer<S>...> placedSources(std::size_t span, const Placement& placement, std::index_sequence<I...>)
{
    return std::tuple<PieceBuffer<S>...>(PieceBuffer<S>(span, placement.src[I])...);
}

// Runs every shape in every placement on pseudo-random operands drawn from the pools and
// compares the whole destination buffer, guard bytes and the gaps between rows included, with a
// model that writes the rule's value at each element of the piece and nothing else.
template <class R, class Kernel, class Rule, class... S>
void checkShapes(Kernel kernel, Rule rule, int extraNaN, const std::vector<S>&... pools)
{
    using Nurvo::DataStorage::Simd::kTileRowStride;
    std::mt19937 random(17);
    for (const Shape& shape : pieceShapes()) {
        const bool empty = shape.width <= 0 || shape.height <= 0;
        const std::size_t span = empty ? 64 : std::size_t(kTileRowStride) * std::size_t(shape.height - 1) + std::size_t(shape.width);
        for (const Placement& placement : kPlacements) {
            SCOPED_TRACE(::testing::Message() << shape.width << " x " << shape.height << ", " << placement.name);
            PieceBuffer<R> d(span, placement.dst);
            auto sources = placedSources<S...>(span, placement, std::index_sequence_for<S...>{});
            std::vector<unsigned char> expected(d.bytes(), d.bytes() + d.size());
            std::apply(
                [&](auto&... buffer) {
                    for (std::size_t i = 0; i < span; ++i)
                        (buffer.set(i, pools[random() % pools.size()]), ...);
                    kernel(KernelSize(shape.width, shape.height), d.first(), buffer.first()...);
                    for (int y = 0; y < shape.height; ++y) {
                        for (int x = 0; x < shape.width; ++x) {
                            const std::size_t i = std::size_t(y) * kTileRowStride + std::size_t(x);
                            const R value = rule(buffer.get(i)...);
                            std::memcpy(&expected[d.byteOffset(i)], &value, sizeof value);
                        }
                    }
                },
                sources);
            for (std::size_t byte = 0; byte < d.size(); ++byte) {
                if (d.bytes()[byte] == expected[byte])
                    continue;
                const std::size_t first = d.byteOffset(0);
                if (byte < first || byte >= first + span * sizeof(R)) {
                    ADD_FAILURE() << "guard byte " << byte << " overwritten";
                    return;
                }
                const std::size_t i = (byte - first) / sizeof(R);
                R wanted;
                std::memcpy(&wanted, &expected[d.byteOffset(i)], sizeof wanted);
                const int x = int(i % kTileRowStride), y = int(i / kTileRowStride);
                const bool inside = !empty && y < shape.height && x < shape.width;
                if (!inside) {
                    ADD_FAILURE() << "element " << i << " outside the piece was written";
                    return;
                }
                const bool nanOk = std::apply(
                    [&](auto&... buffer) { return acceptable(d.get(i), wanted, countNaN(buffer.get(i)...) + extraNaN); }, sources);
                if (!nanOk) {
                    ADD_FAILURE() << "element " << i << " (x " << x << ", y " << y << "): kernel " << describe(d.get(i))
                                  << ", rule " << describe(wanted);
                    return;
                }
                byte = d.byteOffset(i) + sizeof(R) - 1; // the rest of this element was judged
            }
        }
    }
}

} // namespace KernelTest
