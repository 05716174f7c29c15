/*
 * Holds the image and the two view pointers between connect and disconnect; the window and
 * navigator are not deleted here.
 */
#include "print/PrintFilterCommon.h"

namespace Nurvo {

PrintFilterCommon::PrintFilterCommon(QObject* parent) : PrintFilterCore(parent) {}

PrintFilterCommon::~PrintFilterCommon() = default;

void PrintFilterCommon::OnConnect(const DataStorage::DataPyramid& pyramid, DataView::ImageWindow* window,
                                  DataView::Navigator* navigator)
{
    pyramid_ = pyramid;
    window_ = window;
    navigator_ = navigator;
}

void PrintFilterCommon::OnDisconnect()
{
    // An empty pyramid replaces the copy, and the null window makes IsConnected() false.
    pyramid_ = DataStorage::DataPyramid();
    window_ = nullptr;
    navigator_ = nullptr;
}

} // namespace Nurvo
