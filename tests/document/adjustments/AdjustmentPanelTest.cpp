// The Threshold, Posterize and Brightness/Contrast panels on a real work space, driven by real
// mouse and key events: the transaction they open, the one undo step a real change leaves (none
// when nothing changed), Defaults, the live or finished values each reacts to, and the Threshold
// histogram.
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adj_BlackAndWhiteUI.h"
#include "document/adjustments/Adj_BrightnessContrastUI.h"
#include "document/adjustments/Adj_HueSaturationUI.h"
#include "document/adjustments/Adj_PosterizeUI.h"
#include "document/adjustments/Adj_ThresholdUI.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/adjustments/HueSaturationSlider.h"
#include "gui/colour/GrayMixer.h"
#include "gui/colour/HueSaturationWidget.h"
#include "gui/params/GeneralSlider.h"
#include "gui/params/Param.h"
#include "gui/params/ParamDbl.h"
#include "gui/params/TrueSpinBox.h"

#include "document/panels/PropertyPanelTestSupport.h"
#include "gui/params/GuiTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {
namespace AdjustmentPanelTestFile {

using Document::AdjustLayer;
using Document::Adjustment;
using GUI::GeneralSlider;

// The undo name newSteps() expects on the step a changed session leaves.
const QString kStep = QStringLiteral("Adjustment Property");

// Raster layer 1 under adjustment layer `id` (2 unless the raster must not lie one below).
shared_ptr<DocumentData> documentOver(Adjustment* adjustment, unsigned id = 2)
{
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    layer->SetId(id);
    // The visible flag is added to whatever state the new layer already has. runLife() and several
    // tests expect the composite to change with the adjustment, which needs the layer to take part
    // in it.
    layer->SetState(layer->State() | Document::LayerVisible);
    // Ownership of the raw pointer passes to the layer here, so a caller hands over a freshly
    // allocated adjustment and must neither delete it nor pass the same one twice.
    layer->SetAdjustment(shared_ptr<Adjustment>(adjustment));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    // The adjustment layer is listed ahead of the raster layer it lies over. Both cover the same
    // 96 by 64 pixels, so the adjustment has image data beneath it everywhere.
    return documentWith(SizeT<int>(96, 64), {layer, rasterLayer(1, PointT<int>(0, 0), SizeT<int>(96, 64))});
}

// A work space over the document with the panel for layer `id` made and started.
template <class Panel>
struct Session
{
    // Declared before the panel, so it is destroyed after it: the panel goes away while the work
    // space it was started on still exists.
    WorkSpace ws;
    std::unique_ptr<Panel> panel;
    // Kept for comparing addresses only. runLife() uses it to tell whether a session without a
    // step ended on the very document it began with, which an equal copy would not satisfy.
    const DocumentData* startDocument = nullptr;
    std::vector<QString> startSteps;
    std::string startComposite;
    unsigned id;

    // The composite, the document and the step names are recorded before the panel exists, so
    // later comparisons are against a state no panel has touched. GoogleTest's fatal assertions
    // cannot be used in a constructor, so a failure is only recorded here and each test must check
    // the panel with ASSERT_TRUE before using it.
    Session(const shared_ptr<DocumentData>& doc, unsigned layerId = 2) : id(layerId)
    {
        openIn(ws, doc);
        startComposite = composite(ws);
        startDocument = ws.Document().get();
        startSteps = stepNames(ws);
        QWidget* made = ws.Document()->GetLayer(id)->MakePropertyUI(nullptr);
        // qobject_cast gives null when the layer made another kind of panel. Nothing owns that
        // widget then, so it is deleted by hand below before returning.
        panel.reset(qobject_cast<Panel*>(made));
        EXPECT_NE(panel, nullptr);
        if (!panel) {
            delete made;
            return;
        }
        // The fixed width fixes how many pixels a slider gets, and so which values dragTo() can
        // reach. The height follows the size hint but is at least 120: a hint of 90 gives 120, one
        // of 300 stays 300.
        panel->resize(420, std::max(120, panel->sizeHint().height()));
        panel->show();
        panel->start(&ws);
        QApplication::processEvents();
    }

    // Looks the adjustment up in the current document on each call, because an edit can replace
    // the object. The result is borrowed from the layer and is best read at once; comparing two
    // results by address shows whether a new adjustment was installed in between. The cast is
    // unchecked and relies on the id naming an adjustment layer.
    const Adjustment* adjustment() const
    {
        return static_cast<const AdjustLayer*>(ws.Document()->GetLayer(id).get())->GetAdjustment().get();
    }

