// The layer-mode operators as tile operators: their configuration and tile decisions, process4
// over pieces of every shape, the factories, and runs through the four-operand engine against
// element-by-element evaluation.

#include "datastorage/blend/CombinerTestSupport.h"
#include "datastorage/blend/DataProcessing_darken_impl.h"

#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <set>
#include <typeindex>

using namespace CombinerTest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Darken8 = DataProcessing_darken<TypeU8, TypeU8, TypeU8, TypeU8, TypeU8>;

// The factory returns a base pointer, and clampedOpacity is read through the concrete class. The
// type is compared first because a static_cast does no check of its own. The reference is valid as
// long as the caller's pointer keeps the operator alive.
const Darken8& asDarken8(const SmartPtr<BaseDataProcessing>& op)
{
    EXPECT_EQ(std::type_index(typeid(*op)), std::type_index(typeid(Darken8)));
    return static_cast<const Darken8&>(*op);
}

// The operator holds two values: opacity exactly as given, even NaN, and clampedOpacity within 0
// to 1 for the arithmetic. NaN counts as 0, so a bad opacity leaves the bottom unchanged.
TEST(CombinerOperatorTest, SetOpacityKeepsTheValueAndClampsWhatTheArithmeticUses)
{
    struct Case
    {
        // actsAs is a plain opacity that must give the same result as the given one when both are
        // evaluated.
        float given, clamped, actsAs;
    };
    const Case cases[] = {
        {1.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.4f, 0.4f, 0.4f}, {-0.25f, 0.0f, 0.0f},
        {-0.0f, 0.0f, 0.0f}, {kNaN, 0.0f, 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const SmartPtr<BaseDataProcessing> op = GetDataProcessing_darken(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
        op->setOpacity(c.given);
        // NaN is unequal to itself, so it needs a test of its own.
        EXPECT_TRUE(std::isnan(c.given) ? std::isnan(op->opacity) : op->opacity == c.given);
        const Darken8& darken = asDarken8(op);
        EXPECT_EQ(darken.clampedOpacity, c.clamped);
        // -0 compares equal to 0, so the comparison above cannot tell them apart and the sign is
        // checked separately.
        EXPECT_FALSE(std::signbit(darken.clampedOpacity));
        // The flag must be set exactly when the clamped opacity is 0, the case where
        // checkMonotone4 answers 1 even though no operand is uniform.
        EXPECT_EQ(op->forceMonotoneCheck(), c.clamped == 0.0f);
        // A top of 0 over an opaque 255: 255 * (1 - opacity) where the top covers.
        const double got = evalOne(kDarken, {TypeU8, TypeU8, TypeU8, TypeU8}, 255, 255, 0, 255, c.given, false);
        EXPECT_EQ(got, evalOne(kDarken, {TypeU8, TypeU8, TypeU8, TypeU8}, 255, 255, 0, 255, c.actsAs, false));
    }
}

// Index 0 is the result and 1 to 4 are bottom colour, bottom alpha, top colour and top alpha. Any
// other index, negative or huge, must give 0 and not read past the stored types.
TEST(CombinerOperatorTest, ArgumentTypesAreTheMembersOwnAndZeroElsewhere)
{
    const SmartPtr<BaseDataProcessing> op = GetDataProcessing_screen(TypeU16, TypeF32, TypeF32, TypeU8, TypeU16);
    ASSERT_TRUE(op);
    const std::pair<int, ChannelType> cases[] = {{0, TypeU16}, {1, TypeF32}, {2, TypeF32}, {3, TypeU8},
                                                 {4, TypeU16}, {5, 0},       {-1, 0},      {1 << 30, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(op->argumentType(c.first), c.second) << c.first;
}

// The answer 1 means the piece is the bottom unchanged, -1 that all four operands are uniform, and
// 0 that neither holds. Answer 1 takes precedence: a transparent top gives 1 even when everything
// is uniform, and opacity 0 gives it without looking at the operands.
TEST(CombinerOperatorTest, TileDecisions)
{
    const unsigned char u8Zero = 0, u8Some = 7;
    const unsigned short u16Zero = 0, u16One = 1;
    // Only an exact zero counts as transparent. The smallest positive float must still be
    // processed, which rules out a tolerance.
    const float f32Least = std::numeric_limits<float>::denorm_min();
    const float f32Zero = 0.0f, f32MinusZero = -0.0f, f32Tiny = 1e-7f, f32NaN = kNaN;
    // Stands for a uniform colour or bottom alpha whose value plays no part in the decision; it
    // matters that the pointer is not null.
    const unsigned char any = 99;
    // u1 to u4 point to the uniform value of each operand, or are null where the operand varies.
    // u4 is read as type a2, so the two must agree in every case.
    struct Case
    {
        const char* name;
        ChannelType a2;
        float opacity;
        const void* u1;
        const void* u2;
        const void* u3;
        const void* u4;
        int want;
    };
    const Case cases[] = {
        {"opacity 0, nothing uniform", TypeU8, 0.0f, nullptr, nullptr, nullptr, nullptr, 1},
        {"opacity -0.5, nothing uniform", TypeF32, -0.5f, nullptr, nullptr, nullptr, nullptr, 1},
        {"transparent 8-bit top", TypeU8, 1.0f, nullptr, nullptr, nullptr, &u8Zero, 1},
        {"transparent 16-bit top", TypeU16, 0.5f, nullptr, nullptr, nullptr, &u16Zero, 1},
        {"transparent float top", TypeF32, 1.0f, nullptr, nullptr, nullptr, &f32Zero, 1},
        {"transparent float top, -0", TypeF32, 1.0f, nullptr, nullptr, nullptr, &f32MinusZero, 1},
        {"transparent top, all uniform", TypeU8, 1.0f, &any, &any, &any, &u8Zero, 1},
        {"float top 1e-7", TypeF32, 1.0f, nullptr, nullptr, nullptr, &f32Tiny, 0},
        {"float top NaN", TypeF32, 1.0f, nullptr, nullptr, nullptr, &f32NaN, 0},
        {"float top NaN, all uniform", TypeF32, 1.0f, &any, &any, &any, &f32NaN, -1},
        {"all uniform", TypeU8, 0.5f, &any, &any, &any, &u8Some, -1},
        {"top colour varies", TypeU8, 1.0f, &any, &any, nullptr, &u8Some, 0},
        {"top alpha varies", TypeU8, 1.0f, &any, &any, &any, nullptr, 0},
        {"bottom varies", TypeU8, 1.0f, nullptr, &any, &any, &u8Some, 0},
        {"float top, smallest positive", TypeF32, 1.0f, nullptr, nullptr, nullptr, &f32Least, 0},
        {"16-bit top 1, all uniform", TypeU16, 0.5f, &any, &any, &any, &u16One, -1},
    };
    for (const Mode& mode : kModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode.name) + " " + c.name);
            const SmartPtr<BaseDataProcessing> op = mode.make(TypeU8, TypeU8, TypeU8, TypeU8, c.a2);
            ASSERT_TRUE(op);
            op->setOpacity(c.opacity);
            EXPECT_EQ(op->forceMonotoneCheck(), !(c.opacity > 0.0f));
            EXPECT_EQ(op->checkMonotone4(c.u1, c.u2, c.u3, c.u4), c.want);
        }
}

// Rows of a piece lie 64 elements apart, so a 3 x 2 piece writes elements 0 to 2 and 64 to 66. A
// piece of height 1 is one continuous run that may be as long as a whole tile, 4096 elements.
// Empty pieces write nothing.
TEST(CombinerOperatorTest, ProcessWritesExactlyThePieceRowsSixtyFourApart)
{
    const SizeT<int> pieces[] = {{0, 0}, {0, 3}, {3, 0}, {1, 1}, {17, 1}, {4096, 1}, {3, 2}, {17, 5}};
    for (const Mode& mode : kModes)
        forEachMember([&](const Types& t) {
            // The seed comes from the types, so a failing tuple meets the same noise again on the
            // next run.
            std::mt19937 rng(unsigned(-t.r * 27 - t.x1 * 9 - t.x2 * 3 - t.a2));
            // The bottom alpha is given the bottom colour's type, since the factories do not
            // accept any other pairing.
            struct
            {
                Buffer x1, a1, x2, a2;
            } o{Buffer(t.x1, 4096), Buffer(t.x1, 4096), Buffer(t.x2, 4096), Buffer(t.a2, 4096)};
            for (Buffer* b : {&o.x1, &o.a1, &o.x2, &o.a2})
                for (std::size_t i = 0; i < 4096; ++i)
                    b->set(i, randomRaw(b->type, rng));
            const SmartPtr<BaseDataProcessing> op = mode.make(t.r, t.x1, t.x1, t.x2, t.a2);
            ASSERT_TRUE(op);
            op->setOpacity(0.7f);
            // For float the marker lies outside the range of results. For integers 13 is an
            // ordinary value, put in place before the run.
            const double sentinel = t.r == TypeF32 ? -3.0 : 13.0;
            for (const SizeT<int>& size : pieces) {
                SCOPED_TRACE(std::string(mode.name) + " " + t.name() + " piece " + std::to_string(size.width) + "x"
                             + std::to_string(size.height));
                Buffer d(t.r, 4096, sentinel);
                process(*op, d, o.x1, o.a1, o.x2, o.a2, size);
                // The loop visits the whole tile and not just the piece, so that a write beyond
                // the piece is caught as a lost sentinel.
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
                        // With height 1 the width counts along the whole buffer, so 4096 x 1
                        // covers all rows of the tile. Otherwise x and y are each limited by the
                        // size.
                        const bool inside = size.height == 1 ? int(i) < size.width : x < size.width && y < size.height;
                        const double want = inside ? evalOne(mode, t, o.x1.at(i), o.a1.at(i), o.x2.at(i), o.a2.at(i),
                                                             0.7f, false)
                                                   : sentinel;
                        ASSERT_EQ(d.at(i), want) << "element " << x << "," << y;
                    }
                // In place, as the compositing runs: the bottom colour is the result.
                if (t.r == t.x1) {
                    // Works on a copy, because the run overwrites its bottom colour and the next
                    // piece needs the original operands. It requires equal result and bottom
                    // types, as both use the same memory.
                    Buffer inPlace = o.x1;
                    process(*op, inPlace, inPlace, o.a1, o.x2, o.a2, size);
                    for (std::size_t i = 0; i < 4096; ++i)
                        if (d.at(i) != sentinel) {
                            ASSERT_EQ(inPlace.at(i), d.at(i)) << "element " << i;
                        }
                }
            }
        });
}

// The bottom alpha follows the bottom colour, which leaves four free types of three kinds each: 3
// * 3 * 3 * 3 = 81 members per mode. Collecting the dynamic types in a set shows that no two
// tuples or modes share a class.
TEST(CombinerOperatorTest, EveryTupleOfEveryModeIsAClassOfItsOwn)
{
    std::set<std::type_index> classes;
    for (const Mode& mode : kModes)
        forEachMember([&](const Types& t) {
            SCOPED_TRACE(std::string(mode.name) + " " + t.name());
            const SmartPtr<BaseDataProcessing> op = mode.make(t.r, t.x1, t.x1, t.x2, t.a2);
            ASSERT_TRUE(op);
            // The caller is the sole owner, so setting opacity or inverted on this operator
            // affects nobody else.
            EXPECT_EQ(op.useCount(), 1);
            EXPECT_EQ(op->opacity, 1.0f);
            EXPECT_FALSE(op->inverted);
            EXPECT_FALSE(op->forceMonotoneCheck());
            const ChannelType want[] = {t.r, t.x1, t.x1, t.x2, t.a2, 0};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(op->argumentType(i), want[i]) << i;
            const std::string className = typeid(*op).name();
            // The text of a type name depends on the compiler, so the test just looks for the
            // class name within it.
            EXPECT_NE(className.find(std::string("DataProcessing_") + mode.name), std::string::npos) << className;
            classes.insert(std::type_index(typeid(*op)));
            const SmartPtr<BaseDataProcessing> again = mode.make(t.r, t.x1, t.x1, t.x2, t.a2);
            // The first operator is still alive here, so a different address proves that the
            // factory made a second object.
            EXPECT_NE(again.get(), op.get());
        });
    EXPECT_EQ(classes.size(), std::size(kModes) * 81);
}

// The message names the result, bottom colour and top colour types but not the alphas. A bad top
// alpha is therefore reported with three types that are supported themselves, as in the second and
// third cases. a1 equals x1 throughout, because a mismatch would end the program first.
TEST(CombinerOperatorTest, UnsupportedTypesAreLoggedAndGiveNothing)
{
    struct Case
    {
        int r, x1, a1, x2, a2;
        const char* message;
    };
    const Case cases[] = {
        {-4, -1, -1, -2, -1, "( -4, -1, -2 ) unsupported parameters type\n"},
        {-1, -1, -1, -1, 0, "( -1, -1, -1 ) unsupported parameters type\n"},
        {-1, -1, -1, -1, -4, "( -1, -1, -1 ) unsupported parameters type\n"},
        {-3, 2, 2, -3, -3, "( -3, 2, -3 ) unsupported parameters type\n"},
        {-2, -2, -2, 4, -2, "( -2, -2, 4 ) unsupported parameters type\n"},
        {0, -1, -1, -1, -1, "( 0, -1, -1 ) unsupported parameters type\n"},
    };
    for (const Mode& mode : kModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(mode.name) + " " + c.message);
            // A new capture for each case, so that the count below covers a single call.
            const Nurvo::Test::MessageCapture log;
            EXPECT_FALSE(mode.make(c.r, c.x1, c.a1, c.x2, c.a2));
            ASSERT_EQ(log.Messages().size(), 1);
            EXPECT_EQ(log.Messages()[0].toStdString(), c.message);
        }
}

