// The curve box with real mouse events on a 256 x 256 inner area: the new diagonal, dragging,
// adding and deleting points, the end points, freehand drawing and its notification, the
// parameter operations, and the picture it paints.
#include "document/adjustments/gui/CurvesWidget.h"

#include "gui/params/GuiTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace Nurvo::Test {
namespace {

using GUI::CurvesWidget;
using Points = CurvesWidget::Points;

// The natural spline through p in double precision (tridiagonal Thomas solve), at x.
double splineAt(const Points& p, double x)
{
    const std::size_t n = p.size();
    std::vector<double> s(n, 0.0), c(n, 0.0), r(n, 0.0);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double h0 = double(p[k].x) - p[k - 1].x, h1 = double(p[k + 1].x) - p[k].x;
        const double b = 2 * (h0 + h1) - (k > 1 ? h0 * c[k - 1] : 0.0);
        const double rhs = 6 * ((double(p[k + 1].y) - p[k].y) / h1 - (double(p[k].y) - p[k - 1].y) / h0);
        c[k] = h1 / b;
        r[k] = (rhs - (k > 1 ? h0 * r[k - 1] : 0.0)) / b;
    }
    for (std::size_t k = n - 1; k-- > 1;)
        s[k] = r[k] - c[k] * s[k + 1];
    if (x <= p.front().x)
        return p.front().y;
    if (x >= p.back().x)
        return p.back().y;
    std::size_t k = 0;
    while (x > p[k + 1].x)
        ++k;
    const double h = double(p[k + 1].x) - p[k].x, t = (x - p[k].x) / h;
    return (1 - t) * p[k].y + t * p[k + 1].y
        + h * h / 6 * (((1 - t) * (1 - t) * (1 - t) - (1 - t)) * s[k] + (t * t * t - t) * s[k + 1]);
}

class CurvesWidgetTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        box = std::make_unique<CurvesWidget>();
        const int fw = box->frameWidth();
        box->resize(256 + 2 * fw, 256 + 2 * fw);
        curve = box->AddCurve(Qt::black, true);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        ASSERT_EQ(box->innerWidth(), 256);
        ASSERT_EQ(box->innerHeight(), 256);
    }

    // The widget position of curve column X, row Y.
    QPoint at(int X, int Y) const
    {
        const int fw = box->frameWidth();
        return QPoint(X + fw, box->height() - 1 - Y - fw);
    }
    QPoint atPoint(float x, float y) const { return at(int(x * 256), int(y * 256)); }

    // Hover to the press position (the box notes whether the pointer is near the curve), press,
    // move through `path`, release at its end.
    void drag(const QPoint& from, const std::vector<QPoint>& path, Qt::MouseButton button = Qt::LeftButton)
    {
        hoverMove(box.get(), from);
        QTest::mousePress(box.get(), button, Qt::NoModifier, from);
        for (const QPoint& p : path)
            sendMouse(box.get(), QEvent::MouseMove, p, Qt::NoButton, button);
        QTest::mouseRelease(box.get(), button, Qt::NoModifier, path.empty() ? from : path.back());
    }

    std::unique_ptr<CurvesWidget> box;
    int curve = -1;
};

TEST_F(CurvesWidgetTest, NewCurveIsTheDiagonalAndColumnsFollowTheSpline)
{
    const std::vector<int>& v = box->values(curve);
    ASSERT_EQ(v.size(), 256u);
    EXPECT_EQ(v.front(), 0);
    EXPECT_EQ(v.back(), 255);
    std::vector<float> out;
    box->GetCurvePoints(curve, out);
    ASSERT_EQ(out.size(), 256u);
    EXPECT_FLOAT_EQ(out.back(), 255.0f / 256.0f);

    // Random gentle curves: each column within one row of the spline at the column's x.
    std::mt19937 rng(202);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 20; ++round) {
        const int n = 2 + round % 6;
        Points p;
        for (int i = 0; i < n; ++i)
            p.emplace_back(float(i) / float(n - 1), 0.3f * unit(rng) + 0.7f * float(i) / float(n - 1));
        SCOPED_TRACE("round " + std::to_string(round));
        box->SetSplinePoints(curve, p);
        const std::vector<int>& got = box->values(curve);
        ASSERT_EQ(got.size(), 256u);
        for (int j = 0; j < 256; ++j) {
            // Outside the end points' columns the ends' rows on the 0 .. H - 1 scale; between them
            // the spline at the column's x, times H.
            const double x = j / 256.0;
            const bool outside = j <= int(p.front().x * 255 + 0.5) || j >= int(p.back().x * 255 + 0.5);
            const double want = outside ? (x <= p.front().x ? p.front().y : p.back().y) * 255.0
                                        : std::min(255.0, std::max(0.0, splineAt(p, x) * 256.0));
            ASSERT_LE(std::fabs(got[std::size_t(j)] - want), 1.0) << "column " << j;
        }
    }
}

