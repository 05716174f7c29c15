#pragma once

namespace Nurvo::DataStorage {
class DataChannel;
}

namespace Nurvo::Document::FileFormat {

// Copies `from` into `to` (same sample type) with the rows reversed (flipY), the columns
// reversed (flipX) and then the axes exchanged (transpose); `to` is already W x H, or H x W
// when transposing. Works tile by tile on the source, reads each source tile once and writes
// uniform tiles (and a uniform channel) as uniform rectangles without touching elements.
// Instances: unsigned char, unsigned short, float, double (RotateChannel.cpp).
template <class T>
void rotateChannel(bool flipY, bool flipX, bool transpose, const DataStorage::DataChannel* from,
                   DataStorage::DataChannel* to);

extern template void rotateChannel<unsigned char>(bool, bool, bool, const DataStorage::DataChannel*,
                                                  DataStorage::DataChannel*);
extern template void rotateChannel<unsigned short>(bool, bool, bool, const DataStorage::DataChannel*,
                                                   DataStorage::DataChannel*);
extern template void rotateChannel<float>(bool, bool, bool, const DataStorage::DataChannel*,
                                          DataStorage::DataChannel*);
extern template void rotateChannel<double>(bool, bool, bool, const DataStorage::DataChannel*,
                                           DataStorage::DataChannel*);

} // namespace Nurvo::Document::FileFormat