// The fatal message as the handler receives it, between brackets so that its end shows.
void bracketingHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "[%s]", message.toLocal8Bit().constData());
    // The program ends right after the handler returns, so the text is pushed out before that.
    std::fflush(stderr);
}

TEST(CombinerOperatorDeathTest, ABottomAlphaOfAnotherTypeEndsTheProgram)
{
    // The threadsafe style starts the test program anew for the child process instead of going on
    // from a fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        int r, x1, a1, x2, a2;
    };
    // Also where other types are unsupported: the bottom alpha is tested first.
    const Case cases[] = {{-1, -1, -2, -1, -1}, {-4, -4, -3, 0, 0}, {-2, -3, -1, 7, -9}};
    for (const Mode& mode : kModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(mode.name);
            // The handler is installed inside the statement, so it takes effect in the dying child
            // process and the parent keeps its own. The pattern includes the newline before the
            // closing bracket, which pins down the end of the message.
            EXPECT_DEATH(
                {
                    qInstallMessageHandler(&bracketingHandler);
                    mode.make(c.r, c.x1, c.a1, c.x2, c.a2);
                },
                "\\[Assert x1 channelType same as a1 channelType\n\\]");
        }
}

// ---------------------------------------------------------------------------------------------
// Through the engine

constexpr int kSide = 192; // 3 x 3 tiles

