/*
 * Tests pixel operations and an editor's data commands on small synthetic images, comparing
 * results exactly. The pixel tests build a plane themselves, fill it with known samples, and then
 * check flattening and alpha detection. The command tests go through an Editor: a document is
 * opened first, a selection may follow, and calls on its data member are then judged by history
 * steps, mask bytes, signals or the returned plane. Separate cases cover an editor with no
 * document and a DataUtils constructed on a null pointer.
 */
#include "app/engine/DataUtils.h"

#include "datastorage/color/ColorExchange.h"

#include "app/engine/CoverTestSupport.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cstring>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;

PixelFormat rgbaFormat(ChannelType type)
{
    // The constructor gets no count, so ChannelListEnd has to close the list. The order matters to
    // callers: offsetAt(0) to offsetAt(2) address red, green and blue, and offsetAt(3) alpha.
    static const Channel rgba[] = {Red, Green, Blue, Alpha, ChannelListEnd};
    return PixelFormat(rgba, type);
}

// One pixel of each type as doubles on the 0..1 scale of its type.
struct Samples
{
    ChannelType type;
    // The largest value in the type's own units: 255, 65535 or 1.0. put and get convert the type
    // but never rescale.
    double full;

    // Integer types drop the fraction, so half of 255, 127.5, is stored as 127 and half of 65535
    // as 32767.
    void put(unsigned char* out, double v) const
    {
        switch (type) {
        case TypeU8: *out = static_cast<unsigned char>(v); break;
        case TypeU16: {
            const std::uint16_t s = static_cast<std::uint16_t>(v);
            // The target is a plain byte buffer that may not be aligned for a wider type, so the
            // sample is copied bytewise instead of written through a cast pointer.
            std::memcpy(out, &s, 2);
            break;
        }
        // Whatever is neither TypeU8 nor TypeU16 is handled as a four-byte float.
        default: {
            const float f = float(v);
            std::memcpy(out, &f, 4);
        }
        }
    }
    double get(const unsigned char* in) const
    {
        switch (type) {
        case TypeU8: return *in;
        case TypeU16: {
            std::uint16_t s;
            std::memcpy(&s, in, 2);
            return s;
        }
        default: {
            float f;
            std::memcpy(&f, in, 4);
            return f;
        }
        }
    }
};

