/*
 * Turns an ORF file into metadata fields, a mosaic plane, a reduced colour plane or a finished
 * thumbnail. ReadMetaData comes first: it walks the TIFF directories and derives the frame size,
 * strip layout, colour pattern, levels and depth that the later calls depend on. The plane reads
 * then pull rows through ReadRawRow, which steps from strip to strip and sets the codec for each.
 * The strip cursor is shared state that ReadMetaData puts at the start and each row moves on, so a
 * second pass needs it reset. LoadThumbnail prefers an embedded JPEG and otherwise develops a
 * reduced read.
 */
#include "fileformat/raw/orf/OrfFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/stream/RGBstruct.h"
#include "fileformat/codecs/OlympusPentaxLeafCodecs.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawPreviews.h"
#include "fileformat/raw/SensorColor.h"
#include "fileformat/tags/TagNames.h"

#include <QBuffer>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Callers pass lookup results straight in, so this is also their test for a tag the file lacks.
bool HasValue(const PDataNode& node)
{
    return !node->values.empty();
}

QString TextOf(const PDataNode& node)
{
    if (!HasValue(node))
        return {};
    const QVariant v = node.GetValue(0);
    if (v.type() == QVariant::ByteArray) {
        QByteArray bytes = v.toByteArray();
        // TIFF text carries a closing zero and may be padded with more; the cut at the first one
        // keeps them out of the string. Without a zero, indexOf gives -1 and all bytes stay.
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return QString::fromLatin1(bytes);
    }
    return v.toString();
}

// Colour 0 is red, 1 green, anything else blue.
void SetComponent(RGBstruct<unsigned short>& p, unsigned colour, unsigned short v)
{
    switch (colour) {
    case 0: p.r = v; break;
    case 1: p.g = v; break;
    default: p.b = v; break;
    }
}

// A value that does not convert becomes 0 instead of being dropped, so the positions still match
// those in the tag.
std::vector<unsigned> NumbersOf(const PDataNode& node)
{
    std::vector<unsigned> out;
    for (const QVariant& v : node->values)
        out.push_back(v.toUInt());
    return out;
}

} // namespace

