// The restore brush without an image window: its tip against a double-precision evaluation of
// the soft disc, the Strength parameter with its clamping, defaults and the INI store, and the
// panel's Strength control.
#include "app/tools/BrushTool.h"

#include "gui/params/NurvoParam.h"

#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace Nurvo::Test {
namespace {

using Params = std::map<QString, QVariant>;
using Builder = BrushTool::MaskBuilder;

// The disc's strength at distance t: full to r0, a smoothstep falling over w, none from b on.
double strengthAt(double t, double r0, double w, double b)
{
  if (t <= r0)
    return 1.0;
  if (t >= b)
    return 0.0;
  const double u = (t - r0) / w;
  return 1.0 - 3.0 * u * u + 2.0 * u * u * u;
}

// Pixel (j, i) of a tip of side d: supersampled 9 x 9 on the edge band |V - b| <= q.
double modelPixel(int j, int i, int d, double r0, double w, double b, double q)
{
  const double c = d / 2.0;
  const double v = std::hypot(j + 0.5 - c, i + 0.5 - c);
  if (v > b + q)
    return 0.0;
  if (v <= b - q)
    return strengthAt(v, r0, w, b);
  double sum = 0;
  for (int k = 0; k < 9; ++k)
    for (int l = 0; l < 9; ++l)
      sum += strengthAt(std::hypot(j + (l + 0.5) / 9.0 - c, i + (k + 0.5) / 9.0 - c), r0, w, b);
  return sum / 81.0;
}

TEST(BrushToolParamsTest, TipMatchesTheSoftDisc)
{
  struct Case
  {
    const char* what;
    int pen, hard;
    double falloff;   // w
    double fullTo;    // r0
    bool supersample; // edge band
    int side;         // D
  };
  const Case cases[] = {
      {"hard small pen: one-pixel falloff", 10, 100, 1.0, 4.0, true, 14},
      {"hard large pen: two-pixel falloff, full to 48", 100, 100, 2.0, 48.0, true, 104},
      {"soft large pen: falls from the centre", 100, 0, 50.0, 0.0, false, 104},
      {"one-pixel pen: a 5 x 5 tip", 1, 50, 0.5, 0.0, false, 5},
      {"odd side, mid hardness", 33, 50, 8.25, 8.25, true, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Builder builder;
    const double b = c.pen * 0.5;
    builder.buildMaskForBrush(float(c.hard * 0.01 * b), float(b));
    ASSERT_EQ(builder.tipWidth, c.side);
    ASSERT_EQ(builder.tipHeight, c.side);
    EXPECT_EQ(builder.shapeMode, 2);
    const double q = c.supersample ? 0.71 : 0.0;
    int worst = 0, x0 = c.side, x1 = -1, y0 = c.side, y1 = -1;
    for (int i = 0; i < c.side; ++i)
      for (int j = 0; j < c.side; ++j) {
        const double want = modelPixel(j, i, c.side, c.fullTo, c.falloff, b, q) * 65535.0;
        const int got = builder.tipAt(j, i);
        worst = std::max(worst, int(std::ceil(std::abs(got - want) - 0.5)));
        if (got) {
          x0 = std::min(x0, j), x1 = std::max(x1, j), y0 = std::min(y0, i), y1 = std::max(y1, i);
        }
        // Full strength inside r0, nothing beyond the edge band.
        const double v = std::hypot(j + 0.5 - c.side / 2.0, i + 0.5 - c.side / 2.0);
        if (v <= c.fullTo - q) {
          EXPECT_EQ(got, 65535) << j << "," << i;
        }
        if (v > b + 0.71) {
          EXPECT_EQ(got, 0) << j << "," << i;
        }
      }
    EXPECT_LE(worst, 1) << "tip off the model";
    EXPECT_EQ(builder.tipExtent.width, x1 - x0 + 1);
    EXPECT_EQ(builder.tipExtent.height, y1 - y0 + 1);
  }
}

// A stamp of a tip at a pixel centre unites its coverage with the buffer: full where it is full,
// untouched outside its footprint, and nothing reported where everything is full already.
TEST(BrushToolParamsTest, StampUnitesCoverage)
{
  Builder builder;
  builder.buildMaskForBrush(5.0f, 5.0f); // hard pen of 10
  const Detail::RectT<int> area(0, 0, 40, 40);
  std::vector<unsigned short> buffer(40 * 40, 0);
  Detail::tRegion<int> changed;
  ASSERT_TRUE(builder.stamp(buffer.data(), area, 20.0, 20.0, area, changed));
  EXPECT_FALSE(changed.isEmpty());
  EXPECT_EQ(buffer[20 * 40 + 20], 65535);
  EXPECT_EQ(buffer[2 * 40 + 2], 0);
  // Already full everywhere: nothing to report.
  std::fill(buffer.begin(), buffer.end(), 65535);
  changed.clear();
  EXPECT_FALSE(builder.stamp(buffer.data(), area, 20.0, 20.0, area, changed));
  EXPECT_TRUE(changed.isEmpty());
  // Off the layer: no stamp.
  std::fill(buffer.begin(), buffer.end(), 0);
  EXPECT_FALSE(builder.stamp(buffer.data(), area, -30.0, -30.0, area, changed));
}

// A soft stamp at any sub-pixel position lays the disc's strength around that position, for
// tips of even and odd side: coverage at a pixel against the strength at the distance of its
// centre (the bilinear shift of a smooth tip errs little).
TEST(BrushToolParamsTest, StampFollowsSubPixelPositions)
{
  struct Case
  {
    int pen;
    double x, y;
  };
  const Case cases[] = {{20, 20.0, 20.0}, {20, 20.25, 20.7}, {20, 19.5, 20.5},
                        {21, 20.0, 20.0}, {21, 20.25, 20.7}, {21, 19.5, 20.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pen << " at " << c.x << "," << c.y);
    Builder builder;
    const double b = c.pen * 0.5;
    builder.buildMaskForBrush(0.0f, float(b)); // hardness 0
    const Detail::RectT<int> area(0, 0, 48, 48);
    std::vector<unsigned short> buffer(48 * 48, 0);
    Detail::tRegion<int> changed;
    ASSERT_TRUE(builder.stamp(buffer.data(), area, c.x, c.y, area, changed));
    double worst = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const double want = strengthAt(std::hypot(x + 0.5 - c.x, y + 0.5 - c.y), 0.0, b, b) * 65535.0;
        worst = std::max(worst, std::abs(buffer[std::size_t(y) * 48 + x] - want));
      }
    EXPECT_LT(worst, 0.03 * 65535.0);
  }
}

// The main window's construction: the table's defaults merged with the stored settings.
std::unique_ptr<BrushTool> makeTool(const Params& stored = {})
{
  auto tool = std::make_unique<BrushTool>();
  tool->toolId = 7;
  tool->setName(7, "PluginUIClass", "Restore Brush");
  Params params{{"maxSize", 1000}, {"penSize", 100}, {"brushHard", 50}, {"penOpacity", 100}};
  for (const auto& [key, value] : stored)
    params[key] = value;
  tool->setToolParameters(params);
  return tool;
}

Params throughIni(const BrushTool& tool)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("tools.ini"));
  {
    QSettings out(file, QSettings::IniFormat);
    Params params;
    tool.getToolParameters(params);
    out.beginGroup(QStringLiteral("Tools/Restore Brush"));
    for (const auto& [key, value] : params)
      out.setValue(key, value);
  }
  QSettings in(file, QSettings::IniFormat);
  in.beginGroup(QStringLiteral("Tools/Restore Brush"));
  Params back;
  for (const QString& key : in.childKeys())
    if (key != QLatin1String("maxSize"))
      back[key] = in.value(key);
  return back;
}

