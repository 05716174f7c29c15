// The unsigned char instances of the tile blur.
#include "datastorage/raster/TileBlur_impl.h"

namespace Nurvo::DataStorage {

namespace ns_cltBlur {
// The constructor's body lives in an implementation header, so it is emitted here; for this sample
// type it also allocates both staging buffers.
template struct TB_Cache<unsigned char>;
// First axis: samples are read as bytes and the result stays float, so nothing is rounded between
// the axes. The float staging argument is never touched.
template void TB_VPass<unsigned char, float>(const DataChannel*, DataChannel*, const DataChannel*, const DataChannel*,
                                     const TB_AlgData&, TB_IOData<float>&, TB_IOData<unsigned char>&, TB_IOData<float>&,
                                     TB_AuxData&, const RectT<int>&, const RectT<int>&, const RectT<int>&,
                                     const PointT<int>&, ProgressData*, bool);
// Second axis: floats come in, and rounding and saturation to 0..255 happen once, on the way out.
template void TB_VPass<float, unsigned char>(const DataChannel*, DataChannel*, const DataChannel*, const DataChannel*,
                                     const TB_AlgData&, TB_IOData<float>&, TB_IOData<float>&, TB_IOData<unsigned char>&,
                                     TB_AuxData&, const RectT<int>&, const RectT<int>&, const RectT<int>&,
                                     const PointT<int>&, ProgressData*, bool);
} // namespace ns_cltBlur

// Matches an extern template declaration in TileBlur.h; without it, callers of that header would
// not link.
template void Bluring_CLT<unsigned char>(const DataChannel*, DataChannel*, const PointT<float>&, const RectT<int>&,
                                 const RectT<int>&, ProgressData*, bool);
template void Bluring_CLT<unsigned char, PixelPlane, PixelPlane>(const PixelPlane*, PixelPlane*, const PointT<float>&,
                                                         const RectT<int>&, const ChannelSet&, const RectT<int>&,
                                                         ProgressData*, bool, bool);

} // namespace Nurvo::DataStorage
