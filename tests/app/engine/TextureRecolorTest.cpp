#include "app/engine/TextureRecolor.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::recolorTexture;

namespace {

using Rect = Nurvo::Detail::RectT<int>;
using Size = Nurvo::Detail::SizeT<int>;

// 8-bit B, G, R, A: the byte layout of the dense images below.
PixelFormat bgra()
{
    return PixelFormat::qrgbaFormat();
}

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes; // B, G, R, A per pixel, rows packed

    unsigned char* at(int x, int y) { return bytes.data() + (std::size_t(y) * width + x) * 4; }
    const unsigned char* at(int x, int y) const { return bytes.data() + (std::size_t(y) * width + x) * 4; }
};

PixelPlane makePlane(const Image& image)
{
    PixelPlane plane(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, Size{image.width, image.height}, {});
    setData(plane, Rect(Size{image.width, image.height}), image.bytes.data(), unsigned(image.width * 4), bgra());
    return plane;
}

Image readPlane(const PixelPlane& plane)
{
    Image image{plane.width(), plane.height(), {}};
    image.bytes.assign(std::size_t(image.width) * image.height * 4, 0);
    getData(plane, Rect(plane.size()), image.bytes.data(), unsigned(image.width * 4), bgra());
    return image;
}

Image randomImage(int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    Image image{width, height, std::vector<unsigned char>(std::size_t(width) * height * 4)};
    for (unsigned char& b : image.bytes)
        b = static_cast<unsigned char>(byte(rng));
    return image;
}

bool sharesChannel(const PixelPlane& a, const PixelPlane& b, Channel id)
{
    return a.channelReadOnly(id) != nullptr && a.channelReadOnly(id) == b.channelReadOnly(id);
}

// The toning formula in double precision: the ideal the 8-bit result approximates.
void toneDouble(const unsigned char* p, const QColor& c, double out[3])
{
    const double B = p[0], G = p[1], R = p[2];
    const double b = c.blue(), g = c.green(), r = c.red();
    const double m = ((B - b) + (G - g) + (R - r)) / 3.0;
    double t[3] = {std::max(0.0, B + 0.95 * (b + m - B)), std::max(0.0, G + 0.95 * (g + m - G)),
                   std::max(0.0, R + 0.95 * (r + m - R))};
    const double Y = 0.114 * B + 0.587 * G + 0.299 * R;
    const double tY = 0.114 * t[0] + 0.587 * t[1] + 0.299 * t[2];
    for (int i = 0; i < 3; ++i)
        out[i] = std::min(255.0, std::max(0.0, tY > 0.0 ? t[i] * Y / tY : t[i]));
}

// The same formula in single precision, evaluated in the order the toning states it, rounded
// half away from zero: the exact bytes expected.
void toneFloat(const unsigned char* p, const QColor& c, unsigned char out[3])
{
    const float B = p[0], G = p[1], R = p[2];
    const float b = float(c.blue()), g = float(c.green()), r = float(c.red());
    const float m = ((B - b) + (G - g) + (R - r)) / 3.0f;
    float t[3] = {std::max(0.0f, B + 0.95f * (b + m - B)), std::max(0.0f, G + 0.95f * (g + m - G)),
                  std::max(0.0f, R + 0.95f * (r + m - R))};
    const float Y = 0.114f * B + 0.587f * G + 0.299f * R;
    const float tY = 0.114f * t[0] + 0.587f * t[1] + 0.299f * t[2];
    for (int i = 0; i < 3; ++i) {
        const float v = tY > 0.0f ? t[i] * (Y / tY) : t[i];
        out[i] = static_cast<unsigned char>(std::min(255.0f, std::round(v))); // round: halves away from 0
    }
}

// Cancels the task once `after` steps have been reported.
class CancelAfter : public ProgressData
{
public:
    explicit CancelAfter(int after) : after_(after) {}
    void addDone() override
    {
        ProgressData::addDone();
        if (++steps_ >= after_)
            cancel();
    }
    int steps() const { return steps_; }

private:
    int after_;
    int steps_ = 0;
};

