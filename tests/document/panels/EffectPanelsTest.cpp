// Every layer-effect property panel on a real work space, driven by real key and mouse events, as
// one table over the kinds: one "Layer Effect Options" undo step only for a real change, each
// control writing its own field at once and recomposing only the edited layer's effects, nothing
// written outside the transaction, unlisted blend modes kept until the user picks one, and Default
// restoring the kind's block. After each edit the work space's composite must equal one composed
// from scratch.
#include "document/combiner/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/GlowEffects.h"
#include "document/effects/ReliefEffects.h"
#include "document/effects/Satin.h"
#include "document/effects/ShadowEffects.h"
#include "document/workspace/WorkSpace.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/GeneralSlider.h"
#include "gui/params/Param.h"
#include "gui/params/TrueSpinBox.h"

#include "document/effects/EffectTestSupport.h"
#include "document/panels/PropertyPanelTestSupport.h"
#include "gui/params/GuiTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace EffectPanelsTestFile {

using Document::LayerCombiner;
using Document::LayerEffect;
using Effects::solidLayer;

// The document and its layers all take this one size, so a composite of any session covers the
// same 64 by 48 area.
const SizeT<int> kSize(64, 48);
// Blue is none of the default colours in kKinds (black, red and white), so picking it is a real
// change for each kind.
const DataStorage::ColorExchange kBlue{QColor(Qt::blue)};

// Evaluations over a dirty area of the edited effect, and of an effect on another layer that no
// panel edit may redo.
std::atomic<int> s_editedApplies{0};
// Neither counter is ever reset. A test loads both before an edit and compares afterwards, so only
// differences mean anything, not the totals.
std::atomic<int> s_witnessApplies{0};

// Stands in for the real effect kind and behaves the same apart from counting. It adds no
// meta-object of its own, so qobject_cast to Kind still succeeds on it.
template <class Kind> class Counted : public Kind
{
public:
    // A copy has to be a Counted too. With the inherited Clone, a copied effect would be a plain
    // Kind and its evaluations would go uncounted.
    Document::Scriptable* Clone() const override { return new Counted(*this); }
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
               DataStorage::PixelPlane& out, RectT<int>& rect, volatile int& stop, Buffers& buffers) const override
    {
        // A call with nothing dirty is not counted, so the counter tells whether the effect was
        // really asked to redo an area, not merely visited.
        if (!dirty.TotalDirty().isEmpty())
            ++s_editedApplies;
        Kind::Apply(dirty, alpha, scale, out, rect, stop, buffers);
    }
};

// A drop shadow that sits on the neighbouring layer of each session. Its counter must stand still
// while the panel edits the other layer.
class Witness : public Document::DropShadow
{
public:
    Document::Scriptable* Clone() const override { return new Witness(*this); }
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
               DataStorage::PixelPlane& out, RectT<int>& rect, volatile int& stop, Buffers& buffers) const override
    {
        if (!dirty.TotalDirty().isEmpty())
            ++s_witnessApplies;
        DropShadow::Apply(dirty, alpha, scale, out, rect, stop, buffers);
    }
};

// The cast is unchecked, so Params must be the block type that belongs to the effect's kind. The
// tables below pair the two by hand: a row for "satin" reads SatinParams and nothing else.
template <class Params> const Params& blockOf(const LayerEffect& effect)
{
    return *static_cast<const Params*>(effect.Params());
}

// One effect kind and what its panel looks like.
struct Kind
{
    // The key by which kind() and the Field rows find this entry. It is compared as text, so the
    // spelling must match exactly.
    const char* name;
    // Each call makes a new object that the caller must own: Session puts it in a shared_ptr,
    // atDefaults in a unique_ptr.
    std::function<LayerEffect*()> make; // a counted effect of the kind with its defaults
    // Expected object name of the panel. The window title is the same text without its last five
    // characters, so "SatinUIClass" gives "SatinUI".
    const char* formClass;
    const char* groupBox;
    const char* title; // as the form's context gives it untranslated
    const char* swatch;
    // Must name a GUI::Param that can move 7 away from its default, since the tests edit it
    // through Session::change.
    const char* typed; // a control whose change is a real one
    QColor colour;     // the default colour
    std::function<DataStorage::ColorExchange(const LayerEffect&)> colourOf;
};

// Binds the kind's type into two capture-free lambdas, so the table rows can share one plain
// struct. The colour reader casts to K, so it may only be given effects of this same kind; for
// another kind the cast gives null.
template <class K>
Kind kindOf(const char* name, const char* formClass, const char* groupBox, const char* title, const char* swatch,
            const char* typed, QColor colour)
{
    return {name,
            [] { return static_cast<LayerEffect*>(new Counted<K>()); },
            formClass,
            groupBox,
            title,
            swatch,
            typed,
            colour,
            [](const LayerEffect& e) { return qobject_cast<const K*>(&e)->params().color; }};
}

