/*
 * Checks a list model of places that is filled from URLs and draws its texts, icons and flags from
 * a file system model. The fixture joins the two models before each test and supplies an icon
 * provider whose icons the tests control. Some tests change the list through setUrls(), addUrls()
 * or a drop and compare the resulting order as short names; others read single rows through their
 * roles. Changes in the file system model have to reach the rows through its change signals,
 * without the places being set again.
 */
#include "fileformat/dialog/FileUrlModel.h"

#include "fileformat/dialog/NurvoFileSystemModel.h"

#include "PlaceFolders.h"

#include <gtest/gtest.h>

#include <QFileIconProvider>
#include <QMimeData>
#include <QPixmap>

#include <memory>

namespace FF = Nurvo::Document::FileFormat;
using Nurvo::Test::Places;

namespace {

// Folder icons of 16 pixels for "small"; with `none`, no icons at all.
class SmallIcons : public QFileIconProvider
{
public:
    // Covers the general icon types as well, so that with none set neither folders nor the
    // computer get an icon.
    QIcon icon(IconType type) const override { return none ? QIcon() : QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        if (none)
            return QIcon();
        // Only an entry with exactly this name gets the 16 pixel icon; the others keep what the
        // platform provides.
        if (info.fileName() == QLatin1String("small")) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::red);
            return QIcon(pixmap);
        }
        return QFileIconProvider::icon(info);
    }
    // Read at each request, so it has to be set before a model asks for its icons.
    bool none = false;
};

class FileUrlModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The provider is in place before any URL is added, so the rows are built with its icons.
        fileSystem.setIconProvider(&icons);
        urlModel.setFileSystemModel(&fileSystem);
    }

    Places places;
    // Declared before fileSystem, which gets its address, and so destroyed after it. In the same
    // way fileSystem outlives urlModel.
    SmallIcons icons;
    FF::NurvoFileSystemModel fileSystem;
    FF::FileUrlModel urlModel;
};

