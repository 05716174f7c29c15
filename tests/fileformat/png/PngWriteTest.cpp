// Writing PNG files: every colour type, depth, interlacing and level checked by pngcheck and
// decoded by PIL, the filter choice, the chunk layout and its values, the IDAT chunking of the
// image-data proxy, and saves on failing devices.
#include "fileformat/png/PngTestSupport.h"

#include "common/MessageCapture.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/options/FileSaveOptionsPNG.h"
#include "fileformat/png/PngFileStruct.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace Nurvo::Test {
namespace {

using namespace DataStorage;
using namespace Document;
using namespace Document::FileFormat;

// Saves pixel planes as PNG into memory or onto a device that stops accepting bytes, and checks
// what comes out. Saves through the format go by way of saveTo, which turns a SaveSpec into the
// format's option record; save adds a memory buffer and returns the file. The tests then split the
// file into chunks, inflate its image data, hand it to outside tools or load it again. The proxy
// test leaves the format out and feeds PngProxy directly, which lets it fix the exact chunk sizes.
// Each save makes its own format object, so no state passes from one to the next.
struct SaveSpec
{
    // Says whether alpha goes into the file, not whether the plane has it: a plane with alpha
    // saved with false comes back opaque.
    bool alpha = false;
    int depth = 8;
    bool interlaced = false;
    int level = 6;
    // When off, the file still has an iCCP chunk, but it holds the standard profile of the colour
    // space instead of the plane's own.
    bool ownProfile = true;
    bool resolution = true;
};

// The error text is copied out whether or not the save succeeded, so a test should look at ok
// first and use the text only to explain a failure.
struct Saved
{
    bool ok = false;
    QString error;
    QByteArray file;
};

bool saveTo(QIODevice* device, const PixelPlane& plane, const SaveSpec& spec, const shared_ptr<MetaData>& meta,
            QString& error)
{
    FileFormatPNG format;
    // The colour space comes from the colour channels alone, so a plane with alpha and one without
    // lead to the same kind of options.
    const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
    // These are the capabilities offered to the option record. Which of them the save really uses
    // is set below in used, from the spec.
    const BaseCapsFlags caps = BaseCapsFlags(CapAlpha) | CapProfile;
    // Only a depth of 16 selects 16-bit samples; any other value in the spec is saved with 8 bits.
    FileFormatBase::SaveOptionsPtr record =
        format.CreateNativeSaveOptions(space, spec.depth == 16 ? TypeU16 : TypeU8, plane.size(), caps, {});
    // The cast is unchecked and relies on the PNG format handing out its own option type here.
    auto* png = static_cast<FileSaveOptionsPNG*>(record.get());
    record->used = (spec.alpha ? CapAlpha : 0) | (spec.ownProfile ? CapProfile : 0);
    png->interlaced = spec.interlaced;
    png->compression = spec.level;
    png->writeResolution = spec.resolution;
    record->plane = plane;
    record->metaData = meta;
    record->device = device;
    const bool ok = format.Save(record, nullptr);
    error = format.lastError;
    return ok;
}

Saved save(const PixelPlane& plane, const SaveSpec& spec = {}, const shared_ptr<MetaData>& meta = {})
{
    Saved out;
    QBuffer buffer(&out.file);
    buffer.open(QIODevice::ReadWrite);
    out.ok = saveTo(&buffer, plane, spec, meta, out.error);
    return out;
}

// Samples are computed as 16-bit values for either plane type, and setData converts them when the
// plane holds 8 bits. Pixel (1, 0) of channel 1, for example, gets 7919 + 3571 = 11490. At 37 x 23
// the largest sum is about 2.6 million, far inside an int, before the mask keeps the low 16 bits.
PixelPlane patternPlane(ColorSpace space, bool alpha, ChannelType type, int w, int h)
{
    const ChannelSet set = ChannelSet::standardChannels(space, alpha);
    const PixelFormat format(set, TypeU16);
    std::vector<unsigned short> samples;
    // Rows, then pixels, then channels: the samples are interleaved in the order that the pixel
    // format below describes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < int(set.count()); ++c)
                samples.push_back(static_cast<unsigned short>((x * 7919 + y * 104729 + c * 3571 + x * y * 31) & 0xFFFF));
    PixelPlane plane(set, type, {w, h}, StandardProfile(space));
    setData(plane, {0, 0, w, h}, samples.data(), unsigned(w * format.pixelSize), format);
    return plane;
}

// Works only for files without interlacing, where all lines are equally long. Each line is one
// filter byte plus lineBytes bytes, so with 5 bytes a line the filter bytes stand at 0, 6 and 12.
std::vector<unsigned char> filterBytes(const QByteArray& file, int lineBytes, int lines)
{
    const QByteArray data = imageDataOf(file);
    std::vector<unsigned char> out;
    for (int i = 0; i < lines; ++i)
        out.push_back(static_cast<unsigned char>(data.at(i * (lineBytes + 1))));
    return out;
}

TEST(PngWriteTest, EveryKindPassesPngcheckAndDecodesInPIL)
{
    QTemporaryDir dir;
    const int levels[] = {0, 1, 6, 9};
    int n = 0;
    for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB})
        for (bool alpha : {false, true})
            for (int depth : {8, 16})
                for (bool interlaced : {false, true}) {
                    // The two inner loops run through four combinations, so the level is tied to
                    // them: 8 bits gets 0, or 1 when interlaced, and 16 bits gets 6, or 9 when
                    // interlaced. Adding a value to either loop changes that pairing. The
                    // increment also numbers the files from w1 to w16.
                    const int level = levels[n++ % 4];
                    SCOPED_TRACE(::testing::Message() << "space " << space << " alpha " << alpha << " depth " << depth
                                                      << " interlaced " << interlaced << " level " << level);
                    // The plane has alpha in all cases, so the runs without alpha also show that
                    // the writer drops the channel.
                    const PixelPlane plane = patternPlane(space, true, depth == 16 ? TypeU16 : TypeU8, 37, 23);
                    SaveSpec spec;
                    spec.alpha = alpha;
                    spec.depth = depth;
                    spec.interlaced = interlaced;
                    spec.level = level;
                    const Saved s = save(plane, spec);
                    ASSERT_TRUE(s.ok) << s.error.toStdString();
                    const std::vector<PngChunk> chunks = chunksOf(s.file);
                    ASSERT_FALSE(chunks.empty());
                    const QByteArray ihdr = chunks[0].data;
                    EXPECT_EQ(int(ihdr[8]), depth);
                    // Colour type 2 means colour and the bit 4 adds alpha: grey gives 0 or 4, RGB
                    // gives 2 or 6.
                    EXPECT_EQ(int(ihdr[9]), (space == ColorSpaceGray ? 0 : 2) | (alpha ? 4 : 0));
                    EXPECT_EQ(int(ihdr[12]), interlaced ? 1 : 0);
                    // The zlib header's level field: 0 for levels 0 and 1, 2 for 6, 3 for 9.
                    QByteArray z;
                    for (const PngChunk& c : chunks)
                        if (c.type == "IDAT")
                            z += c.data;
                    // The cast to an unsigned byte matters where char is signed: a header byte of
                    // 0xDA shifted as a signed value would give -1 instead of 3.
                    EXPECT_EQ((quint8(z.at(1)) >> 6), level <= 1 ? 0 : level == 6 ? 2 : 3);

                    const QString path = dir.filePath(QStringLiteral("w%1.png").arg(n));
                    writeAll(path, s.file);
                    EXPECT_TRUE(runTool(QStringLiteral("/usr/bin/pngcheck"), {QStringLiteral("-v"), path}));
                    // What the file should hold: the plane's samples, opaque without alpha.
                    std::vector<unsigned short> expected = rgba16Of(plane);
                    // The expected samples are RGBA even for grey planes, so alpha is every fourth
                    // value starting at index 3.
                    if (!alpha)
                        for (std::size_t i = 3; i < expected.size(); i += 4)
                            expected[i] = 65535;
                    // The reference for the script is a text line with the size, followed by
                    // big-endian 16-bit RGBA samples. The size is written out here and has to
                    // follow the plane's.
                    QByteArray raw = QByteArray("37 23\n");
                    for (unsigned short v : expected)
                        raw += be16(v);
                    const QString rawPath = dir.filePath(QStringLiteral("w%1.raw").arg(n));
                    writeAll(rawPath, raw);
                    EXPECT_TRUE(runTool(QStringLiteral("/usr/bin/python3"),
                                        {QStringLiteral(PNG_REFERENCE_SCRIPT), QStringLiteral("check"), path, rawPath}));
                    // And our reader gives the plane back exactly.
                    const PngLoaded back = loadPng(s.file);
                    ASSERT_TRUE(back.ok) << back.error.toStdString();
                    EXPECT_EQ(rgba16Of(back.plane), expected);
                }
}