// Raw samples of one operand whose tile (tx, ty) is uniform at 0, uniform at full scale, uniform
// at another value or noise, by kindOf.
template <class KindOf>
std::vector<double> tiles(ChannelType t, std::mt19937& rng, KindOf kindOf)
{
    std::vector<double> raw(std::size_t(kSide) * kSide);
    for (int ty = 0; ty < 3; ++ty)
        for (int tx = 0; tx < 3; ++tx) {
            // Kind 0 is zero, 1 is full scale, 2 is one random value for the whole tile and 3
            // draws a new value per element.
            const int kind = kindOf(tx, ty);
            const double value = kind == 0 ? 0.0 : kind == 1 ? maxOf(t) : randomRaw(t, rng);
            for (int y = ty * 64; y < ty * 64 + 64; ++y)
                for (int x = tx * 64; x < tx * 64 + 64; ++x)
                    raw[std::size_t(y) * kSide + std::size_t(x)] = kind == 3 ? randomRaw(t, rng) : value;
        }
    return raw;
}

// One run's four operands as raw samples, row by row over kSide x kSide. The top's colour and
// alpha are in the top's own coordinates, before it is moved.
struct Scene
{
    std::vector<double> x1, a1, x2, a2;
};

// Column 0 of every operand is uniform, so with the top moved less than a tile some pieces see
// four uniform tiles; the top alpha is transparent in column 1; the rest mixes every kind.
Scene sceneOf(const Types& t, std::mt19937& rng)
{
    // The salt shifts the pattern so that the operands differ in kind at the same tile. At tile
    // (1, 2), for example, salt 0 gives (1 + 2) % 4 = 3, noise, and salt 1 gives 0, a tile of
    // zeros.
    auto mixed = [](int salt) {
        return [salt](int tx, int ty) { return tx == 0 ? 2 : (tx + ty + salt) % 4; };
    };
    Scene s;
    s.x1 = tiles(t.x1, rng, mixed(0));
    s.a1 = tiles(t.x1, rng, mixed(1));
    s.x2 = tiles(t.x2, rng, mixed(2));
    // In column 2 the three rows are full scale, one uniform value and noise, so opaque, partial
    // and varying coverage all occur.
    s.a2 = tiles(t.a2, rng, [](int tx, int ty) { return tx == 0 ? 2 : tx == 1 ? 0 : (ty + 1) % 4; });
    return s;
}

