// Popup dialogs and context panels on the test X server: where they open, what closes them and
// what keeps them open, and the single accept(bool) of a context panel.
#include "gui/dialogs/ContextUiEvent.h"
#include "gui/dialogs/PopupDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using Nurvo::GUI::ContextUiEvent;
using Nurvo::GUI::GetPopupRectHint;
using Nurvo::GUI::PopupDialog;

namespace {

// A widget of a fixed size hint.
class Sized : public QWidget
{
public:
    explicit Sized(QSize hint) : hint_(hint) {}
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

TEST(PopupPlacementTest, PopupsKeepTwoPixelsFromTheScreenEdges)
{
    const QRect area(QPoint(0, 22), QPoint(1439, 899));
    Sized popup(QSize(300, 200));
    Sized wide(QSize(1500, 100));
    Sized clamped(QSize(50, 50));
    clamped.setMinimumSize(120, 10);
    clamped.setMaximumSize(400, 30);
    struct Case
    {
        const char* what;
        QPoint at;
        QWidget* widget;
        QRect expected;
    } const cases[] = {
        {"bottom right corner", QPoint(1300, 850), &popup, QRect(1138, 698, 300, 200)},
        {"above and left of the area", QPoint(-5, 10), &popup, QRect(2, 24, 300, 200)},
        {"fits as it is", QPoint(100, 100), &popup, QRect(100, 100, 300, 200)},
        {"wider than the area: the right edge wins", QPoint(100, 100), &wide, QRect(1437 - 1499, 100, 1500, 100)},
        {"size hint within minimum and maximum", QPoint(10, 100), &clamped, QRect(10, 100, 120, 30)},
        {"no widget", QPoint(10, 10), nullptr, QRect(QPoint(0, 0), QPoint(-1, -1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetPopupRectHint(c.at, c.widget, area), c.expected);
    }
    EXPECT_EQ(GetPopupRectHint(QPoint(5, 5), nullptr), QRect(0, 0, 0, 0));
    // On the real screen the rectangle lies inside its available area.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.adjusted(2, 2, -2, -2).contains(GetPopupRectHint(screen.bottomRight(), &popup)));
}

class PopupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.setWindowTitle(QStringLiteral("document"));
        document.setGeometry(50, 50, 400, 300);
        document.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&document));
        document.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&document));
    }
    std::unique_ptr<PopupDialog> open(QWidget* parent, QPoint at)
    {
        auto popup = std::make_unique<PopupDialog>(parent);
        popup->resize(120, 80);
        popup->ShowInPosition(at);
        EXPECT_TRUE(QTest::qWaitForWindowActive(popup.get()));
        // The X server's focus events of the activation settle before the test clicks elsewhere.
        settle();
        return popup;
    }
    // Lets posted deactivation checks run.
    static void settle() { QTest::qWait(150); }

    QWidget document;
};

TEST_F(PopupDialogTest, AClickIntoAnotherWindowClosesThePopupWithAccept)
{
    auto popup = open(&document, QPoint(600, 100));
    QSignalSpy finished(popup.get(), SIGNAL(finished(int)));
    QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_COMPARE(finished.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    EXPECT_FALSE(popup->isVisible());
    // Shown again, it works again.
    popup->ShowInPosition(QPoint(600, 100));
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup.get()));
    settle();
    QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_COMPARE(finished.count(), 2);
}

// The window system reports the deactivation of a popup some time after it is hidden; shown
// again meanwhile, the popup must not take that report for its own and hide before it is even
// exposed (a wait for its exposure then never returned).
TEST_F(PopupDialogTest, ALateDeactivationOfTheLastShowingLeavesThePopupShownAgainOpen)
{
    auto popup = open(&document, QPoint(600, 100));
    QSignalSpy finished(popup.get(), SIGNAL(finished(int)));
    popup->accept();
    document.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &document; }, 10000));
    ASSERT_EQ(finished.count(), 1);

    // The report of the hidden showing, delivered after the popup is shown again, and its check
    // run before the new showing is activated (as on a busy machine, where the window system's
    // answers come late).
    popup->ShowInPosition(QPoint(600, 100));
    QEvent late(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(popup.get(), &late);
    QCoreApplication::sendPostedEvents(popup.get(), QEvent::MetaCall);
    EXPECT_TRUE(popup->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup.get(), 10000)) << "visible: " << popup->isVisible();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup.get(), 10000));
    settle();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(finished.count(), 1);

    // A deactivation of this showing still closes it.
    QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_COMPARE(finished.count(), 2);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PopupDialogTest, NestedPopupsCloseOuterFirst)
{
    auto outer = open(&document, QPoint(600, 100));
    auto inner = open(outer.get(), QPoint(800, 100));
    settle();
    ASSERT_TRUE(outer->isVisible()); // the inner popup is a child window of the outer one
    QStringList order;
    QObject::connect(outer.get(), &QDialog::accepted, [&] { order << QStringLiteral("outer"); });
    QObject::connect(inner.get(), &QDialog::accepted, [&] { order << QStringLiteral("inner"); });
    QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_COMPARE(order.size(), 2);
    EXPECT_EQ(order, (QStringList{"outer", "inner"}));
}