// Interior points dragged out of the area or the widget are deleted, and so is one released on
// its neighbour's column; end points stay and keep their order.
TEST_F(CurvesWidgetTest, DraggingAndDeletingPoints)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<QPoint>(const CurvesWidgetTest&)> path;
        std::size_t pointsAfter;
    };
    const Case cases[] = {
        {"moved inside", [](const CurvesWidgetTest& t) { return std::vector<QPoint>{t.at(130, 170)}; }, 3},
        {"below row 1",
         [](const CurvesWidgetTest& t) {
             return std::vector<QPoint>{t.at(128, 60), t.at(128, 0)};
         },
         2},
        {"out to the left", [](const CurvesWidgetTest& t) { return std::vector<QPoint>{t.at(0, 128)}; }, 2},
        {"out to the right", [](const CurvesWidgetTest& t) { return std::vector<QPoint>{t.at(257, 128)}; }, 2},
        {"above the area", [](const CurvesWidgetTest& t) { return std::vector<QPoint>{t.at(128, 257)}; }, 2},
        {"out of the widget", [](const CurvesWidgetTest& t) { return std::vector<QPoint>{t.at(128, -40)}; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetSplinePoints(curve, {{0, 0}, {0.5f, 0.5f}, {1, 1}});
        QSignalSpy changed(box.get(), &CurvesWidget::ChangedByMouse);
        drag(atPoint(0.5f, 0.5f), c.path(*this));
        EXPECT_EQ(box->GetSplinePoints(curve).size(), c.pointsAfter);
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(changed.last().at(0).toInt(), curve);
    }
    EXPECT_EQ(box->GetSplinePoints(curve).front().x, 0.0f);

    // Released on its neighbour's column: a point added at x = 0.5, 8 rows above the curve (too far
    // from the point there to take it), between neighbours one column apart, can only sit on one of
    // their columns and goes at the release.
    const Points close{{0, 0}, {0.5f, 0.5f}, {129.0f / 256, 0.51f}, {1, 1}};
    box->SetSplinePoints(curve, close);
    QSignalSpy released(box.get(), &CurvesWidget::ChangedByMouse);
    drag(at(128, 136), {});
    EXPECT_EQ(box->GetSplinePoints(curve).size(), 4u);
    EXPECT_GE(released.count(), 1);

    // Leaving the widget while dragging an interior point deletes it.
    box->SetSplinePoints(curve, {{0, 0}, {0.5f, 0.5f}, {1, 1}});
    const QPoint p = atPoint(0.5f, 0.5f);
    hoverMove(box.get(), p);
    QTest::mousePress(box.get(), Qt::LeftButton, Qt::NoModifier, p);
    sendMouse(box.get(), QEvent::MouseMove, at(150, 140), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(box->GetSplinePoints(curve).size(), 3u);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box.get(), &leave);
    EXPECT_EQ(box->GetSplinePoints(curve).size(), 2u);
    QTest::mouseRelease(box.get(), Qt::LeftButton, Qt::NoModifier, at(150, 140));

    // A press near the curve but away from any point adds one.
    box->SetSplinePoints(curve, {{0, 0}, {1, 1}});
    drag(at(64, 64), {at(64, 100)});
    const Points added = box->GetSplinePoints(curve);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_FLOAT_EQ(added[1].x, 64.0f / 256.0f);
    EXPECT_FLOAT_EQ(added[1].y, 100.0f / 256.0f);
}

TEST_F(CurvesWidgetTest, EndPointsAreNeverDeletedAndKeepTheirOrder)
{
    box->SetSplinePoints(curve, {{0.1f, 0.1f}, {0.5f, 0.5f}, {0.9f, 0.9f}});
    // Right clicks: the ends stay, the middle point goes.
    QSignalSpy changed(box.get(), &CurvesWidget::ChangedByMouse);
    drag(atPoint(0.1f, 0.1f), {}, Qt::RightButton);
    drag(atPoint(0.9f, 0.9f), {}, Qt::RightButton);
    EXPECT_EQ(box->GetSplinePoints(curve).size(), 3u);
    EXPECT_EQ(changed.count(), 0);
    drag(atPoint(0.5f, 0.5f), {}, Qt::RightButton);
    EXPECT_EQ(box->GetSplinePoints(curve).size(), 2u);
    EXPECT_EQ(changed.count(), 1);

    // The first point dragged far right and out: it stays left of the last one.
    box->SetSplinePoints(curve, {{0.1f, 0.1f}, {0.5f, 0.5f}, {0.9f, 0.9f}});
    drag(atPoint(0.1f, 0.1f), {at(200, 30), at(300, -20)});
    Points p = box->GetSplinePoints(curve);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_LT(p[0].x, p[1].x);
    EXPECT_FLOAT_EQ(p[0].x, float(int(256 * 0.5f - 1)) / 256.0f);
    // The last point dragged far left: right of the middle one.
    drag(atPoint(0.9f, 0.9f), {at(10, 250), at(-30, 250)});
    p = box->GetSplinePoints(curve);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_GT(p[2].x, p[1].x);
    EXPECT_FLOAT_EQ(p[2].y, 250.0f / 256.0f);
}

// A single point left (here by deleting the other) is completed with the missing ends.
TEST_F(CurvesWidgetTest, SinglePointsAreCompleted)
{
    struct Completion
    {
        Points in;
        float deleteAt;
        Points out;
    };
    const Completion completions[] = {
        {{{0.5f, 0.7f}, {1, 1}}, 1.0f, {{0, 0}, {0.5f, 0.7f}, {1, 1}}},
        {{{0.2f, 0.3f}, {1.0f, 0.7f}}, 0.2f, {{0, 0}, {1.0f, 0.7f}}},
        {{{0.0f, 0.3f}, {0.6f, 0.9f}}, 0.6f, {{0.0f, 0.3f}, {1, 1}}},
    };
    for (const Completion& c : completions) {
        box->SetSplinePoints(curve, c.in);
        box->SetSplineValue(c.deleteAt, 1.5f);
        const Points got = box->GetSplinePoints(curve);
        ASSERT_EQ(got.size(), c.out.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.out[i].x) << i;
            EXPECT_FLOAT_EQ(got[i].y, c.out[i].y) << i;
        }
    }
    // An identity list empties the points: the diagonal again.
    box->SetSplinePoints(curve, {{0.2f, 0.1f}, {0.6f, 0.8f}});
    box->SetSplinePoints(curve, {{0.4f, 0.6f}});
    EXPECT_EQ(box->values(curve).back(), 255);
    EXPECT_EQ(box->GetSplinePoints(curve).size(), 2u);
    // Points from outside are used up to the first bad one.
    box->SetSplinePoints(curve, {{0, 0}, {0.5f, 0.3f}, {0.4f, 0.9f}, {1, 1}});
    EXPECT_EQ(box->GetSplinePoints(curve).size(), 2u);
    EXPECT_FLOAT_EQ(box->GetSplinePoints(curve).back().y, 0.3f);
}

