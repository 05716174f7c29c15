// The kinds' formulas per code value: every 8-bit and 16-bit input and a float sweep with values
// outside 0..1 and NaN, against reference loops written from the formulas, plus the worked values
// of each formula and the parameters a file may carry outside the panel's ranges.
#include "document/adjustments/AdjustmentReference.h"

#include "document/model/tBufferMgr.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Nurvo::Test {
namespace {
namespace AdjustmentFormulaTestFile {

using namespace AdjustRef;
using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;

// Every code value of the type (float: a sweep), row by row in a 256-wide plane.
std::vector<double> sweepOf(ChannelType t)
{
    // The result is laid out in whole rows of 256, so imageWith adds no samples to it. The integer
    // types give 256 or 65536 values; float gives 385 steps, six extra values and a NaN, 392 in
    // all, padded to 512.
    std::vector<double> v;
    if (t == TypeU8 || t == TypeU16) {
        for (int i = 0; i <= int(fullOf(t)); ++i)
            v.push_back(i);
    } else {
        // i / 256 runs from -0.25 to 1.25 in steps that a float holds exactly, a quarter past both
        // ends of 0..1.
        for (int i = -64; i <= 320; ++i)
            v.push_back(double(float(i / 256.0)));
        for (double x : {-0.25, 1.25, 0.5, 1.0, 0.0, -0.0})
            v.push_back(double(float(x)));
        v.push_back(std::numeric_limits<double>::quiet_NaN());
    }
    // back() differs from itself only when it is NaN, so the float sweep is padded with 0.0 and
    // not with more NaNs. Integer sweeps are a multiple of 256 already and skip the loop.
    while (v.size() % 256)
        v.push_back(v.back() == v.back() ? v.back() : 0.0);
    return v;
}

// Builds an image 256 wide from lists of samples. The first entry of the map sets the sample
// count, rounded up to whole rows: four values give n = 256 and h = 1. The map and its lists must
// not be empty, because begin() and back() are read without a check.
Image imageWith(const ChannelSet& set, ChannelType t, const std::map<Channel, std::vector<double>>& values)
{
    Image img;
    img.type = t;
    img.w = 256;
    const std::size_t n = (values.begin()->second.size() + 255) / 256 * 256;
    img.h = int(n / 256);
    for (Channel c : set) {
        // A channel of the set without values is filled with zeros. A shorter list is stretched
        // with its last value and a longer one cut, so the channels end with n samples each.
        img.ch[c] = values.count(c) ? values.at(c) : std::vector<double>(n, 0.0);
        img.ch[c].resize(n, img.ch[c].back());
    }
    return img;
}

// Runs the adjustment in place, one plane being source and destination, over the full image for
// the channels in dirtySet. The buffers are new on each call, so no stored table or scratch plane
// carries over to the next.
Image applied(const Adjustment& a, const Image& in, const ChannelSet& set, const ChannelSet& dirtySet)
{
    PixelPlane plane = planeOf(in, set);
    Buffers buffers;
    a.Apply(plane, plane, dirtyOf(dirtySet, RectT<int>(0, 0, in.w, in.h)), 0, nullptr, buffers);
    return imageOf(plane);
}

// NaN counts as equal to NaN here, which plain == would deny. 0 and -0 also compare equal, so the
// sign of a zero is not checked.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// want takes an input sample and returns the expected output. The list in must be at least as long
// as got, since the loop runs over got and indexes both. It stops after five mismatches, which
// keeps the log short on 65536 samples.
void expectSamples(const std::vector<double>& got, const std::vector<double>& in,
                   const std::function<double(double)>& want)
{
    int bad = 0;
    for (std::size_t i = 0; i < got.size() && bad < 5; ++i)
        if (!same(got[i], want(in[i]))) {
            ++bad;
            ADD_FAILURE() << "in " << in[i] << ": " << got[i] << " want " << want(in[i]);
        }
}

const ChannelSet kGray{Gray};
const ChannelType kTypes[] = {TypeU8, TypeU16, TypeF32};

// ---------------------------------------------------------------------------------------------
// Invert

TEST(AdjustmentFormulaTest, InvertEveryCodeValueInEverySpace)
{
    const ChannelSet spaces[]
        = {kGray, ChannelSet::standardChannels(ColorSpaceRGB, false),
           ChannelSet::standardChannels(ColorSpaceCMYK, false), ChannelSet::standardChannels(ColorSpaceLab, false)};
    for (ChannelType t : kTypes)
        for (const ChannelSet& set : spaces) {
            SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " space " + std::to_string(set.colorSpace()));
            const std::vector<double> in = sweepOf(t);
            std::map<Channel, std::vector<double>> values;
            for (Channel c : set)
                values[c] = in;
            const Image out = applied(Document::Adjustment_Invert(), imageWith(set, t, values), set, set);
            // Integers mirror within the full range, so 0 gives 255 in 8 bits. The float
            // expectation is computed in single precision, because the comparison is exact and a
            // double subtraction could differ in the last bits.
            for (Channel c : set)
                expectSamples(out.ch.at(c), in,
                              [t](double v) { return t == TypeF32 ? double(1.0f - float(v)) : fullOf(t) - v; });
        }
    // Unclamped: 1.25 gives -0.25.
    const Image out = applied(Document::Adjustment_Invert(),
                              imageWith(kGray, TypeF32, {{Gray, std::vector<double>(256, 1.25)}}), kGray, kGray);
    EXPECT_EQ(out.ch.at(Gray)[0], -0.25);
}

// ---------------------------------------------------------------------------------------------
// Threshold

// The largest value that stays black on a Gray ramp of every code value: the sample threshold.
double blackUpTo(ChannelType t, int threshold)
{
    Document::Adjustment_Threshold a;
    a.threshold = threshold;
    const std::vector<double> in = sweepOf(t);
    const Image out = applied(a, imageWith(kGray, t, {{Gray, in}}), kGray, kGray);
    // -1 comes back if nothing turned black. The result is just the highest black value; that the
    // values below it are black too is left to the test that compares every code value.
    double last = -1;
    for (std::size_t i = 0; i < in.size(); ++i)
        if (out.ch.at(Gray)[i] == 0 && in[i] == in[i])
            last = std::max(last, in[i]);
    return last;
}

TEST(AdjustmentFormulaTest, ThresholdTable)
{
    struct Case
    {
        ChannelType type;
        int threshold;
        double t;
    };
    // t is the percentage of the full value with the fraction dropped: 1 % of 255 is 2.55 and
    // gives 2, 25 % of 65535 is 16383.75 and gives 16383. At 100 the limit is the full value, and
    // no code value lies above it.
    const Case cases[]
        = {{TypeU8, 50, 127}, {TypeU16, 50, 32767}, {TypeU8, 1, 2},     {TypeU16, 1, 655},     {TypeU8, 99, 252},
           {TypeU8, 25, 63},  {TypeU16, 25, 16383}, {TypeU8, 100, 255}, {TypeU16, 100, 65535}, {TypeU8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OpTest::nameOf(c.type)) + " " + std::to_string(c.threshold));
        // The adjustment and the reference are both held to the literal numbers, so in these cases
        // they can't share a mistake unnoticed.
        EXPECT_EQ(blackUpTo(c.type, c.threshold), c.t);
        EXPECT_EQ(thresholdT(c.type, c.threshold),
                  c.t); // the reference agrees with the table
    }
    // Float: a value equal to t is black, just above white, above 1 white.
    Document::Adjustment_Threshold a;
    const Image out = applied(
        a,
        imageWith(kGray, TypeF32, {{Gray, std::vector<double>{0.5, double(std::nextafter(0.5f, 1.0f)), 1.25, -0.25}}}),
        kGray, kGray);
    EXPECT_EQ(out.ch.at(Gray)[0], 0.0);
    // nextafter gives the smallest float above 0.5, so this sample fails if the comparison has any
    // slack.
    EXPECT_EQ(out.ch.at(Gray)[1], 1.0);
    EXPECT_EQ(out.ch.at(Gray)[2], 1.0);
    EXPECT_EQ(out.ch.at(Gray)[3], 0.0);
}

