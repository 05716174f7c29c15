#include "fileformat/psd/PSDLayerStruct.h"

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

Channel ChannelStruct::MapChannel(short fileId, ColorSpace space)
{
    if (space < ColorSpaceGray || space > ColorSpaceLab)
        return Channel(0);
    switch (fileId) {
    case -3:
        return Extra;
    case -2:
        return Mask;
    case -1:
        return Alpha;
    default:
        break;
    }
    // Colour channel ids per space: Gray 1; R G B 2..4; C M Y K 5..8; L a b 9..11.
    static const int first[] = {0, Gray, Red, Cyan, L};
    static const int count[] = {0, 1, 3, 4, 3};
    if (fileId < 0 || fileId >= count[space])
        return Channel(0);
    return Channel(first[space] + fileId);
}

PSDLayerStruct::PSDLayerStruct()
    : channelBlendRanges(4, DefaultRanges())
{
}

} // namespace Nurvo::Document::FileFormat
