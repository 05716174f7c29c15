/*
 * Checks that fillZeroAlphaByColor turns the colour of pixels with zero alpha white and leaves
 * alpha and all other pixels as they were. Fixture paints a known pattern through write(), one
 * channel at a time, and read() brings a channel back as doubles. The pattern tests copy the plane
 * first, run the fill, then compare the two planes; the last test covers planes with nothing to
 * fill.
 */
#include "app/engine/FillZeroAlphaByColor.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;

namespace {

// An sRGB plane of 130 x 70 (partial edge tiles) with RGB of `type` and alpha of `alphaType`:
// colour samples a ramp, alpha 0 on a diagonal band and in one whole tile, 1 (the smallest
// visible value) beside the band, full elsewhere.
struct Fixture
{
    ChannelType type;
    ChannelType alphaType;
    PixelPlane plane;

    // The band is nine pixels wide: (10, 2) gives 8 and is transparent, while (11, 2) gives 9 and
    // falls to barely().
    static bool transparent(int x, int y) { return (x - y >= 0 && x - y < 9) || (x >= 64 && x < 128 && y < 64); }
    static bool barely(int x, int y) { return x - y == 9; }

    template <class T>
    static T full()
    {
        if constexpr (std::is_floating_point_v<T>)
            return T(1);
        else
            return T(~T(0));
    }

    Fixture(ChannelType t, ChannelType a) : type(t), alphaType(a)
    {
        PixelFormat format;
        format.addChannel(Red, t);
        format.addChannel(Green, t);
        format.addChannel(Blue, t);
        format.addChannel(Alpha, a);
        plane = PixelPlane(format, SizeT<int>(130, 70), ManagerCMM_Profile()->Get(QStringLiteral("*sRGB")));
        // The modulo keeps colours at or below 199/255, so no sample starts out white and a filled
        // pixel can be told from an untouched one.
        for (Channel id : {Red, Green, Blue})
            write(id, [id](int x, int y) { return double((x * 7 + y * 3 + int(id) * 40) % 200) / 255.0; });
        // transparent() is asked first because the two regions overlap: (70, 61) lies on the
        // barely() diagonal but also in the cleared tile, so its alpha is 0.
        write(Alpha, [](int x, int y) { return transparent(x, y) ? 0.0 : barely(x, y) ? -1.0 : 1.0; });
    }

    // f gives a fraction of full scale; -1 stands for the smallest step above zero.
    template <class F>
    void write(Channel id, F f)
    {
        // The type comes from the plane, so the plane must be built before the first write().
        const ChannelType t = plane.channelType(id);
        PixelFormat format;
        format.addChannel(id, t);
        // Eight bytes per sample is an upper bound; rows are packed by the real element size, so
        // U16 pixel (3, 2) starts at byte (2 * 130 + 3) * 2 = 526.
        std::vector<unsigned char> data(std::size_t(130) * 70 * 8);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 130; ++x) {
                unsigned char* p = data.data() + (std::size_t(y) * 130 + x) * elementSize(t);
                const double v = f(x, y);
                if (t == TypeU8) {
                    // Adding 0.5 rounds to nearest: a fraction of 0.5 becomes 128.
                    const std::uint8_t s = v < 0 ? 1 : std::uint8_t(v * 255 + 0.5);
                    std::memcpy(p, &s, 1);
                } else if (t == TypeU16) {
                    const std::uint16_t s = v < 0 ? 1 : std::uint16_t(v * 65535 + 0.5);
                    std::memcpy(p, &s, 2);
                } else {
                    const float s = v < 0 ? 1e-6f : float(v);
                    std::memcpy(p, &s, 4);
                }
            }
        setData(plane, RectT<int>(plane.size()), data.data(), unsigned(130 * elementSize(t)), format);
    }

