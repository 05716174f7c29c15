/*
 * Runs kernels beside their rules and reports where the two part. checkValues, checkShapes and
 * checkInPlace each build operands in PieceBuffers, let the rule write a model, run the kernel,
 * and compare bytes first; only where bytes differ does acceptable decide, by the number of NaNs
 * that went in. The caller's extraNaN adds to that number. Each check stops at its first failure
 * for a member. broadcastStep and runKernel only run a kernel and leave the judging to the caller.
 */
#include "KernelChecks.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace KernelTest {

using Nurvo::DataStorage::Simd::kTileRowStride;

// ---- Buffers ------------------------------------------------------------------------------------

PieceBuffer::PieceBuffer(SampleType type, std::size_t elements, int offsetElements)
    : type_(type)
    , elements_(elements)
{
    const std::size_t es = sizeOf(type);
    bytes_ = kGuardBytes + std::size_t(offsetElements) * es + elements * es + kGuardBytes;
    // The 64 spare bytes leave room to move the base up to a 64-byte boundary, at most 63 bytes
    // on.
    storage_.reset(new unsigned char[bytes_ + 64]);
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.get());
    // An address 16 past a boundary moves on by 48; the outer remainder turns 64 into 0 for one
    // already aligned.
    base_ = storage_.get() + ((64 - address % 64) % 64);
    // The elements are filled with the guard value too, so one the kernel leaves unwritten can be
    // told from a result.
    std::memset(base_, kGuard, bytes_);
    first_ = base_ + kGuardBytes + std::size_t(offsetElements) * es;
}

void PieceBuffer::fill(const Samples& values)
{
    // Without this return the loop below would step by 0 and never end.
    if (values.empty())
        return;
    const std::size_t es = sizeOf(type_);
    const auto* from = static_cast<const unsigned char*>(values.data());
    for (std::size_t i = 0; i < elements_; i += values.size())
        std::memcpy(first_ + i * es, from, std::min(values.size(), elements_ - i) * es);
}