    // The steps the session left: none, or one more named "Adjustment Property".
    int newSteps() const
    {
        // The name is checked only when exactly one step was added. Any other difference,
        // including a negative one if the history got shorter, is returned for the caller's own
        // comparison to reject.
        const std::vector<QString> now = stepNames(ws);
        if (now.size() == startSteps.size() + 1) {
            EXPECT_EQ(now.back(), kStep);
        }
        return int(now.size()) - int(startSteps.size());
    }
};

// Where the last drag left the pointer on the slider.
QPoint heldAt;

// Drags the slider of a parameter control until its value reads `target` (as near as the pixels
// allow), and releases it there unless `hold`. Returns the value reached.
template <class P>
double dragTo(P* param, double target, bool hold = false)
{
    // Finds the target by trying: the pointer moves right one pixel at a time, the spin box is
    // read after each move, and the pixel with the nearest value is remembered. This relies on
    // values growing to the right. If the target is never reached, the scan ends near the right
    // edge and the nearest value wins.
    GeneralSlider* slider = param->slider();
    const int y = slider->height() / 2;
    const QPoint start(2, y);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start;
    double best = param->spinBox()->value();
    for (int x = 2; x < slider->width() - 2; ++x) {
        dragMove(slider, QPoint(x, y));
        const double v = param->spinBox()->value();
        // The comparison is strict, so on a tie the earlier pixel stays. For a target of 70 with
        // 69 and then 71 on neighbouring pixels, 69 is kept.
        if (std::fabs(v - target) < std::fabs(best - target)) {
            best = v;
            at = QPoint(x, y);
        }
        if (v >= target)
            break;
    }
    // The scan may have stopped one pixel past the best one, so the pointer goes back before the
    // button is released.
    dragMove(slider, at);
    // A caller that passed hold still has the button down and must release it at this point, so
    // that the release itself does not move the handle elsewhere.
    heldAt = at;
    if (!hold) {
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    return param->spinBox()->value();
}

// Types a value into the control's spin box and ends the editing with Return.
template <class P>
void typeInto(P* param, const QString& text)
{
    auto* box = param->spinBox();
    box->setFocus();
    // Selecting everything makes the typed text replace the old value. Without it the digits would
    // be inserted into the number already there.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

void clickDefaults(QWidget& panel)
{
    // findChild returns the first push button it meets, so the caption check below confirms that
    // it is the intended one. A missing button ends only this helper, and the calling test carries
    // on with a recorded failure.
    QPushButton* button = panel.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Defaults"));
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

class AdjustmentPanelTest : public PropertyPanelTest
{
};

// The life every panel shares, one table per panel: what a session does and what it leaves.
struct Life
{
    // Shown in failure messages, but also read by runLife(): a label containing "Defaults"
    // switches on an extra check, so rewording one can drop that check.
    const char* what;
    // Runs twice per case, once in the open session and once after accept(), so it must be able to
    // work on a closed panel that still exists.
    std::function<void(QWidget& panel)> edit;
    bool ok;
    int steps;
};

// Runs each case in a session of its own. The factory is called once per case because the layer
// takes ownership of the adjustment it returns. A step is expected only for a lasting change,
// whether the session was accepted or refused.
template <class Panel>
void runLife(const std::function<Adjustment*()>& make, const std::vector<Life>& cases)
{
    for (const Life& c : cases) {
        SCOPED_TRACE(c.what);
        Session<Panel> s(documentOver(make()));
        ASSERT_TRUE(s.panel);
        EXPECT_TRUE(s.ws.InTransaction());
        EXPECT_EQ(s.ws.BusyMode(), 18);
        QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
        c.edit(*s.panel);
        // Pressing Defaults on a panel that already shows them must not emit an update. Counting
        // steps alone would miss this, since a needless write of equal values could also end with
        // no step.
        if (c.steps == 0 && c.ok && std::string(c.what).find("Defaults") != std::string::npos) {
            EXPECT_EQ(updates.count(), 0);
        }
        s.panel->accept(c.ok);
        // Both outcomes, accepted and refused, must close the transaction that start() opened.
        EXPECT_FALSE(s.ws.InTransaction());
        EXPECT_EQ(s.newSteps(), c.steps);
        if (c.steps == 0) {
            // Compares addresses, not contents. After 70 and back to 50, for example, the work
            // space must hold the original document object again, not an equal one.
            EXPECT_EQ(s.ws.Document().get(), s.startDocument);
            EXPECT_TRUE(composite(s.ws) == s.startComposite);
        } else {
            // A step must have visible effect, and the composite updated piece by piece must match
            // one composed anew. The first check catches an edit that was lost, the second an area
            // that was not invalidated.
            EXPECT_FALSE(composite(s.ws) == s.startComposite);
            EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        }
        // A closed panel writes nothing more.
        c.edit(*s.panel);
        EXPECT_EQ(s.newSteps(), c.steps);
    }
}

// The cast is unchecked, so the widget must come from a Threshold adjustment.
Document::Adj_ThresholdUI& threshold(QWidget& w)
{
    return static_cast<Document::Adj_ThresholdUI&>(w);
}

TEST_F(AdjustmentPanelTest, ThresholdSessions)
{
    // The edits capture this lambda by reference. That holds because runLife() calls them before
    // it returns, while the lambda is still in scope.
    const auto slider = [](QWidget& p) { return child<GUI::Param>(p, "vThreshold"); };
    runLife<Document::Adj_ThresholdUI>(
        [] { return new Document::Adjustment_Threshold; },
        {
            {"no change, accepted", [](QWidget&) {}, true, 0},
            {"70 and back to 50, accepted",
             [&](QWidget& p) {
                 // Here the exact value matters, not just the nearest: the slider must have a
                 // pixel for 70 at the width Session gives the panel.
                 EXPECT_EQ(dragTo(slider(p), 70), 70);
                 typeInto(slider(p), QStringLiteral("50"));
             },
             true, 0},
            {"70, accepted", [&](QWidget& p) { EXPECT_EQ(dragTo(slider(p), 70), 70); }, true, 1},
            {"70, refused", [&](QWidget& p) { dragTo(slider(p), 70); }, false, 0},
            {"Defaults in place", [](QWidget& p) { clickDefaults(p); }, true, 0},
        });
}

TEST_F(AdjustmentPanelTest, ThresholdReleaseWritesAndInvalidates)
{
    // Follows one value through hold, release and Defaults. The update counts are cumulative: 0
    // while held, 1 after the release and 2 after Defaults.
    Session<Document::Adj_ThresholdUI> s(documentOver(new Document::Adjustment_Threshold));
    ASSERT_TRUE(s.panel);
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    GUI::Param* control = child<GUI::Param>(*s.panel, "vThreshold");
    EXPECT_EQ(control->spinBox()->value(), 50);
    EXPECT_EQ(dragTo(control, 70, true), 70);
    // Held: nothing reaches the document.
    EXPECT_EQ(updates.count(), 0);
    // The spin box already reads 70 while the layer still has 50, so the control and the document
    // differ until the button is released.
    EXPECT_EQ(static_cast<const Document::Adjustment_Threshold*>(s.adjustment())->threshold, 50);
    QTest::mouseRelease(control->slider(), Qt::LeftButton, Qt::NoModifier, heldAt);
    QApplication::processEvents();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(static_cast<const Document::Adjustment_Threshold*>(s.adjustment())->threshold, 70);
    // The layer was invalidated: the composite follows at once.
    EXPECT_FALSE(composite(s.ws) == s.startComposite);
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    // Defaults now changes something: back to 50, one emission.
    clickDefaults(*s.panel);
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(control->spinBox()->value(), 50);
    EXPECT_EQ(static_cast<const Document::Adjustment_Threshold*>(s.adjustment())->threshold, 50);
    s.panel->accept(true);
    // Two writes were made, but the second restored the opening value of 50. Steps are judged by
    // the net change, so none is left.
    EXPECT_EQ(s.newSteps(), 0);
}

// Black pixels of the histogram image: bars drawn from some statistics.
int blackPixels(const QLabel& label)
{
    // The ReturnByValue overload yields a pixmap object instead of a pointer into the label, so
    // the image stays valid on its own.
    const QImage image = label.pixmap(Qt::ReturnByValue).toImage();
    EXPECT_EQ(image.size(), QSize(256, 128));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == qRgb(0, 0, 0);
    return n;
}

TEST_F(AdjustmentPanelTest, ThresholdHistogramFromTheLayerBelowElseTheComposite)
{
    // Made but not started: the white picture of no statistics.
    {
        // Declared before the panel made from it, so it outlives that panel. No document or work
        // space is involved in this part.
        Document::Adjustment_Threshold kind;
        std::unique_ptr<QWidget> made(kind.MakePropertyUI(nullptr));
        auto& panel = threshold(*made);
        // start() is not called here, so the controls are built by hand. With false, no Defaults
        // button is made, which the check below confirms.
        panel.SetupUI(false);
        EXPECT_EQ(blackPixels(*child<QLabel>(panel, "vImage")), 0);
        EXPECT_EQ(panel.findChild<QPushButton*>(), nullptr);
    }
    struct Case
    {
        const char* what;
        unsigned id;
    };
    // The raster layer has id 1. An adjustment layer with id 2 has it exactly one below, while for
    // id 5 no layer has id 4. Bars must appear in both cases; the test checks that there are some,
    // not their shape.
    for (const Case& c : {Case{"raster one below", 2}, Case{"composite", 5}}) {
        SCOPED_TRACE(c.what);
        Session<Document::Adj_ThresholdUI> s(documentOver(new Document::Adjustment_Threshold, c.id), c.id);
        ASSERT_TRUE(s.panel);
        EXPECT_GT(blackPixels(*child<QLabel>(*s.panel, "vImage")), 0);
        saveForReview(grabOf(*s.panel), QStringLiteral("Adj_ThresholdUI_%1").arg(c.id));
        s.panel->accept(false);
    }
}

TEST_F(AdjustmentPanelTest, PosterizeSessionsAndEveryValueEmits)
{
    const auto sample = [](QWidget& p) { return child<GUI::Param>(p, "vSample"); };
    const auto simple = [](QWidget& p) { return child<GUI::Param>(p, "vSimple"); };
    runLife<Document::Adj_PosterizeUI>([] { return new Document::Adjustment_Posterize; },
                                       {
                                           {"no change, accepted", [](QWidget&) {}, true, 0},
                                           {"sample 60 and back to 32, accepted",
                                            [&](QWidget& p) {
                                                dragTo(sample(p), 60);
                                                typeInto(sample(p), QStringLiteral("32"));
                                            },
                                            true, 0},
                                           {"simple 5, accepted", [&](QWidget& p) { dragTo(simple(p), 5); }, true, 1},
                                           {"sample 90, refused", [&](QWidget& p) { dragTo(sample(p), 90); }, false, 0},
                                           {"Defaults in place", [](QWidget& p) { clickDefaults(p); }, true, 0},
                                       });

    Session<Document::Adj_PosterizeUI> s(documentOver(new Document::Adjustment_Posterize));
    ASSERT_TRUE(s.panel);
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    // Counts the control's own changes, so that they can be set against the panel's updates one
    // for one.
    QSignalSpy values(sample(*s.panel), SIGNAL(valueChanged(int)));
    // The button stays down, so whatever the layer holds in the checks below was written during
    // the drag and not by a release.
    dragTo(sample(*s.panel), 80, true);
    // Every value the slider passes reaches the document, before any release.
    EXPECT_GT(values.count(), 3);
    EXPECT_EQ(updates.count(), values.count());
    const auto* now = static_cast<const Document::Adjustment_Posterize*>(s.adjustment());
    EXPECT_EQ(now->sample, sample(*s.panel)->spinBox()->value());
    // Dragging one control must leave the other value at its default of 2.
    EXPECT_EQ(now->simple, 2);
    QTest::mouseRelease(sample(*s.panel)->slider(), Qt::LeftButton, Qt::NoModifier, heldAt);
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_PosterizeUI"));
    s.panel->accept(true);
    EXPECT_EQ(s.newSteps(), 1);
}

TEST_F(AdjustmentPanelTest, BrightnessContrastSessionsAndDragsWriteOnRelease)
{
    const auto brightness = [](QWidget& p) { return child<GUI::ParamDbl>(p, "vBrightness"); };
    const auto contrast = [](QWidget& p) { return child<GUI::ParamDbl>(p, "vContrast"); };
    runLife<Document::Adj_BrightnessContrastUI>(
        [] { return new Document::Adjustment_BrightnessContrast; },
        {
            {"no change, accepted", [](QWidget&) {}, true, 0},
            {"contrast 50 and back to 0, accepted",
             [&](QWidget& p) {
                 dragTo(contrast(p), 50);
                 typeInto(contrast(p), QStringLiteral("0"));
             },
             true, 0},
            {"brightness 60, accepted", [&](QWidget& p) { dragTo(brightness(p), 60); }, true, 1},
            {"brightness 60, refused", [&](QWidget& p) { dragTo(brightness(p), 60); }, false, 0},
            {"Defaults in place", [](QWidget& p) { clickDefaults(p); }, true, 0},
        });

    Session<Document::Adj_BrightnessContrastUI> s(documentOver(new Document::Adjustment_BrightnessContrast));
    ASSERT_TRUE(s.panel);
    EXPECT_EQ(brightness(*s.panel)->spinBox()->decimals(), 1);
    EXPECT_EQ(contrast(*s.panel)->spinBox()->decimals(), 1);
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    // Only the address is kept. If it is unchanged after the drag, no new adjustment was
    // installed, which is stricter than finding equal values.
    const Adjustment* before = s.adjustment();
    const double held = dragTo(brightness(*s.panel), 40, true);
    // Shows that the drag really moved the value. Otherwise the absence of updates below would
    // prove nothing.
    EXPECT_NE(held, 0.0);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(s.adjustment(), before);
    GeneralSlider* slider = brightness(*s.panel)->slider();
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, heldAt);
    QApplication::processEvents();
    EXPECT_EQ(updates.count(), 1);
    const auto* now = static_cast<const Document::Adjustment_BrightnessContrast*>(s.adjustment());
    // Compared with what the spin box shows and not with 40, since dragTo() only gets as near to
    // its target as the pixels allow.
    EXPECT_EQ(now->brightness, brightness(*s.panel)->spinBox()->value());
    EXPECT_EQ(now->contrast, 0.0);
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_BrightnessContrastUI"));
    s.panel->accept(true);
    EXPECT_EQ(s.newSteps(), 1);
}

// ---------------------------------------------------------------------------------------------
// Hue/Saturation

using HS = Document::Adjustment_HueSaturation;
using HSPanel = Document::Adj_HueSaturationUI;

// The reference points into the adjustment the layer holds, so it should be read before the next
// edit replaces that object. The cast is unchecked.
const HS& hueSaturationOf(const Adjustment* a)
{
    return *static_cast<const HS*>(a);
}

// Chooses a record in the combo box with the keyboard, as the user would.
void chooseRecord(QWidget& panel, int record)
{
    // Key presses take the path of a real choice; setCurrentIndex() would not emit the combo box's
    // activated signal. At most one of the two loops runs, and it passes through the records
    // between: from 0 to 3 it visits 1 and 2. The record must exist, because at either end of the
    // list the index stops changing and the loop would not finish.
    QComboBox* box = child<QComboBox>(panel, "cbMode");
    box->setFocus();
    while (box->currentIndex() < record)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > record)
        QTest::keyClick(box, Qt::Key_Up);
    QApplication::processEvents();
}

GUI::Param* hueControl(QWidget& p, const char* name)
{
    return child<GUI::Param>(p, name);
}

TEST_F(AdjustmentPanelTest, HueSaturationSessions)
{
    runLife<HSPanel>(
        [] { return new HS; },
        {
            {"no change, accepted", [](QWidget&) {}, true, 0},
            {"records switched, accepted",
             [](QWidget& p) {
                 // Switching loads other values into the controls. Those loads must not be taken
                 // for edits, or looking around would leave a step.
                 chooseRecord(p, 3);
                 chooseRecord(p, 6);
                 chooseRecord(p, 0);
             },
             true, 0},
            {"hue 30 and back to 0, accepted",
             [](QWidget& p) {
                 typeInto(hueControl(p, "paramHue"), QStringLiteral("30"));
                 typeInto(hueControl(p, "paramHue"), QStringLiteral("0"));
             },
             true, 0},
            {"Blues lightness 40, accepted",
             [](QWidget& p) {
                 chooseRecord(p, HS::Blues);
                 typeInto(hueControl(p, "paramLightness"), QStringLiteral("40"));
             },
             true, 1},
            {"master saturation -50, refused",
             [](QWidget& p) { typeInto(hueControl(p, "paramSaturation"), QStringLiteral("-50")); }, false, 0},
            {"Defaults in place", [](QWidget& p) { clickDefaults(p); }, true, 0},
        });
}

TEST_F(AdjustmentPanelTest, HueSaturationOpensOnTheFirstChangedRecord)
{
    struct Case
    {
        const char* what;
        std::function<void(HS&)> set;
        int record;
        QString text;
    };
    const Case cases[] = {
        {"defaults", [](HS&) {}, 0, QStringLiteral("Master")},
        {"only Greens changed",
         [](HS& a) {
             a.params.ranges[HS::Greens].lightness = 0.3f;
             a.params.ranges[HS::Greens].angles = {-1.5f, -1.0f, -0.25f, 0.5f};
         },
         HS::Greens, QStringLiteral("Greens")},
        {"master and Blues changed",
         [](HS& a) {
             a.params.ranges[0].hue = 0.5f;
             a.params.ranges[HS::Blues].saturation = 0.5f;
         },
         0, QStringLiteral("Master")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = new HS;
        c.set(*a);
        // Copied before the adjustment is handed to the document, so the expected values do not
        // depend on the life or later state of the object the layer owns.
        const HS::sRange shown = a->params.ranges[std::size_t(c.record)];
        Session<HSPanel> s(documentOver(a));
        ASSERT_TRUE(s.panel);
        // With both record 0 and Blues changed, record 0 comes first and is the one shown. It is
        // also the fallback when nothing differs from the defaults.
        EXPECT_EQ(s.panel->currentRecord(), c.record);
        EXPECT_EQ(child<QComboBox>(*s.panel, "cbMode")->currentText(), c.text);
        auto* slider = child<GUI::HueSaturationSlider>(*s.panel, "rangeSelector");
        EXPECT_EQ(slider->isOn(), c.record != 0);
        if (c.record != 0) {
            // Positions a / 2pi + 0.5, and back p * 2pi - pi.
            for (std::size_t m = 0; m < 4; ++m) {
                // Worked example for Greens: an angle of -1.5 gives -1.5 / 6.2832 + 0.5 = 0.2613,
                // and 0.2613 * 6.2832 - 3.1416 leads back to -1.5. Angle 0 therefore sits in the
                // middle of the slider, at 0.5.
                const float p = slider->positions()[m];
                EXPECT_NEAR(p, shown.angles[m] / (2 * 3.14159265358979) + 0.5, 1e-6);
                EXPECT_NEAR(p * 2 * 3.14159265358979 - 3.14159265358979, shown.angles[m], 1e-6);
            }
        }
        // Shifts are stored as fractions and shown as whole percent, so the stored 0.3 of Greens
        // must read 30.
        EXPECT_EQ(hueControl(*s.panel, "paramLightness")->spinBox()->value(), std::lround(shown.lightness * 100));
        saveForReview(grabOf(*s.panel), QStringLiteral("Adj_HueSaturationUI_%1").arg(c.record));
        // Looking at other records writes nothing: the layer keeps the very adjustment it had.
        const Adjustment* before = s.adjustment();
        chooseRecord(*s.panel, HS::Magentas);
        chooseRecord(*s.panel, c.record);
        EXPECT_EQ(s.adjustment(), before);
        s.panel->accept(true);
        EXPECT_EQ(s.newSteps(), 0);
    }
}

TEST_F(AdjustmentPanelTest, HueSaturationValuesSurviveSwitchingRecords)
{
    Session<HSPanel> s(documentOver(new HS));
    ASSERT_TRUE(s.panel);
    QWidget& p = *s.panel;
    // Typed by hand once.
    chooseRecord(p, HS::Yellows);
    typeInto(hueControl(p, "paramHue"), QStringLiteral("7"));
    chooseRecord(p, HS::Cyans);
    EXPECT_EQ(hueControl(p, "paramHue")->spinBox()->value(), 0);
    chooseRecord(p, HS::Yellows);
    EXPECT_EQ(hueControl(p, "paramHue")->spinBox()->value(), 7);
    // Hue is typed in degrees and stored in radians: 7 becomes about 0.1222.
    EXPECT_NEAR(hueSaturationOf(s.adjustment()).params.ranges[HS::Yellows].hue, 7 * 3.14159265358979 / 180, 1e-6);
    // Then every value of each control, through the spin box.
    struct Control
    {
        const char* name;
        int lo, hi;
    };
    // Both ends are included, so hue takes 361 values and the other two 201 each. Every whole
    // number must survive being stored as a fraction or an angle and shown again; a conversion
    // that cut off instead of rounding could come back one short.
    for (const Control& c : {Control{"paramHue", -180, 180}, Control{"paramSaturation", -100, 100},
                             Control{"paramLightness", -100, 100}}) {
        SCOPED_TRACE(c.name);
        GUI::Param* control = hueControl(p, c.name);
        for (int v = c.lo; v <= c.hi; ++v) {
            chooseRecord(p, HS::Magentas);
            control->spinBox()->setValue(v);
            // Going to another record and back forces the control to be refilled from the stored
            // value. Reading it without leaving would only show what was just set.
            chooseRecord(p, HS::Blues);
            chooseRecord(p, HS::Magentas);
            ASSERT_EQ(control->spinBox()->value(), v);
        }
    }
    s.panel->accept(true);
    // Hundreds of edits in one session still end as a single undo step.
    EXPECT_EQ(s.newSteps(), 1);
}

TEST_F(AdjustmentPanelTest, HueSaturationRestoreDefaultsResetsEveryRange)
{
    auto* a = new HS;
    // The last angle has passed pi and continues at -3.0, so this range runs across the
    // wrap-around.
    a->params.ranges[HS::Reds].angles = {2.0f, 2.5f, 3.0f, -3.0f};
    a->params.ranges[HS::Blues].angles = {0.0f, 0.1f, 0.2f, 0.3f};
    a->params.ranges[HS::Cyans].hue = 0.4f;
    Session<HSPanel> s(documentOver(a));
    ASSERT_TRUE(s.panel);
    // Cyans is the only range with a shift. Reds and Blues differ from the defaults in their
    // angles alone, and that does not make the panel open on them.
    EXPECT_EQ(s.panel->currentRecord(), HS::Cyans);
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    clickDefaults(*s.panel);
    EXPECT_EQ(updates.count(), 1);
    // Compares the whole parameter set, so the ranges of records that are not on show must have
    // been reset too. The next line asks the same of the layer's adjustment.
    EXPECT_TRUE(s.panel->workingParams() == HS::sParams());
    EXPECT_TRUE(hueSaturationOf(s.adjustment()).params == HS::sParams());
    // The shown record stays, now at its defaults.
    EXPECT_EQ(s.panel->currentRecord(), HS::Cyans);
    EXPECT_EQ(hueControl(*s.panel, "paramHue")->spinBox()->value(), 0);
    clickDefaults(*s.panel);
    // The second click finds everything at its defaults and must not emit again.
    EXPECT_EQ(updates.count(), 1);
    s.panel->accept(true);
    EXPECT_EQ(s.newSteps(), 1);
}

QImage pixmapOf(QWidget& panel, const char* label)
{
    return child<QLabel>(panel, label)->pixmap(Qt::ReturnByValue).toImage();
}

TEST_F(AdjustmentPanelTest, HueSaturationResultStripFollowsTheFirstRebuild)
{
    auto* a = new HS;
    a->params.ranges[HS::Greens].lightness = 0.5f;
    Session<HSPanel> s(documentOver(a));
    ASSERT_TRUE(s.panel);
    const QImage origin = pixmapOf(*s.panel, "lblOriginColors");
    // Fatal on a wrong size, because the checks below address columns up to 1000 directly.
    ASSERT_EQ(origin.size(), QSize(1025, 8));
    // The plain spectrum: column i at hue i / 1025.
    for (int i : {0, 341, 683, 1000}) {
        QColor want;
        // The hue is divided in float and only then widened. The check that follows allows a
        // summed difference of 3 over the three channels for rounding.
        want.setHslF(double(float(i) / 1025.0f), 1.0, 0.5);
        const QColor got = origin.pixelColor(i, 4);
        EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                      + std::abs(got.blue() - want.blue()),
                  3)
            << i;
    }
    // The layer's own changes do not show until the panel rebuilds its table.
    EXPECT_EQ(pixmapOf(*s.panel, "lblResultColors"), origin);
    // The panel opened on Greens, the only changed record, so the typed 60 replaces that record's
    // 50 percent.
    typeInto(hueControl(*s.panel, "paramLightness"), QStringLiteral("60"));
    const QImage result = pixmapOf(*s.panel, "lblResultColors");
    EXPECT_NE(result, origin);
    // Reds stay as they were, greens (120 degrees) are lighter: the strip holds every record.
    const QColor red = result.pixelColor(0, 4), green = result.pixelColor(1024 / 3, 4);
    EXPECT_EQ(red, origin.pixelColor(0, 4));
    // The plain spectrum has a lightness of 0.5, so a value above 0.7 can only come from the
    // lightness shift.
    EXPECT_GT(green.lightnessF(), 0.7);
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_HueSaturationUI_result"));
    s.panel->accept(false);
}

TEST_F(AdjustmentPanelTest, HueSaturationSaturationBackgroundFollowsTheHueOnly)
{
    auto* a = new HS;
    // A hue shift on Yellows alone makes the panel open on that record, with a value that typing 0
    // later really changes.
    a->params.ranges[HS::Yellows].hue = 1.0f;
    Session<HSPanel> s(documentOver(a));
    ASSERT_TRUE(s.panel);
    GUI::Param* saturation = hueControl(*s.panel, "paramSaturation");
    // The groove's far end, clear of the handle at 0: the colour the background runs to.
    const auto end = [&] {
        const QImage image = saturation->slider()->grab().toImage();
        return image.pixelColor(image.width() - 4, image.height() / 2);
    };
    // Red minus the mean of green and blue: pure red gives 255, pure cyan -255 and any grey 0. The
    // limits of 100 and -100 leave room for shading in the drawn groove.
    const auto redness = [](const QColor& c) { return c.red() - (c.green() + c.blue()) / 2; };
    EXPECT_GT(redness(end()), 100);
    chooseRecord(*s.panel, HS::Blues);
    // Switching records must not recolour the groove, not even on the way back to Yellows with its
    // shifted hue. Only the edit of the hue below does.
    chooseRecord(*s.panel, 0);
    EXPECT_GT(redness(end()), 100);
    chooseRecord(*s.panel, HS::Yellows);
    EXPECT_GT(redness(end()), 100);
    // Hue 0 is cyan under the hue handle: the saturation groove runs to cyan now.
    typeInto(hueControl(*s.panel, "paramHue"), QStringLiteral("0"));
    const QColor cyan = end();
    EXPECT_LT(redness(cyan), -100) << cyan.name().toStdString();
    saveForReview(saturation->slider()->grab().toImage(), QStringLiteral("Adj_HueSaturationUI_saturation_cyan"));
    s.panel->accept(false);
}

TEST_F(AdjustmentPanelTest, HueSaturationRangeDragWritesTheAngles)
{
    Session<HSPanel> s(documentOver(new HS));
    ASSERT_TRUE(s.panel);
    chooseRecord(*s.panel, HS::Reds);
    auto* slider = child<GUI::HueSaturationSlider>(*s.panel, "rangeSelector");
    ASSERT_TRUE(slider->isOn());
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    const int w = slider->width();
    // Reds: 345 to 15 degrees fully affected, the handles 1 and 2 at 345 / 360 and 15 / 360.
    const int x1 = int(slider->positions()[1] * float(w));
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x1, y));
    dragMove(slider, QPoint(x1 - 10, y));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x1 - 10, y));
    // The report is queued: it arrives after the mouse handling.
    EXPECT_EQ(updates.count(), 0);
    // Runs the event loop until the queued report has arrived or the wait times out. The zero
    // count just before shows that the mouse handling did not deliver it directly.
    QTRY_COMPARE(updates.count(), 1);
    const HS::sRange& reds = hueSaturationOf(s.adjustment()).params.ranges[HS::Reds];
    // All four angles are compared, so the handles that were not dragged must also agree between
    // slider and layer.
    for (std::size_t m = 0; m < 4; ++m)
        EXPECT_NEAR(reds.angles[m], double(slider->positions()[m]) * 2 * 3.14159265358979 - 3.14159265358979, 1e-6);
    EXPECT_LT(reds.angles[1], HS::sParams().ranges[HS::Reds].angles[1]);
    // Angles alone change nothing for a record without a shift, but they are a change.
    s.panel->accept(true);
    // runLife() could not hold this case: it expects a changed composite wherever a step is left,
    // and here the picture stays the same.
    EXPECT_EQ(s.newSteps(), 1);
}

