// Hue/saturation maps and look tables against an HSV model of the map computed here in double.
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/dng/DngHueSatMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using HSBModify = DngFileStruct::HSBModify;
using Rgb = std::array<double, 3>;

namespace {

// The map in double: HSV of the pixel, the entries interpolated across hue (wrapping), value
// and saturation, the shift and scales applied, back to RGB.
Rgb model(Rgb in, unsigned H, unsigned S, unsigned V, const std::vector<HSBModify>& t)
{
    // The comparison is written so that NaN fails it too: NaN and negative components both become
    // 0 before the HSV step.
    for (double& c : in)
        c = c > 0 ? c : 0;
    const double max = std::max({in[0], in[1], in[2]}), min = std::min({in[0], in[1], in[2]}), d = max - min;
    double hue = 0, sat = 0;
    if (d > 0) {
        // Hue is counted in sextants from 0 to 6. A red maximum can give a negative quotient, so 6
        // is added and the remainder taken: -0.5 becomes 5.5.
        if (max == in[0])
            hue = std::fmod((in[1] - in[2]) / d + 6, 6);
        else if (max == in[1])
            hue = (in[2] - in[0]) / d + 2;
        else
            hue = (in[0] - in[1]) / d + 4;
        sat = d / max;
    }
    // Positions are in table steps. Hue wraps, so it has H steps (hue 3 with H = 8 gives 4), while
    // saturation and value include both ends and have S - 1 and V - 1.
    const double hs = H < 2 ? 0 : hue * H / 6, ss = sat * (S - 1), vs = max * (V - 1);
    // The last hue's neighbour is entry 0. With H = 1 both indices are 0, so the two hue weights
    // fall on the same entry.
    const unsigned h0 = std::min(unsigned(hs), H - 1), h1 = unsigned(hs) < H - 1 ? unsigned(hs) + 1 : 0;
    // Stopping at S - 2 keeps s0 + 1 inside the row; full saturation then reads the last entry
    // with sf = 1. S must be at least 2.
    const unsigned s0 = std::min(unsigned(ss), S - 2);
    const unsigned v0 = V > 1 ? std::min(unsigned(vs), V - 2) : 0;
    const double hf = hs - h0, sf = ss - s0, vf = V > 1 ? vs - v0 : 0;
    std::array<double, 3> m{};
    for (unsigned dv = 0; dv < (V > 1 ? 2u : 1u); ++dv)
        for (unsigned dh = 0; dh < 2; ++dh)
            for (unsigned ds = 0; ds < 2; ++ds) {
                const double w = (dv ? vf : (V > 1 ? 1 - vf : 1)) * (dh ? hf : 1 - hf) * (ds ? sf : 1 - sf);
                // Saturation runs fastest, then hue, then value: with H = 6 and S = 4, hue 2 and
                // saturation 1 of the first value plane is entry 9.
                const HSBModify& e = t[(v0 + dv) * H * S + (dh ? h1 : h0) * S + s0 + ds];
                m[0] += w * e.hueShift;
                m[1] += w * e.satScale;
                m[2] += w * e.valScale;
            }
    const double s2 = std::min(1.0, sat * m[1]), v2 = std::clamp(max * m[2], 0.0, 1.0);
    if (s2 <= 0)
        return {v2, v2, v2};
    // The shift is in degrees, 60 to a sextant. The second fmod lifts negative sums: hue 0.5
    // shifted by -40 is about -0.17 and becomes 5.83.
    const double h2 = std::fmod(std::fmod(hue + m[0] / 60, 6) + 6, 6);
    const int i = int(h2);
    const double f = h2 - i, p = (1 - s2) * v2, q = (1 - s2 * f) * v2, u = (1 - s2 * (1 - f)) * v2;
    switch (i) {
    case 0: return {v2, u, p};
    case 1: return {q, v2, p};
    case 2: return {p, v2, u};
    case 3: return {p, q, v2};
    case 4: return {u, p, v2};
    default: return {v2, p, q};
    }
}

std::vector<HSBModify> tableOf(unsigned H, unsigned S, unsigned V, unsigned seed)
{
    // A fixed seed repeats the same table on each run, and the braced initialiser below draws
    // shift, saturation and value in that order.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> shift(-40, 40), scale(0.7f, 1.3f);
    std::vector<HSBModify> t;
    for (unsigned i = 0; i < H * S * V; ++i)
        t.push_back({shift(rng), scale(rng), scale(rng)});
    return t;
}

} // namespace

TEST(DngHueSatMap, MatchesTheModel)
{
    struct Case
    {
        const char* name;
        unsigned H, S, V;
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> component(0, 1);
    for (const Case& c : {Case{"map 2-D", 6, 4, 1}, Case{"look table 3-D", 8, 5, 4}, Case{"one hue", 1, 3, 1},
                          Case{"odd divisions", 7, 3, 3}}) {
        const auto table = tableOf(c.H, c.S, c.V, c.H * 100 + c.S);
        const ProcessingHueSatMap map(c.H, c.S, c.V, table);
        for (int n = 0; n < 2000; ++n) {
            float r = component(rng), g = component(rng), b = component(rng);
            // Greys have no hue or saturation, so they reach the model's d == 0 path, which random
            // triples would hardly hit.
            if (n % 10 == 0)
                g = b = r; // greys
            // The model has to run first, because processPoint overwrites r, g and b in place.
            const Rgb expected = model({r, g, b}, c.H, c.S, c.V, table);
            map.processPoint(r, g, b);
            EXPECT_NEAR(r, expected[0], 1e-5) << c.name << " #" << n;
            EXPECT_NEAR(g, expected[1], 1e-5) << c.name << " #" << n;
            EXPECT_NEAR(b, expected[2], 1e-5) << c.name << " #" << n;
        }
    }
}

// Every entry (120, 1, 1) turns pure red into pure green; negative and NaN components count
// as 0; on a plane only red, green and blue change.
TEST(DngHueSatMap, RedToGreenOnAPlane)
{
    const std::vector<HSBModify> table(3 * 2 * 1, HSBModify{120, 1, 1});
    const ProcessingHueSatMap map(3, 2, 1, table);
    PixelPlane plane({Red, Green, Blue, Alpha}, TypeF32, {3, 1}, {});
    const std::vector<float> red{1, -0.5f, std::nanf("")}, green{0, 0, 0}, blue{0, 0.5f, 0}, alpha{0.25f, 0.25f, 0.25f};
    // The row size is 12 bytes: three 4-byte floats.
    for (const auto& [id, v] : {std::pair{Red, red}, std::pair{Green, green}, std::pair{Blue, blue}, std::pair{Alpha, alpha}})
        setData(*plane.channelWriteOnly(id), {0, 0, 3, 1}, v.data(), 12);
    map.Apply(plane);
    const auto values = [&](Channel id) {
        std::vector<float> v(3);
        getData(*plane.channelReadOnly(id), {0, 0, 3, 1}, v.data(), 12);
        return v;
    };
    EXPECT_NEAR(values(Red)[0], 0, 1e-6);
    EXPECT_NEAR(values(Green)[0], 1, 1e-6);
    EXPECT_NEAR(values(Blue)[0], 0, 1e-6);
    // (0, 0, 0.5) is blue; shifted by 120 degrees it is red.
    EXPECT_NEAR(values(Red)[1], 0.5, 1e-6);
    EXPECT_NEAR(values(Blue)[1], 0, 1e-6);
    EXPECT_EQ(values(Red)[2], 0.0f);
    EXPECT_EQ(values(Alpha), alpha);
}