// Red at half alpha over white, by the flattening formula: integers move from the fill toward
// the sample by the truncated |x - c| * a / full, floats by c + a (x - c).
TEST(DataUtilsTest, FlattensOntoWhiteByAlpha)
{
    struct Case
    {
        ChannelType type;
        double full;
        double alpha;
        double expectedGreen; // green and blue of red flattened onto white
    };
    // The float case uses 0.25 because 1 + 0.25 * (0 - 1) = 0.75 is exact in binary, which lets
    // the results be compared without a tolerance.
    const Case cases[] = {
        {TypeU8, 255, 128, 127},       // 255 - 255 * 128 / 255
        {TypeU16, 65535, 32768, 32767}, // 65535 - 65535 * 32768 / 65535
        {TypeF32, 1.0, 0.25, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Samples s{c.type, c.full};
        const PixelFormat format = rgbaFormat(c.type);
        // Three tile columns: the first varies (one fully transparent and one opaque column among
        // the half-covered ones), the second is uniformly transparent, the third (partial)
        // uniformly opaque; the rows end in a partial tile.
        const SizeT<int> size(140, 70);
        // The conditions are tested in order: columns 128 to 139 are opaque, 64 to 127 and column
        // 3 transparent, column 4 opaque, and the rest of the first 64 take the case's alpha.
        auto alphaAt = [&c](int x) { return x >= 128 ? c.full : x >= 64 || x == 3 ? 0.0 : x == 4 ? c.full : c.alpha; };
        PixelPlane plane(format, size, srgbProfile());
        std::vector<unsigned char> bytes(std::size_t(size.width) * size.height * std::size_t(format.pixelSize));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                // Rows are packed without padding, so this index must agree with the stride of
                // width * pixelSize given to setData and getData.
                unsigned char* p = bytes.data() + (std::size_t(y) * size.width + x) * std::size_t(format.pixelSize);
                s.put(p + format.offsetAt(0), c.full);
                s.put(p + format.offsetAt(1), 0);
                s.put(p + format.offsetAt(2), 0);
                s.put(p + format.offsetAt(3), alphaAt(x));
            }
        setData(plane, RectT<int>(size), bytes.data(), unsigned(size.width * format.pixelSize), format);
        // Without real transparency at the start, the opposite check after the fill would prove
        // nothing.
        ASSERT_TRUE(hasActualAlpha(plane));

        fillBackgroundByColor(plane, ColorExchange(QColor(Qt::white)));

        EXPECT_FALSE(hasActualAlpha(plane));
        getData(plane, RectT<int>(size), bytes.data(), unsigned(size.width * format.pixelSize), format);
        // Columns 0 and 63 are partly covered, 3 is transparent and 4 opaque inside the same tile;
        // 64 and 100 lie in the transparent tile, 130 and 139 in the partial opaque one. Row 65
        // falls in the partial bottom row of tiles.
        for (int x : {0, 3, 4, 63, 64, 100, 130, 139}) {
            const unsigned char* p = bytes.data() + (std::size_t(65) * size.width + x) * std::size_t(format.pixelSize);
            const double alpha = alphaAt(x);
            // A transparent pixel takes the white fill, an opaque one stays pure red with green at
            // 0, and a partly covered one gets the value from the table.
            const double green = alpha == 0 ? c.full : alpha == c.full ? 0 : c.expectedGreen;
            SCOPED_TRACE(x);
            // Red is full in both the sample and the fill, so it stays full at every alpha.
            EXPECT_EQ(s.get(p + format.offsetAt(0)), c.full);
            EXPECT_EQ(s.get(p + format.offsetAt(1)), green);
            EXPECT_EQ(s.get(p + format.offsetAt(2)), green);
            EXPECT_EQ(s.get(p + format.offsetAt(3)), c.full);
        }
    }
}

// An alpha channel alone is not enough: the answer is true only when some alpha value lies below
// full, whether across the plane or in a single pixel.
TEST(DataUtilsTest, ActualAlphaByTypeAndContent)
{
    enum Content { NoAlpha, UniformFull, UniformPartial, Varying };
    struct Case
    {
        ChannelType type;
        double full;
        Content content;
        bool expected;
    };
    const Case cases[] = {
        {TypeU8, 255, NoAlpha, false},      {TypeU8, 255, UniformFull, false},
        {TypeU8, 255, UniformPartial, true}, {TypeU8, 255, Varying, true},
        {TypeU16, 65535, NoAlpha, false},   {TypeU16, 65535, UniformFull, false},
        {TypeU16, 65535, UniformPartial, true}, {TypeU16, 65535, Varying, true},
        {TypeF32, 1.0, NoAlpha, false},     {TypeF32, 1.0, UniformFull, false},
        {TypeF32, 1.0, UniformPartial, true}, {TypeF32, 1.0, Varying, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " content " + std::to_string(int(c.content)));
        const Samples s{c.type, c.full};
        const SizeT<int> size(100, 90);
        // The second argument decides whether the plane has an alpha channel at all; the NoAlpha
        // cases therefore skip the fills below.
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, c.content != NoAlpha), c.type, size, srgbProfile());
        if (c.content != NoAlpha) {
            // fillRect reads one sample in the channel's type from this buffer; eight bytes are
            // more than the four that put writes at most.
            unsigned char value[8] = {};
            s.put(value, c.content == UniformPartial ? c.full / 2 : c.full);
            plane.channelReadWrite(Alpha)->fillRect(RectT<int>(size), value);
            if (c.content == Varying) {
                // Lowers just the bottom right pixel, (99, 89), by the smallest integer step or
                // 0.001, giving 254, 65534 or 0.999. A scan that skips the last partial tile, or
                // compares too loosely, would miss it.
                s.put(value, c.full - (c.type == TypeF32 ? 0.001 : 1));
                plane.channelReadWrite(Alpha)->fillRect(RectT<int>(99, 89, 100, 90), value);
            }
        }
        EXPECT_EQ(hasActualAlpha(plane), c.expected);
    }
}