PContainerNode OrfFileStruct::GetOrCreate(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

OrfFileStruct::OrfFileStruct(QIODevice* device) : TagsFileStruct(device, 0), CameraSensor()
{
    // The null test comes first, so the byte order mark is not read without a device.
    if (!device || !ReadByteOrderMark())
        throw FileFormatError(FormatText("Can not create OrfFileStruct!"));
}

OrfFileStruct::~OrfFileStruct() = default;

bool OrfFileStruct::ReadMetaData(PContainerNode root)
{
    try {
        ReadFormat();
        // The word is compared in the file's byte order, so in an "II" file the bytes on disk are
        // 0x52, then 0x4F. SetCodec later chooses between the two 12-bit packings by this flag.
        roSignature = ReadWord() == 0x4F52;
        const PContainerNode tmp = GetOrCreate(root, QByteArrayLiteral("TMP"));
        // Read from where the signature word ended, so these reads cannot change places. This is
        // the offset at which the directory walk starts.
        const quint32 first = ReadLong();
        std::set<unsigned int> visited;
        if (!ReadIFD(root, tmp, first, QByteArrayLiteral("IFD"), visited, 0))
            return false;
    } catch (const FileFormatError&) {
        // Only FileFormatError becomes a false result here; an exception of another type goes on
        // to the caller.
        return false;
    }

    const PContainerNode ifd0 = root.FindContainer(QByteArrayLiteral("/TMP/IFD0"));
    // The fallback stands in for a missing tag, not for a zero: without BitsPerSample the depth is
    // 12, while a stated 0 stays 0.
    const auto number = [&](const char* name, unsigned fallback) {
        const PDataNode node = ifd0.GetDataNode(name);
        return HasValue(node) ? node.GetValue(0).toUInt() : fallback;
    };
    photometric = number("PhotometricInterpretation", 1);
    orientation = uint16_t(number("Orientation", 1));
    make = TextOf(ifd0.GetDataNode("Make"));
    model = TextOf(ifd0.GetDataNode("Model"));
    // The id is taken from the trimmed name, so a model padded with spaces gets the same id as the
    // bare one. The `model` field keeps its padding.
    const QByteArray trimmed = model.trimmed().toLatin1();
    modelId = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(trimmed.constData()), uInt(trimmed.size())));
    artist = TextOf(ifd0.GetDataNode("Artist"));
    copyright = TextOf(ifd0.GetDataNode("Copyright"));
    rawWidth = number("ImageWidth", 0);
    rawHeight = number("ImageLength", 0);
    // An odd height is rounded up, 3023 to 3024, so that rows pair up into 2 x 2 cells and both
    // fields have the same number of rows. It has to precede the RowsPerStrip fallback and the
    // packed test, which use the result.
    rawHeight += rawHeight & 1;
    rowsPerStrip = number("RowsPerStrip", rawHeight);
    bitsPerSample = number("BitsPerSample", 12);
    const std::vector<unsigned> offsets = NumbersOf(ifd0.GetDataNode("StripOffsets"));
    stripOffsets.assign(offsets.begin(), offsets.end());
    const std::vector<unsigned> counts = NumbersOf(ifd0.GetDataNode("StripByteCounts"));
    // A single strip counts as packed when it holds exactly 8 bytes for every 5 samples: 4000 x
    // 3000 samples need 19,200,000 bytes. The 64-bit products keep large frames from wrapping.
    packedStrip = stripOffsets.size() == 1 && !counts.empty()
                  && quint64(counts[0]) * 5 == quint64(rawWidth) * quint64(rawHeight) * 8;
    // The first strip with fewer rows than RowsPerStrip gives the gap. With 100 rows a strip and
    // counts of 150000, 150000 and 120000, a row has 1500 bytes, the third strip holds 80 rows and
    // the gap is 20. A row size of 0 skips the loop and so the division by it.
    fieldGap = 0;
    if (stripOffsets.size() >= 2 && !counts.empty() && rowsPerStrip > 0) {
        const unsigned bytesPerRow = counts[0] / rowsPerStrip;
        for (std::size_t i = 0; bytesPerRow > 0 && i < counts.size(); ++i) {
            const unsigned rows = counts[i] / bytesPerRow;
            if (rows < rowsPerStrip) {
                fieldGap = rowsPerStrip - rows;
                break;
            }
        }
    }
    resolutionUnit = number("ResolutionUnit", 0);
    if (HasValue(ifd0.GetDataNode("XResolution")))
        xResolution = ifd0.GetDataNode("XResolution").GetValue(0).toDouble();
    if (HasValue(ifd0.GetDataNode("YResolution")))
        yResolution = ifd0.GetDataNode("YResolution").GetValue(0).toDouble();

    // The EXIF values come before the maker note, because the black levels are averaged by the
    // colour pattern set here.
    ReadExifValues(root.GetSubContainer(QByteArrayLiteral("EXIF")));
    ReadMakerNoteValues(root.FindContainer(QByteArrayLiteral("/TMP/MakerNote")));

    // ReadMakerNote raises this flag for the long header. From here on it stands for Huffman-coded
    // data, choosing the codec in SetCodec and the strip start in ReadRawRow, so it survives for
    // 16-bit samples only.
    if (bitsPerSample != 16)
        longMakerNote = false;
    // The right margin of the packed strips; no other crop is known for ORF files.
    rightMargin = packedStrip ? 20 : 0;
    // The cursor is set as if a strip had just ended, so the first ReadRawRow seeks to strip 0.
    nextStrip = 0;
    stripRow = rowsPerStrip;
    // The comparison comes before the subtraction because the fields are unsigned: margins as wide
    // as the frame give 0, not a huge width. A packed frame 4000 wide with no left margin becomes
    // 3980.
    width = rawWidth > leftMargin + rightMargin ? rawWidth - leftMargin - rightMargin : 0;
    height = rawHeight > topMargin + bottomMargin ? rawHeight - topMargin - bottomMargin : 0;
    // A zero size still counts as success; GetImageInfo and ReadFull test for it themselves.
    return true;
}

