/*
 * Checks interpolation in multi-dimensional 16-bit grids, where a grid object knows only the
 * layout and the caller passes the node table to each evaluation. Identity grids test every
 * supported number of inputs, and a random three-input grid is compared with trilinear and
 * tetrahedral results computed in double. Evaluation goes through a member function pointer chosen
 * from the input count and the tetrahedral setting, which is null for unsupported counts. The last
 * test covers the lookup that turns an input into a table offset.
 */
#include "cmm/lut/cIpol3D.h"

#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Nurvo::CMM;

namespace {

// A grid whose nodes hold their own coordinates (outputs == inputs), with per-input points.
std::vector<uint16_t> IdentityGrid(const std::vector<int>& points)
{
    // Each count must be at least 2, because node values are divided by count - 1.
    const int inputs = int(points.size());
    size_t nodes = 1;
    for (int n : points)
        nodes *= size_t(n);
    std::vector<uint16_t> table(nodes * size_t(inputs));
    for (size_t node = 0; node < nodes; ++node) {
        size_t rest = node;
        // Peeling coordinates off from the last input makes that input vary fastest. With counts
        // 17, 9, 5, node 52 gives 52 % 5 = 2, then 10 % 9 = 1, then 1: coordinates (1, 1, 2). The
        // last one is stored as 2 * 65535 / 4, rounded to 32768.
        for (int k = inputs - 1; k >= 0; --k) {
            const size_t c = rest % size_t(points[size_t(k)]);
            rest /= size_t(points[size_t(k)]);
            table[node * size_t(inputs) + size_t(k)] =
                uint16_t(std::lround(double(c) * 65535.0 / double(points[size_t(k)] - 1)));
        }
    }
    return table;
}

// A failing ASSERT returns only from this helper, so the caller goes on with its next case.
void ExpectReproducesInputs(const std::vector<int>& points, bool tetrahedral)
{
    const int inputs = int(points.size());
    const cIpol3D grid(points.data(), inputs, inputs, tetrahedral);
    const std::vector<uint16_t> table = IdentityGrid(points);
    ASSERT_EQ(grid.TableSize(), table.size());
    const cIpol3D::Evaluator eval = grid.CalcEvaluator();
    ASSERT_NE(eval, nullptr);
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced. Trials 0
    // and 1 replace them with the two extreme corners; at 0xFFFF no further node lies above.
    std::mt19937 rng(uint32_t(inputs * 31 + (tetrahedral ? 1 : 0)));
    for (int trial = 0; trial < 3000; ++trial) {
        uint16_t in[16], out[16];
        for (int k = 0; k < inputs; ++k)
            in[k] = trial == 0 ? 0 : trial == 1 ? 0xFFFF : uint16_t(rng());
        (grid.*eval)(in, out, table.data());
        for (int k = 0; k < inputs; ++k)
            ASSERT_NEAR(out[k], in[k], 1) << "input " << k << " of " << inputs;
    }
}

TEST(cIpol3DTest, IdentityGridsReproduceTheirInputs)
{
    struct Case
    {
        std::vector<int> points;
        bool tetrahedral;
    } cases[] = {
        {{17}, false},
        {{2}, false},
        {{17, 17, 17}, false},
        {{17, 17, 17}, true},
        {{9, 9, 9, 9}, false},
        {{5, 5, 5, 5, 5}, false},
        {{4, 4, 4, 4, 4, 4}, false},
        {{3, 3, 3, 3, 3, 3, 3}, false},
        {{3, 3, 3, 3, 3, 3, 3, 3}, false},
        // Every axis with its own count, as version 4 grids may have them.
        {{17, 9, 5}, false},
        {{5, 17, 2}, true},
        {{3, 9, 2, 5}, false},
        {{2, 3, 4, 5, 3, 2, 3, 2}, false},
    };
    // Identity data is linear along each axis, so both interpolation methods must return the
    // input, apart from one unit of rounding. Unequal counts matter because swapped strides would
    // go unnoticed in a grid with equal axes.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points.size() << " inputs, first " << c.points[0]
                                        << (c.tetrahedral ? " tetrahedral" : " trilinear"));
        ExpectReproducesInputs(c.points, c.tetrahedral);
    }
}