// The select commands through the provider: a step only when the selection changes.
TEST(DataUtilsTest, SelectActionsAddAStepOnlyWhenTheyChangeSomething)
{
    const int w = 90, h = 70;
    // The declaration order counts, because all takes its length from none and part starts as a
    // copy of it. The partial selection is limited both in area, columns 5 to 39 and rows 10 to
    // 29, and in strength, 200 instead of 255.
    std::vector<unsigned char> none(std::size_t(w) * h, 0), all(none.size(), 255), part = none;
    for (int y = 10; y < 30; ++y)
        for (int x = 5; x < 40; ++x)
            part[std::size_t(y) * w + x] = 200;
    struct Case
    {
        const char* what;
        const std::vector<unsigned char>* selection; // null: no active selection
        eSelectAction action;
        int addedSteps;
    };
    const Case cases[] = {
        {"select all on a full selection", &all, SelectAll, 0},
        {"select all on a partial selection", &part, SelectAll, 1},
        {"select all on an empty selection", &none, SelectAll, 1},
        {"select all without a selection", nullptr, SelectAll, 1},
        {"deselect without a selection", nullptr, Deselect, 0},
        {"deselect of an empty selection", &none, Deselect, 0},
        {"deselect of a partial selection", &part, Deselect, 1},
        {"inverse of a partial selection", &part, SelectInverse, 1},
        {"inverse without a selection", nullptr, SelectInverse, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new editor for each case keeps history and selection from carrying over.
        Editor ed;
        ed.open(planeOf(Rgb(w, h), srgbProfile()));
        if (c.selection)
            ed.select(*c.selection);
        // Taken after the selection is set up, so that a step added by select itself is not
        // counted.
        const int before = ed.steps();
        ed.data.doSelectAction(c.action);
        EXPECT_EQ(ed.steps() - before, c.addedSteps);
        // The transaction must be closed even when the command added no step.
        EXPECT_FALSE(ed.ws.InTransaction());
    }
    // Without a document nothing happens, and nothing breaks.
    Editor empty;
    empty.data.doSelectAction(SelectAll);
    EXPECT_FALSE(empty.data.canUndo());
}

TEST(DataUtilsTest, MaskmapPlacesTheSelectionAtItsOffsetOnTheDocument)
{
    Editor ed;
    ed.open(planeOf(Rgb(200, 150), srgbProfile()));
    // Starts at 3 x 3 so that a width of 0 afterwards shows that the failed call emptied the
    // output.
    DataChannel out(SizeT<int>(3, 3), TypeU8);
    EXPECT_FALSE(ed.data.maskmap(out)) << "no selection";
    EXPECT_EQ(out.width(), 0);

    std::vector<unsigned char> mask(200u * 150u, 0);
    // Index 15100 is row 75, column 100: a single selected pixel, which exposes any shift or
    // swapped axis.
    mask[150u * 200u / 2 + 100] = 255;
    ed.select(mask);
    EXPECT_TRUE(ed.data.maskmap(out));
    ASSERT_EQ(out.size(), SizeT<int>(200, 150));
    std::vector<unsigned char> bytes(200u * 150u);
    getData(out, RectT<int>(out.size()), bytes.data(), 200u);
    EXPECT_EQ(bytes, mask);

    // A moved selection's raster need not have the document's size and may start before it
    // or reach past it: it was read as stored, so the covering refused it or covered where the
    // selection had been before the move.
    const struct Case
    {
        int x, y;
    } offsets[] = {{0, 0}, {37, 20}, {-32, 100}, {170, -40}, {300, 0}};
    // The 64 x 64 square is clipped to the 200 x 150 document: at (-32, 100) columns 0 to 31 and
    // rows 100 to 149 remain, at (170, -40) columns 170 to 199 and rows 0 to 23. At (300, 0)
    // nothing remains, yet maskmap still returns true, with a mask of zeros.
    for (const Case& c : offsets) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Raster and offset are replaced together inside one transaction, and the mask is read
        // only after the commit.
        ed.ws.BeginTransaction(QStringLiteral("Moved"), QString(), 5);
        Document::Selection* sel = ed.ws.rwGetSelection(ed.ws.rwDocument(), ed.ws.ActiveSelectionId(), 0).get();
        SharedPtr<DataChannel> small(new DataChannel(SizeT<int>(64, 64), TypeU8));
        const unsigned char full = 255;
        small->fillRect(RectT<int>(0, 0, 64, 64), &full);
        sel->SetRaster(small);
        sel->SetOffset(PointT<int>(c.x, c.y));
        ed.ws.InvalidateSelection(sel->Id(), true);
        ed.ws.Commit();
        ASSERT_TRUE(ed.data.maskmap(out));
        ASSERT_EQ(out.size(), SizeT<int>(200, 150));
        getData(out, RectT<int>(out.size()), bytes.data(), 200u);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool inside = x >= c.x && x < c.x + 64 && y >= c.y && y < c.y + 64;
                ASSERT_EQ(bytes[std::size_t(y) * 200u + std::size_t(x)], inside ? 255 : 0) << x << ", " << y;
            }
    }

    // Constructed on a null pointer, maskmap also returns false but leaves its output as it was,
    // unlike the case without a selection, which empties it. result then falls back to the
    // object's own plane.
    DataUtils detached(nullptr);
    DataChannel untouched(SizeT<int>(3, 3), TypeU8);
    EXPECT_FALSE(detached.maskmap(untouched));
    EXPECT_EQ(untouched.size(), SizeT<int>(3, 3));
    EXPECT_EQ(detached.result(), &detached.resultPlane);
}