TEST(AdjustmentFormulaTest, ThresholdEveryCodeValueOfGrayAndRgbAgainstTheReference)
{
    std::mt19937 rng(5);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    for (ChannelType t : kTypes)
        for (int threshold : {0, 1, 37, 50, 99, 100}) {
            SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " " + std::to_string(threshold));
            Document::Adjustment_Threshold a;
            a.threshold = threshold;
            const std::vector<double> in = sweepOf(t);
            const double tv = thresholdT(t, threshold);
            // A NaN input is expected to turn black: v > tv is false for it, so the lambda returns
            // 0.0.
            expectSamples(applied(a, imageWith(kGray, t, {{Gray, in}}), kGray, kGray).ch.at(Gray), in,
                          [&](double v) { return v > tv ? fullOf(t) : 0.0; });
            // RGB: the sweep in each channel against two shuffled copies.
            std::vector<double> g = in, b = in;
            // Shuffling keeps the code values of the sweep in each channel but pairs them at
            // random, so the luminances come from mixed colours and not from greys alone.
            std::shuffle(g.begin(), g.end(), rng);
            std::shuffle(b.begin(), b.end(), rng);
            const Image out = applied(a, imageWith(rgb, t, {{Red, in}, {Green, g}, {Blue, b}}), rgb, rgb);
            for (std::size_t i = 0; i < in.size(); ++i) {
                const double want = lumaOf(t, in[i], g[i], b[i]) > tv ? fullOf(t) : 0.0;
                ASSERT_EQ(out.ch.at(Red)[i], want) << in[i] << "," << g[i] << "," << b[i];
                ASSERT_EQ(out.ch.at(Green)[i], want);
                ASSERT_EQ(out.ch.at(Blue)[i], want);
            }
        }
}