// Runs the operator in place: bottom is both the first operand and the result, and it is changed
// for the caller. topAt moves the top's colour and alpha together, and pixels it does not cover
// are left alone.
std::vector<double> runEngine(const BaseDataProcessing& op, const Types& t, const Scene& s, PointT<int> topAt,
                              DataChannel& bottom)
{
    const DataChannel a1 = makeChannel(kSide, kSide, t.x1, s.a1);
    const DataChannel x2 = makeChannel(kSide, kSide, t.x2, s.x2);
    const DataChannel a2 = makeChannel(kSide, kSide, t.a2, s.a2);
    DataProcessingResult rec = wholeResult(bottom);
    DataProcessing(op, rec, argumentOf(bottom), argumentOf(a1), argumentOf(x2, topAt), argumentOf(a2, topAt), nullptr);
    return readSamples(bottom);
}

TEST(CombinerOperatorTest, EngineRunsEqualElementByElementEvaluation)
{
    // Neither offset is a multiple of 64, so pieces cross tile borders of the top. Together they
    // leave the bottom uncovered on all four sides: (13, -7) exposes columns 0 to 12 and rows 185
    // to 191, and (-40, 30) the right and upper edges.
    const PointT<int> offsets[] = {{13, -7}, {-40, 30}};
    for (const Mode& mode : kModes)
        for (ChannelType x1 : kTypes)
            for (ChannelType x2 : kTypes)
                for (ChannelType a2 : kTypes) {
                    const Types t{x1, x1, x2, a2};
                    std::mt19937 rng(unsigned(-x1 * 9 - x2 * 3 - a2));
                    const Scene s = sceneOf(t, rng);
                    const SmartPtr<BaseDataProcessing> op = mode.make(x1, x1, x1, x2, a2);
                    ASSERT_TRUE(op);
                    op->setOpacity(0.8f);
                    for (const PointT<int>& at : offsets) {
                        SCOPED_TRACE(std::string(mode.name) + " " + t.name() + " top at " + std::to_string(at.x) + ","
                                     + std::to_string(at.y));
                        // The run overwrites the bottom, so each offset needs a new one.
                        DataChannel bottom = makeChannel(kSide, kSide, x1, s.x1);
                        const std::vector<double> got = runEngine(*op, t, s, at, bottom);
                        for (int y = 0; y < kSide; ++y)
                            for (int x = 0; x < kSide; ++x) {
                                const std::size_t i = std::size_t(y) * kSide + std::size_t(x);
                                // Bottom samples are looked up at i and top samples at j, which is
                                // the same pixel moved back by the offset.
                                const int sx = x - at.x, sy = y - at.y;
                                if (sx < 0 || sy < 0 || sx >= kSide || sy >= kSide) {
                                    ASSERT_EQ(got[i], s.x1[i]) << x << "," << y;
                                    continue;
                                }
                                const std::size_t j = std::size_t(sy) * kSide + std::size_t(sx);
                                const double want = evalOne(mode, t, s.x1[i], s.a1[i], s.x2[j], s.a2[j], 0.8f, false);
                                // A copied piece is the bottom itself, where the element function
                                // divides ab * Cb by ab: float results may differ in the last place.
                                if (x1 == TypeF32) {
                                    ASSERT_NEAR(got[i], want, 1e-6 * std::max(1.0, std::fabs(want))) << x << "," << y;
                                } else {
                                    ASSERT_EQ(got[i], want) << x << "," << y;
                                }
                            }
                    }
                }
}

