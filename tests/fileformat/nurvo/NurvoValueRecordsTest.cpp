// The value records: colours of every space, layer combiners, fonts, gradients and their
// overlay, and shapes, as bytes the tests spell out and as random records written twice.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/raster/GradientData.h"
#include "datastorage/raster/GradientOverlay.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/shapes/Shape_Elements.h"
#include "document/shapes/Shapes.h"

#include <QFont>
#include <QGuiApplication>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::DataStorage;
using Nurvo::SharedPtr;
using Nurvo::SmartPtr;
using Nurvo::Document::LayerCombiner;
using Nurvo::Document::Shape_Elements;
using Nurvo::Document::Shapes;
using Nurvo::Test::errorOf;
using Nurvo::Test::f32;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;

namespace {
namespace NurvoValueRecordsTestFile {

// Alpha, where a colour has one, is the value right behind the components: {0.5, 1} is an opaque
// gray. The list is not checked against the size of the values array, so keep it within that.
ColorExchange colour(ColorSpace space, std::initializer_list<float> values, SmartPtr<Nurvo::CMM::cProfile> profile = {})
{
    ColorExchange c;
    c.space = space;
    c.profile = profile;
    int i = 0;
    for (float v : values)
        c.values[i++] = v;
    return c;
}

// Writes one record, reads it back and returns its bytes for the caller to compare. The writer's
// returned size must match what reached the stream, which is what enclosing size fields are built
// from.
template <class W, class R>
QByteArray roundTrip(W write, R read)
{
    NurvoOutput out;
    const quint64 written = write(*out.writer);
    EXPECT_EQ(written, quint64(out.content.size()));
    // The extra bytes let a reader that takes too much succeed quietly, so that the position check
    // is what catches it.
    NurvoInput in(out.content + "tail");
    auto window = in.window();
    read(window);
    EXPECT_EQ(window.Position(), out.content.size()) << "the reader stops right behind the record";
    return out.content;
}

// Components without alpha, which is also the index of alpha in the values. Spaces other than gray
// and CMYK count as 3, even ColorSpaceNone, so callers treat that one apart.
int components(ColorSpace space)
{
    return space == ColorSpaceGray ? 1 : space == ColorSpaceCMYK ? 4 : 3;
}

TEST(NurvoValueRecords, ColoursAsTheirRecords)
{
    const auto standard = ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
    ASSERT_FALSE(standard.isNull());
    // A colour without a space is one value for one channel, and its record names that channel.
    ColorExchange single;
    single.space = ColorSpaceNone;
    single.channel = Alpha;
    single.values[0] = 0.25f;
    struct Case
    {
        const char* name;
        ColorExchange color;
        QByteArray record;
        ColorSpace readSpace;
    };
    // A record is a length byte that counts itself, a space byte and the floats. Opaque RGB is 2 +
    // 3 * 4 = 14 = 0e; with alpha 0.5 it grows to 18 = 12. Alpha 1 is left out. The single value
    // has a channel byte as well: 3 + 4 = 7.
    const Case cases[] = {
        {"opaque RGB", colour(ColorSpaceRGB, {0.25f, 0.5f, 0.75f, 1.0f}),
         QByteArray::fromHex("0e02") + f32(0.25f) + f32(0.5f) + f32(0.75f), ColorSpaceRGB},
        {"RGB alpha 0.5", colour(ColorSpaceRGB, {0.25f, 0.5f, 0.75f, 0.5f}),
         QByteArray::fromHex("1202") + f32(0.25f) + f32(0.5f) + f32(0.75f) + f32(0.5f), ColorSpaceRGB},
        {"on the registry's sRGB", colour(ColorSpaceRGB, {1, 0, 0, 1}, standard),
         QByteArray::fromHex("0e02") + f32(1) + f32(0) + f32(0), ColorSpaceRGB},
        {"gray", colour(ColorSpaceGray, {0.5f, 1}), QByteArray::fromHex("0601") + f32(0.5f), ColorSpaceGray},
        {"gray alpha 0", colour(ColorSpaceGray, {0.5f, 0}), QByteArray::fromHex("0a01") + f32(0.5f) + f32(0),
         ColorSpaceGray},
        {"CMYK", colour(ColorSpaceCMYK, {0.1f, 0.2f, 0.3f, 0.4f, 1}),
         QByteArray::fromHex("1203") + f32(0.1f) + f32(0.2f) + f32(0.3f) + f32(0.4f), ColorSpaceCMYK},
        {"Lab alpha 0.75", colour(ColorSpaceLab, {0.5f, 0.5f, 0.5f, 0.75f}),
         QByteArray::fromHex("1204") + f32(0.5f) + f32(0.5f) + f32(0.5f) + f32(0.75f), ColorSpaceLab},
        {"single value", single, QByteArray::fromHex("07000d") + f32(0.25f), ColorSpaceNone},
    };
    for (const Case& c : cases) {
        ColorExchange back;
        const QByteArray bytes = roundTrip([&](NurvoFileStruct& w) { return w.WriteColor(c.color); },
                                           [&](BlockFileStruct& r) { back = r.ReadColor(); });
        EXPECT_EQ(bytes.toHex(), c.record.toHex()) << c.name;
        EXPECT_EQ(back.space, c.readSpace) << c.name;
        EXPECT_TRUE(back.profile.isNull()) << c.name;
        // Includes the alpha slot: where the record leaves alpha out, the reader has to put 1
        // there. A single value has no alpha to compare.
        const int n = c.readSpace == ColorSpaceNone ? 1 : components(c.readSpace) + 1;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(back.values[i], c.color.values[i]) << c.name << " value " << i;
        if (c.readSpace == ColorSpaceNone) {
            EXPECT_EQ(back.channel, Alpha);
        }
    }

    // Another RGB profile object: stored as Lab, read back as Lab without profile.
    ColorExchange other = colour(ColorSpaceRGB, {1, 0, 0, 0.5f}, Nurvo::CMM::cProfile::Create_sRGB());
    ColorExchange back;
    const QByteArray bytes = roundTrip([&](NurvoFileStruct& w) { return w.WriteColor(other); },
                                       [&](BlockFileStruct& r) { back = r.ReadColor(); });
    // Length 18 and space 4: three Lab floats and the alpha of 0.5.
    EXPECT_EQ(bytes.left(2).toHex(), QByteArray("1204"));
    EXPECT_EQ(back.space, ColorSpaceLab);
    EXPECT_TRUE(back.profile.isNull());
    // Pure red has a lightness near 54 of 100; the tolerance leaves room for the conversion.
    EXPECT_NEAR(back.values[0], 0.54f, 0.02f) << "L of red / 100";
    EXPECT_EQ(back.values[3], 0.5f);

    // A NaN alpha is written.
    NurvoOutput nan;
    nan.writer->WriteColor(colour(ColorSpaceGray, {0.5f, std::numeric_limits<float>::quiet_NaN()}));
    // 2 bytes of head, the gray and the alpha. NaN is not equal to 1, so it must not be dropped as
    // opaque.
    EXPECT_EQ(nan.content.size(), 10);
}

TEST(NurvoValueRecords, ColoursTheRecordCannotCarryAreRefusedUnwritten)
{
    ColorExchange indexed = colour(ColorSpaceIndexed, {3});
    // Channels on which a single value has no stored form, next to the indexed colour, which is
    // refused whatever the channel.
    for (Channel id : {UserType0, UserType7, Red, ChannelNone}) {
        ColorExchange single;
        single.space = ColorSpaceNone;
        single.channel = id;
        single.values[0] = 0.5f;
        for (const ColorExchange& c : {indexed, single}) {
            NurvoOutput out;
            EXPECT_EQ(errorOf([&] { out.writer->WriteColor(c); }), "This colour cannot be stored in a NURVO document.")
                << "channel " << id;
            // The refusal has to come before the first byte, or a broken record would be left in
            // the stream.
            EXPECT_TRUE(out.content.isEmpty());
        }
    }
}

TEST(NurvoValueRecords, DamagedColourRecords)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* error;
        // Looked at only in the cases that expect no error.
        float alpha;
    };
    const QByteArray rgb = f32(0.1f) + f32(0.2f) + f32(0.3f);
    // The first record claims 32 bytes out of 14 and also has the bad space 9, so its error shows
    // which check runs first. In the last two the same four floats follow: length 18 takes the
    // fourth as alpha, length 14 leaves it outside and alpha becomes 1.
    const Case cases[] = {
        {"length past the window, checked before the space", QByteArray::fromHex("2009") + rgb, "Read beyond of file!", 0},
        {"space 5", QByteArray::fromHex("0605") + f32(1), "Damaged file!", 0},
        {"single value on channel 12", QByteArray::fromHex("07000c") + f32(1), "Damaged file!", 0},
        {"single value on channel 17", QByteArray::fromHex("070011") + f32(1), "Damaged file!", 0},
        {"cut short", QByteArray::fromHex("0e02") + f32(0.1f), "Read beyond of file!", 0},
        {"alpha past the components", QByteArray::fromHex("1202") + rgb + f32(0.25f), "no error", 0.25f},
        {"exact length, more bytes after", QByteArray::fromHex("0e02") + rgb + f32(0.25f), "no error", 1.0f},
    };
    for (const Case& c : cases) {
        NurvoInput in(c.bytes);
        auto w = in.window();
        ColorExchange color;
        EXPECT_EQ(errorOf([&] { color = w.ReadColor(); }), c.error) << c.name;
        if (QString(c.error) == "no error") {
            EXPECT_EQ(color.values[3], c.alpha) << c.name;
        }
    }
}