TEST_F(CurvesWidgetTest, ShiftingEndsAndSettingValues)
{
    struct Shift
    {
        bool first;
        float to, accepted;
    };
    const Shift shifts[] = {{true, -0.2f, 0.0f},  {true, 0.9f, 0.49f}, {true, 0.3f, 0.3f},
                            {false, 0.1f, 0.51f}, {false, 1.4f, 1.0f}, {false, 0.8f, 0.8f}};
    for (const Shift& s : shifts) {
        box->SetSplinePoints(curve, {{0.2f, 0}, {0.5f, 0.5f}, {0.7f, 1}});
        QSignalSpy changed(box.get(), &CurvesWidget::ChangedByMouse);
        const float got = s.first ? box->ShiftFirstPoint(s.to) : box->ShiftLastPoint(s.to);
        EXPECT_NEAR(got, s.accepted, 1e-6) << s.to;
        const Points p = box->GetSplinePoints(curve);
        EXPECT_NEAR(s.first ? p.front().x : p.back().x, s.accepted, 1e-6);
        EXPECT_EQ(changed.count(), 1);
    }
    // No change, no signal.
    QSignalSpy quiet(box.get(), &CurvesWidget::ChangedByMouse);
    box->ShiftFirstPoint(0.2f);
    EXPECT_EQ(quiet.count(), 0);

    struct Value
    {
        float x, y;
        Points after;
        int emitted;
    };
    const Points three{{0, 0}, {0.5f, 0.5f}, {1, 1}};
    const Value values[] = {
        {0.5f + 0.5f / 256, 1.5f, {{0, 0}, {1, 1}}, 1},
        {0.3f, 1.5f, three, 0},
        {0.3f, -0.5f, three, 0},
        {0.5f, 0.5f + 0.5f / 256, three, 0},
        {0.5f, 0.8f, {{0, 0}, {0.5f, 0.8f}, {1, 1}}, 1},
        {0.25f, 0.4f, {{0, 0}, {0.25f, 0.4f}, {0.5f, 0.5f}, {1, 1}}, 1},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(std::to_string(v.x) + ", " + std::to_string(v.y));
        box->SetSplinePoints(curve, three);
        QSignalSpy changed(box.get(), &CurvesWidget::ChangedByMouse);
        box->SetSplineValue(v.x, v.y);
        EXPECT_EQ(changed.count(), v.emitted);
        const Points p = box->GetSplinePoints(curve);
        ASSERT_EQ(p.size(), v.after.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(p[i].y, v.after[i].y, 1e-6) << i;
    }
    box->SetSplinePoints(curve, three);
    EXPECT_FLOAT_EQ(box->GetSplineValue(0.5f), float(box->values(curve)[127]) / 256.0f);
}

TEST_F(CurvesWidgetTest, FreehandDrawingSmoothingAndModes)
{
    // Smoothing a curve from its points changes nothing and says nothing.
    QSignalSpy changed(box.get(), &CurvesWidget::ChangedByMouse);
    box->SetMode(curve, CurvesWidget::Freehand);
    EXPECT_EQ(changed.count(), 1);
    const std::vector<int> diagonal = box->values(curve);
    box->Smooth(curve);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box->values(curve), diagonal);

    // Drawing from (20, 200) to (60, 40): a straight line over those columns, announced at the
    // release (or by the quiet tick before it).
    hoverMove(box.get(), at(20, 200));
    QTest::mousePress(box.get(), Qt::LeftButton, Qt::NoModifier, at(20, 200));
    sendMouse(box.get(), QEvent::MouseMove, at(60, 40), Qt::NoButton, Qt::LeftButton);
    // A pause: one quiet tick after the drawing the curve is announced.
    ASSERT_TRUE(changed.wait(5000));
    const int afterTick = changed.count();
    QTest::mouseRelease(box.get(), Qt::LeftButton, Qt::NoModifier, at(60, 40));
    EXPECT_GE(changed.count(), afterTick);
    const std::vector<int>& v = box->values(curve);
    for (int k = 0; k <= 40; ++k)
        EXPECT_EQ(v[std::size_t(20 + k)], int(k / 40.0 * (40 - 200) + 200)) << k;
    EXPECT_EQ(v[100], diagonal[100]);

    // Smoothing hand-drawn values: the mean of seven neighbours (four at the ends).
    const std::vector<int> drawn = v;
    const int before = changed.count();
    box->Smooth(curve);
    EXPECT_EQ(changed.count(), before + 1);
    const double mean = (drawn[37] + drawn[38] + drawn[39] + drawn[40] + drawn[41] + drawn[42] + drawn[43]) / 7.0;
    EXPECT_EQ(box->values(curve)[40], int(mean + 0.5));
    EXPECT_EQ(box->values(curve)[0], int((drawn[0] + drawn[1] + drawn[2] + drawn[3]) / 4.0 + 0.5));

    // Back to a spline: at most eleven points, the ends kept, x increasing.
    box->SetMode(curve, CurvesWidget::Spline);
    const Points p = box->GetSplinePoints(curve);
    EXPECT_LE(p.size(), 11u);
    EXPECT_GE(p.size(), 3u);
    EXPECT_FLOAT_EQ(p.front().x, 0.0f);
    EXPECT_FLOAT_EQ(p.back().x, 1.0f);
    for (std::size_t i = 1; i < p.size(); ++i)
        EXPECT_GT(p[i].x, p[i - 1].x);

    // Samples in: read across the columns with interpolation, held inside the area.
    box->SetMode(curve, CurvesWidget::Freehand);
    box->SetCurvePoints(curve, {0.0f, 1.0f, -3.0f, std::nanf("")});
    const std::vector<int>& s = box->values(curve);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[85], 255);
    EXPECT_EQ(s[170], 0);
    EXPECT_EQ(s[255], 0);
}