TEST_F(FileUrlModelTest, PlacesKeepOrderAndSkipWhatIsNoFolder)
{
    struct Case
    {
        const char* label;
        QStringList start;
        QStringList added;
        int row;
        // With false a place already in the list keeps its row and a second one is added: A, B
        // plus A at row 2 gives A, B, A.
        bool move;
        QStringList expected;
    };
    // Rows outside the list, 99 as well as -1, mean the end. Several new places stay together in
    // their own order: C, D at row 1 of A, B gives A, C, D, B.
    const Case cases[] = {
        {"duplicate keeps the first place", {}, {"A", "B", "A"}, 0, true, {"A", "B"}},
        {"files, other schemes and invalid URLs are left out",
         {},
         {"A", "F", "http://example.org/B", "invalid", "B"},
         0,
         true,
         {"A", "B"}},
        {"inserted in list order", {"A", "B"}, {"C", "D"}, 1, true, {"A", "C", "D", "B"}},
        {"row beyond the end appends", {"A", "B"}, {"C"}, 99, true, {"A", "B", "C"}},
        {"row -1 appends", {"A", "B"}, {"C"}, -1, true, {"A", "B", "C"}},
        {"without move a place is doubled", {"A", "B"}, {"A"}, 2, false, {"A", "B", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Replaces whatever the case before left in the model.
        urlModel.setUrls(places.urls(c.start));
        // With an empty start the added URLs go through setUrls() instead, and the case's row and
        // move are not used.
        if (c.start.isEmpty())
            urlModel.setUrls(places.urls(c.added));
        else
            urlModel.addUrls(places.urls(c.added), c.row, c.move);
        EXPECT_EQ(places.names(urlModel), c.expected);
        EXPECT_EQ(urlModel.rowCount(), c.expected.size());
    }
}

TEST_F(FileUrlModelTest, DropsMovePlaces)
{
    struct Case
    {
        QStringList start;
        QStringList dropped;
        int row;
        QStringList expected;
    };
    // The target row counts the moved place itself. A dropped at row 3 of A, B, C, D leaves row 0
    // first, so row 3 becomes row 2 and A lands before D. B dropped at row 1 of A, B, C ends at
    // row 0 by the same shift.
    const Case cases[] = {
        {{"A", "B", "C", "D"}, {"A"}, 3, {"B", "C", "A", "D"}},
        // Dropped at its own row, a place moves up by one.
        {{"A", "B", "C"}, {"B"}, 1, {"B", "A", "C"}},
        {{"A", "B"}, {"C"}, -1, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(QLatin1Char(',')).toStdString());
        urlModel.setUrls(places.urls(c.start));
        QMimeData data;
        data.setUrls(places.urls(c.dropped));
        // The invalid parent index stands for the top level of the list, with the row saying where
        // the drop falls.
        EXPECT_TRUE(urlModel.dropMimeData(&data, Qt::CopyAction, c.row, 0, QModelIndex()));
        EXPECT_EQ(places.names(urlModel), c.expected);
    }
    QMimeData text;
    text.setText(places.path(QStringLiteral("C")));
    // A folder path given as plain text is no URL list, so the drop is refused.
    EXPECT_FALSE(urlModel.dropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
}

TEST_F(FileUrlModelTest, RowsShowTheFolderOrTheComputer)
{
    // Asked from the file system model rather than written out, since the computer's name differs
    // between platforms.
    const QString rootName = fileSystem.RootNodeData(Qt::DisplayRole).toString();
    // Selects the checks at the end of the loop: Missing expects a null icon and a disabled row,
    // Computer also compares the icon with the root's.
    enum Shown { Folder, Computer, Missing };
    struct Case
    {
        QUrl url;
        bool fullPath;
        QString text;
        QString toolTip;
        Shown shown;
    };
    const QString pathA = places.path(QStringLiteral("A"));
    // The display path may differ from the path itself. If it were empty, the full path case below
    // would compare against nothing, hence the assertion after it.
    const QString displayA = fileSystem.index(pathA).data(FF::NurvoFileSystemModel::DisplayPathRole).toString();
    ASSERT_FALSE(displayA.isEmpty());
    const QString gone = places.path(QStringLiteral("gone"));
    // The tool tip holds the path only where the text is the short name; with the full path as
    // text it is empty, and so it is for the computer.
    const Case cases[] = {
        {places.url(QStringLiteral("A")), false, QStringLiteral("A"), fileSystem.index(pathA).data(FF::NurvoFileSystemModel::FilePathRole).toString(), Folder},
        {places.url(QStringLiteral("A")), true, displayA, QString(), Folder},
        {QUrl::fromLocalFile(QStringLiteral("/")), false, rootName, QString(), Computer},
        {QUrl(QStringLiteral("file:")), false, rootName, QString(), Computer},
        // A folder the model cannot find stays, under its own name and disabled: taken for
        // the computer, every missing place would show as one more "/".
        {places.url(QStringLiteral("gone")), false, QStringLiteral("gone"), gone, Missing},
        {places.url(QStringLiteral("gone")), true, gone, QString(), Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString() + (c.fullPath ? " full" : ""));
        FF::FileUrlModel model;
        // Set before setUrls(), so the rows are already built with the wanted form of the name.
        model.showFullPath = c.fullPath;
        model.setFileSystemModel(&fileSystem);
        model.setUrls({c.url});
        ASSERT_EQ(model.rowCount(), 1);
        const QModelIndex row = model.index(0, 0);
        EXPECT_EQ(row.data().toString(), c.text);
        EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), c.toolTip);
        // The URL comes back as it was given: "/" and "file:" both show the computer but keep
        // their own URLs.
        EXPECT_EQ(row.data(FF::FileUrlModel::UrlRole).toUrl(), c.url);
        const QIcon icon = qvariant_cast<QIcon>(row.data(Qt::DecorationRole));
        EXPECT_EQ(icon.isNull(), c.shown == Missing);
        if (c.shown == Computer) {
            const QIcon rootIcon = qvariant_cast<QIcon>(fileSystem.RootNodeData(Qt::DecorationRole));
            // QIcon has no comparison operator, so both icons are drawn at 24 pixels and the
            // images compared.
            EXPECT_EQ(icon.pixmap(24).toImage(), rootIcon.pixmap(24).toImage());
        }
        EXPECT_EQ(bool(model.flags(row) & Qt::ItemIsEnabled), c.shown != Missing);
        EXPECT_FALSE(model.flags(row) & Qt::ItemIsEditable);
        // Drops must fall between places to set a row, never onto a place.
        EXPECT_FALSE(model.flags(row) & Qt::ItemIsDropEnabled);
    }
}

TEST_F(FileUrlModelTest, MissingPlacesDoNotMultiplyTheComputerAndComeBackWhenTheyAppear)
{
    // The dialog's default places (documents, pictures, desktop) need not exist: the computer
    // showed once for each of them.
    const QString rootName = fileSystem.RootNodeData(Qt::DisplayRole).toString();
    // Three folders that do not exist, one that does and the computer: only the last row may show
    // the root name.
    urlModel.setUrls(places.urls({"docs", "pictures", "desktop", "A", "file:"}));
    QStringList shown;
    for (int row = 0; row < urlModel.rowCount(); ++row)
        shown << urlModel.index(row, 0).data().toString();
    EXPECT_EQ(shown, (QStringList{"docs", "pictures", "desktop", "A", rootName}));
    EXPECT_EQ(places.names(urlModel), (QStringList{"docs", "pictures", "desktop", "A", "file:"}));

    // The folder made later shows as a place of its own once the model has seen it.
    ASSERT_TRUE(QDir(places.dir.path()).mkdir(QStringLiteral("pictures")));
    // Sorting changes the layout of the file system model, and that report is what refreshes the
    // places; urlModel itself is not called.
    fileSystem.sort(0, Qt::DescendingOrder);
    const QModelIndex pictures = urlModel.index(1, 0);
    EXPECT_EQ(pictures.data().toString(), QStringLiteral("pictures"));
    EXPECT_FALSE(qvariant_cast<QIcon>(pictures.data(Qt::DecorationRole)).isNull());
    EXPECT_TRUE(urlModel.flags(pictures) & Qt::ItemIsEnabled);
    // Row 0 is docs, which still does not exist and so stays disabled while pictures has come
    // back.
    EXPECT_FALSE(urlModel.flags(urlModel.index(0, 0)) & Qt::ItemIsEnabled);
}

TEST_F(FileUrlModelTest, IconsAreAtLeast32PixelsWideAndANullIconDisablesTheRow)
{
    const QIcon small = qvariant_cast<QIcon>(fileSystem.index(places.path(QStringLiteral("small"))).data(Qt::DecorationRole));
    // actualSize() does not scale a pixmap up, so a 16 pixel icon answers 16 when asked for 32.
    // Without this the check for 32 below would prove nothing.
    ASSERT_EQ(small.actualSize(QSize(32, 32)).width(), 16);
    urlModel.setUrls(places.urls({"small", "A"}));
    ASSERT_EQ(urlModel.rowCount(), 2);
    const QIcon widened = qvariant_cast<QIcon>(urlModel.index(0, 0).data(Qt::DecorationRole));
    EXPECT_EQ(widened.actualSize(QSize(32, 32)).width(), 32);
    EXPECT_TRUE(urlModel.flags(urlModel.index(0, 0)) & Qt::ItemIsEnabled);
    EXPECT_TRUE(urlModel.flags(urlModel.index(1, 0)) & Qt::ItemIsEnabled);

    // Without any icon the places are shown disabled.
    SmallIcons noIcons;
    noIcons.none = true;
    // Declared after its icon provider and before the places that use it, so that it is destroyed
    // between the two.
    FF::NurvoFileSystemModel blank;
    blank.setIconProvider(&noIcons);
    FF::FileUrlModel blankPlaces;
    blankPlaces.setFileSystemModel(&blank);
    // One folder and the computer, because their icons can come from different overloads of the
    // provider.
    blankPlaces.setUrls(places.urls({"A", "file:"}));
    ASSERT_EQ(blankPlaces.rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(blankPlaces.flags(blankPlaces.index(row, 0)) & Qt::ItemIsEnabled) << row;
}

TEST_F(FileUrlModelTest, DraggedPlacesCarryTheirUrls)
{
    urlModel.setUrls(places.urls({"A", "B", "C"}));
    EXPECT_EQ(urlModel.mimeTypes(), QStringList{QStringLiteral("text/uri-list")});
    // mimeData() hands a new object to the caller, which the unique_ptr frees. Row 2 is passed
    // before row 0 to show that the URLs follow the order of the indexes: C, then A.
    std::unique_ptr<QMimeData> data(urlModel.mimeData({urlModel.index(2, 0), urlModel.index(0, 0)}));
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(data->urls(), places.urls({"C", "A"}));
}

TEST_F(FileUrlModelTest, RowsFollowTheFileSystemModel)
{
    urlModel.setUrls(places.urls({"A", "B"}));
    // A place changed behind the model's back is shown afresh on the next change report.
    urlModel.setData(urlModel.index(1, 0), QStringLiteral("stale"), Qt::EditRole);
    // The wrong text written into row 1 can only go away if this signal makes the row read its
    // folder again.
    emit fileSystem.layoutChanged();
    EXPECT_EQ(urlModel.index(1, 0).data().toString(), QStringLiteral("B"));
    urlModel.setData(urlModel.index(0, 0), QStringLiteral("stale"), Qt::EditRole);
    const QModelIndex folderA = fileSystem.index(places.path(QStringLiteral("A")));
    // The narrower report, for folder A alone, has to refresh its place in row 0 too.
    emit fileSystem.dataChanged(folderA, folderA);
    EXPECT_EQ(urlModel.index(0, 0).data().toString(), QStringLiteral("A"));
}

} // namespace
