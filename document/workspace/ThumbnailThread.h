#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentEnums.h"
#include "document/workspace/WorkJobContext.h"

#include <QImage>
#include <QPointer>

#include <mutex>
#include <vector>

namespace Nurvo::Document {

class DocumentData;
class Scriptable;

namespace Detail {

// Opening this namespace hides Nurvo::Detail from the document's headers included later: bring
// the geometry types in, as the scene graph does.
using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::SizeT;
using ::Nurvo::Detail::tRegion;

// Scales thumbnails of layers, masks, selections and the document composite on a low-priority
// worker. The GUI thread hands over planes that share tiles with the document (copy on write),
// so the document may change meanwhile. Results come back one at a time through the context's
// blocking signal: the receiver's slot gets (0, job) and passes the job to StoreResult, which
// stores the image on its object when that still lives.
//
// The owner starts the worker with
//   InitJobContext(receiver, SLOT(slot(int, const void*)), false, QThread::LowPriority)
// and enables it (SetEnableJobContext(true)) once it has added jobs.
class ThumbnailThread : public WorkJobContext
{
public:
    // One thumbnail to make. Snapshot and object are guarded: null once destroyed, so a job of
    // a discarded snapshot or object is skipped. Both are cleared once the job is finished.
    struct sJob
    {
        int type = ThumbnailLayer; // eThumbnailType
        QPointer<const DocumentData> document;
        // The Layer (the root group for the composite) or the Selection.
        QPointer<const Scriptable> object;
        DataStorage::PixelPlane plane;
        QImage image;
    };

    ThumbnailThread();
    // Stops the worker, then deletes the jobs.
    ~ThumbnailThread() override;

    // GUI thread: queues a job (through FillJobData). A waiting job of the same living snapshot,
    // type and object only takes the new plane, so the newer pixels win and nothing is scaled
    // twice. Nothing happens before InitJobContext.
    void AddJob(eThumbnailType type, const DocumentData* document, const Scriptable* object,
                const DataStorage::PixelPlane& plane);

    // GUI thread, from the slot receiving SignalToGUI(0, job): stores the job's image on its
    // object, tagged "%p:%p:%x" with the job's snapshot or, when that is gone, with `current`
    // if `current` still holds this very object. True with the thumbnail's type and object id
    // (0 for the composite) when it was stored: the caller then announces it. False (nothing
    // stored) when the object is gone or belongs to no living snapshot.
    static bool StoreResult(const void* job, const DocumentData* current, int& type, unsigned int& id);

    // The size of the image made when a plane cannot be shown, and its fills: transparent white
    // for a layer image, opaque black for a mask or selection.
    static constexpr int FallbackSize = 256;
    static QImage FallbackImage(int type);

protected:
    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    static bool isAlive(const sJob& job) { return !job.document.isNull() && !job.object.isNull(); }

    // Guards the list, the index and the jobs' pointers against the worker's EvalJob, which
    // runs without the context's mutex. Jobs are held by pointer so that appending never moves
    // the one being evaluated.
    mutable std::mutex m_jobsMutex;
    std::vector<sJob*> m_jobs;
    int m_current = -1; // the job being worked on, -1 when none
};

} // namespace Detail
} // namespace Nurvo::Document