TEST(NurvoValueRecords, CombinerFontGradientAndShapes)
{
    // Combiner: mode and a clamped opacity, into an exclusive copy.
    {
        Nurvo::Document::shared_ptr<LayerCombiner> shared(new LayerCombiner);
        // The second reference makes the combiner shared, so the reader has to change a copy and
        // leave this one as it was.
        auto keep = shared;
        // Mode 0b = 11 is Multiply; the opacity 1.5 comes back as 1 and is then written as 1.
        NurvoInput in(QByteArray::fromHex("0b000000") + f32(1.5f));
        auto w = in.window();
        const auto read = w.ReadLayerCombiner(shared.get());
        EXPECT_EQ(read->Mode(), LayerCombiner::Multiply);
        EXPECT_EQ(read->Opacity(), 1.0f);
        EXPECT_EQ(keep->Mode(), LayerCombiner::Normal) << "the shared combiner is left alone";
        NurvoOutput out;
        EXPECT_EQ(out.writer->WriteLayerCombiner(*read), 8u);
        EXPECT_EQ(out.content, QByteArray::fromHex("0b000000") + f32(1.0f));
    }
    // Font.
    {
        QFont font = QGuiApplication::font();
        // The half point is there to be lost: the font comes back with size 10.
        font.setPointSizeF(10.5);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        font.setStyleStrategy(QFont::NoAntialias);
        QFont back;
        const QByteArray bytes = roundTrip([&](NurvoFileStruct& w) { return w.WriteFont(font); },
                                           [&](BlockFileStruct& r) { back = r.ReadFont(); });
        // The last byte has three bits set, 11 in sum, for the three styles switched on.
        // Strike-out was not set, and the NoAntialias strategy does not come back.
        EXPECT_EQ(quint8(bytes.at(bytes.size() - 1)), 1u | 2u | 8u);
        EXPECT_EQ(back.pointSize(), 10);
        EXPECT_TRUE(back.bold());
        EXPECT_TRUE(back.italic());
        EXPECT_TRUE(back.underline());
        EXPECT_FALSE(back.strikeOut());
        EXPECT_FALSE(back.styleStrategy() & QFont::NoAntialias);
    }
    // A gradient of one stop: its stop is left unread, the gradient is black to white.
    {
        // Smoothness 2a = 42 and a count of 1, then filler in place of the stop. The reader must
        // stop at byte 8, behind these two numbers, and return two stops of its own.
        NurvoInput in(QByteArray::fromHex("2a00000001000000") + QByteArray(40, 'x'));
        auto w = in.window();
        const GradientData g = w.ReadGradientData();
        EXPECT_EQ(g.smoothness, 42);
        ASSERT_EQ(g.points.size(), 2u);
        EXPECT_EQ(g.points[0].color.values[0], 0.0f);
        EXPECT_EQ(g.points[1].color.values[0], 1.0f);
        EXPECT_EQ(w.Position(), 8);
    }
    // A shape element of kind 9 is a move; an unknown create mode is Unite.
    {
        // Create mode 7, convex flag 1 and a count of 2. Each element then adds 17 bytes: x and y
        // as doubles and a kind byte, here 9 and 1.
        QByteArray record = QByteArray::fromHex("070102000000");
        for (int i = 0; i < 2; ++i) {
            QByteArray xy(16, '\0');
            qToLittleEndian<double>(1.5 + i, xy.data());
            qToLittleEndian<double>(-2.0, xy.data() + 8);
            record += xy + char(i == 0 ? 9 : 1);
        }
        NurvoInput in(record);
        auto w = in.window();
        const SharedPtr<Shape_Elements> shape = w.ReadShape();
        ASSERT_EQ(shape->elements.size(), 2u);
        EXPECT_EQ(shape->elements[0].type, Shape_Elements::MoveTo);
        EXPECT_EQ(shape->elements[0].x, 1.5);
        EXPECT_EQ(shape->elements[1].type, Shape_Elements::LineTo);
        EXPECT_EQ(shape->createMode(), Shape_Elements::Unite);
        EXPECT_TRUE(shape->flags() & Shape_Elements::FlagConvex);
    }
    // ReadShapes appends to the paths already there.
    {
        SharedPtr<Shapes> written(new Shapes("written"));
        written->angle = 30;
        written->scaleX = 2;
        SharedPtr<Shape_Elements> path(new Shape_Elements);
        path->moveTo(1, 2);
        written->shapes.push_back(path);
        SharedPtr<Shapes> target(new Shapes("target"));
        // Two paths are already in the target, so the one read lands at index 2.
        target->shapes.push_back(SharedPtr<Shape_Elements>(new Shape_Elements));
        target->shapes.push_back(SharedPtr<Shape_Elements>(new Shape_Elements));
        // The raw pointer shows later that the first path is still the same object, not an equal
        // copy.
        const auto first = target->shapes[0].get();
        roundTrip([&](NurvoFileStruct& w) { return w.WriteShapes(written); },
                  [&](BlockFileStruct& r) { r.ReadShapes(target); });
        ASSERT_EQ(target->shapes.size(), 3u);
        EXPECT_EQ(target->shapes[0].get(), first);
        EXPECT_EQ(target->shapes[2]->elements.size(), 1u);
        // Angle and scale are taken over from the record, while the target keeps its own name.
        EXPECT_EQ(target->angle, 30.0f);
        EXPECT_EQ(target->scaleX, 2.0);
        EXPECT_EQ(target->name, QStringLiteral("target"));
    }
}

