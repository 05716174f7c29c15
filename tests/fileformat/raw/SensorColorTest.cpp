/*
 * Checks how a camera sensor's colour filter pattern is shifted by the crop margins, how tag codes
 * become colour indices, and how the lookup functors find a colour for a site. Helpers build
 * patterns as raw bytes, and the tables pair each input with a result worked out by hand. The
 * tests share no state, so each can run alone.
 */
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/SensorColor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nurvo::Document::FileFormat;

namespace {
namespace SensorColorTestFile {

QByteArray bytes(const std::vector<int>& v)
{
    QByteArray out;
    for (int b : v)
        out.append(char(b));
    return out;
}

// A 2 x 2 pattern in the 2 x 8 layout: rows (a, b) and (c, d) four times over.
QByteArray twoByTwo(int a, int b, int c, int d)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += bytes({a, b, c, d});
    return out;
}

// Each byte equals its own offset, so a value read back from this pattern tells which offset was
// read.
QByteArray sequence(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out.append(char(i));
    return out;
}

TEST(SensorColor, MovingMosaic)
{
    enum { R = 0, G = 1, B = 2 };
    QByteArray six = sequence(36);
    // Moving down one row of six makes row 1 the first, and row 0 wraps round to the end.
    QByteArray sixRow1First = six.mid(6) + six.left(6);
    QByteArray thirtySix = sequence(36);
    QByteArray firstSixteenMoved; // the 2 x 8 branch over bytes 0 to 15, one row down
    for (int i = 0; i < 16; ++i)
        firstSixteenMoved.append(char((i + 2) % 16));
    // Only the first 16 bytes take part in the 2 x 8 move; the result keeps the length of 36, with
    // the other 20 bytes zero.
    firstSixteenMoved += QByteArray(20, '\0');
    QByteArray staggered = sequence(16);
    // Columns wrap within their own row of four: 0 1 2 3 becomes 1 2 3 0, and 4 5 6 7 becomes 5 6
    // 7 4.
    QByteArray staggeredMoved; // one column right in the 4 x 4 tile
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            staggeredMoved.append(char(r * 4 + (c + 1) % 4));
    struct Case
    {
        const char* name;
        QByteArray pattern;
        uint32_t top, left;
        bool cfa6x6;
        uint32_t layout;
        QByteArray expected;
    };
    // Margins count only modulo the tile: 4097 rows and 4096 columns move a 2 x 2 pattern like one
    // row and none. The flag, not the length, selects the 6 x 6 tile, so 36 bytes without it go
    // through 2 x 8. Short or empty patterns come out at full tile size, 16 or 36 bytes.
    const std::vector<Case> cases = {
        {"margins 0", sequence(16), 0, 0, false, 1, sequence(16)},
        {"one row", twoByTwo(R, G, G, B), 1, 0, false, 1, twoByTwo(G, B, R, G)},
        {"one column", twoByTwo(R, G, G, B), 0, 1, false, 1, twoByTwo(G, R, B, G)},
        {"odd margins of a wide crop", twoByTwo(R, G, G, B), 4097, 4096, false, 1, twoByTwo(G, B, R, G)},
        {"6 x 6 by 6 and 12", six, 6, 12, true, 1, six},
        {"6 x 6 by one row", six, 1, 0, true, 1, sixRow1First},
        {"36 bytes through 2 x 8", thirtySix, 1, 0, false, 1, firstSixteenMoved},
        {"staggered", staggered, 0, 1, false, 2, staggeredMoved},
        {"EXR shifts by the column parity", twoByTwo(R, G, G, B), 0, 3, false, 1, twoByTwo(G, R, B, G)},
        {"short pattern reads zeros", bytes({1, 2}), 0, 0, false, 1, bytes({1, 2}) + QByteArray(14, '\0')},
        {"empty pattern", QByteArray(), 3, 5, true, 1, QByteArray(36, '\0')},
    };
    for (const Case& c : cases) {
        // MovingMosaic rewrites the pattern in place, so each case needs a new sensor or shifts
        // would add up.
        CameraSensor s;
        s.cfaPattern = c.pattern;
        s.topMargin = c.top;
        s.leftMargin = c.left;
        s.cfa6x6 = c.cfa6x6;
        s.cfaLayout = c.layout;
        s.MovingMosaic();
        EXPECT_EQ(s.cfaPattern.toHex(), c.expected.toHex()) << c.name;
    }
}

TEST(SensorColor, TagCodes)
{
    // Codes beyond 0 to 2 still give an index: 4 acts like 0, 6 like 2, and 3 and -1 like 1.
    const std::vector<std::pair<int, int>> rgb = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {6, 2}, {-1, 1}};
    for (auto [code, index] : rgb)
        EXPECT_EQ(CameraSensor::CfaRgb(code), index) << code;
    // Here 13 gives 3 as 5 does, the two sharing their low three bits, while 6 falls to 0.
    const std::vector<std::pair<int, int>> gcmy = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 0}, {13, 3}};
    for (auto [code, index] : gcmy)
        EXPECT_EQ(CameraSensor::CfaGcmy(code), index) << code;
}

TEST(SensorColor, Functors)
{
    const QByteArray seq = sequence(36);
    const SensorColor bayer(seq);
    const SensorColor2 staggered(seq);
    const SensorColorEXR exr(seq);
    const SensorColor6x6 six(seq);
    const SensorColor3 three(seq);
    const SensorColor4 four(seq);
    struct Case
    {
        unsigned x, y;
        int bayer, staggered, exr, six;
    };
    // With offsets as bytes, site (5, 9) can be traced: bayer (9 % 8) * 2 + 5 % 2 = 3, staggered
    // (9 % 4) * 4 + 5 % 4 = 5, exr (9 % 8) * 2 + (5 / 2) % 2 = 2, six (9 % 6) * 6 + 5 % 6 = 23.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0},    {1, 0, 1, 1, 0, 1},  {2, 0, 0, 2, 1, 2},    {3, 0, 1, 3, 1, 3},
        {6, 7, 14, 14, 15, 6}, {5, 9, 3, 5, 2, 23}, {13, 3, 7, 13, 6, 19},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bayer(c.x, c.y, 0), c.bayer) << c.x << "," << c.y;
        EXPECT_EQ(staggered(c.x, c.y, 0), c.staggered) << c.x << "," << c.y;
        EXPECT_EQ(exr(c.x, c.y, 0), c.exr) << c.x << "," << c.y;
        EXPECT_EQ(six(c.x, c.y, 0), c.six) << c.x << "," << c.y;
    }
    for (unsigned char plane = 0; plane < 3; ++plane)
        EXPECT_EQ(three(5, 5, plane), plane);
    // Planes 1 and 2 trade places, so the plane number cannot serve as the colour index here.
    const int fourColours[4] = {0, 2, 1, 3};
    for (unsigned char plane = 0; plane < 4; ++plane)
        EXPECT_EQ(four(5, 5, plane), fourColours[plane]);

    // A functor keeps the bytes it was made with; a short pattern reads zeros.
    QByteArray changing = twoByTwo(0, 1, 1, 2);
    const SensorColor made(changing);
    changing[0] = 2;
    EXPECT_EQ(made(0, 0, 0), 0);
    const SensorColor copy(made);
    EXPECT_EQ(copy(1, 1, 0), 2);
    const SensorColor6x6 tiny(bytes({2}));
    EXPECT_EQ(tiny(0, 0, 0), 2);
    // Site (5, 5) is offset 35, far past the single byte given.
    EXPECT_EQ(tiny(5, 5, 0), 0);
}

}  // namespace SensorColorTestFile
} // namespace