void OrfFileStruct::ReadExifValues(const PContainerNode& exif)
{
    // The colour-filter layout: the repeat size in two words of the file's order, then the
    // colour codes row by row. Only a 2 x 2 layout fits the sensor's pattern.
    const PDataNode cfa = exif.GetDataNode(TagName(41730));
    // Cleared first, so a missing tag or another layout leaves the pattern empty, and
    // CheckSensorData then refuses the sensor data.
    cfaPattern.clear();
    if (HasValue(cfa)) {
        const QByteArray bytes = cfa.GetValue(0).toByteArray();
        // Four bytes for the two sizes and four for the colour codes.
        if (bytes.size() >= 8) {
            const auto word = [&](int at) {
                const unsigned a = uchar(bytes[at]), b = uchar(bytes[at + 1]);
                return ByteOrder() == OrderMM ? (a << 8) | b : (b << 8) | a;
            };
            if (word(0) == 2 && word(2) == 2) {
                // The four codes are repeated to 16 entries, the length CheckSensorData and the
                // black level code ask for. Entries 0, 4, 8 and 12 all come from byte 4.
                for (int i = 0; i < 16; ++i)
                    cfaPattern.append(char(CfaRgb(uchar(bytes[4 + (i % 4)]))));
                cfaRows = 2;
                cfaCols = 2;
                mosaicType = 5;
            }
        }
    }
    colorCount = 3;
    const auto real = [&](unsigned tag) {
        const PDataNode node = exif.GetDataNode(TagName(tag));
        return HasValue(node) ? node.GetValue(0).toDouble() : 0.0;
    };
    exposureTime = float(real(33434));
    fNumber = float(real(33437));
    iso = uint32_t(real(34855));
    apertureValue = float(real(37378));
    focalLength = float(real(37386));
}

