#include "document/workspace/ThumbnailThread.h"

#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/LayerGroup.h"
#include "document/model/Selection.h"

#include <QThread>

#include <memory>

namespace Nurvo::Document::Detail {

ThumbnailThread::ThumbnailThread() = default;

ThumbnailThread::~ThumbnailThread()
{
    // The worker calls this object's virtual operations and uses the jobs: it goes first.
    StopJobContext();
    for (sJob* job : m_jobs)
        delete job;
}

void ThumbnailThread::AddJob(eThumbnailType type, const DocumentData* document, const Scriptable* object,
                             const DataStorage::PixelPlane& plane)
{
    sJob job;
    job.type = type;
    job.document = document;
    job.object = object;
    job.plane = plane;
    FillJobData(&job);
}

QImage ThumbnailThread::FallbackImage(int type)
{
    QImage image(FallbackSize, FallbackSize, QImage::Format_ARGB32);
    image.fill(type == ThumbnailLayer ? 0x00ffffffu : 0xff000000u);
    return image;
}

void ThumbnailThread::DoFillJobData(const void* data)
{
    const sJob& in = *static_cast<const sJob*>(data);
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    if (isAlive(in)) {
        for (int i = 0; i < int(m_jobs.size()); ++i) {
            sJob* job = m_jobs[std::size_t(i)];
            // The job being evaluated is read by the worker: a newer plane becomes a new job.
            if (i == m_current || !isAlive(*job))
                continue;
            if (job->type == in.type && job->document == in.document && job->object == in.object) {
                job->plane = in.plane;
                return;
            }
        }
    }
    auto copy = std::make_unique<sJob>();
    copy->type = in.type;
    copy->document = in.document;
    copy->object = in.object;
    copy->plane = in.plane;
    m_jobs.push_back(copy.release());
}

bool ThumbnailThread::PrepareJobData()
{
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    m_current = -1;
    // The newest request first: the one the user most likely looks at.
    for (int i = int(m_jobs.size()) - 1; i >= 0; --i) {
        if (isAlive(*m_jobs[std::size_t(i)])) {
            m_current = i;
            break;
        }
    }
    // Everything after the chosen job has finished or lost its snapshot or object.
    const std::size_t keep = std::size_t(m_current + 1);
    for (std::size_t i = keep; i < m_jobs.size(); ++i)
        delete m_jobs[i];
    m_jobs.resize(keep);
    return m_current >= 0;
}

void ThumbnailThread::EvalJob()
{
    sJob* job = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        if (m_current < 0 || m_current >= int(m_jobs.size()))
            return;
        job = m_jobs[std::size_t(m_current)];
    }
    // Only this thread writes the plane and image of the current job, and only this thread
    // deletes jobs, so the pointer stays valid without the lock.
    job->image = QImage();
    bool made = false;
    if (job->plane.width() > 0 && job->plane.height() > 0)
        made = DataStorage::ThumbnailToQImage(job->image, job->plane, FallbackSize) && !job->image.isNull();
    if (!made)
        job->image = FallbackImage(job->type);

    SendSignalToGUI(0, job);

    std::size_t waiting = 0;
    {
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        job->document.clear();
        job->object.clear();
        job->image = QImage();
        waiting = m_jobs.size();
        m_current = -1;
    }
    // Thumbnails must not take the processor away from the display while more are queued.
    if (waiting >= 2)
        QThread::msleep(100);
}

bool ThumbnailThread::StoreResult(const void* data, const DocumentData* current, int& type, unsigned int& id)
{
    if (!data)
        return false;
    const sJob& job = *static_cast<const sJob*>(data);
    const Scriptable* object = job.object.data();
    if (!object)
        return false;
    const DocumentData* document = job.document.data();

    if (job.type > ThumbnailMask) {
        const auto* selection = qobject_cast<const Selection*>(object);
        if (!selection)
            return false;
        if (!document) {
            if (!current || current->GetSelection(selection->Id(), false).get() != selection)
                return false;
            document = current;
        }
        selection->UpdateThumbnail(job.image, genThumbnailTag(document, selection));
        type = job.type;
        id = selection->Id();
        return true;
    }

    const auto* layer = qobject_cast<const Layer*>(object);
    if (!layer)
        return false;
    if (!document) {
        if (!current)
            return false;
        const Layer* held = layer->Id() == 0 ? static_cast<const Layer*>(current->RootGroup().get())
                                             : current->GetLayer(layer->Id()).get();
        if (held != layer)
            return false;
        document = current;
    }
    layer->UpdateThumbnail(job.image, job.type == ThumbnailMask, genThumbnailTag(document, layer));
    type = job.type;
    id = layer->Id();
    return true;
}

} // namespace Nurvo::Document::Detail