TEST_F(PopupDialogTest, ChildWindowsAndIgnoredWidgetsKeepThePopupOpen)
{
    struct Case
    {
        const char* what;
        std::function<void(PopupDialog&)> arrange;
        std::function<void(PopupDialog&)> act;
    };
    QDialog* child = nullptr;
    const Case cases[] = {
        {"an active child window", [&](PopupDialog& p) { child = new QDialog(&p); },
         [&](PopupDialog&) {
             child->show();
             child->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(child));
         }},
        {"IgnoreAll", [](PopupDialog& p) { p.setProperty("IgnoreAll", true); },
         [&](PopupDialog&) { QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(20, 20)); }},
        {"IgnoreWidget", [&](PopupDialog& p) { p.setProperty("IgnoreWidget", QVariant::fromValue<QWidget*>(&document)); },
         [&](PopupDialog&) { QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(20, 20)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto popup = std::make_unique<PopupDialog>(&document);
        popup->resize(120, 80);
        c.arrange(*popup);
        popup->ShowInPosition(QPoint(600, 100));
        ASSERT_TRUE(QTest::qWaitForWindowActive(popup.get()));
        settle();
        QSignalSpy finished(popup.get(), SIGNAL(finished(int)));
        c.act(*popup);
        settle();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(finished.count(), 0);
        document.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&document));
    }
}

TEST_F(PopupDialogTest, ReturnClosesThePopupUnlessTheKeyboardIsIgnored)
{
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored);
        auto popup = std::make_unique<PopupDialog>(&document);
        auto* edit = new QLineEdit(popup.get());
        (new QVBoxLayout(popup.get()))->addWidget(edit);
        if (ignored)
            popup->SetIgnoreKeyboard();
        popup->ShowInPosition(QPoint(600, 100));
        ASSERT_TRUE(QTest::qWaitForWindowActive(popup.get()));
        QSignalSpy accepted(popup.get(), SIGNAL(accepted()));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(accepted.count(), ignored ? 0 : 1);
        EXPECT_EQ(popup->isVisible(), ignored);
        if (ignored) { // the keyboard back: Return closes again
            popup->SetEnabledKeyboard();
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(accepted.count(), 1);
        }
    }
}

// The menu frame as the application style draws it on a plain picture of the same size.
QImage menuFrame(const QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(w.palette().color(QPalette::Window));
    QPainter painter(&image);
    QStyleOptionFrame option;
    option.initFrom(&w);
    option.rect = QRect(QPoint(0, 0), w.size());
    QApplication::style()->drawPrimitive(QStyle::PE_FrameMenu, &option, &painter, &w);
    return image;
}

TEST_F(PopupDialogTest, PopupsAndContextPanelsDrawTheMenuFrame)
{
    PopupDialog popup(&document);
    popup.resize(100, 60);
    QWidget panel(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    panel.resize(100, 60);
    ContextUiEvent filter(&document);
    panel.installEventFilter(&filter);
    for (QWidget* w : {static_cast<QWidget*>(&popup), &panel}) {
        const QImage expected = menuFrame(*w);
        const QImage grabbed = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int x = 0; x < 100; ++x)
            differing += expected.pixel(x, 0) != expected.pixel(x, 30); // the frame differs from the inside
        EXPECT_GT(differing, 50) << "the style draws a visible frame";
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(grabbed.pixel(x, 0), expected.pixel(x, 0)) << x;
            ASSERT_EQ(grabbed.pixel(x, 59), expected.pixel(x, 59)) << x;
        }
    }
}

TEST(ContextUiEventTest, APanelReportsItsEndOnce)
{
    QWidget owner;
    QWidget panel(&owner, Qt::Popup | Qt::FramelessWindowHint);
    panel.resize(80, 40);
    ContextUiEvent filter(&owner);
    panel.installEventFilter(&filter);
    QSignalSpy spy(&filter, SIGNAL(accept(bool)));
    struct Case
    {
        const char* what;
        std::function<void()> end;
        QList<bool> reported; // by the end and the hide that follows
    } const cases[] = {
        {"Escape", [&] { QTest::keyClick(&panel, Qt::Key_Escape); }, {false}},
        {"Return", [&] { QTest::keyClick(&panel, Qt::Key_Return); }, {true}},
        {"keypad Enter", [&] { QTest::keyClick(&panel, Qt::Key_Enter, Qt::KeypadModifier); }, {true}},
        {"Control-period", [&] { QTest::keyClick(&panel, Qt::Key_Period, Qt::ControlModifier); }, {false}},
        {"hidden while open", [] {}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        filter.closing = false;
        panel.show();
        spy.clear();
        c.end();
        panel.hide();
        QList<bool> got;
        for (const QList<QVariant>& args : spy)
            got << args.at(0).toBool();
        EXPECT_EQ(got, c.reported);
    }
    // Other keys pass.
    filter.closing = false;
    panel.show();
    spy.clear();
    QTest::keyClick(&panel, Qt::Key_A);
    EXPECT_EQ(spy.count(), 0);
    panel.hide();
}

} // namespace