void OrfFileStruct::ReadMakerNoteValues(const PContainerNode& note)
{
    const auto find = [](const PContainerNode& c, const char* name) { return c.GetDataNode(name); };
    // The main directory's depth is the default; a sub-directory that states its own replaces it
    // below.
    PDataNode validBits = find(note, "ValidBits");
    PDataNode levels, black;
    const PContainerNode processing = note.GetSubContainer(QByteArrayLiteral("ImageProcessingTags"));
    // Two layouts are known: ImageProcessingTags wins when present, otherwise RawInfoTags is
    // asked, where the levels and the depth go by other names.
    if (!processing.IsEmpty()) {
        levels = find(processing, "WB_RBLevels");
        if (HasValue(find(processing, "ValidBits")))
            validBits = find(processing, "ValidBits");
        black = find(processing, "BlackLevel2");
    } else {
        const PContainerNode info = note.GetSubContainer(QByteArrayLiteral("RawInfoTags"));
        levels = find(info, "WB_RBLevelsUsed");
        if (HasValue(find(info, "ValidPixelDepth")))
            validBits = find(info, "ValidPixelDepth");
        black = find(info, "BlackLevel2");
    }
    if (!HasValue(black))
        black = find(note, "BlackLevel");

    std::vector<unsigned> rb = NumbersOf(levels);
    // Exactly two entries from here on: a missing level becomes 0, which lets the balance tag of
    // that colour fill in, and further values are cut off.
    rb.resize(2, 0);
    if (rb[0] == 0 && HasValue(find(note, "RedBalance")))
        rb[0] = find(note, "RedBalance").GetValue(0).toUInt();
    if (rb[1] == 0 && HasValue(find(note, "BlueBalance")))
        rb[1] = find(note, "BlueBalance").GetValue(0).toUInt();
    // Levels over a green of 256; a zero level says nothing.
    if (rb[0] > 0 && rb[1] > 0) {
        // Red 448 and blue 384 give gains of 1.75, 1 and 1.5. The neutral is the reciprocal, about
        // 0.571, 1 and 0.667.
        whiteBalance[0] = float(rb[0]) / 256.0f;
        whiteBalance[1] = 1.0f;
        whiteBalance[2] = float(rb[1]) / 256.0f;
        asShotNeutral = {256.0 / double(rb[0]), 1.0, 256.0 / double(rb[1])};
    }

    // Four values are the 2 x 2 sites in row order, a colour taking the mean of its sites.
    const std::vector<unsigned> sites = NumbersOf(black);
    // Levels left empty are a signal: ReadReduced then estimates them from its histograms.
    blackLevels.clear();
    if (sites.size() >= 4 && cfaPattern.size() == 16) {
        const SensorColor colour(cfaPattern);
        unsigned sum[3] = {}, count[3] = {};
        for (unsigned k = 0; k < 4; ++k) {
            // k counts the sites in row order, so k = 2 is column 0 of row 1.
            const unsigned c = colour(k & 1, k >> 1, 0);
            if (c < 3) {
                sum[c] += sites[k];
                ++count[c];
            }
        }
        // Sites 64, 66, 68 and 70 under a red, green, green, blue pattern give 64, 67 and 70. A
        // colour that has no site takes the first value, which also avoids a division by zero.
        for (int c = 0; c < 3; ++c)
            blackLevels.push_back(uint16_t(count[c] ? std::min(sum[c] / count[c], 65535u) : sites[0]));
    } else if (!sites.empty()) {
        blackLevels.assign(3, uint16_t(std::min(sites[0], 65535u)));
    }

    unsigned bits = HasValue(validBits) ? validBits.GetValue(0).toUInt() : 0;
    // A depth of 0 counts as not stated. 12 bits give a white level of 4095; a depth outside 1 to
    // 16 gives 0, which also keeps the shift in range.
    if (bits == 0)
        bits = bitsPerSample;
    validDepth = bits;
    whiteLevel = bits >= 1 && bits <= 16 ? (1u << bits) - 1 : 0;

    const PDataNode lens = note.GetSubContainer(QByteArrayLiteral("EquipmentTags")).GetDataNode("LensType");
    if (HasValue(lens)) {
        // Bytes 0, 2 and 3 of the value identify the lens. For a lens the table lacks the swap
        // leaves lensInfo empty, so no earlier data linger.
        QList<float> info = GetLensType(lens.GetUCharValue(0), lens.GetUCharValue(2), lens.GetUCharValue(3));
        lensInfo.clear();
        lensInfo.swap(info);
    }
}

// The depth is tested first, so a 12-bit file gets a 12-bit packing whatever its strip looks like.
// A file that fits none of the cases is left with a null codec.
void OrfFileStruct::SetCodec()
{
    if (bitsPerSample == 12) {
        if (roSignature)
            BaseReadWrite::SetCodec(std::make_shared<Codecs::Packed12BitR>(this));
        else
            BaseReadWrite::SetCodec(std::make_shared<Codecs::Raw12Bit>(this));
    } else if (packedStrip) {
        // The base class must be named: this class's own SetCodec() hides the overload that takes
        // a codec.
        BaseReadWrite::SetCodec(std::make_shared<Codecs::PackedRaw>(this));
    } else if (longMakerNote) {
        BaseReadWrite::SetCodec(std::make_shared<Codecs::OlympusHuffmanCodec>(this, rawWidth));
    } else {
        BaseReadWrite::SetCodec(nullptr);
    }
}

