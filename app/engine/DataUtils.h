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
    // The active selection's raster, shared into `out` (an empty channel when there is no
    // non-empty selection); true when it has exactly the document's size. Without a work
    // space: false, `out` untouched.
    bool maskmap(DataStorage::DataChannel& out) const;
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // One undo step when the command changes something; nothing without an open document.
    void doSelectAction(eSelectAction action);
    bool makeSrcLab(const DataStorage::PixelPlane& source, DataStorage::ProgressData* progress);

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

// Flattens the colour channels onto `colour` by the alpha channel, then makes alpha fully
// opaque. The plane must have alpha (test hasActualAlpha first). 8-bit, 16-bit and float
// planes only; others are left unchanged.
void fillBackgroundByColor(DataStorage::PixelPlane& plane, const DataStorage::ColorExchange& colour);
// True when the plane has an alpha channel that is not uniformly at full opacity.
bool hasActualAlpha(const DataStorage::PixelPlane& plane);

} // namespace Nurvo
