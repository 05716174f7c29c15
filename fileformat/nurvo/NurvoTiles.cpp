// The tile store of the layered document: pixel plane and data channel blocks that list tiles by
// number, the tile runs that hold each distinct tile once, and the reader's table of records.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/TilesDump.h"

#include <algorithm>
#include <cstring>

namespace Nurvo::Document::FileFormat {

using DataStorage::ChannelType;
using DataStorage::DataChannel;
using DataStorage::TileDescriptor;
using DataStorage::TileElements;

namespace {

// Writes and reads channels as lists of tile numbers, while the tiles themselves are stored once
// in separate runs. On writing, tiled channels number their tiles by first use in tileMap_ and
// tileList_, and WriteTiles, which has to come after the channels, emits the tiles in that same
// order. On reading, TilesDump::BuildRecords must first walk the runs to rebuild the numbering.
// ReadPixelPlane then goes through readChannel, which resolves numbers with TilesDump::ReadTile: a
// tile is decoded on first use and copied from a holder channel afterwards.
constexpr int kTagDataChannel = 25;
constexpr int kTagDataChannelOld = 2;
constexpr int kTagTileRun = 30;
// Runs with this tag start directly with their first tile record; having no codec byte, they are
// read with CodecZipPred.
constexpr int kTagTileRunOld = 13;
// Stands in the byte after the channel type. WriteDataChannel puts 0 there, and the reader takes
// every value but this one as a tiled channel.
constexpr unsigned char kUniformMarker = 77;

// A progress span isolated in the caller's record, closed however the reading ends.
class ProgressSpan
{
public:
    ProgressSpan(DataStorage::ProgressData* progress, int steps)
        : progress_(progress)
        , helper_(progress)
    {
        if (progress_)
            progress_->startIsolation();
        helper_.setEstimate(steps);
    }
    ~ProgressSpan()
    {
        if (progress_)
            progress_->endIsolation();
    }
    ProgressSpan(const ProgressSpan&) = delete;
    ProgressSpan& operator=(const ProgressSpan&) = delete;

