// The adjustment parameter records and the layer effect records, as bytes the tests spell out and
// as random parameter sets written, read and written again.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/combiner/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/ReliefEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::DataStorage::ColorExchange;
using Nurvo::Test::errorOf;
using Nurvo::Test::u32;
using Nurvo::Test::f32;
using Nurvo::Test::NurvoInput;
using Nurvo::Test::NurvoOutput;

namespace {

// Holds the writer and the reader of parameter records to fixed byte layouts and to each other.
// The adjustment tests pass bare parameter bytes that carry no type of their own, so the reader
// has to be given an adjustment of the right kind to fill. The effect tests handle a small file,
// records first and a table of tags and sizes behind them, and the reader picks the effect class
// from the tag. Layout tests compare with spelled-out bytes; the random tests use fixed seeds and
// compare the bytes of a second write with the first.
QByteArray adjustmentBytes(Adjustment* a)
{
    NurvoOutput out;
    const quint64 n = out.writer->WriteAdjustmentParams(shared_ptr<Adjustment>(a));
    EXPECT_EQ(n, quint64(out.content.size()));
    return out.content;
}

// Reads the bytes into a fresh adjustment of the kind; the reader must end on the last byte.
template <class Kind>
shared_ptr<Adjustment> readAdjustment(const QByteArray& bytes)
{
    shared_ptr<Adjustment> a(new Kind);
    // The extra byte lets a reader that takes too much move past bytes.size() instead of failing
    // at the end of the data, so the position check sees one byte too many as well as one too few.
    NurvoInput in(bytes + "!");
    auto w = in.window();
    w.ReadAdjustmentParams(a);
    EXPECT_EQ(w.Position(), bytes.size());
    return a;
}

struct EffectsFile
{
    QByteArray bytes;
    std::vector<NurvoTag> table;
};

// Writes the effects into a new memory file and reads the table back from those bytes, so tags,
// sizes and offsets come from what was written and not from sums made by the test. As the output
// starts empty, the returned count has to cover records and table together.
EffectsFile writeEffects(const std::vector<shared_ptr<LayerEffect>>& effects)
{
    NurvoOutput out;
    const quint64 n = out.writer->WriteLayerEffects(effects);
    EXPECT_EQ(n, quint64(out.content.size()));
    EXPECT_EQ(Nurvo::Test::walkFrame(out.content, false), 1);
    NurvoInput in(out.content);
    auto w = in.window();
    return {out.content, w.ReadTable()};
}

// Reads a complete effects file, table included, into new effect objects. A failing read leaves by
// an exception, so the tests for bad files wrap the call in errorOf to get the message.
std::vector<shared_ptr<LayerEffect>> readEffects(const QByteArray& bytes)
{
    NurvoInput in(bytes);
    auto w = in.window();
    std::vector<shared_ptr<LayerEffect>> effects;
    w.ReadLayerEffects(effects);
    return effects;
}

// The cast is unchecked, so the caller has to know that the effect is a Kind or derives from it;
// BaseEmboss serves for all three relief classes. The result refers to the effect's own
// parameters, so an assignment changes the effect.
template <class Kind>
typename Kind::EffectParams& paramsOf(const shared_ptr<LayerEffect>& e)
{
    return static_cast<Kind*>(e.get())->rwParams();
}

} // namespace

