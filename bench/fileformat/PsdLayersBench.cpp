// Loading a 12-megapixel 8-bit RGB PackBits PSD of 10 layers with masks (4000 x 3000, each
// layer and mask 2000 x 600 at its own offset) through LoadData, against memcpy of the decoded
// channel bytes in the same run. The channels are written by our own channel writer.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "datastorage/channel/DataChannel.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// Measures loading of a layered file whose structure is assembled by hand around channel data from
// the library's own writer. Layer records and channel data grow in two separate arrays, since the
// format wants all records ahead of all pixels, and are joined once the last layer is done. The
// lengths of the enclosing sections are then taken from the joined size. The finished file is kept
// for the process, and the benchmark loads it whole in each iteration, counting kDecoded bytes.
const std::string kGroup = "psd_load_layers_rgb8_packbits/";
constexpr int kWidth = 4000, kHeight = 3000, kLayers = 10, kLayerW = 2000, kLayerH = 600;
constexpr int kChannels = 5; // transparency, red, green, blue, mask
constexpr std::size_t kDecoded = std::size_t(kLayers) * kChannels * kLayerW * kLayerH;

// Appends the low bytes of v, highest first: 1046 in two bytes becomes 0x04 0x16. Higher bits are
// dropped, which lets negative numbers pass as their two's complement.
void be(QByteArray& out, quint64 v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Smooth shading with grain, as photographs compress: runs are rare, literals common.
std::vector<unsigned char> samples(int layer, int channel)
{
    std::vector<unsigned char> v(std::size_t(kLayerW) * kLayerH);
    // A different seed for each layer and channel, as channel stays below 7; the same pair gives
    // the same grain in every run.
    unsigned seed = unsigned(layer * 7 + channel + 1);
    for (int y = 0; y < kLayerH; ++y)
        for (int x = 0; x < kLayerW; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The shade lies between 38 and 218 and the grain adds at most 7, so the sum never
            // exceeds 225 and the cast to a byte loses nothing but the fraction.
            const double shade = 128 + 90 * std::sin(x * 0.003 + layer) * std::cos(y * 0.004 + channel);
            v[std::size_t(y) * kLayerW + std::size_t(x)] = (unsigned char)(int(shade) + int((seed >> 16) & 7));
        }
    return v;
}

const QByteArray& psdFile()
{
    static const QByteArray bytes = [] {
        QByteArray records, data;
        // The count is stored as -10, that is 0xFFF6; readers take its absolute value as the
        // number of layers.
        be(records, quint64(quint16(-kLayers)), 2);
        for (int l = 0; l < kLayers; ++l) {
            // The modulo keeps each rectangle inside the canvas. Layer 9 starts at top 2160, left
            // 1710 and ends at 2760 and 3710.
            const int top = (l * 240) % (kHeight - kLayerH), left = (l * 190) % (kWidth - kLayerW);
            QByteArray channelData[kChannels];
            for (int c = 0; c < kChannels; ++c) {
                ChannelStruct channel;
                // Red stands in for transparency and all three colours here; the ids that tell the
                // channels apart go into the record below.
                channel.channel = c == 4 ? DataStorage::Mask : DataStorage::Red;
                channel.data = SharedPtr<DataStorage::DataChannel>(
                    new DataStorage::DataChannel({kLayerW, kLayerH}, DataStorage::TypeU8));
                const std::vector<unsigned char> v = samples(l, c);
                setData(*channel.data, {0, 0, kLayerW, kLayerH}, v.data(), kLayerW);
                QBuffer device(&channelData[c]);
                device.open(QIODevice::WriteOnly);
                PsdFileStruct psd(&device, 1);
                psd.WriteLayerChannel(channel, PSDPackBits);
            }
            for (int v : {top, left, top + kLayerH, left + kLayerW})
                be(records, quint32(v), 4);
            be(records, kChannels, 2);
            // Same order as the loop that filled channelData. The recorded length is all that the
            // channel writer produced, and the data is appended in the order of the records.
            const short ids[kChannels] = {-1, 0, 1, 2, -2};
            for (int c = 0; c < kChannels; ++c) {
                be(records, quint16(ids[c]), 2);
                be(records, quint64(channelData[c].size()), 4);
                data += channelData[c];
            }
            records += "8BIMnorm";
            // Opacity 255, then clipping, flags and filler at zero. The explicit length keeps the
            // zeros.
            records += QByteArray("\xFF\0\0\0", 4);
            QByteArray extra;
            // The mask block is 20 bytes: four 4-byte edges, the same as the layer's, and four
            // bytes of zeros.
            be(extra, 20, 4);
            for (int v : {top, left, top + kLayerH, left + kLayerW})
                be(extra, quint32(v), 4);
            extra += QByteArray("\0\0\0\0", 4);
            be(extra, 0, 4);
            // A length byte of 3 and three characters fill exactly four bytes, so the name needs
            // no padding; l % 10 keeps the number to one digit.
            extra += QByteArray("\x03L" + QByteArray::number(l % 10) + "x", 4);
            be(records, quint64(extra.size()), 4);
            records += extra;
        }
        QByteArray info = records + data;
        // The layer data is padded to an even length before its size is recorded, so the pad byte
        // is counted.
        if (info.size() % 2)
            info.append('\0');
        QByteArray file("8BPS");
        be(file, 1, 2);
        file += QByteArray(6, '\0');
        be(file, 3, 2);
        be(file, kHeight, 4);
        be(file, kWidth, 4);
        be(file, 8, 2);
        be(file, 3, 2);
        be(file, 0, 4); // colour mode data
        // Image resources: the index colour count alone (the section may not be empty).
        be(file, 14, 4);
        file += "8BIM";
        be(file, 1046, 2);
        be(file, 0, 2);
        be(file, 2, 4);
        be(file, 1, 2);
        // The outer length also covers two 4-byte fields: the inner length that follows and the
        // global mask length after the layers.
        be(file, quint64(info.size()) + 8, 4);
        be(file, quint64(info.size()), 4);
        file += info;
        be(file, 0, 4); // global mask
        // The merged image is not read on this road: a raw one of zeros.
        be(file, 0, 2);
        file += QByteArray(3 * kWidth * kHeight, '\0');
        return file;
    }();
    return bytes;
}

void BM_DecodedMemcpy(benchmark::State& state)
{
    // Only the size matters here: 10 layers of 5 channels at 2000 x 600 make 60,000,000 bytes.
    static const std::vector<unsigned char> bytes(kDecoded, 7);
    runMemcpy(state, bytes);
}

void BM_LoadData(benchmark::State& state)
{
    QByteArray file = psdFile();
    const FileFormatPSD format;
    for (auto _ : state) {
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        Document::snapshots_t snapshots;
        if (!format.LoadData(&device, snapshots, nullptr))
            state.SkipWithError(format.lastError.toStdString().c_str());
        benchmark::DoNotOptimize(snapshots.list.data());
    }
    setBytes(state, kDecoded);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_DecodedMemcpy);
    Nurvo::Bench::registerIn(kGroup, "load_data", BM_LoadData);
    return true;
}();

} // namespace
