// Plane orientation against ImageMagick's -auto-orient, and the channel rotation underneath it
// for every sample type.
#include "fileformat/FormatTestSupport.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/SampleTypes.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/raw/RotateChannel.h"

#include <QTemporaryDir>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document::FileFormat;

// A pattern no mirroring or turn maps onto itself.
unsigned char patternAt(int x, int y, int c)
{
    // The x * y term makes the step along a row change from row to row, and the mask wraps the sum
    // to a byte. For example x = 2, y = 3, c = 1 gives 14 + 93 + 90 + 6 = 203.
    return static_cast<unsigned char>((x * 7 + y * 31 + c * 90 + x * y) & 0xFF);
}

// rgb has to hold w * h interleaved triples in row order, because the header states the size and
// nothing here checks it against the vector.
QByteArray ppm(int w, int h, const std::vector<unsigned char>& rgb)
{
    // The one newline after 255 ends the header, so the pixel bytes have to follow it directly.
    QByteArray out = QStringLiteral("P6\n%1 %2\n255\n").arg(w).arg(h).toLatin1();
    out.append(reinterpret_cast<const char*>(rgb.data()), int(rgb.size()));
    return out;
}

// The pixels of a binary PPM.
std::vector<unsigned char> ppmPixels(const QByteArray& data, int& w, int& h)
{
    // Four fields make up the header: the magic, the width, the height and the maximum value. The
    // magic is field 0 and is skipped over, so values[] starts with the width.
    int fields = 0, pos = 0, values[3] = {};
    while (fields < 4 && pos < data.size()) {
        // Any run of white space may separate two header fields, so the whole run is skipped here,
        // unlike after the last field.
        while (pos < data.size() && QChar(data[pos]).isSpace())
            ++pos;
        int start = pos;
        while (pos < data.size() && !QChar(data[pos]).isSpace())
            ++pos;
        if (fields > 0)
            values[fields - 1] = data.mid(start, pos - start).toInt();
        ++fields;
    }
    // The loop stops on the white space behind the maximum value. Exactly one byte is stepped
    // over, since a first pixel of 10 or 32 would look like white space too and must not be lost.
    ++pos;
    w = values[0];
    h = values[1];
    return std::vector<unsigned char>(data.begin() + pos, data.end());
}