// The last three rows share one form and one group box and differ in title and type. Their swatch,
// highlightColor, belongs to the block's plain color field; the shadow colour is a second field
// with a swatch of its own.
const Kind kKinds[] = {
    kindOf<Document::DropShadow>("drop shadow", "DropShadowUIClass", "groupBox_DropShadow", "Drop Shadow",
                                 "shadowColor", "slSize", Qt::black),
    kindOf<Document::InnerShadow>("inner shadow", "InnerShadowUIClass", "groupBox_DropShadow", "Inner Shadow",
                                  "shadowColor", "slChoke", Qt::black),
    kindOf<Document::OuterGlow>("outer glow", "OuterGlowUIClass", "groupBox_DropShadow", "Outer Glow", "glowColor",
                                "slSpread", Qt::red),
    kindOf<Document::InnerGlow>("inner glow", "InnerGlowUIClass", "groupBox_DropShadow", "Inner Glow", "glowColor",
                                "slChoke", Qt::red),
    kindOf<Document::Satin>("satin", "SatinUIClass", "groupBox_DropShadow", "Satin", "satinColor", "slDistance",
                            Qt::black),
    kindOf<Document::ColorOverlay>("color overlay", "ColorOverlayUIClass", "groupBox_ColorOpacity", "Color Overlay",
                                   "overlayColor", "slOpacity", Qt::red),
    kindOf<Document::ColorStroke>("color stroke", "ColorStrokeUIClass", "groupBox_ColorStroke", "Color Stroke",
                                  "satinColor", "slSize", Qt::black),
    kindOf<Document::Emboss>("emboss", "EmbossUIClass", "groupBox", "BaseEmboss", "highlightColor", "slDepth",
                             Qt::white),
    kindOf<Document::Bevel>("bevel", "EmbossUIClass", "groupBox", "Bevel", "highlightColor", "slSize", Qt::white),
    kindOf<Document::Scarf>("scarf", "EmbossUIClass", "groupBox", "Scarf", "highlightColor", "slAngle", Qt::white),
};

// An unknown name is recorded as a failure and the first row is returned, so the caller still gets
// a valid reference and the test can go on to report.
const Kind& kind(const char* name)
{
    for (const Kind& k : kKinds)
        if (QLatin1String(k.name) == QLatin1String(name))
            return k;
    ADD_FAILURE() << name;
    return kKinds[0];
}

// The colour dialog's answer, as if the user picked blue and pressed OK.
void answerBlue(const DataStorage::ColorExchange&, QWidget* swatch, const QString&)
{
    // Reaches the swatch's slot by name through the meta-object system. The type in Q_ARG is
    // matched as text, hence the fully qualified spelling.
    QMetaObject::invokeMethod(swatch, "onColorSelected", Q_ARG(Nurvo::DataStorage::ColorExchange, kBlue));
}

// A work space holding a layer with the kind's effect over a white backdrop beside a layer with a
// witness shadow, and the effect's panel shown as a host would make it.
struct Session
{
    // Declared before the panel on purpose: members are destroyed in reverse order, so the panel
    // goes first, while the work space it was started with still exists.
    Document::WorkSpace ws;
    std::unique_ptr<QWidget> panel;
    // Length of the undo history once the document is open, so newSteps counts only what the panel
    // added.
    size_t stepsBefore = 0;

