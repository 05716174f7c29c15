// Opcode lists: parsing (MapPolynomial kept, everything else skipped, counts and degrees the
// block cannot hold refused) and MapPolynomial on float and 16-bit planes.
#include "kit/DngWriter.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using namespace Nurvo::DataStorage;
using namespace Nurvo::Document::FileFormat;
using namespace RawKit;

namespace {

// Opcode lists are built as bytes, parsed by CreateOpcodeList on a DngFileStruct that has read no
// tags, and the parsed operations are applied to uniformly filled planes whose channels are then
// compared pixel by pixel. One test goes through a complete written file and its tags instead.
// Structure keeps the bytes, the buffer and the struct together: each is handed a pointer to the
// one declared before it, so the declaration order gives a valid construction order and the
// reverse on destruction.
struct Structure
{
    Structure() : buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        dng = std::make_unique<DngFileStruct>(&buffer);
    }
    // The length is given because the header holds a zero byte; without it the array would end
    // after "MM".
    QByteArray bytes{"MM\0*", 4};
    QBuffer buffer;
    std::unique_ptr<DngFileStruct> dng;
};

// The area is top, left, bottom, right, with the last two exclusive. One pitch serves for both
// rows and columns.
DngOpcode map(std::array<quint32, 4> area, quint32 plane, quint32 planes, std::vector<double> c, quint32 pitch = 1)
{
    return mapPolynomialOf(area, plane, planes, pitch, pitch, c);
}

// T has to match the channel's stored type, float for TypeF32 and uint16_t for TypeU16, since the
// row stride is computed in bytes from sizeof(T).
template <class T>
std::vector<T> channelValues(const PixelPlane& p, Channel id)
{
    std::vector<T> v(std::size_t(p.width() * p.height()));
    getData(*p.channelReadOnly(id), {0, 0, p.width(), p.height()}, v.data(), unsigned(p.width() * int(sizeof(T))));
    return v;
}

// Only the colour channels are written; an alpha channel in the set gets no value here, and the
// tests do not compare it.
template <class T>
PixelPlane filled(const ChannelSet& set, ChannelType type, int w, int h, T value)
{
    PixelPlane p(set, type, {w, h}, {});
    std::vector<T> v(std::size_t(w * h), value);
    for (Channel id : p.channelSet(FilterColor))
        setData(*p.channelWriteOnly(id), {0, 0, w, h}, v.data(), unsigned(w * int(sizeof(T))));
    return p;
}

} // namespace

// A skipped opcode lets parsing go on to the next one, while an impossible degree ends it: the
// valid polynomial behind the 10^9 degree is not returned either. Records parsed before the block
// runs out are kept, so a list claiming 10^9 opcodes but holding one gives one.
TEST(DngOpcodes, ParsingKeepsMapPolynomialOnly)
{
    const DngOpcode polynomial = map({0, 0, 4, 4}, 0, 1, {0.5, 2});
    DngOpcode newer = polynomial;
    newer.version = 0x01040001;
    DngOpcode huge = map({0, 0, 4, 4}, 0, 1, {0.5});
    // The degree follows eight 32-bit fields: four for the area, two for the planes and two for
    // the pitches, hence offset 32.
    huge.parameters.replace(32, 4, QByteArray::fromHex("3b9aca00")); // degree 10^9
    QByteArray claimsMany = opcodeListOf({polynomial});
    // The opcode count is the first big-endian 32-bit word of the block.
    claimsMany.replace(0, 4, QByteArray::fromHex("3b9aca00")); // 10^9 opcodes
    const QByteArray two = opcodeListOf({polynomial, polynomial});
    struct Case
    {
        const char* name;
        QByteArray block;
        std::size_t records;
    };
    const std::vector<Case> cases = {
        {"empty block", QByteArray(), 0},
        {"count 0", opcodeListOf({}), 0},
        {"id 9 of 1000 bytes, then MapPolynomial", opcodeListOf({{9, 0x01030000, 0, QByteArray(1000, '\x7f')}, polynomial}), 1},
        {"version 1.4.0.1 skipped", opcodeListOf({newer}), 0},
        {"version 1.3.0.0 kept", opcodeListOf({polynomial}), 1},
        {"degree 10^9", opcodeListOf({huge, polynomial}), 0},
        {"10^9 opcodes claimed", claimsMany, 1},
        {"cut in the second opcode", two.left(two.size() - 5), 1},
        {"skip beyond the block", opcodeListOf({{9, 0x01030000, 0, QByteArray(10, 0)}}).left(30), 0},
    };
    for (const Case& c : cases) {
        Structure s;
        const auto list = s.dng->CreateOpcodeList(c.block);
        EXPECT_EQ(list.size(), c.records) << c.name;
    }
    Structure s;
    // The area, plane and pitch numbers all differ, so two fields read in the wrong order would
    // show up below.
    const auto list = s.dng->CreateOpcodeList(opcodeListOf({map({1, 2, 3, 4}, 5, 6, {0.25, 0.5, 1.0}, 7)}));
    ASSERT_EQ(list.size(), 1u);
    const auto* m = dynamic_cast<const MapPolynomial*>(list.front().get());
    ASSERT_NE(m, nullptr);
    // The stored order is top, left, bottom, right, so {1, 2, 3, 4} becomes y0 = 1, x0 = 2, y1 =
    // 3, x1 = 4.
    EXPECT_EQ(m->area.x0, 2);
    EXPECT_EQ(m->area.y0, 1);
    EXPECT_EQ(m->area.x1, 4);
    EXPECT_EQ(m->area.y1, 3);
    EXPECT_EQ(m->plane, 5u);
    EXPECT_EQ(m->planes, 6u);
    EXPECT_EQ(m->rowPitch, 7u);
    EXPECT_EQ(m->coefficients, (std::vector<double>{0.25, 0.5, 1.0}));
}

