#include "FileDialogTestSupport.h"

#include "DialogTestSupport.h"
#include "fileformat/dialog/NurvoFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QListView>
#include <QTest>
#include <QTranslator>

// Resource initialisers must be called outside any namespace.
static void initCatalogueResources()
{
    Q_INIT_RESOURCE(NurvoTranslations);
}

namespace Nurvo::Test {

bool showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

FolderTree::FolderTree() : root(QDir(dir.path()).canonicalPath()) {}

QString FolderTree::folder(const QString& relative) const
{
    const QString p = path(relative);
    QDir().mkpath(p);
    return p;
}

QString FolderTree::path(const QString& relative) const
{
    return root + QLatin1Char('/') + relative;
}

int viewRows(const Document::FileFormat::NurvoFileDialog& dialog)
{
    const auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    return list->model()->rowCount(list->rootIndex());
}

bool showFolder(Document::FileFormat::NurvoFileDialog& dialog, const QString& path, int rows)
{
    dialog.setDirectory(path);
    return waitFor([&] { return viewRows(dialog) == rows; });
}

bool installEnglishCatalogue()
{
    static bool installed = [] {
        initCatalogueResources();
        auto* translator = new QTranslator(QCoreApplication::instance());
        return translator->load(QStringLiteral(":/translate/Translations/nurvolib_en.qm"))
            && QCoreApplication::installTranslator(translator);
    }();
    return installed;
}

} // namespace Nurvo::Test
