#pragma once

#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "dataview/tools/AbstractTool.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/ClipperItem.h"
#include "PrintLayout.h"

#include <QObject>

#include <array>
#include <vector>

namespace Nurvo::DataView {

// The image-window tool of the print panel: it lays the print preview over the white sheet
// the panel shows (every copy in page mode, every sheet's share of the image in poster mode,
// with background, frames, cut marks and sheet labels) and lets the user move and scale the
// block of copies, drag the printable area's edges and move or drop ruler guides.
//
// It keeps its own copy of the layout, follows the mouse with it, and reports every change
// through its signals; the panel turns them into parameter changes and hands the new layout
// back. Preview pixels are inches times the x value of the preview resolution, from the
// sheet's top-left corner, and are the image coordinates of the window's viewports.
class PrintPlacementTool : public QObject, public AbstractTool
{
    Q_OBJECT

public:
    using DPoint = Nurvo::Detail::PointT<double>;
    using IRect = Nurvo::Detail::RectT<int>;
    using ISize = Nurvo::Detail::SizeT<int>;

    enum eDragMode : int {
        dragNone = 0,
        dragMove = 1,
        dragScale = 2,
        dragPage = 3,
        dragGuide = 4,
        edgeLeft = 0x10,
        edgeRight = 0x20,
        edgeTop = 0x40,
        edgeBottom = 0x80,
    };

    // One copy's or one sheet's overlays on one viewport.
    class DecorationSetItem : public RefCounted<SingleThreadedLocks>
    {
    public:
        ~DecorationSetItem() override;
        void Init(const DataStorage::DataPyramid& pyramid);

        GPU::Decoration imageDecoration; // 1 background, 2 the image, 3-6 the frame's sides
        GPU::ClipperItem clipper;        // the sheet's image-carrying area (poster mode)
        GPU::Decoration labelDecoration; // 1 the sheet label, 2 the cut marks
    };

    // The overlays of one viewport; it only grows, items beyond the mode's count are
    // disconnected.
    struct DecorationSet
    {
        GPU::ClipperItem clipper; // the printable area, clipping the copies of page mode
        std::vector<SmartPtr<DecorationSetItem>> items; // go before the clipper they may use
        ~DecorationSet();
    };

    PrintPlacementTool();
    ~PrintPlacementTool() override;

    void SetParams(const tPrintParams& params, bool redraw, bool resize);
    void SetMode(tPrintParams::moveMode mode);
    void SetPrintMode(tPrintParams::printMode mode);
    void SetData(const DataStorage::DataPyramid& pyramid);
    void SetImageDpi(const DPoint& dpi) { imageDpi = dpi; }
    void SetPreviewDpi(const DPoint& dpi) { previewDpi = dpi; }
    void Redraw(bool mainView, bool navigatorView, bool reloadImage);

    const tPrintParams& Params() const { return params; }
    const Nurvo::Detail::RectT<double>& GridRect() const { return gridRect; }
    int DragMode() const { return dragMode; }
    const DecorationSet& MainSet() const { return mainSet; }
    const DecorationSet& NavigatorSet() const { return navigatorSet; }
    const std::array<GPU::Decoration, 8>& Handles() const { return handles; }

    void OnConnectImageWindow(ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnConnectNavigator(Navigator* navigator) override;
    void OnDisconnectNavigator() override;
    SplitIndexes ServedViewports() const override;
    void UpdateCursor(eCursorUpdateMode mode) override;
    void OnImageZoom(double zoom) override;
    void OnViewportMove(const PointT<double>& pivot) override;
    void OnViewportSize(const SizeT<int>& size) override;
    void OnNavigatorSize(const SizeT<int>& size) override;
    void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                      Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                        QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                        unsigned long time, const TabletInfo* tablet) override;
    void OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                     bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
    void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                      unsigned long time) override;
    SnapModes GetSnapMode() const override;

    // The hit test at a viewport point; also sets the viewport's cursor.
    int CheckMode(const PointT<int>& point);

signals:
    void UserMove(Nurvo::Detail::PointT<double> offset);
    void ScaleChanged(double scale);
    void PageChanged(Nurvo::Detail::RectT<int> pageRect);

private:
    int ItemCount() const;
    void ResizeDecorationsVector(GPU::FastViewport* viewport, DecorationSet& set);
    void ConnectDecorationSet(GPU::FastViewport* viewport, DecorationSet& set);
    void DisconnectDecorationSet(GPU::FastViewport* viewport, DecorationSet& set);
    void ClipItems(DecorationSet& set);
    void UpdateDecorationsVector(GPU::FastViewport* viewport, DecorationSet& set);
    void UpdateImagePreview(GPU::FastViewport* viewport, DecorationSet& set, const DPoint& offset,
                            const Nurvo::Detail::SizeT<double>& size, double scale, bool reloadImage);
    void SetHandlesConnected(bool on);
    void ApplyMode(const PointT<int>& point, QFlags<Qt::KeyboardModifier> modifiers);
    Nurvo::Detail::RectT<double> MouseScaleRect(const DPoint& p, bool keepAspect, bool snap);
    DPoint ScaleWithAspect(const Nurvo::Detail::RectT<double>& r, const DPoint& d, double a, double b, bool keepAspect,
                           bool byHeight) const;
    DPoint ToPreview(const PointT<int>& point) const;

    tPrintParams params;
    Nurvo::Detail::RectT<double> gridRect;
    bool pressed = false;
    DPoint pressPoint;
    PointT<int> lastMousePoint;
    Nurvo::Detail::RectT<double> startRect;
    int dragMode = dragNone;
    int guideIndex = 0;
    int guideOrientation = 0;
    DataStorage::DataPyramid image;
    DPoint imageDpi{72, 72};
    DPoint previewDpi{72, 72};
    std::array<GPU::Decoration, 8> handles;
    DecorationSet mainSet;
    DecorationSet navigatorSet;
};

// Items 1 (background, poster mode) and 3-6 (the frame ring) of a copy's image decoration, in
// image pixels at pixelsPerInch.
void UpdateFrameForDecoration(GPU::Decoration& decoration, const tPrintParams& params, double pixelsPerInch,
                              const Nurvo::Detail::SizeT<int>& imageSize);

} // namespace Nurvo::DataView