TEST(NurvoValueRecords, RandomRecordsRewriteTheSame)
{
    std::mt19937 rng(120);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Draws a colour the record can carry: spaces 0 to 4, with 0 being a single value. Unlike the
    // fixed cases above it has no expected bytes; the test relies on the second writing.
    const auto randomColour = [&] {
        ColorExchange c;
        const int space = int(rng() % 5);
        c.space = ColorSpace(space);
        c.profile = SmartPtr<Nurvo::CMM::cProfile>();
        for (float& v : c.values)
            v = unit(rng);
        // Half of the colours get alpha exactly 1, which a random draw would hardly give, so that
        // the shorter record is covered too. For a single value slot 1 is set, which its record
        // does not hold.
        if (rng() % 2)
            c.values[space == 0 ? 1 : components(c.space)] = 1.0f;
        // Four channels from Alpha on, the ones a single value can be stored for; the numbers on
        // either side of them are refused.
        c.channel = Channel(Alpha + int(rng() % 4));
        return c;
    };
    for (int round = 0; round < 200; ++round) {
        // The five kinds take turns, 40 rounds each. The reading switch below has to use the same
        // numbering.
        const int kind = round % 5;
        NurvoOutput out;
        NurvoFileStruct& w = *out.writer;
        // Declared outside the switch, because the reading half compares against them.
        GradientData gradient;
        GradientOverlayPolar overlay;
        SharedPtr<Shapes> shapes(new Shapes("s"));
        switch (kind) {
        case 0:
            w.WriteColor(randomColour());
            break;
        case 1: {
            gradient.smoothness = int(rng() % 101);
            gradient.points.clear();
            // At least two stops: with one, the reader would return its own black to white
            // gradient and the rewrite would differ.
            const int n = 2 + int(rng() % 5);
            for (int i = 0; i < n; ++i) {
                GradientPoint p;
                p.position = unit(rng);
                p.colorEnabled = rng() % 2;
                p.opacityEnabled = rng() % 2;
                p.opacity = int(rng() % 101);
                p.color = randomColour();
                gradient.points.push_back(p);
            }
            w.WriteGradientData(gradient);
            break;
        }
        case 2:
            overlay.type = int(rng() % 5);
            overlay.opacity = int(rng() % 101);
            overlay.mode = int(rng() % 4);
            overlay.reverse = rng() % 2;
            overlay.dither = rng() % 2;
            overlay.offsetX = unit(rng) - 0.5;
            overlay.angle = unit(rng) * 360;
            // The added 0.1 keeps the scale away from zero.
            overlay.scale = unit(rng) + 0.1;
            w.WriteGradientOverlay(overlay);
            break;
        case 3: {
            shapes->angle = unit(rng) * 90;
            shapes->shearY = unit(rng);
            // Zero paths, and below zero elements in a path, are drawn as well, so empty lists get
            // written and read.
            const int n = int(rng() % 4);
            for (int i = 0; i < n; ++i) {
                SharedPtr<Shape_Elements> path(new Shape_Elements);
                path->SetCreateMode(Shape_Elements::eCreateMode(rng() % 3));
                path->SetConvex(rng() % 2);
                const int m = int(rng() % 7);
                for (int k = 0; k < m; ++k)
                    path->elements.push_back({double(unit(rng)) * 100, double(unit(rng)) * 100, int(rng() % 4)});
                shapes->shapes.push_back(path);
            }
            w.WriteShapes(shapes);
            break;
        }
        default: {
            LayerCombiner combiner;
            combiner.SetMode(LayerCombiner::eMode(rng() % 44));
            // Stays within 0 to 1, so the clamp on reading cannot change the value.
            combiner.SetOpacityCoeff(unit(rng));
            w.WriteLayerCombiner(combiner);
            break;
        }
        }
        NurvoInput in(out.content);
        auto r = in.window();
        NurvoOutput again;
        NurvoFileStruct& w2 = *again.writer;
        // Reads each record into new objects and writes it again with a second writer, which has
        // no state left over from the first.
        switch (kind) {
        case 0:
            w2.WriteColor(r.ReadColor());
            break;
        case 1: {
            const GradientData back = r.ReadGradientData();
            // Stops the test on a different count, as the loop indexes both lists with one index.
            ASSERT_EQ(back.points.size(), gradient.points.size());
            for (std::size_t i = 0; i < back.points.size(); ++i) {
                EXPECT_EQ(back.points[i].position, gradient.points[i].position);
                EXPECT_EQ(back.points[i].colorEnabled, gradient.points[i].colorEnabled);
                EXPECT_EQ(back.points[i].opacity, gradient.points[i].opacity);
            }
            w2.WriteGradientData(back);
            break;
        }
        case 2: {
            const GradientOverlayPolar back = r.ReadGradientOverlay();
            EXPECT_EQ(back.type, overlay.type);
            EXPECT_EQ(back.dither, overlay.dither);
            EXPECT_EQ(back.angle, overlay.angle);
            w2.WriteGradientOverlay(back);
            break;
        }
        case 3: {
            SharedPtr<Shapes> back(new Shapes("b"));
            r.ReadShapes(back);
            ASSERT_EQ(back->shapes.size(), shapes->shapes.size());
            for (std::size_t i = 0; i < back->shapes.size(); ++i) {
                EXPECT_EQ(back->shapes[i]->createMode(), shapes->shapes[i]->createMode());
                EXPECT_EQ(back->shapes[i]->elements.size(), shapes->shapes[i]->elements.size());
            }
            w2.WriteShapes(back);
            break;
        }
        default: {
            // A fresh combiner, so that mode and opacity can only match if they came from the
            // record.
            Nurvo::Document::shared_ptr<LayerCombiner> base(new LayerCombiner);
            w2.WriteLayerCombiner(*r.ReadLayerCombiner(base.get()));
            break;
        }
        }
        // Each round writes a single record, so the reader has to end exactly at the end of the
        // content.
        EXPECT_EQ(r.Position(), out.content.size()) << "kind " << kind;
        // Equal bytes also cover the fields that are not compared one by one above, such as stop
        // colours, offsets and element coordinates.
        EXPECT_EQ(again.content.toHex(), out.content.toHex()) << "kind " << kind << " round " << round;
    }
}

}  // namespace NurvoValueRecordsTestFile
} // namespace
