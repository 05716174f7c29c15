/*
 * Checks how InitValidation fits a layer to a document: it lays planes and masks out anew,
 * converts samples and profiles, adjusts blend channels, fills in thumbnail tags and resets an
 * adjustment that does not suit the document. The second argument selects the quick form, which
 * leaves alone what is not marked as moved or changed; the full form checks everything. Planes and
 * adjustments may be shared, so the tests keep a second holder and check that the original is
 * unchanged. The AdjustLayer tests add visiting, the property panel and copy on write of the
 * adjustment.
 */
#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/adjust/AdjustLayer.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterLayer.h"

#include "datastorage/cmm/CMMTestProfiles.h"
#include "document/DocumentTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace Nurvo::Test {
namespace {
namespace LayerValidationTestFile {

using DataStorage::ChannelSet;
using Document::AdjustLayer;
using Document::DocumentData;
using Document::RasterLayer;

const ChannelSet kRGBA = ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);

TEST(LayerValidationTest, RastersAreRefittedAroundDocumentAndContent)
{
    shared_ptr<DocumentData> document = documentOf(200, 200);
    // Kept beside the layer as the original for the pixel comparison, so validation has to build a
    // new plane and leave this one as it is.
    const SharedPtr<PixelPlane> plane = patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(200, 200), RectT<int>(10, 10, 20, 20));
    RasterLayer layer;
    layer.SetPlane(plane);
    layer.SetOffset(PointT<int>(-30, 0));
    layer.InitValidation(document.get(), false);
    // The content starts at document x -30 + 10 = -20, and the next multiple of 64 to the left is
    // -64. From there to the right edge of the document at 200 the plane is 264 wide, and the
    // content moves to -20 + 64 = 44.
    EXPECT_EQ(layer.Offset(), PointT<int>(-64, 0));
    EXPECT_EQ(layer.Plane()->size(), SizeT<int>(264, 200));
    EXPECT_EQ(layer.OpacityBounds(), RectT<int>(44, 10, 54, 20));
    EXPECT_FALSE(layer.State() & Document::LayerMoved);
    for (DataStorage::Channel id : kRGBA)
        EXPECT_EQ(sameInDocument(denseOf(*plane->channelReadOnly(id)), PointT<int>(-30, 0),
                                 denseOf(*layer.Plane()->channelReadOnly(id)), layer.Offset(),
                                 RectT<int>(-100, -20, 300, 220)),
                  "");

    // The same numbers for the mask.
    DenseChannel mask(200, 200, DataStorage::TypeU8);
    // The dense copy stays outside the layer and is the reference for the comparison at the end.
    pattern(mask, RectT<int>(10, 10, 20, 20), 9);
    RasterLayer masked;
    // Setting the mask and its offset raises the changed mark, without which the quick validation
    // would pass the mask by.
    masked.SetMask(channelFrom(mask));
    masked.SetMaskOffset(PointT<int>(-30, 0));
    masked.InitValidation(document.get(), true); // quick: the mask changed
    EXPECT_EQ(masked.MaskOffset(), PointT<int>(-64, 0));
    EXPECT_EQ(masked.Mask()->size(), SizeT<int>(264, 200));
    EXPECT_EQ(masked.MaskOpacityBounds(), RectT<int>(44, 10, 54, 20));
    EXPECT_FALSE(masked.State() & Document::LayerMaskChanged);
    EXPECT_EQ(sameInDocument(mask, PointT<int>(-30, 0), denseOf(*masked.Mask()), masked.MaskOffset(),
                             RectT<int>(-100, -20, 300, 220)),
              "");
}