TEST(BrushToolParamsTest, StrengthThroughTheStoreAndDefaults)
{
  auto tool = makeTool();
  Params got;
  tool->getToolParameters(got);
  EXPECT_EQ(got, (Params{{"maxSize", 1000}, {"penSize", 100}, {"brushHard", 50}, {"penOpacity", 100}}));

  tool->setPenOpacity(35);
  tool->setPenSizes(240, 70);
  tool->setMaxSize(500);
  auto reopened = makeTool(throughIni(*tool));
  EXPECT_EQ(reopened->PenOpacity(), 35);
  EXPECT_EQ(reopened->PenSize(), 240);
  EXPECT_EQ(reopened->PenHard(), 70);
  EXPECT_EQ(reopened->MaxSize(), 1000) << "maxSize is never read back";

  QMetaObject::invokeMethod(reopened.get(), "setDefaults");
  EXPECT_EQ(reopened->PenOpacity(), 100);
  EXPECT_EQ(reopened->PenSize(), 10);
  EXPECT_EQ(reopened->PenHard(), 50);
}

TEST(BrushToolParamsTest, StrengthIsClampedAndInvalidValuesIgnored)
{
  struct Case
  {
    QVariant stored;
    int expected;
  };
  const Case cases[] = {{0, 1}, {-20, 1}, {101, 100}, {"55", 55}, {"strong", 100}, {QVariant(), 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toString().toStdString());
    EXPECT_EQ(makeTool({{"penOpacity", c.stored}})->PenOpacity(), c.expected);
  }
  auto tool = makeTool();
  for (const auto& [set, expected] : {std::pair{0, 1}, {250, 100}, {42, 42}}) {
    tool->setPenOpacity(set);
    EXPECT_EQ(tool->PenOpacity(), expected);
  }
}

TEST(BrushToolParamsTest, PanelStrengthFollowsTheValue)
{
  auto tool = makeTool();
  std::unique_ptr<QWidget> panel(tool->MakePropertyUI());
  NurvoParam* strength = nullptr;
  for (NurvoParam* p : panel->findChildren<NurvoParam*>())
    if (p->getText() == QStringLiteral("Strength, %"))
      strength = p;
  ASSERT_NE(strength, nullptr);
  EXPECT_TRUE(strength->statusTip().contains(QStringLiteral("Strength")));
  tool->setPenOpacity(70);
  EXPECT_EQ(strength->intValue(), 70);
  strength->spinBox()->setValue(40);
  strength->ParamBoxEndEditing();
  EXPECT_EQ(tool->PenOpacity(), 40);
}

} // namespace
} // namespace Nurvo::Test