TEST(AdjustmentFormulaTest, ThresholdLuminanceAndLabCases)
{
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    struct Case
    {
        int threshold;
        double r, g, b;
        double want;
    };
    // Threshold 50 puts the limit at 127, so of the three primaries only green passes. The
    // comparison is strict: at threshold 0 a luminance of 0 stays black, while grey 1 turns white.
    const Case cases[] = {
        {50, 255, 0, 0, 0},                                                         // Y = 76
        {50, 0, 255, 0, 255},                                                       // Y = 149
        {50, 0, 0, 255, 0},                                                         // Y = 29
        {50, 127, 127, 127, 0},                                                     // equal to t: black
        {50, 128, 128, 128, 255}, {0, 1, 1, 1, 255},                                // Y = 1
        {0, 0, 1, 0, 0},                                                            // Y = 0.587 truncates to 0
        {0, 0, 0, 0, 0},          {100, 255, 255, 255, 0}, {150, 255, 255, 255, 0}, // above 100: everything black
        {-5, 0, 0, 0, 255},                                                         // below 0: everything white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.threshold) + ": " + std::to_string(c.r) + "," + std::to_string(c.g) + ","
                     + std::to_string(c.b));
        Document::Adjustment_Threshold a;
        a.threshold = c.threshold;
        const Image out = applied(a,
                                  imageWith(rgb, TypeU8,
                                            {{Red, std::vector<double>(256, c.r)},
                                             {Green, std::vector<double>(256, c.g)},
                                             {Blue, std::vector<double>(256, c.b)}}),
                                  rgb, rgb);
        EXPECT_EQ(out.ch.at(Red)[0], c.want);
        EXPECT_EQ(out.ch.at(Blue)[0], c.want);
    }
    // Lab: L thresholded, a and b neutral below the half-way value.
    const ChannelSet lab = ChannelSet::standardChannels(ColorSpaceLab, false);
    struct LabCase
    {
        ChannelType type;
        double l, wantL, neutral;
    };
    // With the default threshold the limits are 127, 32767 and 0.5. The 8-bit rows sit on both
    // sides, 128 going to 255 and 127 to 0. The neutral integer value is half the full value with
    // the fraction dropped, hence 127 and not 128.
    const LabCase labCases[]
        = {{TypeU8, 128, 255, 127}, {TypeU8, 127, 0, 127}, {TypeU16, 40000, 65535, 32767}, {TypeF32, 0.25, 0, 0.5}};
    for (const LabCase& c : labCases) {
        SCOPED_TRACE(OpTest::nameOf(c.type));
        // a starts at 3 and b, missing from the map, at 0, so both have to be replaced and not
        // passed through to reach the neutral value.
        const Image out = applied(
            Document::Adjustment_Threshold(),
            imageWith(lab, c.type, {{L, std::vector<double>(256, c.l)}, {A, std::vector<double>(256, 3)}}), lab, lab);
        EXPECT_EQ(out.ch.at(L)[0], c.wantL);
        EXPECT_EQ(out.ch.at(A)[0], c.neutral);
        EXPECT_EQ(out.ch.at(B)[0], c.neutral);
    }
}

