/*
 * Shows a print page or poster as overlay decorations in the image window and the navigator, and
 * turns mouse drags into new print settings. Redraw is the hub: it gets the block of copies from
 * GetPrintBlock in inches, and UpdateImagePreview turns that into transforms, clip areas, frames
 * and labels for one viewport. Lengths go from inches to preview pixels by previewDpi, then to
 * viewport pixels through ViewMap. A press picks the drag operation in CheckMode, and ApplyMode
 * then works from the state saved at the press. Decorations belong to the tool, so they are
 * disconnected while the viewports can still be reached.
 */
#include "PrintPlacementTool.h"

#include "base/tRegion.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageConversion.h"
#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/navigator/Navigator.h"
#include "gpu/viewport/FastViewport.h"

#include <QCursor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace Nurvo::DataView {

using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using Nurvo::Detail::tRegion;
using DRect = Nurvo::Detail::RectT<double>;

namespace {

GPU::Decoration::ePriority priority(int p)
{
    return GPU::Decoration::ePriority(p);
}

// The alpha value takes part in the comparison, so a half transparent white counts as a colour and
// not as white.
bool isWhite(const QColor& c)
{
    return c.rgba() == qRgba(255, 255, 255, 255);
}

// Preview pixels to viewport pixels as one affine map (the viewport's view is a scale and a shift).
struct ViewMap
{
    double sx = 1, sy = 1, dx = 0, dy = 0;

