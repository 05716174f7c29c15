#pragma once

#include "datastorage/pyramid/DataPyramid.h"
#include "print/PrintFilterCore.h"

namespace Nurvo {
namespace DataView {
class ImageWindow;
class Navigator;
} // namespace DataView

// The print panel bound to an image window and its navigator while the print layout view is
// shown. It keeps its own copy of the image, so the caller's pyramid may go at once.
class PrintFilterCommon : public PrintFilterCore
{
    Q_OBJECT

public:
    explicit PrintFilterCommon(QObject* parent);
    ~PrintFilterCommon() override;

    void OnConnect(const DataStorage::DataPyramid& pyramid, DataView::ImageWindow* window,
                   DataView::Navigator* navigator);
    void OnDisconnect();

    bool IsConnected() const { return window_ != nullptr; }
    const DataStorage::DataPyramid& Pyramid() const { return pyramid_; }

private:
    DataStorage::DataPyramid pyramid_;
    DataView::ImageWindow* window_ = nullptr;
    DataView::Navigator* navigator_ = nullptr;
};

} // namespace Nurvo
