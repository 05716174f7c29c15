/*
 * Indexes the chunks of a PNG stream and turns them into header fields, palette, transparency,
 * times and a colour profile, and writes the same kinds of chunk back. ReadHeader comes first,
 * because the other readers look their chunk up in the index it builds and several depend on the
 * colour type it stores. Each chunk goes through openChunk, readChunkData and crcMatches, which
 * share one running CRC. Scan lines are filtered and unfiltered against the previous line, while
 * PngProxy hides the chunk borders of the image data from the codec.
 */
#include "fileformat/png/PngFileStruct.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"
#include "cmm/colour/sCIExyY.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/tags/TagsWriter.h"

#include <QBuffer>
#include <QtEndian>
#include <QtDebug>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Packs four letters with the first in the highest byte, so a constant equals the type field read
// as a big-endian number: "IHDR" gives 0x49484452. The array reference of five admits only
// four-letter literals plus their zero. The cast to quint8 keeps a signed char from spreading its
// sign bit over the other letters.
constexpr quint32 chunkType(const char (&name)[5])
{
    return quint32((quint32(quint8(name[0])) << 24) | (quint32(quint8(name[1])) << 16)
                   | (quint32(quint8(name[2])) << 8) | quint32(quint8(name[3])));
}

constexpr quint32 kIHDR = chunkType("IHDR");
constexpr quint32 kPLTE = chunkType("PLTE");
constexpr quint32 kIDAT = chunkType("IDAT");
constexpr quint32 kIEND = chunkType("IEND");
constexpr quint32 kCgBI = chunkType("CgBI");
constexpr quint32 kpHYs = chunkType("pHYs");
constexpr quint32 kbKGD = chunkType("bKGD");
constexpr quint32 ktRNS = chunkType("tRNS");
constexpr quint32 ktIME = chunkType("tIME");
constexpr quint32 kiCCP = chunkType("iCCP");
constexpr quint32 ksRGB = chunkType("sRGB");
constexpr quint32 kcHRM = chunkType("cHRM");
constexpr quint32 kgAMA = chunkType("gAMA");
constexpr quint32 ktEXt = chunkType("tEXt");

constexpr unsigned char kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// This is the size at which an open IDAT chunk is closed, not a maximum: the test follows each
// write, so a chunk can exceed it.
constexpr quint32 kChunkLimit = 0x2000;
// No ICC profile comes near this; an iCCP that inflates beyond it is taken as unusable.
constexpr std::size_t kProfileLimit = std::size_t(64) << 20;

// One remainder per byte value for the reflected CRC-32 polynomial. The function-local static is
// built on the first call, and the language makes that initialisation happen once even with
// several threads.
const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

quint32 be32(const unsigned char* p)
{
    return qFromBigEndian<quint32>(p);
}

QByteArray beBytes(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray beBytes16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    return QByteArray(b, 2);
}

// Inflates a zlib stream (or raw Deflate data); false when it does not end cleanly.
bool inflateAll(const std::vector<unsigned char>& in, bool raw, std::vector<unsigned char>& out)
{
    // Raw data has no zlib header or checksum, which the negative window size tells zlib; -15
    // stands for a raw stream with a 32 KiB window. ReadProfile asks for this when the file has a
    // CgBI chunk.
    z_stream z{};
    if ((raw ? inflateInit2(&z, -15) : inflateInit(&z)) != Z_OK)
        return false;
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = uInt(in.size());
    unsigned char block[4096];
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = block;
        z.avail_out = sizeof block;
        result = inflate(&z, Z_SYNC_FLUSH);
        if (result == Z_OK || result == Z_STREAM_END)
            out.insert(out.end(), block, block + (sizeof block - z.avail_out));
        // Z_OK with no input left and room still in the block means the stream stops short of its
        // end marker. Without this test the next turn would have nothing to consume. A full block
        // is different: more output may be pending, so the loop goes on.
        if (result == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            result = Z_BUF_ERROR; // input used up before the stream's end
        // Tested after every block, so the output passes the limit by less than one block of 4096
        // bytes. It overrides Z_STREAM_END too, so a complete but oversized stream also returns
        // false.
        if (out.size() > kProfileLimit)
            result = Z_MEM_ERROR;
    }
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

bool deflateAll(const QByteArray& in, QByteArray& out)
{
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    unsigned char block[4096];
    int result = Z_OK;
    // All input is handed over at once, so Z_FINISH is right from the first call. Z_OK then means
    // only that the output block filled up; Z_STREAM_END brings the last bytes and ends the loop.
    while (result == Z_OK) {
        z.next_out = block;
        z.avail_out = sizeof block;
        result = deflate(&z, Z_FINISH);
        if (result == Z_OK || result == Z_STREAM_END)
            out.append(reinterpret_cast<const char*>(block), int(sizeof block - z.avail_out));
    }
    deflateEnd(&z);
    return result == Z_STREAM_END;
}

// The standard RGB profile with the sRGB chunk's intent. The registry's profile is shared by the
// whole program, so a differing intent goes onto a profile of our own.
SmartPtr<CMM::cProfile> standardWithIntent(CMM::icRenderingIntent intent)
{
    SmartPtr<CMM::cProfile> standard = StandardProfile(ColorSpaceRGB);
    // A matching intent returns the shared profile itself, which callers must therefore not
    // modify. A missing standard profile falls through to the fresh sRGB one.
    if (standard && standard->renderingIntent == intent)
        return standard;
    SmartPtr<CMM::cProfile> copy = CMM::cProfile::Create_sRGB();
    if (copy)
        copy->SetRenderingIntent(intent);
    return copy;
}

// Picks whichever of left (a), above (b) and upper-left (c) is closest to a + b - c. With a = 10,
// b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then
// b, then c; reader and writer must keep that order or lines no longer decode to what was encoded.
int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// The red and blue bytes of 8-bit BGRA pixels of a CgBI line.
void swapRedBlue(unsigned char* row, unsigned int n)
{
    // The bound tests the blue byte, so an incomplete last pixel is left alone. The alpha byte at
    // 4k + 3 is never touched.
    for (unsigned int k = 0; 4 * k + 2 < n; ++k)
        std::swap(row[4 * k], row[4 * k + 2]);
}

} // namespace