    void step() { helper_.NextStep(); }
    ProgressHelper& helper() { return helper_; }

private:
    DataStorage::ProgressData* progress_;
    ProgressHelper helper_;
};

// Keeps a tile read-pinned while its elements are encoded.
class TileLocker
{
public:
    // Holding the smart pointer keeps the descriptor alive until the unlock, and copying is
    // deleted so that one lock meets exactly one unlock.
    explicit TileLocker(const SmartPtr<TileDescriptor>& tile) : tile_(tile) { tile_->lock(TileDescriptor::ReadLock); }
    ~TileLocker() { tile_->unlock(TileDescriptor::ReadLock); }
    TileLocker(const TileLocker&) = delete;
    TileLocker& operator=(const TileLocker&) = delete;

private:
    SmartPtr<TileDescriptor> tile_;
};

// One value of a numeric element size in the stream's encoding; false for other sizes.
bool writeValue(BaseReadWrite& stream, const unsigned char* value, int elementSize, int& written)
{
    // The choice goes by size alone: 4 bytes are sent as a float, 8 as a double. memcpy is used
    // because the byte pointer need not be aligned for the wider types.
    switch (elementSize) {
    case 1:
        written = stream.PutChar(value[0]);
        return true;
    case 2: {
        quint16 v;
        std::memcpy(&v, value, 2);
        written = stream.WriteWord(v);
        return true;
    }
    case 4: {
        float v;
        std::memcpy(&v, value, 4);
        written = stream.WriteFloat(v);
        return true;
    }
    case 8: {
        double v;
        std::memcpy(&v, value, 8);
        written = stream.WriteDouble(v);
        return true;
    }
    default:
        return false;
    }
}

void readValue(BaseReadWrite& stream, unsigned char* value, int elementSize)
{
    switch (elementSize) {
    case 1:
        value[0] = stream.GetChar();
        break;
    case 2: {
        const quint16 v = stream.ReadWord();
        std::memcpy(value, &v, 2);
        break;
    }
    case 4: {
        const float v = stream.ReadFloat();
        std::memcpy(value, &v, 4);
        break;
    }
    case 8: {
        const double v = stream.ReadDouble();
        std::memcpy(value, &v, 8);
        break;
    }
    default:
        break;
    }
}

// The raw value of a positive (uninterpreted) type: its bytes, reversed outside "II".
void readRawValue(BlockFileStruct& stream, unsigned char* value, int elementSize)
{
    stream.RequireRemaining(quint64(elementSize));
    if (stream.ReadBuffer(value, elementSize) != elementSize)
        throw FileFormatError::ReadError();
    if (stream.IsBigEndian())
        std::reverse(value, value + elementSize);
}

int popCount(quint32 v)
{
    int n = 0;
    // Each round clears the lowest set bit, so the rounds equal the set bits: binary 1011 goes to
    // 1010, 1000 and 0, giving 3.
    for (; v; v &= v - 1)
        ++n;
    return n;
}

} // namespace

// ---- writer --------------------------------------------------------------------------------

quint64 NurvoFileStruct::WritePixelPlane(const DataStorage::PixelPlane& plane)
{
    const DataStorage::ChannelSet set = plane.channelSet(DataStorage::FilterAll);
    if (set.count() == 0)
        return 0;
    // One bit per channel id, so ids 0, 1 and 2 give 7. ReadPixelPlane hands data blocks to the
    // set bits from the lowest up, so the loop writing the blocks has to meet the ids in ascending
    // order.
    quint32 mask = 0;
    for (DataStorage::Channel id : set)
        mask |= quint32(1) << id;
    quint64 total = quint64(WriteLong(mask));
    NurvoTagEntries entries;
    for (DataStorage::Channel id : set) {
        const DataChannel* channel = plane.channelReadOnly(id);
        quint64 bytes = 0;
        if (channel)
            bytes = channel->isMonotone(nullptr) ? WriteMonotoneDataChannel(*channel) : WriteDataChannel(*channel);
        // A channel that is absent or wrote nothing still gets an entry, with size 0, so later
        // blocks stay paired with their mask bits.
        entries.push_back({unsigned(kTagDataChannel), bytes});
        total += bytes;
    }
    return total + WriteTagsTable(entries);
}

quint64 NurvoFileStruct::WriteDataChannel(const DataChannel& channel)
{
    const int n = channel.tileCount();
    if (n == 0)
        return 0;
    quint64 total = quint64(WriteLong(quint32(channel.width())));
    total += quint64(WriteLong(quint32(channel.height())));
    total += quint64(PutChar(static_cast<unsigned char>(channel.type())));
    total += quint64(PutChar(0));
    const eCodecType kind = NurvoCodecKind(GetCodec().get());
    for (int i = 0; i < n; ++i) {
        SmartPtr<TileDescriptor> tile = channel.pointer_by_number(i);
        // The descriptor's address identifies a tile, so a shared one keeps its first number:
        // tiles A, A, B on an empty map give 0, 0, 1. The list holds the tile itself, which keeps
        // that address from being reused while the map refers to it. The codec kept is also that
        // of the first use.
        const auto [it, added] = tileMap_.emplace(tile.get(), int(tileList_.size()));
        if (added)
            tileList_.emplace_back(tile, kind);
        total += quint64(WriteVarUInt(*this, quint64(it->second)));
    }
    return total;
}

quint64 NurvoFileStruct::WriteMonotoneDataChannel(const DataChannel& channel)
{
    if (channel.tileCount() == 0)
        return 0;
    quint64 total = quint64(WriteLong(quint32(channel.width())));
    total += quint64(WriteLong(quint32(channel.height())));
    total += quint64(PutChar(static_cast<unsigned char>(channel.type())));
    total += quint64(PutChar(kUniformMarker));
    unsigned char value[256] = {};
    // WritePixelPlane has already found the channel monotone, so tile 0 speaks for all of them.
    // For type 0 no value follows the header, and the reader stops there too.
    channel.getTileMonotoneValue(0, value);
    int written = 0;
    if (channel.type() < 0) {
        if (writeValue(*this, value, channel.elementSize(), written))
            total += quint64(written);
    } else if (channel.type() > 0) {
        // The reader takes the raw bytes of an uninterpreted type; without them its read would
        // run into the next block.
        total += quint64(WriteBuffer(value, channel.elementSize()));
    }
    return total;
}

quint64 NurvoFileStruct::WriteTile(const SmartPtr<TileDescriptor>& tile)
{
    const int s = tile->elementSize();
    const qint64 start = Position();
    // For a uniform tile this word is final: a length equal to the element size announces one
    // plain value, so a uniform float tile takes 2 + 4 bytes. For other tiles it only holds the
    // place until the encoded size is known.
    quint64 total = quint64(WriteWord(quint16(s)));
    if (tile->monotoneState() != TileDescriptor::StateNotUniform) {
        unsigned char value[8] = {};
        if (s == 1 || s == 2 || s == 4 || s == 8)
            tile->getMonotoneValue(value);
        int written = 0;
        if (writeValue(*this, value, s, written))
            total += quint64(written);
        return total;
    }
    int encoded = 0;
    {
        TileLocker locker(tile);
        const unsigned char* data = tile->data();
        switch (s) {
        case 1:
            encoded = WriteEncoded(data, TileElements);
            break;
        case 2:
            encoded = WriteEncoded(reinterpret_cast<const unsigned short*>(data), TileElements);
            break;
        case 4:
            encoded = WriteEncoded(reinterpret_cast<const float*>(data), TileElements);
            break;
        case 8:
            encoded = WriteEncoded(reinterpret_cast<const double*>(data), TileElements);
            break;
        default:
            break;
        }
    }
    // The length field cannot hold more; no codec of ours gets there for one tile.
    if (encoded < 0 || encoded > 0xFFFF)
        throw FileFormatError::WriteError();
    // The stream goes back to patch the length word and then returns to the end, or the next tile
    // would overwrite this one. An encoded size of 900 gives a total of 902, the word having been
    // counted when first written.
    const qint64 end = Position();
    if (!Seek(quint64(start)))
        throw FileFormatError::WriteError();
    WriteWord(quint16(encoded));
    if (!Seek(quint64(end)))
        throw FileFormatError::WriteError();
    return total + quint64(encoded);
}

quint64 NurvoFileStruct::WriteTiles(NurvoTagEntries& entries, DataStorage::ProgressData* progress)
{
    if (tileList_.empty())
        return 0;
    ProgressSpan span(progress, int(tileList_.size()));
    quint64 run = 0;
    int kind = -1;
    for (const auto& [tile, codec] : tileList_) {
        // A run holds neighbouring tiles of one codec, so kinds a, a, b give two runs, each
        // opening with its codec byte. The tiles must not be sorted by codec to save runs, because
        // their order is their numbering.
        if (codec != kind) {
            if (kind >= 0)
                entries.push_back({unsigned(kTagTileRun), run});
            kind = codec;
            SetWriteCodec(kind);
            run = quint64(PutChar(static_cast<unsigned char>(kind)));
        }
        run += WriteTile(tile);
        span.step();
    }
    entries.push_back({unsigned(kTagTileRun), run});
    return 0;
}

// ---- reader --------------------------------------------------------------------------------

TilesDump::TilesDump(BlockFileStruct* stream)
    : stream_(stream)
{
}

TilesDump::~TilesDump() = default;

// Gives each tile record its number, which is its place in records_ and continues from one run to
// the next, so the table must list the runs in written order. Only lengths are read here; decoding
// waits for ReadTile.
void TilesDump::BuildRecords(const std::vector<NurvoTag>& fileTable, quint64 dataStart)
{
    for (const NurvoTag& entry : fileTable) {
        if ((entry.tag != kTagTileRun && entry.tag != kTagTileRunOld) || entry.size == 0)
            continue;
        BlockFileStruct run(stream_, dataStart + entry.offset, entry.size);
        eCodecType kind = CodecZipPred;
        if (entry.tag == kTagTileRun) {
            const int byte = run.GetChar();
            if (byte > CodecLossy)
                throw NurvoDamaged();
            kind = eCodecType(byte);
        }
        const quint64 end = run.Start() + quint64(run.Size());
        // A record is a two-byte length and that many bytes: one at position 1 with length 100
        // puts the next at 103. The walk ends when Seek refuses the next position.
        for (;;) {
            records_.push_back({run.Start() + quint64(run.Position()), end, kind});
            const quint16 length = run.ReadWord();
            if (!run.Seek(quint64(run.Position()) + length))
                break;
        }
    }
}

void TilesDump::ReadTile(DataChannel& channel, int index, quint64 number)
{
    const auto found = read_.find(number);
    if (found != read_.end()) {
        const Held& held = found->second;
        // Holders are kept per element size, so a number used again by a channel of another size
        // has no tile to copy and counts as damage.
        if (held.elementSize != channel.elementSize())
            throw NurvoDamaged();
        channel.tileCopy(index, *holders_.at(held.elementSize), held.slot);
        return;
    }
    if (number >= records_.size())
        throw FileFormatError::ReadError();
    const Record& record = records_[std::size_t(number)];
    // currentCodec_ starts at -1, so the first tile installs a codec; after that one is made only
    // when the kind changes.
    if (record.codec != currentCodec_) {
        stream_->SetCodec(MakeNurvoCodec(record.codec, stream_));
        currentCodec_ = record.codec;
    }
    stream_->ReadTile(record.position, record.end, channel, index);

    const int e = channel.elementSize();
    auto& holder = holders_[e];
    int& used = holderUsed_[e];
    if (!holder)
        holder = std::make_unique<DataChannel>(DataStorage::SizeT<int>(64 * 16, 64), channel.type());
    // The row starts with 1024 / 64 = 16 slots and doubles to 32 when a seventeenth is needed. The
    // resize has to preserve the tiles present, because read_ finds them by slot.
    if (used == holder->tilesAcross())
        holder->resize(DataStorage::SizeT<int>(holder->width() * 2, 64), true);
    holder->tileCopy(used, channel, index);
    // Entered only after the read and the copy have succeeded, so a failed tile is not taken for
    // one already held.
    read_[number] = {e, used};
    ++used;
}

void BlockFileStruct::ReadTile(quint64 position, quint64 end, DataChannel& channel, int index)
{
    if (!Seek(position))
        throw NurvoReadBeyond();
    const quint16 length = ReadWord();
    const ChannelType type = channel.type();
    const int e = channel.elementSize();
    // WriteTile leaves the element size here for a uniform tile, so another length means encoded
    // data. With position 100, length 50 and end 151, the record would reach 152 and is refused.
    if (length != e) {
        // A record reaching past its run would make the codec read the next blocks.
        if (position + 2 + length > end)
            throw NurvoReadBeyond();
        // Only the numeric types have a decoder. An encoded tile of another type is passed over
        // without an error, and the channel's tile stays as it was.
        if (type < DataStorage::TypeF64 || type > DataStorage::TypeU8)
            return;
        DataChannel::TileReadWrite cursor(&channel, index, DataChannel::QuickProbe, true);
        unsigned char* data = cursor.bytes();
        int delivered = 0;
        switch (type) {
        case DataStorage::TypeU8:
            delivered = ReadDecoded(data, TileElements);
            break;
        case DataStorage::TypeU16:
            delivered = ReadDecoded(reinterpret_cast<unsigned short*>(data), TileElements);
            break;
        case DataStorage::TypeF32:
            delivered = ReadDecoded(reinterpret_cast<float*>(data), TileElements);
            break;
        default:
            delivered = ReadDecoded(reinterpret_cast<double*>(data), TileElements);
            break;
        }
        if (delivered < TileElements)
            throw FileFormatError::ReadError();
        return;
    }
    if (type == 0)
        throw NurvoDamaged();
    unsigned char value[256] = {};
    if (type < 0)
        readValue(*this, value, e);
    else
        readRawValue(*this, value, e);
    channel.tileFill(index, value);
}

void BlockFileStruct::ReadPixelPlane(TilesDump& tiles, DataStorage::PixelPlane& plane,
                                     DataStorage::ProgressData* progress)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    const quint32 mask = ReadLong();
    const int channels = popCount(mask);
    if (mask == 0 || channels > 24)
        throw NurvoDamaged();
    ProgressSpan span(progress, 1);
    const double share = 1.0 / channels;
    const quint64 dataStart = 4;
    // Channels are gathered here and swapped in at the end, so an exception leaves the caller's
    // plane as it was.
    DataStorage::PixelPlane read;
    std::size_t next = 0;
    for (int id = 0; id < DataStorage::ChannelIdCount; ++id) {
        if (!(mask & (quint32(1) << id)))
            continue;
        // Blocks carry no channel id: each set bit takes the next data channel entry, and other
        // tags are skipped. Mask 5 gives the first block to id 0 and the second to id 2.
        while (next < table.size() && table[next].tag != kTagDataChannel && table[next].tag != kTagDataChannelOld)
            ++next;
        if (next == table.size())
            throw NurvoDamaged();
        const NurvoTag& entry = table[next++];
        span.helper().setComplexity(share);
        BlockFileStruct window(this, dataStart + entry.offset, entry.size);
        DataChannel channel;
        if (entry.tag == kTagDataChannel)
            window.ReadDataChannel(tiles, channel, progress);
        else
            window.ReadDataChannelOld(tiles, channel, progress);
        read.addChannel(DataStorage::Channel(id), channel);
    }
    plane.swap(read);
}

