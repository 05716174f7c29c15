#pragma once

#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"

namespace Nurvo::DataStorage {

// One position of an interleaved pixel. Lists of descriptors end with channel ChannelListEnd.
struct ChannelDescriptor
{
    Channel channel;
    ChannelType type;
};

// The layout of one interleaved pixel: up to 16 (channel, sample type) positions in memory order,
// with the tables every mover of pixels reads directly: the byte offset of each position, the
// position of each channel id, the pixel size and the type all positions share. A position of
// channel 0 is skipped: its bytes stay in the pixel but belong to no channel. A plain value:
// copying copies everything.
class PixelFormat
{
public:
    static constexpr int MaxPositions = 16;

    PixelFormat();
    // The set's channels in id order, all of type.
    PixelFormat(const ChannelSet& set, ChannelType type);
    // The channels of a list ended by ChannelListEnd, in list order, at most 16, all of type.
    PixelFormat(const Channel* list, ChannelType type);

    // 8-bit Blue, Green, Red, Alpha in memory order: the bytes of a 32-bit QImage pixel.
    static PixelFormat qrgbaFormat();

    // Appends a list ended by ChannelListEnd until 16 positions are reached, then rebuilds the tables.
    void addChannels(const ChannelDescriptor* list);
    // Appends one position and updates the tables in place: unlike a rebuild, a repeated channel
    // id then names the newest position. Does nothing once 16 positions exist.
    void addChannel(Channel channel, ChannelType type);
    // Removes the position the positions table names for channel; nothing when absent.
    void removeChannel(Channel channel);
    // Recomputes offsets, positions, pixel size and common type from the descriptors; the first
    // position of a repeated channel id wins.
    void buildTables();
    void clear();

    // A copy in which the positions of set's channels are skipped: same layout, channels gone.
    PixelFormat skipped(const ChannelSet& set) const;
    // A copy without the skipped positions: the later ones move up and the pixel shrinks.
    PixelFormat withoutSkips() const;
    // The positions' channels; a skipped position contributes id 0.
    ChannelSet channels() const;

    bool operator==(const PixelFormat& other) const;
    bool operator!=(const PixelFormat& other) const { return !(*this == other); }

    // Accessors over the tables; positions are 0 to count - 1.
    bool isEmpty() const { return count == 0; }
    Channel channelAt(int position) const { return descriptors[position].channel; }
    ChannelType typeAt(int position) const { return descriptors[position].type; }
    int offsetAt(int position) const { return offsets[position]; }
    // The position holding channel, -1 when absent or not a channel id.
    int positionOf(Channel channel) const
    {
        return unsigned(channel) < unsigned(ChannelIdCount) ? positions[channel] : -1;
    }

    ChannelDescriptor descriptors[MaxPositions];
    int offsets[MaxPositions];
    int positions[ChannelIdCount];
    int count;
    int pixelSize;
    ChannelType commonType;
};

} // namespace Nurvo::DataStorage