quint32 PngCrc(quint32 crc, const unsigned char* data, std::size_t count)
{
    const std::array<quint32, 256>& table = crcTable();
    // The complement on entry undoes the one on return, which is what lets calls be chained: a
    // start value of 0 becomes the all-ones register. A count of 0 gives the value back unchanged.
    quint32 c = crc ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

PngFileStruct::PngFileStruct(QIODevice* device) : BaseReadWrite(device, OrderMM)
{
    Seek(0);
}

PngFileStruct::~PngFileStruct() = default;

// The index holds the position of the length field, so after the eight header bytes the stream
// stands at the chunk data. A caller must then take exactly `length` bytes through readChunkData
// before crcMatches, or the stored CRC is read from the wrong place. An absent chunk is a plain
// false; a failed seek or read throws.
bool PngFileStruct::openChunk(quint32 type, quint32& length)
{
    const auto it = chunkIndex.find(type);
    if (it == chunkIndex.end())
        return false;
    if (!Seek(it->second))
        throw FileFormatError::SeekError();
    unsigned char head[8];
    if (BaseReadWrite::ReadBuffer(head, 8) != 8)
        throw FileFormatError::ReadError();
    length = be32(head);
    // The CRC of a chunk covers its type and data but not its length, so it starts at the fifth
    // byte.
    crc_ = PngCrc(0, head + 4, 4);
    return true;
}

// Every data byte has to pass through here, even one that is not used, since this is what advances
// the running CRC. A short read throws.
void PngFileStruct::readChunkData(unsigned char* data, std::size_t count)
{
    if (count && BaseReadWrite::ReadBuffer(data, qint64(count)) != qint64(count))
        throw FileFormatError::ReadError();
    crc_ = PngCrc(crc_, data, count);
}

// Consumes the four stored bytes, so it can be called once per opened chunk, directly after the
// last data byte. Callers decide what a mismatch means: IHDR, PLTE and the profile chunks throw,
// while the optional ones return false.
bool PngFileStruct::crcMatches()
{
    unsigned char stored[4];
    if (BaseReadWrite::ReadBuffer(stored, 4) != 4)
        throw FileFormatError::ReadError();
    return be32(stored) == crc_;
}

void PngFileStruct::ReadHeader()
{
    if (!Seek(8))
        throw FileFormatError::ReadError();
    const quint64 size = quint64(std::max<qint64>(Size(), 0));
    // Steps over length, type, data and CRC: IHDR at 8 with 13 data bytes leads to 8 + 8 + 17 =
    // 33. The position grows by at least 8 whatever the length field says, so both walks below
    // come to an end.
    auto nextAfter = [](quint64 at, quint32 length) { return at + 8 + quint32(length + 4); };
    quint64 at = 8;
    // Up to IHDR only CgBI and IHDR are indexed, and running past the end of the file is an error.
    // After IHDR every chunk is indexed, up to and including IEND.
    for (;;) {
        if (!Seek(at))
            throw FileFormatError::ReadError();
        const quint32 length = ReadLong();
        const quint32 type = ReadLong();
        if (type == kCgBI || type == kIHDR)
            chunkIndex.emplace(type, at);
        at = nextAfter(at, length);
        if (type == kIHDR)
            break;
        if (at > size)
            throw FileFormatError::ReadError();
    }
    // A chunk header cut off by the end of the file ends the walk like the end itself.
    while (at + 8 <= size) {
        if (!Seek(at))
            break;
        const quint32 length = ReadLong();
        const quint32 type = ReadLong();
        // A multimap keeps repeated types, and equal keys stay in the order of insertion, so
        // several IDAT chunks remain in file order.
        chunkIndex.emplace(type, at);
        if (type == kIEND)
            break;
        at = nextAfter(at, length);
    }
    if (chunkIndex.find(kIDAT) == chunkIndex.end())
        throw FileFormatError(FormatText("Missing 'IDAT' chunk!"));
    if (chunkIndex.find(kIEND) == chunkIndex.end())
        throw FileFormatError(FormatText("Missing 'IEND' chunk!"));

    // The walk has recorded positions only; these calls seek back for the contents. The palette
    // must be loaded before the colour space is chosen below, and the result of ReadpHYs can be
    // dropped because the resolution fields keep their defaults.
    ReadIHDR();
    ReadPLTE();
    ReadpHYs();
    hasCgBI = chunkIndex.count(kCgBI) != 0;

    // A palette image counts as grey when its entries form an even ramp from black to white. The
    // step for 2 bits is 255 / 3 = 85, so the entries must be 0, 85, 170 and 255 in all three
    // channels. Only entries a pixel can address are compared. An empty palette, or an iCCP or
    // cHRM chunk, makes the image RGB.
    if (colorType & 1) {
        samplesPerPixel = 1;
        const std::size_t n = std::min<std::size_t>(std::size_t(1) << std::min<int>(bitDepth, 16), palette.size());
        const unsigned int step = 255u / ((1u << std::min<int>(bitDepth, 16)) - 1u);
        bool ramp = n > 0 && !chunkIndex.count(kiCCP) && !chunkIndex.count(kcHRM);
        for (std::size_t i = 0; ramp && i < n; ++i) {
            const unsigned int v = unsigned(i) * step;
            ramp = palette[i].r == v && palette[i].g == v && palette[i].b == v;
        }
        colorSpace = ramp ? ColorSpaceGray : ColorSpaceRGB;
    } else if (colorType & 2) {
        samplesPerPixel = 3;
        colorSpace = ColorSpaceRGB;
    } else {
        samplesPerPixel = 1;
        colorSpace = ColorSpaceGray;
    }
    // Bit 2 of the colour type marks an alpha channel: type 4 ends with 2 samples and type 6 with
    // 4.
    if (colorType & 4)
        ++samplesPerPixel;
    // Depths below 8 also end up in 8-bit channels.
    channelType = bitDepth == 16 ? TypeU16 : TypeU8;
}

// Each field is checked as it is decoded and the CRC comes last, so a damaged field is reported by
// its own message before the general CRC error.
void PngFileStruct::ReadIHDR()
{
    quint32 length = 0;
    if (!openChunk(kIHDR, length))
        throw FileFormatError::ReadError();
    if (length != 13)
        throw FileFormatError(FormatText("Damaged file!"));
    unsigned char data[13];
    readChunkData(data, 13);
    width = be32(data);
    if (width == 0)
        throw FileFormatError(FormatText("Image width is zero!"));
    height = be32(data + 4);
    if (height == 0)
        throw FileFormatError(FormatText("Image height is zero!"));
    bitDepth = data[8];
    if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16)
        throw FileFormatError(FormatText("Invalid bit depth!"));
    colorType = data[9];
    if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6)
        throw FileFormatError(FormatText("Invalid color type!"));
    compressionMethod = data[10];
    if (compressionMethod != 0)
        throw FileFormatError(FormatText("Unknown compression method!"));
    filterMethod = data[11];
    if (filterMethod != 0)
        throw FileFormatError(FormatText("Unknown filter method!"));
    interlaceMethod = data[12];
    if (interlaceMethod > 1)
        throw FileFormatError(FormatText("Unknown interlace method!"));
    if (!crcMatches())
        throw FileFormatError(FormatText("CRC error!"));
}

