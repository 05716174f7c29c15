// Scale and pivot into whole-pixel offsets, deferred requests and the image/viewport mappings,
// checked against hand-computed placements in an 800 x 600 widget.
#include "gpu/viewport/ViewTransform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nurvo::GPU;

namespace {
namespace ViewTransformTestFile {

struct FakeHost : ViewTransformHost
{
    SizeT<int> view{800, 600};
    SizeT<int> base;
    bool shown = true;
    std::vector<PointT<double>> moved;
    std::vector<double> zoomed;
    int baseImageSet = 0;
    int repaints = 0;

    SizeT<int> ViewSize() const override { return view; }
    bool IsShown() const override { return shown; }
    SizeT<int> BaseSize() const override { return base; }
    void PivotMoved(const PointT<double>& pivot) override { moved.push_back(pivot); }
    void Zoomed(double zoom) override { zoomed.push_back(zoom); }
    void BaseImageSet() override { ++baseImageSet; }
    void RepaintSoon() override { ++repaints; }
    void Clear()
    {
        moved.clear();
        zoomed.clear();
        baseImageSet = repaints = 0;
    }
};

// A transform showing a base image of `base` pixels, as a viewport has after the image arrived.
struct Shown
{
    FakeHost host;
    ViewTransform vt{host};
    explicit Shown(SizeT<int> base, SizeT<int> view = {800, 600})
    {
        host.base = base;
        host.view = view;
        vt.EmitBaseImage();
        host.Clear();
    }
};

TEST(ViewTransformTest, ScaleNormalisation)
{
    struct Case
    {
        double requested;
        bool snap;
        double normalised;
    };
    const Case cases[] = {
        {0.1235, true, 0.124},          {0.12349, true, 0.123},     {0.1234567, false, 0.123456},
        {0, true, 0.01},                {0.004, true, 0.01},        {100, true, 64},
        {1.001, false, 1.001},          {0.57, false, 0.57},        {-0.5, false, -0.5},
        // Beyond 2^31 millionths: no wrap to a negative count.
        {3000.1234567, false, 3000.123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << (c.snap ? " snapped" : ""));
        EXPECT_DOUBLE_EQ(ViewTransform::NormalizeScale(c.requested, c.snap), c.normalised);
    }
}

TEST(ViewTransformTest, AppliedScaleKeepsRequestButAvoidsZeroAndNearOne)
{
    struct Case
    {
        double requested;
        bool snap;
        double scale;
        double kept;
    };
    const double tiny = double(1e-6f);
    const Case cases[] = {
        {0.9999995, false, 1, 0.999999}, {1.0000009, false, 1, 1.0},  {0.999998, false, 0.999998, 0.999998},
        {0, false, tiny, 0},             {0, true, 0.01, 0.01},       {-2, false, tiny, -2},
        {4, true, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << (c.snap ? " snapped" : ""));
        Shown s({1000, 700});
        // From another scale: a request equal to the current scale only moves the pivot.
        s.vt.SetImagePivotScale({500, 350}, {2, 2}, false);
        s.host.Clear();
        s.vt.SetImagePivotScale({500, 350}, {c.requested, c.requested}, c.snap);
        EXPECT_EQ(s.vt.ImageScale().x, c.scale);
        EXPECT_EQ(s.vt.ImageScale().y, c.scale);
        EXPECT_DOUBLE_EQ(s.vt.RequestedScale().x, c.kept);
        ASSERT_EQ(s.host.zoomed.size(), 1u);
        EXPECT_EQ(s.host.zoomed[0], c.scale);
    }
}

TEST(ViewTransformTest, OffsetsCentreClampAndFollowSpecialPivot)
{
    struct Case
    {
        const char* what;
        SizeT<int> base, view;
        double scale;
        int special;
        PointT<double> pivot;
        PointT<double> offset;
        PointT<double> shownPivot;
    };
    const SizeT<int> v(800, 600);
    const Case cases[] = {
        {"inside, unclamped", {1000, 700}, v, 1, 0, {500, 350}, {100, 50}, {500, 350}},
        {"pivot past the right and bottom edges", {1000, 700}, v, 1, 0, {5000, 900}, {200, 100}, {600, 400}},
        {"pivot before the left and top edges", {1000, 700}, v, 1, 0, {-50, -50}, {0, 0}, {400, 300}},
        {"narrower image is centred", {400, 300}, v, 1, 0, {0, 0}, {-200, -150}, {200, 150}},
        {"special pivot 1 frees x", {400, 300}, v, 1, 1, {0, 0}, {-400, -150}, {0, 0}},
        {"special pivot -1 frees y", {400, 300}, v, 1, -1, {0, 0}, {-200, -300}, {0, 0}},
        {"offsets are whole pixels", {1000, 700}, v, 2, 0, {333.3, 250.2}, {267, 200}, {333.5, 250}},
        {"odd widget halves round away from zero", {1000, 700}, {801, 601}, 0.5, 0, {0, 0}, {-151, -126},
         {499, 349}},
        {"zoom 0.25", {1000, 700}, v, 0.25, 0, {10, 10}, {-275, -213}, {500, 348}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown s(c.base, c.view);
        s.vt.SetSpecialPivot(c.special);
        s.vt.SetImagePivotScale(c.pivot, {c.scale, c.scale}, false);
        s.vt.SetImagePivot(c.pivot, false);
        EXPECT_EQ(s.vt.Offset(), c.offset);
        EXPECT_NEAR(s.vt.Pivot().x, c.shownPivot.x, 1e-9);
        EXPECT_NEAR(s.vt.Pivot().y, c.shownPivot.y, 1e-9);
        EXPECT_EQ(s.vt.RequestedPivot(), s.vt.Pivot());
        // The image origin lands where the offset says, on a whole widget pixel.
        const PointT<double> origin = s.vt.Image2Viewport(PointT<double>(0, 0));
        EXPECT_EQ(origin, PointT<double>(-c.offset.x, -c.offset.y));
    }
}

TEST(ViewTransformTest, Mappings)
{
    // 400 x 300 at scale 2 fills the widget exactly: offset (0, 0).
    Shown s({400, 300});
    s.vt.SetImagePivotScale({200, 150}, {2, 2}, false);
    ASSERT_EQ(s.vt.Offset(), PointT<double>(0, 0));
    EXPECT_EQ(s.vt.Viewport2Image(PointT<int>(-1, -1)), PointT<int>(0, 0));
    EXPECT_EQ(s.vt.Viewport2Image(PointT<double>(-1, -1)), PointT<double>(-0.5, -0.5));
    EXPECT_EQ(s.vt.Viewport2Image(PointT<int>(3, 5)), PointT<int>(1, 2));
    EXPECT_EQ(s.vt.Image2Viewport(PointT<int>(1, 1), {0.25, -0.25}), PointT<int>(3, 2)); // 2.5 -> 3, 1.5 -> 2
    EXPECT_EQ(s.vt.Image2Viewport(PointT<int>(-1, -1), {-0.25, 0}), PointT<int>(-3, -2)); // -2.5 -> -3
    EXPECT_EQ(s.vt.Image2Viewport(SizeT<double>(3, 4)), SizeT<double>(6, 8));
    EXPECT_EQ(s.vt.VirtImageSize(), SizeT<double>(800, 600));

    const RectT<double> empty = s.vt.Image2Viewport(RectT<double>(10, 20, 10, 20));
    EXPECT_EQ(empty.x0, 20);
    EXPECT_EQ(empty.x1, 20 + 1e-5);
    EXPECT_EQ(empty.y1, 40 + 1e-5);
    EXPECT_FALSE(empty.isEmpty());
    EXPECT_EQ(s.vt.Image2Viewport(RectT<int>(1, 2, 3, 4), {0.3, 0}), RectT<int>(3, 4, 7, 8));
    EXPECT_EQ(s.vt.Viewport2Image(RectT<double>(0, 0, 800, 600), {10, 20}), RectT<double>(-10, -20, 390, 280));

    const tAffineTransform<double> m = s.vt.Image2ViewportTransform({5, 7});
    EXPECT_EQ(m.mapX(1, 1), 12);
    EXPECT_EQ(m.mapY(1, 1), 16);

    // After a pan the view rectangle shifts; clipping keeps it inside the image it is asked about.
    s.vt.SetImagePivotScale({200, 150}, {4, 4}, false);
    EXPECT_EQ(s.vt.Offset(), PointT<double>(400, 300));
    EXPECT_EQ(s.vt.ImageViewRect({}, {400, 300}, false), RectT<double>(100, 75, 300, 225));
    EXPECT_EQ(s.vt.ImageViewRect({150, 0}, {100, 100}, true), RectT<double>(0, 75, 100, 100));
    EXPECT_EQ(s.vt.ImageViewRect({}, {0, 0}, true).isEmpty(), true);
}

TEST(ViewTransformTest, FitUsesTheTighterAxis)
{
    struct Case
    {
        SizeT<int> base;
        bool snap;
        double scale;
        PointT<double> offset;
    };
    const Case cases[] = {
        {{1000, 700}, true, 0.8, {0, -20}},
        {{700, 1000}, false, 0.6, {-190, 0}},
        {{3, 7}, true, 64, {-304, -76}},
        {{3, 7}, false, 85.714285, {-271.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base.width << "x" << c.base.height << (c.snap ? " snapped" : ""));
        Shown s(c.base);
        s.vt.Fit2Viewport(c.snap);
        EXPECT_DOUBLE_EQ(s.vt.ImageZoom(), c.scale);
        EXPECT_NEAR(s.vt.Offset().x, c.offset.x, 0.5);
        EXPECT_NEAR(s.vt.Offset().y, c.offset.y, 0.5);
        EXPECT_EQ(s.vt.Offset().x, ViewTransform::Rounded(s.vt.Offset().x));
    }
    // Nothing to fit: no base image, or a widget without area.
    FakeHost host;
    ViewTransform vt(host);
    vt.Fit2Viewport(true);
    EXPECT_EQ(vt.ImageScale(), PointT<double>(1, 1));
    Shown zero({100, 100}, {0, 0});
    zero.vt.Fit2Viewport(true);
    EXPECT_EQ(zero.vt.ImageScale(), PointT<double>(1, 1));
}

TEST(ViewTransformTest, RepeatedPivotReportsOnce)
{
    Shown s({2000, 2000});
    s.vt.SetImagePivot({900, 900}, false);
    s.vt.SetImagePivot({900, 900}, false);
    s.vt.SetImagePivot({900, 900}, true);
    ASSERT_EQ(s.host.moved.size(), 1u);
    EXPECT_EQ(s.host.moved[0], PointT<double>(900, 900));
    EXPECT_EQ(s.host.repaints, 2); // the unchanged-only call ends before any repaint
    s.vt.SetImagePivot({1000, 900}, true);
    EXPECT_EQ(s.host.moved.size(), 2u);
}

TEST(ViewTransformTest, RequestsBeforeAndWhileHiddenApplyOnceShown)
{
    FakeHost host;
    ViewTransform vt(host);
    vt.SetDefferedImagePivotScale({250, 175}, {2, 2});
    EXPECT_TRUE(vt.HasDefferedTransform());

    host.shown = false;
    host.base = {1000, 700};
    vt.EmitBaseImage();
    EXPECT_EQ(vt.BaseImageState(), ViewTransform::BasePendingHidden);
    EXPECT_EQ(host.baseImageSet, 0);

    host.shown = true;
    vt.OnShow();
    EXPECT_EQ(vt.BaseImageState(), ViewTransform::BaseShown);
    EXPECT_EQ(host.baseImageSet, 1);
    EXPECT_EQ(vt.ImageScale(), PointT<double>(2, 2));
    EXPECT_EQ(vt.Offset(), PointT<double>(100, 50));
    EXPECT_EQ(host.moved.size(), 1u);
    EXPECT_FALSE(vt.HasDefferedTransform());
    vt.OnShow(); // a second show has nothing pending
    EXPECT_EQ(host.baseImageSet, 1);

    // The size applied at show is the one a later change is measured against.
    host.base = {500, 350};
    vt.EmitBaseImage();
    EXPECT_EQ(vt.RequestedPivot(), PointT<double>(200, 150));
    EXPECT_EQ(vt.Offset(), PointT<double>(0, 0)); // pivot (125, 87.5) at scale 2, clamped
}

TEST(ViewTransformTest, DirectRequestBeforeBaseImageIsKept)
{
    FakeHost host;
    ViewTransform vt(host);
    // Before any base image nothing is placed or reported, but the request is kept.
    vt.SetImagePivotScale({250, 175}, {2, 2}, false);
    EXPECT_EQ(vt.Offset(), PointT<double>(0, 0));
    EXPECT_TRUE(host.moved.empty() && host.zoomed.empty() && host.repaints == 0);
    host.base = {1000, 700};
    vt.EmitBaseImage();
    EXPECT_EQ(vt.Pivot(), PointT<double>(250, 175));
    EXPECT_EQ(vt.Offset(), PointT<double>(100, 50));
    EXPECT_EQ(host.baseImageSet, 1);
}

TEST(ViewTransformTest, BaseImageChanges)
{
    // 1000 x 800 at scale 2, then the image shrinks to 500 x 400: the same picture point stays central.
    Shown s({1000, 800});
    s.vt.SetImagePivotScale({600, 300}, {2, 2}, false);
    ASSERT_EQ(s.vt.Pivot(), PointT<double>(600, 300));
    s.host.base = {500, 400};
    s.vt.EmitBaseImage();
    EXPECT_EQ(s.vt.Pivot(), PointT<double>(300, 150));
    EXPECT_EQ(s.vt.Offset(), PointT<double>(200, 0));
    EXPECT_EQ(s.host.baseImageSet, 1);

    // A deferred pivot is meant for the next image as it is: no rescaling.
    s.vt.SetDefferedImagePivot({100, 100});
    s.host.base = {250, 200};
    s.vt.EmitBaseImage();
    EXPECT_EQ(s.vt.Pivot(), PointT<double>(125, 100)); // 500 x 400 on screen: centred

    // While hidden, an image that was shown before is left as it is: no pending state, no report.
    s.host.Clear();
    s.host.shown = false;
    s.host.base = {2000, 2000};
    s.vt.EmitBaseImage();
    EXPECT_EQ(s.vt.BaseImageState(), ViewTransform::BaseShown);
    s.host.shown = true;
    s.vt.OnShow();
    EXPECT_EQ(s.host.baseImageSet, 0);

    // The base image goes: the view returns to its neutral state and says so.
    s.host.Clear();
    s.host.base = {0, 0};
    s.vt.EmitBaseImage();
    EXPECT_EQ(s.vt.ImageScale(), PointT<double>(1, 1));
    EXPECT_EQ(s.vt.Offset(), PointT<double>(0, 0));
    EXPECT_EQ(s.vt.Pivot(), PointT<double>(0, 0));
    EXPECT_EQ(s.vt.BaseImageSize(), SizeT<int>(0, 0));
    EXPECT_EQ(s.host.baseImageSet, 1);
}

}  // namespace ViewTransformTestFile
} // namespace
