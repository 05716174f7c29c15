// The artistic layer: its rendering of background and paint, the lighting of the paint relief,
// re-laying its paint data, and its composition through the scene graph.
#include "document/artistic/ArtisticLayer.h"

#include "datastorage/plane/PlaneDataMovement.h"

#include "document/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::ArtisticLayer;
using Holder = ArtisticLayer::sDataHolder;
using Pixel = std::array<int, 4>;

// Holds one 8-bit RGBA format for every byte read and fill here. It is built on the first call and
// lives until the program ends, so the reference stays valid. C++ makes that first call
// thread-safe, which matters because bytesOf also runs on worker threads.
const DataStorage::PixelFormat& rgbaFormat()
{
    static const DataStorage::PixelFormat format(rgba(), DataStorage::TypeU8);
    return format;
}

// Gives the plane a size and type but no defined pixel values, so tests render or fill it before
// reading. No paint, height or texture is attached, and the remaining settings keep the defaults
// of a new Holder.
ArtisticLayer::DataHolderPtr holderOf(SizeT<int> size)
{
    ArtisticLayer::DataHolderPtr holder(new Holder);
    holder->plane = PixelPlane(rgba(), DataStorage::TypeU8, size, CMM::cProfile::Create_sRGB());
    return holder;
}

// Reads the whole plane into packed rows of width * 4 bytes, the layout pixelAt indexes. getData
// delivers 8-bit RGBA whatever the plane's own sample type, so a 16-bit plane can be compared with
// an 8-bit one.
std::vector<unsigned char> bytesOf(const PixelPlane& plane)
{
    std::vector<unsigned char> bytes(std::size_t(plane.width()) * std::size_t(plane.height()) * 4u);
    DataStorage::getData(plane, RectT<int>(plane.size()), bytes.data(), unsigned(plane.width() * 4), rgbaFormat());
    return bytes;
}

// The width must be that of the plane the bytes came from, and x and y are not checked. For a 70 x
// 66 plane, (69, 65) gives (65 * 70 + 69) * 4 = 18476, the start of the last pixel.
Pixel pixelAt(const std::vector<unsigned char>& bytes, int width, int x, int y)
{
    const unsigned char* p = &bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4u];
    return {p[0], p[1], p[2], p[3]};
}

