#include "fileformat/codecs/RawPackings.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/TestDevices.h"
#include "fileformat/codecs/RawPackingWriters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;
using Nurvo::Test::bytes;
using Nurvo::Test::packBits;
using Nurvo::Test::packGroups;
using Nurvo::Test::packWithFillers;
using Nurvo::Test::MemoryStream;

namespace {
namespace RawPackingsTestFile {

constexpr unsigned short II = 0x4949;
constexpr unsigned short MM = 0x4D4D;

using Samples = std::vector<unsigned short>;
using Make = std::function<std::shared_ptr<BaseCodec>(BaseReadWrite*)>;

template <class C>
Make make()
{
    return [](BaseReadWrite* s) { return std::make_shared<C>(s); };
}

// Decodes with calls of the given sizes; the samples delivered, and the bytes the codec took.
Samples decode(const QByteArray& data, unsigned short order, const Make& codec, const std::vector<int>& calls,
               qint64* consumed = nullptr)
{
    MemoryStream in(data, order);
    in.stream.SetCodec(codec(&in.stream));
    Samples out;
    for (int n : calls) {
        Samples row(std::size_t(n), 0xFFFF);
        const int got = in.stream.ReadDecoded(row.data(), unsigned(n));
        out.insert(out.end(), row.begin(), row.begin() + got);
        if (got < n)
            break;
    }
    if (consumed)
        *consumed = in.stream.Position();
    return out;
}

TEST(RawPackingsTest, ThePartsVectors)
{
    struct Case
    {
        const char* what;
        Make codec;
        unsigned short order;
        QByteArray data;
        std::vector<int> calls;
        Samples expected;
        qint64 consumed;
    };
    const QByteArray sixteen = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    const Case cases[] = {
        {"Raw12Bit", make<Raw12Bit>(), II, bytes({0xAB, 0xCD, 0xEF}), {2}, {0xABC, 0xDEF}, 3},
        {"Raw12BitR", make<Raw12BitR>(), II, bytes({0xAB, 0xCD, 0xEF}), {2}, {0xDAB, 0xEFC}, 3},
        // The second call's first sample completes the group the first call began.
        {"Raw12Bit, 3 + 3", make<Raw12Bit>(), II, bytes({0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE}),
         {3, 3}, {0xABC, 0xDEF, 0x123, 0x456, 0x789, 0xABC}, 9},
        // Ten samples in 15 bytes, the sixteenth skipped, two more for the eleventh.
        {"PackedRaw, 11", make<PackedRaw>(), II, sixteen, {11},
         {0x201, 0x030, 0x504, 0x060, 0x807, 0x090, 0xB0A, 0x0C0, 0xE0D, 0x0F0, 0x211}, 18},
        {"Packed12Bit", make<Packed12Bit>(), II, bytes({0x10, 0x32, 0x54, 0x76, 0xA5, 0, 0, 0}), {3},
         {0x210, 0x543, 0x576}, 8},
        {"Packed12BitR", make<Packed12BitR>(), MM, bytes({0x01, 0x23, 0x45, 0x67, 0xB0, 0, 0, 0}), {3},
         {0x012, 0x345, 0x67B}, 8},
        // 0x48D and 0x567 leave the 4 bits 0x8 for the third sample, completed by the next word.
        {"Packed14BitR", make<Packed14BitR>(), MM, bytes({0x12, 0x34, 0x56, 0x78, 0xFF, 0xC0, 0, 0}), {3},
         {0x48D, 0x567, (0x8 << 10) | 0x3FF}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 consumed = -1;
        EXPECT_EQ(decode(c.data, c.order, c.codec, c.calls, &consumed), c.expected);
        EXPECT_EQ(consumed, c.consumed);
    }
}

// ---- a bit-string model of each packing ------------------------------------------------------

struct Packing
{
    const char* name;
    Make codec;
    int bits;                                                    // per sample
    std::function<QByteArray(const Samples&, unsigned short)> pack; // samples to stream bytes
};

const Packing kPackings[] = {
    {"Raw12Bit", make<Raw12Bit>(), 12, [](const Samples& s, unsigned short) { return packGroups(s, false); }},
    {"Raw12BitR", make<Raw12BitR>(), 12, [](const Samples& s, unsigned short) { return packGroups(s, true); }},
    {"PackedRaw", make<PackedRaw>(), 12, [](const Samples& s, unsigned short) { return packWithFillers(s); }},
    {"Packed12Bit", make<Packed12Bit>(), 12, [](const Samples& s, unsigned short o) { return packBits(s, 12, false, o); }},
    {"Packed12BitR", make<Packed12BitR>(), 12, [](const Samples& s, unsigned short o) { return packBits(s, 12, true, o); }},
    {"Packed14BitR", make<Packed14BitR>(), 14, [](const Samples& s, unsigned short o) { return packBits(s, 14, true, o); }},
};

TEST(RawPackingsTest, AgreeWithTheBitStringModel)
{
    std::mt19937 rng(12);
    for (const Packing& p : kPackings) {
        for (unsigned short order : {II, MM}) {
            SCOPED_TRACE(std::string(p.name) + (order == MM ? " MM" : " II"));
            for (int round = 0; round < 20; ++round) {
                Samples samples(std::size_t(1 + rng() % 300));
                for (unsigned short& v : samples)
                    v = static_cast<unsigned short>(rng() & ((1u << p.bits) - 1));
                // Requests of random sizes, so that calls end inside groups and words.
                std::vector<int> calls;
                for (std::size_t left = samples.size(); left > 0;) {
                    const std::size_t n = std::min<std::size_t>(left, 1 + rng() % 7);
                    calls.push_back(int(n));
                    left -= n;
                }
                const Samples got = decode(p.pack(samples, order), order, p.codec, calls);
                ASSERT_EQ(got, samples) << "round " << round;
            }
        }
    }
}

TEST(RawPackingsTest, DataThatEndsEarlyGivesTheCompletedSamples)
{
    std::mt19937 rng(40);
    Samples forty(40);
    for (unsigned short& v : forty)
        v = static_cast<unsigned short>(rng() & 0xFFF);
    for (const Packing& p : kPackings) {
        SCOPED_TRACE(p.name);
        const QByteArray data = p.pack(forty, MM);
        // 40 samples fill whole groups and words exactly, except for 14-bit samples: their 18th
        // word holds 16 more bits, one more sample.
        const std::size_t complete = p.bits == 14 ? 41 : 40;
        MemoryStream in(data, MM);
        in.stream.SetCodec(p.codec(&in.stream));
        Samples row(100, 0xFFFF);
        int got = -1;
        EXPECT_NO_THROW(got = in.stream.ReadDecoded(row.data(), 100));
        EXPECT_EQ(got, int(complete));
        EXPECT_TRUE(std::equal(forty.begin(), forty.end(), row.begin()));
        // Nothing beyond the samples delivered was written.
        EXPECT_EQ(row[complete], 0xFFFF);
        // A count of 0 reads nothing.
        EXPECT_EQ(in.stream.GetCodec()->DecodeRow(row.data(), 0), 0);
    }
}

TEST(RawPackingsTest, PlainCodecReadsWholeSamplesInTheStreamsOrder)
{
    // Ten 24-bit samples asked for, 20 bytes left: six, each reversed in "MM".
    QByteArray data;
    for (int i = 0; i < 20; ++i)
        data.append(static_cast<char>(i + 1));
    MemoryStream in(data, MM);
    uint24 row[10] = {};
    EXPECT_EQ(in.stream.ReadDecoded(row, 10), 6);
    EXPECT_EQ(row[0].Value(), 0x010203u);
    EXPECT_EQ(row[5].Value(), 0x101112u); // the bytes 16 17 18
    EXPECT_EQ(in.stream.Position(), 20);
}

}  // namespace RawPackingsTestFile
} // namespace
