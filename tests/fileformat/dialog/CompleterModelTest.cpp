#include "fileformat/dialog/CompleterModel.h"
#include "fileformat/dialog/NurvoCompleter.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include "DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QDir>
#include <QTemporaryDir>

namespace FF = Nurvo::Document::FileFormat;
using Model = FF::NurvoFileSystemModel;
using Nurvo::Test::waitFor;

namespace {

// What a completer set up as the dialog sets it offers for `typed`, as the texts that would
// replace it. A fresh completer each time: the list model sends no change notifications, so a
// completer caches what it read before.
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

TEST(CompleterModelTest, Helpers)
{
    EXPECT_EQ(FF::CleanPath(QStringLiteral("/a/../b/./c")), QStringLiteral("/a/../b/./c"));
    EXPECT_EQ(FF::qt_translate("QFileDialog", "New Folder", nullptr), QStringLiteral("New Folder"));
}

} // namespace