TEST(PngWriteTest, FilterChoiceAndInterlacedLines)
{
    auto uniform = [](ColorSpace space, std::vector<unsigned char> pixel, int w, int h) {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < w * h; ++i)
            bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        PixelPlane p = planeOf(ChannelSet::standardChannels(space, false), w, h, bytes);
        return p;
    };
    // Lines two and three equal the line above, so filter 2 (Up) turns them into zeros. On the
    // first line a single grey is already one repeated byte and stays unfiltered, while the
    // three-byte pixels need filter 1 (Sub), which leaves 10, 20, 30 and then zeros.
    const struct
    {
        const char* name;
        PixelPlane plane;
        int lineBytes;
        std::vector<unsigned char> filters;
    } cases[] = {
        {"one grey", uniform(ColorSpaceGray, {77}, 5, 3), 5, {0, 2, 2}},
        {"one colour (10, 20, 30)", uniform(ColorSpaceRGB, {10, 20, 30}, 4, 3), 12, {1, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Saved s = save(c.plane);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(filterBytes(s.file, c.lineBytes, 3), c.filters);
    }

    // 3 x 1 interlaced: one-pixel lines in passes 1, 4 and 6 only (columns 0, 2, 1), each
    // filtered without a previous line.
    const PixelPlane three = planeOf(ChannelSet{Gray}, 3, 1, {5, 6, 7});
    SaveSpec spec;
    spec.interlaced = true;
    const Saved s = save(three, spec);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    // The passes without pixels leave nothing behind, not even a filter byte, so these six bytes
    // are the whole data: 5 from column 0, 7 from column 2 and 6 from column 1.
    EXPECT_EQ(imageDataOf(s.file), bytes({0, 5, 0, 7, 0, 6}));
}

TEST(PngWriteTest, ChunkLayoutResolutionAndProfile)
{
    auto stdMeta = [](QVariant x, QVariant y, QVariant unit) {
        shared_ptr<MetaData> meta(new MetaData);
        MetaDataSection* std = meta.ExclusiveData()->rwGetSection("/STD").ExclusiveData();
        std->SetValue("XResolution", x);
        std->SetValue("YResolution", y);
        // An invalid variant leaves the entry out altogether, which is what the case without a
        // unit needs.
        if (unit.isValid())
            std->SetValue("ResolutionUnit", unit);
        return meta;
    };
    const struct
    {
        const char* name;
        shared_ptr<MetaData> meta;
        bool resolution;
        // Pixels per metre, rounded: 300 per inch is 300 / 0.0254 = 11811.02, 118.11 per cm is
        // 11811, and 2835 corresponds to 72 per inch.
        quint32 density; // 0: no pHYs chunk
    } cases[] = {
        {"300 per inch", stdMeta(300.0, 300.0, 2), true, 11811},
        {"118.11 per cm", stdMeta(118.11, 118.11, 3), true, 11811},
        {"no unit: the screen resolution", stdMeta(300.0, 300.0, QVariant()), true, 2835},
        {"no metadata", {}, true, 2835},
        {"resolution off", stdMeta(300.0, 300.0, 2), false, 0},
    };
    const PixelPlane plane = patternPlane(ColorSpaceRGB, true, TypeU8, 5, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveSpec spec;
        spec.resolution = c.resolution;
        // The second of slack on both sides keeps the tIME check from depending on where in a
        // second the save happens.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const Saved s = save(plane, spec, c.meta);
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(s.file.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        // Neighbouring chunks of one type count once, so the check fixes the order of the types
        // but not how many tEXt or IDAT chunks there are.
        QList<QByteArray> order;
        for (const PngChunk& chunk : chunksOf(s.file))
            if (order.isEmpty() || order.last() != chunk.type)
                order << chunk.type;
        QList<QByteArray> expected{"IHDR", "tIME", "tEXt"};
        if (c.density)
            expected << "pHYs";
        expected << "iCCP" << "IDAT" << "IEND";
        EXPECT_EQ(order, expected);
        for (const PngChunk& chunk : chunksOf(s.file)) {
            if (chunk.type == "pHYs") {
                // The same density in both directions, then unit 1, which stands for the metre.
                EXPECT_EQ(chunk.data, be32(c.density) + be32(c.density) + bytes({1}));
            }
            if (chunk.type == "tEXt") {
                // The explicit length keeps the zero byte that ends the keyword; without it the
                // comparison would stop at the word and accept a longer keyword.
                EXPECT_TRUE(chunk.data.startsWith(QByteArray("Software\0", 9)));
            }
            if (chunk.type == "tIME") {
                // UTC, as the format defines it.
                const QDateTime t(QDate(qFromBigEndian<quint16>(chunk.data.constData()), chunk.data[2], chunk.data[3]),
                                  QTime(chunk.data[4], chunk.data[5], chunk.data[6]), Qt::UTC);
                // The chunk stores whole seconds, so the lower bound loses its milliseconds before
                // the comparison.
                EXPECT_TRUE(t >= before.addMSecs(-before.time().msec()) && t <= after) << t.toString().toStdString();
            }
        }
    }

    // iCCP: the plane's profile, the standard one with the profile option off, and a long
    // description cut to a 79-byte name.
    SmartPtr<CMM::cProfile> own = CMM::cProfile::Create_sRGB();
    own->SetTag(CMM::Sig::desc, QString(100, QChar('d')));
    PixelPlane withOwn = patternPlane(ColorSpaceRGB, false, TypeU8, 3, 2);
    withOwn.setProfile(own);
    const PixelPlane grey = patternPlane(ColorSpaceGray, false, TypeU8, 3, 2);
    // Read from the profile itself, so the expected chunk name follows the standard grey profile,
    // with the same cut at 79 bytes.
    const QString* greyName = StandardProfile(ColorSpaceGray)->FindTag<QString>(CMM::Sig::desc);
    ASSERT_TRUE(greyName);
    const struct
    {
        const char* name;
        PixelPlane plane;
        bool ownProfile;
        QByteArray profileName;
    } profiles[] = {
        {"own profile", withOwn, true, QByteArray(79, 'd')},
        {"standard with the option off", withOwn, false, "sRGB IEC61966-2.1"},
        {"grey, option off", grey, false, greyName->toLatin1().left(79)},
    };
    for (const auto& c : profiles) {
        SCOPED_TRACE(c.name);
        SaveSpec spec;
        spec.ownProfile = c.ownProfile;
        const Saved s = save(c.plane, spec);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        QByteArray iccp;
        for (const PngChunk& chunk : chunksOf(s.file))
            if (chunk.type == "iCCP")
                iccp = chunk.data;
        // The chunk is the name, a zero byte, a compression method byte of 0 and then the zlib
        // stream, which therefore starts two bytes after the end of the name.
        const int zero = iccp.indexOf('\0');
        EXPECT_EQ(iccp.left(zero), c.profileName);
        EXPECT_EQ(iccp.at(zero + 1), '\0');
        const QByteArray icc = zlibInflate(iccp.mid(zero + 2));
        CMM::cProfile loaded;
        EXPECT_TRUE(loaded.Load(reinterpret_cast<const unsigned char*>(icc.constData()), icc.size()));
        const PngLoaded back = loadPng(s.file);
        ASSERT_TRUE(back.ok);
        ASSERT_TRUE(back.profile);
        // The cut applies to the chunk's name only: the embedded profile keeps all 100 characters.
        // For the standard profiles the name is compared with the full description, which holds as
        // long as that is no longer than 79 characters.
        EXPECT_EQ(*back.profile->FindTag<QString>(CMM::Sig::desc), QString::fromLatin1(c.ownProfile ? QByteArray(100, 'd') : c.profileName));
    }
}

TEST(PngWriteTest, ProxyGathersImageDataIntoChunksOf8192)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadWrite);
    std::vector<unsigned char> data(20000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    {
        PngProxy proxy(&buffer);
        // Five writes: four of 4096 bytes and a last one of 3616. Two writes fill one chunk
        // exactly, and the remainder never fills a third.
        for (std::size_t at = 0; at < data.size(); at += 4096)
            proxy.WriteBuffer(data.data() + at, qint64(std::min<std::size_t>(4096, data.size() - at)));
        proxy.Close();
    }
    std::vector<int> sizes;
    QByteArray joined;
    // The proxy writes bare chunks without a file signature, so the walk starts at 0 and not at 8
    // as in chunksOf.
    int at = 0;
    while (at < file.size()) {
        const int n = int(qFromBigEndian<quint32>(file.constData() + at));
        EXPECT_EQ(file.mid(at + 4, 4), QByteArray("IDAT"));
        const QByteArray body = file.mid(at + 4, 4 + n);
        EXPECT_EQ(qFromBigEndian<quint32>(file.constData() + at + 8 + n),
                  quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
        sizes.push_back(n);
        joined += file.mid(at + 8, n);
        at += 12 + n;
    }
    EXPECT_EQ(sizes, (std::vector<int>{8192, 8192, 3616}));
    EXPECT_EQ(joined, bytes(data));
}

TEST(PngWriteTest, FailingDevicesFailTheSave)
{
    const PixelPlane plane = patternPlane(ColorSpaceRGB, true, TypeU8, 16, 16);
    SaveSpec spec;
    spec.alpha = true;
    FaultyDevice whole;
    QString error;
    ASSERT_TRUE(saveTo(&whole, plane, spec, {}, error)) << error.toStdString();
    // The later saves have the same length although their time differs, because the tIME data has
    // a fixed size. That makes this total a valid bound for all of them.
    const qint64 total = whole.content().size();
    // Every write limit fails the save: the tail covers the codec's last bytes, the last IDAT
    // chunk's CRC and length, and IEND.
    std::vector<qint64> limits;
    // Most of the file is sampled in steps of 97 bytes (0, 97, 194 and so on); only the last 96
    // bytes are tried one by one.
    for (qint64 n = 0; n < total - 96; n += 97)
        limits.push_back(n);
    for (qint64 n = std::max<qint64>(0, total - 96); n < total + 4; ++n)
        limits.push_back(n);
    MessageCapture capture;
    for (qint64 limit : limits) {
        FaultyDevice device({}, -1, limit);
        QString text;
        // Length rewrites count as writes too: the whole save writes a little more than its size.
        const bool ok = saveTo(&device, plane, spec, {}, text);
        // Limits from the total upwards are run but not judged, since the extra bytes of the
        // length rewrites may or may not fit there.
        if (limit < total) {
            EXPECT_FALSE(ok) << "limit " << limit;
            EXPECT_EQ(text, QStringLiteral("Write error!")) << "limit " << limit;
        }
    }
}

} // namespace
} // namespace Nurvo::Test