    // Samples of one channel as doubles on its own scale.
    std::vector<double> read(const PixelPlane& p, Channel id) const
    {
        const ChannelType t = p.channelType(id);
        PixelFormat format;
        format.addChannel(id, t);
        std::vector<unsigned char> data(std::size_t(130) * 70 * 8);
        getData(p, RectT<int>(p.size()), data.data(), unsigned(130 * elementSize(t)), format);
        std::vector<double> out(std::size_t(130) * 70);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const unsigned char* s = data.data() + i * elementSize(t);
            if (t == TypeU8)
                out[i] = *s;
            else if (t == TypeU16) {
                std::uint16_t v;
                std::memcpy(&v, s, 2);
                out[i] = v;
            } else {
                float v;
                std::memcpy(&v, s, 4);
                out[i] = v;
            }
        }
        return out;
    }
};

// Full scale in the units read() returns, so the two can be compared directly.
double white(ChannelType t)
{
    return t == TypeU8 ? 255.0 : t == TypeU16 ? 65535.0 : 1.0;
}

TEST(FillZeroAlphaByColorTest, OnlyFullyTransparentPixelsTurnWhite)
{
    struct Case
    {
        ChannelType type, alphaType;
    };
    // The last two cases give alpha a different type from the colour, so alpha must be read by its
    // own element size.
    const Case cases[] = {{TypeU8, TypeU8}, {TypeU16, TypeU16}, {TypeF32, TypeF32}, {TypeU16, TypeU8}, {TypeF32, TypeU8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.alphaType));
        Fixture f(c.type, c.alphaType);
        // The comparisons below mean something only if this copy keeps its pixels while f.plane is
        // filled.
        const PixelPlane before = f.plane;
        ProgressData progress;
        fillZeroAlphaByColor(f.plane, &progress);
        EXPECT_EQ(f.read(f.plane, Alpha), f.read(before, Alpha));
        for (Channel id : {Red, Green, Blue}) {
            const std::vector<double> was = f.read(before, id);
            const std::vector<double> now = f.read(f.plane, id);
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 130; ++x) {
                    const std::size_t i = std::size_t(y) * 130 + x;
                    // The tolerance is below one step for integers (about 0.07 for U16), so those
                    // must match exactly; only float gets room for rounding.
                    if (Fixture::transparent(x, y))
                        ASSERT_NEAR(now[i], white(c.type), white(c.type) * 1e-6) << x << "," << y;
                    else
                        ASSERT_EQ(now[i], was[i]) << x << "," << y;
                }
        }
    }
}

TEST(FillZeroAlphaByColorTest, UniformAlphaFillsAllOrNothing)
{
    // 0.5 is stored as 128, so the second pass has no zero alpha and must change no colour.
    for (double alpha : {0.0, 0.5}) {
        SCOPED_TRACE(alpha);
        Fixture f(TypeU8, TypeU8);
        f.write(Alpha, [alpha](int, int) { return alpha; });
        const PixelPlane before = f.plane;
        // Progress is optional: a null pointer must work too.
        fillZeroAlphaByColor(f.plane, nullptr);
        for (Channel id : {Red, Green, Blue}) {
            const std::vector<double> now = f.read(f.plane, id);
            if (alpha == 0.0)
                EXPECT_EQ(now, std::vector<double>(now.size(), 255.0));
            else
                EXPECT_EQ(now, f.read(before, id));
        }
    }
}

TEST(FillZeroAlphaByColorTest, PlanesWithoutAlphaOrPixelsAreLeftAlone)
{
    PixelPlane empty;
    fillZeroAlphaByColor(empty, nullptr);
    EXPECT_EQ(empty.width(), 0);

    PixelPlane opaque(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8, SizeT<int>(10, 10),
                      PixelPlane::ProfilePtr());
    fillZeroAlphaByColor(opaque, nullptr);
    // Starts at 9 so that a getData() that wrote nothing would fail the check; 0 is the plane's
    // untouched value, where a white fill would give 255.
    unsigned char pixel[3] = {9, 9, 9};
    getData(opaque, RectT<int>(0, 0, 1, 1), pixel, 3, PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8));
    EXPECT_EQ(pixel[0], 0);
}

} // namespace
