#pragma once

#include "datastorage/pyramid/DataPyramid.h"
#include "PrintFilterCore.h"

namespace Nurvo {

// The print panel bound to an image window and its navigator while the print layout view is
// shown: it follows their viewports' zoom, position and size. It keeps its own copy of the
// image, so the caller's pyramid may go at once.
class PrintFilterCommon : public PrintFilterCore
{
    Q_OBJECT

public:
    explicit PrintFilterCommon(QObject* parent);
    ~PrintFilterCommon() override;

    void OnConnect(const DataStorage::DataPyramid& pyramid, DataView::ImageWindow* window,
                   DataView::Navigator* navigator);
    void OnDisconnect();

    bool IsConnected() const { return GetImageWindow() != nullptr; }
    const DataStorage::DataPyramid& Pyramid() const { return ImagePyramid(); }

public slots:
    virtual void OnImageZoomed_Slot(double imageZoom);
    virtual void OnViewportMoved_Slot(Nurvo::Detail::PointT<double> imagePivot);
    virtual void OnViewportSized_Slot(Nurvo::Detail::SizeT<int> viewportSize);
    virtual void OnNavigatorSized_Slot(Nurvo::Detail::SizeT<int> viewportSize);

private:
    QMetaObject::Connection m_zoomed, m_moved, m_sized, m_navSized;
};

} // namespace Nurvo
