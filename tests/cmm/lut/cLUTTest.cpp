/*
 * Checks the complete lookup pipeline, in which curves, matrices, Lab re-encodings and a grid are
 * optional stages around one evaluation call. Most tests fill the grid through a sampler callback
 * with identity data, so any change in the output comes from the stage under test. Flags record
 * which stages are present, and the evaluator is chosen from them. Setting a curve or matrix is
 * enough before evaluating, whereas the tests that set a re-encoding flag by hand ask for a new
 * evaluator afterwards.
 */
#include "cmm/lut/cLUT.h"

#include "cmm/lut/cGammaTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Nurvo::CMM;

namespace {

// Fills a grid so that each node holds its own input coordinates (outputs == inputs).
int IdentitySampler(const uint16_t* in, uint16_t* out, void* cargo)
{
    // The cargo pointer carries the channel count, so the caller's int must outlive the sampling
    // call. A nonzero return value lets the walk continue.
    const int n = *static_cast<int*>(cargo);
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    return 1;
}

TEST(cLUTTest, GridConstructorAndEmptyLUT)
{
    const cLUT empty;
    EXPECT_FALSE(empty.IsValid());

    const cLUT lut(33, 3, 3, false);
    EXPECT_TRUE(lut.IsValid());
    EXPECT_EQ(lut.GridTable().size(), size_t(33 * 33 * 33 * 3));
    // The constructor registers the grid as the only stage, and its table starts out zeroed: 33 *
    // 33 * 33 * 3 = 107811 entries.
    EXPECT_EQ(lut.Flags(), uint32_t(eLUT_Grid));
    for (uint16_t v : lut.GridTable())
        ASSERT_EQ(v, 0);

    // Without a grid a 3-in 3-out LUT passes its values through.
    const cLUT passThrough(0, 3, 3, false);
    ASSERT_TRUE(passThrough.IsValid());
    const uint16_t in[3] = {1, 0x8000, 0xFFFF};
    uint16_t out[3];
    passThrough.Eval(in, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0xFFFF);

    const cLUT widen(0, 3, 4, false);
    // The preset 9s show that the fourth output, which has no matching input, is actively set to 0
    // rather than left untouched.
    uint16_t out4[4] = {9, 9, 9, 9};
    widen.Eval(in, out4);
    EXPECT_EQ(out4[2], 0xFFFF);
    EXPECT_EQ(out4[3], 0);
}

TEST(cLUTTest, SampledIdentityGridReproducesInputsForEveryInputCount)
{
    struct Case
    {
        int inputs;
        int points;
    } cases[] = {{1, 33}, {3, 17}, {4, 9}, {5, 5}, {6, 4}, {7, 3}, {8, 3}};
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs);
        cLUT lut(c.points, c.inputs, c.inputs, false);
        int n = c.inputs;
        // Empty flags let the walk store what the sampler writes; n is passed as cargo and must
        // equal the number of outputs.
        ASSERT_TRUE(lut.Sample3DGrid(&IdentitySampler, &n, {}));
        ASSERT_TRUE(lut.IsValid());
        for (int trial = 0; trial < 2000; ++trial) {
            uint16_t in[16], out[16];
            for (int k = 0; k < c.inputs; ++k)
                in[k] = uint16_t(rng());
            lut.Eval(in, out);
            for (int k = 0; k < c.inputs; ++k)
                ASSERT_NEAR(out[k], in[k], 1);
        }
    }
}

