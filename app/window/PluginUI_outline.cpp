// The selection-outline commands of the main window: the current selection to a ".palvo" file
// and back, stretched to the document's size when the file was made for another image.
#include "app/window/PluginUI.h"

#include "app/window/OutlineFile.h"
#include "datastorage/resample/ScaleData.h"
#include "document/model/DocumentData.h"
#include "document/model/Selection.h"
#include "services/app/AppVars.h"
#include "services/app/Locations.h"
#include "services/app/NurvoApplication.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopedValueRollback>

using namespace Nurvo;
using DataStorage::DataChannel;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

const char kStrokeFilePath[] = "strokeFilePath";

QString storedStrokePath()
{
    NurvoApplication* app = nurvoApp();
    return app ? app->settings.value(QLatin1String(kStrokeFilePath)).toString() : QString();
}

void storeStrokePath(const QString& path)
{
    if (NurvoApplication* app = nurvoApp())
        app->settings.setValue(QLatin1String(kStrokeFilePath), path);
}

// Where both dialogs start: the last chosen file's folder (also when the file has gone since),
// else the user's own data folder, made on the spot.
QString strokeStartFolder()
{
    const QString path = storedStrokePath();
    if (path.isEmpty())
        return Locations::userAppDataFolder();
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir() ? path : info.canonicalPath();
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// The document's name with its last suffix replaced by ".palvo"; a name without a suffix
// proposes no base name.
QString proposedStrokeFile(const QString& documentName)
{
    const int dot = documentName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? QString() : documentName.left(dot);
    return strokeStartFolder() + QLatin1Char('/') + base + QStringLiteral(".palvo");
}

QString boxTitle() { return AppVars::companyName() + QLatin1Char(' ') + AppVars::applicationName(); }

// The outline file chosen in the save or open dialog, remembered for the next time; empty when
// the dialog was cancelled.
QString chooseStrokeFile(QWidget* parent, bool save, const QString& caption, const QString& documentName)
{
    const QString start = proposedStrokeFile(documentName);
    const QString filter = QCoreApplication::translate("PluginUI", "Selection") + QStringLiteral(" (*.palvo)");
    const QString path = save ? QFileDialog::getSaveFileName(parent, caption, start, filter)
                              : QFileDialog::getOpenFileName(parent, caption, start, filter);
    if (!path.isEmpty())
        storeStrokePath(path);
    return path;
}

enum class Coverage { Ok, None, NotU8 };

// The active selection over the document's rectangle; outline files hold 8-bit coverage only.
Coverage outlineCoverage(const Document::WorkSpace& workSpace, DataChannel& coverage)
{
    const DataChannel* raster = documentCoverage(workSpace, coverage);
    if (!raster)
        return Coverage::None;
    return raster->type() == DataStorage::TypeU8 ? Coverage::Ok : Coverage::NotU8;
}

// One outline command at a time: a dialog's event loop could start the other one.
bool outlineCommandBusy = false;

} // namespace

void PluginUI::my_btnStrokeSave_clicked()
{
    if (outlineCommandBusy)
        return;
    const QScopedValueRollback<bool> guard(outlineCommandBusy, true);
    if (!workSpace.Document())
        return;
    checkAndWaitTransaction(false);

    DataChannel coverage;
    switch (outlineCoverage(workSpace, coverage)) {
    case Coverage::Ok:
        break;
    case Coverage::None:
        QMessageBox::information(this, boxTitle(), tr("No selection for save."), QMessageBox::Ok);
        return;
    case Coverage::NotU8:
        QMessageBox::information(this, boxTitle(), tr("Invalid type of map data."), QMessageBox::Ok);
        return;
    }
    const QString path = chooseStrokeFile(this, true, btnStrokeSave->toolTip(), workSpace.DocumentName());
    if (path.isEmpty())
        return;
    if (!OutlineFile::write(coverage, path))
        QMessageBox::critical(this, boxTitle(), tr("Write error of file:\n %1").arg(path), QMessageBox::Ok);
}

void PluginUI::my_btnStrokeLoad_clicked()
{
    if (outlineCommandBusy)
        return;
    const QScopedValueRollback<bool> guard(outlineCommandBusy, true);
    if (!workSpace.Document())
        return;
    checkAndWaitTransaction(false);

    const QString path = chooseStrokeFile(this, false, btnStrokeLoad->toolTip(), workSpace.DocumentName());
    if (path.isEmpty())
        return;

    DataChannel loaded;
    switch (OutlineFile::read(path, loaded)) {
    case OutlineFile::ReadResult::Ok:
        break;
    case OutlineFile::ReadResult::ReadError:
        QMessageBox::critical(this, boxTitle(), tr("Read error of file:\n %1").arg(path), QMessageBox::Ok);
        return;
    case OutlineFile::ReadResult::NotGray:
        QMessageBox::critical(this, boxTitle(), tr("The file is not a gray image:\n %1").arg(path),
                              QMessageBox::Ok);
        return;
    }
    // The dialog's event loop may have let the document go.
    if (!workSpace.Document())
        return;

    const SizeT<int> size = workSpace.Document()->GetSize();
    DataChannel coverage = loaded;
    if (loaded.size() != size) {
        coverage = DataChannel(size, DataStorage::TypeU8);
        DataStorage::scaleData<DataStorage::Bilinear>(&coverage, &loaded, RectT<int>(size), RectT<int>(loaded.size()));
    }

    workSpace.BeginTransaction(QStringLiteral("Load Selection"), QString(), 6);
    Document::Selection* selection = nullptr;
    if (DataChannel* raster = workSpace.CreateSelectionRaster(selection, true, false)) {
        // The loaded outline covers the whole document from its top left corner, whatever
        // place and size the selection had.
        if (raster->size() != size)
            raster->resize(size, false);
        if (selection->Offset() != PointT<int>(0, 0))
            selection->SetOffset(PointT<int>(0, 0));
        raster->copy(coverage, RectT<int>(size), PointT<int>(0, 0));
        selection->SetDirtyOpacityBounds();
        workSpace.InvalidateSelection(selection->Id(), true);
    }
    workSpace.SG_SelectionPyramid(Document::SGValidateFull);
    workSpace.Commit();
}