ForbiddenPage::ForbiddenPage()
{
    size_ = std::size_t(sysconf(_SC_PAGESIZE));
    // PROT_NONE makes any read or write of the page fault; an anonymous mapping has no file, hence
    // the descriptor -1.
    page_ = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

ForbiddenPage::~ForbiddenPage()
{
    // After a failed mmap there is nothing to unmap, and page_ holds MAP_FAILED, not null.
    if (page_ != MAP_FAILED)
        munmap(page_, size_);
}

bool ForbiddenPage::valid() const { return page_ != MAP_FAILED; }

// ---- Comparisons --------------------------------------------------------------------------------

bool acceptable(const Value& actual, const Value& expected, int nanOperands)
{
    // Equality is by bits, so -0 against an expected +0 is a difference.
    if (sameBits(actual, expected))
        return true;
    return isNaN(actual) && isNaN(expected) && nanOperands >= 2;
}

int countNaN(std::initializer_list<Value> values)
{
    return int(std::count_if(values.begin(), values.end(), [](const Value& v) { return isNaN(v); }));
}

std::string describeOperands(std::initializer_list<Value> values)
{
    std::string text;
    for (const Value& v : values)
        text += (text.empty() ? "" : ", ") + describe(v);
    return text;
}

namespace {

int countNaNAt(const Operands& operands, std::size_t i)
{
    int n = 0;
    for (const Samples& s : operands)
        n += isNaN(s.at(i));
    return n;
}

std::string describeOperandsAt(const Operands& operands, std::size_t i)
{
    std::string text;
    for (const Samples& s : operands)
        text += (text.empty() ? "" : ", ") + describe(s.at(i));
    return text;
}

// The pointers lead into the operands' own storage and hold only as long as the operands live
// unchanged.
std::vector<const void*> pointersTo(const Operands& operands)
{
    std::vector<const void*> p;
    for (const Samples& s : operands)
        p.push_back(s.data());
    return p;
}

// The first element at `from` or after where two arrays of `n` elements of `es` bytes differ, or
// n. Whole chunks are compared first: nearly all of them are equal.
std::size_t firstDifference(const void* a, const void* b, std::size_t es, std::size_t from, std::size_t n)
{
    constexpr std::size_t kChunk = 256;
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (std::size_t i = from; i < n;) {
        // Chunks end at multiples of 256 whatever the start: from 300 the first one runs to 512.
        const std::size_t end = std::min(n, (i / kChunk + 1) * kChunk);
        // The chunk differs somewhere, so the scan inside is bound to return; otherwise i moves to
        // the chunk's end.
        if (std::memcmp(x + i * es, y + i * es, (end - i) * es) != 0) {
            for (; i < end; ++i)
                if (std::memcmp(x + i * es, y + i * es, es) != 0)
                    return i;
        }
        i = end;
    }
    return n;
}

} // namespace

Operands pairOperands(const Member& m)
{
    Samples a(m.sources[0]), b(m.sources[1]);
    makePairs(pairValues(m.sources[0]), pairValues(m.sources[1]), a, b);
    return {a, b};
}

std::size_t firstUnacceptable(SampleType t, const void* actual, const void* expected, std::size_t n,
                              const Operands& operands, int extraNaN)
{
    const std::size_t es = sizeOf(t);
    const auto* a = static_cast<const unsigned char*>(actual);
    const auto* e = static_cast<const unsigned char*>(expected);
    // A difference that turns out to be an allowed NaN does not end the search; it goes on from
    // the next element.
    for (std::size_t i = firstDifference(actual, expected, es, 0, n); i < n;
         i = firstDifference(actual, expected, es, i + 1, n)) {
        Value va, ve;
        va.type = ve.type = t;
        copySample(va.bytes, a + i * es, es);
        copySample(ve.bytes, e + i * es, es);
        if (!acceptable(va, ve, countNaNAt(operands, i) + extraNaN))
            return i;
    }
    return n;
}

// ---- Checks -------------------------------------------------------------------------------------

void checkValues(const Member& m, const Setting& setting, int extraNaN, const Operands& operands)
{
    const std::size_t n = operands.front().size();
    constexpr std::size_t kRun = 4096;
    // Rounds up to whole runs: 5000 operands become 8192. The filler repeats the operands from the
    // start, and only the first n results are compared.
    const std::size_t padded = (n + kRun - 1) / kRun * kRun;
    Samples expected(m.result, n);
    // The rule takes all n elements in one row, so n must fit an int. The temporary pointer list
    // lives until the call is over.
    m.rule(KernelSize(int(n), 1), setting, expected.data(), pointersTo(operands).data());
    const std::size_t es = sizeOf(m.result);
    for (int misaligned = 0; misaligned < 2; ++misaligned) {
        SCOPED_TRACE(misaligned ? "sources one element off" : "all aligned");
        PieceBuffer d(m.result, padded, 0);
        std::vector<PieceBuffer> sources;
        for (const Samples& s : operands) {
            // Only the sources shift; the destination keeps offset 0 in both rounds.
            sources.emplace_back(s.type(), padded, misaligned);
            sources.back().fill(s);
        }
        std::vector<const void*> at(sources.size());
        for (std::size_t start = 0; start < padded; start += kRun) {
            // start counts elements, so each source advances by its own sample size, which may
            // differ from the result's.
            for (std::size_t j = 0; j < sources.size(); ++j)
                at[j] = static_cast<const unsigned char*>(sources[j].first()) + start * sizeOf(sources[j].type());
            m.kernel(KernelSize(int(kRun), 1), setting, static_cast<unsigned char*>(d.first()) + start * es, at.data());
        }
        const std::size_t i = firstUnacceptable(m.result, d.first(), expected.data(), n, operands, extraNaN);
        if (i < n) {
            ADD_FAILURE() << m.name << ", operands " << describeOperandsAt(operands, i) << ": kernel " << d.get(i)
                          << ", rule " << expected.at(i);
            // Leaving here keeps one fault from being reported again in the misaligned round.
            return;
        }
    }
}

std::vector<Shape> pieceShapes()
{
    std::vector<Shape> shapes;
    // A single row may be longer than the 64-element stride, since no next row follows for it to
    // run into.
    for (int w = 1; w <= 100; ++w)
        shapes.push_back({w, 1});
    // With several rows the width stops at 64, where rows touch without overlapping. Odd widths
    // get 3 rows, even ones 2.
    for (int w = 1; w <= 64; ++w)
        shapes.push_back({w, w % 2 ? 3 : 2});
    // The shapes with a zero or negative side are empty pieces, for which the kernel must write
    // nothing.
    shapes.insert(shapes.end(), {{16, 64}, {32, 5}, {48, 7}, {64, 64}, {4096, 1}, {0, 4}, {16, 0}, {-16, 2}, {16, -1}});
    return shapes;
}

namespace {

// Where the destination of a piece departs from the model (the expected bytes of the whole
// buffer), or an empty text where it does not.
std::string departureFromModel(const Member& m, const Shape& shape, const PieceBuffer& d,
                               const std::vector<unsigned char>& expected, const std::vector<PieceBuffer>& sources,
                               int extraNaN)
{
    const bool empty = shape.width <= 0 || shape.height <= 0;
    const std::size_t es = sizeOf(m.result);
    const std::size_t first = d.byteOffset(0);
    // The walk covers the whole buffer in address order, so a write before the first element is
    // reported ahead of any wrong value.
    for (std::size_t byte = 0; byte < d.size(); ++byte) {
        if (d.bytes()[byte] == expected[byte])
            continue;
        if (byte < first || byte >= first + d.elements() * es)
            return "guard byte " + std::to_string(byte) + " overwritten";
        const std::size_t i = (byte - first) / es;
        const int x = int(i % kTileRowStride), y = int(i / kTileRowStride);
        // An element can lie in the span and yet outside the piece: for width 3, element 5 is in
        // the gap after row 0.
        const bool inside = !empty && y < shape.height && x < shape.width;
        if (!inside)
            return "element " + std::to_string(i) + " outside the piece was written";
        Value wanted;
        wanted.type = m.result;
        copySample(wanted.bytes, &expected[d.byteOffset(i)], es);
        int nanOperands = extraNaN;
        for (const PieceBuffer& s : sources)
            nanOperands += isNaN(s.get(i));
        if (!acceptable(d.get(i), wanted, nanOperands))
            return "element " + std::to_string(i) + " (x " + std::to_string(x) + ", y " + std::to_string(y)
                   + "): kernel " + describe(d.get(i)) + ", rule " + describe(wanted);
        // Jumps to the element's last byte, and the loop's own step then moves to the next
        // element.
        byte = d.byteOffset(i) + es - 1; // the rest of this element was judged
    }
    return {};
}

} // namespace

void checkShapes(const Member& m, const Setting& setting, int extraNaN, const Operands& pools)
{
    // One generator serves all shapes and placements: each gets fresh operands, yet the whole
    // sequence repeats from run to run.
    std::mt19937 random(17);
    // Each source's pool by its bytes. Both a draw and a pool's size fit 32 bits: the narrower
    // division gives the same index, faster.
    struct Pool
    {
        const unsigned char* values;
        std::uint32_t size;
        std::size_t es;
    };
    std::vector<Pool> drawn;
    for (const Samples& pool : pools)
        drawn.push_back(
            {static_cast<const unsigned char*>(pool.data()), std::uint32_t(pool.size()), sizeOf(pool.type())});
    for (const Shape& shape : pieceShapes()) {
        const bool empty = shape.width <= 0 || shape.height <= 0;
        // The last row ends at its width: 3 x 3 needs 64 * 2 + 3 = 131 elements, so a write past
        // it hits the guard bytes. An empty piece still gets 64 elements, where a stray write
        // shows.
        const std::size_t span =
            empty ? 64 : std::size_t(kTileRowStride) * std::size_t(shape.height - 1) + std::size_t(shape.width);
        for (const Placement& placement : kPlacements) {
            PieceBuffer d(m.result, span, placement.dst);
            std::vector<PieceBuffer> sources;
            std::vector<const void*> at;
            for (std::size_t j = 0; j < pools.size(); ++j) {
                sources.emplace_back(pools[j].type(), span, placement.src[j]);
                // The pointer stays good when the vector grows: moving a PieceBuffer hands over
                // its heap block without moving the samples.
                at.push_back(sources.back().first());
            }
            // The model must be copied before the kernel runs; it then holds guard bytes
            // everywhere, and the rule overwrites only the piece.
            std::vector<unsigned char> expected(d.bytes(), d.bytes() + d.size());
            // The gaps between source rows get random values as well, not just the elements of the
            // piece.
            for (std::size_t i = 0; i < span; ++i)
                for (std::size_t j = 0; j < drawn.size(); ++j) {
                    const Pool& pool = drawn[j];
                    copySample(sources[j].element(i),
                               pool.values + std::size_t(std::uint32_t(random()) % pool.size) * pool.es, pool.es);
                }
            const KernelSize size(shape.width, shape.height);
            m.kernel(size, setting, d.first(), at.data());
            m.rule(size, setting, expected.data() + d.byteOffset(0), at.data());
            // Equal buffers are done here; the slow walk by element runs only on a difference,
            // which may still be an allowed NaN.
            if (std::memcmp(d.bytes(), expected.data(), d.size()) == 0)
                continue;
            const std::string departure = departureFromModel(m, shape, d, expected, sources, extraNaN);
            if (!departure.empty()) {
                ADD_FAILURE() << m.name << ", " << shape.width << " x " << shape.height << ", " << placement.name
                              << ": " << departure;
                return;
            }
        }
    }
}

void checkInPlace(const Member& m, const Setting& setting, int extraNaN, const KernelSize& size, int offset,
                  const Operands& operands)
{
    const Samples& first = operands.front();
    PieceBuffer d(first.type(), first.size(), offset);
    d.fill(first);
    std::vector<const void*> at = pointersTo(operands);
    // Starts as a copy of the first operand, so elements outside the piece are expected to keep
    // their old values.
    Samples expected = first;
    // The rule must run before the first pointer is replaced below, as it reads the untouched
    // operand. The result type has to match the first operand's, since both share one array
    // layout.
    m.rule(size, setting, expected.data(), at.data());
    at.front() = d.first();
    m.kernel(size, setting, d.first(), at.data());
    const std::size_t i = firstUnacceptable(m.result, d.first(), expected.data(), first.size(), operands, extraNaN);
    if (i < first.size())
        ADD_FAILURE() << m.name << " in place: element " << i << " (x " << i % kTileRowStride << ", y "
                      << i / kTileRowStride << "): kernel " << d.get(i) << ", rule " << expected.at(i);
}

Value broadcastStep(const Member& m, const Setting& setting, int lane, std::initializer_list<Value> values)
{
    // 16 copies of each operand, each run 16-byte aligned (a float run is 64 bytes).
    alignas(16) unsigned char copies[4][64];
    std::vector<const void*> at;
    int j = 0;
    for (const Value& v : values) {
        for (std::size_t i = 0; i < 16; ++i)
            std::memcpy(copies[j] + i * sizeOf(v.type), v.bytes, sizeOf(v.type));
        at.push_back(copies[j++]);
    }
    alignas(16) unsigned char out[64];
    m.kernel(KernelSize(16, 1), setting, out, at.data());
    Value r;
    r.type = m.result;
    std::memcpy(r.bytes, out + std::size_t(lane) * sizeOf(m.result), sizeOf(m.result));
    return r;
}

void runKernel(const Member& m, const Setting& setting, const KernelSize& size, void* d,
               std::initializer_list<const void*> sources)
{
    // The list's elements are contiguous, so its start serves as the pointer array; it lives until
    // the call returns.
    m.kernel(size, setting, d, sources.begin());
}

} // namespace KernelTest