// A file without this chunk leaves the palette empty and raises no error here. The limit of 768
// bytes is 256 entries of three, which is also the size of the local buffer. All bytes are read
// for the CRC, but one or two left over after the last full entry are dropped.
void PngFileStruct::ReadPLTE()
{
    quint32 length = 0;
    if (!openChunk(kPLTE, length))
        return;
    if (length > 768)
        throw FileFormatError(FormatText("Invalid palette size!"));
    unsigned char data[768];
    readChunkData(data, length);
    palette.resize(length / 3);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
    if (!crcMatches())
        throw FileFormatError(FormatText("CRC error!"));
}

bool PngFileStruct::ReadpHYs()
{
    quint32 length = 0;
    if (!openChunk(kpHYs, length) || length != 9)
        return false;
    unsigned char data[9];
    readChunkData(data, 9);
    const quint32 x = be32(data), y = be32(data + 4);
    // Only unit 1, the metre, gives an absolute resolution. Anything else, a zero or a bad CRC
    // leaves both fields as they were.
    if (!crcMatches() || x == 0 || y == 0 || data[8] != 1)
        return false;
    // Pixels per metre become pixels per inch: 2835 gives about 72.01.
    xResolution = x * 0.0254;
    yResolution = y * 0.0254;
    return true;
}