TEST(LayerValidationTest, WhatIsLeftAlone)
{
    shared_ptr<DocumentData> document = documentOf(128, 128);
    // Already in the document's format and tile-aligned: only the moved bit goes.
    RasterLayer fitting;
    // Setting the plane raises the moved bit, so the layer is examined and not merely skipped; the
    // same plane pointer afterwards shows that nothing was rebuilt.
    fitting.SetPlane(patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(128, 128), RectT<int>(3, 3, 100, 100)));
    const PixelPlane* before = fitting.Plane().get();
    fitting.InitValidation(document.get(), false);
    EXPECT_EQ(fitting.Plane().get(), before);
    EXPECT_FALSE(fitting.State() & Document::LayerMoved);

    // Quick without the moved bit: not touched, even in another format.
    RasterLayer other;
    other.SetPlane(patternPlane(kRGBA, DataStorage::TypeU16, SizeT<int>(40, 40), RectT<int>(3, 3, 30, 30)));
    // Has to follow SetPlane, which sets the bit. The plane differs from the document in size and
    // sample type, so only the missing bit can be the reason for leaving it alone.
    other.SetState(other.State() & ~Document::LayerState(Document::LayerMoved));
    const PixelPlane* kept = other.Plane().get();
    other.InitValidation(document.get(), true);
    EXPECT_EQ(other.Plane().get(), kept);
    EXPECT_EQ(other.Plane()->channelType(DataStorage::ChannelNone), DataStorage::TypeU16);
}

TEST(LayerValidationTest, PlanesTakeTheDocumentsFormat)
{
    shared_ptr<DocumentData> document = documentOf(64, 64);
    document->SetProfile(registryProfile("*sRGB"));
    const RectT<int> content(5, 6, 40, 30);
    struct Case
    {
        const char* what;
        ChannelSet channels;
        DataStorage::ChannelType type;
        PixelPlane::ProfilePtr profile;
    };
    // The first three cases differ from the document in one respect each, sample type or profile;
    // the grey one differs in both channels and profile.
    const Case cases[] = {
        {"16-bit samples", kRGBA, DataStorage::TypeU16, registryProfile("*sRGB")},
        {"float samples", kRGBA, DataStorage::TypeF32, registryProfile("*sRGB")},
        {"another profile", kRGBA, DataStorage::TypeU8, adobeRGB()},
        {"grey", ChannelSet{DataStorage::Gray, DataStorage::Alpha}, DataStorage::TypeU8, registryProfile("*Gray22")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SharedPtr<PixelPlane> plane = patternPlane(c.channels, c.type, SizeT<int>(64, 64), content, c.profile);
        RasterLayer layer;
        layer.SetPlane(plane);
        layer.InitValidation(document.get(), false);
        const PixelPlane& result = *layer.Plane();
        // The old plane is still held here, so the conversion has to produce another one.
        EXPECT_NE(&result, plane.get());
        EXPECT_EQ(result.channelSet(DataStorage::FilterAll), document->GetChannelSet());
        EXPECT_EQ(result.channelType(DataStorage::ChannelNone), DataStorage::TypeU8);
        EXPECT_EQ(result.profile(), document->GetProfile());
        // What the colour-managed copy makes of the content, placed where it was.
        PixelPlane expected(document->GetChannelSet(), DataStorage::TypeU8, SizeT<int>(64, 64), document->GetProfile());
        // The content can be copied to the same coordinates because the layer has no offset and
        // its plane is as large as the document. With an offset the target position would have to
        // be shifted.
        DataStorage::copy(expected, *plane, content, content.origin());
        for (DataStorage::Channel id : document->GetChannelSet())
            EXPECT_EQ(readAll(*result.channelReadOnly(id)), readAll(*expected.channelReadOnly(id)))
                << DataStorage::channelName(id);
        // Neither another sample type nor another colour space may change where the alpha has
        // content.
        EXPECT_EQ(layer.OpacityBounds(), content);
    }

    // Converting really converts: an Adobe RGB colour has other numbers in sRGB.
    SharedPtr<PixelPlane> colour(new PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(8, 8), adobeRGB()));
    const unsigned char pixel[4] = {100, 180, 60, 255};
    DataStorage::fill(*colour, RectT<int>(0, 0, 8, 8), pixel, DataStorage::PixelFormat(kRGBA, DataStorage::TypeU8));
    RasterLayer layer;
    layer.SetPlane(colour);
    layer.InitValidation(document.get(), false);
    unsigned char out[4];
    DataStorage::getData(*layer.Plane(), RectT<int>(0, 0, 1, 1), out, 4, DataStorage::PixelFormat(kRGBA, DataStorage::TypeU8));
    // Only the three colour bytes are compared. Alpha is not a colour and has to stay 255 through
    // the conversion, as checked next.
    EXPECT_NE(std::vector<unsigned char>(out, out + 3), std::vector<unsigned char>(pixel, pixel + 3));
    EXPECT_EQ(out[3], 255);
}