// Opacity 0 and a transparent top must leave the bottom's tiles in place rather than write equal
// values into them. NaN belongs here because it is clamped to 0.
TEST(CombinerOperatorTest, OpacityZeroAndATransparentTopKeepTheBottomsTiles)
{
    for (const Mode& mode : kModes)
        for (ChannelType x1 : kTypes) {
            const Types t{x1, x1, TypeU8, TypeU8};
            std::mt19937 rng(unsigned(-x1));
            Scene s = sceneOf(t, rng);
            struct Case
            {
                const char* name;
                float opacity;
                bool transparentTop;
                PointT<int> at;
            };
            const Case cases[] = {{"opacity 0", 0.0f, false, {13, -7}},
                                  {"NaN opacity", kNaN, false, {13, -7}},
                                  {"transparent top", 1.0f, true, {0, 0}},
                                  {"transparent top, a tile away", 0.5f, true, {64, -64}}};
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(mode.name) + " " + nameOf(x1) + " " + c.name);
                // The cases share one scene, so the alpha is cleared on a copy.
                Scene scene = s;
                if (c.transparentTop)
                    scene.a2.assign(scene.a2.size(), 0.0);
                const SmartPtr<BaseDataProcessing> op = mode.make(x1, x1, x1, TypeU8, TypeU8);
                op->setOpacity(c.opacity);
                DataChannel bottom = makeChannel(kSide, kSide, x1, scene.x1);
                const DataChannel before = bottom; // shares every tile until the run writes
                runEngine(*op, t, scene, c.at, bottom);
                EXPECT_EQ(readBytes(bottom), readBytes(before));
                // Equal bytes could also come from a tile that was copied and rewritten. Since
                // before shares the tiles, such a write would give bottom a tile of its own and
                // the pointers would differ.
                for (int tile = 0; tile < before.tileCount(); ++tile)
                    ASSERT_EQ(bottom.pointer_by_number(tile).get(), before.pointer_by_number(tile).get()) << tile;
            }
        }
}

} // namespace