// Turns a pixel into text such as "200,120,40,255", so that a failed comparison prints all four
// channels at once.
std::string pixelText(const Pixel& p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

// Paint of one colour over the whole plane with a height channel of `height(x, y)`.
template <class HeightFn>
void setPaint(Holder& holder, const Pixel& colour, HeightFn height)
{
    // The size comes from the holder's plane, which must therefore be set first; paint and heights
    // then match it pixel for pixel. Each call attaches new objects and replaces earlier paint
    // instead of writing into it.
    const SizeT<int> size = holder.plane.size();
    SharedPtr<PixelPlane> paint(new PixelPlane(rgba(), DataStorage::TypeU8, size, CMM::cProfile::Create_sRGB()));
    const unsigned char value[4] = {static_cast<unsigned char>(colour[0]), static_cast<unsigned char>(colour[1]),
                                    static_cast<unsigned char>(colour[2]), static_cast<unsigned char>(colour[3])};
    DataStorage::fill(*paint, RectT<int>(size), value, rgbaFormat());
    std::vector<float> heights(std::size_t(size.width) * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            heights[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] = height(x, y);
    SharedPtr<DataChannel> channel(new DataChannel(size, DataStorage::TypeF32));
    // The last argument is the row stride in bytes, here one float per pixel with no padding.
    DataStorage::setData(*channel, RectT<int>(size), heights.data(), unsigned(size.width * sizeof(float)));
    holder.paint = paint;
    holder.paintHeight = channel;
}

// The first or second background colour as a flat background renders it.
Pixel flatBackground(const QColor& colour, bool first)
{
    ArtisticLayer::DataHolderPtr holder = holderOf(SizeT<int>(2, 2));
    holder->options = Holder::OptionBackground;
    (first ? holder->color1 : holder->color2) = colour;
    // At 1 the whole plane takes color1 and at -1 color2, with no blend between them, so pixel (0,
    // 0) can stand for the entire background.
    holder->transition = first ? 1.0f : -1.0f;
    Buffers buffers;
    holder->UpdateRasterPlane(RectT<int>(holder->plane.size()), buffers);
    return pixelAt(bytesOf(holder->plane), 2, 0, 0);
}

TEST(ArtisticLayerTest, RendersBackgroundAndPaintOverEveryPixel)
{
    const QColor first(200, 120, 40), second(30, 60, 90);
    const Pixel firstOpaque = flatBackground(first, true);
    // The table below expects these exact values with tolerance 0, so the test stops here if a
    // flat colour does not come back unchanged.
    ASSERT_EQ(pixelText(firstOpaque), "200,120,40,255");
    const Pixel secondOpaque = flatBackground(second, false);
    ASSERT_EQ(pixelText(secondOpaque), "30,60,90,255");
    // A constant height has no slope, so the relief lighting has to leave the paint colour alone.
    // The level itself does not matter, only that it is the same everywhere.
    auto flat = [](int, int) { return 7.5f; };
    const Pixel paintColour{30, 140, 220, 255};

    struct Case
    {
        const char* name;
        int options;
        float opacity;
        float transition;
        int paintAlpha; // -1: no paint
        Pixel expected;
        int tolerance;
    };
    // Colours are expected unpremultiplied: opacity 0.5 keeps 200,120,40 and only lowers alpha to
    // 128. In the last row paint of alpha 128 covers 128 / 255 = 0.502, so red is 30 * 0.502 + 200
    // * 0.498 = 114.7, within 1 of the 114 listed.
    const Case cases[] = {
        {"new holder", 0, 1.0f, 0.5f, -1, {0, 0, 0, 0}, 0},
        {"half-opaque first colour", 2, 0.5f, 1.0f, -1, {200, 120, 40, 128}, 0},
        {"half-opaque second colour", 2, 0.5f, -1.0f, -1, {30, 60, 90, 128}, 0},
        {"background at opacity 0", 2, 0.0f, 1.0f, -1, {0, 0, 0, 0}, 0},
        {"opaque paint hides the background", 2, 1.0f, 1.0f, 255, {30, 140, 220, 255}, 1},
        {"paint of alpha 0 shows only the background", 2, 1.0f, 1.0f, 0, {200, 120, 40, 255}, 0},
        {"flat paint without background", 0, 1.0f, 1.0f, 255, {30, 140, 220, 255}, 1},
        {"half paint over an opaque background", 2, 1.0f, 1.0f, 128, {114, 130, 130, 255}, 1},
    };
    // Not a multiple of the tile size, so edge tiles are covered.
    const SizeT<int> size(70, 66);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticLayer::DataHolderPtr holder = holderOf(size);
        // A plane left over from an earlier render must be overwritten everywhere.
        const unsigned char junk[4] = {9, 9, 9, 9};
        DataStorage::fill(holder->plane, RectT<int>(size), junk, rgbaFormat());
        holder->options = c.options;
        holder->opacity = c.opacity;
        holder->transition = c.transition;
        holder->color1 = first;
        holder->color2 = second;
        // Alpha 0 still attaches a paint plane and heights, so that row covers paint that exists
        // but is invisible. With -1 both pointers stay unset, which is a different input to the
        // renderer.
        if (c.paintAlpha >= 0)
            setPaint(*holder, {paintColour[0], paintColour[1], paintColour[2], c.paintAlpha}, flat);
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(size), buffers);
        const std::vector<unsigned char> bytes = bytesOf(holder->plane);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // The assertion below leaves the test at the first wrong pixel, so one fault does
                // not print thousands of messages; the remaining cases are then not run.
                const Pixel got = pixelAt(bytes, size.width, x, y);
                for (int k = 0; k < 4; ++k)
                    ASSERT_LE(std::abs(got[k] - c.expected[k]), c.tolerance)
                        << "at (" << x << ", " << y << "): " << pixelText(got);
            }
    }
}

