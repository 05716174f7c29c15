// The byte stream, every general row codec and the Huffman table builders over hostile bytes.
//   fuzz/fileformat/make_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/FileFormatCodecsFuzz -max_total_time=600 <corpus folder>
//
// Input: byte 0 picks the target, byte 1 the byte order (bit 0) and a codec parameter, bytes 2-3
// the row length (little-endian, at most 65535 samples); the rest is the data. Rows are exactly
// as long as asked, so AddressSanitizer catches any codec that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/HuffmanNode.h"
#include "fileformat/codecs/HuffmanTree.h"
#include "fileformat/codecs/NurvoLossyCodec.h"
#include "fileformat/codecs/NurvoZipCodec.h"
#include "fileformat/codecs/NurvoZipPredCodec.h"
#include "fileformat/codecs/PackBitsCodec.h"
#include "fileformat/codecs/PngZipCodec.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/codecs/ZipCodec.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

namespace {

// Rows per input: enough to run through several zlib buffers, bounded so that one input stays
// fast however well its data compresses.
constexpr int kMaxRows = 64;

struct Input
{
    unsigned target = 0;
    unsigned short order = 0x4949;
    unsigned param = 0;
    int count = 0;
    QByteArray data;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads rows of `count` samples until the data gives out; the stream never claims more than it
// has, and a decoder never reports more samples than asked.
template <class T>
void decodeRows(BaseReadWrite& stream, int count)
{
    std::vector<T> row(static_cast<std::size_t>(count));
    for (int i = 0; i < kMaxRows; ++i) {
        const int got = stream.ReadDecoded(row.data(), unsigned(count));
        check(got <= count);
        if (got < count || count == 0)
            break;
    }
    check(stream.Position() <= stream.Size());
}

std::shared_ptr<BaseCodec> decoderFor(unsigned which, BaseReadWrite* stream, unsigned param)
{
    switch (which % 13) {
    case 0: return std::make_shared<BaseCodec>(stream);
    case 1: return std::make_shared<Raw12Bit>(stream);
    case 2: return std::make_shared<Raw12BitR>(stream);
    case 3: return std::make_shared<PackedRaw>(stream);
    case 4: return std::make_shared<Packed12Bit>(stream);
    case 5: return std::make_shared<Packed12BitR>(stream);
    case 6: return std::make_shared<Packed14BitR>(stream);
    case 7: return std::make_shared<PngZipCodec>(stream, (param & 2) != 0, -1);
    case 8: return std::make_shared<ZipCodec>(stream);
    case 9: return std::make_shared<ZipPredCodec>(stream);
    case 10: return std::make_shared<PackBitsCodec>(stream);
    case 11: return std::make_shared<NurvoZipCodec>(stream);
    default: return (param & 2) ? std::shared_ptr<BaseCodec>(std::make_shared<NurvoLossyCodec>(stream))
                                : std::make_shared<NurvoZipPredCodec>(stream);
    }
}

// Every codec over the data, rows of one sample type picked by the parameter.
void decode(const Input& in)
{
    QByteArray data = in.data;
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, in.order);
    stream.SetCodec(decoderFor(in.target, &stream, in.param));
    // The tile codecs mostly see whole tiles.
    const int count = (in.param & 4) ? 4096 : in.count;
    switch ((in.param >> 3) % 9) {
    case 0: decodeRows<unsigned char>(stream, count); break;
    case 1: decodeRows<unsigned short>(stream, count); break;
    case 2: decodeRows<uint24>(stream, count); break;
    case 3: decodeRows<quint32>(stream, count); break;
    case 4: decodeRows<quint64>(stream, count); break;
    case 5: decodeRows<float16>(stream, count); break;
    case 6: decodeRows<float24>(stream, count); break;
    case 7: decodeRows<float>(stream, count); break;
    default: decodeRows<double>(stream, count); break;
    }
    // Ending the decoding gives back what zlib did not take; the stream stays inside the data.
    stream.GetCodec()->FlushData();
    check(stream.Position() <= stream.Size());
    stream.SetCodec(nullptr);
}

// The stream's own operations, driven by the data: each step takes an opcode and an offset.
void stream(const Input& in)
{
    QByteArray data = in.data;
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite s(&device, in.order);
    const int steps = std::min(in.data.size(), 256);
    for (int i = 0; i + 2 < steps; i += 3) {
        const unsigned op = static_cast<unsigned char>(in.data[i]);
        const quint64 at = static_cast<unsigned char>(in.data[i + 1]) * 37u + static_cast<unsigned char>(in.data[i + 2]);
        quint64 offset = (op & 0x80) ? ~quint64(0) - at : at;
        const quint64 before = offset;
        const qint64 position = s.Position();
        try {
            switch (op % 16) {
            case 0: s.GetChar(); break;
            case 1: s.ReadWord(); break;
            case 2: s.ReadLong(); break;
            case 3: s.ReadLongLong(); break;
            case 4: s.ReadFloat(); break;
            case 5: s.ReadDouble(); break;
            case 6: s.GetChar(offset); break;
            case 7: s.ReadWord(offset); break;
            case 8: s.ReadLong(offset); break;
            case 9: s.ReadLongLong(offset); break;
            case 10: s.ReadDouble(offset); break;
            case 11: {
                std::vector<unsigned char> buf(std::size_t(at % 64));
                const qint64 got = s.ReadBuffer(buf.data(), qint64(buf.size()), offset);
                check(got >= 0 && quint64(got) <= buf.size() && offset == before + quint64(got));
                check(s.Position() == position);
                break;
            }
            case 12: s.Skip(qint64(at) - 3000); break;
            case 13: s.Read(qint64(at) * qint64(at)); break;
            case 14: {
                std::vector<uint24> buf(std::size_t(at % 50));
                check(s.ReadBuffer(buf.data(), qint64(buf.size())) <= qint64(buf.size()));
                break;
            }
            default:
                // Only bytes that were read go back, as the Deflate codecs use it.
                if (s.Position() > 0)
                    s.ungetChar(static_cast<unsigned char>(at));
                break;
            }
        } catch (const FileFormatError&) {
            // An at-offset read that fails changes neither the offset nor the position.
            if (op % 16 >= 6 && op % 16 <= 10)
                check(offset == before && s.Position() == position);
        }
    }
    s.ReadAll();
}

// Huffman tables from a DHT-like segment: 16 counts, then the symbols (as many as given; the
// counts are cut to what the data holds). Then a pair list. Bits of the data decode through the
// table and the tree.
void huffman(const Input& in)
{
    const QByteArray& d = in.data;
    if (d.size() < 16)
        return;
    unsigned char counts[16];
    std::memcpy(counts, d.constData(), 16);
    const int available = d.size() - 16;
    int total = 0;
    for (unsigned char& c : counts) {
        c = static_cast<unsigned char>(std::min<int>(c, available - total));
        total += c;
    }
    const auto* values = reinterpret_cast<const unsigned char*>(d.constData()) + 16;
    std::unique_ptr<HuffmanNode> root(HuffmanNode::BuildTree(counts, values));
    const HuffmanTree tree = HuffmanTree::BuildTree(counts, values);
    check((root == nullptr) == (tree.Node(0)->node == nullptr && tree.Node(255)->node == nullptr));
    if (root) {
        // Decode the data's bits with the table rule; a walk that leaves the tree ends it.
        const auto* bits = reinterpret_cast<const unsigned char*>(d.constData());
        const std::size_t nbits = std::size_t(d.size()) * 8;
        auto bit = [&](std::size_t i) { return i < nbits ? (bits[i / 8] >> (7 - i % 8)) & 1 : 0; };
        std::size_t pos = 0;
        for (int n = 0; n < 512 && pos < nbits; ++n) {
            int index = 0;
            for (int k = 0; k < 8; ++k)
                index = (index << 1) | bit(pos + std::size_t(k));
            const HuffmanEntry* e = tree.Node(index);
            if (e->bits) {
                pos += e->bits;
                continue;
            }
            pos += 8;
            const HuffmanNode* node = e->node;
            while (node && node->child[0])
                node = node->child[bit(pos++)];
            if (!node)
                break;
        }
    }
    std::vector<unsigned short> pairs(std::size_t(std::min(d.size(), 4096) / 2));
    std::memcpy(pairs.data(), d.constData(), pairs.size() * 2);
    std::unique_ptr<HuffmanNode> fromPairs(HuffmanNode::BuildTree(pairs));
    check(fromPairs != nullptr);
    HuffmanTree table;
    table.BuildTable(fromPairs.get());
}

// Encoders over the data as samples, then decoding their output: lossless codecs give back
// exactly what they were given.
template <class T>
void roundTrip(const Input& in, unsigned which)
{
    const int count = (which >= 4) ? 4096 : std::min<int>(in.count, in.data.size() / int(sizeof(T)));
    std::vector<T> samples(static_cast<std::size_t>(count));
    const std::size_t given = std::min<std::size_t>(samples.size() * sizeof(T), std::size_t(in.data.size()));
    if (given > 0)
        std::memcpy(samples.data(), in.data.constData(), given);
    auto make = [&](BaseReadWrite* s) -> std::shared_ptr<BaseCodec> {
        switch (which) {
        case 0: return std::make_shared<PngZipCodec>(s, false, int(in.param % 11) - 1);
        case 1: return std::make_shared<ZipPredCodec>(s);
        case 2: return std::make_shared<PackBitsCodec>(s);
        case 3: return std::make_shared<NurvoZipCodec>(s);
        case 4: return std::make_shared<NurvoZipPredCodec>(s);
        default: return std::make_shared<NurvoLossyCodec>(s);
        }
    };
    QByteArray written;
    {
        QBuffer device(&written);
        device.open(QIODevice::WriteOnly);
        BaseReadWrite s(&device, in.order);
        s.SetCodec(make(&s));
        s.WriteEncoded(samples.data(), unsigned(count));
        s.WriteEncoded(samples.data(), unsigned(count));
        s.SetCodec(nullptr);
    }
    QBuffer device(&written);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite s(&device, in.order);
    s.SetCodec(make(&s));
    std::vector<T> back(static_cast<std::size_t>(count));
    for (int row = 0; row < 2; ++row) {
        const int got = s.ReadDecoded(back.data(), unsigned(count));
        if (which == 5) {
            check(got == count);
            if constexpr (std::is_floating_point_v<T>) {
                for (T v : back)
                    check(v >= 0 && v <= 1);
            }
        } else if (which != 0 || count > 0) {
            check(got == count);
            check(count == 0 || std::memcmp(back.data(), samples.data(), samples.size() * sizeof(T)) == 0);
        }
    }
}

void encode(const Input& in)
{
    const unsigned which = in.param % 6;
    // PNG rows are bytes; PackBits and ZipPredCodec handle 8-bit, 16-bit and float rows.
    const unsigned type = which == 0 ? 0 : (in.param >> 3) % (which <= 2 ? 3 : 4);
    switch (type) {
    case 0: roundTrip<unsigned char>(in, which); break;
    case 1: roundTrip<unsigned short>(in, which); break;
    case 2: roundTrip<float>(in, which); break;
    default: roundTrip<double>(in, which); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt's warnings (invalid seeks) and the codecs' critical logs are expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 20))
        return 0;
    Input in;
    in.target = data[0];
    in.order = (data[1] & 1) ? 0x4D4D : 0x4949;
    in.param = data[1] >> 1;
    in.count = data[2] | (data[3] << 8);
    in.data = QByteArray(reinterpret_cast<const char*>(data + 4), int(size - 4));
    try {
        switch (in.target % 16) {
        case 13: stream(in); break;
        case 14: huffman(in); break;
        case 15: encode(in); break;
        default: decode(in); break;
        }
    } catch (const FileFormatError&) {
        // The codecs' and the stream's own error channel.
    }
    return 0;
}
