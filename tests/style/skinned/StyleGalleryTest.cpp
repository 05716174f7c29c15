// Standard widgets under the skinned style in every theme at scales 1 and 2, shown on the test X
// server and grabbed: each grab is kept for review (grabs/gallery-<theme>-<scale>.png), and probes
// check the window colour, the check box's skin and that sizes follow the scale.
#include "style/Grabs.h"
#include "style/StyleGallery.h"
#include "style/StyleTestSupport.h"

#include "style/skinned/NurvoStyle.h"

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>

using namespace Nurvo::Style;
using namespace Nurvo::Test;

namespace {

std::string rgb(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb).toStdString();
}

using StyleGalleryTest = StyleTest;

struct Shown
{
    QImage grab;
    QRect indicator; // the check box's indicator, in window coordinates
    QSize skin; // the theme's checked check-box picture at the scale
    QImage skinOverWindow;
    QRgb window;
    int buttonHeight;
};

Shown showGallery(const QString& theme, double scale)
{
    const auto* style = qobject_cast<const NurvoStyle*>(QApplication::style());
    EXPECT_NE(style, nullptr);
    if (!style)
        return {};
    EXPECT_EQ(style->uiScale(), scale);

    auto window = makeStyleGallery();
    window->move(0, 0);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Nothing hovered.
    QCursor::setPos(window->geometry().bottomRight() + QPoint(50, 50));
    QTest::qWait(50);

    Shown shown;
    shown.grab = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    keepGrab(shown.grab, QStringLiteral("gallery-%1-%2").arg(theme).arg(scale));
    shown.window = style->standardPalette().color(QPalette::Window).rgb();

    auto* check = window->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    QStyleOptionButton opt;
    opt.initFrom(check);
    opt.state |= QStyle::State_On;
    opt.text = check->text();
    shown.indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, check)
                          .translated(check->mapTo(window.get(), QPoint(0, 0)));
    QPixmap skin;
    EXPECT_TRUE(style->getPixmap("skin/checkbox-checked.svg", skin));
    shown.skin = skin.size();
    shown.skinOverWindow = QImage(skin.size(), QImage::Format_ARGB32);
    shown.skinOverWindow.fill(shown.window);
    {
        QPainter painter(&shown.skinOverWindow);
        painter.drawPixmap(0, 0, skin);
    }
    shown.buttonHeight = window->findChild<QPushButton*>(QStringLiteral("pushButton"))->height();
    return shown;
}

TEST_F(StyleGalleryTest, EveryThemeAtScalesOneAndTwo)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under the test X server";
    for (const QString& theme :
         {QStringLiteral("NurvoStyle"), QStringLiteral("MidStyle"), QStringLiteral("DarkStyle")}) {
        SCOPED_TRACE(theme.toStdString());
        Shown at[2];
        for (int i = 0; i < 2; ++i) {
            const double scale = i + 1;
            SCOPED_TRACE(scale);
            install(theme, scale);
            at[i] = showGallery(theme, scale);
            const Shown& s = at[i];
            ASSERT_FALSE(s.grab.isNull());

            // The window background is the theme's Window colour.
            EXPECT_EQ(rgb(s.grab.pixel(1, 1)), rgb(s.window));
            EXPECT_EQ(rgb(s.grab.pixel(s.grab.width() - 2, s.grab.height() / 2)), rgb(s.window));

            // The check box shows the theme's checked skin, unstretched, at the indicator's corner.
            EXPECT_EQ(s.indicator.size(), s.skin);
            ASSERT_TRUE(s.grab.rect().contains(QRect(s.indicator.topLeft(), s.skin)));
            int differing = 0;
            for (int y = 0; y < s.skin.height(); ++y)
                for (int x = 0; x < s.skin.width(); ++x)
                    differing += s.grab.pixel(s.indicator.left() + x, s.indicator.top() + y)
                        != s.skinOverWindow.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
        // Sizes follow the scale.
        EXPECT_EQ(at[1].skin, at[0].skin * 2);
        EXPECT_EQ(at[1].indicator.size(), at[0].indicator.size() * 2);
        EXPECT_GE(at[1].buttonHeight, at[0].buttonHeight * 3 / 2);
    }
}

} // namespace
