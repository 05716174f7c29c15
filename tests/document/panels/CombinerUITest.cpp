// The blend property panel on a real work space, driven by real key and mouse events: the mode
// list by layer kind, the channel boxes by colour space, opacity, the blend-if ranges and their
// labels, and the undo step that a session leaves (none when nothing changed). After each edit
// the work space's composite must equal one composed from scratch, so the view follows at once.
#include "document/combiner/LayerCombiner.h"
#include "document/panels/CombinerUI.h"
#include "document/scenegraph/BaseNodeSG.h"
#include "gui/params/Param.h"
#include "gui/params/RangeGradientSlider.h"
#include "gui/params/TrueSpinBox.h"
#include "style/themes/StyleManager.h"

#include "document/panels/PropertyPanelTestSupport.h"


#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {
namespace CombinerUITestFile {

using Document::CombinerUI;
using Document::LayerCombinerFilter;
using GUI::RangeGradientSlider;
using sParam = LayerCombinerFilter::sParam;

const QString kStep = QStringLiteral("Blend Property");

// The panel as the host makes it: through the combiner's hook, for the layer.
std::unique_ptr<CombinerUI> panelFor(const Layer* layer)
{
    QWidget* made = LayerCombiner().MakePropertyUI(layer);
    auto* panel = qobject_cast<CombinerUI*>(made);
    EXPECT_NE(panel, nullptr);
    if (!panel)
        delete made;
    return std::unique_ptr<CombinerUI>(panel);
}

QStringList modeTexts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        if (box.itemData(i).isValid())
            texts << box.itemText(i);
    return texts;
}

// A work space over `doc` with its composite validated, and the panel for layer `id` started.
struct Session
{
    WorkSpace ws;
    std::unique_ptr<CombinerUI> panel;
    const DocumentData* startDocument = nullptr;
    std::vector<QString> startSteps;
    std::string startComposite;

    Session(const shared_ptr<DocumentData>& doc, unsigned id)
    {
        openIn(ws, doc);
        startComposite = composite(ws);
        startDocument = ws.Document().get();
        startSteps = stepNames(ws);
        panel = panelFor(ws.Document()->GetLayer(id).get());
        if (!panel)
            return;
        panel->resize(420, std::max(200, panel->sizeHint().height()));
        panel->show();
        panel->start(&ws);
    }

    const Layer* layer(unsigned id) const { return ws.Document()->GetLayer(id).get(); }
};

// ---------------------------------------------------------------------------------------------
// Driving the controls with events

