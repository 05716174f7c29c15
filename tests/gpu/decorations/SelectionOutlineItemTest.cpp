/*
 * Sets opacities and draw effects on a selection outline item and checks that it keeps answering
 * with full opacity and the Ants effect. The item is built on a viewport and a pyramid that the
 * test owns, and must hand back the pyramid and offset given to it.
 */
#include "gpu/decorations/SelectionDI.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/viewport/FastViewport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;

namespace {

TEST(SelectionOutlineItem, KeepsAntsAndFullOpacityWhateverIsSet)
{
    FastViewport viewport;
    auto pyramid = std::make_unique<DataPyramid>(PixelFormat::qrgbaFormat(), SizeT<int>(64, 64),
                                                 SmartPtr<CMM::cProfile>());
    SelectionDI item(&viewport, pyramid.get(), {2, 3});
    // None of these effects is Ants and two opacities differ from 1, so a setter that stored its
    // argument would fail in the first round.
    const struct
    {
        float opacity;
        DataView::DrawEffect effect;
    } cases[] = {{0.3f, DataView::Overlay}, {0.0f, DataView::MainPlane}, {1.0f, DataView::InvertedMask}};
    for (const auto& c : cases) {
        item.SetOpacity(c.opacity);
        item.SetDrawEffect(c.effect);
        EXPECT_FLOAT_EQ(item.Opacity(), 1.0f);
        EXPECT_EQ(item.DrawEffect(), DataView::Ants);
    }
    EXPECT_EQ(item.Object(), pyramid.get());
    EXPECT_EQ(item.BaseOffset(), PointT<double>(2, 3));
    EXPECT_TRUE(item.DirectCopy());
    EXPECT_FALSE(item.IsResourcesGPU());
    // Nothing is drawn before a dirty-area pass has traced the outline.
    EXPECT_TRUE(item.LocalBounds().isEmpty());
    EXPECT_FALSE(item.CanPaintGPU(tRegion<int>()));
}

} // namespace
