/*
 * Turns a requested pivot and scale into a whole-pixel offset and maps points, sizes and
 * rectangles between image and widget. SetImagePivotScale settles the scale and hands over to
 * SetImagePivot, which derives the offset from the host's sizes and then the pivot that is really
 * shown. The deferred setters only store a request; EmitBaseImage and OnShow lead to ApplyRequest,
 * which carries it out once an image can be shown. The scale has to be set before the offset,
 * because the offset is measured in scaled pixels. The mappings read the applied scale and offset,
 * not a waiting request.
 */
#include "gpu/viewport/ViewTransform.h"

#include "services/ImageScale.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Nurvo::GPU {

namespace {

constexpr double kMinScale = ViewTransform::kEqual;
// Scales this close to 1 become exactly 1, so that zoom 1 maps pixels one to one.
constexpr double kOneLow = double(0.999999f);
constexpr double kOneHigh = 1.000001;
// Keeps a mapped rectangle from collapsing to nothing.
constexpr double kMinExtent = 1e-5;

// The lower bound keeps an applied scale above zero, which the divisions in AxisCentre and
// Viewport2Image depend on. A request of 0 becomes kMinScale, and 0.9999995 becomes exactly 1.
double AdjustScale(double c)
{
    if (!(c >= kMinScale)) // also catches NaN
        return kMinScale;
    if (c >= kOneLow && c <= kOneHigh)
        return 1;
    return c;
}

// Converting a NaN or an out-of-range double to int is undefined in C++, so NaN becomes 0 and the
// rest, infinities included, is clamped first.
int ToInt(double v)
{
    if (!(v == v))
        return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// One axis of the offset: the scaled-image coordinate at the widget's left (top) edge. A clamped
// axis centres an image that fits and keeps a larger one covering the widget.
double AxisOffset(double pivot, double scale, int imageSize, int viewSize, bool clamp)
{
    const double scaled = imageSize * scale;
    // With no base image the size is 0, and so is the offset.
    if (std::fabs(scaled) <= ViewTransform::kEqual)
        return 0;
    const double half = viewSize / 2.0;
    // Puts the pivot in the middle of the widget.
    double t = pivot * scale - half;
    // For a 400 pixel widget, a scaled image of 100 gives 50 - 200 = -150, so it starts at widget
    // pixel 150. A scaled image of 1000 limits the offset to 0 to 600.
    if (clamp) {
        if (scaled <= viewSize)
            t = scaled / 2 - half;
        else
            t = std::clamp(t, 0.0, scaled - viewSize);
    }
    return ViewTransform::Rounded(t);
}

// Centre of the image span a widget axis shows.
double AxisCentre(double offset, double scale, int viewSize)
{
    const double a = offset / scale;
    double b = (viewSize + offset) / scale;
    // A widget side of 0 makes both ends equal.
    if (a == b)
        b = a + kMinExtent;
    return (a + b) / 2;
}

// Touches only edges that are exactly equal; a very thin rectangle passes unchanged.
template <class T>
RectT<T> KeepExtent(RectT<T> r)
{
    if (r.x0 == r.x1)
        r.x1 += kMinExtent;
    if (r.y0 == r.y1)
        r.y1 += kMinExtent;
    return r;
}

} // namespace

// The tolerance is absolute, not relative to the values, and NaN equals nothing.
bool ViewTransform::Equal(double a, double b)
{
    return std::fabs(a - b) <= kEqual;
}

bool ViewTransform::Equal(const PointT<double>& a, const PointT<double>& b)
{
    return Equal(a.x, b.x) && Equal(a.y, b.y);
}

double ViewTransform::Rounded(double v)
{
    // 2.5 gives 3 and -2.5 gives -3.
    return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5);
}

