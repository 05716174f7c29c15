/*
 * Does the main window's file loading and saving as the work() steps of two threads. A load
 * decodes the file into a plane, wraps it in a document, attaches the metadata and then builds the
 * Lab copy; one smoothing stream is handed to both the decoder and the Lab step. A failing stage
 * ends the load with false, and the outcome is left in public fields for the owner to read.
 */
#include "app/window/FileThreads.h"

#include "app/engine/DataUtils.h"
#include "app/engine/SmoothingStream.h"
#include "app/engine/SourcePreparation.h"
#include "base/SharedPtr.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/workspace/WorkSpaceCommands.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/core/FileSaveOptionsBase.h"

#include <QImage>

using namespace Nurvo;
using Nurvo::DataStorage::PixelPlane;
using Nurvo::DataStorage::ProgressData;

namespace {

bool canceled(const ProgressData* progress) { return progress && progress->isCanceled(); }

void setComplexity(ProgressData* progress, double fraction)
{
    if (progress)
        progress->setComplexity(fraction);
}

bool holdsSomething(const Document::shared_ptr<Document::MetaData>& meta)
{
    // Looks only at the root's direct values and subsections: a null record or root counts as
    // empty, a subsection without contents still counts as something.
    const Document::shared_ptr<Document::MetaDataSection>& root = meta ? meta->Root() : Document::nullHolder<Document::MetaDataSection>();
    return root && (!root->Values().empty() || !root->Subsections().empty());
}

} // namespace

void FileLoadThread::work()
{
    // Cleared first because the fields outlive a run, and a cancel during the Lab step relies on
    // errorText still being empty.
    errorText.clear();
    warningText.clear();
    const DataStorage::ProgressDataIsolation isolation(progress);
    result = load();
}

bool FileLoadThread::load()
{
    // Reading the file is the first fifth of the bar, the Lab copy the rest.
    setComplexity(progress, 0.2);
    SharedPtr<PixelPlane> plane(new PixelPlane);
    plane.exclusiveData();
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    QImage thumbnail;

    // The Lab copy's smoothing starts on the rows the decoder has delivered.
    SmoothingStream smoothing(smoothingThreads());
    const bool loaded = formatManager->LoadPlane(fileName, *plane, meta, &thumbnail, progress, &smoothing);
    // A cancel ends the load here even when the decoder returned a complete plane.
    if (!loaded || canceled(progress)) {
        errorText = formatManager->LastError();
        return false;
    }
    warningText = formatManager->LastWarning();

    Document::UserCommands::CreateDocument(snapshots, Document::LayerTypeRaster, plane, thumbnail, -1);
    Document::SnapshotInfo* current = currentSnapshot();
    if (!current || !current->document) {
        errorText = tr("Unable to create document");
        return false;
    }
    // An empty record keeps the defaults document creation gave (its resolution, above all).
    if (holdsSomething(meta))
        current->document.ExclusiveData()->SetMetaData(meta);

    setComplexity(progress, 0.8);
    const bool labMade = dataProvider->makeSrcLab(*plane, progress, &smoothing);
    // Tested before labMade so that a cancelled Lab copy returns without an error text.
    if (canceled(progress))
        return false;
    if (!labMade) {
        errorText = tr("Unable to make Lab data");
        return false;
    }
    return true;
}

Document::SnapshotInfo* FileLoadThread::currentSnapshot()
{
    const int count = int(snapshots.list.size());
    if (count == 0)
        return nullptr;
    // An index outside the list falls back to the last snapshot: with three entries, -1 or 3 gives
    // 2.
    const int index = snapshots.current < 0 || snapshots.current >= count ? count - 1 : snapshots.current;
    return &snapshots.list[size_t(index)];
}

FileSaveThread::FileSaveThread(QObject* parent) : HandOverThread(parent) {}

FileSaveThread::~FileSaveThread() = default;

void FileSaveThread::work()
{
    result = formatManager->Save(saveOptions, progress);
}