// A paint plane read from a file may hold 16-bit or float samples. A uniform alpha tile is
// judged by its whole sample: the first byte alone (0 for a float 1 or a 16-bit 0xFF00) took
// opaque paint for none and rendered nothing.
TEST(ArtisticLayerTest, PaintOfDeeperSamplesRenders)
{
    // Multiplying by 257 maps 0..255 exactly onto 0..65535. The alpha 0xFF00 is 65280, or about
    // 254 in 8-bit terms, so it is not quite opaque and the checks need their tolerance of 1.
    const quint16 deep[4] = {30 * 257, 140 * 257, 220 * 257, 0xFF00};
    const float real[4] = {30 / 255.0f, 140 / 255.0f, 220 / 255.0f, 1.0f};
    struct Case
    {
        const char* name;
        DataStorage::ChannelType type;
        // Points at one of the arrays above without owning it. The type beside it must match the
        // array's element type, because fill reads the bytes behind the pointer in that format.
        const void* pixel;
    };
    const Case cases[] = {{"16-bit", DataStorage::TypeU16, deep}, {"float", DataStorage::TypeF32, real}};
    const SizeT<int> size(70, 66);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticLayer::DataHolderPtr holder = holderOf(size);
        // Called for its height channel only: the 8-bit paint it attaches is replaced below by a
        // plane of the deeper type, while the holder's own plane stays 8-bit.
        setPaint(*holder, {0, 0, 0, 0}, [](int, int) { return 7.5f; });
        SharedPtr<PixelPlane> paint(new PixelPlane(rgba(), c.type, size, CMM::cProfile::Create_sRGB()));
        DataStorage::fill(*paint, RectT<int>(size), c.pixel, DataStorage::PixelFormat(rgba(), c.type));
        holder->paint = paint;
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(size), buffers);
        const std::vector<unsigned char> bytes = bytesOf(holder->plane);
        // Checks the first pixel and the last one of the 70 x 66 plane, so both a tile at the
        // origin and one cut off by the plane's edge are looked at.
        for (const auto& at : {std::pair<int, int>(0, 0), {69, 65}}) {
            const Pixel got = pixelAt(bytes, size.width, at.first, at.second);
            const Pixel want{30, 140, 220, 255};
            for (int k = 0; k < 4; ++k)
                EXPECT_LE(std::abs(got[k] - want[k]), 1) << pixelText(got);
        }
    }
}

TEST(ArtisticLayerTest, TransitionBlendsDiagonallyBetweenTheColours)
{
    const QColor first(250, 240, 10), second(10, 20, 230);
    const Pixel a = flatBackground(first, true);
    const Pixel b = flatBackground(second, false);
    struct Case
    {
        float transition;
        // The sum x + y runs from 0 to 200 on this plane, and a positive transition keeps the
        // first colour over that share of it: 0.5 gives 0.5 * 200 = 100. At 0 and below, down to
        // -0.5 here, only the corner with sum 0 is claimed.
        int firstUpToSum; // every pixel with x + y at most this is exactly the first colour; -1: none
    };
    // Values beyond the range, as a damaged file may hold, act as the nearest end.
    const Case cases[] = {{0.0f, 0}, {0.5f, 100}, {-0.5f, 0}, {0.999f, 198}, {-1e30f, -1}, {1e30f, 198}};
    // With 101 pixels a side the last index is 100, so (50, 50) is the exact centre and the sums
    // are round numbers.
    const SizeT<int> size(101, 101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transition);
        ArtisticLayer::DataHolderPtr holder = holderOf(size);
        holder->options = Holder::OptionBackground;
        holder->color1 = first;
        holder->color2 = second;
        holder->transition = c.transition;
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(size), buffers);
        const std::vector<unsigned char> bytes = bytesOf(holder->plane);
        EXPECT_EQ(pixelText(pixelAt(bytes, 101, 0, 0)), pixelText(c.firstUpToSum >= 0 ? a : b));
        // The far corner, with sum 200, must show the second colour in every row, including those
        // that claim the first colour up to 198.
        EXPECT_EQ(pixelText(pixelAt(bytes, 101, 100, 100)), pixelText(b));
        // For each row y this visits the x values with x + y at most firstUpToSum. With 198, row
        // 98 goes up to x = 100 and row 100 up to x = 98. If the difference is negative, as with
        // -1, the inner loop does not run.
        for (int y = 0; y < 101; ++y)
            for (int x = 0; x <= std::min(100, c.firstUpToSum - y); ++x)
                ASSERT_EQ(pixelText(pixelAt(bytes, 101, x, y)), pixelText(a)) << "at (" << x << ", " << y << ")";
        // Half way along the diagonal the blend lies between the colours.
        const Pixel middle = pixelAt(bytes, 101, 50, 50);
        // Only a transition of 0 spreads the blend over the full diagonal, which puts the even mix
        // at the centre: 130, 130, 120 for these colours. The tolerance of 1.5 leaves room for
        // rounding and dither.
        if (c.transition == 0.0f) {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(middle[k], (a[k] + b[k]) / 2.0, 1.5) << pixelText(middle);
        }
    }
}