void OrfFileStruct::CheckSensorData() const
{
    if (bitsPerSample > 16 || validDepth > 16)
        throw FileFormatError(FormatText("Unsupported bit depth!"));
    // Margins that leave nothing of the raw image, or a pattern the reads cannot colour by.
    const quint64 across = quint64(leftMargin) + rightMargin, down = quint64(topMargin) + bottomMargin;
    // Margins of zero are not compared, so a frame of size zero passes this test and ReadFull
    // checks for it separately. The 64-bit sums cannot wrap.
    if ((across > 0 && across >= rawWidth) || (down > 0 && down >= rawHeight) || cfaPattern.size() != 16)
        throw FileFormatError(FormatText("Damaged file!"));
    CheckPlaneSize(qint64(rawWidth), qint64(height));
}

// The buffer must already hold rawWidth samples. A new strip begins once rowsPerStrip rows have
// been taken from the current one, whatever its byte count says; the two-field reads rely on that
// when they read the gap.
bool OrfFileStruct::ReadRawRow(std::vector<unsigned short>& row)
{
    if (stripRow >= rowsPerStrip) {
        // More rows than the listed strips hold end the pass like a failed seek.
        if (nextStrip >= stripOffsets.size())
            return false;
        stripRow = 0;
        quint64 offset = stripOffsets[nextStrip++];
        // The same case in which SetCodec picks the Huffman codec: its data start 7 bytes into the
        // strip, so a strip at 1000 is read from 1007.
        if (longMakerNote && !packedStrip)
            offset += 7;
        if (!Seek(offset))
            return false;
        // Every strip starts a fresh codec: the packings carry groups and words across rows.
        SetCodec();
    }
    const int got = ReadDecoded(row.data(), rawWidth);
    ++stripRow;
    // A row that decodes short ends the pass and is not stored by the callers.
    return got == int(rawWidth);
}

// The mosaic goes into a plane of its own that is swapped in at the end, so an exception on the
// way leaves the caller's plane as it was.
void OrfFileStruct::ReadFull(PixelPlane& plane, ProgressData* progress, bool twoFields)
{
    CheckSensorData();
    if (width == 0 || height == 0)
        throw FileFormatError(FormatText("Damaged file!"));
    PixelPlane out(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16,
                   SizeT<int>(int(width), int(height)), PixelPlane::ProfilePtr());
    const PixelFormat format = out.pixelFormat(FilterColor);
    const SensorColor colour(cfaPattern);
    std::vector<unsigned short> raw(rawWidth);
    std::vector<RGBstruct<unsigned short>> row(width);
    const unsigned stride = unsigned(sizeof(RGBstruct<unsigned short>) * width);

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    if (progress)
        helper.setEstimate(int(std::min<uint32_t>(rawHeight, 1u << 30)));

    uint64_t rows = 0; // image rows read
    const auto fold = [&](unsigned y) {
        // Rows in the top and bottom margins are decoded to keep the stream in step, but neither
        // stored nor counted.
        if (y < topMargin || y >= topMargin + height)
            return;
        ++rows;
        for (unsigned x = 0; x < width; ++x) {
            // Cleared first, so a pixel holds just its own site's sample: a red site of 500
            // becomes (500, 0, 0). The colour is looked up at the raw position, margins included,
            // because the pattern starts at the sensor's corner.
            row[x] = {};
            SetComponent(row[x], colour(leftMargin + x, y, 0), raw[leftMargin + x]);
        }
        setData(out, RectT<int>(0, int(y - topMargin), int(width), int(y - topMargin) + 1), row.data(), stride, format);
    };
    const auto pass = [&](unsigned first, unsigned step) {
        for (unsigned y = first; y < rawHeight; y += step) {
            if (!ReadRawRow(raw))
                return false;
            fold(y);
            if (progress)
                helper.NextStep();
        }
        return true;
    };
    // A failed pass is no error here; the rows stored before it stay.
    if (!twoFields) {
        pass(0, 1);
    } else if (pass(0, 2)) {
        bool gap = true;
        // The gap rows are dropped, but they run the strip counter up to rowsPerStrip. With strips
        // of 100 rows and an even field of 280, 20 more reads complete the third strip, and the
        // odd field starts at the next offset.
        for (unsigned i = 0; gap && i < fieldGap; ++i)
            gap = ReadRawRow(raw);
        if (gap)
            pass(1, 2);
    }
    NoteDataRead(rows, height);
    plane.swap(out);
}

