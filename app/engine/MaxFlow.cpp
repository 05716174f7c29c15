/*
 * Keeps the image pointers and sizes that the implementation reads back through its owner
 * reference, and forwards each patch to it with a workspace to cut in.
 */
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
    // Last, because the maps are sized from the width and height just stored.
    impl_->reset();
}

MaxFlow::Workspace::Workspace()
    : cut_(new MaxFlowCut)
{
}

// Defaulted here, where MaxFlowCut is complete, as unique_ptr needs to delete it.
MaxFlow::Workspace::~Workspace() = default;

void MaxFlow::patch(const Detail::PointT<int>& sourceOrigin, const Detail::PointT<int>& destination, int width,
                    int height)
{
    // Uses the shared own_, so calls of this overload must not overlap.
    impl_->patch(*own_.cut_, source_, sourceOrigin, destination, width, height, 1, nullptr);
}

void MaxFlow::patch(Workspace& workspace, const unsigned char* source, const Detail::PointT<int>& sourceOrigin,
                    const Detail::PointT<int>& destination, int width, int height, int threads,
                    EngineDetail::ThreadBudget* budget)
{
    // Replaces only the pixel pointer; sizes still come from setSource().
    impl_->patch(*workspace.cut_, source, sourceOrigin, destination, width, height, threads, budget);
}

} // namespace Nurvo
