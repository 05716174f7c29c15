/*
 * Ties the print panel to one image window and its navigator, and passes their viewports' zoom,
 * move and size signals on to the handlers of the base class. Connecting starts with a disconnect,
 * so a second call replaces the first binding. The image is taken over before the window, because
 * connecting the window reads its size, and signals are hooked up only once the base class has
 * stored the window or navigator that owns the viewport.
 */
#include "PrintFilterCommon.h"

#include "gpu/viewport/FastViewport.h"

namespace Nurvo {

PrintFilterCommon::PrintFilterCommon(QObject* parent) : PrintFilterCore(parent) {}

PrintFilterCommon::~PrintFilterCommon()
{
    OnDisconnect();
}

void PrintFilterCommon::OnConnect(const DataStorage::DataPyramid& pyramid, DataView::ImageWindow* window,
                                  DataView::Navigator* nav)
{
    OnDisconnect();
    // A printer added or removed since the panel last opened is seen now.
    RefreshPrinters();
    OnConnectWorkSpace(pyramid);
    OnConnectImageWindow(window);
    if (GPU::FastViewport* viewport = ImageWindowViewport()) {
        m_zoomed = connect(viewport, &GPU::FastViewport::ImageZoomed, this, &PrintFilterCommon::OnImageZoomed_Slot);
        m_moved = connect(viewport, &GPU::FastViewport::ViewportMoved, this,
                          [this](const Detail::PointT<double>& pivot) { OnViewportMoved_Slot(pivot); });
        m_sized = connect(viewport, &GPU::FastViewport::ViewportSized, this,
                          [this](const Detail::SizeT<int>& size) { OnViewportSized_Slot(size); });
    }
    OnConnectNavigator(nav);
    if (GPU::FastViewport* viewport = NavigatorViewport())
        m_navSized = connect(viewport, &GPU::FastViewport::ViewportSized, this,
                             [this](const Detail::SizeT<int>& size) { OnNavigatorSized_Slot(size); });
}

void PrintFilterCommon::OnDisconnect()
{
    disconnect(m_navSized);
    if (GetNavigator())
        OnDisconnectNavigator();
    // These signals are cut before the base class restores the window's tool, pivot and zoom, so
    // the changes made there do not come back as user moves.
    disconnect(m_zoomed);
    disconnect(m_moved);
    disconnect(m_sized);
    if (GetImageWindow())
        OnDisconnectImageWindow();
    OnDisconnectWorkSpace();
}

void PrintFilterCommon::OnImageZoomed_Slot(double imageZoom)
{
    OnImageZoom(imageZoom);
}

void PrintFilterCommon::OnViewportMoved_Slot(Detail::PointT<double> imagePivot)
{
    OnViewportMove(imagePivot);
}

void PrintFilterCommon::OnViewportSized_Slot(Detail::SizeT<int> viewportSize)
{
    OnViewportSize(viewportSize);
}

void PrintFilterCommon::OnNavigatorSized_Slot(Detail::SizeT<int> viewportSize)
{
    OnNavigatorSize(viewportSize);
}

} // namespace Nurvo