void OrfFileStruct::ReadImage(PixelPlane& plane, ProgressData* progress)
{
    ReadFull(plane, progress, false);
}

void OrfFileStruct::ReadImage2(PixelPlane& plane, ProgressData* progress)
{
    ReadFull(plane, progress, true);
}

// Unlike ReadFull this writes straight into the caller's plane, so a pass that ends early leaves
// the rows done so far and the rest unfilled.
void OrfFileStruct::ReadReduced(PixelPlane& plane, ProgressData* progress, bool twoFields, unsigned step)
{
    CheckSensorData();
    step = std::max(step, 1u);
    // Every step-th cell of every step-th cell row; the rows between are decoded and passed over.
    const unsigned cellsDown = height / 2;
    // Rounded up, so the last partial step still gives a pixel: 2000 cells at step 3 make 667, the
    // last one from cell 1998.
    const unsigned w = (width / 2 + step - 1) / step, h = (cellsDown + step - 1) / step;
    {
        PixelPlane out(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16, SizeT<int>(int(w), int(h)),
                       PixelPlane::ProfilePtr());
        plane.swap(out);
    }
    const PixelFormat format = plane.pixelFormat(FilterColor);
    const SensorColor colour(cfaPattern);
    // One bin for every 16-bit value, so a sample can index its histogram unchecked.
    histograms.assign(3, std::vector<uint32_t>(65536, 0));
    std::vector<unsigned short> raw(rawWidth);
    std::vector<RGBstruct<unsigned short>> row(w);
    const unsigned stride = unsigned(sizeof(RGBstruct<unsigned short>) * w);

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    if (progress)
        helper.setEstimate(int(twoFields ? 2 * h : h));

    // A cell has two green sites: the later one replaces the earlier in the pixel, while the
    // histogram counts both.
    const auto store = [&](RGBstruct<unsigned short>& p, unsigned c, unsigned short v) {
        SetComponent(p, c, v);
        ++histograms[std::min(c, 2u)][v];
    };
    const auto fold = [&](unsigned y) {
        const unsigned c0 = colour(0, y, 0), c1 = colour(1, y, 0);
        for (unsigned j = 0; j < w; ++j) {
            const unsigned x = leftMargin + 2 * j * step;
            store(row[j], c0, raw[x]);
            store(row[j], c1, raw[x + 1]);
        }
    };
    const auto clear = [&] { std::fill(row.begin(), row.end(), RGBstruct<unsigned short>()); };
    const auto put = [&](unsigned r) { setData(plane, RectT<int>(0, int(r), int(w), int(r) + 1), row.data(), stride, format); };

    bool levels = true;
    if (!twoFields) {
        for (unsigned cell = 0, r = 0; r < h; ++cell) {
            if (!ReadRawRow(raw))
                break;
            // Step 3 keeps cells 0, 3, 6 and so on. Both rows of a dropped cell are still read,
            // since the codec can only go forward.
            const bool kept = cell % step == 0;
            if (kept) {
                clear();
                fold(2 * cell);
            }
            if (!ReadRawRow(raw))
                break;
            if (!kept)
                continue;
            fold(2 * cell + 1);
            put(r++);
            if (progress)
                helper.NextStep();
        }
    } else {
        // One field after the other: the even rows, the gap, the odd rows.
        for (unsigned cell = 0, r = 0; r < h && cell < cellsDown; ++cell) {
            if (!ReadRawRow(raw))
                break;
            // With 10 cell rows and step 4, cells 0, 4 and 8 are kept and the loop ends there;
            // cell 9 is read after it.
            if (cell % step != 0)
                continue;
            clear();
            fold(2 * cell);
            put(r++);
            if (progress)
                helper.NextStep();
        }
        // The first field's rows that no kept cell uses are still in the stream.
        for (unsigned cell = (h - 1) * step + 1; levels && cell < cellsDown; ++cell)
            levels = ReadRawRow(raw);
        for (unsigned i = 0; levels && i < fieldGap; ++i)
            levels = ReadRawRow(raw);
        for (unsigned cell = 0, r = 0; levels && r < h; ++cell) {
            if (!ReadRawRow(raw))
                break;
            if (cell % step != 0)
                continue;
            // The red, green or blue samples of the even row are fetched back first; storing the
            // odd row alone would wipe them.
            getData(plane, RectT<int>(0, int(r), int(w), int(r) + 1), row.data(), stride, format);
            fold(2 * cell + 1);
            put(r++);
            if (progress)
                helper.NextStep();
        }
    }
    // The stream broke off between the fields, so no levels or automatic white are derived from
    // half the samples.
    if (!levels)
        return;
    if (blackLevels.empty()) {
        // The histograms count one sample a colour site of the cells kept: two greens a cell.
        const unsigned quarter = unsigned(quint64(w) * h), half = unsigned(2 * quint64(w) * h);
        // In the order red, green, blue. For a plane of 1000 x 750 the counts passed are 750,000
        // for red and blue and 1,500,000 for green.
        blackLevels.push_back(uint16_t(GetMinimum(histograms[0], quarter)));
        blackLevels.push_back(uint16_t(GetMinimum(histograms[1], half)));
        blackLevels.push_back(uint16_t(GetMinimum(histograms[2], quarter)));
    }
    autoNeutral = GetAutoWhiteBalance(histograms, blackLevels);
}

