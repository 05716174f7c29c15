#pragma once

#include <QFlags>

namespace Nurvo::Document {

// How moves and transforms of layers, masks and selections treat their raster.
enum eXFormStrategy : int {
    // The new raster covers exactly the document; what falls outside is dropped.
    XFormClip = 0x1,
    // Moves change only the offset (when the two low bits hold exactly this value); transforms
    // sample by nearest neighbour (bilinear with XFormBilinear) instead of bicubic.
    XFormFast = 0x2,
    XFormBilinear = 0x800,
};
using XFormStrategy = QFlags<eXFormStrategy>;
Q_DECLARE_OPERATORS_FOR_FLAGS(XFormStrategy)

} // namespace Nurvo::Document