TEST(NurvoAdjustmentRecords, LayoutsByType)
{
    EXPECT_EQ(adjustmentBytes(new Adjustment_Invert), QByteArray());
    {
        // Two bytes are there to be taken, so a read would show as a moved position and not as an
        // error at the end of the data.
        NurvoInput in("xx");
        auto w = in.window();
        shared_ptr<Adjustment> invert(new Adjustment_Invert);
        w.ReadAdjustmentParams(invert);
        EXPECT_EQ(w.Position(), 0) << "Invert reads nothing";
    }

    auto* levels = new Adjustment_Levels;
    // With the map emptied first, exactly the two channels below are written: a count of 4 bytes
    // and two entries of 24, each a channel number and five floats, 52 bytes in all.
    levels->levels.clear();
    // Blue is set first but is channel 4, and Gray is channel 1, so the expected bytes show
    // entries ordered by channel number and not by insertion. The second entry starts at 4 + 24 =
    // 28.
    levels->levels[Nurvo::DataStorage::Blue].Gamma = 2.0f;
    levels->levels[Nurvo::DataStorage::Gray].SrcDark = 0.25f;
    const QByteArray levelBytes = adjustmentBytes(levels);
    EXPECT_EQ(levelBytes.size(), 4 + 2 * 24);
    EXPECT_EQ(levelBytes.left(8), u32(2) + u32(1)) << "channel 1 first";
    EXPECT_EQ(levelBytes.mid(28, 4), u32(4));

    // A channel listed twice keeps the second entry.
    const QByteArray twice = u32(2) + u32(2) + f32(0.1f) + f32(1) + f32(1) + f32(0) + f32(1) + u32(2) + f32(0.3f)
                           + f32(0.9f) + f32(1.5f) + f32(0.2f) + f32(0.8f);
    auto readLevels = readAdjustment<Adjustment_Levels>(twice);
    const auto& map = static_cast<Adjustment_Levels*>(readLevels.get())->levels;
    ASSERT_EQ(map.count(Nurvo::DataStorage::Red), 1u);
    EXPECT_EQ(map.at(Nurvo::DataStorage::Red).SrcDark, 0.3f);
    EXPECT_EQ(map.at(Nurvo::DataStorage::Red).Gamma, 1.5f);

    // Curves with p = 0, v = 256 and p = 3, v = 0.
    QByteArray curves = u32(2) + u32(2) + char(0) + u32(0) + u32(256);
    for (int i = 0; i < 256; ++i)
        curves += f32(i / 255.0f);
    // Channel 3 with spline mode on: three points as x, y pairs, (0, 0), (0.5, 0.7) and (1, 1),
    // and no curve values. points[1].y is thus the fourth float.
    curves += u32(3) + char(1) + u32(3) + u32(0) + f32(0) + f32(0) + f32(0.5f) + f32(0.7f) + f32(1) + f32(1);
    auto readCurves = readAdjustment<Adjustment_Curves>(curves);
    const auto& cmap = static_cast<Adjustment_Curves*>(readCurves.get())->curves;
    ASSERT_EQ(cmap.size(), 2u);
    EXPECT_TRUE(cmap.at(Nurvo::DataStorage::Red).points.empty());
    EXPECT_EQ(cmap.at(Nurvo::DataStorage::Red).curve.size(), 256u);
    EXPECT_FALSE(cmap.at(Nurvo::DataStorage::Red).splineMode);
    EXPECT_EQ(cmap.at(Nurvo::DataStorage::Green).points.size(), 3u);
    EXPECT_EQ(cmap.at(Nurvo::DataStorage::Green).points[1].y, 0.7f);
    EXPECT_TRUE(cmap.at(Nurvo::DataStorage::Green).curve.empty());
    // Two bytes are removed and readAdjustment adds one, so three bytes are left for the last
    // float and its read fails. With one byte removed, the added byte would complete the float and
    // no error would come.
    EXPECT_EQ(errorOf([&] { readAdjustment<Adjustment_Curves>(curves.left(curves.size() - 2)); }),
              "Read beyond of file!");

    // Black and White: the ninth parameter and the tint before the weights.
    QByteArray bw;
    for (float v : {0.7f, 0.1f, 0.25f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f})
        bw += f32(v);
    auto readBw = readAdjustment<Adjustment_BlackAndWhite>(bw);
    const auto& p = static_cast<Adjustment_BlackAndWhite*>(readBw.get())->params;
    const float got[] = {p.coloration, p.tintHue, p.tintSaturation, p.red, p.green, p.blue, p.cyan, p.magenta, p.yellow};
    const float want[] = {0.7f, 0.1f, 0.25f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(got[i], want[i]) << i;
    EXPECT_EQ(adjustmentBytes(readBw.get()), bw);

    auto* posterize = new Adjustment_Posterize;
    EXPECT_EQ(adjustmentBytes(posterize), u32(32) + u32(2));
    auto readPosterize = readAdjustment<Adjustment_Posterize>(u32(32) + u32(2));
    EXPECT_EQ(static_cast<Adjustment_Posterize*>(readPosterize.get())->sample, 32);
    EXPECT_EQ(static_cast<Adjustment_Posterize*>(readPosterize.get())->simple, 2);
    EXPECT_EQ(adjustmentBytes(new Adjustment_Threshold), u32(50));
    EXPECT_EQ(adjustmentBytes(new Adjustment_BrightnessContrast).size(), 16);
    EXPECT_EQ(adjustmentBytes(new Adjustment_HueSaturation).size(), 196);
}

// Each round fills one kind of adjustment, writes it, reads the bytes into a new object of the
// same kind and writes that again. Forty rounds over seven kinds give the first five kinds six
// rounds and the last two five.
TEST(NurvoAdjustmentRecords, RandomParametersRewriteTheSame)
{
    std::mt19937 rng(121);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 40; ++round) {
        shared_ptr<Adjustment> a;
        shared_ptr<Adjustment> fresh;
        switch (round % 7) {
        case 0: {
            auto* l = new Adjustment_Levels;
            // Up to three channels with numbers 1 to 16; a number drawn twice overwrites the
            // earlier entry. The third value is Gamma, kept between 1 and 3, while the others may
            // be negative.
            for (int k = int(rng() % 4); k > 0; --k)
                l->levels[Nurvo::DataStorage::Channel(1 + rng() % 16)] = {unit(rng), unit(rng), 2 + unit(rng), unit(rng), unit(rng)};
            a = l;
            fresh = new Adjustment_Levels;
            break;
        }
        case 1: {
            auto* c = new Adjustment_Curves;
            for (int k = int(rng() % 4); k > 0; --k) {
                Nurvo::DataStorage::CurvesParam p;
                p.splineMode = rng() % 2;
                for (int i = int(rng() % 6); i > 0; --i)
                    p.points.push_back({unit(rng), unit(rng)});
                for (int i = int(rng() % 20); i > 0; --i)
                    p.curve.push_back(unit(rng));
                c->curves[Nurvo::DataStorage::Channel(1 + rng() % 16)] = p;
            }
            a = c;
            fresh = new Adjustment_Curves;
            break;
        }
        case 2: {
            auto* b = new Adjustment_BrightnessContrast;
            b->brightness = unit(rng) * 100;
            b->contrast = unit(rng) * 100;
            a = b;
            fresh = new Adjustment_BrightnessContrast;
            break;
        }
        case 3: {
            auto* h = new Adjustment_HueSaturation;
            for (auto& r : h->params.ranges) {
                r.hue = unit(rng) * 3;
                r.saturation = unit(rng);
                r.lightness = unit(rng);
                for (float& angle : r.angles)
                    angle = unit(rng) * 3;
            }
            a = h;
            fresh = new Adjustment_HueSaturation;
            break;
        }
        case 4: {
            auto* t = new Adjustment_Threshold;
            t->threshold = int(rng() % 256);
            a = t;
            fresh = new Adjustment_Threshold;
            break;
        }
        case 5: {
            auto* p = new Adjustment_Posterize;
            p->sample = 1 + int(rng() % 255);
            p->simple = int(rng() % 9);
            a = p;
            fresh = new Adjustment_Posterize;
            break;
        }
        default: {
            auto* b = new Adjustment_BlackAndWhite;
            b->params.red = unit(rng);
            b->params.tintHue = unit(rng);
            b->params.coloration = unit(rng);
            a = b;
            fresh = new Adjustment_BlackAndWhite;
            break;
        }
        }
        NurvoOutput out;
        out.writer->WriteAdjustmentParams(a);
        NurvoInput in(out.content + "!");
        auto w = in.window();
        w.ReadAdjustmentParams(fresh);
        EXPECT_EQ(w.Position(), out.content.size());
        EXPECT_TRUE(fresh->IsEqualParameters(a.get())) << "kind " << round % 7;
        NurvoOutput again;
        again.writer->WriteAdjustmentParams(fresh);
        EXPECT_EQ(again.content, out.content) << "kind " << round % 7;
    }
}

