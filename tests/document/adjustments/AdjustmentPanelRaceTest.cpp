// Panel edits while the scene graph's worker evaluates the adjustment layer: every change installs
// a fresh copy of the adjustment, so the worker never reads an object the GUI thread writes. Meant
// for the ThreadSanitizer build; in any build the composite the edits end with must equal one
// composed from scratch.
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adj_PosterizeUI.h"
#include "document/adjustments/Adj_ThresholdUI.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/scenegraph/SceneGraph.h"
#include "gui/params/GeneralSlider.h"
#include "gui/params/Param.h"
#include "gui/params/TrueSpinBox.h"

#include "document/panels/PropertyPanelTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Nurvo::Test {
namespace {
namespace AdjustmentPanelRaceTestFile {

using Document::AdjustLayer;
using Document::Adjustment;

const SizeT<int> kSize(1400, 900);

shared_ptr<DocumentData> documentOver(Adjustment* adjustment)
{
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    layer->SetId(2);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetAdjustment(shared_ptr<Adjustment>(adjustment));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    return documentWith(kSize, {layer, rasterLayer(1, PointT<int>(0, 0), kSize)});
}

class AdjustmentPanelRaceTest : public PropertyPanelTest
{
};

// Steps a control by the keyboard `steps` times, each step an edit that reaches the document, and
// lets the worker start on it before the next.
template <class Panel>
void editWhileEvaluating(Adjustment* kind, const char* control, int steps)
{
    WorkSpace ws;
    StandInViewport view;
    view.view = RectT<int>(kSize);
    ws.SceneGraph().SetImageViewport(&view);
    openIn(ws, documentOver(kind));
    cSceneGraph& graph = ws.SceneGraph();
    ASSERT_TRUE(waitUntil([&] { return graph.State() == 4 && !graph.JobInProcessing(); }));

    std::unique_ptr<Panel> panel(qobject_cast<Panel*>(ws.Document()->GetLayer(2)->MakePropertyUI(nullptr)));
    ASSERT_NE(panel, nullptr);
    panel->resize(420, 200);
    panel->show();
    panel->start(&ws);
    GUI::Param* param = child<GUI::Param>(*panel, control);
    GUI::GeneralSlider* slider = param->slider();
    slider->setFocus();
    int evaluations = 0;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(slider, i % 3 == 2 ? Qt::Key_Left : Qt::Key_Right);
        // The edit queued a validation; run it so that the worker takes the layer up.
        QApplication::processEvents();
        evaluations += graph.JobInProcessing() ? 1 : 0;
    }
    ASSERT_TRUE(waitUntil([&] { return graph.State() == 4 && !graph.JobInProcessing(); }));
    EXPECT_GT(evaluations, 0) << "the worker never ran during the edits";
    EXPECT_EQ(sameCompositeAsFresh(ws), "");
    panel->accept(true);
    EXPECT_EQ(ws.History().ActiveGroup()->steps.back().name, QStringLiteral("Adjustment Property"));
    ws.SceneGraph().SetImageViewport(nullptr);
}

TEST_F(AdjustmentPanelRaceTest, PosterizeSampleSteppedWhileTheWorkerEvaluates)
{
    editWhileEvaluating<Document::Adj_PosterizeUI>(new Document::Adjustment_Posterize, "vSample", 40);
}

TEST_F(AdjustmentPanelRaceTest, ThresholdSteppedWhileTheWorkerEvaluates)
{
    editWhileEvaluating<Document::Adj_ThresholdUI>(new Document::Adjustment_Threshold, "vThreshold", 40);
}

}  // namespace AdjustmentPanelRaceTestFile
} // namespace
} // namespace Nurvo::Test