// ---------------------------------------------------------------------------------------------
// Posterize

Image posterized(int sample, int simple, const Image& in, const ChannelSet& set)
{
    // sample is the distance between output levels on the 0..255 scale, simple the number of
    // neighbour passes that follow. With 0 passes the quantised values stay as they are.
    Document::Adjustment_Posterize a;
    a.sample = sample;
    a.simple = simple;
    return applied(a, in, set, set);
}

TEST(AdjustmentFormulaTest, PosterizeStepEveryCodeValue)
{
    for (ChannelType t : kTypes)
        for (int sample : {1, 2, 32, 100, 255}) {
            SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " " + std::to_string(sample));
            const std::vector<double> in = sweepOf(t);
            expectSamples(posterized(sample, 0, imageWith(kGray, t, {{Gray, in}}), kGray).ch.at(Gray), in,
                          [&](double v) { return posterizeOf(t, sample, v); });
        }
    // The worked values.
    struct Case
    {
        ChannelType type;
        int sample;
        double in, want;
    };
    // Values go to the nearest multiple of the step, halves upwards, and are then limited to the
    // range: with step 32, 47 gives 32, 48 gives 64, and 240 would give 256 but ends at 255. In 16
    // bits the step is scaled by 257, so 32 becomes 8224, and 12336, one and a half steps, goes up
    // to 16448. In float it is 32 / 255, about 0.1255, so 0.0625 lies just under half a step.
    const Case cases[] = {
        {TypeU8, 32, 15, 0},         {TypeU8, 32, 16, 32},        {TypeU8, 32, 47, 32},    {TypeU8, 32, 48, 64},
        {TypeU8, 32, 239, 224},      {TypeU8, 32, 240, 255},      {TypeU8, 32, 255, 255},  {TypeU8, 255, 127, 0},
        {TypeU8, 255, 128, 255},     {TypeU8, 1, 77, 77},         {TypeU16, 1, 128, 0},    {TypeU16, 1, 129, 257},
        {TypeU16, 32, 65535, 65535}, {TypeU16, 32, 12336, 16448}, {TypeF32, 32, 1.0, 1.0}, {TypeF32, 32, 0.0625, 0},
        {TypeF32, 32, -0.25, 0},     {TypeF32, 32, 1.25, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OpTest::nameOf(c.type)) + " " + std::to_string(c.sample) + " " + std::to_string(c.in));
        EXPECT_EQ(posterized(c.sample, 0, imageWith(kGray, c.type, {{Gray, std::vector<double>(256, c.in)}}), kGray)
                      .ch.at(Gray)[0],
                  c.want);
    }
}