TEST(ArtisticLayerTest, ConcurrentRendersGiveTheSameDither)
{
    // Each call uses its own holders and buffers, so two threads share nothing that this test
    // creates. Any difference would have to come from state inside the renderer, such as a common
    // random sequence. Every round overwrites the output, so the third one is what gets compared.
    auto render = [](std::vector<unsigned char>* out) {
        for (int round = 0; round < 3; ++round) {
            ArtisticLayer::DataHolderPtr holder = holderOf(SizeT<int>(150, 130));
            holder->options = Holder::OptionBackground;
            holder->color1 = QColor(10, 100, 200);
            holder->color2 = QColor(200, 30, 70);
            holder->transition = 0.1f;
            Buffers buffers;
            holder->UpdateRasterPlane(RectT<int>(holder->plane.size()), buffers);
            *out = bytesOf(holder->plane);
        }
    };
    std::vector<unsigned char> alone, one, two;
    // The single-threaded result is made before any thread starts, so it serves as a reference
    // that no parallel render could have disturbed.
    render(&alone);
    std::thread t1(render, &one), t2(render, &two);
    // Both joins must come before the comparisons, since the threads write into one and two until
    // they end.
    t1.join();
    t2.join();
    EXPECT_TRUE(one == alone);
    EXPECT_TRUE(two == alone);
}

// The three weights add up to 1, so a grey has its own value as luma and changes can be compared
// directly between colours.
double luma(const float rgb[3])
{
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

TEST(ArtisticLayerTest, ShadeByNormalKeepsFlatLumaAndFollowsTheLight)
{
    const float* light = Document::ArtisticLightDirection();
    const float flat[3] = {0, 0, 1};
    // The sideways part of the normal is taken from the light itself, so both tilts stay right if
    // the light direction is changed. Only its sign differs between the two normals, while the
    // part facing the viewer remains 0.8.
    const float towards[3] = {light[0] * 0.5f, light[1] * 0.5f, 0.8f};
    const float away[3] = {-light[0] * 0.5f, -light[1] * 0.5f, 0.8f};
    const float colours[][3] = {{0.5f, 0.5f, 0.5f}, {0.9f, 0.2f, 0.1f}, {0.1f, 0.3f, 0.8f}, {0.2f, 0.7f, 0.3f}};
    for (const auto& colour : colours) {
        // ShadeByNormal changes the colour in place, so each of the three calls gets a fresh copy
        // and the original remains for comparison.
        float shaded[3] = {colour[0], colour[1], colour[2]};
        Document::ShadeByNormal(light, flat, shaded);
        EXPECT_NEAR(luma(shaded), luma(colour), 1e-3);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(shaded[k], colour[k], 1e-3);
        float lit[3] = {colour[0], colour[1], colour[2]};
        Document::ShadeByNormal(light, towards, lit);
        float dark[3] = {colour[0], colour[1], colour[2]};
        Document::ShadeByNormal(light, away, dark);
        // The margin of 0.05 asks for a clearly visible change in both directions, well above the
        // 0.001 allowed for the flat normal.
        EXPECT_GT(luma(lit), luma(colour) + 0.05);
        EXPECT_LT(luma(dark), luma(colour) - 0.05);
    }
}

TEST(ArtisticLayerTest, PaintReliefIsLitFromTheUpperLeft)
{
    const SizeT<int> size(20, 20);
    const Pixel grey{128, 128, 128, 255};
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to plain function pointers, which lets each slope be
        // written directly in the table.
        float (*height)(int, int);
        int sign; // of the luma change against the flat paint
    };
    // A surface that rises to the right has a normal leaning left, towards light from the upper
    // left. As y grows downwards, one that rises downwards leans up and is lit as well.
    const Case cases[] = {
        {"rising to the right faces the light", [](int x, int) { return 0.3f * float(x); }, +1},
        {"rising to the left faces away", [](int x, int) { return -0.3f * float(x); }, -1},
        {"rising downwards faces the light", [](int, int y) { return 0.3f * float(y); }, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticLayer::DataHolderPtr holder = holderOf(size);
        setPaint(*holder, grey, c.height);
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(size), buffers);
        // The pixel lies well inside the plane, so heights exist on all sides of it and the edges
        // cannot affect the slope.
        const Pixel inside = pixelAt(bytesOf(holder->plane), size.width, 10, 10);
        EXPECT_EQ(inside[3], 255);
        // The flat paint is 128, and the limits 130 and 126 keep a gap around it so that rounding
        // alone cannot pass for lighting.
        EXPECT_EQ(c.sign > 0 ? inside[0] > 130 : inside[0] < 126, true) << pixelText(inside);
    }
}

