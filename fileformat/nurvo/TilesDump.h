#pragma once

#include "base/SmartPtr.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"

#include <map>
#include <memory>
#include <vector>

namespace Nurvo::DataStorage {
class DataChannel;
class TileDescriptor;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

// The tile records of one layered-document load, and the tiles read from them so far: a number
// read a second time gives the very tile of the first read, so tiles shared in the file are
// shared again in memory. One per load; the stream (the file-level window) is not owned.
class TilesDump
{
public:
    struct Record
    {
        quint64 position; // in the file-level window
        quint64 end;      // end of the record's run
        eCodecType codec;
    };

    explicit TilesDump(BlockFileStruct* stream);
    ~TilesDump();
    TilesDump(const TilesDump&) = delete;
    TilesDump& operator=(const TilesDump&) = delete;

    // The records of every run (tags 30 and 13) of the file-level table, whose children start
    // at `dataStart` of the stream.
    void BuildRecords(const std::vector<NurvoTag>& fileTable, quint64 dataStart);
    // Tile `index` of the channel becomes tile `number` ("Read error!" for a number without a
    // record).
    void ReadTile(DataStorage::DataChannel& channel, int index, quint64 number);

    const std::vector<Record>& Records() const { return records_; }

private:
    // Where a tile read is kept: slot `slot` of the holder channel of its element size.
    struct Held
    {
        int elementSize;
        int slot;
    };

    BlockFileStruct* stream_;
    int currentCodec_ = -1;
    std::vector<Record> records_;
    std::map<quint64, Held> read_;
    // One row of tiles per element size; tileCopy to and from it shares tiles between channels.
    std::map<int, std::unique_ptr<DataStorage::DataChannel>> holders_;
    std::map<int, int> holderUsed_;
};

} // namespace Nurvo::Document::FileFormat