void BlockFileStruct::ReadDataChannel(TilesDump& tiles, DataChannel& channel, DataStorage::ProgressData* progress)
{
    readChannel(tiles, channel, progress, false);
}

void BlockFileStruct::ReadDataChannelOld(TilesDump& tiles, DataChannel& channel, DataStorage::ProgressData* progress)
{
    readChannel(tiles, channel, progress, true);
}

void BlockFileStruct::readChannel(TilesDump& tiles, DataChannel& channel, DataStorage::ProgressData* progress,
                                  bool oldLayout)
{
    const quint32 width = ReadLong();
    const quint32 height = ReadLong();
    const ChannelType type = static_cast<signed char>(GetChar());
    if (type < DataStorage::TypeF64)
        throw NurvoDamaged();
    const int e = DataStorage::elementSize(type);
    bool uniform;
    // The old header is 4 + 4 + 1 = 9 bytes with no marker, so the block size decides: 13 bytes
    // mean a uniform channel of a four-byte type.
    if (oldLayout)
        uniform = quint64(Size()) == quint64(9 + e);
    else
        uniform = GetChar() == kUniformMarker;
    // A hostile size must not make the store allocate: the format's pixel limit holds for every
    // channel, and a tiled one needs a number byte per tile from this block.
    CheckPlaneSize(width, height);
    // Tiles are 64 pixels square and partly covered ones count: 100 by 65 gives 2 times 2, so 4.
    // CheckPlaneSize has to come first, as adding 63 could wrap for a width near the quint32
    // limit.
    const quint64 n = quint64((width + 63) / 64) * quint64((height + 63) / 64);
    if (!uniform)
        RequireRemaining(n);
    if (type == 0) {
        // Without an element size there is no channel to make; nothing is read or filled.
        if (!uniform)
            throw NurvoDamaged();
        ProgressSpan span(progress, 1);
        span.step();
        return;
    }
    DataChannel read(DataStorage::SizeT<int>(int(width), int(height)), type);
    if (uniform) {
        ProgressSpan span(progress, 1);
        span.step();
        unsigned char value[256] = {};
        if (type < 0)
            readValue(*this, value, e);
        else
            readRawValue(*this, value, e);
        read.fillRect(DataStorage::RectT<int>(0, 0, int(width), int(height)), value);
    } else {
        ProgressSpan span(progress, int(n));
        quint64 p = quint64(Position());
        for (int i = 0; i < int(n); ++i) {
            // Reading a tile moves the file-level stream in between, so the place in the number
            // list is kept in p and restored before each number.
            if (!Seek(p))
                throw NurvoReadBeyond();
            const quint64 number = ReadVarUInt();
            p = quint64(Position());
            tiles.ReadTile(read, i, number);
            span.step();
        }
    }
    // Reached only once the whole channel is read, so an exception leaves the caller's channel
    // untouched.
    channel.swap(read);
}

} // namespace Nurvo::Document::FileFormat