    // Two probe points are enough because the view has no rotation. If (0, 0) lands on (10, 20)
    // and (1, 1) on (12, 22), the scale is 2 and the shift (10, 20), so (5, 5) maps to (20, 30).
    // The values are a snapshot: after a zoom or a scroll a new map has to be built.
    explicit ViewMap(const GPU::FastViewport& viewport)
    {
        const PointT<double> o = viewport.Image2Viewport(PointT<double>(0, 0));
        const PointT<double> u = viewport.Image2Viewport(PointT<double>(1, 1));
        sx = u.x - o.x;
        sy = u.y - o.y;
        dx = o.x;
        dy = o.y;
    }
    PointT<double> map(const PointT<double>& p) const { return {p.x * sx + dx, p.y * sy + dy}; }
    DRect map(const DRect& r) const { return {r.x0 * sx + dx, r.y0 * sy + dy, r.x1 * sx + dx, r.y1 * sy + dy}; }
    // Image pixels at origin (preview pixels), zoom z, on to the viewport.
    tAffineTransform<double> transform(const PointT<double>& origin, const PointT<double>& z) const
    {
        // An image pixel u across ends up at (origin.x + u * z.x) * sx + dx. Folding both steps
        // into one matrix lets the decoration keep its contents in image pixels whatever the zoom.
        return {z.x * sx, 0, 0, z.y * sy, origin.x * sx + dx, origin.y * sy + dy};
    }
};

// One factor serves both axes. Callers here pass previewDpi.x to go from inches to preview pixels,
// and its reciprocal to come back.
DRect scaled(const DRect& r, double k)
{
    return {r.x0 * k, r.y0 * k, r.x1 * k, r.y1 * k};
}

// Converts device pixels as well: with previewDpi.x / resolution as the factor, an edge at 2100 on
// a 100 dpi device and a 50 dpi preview becomes 1050. The result stays fractional, nothing is
// rounded here.
DRect scaled(const RectT<int>& r, double k)
{
    return {r.x0 * k, r.y0 * k, r.x1 * k, r.y1 * k};
}

void setClipperArea(GPU::ClipperItem& clipper, const DRect& r)
{
    // Areas are inclusive: the viewport adds one to the far edges.
    clipper.BeginConstruct(true);
    clipper.SetArea(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
    clipper.EndConstruct();
}

// Accepts a null viewport and an existing connection, so callers may run it over a whole set again
// without tracking what is already connected.
void connectIfNot(GPU::FastViewport* viewport, const GPU::Decoration& d)
{
    if (viewport && !viewport->IsConnected(&d))
        viewport->Connect(&d, GPU::InsertAbove);
}

void disconnectIfConnected(GPU::FastViewport* viewport, const GPU::Decoration& d)
{
    if (viewport && viewport->IsConnected(&d))
        viewport->Disconnect(&d);
}

} // namespace

// In poster mode the image decoration points at this item's own clipper, so the link is cut before
// the members are destroyed.
PrintPlacementTool::DecorationSetItem::~DecorationSetItem()
{
    labelDecoration.SetClipperItem(nullptr);
    imageDecoration.SetClipperItem(nullptr);
}

// Creates each primitive once, under the ids that later updates address: in the image decoration 1
// is the background, 2 the image and 3 to 6 the frame sides; in the label decoration 1 is the
// sheet label and 2 the cut lines. Areas start empty and get their size in
// UpdateFrameForDecoration. Changing an id here means changing it there and in UpdateImagePreview
// too.
void PrintPlacementTool::DecorationSetItem::Init(const DataStorage::DataPyramid& pyramid)
{
    const RectT<int> whole = pyramid.levelCount() > 0 ? RectT<int>(pyramid.level(0).size()) : RectT<int>();
    imageDecoration.BeginConstruct(Overlay, 1.0f, true, priority(1));
    imageDecoration.DrawArea(0, 0, 0, 0, true, false, 1);
    imageDecoration.DrawImage(&pyramid, whole, PointT<double>(0, 0), true, 2);
    for (int id = 3; id <= 6; ++id)
        imageDecoration.DrawArea(0, 0, 0, 0, true, false, id);
    imageDecoration.EndConstruct();
    labelDecoration.BeginConstruct(Overlay, 1.0f, true, priority(1));
    labelDecoration.DrawImage(DataStorage::PixelPlane(), RectT<int>(), PointT<double>(0, 0), false, 1);
    labelDecoration.DrawLines(nullptr, 0, false, 2);
    labelDecoration.EndConstruct();
}

// In page mode the items share the clipper that lives in this set. They are held by smart pointers
// and might outlive the set, so they must not keep its address.
PrintPlacementTool::DecorationSet::~DecorationSet()
{
    for (SmartPtr<DecorationSetItem>& item : items)
        item->imageDecoration.SetClipperItem(nullptr);
}

// The handles are drawn around their local origin, so Redraw only has to shift them to the corners
// and edge centres. The black square reaches one pixel further out than the white one on each
// side, 3.5 against 2.5 at the near edges, which keeps a handle visible on light and dark images.
PrintPlacementTool::PrintPlacementTool()
{
    for (GPU::Decoration& handle : handles) {
        handle.BeginConstruct(Overlay, 1.0f, true, priority(4));
        handle.SetLineColor(Qt::white);
        handle.DrawArea(-2.5, -2.5, 1.5, 1.5, true, true, 0);
        handle.SetLineColor(Qt::black);
        handle.DrawArea(-3.5, -3.5, 2.5, 2.5, false, true, 0);
        handle.EndConstruct();
    }
}

PrintPlacementTool::~PrintPlacementTool()
{
    SetHandlesConnected(false);
    DisconnectDecorationSet(ImageWindowMasterViewport(), mainSet);
    DisconnectDecorationSet(NavigatorViewport(), navigatorSet);
}

// One item stands for one copy or one poster sheet: a poster of 3 columns and 2 rows needs 6. The
// result is at least 1, even when a count is zero.
int PrintPlacementTool::ItemCount() const
{
    switch (params.mode) {
    case tPrintParams::printPage: return std::max(1, params.copies);
    case tPrintParams::printPoster: return std::max(1, params.posterCols * params.posterRows);
    }
    return 1;
}

void PrintPlacementTool::SetParams(const tPrintParams& p, bool redraw, bool resize)
{
    // Has to be worked out before params is overwritten, since it compares the old mode with the
    // new. A poster sheet shows a crop that depends on scale, offset and page, so it is reloaded
    // on each redraw from here. A page copy shows the whole image, so moving or scaling it needs
    // no reload, only a change of mode does.
    const bool reload = p.mode == tPrintParams::printPoster || p.mode != params.mode;
    params = p;
    // Sizing comes before the redraw because UpdateImagePreview positions only the items already
    // in the set.
    if (resize) {
        if (m_imageWindow)
            ResizeDecorationsVector(ImageWindowMasterViewport(), mainSet);
        ResizeDecorationsVector(NavigatorViewport(), navigatorSet);
    }
    if (redraw)
        Redraw(true, true, reload);
}

// Handles appear only in page mode with a placement other than fit, where a drag can change
// position and scale. SetPrintMode and OnConnectImageWindow test the same condition, so the three
// must stay in step.
void PrintPlacementTool::SetMode(tPrintParams::moveMode mode)
{
    tPrintParams copy = params;
    copy.placement = mode;
    SetHandlesConnected(mode != tPrintParams::moveFit && params.mode == tPrintParams::printPage);
    SetParams(copy, true, true);
}

void PrintPlacementTool::SetPrintMode(tPrintParams::printMode mode)
{
    // Selecting the current mode again does nothing, which spares the resize and the reload of the
    // images.
    if (mode == params.mode)
        return;
    tPrintParams copy = params;
    copy.mode = mode;
    SetHandlesConnected(mode == tPrintParams::printPage && params.placement != tPrintParams::moveFit);
    SetParams(copy, true, true);
}

void PrintPlacementTool::SetData(const DataStorage::DataPyramid& pyramid)
{
    // Stored first, because new items are initialised from this member and the updates below pass
    // its address.
    image = pyramid;
    const int needed = params.mode == tPrintParams::printPage ? std::max(1, params.copies) : 1;
    if (int(mainSet.items.size()) < needed) {
        ResizeDecorationsVector(ImageWindowMasterViewport(), mainSet);
        ResizeDecorationsVector(NavigatorViewport(), navigatorSet);
    }
    // Replaces the picture only. Transforms, frames and labels keep their old values until the
    // next Redraw, which matters when the new image has another size.
    UpdateDecorationsVector(ImageWindowMasterViewport(), mainSet);
    UpdateDecorationsVector(NavigatorViewport(), navigatorSet);
}

// In page mode the copies share one clipper holding the printable area. In poster mode each sheet
// has its own, as a sheet shows just its part of the image. The labels are left unclipped, since
// they lie outside the image. To be repeated after a change of mode, after adding items and after
// DisconnectDecorationSet, which drops the clippers.
void PrintPlacementTool::ClipItems(DecorationSet& set)
{
    for (SmartPtr<DecorationSetItem>& item : set.items)
        item->imageDecoration.SetClipperItem(params.mode == tPrintParams::printPage ? &set.clipper
                                                                                    : &item->clipper);
}

// The set never shrinks: surplus items are disconnected and kept for later. Going from 6 copies to
// 2 disconnects items 2 to 5, and going on to 4 connects items 2 and 3 again. With a null viewport
// items are still created, and ConnectDecorationSet attaches them later.
void PrintPlacementTool::ResizeDecorationsVector(GPU::FastViewport* viewport, DecorationSet& set)
{
    const int n = ItemCount();
    if (int(set.items.size()) < n) {
        while (int(set.items.size()) < n) {
            SmartPtr<DecorationSetItem> item(new DecorationSetItem);
            item->Init(image);
            set.items.push_back(item);
        }
        for (SmartPtr<DecorationSetItem>& item : set.items) {
            connectIfNot(viewport, item->imageDecoration);
            connectIfNot(viewport, item->labelDecoration);
        }
    } else if (viewport) {
        for (int i = 0; i < int(set.items.size()); ++i) {
            DecorationSetItem& item = *set.items[std::size_t(i)];
            if (i < n) {
                connectIfNot(viewport, item.imageDecoration);
                connectIfNot(viewport, item.labelDecoration);
            } else {
                disconnectIfConnected(viewport, item.labelDecoration);
                disconnectIfConnected(viewport, item.imageDecoration);
            }
        }
    }
    // Runs in both branches: new items have no clipper yet, and a change of mode can keep the
    // number of items while calling for other clippers.
    ClipItems(set);
}

void PrintPlacementTool::ConnectDecorationSet(GPU::FastViewport* viewport, DecorationSet& set)
{
    if (!viewport)
        return;
    // Stops at the current item count, so surplus items left from a larger layout stay out of the
    // viewport.
    const int n = ItemCount();
    for (int i = 0; i < int(set.items.size()) && i < n; ++i) {
        connectIfNot(viewport, set.items[std::size_t(i)]->imageDecoration);
        connectIfNot(viewport, set.items[std::size_t(i)]->labelDecoration);
    }
}

// Also removes the clippers, so connecting the set again must be followed by ClipItems, as both
// connect handlers do. Surplus items are included, because disconnecting one that is not connected
// does nothing.
void PrintPlacementTool::DisconnectDecorationSet(GPU::FastViewport* viewport, DecorationSet& set)
{
    if (!viewport)
        return;
    for (SmartPtr<DecorationSetItem>& item : set.items) {
        item->imageDecoration.SetClipperItem(nullptr);
        disconnectIfConnected(viewport, item->labelDecoration);
        disconnectIfConnected(viewport, item->imageDecoration);
    }
}

void PrintPlacementTool::UpdateDecorationsVector(GPU::FastViewport*, DecorationSet& set)
{
    // An empty pyramid has no level 0 to ask for its size, so an empty rectangle is used instead.
    const RectT<int> whole = image.levelCount() > 0 ? RectT<int>(image.level(0).size()) : RectT<int>();
    for (SmartPtr<DecorationSetItem>& item : set.items) {
        item->imageDecoration.BeginUpdate();
        item->imageDecoration.UpdateImage(2, &image, whole, PointT<double>(0, 0));
        item->imageDecoration.EndUpdate();
    }
}

// Works in pixels of the full-size image, because the decoration's transform scales frame and
// image together. pixelsPerInch therefore means image pixels per printed inch: a 300 dpi image
// printed at scale 2 has 150, so a frame of 0.2 inch is 30 pixels wide. The background covers the
// image's rectangle and not the frame, and is shown for posters alone.
void UpdateFrameForDecoration(GPU::Decoration& decoration, const tPrintParams& params, double pixelsPerInch,
                              const SizeT<int>& imageSize)
{
    const double w = imageSize.width;
    const double h = imageSize.height;
    decoration.BeginUpdate();
    const double fw = pixelsPerInch * params.frameSize;
    if (!isWhite(params.bgColor) && params.mode == tPrintParams::printPoster) {
        decoration.UpdateLineColor(1, params.bgColor);
        decoration.UpdateArea(1, 0, 0, w, h, true);
        decoration.UpdateVisible(1, true);
    } else {
        decoration.UpdateVisible(1, false);
    }
    if (fw > 0 && params.frame) {
        // The ring: the outer rectangle less the image, as the four pieces of the subtraction.
        const DRect outer(-fw, -fw, w + fw, h + fw);
        // Top and bottom take the corners, left and right only the image's height, so no two
        // pieces overlap. For a 100 x 50 image and a frame of 10: top (-10, -10, 110, 0), left
        // (-10, 0, 0, 50), right (100, 0, 110, 50), bottom (-10, 50, 110, 60).
        const DRect sides[4] = {{outer.x0, outer.y0, outer.x1, 0},
                                {outer.x0, 0, 0, h},
                                {w, 0, outer.x1, h},
                                {outer.x0, h, outer.x1, outer.y1}};
        for (int i = 0; i < 4; ++i) {
            decoration.UpdateLineColor(3 + i, params.frameColor);
            decoration.UpdateArea(3 + i, sides[i].x0, sides[i].y0, sides[i].x1, sides[i].y1, true);
            decoration.UpdateVisible(3 + i, true);
        }
    } else {
        for (int id = 3; id <= 6; ++id)
            decoration.UpdateVisible(id, false);
    }
    decoration.EndUpdate();
}

// Updates one set for one viewport. Offset and size are inches, the size being one scaled copy
// without its frame. With reloadImage false the pictures stay and only geometry, frames and labels
// change, which is enough for a zoom or scroll.
void PrintPlacementTool::UpdateImagePreview(GPU::FastViewport* viewport, DecorationSet& set, const DPoint& offset,
                                            const SizeT<double>& size, double scale, bool reloadImage)
{
    if (!viewport)
        return;
    const DPoint p = previewDpi;
    const double f = params.frame ? params.frameSize : 0.0;
    const double res = 1.0 / params.resolution;
    // Preview pixels per image pixel. A 300 dpi image at scale 1.5 in a 100 dpi preview gives 0.5,
    // so 600 image pixels cover 300 preview pixels.
    const PointT<double> z(p.x * scale / imageDpi.x, p.y * scale / imageDpi.y);
    const SizeT<int> level0 = image.levelCount() > 0 ? image.level(0).size() : SizeT<int>();
    const RectT<int> whole(level0);
    const ViewMap view(*viewport);
    const DRect bounds(0, 0, viewport->width(), viewport->height());
    const PointT<double> imageScale = viewport->ImageScale();

    const SizeT<double> sheets = CalculatePosterSize(params, true);
    const bool poster = params.mode == tPrintParams::printPoster;
    const DRect clipArea = poster ? DRect(0, 0, sheets.width * p.x, sheets.height * p.x)
                                  : scaled(params.pageRect, p.x * res);
    setClipperArea(set.clipper, view.map(clipArea));

    if (params.mode == tPrintParams::printPage) {
        // At least 1, since it divides the item index below.
        const int cols = std::max(1, params.copiesHor);
        for (int i = 0; i < int(set.items.size()); ++i) {
            DecorationSetItem& item = *set.items[std::size_t(i)];
            const int col = i % cols;
            const int row = i / cols;
            // The pitch is one copy, its frame on both sides and the spacing; the last f steps
            // over the copy's own left or top frame. With width 4, spacing 0.5, frame 0.1 and
            // offset 1, column 1 starts its image at 1 + 4.7 + 0.1 = 5.8 inches.
            const PointT<double> origin((col * (size.width + params.space + 2 * f) + offset.x + f) * p.x,
                                        (row * (size.height + params.space + 2 * f) + offset.y + f) * p.y);
            item.imageDecoration.SetTransform(view.transform(origin, z));
            if (reloadImage) {
                item.imageDecoration.BeginUpdate();
                item.imageDecoration.UpdateImage(2, &image, whole, PointT<double>(0, 0));
                item.imageDecoration.EndUpdate();
            }
            // A copy shown at less than twice its pixel size is smoothed.
            item.imageDecoration.SetMagnificationFiltering(z.x * imageScale.x < 2);
            UpdateFrameForDecoration(item.imageDecoration, params, imageDpi.x / scale, level0);
            // The items are shared with poster mode, so a label or cut lines left over from there
            // have to be hidden.
            item.labelDecoration.BeginUpdate();
            item.labelDecoration.UpdateVisible(1, false);
            item.labelDecoration.UpdateVisible(2, false);
            item.labelDecoration.EndUpdate();
        }
        return;
    }
    if (params.mode != tPrintParams::printPoster)
        return;

    // A sheet advances the poster by the step size, which leaves out the glue strip. The last
    // column and row have no neighbour to be glued to and use the full printable size.
    const SizeT<double> last = GetPosterPageSize(params, false);
    const SizeT<double> step = GetPosterPageSize(params, true);
    const double paperW = params.paperRect.width() * res;
    const double paperH = params.paperRect.height() * res;
    // Bounded by the items that exist. It also keeps the loop from running when posterCols is
    // zero, which would otherwise divide the index below.
    const int count = std::min(int(set.items.size()), params.posterCols * params.posterRows);
    for (int i = 0; i < count; ++i) {
        DecorationSetItem& item = *set.items[std::size_t(i)];
        const int col = i % params.posterCols;
        const int row = i / params.posterCols;
        const tPosterData d = GetPosterData(params, col, row, last, step, size, offset, false);

        if (reloadImage) {
            const double w = col == params.posterCols - 1 ? last.width : step.width;
            const double h = row == params.posterRows - 1 ? last.height : step.height;
            // Position of the image relative to the printable area, in inches. With an offset of
            // 1, no frame and a printable area starting at 0.25, it is 0.75; with a step of 7.5,
            // column 1 then begins 6.75 inches into the printed image.
            const double ox = offset.x + f - params.pageRect.x0 * res;
            const double oy = offset.y + f - params.pageRect.y0 * res;
            DRect s(col * step.width - ox, row * step.height - oy, w + col * step.width - ox,
                    h + row * step.height - oy);
            if (!s.isEmpty())
                s &= DRect(0, 0, size.width, size.height);
            // Image pixels per printed inch: an image 5 inches wide at 300 dpi, printed 10 inches
            // wide, gives 150. The 6.75 inches from above become pixel 1012 after truncation.
            const double k = size.width > 0 ? params.imageSize.width / size.width * imageDpi.x : 0.0;
            // The near edges are truncated and the far edges get one more, so a pixel that the
            // sheet covers only in part is still loaded. A far edge at 2137.5 becomes 2138.
            RectT<int> src(int(s.x0 * k), int(s.y0 * k), int(s.x1 * k) + 1, int(s.y1 * k) + 1);
            if (int(s.x1 * k) >= src.x0 && int(s.y1 * k) >= src.y0)
                src &= whole;
            item.imageDecoration.BeginUpdate();
            item.imageDecoration.UpdateImage(2, &image, src, PointT<double>(0, 0));
            item.imageDecoration.EndUpdate();
        }
        setClipperArea(item.clipper, view.map(scaled(d.page, p.x)));
        // Sheet (c, r) lies c paper widths across and carries the poster from c step widths on.
        const PointT<double> origin((col * (paperW - step.width) + offset.x + f) * p.x,
                                    (row * (paperH - step.height) + offset.y + f) * p.y);
        item.imageDecoration.SetTransform(view.transform(origin, z));
        item.imageDecoration.SetMagnificationFiltering(z.x * imageScale.x < 2);
        UpdateFrameForDecoration(item.imageDecoration, params, imageDpi.x / scale, level0);

        // From here on the geometry is in viewport pixels, as the label decoration gets no
        // transform. The far edges drop by one to name the last pixel of the frame instead of the
        // one after it.
        DRect F = view.map(scaled(d.frame, p.x));
        F.x1 -= 1;
        F.y1 -= 1;
        const DRect C = view.map(scaled(d.cutArea, p.x));
        // The distance of the cut marks, 0.03 inch of the preview at the current zoom.
        const PointT<double> gap(imageScale.x * p.x * 0.03, imageScale.y * p.y * 0.03);
        item.labelDecoration.BeginUpdate();
        if (params.cutLines) {
            std::vector<PointT<double>> lines;
            GetCutLines(lines, F, C, gap);
            item.labelDecoration.UpdateVisible(2, true);
            item.labelDecoration.UpdateOpacity(2, 0.5f);
            item.labelDecoration.UpdateLines(2, lines.data(), lines.size());
        } else {
            item.labelDecoration.UpdateVisible(2, false);
        }
        bool labelShown = false;
        if (params.pageNumbers) {
            // The label is at most 0.2 inch high, and less if the strip between frame and cut area
            // is narrower. The side with more room wins, below on a tie: with a cap of 20, 8
            // pixels below and 12 above, the label is 12 high and goes above the frame.
            const double cap = p.y * viewport->ImageZoom() * 0.2;
            const int below = int(std::round(std::min(cap, C.y1 - F.y1 - 1)));
            const int above = int(std::round(std::min(cap, F.y0 - C.y0 - 1)));
            const int sz = std::max(below, above);
            const PointT<double> pos = below < above ? PointT<double>(F.x0 - 1, F.y0 - (sz + gap.y))
                                                     : PointT<double>(F.x0 + 1, F.y1 + 1);
            const QString text = QStringLiteral(" (%1; %2)").arg(col + 1).arg(row + 1);
            QImage label;
            // Nothing is rendered for a label outside the viewport, so scrolling has to come
            // through Redraw again to bring it back.
            if (ConstructPageNumberImage(label, sz, text, bounds, pos)) {
                DataStorage::PixelPlane plane;
                DataStorage::QImage2DataStorage(plane, label, false, true);
                item.labelDecoration.UpdateImage(1, plane, RectT<int>(plane.size()), PointT<double>(-pos.x, -pos.y));
                labelShown = true;
            }
        }
        // Set on both outcomes, otherwise a label from an earlier redraw would stay visible at its
        // old place.
        item.labelDecoration.UpdateVisible(1, labelShown);
        item.labelDecoration.EndUpdate();
    }
}

// Does nothing without an image window. Changes of mode made in that state are caught up on by
// OnConnectImageWindow, which decides about the handles afresh.
void PrintPlacementTool::SetHandlesConnected(bool on)
{
    GPU::FastViewport* viewport = m_imageWindow ? ImageWindowMasterViewport() : nullptr;
    if (!viewport)
        return;
    for (GPU::Decoration& handle : handles) {
        if (on)
            connectIfNot(viewport, handle);
        else
            disconnectIfConnected(viewport, handle);
    }
}

void PrintPlacementTool::Redraw(bool mainView, bool navigatorView, bool reloadImage)
{
    GPU::FastViewport* master = ImageWindowMasterViewport();
    // Nothing is drawn, in the navigator either, without the main viewport. Empty rectangles and a
    // zero resolution are turned away here because the resolution is a divisor further down.
    if (!master || params.pageRect.width() <= 0 || params.pageRect.height() <= 0 || params.paperRect.width() <= 0
        || params.paperRect.height() <= 0 || params.resolution == 0)
        return;
    const tPrintBlock block = GetPrintBlock(params);
    const double s = block.scale;
    const SizeT<double>& size = block.copy;
    const SizeT<double>& grid = block.grid;
    const DPoint& offset = block.offset;
    if (mainView) {
        UpdateImagePreview(master, mainSet, offset, size, s, reloadImage);
        if (params.mode == tPrintParams::printPage) {
            // CheckMode hit-tests against this rectangle and the drags start from it. During a
            // drag it is rebuilt here from params after ApplyMode, so params has the last word.
            gridRect = DRect(offset, grid);
            const ViewMap view(*master);
            const DRect r = view.map(scaled(gridRect, previewDpi.x));
            const double cx = (r.x0 + r.x1) / 2;
            const double cy = (r.y0 + r.y1) / 2;
            // Row by row from the top left, leaving out the centre. The points are in viewport
            // pixels for the handles and are converted back to preview pixels for the assistant.
            // They surround the whole block of copies, not a single copy.
            const PointT<double> points[8] = {{r.x0, r.y0}, {cx, r.y0}, {r.x1, r.y0}, {r.x0, cy},
                                              {r.x1, cy},   {r.x0, r.y1}, {cx, r.y1}, {r.x1, r.y1}};
            std::vector<DPoint> snapPoints;
            for (int i = 0; i < 8; ++i) {
                handles[std::size_t(i)].SetTransform(tAffineTransform<double>(1, 0, 0, 1, points[i].x, points[i].y));
                snapPoints.push_back(master->Viewport2Image(points[i]));
            }
            if (Assistant* assistant = m_imageWindow ? m_imageWindow->GetAssistantRW() : nullptr)
                assistant->SetSnapPoints(snapPoints);
        }
    }
    if (navigatorView && NavigatorViewport())
        UpdateImagePreview(NavigatorViewport(), navigatorSet, offset, size, s, reloadImage);
}

// The base class goes first so that the window and its viewport are known to the calls below. The
// clippers must be set again after an earlier disconnect; the images are still in place and need
// no reload.
void PrintPlacementTool::OnConnectImageWindow(ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    ConnectDecorationSet(ImageWindowMasterViewport(), mainSet);
    ClipItems(mainSet);
    Redraw(true, false, false);
    SetHandlesConnected(params.mode == tPrintParams::printPage && params.placement != tPrintParams::moveFit);
}

// The reverse of connecting: the base class comes last, because the steps before it still need the
// window and its viewport.
void PrintPlacementTool::OnDisconnectImageWindow()
{
    if (m_imageWindow) {
        if (Assistant* assistant = m_imageWindow->GetAssistantRW())
            assistant->SetSnapLayers({});
    }
    SetHandlesConnected(false);
    DisconnectDecorationSet(ImageWindowMasterViewport(), mainSet);
    AbstractTool::OnDisconnectImageWindow();
}

void PrintPlacementTool::OnConnectNavigator(Navigator* navigator)
{
    AbstractTool::OnConnectNavigator(navigator);
    ConnectDecorationSet(NavigatorViewport(), navigatorSet);
    ClipItems(navigatorSet);
    Redraw(false, true, false);
}

void PrintPlacementTool::OnDisconnectNavigator()
{
    DisconnectDecorationSet(NavigatorViewport(), navigatorSet);
    AbstractTool::OnDisconnectNavigator();
}

SplitIndexes PrintPlacementTool::ServedViewports() const
{
    return SplitIndexes(1);
}

// The cursor depends on what lies under the mouse and is set in CheckMode.
void PrintPlacementTool::UpdateCursor(eCursorUpdateMode) {}

// Handles, clip areas, cut marks and labels are held in viewport pixels, so they are placed again
// whenever the view changes. The image content does not depend on the view and is not reloaded.
void PrintPlacementTool::OnImageZoom(double)
{
    Redraw(true, false, false);
}

void PrintPlacementTool::OnViewportMove(const PointT<double>&)
{
    Redraw(true, false, false);
}

void PrintPlacementTool::OnViewportSize(const SizeT<int>&)
{
    Redraw(true, false, false);
}

void PrintPlacementTool::OnNavigatorSize(const SizeT<int>&)
{
    Redraw(false, true, false);
}

// Preview pixels do not change with zoom or scroll, which makes them fit for storing the press
// point. Without a viewport the result is a default point.
PrintPlacementTool::DPoint PrintPlacementTool::ToPreview(const PointT<int>& point) const
{
    GPU::FastViewport* viewport = ImageWindowMasterViewport();
    return viewport ? viewport->Viewport2Image(PointT<double>(point.x, point.y)) : DPoint();
}

// Finds what lies under the mouse, sets the cursor and returns the operation in the low four bits
// with the grabbed edges in the next four. Guides come first, then the block of copies, then the
// edges of the printable area. It also writes guideIndex, guideOrientation and startRect, so it
// must not run in the middle of a drag; OnMouseMove calls it only while no button press is active.
int PrintPlacementTool::CheckMode(const PointT<int>& point)
{
    GPU::FastViewport* viewport = m_imageWindow ? ImageWindowMasterViewport() : nullptr;
    if (!viewport)
        return dragNone;
    const ViewMap view(*viewport);
    const auto truncate = [](const DRect& r) {
        return DRect(std::trunc(r.x0), std::trunc(r.y0), std::trunc(r.x1), std::trunc(r.y1));
    };
    const DRect I = truncate(view.map(scaled(gridRect, previewDpi.x)));
    const DRect P = truncate(view.map(scaled(params.pageRect, previewDpi.x / params.resolution)));
    const double x = point.x;
    const double y = point.y;

    guideIndex = -1;
    if (const Assistant* assistant = m_imageWindow->GetAssistant()) {
        // The limit shrinks to the best distance found so far, so the nearest guide wins and the
        // first one on a tie. A guide exactly 3 pixels away is not taken.
        double nearest = 3.0;
        const std::vector<Guideline>& guides = assistant->GetGuidelines();
        for (int i = 0; i < int(guides.size()); ++i) {
            const Guideline& g = guides[std::size_t(i)];
            // A guide has one position, used for both coordinates so that a single mapping serves
            // either orientation; only the matching axis is read.
            const PointT<double> at = view.map(PointT<double>(g.position, g.position));
            const double distance = g.orientation == Qt::Vertical ? std::abs(x - at.x) : std::abs(y - at.y);
            if (distance < nearest) {
                nearest = distance;
                guideIndex = i;
                guideOrientation = g.orientation;
            }
        }
    }
    if (guideIndex >= 0) {
        viewport->SetCursor(QCursor(guideOrientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor));
        return dragGuide;
    }
    if (params.mode == tPrintParams::printPoster) {
        viewport->SetCursor(QCursor(Qt::ArrowCursor));
        return dragNone;
    }
    // The near edge is tested first and wins on a very small rectangle: between edges at 100 and
    // 104, a mouse at 102 is within 3 of both and grabs the left. Two bits together mean a corner.
    const auto edges = [&](const DRect& r) {
        int bits = 0;
        if (std::abs(x - r.x0) <= 3)
            bits |= edgeLeft;
        else if (std::abs(x - r.x1) <= 3)
            bits |= edgeRight;
        if (std::abs(y - r.y0) <= 3)
            bits |= edgeTop;
        else if (std::abs(y - r.y1) <= 3)
            bits |= edgeBottom;
        return bits;
    };
    const auto grown = [&](const DRect& r) { return x >= r.x0 - 3 && x < r.x1 + 3 && y >= r.y0 - 3 && y < r.y1 + 3; };
    int mode = dragNone;
    // With fit placement the block cannot be dragged, so the mouse reaches the page edges even
    // where the block covers them. Inside the block, away from its edges, the operation is a move;
    // inside the page, away from its edges, there is none.
    if (params.placement != tPrintParams::moveFit && grown(I)) {
        const int bits = edges(I);
        startRect = scaled(gridRect, previewDpi.x);
        mode = bits ? (dragScale | bits) : dragMove;
    } else if (grown(P)) {
        const int bits = edges(P);
        if (bits) {
            startRect = scaled(params.pageRect, previewDpi.x / params.resolution);
            mode = dragPage | bits;
        }
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (mode == dragMove) {
        shape = Qt::SizeAllCursor;
    } else if (mode != dragNone) {
        const bool horizontal = mode & (edgeLeft | edgeRight);
        const bool vertical = mode & (edgeTop | edgeBottom);
        if (horizontal && !vertical)
            shape = Qt::SizeHorCursor;
        else if (vertical && !horizontal)
            shape = Qt::SizeVerCursor;
        else if (((mode & edgeLeft) && (mode & edgeTop)) || ((mode & edgeRight) && (mode & edgeBottom)))
            shape = Qt::SizeFDiagCursor;
        else
            shape = Qt::SizeBDiagCursor;
    }
    viewport->SetCursor(QCursor(shape));
    return mode;
}

void PrintPlacementTool::OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                      QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool&,
                                      unsigned long, const TabletInfo*)
{
    if (button != Qt::LeftButton || !m_imageWindow || !ImageWindowMasterViewport())
        return;
    pressed = true;
    // Kept in preview pixels, as the fixed point from which each later step of the drag measures
    // its travel.
    pressPoint = ToPreview(pos);
    lastMousePoint = pos;
    // Chosen before snapping begins, since GetSnapMode derives its answer from dragMode.
    dragMode = CheckMode(pos);
    BeginSnapping();
    // Applied at once with no travel, so snapping can already take effect at the press.
    if (dragMode != dragNone)
        ApplyMode(pos, modifiers);
}

void PrintPlacementTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                                     QFlags<Qt::KeyboardModifier> modifiers, bool&, unsigned long, const TabletInfo*)
{
    if (!m_imageWindow || !ImageWindowMasterViewport())
        return;
    if (pressed) {
        lastMousePoint = pos;
        if (dragMode != dragNone)
            ApplyMode(pos, modifiers);
        Redraw(true, true, false);
    } else {
        // With no drag under way this only keeps the cursor in line with what is under the mouse.
        CheckMode(pos);
    }
}

void PrintPlacementTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                                        Qt::MouseButton button, bool&, unsigned long, const TabletInfo*)
{
    if (button != Qt::LeftButton)
        return;
    pressed = false;
    GPU::FastViewport* viewport = ImageWindowMasterViewport();
    // A guide dragged out of the viewport is deleted. The far limits are exclusive: in a viewport
    // 800 wide, x = 799 keeps the guide and x = 800 removes it.
    if (dragMode == dragGuide && viewport && m_imageWindow
        && (pos.x < 0 || pos.y < 0 || pos.x >= viewport->width() || pos.y >= viewport->height())) {
        if (Assistant* assistant = m_imageWindow->GetAssistantRW()) {
            std::vector<Guideline>& guides = assistant->GetGuidelinesRW();
            if (guideIndex >= 0 && guideIndex < int(guides.size()))
                guides.erase(guides.begin() + guideIndex);
            assistant->RefreshGuidelines();
        }
    }
    EndSnapping();
}

// Repeats the drag step at the last mouse position, so pressing Ctrl turns snapping off at once,
// without waiting for the mouse to move.
void PrintPlacementTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool&,
                                    unsigned long)
{
    if (!pressed)
        return;
    // Platforms disagree whether a modifier key's own event carries it: the key decides.
    if (key == Qt::Key_Control)
        modifiers |= Qt::ControlModifier;
    if (dragMode != dragNone)
        ApplyMode(lastMousePoint, modifiers);
    Redraw(true, true, false);
}

void PrintPlacementTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool&,
                                      unsigned long)
{
    if (!pressed)
        return;
    // The mirror of the key press: the flag is cleared by the key itself, so snapping returns as
    // soon as Ctrl is let go.
    if (key == Qt::Key_Control)
        modifiers &= ~Qt::KeyboardModifiers(Qt::ControlModifier);
    if (dragMode != dragNone)
        ApplyMode(lastMousePoint, modifiers);
    Redraw(true, true, false);
}

// Carries out one step of the drag. Block and page are computed from startRect and the total
// travel since the press, never from the previous step, so repeated calls do not add up rounding
// and a snap can be left again.
void PrintPlacementTool::ApplyMode(const PointT<int>& point, QFlags<Qt::KeyboardModifier> modifiers)
{
    if (!m_imageWindow || !ImageWindowMasterViewport())
        return;
    DPoint p = ToPreview(point);
    Assistant* assistant = m_imageWindow->GetAssistantRW();
    if (assistant)
        assistant->SetSnapLayers({scaled(params.pageRect, previewDpi.x / params.resolution)});
    const bool snap = CanSnap() && !(modifiers & Qt::ControlModifier);
    const int operation = dragMode & 0x0f;
    if (operation == dragMove) {
        // SnapToGuides gives a correction, not a position. A left edge at 50 dragged by 30 is at
        // 80; with a guide at 82 the correction is 2, and the travel is taken again as 32.
        DPoint d = p - pressPoint;
        if (snap) {
            const DPoint c = SnapToGuides(startRect.translated(d));
            p = p + c;
            d = p - pressPoint;
        }
        gridRect = scaled(startRect.translated(d), 1.0 / previewDpi.x);
        params.offset = gridRect.origin();
        emit UserMove(params.offset);
    } else if (operation == dragScale) {
        const DRect r = MouseScaleRect(p, true, snap);
        gridRect = scaled(r, 1.0 / previewDpi.x);
        const bool page = params.mode == tPrintParams::printPage;
        const int cols = page ? std::max(1, params.copiesHor) : 1;
        const int k = page ? cols - 1 : 0;
        const double f2 = params.frame ? 2 * params.frameSize : 0.0;
        // Undoes the grid formula. For a block 13 wide with 3 copies, spacing 0.5 and frame 0.1:
        // (13 - 1) / 3 - 0.2 = 3.8, so an image 1.9 inches wide has scale 2. The width is enough,
        // because the drag keeps the aspect ratio.
        if (params.imageSize.width > 0)
            params.scale = ((gridRect.width() - params.space * k) / cols - f2) / params.imageSize.width;
        params.offset = gridRect.origin();
        emit ScaleChanged(params.scale);
        emit UserMove(params.offset);
    } else if (operation == dragPage) {
        const DRect r = MouseScaleRect(p, false, snap);
        // Preview pixels back to device pixels. The new page is clipped to the paper and only
        // announced by the signal; params.pageRect keeps its value until new settings arrive
        // through SetParams.
        const double k = params.resolution / previewDpi.x;
        RectT<int> q(int(r.x0 * k), int(r.y0 * k), int(r.x1 * k), int(r.y1 * k));
        if (!q.isEmpty())
            q &= params.paperRect;
        emit PageChanged(q);
    } else if (operation == dragGuide && assistant) {
        if (snap)
            p = p + SnapToGuides(p);
        std::vector<Guideline>& guides = assistant->GetGuidelinesRW();
        if (guideIndex >= 0 && guideIndex < int(guides.size())) {
            Guideline& g = guides[std::size_t(guideIndex)];
            // Only the coordinate across the guide counts; travel along it is ignored.
            g.position = g.orientation == Qt::Vertical ? p.x : p.y;
        }
        assistant->RefreshGuidelines();
    }
}