TEST(LayerValidationTest, APlaneWithoutAlphaBecomesOpaqueContent)
{
    shared_ptr<DocumentData> document = documentOf(100, 100);
    const ChannelSet rgb = ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false);
    // The pattern fills the whole plane, so the layer's content is the full 50 by 40 rectangle.
    const SharedPtr<PixelPlane> plane = patternPlane(rgb, DataStorage::TypeU8, SizeT<int>(50, 40), RectT<int>(0, 0, 50, 40));
    RasterLayer layer;
    layer.SetPlane(plane);
    layer.SetOffset(PointT<int>(10, 20));
    layer.InitValidation(document.get(), false);
    EXPECT_EQ(layer.Offset(), PointT<int>(0, 0));
    EXPECT_EQ(layer.Plane()->size(), SizeT<int>(100, 100));
    // The plane at (10, 20) with size 50 by 40 ends at (60, 60). Validation adds an Alpha that is
    // opaque exactly there, although the plane has grown to the size of the document.
    EXPECT_EQ(layer.OpacityBounds(), RectT<int>(10, 20, 60, 60));
    for (DataStorage::Channel id : rgb)
        EXPECT_EQ(sameInDocument(denseOf(*plane->channelReadOnly(id)), PointT<int>(10, 20),
                                 denseOf(*layer.Plane()->channelReadOnly(id)), layer.Offset(), RectT<int>(0, 0, 100, 100)),
                  "");
    // Stands for the Alpha the layer should have had: 255 over the old plane. Comparing across the
    // whole document also covers the border that validation added, which must not become opaque.
    DenseChannel opaque(50, 40, DataStorage::TypeU8);
    const unsigned char full = 255;
    opaque.fill(opaque.bounds(), &full);
    EXPECT_EQ(sameInDocument(opaque, PointT<int>(10, 20), denseOf(*layer.Plane()->channelReadOnly(DataStorage::Alpha)),
                             layer.Offset(), RectT<int>(0, 0, 100, 100)),
              "");
}