TEST(ArtisticLayerTest, UpdateInternalReLaysOrDropsThePaintData)
{
    const SizeT<int> oldSize(90, 70);
    ArtisticLayer::DataHolderPtr holder = holderOf(oldSize);
    // Each height encodes its own source position: y stays below 1000, so (10, 12) gives 10012 and
    // nothing else does. The largest value, 89069, is still exact in a float, which allows
    // comparison without a tolerance.
    setPaint(*holder, {1, 2, 3, 4}, [](int x, int y) { return float(x * 1000 + y); });
    DenseChannel extraModel(oldSize.width, oldSize.height, DataStorage::TypeU8);
    pattern(extraModel, extraModel.bounds(), 5);
    holder->paintExtra = channelFrom(extraModel);
    const unsigned char mark[4] = {200, 100, 50, 255};
    // Marks the single pixel (10, 12) in paint that otherwise has one colour, so that its new
    // place can be found afterwards.
    DataStorage::fill(*holder->paint, RectT<int>(10, 12, 11, 13), mark, rgbaFormat());

    const SizeT<int> newSize(80, 60);
    const RectT<int> bounds(5, 6, 75, 66);
    // The 70 x 60 bounds land on x 8..77 and y -3..56 of the new 80 x 60 planes. The top three
    // rows of the bounds are cut off, and strips at the left, right and bottom receive no source
    // data.
    const PointT<int> position(8, -3);
    Holder moved(*holder);
    moved.UpdateInternal(newSize, bounds, position);
    ASSERT_TRUE(moved.paint && moved.paintHeight && moved.paintExtra);
    EXPECT_EQ(moved.paint->size(), newSize);
    EXPECT_EQ(moved.paintHeight->size(), newSize);
    EXPECT_EQ(moved.paintHeight->type(), DataStorage::TypeF32);
    // The source keeps its data: the moved copy got new items.
    EXPECT_EQ(holder->paint->size(), oldSize);

    const DenseChannel heights = denseOf(*moved.paintHeight);
    const DenseChannel extra = denseOf(*moved.paintExtra);
    const std::vector<unsigned char> paint = bytesOf(*moved.paint);
    for (int y = 0; y < newSize.height; ++y)
        for (int x = 0; x < newSize.width; ++x) {
            // Maps a result pixel back to its source. Result (13, 3) comes from (13 - 8 + 5, 3 + 3
            // + 6) = (10, 12). Where the source falls outside the bounds, height and extra data
            // must be 0, even if the old planes held values there.
            const int sx = x - position.x + bounds.x0, sy = y - position.y + bounds.y0;
            const bool inside = bounds.contains(sx, sy);
            float h = 0;
            std::memcpy(&h, heights.at(x, y), sizeof(float));
            ASSERT_EQ(h, inside ? float(sx * 1000 + sy) : 0.0f) << x << "," << y;
            ASSERT_EQ(*extra.at(x, y), inside ? *extraModel.at(sx, sy) : 0) << x << "," << y;
        }
    EXPECT_EQ(pixelText(pixelAt(paint, newSize.width, 10 - 5 + 8, 12 - 6 - 3)), "200,100,50,255");

    // An empty size removes all three paint items, yet the rendered plane keeps its old size:
    // UpdateInternal deals with the paint data and leaves the plane to its caller.
    Holder dropped(*holder);
    dropped.UpdateInternal(SizeT<int>(0, 0), bounds, position);
    EXPECT_FALSE(dropped.paint);
    EXPECT_FALSE(dropped.paintHeight);
    EXPECT_FALSE(dropped.paintExtra);
    EXPECT_EQ(dropped.plane.size(), oldSize);
}