double ViewTransform::NormalizeScale(double scale, bool snap)
{
    if (snap) {
        const double lowest = Nurvo::ImageScale().MaxZoomOut();
        const double highest = Nurvo::ImageScale().MaxZoomIn();
        if (scale < lowest)
            return lowest;
        if (scale > highest)
            return highest;
        // 0.33349 becomes 0.333. The limits above are returned as they are, without this rounding.
        return Rounded(scale * 1000) / 1000;
    }
    // Truncated in doubles rather than a 32-bit count, so scales of 2147.483648 and more keep
    // their millionths instead of wrapping. A product within rounding noise of a whole count is
    // that count: 1.001 x 1e6 comes out as 1000999.9999999999 and must not drop to 1.000999.
    const double millionths = scale * 1000000;
    const double nearest = Rounded(millionths);
    // 0.12345678 makes 123456.78 millionths and is cut to 0.123456.
    return (std::fabs(millionths - nearest) <= 1e-6 ? nearest : std::trunc(millionths)) / 1000000;
}

ViewTransform::ViewTransform(ViewTransformHost& host) : m_host(host) {}

void ViewTransform::SetImagePivot(const PointT<double>& pivot, bool onlyIfChanged)
{
    const SizeT<int> view = m_host.ViewSize();
    const SizeT<int> base = BaseImageSize();
    const PointT<double> offset(AxisOffset(pivot.x, m_scale.x, base.width, view.width, m_specialPivot <= 0),
                                AxisOffset(pivot.y, m_scale.y, base.height, view.height, m_specialPivot >= 0));
    // Returning here leaves the shown and the requested pivot as they were.
    if (onlyIfChanged && Equal(offset, m_offset))
        return;
    m_offset = offset;
    // Without a base image there is no visible part to centre on: the pivot is kept as asked, so
    // that a request made before the image arrives is applied to it.
    if (m_specialPivot != 0 || base.isEmpty())
        m_pivot = pivot;
    else
        m_pivot = PointT<double>(AxisCentre(m_offset.x, m_scale.x, view.width),
                                 AxisCentre(m_offset.y, m_scale.y, view.height));
    // The request is replaced by what clamping allowed, so it no longer counts as deferred. With
    // an image 1000 wide, a widget 400 wide and scale 1, asking for pivot 0 gives offset 0 and
    // stores pivot 200.
    m_requestedPivot = m_pivot;
    // Until a base image is shown, the values are stored without telling the host.
    if (m_baseState < BaseShown)
        return;
    // Compared with the last reported pivot, so an offset change that leaves the pivot in place
    // asks only for a repaint.
    if (!Equal(m_pivot, m_lastEmittedPivot)) {
        m_lastEmittedPivot = m_pivot;
        m_host.PivotMoved(m_pivot);
    }
    m_host.RepaintSoon();
}

void ViewTransform::SetImagePivotScale(const PointT<double>& pivot, const PointT<double>& scale, bool snap)
{
    // An unchanged scale is treated as a pure pivot move, without a Zoomed call.
    if (Equal(scale, m_scale)) {
        SetImagePivot(pivot, true);
        return;
    }
    m_requestedScale = PointT<double>(NormalizeScale(scale.x, snap), NormalizeScale(scale.y, snap));
    m_scale = PointT<double>(AdjustScale(m_requestedScale.x), AdjustScale(m_requestedScale.y));
    // Not limited to a changed offset: the same offset at a new scale shows another part of the
    // image, so the pivot must be derived again.
    SetImagePivot(pivot, false);
    if (m_baseState >= BaseShown) {
        m_host.Zoomed(m_scale.x);
        m_host.RepaintSoon();
    }
}

// The tighter side decides: a 200 x 100 rectangle in a 400 x 400 widget gets min(4, 2) = 2.
void ViewTransform::FitRect2Viewport(const RectT<int>& rect, bool snap)
{
    const SizeT<int> view = m_host.ViewSize();
    if ((view.width == 0 && view.height == 0) || (rect.width() == 0 && rect.height() == 0))
        return;
    // A zero side divides to infinity and leaves the other side to decide.
    const double s = NormalizeScale(std::min(double(view.height) / rect.height(), double(view.width) / rect.width()),
                                    snap);
    // Widened to double before adding, so large int coordinates cannot overflow.
    const PointT<double> centre((double(rect.x0) + rect.x1) / 2, (double(rect.y0) + rect.y1) / 2);
    // The scale is already normalized, so the limits are not applied twice.
    SetImagePivotScale(centre, PointT<double>(s, s), false);
}

