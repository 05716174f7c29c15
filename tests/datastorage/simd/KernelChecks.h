#pragma once

// The checks every kernel family runs, written once over member descriptors (KernelMember.h):
// values over whole-tile runs, every piece shape and placement with guard bytes, in place, and
// one step of equal elements; with the tile-piece buffers and the forbidden page they use.
// Failures name the member, and the operands, shape or element where the kernel left the rule.

#include "KernelMember.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace KernelTest {

constexpr unsigned char kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 64;

// Storage for one operand of a piece: guard bytes, then `elements` samples starting
// `offsetElements` after a 64-byte boundary, then guard bytes.
class PieceBuffer
{
public:
    PieceBuffer(SampleType type, std::size_t elements, int offsetElements);

    SampleType type() const { return type_; }
    void* first() { return first_; }
    const void* first() const { return first_; }
    std::size_t elements() const { return elements_; }
    const unsigned char* bytes() const { return base_; }
    std::size_t size() const { return bytes_; }

    void set(std::size_t i, const Value& v) { copySample(first_ + i * sizeOf(type_), v.bytes, sizeOf(type_)); }
    void* element(std::size_t i) { return first_ + i * sizeOf(type_); }
    Value get(std::size_t i) const
    {
        Value v;
        v.type = type_;
        copySample(v.bytes, first_ + i * sizeOf(type_), sizeOf(type_));
        return v;
    }
    std::size_t byteOffset(std::size_t i) const { return std::size_t(first_ - base_) + i * sizeOf(type_); }
    // Element i holds values[i % values.size()].
    void fill(const Samples& values);

private:
    SampleType type_;
    std::size_t elements_;
    std::size_t bytes_ = 0;
    std::unique_ptr<unsigned char[]> storage_;
    unsigned char* base_ = nullptr;
    unsigned char* first_ = nullptr;
};

// A page that may be neither read nor written: a kernel that touches it stops the test.
class ForbiddenPage
{
public:
    ForbiddenPage();
    ~ForbiddenPage();
    ForbiddenPage(const ForbiddenPage&) = delete;
    ForbiddenPage& operator=(const ForbiddenPage&) = delete;

    bool valid() const;
    const void* at(std::size_t byteOffset) const { return static_cast<const unsigned char*>(page_) + byteOffset; }

private:
    std::size_t size_ = 0;
    void* page_ = nullptr;
};

// A result may differ from the rule only where both are NaN and at least two NaNs went into it:
// which payload a float operation keeps then depends on the order in which the compiler hands
// the operands to the instruction, on either road.
// Pass as `extraNaN` where no float operation can meet two NaNs (a selection): payloads must match.
constexpr int kExactNaNPayloads = -1000;

bool acceptable(const Value& actual, const Value& expected, int nanOperands);
int countNaN(std::initializer_list<Value> values);
std::string describeOperands(std::initializer_list<Value> values);

// The operand arrays of a check, one per source of the member, in its Eval's order.
using Operands = std::vector<Samples>;

// Every combination of the pools of the member's two sources (pairValues), as its operands.
Operands pairOperands(const Member& m);

// The first of `n` elements of type t where `actual` is not acceptable against `expected`, the
// NaNs counted over the operands' element of the same index plus `extraNaN`; n where none is.
std::size_t firstUnacceptable(SampleType t, const void* actual, const void* expected, std::size_t n,
                              const Operands& operands, int extraNaN);

// Whole-tile runs of 4096 elements (size 4096 x 1, the engines' one-run pieces), first with every
// pointer 16-byte aligned (streaming stores), then with every source one element off (unaligned
// loads and stores); every element must equal the rule. `extraNaN` counts a NaN master factor.
void checkValues(const Member& m, const Setting& setting, int extraNaN, const Operands& operands);

struct Shape
{
    int width;
    int height;
};

// Widths 1 to 100 (rows of up to 64 also with several rows 64 elements apart), full tiles and a
// whole tile as one run.
std::vector<Shape> pieceShapes();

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

// Runs every shape in every placement on pseudo-random operands drawn from the pools (one per
// source) and compares the whole destination buffer, guard bytes and the gaps between rows
// included, with a model that writes the rule's value at each element of the piece and nothing
// else.
void checkShapes(const Member& m, const Setting& setting, int extraNaN, const Operands& pools);

// The destination is the first source, in a buffer `offset` elements off a 64-byte boundary,
// the other sources are the operands themselves: every element of the piece `size` must equal
// the rule on the operands, every other element of the first operand must be left as it was.
void checkInPlace(const Member& m, const Setting& setting, int extraNaN, const KernelSize& size, int offset,
                  const Operands& operands);

// One set of operand values through the kernel: a full group of 16 copies of each, element
// `lane` of the result read.
Value broadcastStep(const Member& m, const Setting& setting, int lane, std::initializer_list<Value> values);

// The member's kernel on a piece of `size` over the destination d and the sources.
void runKernel(const Member& m, const Setting& setting, const KernelSize& size, void* d,
               std::initializer_list<const void*> sources);

} // namespace KernelTest