TEST(TextureRecolorTest, SinglePixels)
{
    struct Case
    {
        unsigned char bgr[3];
        QColor colour;
        unsigned char expected[3];
    };
    // Worked by hand: grey 128 toward red has m = 43, tones to (47.25, 47.25, 289.5) of
    // luminance 119.68, and scaling back to 128 gives (50.5, 50.5, 309.6) -> red saturates.
    const Case cases[] = {
        {{128, 128, 128}, QColor(255, 0, 0), {51, 51, 255}},
        // Black has luminance 0, so any tone scales to black.
        {{0, 0, 0}, QColor(255, 0, 0), {0, 0, 0}},
        {{0, 0, 0}, QColor(20, 200, 90), {0, 0, 0}},
        {{0, 0, 0}, QColor(255, 255, 255), {0, 0, 0}},
        {{0, 0, 0}, QColor(0, 0, 0), {0, 0, 0}},
        // A pixel equal to the colour has no offset: unchanged.
        {{0, 0, 255}, QColor(255, 0, 0), {0, 0, 255}},
        {{30, 200, 10}, QColor(10, 200, 30), {30, 200, 10}},
        {{255, 255, 255}, QColor(255, 255, 255), {255, 255, 255}},
        {{77, 77, 77}, QColor(77, 77, 77), {77, 77, 77}},
        // A grey pixel toward a grey colour: m = pixel - colour, so the pixel is kept.
        {{200, 200, 200}, QColor(50, 50, 50), {200, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << int(c.bgr[0]) << "," << int(c.bgr[1]) << ","
                                        << int(c.bgr[2]) << " colour " << c.colour.name().toStdString());
        Image image{3, 2, {}};
        for (int i = 0; i < 6; ++i)
            image.bytes.insert(image.bytes.end(), {c.bgr[0], c.bgr[1], c.bgr[2], 255});
        const PixelPlane texture = makePlane(image);
        PixelPlane recolored;
        ProgressData progress;
        ASSERT_TRUE(recolorTexture(texture, true, c.colour, recolored, &progress));
        const Image out = readPlane(recolored);
        ASSERT_EQ(out.width, 3);
        ASSERT_EQ(out.height, 2);
        for (int i = 0; i < 6; ++i) {
            const unsigned char* p = out.bytes.data() + i * 4;
            EXPECT_EQ(p[0], c.expected[0]);
            EXPECT_EQ(p[1], c.expected[1]);
            EXPECT_EQ(p[2], c.expected[2]);
        }
    }
}

// A random texture over more than one tile each way, against the formula written out here.
TEST(TextureRecolorTest, RandomTextureMatchesFormula)
{
    const QColor colours[] = {QColor(255, 0, 0), QColor(12, 140, 230), QColor(250, 250, 250), QColor(0, 0, 0),
                              QColor(120, 60, 30)};
    const Image image = randomImage(70, 67, 11);
    const PixelPlane texture = makePlane(image);
    for (const QColor& colour : colours) {
        SCOPED_TRACE(colour.name().toStdString());
        PixelPlane recolored;
        ProgressData progress;
        ASSERT_TRUE(recolorTexture(texture, true, colour, recolored, &progress));
        const Image out = readPlane(recolored);
        int mismatches = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                unsigned char exact[3];
                double ideal[3];
                toneFloat(image.at(x, y), colour, exact);
                toneDouble(image.at(x, y), colour, ideal);
                const unsigned char* got = out.at(x, y);
                for (int i = 0; i < 3; ++i) {
                    if (got[i] == exact[i] && std::abs(got[i] - ideal[i]) <= 1.0)
                        continue;
                    if (mismatches++ == 0)
                        ADD_FAILURE() << "first mismatch at " << x << "," << y << " channel " << i << ": got "
                                      << int(got[i]) << ", float " << int(exact[i]) << ", double " << ideal[i];
                }
                EXPECT_EQ(got[3], image.at(x, y)[3]) << "alpha at " << x << "," << y;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Alpha is not touched at all: its channel object stays shared with the texture.
        EXPECT_TRUE(sharesChannel(recolored, texture, Alpha));
        // The texture itself is not written.
        EXPECT_EQ(readPlane(texture).bytes, image.bytes);
    }
}

TEST(TextureRecolorTest, ToneOffRestoresTheTexture)
{
    const Image image = randomImage(65, 9, 5);
    const PixelPlane texture = makePlane(image);
    PixelPlane recolored;
    ProgressData progress;
    ASSERT_TRUE(recolorTexture(texture, true, QColor(0, 120, 255), recolored, &progress));
    ASSERT_NE(readPlane(recolored).bytes, image.bytes);

    progress.reset();
    ASSERT_TRUE(recolorTexture(texture, false, QColor(0, 120, 255), recolored, &progress));
    EXPECT_EQ(readPlane(recolored).bytes, image.bytes);
    for (Channel id : {Red, Green, Blue, Alpha}) {
        SCOPED_TRACE(channelName(id));
        EXPECT_TRUE(sharesChannel(recolored, texture, id));
    }
    EXPECT_DOUBLE_EQ(progress.value(), 1.0);
    EXPECT_EQ(progress.isolationDepth(), 0);
}

TEST(TextureRecolorTest, ProgressStepsOncePerRow)
{
    const Image image = randomImage(20, 37, 3);
    const PixelPlane texture = makePlane(image);
    PixelPlane recolored;
    CancelAfter progress(1000); // never reached: only counts
    ASSERT_TRUE(recolorTexture(texture, true, QColor(200, 10, 10), recolored, &progress));
    EXPECT_EQ(progress.steps(), 37);
    EXPECT_DOUBLE_EQ(progress.value(), 1.0);
    EXPECT_EQ(progress.isolationDepth(), 0);
}

// Cancelling before the start, after the first row and on the last row: the previous result
// stays in place, untouched and still the same channel objects.
TEST(TextureRecolorTest, CancelKeepsThePreviousResult)
{
    const Image image = randomImage(66, 10, 8);
    const PixelPlane texture = makePlane(image);
    PixelPlane previous;
    {
        ProgressData progress;
        ASSERT_TRUE(recolorTexture(texture, true, QColor(255, 0, 0), previous, &progress));
    }
    const Image previousBytes = readPlane(previous);

    struct Case
    {
        const char* name;
        int cancelAfter; // 0: cancelled before the call; k: cancelled while row k is reported
    };
    // The poll after row k + 1 sees a cancel made while row k was reported.
    const Case cases[] = {{"before", 0}, {"second row", 1}, {"last row", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane recolored = previous;
        CancelAfter progress(c.cancelAfter);
        if (c.cancelAfter == 0)
            progress.cancel();
        EXPECT_FALSE(recolorTexture(texture, true, QColor(0, 0, 255), recolored, &progress));
        EXPECT_EQ(readPlane(recolored).bytes, previousBytes.bytes);
        for (Channel id : {Red, Green, Blue, Alpha})
            EXPECT_TRUE(sharesChannel(recolored, previous, id)) << channelName(id);
        EXPECT_EQ(progress.isolationDepth(), 0);
    }
}

// The texture and the result may be one and the same plane.
TEST(TextureRecolorTest, InPlace)
{
    const Image image = randomImage(5, 4, 21);
    PixelPlane plane = makePlane(image);
    const QColor colour(30, 160, 90);
    ProgressData progress;
    ASSERT_TRUE(recolorTexture(plane, true, colour, plane, &progress));
    const Image out = readPlane(plane);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            unsigned char exact[3];
            toneFloat(image.at(x, y), colour, exact);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(out.at(x, y)[i], exact[i]) << x << "," << y;
        }
}

TEST(TextureRecolorTest, EmptyTexture)
{
    const PixelPlane texture;
    PixelPlane recolored = makePlane(randomImage(2, 2, 1));
    ProgressData progress;
    EXPECT_TRUE(recolorTexture(texture, true, QColor(255, 0, 0), recolored, &progress));
    EXPECT_EQ(recolored.width(), 0);
    EXPECT_EQ(recolored.height(), 0);
}

} // namespace
