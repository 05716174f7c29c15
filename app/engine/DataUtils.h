#pragma once

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"

#include <QObject>

namespace Nurvo {

namespace DataStorage {
class ColorExchange;
class DataChannel;
class ProgressData;
} // namespace DataStorage

namespace Document {
class WorkSpace;
}

class SmoothingStream;

enum eSelectAction { Deselect = 1, SelectAll = 2, SelectInverse = 3 };

// The covering engine's hub over the one open document: the images the engine, the tools and
// the main window exchange, and the forwarding of undo, redo and the select commands to the
// work space. Planes are copy-on-write values, so handing one to a job costs nothing.
//
// Threads: GUI thread, except that the load thread writes labPlane through makeSrcLab while
// the GUI waits, and the covering job reads shared copies of the planes while the GUI polls.
class DataUtils : public QObject
{
    Q_OBJECT

public:
    // With a work space, its undo depth becomes 25 steps. The work space is not owned.
    explicit DataUtils(Document::WorkSpace* workSpace, QObject* parent = nullptr);
    ~DataUtils() override;

    // The raster plane of the work space's single active layer; null when not exactly one
    // layer is active or that layer has no plane of its own. Without a work space, resultPlane.
    const DataStorage::PixelPlane* result() const;
    // The active selection over the document's rectangle (documentCoverage) into `out`, an
    // empty channel when there is no selection; true when there is one. Without a work space or
    // document: false, `out` untouched.
    bool maskmap(DataStorage::DataChannel& out) const;
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // One undo step when the command changes something; nothing without an open document.
    void doSelectAction(eSelectAction action);
    // stream: the smoothing run while source was decoded, or null (see Nurvo::makeSrcLab).
    bool makeSrcLab(const DataStorage::PixelPlane& source, DataStorage::ProgressData* progress,
                    SmoothingStream* stream = nullptr);

    // The loaded source at full size, sharing the pyramid's base tiles.
    DataStorage::PixelPlane sourceAsPlane() const;

    DataStorage::DataPyramid sourcePyramid;
    DataStorage::PixelPlane resultPlane;
    DataStorage::PixelPlane texturePlane;
    DataStorage::PixelPlane recoloredTexture;
    Document::WorkSpace* workSpace = nullptr;
    DataStorage::PixelPlane labPlane;

signals:
    void UndoRedoChanged();
};

// The work space's active selection over its document's rectangle, as the viewport shows it:
// a moved selection's raster may start before the document or reach past it, at its offset,
// and is placed there. Rasters of another sample type are read as 8-bit. Returns the
// selection's own raster (null when there is none, and `coverage` is then untouched).
const DataStorage::DataChannel* documentCoverage(const Document::WorkSpace& workSpace,
                                                 DataStorage::DataChannel& coverage);

// Flattens the colour channels onto `colour` by the alpha channel, then makes alpha fully
// opaque. The plane must have alpha (test hasActualAlpha first). 8-bit, 16-bit and float
// planes only; others are left unchanged.
void fillBackgroundByColor(DataStorage::PixelPlane& plane, const DataStorage::ColorExchange& colour);
// True when the plane has an alpha channel that is not uniformly at full opacity.
bool hasActualAlpha(const DataStorage::PixelPlane& plane);

} // namespace Nurvo
