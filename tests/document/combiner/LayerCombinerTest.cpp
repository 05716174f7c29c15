/*
 * Checks the blend settings of LayerCombiner and the ranges of LayerCombinerFilter. Values are set
 * and read back, equality is tested by changing one value at a time, and sharing is tested by
 * writing through one holder and reading through another. The combiner is held directly in shared
 * pointers, the filter through two raster layers.
 */
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/RasterLayer.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo::Test {
namespace {

using Document::LayerCombiner;
using Document::LayerCombinerFilter;

TEST(LayerCombinerTest, ModeAndOpacity)
{
    LayerCombiner combiner;
    EXPECT_EQ(combiner.Mode(), LayerCombiner::Normal);
    EXPECT_EQ(combiner.Opacity(), 1.0f);
    EXPECT_EQ(combiner.objectName(), QStringLiteral("LayerCombiner"));

    struct Case
    {
        float in;
        float stored;
    };
    // Stored opacity stays within 0 to 1, so 1.7 becomes 1 and -0.5 becomes 0. NaN compares false
    // with every bound, so a plain range check could let it through; here it must end as 0.
    const Case cases[] = {{-0.5f, 0}, {1.7f, 1}, {0.25f, 0.25f}, {0, 0}, {1, 1}, {NAN, 0}, {INFINITY, 1}};
    for (const Case& c : cases) {
        combiner.SetOpacityCoeff(c.in);
        EXPECT_EQ(combiner.Opacity(), c.stored) << c.in;
    }

    // Unlisted numbers are kept as they are (files store them).
    for (int mode : {1, 5, 23, 43, 99}) {
        combiner.SetMode(LayerCombiner::eMode(mode));
        EXPECT_EQ(int(combiner.Mode()), mode);
    }
}

TEST(LayerCombinerTest, EqualParametersAndCopies)
{
    LayerCombiner a;
    a.SetMode(LayerCombiner::Screen);
    a.SetOpacityCoeff(0.5f);
    LayerCombiner b(a);
    EXPECT_TRUE(a.IsEqualParameters(&b));
    // The comparison has no tolerance that would hide a step of 0.00001.
    b.SetOpacityCoeff(0.50001f);
    EXPECT_FALSE(a.IsEqualParameters(&b));
    b.SetOpacityCoeff(0.5f);
    b.SetMode(LayerCombiner::Multiply);
    EXPECT_FALSE(a.IsEqualParameters(&b));
    EXPECT_FALSE(a.IsEqualParameters(nullptr));

    shared_ptr<LayerCombiner> held(new LayerCombiner(a));
    shared_ptr<LayerCombiner> other = held;
    // Two holders share the object, so the write must detach first: other keeps 0.5, and the
    // detached copy still carries Screen.
    held.ExclusiveData()->SetOpacityCoeff(0.1f);
    EXPECT_EQ(other->Opacity(), 0.5f);
    EXPECT_EQ(held->Mode(), LayerCombiner::Screen);
}

TEST(LayerCombinerTest, BlendIfRanges)
{
    LayerCombinerFilter filter;
    EXPECT_TRUE(filter.thisLayer.IsIdentity());
    EXPECT_TRUE(filter.underlyingLayer.IsIdentity());
    EXPECT_EQ(filter.thisLayer.highEnd, 255);

    filter.underlyingLayer = LayerCombinerFilter::sParam{50, 100, 200, 255};
    LayerCombinerFilter copy(filter);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.refCount(), 0);
    EXPECT_TRUE(copy.IsEqualParameters(&filter));
    copy.thisLayer.lowEnd = 1;
    EXPECT_FALSE(copy.IsEqualParameters(&filter));
    EXPECT_FALSE(copy.IsEqualParameters(nullptr));

    // Held copy-on-write by layers.
    Document::RasterLayer layer;
    layer.SetCombinerFilter(SharedPtr<LayerCombinerFilter>(new LayerCombinerFilter(filter)));
    Document::RasterLayer clone(layer);
    EXPECT_EQ(clone.CombinerFilter().get(), layer.CombinerFilter().get());
    // This handle is one more holder of the filter both layers share, so writing 9 must leave the
    // layer's 0 alone.
    SharedPtr<LayerCombinerFilter> writable = clone.CombinerFilter();
    writable.exclusiveData()->thisLayer.lowStart = 9;
    EXPECT_EQ(layer.CombinerFilter()->thisLayer.lowStart, 0);
}

} // namespace
} // namespace Nurvo::Test
