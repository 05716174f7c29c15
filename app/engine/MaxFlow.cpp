#include "app/engine/MaxFlow.h"

#include "app/engine/MaxFlowImpl.h"

namespace Nurvo {

MaxFlow::MaxFlow()
    : impl_(new MaxFlowImpl(*this))
{
}

MaxFlow::~MaxFlow()
{
    delete impl_;
}

void MaxFlow::setSource(const unsigned char* pixels, int width, int height, int pixelSize, int channels)
{
    source_ = pixels;
    sourceWidth_ = width;
    sourceHeight_ = height;
    sourcePixelSize_ = pixelSize;
    sourceChannels_ = channels;
}

void MaxFlow::setResult(unsigned char* pixels, int width, int height, int pixelSize)
{
    result_ = pixels;
    resultWidth_ = width;
    resultHeight_ = height;
    resultPixelSize_ = pixelSize;
    impl_->reset();
}

void MaxFlow::patch(const Detail::PointT<int>& sourceOrigin, const Detail::PointT<int>& destination, int width,
                    int height)
{
    impl_->patch(sourceOrigin, destination, width, height);
}

} // namespace Nurvo
