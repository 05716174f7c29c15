/*
 * Builds lookup-table tags byte by byte in the 8-bit, 16-bit and version 4 layouts, wraps them in
 * small profiles and checks what comes back from loading and saving. Tag builders at the top
 * produce the bytes; the tests then load a profile, inspect or evaluate the decoded cLUT, save the
 * profile and compare the tag's bytes or a reloaded LUT. Most grids simply repeat their own input
 * coordinates, so a correct decode behaves as an identity and a mix-up of axes or offsets shows as
 * a wrong output. Malformed tags must leave the profile loadable with the raw bytes kept.
 */
#include "cmm/lut/cLUT.h"
#include "cmm/profile/cProfile.h"

#include "common/MessageCapture.h"
#include "cmm/profile/ProfileBytes.h"
#include "cmm/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace Nurvo::CMM;
using namespace Nurvo::Test;

namespace {
namespace LUTTagsTestFile {

// Multiplies in size_t, one factor per input, so 9 points on 3 inputs give 729 nodes; the caller
// still has to multiply by the output count to get the number of stored values.
size_t Nodes(int points, int inputs)
{
    size_t n = 1;
    for (int i = 0; i < inputs; ++i)
        n *= size_t(points);
    return n;
}

// Output k of a node: its coordinate k (for k < inputs), scaled to `scale`.
double NodeCoordinate(size_t node, int k, const std::vector<int>& points)
{
    const int inputs = int(points.size());
    // The last input varies fastest, so dividing by the counts of the later inputs leaves
    // coordinate k as the lowest digit. With points {17, 9, 5}, node 52 and k = 1: 52 / 5 = 10, 10
    // % 9 = 1, and 1 / 8 gives 0.125.
    for (int t = inputs - 1; t > k; --t)
        node /= size_t(points[size_t(t)]);
    // Dividing by points - 1 puts the last node at exactly 1.0; an axis therefore needs at least
    // two points.
    return double(node % size_t(points[size_t(k)])) / double(points[size_t(k)] - 1);
}

// The callbacks receive (channel, entry) for the curve tables but a flat index for the grid, in
// which the outputs of one node lie next to each other: with 3 outputs, i / 3 is the node and i %
// 3 the output.
QByteArray Lut8Tag(int inputs, int outputs, int points, const int32_t* matrix,
                   const std::function<uint8_t(int, int)>& inTable, const std::function<uint8_t(size_t)>& grid,
                   const std::function<uint8_t(int, int)>& outTable)
{
    Bytes b;
    // Four single bytes follow the type header, the last one padding; with the nine matrix numbers
    // behind them the input tables start at byte 48.
    b.base("mft1").u8(uint8_t(inputs)).u8(uint8_t(outputs)).u8(uint8_t(points)).u8(0);
    for (int i = 0; i < 9; ++i)
        b.s32(matrix[i]);
    for (int c = 0; c < inputs; ++c)
        for (int j = 0; j < 256; ++j)
            b.u8(inTable(c, j));
    // The grid has no length field of its own, so this count must follow from the inputs, points
    // and outputs written above, or the output tables would be read from the wrong place.
    const size_t values = Nodes(points, inputs) * size_t(outputs);
    for (size_t i = 0; i < values; ++i)
        b.u8(grid(i));
    for (int c = 0; c < outputs; ++c)
        for (int j = 0; j < 256; ++j)
            b.u8(outTable(c, j));
    return b.data();
}

// Matrix entries are s15Fixed16 numbers, where 0x10000 is 1.0; in the skewed matrix 0xE666 is
// about 0.9 and 0x0800 is 0.03125.
const int32_t kIdentity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
const int32_t kSkewed[9] = {0x10000, 0x0800, -0x0400, 0x0100, 0xE666, 0, 0, -0x0200, 0x11999};

uint8_t Ramp(int, int j) { return uint8_t(j); }

// An 8-bit Lab-to-Lab grid holding its own coordinates, a/b centred at 128.
QByteArray LabLut8(const int32_t* matrix, int points = 9)
{
    const std::vector<int> p(3, points);
    // With 9 points the middle node has coordinate 4 / 8, and 127.5 rounds up to byte 128. In
    // output table 0 odd entries move up by one (9 becomes 10) and 255 is capped, which keeps that
    // table off the plain ramp.
    return Lut8Tag(3, 3, points, matrix, Ramp,
                   [&](size_t i) { return uint8_t(std::lround(NodeCoordinate(i / 3, int(i % 3), p) * 255.0)); },
                   [](int c, int j) { return uint8_t(c == 0 ? std::min(255, j + (j & 1)) : j); });
}

// The array reference accepts only literals of exactly four characters plus the terminating NUL,
// so "RGB " needs its trailing space. The connection space is Lab whatever the argument.
HeaderFields LabHeader(const char (&space)[5] = "Lab ")
{
    HeaderFields h;
    h.version = 0x02100000;
    h.deviceClass = Sig4("abst");
    h.colorSpace = Sig4(space);
    h.pcs = Sig4("Lab ");
    return h;
}

// Tables that equal the identity ramp and an identity matrix carry no information, so the reader
// leaves these stages out while still remembering the 8-bit tag type.
TEST(LUTTagsTest, Lut8LinearTablesAreDropped)
{
    const std::vector<int> p{5, 5, 5};
    auto grid = [&](size_t i) { return uint8_t(std::lround(NodeCoordinate(i / 3, int(i % 3), p) * 255.0)); };
    const QByteArray ramps = Lut8Tag(3, 3, 5, kIdentity, Ramp, grid, Ramp);
    const cProfile::ptr_t a = LoadBytes(BuildProfile({{Sig4("A2B0"), ramps}}));
    ASSERT_TRUE(a);
    const cLUT* lut = a->FindTag<cLUT>(Sig::A2B0);
    ASSERT_TRUE(lut && lut->IsValid());
    EXPECT_FALSE(lut->Has(eLUT_PreCurves));
    EXPECT_FALSE(lut->Has(eLUT_PostCurves));
    EXPECT_FALSE(lut->Has(eLUT_Matrix));
    EXPECT_EQ(lut->TagType(), Sig::lut8Type);

    // One input table off the ramp keeps every input table.
    const QByteArray bent = Lut8Tag(3, 3, 5, kSkewed, [](int c, int j) { return uint8_t(c == 2 && j == 9 ? 10 : j); }, grid, Ramp);
    const cProfile::ptr_t b = LoadBytes(BuildProfile({{Sig4("A2B0"), bent}}));
    ASSERT_TRUE(b);
    lut = b->FindTag<cLUT>(Sig::A2B0);
    EXPECT_TRUE(lut->Has(eLUT_PreCurves));
    EXPECT_EQ(lut->PreCurveParams().Entries(), 256);
    // Bytes widen to 16 bits by a factor of 257, which maps 255 to exactly 65535. Channel 0 keeps
    // its plain ramp value 9 here even though only channel 2 was bent.
    EXPECT_EQ(lut->PreCurve(0).table[9], 9 * 257);
    EXPECT_EQ(lut->PreCurve(2).table[9], 10 * 257);
    EXPECT_TRUE(lut->Has(eLUT_Matrix));
}

TEST(LUTTagsTest, Lut16LinearityAllowsThreeUnits)
{
    // Builds a one-input, one-output LUT whose middle input entry is offBy units above 32768, the
    // rounded midpoint of a straight line from 0 to 65535.
    auto tag = [](int offBy) {
        Bytes b;
        b.base("mft2").u8(1).u8(1).u8(2).u8(0);
        for (int32_t v : kIdentity)
            b.s32(v);
        // These are the entry counts: three per input table, so that there is a middle entry to
        // disturb, and two per output table.
        b.u16(3).u16(2);
        b.u16(0).u16(uint16_t(32768 + offBy)).u16(0xFFFF); // input table
        b.u16(0).u16(0xFFFF);                               // grid
        b.u16(0).u16(0xFFFF);                               // output table
        return b.data();
    };
    HeaderFields h;
    h.colorSpace = Sig4("GRAY");
    // An entry of 32771 still counts as linear and the curve is dropped; 32772 below is one unit
    // too many and the curve stays.
    const cProfile::ptr_t within = LoadBytes(BuildProfile({{Sig4("A2B0"), tag(3)}}, h));
    ASSERT_TRUE(within);
    EXPECT_FALSE(within->FindTag<cLUT>(Sig::A2B0)->Has(eLUT_PreCurves));
    const cProfile::ptr_t beyond = LoadBytes(BuildProfile({{Sig4("A2B0"), tag(4)}}, h));
    ASSERT_TRUE(beyond);
    EXPECT_TRUE(beyond->FindTag<cLUT>(Sig::A2B0)->Has(eLUT_PreCurves));
}

TEST(LUTTagsTest, Lut8LabDataIsAdjustedOnReading)
{
    const QByteArray tag = LabLut8(kSkewed);
    const cProfile::ptr_t p = LoadBytes(BuildProfile({{Sig4("A2B0"), tag}}, LabHeader()));
    ASSERT_TRUE(p);
    const cLUT* lut = p->FindTag<cLUT>(Sig::A2B0);
    // A byte b would widen to b * 257; for Lab data the low byte is cleared, leaving b * 256.
    for (uint16_t v : lut->GridTable())
        ASSERT_EQ(v & 0xFF, 0);
    EXPECT_EQ(lut->GridTable()[3 * 4 + 2], 0x8000); // node (0, 0, 4): byte 128 stored as 128 * 257, low byte cleared
    // The matrix entries grow by 257 / 256 to match: 0x0800 is 2048 and becomes 2056, and 0xE666
    // goes from 58982 to 59212.
    EXPECT_EQ(lut->InputMatrix().m[0][1], int32_t(std::lround(0x0800 * 257.0 / 256.0)));
    EXPECT_EQ(lut->InputMatrix().m[1][1], int32_t(std::lround(0xE666 * 257.0 / 256.0)));

    // A device-to-Lab table gets only the grid adjustment, a Lab-to-device table only the matrix.
    const cProfile::ptr_t cmyk = LoadBytes(BuildProfile({{Sig4("A2B0"), tag}, {Sig4("B2A0"), tag}}, LabHeader("RGB ")));
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->FindTag<cLUT>(Sig::A2B0)->InputMatrix().m[0][1], 0x0800);
    // Entry 5 is output 2 of node 1, with byte 32 from 1 / 8 * 255. Widened it is 0x2020, so its
    // low byte tells whether the grid was adjusted; entry 0 would be zero either way.
    EXPECT_EQ(cmyk->FindTag<cLUT>(Sig::A2B0)->GridTable()[5] & 0xFF, 0);
    EXPECT_EQ(cmyk->FindTag<cLUT>(Sig::B2A0)->InputMatrix().m[0][1], int32_t(std::lround(0x0800 * 257.0 / 256.0)));
    EXPECT_NE(cmyk->FindTag<cLUT>(Sig::B2A0)->GridTable()[5] & 0xFF, 0);
}

// The 8-bit Lab adjustments used to be written back as they were held, so every load and
// save cycle drifted; the writer now undoes them and the file keeps its bytes.
TEST(LUTTagsTest, Lut8LabProfileIsStableOverFiveCycles)
{
    struct Case
    {
        const char* name;
        HeaderFields header;
        const int32_t* matrix;
    } cases[] = {
        {"Lab to Lab, skewed matrix", LabHeader(), kSkewed},
        {"Lab to Lab, identity matrix", LabHeader(), kIdentity},
        {"RGB with Lab PCS", LabHeader("RGB "), kSkewed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bytes serve as A2B0 and B2A0, so both the grid and the matrix adjustment have
        // to be undone for the RGB case as well.
        const QByteArray tag = LabLut8(c.matrix);
        const QByteArray original = BuildProfile({{Sig4("A2B0"), tag}, {Sig4("B2A0"), tag}, {Sig4("desc"), TextTag("x")}}, c.header);
        cProfile::ptr_t p = LoadBytes(original);
        ASSERT_TRUE(p);
        const QByteArray first = SaveBytes(*p);
        EXPECT_EQ(TagBytes(first, Sig::A2B0), tag);
        EXPECT_EQ(TagBytes(first, Sig::B2A0), tag);
        // Each cycle saves the profile loaded from the previous save, so a rounding error of one
        // unit per cycle would add up instead of staying hidden.
        for (int cycle = 2; cycle <= 5; ++cycle) {
            p = LoadBytes(SaveBytes(*p));
            ASSERT_TRUE(p);
            ASSERT_EQ(SaveBytes(*p), first) << "cycle " << cycle;
        }
    }
}

// A version 4 LUT whose grid dimensions differ.
QByteArray IdentityMAB(const std::vector<int>& points, int precision, bool withMatrix, bool aCurvesLast = true)
{
    // Every output repeats the input of the same number, which is why both counts are equal. The
    // parts are appended one after another while their start positions are noted for the offset
    // table.
    const int inputs = int(points.size());
    const int outputs = inputs;
    Bytes b;
    b.base("mAB ").u8(uint8_t(inputs)).u8(uint8_t(outputs)).u16(0);
    const int offsetsAt = b.size();
    // Five 32-bit offsets start at byte 12, in the order B curves, matrix, M curves, grid, A
    // curves. They stay zero until the positions are known.
    b.zeros(20);
    uint32_t offB = 0, offMatrix = 0, offGrid = 0, offA = 0;
    auto curves = [&](int n) {
        const uint32_t at = uint32_t(b.size());
        // A curve with zero entries stands for the identity, so the curve stages are present
        // without changing values.
        for (int i = 0; i < n; ++i)
            b.base("curv").u32(0).align();
        return at;
    };
    offB = curves(outputs);
    if (withMatrix) {
        offMatrix = uint32_t(b.size());
        b.s15(1).s15(0).s15(0).s15(0).s15(1).s15(0).s15(0).s15(0).s15(1).s15(0).s15(0).s15(0);
    }
    if (!aCurvesLast)
        offA = curves(inputs);
    offGrid = uint32_t(b.size());
    // The grid header has 16 bytes of point counts, with zero for unused dimensions, then the
    // precision byte and three bytes of padding. The precision thus sits 16 bytes after the grid
    // offset.
    QByteArray head(16, '\0');
    for (int k = 0; k < inputs; ++k)
        head[k] = char(points[size_t(k)]);
    b.raw(head).u8(uint8_t(precision)).zeros(3);
    size_t nodes = 1;
    for (int n : points)
        nodes *= size_t(n);
    for (size_t node = 0; node < nodes; ++node)
        for (int k = 0; k < outputs; ++k) {
            const double v = NodeCoordinate(node, k, points);
            if (precision == 2)
                b.u16(uint16_t(std::lround(v * 65535.0)));
            else
                b.u8(uint8_t(std::lround(v * 255.0)));
        }
    // An 8-bit grid can end off a 4-byte boundary: 3 x 3 x 3 nodes with 3 outputs take 81 bytes.
    // Padding keeps curves that follow it aligned.
    b.align();
    if (aCurvesLast)
        offA = curves(inputs);
    QByteArray data = b.data();
    // Twenty bytes replace twenty bytes, so the parts do not move and the noted offsets stay
    // right. The third offset remains 0 because there are no M curves.
    data.replace(offsetsAt, 20, Bytes().u32(offB).u32(offMatrix).u32(0).u32(offGrid).u32(offA).data());
    return data;
}

// Feeds 2000 pseudo-random inputs through the LUT; the seed is the input count, so a failure can
// be repeated. A failed ASSERT leaves only this helper, and the calling test carries on.
void ExpectIdentity(const cLUT& lut, int inputs, int tolerance)
{
    ASSERT_TRUE(lut.IsValid());
    std::mt19937 rng(static_cast<uint32_t>(inputs));
    for (int trial = 0; trial < 2000; ++trial) {
        uint16_t in[16], out[16];
        for (int k = 0; k < inputs; ++k)
            in[k] = uint16_t(rng());
        lut.Eval(in, out);
        for (int k = 0; k < inputs; ++k)
            ASSERT_NEAR(out[k], in[k], tolerance) << "input " << k;
    }
}

// Version 4 grids may give every dimension its own number of points; only the first count
// used to be read, so such a table was misread (or, with checked sizes, refused).
TEST(LUTTagsTest, Version4GridWithDifferentPointsPerDimension)
{
    struct Case
    {
        std::vector<int> points;
        int precision;
    } cases[] = {{{17, 9, 5}, 2}, {{3, 17, 2}, 2}, {{5, 9, 3, 2}, 2}, {{9, 3, 5}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points.size() << " inputs, first " << c.points[0]);
        HeaderFields h;
        h.version = 0x04200000;
        // The colour space has to offer as many channels as the table has inputs, so the
        // four-input case needs CMYK.
        h.colorSpace = Sig4(c.points.size() == 4 ? "CMYK" : "RGB ");
        const QByteArray tag = IdentityMAB(c.points, c.precision, true);
        const cProfile::ptr_t p = LoadBytes(BuildProfile({{Sig4("A2B0"), tag}}, h));
        ASSERT_TRUE(p);
        const cLUT* lut = p->FindTag<cLUT>(Sig::A2B0);
        for (size_t k = 0; k < c.points.size(); ++k)
            EXPECT_EQ(lut->Grid().PointsOfInput(int(k)), c.points[k]);
        // A 16-bit grid is off by rounding only. An 8-bit node can be wrong by half a byte step,
        // about 128 of 65535 units, so 200 leaves a little room.
        ExpectIdentity(*lut, int(c.points.size()), c.precision == 2 ? 1 : 200);

        // Written and read again: the same counts per dimension and the same results.
        const QByteArray written = TagBytes(SaveBytes(*p), Sig::A2B0);
        // Byte 24 holds the fourth of the five offsets, the one of the grid.
        const uint32_t gridOffset = ReadU32(written, 24);
        ASSERT_GT(gridOffset, 0u);
        for (size_t k = 0; k < 16; ++k)
            EXPECT_EQ(uint8_t(written[int(gridOffset + k)]), k < c.points.size() ? uint8_t(c.points[k]) : 0);
        const cProfile::ptr_t q = LoadBytes(SaveBytes(*p));
        ASSERT_TRUE(q);
        const cLUT* again = q->FindTag<cLUT>(Sig::A2B0);
        EXPECT_EQ(again->GridTable(), lut->GridTable());
        EXPECT_EQ(again->GridPrecision(), c.precision);
    }
}

TEST(LUTTagsTest, Version4WriterKeepsStagesAndAlignment)
{
    for (bool lutBtoA : {false, true}) {
        SCOPED_TRACE(lutBtoA ? "mBA" : "mAB");
        HeaderFields h;
        h.version = 0x04200000;
        // Placing the A curves before the grid makes the grid the last part, so a reader has to
        // follow the offsets and cannot rely on a fixed order.
        QByteArray tag = IdentityMAB({3, 3, 3}, 1, true, false); // odd 8-bit grid, A curves before it
        if (lutBtoA)
            tag.replace(0, 4, "mBA ");
        // Make the matrix do something: scale the first channel by one half with an offset.
        const int matrixAt = int(ReadU32(tag, 16));
        // Together the two patches turn the first channel into 0.5 * x + 0.25. The nine 4-byte
        // coefficients come first, so its constant term lies at byte 36.
        tag.replace(matrixAt, 4, Bytes().s15(0.5).data());
        tag.replace(matrixAt + 36, 4, Bytes().s15(0.25).data());
        const uint32_t sig = lutBtoA ? Sig4("B2A0") : Sig4("A2B0");
        const cProfile::ptr_t p = LoadBytes(BuildProfile({{sig, tag}}, h));
        ASSERT_TRUE(p);
        const cLUT* lut = p->FindTag<cLUT>(sig);
        ASSERT_TRUE(lut->IsValid());
        // The direction decides the side: a matrix in an mBA tag works on the grid's input, one in
        // an mAB tag on its output.
        EXPECT_TRUE(lut->Has(lutBtoA ? eLUT_MatrixBeforeGrid : eLUT_MatrixAfterGrid));

        const QByteArray written = TagBytes(SaveBytes(*p), sig);
        // An absent stage has offset 0, which passes both checks, so the loop needs no special
        // case for it.
        for (int e = 0; e < 5; ++e) {
            const uint32_t offset = ReadU32(written, 12 + 4 * e);
            EXPECT_EQ(offset % 4, 0u) << "element " << e;
            EXPECT_LT(offset, uint32_t(written.size())) << "element " << e;
        }
        const cProfile::ptr_t q = LoadBytes(SaveBytes(*p));
        ASSERT_TRUE(q);
        const cLUT* again = q->FindTag<cLUT>(sig);
        EXPECT_EQ(again->Flags(), lut->Flags());
        std::mt19937 rng(2);
        for (int trial = 0; trial < 500; ++trial) {
            const uint16_t in[3] = {uint16_t(rng()), uint16_t(rng()), uint16_t(rng())};
            uint16_t a[3], b[3];
            lut->Eval(in, a);
            again->Eval(in, b);
            ASSERT_EQ(std::vector<uint16_t>(a, a + 3), std::vector<uint16_t>(b, b + 3));
        }
        // The stage really acts: input X 0 comes out as 0.25 after the matrix.
        const uint16_t zero[3] = {0, 0, 0};
        uint16_t out[3];
        lut->Eval(zero, out);
        // In the mBA case 0.25 passes through the 8-bit grid, halfway between bytes 0 and 128.
        // That gives 16448, 64 units above 0x4000, so the tolerance must cover the coarse grid.
        EXPECT_NEAR(out[0], lutBtoA ? 0x4000 : 0x4000, 300);
    }
}

TEST(LUTTagsTest, Version4LabOutputsAreReencoded)
{
    HeaderFields h;
    h.version = 0x04200000;
    h.pcs = Sig4("Lab ");
    const QByteArray tag = IdentityMAB({2, 2, 2}, 2, false);
    // Retyping the same bytes yields the opposite direction; the conversion then moves from the
    // LUT's output to its input, and the device side is left alone.
    QByteArray bta = tag;
    bta.replace(0, 4, "mBA ");
    const cProfile::ptr_t p = LoadBytes(BuildProfile({{Sig4("A2B0"), tag}, {Sig4("B2A0"), bta}}, h));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->FindTag<cLUT>(Sig::A2B0)->Has(eLUT_OutputV4ToV2));
    EXPECT_FALSE(p->FindTag<cLUT>(Sig::A2B0)->Has(eLUT_InputV2ToV4));
    EXPECT_TRUE(p->FindTag<cLUT>(Sig::B2A0)->Has(eLUT_InputV2ToV4));
    const uint16_t white[3] = {0xFFFF, 0x8080, 0x8080};
    uint16_t out[3];
    p->FindTag<cLUT>(Sig::A2B0)->Eval(white, out);
    // The re-encoding scales by 256 / 257: 0xFFFF becomes 0xFF00, and the neutral 0x8080 becomes
    // 0x8000.
    EXPECT_EQ(out[0], 0xFF00);
    EXPECT_EQ(out[1], 0x8000);
}

TEST(LUTTagsTest, Lut16RoundTripKeepsEntryCounts)
{
    Bytes b;
    b.base("mft2").u8(3).u8(3).u8(2).u8(0);
    for (int32_t v : kIdentity)
        b.s32(v);
    b.u16(4).u16(2);
    // The values 0x1000 and 0x9000 are far from a straight line, so these tables survive reading
    // along with their count of 4.
    for (int c = 0; c < 3; ++c)
        b.u16(0).u16(0x1000).u16(0x9000).u16(0xFFFF);
    // The first input is the highest bit of the node number: node 4, binary 100, stores 0xFFFF, 0,
    // 0.
    for (int node = 0; node < 8; ++node)
        for (int k = 0; k < 3; ++k)
            b.u16((node >> (2 - k)) & 1 ? 0xFFFF : 0);
    for (int c = 0; c < 3; ++c)
        b.u16(0).u16(0xFFFF);
    const cProfile::ptr_t p = LoadBytes(BuildProfile({{Sig4("A2B0"), b.data()}}));
    ASSERT_TRUE(p);
    const QByteArray written = TagBytes(SaveBytes(*p), Sig::A2B0);
    EXPECT_EQ(written, b.data()); // input tables of 4 entries, no output tables: 2 entries 0, 65535

    // A LUT without curves is written with two-entry tables.
    cProfile q;
    q.SetTag(Sig::A2B1, cLUT(2, 3, 3, false));
    const QByteArray bare = TagBytes(SaveBytes(q), Sig::A2B1);
    EXPECT_EQ(bare.left(4), QByteArray("mft2"));
    // Byte 48 holds both 16-bit entry counts, here 2 and 2; the first table follows at byte 52
    // with 0 and 0xFFFF.
    EXPECT_EQ(ReadU32(bare, 48), 0x00020002u);
    EXPECT_EQ(ReadU32(bare, 52), 0x0000FFFFu);
}

// Counts and grid sizes are checked against the tag's data before anything is allocated;
// a LUT that does not fit is not decoded.
TEST(LUTTagsTest, TablesLargerThanTheirTagAreRefused)
{
    std::vector<std::pair<const char*, QByteArray>> cases;
    {
        Bytes b; // lut8: 8 inputs, 100 points, a few bytes of data
        b.base("mft1").u8(8).u8(3).u8(100).u8(0);
        for (int32_t v : kIdentity)
            b.s32(v);
        b.zeros(300);
        cases.push_back({"lut8 grid", b.data()});
    }
    {
        Bytes b; // lut16 with 4096-entry tables that are not there
        b.base("mft2").u8(3).u8(3).u8(2).u8(0);
        for (int32_t v : kIdentity)
            b.s32(v);
        b.u16(4096).u16(4096).zeros(100);
        cases.push_back({"lut16 tables", b.data()});
    }
    {
        // The tables themselves fit, taking 128 of the 200 bytes. The node count 255^16 is close
        // to 2^128 and would wrap in 64 bits, so the size check must survive overflow.
        Bytes b; // lut16 with 16 inputs of 255 points
        b.base("mft2").u8(16).u8(16).u8(255).u8(0);
        for (int32_t v : kIdentity)
            b.s32(v);
        b.u16(2).u16(2).zeros(200);
        cases.push_back({"lut16 huge grid", b.data()});
    }
    {
        QByteArray t = IdentityMAB({17, 17, 17}, 2, false);
        // Raising 17 points to 255 asks for about 99 MB of grid, while the tag holds 29478 bytes.
        const int grid = int(ReadU32(t, 24));
        t.replace(grid, 3, QByteArray("\xFF\xFF\xFF", 3));
        cases.push_back({"mAB grid points", t});
    }
    {
        QByteArray t = IdentityMAB({5, 5, 5}, 2, false);
        t.replace(12, 4, Bytes().u32(0x7FFFFFF0).data()); // B curves far outside
        cases.push_back({"mAB curve offset", t});
    }
    {
        QByteArray t = IdentityMAB({5, 5, 5}, 2, false);
        // Ten bytes remain after the new offset, half of the 20-byte grid header.
        t.replace(24, 4, Bytes().u32(uint32_t(t.size() - 10)).data()); // grid header cut
        cases.push_back({"mAB grid header", t});
    }
    {
        QByteArray t = IdentityMAB({5, 5, 5}, 2, false);
        t[int(ReadU32(t, 24)) + 16] = 3;
        cases.push_back({"mAB precision", t});
    }
    {
        Bytes b; // lut8 with a grid of one point per axis
        b.base("mft1").u8(3).u8(3).u8(1).u8(0);
        for (int32_t v : kIdentity)
            b.s32(v);
        // This is precisely the size of six 256-entry tables plus one node of three outputs, so
        // the refusal comes from the point count and not from missing data.
        b.zeros(256 * 6 + 3);
        cases.push_back({"lut8 one point", b.data()});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // A fresh capture per case keeps a message from an earlier case from satisfying the check,
        // and it must exist before the load that logs.
        MessageCapture log;
        HeaderFields h;
        h.version = 0x04200000;
        // The LUT is refused (no table is built); its bytes stay in the profile untouched.
        const cProfile::ptr_t p = LoadBytes(BuildProfile({{Sig4("A2B0"), c.second}}, h));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->FindTag<cLUT>(Sig::A2B0), nullptr);
        ASSERT_NE(p->FindTag<QByteArray>(Sig::A2B0), nullptr);
        EXPECT_EQ(*p->FindTag<QByteArray>(Sig::A2B0), c.second);
        EXPECT_TRUE(log.Contains("cannot be decoded"));
    }
    MessageCapture log;
    QByteArray t = IdentityMAB({5, 5, 5}, 2, false);
    t[int(ReadU32(t, 24)) + 16] = 3;
    HeaderFields h;
    h.version = 0x04200000;
    LoadBytes(BuildProfile({{Sig4("A2B0"), t}}, h));
    // The text has to match the reader's message letter for letter, spelling included.
    EXPECT_TRUE(log.Contains("Unknow CLUT precission of '3'"));
}

TEST(LUTTagsTest, Lut8WithTablesIsWrittenBackAsRead)
{
    const std::vector<int> pts{2, 2, 2};
    // The input table doubles up to entry 127 (254) and then stays at 255, so it is kept. The
    // output ramp is dropped on reading, and the writer has to recreate its 256 entries.
    const QByteArray tag = Lut8Tag(3, 3, 2, kIdentity, [](int, int j) { return uint8_t(j < 128 ? j * 2 : 255); },
                                   [&](size_t i) { return uint8_t(std::lround(NodeCoordinate(i / 3, int(i % 3), pts) * 255.0)); }, Ramp);
    const cProfile::ptr_t loaded = LoadBytes(BuildProfile({{Sig4("A2B0"), tag}}));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(TagBytes(SaveBytes(*loaded), Sig::A2B0), tag);
}

}  // namespace LUTTagsTestFile
} // namespace