// The picture: the grid, the diagonal in the curve's colour, the control points.
TEST_F(CurvesWidgetTest, PaintsTheCurveOverTheGrid)
{
    box->SetPointFigure(CurvesWidget::Square);
    box->SetSplinePoints(curve, {{0, 0}, {0.5f, 0.7f}, {1, 1}});
    const int other = box->AddCurve(QColor(230, 25, 0), false);
    box->SetSplinePoints(other, {{0, 0.2f}, {1, 0.8f}});
    const QImage image = box->grab().toImage();
    saveForReview(image, QStringLiteral("CurvesWidget"));
    const std::vector<int>& v = box->values(curve);
    for (int X : {10, 64, 200, 250}) {
        const QColor c = image.pixelColor(at(X, v[std::size_t(X)]));
        EXPECT_LT(c.lightness(), 60) << "column " << X;
    }
    // The other curve, at half opacity, is reddish; the grid is drawn at a quarter.
    const QColor red = image.pixelColor(at(30, box->values(other)[30]));
    EXPECT_GT(red.red(), red.green() + 40);
    const QColor grid = image.pixelColor(at(64, 20));
    EXPECT_LT(grid.lightness(), 250);
    EXPECT_GT(grid.lightness(), 120);
}

} // namespace
} // namespace Nurvo::Test