TEST(LayerValidationTest, BlendChannels)
{
    const ChannelSet rgb = ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false);
    const ChannelSet cmyk = ChannelSet::standardChannels(DataStorage::ColorSpaceCMYK, true);
    struct Case
    {
        const char* what;
        ChannelSet document;
        ChannelSet layer;
        bool mask;
        // The set after a full validation. A channel foreign to the document, such as Red in CMYK,
        // brings in the document's whole set, Mask survives only if the layer has a mask, and
        // Alpha is added in any case. An empty set gets Alpha alone and no colour channels.
        ChannelSet expected;
    };
    ChannelSet cmykMask = cmyk;
    cmykMask.addChannel(DataStorage::Mask);
    const Case cases[] = {
        {"Alpha and Mask suit a CMYK document", cmyk, ChannelSet{DataStorage::Alpha, DataStorage::Mask}, true,
         ChannelSet{DataStorage::Alpha, DataStorage::Mask}},
        {"RGB in a CMYK document", cmyk, rgb, false, cmyk},
        {"RGB with Mask in a CMYK document", cmyk, ChannelSet{DataStorage::Red, DataStorage::Mask}, true, cmykMask},
        {"Mask without a mask", kRGBA, ChannelSet{DataStorage::Red, DataStorage::Green, DataStorage::Blue, DataStorage::Mask},
         false, kRGBA},
        {"Alpha is always added", kRGBA, rgb, false, kRGBA},
        {"empty", cmyk, ChannelSet(), false, ChannelSet{DataStorage::Alpha}},
        {"a user channel", kRGBA, ChannelSet{DataStorage::UserType0}, false, kRGBA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shared_ptr<DocumentData> document = documentOf(64, 64);
        document->SetChannelSet(c.document);
        // The rules do not depend on pixels, so a layer without a plane is enough.
        AdjustLayer layer;
        layer.SetBlendChannels(c.layer);
        if (c.mask)
            layer.SetMask(SharedPtr<DataChannel>(new DataChannel(SizeT<int>(64, 64), DataStorage::TypeU8)));
        // The quick run has to come first: once the full run has corrected the set, it could no
        // longer show that the quick one leaves a wrong set alone.
        layer.InitValidation(document.get(), true);
        EXPECT_EQ(layer.BlendChannels(), c.layer); // quick: untouched
        layer.InitValidation(document.get(), false);
        EXPECT_EQ(layer.BlendChannels(), c.expected);
    }
}

TEST(LayerValidationTest, ProfilesAndThumbnailTags)
{
    shared_ptr<DocumentData> document = documentOf(64, 64);
    document->SetProfile(registryProfile("*sRGB"));
    RasterLayer layer;
    // No profile is given here, unlike in the format test, so that validation has one to fill in.
    const SharedPtr<PixelPlane> plane = patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(64, 64), RectT<int>(0, 0, 64, 64));
    layer.SetPlane(plane);
    // Stored without a tag, so that validation has to generate one. The mask thumbnail below gets
    // its own tag, which has to survive.
    layer.UpdateThumbnail(QImage(10, 10, QImage::Format_ARGB32), false, QString());
    // The mask has to be set before its thumbnail, because UpdateThumbnail ignores a mask image
    // while there is no mask.
    layer.SetMask(SharedPtr<DataChannel>(new DataChannel(SizeT<int>(64, 64), DataStorage::TypeU8)));
    layer.UpdateThumbnail(QImage(10, 10, QImage::Format_ARGB32), true, QStringLiteral("mask tag"));
    layer.InitValidation(document.get(), false);
    // The plane without profile takes the document's (as a copy: the old plane is shared).
    EXPECT_EQ(layer.Plane()->profile(), document->GetProfile());
    // The local pointer shares the old plane, so the profile may only be put on the layer's copy.
    EXPECT_FALSE(plane->profile());
    EXPECT_EQ(layer.GetThumbnailTag(false), Document::genThumbnailTag(document.get(), &layer));
    EXPECT_EQ(layer.GetThumbnailTag(true), QStringLiteral("mask tag"));

    // A CMYK profile does not suit an RGB plane.
    shared_ptr<DocumentData> cmyk = documentOf(64, 64);
    cmyk->SetProfile(registryProfile("*CMYK"));
    // The document now has RGB channels with a CMYK profile. The plane's channels match, and the
    // profile is the only thing that does not.
    cmyk->SetChannelSet(ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true));
    RasterLayer rgb;
    rgb.SetPlane(patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(64, 64), RectT<int>(0, 0, 64, 64)));
    rgb.SetState(rgb.State() & ~Document::LayerState(Document::LayerMoved));
    // The qualified call bypasses virtual dispatch, so Layer's own validation runs without any
    // override from RasterLayer. It has to leave the plane without a profile rather than give it
    // one for other channels.
    rgb.Layer::InitValidation(cmyk.get(), false);
    EXPECT_FALSE(rgb.Plane()->profile());
}

// Overrides only the general visit, so it shows that a layer reaches it through the base class
// defaults, and under which object name.
class VisitKinds : public Document::LayerVisitor
{
public:
    void VisitAnyLayer(const Document::Layer* layer) override { seen.push_back(layer->objectName()); }
    QStringList seen;
};

