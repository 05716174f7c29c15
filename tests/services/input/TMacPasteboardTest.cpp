/*
 * Checks the application's clipboard object from the outside: text or mime data is put on Qt's own
 * clipboard, then read back through the board returned by NurvoClipboard(), while signal spies
 * count what it reports. Each test first creates an application, because the board becomes its
 * child and the system clipboard needs an existing QGuiApplication. Tests that count signals
 * attach their spies before causing the change.
 */
#include "services/input/TMacPasteboard.h"

#include "services/platform/TMacPasteboardImpl.h"

#include "services/AppInstance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>

namespace {
QClipboard* systemClipboard() { return QGuiApplication::clipboard(); }
} // namespace

TEST(TMacPasteboard, OneClipboardObjectOwnedByTheApplication)
{
    AppInstance app;
    TMacPasteboard* board = NurvoClipboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board, NurvoClipboard());
    // The application is the parent, so Qt deletes the board along with it; a pointer from
    // NurvoClipboard() must not be kept beyond the AppInstance.
    EXPECT_EQ(board->parent(), app.get());
    EXPECT_EQ(app->clipboard, board);
}

TEST(TMacPasteboard, SelectionIsNotSupportedAndCreatesNothing)
{
    AppInstance app;
    EXPECT_EQ(NurvoClipboard()->mimeData(TMacPasteboard::Selection), nullptr);
    // Has to follow the mimeData() call: it shows that asking for the unsupported mode returned
    // null without bringing the implementation object into being.
    EXPECT_FALSE(TMacPasteboardImpl::exist());
}

TEST(TMacPasteboard, FirstClipboardEventReportsTheClipboardOnly)
{
    AppInstance app;
    TMacPasteboard* board = NurvoClipboard();
    QSignalSpy data(board, SIGNAL(dataChanged()));
    QSignalSpy changed(board, SIGNAL(changed(TMacPasteboard::Mode)));
    QSignalSpy find(board, SIGNAL(findBufferChanged()));
    QEvent event(QEvent::Clipboard);
    QCoreApplication::sendEvent(board, &event);
    EXPECT_EQ(data.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<TMacPasteboard::Mode>(), TMacPasteboard::Clipboard);
    EXPECT_EQ(find.count(), 0);

    // Nothing changed since: a second event is silent.
    QCoreApplication::sendEvent(board, &event);
    EXPECT_EQ(data.count(), 1);
}

TEST(TMacPasteboard, MimeDataFollowsTheClipboard)
{
    AppInstance app;
    TMacPasteboard* board = NurvoClipboard();
    systemClipboard()->setText(QStringLiteral("first"));
    // The same pointer is kept for the whole test: it stays valid and shows each later clipboard
    // content, rather than being a snapshot of the first text.
    const QMimeData* data = board->mimeData(TMacPasteboard::Clipboard);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, board->mimeData(TMacPasteboard::Clipboard));
    EXPECT_TRUE(data->hasText());
    EXPECT_EQ(data->text(), QStringLiteral("first"));

    // Both \r\n and a lone \r are expected back as \n, so readers meet one kind of line end.
    systemClipboard()->setText(QStringLiteral("two\r\nlines\rhere"));
    EXPECT_EQ(data->text(), QStringLiteral("two\nlines\nhere"));

    auto* custom = new QMimeData;
    // The length is given because the first byte is zero; without it the C string would count as
    // empty. The clipboard takes ownership of custom in the next call, so the test does not delete
    // it.
    custom->setData(QStringLiteral("application/x-nurvo-document"), QByteArray("\0\1\2", 3));
    systemClipboard()->setMimeData(custom);
    EXPECT_EQ(board->mimeData(TMacPasteboard::Clipboard), data);
    EXPECT_TRUE(data->formats().contains(QStringLiteral("application/x-nurvo-document")));
    EXPECT_EQ(data->data(QStringLiteral("application/x-nurvo-document")), QByteArray("\0\1\2", 3));
    EXPECT_FALSE(data->hasText());

    systemClipboard()->clear();
    EXPECT_TRUE(data->formats().isEmpty());
    EXPECT_TRUE(data->text().isEmpty());
}

TEST(TMacPasteboard, ClipboardChangesAreSignalled)
{
    AppInstance app;
    TMacPasteboard* board = NurvoClipboard();
    board->mimeData(TMacPasteboard::Clipboard); // the pasteboards exist from here on
    QSignalSpy data(board, SIGNAL(dataChanged()));
    QSignalSpy changed(board, SIGNAL(changed(TMacPasteboard::Mode)));
    systemClipboard()->setText(QStringLiteral("changed"));
    QCoreApplication::processEvents();
    EXPECT_EQ(data.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<TMacPasteboard::Mode>(), TMacPasteboard::Clipboard);
}

TEST(TMacPasteboard, FindBufferIsAnEmptySource)
{
    AppInstance app;
    TMacPasteboard* board = NurvoClipboard();
    // Text on the normal clipboard proves that the find source is separate, and not empty just
    // because nothing was copied.
    systemClipboard()->setText(QStringLiteral("not in the find buffer"));
    const QMimeData* find = board->mimeData(TMacPasteboard::FindBuffer);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find, board->mimeData(TMacPasteboard::FindBuffer));
    EXPECT_NE(find, board->mimeData(TMacPasteboard::Clipboard));
    EXPECT_TRUE(find->formats().isEmpty());
    EXPECT_FALSE(find->hasText());
    EXPECT_TRUE(find->text().isEmpty());
}

TEST(TMacPasteboard, LibraryCodeUnderAPlainApplicationGetsAClipboardToo)
{
    int argc = 1;
    char name[] = "plain";
    char* argv[] = {name, nullptr};
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are
    // declared before it and outlive it.
    QApplication plain(argc, argv);
    TMacPasteboard* board = NurvoClipboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board, NurvoClipboard());
    EXPECT_EQ(board->parent(), &plain);
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    EXPECT_EQ(board->mimeData(TMacPasteboard::Clipboard)->text(), QStringLiteral("plain"));
}