TEST(DataUtilsTest, UndoAndRedoForwardOnceEach)
{
    Editor ed;
    EXPECT_EQ(ed.ws.History().MaxSize(), 25);
    ed.open(planeOf(Rgb(80, 60), srgbProfile()));
    struct
    {
        int n = 0;
        int count() const { return n; }
    } spy;
    // Connected after the document is opened, so signals from opening are not counted.
    QObject::connect(&ed.data, &DataUtils::UndoRedoChanged, [&spy] { ++spy.n; });
    ed.data.undo();
    EXPECT_EQ(spy.count(), 0) << "nothing to undo";
    ed.data.doSelectAction(SelectAll);
    ASSERT_TRUE(ed.data.canUndo());
    ed.data.undo();
    // This count spans the select command as well as the undo, so the command must not emit the
    // signal itself.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(ed.data.canUndo());
    ASSERT_TRUE(ed.data.canRedo());
    ed.data.redo();
    EXPECT_EQ(spy.count(), 2);
    ed.data.redo();
    EXPECT_EQ(spy.count(), 2) << "nothing to redo";
    // The history keeps 25 steps to undo.
    for (int i = 0; i < 40; ++i)
        ed.data.doSelectAction(i % 2 == 0 ? Deselect : SelectAll);
    int undos = 0;
    // The loop above starts with everything selected and alternates, so each of its 40 calls
    // changes the selection and adds a step. The limit of 100 ends the loop should canUndo never
    // turn false.
    while (ed.data.canUndo() && undos < 100) {
        ed.data.undo();
        ++undos;
    }
    EXPECT_EQ(undos, 25);
}

TEST(DataUtilsTest, ResultIsTheSingleActiveLayer)
{
    Editor ed;
    ed.open(planeOf(Rgb(80, 60), srgbProfile()));
    ASSERT_NE(ed.data.result(), nullptr);
    EXPECT_EQ(ed.data.result(), &ed.layer());

    // Neither an empty set of active layers nor two of them names a single layer, so result must
    // return null.
    for (const std::vector<unsigned>& active : {std::vector<unsigned>{}, std::vector<unsigned>{1, 7}}) {
        SCOPED_TRACE(active.size());
        Editor other;
        other.open(planeOf(Rgb(80, 60), srgbProfile()), &active);
        // Confirms that the editor took over the given ids before result is judged by them.
        ASSERT_EQ(other.ws.GetActiveLayers().ids, active);
        EXPECT_EQ(other.data.result(), nullptr);
    }
}

} // namespace
} // namespace Nurvo::Test
