#pragma once

#include "cmm/profile/cProfile.h"
#include "gpu/decorations/LineStyle.h"
#include "gpu/gl/GPUWidget.h"
#include "gpu/gl/Texture2D.h"
#include "gpu/viewport/CursorMemory.h"
#include "gpu/viewport/RepaintScheduler.h"
#include "gpu/viewport/SourceList.h"
#include "gpu/viewport/ViewTransform.h"
#include "gpu/viewport/ViewportSchemes.h"
#include "gpu/viewport/ViewportTitle.h"

#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Nurvo::DataStorage {
class DataPyramid;
}

namespace Nurvo::GPU {

class ClipperItem;
class Decoration;

// The OpenGL widget that shows the document: image sources drawn with their effects over the
// transparency chessboard, decorations over them, kept smooth by redrawing only what changed.
// Sources are owned (one item per connected pyramid); decorations belong to their makers. The
// drawing toolbox (passes and primitives) is fixed-function OpenGL 1.x with two texture units.
// GUI thread only.
class FastViewport : public GPUWidget,
                     private RepaintHost,
                     private SourceListHost,
                     private ViewTransformHost
{
    Q_OBJECT

public:
    using Pyramid = DataStorage::DataPyramid;

    // One entry of a frame's draw list; lives until the next frame.
    struct sDrawItem
    {
        DrawItemGPU* item = nullptr;
        GPU::ClipperItem* clipper = nullptr;
        RectT<int> clipRect;
    };

    explicit FastViewport(QWidget* parent = nullptr);
    ~FastViewport() override;

    // Sources.
    void Connect(const Pyramid* pyramid, const PointT<double>& baseOffset, DataView::DrawEffect effect, float opacity,
                 eInsertMode mode = InsertAbove, const Pyramid* anchor = nullptr);
    void Disconnect(const Pyramid* pyramid);
    bool IsConnected(const Pyramid* pyramid) const;
    bool IsVisible(const Pyramid* pyramid) const;
    void SetVisible(const Pyramid* pyramid, bool visible, bool repaint);
    void SetDrawEffect(const Pyramid* pyramid, DataView::DrawEffect effect, bool repaint);
    void SetChannelsFilter(const Pyramid* pyramid, const DataStorage::ChannelSet& channels, bool repaint);
    void DisconnectAll();
    // The source items in paint order.
    const std::vector<std::unique_ptr<DrawItemWO>>& Sources() const { return m_sources.Items(); }

    // Decorations.
    void Connect(const Decoration* decoration, eInsertMode mode = InsertAbove, const Decoration* anchor = nullptr);
    void Disconnect(const Decoration* decoration);
    bool IsConnected(const Decoration* decoration) const;
    const std::vector<Decoration*>& Decorations() const { return m_decorations; }

    // Schemes.
    void SetBgrColor(const QColor& c);
    const QColor& BgrColor() const { return m_schemes.BgrColor(); }
    void GetSchemeAnts(DataView::SpecialScheme& s) const { s = m_schemes.Scheme(ViewportSchemes::SchemeAnts); }
    void SetSchemeAnts(const DataView::SpecialScheme& s) { SetScheme(ViewportSchemes::SchemeAnts, s); }
    void GetSchemeProtect(DataView::SpecialScheme& s) const { s = m_schemes.Scheme(ViewportSchemes::SchemeProtect); }
    void SetSchemeProtect(const DataView::SpecialScheme& s) { SetScheme(ViewportSchemes::SchemeProtect, s); }
    void GetSchemeTransparent(DataView::SpecialScheme& s) const
    {
        s = m_schemes.Scheme(ViewportSchemes::SchemeTransparent);
    }
    void SetSchemeTransparent(const DataView::SpecialScheme& s) { SetScheme(ViewportSchemes::SchemeTransparent, s); }
    void SetSchemeMaskColor(const QColor& c);
    const QColor& MaskColor() const { return m_schemes.MaskColor(); }

    // Title: a short text drawn over the image with a soft shadow, through a decoration of the
    // viewport's own that survives DisconnectAll.
    void SetTitle(const QString& text);
    const QString& Title() const { return m_title; }
    void GetTitleScheme(DataView::TitleScheme& s) const { s = m_titleScheme; }
    void SetTitleScheme(const DataView::TitleScheme& s);
    // Places the title by its scheme; also called on every resize.
    void AlignTitleDecoration();
    const Decoration* TitleDecoration() const { return m_titleDecoration.get(); }

    // Repaint and animation.
    bool IsValidGPU() const override { return GPUWidget::IsValidGPU(); }
    void SyncAnimationTicks() { m_scheduler.SyncAnimationTicks(); }
    void TestAndRunAnimations() { m_scheduler.TestAndRunAnimations(); }
    RepaintScheduler& Scheduler() { return m_scheduler; }
    // Monotonic milliseconds in place of the widget's own clock, so tests step the animation
    // by hand; an empty clock restores the widget's. Time is measured from the switch on.
    using AnimationClock = std::function<std::int64_t()>;
    void SetAnimationClock(AnimationClock clock);
    bool FullRepaintPending() const { return m_fullRepaint; }

    // Cursor.
    void SetCursor(const QCursor& c) { setCursor(c); }
    void SetBlankCursor() { setCursor(Qt::BlankCursor); }
    void RememberCursor() { m_cursor.Remember(); }
    void RestoreCursor() { m_cursor.Restore(); }

    // View transform, forwarded to the transform object; `pyramid` places a source's base offset.
    ViewTransform& View() { return m_view; }
    const ViewTransform& View() const { return m_view; }
    void SetImagePivot(const PointT<double>& pivot, bool onlyIfChanged) { m_view.SetImagePivot(pivot, onlyIfChanged); }
    void SetImagePivotScale(const PointT<double>& pivot, const PointT<double>& scale, bool snapToZoomLimits)
    {
        m_view.SetImagePivotScale(pivot, scale, snapToZoomLimits);
    }
    void Fit2Viewport(bool snapToZoomLimits) { m_view.Fit2Viewport(snapToZoomLimits); }
    void FitRect2Viewport(const RectT<int>& rect, bool snapToZoomLimits) { m_view.FitRect2Viewport(rect, snapToZoomLimits); }
    void SetSpecialPivot(int special) { m_view.SetSpecialPivot(special); }
    void SetDefferedImageScale(const PointT<double>& scale) { m_view.SetDefferedImageScale(scale); }
    void SetDefferedImagePivot(const PointT<double>& pivot) { m_view.SetDefferedImagePivot(pivot); }
    void SetDefferedImagePivotScale(const PointT<double>& pivot, const PointT<double>& scale)
    {
        m_view.SetDefferedImagePivotScale(pivot, scale);
    }
    bool HasDefferedTransform() const { return m_view.HasDefferedTransform(); }
    void RefreshImageTransform() { m_view.RefreshImageTransform(); }
    void EmitBaseImage() { m_view.EmitBaseImage(); }
    PointT<double> ImageScale() const { return m_view.ImageScale(); }
    double ImageZoom() const { return m_view.ImageZoom(); }
    SizeT<int> BaseImageSize() const { return m_view.BaseImageSize(); }
    SizeT<double> VirtImageSize() const { return m_view.VirtImageSize(); }
    SizeT<double> Image2Viewport(const SizeT<double>& s) const { return m_view.Image2Viewport(s); }
    PointT<double> Image2Viewport(const PointT<double>& p, const Pyramid* pyramid = nullptr) const
    {
        return m_view.Image2Viewport(p, OffsetOf(pyramid));
    }
    PointT<int> Image2Viewport(const PointT<int>& p, const Pyramid* pyramid = nullptr) const
    {
        return m_view.Image2Viewport(p, OffsetOf(pyramid));
    }
    RectT<double> Image2Viewport(const RectT<double>& r, const Pyramid* pyramid = nullptr) const
    {
        return m_view.Image2Viewport(r, OffsetOf(pyramid));
    }
    RectT<int> Image2Viewport(const RectT<int>& r, const Pyramid* pyramid = nullptr) const
    {
        return m_view.Image2Viewport(r, OffsetOf(pyramid));
    }
    tAffineTransform<double> Image2Viewport(const Pyramid* pyramid) const
    {
        return m_view.Image2ViewportTransform(OffsetOf(pyramid));
    }
    PointT<double> Viewport2Image(const PointT<double>& v, const Pyramid* pyramid = nullptr) const
    {
        return m_view.Viewport2Image(v, OffsetOf(pyramid));
    }
    PointT<int> Viewport2Image(const PointT<int>& v, const Pyramid* pyramid = nullptr) const
    {
        return m_view.Viewport2Image(v, OffsetOf(pyramid));
    }
    RectT<double> Viewport2Image(const RectT<double>& r, const Pyramid* pyramid = nullptr) const
    {
        return m_view.Viewport2Image(r, OffsetOf(pyramid));
    }
    // The widget's area in the pixels of `pyramid` (of the base image when null).
    RectT<double> ImageViewRect(const Pyramid* pyramid, bool clipToImage) const;
    // The bounds of every visible selection outline, in base-image pixels and cut to the base
    // image; empty without one (or before the outlines were traced by a frame).
    RectT<double> AntsBounds() const;

    // The profile of the screen the widget is on; converted sources are uploaded in it.
    const CMM::cProfile::ptr_t& MonitorProfile() const { return m_monitor; }

    // Capability test: false (and the reason kept in the record) when the card cannot run the
    // passes. `TestDrawCaps` judges a record that has been probed (`initialised` tells whether
    // the probe worked).
    bool DoTestDrawCaps() override;
    static bool TestDrawCaps(GPUCaps& caps, bool initialised);

    // GL hooks of the frame.
    void OnInitializeGPU(bool keep) override;
    void OnCleanupGPU(bool keep) override;
    void OnResizeGPU(int width, int height) override;
    void OnPaintGPU() override;

    // Depth-buffer clipper.
    void Draw_Clipper_Beg(bool clear, float depth);
    void Draw_Clipper_End();
    void Clipper_Stop();
    void Draw_Clipper(const tRegion<int>& region);

    // Image passes: begin (false: nothing to draw, no state changed), one call per tile, end.
    // `quad` is top-left, top-right, bottom-right, bottom-left; `origin` the screen point of the
    // source's first tile; `used` the part of the texture holding pixels.
    bool Draw_MainPlane_Beg();
    void Draw_MainPlane(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                        const cTexture2D& texture);
    void Draw_MainPlane_End();
    bool Draw_Overlay_Beg(float opacity, eTexFormat format);
    void Draw_Overlay(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                      const cTexture2D& texture);
    void Draw_Overlay_End();
    bool Draw_Protected_Beg(float opacity);
    void Draw_Protected(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                        const cTexture2D& texture);
    void Draw_Protected_End();
    bool Draw_Direct_Beg();
    void Draw_Direct(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                     const cTexture2D& texture);
    void Draw_Direct_End();
    bool Draw_Direct3Map_Beg();
    void Draw_Direct3Map(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                         const cTexture2D& texture);
    void Draw_Direct3Map_End();
    bool Draw_Mask_Beg(bool inverted);
    void Draw_Mask(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                   const cTexture2D& texture);
    void Draw_Mask_End();
    bool Draw_Contrast_Beg();
    void Draw_Contrast(const PointT<float>* quad, const PointT<float>& origin, const SizeT<int>& used,
                       const cTexture2D& texture);
    void Draw_Contrast_End();

    // Primitives for the frame, decorations, clippers and the selection outline.
    void Draw_LineOverlay(const PointT<float>* points, unsigned long count, bool strip, QColor colour,
                          DataView::LineStyle style, float width);
    void Draw_LineAnts(const PointT<float>* points, unsigned long count, bool strip, QColor colour);
    void Draw_LineContrast(const PointT<float>* points, unsigned long count, bool strip, DataView::LineStyle style,
                           float width);
    void Draw_RectOverlay(const PointT<float>* quad, QColor colour);
    void Draw_PieOverlay(const PointT<float>& centre, const PointT<float>* rim, unsigned long count, QColor colour);

    // The extension flags the passes consult; tests clear NV_blend_square to see the plain road.
    ExtensionFlags PassExtensions() const;

signals:
    void SetBaseImage();
    void ImageZoomed(double imageZoom);
    void ViewportMoved(const Nurvo::Detail::PointT<double>& imagePivot);
    void ViewportSized(const Nurvo::Detail::SizeT<int>& viewportSize);
    void EffectSchemeChanged(int effect);

public slots:
    void Repaint(int deferMS) { m_scheduler.Repaint(deferMS); }
    void Repaint() { Repaint(0); }
    void DecorationDestroyed(QObject* object);
    void SourceDestroyed(QObject* object);
    void SourceRecreated(int transaction);
    void SourceUpdated(int transaction);
    void SourceFullRepaint(int transaction);
    void MonitorProfileChanged(Nurvo::CMM::cProfile::ptr_t rNewProfile, Nurvo::CMM::cProfile::ptr_t rOldProfile);
    void DecorationUpdated(bool fullRepaint);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    class sPartialDrawMask;

    void SetScheme(ViewportSchemes::eScheme which, const DataView::SpecialScheme& s);
    void UpdateTitleDecoration();
    void SchemeChanged(int which);
    DrawItemWO* SenderItem() const;
    PointT<double> OffsetOf(const Pyramid* pyramid) const;
    void CheckScreens();
    void PreparePatterns();
    void ReleasePatterns();
    cTexture2D& Pattern(ViewportSchemes::eScheme which);

    void fillDrawItems(std::vector<sDrawItem>& list, DrawItemGPU* item, tRegion<int>& dirty, const RectT<int>& bounds);
    void paintDrawItems(std::vector<sDrawItem>& list, const tRegion<int>& dirty, GPU::ClipperItem*& current);

    // Pass helpers.
    void DrawTile(const PointT<float>* quad, const SizeT<int>& used, const cTexture2D& texture, bool twoUnits,
                  const PointT<float>& origin);
    void ResetUnit(int unit);
    void EndBlend();
    void DrawLines(const PointT<float>* points, unsigned long count, bool strip);

    // RepaintHost
    bool IsShown() const override { return isVisible(); }
    bool AppWindowActive() const override;
    bool PointerInside() const override;
    void RequestUpdate() override { Invalidate(); }
    std::int64_t NowMS() const override { return m_animationClock ? m_animationClock() : m_clock.elapsed(); }
    int StartTimer(int periodMS) override { return startTimer(periodMS); }
    void StopTimer(int timerId) override { killTimer(timerId); }
    void Throttle() override;

    // SourceListHost
    std::unique_ptr<DrawItemWO> MakeItem(const QObject* object, const PointT<double>& baseOffset,
                                         DataView::DrawEffect effect, float opacity) override;
    void FollowSource(const QObject* object) override;
    void UnfollowSource(const QObject* object) override;
    void CleanupItem(DrawItemWO& item) override;
    void BaseImageChanged() override { m_view.EmitBaseImage(); }
    void SetFullRepaint() override { m_fullRepaint = true; }
    void RepaintSoon() override { Repaint(1); }

    // ViewTransformHost
    SizeT<int> ViewSize() const override { return {width(), height()}; }
    SizeT<int> BaseSize() const override;
    void PivotMoved(const PointT<double>& pivot) override { emit ViewportMoved(pivot); }
    void Zoomed(double zoom) override { emit ImageZoomed(zoom); }
    void BaseImageSet() override { emit SetBaseImage(); }

    QElapsedTimer m_clock;
    AnimationClock m_animationClock;
    RepaintScheduler m_scheduler;
    SourceList m_sources;
    std::vector<Decoration*> m_decorations;
    std::vector<sDrawItem> m_sourceDraw;
    std::vector<sDrawItem> m_decorationDraw;
    ViewTransform m_view;
    ViewportSchemes m_schemes;
    cTexture2D m_patterns[ViewportSchemes::kPatterns];
    CursorMemory m_cursor;
    CMM::cProfile::ptr_t m_monitor;
    bool m_fullRepaint = true;
    float m_clipDepth = 0;
    // The mode a two-unit mask pass runs in (mask colour alpha below 1e-5).
    bool m_maskOnPattern = false;
    int m_screenLeft = 0;
    int m_screenTop = 0;
    int m_screenCount = 0;
    QString m_title;
    DataView::TitleScheme m_titleScheme;
    std::unique_ptr<Decoration> m_titleDecoration;
};

} // namespace Nurvo::GPU