TEST(NurvoEffectRecords, RecordsAndTags)
{
    // A default drop shadow (enabled, Normal, 1.0, opaque black RGB): 39 bytes under tag 16.
    shared_ptr<LayerEffect> shadow(new DropShadow);
    auto file = writeEffects({shadow});
    ASSERT_EQ(file.table.size(), 1u);
    EXPECT_EQ(file.table[0].tag, 16);
    EXPECT_EQ(file.table[0].size, 39u);
    // These 9 bytes are the disabled flag, the mode code, 2 for Normal, and the opacity. The
    // shadow's four integers take 16 more, which leaves 14 of the 39 bytes for the opaque colour.
    EXPECT_EQ(file.bytes.left(9), QByteArray(1, '\0') + u32(2) + f32(1.0f));

    // A colour overlay with alpha 0.5: 27 bytes under tag 14.
    shared_ptr<LayerEffect> overlay(new ColorOverlay);
    // A colour that is not opaque takes more room: 27 bytes less the same 9 at the start leave 18,
    // against 14 for the opaque colour of the shadow.
    paramsOf<ColorOverlay>(overlay).color.values[3] = 0.5f;
    file = writeEffects({overlay});
    ASSERT_EQ(file.table.size(), 1u);
    EXPECT_EQ(file.table[0].tag, 14);
    EXPECT_EQ(file.table[0].size, 27u);

    // Types 2, 0, 7 keep their order under tags 16, 18, 15; an Emboss at position 2 is code 3.
    shared_ptr<LayerEffect> emboss(new Emboss);
    paramsOf<Emboss>(emboss).Position = 2;
    shared_ptr<LayerEffect> stroke(new ColorStroke);
    file = writeEffects({shadow, emboss, stroke});
    ASSERT_EQ(file.table.size(), 3u);
    EXPECT_EQ(file.table[0].tag, 16);
    EXPECT_EQ(file.table[1].tag, 18);
    EXPECT_EQ(file.table[2].tag, 15);
    // The position code is the last byte of an Emboss record and is stored as the position plus
    // one, so 2 becomes 3.
    EXPECT_EQ(file.bytes.at(int(file.table[1].offset + file.table[1].size) - 1), 3);
    const auto read = readEffects(file.bytes);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->EffectType(), 2);
    ASSERT_EQ(read[1]->EffectType(), 0);
    EXPECT_TRUE(qobject_cast<Emboss*>(read[1].get()));
    EXPECT_EQ(paramsOf<Emboss>(read[1]).Position, 2);
    EXPECT_EQ(read[2]->EffectType(), 7);
    EXPECT_TRUE(dynamic_cast<StrokeCombiner*>(paramsOf<ColorStroke>(read[2]).combiner.get()));
}