TEST(cLUTTest, SamplerVisitsNodesLastInputFastest)
{
    cLUT lut(2, 3, 3, false);
    std::vector<std::array<uint16_t, 3>> seen;
    // The lambda captures nothing, so it converts to the plain function pointer the sampler takes;
    // its state has to travel through cargo instead.
    auto record = [](const uint16_t* in, uint16_t*, void* cargo) -> int {
        static_cast<std::vector<std::array<uint16_t, 3>>*>(cargo)->push_back({in[0], in[1], in[2]});
        return 1;
    };
    ASSERT_TRUE(lut.Sample3DGrid(record, &seen, eSampler_InspectOnly));
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], (std::array<uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(seen[1], (std::array<uint16_t, 3>{0, 0, 0xFFFF}));
    EXPECT_EQ(seen[2], (std::array<uint16_t, 3>{0, 0xFFFF, 0}));
    EXPECT_EQ(seen[7], (std::array<uint16_t, 3>{0xFFFF, 0xFFFF, 0xFFFF}));

    // Inspect only: the table stays as it was; a sampler answering 0 stops the walk.
    auto write = [](const uint16_t*, uint16_t* out, void*) -> int {
        out[0] = out[1] = out[2] = 0x1234;
        return 1;
    };
    ASSERT_TRUE(lut.Sample3DGrid(write, nullptr, eSampler_InspectOnly));
    for (uint16_t v : lut.GridTable())
        ASSERT_EQ(v, 0);
    int calls = 0;
    auto stop = [](const uint16_t*, uint16_t* out, void* cargo) -> int {
        out[0] = 7;
        // The third call returns 0, which ends the walk and makes Sample3DGrid return false. The
        // nodes accepted before it keep their new values, so a failed walk can leave a partly
        // filled grid.
        return ++*static_cast<int*>(cargo) < 3;
    };
    EXPECT_FALSE(lut.Sample3DGrid(stop, &calls, {}));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(lut.GridTable()[0], 7);
    EXPECT_EQ(lut.GridTable()[3], 7);
    EXPECT_EQ(lut.GridTable()[6], 0); // the third node was refused and not stored
}

TEST(cLUTTest, IdentityMatrixIsNoStage)
{
    cLUT lut(0, 3, 3, false);
    mat33fixed_t identity;
    // Matrix entries are 16.16 fixed point, so 5 is 5 / 65536, about 0.00008. A matrix this close
    // to identity with a zero offset sets no flag, and evaluation stays a plain copy.
    identity.m[0][1] = 5; // within 1e-4
    lut.SetMatrix(eLUT_Matrix, identity, vec3fixed_t());
    EXPECT_EQ(lut.Flags(), 0u);
    const uint16_t in[3] = {100, 200, 300};
    uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2], 300);
}

// The full pipeline against a model written here: matrix with offset after the grid only.
TEST(cLUTTest, AfterGridMatrixAddsItsOffsetOnce)
{
    cLUT lut(2, 3, 3, false);
    int n = 3;
    ASSERT_TRUE(lut.Sample3DGrid(&IdentitySampler, &n, {}));
    mat33fixed_t half;
    for (int i = 0; i < 3; ++i)
        half.m[i][i] = 0x8000;
    vec3fixed_t offset;
    offset[0] = 0x4000; // +0.25
    offset[1] = 0;
    offset[2] = -0x2000; // -0.125
    lut.SetMatrix(eLUT_MatrixAfterGrid, half, offset);
    ASSERT_TRUE(lut.Has(eLUT_MatrixAfterGrid));
    std::mt19937 rng(5);
    for (int trial = 0; trial < 1000; ++trial) {
        const uint16_t in[3] = {uint16_t(rng()), uint16_t(rng()), uint16_t(rng())};
        uint16_t out[3];
        lut.Eval(in, out);
        // In 16.16, 0x8000 is a factor of 0.5 and 0x4000 adds 0.25 of full scale, or 16384 units;
        // adding it twice would far exceed the tolerance of 2. The third channel can go negative
        // and must stop at 0: input 8000 gives 4000 - 8192.
        const double expected[3] = {in[0] * 0.5 + 0.25 * 65535, in[1] * 0.5, std::max(0.0, in[2] * 0.5 - 0.125 * 65535)};
        for (int i = 0; i < 3; ++i)
            ASSERT_NEAR(out[i], expected[i], 2.0) << i;
    }
}

TEST(cLUTTest, LabReencodings)
{
    cLUT lut(0, 3, 3, false);
    // The re-encoding flags alone choose the empty evaluator, which copies.
    lut.SetFlag(eLUT_InputV2ToV4, true);
    // SetFlag is followed by an explicit choice of evaluator, here and further down, before Eval
    // is called.
    lut.CalcEvaluators();
    const uint16_t in[3] = {0xFF01, 0xFF00, 0};
    uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 0xFF01);

    // With a stage the full pipeline applies them: 0xFF01 and 0xFF00 -> 0xFFFF, 0 stays 0.
    cGammaTable ramp[3];
    // A two-entry ramp returns its input unchanged. It serves only to add a stage, so the
    // differences seen below come from the re-encoding.
    for (cGammaTable& c : ramp)
        c.table = {0, 0xFFFF};
    // No CalcEvaluators call follows, so setting the curves must itself switch to the full
    // pipeline. The re-encoding scales by 257 / 256: 0xFF00 becomes exactly 0xFFFF, and 0xFF01
    // would pass it and is limited.
    lut.SetLinearTable(1, ramp);
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(out[2], 0);

    cLUT back(0, 3, 3, false);
    back.SetLinearTable(1, ramp);
    back.SetFlag(eLUT_OutputV4ToV2, true);
    back.CalcEvaluators();
    const uint16_t white[3] = {0xFFFF, 0x8080, 0};
    back.Eval(white, out);
    // The way back scales by 256 / 257: 0xFFFF becomes 0xFF00 and 0x8080, or 32896, becomes 32768.
    EXPECT_EQ(out[0], 0xFF00);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0);
}