TEST(OrientationTest, EveryValueEqualsImageMagicksAutoOrient)
{
    // Width and height differ, so a result that fails to swap them for the transposing values 5 to
    // 8 shows up: there the expected size is 67 x 70.
    const int w = 70, h = 67; // across tile borders in both directions
    std::vector<unsigned char> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(patternAt(x, y, c));
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.ppm"));
    writeAll(input, ppm(w, h, rgb));
    // The index is the orientation value itself, so entry 0 is only a filler and the loop starts
    // at 1.
    const char* names[] = {"", "TopLeft", "TopRight", "BottomRight", "BottomLeft",
                           "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, false);
    const SmartPtr<CMM::cProfile> profile = ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
    for (unsigned short value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        const QString output = dir.filePath(QStringLiteral("out%1.ppm").arg(value));
        // A PPM carries no orientation, so -orient first sets it in memory and -auto-orient then
        // turns the pixels by it. The assertion stops the test if the tool fails, because there
        // would be no output to compare with.
        ASSERT_TRUE(runTool(QStringLiteral("/usr/bin/convert"),
                            {input, QStringLiteral("-orient"), QString::fromLatin1(names[value]),
                             QStringLiteral("-auto-orient"), QStringLiteral("-depth"), QStringLiteral("8"), output}));
        int ew = 0, eh = 0;
        const std::vector<unsigned char> expected = ppmPixels(readAll(output), ew, eh);

        // The plane is built afresh for each value, as Rotate changes it in place and a second
        // turn would add to the first.
        PixelPlane plane = planeOf(set, w, h, rgb);
        plane.setProfile(profile);
        CameraSensor::Rotate(plane, value);
        EXPECT_EQ(plane.width(), ew);
        EXPECT_EQ(plane.height(), eh);
        // The pointers are compared, so the turned plane has to carry the very same profile object
        // and not an equal one.
        EXPECT_EQ(plane.profile().get(), profile.get());
        EXPECT_EQ(plane.channelSet(FilterAll), set);
        EXPECT_EQ(bytesOf(plane, set), expected);
    }
}

TEST(OrientationTest, SmallExamplesAndValuesOutsideTheRange)
{
    const ChannelSet grey{Gray};
    // As a 4 x 2 picture this is 1 2 3 4 above 5 6 7 8.
    const std::vector<unsigned char> start = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        unsigned short value;
        int w, h;
        std::vector<unsigned char> rows;
    };
    // Value 6 turns clockwise: the left column read from the bottom, 5 1, becomes the top row.
    // Value 8 turns the other way, so the right column, 4 8, comes out on top. The values 0 and 9
    // lie outside 1 to 8 and keep size and pixels.
    const Case cases[] = {
        {6, 2, 4, {5, 1, 6, 2, 7, 3, 8, 4}},
        {8, 2, 4, {4, 8, 3, 7, 2, 6, 1, 5}},
        {0, 4, 2, start},
        {9, 4, 2, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PixelPlane plane = planeOf(grey, 4, 2, start);
        // This pointer serves only for comparing identity and is not read through after the turn,
        // which may have replaced the channel.
        const DataChannel* before = plane.channelReadOnly(Gray);
        CameraSensor::Rotate(plane, c.value);
        // The outer parentheses keep the preprocessor from splitting the braced list at its comma
        // into two macro arguments.
        EXPECT_EQ(plane.size(), (SizeT<int>{c.w, c.h}));
        EXPECT_EQ(bytesOf(plane, grey), c.rows);
        EXPECT_NE(plane.channelReadOnly(Gray), before) << "a new plane, not the old one";
    }
    PixelPlane plane = planeOf(grey, 4, 2, start);
    const DataChannel* before = plane.channelReadOnly(Gray);
    // Value 1 differs from 0 and 9 here: all three keep the pixels, but only 1 keeps the channel
    // object as well.
    CameraSensor::Rotate(plane, 1);
    EXPECT_EQ(plane.channelReadOnly(Gray), before) << "value 1 leaves the plane object untouched";
}

// The remainder plus one lies in 1 to 251, so it fits the 8-bit type, is exact in the others and
// is never 0, which makes an element left at zero stand out. For example (2, 0) gives 262 % 251 +
// 1 = 12.
template <class T>
T sample(int x, int y)
{
    return T((x * 131 + y * 17) % 251 + 1);
}

template <class T>
DataChannel ramp(int w, int h)
{
    DataChannel channel({w, h}, channelTypeOf<T>());
    std::vector<T> data;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data.push_back(sample<T>(x, y));
    // The last argument is the length of a row in bytes; the rows in data lie back to back without
    // padding.
    setData(channel, RectT<int>(0, 0, w, h), data.data(), unsigned(w * sizeof(T)));
    return channel;
}

// Reads a channel back in the order ramp wrote it, so element (x, y) is at y * width + x and two
// channels of one size can be compared as vectors.
template <class T>
std::vector<T> elementsOf(const DataChannel& channel)
{
    std::vector<T> data(std::size_t(channel.width()) * channel.height());
    getData(channel, RectT<int>(channel.size()), data.data(), unsigned(channel.width() * sizeof(T)));
    return data;
}

// The members stand in the order in which rotateChannel takes its switches.
struct Flags
{
    bool flipY, flipX, transpose;
};
// The flips act along the source's axes before the transpose. For 6, (x, y) goes to (x, h - 1 - y)
// and then to (h - 1 - y, x); taking the transpose first would turn these flags into orientation
// 8.
constexpr Flags kBy6{true, false, true};
constexpr Flags kBy8{false, true, true};
constexpr Flags kBy3{true, true, false};
constexpr Flags kBy2{false, true, false};

// rotateChannel fills a target that already exists, so the size has to be swapped here whenever
// the flags transpose.
template <class T>
DataChannel turned(const DataChannel& from, Flags f)
{
    DataChannel to(f.transpose ? SizeT<int>{from.height(), from.width()} : from.size(), from.type());
    rotateChannel<T>(f.flipY, f.flipX, f.transpose, &from, &to);
    return to;
}

template <class T>
void checkRotateChannel()
{
    // A 100 x 70 channel turned by 6: element (69 - y, x) of the result is source (x, y).
    const DataChannel source = ramp<T>(100, 70);
    const DataChannel by6 = turned<T>(source, kBy6);
    ASSERT_EQ(by6.size(), (SizeT<int>{70, 100}));
    const std::vector<T> out = elementsOf<T>(by6);
    // In the 70-wide result, source (x, y) lies in row x and column 69 - y, hence the index x * 70
    // + 69 - y. Source (0, 0) ends at index 69, the top right corner.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(out[std::size_t(x) * 70 + (69 - y)], sample<T>(x, y)) << x << "," << y;

    // 6 then 8, and 3 twice, give the start back.
    EXPECT_EQ(elementsOf<T>(turned<T>(by6, kBy8)), elementsOf<T>(source));
    EXPECT_EQ(elementsOf<T>(turned<T>(turned<T>(source, kBy3), kBy3)), elementsOf<T>(source));

    // Orientation 2 on a 100-wide channel of two uniform tiles per row: the tile at x0 = 0 goes
    // to columns 36 to 99, the one at x0 = 64 to columns 0 to 35.
    DataChannel twoTiles({100, 10}, channelTypeOf<T>());
    const T a = T(11), b = T(22);
    // The right and bottom edges are exclusive, so the two fills meet at column 64 without
    // overlapping.
    twoTiles.fillRect(RectT<int>(0, 0, 64, 10), &a);
    twoTiles.fillRect(RectT<int>(64, 0, 100, 10), &b);
    const std::vector<T> mirrored = elementsOf<T>(turned<T>(twoTiles, kBy2));
    // Column x of the mirror image shows source column 99 - x: column 35 reads 64 from the second
    // tile, column 36 reads 63 from the first. Only the first row is checked.
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(mirrored[std::size_t(x)], x < 36 ? b : a) << x;

    // A channel of uniform tiles of different values comes out as uniform tiles in mirrored
    // places, none of them written element by element.
    DataChannel uniformTiles({128, 128}, channelTypeOf<T>());
    // The four tiles get 10, 20, 30 and 40, numbered row by row, so a tile's value tells where it
    // came from.
    for (int i = 0; i < 4; ++i) {
        const T v = T(10 * (i + 1));
        uniformTiles.fillRect(uniformTiles.tileRect(i), &v);
    }
    const DataChannel quarter = turned<T>(uniformTiles, kBy6);
    // Target tile 0, the top left, comes from the bottom left tile 2. The expected values are
    // therefore 30, 10, 40 and 20.
    const int expectedSource[4] = {2, 0, 3, 1}; // turned clockwise
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(quarter.isTileMonotone(i));
        EXPECT_TRUE(quarter.pointer_by_number(i)->isCached()) << "a shared uniform tile, no elements";
        // Starts at zero, a value no tile holds, so a read that writes nothing fails the
        // comparison.
        T v{};
        quarter.getTileMonotoneValue(i, &v);
        EXPECT_EQ(v, T(10 * (expectedSource[i] + 1)));
    }

    // A uniform channel gives a uniform target of the target's full size.
    DataChannel flat({90, 30}, channelTypeOf<T>());
    const T f = T(7);
    flat.fillRect(RectT<int>(flat.size()), &f);
    const DataChannel flatTurned = turned<T>(flat, kBy8);
    T v{};
    EXPECT_TRUE(flatTurned.isMonotone(&v));
    EXPECT_EQ(v, f);
    EXPECT_EQ(flatTurned.size(), (SizeT<int>{30, 90}));
}

// A failed assertion leaves only the helper it is in, so the other sample types still run. The
// braces end each trace before the next type begins.
TEST(OrientationTest, RotateChannelForEverySampleType)
{
    {
        SCOPED_TRACE("8-bit");
        checkRotateChannel<unsigned char>();
    }
    {
        SCOPED_TRACE("16-bit");
        checkRotateChannel<unsigned short>();
    }
    {
        SCOPED_TRACE("float");
        checkRotateChannel<float>();
    }
    {
        SCOPED_TRACE("double");
        checkRotateChannel<double>();
    }
}

} // namespace
} // namespace Nurvo::Test
