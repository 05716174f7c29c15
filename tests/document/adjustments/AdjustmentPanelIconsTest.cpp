// The skin icons of the Levels and Curves panels: every name their buttons carry is drawn by each
// built-in theme's own folder, in every state a button shows, with checked pictures of its own
// for the buttons that stay pressed. A sheet of the pictures of each theme is kept with the grabs.
#include "LevelsPanelTestSupport.h"

#include "document/adjustments/Adj_CurvesUI.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "style/themes/StyleIcons.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QVector>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace Nurvo::Test {
namespace {

using Document::Adj_CurvesUI;

struct PanelIcon
{
    const char* name;
    bool checkable;
};

// The preset buttons switch between saving and deleting as the chosen preset changes, so both
// are listed even though a new panel shows only one.
const PanelIcon kIcons[] = {
    {"DocumentFilters/white-eyedropper", true},   {"DocumentFilters/gray-eyedropper", true},
    {"DocumentFilters/black-eyedropper", true},   {"DocumentFilters/point-eyedropper", true},
    {"DocumentFilters/preset_save", false},       {"DocumentFilters/preset_delete", false},
    {"DocumentFilters/Curves/spline_mode", true}, {"DocumentFilters/Curves/pen_mode", true},
};

const PanelIcon* listed(const QString& name)
{
    for (const PanelIcon& icon : kIcons)
        if (name == QLatin1String(icon.name))
            return &icon;
    return nullptr;
}

shared_ptr<DocumentData> curvesDocument()
{
    shared_ptr<Document::AdjustLayer> layer(new Document::AdjustLayer());
    layer->SetId(2);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetAdjustment(shared_ptr<Document::Adjustment>(new Document::Adjustment_Curves));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    return documentWith(SizeT<int>(32, 32),
                        {layer, rasterLayer(1, PointT<int>(0, 0), SizeT<int>(32, 32), DataStorage::TypeU8, 1.0f, rgba())},
                        DataStorage::TypeU8, rgba());
}

bool drawsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

QImage picture(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    return icon.pixmap(QSize(24, 24), mode, state).toImage();
}

using AdjustmentPanelIconsTest = PropertyPanelTest;

TEST_F(AdjustmentPanelIconsTest, EveryPanelIconIsDrawnByEachBuiltInTheme)
{
    // The names as the real panels set them, so that a button given a new name without a
    // picture fails here.
    LevelsSession levels(levelsDocument(DataStorage::ColorSpaceRGB));
    ASSERT_TRUE(levels.panel);
    WorkSpace ws;
    openIn(ws, curvesDocument());
    QWidget* made = ws.Document()->GetLayer(2)->MakePropertyUI(nullptr);
    std::unique_ptr<Adj_CurvesUI> curves(qobject_cast<Adj_CurvesUI*>(made));
    if (!curves)
        delete made;
    ASSERT_TRUE(curves);
    curves->start(&ws);

    QSet<QString> used;
    for (QWidget* panel : {static_cast<QWidget*>(levels.panel.get()), static_cast<QWidget*>(curves.get())}) {
        for (const QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
            const QString name = button->property(Style::nurvoIconProperty).toString();
            if (name.isEmpty())
                continue;
            SCOPED_TRACE(name.toStdString() + " on " + button->objectName().toStdString());
            used.insert(name);
            const PanelIcon* icon = listed(name);
            ASSERT_NE(icon, nullptr) << "a panel icon missing from the list";
            EXPECT_EQ(button->isCheckable(), icon->checkable);
        }
    }
    // Both panels show the eyedroppers, the save button and the Curves modes from the start.
    EXPECT_GE(used.size(), 7);

    for (const char* theme : {"NurvoStyle", "DarkStyle", "MidStyle"}) {
        // A sheet of the pictures over the theme's window colour to look at after the run: a
        // column a name, a row a state (normal, hovered, clicked, disabled; then checked).
        QStyle* style = Style::StyleManager::createStyle(QLatin1String(theme));
        ASSERT_NE(style, nullptr);
        Style::StyleManager::applyStyle(style);
        QImage sheet(28 * int(std::size(kIcons)) + 4, 28 * 8 + 4, QImage::Format_ARGB32);
        sheet.fill(QApplication::palette().window().color());
        QPainter painter(&sheet);
        for (const PanelIcon& icon : kIcons) {
            SCOPED_TRACE(std::string(theme) + " " + icon.name);
            // From the theme's own folder: a picture borrowed from another theme would not count.
            const QIcon own = Style::buildStateIcon(
                QStringLiteral(":/Styles/%1/%2").arg(QLatin1String(theme), QLatin1String(icon.name)), QSize(-1, -1));
            ASSERT_FALSE(own.isNull());
            const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled};
            const int column = int(&icon - kIcons);
            QVector<QImage> offs;
            for (QIcon::Mode mode : modes) {
                offs << picture(own, mode, QIcon::Off);
                EXPECT_TRUE(drawsSomething(offs.back())) << "mode " << mode;
                painter.drawImage(4 + 28 * column, 4 + 28 * (offs.size() - 1), offs.back());
            }
            if (!icon.checkable)
                continue;
            // Without checked pictures Qt shows one of the unchecked ones for a pressed button.
            for (const QIcon::Mode& mode : modes) {
                SCOPED_TRACE(testing::Message() << "mode " << mode);
                const QImage on = picture(own, mode, QIcon::On);
                EXPECT_TRUE(drawsSomething(on));
                EXPECT_FALSE(offs.contains(on));
                painter.drawImage(4 + 28 * column, 4 + 28 * (4 + int(&mode - modes)), on);
            }
        }
        painter.end();
        keepGrab(sheet, QStringLiteral("AdjustmentPanelIcons_%1").arg(QLatin1String(theme)));
    }
}

} // namespace
} // namespace Nurvo::Test
