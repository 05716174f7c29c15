// The layer-effect property panels on a real work space, driven by real key and mouse events: one
// "Layer Effect Options" undo step only for a real change, the controls following the stored block,
// the slots doing nothing outside the transaction, and Default restoring the kind's block. After
// each edit the work space's composite must equal one composed from scratch.
#include "document/combiner/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorOverlayUI.h"
#include "document/workspace/WorkSpace.h"
#include "gui/colour/ColorWidget.h"
#include "gui/params/Param.h"
#include "gui/params/TrueSpinBox.h"

#include "document/effects/EffectTestSupport.h"
#include "document/panels/PropertyPanelTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {
namespace EffectPanelTestFile {

using Document::ColorOverlay;
using Document::ColorOverlayParams;
using Document::LayerCombiner;
using Document::LayerEffect;
using Effects::solidLayer;

// Checks the colour overlay's property panel by opening it on a document with one such effect and
// comparing the stored parameter block, the composite and the number of undo steps. Session builds
// the document and the panel, and its helpers send the events and read back what is stored. The
// panel writes only between start and accept, so the tests call those two around their edits, or
// leave them out on purpose to see that nothing is written. Expected results are mostly stated
// against a default-constructed ColorOverlayParams, which is also what a session starts from
// unless a setup function changes it.
const SizeT<int> kSize(48, 40);
const DataStorage::ColorExchange kBlue{QColor(Qt::blue)};

// The colour dialog's answer, as if the user picked blue and pressed OK.
void answerBlue(const DataStorage::ColorExchange&, QWidget* swatch, const QString&)
{
    // The slot is found by name at run time, and the argument type must be spelled as the
    // meta-object knows it. A mismatch is not a compile error; the call would simply not happen
    // and pickBlue would run into its timeout.
    QMetaObject::invokeMethod(swatch, "onColorSelected", Q_ARG(Nurvo::DataStorage::ColorExchange, kBlue));
}

// A work space holding a layer with one colour overlay over a white backdrop, and its panel shown,
// as a host would make it.
struct Session
{
    // Declared before the panel, so it is destroyed after it and the panel never outlives its work
    // space.
    Document::WorkSpace ws;
    std::unique_ptr<QWidget> panel;
    size_t stepsBefore = 0;

