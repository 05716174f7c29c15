#include "fileformat/dialog/FileDialogThumbView.h"

#include "fileformat/dialog/HeaderWidget.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include "DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QIdentityProxyModel>
#include <QMimeData>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>
#include <set>

namespace FF = Nurvo::Document::FileFormat;
using Nurvo::Test::waitFor;

namespace {

// Scroll bars 15 pixels wide.
class NarrowBars : public QProxyStyle
{
public:
    NarrowBars()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return 15;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Opens the protected parts the dialog reaches through the base class.
class ThumbView : public FF::FileDialogThumbView
{
public:
    using FF::FileDialogThumbView::contentSize;
    using FF::FileDialogThumbView::gridSize;
    using FF::FileDialogThumbView::setSelection;
    using FF::FileDialogThumbView::startDrag;
};

// Takes the drag flag away from the files named "nodrag*".
class NoDragProxy : public QIdentityProxyModel
{
public:
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags result = QIdentityProxyModel::flags(index);
        if (index.data().toString().startsWith(QLatin1String("nodrag")))
            result &= ~Qt::ItemIsDragEnabled;
        return result;
    }
};

// A folder of `count` files f0000.txt, ... and of `names`, shown in 116-pixel cells.
class ShownFolder
{
public:
    bool show(QStyle& barStyle, int count, const QSize& size, const QStringList& names = {})
    {
        Nurvo::Test::writeFiles(dir.path(), count);
        for (const QString& name : names)
            Nurvo::Test::writeFile(dir.path() + QLatin1Char('/') + name, 1);
        const int rows = count + names.size();
        fileSystem.setRootPath(dir.path());
        if (!waitFor([&] { return fileSystem.rowCount(fileSystem.index(dir.path())) == rows; }))
            return false;
        fileSystem.sort(0);
        view.verticalScrollBar()->setStyle(&barStyle);
        view.setFrameShape(QFrame::NoFrame);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setModel(&fileSystem);
        view.setRootIndex(fileSystem.index(dir.path()));
        view.SetThumbnailSize(96);
        view.resize(size);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        QTest::qWait(50);
        return true;
    }
    QModelIndex row(int r) const { return view.model()->index(r, 0, view.rootIndex()); }
    QPoint centreOf(int r) const { return view.visualRect(row(r)).center(); }
    std::set<int> selectedRows() const
    {
        std::set<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
            rows.insert(index.row());
        return rows;
    }
    QString pathOf(int r) const { return row(r).data(FF::NurvoFileSystemModel::FilePathRole).toString(); }

    QTemporaryDir dir;
    FF::NurvoFileSystemModel fileSystem;
    ThumbView view;
};

class FileDialogThumbViewTest : public ::testing::Test
{
protected:
    void show(int count, const QSize& size, const QStringList& names = {})
    {
        ASSERT_TRUE(shown.show(style, count, size, names));
    }
    QModelIndex row(int r) const { return shown.row(r); }
    QPoint centreOf(int r) const { return shown.centreOf(r); }
    std::set<int> selectedRows() const { return shown.selectedRows(); }
    QString pathOf(int r) const { return shown.pathOf(r); }