TEST(ArtisticLayerTest, TranslateKeepsPixelsAndPaintInPlaceInTheDocument)
{
    const SizeT<int> docSize(128, 96);
    struct Case
    {
        const char* name;
        PointT<int> delta;
        Document::XFormStrategy strategy;
    };
    // The painted area is x 20..59. Moved by 70 it ends at 129, past the last document column 127,
    // and has to survive without XFormClip. Moved by 90 with the flag, only source columns below
    // 128 - 90 = 38 remain, which leaves 18 of 40.
    const Case cases[] = {
        {"move right beyond the document", {70, 5}, Document::XFormStrategy()},
        {"move up and left", {-30, -20}, Document::XFormStrategy()},
        {"move clipped to the document", {90, 0}, Document::XFormStrategy(Document::XFormClip)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticLayer::DataHolderPtr holder = holderOf(docSize);
        // Paint of alpha 0 covers the rest of the plane, so after rendering only the stroke is
        // visible and the opacity bounds should fit it exactly.
        setPaint(*holder, {90, 30, 160, 0}, [](int x, int y) { return float(x * 1000 + y); });
        const unsigned char stroke[4] = {90, 30, 160, 230};
        const RectT<int> painted(20, 15, 60, 50);
        DataStorage::fill(*holder->paint, painted, stroke, rgbaFormat());
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(docSize), buffers);
        shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
        layer->SetDataHolder(holder);
        const std::vector<unsigned char> before = bytesOf(holder->plane);

        layer->Translate(c.delta, docSize, buffers, c.strategy);
        const ArtisticLayer::sDataHolder& after = *layer->DataHolder();
        EXPECT_NE(&after, holder.get()); // the shared holder is left as it was
        EXPECT_EQ(holder->plane.size(), docSize);
        const PointT<int> offset = layer->Offset();
        // Plane and paint data must have been moved together, as the loop below uses the same
        // position to read both.
        ASSERT_EQ(after.plane.size(), after.paint->size());
        const std::vector<unsigned char> moved = bytesOf(after.plane);
        const DenseChannel heights = denseOf(*after.paintHeight);
        const RectT<int> kept = c.strategy.testFlag(Document::XFormClip)
                                    ? painted & RectT<int>(0, 0, docSize.width - c.delta.x, docSize.height)
                                    : painted;
        for (int y = kept.y0; y < kept.y1; ++y)
            for (int x = kept.x0; x < kept.x1; ++x) {
                // The document position x + delta, less the layer's new offset, is the position in
                // the new raster. With a move of -30 and an offset of -64, column 20 is found at
                // 20 - 30 + 64 = 54.
                const int nx = x + c.delta.x - offset.x, ny = y + c.delta.y - offset.y;
                ASSERT_TRUE(RectT<int>(after.plane.size()).contains(nx, ny)) << x << "," << y;
                ASSERT_EQ(pixelText(pixelAt(moved, after.plane.width(), nx, ny)),
                          pixelText(pixelAt(before, docSize.width, x, y)));
                float h = 0;
                std::memcpy(&h, heights.at(nx, ny), sizeof(float));
                ASSERT_EQ(h, float(x * 1000 + y));
            }
        const RectT<int> bounds = layer->OpacityBounds();
        EXPECT_EQ(bounds.x1 - bounds.x0, kept.x1 - kept.x0);
        // The new offset must sit on the 64-pixel tile grid. The remainder is also 0 for negative
        // multiples, so this holds for the move to the left.
        EXPECT_EQ(offset.x % 64, 0);
        EXPECT_FALSE(layer->State() & Document::LayerMoved);
    }
}

TEST(ArtisticLayerTest, ValidationRefitsPlaneAndPaintToTheDocument)
{
    const SizeT<int> size(200, 200);
    struct Case
    {
        const char* name;
        PointT<int> offset;
        DataStorage::ChannelType type;
        PointT<int> newOffset;
        SizeT<int> newSize;
    };
    // The first layer covers x -30..169 of a 200-wide document. Its offset moves down to the next
    // multiple of 64, -64, and the plane grows to reach the document's right edge: 200 + 64 = 264.
    const Case cases[] = {
        {"offset off the tile grid", {-30, 0}, DataStorage::TypeU8, {-64, 0}, {264, 200}},
        {"16-bit document in place", {0, 0}, DataStorage::TypeU16, {0, 0}, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticLayer::DataHolderPtr holder = holderOf(size);
        setPaint(*holder, {0, 0, 0, 0}, [](int x, int y) { return float(x * 1000 + y); });
        const unsigned char stroke[4] = {250, 250, 250, 255};
        DataStorage::fill(*holder->paint, RectT<int>(10, 10, 20, 20), stroke, rgbaFormat());
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(size), buffers);
        const Pixel before = pixelAt(bytesOf(holder->plane), size.width, 15, 12);
        shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
        layer->SetId(4);
        layer->SetDataHolder(holder);
        layer->SetOffset(c.offset);
        shared_ptr<Document::DocumentData> doc = documentWith(size, {layer}, c.type);
        // Document and plane share a profile, so no colour conversion takes place and pixel
        // changes can come only from the refit or the new sample type.
        doc->SetProfile(holder->plane.profile());

        layer->InitValidation(doc.get(), false);
        const ArtisticLayer::sDataHolder& after = *layer->DataHolder();
        EXPECT_EQ(layer->Offset(), c.newOffset);
        EXPECT_EQ(after.plane.size(), c.newSize);
        EXPECT_EQ(after.plane.channelType(DataStorage::ChannelNone), c.type);
        ASSERT_TRUE(after.paintHeight);
        EXPECT_EQ(after.paintHeight->size(), c.newSize);
        const RectT<int> bounds = layer->OpacityBounds();
        // Pixels keep their document position, so their raster position grows by what the offset
        // lost: -30 + 64 = 34 in the first case. The stroke then starts at x = 44, and the probe
        // at 15 moves to 49.
        const int shift = c.offset.x - c.newOffset.x;
        EXPECT_EQ(bounds, RectT<int>(10 + shift, 10, 20 + shift, 20));
        const DenseChannel heights = denseOf(*after.paintHeight);
        float h = 0;
        std::memcpy(&h, heights.at(15 + shift, 12), sizeof(float));
        EXPECT_EQ(h, float(15 * 1000 + 12));
        const std::vector<unsigned char> bytes = bytesOf(after.plane);
        const Pixel inside = pixelAt(bytes, after.plane.width(), 15 + shift, 12);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(inside[k], before[k], 1) << pixelText(inside) << " was " << pixelText(before);
    }
}