    // The setup function changes the effect before it joins a layer. Its values therefore count as
    // the stored state from which the panel starts, not as an edit. An empty function is skipped.
    explicit Session(const Kind& k, const std::function<void(LayerEffect&)>& setup = {})
    {
        LayerEffect* effect = k.make();
        if (setup)
            setup(*effect);
        auto layer = solidLayer(2, kSize, RectT<int>(8, 8, 28, 28), {0, 255, 0});
        // The shared_ptr takes over the raw pointer from make(). This is the layer's only effect,
        // which is why index 0 is used for it from here on.
        layer->AddEffect(shared_ptr<LayerEffect>(effect), -1);
        auto other = solidLayer(3, kSize, RectT<int>(40, 20, 56, 40), {0, 0, 255});
        other->AddEffect(shared_ptr<LayerEffect>(new Witness()), -1);
        openIn(ws, documentWith(kSize, {layer, other, solidLayer(1, kSize, RectT<int>(kSize), {255, 255, 255})}));
        // Composes once before the panel exists, so the panel's edits meet a work space that
        // already has a composite to bring up to date.
        composite(ws);
        stepsBefore = ws.History().ActiveGroup()->steps.size();
        const LayerEffect::DataPointers target{ws.Document()->GetLayer(2).get(), 0};
        // Asks the effect held by the document for its panel, and takes ownership of the returned
        // widget.
        panel.reset(ws.Document()->GetLayer(2)->Effects()[0]->MakePropertyUI(&target));
        EXPECT_NE(panel, nullptr);
        // A constructor cannot use the ASSERT macros, which return from the function with a
        // value-less return inside a void function. It records the failure and leaves, and each
        // test then asserts on the panel itself.
        if (!panel)
            return;
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // The panel is known here only as a QWidget, so its slots are called by name. This call opens
    // the transaction; edits made before it must not reach the document.
    void start() { QMetaObject::invokeMethod(panel.get(), "start", Q_ARG(Nurvo::Document::WorkSpace*, &ws)); }
    // Ends the transaction. True keeps the edits, as one undo step if anything differs from the
    // state at start; false puts the earlier values back.
    void accept(bool ok) { QMetaObject::invokeMethod(panel.get(), "accept", Q_ARG(bool, ok)); }
    // Looks the effect up through the document on each call instead of keeping a pointer, so it
    // reads whichever object the layer holds at that moment.
    const LayerEffect& stored() const { return *ws.Document()->GetLayer(2)->Effects()[0]; }
    // The subtraction is unsigned: a history shorter than the baseline would show as a huge
    // number, not as a negative one.
    size_t newSteps() const { return ws.History().ActiveGroup()->steps.size() - stepsBefore; }
    GUI::Param* param(const char* name) { return child<GUI::Param>(*panel, name); }
    // Reads the spin box, that is, what the user sees. Compare with stored(), which reads the
    // document; several tests depend on the two being checked apart.
    int shown(const char* name) { return param(name)->spinBox()->value(); }

    // Ctrl+A selects the old number so that the digits replace it instead of being inserted into
    // it, and Return finishes the entry. The spin box limits the result to its own range.
    void type(const char* control, int value)
    {
        QSpinBox* spin = param(control)->spinBox();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }
    // A real change of a control: a value 7 away from the shown one, inside the range.
    void change(const char* control)
    {
        // For example 100 becomes 93, 0 becomes 7 and 50 becomes 57. Two calls in a row can cancel
        // out: 45 goes to 52, and 52 goes back to 45.
        const int was = shown(control);
        type(control, was > 50 ? was - 7 : was + 7);
    }
    // Uses the combo's own keyboard search: letters typed quickly are joined into one prefix, so
    // "Mul" selects Multiply.
    void typeItem(const char* combo, const QString& letters)
    {
        QTest::keyClicks(child<QComboBox>(*panel, combo), letters);
        // Waits until the search prefix has expired. Without the pause, the letters of a following
        // call would be added to this prefix and match nothing.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
    }
    // The dialog opens from the event loop after the click; wait for its answer.
    void pickBlue(const char* name)
    {
        auto* swatch = child<GUI::ColorWidget>(*panel, name);
        // The spy is set up before the click so that an early answer is not missed. The signal is
        // matched as text, so its argument type needs the full name.
        QSignalSpy answered(swatch, SIGNAL(colorChanged(Nurvo::DataStorage::ColorExchange)));
        QTest::mouseClick(swatch, Qt::LeftButton);
        // The count is looked at first because wait() returns true only for a signal that arrives
        // after it is called. An answer that came during the click would otherwise run into the
        // ten-second limit.
        EXPECT_TRUE(answered.count() > 0 || answered.wait(10000));
    }
    // Compares with a newly made effect of the kind. The comparison takes in the blend mode as
    // well as the parameter block: the "mode changed, kept" case relies on it turning false.
    bool atDefaults(const Kind& k) const
    {
        std::unique_ptr<LayerEffect> fresh(k.make());
        return stored().IsEqualParameters(fresh.get());
    }
};

class EffectPanelsTest : public PropertyPanelTest
{
protected:
    // The hook is a static member shared by every ColorWidget in the process, so TearDown must put
    // the real dialog back for the tests that run later.
    void SetUp() override { GUI::ColorWidget::myColorDialogFunc = &answerBlue; }
    void TearDown() override { GUI::ColorWidget::myColorDialogFunc = &GUI::ColorWidget::QColorDialogFunc; }
};

TEST_F(EffectPanelsTest, EveryPanelMakesOneUndoStepOnlyForARealChange)
{
    // Each case runs on each kind in a session of its own, 10 kinds by 8 cases, so no edit carries
    // over into the next.
    struct Case
    {
        const char* name;
        std::function<void(Session&, const Kind&)> edit;
        bool ok;
        // Also tells whether the effect ends away from its defaults: a session starts at the
        // defaults, so a step is expected exactly when the final state differs from them.
        bool step;
    };
    const Case cases[] = {
        {"nothing, kept", [](Session&, const Kind&) {}, true, false},
        {"changed back by hand, kept",
         [](Session& s, const Kind& k) {
             // The number is read before the change and typed back afterwards. Two real edits thus
             // end where they began, which shows that the step depends on the final values and not
             // on whether a control was touched.
             const int was = s.shown(k.typed);
             s.change(k.typed);
             s.type(k.typed, was);
         },
         true, false},
        {"changed, cancelled", [](Session& s, const Kind& k) { s.change(k.typed); }, false,
         false},
        {"changed, kept", [](Session& s, const Kind& k) { s.change(k.typed); }, true, true},
        {"changed, then Default, kept",
         [](Session& s, const Kind& k) {
             // The same idea by way of the button: the effect started at its defaults, so Default
             // brings it back to the starting state and leaves nothing to undo.
             s.change(k.typed);
             QTest::mouseClick(child<QPushButton>(*s.panel, "btnDefault"), Qt::LeftButton);
         },
         true, false},
        {"mode changed, kept", [](Session& s, const Kind&) { s.typeItem("cbBlendMode", QStringLiteral("Mul")); },
         true, true},
        {"colour changed, cancelled", [](Session& s, const Kind& k) { s.pickBlue(k.swatch); }, false, false},
        {"colour changed, kept", [](Session& s, const Kind& k) { s.pickBlue(k.swatch); }, true, true},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            Session s(k);
            ASSERT_NE(s.panel, nullptr);
            s.start();
            ASSERT_TRUE(s.ws.InTransaction());
            c.edit(s, k);
            // Compared once while the transaction is open and again after accept, because
            // cancelling changes the effect too and must bring the composite along with it.
            EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
            s.accept(c.ok);
            EXPECT_FALSE(s.ws.InTransaction());
            // Asserted, not just expected, since the next lines take the last entry of the step
            // list.
            ASSERT_EQ(s.newSteps(), c.step ? 1u : 0u);
            if (c.step) {
                EXPECT_EQ(stepNames(s.ws).back(), QStringLiteral("Layer Effect Options"));
            }
            EXPECT_EQ(s.atDefaults(k), !c.step);
            EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        }
    }
}