// ---------------------------------------------------------------------------------------------
// Black and White

using BW = Document::Adjustment_BlackAndWhite;
using BWPanel = Document::Adj_BlackAndWhiteUI;

const BW& blackAndWhiteOf(const Adjustment* a)
{
    return *static_cast<const BW*>(a);
}

// A drag in the mixer's red sector (counter-clockwise from the right), outward from the centre.
void dragRed(QWidget& panel, int from, int to)
{
    auto* mixer = child<GUI::GrayMixer>(panel, "vGrayMixer");
    const QPoint c((mixer->width() - 1) / 2, (mixer->height() - 1) / 2);
    const auto at = [&](int r) { return c + QPoint(int(r * 0.866), -r / 2); };
    QTest::mousePress(mixer, Qt::LeftButton, Qt::NoModifier, at(from));
    // Steps one pixel of radius at a time in either direction and stops just short of the end,
    // which the release then supplies.
    for (int r = from; r != to; r += from < to ? 1 : -1)
        dragMove(mixer, at(r));
    QTest::mouseRelease(mixer, Qt::LeftButton, Qt::NoModifier, at(to));
    QApplication::processEvents();
}

TEST_F(AdjustmentPanelTest, BlackAndWhiteStartWrapsAndHidesColoration)
{
    Session<BWPanel> s(documentOver(new BW));
    ASSERT_TRUE(s.panel);
    QGroupBox* group = s.panel->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    // In a Qt title a doubled ampersand shows as one; a single one would mark a shortcut letter.
    EXPECT_EQ(group->title(), QStringLiteral("Black && White"));
    EXPECT_EQ(s.panel->findChild<QPushButton*>()->text(), QStringLiteral("Defaults"));
    EXPECT_TRUE(child<GUI::Param>(*s.panel, "paramColoration")->isHidden());
    EXPECT_EQ(child<GUI::Param>(*s.panel, "paramColoration")->maximum(), 80);
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_BlackAndWhiteUI"));
    s.panel->accept(true);
    EXPECT_EQ(s.newSteps(), 0);
}