// Trilinear and tetrahedral interpolation of a random grid against the same methods in
// double precision inside the test.
TEST(cIpol3DTest, ThreeInputsMatchDenseReference)
{
    const int points[3] = {5, 7, 4};
    std::mt19937 rng(3);
    const cIpol3D grid(points, 3, 2, false);
    std::vector<uint16_t> table(grid.TableSize());
    for (uint16_t& v : table)
        v = uint16_t(rng());
    // The offset follows the same layout with two outputs per node: node (1, 2, 3) starts at ((1 *
    // 7 + 2) * 4 + 3) * 2 = 78.
    auto node = [&](int x, int y, int z, int o) {
        return double(table[size_t(((x * points[1] + y) * points[2] + z) * 2 + o)]);
    };
    cIpol3D tetra = grid;
    tetra.SetTetrahedral(true);
    for (int trial = 0; trial < 5000; ++trial) {
        uint16_t in[3] = {uint16_t(rng()), uint16_t(rng()), uint16_t(rng())};
        double pos[3];
        int cell[3];
        double rest[3];
        for (int k = 0; k < 3; ++k) {
            pos[k] = double(in[k]) * (points[k] - 1) / 65535.0;
            // The limit keeps input 0xFFFF in the last cell with a rest of 1. On the five-point
            // axis the position is 4, which becomes cell 3; cell 4 would have no upper neighbour.
            cell[k] = std::min(int(pos[k]), points[k] - 2);
            rest[k] = pos[k] - cell[k];
        }
        uint16_t tri[2], tet[2];
        grid.Eval3Inputs(in, tri, table.data());
        tetra.EvalTetrahedral16(in, tet, table.data());
        for (int o = 0; o < 2; ++o) {
            double expected = 0;
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of corner select the upper or lower node per axis. Corner 6 is
                // binary 110, so its weight is rest[0] * rest[1] * (1 - rest[2]), and all eight
                // weights sum to 1.
                const int dx = corner >> 2 & 1, dy = corner >> 1 & 1, dz = corner & 1;
                const double w = (dx ? rest[0] : 1 - rest[0]) * (dy ? rest[1] : 1 - rest[1]) * (dz ? rest[2] : 1 - rest[2]);
                expected += w * node(cell[0] + dx, cell[1] + dy, cell[2] + dz, o);
            }
            ASSERT_NEAR(tri[o], expected, 2.0);
            // Tetrahedral: the simplex of the sorted rests.
            int order[3] = {0, 1, 2};
            // The walk goes from the lower to the upper corner, one axis at a time, largest rest
            // first. Rests 0.2, 0.7, 0.5 give the order 1, 2, 0 and node weights 0.3, 0.2, 0.3,
            // 0.2. Equal rests may sort either way, as the node between them gets weight 0.
            std::sort(order, order + 3, [&](int a, int b) { return rest[a] > rest[b]; });
            int at[3] = {cell[0], cell[1], cell[2]};
            double value = node(at[0], at[1], at[2], o);
            double previous = value;
            for (int step = 0; step < 3; ++step) {
                at[order[step]] += 1;
                const double next = node(at[0], at[1], at[2], o);
                value += (next - previous) * rest[order[step]];
                previous = next;
            }
            ASSERT_NEAR(tet[o], value, 2.0);
        }
    }
}

TEST(cIpol3DTest, UnsupportedInputCountsHaveNoEvaluator)
{
    // The grid can still be constructed with these counts; only the request for an evaluator
    // fails, so callers must check for null before calling through the pointer.
    for (int inputs : {0, 2, 9}) {
        SCOPED_TRACE(inputs);
        Nurvo::Test::MessageCapture log;
        const cIpol3D grid(3, inputs, 3, false);
        EXPECT_EQ(grid.CalcEvaluator(), nullptr);
        EXPECT_TRUE(log.Contains(QStringLiteral("Unsupported restoration (%1 channels)").arg(inputs)));
    }
}

TEST(cIpol3DTest, PatchIndexFindsExactNodesOnly)
{
    const cIpol3D grid(17, 3, 3, false);
    const uint16_t white[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    // The result is the offset of the node's first output value, not a node number: 17 * 17 * 17 *
    // 3 - 3 = 14736 for the last node.
    EXPECT_EQ(grid.PatchLUTIndex(white, 3), int(grid.TableSize()) - 3);
    const uint16_t black[3] = {0, 0, 0};
    EXPECT_EQ(grid.PatchLUTIndex(black, 3), 0);
    // The middle node of 17 lies at 32767.5, which no 16-bit input can hit. 0x8000 gives position
    // 8.0001 and is refused rather than rounded to node 8.
    const uint16_t between[3] = {0x8000, 0, 0};
    EXPECT_EQ(grid.PatchLUTIndex(between, 3), -1);
    // 15 cells divide 65535 evenly: nodes 1, 2 and 15 of a 16-point grid lie on whole inputs.
    const cIpol3D sixteen(16, 3, 3, false);
    const uint16_t node[3] = {4369, 8738, 0xFFFF};
    EXPECT_EQ(sixteen.PatchLUTIndex(node, 3), ((1 * 16 + 2) * 16 + 15) * 3);

    Nurvo::Test::MessageCapture log;
    // A channel count that does not fit also returns -1, so only the message tells it from an
    // input between nodes.
    EXPECT_EQ(grid.PatchLUTIndex(white, 2), -1);
    EXPECT_TRUE(log.Contains(QStringLiteral("(internal) 2 Channels are not supported on PatchLUT")));
}

} // namespace
