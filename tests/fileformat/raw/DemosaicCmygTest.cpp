#include "RawDemosaicTestSupport.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/raw/CameraSensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::Document::FileFormat::CameraSensor;
using RawDemosaicTest::mosaicPlane;
using RawDemosaicTest::noiseAt;
using RawDemosaicTest::Sites;
using RawDemosaicTest::sitesOf;

namespace {
namespace DemosaicCmygTestFile {

constexpr RawKit::Layout kLayout = RawKit::Layout::FourColour;
using Four = std::array<double, 4>; // green, cyan, magenta, yellow

void demosaic(PixelPlane& plane, ProgressData* progress = nullptr)
{
    CameraSensor::GCMYDeMosaic(plane, RawKit::patternOf(kLayout), progress);
}

bool rowHas(int y, int colour)
{
    const QByteArray pattern = RawKit::patternOf(kLayout);
    return RawKit::colourAt(kLayout, pattern, 0, unsigned(y)) == colour ||
           RawKit::colourAt(kLayout, pattern, 1, unsigned(y)) == colour;
}

// The luminance and the two colour differences of four colours.
struct Derived
{
    double L, D1, D2;
};

Derived derivedOf(const Four& q)
{
    return {(q[0] + q[1] + q[2] + q[3]) * 0.25, (q[2] + q[1]) - (q[3] + q[0]), (q[2] + q[3]) - (q[1] + q[0])};
}

// The four colours from a luminance and the differences averaged over three rows and three
// columns (each twelfth), none below 0.
Four colourOf(double L, double d1, double d2)
{
    const auto floor0 = [](double v) { return std::max(v, 0.0); };
    return {floor0(L - d1 - d2), floor0(L + d1 - d2), floor0(L + d1 + d2), floor0(L - d1 + d2)};
}

// A flat field (any four values) keeps its luminance and a quarter of each colour difference at
// every site; a plane of one row sees zeros for the colours of the row below it.
TEST(DemosaicCmyg, FlatFieldsGiveTheLuminanceAndQuarterDifferences)
{
    const std::vector<Four> fields = {{0.4, 0.4, 0.4, 0.4}, {0.5, 0.3, 0.2, 0.6}, {0.1, 0.8, 0.7, 0.05}};
    const std::vector<std::pair<int, int>> sizes = {{12, 9}, {13, 10}, {2, 1}, {7, 1}, {3, 2}, {6, 2}, {5, 3}};
    for (const Four& f : fields)
        for (const auto& size : sizes) {
            PixelPlane plane = mosaicPlane(kLayout, size.first, size.second, [&](int, int, int k) { return float(f[k]); });
            demosaic(plane);
            const Sites out = sitesOf(plane);
            for (int y = 0; y < out.height; ++y) {
                Four q = f;
                if (out.height == 1)
                    for (int k = 0; k < 4; ++k)
                        q[std::size_t(k)] = rowHas(y, k) ? f[std::size_t(k)] : 0.0;
                const Derived d = derivedOf(q);
                const Four expected = colourOf(d.L, d.D1 / 4, d.D2 / 4);
                for (int x = 0; x < out.width; ++x)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_NEAR(out.at(x, y, k), expected[std::size_t(k)], 1e-6)
                            << "field " << f[0] << "," << f[1] << "," << f[2] << "," << f[3] << " size " << size.first
                            << " x " << size.second << " site " << x << "," << y << " colour " << k;
            }
        }
}

// A neutral field that changes only from row to row shows the vertical rules: row 0 takes its
// missing colours from row 1, inner rows from the mean of their neighbours; the last row has the
// luminance of derived row H - 3 and differences over rows H - 2, H - 3 and H - 2.
TEST(DemosaicCmyg, RowsFollowTheDerivedRowsAtBothEdges)
{
    const auto level = [](int y) { return 0.1 + 0.07 * y + 0.01 * (y % 3); };
    for (int height : {3, 4, 9, 10}) {
        const int width = 8;
        PixelPlane plane = mosaicPlane(kLayout, width, height, [&](int, int y, int) { return float(level(y)); });
        demosaic(plane);
        const Sites out = sitesOf(plane);
        std::vector<Derived> derived;
        for (int r = 0; r <= height - 2; ++r) {
            Four q{};
            for (int k = 0; k < 4; ++k) {
                const double other = r == 0 ? level(1) : (level(r - 1) + level(r + 1)) * 0.5;
                q[std::size_t(k)] = rowHas(r, k) ? level(r) : other;
            }
            derived.push_back(derivedOf(q));
        }
        // Derived row -1 is row 0; rows H - 1 and H are rows H - 3 and H - 2.
        const auto row = [&](int r) -> const Derived& {
            if (r < 0)
                return derived[0];
            return r >= height - 1 ? derived[std::size_t(std::max(r - 2, 0))] : derived[std::size_t(r)];
        };
        for (int y = 0; y < height; ++y) {
            const double d1 = (row(y - 1).D1 + row(y).D1 + row(y + 1).D1) / 12;
            const double d2 = (row(y - 1).D2 + row(y).D2 + row(y + 1).D2) / 12;
            const Four expected = colourOf(row(y).L, d1, d2);
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_NEAR(out.at(x, y, k), expected[std::size_t(k)], 1e-6)
                        << "height " << height << " site " << x << "," << y << " colour " << k;
        }
    }
}

TEST(DemosaicCmyg, NothingIsNegativeAndAlphaStays)
{
    for (const auto& size : {std::pair<int, int>{17, 11}, {2, 5}, {4, 1}}) {
        PixelPlane plane = mosaicPlane(kLayout, size.first, size.second, noiseAt, true);
        const std::vector<float> alpha(std::size_t(size.first) * std::size_t(size.second), 0.75f);
        setData(*plane.channelWriteOnly(Alpha), {0, 0, size.first, size.second}, alpha.data(),
                unsigned(size.first * int(sizeof(float))));
        demosaic(plane);
        const Sites out = sitesOf(plane);
        bool someChanged = false;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                for (int k = 0; k < 4; ++k) {
                    ASSERT_GE(out.at(x, y, k), 0.0f) << size.first << " x " << size.second << " at " << x << "," << y;
                    someChanged |= out.at(x, y, k) != 0.0f;
                }
        EXPECT_TRUE(someChanged);
        std::vector<float> after(alpha.size());
        getData(*plane.channelReadOnly(Alpha), {0, 0, size.first, size.second}, after.data(),
                unsigned(size.first * int(sizeof(float))));
        EXPECT_EQ(after, alpha);
    }
    // One column leaves nothing for the guard entries to copy: the plane stays as it was.
    PixelPlane narrow = mosaicPlane(kLayout, 1, 6, noiseAt);
    const Sites before = sitesOf(narrow);
    demosaic(narrow);
    EXPECT_EQ(sitesOf(narrow).values, before.values);
}

}  // namespace DemosaicCmygTestFile
} // namespace
