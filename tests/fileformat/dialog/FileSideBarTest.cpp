/*
 * Drives a side bar of places in a shown window with simulated clicks, keys, context menus and
 * drags, and compares the places left and the rows selected with tables of expected results. Each
 * test starts with show(), which fills the bar and waits until the window is exposed, because row
 * geometry and clicks need a laid-out view. Places are written as short names that a helper turns
 * into URLs and back. The cases of one test share one bar, so a case that changes the places sets
 * the starting point of the next.
 */
#include "fileformat/dialog/FileSideBar.h"

#include "fileformat/dialog/NurvoFileSystemModel.h"

#include "PlaceFolders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

namespace FF = Nurvo::Document::FileFormat;
using Nurvo::Test::Places;

namespace {

class FileSideBarTest : public ::testing::Test
{
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. Focus comes last,
    // once the window is up, so that key events find the bar focused.
    void show(const QStringList& names)
    {
        bar.init(&fileSystem, places.urls(names));
        bar.resize(240, 400);
        bar.show();
        bar.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        bar.setFocus();
    }
    // The result is in viewport coordinates, so events built from it go to bar.viewport() and not
    // to the bar itself.
    QPoint centreOf(int row) const { return bar.visualRect(bar.model()->index(row, 0)).center(); }
    QStringList rows() const { return places.names(*bar.urlModel()); }
    QList<int> selectedRows() const
    {
        QList<int> list;
        for (const QModelIndex& index : bar.selectionModel()->selectedIndexes())
            list.append(index.row());
        return list;
    }

    Places places;
    FF::NurvoFileSystemModel fileSystem;
    // Declared after fileSystem and so destroyed before it: the bar is given the model's address
    // in show().
    FF::FileSideBar bar;
};

TEST_F(FileSideBarTest, ClickNavigatesAndSelectUrlOnlySelects)
{
    show({"file:", "A", "B", "C"});
    EXPECT_EQ(rows(), QStringList({"file:", "A", "B", "C"}));
    // The first place was chosen at the start, before anybody listened.
    EXPECT_EQ(selectedRows(), QList<int>{0});
    QSignalSpy spy(&bar, &FF::FileSideBar::goToUrl);

    // Row 2 of file:, A, B, C is B.
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUrl(), places.url("B"));
    EXPECT_EQ(selectedRows(), QList<int>{2});

    struct Case
    {
        QUrl url;
        QList<int> selected;
    };
    const Case cases[] = {
        {places.url("C"), {3}},
        {QUrl(QStringLiteral("file:")), {0}},
        {places.url("D"), {}}, // not a place: nothing stays selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        bar.selectUrl(c.url);
        EXPECT_EQ(selectedRows(), c.selected);
        // The count stays at the one click above: selectUrl() must move the selection without
        // asking for navigation.
        EXPECT_EQ(spy.count(), 1);
    }

    // The place chosen before is chosen again by a click after the dialog moved elsewhere.
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    // The count goes from 1 to 2 although B was also the last place clicked; the loop had left
    // nothing selected.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toUrl(), places.url("B"));
    EXPECT_EQ(selectedRows(), QList<int>{2});
}

TEST_F(FileSideBarTest, DeleteRemovesTheSelectedPlaceOnRelease)
{
    show({"file:", "A", "B"});
    struct Case
    {
        const char* selected;
        QStringList expected;
    };
    // The second case starts from the file:, A that the first one left, so its expected list is
    // the same.
    const Case cases[] = {
        {"B", {"file:", "A"}},
        {"file:", {"file:", "A"}}, // the computer stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        bar.selectUrl(places.urls({c.selected}).constFirst());
        const QStringList before = rows();
        // Press and release are sent apart to show that the press alone changes nothing and the
        // release does the removal.
        QTest::keyPress(&bar, Qt::Key_Delete);
        EXPECT_EQ(rows(), before);
        QTest::keyRelease(&bar, Qt::Key_Delete);
        EXPECT_EQ(rows(), c.expected);
    }
}

// Right-clicks through the window, as the platform does, and reports the menu that opened.
struct MenuSeen
{
    bool opened = false;
    QString text;
    bool enabled = false;
};