// The kit file's lists as the tags hold them: a MapPolynomial in list 1, a skipped opcode in
// list 2, an empty list 3.
TEST(DngOpcodes, ListsFromTheTags)
{
    DngFile f;
    f.raw.width = 8;
    f.raw.height = 4;
    f.raw.samples.assign(32, 10);
    f.raw.tags = cfaTagsOf(Layout::BayerRGGB);
    f.raw.tags.push_back(bytesTag(51008, opcodeListOf({map({0, 0, 4, 8}, 0, 1, {0.5})}), tUndefined));
    f.raw.tags.push_back(bytesTag(51009, opcodeListOf({{9, 0x01030000, 0, QByteArray(1000, 'x')}}), tUndefined));
    f.raw.tags.push_back(bytesTag(51022, opcodeListOf({}), tUndefined));
    QByteArray bytes = f.write();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DngFileStruct dng(&buffer);
    ASSERT_TRUE(dng.ReadMetaData(PContainerNode()));
    EXPECT_EQ(dng.opcodeList1.size(), 1u);
    EXPECT_EQ(dng.opcodeList2.size(), 0u);
    EXPECT_EQ(dng.opcodeList3.size(), 0u);
}

// Sixteen-bit values are divided by the 4095 given to Apply, mapped, limited to 1 and scaled back
// with truncation: 0.5 gives 2047.5 and so 2047, and 3000 doubled stops at 4095. Floats are mapped
// as they are, with 0.75 doubled stopping at 1.0.
TEST(DngOpcodes, MapPolynomialOnPlanes)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        std::vector<double> coefficients;
        double before, after;
    };
    const std::vector<Case> cases = {
        {"degree 0, float", TypeF32, {0.5}, 0.25, 0.5},
        {"degree 0, 16-bit", TypeU16, {0.5}, 1000, 2047},
        {"degree 1, float 0.25", TypeF32, {0, 2}, 0.25, 0.5},
        {"degree 1, float 0.75", TypeF32, {0, 2}, 0.75, 1.0},
        {"degree 1, 16-bit 3000", TypeU16, {0, 2}, 3000, 4095},
        {"degree 2, 16-bit", TypeU16, {0.1, 0, 1}, 2048, std::trunc((0.1 + (2048 / 4095.0) * (2048 / 4095.0)) * 4095)},
    };
    for (const Case& c : cases) {
        Structure s;
        // Rows 1 to 3 and columns 2 to 5 of plane 1, which is Green here; Red and Blue must keep
        // their old value everywhere.
        auto list = s.dng->CreateOpcodeList(opcodeListOf({map({1, 2, 4, 6}, 1, 1, c.coefficients)}));
        ASSERT_EQ(list.size(), 1u);
        const ChannelSet set{Red, Green, Blue, Alpha};
        PixelPlane p = c.type == TypeF32 ? filled<float>(set, TypeF32, 8, 6, float(c.before))
                                         : filled<uint16_t>(set, TypeU16, 8, 6, uint16_t(c.before));
        list.front()->Apply(p, 4095);
        for (Channel id : {Red, Green, Blue}) {
            // Both sample types are widened to double so that one comparison serves them; the
            // lambdas are called on the spot.
            const std::vector<double> v = c.type == TypeF32
                                              ? [&] { auto f = channelValues<float>(p, id); return std::vector<double>(f.begin(), f.end()); }()
                                              : [&] { auto u = channelValues<uint16_t>(p, id); return std::vector<double>(u.begin(), u.end()); }();
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool inside = id == Green && x >= 2 && x < 6 && y >= 1 && y < 4;
                    EXPECT_NEAR(v[std::size_t(y * 8 + x)], inside ? c.after : c.before, 1e-6)
                        << c.name << " channel " << id << " (" << x << ", " << y << ")";
                }
        }
    }
}

// Pitches count from the area's top-left corner; on a four-colour plane, plane 1 is the third
// colour channel.
TEST(DngOpcodes, PitchesAndFourColours)
{
    Structure s;
    auto list = s.dng->CreateOpcodeList(opcodeListOf({map({1, 1, 8, 8}, 0, 1, {0.5}, 3)}));
    PixelPlane p = filled<float>({Red, Green, Blue, Alpha}, TypeF32, 8, 8, 0.25f);
    list.front()->Apply(p, 0);
    const auto red = channelValues<float>(p, Red);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // With pitch 3 from the corner (1, 1), rows and columns 1, 4 and 7 change, nine pixels
            // in all. Counting from the plane's origin would give 3 and 6 instead.
            const bool changed = x >= 1 && y >= 1 && (x - 1) % 3 == 0 && (y - 1) % 3 == 0;
            EXPECT_EQ(red[std::size_t(y * 8 + x)], changed ? 0.5f : 0.25f) << x << ", " << y;
        }

    Structure four;
    // The flag is set before the list is created, because Apply itself is given only the plane and
    // a number.
    four.dng->fourColors = true;
    auto fourList = four.dng->CreateOpcodeList(opcodeListOf({map({0, 0, 2, 2}, 1, 1, {0.5})}));
    PixelPlane q = filled<float>({Green, Cyan, Magenta, Yellow, Alpha}, TypeF32, 2, 2, 0.25f);
    fourList.front()->Apply(q, 0);
    // Cyan comes second in the channel set, yet plane 1 must change Magenta and leave Cyan alone.
    EXPECT_EQ(channelValues<float>(q, Magenta), std::vector<float>(4, 0.5f));
    EXPECT_EQ(channelValues<float>(q, Cyan), std::vector<float>(4, 0.25f));
}
