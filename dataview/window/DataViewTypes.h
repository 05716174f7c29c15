#pragma once
// Enumerations shared by the image window, its layout, its multi-viewport and its tools.

namespace Nurvo {
namespace DataView {

// How the image window shows its one or two viewports.
enum eSplitMode : int {
  SplitSingle = 0,   // only the master viewport
  SplitTabs = 1,     // both exist, only the active one is shown
  SplitJoined = 2,   // adjacent parts of one picture (the unit), divided at the divider
  SplitSideBySide = 3 // both show the same part of their images
};

// 0: side by side, split along x; any other value: one above the other, split along y.
enum eSplitDirection : int { SplitAlongX = 0, SplitAlongY = 1 };

enum eSplitIndex : int { SplitMaster = 0, SplitSlave = 1, SplitNone = 2 };

// What changed in a viewport, as the multi-viewport collects it for one synchronisation.
enum eSyncVpSignals : int {
  SyncBaseImage = 1,
  SyncZoom = 2,
  SyncPivot = 4,
  SyncResize = 8
};

} // namespace DataView
} // namespace Nurvo
