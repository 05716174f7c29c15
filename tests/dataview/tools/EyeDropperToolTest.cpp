// The eyedropper's pick against a dense alpha-weighted mean, over planes and pyramid levels of
// several colour spaces and sample types, with the edge cases of the weighting.
#include "dataview/tools/EyeDropperTool.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Nurvo::DataView;
using namespace Nurvo::DataStorage;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

namespace {

struct Source
{
  const char* name;
  ColorSpace space;
  ChannelType type;
  bool alpha;
};

// Values exactly representable in the sample type, so the model needs no rounding.
float Quantised(std::mt19937& rng, ChannelType type)
{
  const int max = type == TypeU8 ? 255 : type == TypeU16 ? 65535 : 1 << 20;
  return float(std::uniform_int_distribution<int>(0, max)(rng)) / float(max);
}

// The dense model: every pixel of the rectangle in the float layout of the pick.
std::vector<float> Model(const std::vector<float>& img, int w, int comps, const RectT<int>& r)
{
  std::vector<double> sums(size_t(comps - 1), 0.0);
  double weight = 0;
  const int n = r.width() * r.height();
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const float* px = &img[(size_t(y) * w + x) * comps];
      const float a = px[comps - 1];
      if (n > 1 && a < 10.0f / 255.0f)
        continue;
      for (int c = 0; c < comps - 1; ++c)
        sums[size_t(c)] += double(px[c]) * a;
      weight += a;
    }
  std::vector<float> out(size_t(comps), 0.f);
  if (n == 1) {
    const float* px = &img[(size_t(r.y0) * w + r.x0) * comps];
    return std::vector<float>(px, px + comps);
  }
  if (weight == 0)
    return out;
  for (int c = 0; c < comps - 1; ++c)
    out[size_t(c)] = float(sums[size_t(c)] / weight);
  out[size_t(comps - 1)] = float(weight / n);
  return out;
}

} // namespace

TEST(EyeDropperToolTest, PickEqualsDenseWeightedMean)
{
  const Source sources[] = {
    {"RGB 8-bit", ColorSpaceRGB, TypeU8, true},   {"RGB 16-bit", ColorSpaceRGB, TypeU16, true},
    {"RGB float", ColorSpaceRGB, TypeF32, true},  {"Lab float", ColorSpaceLab, TypeF32, true},
    {"CMYK 8-bit", ColorSpaceCMYK, TypeU8, true}, {"grey 8-bit, no alpha", ColorSpaceGray, TypeU8, false},
    {"grey 16-bit", ColorSpaceGray, TypeU16, true},
  };
  const RectT<int> rects[] = {{3, 2, 6, 5}, {0, 0, 2, 2}, {6, 4, 8, 6}, {4, 3, 5, 4}, {1, 5, 4, 6}};
  const int w = 8, h = 6;
  std::mt19937 rng(7);
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    const PixelFormat layout(ChannelSet::standardChannels(s.space, true), TypeF32);
    const int comps = layout.count;
    std::vector<float> img(size_t(w) * h * comps);
    for (size_t i = 0; i < img.size(); ++i) {
      img[i] = Quantised(rng, s.type);
      // A fifth of the pixels nearly transparent, one exactly at the threshold.
      if (i % size_t(comps) == size_t(comps - 1)) {
        if (!s.alpha)
          img[i] = 1.f;
        else if (i / comps == 28)
          img[i] = s.type == TypeU8 ? 10.f / 255.f : img[i];
        else if (rng() % 5 == 0)
          img[i] = s.type == TypeU8 ? 9.f / 255.f : 0.f;
      }
    }
    PixelPlane plane(ChannelSet::standardChannels(s.space, s.alpha), s.type, SizeT<int>(w, h), {});
    setData(plane, RectT<int>(0, 0, w, h), img.data(), unsigned(w * comps * 4), layout);
    DataPyramid pyramid(plane);

    for (int source = 0; source < 2; ++source) {
      EyeDropperTool tool;
      if (source == 0)
        tool.SetDataSource(&plane);
      else
        tool.SetDataSource(&pyramid.level(pyramid.baseLevel()));
      for (const RectT<int>& r : rects) {
        SCOPED_TRACE(testing::Message() << (source ? "level " : "plane ") << r.x0 << "," << r.y0 << " "
                                        << r.width() << "x" << r.height());
        const ColorExchange c = tool.getDataColor(r);
        EXPECT_EQ(c.space, s.space);
        ASSERT_EQ(c.PF().count, comps);
        const std::vector<float> expect = Model(img, w, comps, r);
        for (int i = 0; i < comps; ++i)
          EXPECT_NEAR(c.values[i], expect[size_t(i)], 2e-6) << "component " << i;
      }
    }
  }
}

TEST(EyeDropperToolTest, WeightingCases)
{
  const float t = kEyeDropperMinAlpha;
  struct Case
  {
    const char* name;
    std::vector<float> pixels; // RGBA
    std::vector<float> expect;
  };
  std::vector<float> example = {1, 0, 0, 1, 0, 0, 0, 0.5f};
  for (int i = 0; i < 7; ++i)
    example.insert(example.end(), {0.3f, 0.3f, 0.3f, 0});
  const Case cases[] = {
    // Red 1 at alpha 1 and red 0 at alpha 0.5: (1 + 0) / 1.5; the mean alpha counts all nine.
    {"the documented example", example, {2.f / 3.f, 0, 0, 1.5f / 9.f}},
    {"all nearly transparent", {1, 1, 1, t * 0.99f, 0, 1, 0, 0}, {0, 0, 0, 0}},
    {"exactly at the threshold counts", {0.5f, 0.25f, 1, t, 0, 0, 0, 0}, {0.5f, 0.25f, 1, t / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float out[4] = {9, 9, 9, 9};
    AverageEyeDropperSamples(c.pixels.data(), 4, int(c.pixels.size() / 4), true, out);
    if (c.expect[3] == 0) {
      EXPECT_EQ(out[3], 0.f);
      continue;
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(out[i], c.expect[size_t(i)], 1e-6) << i;
  }
  // Without a colour space the one value is the plain mean.
  const float grey[] = {0.2f, 0.4f, 0.0f, 1.0f};
  float out = 9;
  AverageEyeDropperSamples(grey, 1, 4, false, &out);
  EXPECT_NEAR(out, 0.4f, 1e-6);
}

TEST(EyeDropperToolTest, NoSourceGivesTheDefaultColour)
{
  EyeDropperTool tool;
  const ColorExchange c = tool.getDataColor(RectT<int>(0, 0, 3, 3));
  const ColorExchange d;
  EXPECT_EQ(c.space, d.space);
  EXPECT_TRUE(c.IsEqual(d, false));
}

// The base point type stays one of the three types; with point types off the type is pick
// whatever the base, and turning them on takes the base (no key is held here).
TEST(EyeDropperToolTest, PointTypeSettersKeepTheThreeTypes)
{
  struct Case
  {
    int base;
    int kept;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 0}, {1000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    EyeDropperTool tool;
    tool.SetBasePointType(c.base);
    EXPECT_EQ(tool.BasePointType(), c.kept);
    EXPECT_EQ(tool.PointType(), 0);
    tool.SetPointTypesOn(true);
    EXPECT_EQ(tool.PointType(), c.kept);
    tool.SetPointTypesOn(false);
    EXPECT_EQ(tool.PointType(), 0);
  }
}
