// The dialog's side of the upload encoding: the image and its format, the preview, and the
// encoding thread's start and end.
#include "PublishDialog.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "document/model/MetaData.h"
#include "SaveThread.h"
#include "UploadImage.h"
#include "UploadSizing.h"
#include "publish/ui_publishui.h"
#include "style/themes/StyleManager.h"

#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

namespace Nurvo::Publish {

void PublishDialog::SetDataSource(Document::shared_ptr<Document::MetaData> meta, const DataStorage::DataPyramid& pyramid)
{
    sourcePyramid = &pyramid;
    metaData = meta;
    if (const std::optional<QString> name = UploadBaseName(OriginalFileName(metaData)))
        baseName = *name;
    imageFormat = UploadImageFormat(pyramid);
}

void PublishDialog::StartSaving()
{
    ui->progressBar->setRange(0, 10000);
    ui->progressBar->setValue(0);
    if (!sourcePyramid)
        return;
    const int side = int(Style::StyleManager::StyleScale() * 200.0);
    ui->pixmapLabel->setPixmap(QPixmap::fromImage(UploadPreview(*sourcePyramid, side)));

    // The previous encoding writes into imageData too: it ends before the next one starts.
    saveThread.reset();
    saveThread.reset(new SaveThread(imageData, imageFormat, *sourcePyramid, metaData, sizeLimit, byteLimit));
    saveThread->start(QThread::InheritPriority);
}

bool PublishDialog::WaitSaving()
{
    if (!saveThread)
        return false;
    SaveThread* thread = saveThread.get();
    if (!thread->isFinished()) {
        QEventLoop loop;
        connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [this, thread] { ui->progressBar->setValue(thread->progress.progressBarDone()); });
        ticker.start(100);
        // The thread may have ended before the connection was made.
        if (!thread->isFinished())
            loop.exec();
    }
    thread->wait();
    ui->progressBar->setValue(thread->progress.progressBarDone());
    return thread->Succeeded();
}

} // namespace Nurvo::Publish