TEST(NurvoEffectRecords, OddRecordsRead)
{
    // Position codes 0 and 4 leave each relief kind its own position.
    struct Relief
    {
        shared_ptr<LayerEffect> effect;
        int ownPosition;
    };
    const Relief reliefs[] = {{new Bevel, 0}, {new Emboss, 1}, {new Scarf, 2}};
    for (const Relief& r : reliefs) {
        // Bevel is written with 2 and Scarf with 0, away from their own positions 0 and 2; for
        // Emboss the subtraction gives its own 1. The code byte is replaced below, so the value
        // written here must not show in the result.
        paramsOf<BaseEmboss>(r.effect).Position = 2 - r.ownPosition;
        for (char code : {char(0), char(4)}) {
            QByteArray bytes = writeEffects({r.effect}).bytes;
            // The last 16 bytes of the file belong to the table with its one entry. The byte
            // before them ends the single record and is the position code.
            const int at = bytes.size() - 8 - 8 - 1;
            bytes[at] = code;
            // The table holds sizes only, so the changed record still passes its check.
            const auto read = readEffects(bytes);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0]->EffectType(), r.effect->EffectType());
            EXPECT_EQ(paramsOf<BaseEmboss>(read[0]).Position, r.ownPosition) << "code " << int(code);
        }
    }

    // An entry of tag 23 before a drop shadow: only the shadow; an opacity of 1.5 reads as 1.
    NurvoOutput out;
    NurvoFileStruct& w = *out.writer;
    // Four bytes under a tag that the reader is expected to pass over. Their size still counts,
    // because the start of the shadow record follows from the sizes of the entries before it: here
    // it is byte 4.
    const quint64 unknown = quint64(w.WriteLong(0xDEADBEEF));
    const quint64 shadow = quint64(w.PutChar(1) + w.WriteLong(11) + w.WriteFloat(1.5f)) + w.WriteColor(ColorExchange())
                         + quint64(w.WriteLong(3) + w.WriteLong(90) + w.WriteLong(5) + w.WriteLong(7));
    // Entries have to stand in the order of the records and carry the byte counts that the write
    // calls returned, since the table stores sizes and no offsets.
    w.WriteTagsTable({{23, unknown}, {16, shadow}});
    const auto read = readEffects(out.content);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->EffectType(), 2);
    EXPECT_TRUE(read[0]->IsDisabled());
    const auto& p = paramsOf<DropShadow>(read[0]);
    EXPECT_EQ(p.combiner->Opacity(), 1.0f);
    // Code 11 in the record stands for Multiply. Of the integers 3, 90, 5 and 7 the first is
    // Distance and the last is Size.
    EXPECT_EQ(p.combiner->Mode(), LayerCombiner::Multiply);
    EXPECT_EQ(p.Distance, 3);
    EXPECT_EQ(p.Size, 7);

    // A record cut short and an entry of size 0.
    NurvoOutput cut;
    cut.writer->PutChar(0);
    cut.writer->WriteTagsTable({{16, 1}});
    EXPECT_EQ(errorOf([&] { readEffects(cut.content); }), "Read beyond of file!");
    NurvoOutput empty;
    empty.writer->WriteTagsTable({{24, 0}});
    EXPECT_EQ(errorOf([&] { readEffects(empty.content); }), "Invalid block size!");
}