// Without a base image the rectangle is 0 x 0 and the view stays as it is.
void ViewTransform::Fit2Viewport(bool snap)
{
    FitRect2Viewport(RectT<int>(BaseImageSize()), snap);
}

// Applies the stored request by the lightest route: the pivot alone when the scale already
// matches.
void ViewTransform::RefreshImageTransform()
{
    if (Equal(m_scale, m_requestedScale))
        SetImagePivot(m_requestedPivot, true);
    else
        SetImagePivotScale(m_requestedPivot, m_requestedScale, false);
}

// Stored as given; normalizing waits until SetImagePivotScale applies it.
void ViewTransform::SetDefferedImageScale(const PointT<double>& scale)
{
    m_requestedScale = scale;
}

void ViewTransform::SetDefferedImagePivot(const PointT<double>& pivot)
{
    m_requestedPivot = pivot;
    // Forgetting the old size stops ApplyRequest from rescaling this pivot, which is then used as
    // given for the next image.
    m_knownBaseSize = SizeT<int>(kUnknown, kUnknown);
}

void ViewTransform::SetDefferedImagePivotScale(const PointT<double>& pivot, const PointT<double>& scale)
{
    SetDefferedImagePivot(pivot);
    SetDefferedImageScale(scale);
}

bool ViewTransform::HasDefferedTransform() const
{
    return !(Equal(m_scale, m_requestedScale) && Equal(m_pivot, m_requestedPivot));
}

void ViewTransform::ApplyRequest()
{
    const SizeT<int> base = BaseImageSize();
    // Only the applied view is reset. The requested pivot and scale survive for the next image,
    // and the reset of the reported pivot lets that image's pivot be reported again.
    if (base.isEmpty()) {
        m_scale = PointT<double>(1, 1);
        m_offset = PointT<double>();
        m_pivot = PointT<double>();
        m_lastEmittedPivot = PointT<double>(-1, -1);
        m_host.BaseImageSet();
        return;
    }
    // Set before the refresh, since the setters notify the host only in this state.
    m_baseState = BaseShown;
    const SizeT<int> unknown(kUnknown, kUnknown);
    // A base image that changed size keeps showing the same part of the picture.
    if (base != m_knownBaseSize && m_knownBaseSize != unknown && !m_knownBaseSize.isEmpty()) {
        // If the width goes from 1000 to 500, a requested pivot of 400 becomes 200. The scale is
        // left alone.
        m_requestedPivot.x *= double(base.width) / m_knownBaseSize.width;
        m_requestedPivot.y *= double(base.height) / m_knownBaseSize.height;
    }
    m_knownBaseSize = base;
    RefreshImageTransform();
    // Comes last, so the host finds the new scale, offset and pivot in place.
    m_host.BaseImageSet();
}

void ViewTransform::EmitBaseImage()
{
    // An image that arrives while the widget is hidden waits for OnShow; the loss of the image is
    // handled at once, even when hidden.
    if (!BaseImageSize().isEmpty() && !m_host.IsShown()) {
        if (m_baseState == BaseNone)
            m_baseState = BasePendingHidden;
        return;
    }
    ApplyRequest();
}

void ViewTransform::OnShow()
{
    if (m_baseState != BasePendingHidden)
        return;
    m_baseState = BaseShown;
    ApplyRequest();
}

SizeT<int> ViewTransform::BaseImageSize() const
{
    const SizeT<int> base = m_host.BaseSize();
    // Any empty size is reported as 0 x 0, so callers see a single form of "no image".
    return base.isEmpty() ? SizeT<int>() : base;
}

SizeT<double> ViewTransform::VirtImageSize() const
{
    const SizeT<int> base = BaseImageSize();
    return {base.width * m_scale.x, base.height * m_scale.y};
}

// A size has no position, so only the scale applies and neither offset is used.
SizeT<double> ViewTransform::Image2Viewport(const SizeT<double>& size) const
{
    return {size.width * m_scale.x, size.height * m_scale.y};
}

