#pragma once

#include "app/engine/HandOverThread.h"
#include "cmm/transform/cProcessing.h"
#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"

#include <QColor>
#include <QString>
#include <QThread>

#include <cstdint>
#include <functional>

namespace Nurvo {

class DataUtils;

// The user's settings of one covering, filled from the main window's controls before each run.
struct s_palvorineOpt
{
    bool colorMode = false;            // a plain colour instead of the texture
    QColor coverColor = Qt::white;
    float brightness = 1.0f;           // 0.1 to 2
    float deepness = 1.5f;             // 0 to 10: how strongly the source's shade carries over
    float scale = 1.0f;                // 0.1 to 2
    std::int32_t angle = 0;            // degrees, -180 to 180
    bool monoColor = false;            // tone the texture toward monoColorValue
    QColor monoColorValue = Qt::white;
    float lightX = 0.0f;               // light pad position; with lightZ a unit vector after
    float lightY = 0.0f;               // initParamData
    float lightZ = 1.0f;
    float warping = 1.0f;              // 0 to 3: how strongly brightness bends the normals
};

// The job's progress record. The hook runs after every step, on whichever thread made it; it
// lets tests cancel or fail a run at a chosen point, and is empty otherwise.
class CoverProgress : public DataStorage::ProgressData
{
public:
    void addDone() override;
    void addDone(int steps) override;

    std::function<void()> stepHook;
};

// The background job that covers the selected area. The main window fills the members, calls
// initParamData, starts the thread and polls; the job reports only through the data provider's
// resultPlane, errorText and the progress record, and never touches the document.
//
// Threads: initParamData and Recolor on the GUI thread while the job is idle; run on the job
// thread, while the GUI writes nothing but the cancel flag. resultPlane is replaced only by a
// run that completes uncancelled.
class doProcess : public HandOverThread
{
    Q_OBJECT

public:
    explicit doProcess(DataUtils& data);
    // Neither stops nor waits for the thread: the owner cancels and waits first.
    ~doProcess() override;

    bool initConstData();
    // Checks the inputs and prepares the run; false with errorText set when they are unusable.
    bool initParamData();
    // Tones the data provider's texture into its recoloredTexture; false when cancelled.
    bool Recolor(bool tone, const QColor& colour);
    // The covering proper, on the job thread; false when cancelled or failed.
    bool Execute();

    // Threads sharing the covering's stages (at least 1); by default the pixel store's count,
    // the cores the process may use. The bytes do not depend on it.
    void setWorkerThreads(int threads) { threads_ = threads < 1 ? 1 : threads; }
    int workerThreads() const { return threads_; }

    s_palvorineOpt options;
    Detail::RectT<int> maskBounds;
    DataStorage::PixelPlane sourcePlane;
    DataStorage::PixelPlane layerPlane;
    DataStorage::DataChannel mask;
    DataStorage::PixelPlane texture;
    CoverProgress progress;
    QString errorText;
    std::uint32_t runFlags = 0; // 8: cover
    DataStorage::PixelFormat workFormat;
    DataStorage::PixelFormat textureFormat;
    DataStorage::PixelFormat sourceFormat;
    SmartPtr<CMM::cProcessing> toWork;
    SmartPtr<CMM::cProcessing> fromWork;

    static constexpr std::uint32_t RunCover = 8;

public slots:
    void setCancel();

protected:
    void work() override;

private:
    bool checkLayer();

    DataUtils& data_;
    int threads_;
};

} // namespace Nurvo
