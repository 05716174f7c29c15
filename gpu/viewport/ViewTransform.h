#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"

namespace Nurvo::GPU {

using Nurvo::tAffineTransform;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

// What the view transform needs of the widget it places an image in, and how it reports back.
// The viewport implements it with its size, visibility, base image and Qt signals.
class ViewTransformHost
{
public:
    virtual SizeT<int> ViewSize() const = 0;
    virtual bool IsShown() const = 0;
    // Level-0 size of the base image, (0, 0) when there is none.
    virtual SizeT<int> BaseSize() const = 0;
    virtual void PivotMoved(const PointT<double>& pivot) = 0;
    virtual void Zoomed(double zoom) = 0;
    virtual void BaseImageSet() = 0;
    virtual void RepaintSoon() = 0;

protected:
    ~ViewTransformHost() = default;
};

// Scale and pivot of a viewport turned into a whole-pixel offset, and the mappings between image
// pixels (level 0 of the base image) and widget pixels: viewport = (image + base offset) x scale -
// offset. Requests made before a base image is shown are kept and applied when it is.
class ViewTransform
{
public:
    // Base-image states.
    enum : int { BaseNone = 0, BasePendingHidden = -1, BaseShown = 1 };

    // Doubles closer than this count as equal (the single-precision value nearest 1e-6).
    static constexpr double kEqual = double(1e-6f);
    static bool Equal(double a, double b);
    static bool Equal(const PointT<double>& a, const PointT<double>& b);
    // Half away from zero (truncate(v ± 0.5)), kept in doubles so that absurd values cannot overflow.
    static double Rounded(double v);
    // A scale component as a request keeps it: with `snap` clamped to the zoom limits and rounded
    // to thousandths, otherwise truncated to millionths.
    static double NormalizeScale(double scale, bool snap);

    explicit ViewTransform(ViewTransformHost& host);

    void SetImagePivot(const PointT<double>& pivot, bool onlyIfChanged);
    void SetImagePivotScale(const PointT<double>& pivot, const PointT<double>& scale, bool snapToZoomLimits);
    void Fit2Viewport(bool snapToZoomLimits);
    void FitRect2Viewport(const RectT<int>& rect, bool snapToZoomLimits);
    void RefreshImageTransform();

    void SetDefferedImageScale(const PointT<double>& scale);
    void SetDefferedImagePivot(const PointT<double>& pivot);
    void SetDefferedImagePivotScale(const PointT<double>& pivot, const PointT<double>& scale);
    bool HasDefferedTransform() const;

    // 0 clamps both axes; positive leaves x unclamped, negative leaves y unclamped.
    void SetSpecialPivot(int special) { m_specialPivot = special; }
    int SpecialPivot() const { return m_specialPivot; }

    // Re-derives the view after the base image changed (or appeared, or went).
    void EmitBaseImage();
    // The show event: a base image that came while hidden is applied now.
    void OnShow();
    int BaseImageState() const { return m_baseState; }

    const PointT<double>& ImageScale() const { return m_scale; }
    double ImageZoom() const { return m_scale.x; }
    const PointT<double>& Offset() const { return m_offset; }
    const PointT<double>& Pivot() const { return m_pivot; }
    const PointT<double>& RequestedPivot() const { return m_requestedPivot; }
    const PointT<double>& RequestedScale() const { return m_requestedScale; }
    SizeT<int> BaseImageSize() const;
    SizeT<double> VirtImageSize() const;

    // `baseOffset` is the source's base offset (zero for the main plane and for no source).
    SizeT<double> Image2Viewport(const SizeT<double>& size) const;
    PointT<double> Image2Viewport(const PointT<double>& p, const PointT<double>& baseOffset = {}) const;
    PointT<int> Image2Viewport(const PointT<int>& p, const PointT<double>& baseOffset = {}) const;
    RectT<double> Image2Viewport(const RectT<double>& r, const PointT<double>& baseOffset = {}) const;
    RectT<int> Image2Viewport(const RectT<int>& r, const PointT<double>& baseOffset = {}) const;
    tAffineTransform<double> Image2ViewportTransform(const PointT<double>& baseOffset = {}) const;
    PointT<double> Viewport2Image(const PointT<double>& v, const PointT<double>& baseOffset = {}) const;
    PointT<int> Viewport2Image(const PointT<int>& v, const PointT<double>& baseOffset = {}) const;
    RectT<double> Viewport2Image(const RectT<double>& r, const PointT<double>& baseOffset = {}) const;

    // The widget's area in image pixels; with `clipToImage` cut to (0, 0, imageSize).
    RectT<double> ImageViewRect(const PointT<double>& baseOffset, const SizeT<int>& imageSize,
                                bool clipToImage) const;
    // Cuts a non-empty rectangle to (0, 0, size); an empty one is returned as it is.
    static RectT<double> ClipToImage(const RectT<double>& r, const SizeT<int>& size);

private:
    void ApplyRequest();

    ViewTransformHost& m_host;
    PointT<double> m_scale{1, 1};
    PointT<double> m_offset;
    PointT<double> m_pivot;
    PointT<double> m_requestedPivot;
    PointT<double> m_requestedScale{1, 1};
    PointT<double> m_lastEmittedPivot{-1, -1};
    SizeT<int> m_knownBaseSize{kUnknown, kUnknown};
    int m_specialPivot = 0;
    int m_baseState = BaseNone;

    static constexpr int kUnknown = -666;
};

} // namespace Nurvo::GPU
