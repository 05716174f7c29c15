/*
 * Builds and edits the layout of an interleaved pixel. The descriptors are the source of truth,
 * and offsets, positions, pixel size and common type are derived from them. Edits change
 * descriptors and count, then call buildTables; addChannel instead extends the tables itself. Code
 * that writes the descriptors directly must rebuild before any lookup.
 */
#include "datastorage/pixel/PixelFormat.h"

namespace Nurvo::DataStorage {

namespace {

// The unsigned cast turns negative ids into large values, so one comparison rejects both ends.
bool validId(Channel id)
{
    return unsigned(id) < unsigned(ChannelIdCount);
}

} // namespace

PixelFormat::PixelFormat()
{
    for (int i = 0; i < MaxPositions; ++i) {
        descriptors[i] = {ChannelNone, 0};
        offsets[i] = 0;
    }
    // clear() does not touch descriptors or offsets, hence the loop above.
    clear();
}

PixelFormat::PixelFormat(const ChannelSet& set, ChannelType type) : PixelFormat()
{
    // The extra slot holds the end marker. A set of more than 16 channels is cut by addChannels,
    // which keeps the first 16.
    ChannelDescriptor list[ChannelIdCount + 1];
    int n = 0;
    for (Channel id : set)
        list[n++] = {id, type};
    list[n] = {ChannelListEnd, 0};
    addChannels(list);
}

PixelFormat::PixelFormat(const Channel* list, ChannelType type) : PixelFormat()
{
    if (!list)
        return;
    ChannelDescriptor descs[MaxPositions + 1];
    int n = 0;
    for (; n < MaxPositions && list[n] != ChannelListEnd; ++n)
        descs[n] = {list[n], type};
    descs[n] = {ChannelListEnd, 0};
    addChannels(descs);
}

PixelFormat PixelFormat::qrgbaFormat()
{
    static const Channel bgra[] = {Blue, Green, Red, Alpha, ChannelListEnd};
    return PixelFormat(bgra, TypeU8);
}

void PixelFormat::addChannels(const ChannelDescriptor* list)
{
    if (!list)
        return;
    for (; count < MaxPositions && list->channel != ChannelListEnd; ++list)
        descriptors[count++] = *list;
    buildTables();
}

void PixelFormat::addChannel(Channel channel, ChannelType type)
{
    if (count >= MaxPositions)
        return;
    const int i = count;
    descriptors[i] = {channel, type};
    // Positions are packed without padding: a one-byte type followed by a two-byte type gives
    // offsets 0 and 1 and a pixel size of 3.
    offsets[i] = pixelSize;
    pixelSize += elementSize(type);
    if (validId(channel))
        positions[channel] = i;
    if (i == 0)
        commonType = type;
    else if (type != commonType)
        commonType = 0;
    count = i + 1;
}

void PixelFormat::removeChannel(Channel channel)
{
    const int i = positionOf(channel);
    if (i < 0)
        return;
    // Closes the gap in order, so later channels move to lower offsets. If the id was repeated,
    // the rebuild makes its first remaining position the one found.
    for (int j = i + 1; j < count; ++j)
        descriptors[j - 1] = descriptors[j];
    --count;
    buildTables();
}

void PixelFormat::buildTables()
{
    for (int& p : positions)
        p = -1;
    pixelSize = 0;
    commonType = count > 0 ? descriptors[0].type : 0;
    for (int i = 0; i < count; ++i) {
        const ChannelDescriptor& d = descriptors[i];
        offsets[i] = pixelSize;
        // Ids outside 0 to 24 keep their bytes in the layout but cannot be looked up.
        if (validId(d.channel) && positions[d.channel] < 0)
            positions[d.channel] = i;
        pixelSize += elementSize(d.type);
        // Once types differ this stays 0, since a later non-zero type differs from 0 as well.
        if (d.type != commonType)
            commonType = 0;
    }
}

void PixelFormat::clear()
{
    count = 0;
    pixelSize = 0;
    commonType = 0;
    for (int& p : positions)
        p = -1;
}

PixelFormat PixelFormat::skipped(const ChannelSet& set) const
{
    PixelFormat result(*this);
    for (int i = 0; i < count; ++i) {
        if (set.contains(descriptors[i].channel))
            result.descriptors[i].channel = ChannelNone;
    }
    // Offsets come out unchanged because the types are kept; the rebuild is needed so that lookups
    // of the skipped ids give -1.
    result.buildTables();
    return result;
}

PixelFormat PixelFormat::withoutSkips() const
{
    PixelFormat result(*this);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // n never passes i, so kept descriptors move down in their original order.
        if (descriptors[i].channel != ChannelNone)
            result.descriptors[n++] = descriptors[i];
    }
    result.count = n;
    result.buildTables();
    return result;
}

ChannelSet PixelFormat::channels() const
{
    ChannelSet set;
    for (int i = 0; i < count; ++i)
        set.addChannel(descriptors[i].channel);
    return set;
}

// Offsets and common type follow from the descriptors. The positions table is not compared, so
// equal formats may still resolve a repeated id differently.
bool PixelFormat::operator==(const PixelFormat& other) const
{
    if (count != other.count || pixelSize != other.pixelSize)
        return false;
    for (int i = 0; i < count; ++i) {
        if (descriptors[i].channel != other.descriptors[i].channel || descriptors[i].type != other.descriptors[i].type)
            return false;
    }
    return true;
}

} // namespace Nurvo::DataStorage