TEST_F(AdjustmentPanelTest, BlackAndWhiteSessions)
{
    runLife<BWPanel>([] { return new BW; },
                     {
                         {"no change, accepted", [](QWidget&) {}, true, 0},
                         {"red changed and back, accepted",
                          [](QWidget& p) {
                              // The outward drag moves the red weight off its default, so the
                              // click that follows has something to undo and the session must
                              // still end without a step.
                              dragRed(p, 30, 50);
                              // Back to the defaults through the mixer's centre.
                              auto* mixer = child<GUI::GrayMixer>(p, "vGrayMixer");
                              QTest::mouseClick(mixer, Qt::LeftButton, Qt::NoModifier,
                                                QPoint((mixer->width() - 1) / 2, (mixer->height() - 1) / 2));
                              QApplication::processEvents();
                          },
                          true, 0},
                         {"red changed, accepted", [](QWidget& p) { dragRed(p, 30, 50); }, true, 1},
                         {"red changed, refused", [](QWidget& p) { dragRed(p, 30, 50); }, false, 0},
                         {"Defaults in place", [](QWidget& p) { clickDefaults(p); }, true, 0},
                     });
}

TEST_F(AdjustmentPanelTest, BlackAndWhiteMixerDragWritesOnceAtReleaseAndTheWheelWritesTheTint)
{
    Session<BWPanel> s(documentOver(new BW));
    ASSERT_TRUE(s.panel);
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    auto* mixer = child<GUI::GrayMixer>(*s.panel, "vGrayMixer");
    const QPoint c((mixer->width() - 1) / 2, (mixer->height() - 1) / 2);
    const auto at = [&](int r) { return c + QPoint(int(r * 0.866), -r / 2); };
    QTest::mousePress(mixer, Qt::LeftButton, Qt::NoModifier, at(30));
    for (int r = 30; r < 55; ++r)
        dragMove(mixer, at(r));
    EXPECT_EQ(updates.count(), 0);
    // The mixer has moved by now, yet the layer still has the default weight of 0.5.
    EXPECT_EQ(blackAndWhiteOf(s.adjustment()).params.red, 0.5f);
    QTest::mouseRelease(mixer, Qt::LeftButton, Qt::NoModifier, at(55));
    // No events are processed between the release and this check, so the mixer's write must happen
    // directly within the release, unlike the queued report of the hue range slider.
    EXPECT_EQ(updates.count(), 1);
    GUI::GrayMixer::Params weights;
    mixer->getParams(weights);
    EXPECT_GT(weights.red, 0.5f);
    // Exact equality is meant: the weight goes from the mixer to the layer without rounding, and
    // the green weight below must be untouched.
    EXPECT_EQ(blackAndWhiteOf(s.adjustment()).params.red, weights.red);
    EXPECT_EQ(blackAndWhiteOf(s.adjustment()).params.green, 0.5f);

    auto* wheel = child<GUI::HueSaturationWidget>(*s.panel, "vHueSat");
    // The point is off centre by a quarter of the height to the right and a fifth downwards. For a
    // height of 100 that is (25, 20), about 32 pixels out, so the picked saturation is above zero.
    QTest::mouseClick(wheel, Qt::LeftButton, Qt::NoModifier,
                      QPoint(wheel->width() / 2 + wheel->height() / 4, wheel->height() / 2 + wheel->height() / 5));
    QApplication::processEvents();
    EXPECT_EQ(updates.count(), 2);
    GUI::HueSaturationWidget::Params tint;
    wheel->getParams(tint);
    EXPECT_GT(tint.saturation, 0.0f);
    const BW& now = blackAndWhiteOf(s.adjustment());
    EXPECT_EQ(now.params.tintHue, tint.hue);
    EXPECT_EQ(now.params.tintSaturation, tint.saturation);
    EXPECT_FALSE(composite(s.ws) == s.startComposite);
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_BlackAndWhiteUI_tinted"));
    s.panel->accept(true);
    // The mixer and the wheel wrote one update each, and both belong to the same session, so one
    // step covers them.
    EXPECT_EQ(s.newSteps(), 1);
}

}  // namespace AdjustmentPanelTestFile
} // namespace
} // namespace Nurvo::Test
