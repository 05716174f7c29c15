/*
 * Turns a pixel plane upright by filling a second plane and swapping it in at the end. The
 * orientation picks three switches, transpose decides whether width and height change places, and
 * each channel then goes through the rotateChannel instance for its sample type. Until the swap
 * the source is only read.
 */
#include "CameraSensor.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "RotateChannel.h"

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

void CameraSensor::Rotate(PixelPlane& plane, unsigned short orientation)
{
    if (orientation == 1)
        return;
    struct Switches
    {
        bool flipY, flipX, transpose;
    };
    // Indexed by orientation; 0 stands for every value outside 2 to 8.
    static constexpr Switches kTable[9] = {
        {false, false, false}, {false, false, false}, {false, true, false},
        {true, true, false},   {true, false, false},  {false, false, true},
        {true, false, true},   {true, true, true},    {false, true, true},
    };
    // The bound keeps values from a file inside the table: 9 takes entry 0 and gives a plain copy,
    // while 6 takes flipY with transpose.
    const Switches s = kTable[orientation <= 8 ? orientation : 0];
    const ChannelSet set = plane.channelSet(FilterAll);
    const SizeT<int> size = s.transpose ? SizeT<int>(plane.height(), plane.width()) : plane.size();
    const ChannelType type = plane.channelType(ChannelNone);
    // For mixed types TypeU8 only gets the plane built; the loop after it sets the types before
    // any channel is written.
    PixelPlane turned(set, type != 0 ? type : TypeU8, size, plane.profile());
    if (type == 0) // channels of mixed types keep each its own
        for (Channel id : set)
            turned.addChannel(id, plane.channelType(id));
    for (Channel id : set) {
        const DataChannel* from = plane.channelReadOnly(id);
        DataChannel* to = turned.channelWriteOnly(id);
        switch (from->type()) {
        case TypeU8:
            rotateChannel<unsigned char>(s.flipY, s.flipX, s.transpose, from, to);
            break;
        case TypeU16:
            rotateChannel<unsigned short>(s.flipY, s.flipX, s.transpose, from, to);
            break;
        case TypeF32:
            rotateChannel<float>(s.flipY, s.flipX, s.transpose, from, to);
            break;
        case TypeF64:
            rotateChannel<double>(s.flipY, s.flipX, s.transpose, from, to);
            break;
        default:
            break;
        }
    }
    plane.swap(turned);
}

} // namespace Nurvo::Document::FileFormat
