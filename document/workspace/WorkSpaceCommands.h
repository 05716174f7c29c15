#pragma once

#include "base/SharedPtr.h"

class QImage;

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document {

class Layer;
class WorkSpace;
struct snapshots_t;

// Whole document commands, each one undo step.
namespace UserCommands {

// Replaces `list` by one new snapshot with one layer of `kind`: a shapes layer (5) with empty
// shapes, an artistic layer (6) with empty data, else a raster layer holding `plane`.
// The snapshot takes the plane's channels, sample type, profile and size. A dpi below 1 takes the
// "Units/ScreenResolution" setting (72 without one). Returns the new layer.
Layer* CreateDocument(snapshots_t& list, int kind, SharedPtr<DataStorage::PixelPlane>& plane, const QImage& thumbnail,
                      int dpi);

void SelectAll(WorkSpace* ws);
void Deselect(WorkSpace* ws);
// Needs an active selection; a locked one is left alone.
void SelectInverse(WorkSpace* ws);

} // namespace UserCommands
} // namespace Nurvo::Document