// One numeric control: the value typed, the field it lands in (opacity as percent) and the
// value Default shows.
struct Field
{
    // Must equal a Kind's name. The relief form has rows for "emboss" only, so loops that filter
    // on "bevel" or "scarf" find none.
    const char* kind;
    const char* control;
    // Has to differ from the default, and both it and the value one above must fit the control,
    // because one test types the neighbour first. The satin angle uses 170 and 171, below that
    // control's top of 180.
    int typed;
    int byDefault;
    // Reads the document in the same unit the control shows, so one number can be checked against
    // both.
    std::function<double(const LayerEffect&)> stored;
};

double opacity(const LayerEffect& e)
{
    // The combiner holds a fraction, so 0.4 is reported as 40, give or take float rounding; that
    // is why the tests compare within 1e-4. An effect without a combiner counts as fully opaque,
    // 100.
    return 100.0 * double(e.GetCombiner() ? e.GetCombiner()->Opacity() : 1.0f);
}

// Makes a reader out of a pointer to an int member. Params is named by the caller because blockOf
// casts to it, while Owner is deduced separately, since a member inherited from a base struct has
// the base as its class.
template <class Params, class Owner> std::function<double(const LayerEffect&)> field(int Owner::*member)
{
    return [member](const LayerEffect& e) { return double(blockOf<Params>(e).*member); };
}

const std::vector<Field>& fields()
{
    using Document::DropShadowParams;
    using Document::BaseEmbossParams;
    using Document::ColorStrokeParams;
    using Document::InnerGlowParams;
    using Document::InnerShadowParams;
    using Document::OuterGlowParams;
    using Document::SatinParams;
    // Built on the first call and kept for the run, so the returned reference stays valid. The two
    // relief opacities are whole-number fields of the block, which is why they use field() and not
    // the combiner's opacity.
    static const std::vector<Field> all = {
        {"drop shadow", "slOpacity", 40, 100, opacity},
        {"drop shadow", "slDistance", 25, 10, field<DropShadowParams>(&DropShadowParams::Distance)},
        {"drop shadow", "slAngle", 300, 45, field<DropShadowParams>(&DropShadowParams::Angle)},
        {"drop shadow", "slSpread", 60, 0, field<DropShadowParams>(&DropShadowParams::Spread)},
        {"drop shadow", "slSize", 12, 0, field<DropShadowParams>(&DropShadowParams::Size)},
        {"inner shadow", "slOpacity", 70, 100, opacity},
        {"inner shadow", "slDistance", 4, 10, field<InnerShadowParams>(&InnerShadowParams::Distance)},
        {"inner shadow", "slAngle", 200, 45, field<InnerShadowParams>(&InnerShadowParams::Angle)},
        {"inner shadow", "slChoke", 30, 0, field<InnerShadowParams>(&InnerShadowParams::Choke)},
        {"inner shadow", "slSize", 9, 0, field<InnerShadowParams>(&InnerShadowParams::Size)},
        {"outer glow", "slOpacity", 55, 100, opacity},
        {"outer glow", "slSpread", 20, 50, field<OuterGlowParams>(&OuterGlowParams::Spread)},
        {"outer glow", "slSize", 250, 10, field<OuterGlowParams>(&OuterGlowParams::Size)},
        {"inner glow", "slOpacity", 5, 100, opacity},
        {"inner glow", "slChoke", 80, 50, field<InnerGlowParams>(&InnerGlowParams::Choke)},
        {"inner glow", "slSize", 33, 10, field<InnerGlowParams>(&InnerGlowParams::Size)},
        {"satin", "slOpacity", 64, 100, opacity},
        {"satin", "slDistance", 30, 10, field<SatinParams>(&SatinParams::Distance)},
        {"satin", "slAngle", 170, 45, field<SatinParams>(&SatinParams::Angle)},
        {"satin", "slSize", 4, 10, field<SatinParams>(&SatinParams::Size)},
        {"color overlay", "slOpacity", 20, 100, opacity},
        {"color stroke", "slOpacity", 45, 100, opacity},
        {"color stroke", "slSize", 3, 10, field<ColorStrokeParams>(&ColorStrokeParams::Size)},
        {"color stroke", "slSmooth", 6, 0, field<ColorStrokeParams>(&ColorStrokeParams::Smooth)},
        {"color stroke", "slBorder", 50, 10, field<ColorStrokeParams>(&ColorStrokeParams::Border)},
        {"emboss", "slShadowOpacity", 60, 100, field<BaseEmbossParams>(&BaseEmbossParams::ShadowOpacity)},
        {"emboss", "slHighlightOpacity", 30, 100, field<BaseEmbossParams>(&BaseEmbossParams::HighlightOpacity)},
        {"emboss", "slSmooth", 8, 5, field<BaseEmbossParams>(&BaseEmbossParams::Smooth)},
        {"emboss", "slSize", 40, 20, field<BaseEmbossParams>(&BaseEmbossParams::Size)},
        {"emboss", "slAngle", 120, 45, field<BaseEmbossParams>(&BaseEmbossParams::Angle)},
        {"emboss", "slAltitude", 70, 50, field<BaseEmbossParams>(&BaseEmbossParams::Altitude)},
        {"emboss", "slDepth", 90, 50, field<BaseEmbossParams>(&BaseEmbossParams::Depth)},
        {"emboss", "slBorder", 40, 10, field<BaseEmbossParams>(&BaseEmbossParams::Border)},
    };
    return all;
}