// Adjusts the travel d so that a copy keeps its aspect ratio and does not get too small. a and b
// are 1 or -1 and tell whether positive travel enlarges or shrinks the block. With byHeight the
// vertical travel leads and the horizontal follows, otherwise the reverse. Lengths are preview
// pixels, with F the frame on both sides of a copy and S the spacing.
PrintPlacementTool::DPoint PrintPlacementTool::ScaleWithAspect(const DRect& r, const DPoint& d, double a, double b,
                                                               bool keepAspect, bool byHeight) const
{
    const bool page = params.mode == tPrintParams::printPage;
    const double F = params.frame ? 2 * params.frameSize * previewDpi.x : 0.0;
    const double S = params.space * previewDpi.x;
    const int cols = page ? std::max(1, params.copiesHor) : 1;
    const int rows = page ? std::max(1, params.copiesVert) : 1;
    const double W = r.width();
    const double H = r.height();
    // The size of one copy inside a block of the given extent, without spacing and frame. The
    // ratio holds for a copy and not for the block, whose spacing and frame do not scale.
    const auto copyWidth = [&](double X) { return (X - (cols - 1) * S) / cols - F; };
    const auto copyHeight = [&](double Y) { return (Y - (rows - 1) * S) / rows - F; };
    const double t = params.imageSize.height > 0 ? params.imageSize.width / params.imageSize.height : 1.0;
    double dx = d.x;
    double dy = d.y;
    if (keepAspect && byHeight) {
        // u is the new height of a copy. For one 200 x 100 copy without frame, dy = 10 gives u =
        // 110 and dx = 220 - 200 = 20. With dy = -95, u would be 5, so dy becomes -90 and dx -180,
        // leaving 20 x 10.
        double u = copyHeight(H + b * dy);
        if (u < 10) {
            dy = ((10 + F) * rows + (rows - 1) * S - H) / b;
            u = 10;
        }
        dx = (cols * (F + t * u) + (cols - 1) * S - W) / a;
    } else if (keepAspect) {
        // Led by the width, but u is again a copy's height, so the minimum of 10 applies to the
        // height in both cases that keep the ratio.
        double u = copyWidth(W + a * dx) / t;
        if (u < 10) {
            dx = (cols * (10 * t + F) + (cols - 1) * S - W) / a;
            u = 10;
        }
        dy = (rows * (F + u) + (rows - 1) * S - H) / b;
    } else {
        // Without the ratio each axis is limited on its own and a copy stays at least 10 wide and
        // 10 high.
        if (copyHeight(H + b * dy) < 10)
            dy = ((10 + F) * rows + (rows - 1) * S - H) / b;
        if (copyWidth(W + a * dx) < 10)
            dx = ((10 + F) * cols + (cols - 1) * S - W) / a;
    }
    return {dx, dy};
}