    NarrowBars style;
    ShownFolder shown;
    ThumbView& view = shown.view;
    FF::NurvoFileSystemModel& fileSystem = shown.fileSystem;
    QTemporaryDir& dir = shown.dir;
};

TEST(FileDialogThumbViewGrid, FillsTheWidthWithoutTheScrollBar)
{
    NarrowBars style;
    struct Case
    {
        int files;
        QSize view;
        QSize content;
        int columns;
        int scrollMaximum;
    };
    const Case cases[] = {
        // 400 wide gives 3 columns and 4 lines, too high for 300: the scroll bar takes 15.
        {10, {400, 300}, {385, 464}, 3, 164},
        {10, {400, 600}, {400, 464}, 3, 0},
        // Narrower than a cell: still one column.
        {3, {60, 600}, {60, 348}, 1, 0},
        {0, {400, 300}, {400, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.width() * 10000 + c.view.height() * 10 + c.files);
        // A fresh folder and view per case.
        ShownFolder folder;
        ASSERT_TRUE(folder.show(style, c.files, c.view));
        ThumbView& fresh = folder.view;
        FF::NurvoFileSystemModel& model = folder.fileSystem;

        EXPECT_EQ(fresh.gridSize, QSize(116, 116));
        EXPECT_EQ(fresh.contentSize, c.content);
        EXPECT_EQ(fresh.verticalScrollBar()->minimum(), 0);
        EXPECT_EQ(fresh.verticalScrollBar()->maximum(), c.scrollMaximum);
        if (c.scrollMaximum > 0) {
            EXPECT_EQ(fresh.viewport()->width(), c.content.width());
            EXPECT_EQ(fresh.verticalScrollBar()->width(), 15);
        }
        for (int r = 0; r < c.files; ++r) {
            const QModelIndex index = model.index(r, 0, fresh.rootIndex());
            EXPECT_EQ(fresh.rectForIndex(index), QRect(116 * (r % c.columns), 116 * (r / c.columns), 116, 116));
        }

        // Every paint reports what it drew, last row first; an empty folder reports nothing.
        QSignalSpy painted(&fresh, &FF::FileDialogThumbView::SendFileList);
        fresh.viewport()->repaint();
        ASSERT_GE(painted.count(), 1);
        QStringList expected;
        for (int r = c.files - 1; r >= 0; --r) {
            const QModelIndex index = model.index(r, 0, fresh.rootIndex());
            if (fresh.visualRect(index).intersects(fresh.viewport()->rect()))
                expected.append(index.data(FF::NurvoFileSystemModel::FilePathRole).toString());
        }
        EXPECT_EQ(painted.last().at(0).toStringList(), expected);
    }
}

TEST_F(FileDialogThumbViewTest, PaintReportsTheVisibleFilesAfterScrolling)
{
    show(10, {400, 300});
    struct Case
    {
        int scroll;
        int firstRow, lastRow;
    };
    // Lines are 116 high: at 0 the lines 0 to 2 show, at the bottom (164) the lines 1 to 3.
    const Case cases[] = {{0, 0, 8}, {164, 3, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        view.verticalScrollBar()->setValue(c.scroll);
        QSignalSpy painted(&view, &FF::FileDialogThumbView::SendFileList);
        view.viewport()->repaint();
        ASSERT_GE(painted.count(), 1);
        QStringList expected;
        for (int r = c.lastRow; r >= c.firstRow; --r)
            expected.append(pathOf(r));
        EXPECT_EQ(painted.last().at(0).toStringList(), expected);
        EXPECT_EQ(view.indexAt(centreOf(c.firstRow)), row(c.firstRow));
    }
}

TEST_F(FileDialogThumbViewTest, RangeSelectionCoversTheRunOfCells)
{
    show(10, {400, 600});
    struct Case
    {
        int from, to;
        std::set<int> rows;
    };
    const Case cases[] = {
        {4, 7, {4, 5, 6, 7}}, // rest of one line and the start of the next
        {7, 4, {4, 5, 6, 7}},
        {1, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, // with whole lines between
        {5, 3, {3, 4, 5}}, // within one line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        view.clearSelection();
        view.setSelection(QRect(centreOf(c.from), centreOf(c.to)), QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(selectedRows(), c.rows);

        // The same by a click and a shift-click.
        view.clearSelection();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(c.from));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(c.to));
        EXPECT_EQ(selectedRows(), c.rows);
    }
}

TEST_F(FileDialogThumbViewTest, ClicksSelectOnlyEnabledFiles)
{
    show(9, {400, 600}, {QStringLiteral("z.png")});
    fileSystem.setNameFilters({QStringLiteral("*.png")});
    ASSERT_TRUE(waitFor([&] { return !(fileSystem.flags(row(0)) & Qt::ItemIsEnabled); }));
    ASSERT_EQ(row(9).data().toString(), QStringLiteral("z.png"));
    const QPoint gapBelow(centreOf(9).x(), 470);
    const QPoint emptyCell(centreOf(1).x(), centreOf(9).y());
    struct Case
    {
        const char* label;
        QPoint point;
        std::set<int> rows;
    };
    const Case cases[] = {
        {"enabled file, at its centre", centreOf(9), {9}},
        {"enabled file, off centre", centreOf(9) + QPoint(30, -40), {9}},
        {"disabled file", centreOf(4), {}},
        {"gap below the last line", gapBelow, {}},
        {"empty cell beside the last file", emptyCell, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        view.clearSelection();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, c.point);
        EXPECT_EQ(selectedRows(), c.rows);
        // The same as the one-pixel rectangle of a click.
        view.clearSelection();
        view.setSelection(QRect(c.point, QSize(1, 1)), QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(selectedRows(), c.rows);
    }
}

TEST_F(FileDialogThumbViewTest, KeysNeverMoveTheCurrentItem)
{
    show(10, {400, 600});
    view.setFocus();
    view.setCurrentIndex(row(4));
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End,
                              Qt::Key_PageDown, Qt::Key_X}) {
        SCOPED_TRACE(key);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.ignore();
        QApplication::sendEvent(&view, &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(view.currentIndex(), row(4));
    }
}

TEST_F(FileDialogThumbViewTest, DragsCarryTheDraggableFilesAsUris)
{
    show(0, {400, 600}, {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("nodrag.png")});
    NoDragProxy proxy;
    proxy.setSourceModel(&fileSystem);
    view.setModel(&proxy);
    view.setRootIndex(proxy.mapFromSource(fileSystem.index(dir.path())));
    ASSERT_EQ(proxy.rowCount(view.rootIndex()), 3);
    const QList<QUrl> urlA{QUrl::fromLocalFile(dir.path() + QStringLiteral("/a.png"))};
    const QList<QUrl> urlB{QUrl::fromLocalFile(dir.path() + QStringLiteral("/b.png"))};
    struct Case
    {
        std::vector<int> selected;
        std::optional<QList<QUrl>> dragged; // none: no drag starts
    };
    const Case cases[] = {
        {{0, 1}, urlA + urlB},
        {{0, 2}, urlA},
        {{2}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.size() * 10 + c.selected.back());
        view.clearSelection();
        for (int r : c.selected)
            view.selectionModel()->select(row(r), QItemSelectionModel::Select);
        std::optional<QList<QUrl>> dragged;
        QStringList formats;
        // The drag runs its own loop: look at it from there, then call it off.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* drag = view.findChild<QDrag*>();
            if (!drag || !drag->mimeData())
                return;
            formats = drag->mimeData()->formats();
            dragged = drag->mimeData()->urls();
            poll.stop();
            QDrag::cancel();
        });
        poll.start();
        QTimer::singleShot(5000, [] { QDrag::cancel(); });
        view.startDrag(Qt::CopyAction);
        QTest::qWait(20);
        poll.stop();
        EXPECT_EQ(dragged, c.dragged);
        if (c.dragged) {
            EXPECT_TRUE(formats.contains(QStringLiteral("text/uri-list")));
        }
        // Let the finished drag object go before the next case looks for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(FileDialogThumbViewInDialog, FollowsTheSizeHeaderAndHandsKeysToTheDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString sub = dir.path() + QStringLiteral("/sub");
    Nurvo::Test::writeFiles(sub, 3);
    FF::NurvoFileDialog dialog(nullptr);
    dialog.setViewMode(FF::NurvoFileDialog::Thumbnails);
    dialog.setDirectory(sub);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<FF::FileDialogThumbView*>(QStringLiteral("thumbView"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitFor([&] { return view->model()->rowCount(view->rootIndex()) == 3; }));
    const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
    EXPECT_EQ(view->rectForIndex(first).size(), QSize(116, 116));

    // The header reports later; the cells follow then.
    dialog.header()->SetValue(150);
    EXPECT_EQ(view->iconSize(), QSize(96, 96));
    ASSERT_TRUE(waitFor([&] { return view->iconSize() == QSize(150, 150); }));
    EXPECT_EQ(view->rectForIndex(first).size(), QSize(170, 170));

    // Keys the dialog handles are consumed by it: Backspace goes up, Escape hides the dialog.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_TRUE(waitFor([&] { return dialog.directory().absolutePath() == QDir(dir.path()).absolutePath(); }));
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