TEST_F(EffectPanelsTest, EachControlWritesItsFieldAtOnceAndRecomposesOnlyThatLayersEffects)
{
    for (const Field& f : fields()) {
        SCOPED_TRACE(std::string(f.kind) + " " + f.control);
        Session s(kind(f.kind));
        ASSERT_NE(s.panel, nullptr);
        s.start();
        // Checks that start has loaded the control, and that the typed values below begin from the
        // default.
        EXPECT_EQ(s.shown(f.control), f.byDefault);
        // A neighbouring value first: on a long range the typed one then leaves the slider where it
        // was, and must be written all the same.
        s.type(f.control, f.typed + 1);
        // Composes the neighbouring value now, so the counters read next contain no work left over
        // from it and any later increase belongs to the second entry alone.
        composite(s.ws);
        const int witness = s_witnessApplies.load();
        const int edited = s_editedApplies.load();
        s.type(f.control, f.typed);
        // Read before any composite or accept, which is what shows that the control writes at
        // once.
        EXPECT_NEAR(f.stored(s.stored()), double(f.typed), 1e-4);
        composite(s.ws);
        // Only an increase is required, not an exact number of evaluations. The witness on the
        // other layer is held to no increase at all.
        EXPECT_GT(s_editedApplies.load(), edited);
        EXPECT_EQ(s_witnessApplies.load(), witness);
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        s.accept(true);
        // Two entries were made in the same transaction, yet they must come out as a single undo
        // step.
        EXPECT_EQ(s.newSteps(), 1u);
    }
}

TEST_F(EffectPanelsTest, DefaultRestoresTheKindsBlockAndShowsIt)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Session s(k);
        ASSERT_NE(s.panel, nullptr);
        EXPECT_EQ(s.panel->objectName(), QLatin1String(k.formClass));
        EXPECT_EQ(s.panel->windowTitle(), QString(QLatin1String(k.formClass)).chopped(5));
        s.start();
        EXPECT_EQ(child<QGroupBox>(*s.panel, k.groupBox)->title(), QLatin1String(k.title));
        // Keeps a picture of the panel while it still shows the defaults, under a name such as
        // "effect-panel-drop-shadow".
        keepGrab(grabOf(*s.panel), QStringLiteral("effect-panel-%1").arg(QString(k.name).replace(' ', '-')));
        // Every control changed, then Default.
        for (const Field& f : fields())
            if (QLatin1String(f.kind) == QLatin1String(k.name))
                s.type(f.control, f.typed);
        // Mode and colour are not in the field table, so they are changed here. For bevel and
        // scarf, which have no rows there, these are the only two changes.
        s.typeItem("cbBlendMode", QStringLiteral("Mul"));
        s.pickBlue(k.swatch);
        // Without this check a panel that ignored every edit would pass the rest of the test,
        // since it would still be at its defaults.
        ASSERT_FALSE(s.atDefaults(k));
        QTest::mouseClick(child<QPushButton>(*s.panel, "btnDefault"), Qt::LeftButton);
        EXPECT_TRUE(s.atDefaults(k));
        for (const Field& f : fields()) {
            if (QLatin1String(f.kind) != QLatin1String(k.name))
                continue;
            // Screen and document are checked separately: Default has to reset the controls as
            // well as the block behind them.
            EXPECT_EQ(s.shown(f.control), f.byDefault) << f.control;
            EXPECT_NEAR(f.stored(s.stored()), double(f.byDefault), 1e-4) << f.control;
        }
        EXPECT_TRUE(k.colourOf(s.stored()).IsEqual(DataStorage::ColorExchange(k.colour), false));
        EXPECT_EQ(child<QComboBox>(*s.panel, "cbBlendMode")->currentData().toInt(), int(LayerCombiner::Normal));
        EXPECT_EQ(s.stored().GetCombiner()->Mode(), LayerCombiner::Normal);
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        s.accept(true);
        // Nothing to undo, because the session began at the very defaults that the button
        // restored.
        EXPECT_EQ(s.newSteps(), 0u);
    }
}

TEST_F(EffectPanelsTest, NoSlotWritesOutsideTheTransactionOrForANegativeIndex)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Session s(k);
        ASSERT_NE(s.panel, nullptr);
        // The panel has not been started, so the control moves but must leave the document alone.
        s.change(k.typed);
        EXPECT_FALSE(s.ws.InTransaction());
        EXPECT_TRUE(s.atDefaults(k));
        s.start();
        // An index of -1 is what a combo reports when no item is current, and it must not be
        // stored as a mode or position. Forms without a position combo have no such slot, so the
        // signature is looked up before the call.
        for (const char* slot : {"OnBlendModeChanged", "OnPositionChanged"})
            if (s.panel->metaObject()->indexOfMethod(QByteArray(slot) + "(int)") >= 0)
                QMetaObject::invokeMethod(s.panel.get(), slot, Q_ARG(int, -1));
        EXPECT_TRUE(s.atDefaults(k));
        s.accept(true);
        EXPECT_EQ(s.newSteps(), 0u);
        // After accept the transaction is closed again, and the panel is still on screen and
        // usable. Further edits must have no effect on the stored values.
        s.change(k.typed);
        s.typeItem("cbBlendMode", QStringLiteral("Mul"));
        EXPECT_TRUE(s.atDefaults(k));
    }
}

