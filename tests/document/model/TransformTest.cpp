/*
 * Checks that selections, raster layers and layer masks are resampled to the right pixels, at the
 * right offset, by the sampler the strategy asks for. A request is built as an sDocXForm, applied
 * from an untouched source object to a target object, and the target's raster is compared with a
 * model that is either written out by hand or sampled directly with affineTransform. Further tests
 * cover when the target's raster is written in place, what a cancelled or empty request leaves
 * behind, and layers that have no position. The form's contents must match the source's offset and
 * size for the models to apply.
 */
#include "datastorage/affine/AffineTransform.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/adjust/AdjustLayer.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace Nurvo::Test {
namespace {

using Document::AdjustLayer;
using Document::RasterLayer;
using Document::Selection;
using Document::XFormStrategy;
using Document::sDocXForm;

// The document size passed to the transforms. Results are fitted to it: a raster that starts at
// -64 still has to reach 200, which gives a side of 264.
const SizeT<int> kDocument(200, 200);

// A 128 x 128 raster, content in (20, 30, 60, 50).
DenseChannel sourceRaster(unsigned seed)
{
    DenseChannel raster(128, 128, DataStorage::TypeU8);
    pattern(raster, RectT<int>(20, 30, 60, 50), seed);
    return raster;
}

// A quarter turn of the whole 128 x 128 raster at (0, 0): document (X, Y) = (128 - y, x).
sDocXForm quarterTurn()
{
    sDocXForm form;
    // For a square of 128 at the origin, both pivot and translation are (64, 64). A turn about
    // that point sends (x, y) to (64 - (y - 64), 64 + (x - 64)) = (128 - y, x).
    form.ContentsResize(PointT<int>(0, 0), SizeT<int>(128, 128));
    form.angle = 90;
    // The fields set above do not take effect by themselves: the matrices have to be rebuilt after
    // the last change.
    form.UpdateMatrices();
    return form;
}

// Twice the size of the raster at (10, 0), pivot at its centre, moved by `shift`: document
// point = 2 * raster point + (-54, -64) + shift.
sDocXForm doubled(PointT<double> shift = {0, 0})
{
    sDocXForm form;
    form.ContentsResize(PointT<int>(10, 0), SizeT<int>(128, 128));
    form.scaleX = form.scaleY = 2;
    // ContentsResize has put the pivot at (64, 64) and the translation at (74, 64), so x maps to 2
    // * (x - 64) + 74 = 2x - 54 and y to 2y - 64. The shift is added to that translation, not put
    // in its place.
    form.translation = PointT<double>(form.translation.x + shift.x, form.translation.y + shift.y);
    form.UpdateMatrices();
    return form;
}

// The quarter turn as a dense model: raster (i, j) of the 200 x 200 result (offset (0, 0)) is
// source (j, 127 - i) inside the target (78, 20, 98, 60), 0 elsewhere. Every sample lands on a
// pixel centre, so nearest, bilinear and bicubic all give exactly this.
DenseChannel quarterTurnModel(const DenseChannel& source)
{
    DenseChannel model(200, 200, DataStorage::TypeU8);
    // The content (20, 30, 60, 50) turns into columns 128 - 50 = 78 to 97 and rows 20 to 59.
    // Column 78 reads source row 127 - 78 = 49 and column 97 reads row 30, so the loop covers
    // exactly the content.
    for (int j = 20; j < 60; ++j)
        for (int i = 78; i < 98; ++i)
            *model.at(i, j) = *source.at(j, 127 - i);
    return model;
}

// The doubled raster as the samplers give it: a 264 x 264 raster at (-64, -64) whose pixel (i, j)
// samples source ((i - 10) / 2, j / 2) inside (50, 60, 130, 100); shifted by (-8, -6), source
// ((i - 2) / 2, (j + 6) / 2) inside (42, 54, 122, 94).
DenseChannel doubledModel(const DataChannel& source, int method, bool shifted)
{
    DataChannel out(SizeT<int>(264, 264), DataStorage::TypeU8);
    // This matrix runs from result to source, the inverse of the request. A result pixel i lies at
    // document x = i - 64, and solving 2x - 54 = i - 64 gives x = 0.5i - 5. With the shift, 2x -
    // 62 = i - 64 gives 0.5i - 1, and for y the constant becomes (70 - 64) / 2 = 3.
    const tAffineTransform<double> q = shifted ? tAffineTransform<double>(0.5, 0, 0, 0.5, -1, 3)
                                               : tAffineTransform<double>(0.5, 0, 0, 0.5, -5, 0);
    // The content's left edge maps to 2 * 20 - 54 = -14 in the document, which is column 50 of a
    // raster at -64. The right edge maps to 66 and so to column 130; the rows follow in the same
    // way.
    const RectT<int> target = shifted ? RectT<int>(42, 54, 122, 94) : RectT<int>(50, 60, 130, 100);
    // The model uses the library's own sampler, so comparing with it tests the matrix, the
    // placement and the choice of sampler, not the sampling arithmetic.
    EXPECT_TRUE(DataStorage::affineTransform(source, out, target, q, method, nullptr));
    return denseOf(out);
}

// Pairs a strategy with the sampler number it should lead to. With no flag set the transform is
// expected to use the best sampler, number 2.
struct Method
{
    int strategy;
    int sampler; // 0 nearest, 1 bilinear, 2 bicubic
};
const Method kMethods[] = {{Document::XFormFast, 0}, {Document::XFormFast | Document::XFormBilinear, 1}, {0, 2}};

// The three rasters under test, driven the same way: (source object, target object) pairs.
struct Subject
{
    const char* what;
    // Makes the source object from a raster placed at `offset`.
    std::function<void(const DenseChannel&, PointT<int>)> makeSource;
    // Transforms a fresh copy of the source (or the kept target, with `reuse`) and returns its
    // raster (the plane's Alpha for a layer), offset and raster identity.
    std::function<std::tuple<DenseChannel, PointT<int>, const void*>(const sDocXForm&, int, bool reuse,
                                                                     DataStorage::ProgressData*)>
        transform;
};

// Runs the three kinds of raster through the same two requests. The quarter turn needs no
// interpolation and must be exact for each sampler; the doubling lands between pixels and so tells
// the samplers apart.
TEST(TransformTest, SamplingAndPlacementFollowTheRequest)
{
    Buffers buffers;
    Selection selectionSource;
    shared_ptr<Selection> selectionTarget;
    RasterLayer layerSource;
    shared_ptr<RasterLayer> layerTarget;
    RasterLayer maskSource;
    shared_ptr<RasterLayer> maskTarget;
    // Holds the plane of the last layer run. Selections and masks leave it without channels, so
    // testing it for Red decides below whether there is colour to compare.
    PixelPlane lastPlane;
    const DataStorage::ChannelSet rgba = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);