TEST(AdjustLayerTest, AdjustmentLayers)
{
    AdjustLayer layer;
    EXPECT_FALSE(layer.GetAdjustment());
    EXPECT_EQ(layer.OpacityBounds(), RectT<int>(0, 0, 0, 0));
    // Without an adjustment there is nothing to build a panel from, so the result is null.
    EXPECT_EQ(layer.MakePropertyUI(nullptr), nullptr);
    EXPECT_EQ(layer.LayerType(), 4);
    EXPECT_EQ(int(layer.KindFlags()), 0);
    VisitKinds visitor;
    layer.Accept(&visitor);
    EXPECT_EQ(visitor.seen, QStringList{QStringLiteral("AdjustLayer")});

    // The panel is the adjustment's, made for this layer.
    layer.SetAdjustment(shared_ptr<Document::Adjustment>(new TestAdjustment()));
    // The cast holds because the adjustment set just above is a TestAdjustment. The plain pointer
    // stays valid as long as layer keeps that object.
    const auto* adjustment = static_cast<const TestAdjustment*>(layer.GetAdjustment().get());
    // The returned panel does not matter here; the test adjustment remembers which layer it was
    // asked for.
    layer.MakePropertyUI(nullptr);
    EXPECT_EQ(adjustment->lastContext, &layer);

    // A clone shares the adjustment until one of them writes it.
    AdjustLayer clone(layer);
    EXPECT_EQ(clone.GetAdjustment().get(), adjustment);
    // Both layers hold the adjustment at this point, so ExclusiveData gives the clone a copy
    // before the level is written. The original keeps its level of 5.
    static_cast<TestAdjustment*>(clone.rwAdjustment().ExclusiveData())->level = 9;
    EXPECT_NE(clone.GetAdjustment().get(), adjustment);
    EXPECT_EQ(adjustment->level, 5);
}

TEST(AdjustLayerTest, AnIncompatibleAdjustmentIsResetOnAFullValidation)
{
    shared_ptr<DocumentData> cmyk = documentOf(32, 32);
    cmyk->SetChannelSet(ChannelSet::standardChannels(DataStorage::ColorSpaceCMYK, true));
    shared_ptr<DocumentData> rgb = documentOf(32, 32);

    AdjustLayer layer;
    layer.SetAdjustment(shared_ptr<Document::Adjustment>(new TestAdjustment()));
    // A second holder with two purposes: it forces the later reset to work on a copy, and it keeps
    // the original alive for the checks after the layer has let go of it.
    const shared_ptr<Document::Adjustment> shared = layer.GetAdjustment();
    const auto* original = static_cast<const TestAdjustment*>(shared.get());

    // Two runs that must change nothing come first: a quick one with the unsuitable CMYK document,
    // then a full one with the suitable RGB document. Only the full run with the CMYK document may
    // reset, and it comes last because it replaces the adjustment.
    layer.InitValidation(cmyk.get(), true);
    EXPECT_EQ(layer.GetAdjustment().get(), original);
    EXPECT_EQ(original->resets, 0);
    layer.InitValidation(rgb.get(), false);
    EXPECT_EQ(layer.GetAdjustment().get(), original);
    EXPECT_EQ(original->resets, 0);
    layer.InitValidation(cmyk.get(), false);
    // Reset on the layer's own copy; the shared one is left as it was.
    const auto* reset = static_cast<const TestAdjustment*>(layer.GetAdjustment().get());
    EXPECT_NE(reset, original);
    // The copy took over a count of 0, so 1 means a single reset, which also brought the level
    // from 5 to 0.
    EXPECT_EQ(reset->resets, 1);
    EXPECT_EQ(reset->level, 0);
    EXPECT_EQ(original->level, 5);
}

}  // namespace LayerValidationTestFile
} // namespace
} // namespace Nurvo::Test