void OrfFileStruct::ReadReducedImage(PixelPlane& plane, ProgressData* progress, unsigned step)
{
    ReadReduced(plane, progress, false, step);
}

void OrfFileStruct::ReadReducedImage2(PixelPlane& plane, ProgressData* progress, unsigned step)
{
    ReadReduced(plane, progress, true, step);
}

void OrfFileStruct::SetMatrix()
{
    // No per-model ORF matrices are known: every camera takes the default for both illuminants.
    colorMatrix1 = Matrix({{1.9627, -0.6108, -0.3414}, {-0.9788, 1.9161, 0.0335}, {0.0287, -0.1407, 1.3492}});
    colorMatrix2 = colorMatrix1;
}

// Needs ReadMetaData first, since width and height start out as 100. The size stored is the
// cropped one before any turning, unlike that of GetImageInfo.
void OrfFileStruct::AddStdContainer(PContainerNode root)
{
    const PContainerNode std = GetOrCreate(root, QByteArrayLiteral("STD"));
    std.AddNode(PDataNode(QByteArrayLiteral("XResolution"), xResolution));
    std.AddNode(PDataNode(QByteArrayLiteral("YResolution"), yResolution));
    std.AddNode(PDataNode(QByteArrayLiteral("ResolutionUnit"), resolutionUnit));
    std.AddNode(PDataNode(QByteArrayLiteral("Width"), width));
    std.AddNode(PDataNode(QByteArrayLiteral("Height"), height));
    std.AddNode(PDataNode(QByteArrayLiteral("Make"), make));
    std.AddNode(PDataNode(QByteArrayLiteral("Model"), model));
    std.AddNode(PDataNode(QByteArrayLiteral("Author"), artist));
    std.AddNode(PDataNode(QByteArrayLiteral("Copyright"), copyright));
}

bool OrfFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    if (!ReadMetaData(PContainerNode()))
        return false;
    // TIFF orientations 5 to 8 swap the sides: 4000 x 3000 at orientation 6 is reported as 3000 x
    // 4000.
    const bool turned = orientation >= 5;
    info.width = int(turned ? height : width);
    info.height = int(turned ? width : height);
    info.bitsPerSample = int(bitsPerSample);
    info.channels = 1;
    info.colorSpace = ColorSpaceRGB;
    return width != 0 && height != 0;
}

