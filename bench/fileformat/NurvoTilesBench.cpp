// The layered document's tile store on a 24-megapixel RGBA 8-bit plane, every other tile uniform:
// writing the plane block with its tile runs (codec 2), and reading it back through the record
// table, each against memcpy of the plane's bytes in the same run.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// Times the layered document's tile store in both directions. One fixed plane is built on first
// use and kept for the process; the write benchmark serialises it into a byte array over and over,
// and the read benchmark parses a single file made by the same writer function. Both report
// kBytes, the decoded size of 96,000,000 bytes, rather than the size of the file. Registration
// runs during static initialisation, while the pixel data waits until something first asks for it.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kBytes = std::size_t(kWidth) * kHeight * 4;
const std::string kGroup = "nurvo_tiles/";

const std::vector<unsigned char>& pixels()
{
    static const std::vector<unsigned char> bytes = Nurvo::Bench::photoBytes(kWidth, kHeight, 4);
    return bytes;
}

const PixelPlane& plane()
{
    static const PixelPlane p = [] {
        const Channel ids[] = {Red, Green, Blue, Alpha};
        PixelPlane result(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(kWidth, kHeight), {});
        const std::vector<unsigned char>& src = pixels();
        // One scratch buffer serves the four channels in turn: the source is interleaved, so
        // sample i of channel k sits at byte i * 4 + k.
        std::vector<unsigned char> samples(std::size_t(kWidth) * kHeight);
        for (int k = 0; k < 4; ++k) {
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = src[i * 4 + std::size_t(k)];
            DataChannel* channel = result.channelWriteOnly(ids[k]);
            setData(*channel, RectT<int>(0, 0, kWidth, kHeight), samples.data(), unsigned(kWidth));
            // Half the tiles uniform, each of its own value.
            for (int t = 0; t < channel->tileCount(); t += 2) {
                // The cast keeps the low byte: tile 38 of channel 1 gives 38 * 7 + 1 = 267, stored
                // as 11. The fill has to follow setData, which would otherwise overwrite it.
                const unsigned char value = static_cast<unsigned char>(t * 7 + k);
                channel->fillRect(channel->tileValidRect(t), &value);
            }
        }
        return result;
    }();
    return p;
}

// Leaves the finished file in the argument, which is what both callers use. The plane's entry must
// be in the list before the tiles and the table are written from it.
QByteArray writePlane(QByteArray& file)
{
    file.clear();
    QBuffer device(&file);
    device.open(QIODevice::ReadWrite);
    NurvoFileStruct writer(&device);
    writer.WriteSignature();
    writer.WriteWord(0);
    NurvoTagEntries entries;
    entries.push_back({0x800001, writer.WritePixelPlane(plane())});
    writer.WriteTiles(entries, nullptr);
    writer.WriteTagsTable(entries);
    return file;
}

const QByteArray& written()
{
    static QByteArray file;
    // The static initialiser runs writePlane once, however often the function is called; file is
    // declared first so that it exists by then.
    static const bool done = [] {
        writePlane(file);
        return true;
    }();
    Q_UNUSED(done);
    return file;
}

void BM_Memcpy(benchmark::State& state)
{
    runMemcpy(state, pixels());
}

void BM_Write(benchmark::State& state)
{
    // Builds the plane before the loop so that the first timed iteration does not pay for it.
    plane();
    QByteArray file;
    file.reserve(int(kBytes / 2));
    for (auto _ : state) {
        writePlane(file);
        benchmark::DoNotOptimize(file.data());
    }
    setBytes(state, kBytes);
}

void BM_Read(benchmark::State& state)
{
    QByteArray file = written();
    for (auto _ : state) {
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&device, BaseReadWrite::OrderII);
        BlockFileStruct window(&stream, 0, quint64(file.size()));
        const auto table = window.ReadTable();
        TilesDump tiles(&window);
        tiles.BuildRecords(table, 10);
        // Table offsets count from byte 10, hence the same 10 here and in BuildRecords. Entry 0 is
        // the plane block, the first one the writer pushed.
        BlockFileStruct block(&window, 10 + table.at(0).offset, table.at(0).size);
        PixelPlane read;
        block.ReadPixelPlane(tiles, read, nullptr);
        if (read.channelCount() != 4)
            state.SkipWithError("plane not read");
        benchmark::DoNotOptimize(&read);
    }
    setBytes(state, kBytes);
}

// kGroup must be defined above this line: both are initialised in order of definition, before
// main.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_Memcpy);
    Nurvo::Bench::registerIn(kGroup, "write", BM_Write);
    Nurvo::Bench::registerIn(kGroup, "read", BM_Read);
    return true;
}();

} // namespace