bool PngFileStruct::ReadbKGD()
{
    quint32 length = 0;
    if (!openChunk(kbKGD, length))
        return false;
    unsigned char data[6];
    // The length alone selects the form: three 16-bit samples, one grey sample or a palette index.
    // The fields are set before the CRC is tested, so they count only when the result is true.
    switch (length) {
    case 6:
        readChunkData(data, 6);
        backgroundRed = qFromBigEndian<quint16>(data);
        backgroundGreen = qFromBigEndian<quint16>(data + 2);
        backgroundBlue = qFromBigEndian<quint16>(data + 4);
        break;
    case 2:
        readChunkData(data, 2);
        backgroundGray = qFromBigEndian<quint16>(data);
        break;
    case 1:
        readChunkData(data, 1);
        backgroundIndex = data[0];
        break;
    default:
        return false;
    }
    return crcMatches();
}

bool PngFileStruct::ReadtRNS()
{
    quint32 length = 0;
    if (!openChunk(ktRNS, length))
        return false;
    // A chunk that runs past the end of the file is ignored like one with a wrong CRC.
    if (quint64(Position()) + length + 4 > quint64(std::max<qint64>(Size(), 0)))
        return false;
    unsigned char data[6];
    // Here the colour type selects the form: a table of alpha values by palette index, one RGB
    // colour or one grey value. Types 4 and 6 carry their own alpha and get false.
    if (colorType == 3) {
        // The table may be shorter than the palette, so users of it must check the index against
        // its size.
        paletteAlpha.resize(length);
        readChunkData(paletteAlpha.data(), length);
    } else if (colorType == 2) {
        readChunkData(data, 6);
        transparentRed = qFromBigEndian<quint16>(data);
        transparentGreen = qFromBigEndian<quint16>(data + 2);
        transparentBlue = qFromBigEndian<quint16>(data + 4);
    } else if (colorType == 0) {
        readChunkData(data, 2);
        transparentGray = qFromBigEndian<quint16>(data);
    } else {
        return false;
    }
    return crcMatches();
}

bool PngFileStruct::ReadtIME()
{
    quint32 length = 0;
    if (!openChunk(ktIME, length) || length != 7)
        return false;
    unsigned char data[7];
    readChunkData(data, 7);
    if (!crcMatches())
        return false;
    // The format defines the time as UTC.
    const QDateTime time(QDate(qFromBigEndian<quint16>(data), data[2], data[3]), QTime(data[4], data[5], data[6]),
                         Qt::UTC);
    // Rejects impossible dates such as month 0, and second 60, which QTime does not accept.
    // modificationTime changes only after this test.
    if (!time.isValid())
        return false;
    modificationTime = time;
    return true;
}