TEST(ArtisticLayerTest, TransformTurnsPlaneAndPaintData)
{
    // A quarter turn of a 128 x 128 layer at (0, 0): result raster (i, j) is source (j, 127 - i);
    // every sample lands on a pixel centre, so the sampling method does not matter.
    const SizeT<int> docSize(200, 200);
    // The rectangle is off-centre and not square, so a turn the wrong way or swapped axes would
    // move it to other pixels. Turned correctly, it covers columns 78..97 and rows 20..59.
    const RectT<int> painted(20, 30, 60, 50);
    Document::sDocXForm form;
    form.ContentsResize(PointT<int>(0, 0), SizeT<int>(128, 128));
    form.angle = 90;
    form.UpdateMatrices();
    struct Case
    {
        const char* name;
        Document::XFormStrategy strategy;
        bool paintTurns;
    };
    const Case cases[] = {
        {"paint data resampled and rendered again", Document::XFormStrategy(), true},
        {"fast: rendered plane resampled", Document::XFormStrategy(Document::XFormFast), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticLayer::DataHolderPtr holder = holderOf(SizeT<int>(128, 128));
        setPaint(*holder, {0, 0, 0, 0}, [](int x, int y) { return float(x * 1000 + y); });
        const unsigned char stroke[4] = {120, 90, 60, 255};
        DataStorage::fill(*holder->paint, painted, stroke, rgbaFormat());
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(holder->plane.size()), buffers);
        shared_ptr<ArtisticLayer> original(new ArtisticLayer);
        original->SetDataHolder(holder);
        // The working copy receives the result while Transform reads from the original, whose
        // holder must remain the same object, as checked below.
        ArtisticLayer working(*original);

        working.Transform(original.get(), form, docSize, buffers, c.strategy, nullptr);
        EXPECT_EQ(original->DataHolder().get(), holder.get());
        const ArtisticLayer::sDataHolder& after = *working.DataHolder();
        const PointT<int> offset = working.Offset();
        const std::vector<unsigned char> rendered = bytesOf(after.plane);
        const DenseChannel heights = denseOf(*after.paintHeight);
        for (int j = 0; j < after.plane.height(); ++j)
            for (int i = 0; i < after.plane.width(); ++i) {
                // Adds the layer's offset and then undoes the turn. With offset (0, 0), result
                // (80, 25) comes from source (25, 47), which is inside the stroke and must carry
                // the height 25047.
                const int sx = j + offset.y, sy = 127 - (i + offset.x);
                const bool inside = painted.contains(sx, sy);
                ASSERT_EQ(pixelAt(rendered, after.plane.width(), i, j)[3], inside ? 255 : 0) << i << "," << j;
                if (c.paintTurns && inside) {
                    float h = 0;
                    std::memcpy(&h, heights.at(i, j), sizeof(float));
                    ASSERT_EQ(h, float(sx * 1000 + sy)) << i << "," << j;
                }
            }
        if (!c.paintTurns) {
            // The fast path turns only the rendered plane and keeps sharing the old height
            // channel, which is why the loop above skips the heights in that case.
            EXPECT_EQ(after.paintHeight.get(), holder->paintHeight.get());
        }
    }
}