    explicit Session(const std::function<void(ColorOverlayParams&)>& setup = {})
    {
        auto overlay = new ColorOverlay();
        // Runs before the effect joins the document, so these values belong to the starting state
        // and cause no undo step.
        if (setup)
            setup(overlay->rwParams());
        auto layer = solidLayer(2, kSize, RectT<int>(8, 8, 24, 24), {0, 255, 0});
        layer->AddEffect(shared_ptr<LayerEffect>(overlay), -1);
        openIn(ws, documentWith(kSize, {layer, solidLayer(1, kSize, RectT<int>(kSize), {255, 255, 255})}));
        // Counted after the document is open, so that newSteps leaves out whatever steps opening
        // it brought.
        stepsBefore = ws.History().ActiveGroup()->steps.size();
        // Tells the panel what it edits: layer 2 of the current document and index 0 in its list
        // of effects.
        const LayerEffect::DataPointers target{ws.Document()->GetLayer(2).get(), 0};
        panel.reset(ws.Document()->GetLayer(2)->Effects()[0]->MakePropertyUI(&target));
        EXPECT_NE(panel, nullptr);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // The panel is held as a plain QWidget, so start and accept are called by name through the
    // meta-object system.
    void start() { QMetaObject::invokeMethod(panel.get(), "start", Q_ARG(Nurvo::Document::WorkSpace*, &ws)); }
    void accept(bool ok) { QMetaObject::invokeMethod(panel.get(), "accept", Q_ARG(bool, ok)); }
    const ColorOverlayParams& stored() const
    {
        // Reads the current document on each call, so a result shows the latest edit. Do not hold
        // the reference across an edit, accept or rollback. The cast relies on the constructor
        // having put a ColorOverlay first in layer 2.
        return static_cast<const ColorOverlay*>(ws.Document()->GetLayer(2)->Effects()[0].get())->params();
    }
    // Unsigned, so if the history ever held fewer steps than at the start this would wrap to a
    // huge number and fail the comparisons.
    size_t newSteps() const { return ws.History().ActiveGroup()->steps.size() - stepsBefore; }

    void typeOpacity(int value)
    {
        QSpinBox* spin = child<GUI::Param>(*panel, "slOpacity")->spinBox();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::number(value));
        QTest::keyClick(spin, Qt::Key_Return);
    }
    void typeMode(const QString& letters)
    {
        QTest::keyClicks(child<QComboBox>(*panel, "cbBlendMode"), letters);
        // Waits until the combo box's keyboard search has expired; letters from a following call
        // would otherwise extend this search instead of starting a new one.
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
    }
    // The dialog opens from the event loop after the click; wait for its answer.
    void pickBlue()
    {
        auto* swatch = child<GUI::ColorWidget>(*panel, "overlayColor");
        // Set up before the click so that an answer arriving during the click is recorded as well.
        QSignalSpy answered(swatch, SIGNAL(colorChanged(Nurvo::DataStorage::ColorExchange)));
        QTest::mouseClick(swatch, Qt::LeftButton);
        // The count is looked at first because wait() only returns true for a signal that arrives
        // after it is called; an answer already in would otherwise cost the full ten seconds and
        // fail.
        EXPECT_TRUE(answered.count() > 0 || answered.wait(10000));
    }
};

// The dialog hook is static, so it is restored after each test to keep the blue answer out of
// others.
class EffectPanelTest : public PropertyPanelTest
{
protected:
    void SetUp() override { GUI::ColorWidget::myColorDialogFunc = &answerBlue; }
    void TearDown() override { GUI::ColorWidget::myColorDialogFunc = &GUI::ColorWidget::QColorDialogFunc; }
};

TEST_F(EffectPanelTest, OneUndoStepOnlyForARealChange)
{
    struct Case
    {
        const char* name;
        std::function<void(Session&)> edit;
        bool ok;
        bool step;
    };
    const Case cases[] = {
        {"nothing, kept", [](Session&) {}, true, false},
        {"opacity changed back by hand, kept",
         [](Session& s) {
             s.typeOpacity(40);
             s.typeOpacity(100);
         },
         true, false},
        {"opacity changed, cancelled", [](Session& s) { s.typeOpacity(40); }, false, false},
        {"opacity changed, kept", [](Session& s) { s.typeOpacity(40); }, true, true},
        {"mode changed, kept", [](Session& s) { s.typeMode(QStringLiteral("Mul")); }, true, true},
        {"colour changed, cancelled", [](Session& s) { s.pickBlue(); }, false, false},
        {"colour changed, kept", [](Session& s) { s.pickBlue(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.start();
        ASSERT_TRUE(s.ws.InTransaction());
        c.edit(s);
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        s.accept(c.ok);
        EXPECT_FALSE(s.ws.InTransaction());
        // An assertion that stops the test, since the next check reads the last step name, which
        // means something only if a step was added.
        ASSERT_EQ(s.newSteps(), c.step ? 1u : 0u);
        if (c.step) {
            EXPECT_EQ(stepNames(s.ws).back(), QStringLiteral("Layer Effect Options"));
        }
        // Each session here starts from the default block, so the stored block must differ from it
        // exactly when the case leaves a step, and equal it after a cancel or a change undone by
        // hand.
        EXPECT_EQ(s.stored() == ColorOverlayParams(), !c.step);
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    }
}

TEST_F(EffectPanelTest, EditsWriteAtOnceAndDefaultRestoresTheBlock)
{
    Session s;
    s.start();
    s.typeOpacity(20);
    EXPECT_FLOAT_EQ(s.stored().combiner->Opacity(), 0.2f);
    s.typeMode(QStringLiteral("Mul"));
    EXPECT_EQ(s.stored().combiner->Mode(), LayerCombiner::Multiply);
    s.pickBlue();
    EXPECT_TRUE(s.stored().color.IsEqual(kBlue, false));
    keepGrab(grabOf(*s.panel), QStringLiteral("effect-panel-color-overlay"));

    // Default has to reset both sides: the stored block, and the controls that were showing 20
    // percent, Multiply and blue.
    QTest::mouseClick(child<QPushButton>(*s.panel, "btnDefault"), Qt::LeftButton);
    EXPECT_TRUE(s.stored() == ColorOverlayParams());
    EXPECT_EQ(child<GUI::Param>(*s.panel, "slOpacity")->spinBox()->value(), 100);
    EXPECT_EQ(child<QComboBox>(*s.panel, "cbBlendMode")->currentData().toInt(), int(LayerCombiner::Normal));
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    s.accept(true);
    // Three edits and a reset were made, yet the block ends as it began, so even accept(true)
    // leaves no step.
    EXPECT_EQ(s.newSteps(), 0u);
}

TEST_F(EffectPanelTest, TheFormShowsItsTitleAndNoSlotWritesOutsideTheTransaction)
{
    Session s;
    EXPECT_EQ(s.panel->objectName(), QStringLiteral("ColorOverlayUIClass"));
    EXPECT_EQ(s.panel->windowTitle(), QStringLiteral("ColorOverlayUI"));
    EXPECT_EQ(child<QGroupBox>(*s.panel, "groupBox_ColorOpacity")->title(), QStringLiteral("Color Overlay"));
    // Before start there is no transaction: the controls write nothing.
    s.typeOpacity(30);
    EXPECT_FALSE(s.ws.InTransaction());
    EXPECT_FLOAT_EQ(s.stored().combiner->Opacity(), 1.0f);
    s.start();
    // The control was left at 30 by the typing above; start reloads it from the stored block,
    // which still says 100.
    EXPECT_EQ(child<GUI::Param>(*s.panel, "slOpacity")->spinBox()->value(), 100);
    // Index -1 is what a combo box reports when no row is selected. It must not be turned into a
    // mode, so Normal stays.
    QMetaObject::invokeMethod(s.panel.get(), "OnBlendModeChanged", Q_ARG(int, -1));
    EXPECT_EQ(s.stored().combiner->Mode(), LayerCombiner::Normal);
    s.accept(true);
    EXPECT_EQ(s.newSteps(), 0u);
    // After accept the panel is still alive and its controls still react, but the stored opacity
    // has to stay at 1.
    s.typeOpacity(30);
    EXPECT_FLOAT_EQ(s.stored().combiner->Opacity(), 1.0f);
}

// Covers stored values that the controls cannot show exactly: a mode missing from the list, and an
// opacity between whole percents. Opening the panel must not alter them.
TEST_F(EffectPanelTest, UnlistedModesAndFractionalOpacities)
{
    struct Case
    {
        LayerCombiner::eMode mode;
        float opacity;
        int shown;
    };
    for (const Case& c : {Case{LayerCombiner::Dissolve, 0.333f, 33}, Case{LayerCombiner::PassThrough, 0.5f, 50}}) {
        SCOPED_TRACE(int(c.mode));
        // The setup runs inside the constructor, so capturing the loop variable by reference is
        // enough.
        Session s([&c](ColorOverlayParams& p) {
            p.combiner->SetMode(c.mode);
            p.combiner->SetOpacityCoeff(c.opacity);
        });
        s.start();
        auto* box = child<QComboBox>(*s.panel, "cbBlendMode");
        // Neither mode has a row in this panel's list, so no row is selected, while the stored
        // mode is kept.
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(child<GUI::Param>(*s.panel, "slOpacity")->spinBox()->value(), c.shown);
        EXPECT_EQ(s.stored().combiner->Mode(), c.mode);
        // Once the control reports what it shows, the stored opacity is that.
        s.typeOpacity(c.shown);
        // For the first case the stored 0.333 is shown as 33 and becomes 33 / 100 = 0.33 once
        // entered. The mode without a row must survive this opacity edit.
        EXPECT_EQ(s.stored().combiner->Opacity(), float(c.shown) / 100.0f);
        EXPECT_EQ(s.stored().combiner->Mode(), c.mode);
        s.typeMode(QStringLiteral("Mul"));
        EXPECT_EQ(s.stored().combiner->Mode(), LayerCombiner::Multiply);
        s.accept(false);
        // Cancelling brings back even a mode that the list cannot offer.
        EXPECT_EQ(s.stored().combiner->Mode(), c.mode);
    }
}

}  // namespace EffectPanelTestFile
} // namespace
} // namespace Nurvo::Test