PointT<double> ViewTransform::Image2Viewport(const PointT<double>& p, const PointT<double>& baseOffset) const
{
    return {(p.x + baseOffset.x) * m_scale.x - m_offset.x, (p.y + baseOffset.y) * m_scale.y - m_offset.y};
}

PointT<int> ViewTransform::Image2Viewport(const PointT<int>& p, const PointT<double>& baseOffset) const
{
    const PointT<double> v = Image2Viewport(PointT<double>(p.x, p.y), baseOffset);
    return {ToInt(Rounded(v.x)), ToInt(Rounded(v.y))};
}

RectT<double> ViewTransform::Image2Viewport(const RectT<double>& r, const PointT<double>& baseOffset) const
{
    const PointT<double> a = Image2Viewport(PointT<double>(r.x0, r.y0), baseOffset);
    const PointT<double> b = Image2Viewport(PointT<double>(r.x1, r.y1), baseOffset);
    return KeepExtent(RectT<double>(a.x, a.y, b.x, b.y));
}

// Each edge is rounded on its own, so rectangles sharing an edge still share it afterwards. A thin
// one can lose its extent: edges 0 and 0.25 both become 0.
RectT<int> ViewTransform::Image2Viewport(const RectT<int>& r, const PointT<double>& baseOffset) const
{
    const RectT<double> d = Image2Viewport(RectT<double>(r.x0, r.y0, r.x1, r.y1), baseOffset);
    return {ToInt(Rounded(d.x0)), ToInt(Rounded(d.y0)), ToInt(Rounded(d.x1)), ToInt(Rounded(d.y1))};
}

tAffineTransform<double> ViewTransform::Image2ViewportTransform(const PointT<double>& baseOffset) const
{
    // The mapped image origin is the translation: base offset 10, scale 2 and offset 5 give 15.
    const PointT<double> t = Image2Viewport(PointT<double>(), baseOffset);
    return {m_scale.x, 0, 0, m_scale.y, t.x, t.y};
}

PointT<double> ViewTransform::Viewport2Image(const PointT<double>& v, const PointT<double>& baseOffset) const
{
    return {(v.x + m_offset.x) / m_scale.x - baseOffset.x, (v.y + m_offset.y) / m_scale.y - baseOffset.y};
}

// Truncates where the opposite mapping rounds, so a widget pixel finds the image pixel it lies in:
// at scale 4 and offset 0, 7 gives 1.75 and thus 1. Truncation goes toward zero, so -0.5 gives 0.
PointT<int> ViewTransform::Viewport2Image(const PointT<int>& v, const PointT<double>& baseOffset) const
{
    const PointT<double> p = Viewport2Image(PointT<double>(v.x, v.y), baseOffset);
    return {ToInt(std::trunc(p.x)), ToInt(std::trunc(p.y))};
}

RectT<double> ViewTransform::Viewport2Image(const RectT<double>& r, const PointT<double>& baseOffset) const
{
    const PointT<double> a = Viewport2Image(PointT<double>(r.x0, r.y0), baseOffset);
    const PointT<double> b = Viewport2Image(PointT<double>(r.x1, r.y1), baseOffset);
    return KeepExtent(RectT<double>(a.x, a.y, b.x, b.y));
}

RectT<double> ViewTransform::ImageViewRect(const PointT<double>& baseOffset, const SizeT<int>& imageSize,
                                           bool clipToImage) const
{
    const SizeT<int> view = m_host.ViewSize();
    // Can reach beyond the image when it is smaller than the widget: offset -150 at scale 1 starts
    // the area at -150.
    const RectT<double> r = Viewport2Image(RectT<double>(0, 0, view.width, view.height), baseOffset);
    return clipToImage ? ClipToImage(r, imageSize) : r;
}

RectT<double> ViewTransform::ClipToImage(const RectT<double>& r, const SizeT<int>& size)
{
    if (r.isEmpty())
        return r;
    // A span of -150 to 250 against a width of 100 is cut to 0 to 100.
    return {std::max(r.x0, 0.0), std::max(r.y0, 0.0), std::min(r.x1, double(size.width)),
            std::min(r.y1, double(size.height))};
}

} // namespace Nurvo::GPU