// Gives the rectangle after dragging the grabbed edge or corner to p. Works on startRect in
// preview pixels and leaves the members alone. Blocks are scaled with keepAspect set, the
// printable area without it.
Nurvo::Detail::RectT<double> PrintPlacementTool::MouseScaleRect(const DPoint& p, bool keepAspect, bool snap)
{
    struct Row
    {
        double a, b;
        bool byHeight;
        double M, L, P, N;
    };
    const int edgesGrabbed = dragMode & 0xf0;
    // a and b are the growth signs for ScaleWithAspect. M and L are the shares of the travel that
    // move the left and top edge; P and N tell how the travel changes width and height. With the
    // ratio kept, dragging the left edge of a 200 x 100 rectangle at the origin by -20 gives dy =
    // -10 and the result (-20, -5, 200, 105): the right edge stays and the height grows evenly
    // about the middle.
    Row row{1, 1, true, 0, 0, 1, 1};
    switch (edgesGrabbed) {
    case edgeLeft: row = {-1, -1, false, 1, 0.5, -1, -1}; break;
    case edgeRight: row = {1, 1, false, 0, -0.5, 1, 1}; break;
    case edgeTop: row = {-1, -1, true, 0.5, 1, -1, -1}; break;
    case edgeBottom: row = {1, 1, true, -0.5, 0, 1, 1}; break;
    case edgeTop | edgeLeft: row = {-1, -1, true, 1, 1, -1, -1}; break;
    case edgeTop | edgeRight: row = {1, -1, true, 0, 1, 1, -1}; break;
    case edgeBottom | edgeLeft: row = {-1, 1, true, 1, 0, -1, 1}; break;
    default: row = {1, 1, true, 0, 0, 1, 1}; break;
    }
    const DRect& s = startRect;
    DPoint d = p - pressPoint;
    // A side edge moves across itself only.
    if (edgesGrabbed == edgeLeft || edgesGrabbed == edgeRight)
        d.y = 0;
    if (edgesGrabbed == edgeTop || edgesGrabbed == edgeBottom)
        d.x = 0;
    DPoint c0 = ScaleWithAspect(s, d, row.a, row.b, keepAspect, row.byHeight);
    bool byHeight = row.byHeight;
    // First pass done without snapping. The ends of the moved edge, or the moved corner, are
    // offered to the guides, and the correction goes into a second pass.
    if (snap) {
        const double dx = c0.x;
        const double dy = c0.y;
        // Moves a coordinate that falls exactly on the opposite edge slightly away from it, so the
        // tested edge does not coincide with the fixed one.
        const auto off = [&](double v, double edge) { return v == edge ? v + 0.00001 : v; };
        std::vector<DPoint> points;
        switch (edgesGrabbed) {
        case edgeLeft: points = {{s.x0 + dx, off(s.y1 - dy / 2, s.y0)}, {s.x0 + dx, s.y0 + dy / 2}}; break;
        case edgeRight:
            points = {{off(s.x1 + dx, s.x0), off(s.y1 + dy / 2, s.y0)}, {off(s.x1 + dx, s.x0), s.y0 - dy / 2}};
            break;
        case edgeTop: points = {{s.x0 + dx / 2, s.y0 + dy}, {off(s.x1 - dx / 2, s.x0), s.y0 + dy}}; break;
        case edgeBottom:
            points = {{s.x0 - dx / 2, off(s.y1 + dy, s.y0)}, {off(s.x1 + dx / 2, s.x0), off(s.y1 + dy, s.y0)}};
            break;
        default: {
            const double cx = (edgesGrabbed & edgeLeft) ? s.x0 : off(s.x1, s.x0);
            const double cy = (edgesGrabbed & edgeTop) ? s.y0 : off(s.y1, s.y0);
            points = {{cx + dx, cy + dy}};
            break;
        }
        }
        const DPoint c = SnapToGuides(points);
        d = d + c;
        if (keepAspect) {
            // The axis that snapped must lead, otherwise restoring the ratio would pull the edge
            // off its guide. If x and y both snapped, the height leads when c.x >= c.y; if neither
            // did, the choice from the table stays.
            const PointT<int> snapped = SnapIndicator();
            if (snapped.x && !snapped.y)
                byHeight = false;
            else if (snapped.y && !snapped.x)
                byHeight = true;
            else if (snapped.x && snapped.y)
                byHeight = c.x >= c.y;
        }
        // Starts again from the mouse travel plus the correction, so ratio and minimum size hold
        // after snapping too. P and N equal a and b in each row of the table.
        c0 = ScaleWithAspect(s, d, row.P, row.N, keepAspect, byHeight);
    }
    const double dx = c0.x;
    const double dy = c0.y;
    // The rectangle never collapses.
    const double growX = s.x1 + row.P * dx == s.x0 ? 0.00001 : 0.0;
    const double growY = s.y1 + row.N * dy == s.y0 ? 0.00001 : 0.0;
    return {s.x0 + row.M * dx, s.y0 + row.L * dy, s.x1 + (row.P + row.M) * dx + growX,
            s.y1 + (row.N + row.L) * dy + growY};
}

// Restricts snapping to the axes the drag can change. A side edge turns y off, a top or bottom
// edge turns x off, and a corner leaves both on, as does moving the block.
SnapModes PrintPlacementTool::GetSnapMode() const
{
    const int operation = dragMode & 0x0f;
    int mode = operation == dragPage ? 0x0f : 0x2f;
    if (operation == dragScale || operation == dragPage) {
        if (!(dragMode & (edgeLeft | edgeRight)))
            mode |= SnapNoX;
        if (!(dragMode & (edgeTop | edgeBottom)))
            mode |= SnapNoY;
    } else if (operation == dragGuide) {
        mode = 0x67;
        // A horizontal guide moves up and down only, so x is off for it, and y for a vertical one.
        if (guideOrientation == Qt::Horizontal)
            mode |= SnapNoX;
        else if (guideOrientation == Qt::Vertical)
            mode |= SnapNoY;
    }
    return SnapModes(mode);
}

} // namespace Nurvo::DataView