// The sources are tried in the order iCCP, sRGB, cHRM, and the first chunk found decides, even
// when it yields nothing. Where no usable description results, `profile` mostly keeps what the
// caller put in; the exception is an iCCP that inflates but does not load, which clears it.
void PngFileStruct::ReadProfile(SmartPtr<CMM::cProfile>& profile)
{
    if (chunkIndex.empty())
        return;
    quint32 length = 0;
    if (openChunk(kiCCP, length)) {
        // The name, up to its zero byte, which must lie inside the chunk and leave room for the
        // method byte.
        std::vector<unsigned char> head;
        unsigned char c = 1;
        while (c != 0) {
            // Keeps one byte in reserve for the compression method. With a length of 10, at most 9
            // bytes can belong to the name and its zero.
            if (head.size() + 1 >= length)
                throw FileFormatError(FormatText("Damaged file!"));
            readChunkData(&c, 1);
            head.push_back(c);
        }
        unsigned char method = 0;
        readChunkData(&method, 1);
        if (method != 0)
            throw FileFormatError(FormatText("Unknown profile compression method!"));
        // `head` includes the zero byte, and the added 1 is the method byte: a one-letter name
        // leaves length - 3 bytes of compressed data.
        const quint64 rest = quint64(length) - (head.size() + 1);
        // Compares the remaining data and its CRC with the file size before a buffer of that size
        // is allocated.
        if (quint64(Position()) + rest + 4 > quint64(std::max<qint64>(Size(), 0)))
            throw FileFormatError::ReadError();
        std::vector<unsigned char> compressed(std::size_t(rest), 0);
        readChunkData(compressed.data(), compressed.size());
        if (!crcMatches())
            throw FileFormatError(FormatText("CRC error!"));
        std::vector<unsigned char> inflated;
        if (!inflateAll(compressed, hasCgBI, inflated))
            return;
        SmartPtr<CMM::cProfile> loaded(new CMM::cProfile);
        if (inflated.empty() || !loaded->Load(inflated.data(), static_cast<unsigned long>(inflated.size())))
            profile = SmartPtr<CMM::cProfile>();
        else
            profile = loaded;
        return;
    }
    if (openChunk(ksRGB, length)) {
        // The chunk describes RGB data, so a grey image, including a palette seen as a grey ramp,
        // keeps the caller's profile.
        if (colorSpace != ColorSpaceRGB)
            return;
        unsigned char intent = 0;
        readChunkData(&intent, 1);
        if (!crcMatches())
            throw FileFormatError(FormatText("CRC error!"));
        profile = standardWithIntent(CMM::icRenderingIntent(intent));
        return;
    }
    if (openChunk(kcHRM, length)) {
        unsigned char data[32];
        readChunkData(data, 32);
        if (!crcMatches())
            throw FileFormatError(FormatText("CRC error!"));
        double v[8];
        // The eight numbers are x and y of white, red, green and blue in that order, each stored
        // times 100000: 31270 means 0.3127.
        for (int i = 0; i < 8; ++i)
            v[i] = be32(data + 4 * i) / 100000.0;
        CMM::sCIExyY d65;
        d65.SetWhitePointFromTemp(6504);
        const double reference[8] = {d65.x, d65.y, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
        bool isSRGB = true;
        for (int i = 0; i < 8; ++i) {
            // Truncation to thousandths lets a coordinate differ by just under 0.003. A red x of
            // 0.6426 gives 2 and still matches 0.64, while 0.6435 gives 3 and does not. When all
            // eight match, the function returns without reading gAMA.
            const double t = std::trunc((v[i] - reference[i]) * 1000.0);
            isSRGB = isSRGB && t >= -2 && t <= 2;
        }
        if (isSRGB)
            return;
        CMM::cGammaTable curve;
        bool withGamma = false;
        // Opening gAMA moves the stream and restarts the CRC, which is why the cHRM data was read
        // and checked first.
        if (openChunk(kgAMA, length)) {
            unsigned char g[4];
            readChunkData(g, 4);
            if (!crcMatches())
                throw FileFormatError(FormatText("CRC error!"));
            const float gamma = float(be32(g) / 100000.0);
            // A zero gamma has no curve; such a file is taken as sRGB-encoded.
            if (gamma > 0.0f) {
                curve.Build(1024, -1, &gamma);
                withGamma = true;
            }
        }
        if (!withGamma) {
            // The constants of the sRGB transfer curve: exponent 2.4, with a straight part of
            // slope 1 / 12.92 up to 0.04045.
            const float params[5] = {2.4f, float(1 / 1.055), float(0.055 / 1.055), float(1 / 12.92), 0.04045f};
            curve.Build(1024, 4, params);
        }
        CMM::sCIExyY white;
        white.x = float(v[0]);
        white.y = float(v[1]);
        white.Y = 1.0f;
        CMM::sCIExyYTriple primaries;
        primaries.red = {float(v[2]), float(v[3]), 1.0f};
        primaries.green = {float(v[4]), float(v[5]), 1.0f};
        primaries.blue = {float(v[6]), float(v[7]), 1.0f};
        const CMM::cGammaTable curves[3] = {curve, curve, curve};
        profile = CMM::cProfile::CreateRGB(&white, &primaries, curves);
    }
}

// Tries 1, 2 and 4 and takes the first that fits. For 1000 x 600 and a limit of 200, the halved
// sides are 500, then 250, then 125 x 75, so the result is 4. Anything larger gets 8, whether or
// not 8 meets the limit.
unsigned int PngFileStruct::ReductionFactor(unsigned int limit) const
{
    for (unsigned int d : {1u, 2u, 4u})
        if (width / (2 * d) < limit && height / (2 * d) < limit)
            return d;
    return 8;
}

// At 16 bits the unit is a word, so the count is simply the number of samples. Otherwise it is
// bytes rounded up, since a line ends on a whole byte: 10 pixels of 2 bits are 20 bits and take 3.
quint64 PngFileStruct::lineElements(quint64 pixels) const
{
    if (bitDepth == 16)
        return pixels * samplesPerPixel;
    return (pixels * bitDepth * samplesPerPixel + 7) / 8;
}

// ---- writing ------------------------------------------------------------------------------

void PngFileStruct::writeChunk(quint32 type, const QByteArray& data)
{
    // The chunk is assembled in memory because its CRC covers type and data together; the length
    // in the first four bytes is left out of it.
    QByteArray chunk = beBytes(quint32(data.size())) + beBytes(type) + data;
    const quint32 crc = PngCrc(0, reinterpret_cast<const unsigned char*>(chunk.constData()) + 4,
                               std::size_t(chunk.size() - 4));
    chunk += beBytes(crc);
    BaseReadWrite::WriteBuffer(reinterpret_cast<const unsigned char*>(chunk.constData()), chunk.size());
}

void PngFileStruct::WriteHeader()
{
    BaseReadWrite::WriteBuffer(kSignature, 8);
    // The public fields must be filled in before this call, as they are written without any check.
    QByteArray data = beBytes(width) + beBytes(height);
    data.append(char(bitDepth));
    data.append(char(colorType));
    data.append(char(compressionMethod));
    data.append(char(filterMethod));
    data.append(char(interlaceMethod));
    writeChunk(kIHDR, data);
}

void PngFileStruct::WritetIME()
{
    const QDateTime utc = modificationTime.toUTC();
    QByteArray data = beBytes16(quint16(utc.date().year()));
    data.append(char(utc.date().month()));
    data.append(char(utc.date().day()));
    data.append(char(utc.time().hour()));
    data.append(char(utc.time().minute()));
    data.append(char(utc.time().second()));
    writeChunk(ktIME, data);
}

void PngFileStruct::WritetEXt()
{
    // The zero byte separates the keyword from the text.
    writeChunk(ktEXt, QByteArray("Software") + '\0' + QByteArray(NurvoSoftware));
}

// The final byte declares the unit as the metre, so x and y must be pixels per metre: 72 per inch
// is passed as 2835.
void PngFileStruct::WritepHYs(unsigned int x, unsigned int y)
{
    writeChunk(kpHYs, beBytes(x) + beBytes(y) + QByteArray(1, '\1'));
}

// A missing profile, or one that cannot be saved or compressed, writes no chunk and raises no
// error.
void PngFileStruct::WriteProfile(const SmartPtr<CMM::cProfile>& profile)
{
    if (!profile)
        return;
    const QString* description = profile->FindTag<QString>(CMM::Sig::desc);
    QByteArray name = description && !description->isEmpty() ? description->toLatin1().left(79)
                                                              : QByteArray("P");
    QBuffer buffer;
    if (!profile->Save(buffer))
        return;
    QByteArray compressed;
    if (!deflateAll(buffer.data(), compressed))
        return;
    // The first zero ends the name and the second is the compression method, matching what
    // ReadProfile expects.
    writeChunk(kiCCP, name + '\0' + '\0' + compressed);
}

void PngFileStruct::WriteIEND()
{
    writeChunk(kIEND, {});
}

// ---- scan lines ---------------------------------------------------------------------------

void PngFileStruct::unfilter(unsigned char* row, const unsigned char* raw, unsigned int n, unsigned int bpp,
                             unsigned char filter)
{
    // Paeth needs the upper-left byte after the row has overwritten it: keep the prior row.
    if (priorRow.size() < n)
        priorRow.resize(n);
    unsigned char* prior = priorRow.data();
    std::memcpy(prior, row, n);
    // The first pixel has no left neighbour, so its left and upper-left bytes count as zero.
    const unsigned int lead = std::min(bpp, n);
    switch (filter) {
    case 1:
        std::memcpy(row, raw, lead);
        for (unsigned int i = lead; i < n; ++i)
            row[i] = static_cast<unsigned char>(raw[i] + row[i - bpp]);
        break;
    case 2:
        for (unsigned int i = 0; i < n; ++i)
            row[i] = static_cast<unsigned char>(raw[i] + prior[i]);
        break;
    case 3:
        for (unsigned int i = 0; i < lead; ++i)
            row[i] = static_cast<unsigned char>(raw[i] + prior[i] / 2);
        // The sum is formed as int before halving: 200 and 100 give 150, where a byte sum would
        // wrap to 44 and give 22.
        for (unsigned int i = lead; i < n; ++i)
            row[i] = static_cast<unsigned char>(raw[i] + (row[i - bpp] + prior[i]) / 2);
        break;
    case 4:
        // With left and upper-left zero, the Paeth choice always comes out as the byte above, so a
        // plain addition is enough.
        for (unsigned int i = 0; i < lead; ++i)
            row[i] = static_cast<unsigned char>(raw[i] + prior[i]);
        for (unsigned int i = lead; i < n; ++i)
            row[i] = static_cast<unsigned char>(raw[i] + paeth(row[i - bpp], prior[i], prior[i - bpp]));
        break;
    default:
        // 0, and types the format does not define, are the raw bytes.
        std::memcpy(row, raw, n);
        break;
    }
}

bool PngFileStruct::ReadScanLine(unsigned char* row, unsigned int n)
{
    if (rowBuffer.size() < std::size_t(n) + 1)
        rowBuffer.resize(std::size_t(n) + 1);
    // One extra byte is requested for the filter type in front of each line. On a short read `row`
    // is left untouched and keeps the previous line.
    if (ReadDecoded(rowBuffer.data(), n + 1) < int(n + 1))
        return false;
    // The distance to the matching byte of the previous pixel. Below 8 bits per pixel it is 1, so
    // neighbouring bytes are used; 8-bit RGBA gives 4.
    const unsigned int bpp = std::max(1u, (unsigned(bitDepth) * samplesPerPixel + 7) / 8);
    // The filters of a CgBI file work on the lines before red and blue are exchanged; the
    // exchange is its own inverse.
    if (hasCgBI)
        swapRedBlue(row, n);
    unfilter(row, rowBuffer.data() + 1, n, bpp, rowBuffer[0]);
    if (hasCgBI)
        swapRedBlue(row, n);
    return true;
}

bool PngFileStruct::ReadScanLine(unsigned short* row, unsigned int n)
{
    // `n` counts 16-bit samples, not bytes: 100 RGB pixels are 300 samples and 600 bytes, plus the
    // filter byte.
    const std::size_t bytes = 2 * std::size_t(n);
    if (rowBuffer.size() < bytes + 1)
        rowBuffer.resize(bytes + 1);
    if (ReadDecoded(rowBuffer.data(), unsigned(bytes + 1)) < int(bytes + 1))
        return false;
    unsigned char* data = rowBuffer.data() + 1;
    // Filters combine bytes whole samples apart, so they run on host-order samples as well.
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        for (std::size_t i = 0; i < bytes; i += 2)
            std::swap(data[i], data[i + 1]);
    unfilter(reinterpret_cast<unsigned char*>(row), data, unsigned(bytes), 2u * samplesPerPixel, rowBuffer[0]);
    return true;
}

int PngFileStruct::WriteScanline(const unsigned short* row, unsigned int n)
{
    const std::size_t bytes = 2 * std::size_t(n);
    std::vector<unsigned char> line(bytes);
    for (unsigned int i = 0; i < n; ++i)
        qToBigEndian<quint16>(row[i], line.data() + 2 * i);
    rowBuffer.assign(line.begin(), line.end());
    // The byte version does the filtering, so priorRow holds big-endian bytes while a 16-bit image
    // is written.
    return WriteScanline(rowBuffer.data(), unsigned(bytes));
}

int PngFileStruct::WriteScanline(const unsigned char* row, unsigned int m)
{
    // 16-bit lines arrive here as their big-endian bytes; both keep whole samples bpp apart.
    const unsigned int bpp = bitDepth == 16 ? 2u * samplesPerPixel
                                            : std::max(1u, (unsigned(bitDepth) * samplesPerPixel + 7) / 8);
    const unsigned int lead = std::min(bpp, m);
    // An empty priorRow marks the first line, for which only filters 0 and 1 are tried; it must be
    // empty when a new image starts. From then on each line must be no longer than the one before,
    // as P is read up to index m - 1.
    const bool withPrior = !priorRow.empty();
    const unsigned char* P = priorRow.data();
    const int candidates = withPrior ? 5 : 2;
    for (int f = 0; f < candidates; ++f) {
        filterRows[f].resize(std::size_t(m) + 1);
        filterRows[f][0] = static_cast<unsigned char>(f);
    }
    unsigned char* out[5] = {};
    for (int f = 0; f < candidates; ++f)
        out[f] = filterRows[f].data() + 1;
    for (unsigned int i = 0; i < m; ++i) {
        // Neighbours come from the unfiltered line, since the reader has rebuilt them by the time
        // it needs them. Differences wrap modulo 256: 5 - 10 is stored as 251, and 251 + 10 gives
        // back 5.
        const int a = i >= lead ? row[i - bpp] : 0;
        out[0][i] = row[i];
        out[1][i] = static_cast<unsigned char>(row[i] - a);
        if (withPrior) {
            const int b = P[i], c = i >= lead ? P[i - bpp] : 0;
            out[2][i] = static_cast<unsigned char>(row[i] - b);
            out[3][i] = static_cast<unsigned char>(row[i] - (a + b) / 2);
            out[4][i] = static_cast<unsigned char>(row[i] - (i >= lead ? paeth(a, b, c) : b));
        }
    }
    // Lowest entropy wins. Equal entropies (a line of one value scores as a line of zeros) go
    // to the smaller sum of the bytes taken as signed differences, then to the earlier filter.
    int best = 0;
    float bestScore = 0.0f;
    quint64 bestSum = 0;
    for (int f = 0; f < candidates; ++f) {
        unsigned int histogram[256] = {};
        for (unsigned int i = 0; i < m; ++i)
            ++histogram[out[f][i]];
        float score = 0.0f;
        quint64 sum = 0;
        for (unsigned int v = 0; v < 256; ++v) {
            if (const unsigned int count = histogram[v]) {
                // The added 1 in the divisor keeps p below 1, so a line of a single value does not
                // score zero.
                const double p = double(count) / (double(m) + 1.0);
                score += float(-p * std::log(p));
                // Bytes count as signed sizes, so 251 adds 5. For a line of sevens below another
                // line of sevens, filters 0 and 2 have equal entropy, but their sums are 7m and 0,
                // so filter 2 wins. Filter 4 ties with it and loses as the later one.
                sum += quint64(count) * std::min(v, 256 - v);
            }
        }
        if (f == 0 || score < bestScore || (score == bestScore && sum < bestSum)) {
            best = f;
            bestScore = score;
            bestSum = sum;
        }
    }
    // Stores the unfiltered line for the next call. It has to follow the filter loop, because P
    // points into this vector.
    priorRow.assign(row, row + m);
    return WriteEncoded(filterRows[best].data(), m + 1);
}

// ---- the image-data proxy -----------------------------------------------------------------

PngProxy::PngProxy(QIODevice* device, std::vector<quint64> positions)
    : BaseReadWrite(device, OrderMM)
    , chunkPositions(std::move(positions))
{
}

// An exception must not leave a destructor, so a failure while closing the last chunk is kept as
// the deferred error. Calling Close beforehand lets the caller receive it as an exception.
PngProxy::~PngProxy()
{
    try {
        Close();
    } catch (const FileFormatError& error) {
        SetDeferredError(error);
    } catch (...) {
        SetDeferredError(FileFormatError::WriteError());
    }
}

// Returns at most what is left of the current chunk, so a short count is normal: with 100 bytes
// left, a request for 4096 yields 100. Zero means that the last chunk is used up.
qint64 PngProxy::ReadBuffer(unsigned char* buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    // A loop, since IDAT chunks may be empty. Their CRC is checked here, as no data read would
    // ever reach it.
    while (chunkBytes == 0) {
        if (nextChunk >= chunkPositions.size())
            return 0;
        if (!Seek(chunkPositions[nextChunk++]))
            throw FileFormatError::SeekError();
        unsigned char head[8];
        // The qualified call reads from the device; an unqualified one would come back into this
        // override.
        if (BaseReadWrite::ReadBuffer(head, 8) != 8)
            throw FileFormatError::ReadError();
        chunkBytes = be32(head);
        chunkCrc = PngCrc(0, head + 4, 4);
        if (chunkBytes == 0) {
            unsigned char stored[4];
            if (BaseReadWrite::ReadBuffer(stored, 4) != 4)
                throw FileFormatError::ReadError();
            if (be32(stored) != chunkCrc)
                throw FileFormatError(FormatText("CRC error!"));
        }
    }
    const qint64 m = std::min<qint64>(count, chunkBytes);
    if (BaseReadWrite::ReadBuffer(buffer, m) != m)
        throw FileFormatError::ReadError();
    chunkCrc = PngCrc(chunkCrc, buffer, std::size_t(m));
    chunkBytes -= quint32(m);
    // The CRC is checked before the chunk's last bytes are handed over, so a damaged chunk throws
    // instead of completing. The next call then finds no bytes left and moves to the following
    // chunk.
    if (chunkBytes == 0) {
        unsigned char stored[4];
        if (BaseReadWrite::ReadBuffer(stored, 4) != 4)
            throw FileFormatError::ReadError();
        if (be32(stored) != chunkCrc)
            throw FileFormatError(FormatText("CRC error!"));
    }
    return m;
}

qint64 PngProxy::WriteBuffer(const unsigned char* buffer, qint64 count)
{
    if (count <= 0)
        return 0;
    if (!open_) {
        start_ = quint64(Position());
        // The length is not known yet, so zeros hold its place until Close fills it in. This needs
        // a device that can seek back.
        static constexpr unsigned char head[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
        BaseReadWrite::WriteBuffer(head, 8);
        chunkCrc = PngCrc(0, head + 4, 4);
        chunkBytes = 0;
        open_ = true;
    }
    chunkCrc = PngCrc(chunkCrc, buffer, std::size_t(count));
    const qint64 written = BaseReadWrite::WriteBuffer(buffer, count);
    chunkBytes += quint32(written);
    // A buffer is never split: two writes of 5000 bytes make one chunk of 10000. The last chunk
    // may be smaller, and is finished by Close or the destructor.
    if (chunkBytes >= kChunkLimit)
        Close();
    return written;
}

void PngProxy::Close()
{
    if (!open_)
        return;
    // Closed first: a failure below leaves nothing for the destructor to retry.
    open_ = false;
    unsigned char value[4];
    qToBigEndian(chunkCrc, value);
    // Written at the current position, so nothing else may move or write to the device while a
    // chunk is open. Changing the length afterwards does not disturb the CRC, which does not cover
    // it.
    BaseReadWrite::WriteBuffer(value, 4);
    if (!Seek(start_))
        throw FileFormatError::SeekError();
    qToBigEndian(chunkBytes, value);
    BaseReadWrite::WriteBuffer(value, 4);
    // Returns to the end of the chunk, past 8 header bytes, the data and 4 CRC bytes, so the next
    // chunk follows on. A start of 33 with 8192 bytes leads to 8237.
    if (!Seek(start_ + 12 + chunkBytes))
        throw FileFormatError::SeekError();
    chunkBytes = 0;
}

} // namespace Nurvo::Document::FileFormat