TEST(ArtisticLayerTest, CanvasTextureShowsReliefOnTheBackground)
{
    const QColor grey(128, 128, 128);
    struct Case
    {
        const char* name;
        int textureKind; // 0 none, 1 uniform, 2 rising to the right, 3 rising to the left
        int expectedRed; // at (10, 10); -1: transparent
        int tolerance;
    };
    // The changes of +15 and -39 are uneven because either tilt also shortens the part of the
    // normal facing the viewer. That part adds 0.51 instead of 0.602 to N . L, so both slopes lose
    // the same amount before the sideways part adds or subtracts.
    const Case cases[] = {
        {"relief on without a texture draws nothing", 0, -1, 0},
        {"a flat texture keeps the colour", 1, 128, 1},
        // Normal (-+8, 0, 255 / 20) normalised; the luma moves by (N . L - 0.602) / 2.
        {"a texture rising to the right faces the light", 2, 143, 1},
        {"a texture rising to the left faces away", 3, 89, 1},
    };
    const SizeT<int> size(40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArtisticLayer::DataHolderPtr holder = holderOf(size);
        holder->options = Holder::OptionBackground | Holder::OptionTexture;
        holder->transition = 1.0f;
        holder->color1 = grey;
        holder->textureRelief = 20.0f;
        holder->textureScale = 2.0f;
        if (c.textureKind != 0) {
            DenseChannel texture(16, 16, DataStorage::TypeU8);
            // The slopes change by 8 per column and stay within a byte across all 16 columns: 10
            // to 130 when rising to the right, 200 to 80 when falling.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    *texture.at(x, y) = static_cast<unsigned char>(
                        c.textureKind == 1 ? 90 : c.textureKind == 2 ? 10 + x * 8 : 200 - x * 8);
            holder->texture = channelFrom(texture);
        }
        Buffers buffers;
        holder->UpdateRasterPlane(RectT<int>(size), buffers);
        const Pixel got = pixelAt(bytesOf(holder->plane), size.width, 10, 10);
        if (c.expectedRed < 0) {
            EXPECT_EQ(got[3], 0) << pixelText(got);
        } else {
            EXPECT_EQ(got[3], 255);
            EXPECT_NEAR(got[0], c.expectedRed, c.tolerance) << pixelText(got);
        }
    }
}

// Mixes a translucent gradient, translucent paint and a wavy relief, so alpha and colour vary over
// the plane. The plane is rendered before the layer is returned, which lets a caller copy it
// straight away.
shared_ptr<ArtisticLayer> artisticLayer(unsigned id, PointT<int> offset, SizeT<int> size)
{
    ArtisticLayer::DataHolderPtr holder = holderOf(size);
    holder->options = Holder::OptionBackground;
    holder->opacity = 0.7f;
    holder->transition = 0.2f;
    holder->color1 = QColor(240, 30, 60);
    holder->color2 = QColor(20, 200, 90);
    setPaint(*holder, {40, 60, 200, 180}, [](int x, int y) { return std::sin(x * 0.2f) + std::cos(y * 0.3f); });
    Buffers buffers;
    holder->UpdateRasterPlane(RectT<int>(size), buffers);
    shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
    layer->SetId(id);
    layer->SetDataHolder(holder);
    layer->SetOffset(offset);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Multiply, 0.9f));
    return layer;
}

// Rebuilds the graph for the document, validates it fully and returns the finest composite level.
// The reference points into the graph's own cache, so the graph must outlive it and must not be
// reused while an earlier result is still needed.
const PixelPlane& composed(cSceneGraph& graph, const shared_ptr<Document::DocumentData>& doc)
{
    graph.BuildTree(doc, 0, activeOf(0), Document::SGBuildNodes);
    graph.Validate(Document::SGValidateFull);
    return graph.CompositeCache().levels()[0].plane();
}

TEST(ArtisticLayerTest, ComposesLikeARasterLayerWithItsPlane)
{
    const SizeT<int> size(200, 150);
    shared_ptr<ArtisticLayer> artistic = artisticLayer(2, PointT<int>(37, 21), SizeT<int>(120, 90));
    EXPECT_EQ(artistic->LayerType(), Document::LayerTypeArtistic);
    shared_ptr<RasterLayer> background = rasterLayer(1, PointT<int>(0, 0), size);
    // The twin copies the id, plane, offset, state, blend channels and combiner, so the class of
    // the layer is the only thing left that could make the two composites differ.
    shared_ptr<RasterLayer> twin(new RasterLayer);
    twin->SetId(2);
    twin->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(artistic->RasterPlane())));
    twin->SetOffset(artistic->Offset());
    twin->SetState(artistic->State());
    twin->SetBlendChannels(artistic->BlendChannels());
    twin->SetCombiner(artistic->Combiner());

    // Each composite needs its own graph, because got still refers to the first graph's cache
    // while the others are built.
    cSceneGraph graph, reference, plain;
    const PixelPlane& got = composed(graph, documentWith(size, {artistic, background}));
    EXPECT_EQ(samePlane(got, composed(reference, documentWith(size, {twin, background}))), "");
    // Guards the check above: if the artistic layer and its twin were both left out of the
    // composite, they would match each other, but they would then also match the background alone.
    EXPECT_NE(samePlane(got, composed(plain, documentWith(size, {background}))), "");

    // A copy shares the holder; the opacity bounds come from the rendered alpha.
    std::unique_ptr<Document::Scriptable> copy(artistic->Clone());
    EXPECT_EQ(static_cast<ArtisticLayer*>(copy.get())->DataHolder().get(), artistic->DataHolder().get());
}

} // namespace
} // namespace Nurvo::Test