TEST(AdjustmentFormulaTest, PosterizeNeighbourPassesAsTheDenseModel)
{
    std::mt19937 rng(12);
    const ChannelSet rgb = ChannelSet::standardChannels(ColorSpaceRGB, false);
    // Rectangles crossing tile borders, in an order that is not the reading order.
    const RectT<int> rects[] = {RectT<int>(60, 60, 140, 130), RectT<int>(0, 0, 70, 50), RectT<int>(130, 0, 200, 66)};
    for (ChannelType t : kTypes)
        for (int simple : {1, 3}) {
            SCOPED_TRACE(std::string(OpTest::nameOf(t)) + " passes " + std::to_string(simple));
            const Image in = randomImage(rgb, t, 200, 140, rng, 3);
            ChannelsDirty dirty;
            for (const RectT<int>& r : rects)
                dirty.Include(rgb, r);
            Document::Adjustment_Posterize a;
            // A step of 128 leaves three levels in 8 bits, 0, 128 and 255, so equal neighbours are
            // likely and the passes have something to change.
            a.sample = 128;
            a.simple = simple;
            PixelPlane plane = planeOf(in, rgb);
            Buffers buffers;
            a.Apply(plane, plane, dirty, 0, nullptr, buffers);
            // The model starts as a copy of the input, since pixels outside the rectangles must
            // come out unchanged.
            Image model = in;
            apply(a, in, model, true, dirty);
            const Image got = imageOf(plane);
            // Whole channels are compared and not just the rectangles, so a write outside them
            // shows up as well.
            for (Channel c : rgb)
                EXPECT_EQ(got.ch.at(c), model.ch.at(c)) << int(c);
        }
}

TEST(AdjustmentFormulaTest, PosterizeLonePointsAndImageBorders)
{
    // A lone point among eight equal neighbours takes their value in one pass, on a tile border
    // too; the image's outermost rows and columns never change.
    for (const PointT<int> p : {PointT<int>(10, 10), PointT<int>(64, 63), PointT<int>(63, 64), PointT<int>(64, 64)}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        Image in;
        in.w = 256;
        in.h = 130;
        in.type = TypeU8;
        // 64 and 192 are multiples of the step 64 used below, so quantising leaves them alone and
        // only the neighbour pass can change a pixel.
        in.ch[Gray].assign(256 * 130, 64);
        in.at(Gray, p.x, p.y) = 192;
        // Lone points on the outer ring too: they stay.
        in.at(Gray, 0, 40) = 192;
        in.at(Gray, 255, 129) = 192;
        in.at(Gray, 100, 0) = 192;
        Image o = posterized(64, 1, in, kGray);
        EXPECT_EQ(o.at(Gray, p.x, p.y), 64);
        EXPECT_EQ(o.at(Gray, 0, 40), 192);
        EXPECT_EQ(o.at(Gray, 255, 129), 192);
        EXPECT_EQ(o.at(Gray, 100, 0), 192);
    }
}

TEST(AdjustmentFormulaTest, PosterizeParametersFromFilesOutsideTheirRanges)
{
    std::mt19937 rng(4);
    const Image in = randomImage(kGray, TypeU8, 256, 70, rng, 4);
    struct Case
    {
        int sample, simple, asSample, asSimple;
    };
    // A sample below 1 has to act as 1, and simple is held to 0..8. Each row pairs a stored
    // setting with the one it must behave like, such as 100 passes with 8.
    const Case cases[] = {{0, 2, 1, 2}, {-7, 1, 1, 1}, {32, 100, 32, 8}, {32, -3, 32, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sample) + " " + std::to_string(c.simple));
        EXPECT_EQ(posterized(c.sample, c.simple, in, kGray).ch, posterized(c.asSample, c.asSimple, in, kGray).ch);
    }
}

// ---------------------------------------------------------------------------------------------
// Brightness/Contrast

Image lined(double brightness, double contrast, const Image& in, const ChannelSet& set)
{
    Document::Adjustment_BrightnessContrast a;
    a.brightness = brightness;
    a.contrast = contrast;
    return applied(a, in, set, set);
}