// An open menu may run its own event loop, in which case the click does not return until the menu
// closes. The timer is therefore started before the click, and looks at the menu and closes it
// from inside that loop.
MenuSeen rightClick(QWidget* viewport, const QPoint& position, bool choose)
{
    MenuSeen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Polling goes on until a popup with at least one action is up; constFirst() must not be
        // called on an empty list.
        if (!menu || menu->actions().isEmpty())
            return;
        seen.opened = true;
        QAction* action = menu->actions().constFirst();
        seen.text = action->text();
        seen.enabled = action->isEnabled();
        // Text and state are read before this, as triggering may change them. A disabled entry is
        // only reported.
        if (choose && seen.enabled)
            action->trigger();
        menu->close();
        poll.stop();
    });
    poll.start();
    QWindow* window = viewport->window()->windowHandle();
    // The click goes to the window, where Qt derives the context menu event from the mouse event,
    // so the viewport position has to be mapped to window coordinates.
    const QPoint inWindow = viewport->mapTo(viewport->window(), position);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, inWindow);
    // Leaves time for about twenty polls. If no menu shows up, seen keeps its defaults and opened
    // stays false.
    QTest::qWait(200);
    return seen;
}

TEST_F(FileSideBarTest, RemoveFromTheMenuExceptForTheComputer)
{
    show({"file:", "A", "B"});
    struct Case
    {
        std::optional<int> row; // none: empty space below the places
        bool opened;
        bool enabled;
        QStringList after;
    };
    const Case cases[] = {
        {0, true, false, {"file:", "A", "B"}},
        {2, true, true, {"file:", "A"}},
        {std::nullopt, false, false, {"file:", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.value_or(-1));
        // Five pixels above the bottom edge of a bar resized to 400 pixels in height, well below
        // the two places left by then.
        const QPoint position = c.row ? centreOf(*c.row) : QPoint(20, bar.viewport()->height() - 5);
        const MenuSeen seen = rightClick(bar.viewport(), position, true);
        EXPECT_EQ(seen.opened, c.opened);
        if (c.opened) {
            EXPECT_EQ(seen.text, QStringLiteral("Remove"));
            EXPECT_EQ(seen.enabled, c.enabled);
        }
        EXPECT_EQ(rows(), c.after);
    }
}

TEST_F(FileSideBarTest, OnlyFolderDragsAreAccepted)
{
    show({"A", "B", "C", "D"});
    struct Case
    {
        const char* label;
        QStringList urls;
        bool text;
        bool accepted;
    };
    // One URL that is not a folder refuses the whole drag: A alone would do, A with F does not.
    const Case cases[] = {
        {"folders", {"A", "C"}, false, true},
        {"a file among folders", {"A", "F"}, false, false},
        {"a web address", {"http://example.org/A"}, false, false},
        {"plain text", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared before the event, which only holds a pointer to it.
        QMimeData data;
        // The text is the path of a real folder, and is still refused because it does not come as
        // a URL.
        if (c.text)
            data.setText(places.path("A"));
        else
            data.setUrls(places.urls(c.urls));
        QDragEnterEvent enter(centreOf(1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar.viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        // Ends the drag, so that the next case enters a bar with no drag under way.
        QDragLeaveEvent leave;
        QApplication::sendEvent(bar.viewport(), &leave);
    }
}

TEST_F(FileSideBarTest, DropBetweenPlacesMovesThePlace)
{
    show({"A", "B", "C", "D"});
    QMimeData data;
    data.setUrls({places.url("A")});
    // Just inside the top edge of D: between C and D.
    const QPoint position = bar.visualRect(bar.model()->index(3, 0)).topLeft() + QPoint(10, 1);
    // Enter, move and drop follow the order of a real drag, all at the same position.
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.viewport(), &move);
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.viewport(), &drop);
    // A goes in before D, at row 3, and its old row 0 disappears, which leaves B, C, A, D.
    EXPECT_EQ(rows(), QStringList({"B", "C", "A", "D"}));
}

} // namespace