    const Subject subjects[] = {
        {"selection",
         [&](const DenseChannel& raster, PointT<int> offset) {
             selectionSource.SetRaster(channelFrom(raster));
             selectionSource.SetOffset(offset);
         },
         [&](const sDocXForm& form, int strategy, bool reuse, DataStorage::ProgressData* progress) {
             // A copy shares its raster with the source until a result is stored, so a fresh
             // target starts from the original state and the strategies do not build on each
             // other's output.
             if (!reuse)
                 selectionTarget = new Selection(selectionSource);
             selectionTarget->Transform(&selectionSource, form, kDocument, buffers, XFormStrategy(strategy), progress);
             return std::make_tuple(denseOf(*selectionTarget->Raster()), selectionTarget->Offset(),
                                    static_cast<const void*>(selectionTarget->Raster().get()));
         }},
        {"raster layer",
         [&](const DenseChannel& raster, PointT<int> offset) {
             SharedPtr<PixelPlane> plane(new PixelPlane(rgba, DataStorage::TypeU8, SizeT<int>(128, 128), {}));
             // The colour channels get the same pixels as Alpha, which lets one dense model stand
             // for all four of them.
             for (DataStorage::Channel id : rgba)
                 plane->channelReadWrite(id)->copy(*channelFrom(raster), RectT<int>(0, 0, 128, 128), PointT<int>());
             layerSource.SetPlane(plane);
             layerSource.SetOffset(offset);
         },
         [&](const sDocXForm& form, int strategy, bool reuse, DataStorage::ProgressData* progress) {
             if (!reuse)
                 layerTarget = new RasterLayer(layerSource);
             layerTarget->Transform(&layerSource, form, kDocument, buffers, XFormStrategy(strategy), progress);
             const PixelPlane& plane = *layerTarget->Plane();
             lastPlane = plane;
             return std::make_tuple(denseOf(*plane.channelReadOnly(DataStorage::Alpha)), layerTarget->Offset(),
                                    static_cast<const void*>(layerTarget->Plane().get()));
         }},
        {"mask",
         [&](const DenseChannel& raster, PointT<int> offset) {
             maskSource.SetMask(channelFrom(raster));
             maskSource.SetMaskOffset(offset);
         },
         [&](const sDocXForm& form, int strategy, bool reuse, DataStorage::ProgressData* progress) {
             // The mask has its own raster and offset, so the source layer needs no plane for this
             // subject.
             if (!reuse)
                 maskTarget = new RasterLayer(maskSource);
             maskTarget->TransformMask(&maskSource, form, kDocument, buffers, XFormStrategy(strategy), progress);
             return std::make_tuple(denseOf(*maskTarget->Mask()), maskTarget->MaskOffset(),
                                    static_cast<const void*>(maskTarget->Mask().get()));
         }},
    };