TEST(AdjustmentFormulaTest, BrightnessContrastWorkedValues)
{
    const ChannelSet cmyk = ChannelSet::standardChannels(ColorSpaceCMYK, false);
    struct Case
    {
        ChannelType type;
        bool cmyk;
        double brightness, contrast, in, want;
    };
    // Worked from kb * (kc * (v - 127.5) + 127.5), with the factors as in the grid test.
    // Brightness 100 doubles, so 128 reaches 256 and is limited to 255; -100 halves 255 to 127.5,
    // cut to 127. Contrast -200 moves every value to the middle. For CMYK the line acts on the
    // inverted value: 200 becomes 255 - 2 * 55 = 145. Neutral parameters leave a float 1.25 alone,
    // while brightness 10 limits it to 1.
    const Case cases[] = {
        {TypeU8, false, 100, 0, 100, 200},   {TypeU8, false, 100, 0, 128, 255},   {TypeU8, false, 100, 0, 0, 0},
        {TypeU8, false, -100, 0, 255, 127},  {TypeU8, false, 0, 100, 0, 0},       {TypeU8, false, 0, 100, 128, 128},
        {TypeU8, false, 0, 100, 255, 255},   {TypeU8, false, 0, -200, 3, 127},    {TypeU8, false, 0, -200, 250, 127},
        {TypeU16, false, 0, -200, 9, 32767}, {TypeF32, false, 0, -200, 0.9, 0.5}, {TypeU8, true, 0, -200, 200, 127},
        {TypeU16, true, 0, -200, 1, 32767},  {TypeF32, true, 0, -200, 0.1, 0.5},  {TypeU8, false, -200, 0, 255, 0},
        {TypeU8, true, -200, 0, 0, 255},     {TypeU8, true, 100, 0, 200, 145},    {TypeU8, true, 100, 0, 100, 0},
        {TypeU8, true, 100, 0, 255, 255},    {TypeF32, false, 0, 0, 1.25, 1.25},  {TypeF32, false, 10, 0, 1.25, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OpTest::nameOf(c.type)) + (c.cmyk ? " CMYK " : " ") + std::to_string(c.brightness)
                     + "/" + std::to_string(c.contrast) + " in " + std::to_string(c.in));
        const ChannelSet set = c.cmyk ? cmyk : kGray;
        std::map<Channel, std::vector<double>> values;
        for (Channel ch : set)
            values[ch] = std::vector<double>(256, c.in);
        const Image out = lined(c.brightness, c.contrast, imageWith(set, c.type, values), set);
        for (Channel ch : set)
            EXPECT_NEAR(out.ch.at(ch)[0], c.want, c.type == TypeF32 ? 1e-6 : 0.0) << int(ch);
    }
    // Contrast 100 gives offset -63.75.
    EXPECT_EQ(lineOf(0, 100, ColorSpaceRGB, TypeU8).offset, -63.75);
    // 2 * 100 / 200 + 1 = 2. Positive brightness counts twice, so 200 gives a slope of 3, while
    // -200 gives 0.
    EXPECT_EQ(lineOf(100, 0, ColorSpaceRGB, TypeU8).slope, 2.0);
}

// Over every 8-bit input and a grid of both parameters: exactly the fixed-point truncation, and
// within one level of the floor of the exact line.
TEST(AdjustmentFormulaTest, BrightnessContrastFixedPointOverAGrid)
{
    const std::vector<double> in = sweepOf(TypeU8);
    for (int b = -200; b <= 200; b += 25)
        for (int c = -200; c <= 200; c += 25) {
            SCOPED_TRACE(std::to_string(b) + "/" + std::to_string(c));
            const Line line = lineOf(b, c, ColorSpaceGray, TypeU8);
            const Image out = lined(b, c, imageWith(kGray, TypeU8, {{Gray, in}}), kGray);
            // Contrast turns around 127.5 first, then brightness scales the outcome. At 100/100
            // the factors are 2 and 1.5, so v = 100 gives 1.5 * -27.5 + 127.5 = 86.25 and then
            // 172.5, whose floor is 172.
            const double kb = (b > 0 ? 2.0 * b : double(b)) / 200.0 + 1.0, kc = c / 200.0 + 1.0;
            for (int v = 0; v < 256; ++v) {
                const double got = out.ch.at(Gray)[std::size_t(v)];
                ASSERT_EQ(got, brightnessContrastOf(TypeU8, line, v)) << "in " << v;
                const double exact = std::min(255.0, std::max(0.0, kb * (kc * (v - 127.5) + 127.5)));
                // This check doesn't use lineOf, so an error in the reference line can't hide
                // behind the exact match above. One level is allowed because fixed-point
                // arithmetic may land on the other side of an integer.
                ASSERT_LE(std::fabs(got - std::floor(exact)), 1.0) << "in " << v;
            }
        }
}

}  // namespace AdjustmentFormulaTestFile
} // namespace
} // namespace Nurvo::Test