TEST_F(EffectPanelsTest, UnlistedModesAreKeptUntilTheUserPicksOneAndOpacitiesShowAsPercent)
{
    struct Case
    {
        LayerCombiner::eMode mode;
        float opacity;
        int shown;
    };
    for (const Kind& k : kKinds) {
        // The fraction 0.333 shows as 33 percent and so cannot survive a round trip through the
        // control, while 0.5 shows as 50 and can.
        for (const Case& c : {Case{LayerCombiner::Dissolve, 0.333f, 33}, Case{LayerCombiner::PassThrough, 0.5f, 50}}) {
            SCOPED_TRACE(std::string(k.name) + " mode " + std::to_string(int(c.mode)));
            // The capture by reference is enough because Session calls the setup only inside its
            // constructor.
            Session s(k, [&c](LayerEffect& e) {
                shared_ptr<LayerCombiner> combiner = e.GetCombiner();
                combiner->SetMode(c.mode);
                combiner->SetOpacityCoeff(c.opacity);
            });
            ASSERT_NE(s.panel, nullptr);
            s.start();
            // No entry stands for the stored mode, so the combo shows nothing selected, while the
            // document still holds the mode.
            EXPECT_EQ(child<QComboBox>(*s.panel, "cbBlendMode")->currentIndex(), -1);
            EXPECT_EQ(s.stored().GetCombiner()->Mode(), c.mode);
            // The relief form has no such control, only separate shadow and highlight opacities,
            // so this part is left out for those kinds.
            if (s.panel->findChild<GUI::Param*>(QStringLiteral("slOpacity"))) {
                EXPECT_EQ(s.shown("slOpacity"), c.shown);
                // Once the control reports what it shows, the stored opacity is that.
                s.type("slOpacity", c.shown);
                // Exact comparison works because the expected value comes from the same division:
                // 0.333 has now become 33 / 100.
                EXPECT_EQ(s.stored().GetCombiner()->Opacity(), float(c.shown) / 100.0f);
            }
            // An edit elsewhere in the panel must not write the empty combo's state over the
            // unlisted mode.
            s.change(k.typed);
            EXPECT_EQ(s.stored().GetCombiner()->Mode(), c.mode);
            s.typeItem("cbBlendMode", QStringLiteral("Mul"));
            EXPECT_EQ(s.stored().GetCombiner()->Mode(), LayerCombiner::Multiply);
            s.accept(false);
            EXPECT_EQ(s.stored().GetCombiner()->Mode(), c.mode);
            // Cancelling has to bring back the exact original, 0.333 and not the 0.33 written
            // meanwhile.
            EXPECT_EQ(s.stored().GetCombiner()->Opacity(), c.opacity);
        }
    }
}