void typeOpacity(CombinerUI& panel, const QString& text)
{
    QSpinBox* spin = child<GUI::Param>(panel, "slOpacity")->spinBox();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

// Letters typed on the closed box select the first mode whose name starts with them.
void typeMode(CombinerUI& panel, const QString& letters)
{
    QTest::keyClicks(child<QComboBox>(panel, "cbBlendMode"), letters);
    // Letters typed within the interval extend the search; the next call starts a new one.
    QTest::qWait(QApplication::keyboardInputInterval() + 20);
}

void clickBox(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

struct BarMetrics
{
    int q;
    int length;
};

BarMetrics barOf(const RangeGradientSlider* slider)
{
    const int q = int(std::lround(4 * Style::StyleManager::StyleScale()));
    return {q, slider->width() - 1 - 2 * q};
}

// The bar pixel whose position the panel reads as `value`.
int pixelFor(const RangeGradientSlider* slider, int value)
{
    const int length = barOf(slider).length;
    const int guess = int(std::lround(value * double(length) / 255.0));
    for (int p : {guess, guess - 1, guess + 1})
        if (p >= 0 && p <= length && std::lrint(float(p) / float(length) * 255.0f) == value)
            return p;
    ADD_FAILURE() << "no pixel reads as " << value;
    return guess;
}

// Drags the handle drawn at `from` to `to` (both as 0..255 values) with the mouse.
void dragHandle(RangeGradientSlider* slider, int from, int to)
{
    const BarMetrics m = barOf(slider);
    const int y = slider->height() - 2;
    const QPoint start(m.q + pixelFor(slider, from), y);
    const QPoint end(m.q + pixelFor(slider, to), y);
    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    QTest::mouseMove(slider, (start + end) / 2);
    QTest::mouseMove(slider, end);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
}

// ---------------------------------------------------------------------------------------------
// Documents

shared_ptr<Layer> withFilter(shared_ptr<RasterLayer> layer, const sParam& thisLayer, const sParam& underlying)
{
    SharedPtr<LayerCombinerFilter> filter(new LayerCombinerFilter());
    filter->thisLayer = thisLayer;
    filter->underlyingLayer = underlying;
    layer->SetCombinerFilter(filter);
    return layer;
}

// Layer 2 (raster, `top`) over layer 1 (raster), 96 x 64 in RGB.
shared_ptr<DocumentData> rgbDocument(shared_ptr<Layer> top)
{
    return documentWith(SizeT<int>(96, 64), {top, rasterLayer(1, PointT<int>(0, 0), SizeT<int>(96, 64))});
}

shared_ptr<RasterLayer> topLayer(float opacity = 1.0f)
{
    return rasterLayer(2, PointT<int>(10, 6), SizeT<int>(70, 50), DataStorage::TypeU8, opacity);
}

class CombinerUITest : public PropertyPanelTest
{
};

// ---------------------------------------------------------------------------------------------

TEST_F(CombinerUITest, ModesListedByLayerKind)
{
    shared_ptr<Layer> multiply = topLayer();
    multiply->SetCombiner(combinerOf(LayerCombiner::Multiply, 1.0f));
    shared_ptr<LayerGroup> bare = groupOf(3, {topLayer()});
    bare->SetCombiner(shared_ptr<LayerCombiner>());
    shared_ptr<Layer> plain = topLayer();
    plain->SetCombiner(shared_ptr<LayerCombiner>());
    struct Case
    {
        const char* what;
        shared_ptr<Layer> layer;
        bool passThrough;
        QString current;
    };
    const Case cases[] = {
        {"a raster layer with Multiply", multiply, false, "Multiply"},
        {"a raster layer without combiner shows Normal", plain, false, "Normal"},
        {"a group without combiner passes through", bare, true, "Pass Through"},
        {"a Normal group", groupOf(3, {topLayer()}), true, "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CombinerUI> panel = panelFor(c.layer.get());
        ASSERT_NE(panel, nullptr);
        const QComboBox* box = child<QComboBox>(*panel, "cbBlendMode");
        const QStringList texts = modeTexts(*box);
        EXPECT_EQ(texts.value(0) == QLatin1String("Pass Through"), c.passThrough);
        EXPECT_EQ(texts.count(QStringLiteral("Pass Through")), c.passThrough ? 1 : 0);
        EXPECT_EQ(texts.count(QStringLiteral("Dissolve")), 1);
        EXPECT_EQ(box->currentText(), c.current);
    }
}

TEST_F(CombinerUITest, ChannelBoxesFollowTheColourSpace)
{
    using DataStorage::ColorSpace;
    struct Case
    {
        const char* what;
        ColorSpace space;
        std::vector<Channel> blend; // the layer's blend channels besides Alpha
        QStringList shown;
        std::vector<bool> checked;
    };
    const Case cases[] = {
        {"CMYK", DataStorage::ColorSpaceCMYK, {Channel::Cyan, Channel::Magenta, Channel::Black}, {"C", "M", "Y", "K"},
         {true, true, false, true}},
        {"RGB", DataStorage::ColorSpaceRGB, {Channel::Red, Channel::Green, Channel::Blue}, {"R", "G", "B"},
         {true, true, true}},
        {"Gray", DataStorage::ColorSpaceGray, {Channel::Gray}, {"Gray"}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChannelSet channels = ChannelSet::standardChannels(c.space, true);
        ChannelSet blend{Channel::Alpha};
        for (Channel b : c.blend)
            blend.addChannel(b);
        shared_ptr<RasterLayer> layer = rasterLayer(2, PointT<int>(0, 0), SizeT<int>(64, 64), DataStorage::TypeU8, 1.0f,
                                                    channels);
        layer->SetBlendChannels(blend);
        Session s(documentWith(SizeT<int>(64, 64), {layer}, DataStorage::TypeU8, channels), 2);
        ASSERT_NE(s.panel, nullptr);
        QStringList shown;
        std::vector<bool> checked;
        for (const char* name : {"checkBoxCh1", "checkBoxCh2", "checkBoxCh3", "checkBoxCh4"}) {
            const QCheckBox* box = child<QCheckBox>(*s.panel, name);
            if (box->isVisible()) {
                shown << box->text();
                checked.push_back(box->isChecked());
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(checked, c.checked);
        keepGrab(grabOf(*s.panel), QStringLiteral("combiner-ui-channels-%1").arg(QLatin1String(c.what)));
        s.panel->accept(true);
        EXPECT_EQ(stepNames(s.ws), s.startSteps) << "opened and closed without an edit";
    }
}

TEST_F(CombinerUITest, UncheckingGreenRemovesItAndRedoesOnlyGreen)
{
    Session s(rgbDocument(topLayer()), 2);
    ASSERT_NE(s.panel, nullptr);
    QCheckBox* green = child<QCheckBox>(*s.panel, "checkBoxCh2");
    ASSERT_EQ(green->text(), QStringLiteral("G"));
    ASSERT_TRUE(green->isChecked());
    Document::Detail::cBaseNodeSG* node = s.ws.SceneGraph().LayerNode(2);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->combineDirty.isEmpty());

    clickBox(green);

    EXPECT_FALSE(green->isChecked());
    EXPECT_EQ(s.layer(2)->BlendChannels(), (ChannelSet{Channel::Red, Channel::Blue, Channel::Alpha}));
    EXPECT_EQ(node->combineDirty, (ChannelSet{Channel::Green}));
    EXPECT_EQ(int(s.ws.PendingFlags()) & 0xC0, 0xC0);
    EXPECT_TRUE(composite(s.ws) != s.startComposite);
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    keepGrab(grabOf(*s.panel), QStringLiteral("combiner-ui-green-off"));

    s.panel->accept(true);
    std::vector<QString> steps = s.startSteps;
    steps.push_back(kStep);
    EXPECT_EQ(stepNames(s.ws), steps);
    EXPECT_FALSE(s.layer(2)->BlendChannels().contains(Channel::Green));
}

TEST_F(CombinerUITest, BlendIfHandlesKeepTheirOrderInTheRange)
{
    // A stored range may be out of order (files hold any four bytes); the panel orders what it
    // writes from the top down, and leaves the handles where the user put them.
    Session s(rgbDocument(withFilter(topLayer(), sParam{10, 40, 30, 255}, sParam())), 2);
    ASSERT_NE(s.panel, nullptr);
    RangeGradientSlider* slider = child<RangeGradientSlider>(*s.panel, "slThisLayer");
    QSignalSpy deferred(slider, SIGNAL(defferedValueChanged()));

    dragHandle(slider, 255, 200);

    ASSERT_EQ(deferred.count(), 1);
    const LayerCombinerFilter* written = s.layer(2)->CombinerFilter().get();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->thisLayer, (sParam{10, 30, 30, 200}));
    EXPECT_TRUE(written->underlyingLayer.IsIdentity());
    EXPECT_EQ(child<QLabel>(*s.panel, "vThisLayerMin")->text(), QStringLiteral("10 / 30"));
    EXPECT_EQ(child<QLabel>(*s.panel, "vThisLayerMax")->text(), QStringLiteral("30 / 200"));
    EXPECT_FLOAT_EQ(slider->getPos(1), 40 / 255.0f);
    EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    keepGrab(grabOf(*s.panel), QStringLiteral("combiner-ui-blend-if"));

    s.panel->accept(true);
    EXPECT_EQ(stepNames(s.ws).back(), kStep);
}

// Whole sessions: what the events leave in the layer, whether the composite moved, and the undo
// step (or none) that accept leaves.
TEST_F(CombinerUITest, OneStepOnlyWhenSomethingChanged)
{
    shared_ptr<LayerGroup> bareGroup = groupOf(2, {rasterLayer(3, PointT<int>(10, 6), SizeT<int>(70, 50))});
    bareGroup->SetCombiner(shared_ptr<LayerCombiner>());
    shared_ptr<RasterLayer> bareLayer = topLayer();
    bareLayer->SetCombiner(shared_ptr<LayerCombiner>());
    const sParam dark{0, 0, 200, 255};

    struct Case
    {
        const char* what;
        shared_ptr<Layer> top;
        std::function<void(CombinerUI&)> edit;
        bool ok;
        bool step;
        std::function<void(const Layer&)> check; // the layer after accept
    };
    const Case cases[] = {
        {"no edit", topLayer(), [](CombinerUI&) {}, true, false, nullptr},
        {"opacity 37", topLayer(), [](CombinerUI& p) { typeOpacity(p, "37"); }, true, true,
         [](const Layer& l) { EXPECT_FLOAT_EQ(l.Combiner()->Opacity(), 0.37f); }},
        {"opacity 37 on a layer within 1e-6 of it writes nothing", topLayer(0.3700004f),
         [](CombinerUI& p) {
             // The control itself lets no repeated value out; the panel's own tolerance meets a
             // value that reaches it all the same, as the control sends it after a slider rest.
             GUI::Param* opacity = child<GUI::Param>(p, "slOpacity");
             ASSERT_EQ(opacity->spinBox()->value(), 37);
             emit opacity->defferedValueChanged(37);
         },
         true, false, [](const Layer& l) { EXPECT_EQ(l.Combiner()->Opacity(), 0.3700004f); }},
        {"Multiply, cancelled", topLayer(), [](CombinerUI& p) { typeMode(p, "M"); }, false, false,
         [](const Layer& l) { EXPECT_EQ(l.Combiner()->Mode(), LayerCombiner::Normal); }},
        {"Multiply", topLayer(), [](CombinerUI& p) { typeMode(p, "M"); }, true, true,
         [](const Layer& l) { EXPECT_EQ(l.Combiner()->Mode(), LayerCombiner::Multiply); }},
        {"a mode and back on a layer with blend-if", withFilter(topLayer(), sParam(), dark),
         [](CombinerUI& p) {
             typeMode(p, "M");
             typeMode(p, "N");
         },
         true, false, nullptr},
        {"blend-if away and back without filter", topLayer(),
         [](CombinerUI& p) {
             RangeGradientSlider* slider = child<RangeGradientSlider>(p, "slThisLayer");
             dragHandle(slider, 0, 50);
             dragHandle(slider, 50, 0);
         },
         true, false, [](const Layer& l) { EXPECT_TRUE(l.CombinerFilter().isNull()); }},
        {"blend-if to identity removes the filter", withFilter(topLayer(), sParam(), sParam{20, 20, 255, 255}),
         [](CombinerUI& p) { dragHandle(child<RangeGradientSlider>(p, "slUnderLayer"), 20, 0); }, true, true,
         [](const Layer& l) { EXPECT_TRUE(l.CombinerFilter().isNull()); }},
        {"blend-if away and back without combiner makes a default one", bareLayer,
         [](CombinerUI& p) {
             RangeGradientSlider* slider = child<RangeGradientSlider>(p, "slUnderLayer");
             dragHandle(slider, 255, 128);
             dragHandle(slider, 128, 255);
         },
         true, true,
         [](const Layer& l) {
             ASSERT_FALSE(l.Combiner().isNull());
             EXPECT_EQ(l.Combiner()->Mode(), LayerCombiner::Normal);
             EXPECT_EQ(l.Combiner()->Opacity(), 1.0f);
             EXPECT_TRUE(l.CombinerFilter().isNull());
         }},
        {"opacity of a group without combiner keeps it passing through", bareGroup,
         [](CombinerUI& p) { typeOpacity(p, "50"); }, true, true,
         [](const Layer& l) {
             ASSERT_FALSE(l.Combiner().isNull());
             EXPECT_EQ(l.Combiner()->Mode(), LayerCombiner::PassThrough);
             EXPECT_FLOAT_EQ(l.Combiner()->Opacity(), 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(rgbDocument(c.top), 2);
        ASSERT_NE(s.panel, nullptr);
        c.edit(*s.panel);
        // The view follows every edit before the panel closes.
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
        s.panel->accept(c.ok);
        EXPECT_FALSE(s.ws.InTransaction());
        std::vector<QString> steps = s.startSteps;
        if (c.step) {
            steps.push_back(kStep);
        } else {
            EXPECT_EQ(s.ws.Document().get(), s.startDocument) << "rolled back to the start";
            EXPECT_TRUE(composite(s.ws) == s.startComposite);
        }
        EXPECT_EQ(stepNames(s.ws), steps);
        if (c.check)
            c.check(*s.layer(2));
        EXPECT_EQ(sameCompositeAsFresh(s.ws), "");
    }
}

// The host may open other transactions while a closed panel still exists; a deferred value that
// reaches the panel then (the controls send theirs up to a slider rest later) must not write
// into the snapshot the panel's session left behind, nor into the new transaction.
TEST_F(CombinerUITest, AClosedPanelWritesNothing)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "committed" : "cancelled");
        Session s(rgbDocument(topLayer()), 2);
        ASSERT_NE(s.panel, nullptr);
        typeOpacity(*s.panel, "40");
        s.panel->accept(ok);
        const DocumentData* closed = s.ws.Document().get();
        const float opacity = s.layer(2)->Combiner()->Opacity();
        const std::vector<QString> steps = stepNames(s.ws);

        s.ws.BeginTransaction(QStringLiteral("Other"), QString(), 5);
        emit child<GUI::Param>(*s.panel, "slOpacity")->defferedValueChanged(80);
        clickBox(child<QCheckBox>(*s.panel, "checkBoxCh1"));
        EXPECT_EQ(s.ws.Document().get(), closed) << "nothing was written in the new transaction";
        EXPECT_EQ(s.layer(2)->Combiner()->Opacity(), opacity);
        EXPECT_TRUE(s.layer(2)->BlendChannels().contains(Channel::Red));
        s.ws.Commit();
        EXPECT_EQ(stepNames(s.ws), steps);
    }
}

}  // namespace CombinerUITestFile
} // namespace
} // namespace Nurvo::Test