QList<QSize> OrfFileStruct::GetSizesOfImages(PContainerNode root)
{
    QList<QSize> sizes;
    try {
        const PDataNode thumb = root.FindContainer(QByteArrayLiteral("/TMP/MakerNote")).GetDataNode("ThumbnailImage");
        if (HasValue(thumb)) {
            // QBuffer works on this array without owning it, so the array has to outlive the
            // buffer.
            QByteArray bytes = thumb.GetValue(0).toByteArray();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            JpegFileStruct jpeg(&buffer, true);
            jpeg.ReadHeader(true, false);
            sizes.append(QSize(int(jpeg.Width()), int(jpeg.Height())));
        }
    } catch (...) {
    }
    const bool turned = orientation >= 5;
    // The size of the developed half-size image goes first, and is there even when the embedded
    // preview could not be read.
    sizes.prepend(turned ? QSize(int(height / 2), int(width / 2)) : QSize(int(width / 2), int(height / 2)));
    return sizes;
}

// An embedded JPEG at least as large as the request is decoded and turned; otherwise the sensor
// data are developed into sRGB. Failures come back as false, with the plane possibly part done.
bool OrfFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned int size, ProgressData* progress)
{
    try {
        const PDataNode thumb = root.FindContainer(QByteArrayLiteral("/TMP/MakerNote")).GetDataNode("ThumbnailImage");
        if (HasValue(thumb)) {
            QByteArray bytes = thumb.GetValue(0).toByteArray();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            std::unique_ptr<JpegFileStruct> jpeg;
            try {
                jpeg = std::make_unique<JpegFileStruct>(&buffer, true);
                jpeg->ReadHeader(true, false);
            } catch (const FileFormatError&) {
                // A preview that is no JPEG leaves the raw data to make the thumbnail.
                jpeg.reset();
            }
            const unsigned larger = jpeg ? std::max(jpeg->Width(), jpeg->Height()) : 0;
            if (jpeg && larger >= size) {
                // Finds the strongest reduction that still covers the request. For a longer side
                // of 1600, a request of 160 takes 8 (200 pixels) and one of 300 takes 4 (400
                // pixels). At 1 the size test above already holds.
                unsigned denominator = 8;
                while (denominator > 1 && larger / denominator < size)
                    denominator /= 2;
                jpeg->ReadScaledImage(plane, denominator, true, orientation, progress);
                return true;
            }
        }
        SetCodec();
        // Developed at the size asked for, not at half the frame: a file dialog asks for many.
        const unsigned step = RawPreviews::CellStep(std::max(width, height) / 2, size);
        // This photometric value marks the two-field layout, with all even rows ahead of the odd
        // ones.
        if (photometric == 2)
            ReadReducedImage2(plane, progress, step);
        else
            ReadReducedImage(plane, progress, step);
        // The steps from here build on one another: the read may just have estimated the black
        // levels and the automatic white, and SetMatrix must fill the matrices before the colour
        // conversion.
        BuildLinearizationTable();
        BuildToneCurve();
        Linearize(plane, progress);
        SetMatrix();
        PreTransform();
        FixGreen(plane, progress);
        Rotate(plane, orientation);
        ConvertToProPhotoRGB(plane, cameraToPcs, progress);
        if (plane.hasChannel(Alpha)) {
            // The sensor rows bring no alpha, so the channel is made opaque here.
            const float opaque = 1.0f;
            plane.channelWriteOnly(Alpha)->fillRect(RectT<int>(plane.size()), &opaque);
        }
        SetToneCurve(plane, toneTable, progress);
        ConvertFromProPhotoRGB(plane, progress);
        SetGamma(plane, ColorSpace_sRGB::Get().GammaFunction(), progress);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Nurvo::Document::FileFormat
