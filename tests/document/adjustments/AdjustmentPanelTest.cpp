// The Threshold, Posterize and Brightness/Contrast panels on a real work space, driven by real
// mouse and key events: the transaction they open, the one undo step a real change leaves (none
// when nothing changed), Defaults, the live or finished values each reacts to, and the Threshold
// histogram.
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adj_BrightnessContrastUI.h"
#include "document/adjustments/Adj_PosterizeUI.h"
#include "document/adjustments/Adj_ThresholdUI.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "gui/params/GeneralSlider.h"
#include "gui/params/Param.h"
#include "gui/params/ParamDbl.h"
#include "gui/params/TrueSpinBox.h"

#include "document/panels/PropertyPanelTestSupport.h"
#include "gui/params/GuiTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {

using Document::AdjustLayer;
using Document::Adjustment;
using GUI::GeneralSlider;

const QString kStep = QStringLiteral("Adjustment Property");

// Raster layer 1 under adjustment layer `id` (2 unless the raster must not lie one below).
shared_ptr<DocumentData> documentOver(Adjustment* adjustment, unsigned id = 2)
{
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    layer->SetId(id);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetAdjustment(shared_ptr<Adjustment>(adjustment));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    return documentWith(SizeT<int>(96, 64), {layer, rasterLayer(1, PointT<int>(0, 0), SizeT<int>(96, 64))});
}

// A work space over the document with the panel for layer `id` made and started.
template <class Panel>
struct Session
{
    WorkSpace ws;
    std::unique_ptr<Panel> panel;
    const DocumentData* startDocument = nullptr;
    std::vector<QString> startSteps;
    std::string startComposite;
    unsigned id;

    Session(const shared_ptr<DocumentData>& doc, unsigned layerId = 2) : id(layerId)
    {
        openIn(ws, doc);
        startComposite = composite(ws);
        startDocument = ws.Document().get();
        startSteps = stepNames(ws);
        QWidget* made = ws.Document()->GetLayer(id)->MakePropertyUI(nullptr);
        panel.reset(qobject_cast<Panel*>(made));
        EXPECT_NE(panel, nullptr);
        if (!panel) {
            delete made;
            return;
        }
        panel->resize(420, std::max(120, panel->sizeHint().height()));
        panel->show();
        panel->start(&ws);
        QApplication::processEvents();
    }

    const Adjustment* adjustment() const
    {
        return static_cast<const AdjustLayer*>(ws.Document()->GetLayer(id).get())->GetAdjustment().get();
    }

    // The steps the session left: none, or one more named "Adjustment Property".
    int newSteps() const
    {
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
    GeneralSlider* slider = param->slider();
    const int y = slider->height() / 2;
    const QPoint start(2, y);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    QPoint at = start;
    double best = param->spinBox()->value();
    for (int x = 2; x < slider->width() - 2; ++x) {
        dragMove(slider, QPoint(x, y));
        const double v = param->spinBox()->value();
        if (std::fabs(v - target) < std::fabs(best - target)) {
            best = v;
            at = QPoint(x, y);
        }
        if (v >= target)
            break;
    }
    dragMove(slider, at);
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
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

void clickDefaults(QWidget& panel)
{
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
    const char* what;
    std::function<void(QWidget& panel)> edit;
    bool ok;
    int steps;
};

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
        if (c.steps == 0 && c.ok && std::string(c.what).find("Defaults") != std::string::npos) {
            EXPECT_EQ(updates.count(), 0);
        }
        s.panel->accept(c.ok);
        EXPECT_FALSE(s.ws.InTransaction());
        EXPECT_EQ(s.newSteps(), c.steps);
        if (c.steps == 0) {
            EXPECT_EQ(s.ws.Document().get(), s.startDocument);
            EXPECT_TRUE(composite(s.ws) == s.startComposite);
        } else {
            EXPECT_FALSE(composite(s.ws) == s.startComposite);
            EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        }
        // A closed panel writes nothing more.
        c.edit(*s.panel);
        EXPECT_EQ(s.newSteps(), c.steps);
    }
}

Document::Adj_ThresholdUI& threshold(QWidget& w)
{
    return static_cast<Document::Adj_ThresholdUI&>(w);
}

TEST_F(AdjustmentPanelTest, ThresholdSessions)
{
    const auto slider = [](QWidget& p) { return child<GUI::Param>(p, "vThreshold"); };
    runLife<Document::Adj_ThresholdUI>(
        [] { return new Document::Adjustment_Threshold; },
        {
            {"no change, accepted", [](QWidget&) {}, true, 0},
            {"70 and back to 50, accepted",
             [&](QWidget& p) {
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
    Session<Document::Adj_ThresholdUI> s(documentOver(new Document::Adjustment_Threshold));
    ASSERT_TRUE(s.panel);
    QSignalSpy updates(s.panel.get(), SIGNAL(DefferedUpdate()));
    GUI::Param* control = child<GUI::Param>(*s.panel, "vThreshold");
    EXPECT_EQ(control->spinBox()->value(), 50);
    EXPECT_EQ(dragTo(control, 70, true), 70);
    // Held: nothing reaches the document.
    EXPECT_EQ(updates.count(), 0);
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
    EXPECT_EQ(s.newSteps(), 0);
}

// Black pixels of the histogram image: bars drawn from some statistics.
int blackPixels(const QLabel& label)
{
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
        Document::Adjustment_Threshold kind;
        std::unique_ptr<QWidget> made(kind.MakePropertyUI(nullptr));
        auto& panel = threshold(*made);
        panel.SetupUI(false);
        EXPECT_EQ(blackPixels(*child<QLabel>(panel, "vImage")), 0);
        EXPECT_EQ(panel.findChild<QPushButton*>(), nullptr);
    }
    struct Case
    {
        const char* what;
        unsigned id;
    };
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
    QSignalSpy values(sample(*s.panel), SIGNAL(valueChanged(int)));
    dragTo(sample(*s.panel), 80, true);
    // Every value the slider passes reaches the document, before any release.
    EXPECT_GT(values.count(), 3);
    EXPECT_EQ(updates.count(), values.count());
    const auto* now = static_cast<const Document::Adjustment_Posterize*>(s.adjustment());
    EXPECT_EQ(now->sample, sample(*s.panel)->spinBox()->value());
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
    const Adjustment* before = s.adjustment();
    const double held = dragTo(brightness(*s.panel), 40, true);
    EXPECT_NE(held, 0.0);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(s.adjustment(), before);
    GeneralSlider* slider = brightness(*s.panel)->slider();
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, heldAt);
    QApplication::processEvents();
    EXPECT_EQ(updates.count(), 1);
    const auto* now = static_cast<const Document::Adjustment_BrightnessContrast*>(s.adjustment());
    EXPECT_EQ(now->brightness, brightness(*s.panel)->spinBox()->value());
    EXPECT_EQ(now->contrast, 0.0);
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    saveForReview(grabOf(*s.panel), QStringLiteral("Adj_BrightnessContrastUI"));
    s.panel->accept(true);
    EXPECT_EQ(s.newSteps(), 1);
}

} // namespace
} // namespace Nurvo::Test