TEST(NurvoEffectRecords, RandomEffectsRewriteTheSame)
{
    std::mt19937 rng(122);
    const auto n = [&] { return int(rng() % 200); };
    for (int round = 0; round < 20; ++round) {
        std::vector<shared_ptr<LayerEffect>> effects;
        // k counts down to and including 0 from a draw of 0 to 5, so a file has one to six
        // effects.
        for (int k = int(rng() % 6); k >= 0; --k) {
            shared_ptr<LayerEffect> e;
            switch (rng() % 10) {
            case 0: { auto* x = new DropShadow; x->rwParams().Distance = n(); x->rwParams().Spread = n(); e = x; break; }
            case 1: { auto* x = new InnerShadow; x->rwParams().Choke = n(); x->rwParams().Angle = n(); e = x; break; }
            case 2: { auto* x = new OuterGlow; x->rwParams().Range = n(); e = x; break; }
            case 3: { auto* x = new InnerGlow; x->rwParams().Choke = n(); e = x; break; }
            case 4: { auto* x = new Satin; x->rwParams().Invert = rng() % 2; x->rwParams().Size = n(); e = x; break; }
            case 5: { auto* x = new ColorStroke; x->rwParams().Position = int(rng() % 3); x->rwParams().Spare = n(); e = x; break; }
            case 6: { auto* x = new ColorOverlay; x->rwParams().color.values[1] = 0.25f; e = x; break; }
            case 7: { auto* x = new Bevel; x->rwParams().Depth = n(); x->rwParams().Position = int(rng() % 3); e = x; break; }
            case 8: { auto* x = new Emboss; x->rwParams().ShadowColor.values[3] = 0.5f; e = x; break; }
            default: { auto* x = new Scarf; x->rwParams().Spare = n(); e = x; break; }
            }
            e->SetDisabled(rng() % 2);
            // Params gives read access only. Viewing its result as the EffectBlock that the ten
            // kinds above have in common lets one piece of code set the combiner for all of them;
            // a kind added to the switch has to have that block too.
            auto* block = const_cast<EffectDetail::EffectBlock*>(static_cast<const EffectDetail::EffectBlock*>(e->Params()));
            block->combiner.ExclusiveData()->SetMode(LayerCombiner::eMode(rng() % 44));
            block->combiner.ExclusiveData()->SetOpacityCoeff(float(rng() % 101) / 100.0f);
            effects.push_back(e);
        }
        const auto file = writeEffects(effects);
        const auto read = readEffects(file.bytes);
        ASSERT_EQ(read.size(), effects.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_TRUE(read[i]->IsEqualParameters(effects[i].get())) << i;
            EXPECT_EQ(read[i]->IsDisabled(), effects[i]->IsDisabled());
            EXPECT_EQ(read[i]->EffectType(), effects[i]->EffectType());
        }
        // Writing the effects that were read compares the whole file, so order, tags and table
        // have to match along with the parameters.
        EXPECT_EQ(writeEffects(read).bytes, file.bytes);
    }
}
