// The artistic layer panel on a real work space, driven by real mouse and key events: each
// change re-renders the layer at once (its plane equals one rendered from scratch with the values
// shown, and the work space's composite equals one composed from scratch), and a session leaves
// one step "Artistic Layer Property" only when a value ends up different from the start.
#include "document/panels/ArtisticLayerUI.h"
#include "gui/colour/colorButton.h"
#include "gui/params/NurvoParam.h"
#include "style/themes/StyleManager.h"

#include "datastorage/plane/PlaneDataMovement.h"
#include "document/panels/PropertyPanelTestSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Nurvo::Test {
namespace {
namespace ArtisticLayerUITestFile {

using Document::ArtisticLayer;
using Document::ArtisticLayerUI;
using Holder = ArtisticLayer::sDataHolder;

// Builds a small two-layer document, opens the artistic layer's property panel on it and checks
// the layer's data, rendered plane, composite and undo steps around a session. A session runs in a
// fixed order: make the panel through the layer, show it, start it on the work space, send events,
// then accept with true to keep or false to cancel. Results are read from the work space's current
// document rather than from the panel. The colour dialog is replaced by a function that answers
// with a preset colour, so picking needs no window.
const QString kStep = QStringLiteral("Artistic Layer Property");
const SizeT<int> kSize(96, 64);

std::vector<unsigned char> bytesOf(const PixelPlane& plane)
{
    // Fixing the format to 8-bit RGBA makes two planes comparable byte by byte. Rows are packed
    // without padding, 4 bytes a pixel, so a 96 x 64 plane gives 96 * 64 * 4 = 24576 bytes.
    static const DataStorage::PixelFormat format(rgba(), DataStorage::TypeU8);
    std::vector<unsigned char> bytes(std::size_t(plane.width()) * std::size_t(plane.height()) * 4u);
    DataStorage::getData(plane, RectT<int>(plane.size()), bytes.data(), unsigned(plane.width() * 4), format);
    return bytes;
}

// An artistic layer over the document with paint of partial alpha over its left half and the
// given option bits; under it a raster layer.
shared_ptr<DocumentData> documentWithArtisticLayer(int options = 0)
{
    // Opacity is not set here, so the tests that expect 100 percent at the start rely on the
    // holder's default.
    ArtisticLayer::DataHolderPtr holder(new Holder);
    holder->options = options;
    holder->plane = PixelPlane(rgba(), DataStorage::TypeU8, kSize, CMM::cProfile::Create_sRGB());
    holder->color1 = QColor(240, 30, 60);
    holder->color2 = QColor(20, 200, 90);
    holder->transition = 0.2f;
    SharedPtr<PixelPlane> paint(new PixelPlane(rgba(), DataStorage::TypeU8, kSize, CMM::cProfile::Create_sRGB()));
    const unsigned char colour[4] = {40, 60, 200, 120};
    // Only columns 0 to 47 get paint. The right half stays bare, so the two halves of the plane
    // exercise painted and unpainted pixels.
    DataStorage::fill(*paint, RectT<int>(0, 0, kSize.width / 2, kSize.height), colour,
                      DataStorage::PixelFormat(rgba(), DataStorage::TypeU8));
    holder->paint = paint;
    holder->paintHeight = SharedPtr<DataChannel>(new DataChannel(kSize, DataStorage::TypeF32));
    Buffers buffers;
    // Renders the plane before the layer joins the document, so that the starting plane already
    // agrees with the options, colours and transition set above.
    holder->UpdateRasterPlane(RectT<int>(kSize), buffers);

    shared_ptr<ArtisticLayer> layer(new ArtisticLayer);
    // This id is how the tests find the layer again: holderIn and the calls that make the panel
    // look up layer 2.
    layer->SetId(2);
    layer->SetDataHolder(holder);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    return documentWith(kSize, {layer, rasterLayer(1, PointT<int>(0, 0), kSize)});
}

// Gives the data of layer 2 in the current document, or null if that layer is not an artistic one.
// The pointer belongs to the document as it is now, so ask again after an edit or after accept
// instead of keeping an earlier result.
const Holder* holderIn(const WorkSpace& ws)
{
    const auto* layer = qobject_cast<const ArtisticLayer*>(ws.Document()->GetLayer(2).get());
    return layer ? layer->DataHolder().get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Events

void typeInto(NurvoParam* param, int value)
{
    QSpinBox* spin = param->spinBox();
    // Selecting the old text first makes the digits replace it; without this they would be added
    // to the number already there. Return then commits the entry.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
    // The row may also commit from its slider on a zero timer.
    QTest::qWait(20);
}

// Toggles a checkable group box by its title indicator. The style decides where the indicator
// sits, so the position is computed from an option filled in like the box's own; a click in the
// middle of the box would miss it.
void clickTitleBox(QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.features = QStyleOptionFrame::None;
    option.text = box->title();
    const QRect check = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, check.center());
}

// Kept at file level because the dialog hook is a plain function pointer and cannot capture a
// colour. It must be set before the click that opens the dialog, as pickWith does.
QColor g_picked;

// Stands in for the colour dialog: the user picks g_picked.
void pickColour(const DataStorage::ColorExchange&, QWidget* parent, const QString&)
{
    // The cast holds only because the button passes itself as the dialog's parent; the hook must
    // not be installed for other widgets.
    static_cast<colorButton*>(parent)->SetButtonColor(g_picked);
}

// Nothing waits after the click, so callers that check the layer right away depend on the button
// calling the hook during the click itself.
void pickWith(colorButton* button, const QColor& colour)
{
    g_picked = colour;
    QTest::mouseClick(button, Qt::LeftButton);
}

class ArtisticLayerUITest : public PropertyPanelTest
{
protected:
    void SetUp() override { colorButton::myColorDialogFunc = &pickColour; }
    void TearDown() override { colorButton::myColorDialogFunc = &colorButton::QColorDialogFunc; }
};

// ---------------------------------------------------------------------------------------------

TEST_F(ArtisticLayerUITest, ShowsTheBackgroundOfTheLayer)
{
    // Declared before the panel's owner, so the panel is destroyed first, while the work space it
    // was started on still exists.
    WorkSpace ws;
    openIn(ws, documentWithArtisticLayer());
    const Holder* start = holderIn(ws);
    ASSERT_NE(start, nullptr);
    // Made without a parent, so the unique_ptr is the sole owner and no parent widget deletes the
    // panel a second time.
    std::unique_ptr<QWidget> made(ws.Document()->GetLayer(2)->MakePropertyUI(nullptr));
    auto* panel = qobject_cast<ArtisticLayerUI*>(made.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), nullptr);
    EXPECT_FALSE(child<QGroupBox>(*panel, "grpBackground")->isChecked());
    EXPECT_EQ(child<NurvoParam>(*panel, "colorOpacity")->intValue(), 100);
    EXPECT_DOUBLE_EQ(child<NurvoParam>(*panel, "colorOpacity")->doubleValue(), 1.0);
    // The row shows the transition as a percentage of its range: (0.2 + 1) / 2 * 100 = 60. By the
    // same mapping a typed 0 stands for -1.
    EXPECT_EQ(child<NurvoParam>(*panel, "colorTrans")->intValue(), 60); // 0.2 on -1..1
    EXPECT_EQ(child<colorButton>(*panel, "btnColor1")->GetButtonColor(), QColor(240, 30, 60));
    EXPECT_EQ(child<colorButton>(*panel, "btnColor2")->GetButtonColor(), QColor(20, 200, 90));
    panel->resize(300, 140);
    panel->show();
    panel->start(&ws);
    // Turned on only for the picture that is kept; accept(false) below drops the change again.
    clickTitleBox(child<QGroupBox>(*panel, "grpBackground"));
    keepGrab(grabOf(*panel), QStringLiteral("artistic-layer-ui"));
    panel->accept(false);
}

// Runs each case as a whole session on a fresh work space. The checks fall into two groups: while
// the panel is open, the edit must already show in plane and composite; after accept, there is
// either one new step or exactly the starting document.
TEST_F(ArtisticLayerUITest, OneStepOnlyWhenAValueChanged)
{
    struct Case
    {
        const char* what;
        int options; // of the layer at the start
        std::function<void(ArtisticLayerUI&, WorkSpace&)> edit;
        bool ok;
        bool step;
        bool compositeMoves; // while the panel is open
        std::function<void(const Holder&)> check; // the layer's data after accept
    };
    const Case cases[] = {
        {"no edit", 0, [](ArtisticLayerUI&, WorkSpace&) {}, true, false, false, nullptr},
        {"background on", 0, [](ArtisticLayerUI& p, WorkSpace&) { clickTitleBox(child<QGroupBox>(p, "grpBackground")); }, true, true,
         true, [](const Holder& h) { EXPECT_EQ(h.options & Holder::OptionBackground, Holder::OptionBackground); }},
        {"background on, cancelled", 0, [](ArtisticLayerUI& p, WorkSpace&) { clickTitleBox(child<QGroupBox>(p, "grpBackground")); },
         false, false, true, [](const Holder& h) { EXPECT_EQ(h.options, 0); }},
        {"opacity 100 to 50 and back", Holder::OptionBackground,
         [](ArtisticLayerUI& p, WorkSpace& ws) {
             NurvoParam* opacity = child<NurvoParam>(p, "colorOpacity");
             // A failed assertion returns from this lambda only; the loop still carries on with
             // its checks and accept.
             ASSERT_TRUE(opacity->isEnabled());
             typeInto(opacity, 50);
             // Proves that the value in between really reached the layer, so that the missing step
             // at the end comes from returning to 100 and not from an edit that never arrived.
             EXPECT_FLOAT_EQ(holderIn(ws)->opacity, 0.5f);
             typeInto(opacity, 100);
         },
         true, false, false, [](const Holder& h) { EXPECT_EQ(h.opacity, 1.0f); }},
        {"background on at opacity 50", 0,
         [](ArtisticLayerUI& p, WorkSpace&) {
             clickTitleBox(child<QGroupBox>(p, "grpBackground"));
             typeInto(child<NurvoParam>(p, "colorOpacity"), 50);
         },
         true, true, true, [](const Holder& h) { EXPECT_FLOAT_EQ(h.opacity, 0.5f); }},
        {"first colour picked", 0,
         [](ArtisticLayerUI& p, WorkSpace&) {
             clickTitleBox(child<QGroupBox>(p, "grpBackground"));
             pickWith(child<colorButton>(p, "btnColor1"), QColor(10, 20, 250));
         },
         true, true, true,
         [](const Holder& h) {
             EXPECT_TRUE(h.color1.IsEqual(DataStorage::ColorExchange(QColor(10, 20, 250)), true));
             EXPECT_TRUE(h.color2.IsEqual(DataStorage::ColorExchange(QColor(20, 200, 90)), true));
         }},
        {"transition -1 shows the second colour only", 0,
         [](ArtisticLayerUI& p, WorkSpace&) {
             clickTitleBox(child<QGroupBox>(p, "grpBackground"));
             typeInto(child<NurvoParam>(p, "colorTrans"), 0);
         },
         true, true, true, [](const Holder& h) { EXPECT_EQ(h.transition, -1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkSpace ws;
        openIn(ws, documentWithArtisticLayer(c.options));
        const std::string startComposite = composite(ws);
        const DocumentData* startDocument = ws.Document().get();
        // Copied out as bytes, so the later comparison does not depend on what the session does to
        // the plane itself.
        const std::vector<unsigned char> startPlane = bytesOf(holderIn(ws)->plane);
        std::vector<QString> steps = stepNames(ws);

        std::unique_ptr<QWidget> made(ws.Document()->GetLayer(2)->MakePropertyUI(nullptr));
        auto* panel = qobject_cast<ArtisticLayerUI*>(made.get());
        ASSERT_NE(panel, nullptr);
        panel->resize(300, 140);
        panel->show();
        panel->start(&ws);
        c.edit(*panel, ws);

        // The layer shows the values at once: its plane is what its data renders to, and the
        // composite is what a scene graph composes from scratch.
        const Holder* open = holderIn(ws);
        ASSERT_NE(open, nullptr);
        // Works on a copy so that the check does not touch the layer under test. The rect covers
        // the whole plane, so an area that an edit left out of date shows up as a difference.
        Holder fresh(*open);
        Buffers buffers;
        fresh.UpdateRasterPlane(RectT<int>(fresh.plane.size()), buffers);
        EXPECT_TRUE(bytesOf(open->plane) == bytesOf(fresh.plane));
        EXPECT_EQ(sameCompositeAsFresh(ws), "");
        // Taken before accept: the cancelled case expects movement here and the starting composite
        // again further down.
        EXPECT_EQ(composite(ws) != startComposite, c.compositeMoves);

        panel->accept(c.ok);
        EXPECT_FALSE(ws.InTransaction());
        if (c.step) {
            steps.push_back(kStep);
        } else {
            // Compares addresses, not contents: without a real change even accept(true) must bring
            // back the very same document object, not an equal copy.
            EXPECT_EQ(ws.Document().get(), startDocument) << "rolled back to the start";
            EXPECT_TRUE(bytesOf(holderIn(ws)->plane) == startPlane);
            EXPECT_TRUE(composite(ws) == startComposite);
        }
        // Comparing the full list of names also catches a surplus step or a lost earlier one.
        EXPECT_EQ(stepNames(ws), steps);
        // The case without an edit has an empty function here, and calling an empty std::function
        // throws.
        if (c.check)
            c.check(*holderIn(ws));
        EXPECT_EQ(sameCompositeAsFresh(ws), "");
    }
}

// A colour picked on a closed panel while the host has another transaction open must reach
// neither the snapshot the panel's session left behind nor the new transaction.
TEST_F(ArtisticLayerUITest, AClosedPanelWritesNothing)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "committed" : "cancelled");
        WorkSpace ws;
        // The background is on from the start, so the colour can be picked without clicking the
        // title first.
        openIn(ws, documentWithArtisticLayer(Holder::OptionBackground));
        std::unique_ptr<QWidget> made(ws.Document()->GetLayer(2)->MakePropertyUI(nullptr));
        auto* panel = qobject_cast<ArtisticLayerUI*>(made.get());
        ASSERT_NE(panel, nullptr);
        panel->show();
        panel->start(&ws);
        pickWith(child<colorButton>(*panel, "btnColor1"), QColor(10, 20, 250));
        panel->accept(ok);
        const DocumentData* closed = ws.Document().get();
        const std::vector<unsigned char> plane = bytesOf(holderIn(ws)->plane);
        const std::vector<QString> steps = stepNames(ws);

        ws.BeginTransaction(QStringLiteral("Other"), QString(), 5);
        // Uses the other button than the session did, so a late write would be visible as a change
        // of the second colour, which must still be (20, 200, 90).
        pickWith(child<colorButton>(*panel, "btnColor2"), QColor(250, 250, 0));
        EXPECT_EQ(ws.Document().get(), closed) << "nothing was written in the new transaction";
        EXPECT_TRUE(holderIn(ws)->color2.IsEqual(DataStorage::ColorExchange(QColor(20, 200, 90)), true));
        EXPECT_TRUE(bytesOf(holderIn(ws)->plane) == plane);
        // Committing a transaction in which nothing was written must add no step either.
        ws.Commit();
        EXPECT_EQ(stepNames(ws), steps);
    }
}

}  // namespace ArtisticLayerUITestFile
} // namespace
} // namespace Nurvo::Test