    const DenseChannel source = sourceRaster(11);
    const SharedPtr<DataChannel> sourceChannel = channelFrom(source);
    for (const Subject& subject : subjects) {
        SCOPED_TRACE(subject.what);
        // Without this reset the mask subject, which runs after the raster layer, would still find
        // that layer's Red channel and compare the wrong plane.
        lastPlane = PixelPlane();
        subject.makeSource(source, PointT<int>(0, 0));
        const DenseChannel turned = quarterTurnModel(source);
        for (const Method& m : kMethods) {
            SCOPED_TRACE("strategy " + std::to_string(m.strategy));
            const auto [raster, offset, identity] = subject.transform(quarterTurn(), m.strategy, false, nullptr);
            EXPECT_EQ(offset, PointT<int>(0, 0));
            // The turned content lies inside the document and the offset stays (0, 0), so the
            // result is exactly 200 x 200 and can be compared byte for byte.
            EXPECT_EQ(raster.bytes, turned.bytes);
            if (lastPlane.hasChannel(DataStorage::Red)) {
                // Colour where there is coverage: the source's, turned.
                for (DataStorage::Channel id : {DataStorage::Red, DataStorage::Green, DataStorage::Blue}) {
                    const DenseChannel colour = denseOf(*lastPlane.channelReadOnly(id));
                    for (std::size_t k = 0; k < colour.bytes.size(); ++k) {
                        // Colour under zero coverage is not compared, since the test makes no
                        // demand on it there.
                        if (turned.bytes[k] != 0) {
                            ASSERT_EQ(colour.bytes[k], turned.bytes[k]) << k;
                        }
                    }
                }
            }
        }

        // The offset must be (10, 0) because doubled() builds its contents rectangle from the same
        // position.
        subject.makeSource(source, PointT<int>(10, 0));
        std::vector<std::vector<unsigned char>> results;
        for (const Method& m : kMethods) {
            SCOPED_TRACE("strategy " + std::to_string(m.strategy));
            const auto [raster, offset, identity] = subject.transform(doubled(), m.strategy, false, nullptr);
            // The doubled content starts at (-14, -4), outside the document on the left and at the
            // top, so both offsets step down to -64 and both sides grow to 264.
            EXPECT_EQ(offset, PointT<int>(-64, -64));
            EXPECT_EQ(raster.w, 264);
            EXPECT_EQ(raster.h, 264);
            results.push_back(raster.bytes);
            if (!lastPlane.hasChannel(DataStorage::Red)) {
                EXPECT_EQ(raster.bytes, doubledModel(*sourceChannel, m.sampler, false).bytes);
            } else {
                // Every channel as the plane sampler gives it for the same matrix and place.
                PixelPlane expected(lastPlane.pixelFormat(DataStorage::FilterAll), SizeT<int>(264, 264), {});
                // The source plane is read again here, so the runs must have left layerSource
                // untouched while writing their own targets.
                ASSERT_TRUE(DataStorage::affineTransform(*layerSource.Plane(), expected, RectT<int>(50, 60, 130, 100),
                                                         tAffineTransform<double>(0.5, 0, 0, 0.5, -5, 0), m.sampler,
                                                         nullptr));
                for (DataStorage::Channel id : rgba)
                    EXPECT_EQ(readAll(*lastPlane.channelReadOnly(id)), readAll(*expected.channelReadOnly(id)));
            }
        }
        // The three samplers really differ here, so the strategies are told apart.
        EXPECT_NE(results[0], results[1]);
        EXPECT_NE(results[1], results[2]);
    }
}

TEST(TransformTest, AnUnsharedRasterOfTheRightSizeIsReused)
{
    Buffers buffers;
    const DenseChannel source = sourceRaster(5);
    const SharedPtr<DataChannel> sourceChannel = channelFrom(source);
    Selection original;
    original.SetRaster(sourceChannel);
    original.SetOffset(PointT<int>(10, 0));

    Selection working(original);
    // At this point the raster is shared by working, original and sourceChannel. Writing in place
    // would damage the source, so a new raster has to be made.
    working.Transform(&original, doubled(), kDocument, buffers, {}, nullptr);
    const DataChannel* first = working.Raster().get();
    EXPECT_NE(first, sourceChannel.get());
    // The same size again: the raster is written in place, and nothing of the first result
    // remains outside the new target (42, 54, 122, 94).
    working.Transform(&original, doubled(PointT<double>(-8, -6)), kDocument, buffers, {}, nullptr);
    EXPECT_EQ(working.Raster().get(), first);
    EXPECT_EQ(working.Offset(), PointT<int>(-64, -64));
    // The first result also covered columns 122 to 129 and rows 94 to 99, which the shifted target
    // (42, 54, 122, 94) leaves out. Old pixels remaining there would make this comparison fail.
    EXPECT_EQ(denseOf(*working.Raster()).bytes, doubledModel(*sourceChannel, 2, true).bytes);
    for (int tile = 0; tile < working.Raster()->tileCount(); ++tile) {
        if (!working.Raster()->tileRect(tile).overlaps(RectT<int>(42, 54, 122, 94))) {
            // Tiles clear of the target must report themselves as monotone, so clearing has to
            // restore that state as well as the pixel values.
            EXPECT_TRUE(working.Raster()->isTileMonotone(tile)) << tile;
        }
    }

    // A raster still shared with another holder is not written.
    SharedPtr<DataChannel> kept = working.Raster();
    working.Transform(&original, doubled(), kDocument, buffers, {}, nullptr);
    // The second holder forces a new raster although the size matches, and the holder still sees
    // the shifted result from before.
    EXPECT_NE(working.Raster().get(), kept.get());
    EXPECT_EQ(denseOf(*kept).bytes, doubledModel(*sourceChannel, 2, true).bytes);
}

