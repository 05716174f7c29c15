// The default dialog hook of the colour button and the swatch: a real modal colour dialog on
// the test X server, answered while it runs.
#include "gui/ColorTestSupport.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/DefaultColorDialog.h"
#include "gui/colour/colorButton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using Nurvo::DataStorage::ColorExchange;
using Nurvo::GUI::DefaultColorDialog;

namespace {

// Answers the next modal colour dialog: picks `chosen` and accepts, or cancels.
void answerDialog(QColor initialSeen[1], QString* title, const QColor& chosen, bool accept)
{
    // Polls until the dialog runs: the swatch opens it from a zero timer after the release.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<DefaultColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        initialSeen[0] = dialog->currentColor();
        *title = dialog->windowTitle();
        dialog->setCurrentColor(chosen);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    poll->start();
}

TEST(DefaultColorDialogTest, TheDefaultHookRunsAModalDialogAndTakesItsAnswer)
{
    struct Case
    {
        bool swatch;
        bool accept;
    } const cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.swatch ? "swatch" : "button") << (c.accept ? " accepted" : " cancelled"));
        QColor initial[1];
        QString title;
        QColor now;
        int reports = 0;
        if (c.swatch) {
            Nurvo::GUI::ColorWidget w;
            w.clickMode = 0;
            w.setColor(ColorExchange(QColor(200, 0, 0)));
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            QSignalSpy spy(&w, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)));
            answerDialog(initial, &title, QColor(12, 34, 56), c.accept);
            QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(3, 3));
            QTRY_COMPARE(title.isEmpty(), false);
            QTest::qWait(50);
            reports = spy.count();
            ColorExchange v;
            w.GetColor(0, 0, v);
            now = Nurvo::Test::srgbOf(v);
        } else {
            colorButton b;
            b.SetButtonColor(QColor(200, 0, 0));
            b.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
            QSignalSpy spy(&b, SIGNAL(valueChanged(int)));
            answerDialog(initial, &title, QColor(12, 34, 56), c.accept);
            QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(3, 3)); // returns after the modal dialog
            reports = spy.count();
            now = b.GetButtonColor();
        }
        EXPECT_EQ(initial[0], QColor(200, 0, 0));
        EXPECT_EQ(title, QStringLiteral("Select Color"));
        EXPECT_EQ(reports, c.accept ? 1 : 0);
        EXPECT_EQ(now, c.accept ? QColor(12, 34, 56) : QColor(200, 0, 0));
    }
}

} // namespace
