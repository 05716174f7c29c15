// The viewport's title: rendered into an image shape of its own decoration and placed by the
// title scheme.
#include "gpu/viewport/FastViewport.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageConversion.h"
#include "gpu/decorations/Decoration.h"

namespace Nurvo::GPU {

void FastViewport::SetTitle(const QString& text)
{
    if (text == m_title)
        return;
    // The image is rendered before placement because AlignTitleDecoration measures the
    // decoration's bounds and does nothing while it is hidden.
    m_title = text;
    UpdateTitleDecoration();
    AlignTitleDecoration();
}

void FastViewport::SetTitleScheme(const DataView::TitleScheme& s)
{
    if (s == m_titleScheme)
        return;
    // The old scheme with the new alignment patched in: if that equals the new scheme, only the
    // alignment changed and the rendered image is kept.
    DataView::TitleScheme placedOnly = m_titleScheme;
    placedOnly.alignment = s.alignment;
    const bool render = placedOnly != s;
    m_titleScheme = s;
    // Without a title the scheme is just stored; the next SetTitle renders with it.
    if (m_title.isNull())
        return;
    if (render)
        UpdateTitleDecoration();
    AlignTitleDecoration();
}

void FastViewport::UpdateTitleDecoration()
{
    Decoration& title = *m_titleDecoration;
    if (m_title.isNull()) {
        title.SetVisible(false);
        return;
    }
    QImage image = RenderTitleText(m_title, m_titleScheme.font, m_titleScheme.color);
    // Hiding here also makes the AlignTitleDecoration call that follows return early.
    if (image.isNull()) {
        title.SetVisible(false);
        return;
    }
    ShadowTitleImage(image);
    DataStorage::PixelPlane plane;
    DataStorage::QImage2DataStorage(plane, image, false, false);
    title.BeginUpdate();
    title.UpdateOpacity(1, float(m_titleScheme.color.alphaF()));
    title.UpdateImage(1, plane, RectT<int>(0, 0, plane.width(), plane.height()), PointT<double>(0, 0));
    title.EndUpdate();
    // Connected at the first successful render only; later a null title hides the decoration but
    // leaves it connected.
    if (!IsConnected(&title))
        Connect(&title, InsertAbove, nullptr);
    title.SetVisible(true);
}

void FastViewport::AlignTitleDecoration()
{
    Decoration& title = *m_titleDecoration;
    if (!title.IsVisible())
        return;
    const RectT<double> bounds = title.LocalBounds();
    // Placement depends on the current widget size, so it holds only until that changes.
    // Fractional bounds are cut, 120.7 to 120.
    const QPoint at = TitlePlace(QSize(width(), height()), QSize(int(bounds.width()), int(bounds.height())),
                                 m_titleScheme);
    title.SetTransform(tAffineTransform<double>(1, 0, 0, 1, at.x(), at.y()));
}

} // namespace Nurvo::GPU