// The glows' range has a control that is never shown: the stored value stays through edits, and
// Default resets it with the rest.
TEST_F(EffectPanelsTest, TheGlowsKeepTheirHiddenRange)
{
    using Document::InnerGlowParams;
    using Document::OuterGlowParams;
    struct Case
    {
        const char* kind;
        // The cast is unchecked, so the function fits only the kind named in the same row.
        std::function<void(LayerEffect&)> setTo30;
        std::function<double(const LayerEffect&)> range;
    };
    const Case cases[] = {
        {"outer glow", [](LayerEffect& e) { static_cast<Document::OuterGlow&>(e).rwParams().Range = 30; },
         field<OuterGlowParams>(&OuterGlowParams::Range)},
        {"inner glow", [](LayerEffect& e) { static_cast<Document::InnerGlow&>(e).rwParams().Range = 30; },
         field<InnerGlowParams>(&InnerGlowParams::Range)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Kind& k = kind(c.kind);
        Session s(k, c.setTo30);
        ASSERT_NE(s.panel, nullptr);
        s.start();
        GUI::Param* range = s.param("slRange");
        EXPECT_FALSE(range->isVisible());
        // Though hidden, the control is loaded with the stored value, so what it holds agrees with
        // the document.
        EXPECT_EQ(range->spinBox()->value(), 30);
        // Goes through stored() each time it is called, so the checks after each edit see the
        // current value.
        auto stored = [&s, &c] { return c.range(s.stored()); };
        s.change(k.typed);
        EXPECT_EQ(stored(), 30);
        QTest::mouseClick(child<QPushButton>(*s.panel, "btnDefault"), Qt::LeftButton);
        EXPECT_EQ(stored(), 0);
        EXPECT_EQ(range->spinBox()->value(), 0);
        EXPECT_FALSE(range->isVisible());
        s.accept(true);
        // Default leaves all at the kind's values, but the session started with a range of 30.
        // Going from 30 to 0 is a real change, hence one step.
        EXPECT_EQ(s.newSteps(), 1u);
    }
}

// The controls that are not plain numbers, and stored values the controls cannot show: each case
// sets the stored block, checks what start shows and what is stored once the control has reported,
// then makes one user change and checks it landed.
TEST_F(EffectPanelsTest, ItemsFlagsAndValuesOutsideTheControlsRanges)
{
    using Document::ColorStrokeParams;
    using Document::SatinParams;
    // The plain auto return type drops the reference, so these two give a copy of the block and
    // not a view into the effect.
    auto stroke = [](const LayerEffect& e) { return blockOf<ColorStrokeParams>(e); };
    auto satin = [](const LayerEffect& e) { return blockOf<SatinParams>(e); };
    struct Case
    {
        const char* name;
        const char* kind;
        std::function<void(LayerEffect&)> setup;
        std::function<void(Session&)> shown; // what start shows and stores
        std::function<void(Session&)> edit;
        std::function<void(Session&)> after;
    };
    // Each row must end in a state different from the one its setup stored, because the loop below
    // expects exactly one undo step for it.
    const Case cases[] = {
        {"a stored stroke position outside 0..2 is kept until the user picks one", "color stroke",
         [](LayerEffect& e) { static_cast<Document::ColorStroke&>(e).rwParams().Position = 5; },
         [&](Session& s) {
             EXPECT_EQ(child<QComboBox>(*s.panel, "cbPosition")->currentIndex(), -1);
             // Changes another control on purpose, to show that writing the size does not also
             // write a position from the combo, which has no selection.
             s.type("slSize", 12);
             EXPECT_EQ(stroke(s.stored()).Position, 5);
         },
         [](Session& s) { s.typeItem("cbPosition", QStringLiteral("Out")); },
         [&](Session& s) {
             EXPECT_EQ(stroke(s.stored()).Position, 2);
             EXPECT_EQ(child<QComboBox>(*s.panel, "cbPosition")->currentData().toInt(), 2);
         }},
        {"the stroke position combo shows and writes the stored position", "color stroke",
         [](LayerEffect& e) { static_cast<Document::ColorStroke&>(e).rwParams().Position = 0; },
         [&](Session& s) {
             auto* box = child<QComboBox>(*s.panel, "cbPosition");
             EXPECT_EQ(box->count(), 3);
             EXPECT_EQ(box->currentData().toInt(), 0);
         },
         [](Session& s) { s.typeItem("cbPosition", QStringLiteral("Cen")); },
         [&](Session& s) { EXPECT_EQ(stroke(s.stored()).Position, 1); }},
        {"Default on a stroke restores the fields no control shows", "color stroke",
         [](LayerEffect& e) {
             auto& p = static_cast<Document::ColorStroke&>(e).rwParams();
             // No control shows this field, so only Default can change it from the panel: 3 goes
             // back to 100.
             p.Spare = 3;
             p.Position = 2;
         },
         [](Session&) {},
         [](Session& s) { QTest::mouseClick(child<QPushButton>(*s.panel, "btnDefault"), Qt::LeftButton); },
         [&](Session& s) {
             EXPECT_EQ(stroke(s.stored()).Spare, 100);
             EXPECT_EQ(stroke(s.stored()).Position, 1);
             EXPECT_EQ(child<QComboBox>(*s.panel, "cbPosition")->currentData().toInt(), 1);
         }},
        {"a stored stroke size above 200 shows 200 and is stored so once reported", "color stroke",
         [](LayerEffect& e) { static_cast<Document::ColorStroke&>(e).rwParams().Size = 5000; },
         [&](Session& s) {
             EXPECT_EQ(s.shown("slSize"), 200);
             // Nothing has been typed yet. The control limits 5000 to its top of 200, and by the
             // end of start that 200 is what the document holds.
             EXPECT_EQ(stroke(s.stored()).Size, 200);
         },
         [](Session& s) { s.type("slSize", 20); },
         [&](Session& s) { EXPECT_EQ(stroke(s.stored()).Size, 20); }},
        {"a satin angle above 180 shows 180", "satin",
         [](LayerEffect& e) { static_cast<Document::Satin&>(e).rwParams().Angle = 270; },
         [&](Session& s) {
             // This control stops at 180, unlike the drop shadow's angle, which takes 300 in the
             // field table.
             EXPECT_EQ(s.shown("slAngle"), 180);
             EXPECT_EQ(satin(s.stored()).Angle, 180);
         },
         [](Session& s) { s.type("slAngle", 90); },
         [&](Session& s) { EXPECT_EQ(satin(s.stored()).Angle, 90); }},
        {"a stored relief position outside 0..2 is kept", "scarf",
         [](LayerEffect& e) { static_cast<Document::Scarf&>(e).rwParams().Position = -1; },
         [&](Session& s) {
             EXPECT_EQ(child<QComboBox>(*s.panel, "cbPosition")->currentIndex(), -1);
             EXPECT_EQ(blockOf<Document::BaseEmbossParams>(s.stored()).Position, -1);
         },
         [](Session& s) { s.type("slDepth", 20); },
         [&](Session& s) { EXPECT_EQ(blockOf<Document::BaseEmbossParams>(s.stored()).Position, -1); }},
        {"the satin's invert box", "satin", [](LayerEffect& e) { static_cast<Document::Satin&>(e).rwParams().Invert = true; },
         [&](Session& s) { EXPECT_TRUE(child<QCheckBox>(*s.panel, "checkBoxInvert")->isChecked()); },
         [](Session& s) { QTest::mouseClick(child<QCheckBox>(*s.panel, "checkBoxInvert"), Qt::LeftButton); },
         [&](Session& s) {
             EXPECT_FALSE(satin(s.stored()).Invert);
             QTest::mouseClick(child<QCheckBox>(*s.panel, "checkBoxInvert"), Qt::LeftButton);
             EXPECT_TRUE(satin(s.stored()).Invert);
             // The third click, counting the one in edit, leaves the box off. Stopping after the
             // second would return to the stored true, and the one step expected below would not
             // appear.
             QTest::mouseClick(child<QCheckBox>(*s.panel, "checkBoxInvert"), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(kind(c.kind), c.setup);
        ASSERT_NE(s.panel, nullptr);
        s.start();
        c.shown(s);
        c.edit(s);
        c.after(s);
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        s.accept(true);
        EXPECT_EQ(s.newSteps(), 1u);
    }
}

// The English catalogue's words for the relief titles, under the context the panel looks them up in.
class ReliefEnglish : public QTranslator
{
public:
    // A QTranslator with no catalogue loaded reports itself as empty, and installTranslator
    // returns false for an empty one without announcing a language change.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "EmbossEffect") != 0)
            return QString();
        if (qstrcmp(source, "BaseEmboss") == 0)
            return QStringLiteral("Emboss");
        if (qstrcmp(source, "Scarf") == 0)
            return QStringLiteral("Deboss");
        // A null string means "not translated here", so Qt goes on to other translators and
        // finally to the source text. "Bevel" takes this way and is shown as it stands.
        return QString();
    }
};

// One panel for the three relief kinds: the title names the kind, the hidden position is the
// kind's, both colours land in their own fields, and Default restores the kind's position with the
// rest, even where a file stored another.
TEST_F(EffectPanelsTest, TheReliefPanelFollowsItsKind)
{
    using Document::BaseEmbossParams;
    ReliefEnglish english;
    // Installed before any session is made, so the panels find the words when they look up their
    // titles. If an assertion leaves the test early, the translator's destructor still uninstalls
    // it.
    QCoreApplication::installTranslator(&english);
    struct Case
    {
        const char* kind;
        const char* title;
        int position;
    };
    for (const Case& c : {Case{"emboss", "Emboss", 1}, Case{"bevel", "Bevel", 0}, Case{"scarf", "Deboss", 2}}) {
        SCOPED_TRACE(c.kind);
        const Kind& k = kind(c.kind);
        Session s(k, [&c](LayerEffect& e) {
            // Stores a position that is valid but never the kind's own: emboss 1 becomes 2, bevel
            // 0 becomes 1 and scarf 2 becomes 0.
            static_cast<Document::BaseEmboss&>(e).rwParams().Position = (c.position + 1) % 3;
        });
        ASSERT_NE(s.panel, nullptr);
        s.start();
        EXPECT_EQ(child<QGroupBox>(*s.panel, "groupBox")->title(), QLatin1String(c.title));
        auto* position = child<QComboBox>(*s.panel, "cbPosition");
        EXPECT_FALSE(position->isVisible());
        EXPECT_FALSE(child<QWidget>(*s.panel, "label_2")->isVisible());
        // The hidden combo holds the stored position, not the kind's, until Default is pressed.
        EXPECT_EQ(position->currentData().toInt(), (c.position + 1) % 3);
        s.pickBlue("shadowColor");
        const BaseEmbossParams& p = blockOf<BaseEmbossParams>(s.stored());
        EXPECT_TRUE(p.ShadowColor.IsEqual(kBlue, false));
        // The highlight must still be its default white, which shows that the two swatches do not
        // write into each other's field.
        EXPECT_TRUE(p.color.IsEqual(DataStorage::ColorExchange(QColor(Qt::white)), false));
        s.type("slDepth", 120);
        QTest::mouseClick(child<QPushButton>(*s.panel, "btnDefault"), Qt::LeftButton);
        EXPECT_TRUE(s.atDefaults(k));
        EXPECT_EQ(blockOf<BaseEmbossParams>(s.stored()).Position, c.position);
        EXPECT_EQ(blockOf<BaseEmbossParams>(s.stored()).Spare, 15);
        EXPECT_EQ(position->currentData().toInt(), c.position);
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        s.accept(true);
        // The effect is now at its defaults but was opened with another position, so there is one
        // step even though Default was the last edit.
        EXPECT_EQ(s.newSteps(), 1u);
    }
    QCoreApplication::removeTranslator(&english);
}

// The overlay's opacity slider dragged in one movement writes once, when it rests: the live steps
// of the drag leave the stored opacity alone. (A typed value is written at once: the field table.)
TEST_F(EffectPanelsTest, TheOverlaysOpacityDragWritesOnceAtRest)
{
    Session s(kind("color overlay"));
    ASSERT_NE(s.panel, nullptr);
    s.start();
    GUI::Param* control = s.param("slOpacity");
    GUI::GeneralSlider* slider = control->slider();
    ASSERT_EQ(control->spinBox()->value(), 100);
    std::vector<float> storedDuringDrag;
    // Notes the stored opacity at each live step of the drag, to be checked once the drag is over.
    QObject::connect(control, &GUI::Param::valueChanged, [&s, &storedDuringDrag](int) {
        storedDuringDrag.push_back(s.stored().GetCombiner()->Opacity());
    });
    QSignalSpy deferred(control, &GUI::Param::defferedValueChanged);
    // The slider has a position per pixel, 10 pixels in from its left end.
    auto at = [slider](int position) { return QPoint(position + 10, slider->height() / 2); };
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at(slider->value()));
    // Moves one pixel at a time towards the left until the box shows 20 or less, so that the drag
    // passes through many intermediate values.
    for (int x = slider->value() - 1; x >= slider->minimum() && control->spinBox()->value() > 20; --x)
        dragMove(slider, at(x));
    // Released where the slider already stands, so that the release itself does not move it
    // further.
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at(slider->value()));
    const int rest = control->spinBox()->value();
    // Makes sure there were live steps at all; with an empty list the loop below would check
    // nothing.
    ASSERT_GT(storedDuringDrag.size(), 5u);
    for (float o : storedDuringDrag)
        EXPECT_EQ(o, 1.0f);
    // Releasing the button does not write either. The value is stored only when the deferred
    // signal comes, which the next line waits for.
    EXPECT_EQ(s.stored().GetCombiner()->Opacity(), 1.0f);
    ASSERT_TRUE(deferred.count() > 0 || deferred.wait(10000));
    EXPECT_EQ(deferred.count(), 1);
    // One pixel may be worth more than one percent, so the drag can stop a little past 20. The
    // stored value is then compared with the number actually shown.
    EXPECT_NEAR(rest, 20, 2);
    EXPECT_EQ(s.stored().GetCombiner()->Opacity(), float(rest) / 100.0f);
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    s.accept(true);
    EXPECT_EQ(s.newSteps(), 1u);
}

}  // namespace EffectPanelsTestFile
} // namespace
} // namespace Nurvo::Test
