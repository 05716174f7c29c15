#pragma once

#include "app/engine/HandOverThread.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/SnapshotInfo.h"

#include <QObject>
#include <QString>
#include <QThread>

namespace Nurvo {
class DataUtils;
namespace Document::FileFormat {
class FileFormatManager;
class FileSaveOptionsBase;
} // namespace Document::FileFormat
} // namespace Nurvo

// The progress record of the main window's loads and saves, with the slot its progress panel's
// cancel button reaches through a direct connection (so the flag is set at once, even while
// the GUI thread is polling).
class progressObject : public QObject, public Nurvo::DataStorage::ProgressData
{
    Q_OBJECT

public:
    explicit progressObject(QObject* parent = nullptr) : QObject(parent) {}

public slots:
    void setCanceled() { cancel(); }
};

// Reads one image file into a new one-layer document and the data provider's Lab copy of it.
// The window fills the public fields while the thread is idle and reads them once finished()
// has arrived; the run touches no widget and leaves the work space alone, so a failed or
// cancelled load keeps the open document as it was.
class FileLoadThread : public HandOverThread
{
    Q_OBJECT

public:
    explicit FileLoadThread(QObject* parent = nullptr) : HandOverThread(parent) {}

    QString fileName;
    QString errorText;
    // After a load that succeeded: what the format found wrong with the file (a damaged file
    // read in part), else empty.
    QString warningText;
    Nurvo::Document::FileFormat::FileFormatManager* formatManager = nullptr; // not owned
    Nurvo::DataUtils* dataProvider = nullptr; // not owned
    Nurvo::Document::snapshots_t snapshots;
    Nurvo::DataStorage::ProgressData* progress = nullptr; // not owned; null between runs
    bool result = false;
    // The open document's Lab copy, which the run replaces in the data provider: the window
    // gives it back when the load fails, so the document that stays keeps its own.
    Nurvo::DataStorage::PixelPlane keptLab;

    // The snapshot the load made current (the last one when none is marked); null when the
    // load made none.
    Nurvo::Document::SnapshotInfo* currentSnapshot();

protected:
    void work() override;

private:
    // The document and its Lab copy, or false with errorText set (left empty on cancel).
    bool load();
};

// Writes one save-options record (target name, format, plane and metadata) through the window's
// format manager; the record is the thread's until the window releases it after finished().
class FileSaveThread : public HandOverThread
{
    Q_OBJECT

public:
    explicit FileSaveThread(QObject* parent = nullptr);
    ~FileSaveThread() override;

    Nurvo::Document::FileFormat::FileFormatManager* formatManager = nullptr; // not owned
    Nurvo::SmartPtr<Nurvo::Document::FileFormat::FileSaveOptionsBase> saveOptions;
    Nurvo::DataStorage::ProgressData* progress = nullptr; // not owned; null between runs
    bool result = false;

protected:
    void work() override;
};
