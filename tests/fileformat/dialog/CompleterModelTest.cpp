#include "fileformat/dialog/CompleterModel.h"
#include "fileformat/dialog/NurvoCompleter.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include "DialogTestSupport.h"
#include "common/MessageCapture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace FF = Nurvo::Document::FileFormat;
using Model = FF::NurvoFileSystemModel;
using Nurvo::Test::waitFor;

namespace {

// What a fresh completer set up as the dialog sets it offers for `typed`, as the texts that
// would replace it.
QStringList offered(FF::CompleterModel& list, const QString& typed)
{
    FF::NurvoCompleter completer(&list, nullptr);
    completer.setCompletionRole(Model::RelativePathRole);
    completer.setCompletionPrefix(typed);
    QStringList texts;
    QAbstractItemModel* completions = completer.completionModel();
    for (int row = 0; row < completions->rowCount(); ++row)
        texts << completer.pathFromIndex(completions->index(row, 0));
    texts.sort();
    return texts;
}

TEST(CompleterModelTest, OffersTheShownFolderOnceItsListingArrives)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("first"));
    QDir(dir.path()).mkdir(QStringLiteral("blue folder"));
    QDir(dir.path()).mkdir(QStringLiteral("second"));
    for (const char* name : {"beach.jpg", "boat.png", "apple.txt", "Bee.txt"})
        Nurvo::Test::writeFile(dir.path() + QLatin1Char('/') + QLatin1String(name), 1);
    QDir(dir.path()).mkdir(QStringLiteral("second/bottom"));

    QTemporaryDir elsewhere;
    Model model;
    model.setRootPath(elsewhere.path());
    FF::CompleterModel list(nullptr, &model);

    model.setRootPath(dir.path());
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(offered(list, QStringLiteral("b")).isEmpty()); // the listing has not arrived

    ASSERT_TRUE(waitFor([&] { return list.rowCount() == 7; }));
    struct Case
    {
        const char* typed;
        QStringList expected;
    };
    const Case cases[] = {
        {"b", {"beach.jpg", "blue folder", "boat.png"}},
        {"bo", {"boat.png"}},
        {"blue f", {"blue folder"}}, // one piece: blanks do not split the text
        {"x", {}},
        {"second/b", {}}, // only the shown folder's own entries
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(offered(list, QString::fromUtf8(c.typed)), c.expected);
    }
    FF::NurvoCompleter completer(&list, nullptr);
    EXPECT_EQ(completer.splitPath(QStringLiteral("a/b c")), QStringList{"a/b c"});
    EXPECT_TRUE(completer.pathFromIndex(QModelIndex()).isEmpty());
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_FALSE(list.parent(list.index(0, 0)).isValid());

    // The current path again changes nothing; another one follows the model.
    emit model.rootPathChanged(dir.path());
    EXPECT_EQ(list.rowCount(), 7);
    model.setRootPath(dir.path() + QStringLiteral("/second"));
    ASSERT_TRUE(waitFor([&] { return list.rowCount() == 1; }));
    EXPECT_EQ(offered(list, QStringLiteral("b")), QStringList{"bottom"});
}

TEST(CompleterModelTest, ViewsAndCompletersLearnOfEveryChangeOfTheRows)
{
    QTemporaryDir dir;
    for (const char* name : {"beach.jpg", "boat.png", "apple.txt", "bee.txt"})
        Nurvo::Test::writeFile(dir.path() + QLatin1Char('/') + QLatin1String(name), 1);
    QTemporaryDir elsewhere;
    Model model;
    model.setRootPath(elsewhere.path());
    FF::CompleterModel list(nullptr, &model);

    Nurvo::Test::MessageCapture findings(&Nurvo::Test::IsModelTesterFinding);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    // Made before the listing arrives and kept: it caches what it read, and reads again only
    // when told of a change.
    FF::NurvoCompleter completer(&list, nullptr);
    completer.setCompletionRole(Model::RelativePathRole);
    completer.setCompletionPrefix(QStringLiteral("b"));
    EXPECT_EQ(completer.completionCount(), 0);

    model.setRootPath(dir.path());
    EXPECT_EQ(reset.count(), 1);
    ASSERT_TRUE(waitFor([&] { return list.rowCount() == 4; }));
    EXPECT_EQ(completer.completionCount(), 3);

    // A file removed on disk leaves the list with a removal of its row.
    ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/bee.txt")));
    ASSERT_TRUE(waitFor([&] { return list.rowCount() == 3; }));
    EXPECT_GE(removed.count(), 1);
    EXPECT_EQ(completer.completionCount(), 2);

    // A new order of the folder's rows: the list is read again, in that order.
    const int resets = reset.count();
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(reset.count(), resets + 1);
    const QModelIndex shown = model.index(dir.path());
    for (int row = 0; row < list.rowCount(); ++row)
        EXPECT_EQ(list.index(row, 0).data(), model.index(row, 0, shown).data()) << row;

    // Another folder is a new list.
    model.setRootPath(elsewhere.path());
    EXPECT_EQ(reset.count(), resets + 2);
    ASSERT_TRUE(waitFor([&] { return list.rowCount() == 0; }));
    EXPECT_EQ(completer.completionCount(), 0);

    EXPECT_EQ(findings.Messages(), QStringList());
}

TEST(CompleterModelTest, Helpers)
{
    EXPECT_EQ(FF::CleanPath(QStringLiteral("/a/../b/./c")), QStringLiteral("/a/../b/./c"));
    EXPECT_EQ(FF::qt_translate("QFileDialog", "New Folder", nullptr), QStringLiteral("New Folder"));
}

} // namespace