TEST(TransformTest, ACancelledTransformStoresNothing)
{
    Buffers buffers;
    const DenseChannel source = sourceRaster(5);
    DataStorage::ProgressData progress;
    // Cancelled before the first call, so the transforms below find the request already stopped.
    progress.cancel();

    Selection selection;
    selection.SetRaster(channelFrom(source));
    selection.SetOffset(PointT<int>(10, 0));
    Selection working(selection);
    working.Transform(&selection, doubled(), kDocument, buffers, {}, &progress);
    // The copy still points at the very raster it shares with its source, so no partly written
    // result was put in its place.
    EXPECT_EQ(working.Raster().get(), selection.Raster().get());
    EXPECT_EQ(working.Offset(), PointT<int>(10, 0));
    // The changed bit came over with the copy and must survive, because the raster has still not
    // been fitted to the document.
    EXPECT_TRUE(working.Flags() & Selection::SelectionChanged);

    RasterLayer layer;
    SharedPtr<PixelPlane> plane(new PixelPlane(DataStorage::ChannelSet{DataStorage::Alpha}, DataStorage::TypeU8,
                                               SizeT<int>(128, 128), {}));
    plane->channelReadWrite(DataStorage::Alpha)->copy(*channelFrom(source), RectT<int>(0, 0, 128, 128), PointT<int>());
    layer.SetPlane(plane);
    layer.SetOffset(PointT<int>(10, 0));
    layer.SetMask(channelFrom(source));
    RasterLayer copy(layer);
    copy.Transform(&layer, doubled(), kDocument, buffers, {}, &progress);
    copy.TransformMask(&layer, doubled(), kDocument, buffers, {}, &progress);
    EXPECT_EQ(copy.Plane().get(), layer.Plane().get());
    EXPECT_EQ(copy.Mask().get(), layer.Mask().get());
    EXPECT_EQ(copy.Offset(), PointT<int>(10, 0));
    // SetOffset moved the plane alone. The mask kept its own offset of (0, 0), and the cancelled
    // TransformMask did not touch it.
    EXPECT_EQ(copy.MaskOffset(), PointT<int>(0, 0));
    EXPECT_TRUE(copy.State() & Document::LayerMoved);

    // An empty request changes nothing either.
    copy.Transform(&layer, sDocXForm(), kDocument, buffers, {}, nullptr);
    // A default sDocXForm is empty, and no progress object is passed here, so the empty request by
    // itself has to stop the work.
    EXPECT_EQ(copy.Plane().get(), layer.Plane().get());
}

// Moving an adjustment layer is accepted but has no effect on its offset. It must still settle the
// moved state, otherwise the layer would stay marked as pending.
TEST(TransformTest, AdjustmentLayersHaveNoPosition)
{
    Buffers buffers;
    AdjustLayer layer;
    EXPECT_TRUE(layer.State() & Document::LayerMoved);
    layer.Translate(PointT<int>(15, -7), kDocument, buffers, {});
    EXPECT_EQ(layer.Offset(), PointT<int>(0, 0));
    // The non-fast Translate clears the bit that a new layer starts with, although the offset did
    // not change.
    EXPECT_FALSE(layer.State() & Document::LayerMoved);
    layer.Translate(PointT<int>(15, -7), kDocument, buffers, Document::XFormFast);
    EXPECT_EQ(layer.Offset(), PointT<int>(0, 0));
    // Source and target are the same object, so the call must also cope with reading from the
    // layer it is working on.
    layer.Transform(&layer, doubled(), kDocument, buffers, {}, nullptr);
    EXPECT_EQ(layer.Offset(), PointT<int>(0, 0));
}

} // namespace
} // namespace Nurvo::Test