// A node is written only where the input falls exactly on it, behind pre-curves the node the
// curves carry the input onto: curves ending at 0xFFFF keep white on the last node, a curve that
// ends between nodes leaves every node alone.
TEST(cLUTTest, PatchWritesExactNodesOnly)
{
    const uint16_t white[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    const uint16_t values[3] = {1, 2, 3};
    struct Case
    {
        const char* name;
        int curveEnd; // 0: no pre-curves
        bool written;
    };
    const Case cases[] = {
        {"no pre-curves", 0, true},
        {"pre-curves ending at 0xFFFF", 0xFFFF, true},
        {"pre-curves ending between nodes", 0x8001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cLUT lut(33, 3, 3, false);
        if (c.curveEnd) {
            cGammaTable curves[3];
            for (cGammaTable& curve : curves) {
                curve.table.resize(256);
                for (size_t i = 0; i < curve.table.size(); ++i)
                    curve.table[i] = uint16_t(std::lround(c.curveEnd * std::pow(double(i) / 255.0, 2.2)));
            }
            lut.SetLinearTable(1, curves);
        }
        lut.PatchLUT(white, values, 3, 3);
        // The reference follows later changes to the table, so the count below also sees the
        // second patch. White is the last node, hence the last three entries.
        const auto& t = lut.GridTable();
        EXPECT_EQ(std::vector<uint16_t>(t.end() - 3, t.end()),
                  c.written ? std::vector<uint16_t>(values, values + 3) : std::vector<uint16_t>(3, 0));
        const uint16_t between[3] = {0x8001, 0, 0};
        lut.PatchLUT(between, values, 3, 3);
        size_t written = 0;
        for (uint16_t v : t)
            written += v != 0;
        // All patch values are nonzero, so counting nonzero entries finds every write. The 3 left
        // over come from the first patch; the second must add none.
        EXPECT_EQ(written, c.written ? 3u : 0u);
    }
}

TEST(cLUTTest, CopyAndSwapKeepTheStages)
{
    cLUT a(9, 3, 3, true);
    int n = 3;
    ASSERT_TRUE(a.Sample3DGrid(&IdentitySampler, &n, {}));
    cGammaTable curves[3];
    const float g = 2.2f;
    for (cGammaTable& c : curves)
        c.Build(256, 1, &g);
    // The curves sit behind an identity grid, so the output is simply the curve applied to the
    // input.
    a.SetLinearTable(2, curves);
    cLUT b(a);
    const uint16_t in[3] = {0x4000, 0x8000, 0xC000};
    uint16_t oa[3], ob[3];
    a.Eval(in, oa);
    b.Eval(in, ob);
    EXPECT_EQ(std::vector<uint16_t>(oa, oa + 3), std::vector<uint16_t>(ob, ob + 3));
    // Input 0x8000 gives 0.5^2.2, about 0.218 or 14263 units; without the curve stage it would be
    // near 32768.
    EXPECT_NEAR(oa[1], 65535 * std::pow(0.5, 2.2), 40);
    cLUT c;
    // Swapping with an empty object moves grid, curves and evaluator choice to c and leaves b
    // empty, hence no longer valid.
    c.swap(b);
    EXPECT_FALSE(b.IsValid());
    c.Eval(in, ob);
    EXPECT_EQ(oa[2], ob[2]);
}

TEST(cLUTTest, GridTooLargeIsNotValid)
{
    // 255^8 is about 1.79e19 and still fits in 64 unsigned bits, but the factor of 16 outputs does
    // not. The size has to be rejected without relying on a wrapped product, and no table is
    // allocated.
    cLUT lut(255, 8, 16, false);
    EXPECT_FALSE(lut.IsValid());
    EXPECT_TRUE(lut.GridTable().empty());
}

} // namespace
