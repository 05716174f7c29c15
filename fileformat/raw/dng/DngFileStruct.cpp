/*
 * Reads the tags of a DNG file into the fields that decoding and development work from: size,
 * margins, colour matrices, levels, mosaic layout and chunk offsets. ReadMetaData drives it:
 * readProfile takes the colour data from IFD0, readRawDirectory takes the layout of the raw image,
 * and complete() fills the gaps and decides whether the result is usable. The order matters,
 * because readProfile sets the colour count that the black levels, the pattern codes and the
 * default matrices depend on. SetCodec picks a decoder from the finished fields, so it belongs
 * after ReadMetaData. ScaledSize and GetImageInfo derive the shown size from the same fields.
 */
#include "fileformat/raw/dng/DngFileStruct.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/meta/DataNode.h"
#include "fileformat/codecs/DngCodecs.h"
#include "fileformat/codecs/DngJpegCodec.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawToneFunction.h"
#include "fileformat/raw/dng/DngLossyJpegCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nurvo::Document::FileFormat {

namespace {

// Runs inside the constructor's initializer list, so a null device throws before the base class is
// given it.
QIODevice* checkedDevice(QIODevice* device)
{
    if (!device)
        throw FileFormatError(FormatText("Can not create DngFileStruct!"));
    return device;
}

// Gives the named child for adding nodes without a further check: an empty result is named and
// attached to the parent first, so what is added to it becomes part of the tree.
PContainerNode childContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

using Matrix = MatrixDynamic<double>;

// One more than the largest real count of four. It is a mark that complete() refuses, not a number
// of colours to work with.
constexpr uint32_t kTooManyColours = 5;

int countOf(const PDataNode& node)
{
    return int(node->values.size());
}

double number(const PDataNode& node, int i)
{
    return node.GetValue(i).toDouble();
}

unsigned unsignedOf(const PDataNode& node, int i)
{
    return node.GetValue(i).toUInt();
}

// Text may be held as bytes or as a string; bytes are read as Latin-1. A tag without a value gives
// an empty string. Trimming matters for the model name, whose checksum is the key to
// kModelMargins.
QString textOf(const PContainerNode& dir, const char* tag)
{
    const QVariant v = dir.GetDataNode(tag).GetValue(0);
    if (!v.isValid())
        return {};
    return (v.type() == QVariant::ByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString()).trimmed();
}

// A tag with no values counts as absent, so the field it would fill keeps its default.
bool present(const PDataNode& node)
{
    return !node->values.empty();
}

// A colour, calibration or reduction matrix: rows of three values, at most four rows.
Matrix rowsOfThree(const PDataNode& node)
{
    // Nine values give 3 rows, twelve give 4, and leftovers are ignored, so ten also give 3. Fewer
    // than three give height 0, which complete() takes as not set for a calibration matrix. The
    // constructor takes columns first, while element access takes the row first.
    const int rows = std::min(countOf(node) / 3, 4);
    Matrix m({3, rows});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            m(r, c) = number(node, 3 * r + c);
    return m;
}

// Used for four-colour calibration, where rowsOfThree would cut each row to three values.
Matrix squareOf(const PDataNode& node, int n)
{
    Matrix m({n, n});
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m(r, c) = number(node, n * r + c);
    return m;
}

// The colour matrix read as XYZ to camera, four-colour rows in the record's order, scaled so
// that the D50 white gives 1 at most unless it is already within 1 %.
Matrix colourMatrixOf(const PDataNode& node)
{
    // Rows 1 and 2 trade places for four colours. forwardMatrixOf exchanges the same two columns
    // and readProfile the same two neutral values, so the three agree on the order of colours.
    Matrix m = rowsOfThree(node);
    if (m.Height() == 4)
        for (int c = 0; c < 3; ++c)
            std::swap(m(1, c), m(2, c));
    // The product is the camera's response to the white. If its largest value is 0.8 the matrix is
    // multiplied by 1.25, while 1.005 is close enough to stay. An empty matrix or a response with
    // nothing above zero is returned as read.
    const std::vector<double> white = m * DataStorage::PCStoXYZ();
    const double top = white.empty() ? 0 : *std::max_element(white.begin(), white.end());
    if (top > 0 && (top < 0.99 || top > 1.01))
        m = (1.0 / top) * m;
    return m;
}

// A forward matrix (camera to XYZ) normalised so that the camera neutral maps to the D50 white.
Matrix forwardMatrixOf(const PDataNode& node)
{
    // The rows are fixed at three here and the columns follow the number of values: with twelve
    // values there are 4 columns, and the second row starts at value 4.
    const int cols = std::min(countOf(node) / 3, 4);
    Matrix f({cols, 3});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < cols; ++c)
            f(r, c) = number(node, cols * r + c);
    if (cols == 4)
        for (int r = 0; r < 3; ++r)
            std::swap(f(r, 1), f(r, 2));
    // Multiplying by a vector of ones gives the row sums, which is where the camera neutral lands.
    // Each row is then scaled by wanted over actual: a row that sums to 0.5 where the white has 1
    // is doubled. A row that sums to 0 becomes all zeros instead of dividing by zero.
    const std::vector<double> u = f * std::vector<double>(std::size_t(cols), 1.0);
    const std::vector<double> w = DataStorage::PCStoXYZ();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < cols; ++c)
            f(r, c) = u[std::size_t(r)] != 0 ? f(r, c) * w[std::size_t(r)] / u[std::size_t(r)] : 0;
    return f;
}

// Translates an EXIF light source code from 1 to 24 into kelvin. Code 17 reads index 16 and gives
// 2850, code 21 gives 6500. Codes without a temperature and codes outside the table give 0. The
// range is tested on the double, so a NaN or huge value fails before it is converted to an index.
double illuminantTemperature(double value)
{
    static const double kelvin[24] = {5500, 4200, 2850, 5500, 0,    0,    0,    0,    5500, 6500, 7500, 6400,
                                      5000, 4200, 3450, 0,    2850, 5500, 6500, 5500, 6500, 7500, 5000, 3200};
    const double index = std::trunc(value) - 1;
    return index >= 0 && index < 24 ? kelvin[int(index)] : 0;
}

// A hue/saturation map or look table; the saturation-0 column may be left out of the file,
// and then copies the first stored column with value scale 1.
std::vector<DngFileStruct::HSBModify> mapOf(const PDataNode& node, const std::array<uint32_t, 3>& dims)
{
    // An empty result stands for no map, and also for divisions that are zero or ask for more than
    // the tag holds. The products are taken in double because three large 32-bit divisions could
    // overflow 64 bits.
    std::vector<DngFileStruct::HSBModify> out;
    const quint64 h = dims[0], sat = dims[1], v = dims[2];
    const quint64 n = quint64(countOf(node));
    // Every stored entry takes three values: divisions the tag cannot fill are damage, refused
    // before anything is allocated. Only the saturation-0 column may be left out.
    const double entries = double(h) * double(sat) * double(v);
    // With divisions 90, 30 and 1 a full map has 8100 values. Exactly 7830, which is 3 x 29 x 90,
    // means that the saturation-0 column was left out.
    const bool omitted = sat >= 2 && double(n) == 3 * (double(sat) - 1) * double(h) * double(v);
    if (entries == 0 || (!omitted && 3 * entries > double(n)))
        return out;
    // Counts stored values, not map entries: it stands still for an omitted column. The loops run
    // in stored order, with saturation changing fastest and value slowest.
    int i = 0;
    out.reserve(std::size_t(h * sat * v));
    for (quint64 vi = 0; vi < v; ++vi)
        for (quint64 hi = 0; hi < h; ++hi)
            for (quint64 si = 0; si < sat; ++si) {
                DngFileStruct::HSBModify e;
                if (!(omitted && si == 0)) {
                    e.hueShift = float(number(node, i));
                    e.satScale = float(number(node, i + 1));
                    e.valScale = si == 0 ? 1.0f : float(number(node, i + 2));
                    i += 3;
                }
                // The last entry is then the saturation-0 one of the same hue. A stored one has
                // value scale 1 from the line above, so a different scale marks a placeholder,
                // which takes the hue shift and saturation scale of its neighbour.
                if (si == 1 && out.back().valScale != 1.0f)
                    out.back() = {e.hueShift, e.satScale, 1.0f};
                out.push_back(e);
            }
    return out;
}

// The divisions passed in serve as defaults. Fewer than two values change nothing, and two values
// set hue and saturation but keep the third division.
std::array<uint32_t, 3> dimsOf(const PDataNode& node, std::array<uint32_t, 3> dims)
{
    if (countOf(node) >= 2) {
        dims[0] = unsignedOf(node, 0);
        dims[1] = unsignedOf(node, 1);
        if (countOf(node) >= 3)
            dims[2] = unsignedOf(node, 2);
    }
    return dims;
}

// Bit 0 marks a reduced image and bit 2 a transparency mask, so 0 passes while 1 and 4 do not. A
// directory without the tag is not taken for the raw image.
bool isRawDirectory(const PContainerNode& dir)
{
    const PDataNode type = dir.GetDataNode("NewSubfileType");
    return present(type) && (type.GetValue(0).toInt() & 5) == 0;
}

// One correction, found by the CRC-32 of the model text that readProfile stores in modelId. Zero
// is a real margin and replaces the tag's value, whereas a rawWidth of 0 leaves the width alone.
// The first entry, for example, sets the right margin to 18 and nothing else.
struct ModelMargins
{
    uint32_t crc;
    int top, left, right, bottom; // -1: kept
    uint32_t rawWidth = 0;
};

// Margins that certain cameras' DNG files leave out of their ActiveArea.
const ModelMargins kModelMargins[] = {
    {0x01EE0346, -1, -1, 18, -1},  {0x04736FC9, 36, 264, 0, 0},   {0x05F40D0E, 36, 264, 0, 0},
    {0x5770D95E, 36, 264, 0, 0},   {0x5D3B56E2, 36, 264, 0, 0},   {0x7F396B36, 36, 264, 0, 0},
    {0x9CFD5CB4, 36, 264, 0, 0},   {0x089E076B, -1, -1, 12, -1},  {0xD1BABC19, -1, -1, 12, -1},
    {0x116072F6, -1, -1, 16, -1},  {0x9DA95C9F, -1, -1, 16, -1},  {0x31A97B11, -1, -1, 96, -1},
    {0x3A38D375, -1, -1, 32, -1},  {0x9915C45A, -1, -1, 32, -1},  {0xC647DD5E, -1, -1, 32, -1},
    {0xD51E525B, -1, -1, 32, -1},  {0xE32C8282, -1, -1, 32, -1},  {0xF1992D6C, -1, -1, 32, -1},
    {0x3CC800D2, -1, 2, 8, -1},    {0x4BCF3044, -1, 2, 8, -1},    {0xA2AC9571, -1, 2, 8, -1},
    {0xE053F992, -1, 2, 8, -1},    {0x51869A30, 0, 10, 32, 0},    {0x97A53172, 0, 10, 32, 0},
    {0x56B2F368, 0, 0, 16, 0},     {0x5C2790EC, 50, 72, 0, 0},    {0x5D8C0AFA, 28, 52, 28, 0},
    {0x66674260, -1, -1, 24, -1},  {0x771339D2, -1, -1, 24, -1},  {0xF3DF9335, -1, -1, 24, -1},
    {0x72C6E418, -1, -1, 176, 12}, {0x740ABC7D, -1, -1, 82, -1},  {0x76E933D0, -1, -1, 34, -1},
    {0x772B59E7, -1, -1, 34, -1},  {0xD5F60769, -1, -1, 34, -1},  {0x77C6BD12, -1, -1, 8, -1},
    {0x80361455, 64, 160, 2, 2},   {0x8C2EFBDF, 64, 160, 2, 2},   {0x879E790B, 42, 136, 0, 0},
    {0xA8BDBD37, -1, -1, 40, 8},   {0xAC89F5DC, 16, 96, 24, 10},  {0xAD1BDA31, 2, -1, 52, 12},
    {0xB399FA35, 36, 92, 28, 20},  {0xB4B93760, 18, 96, 0, 0},    {0xC7188D4A, 18, 96, 0, 0},
    {0xCE02742E, 18, 96, 0, 0},    {0xE6CF1C66, 18, 96, 0, 0},    {0xCA8F089C, 28, 120, 16, 10},
    {0xCD86A040, 28, 120, 16, 10}, {0xE2EEE8B5, -1, -1, 26, -1},  {0xF752EF87, -1, -1, 26, -1},
    {0xFC50365B, 0, 0, 64, 0, 5264},
};

} // namespace

// Both the missing device and an unreadable byte order mark throw, so an existing object has a
// known byte order for the reads that follow.
DngFileStruct::DngFileStruct(QIODevice* device) : TiffFileStruct(checkedDevice(device)), CameraSensor()
{
    if (!ReadByteOrderMark())
        throw FileFormatError(FormatText("Can not create DngFileStruct!"));
}

DngFileStruct::~DngFileStruct() = default;

bool DngFileStruct::LegacyJpeg() const
{
    // 1.0.0.0 up to and including 1.1.0.0; a missing version (0) wraps round to the top.
    return dngVersion - 1u <= 0x0100FFFFu;
}

// Compression decides first, then tiles or strips, and bit depth last for data without a codec of
// its own. It reads the fields as complete() leaves them, including the doubled widths of the
// two-sample layout.
void DngFileStruct::SetCodec()
{
    const bool tiledImage = tileWidth != 0 && tileLength != 0;
    const uint32_t bits = CameraSensor::bitsPerSample;
    std::shared_ptr<Codecs::BaseCodec> codec;
    switch (compression) {
    case 7:
        if (tiledImage)
            codec = std::make_shared<Codecs::TileJpegCodec>(this, LegacyJpeg());
        else
            codec = std::make_shared<Codecs::StripJpegCodec>(this, LegacyJpeg());
        break;
    case 8: {
        // One decoded row of a tile or of a strip, in whole bytes.
        const quint32 columns = tiledImage ? tileWidth : rawWidth;
        // Padding bits fill the last byte of a row, hence the rounding up: 101 columns of one
        // 12-bit sample are 1212 bits and take 152 bytes. Doubling the width while halving the
        // samples, as complete() may do, leaves this size unchanged.
        const quint32 rowBits = columns * samplesPerPixel * bits;
        codec = std::make_shared<Codecs::DNGZipCodec>(this, predictor, (rowBits + 7) / 8, samplesPerPixel);
        break;
    }
    case 32773:
        codec = std::make_shared<Codecs::DNGPackBitsCodec>(this);
        break;
    case 34892:
        if (tiledImage)
            codec = std::make_shared<Codecs::TileLossyJpegCodec>(this);
        else
            codec = std::make_shared<Codecs::StripLossyJpegCodec>(this);
        break;
    // Any compression value without a case above is unpacked by its bit depth.
    default:
        switch (bits) {
        case 8:
            codec = std::make_shared<Codecs::Dng8Bit>(this);
            break;
        case 10:
            codec = std::make_shared<Codecs::Dng10Bit>(this);
            break;
        case 12:
            codec = std::make_shared<Codecs::Raw12Bit>(this);
            break;
        case 14:
            codec = std::make_shared<Codecs::Dng14Bit>(this);
            break;
        default:
            // Other depths, 16 bits among them, return before the call below, so the codec already
            // in place stays.
            return;
        }
    }
    BaseReadWrite::SetCodec(codec);
}

// Collects resolution, size and texts under "STD", reusing that container when it has content.
// Empty texts are left out, so their absence shows as a missing record rather than a blank one.
void DngFileStruct::AddStdContainer(PContainerNode root)
{
    const PContainerNode std = childContainer(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", int(resolutionUnit)));
    std.AddNode(PDataNode("Width", uint(Width())));
    std.AddNode(PDataNode("Height", uint(Height())));
    const std::pair<const char*, const QString*> texts[] = {
        {"Make", &make}, {"Model", &model}, {"Author", &artist}, {"Copyright", &copyright}};
    for (const auto& [key, text] : texts)
        if (!text->isEmpty())
            std.AddNode(PDataNode(key, *text));
}

} // namespace Nurvo::Document::FileFormat

namespace Nurvo::Document::FileFormat {

// Fills the struct from the tag tree that the base class builds under root. A false result means
// that the tags could not be read or that complete() found the image unusable.
bool DngFileStruct::ReadMetaData(PContainerNode root)
{
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    // These values stand when a tag is absent: no compression, one sample per pixel, unsigned
    // integers, no predictor. The depth of 16 bits goes with the white level of 65535.
    colorCount = 0;
    CameraSensor::bitsPerSample = 16;
    whiteLevel = 65535;
    tileWidth = tileLength = 0;
    compression = 1;
    samplesPerPixel = 1;
    photometric = 0;
    sampleFormat = 1;
    predictor = 1;
    blackRepeatOneByOne = monochrome = false;

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    PContainerNode raw("");
    if (!ifd0.IsEmpty()) {
        // Comes before the raw directory is read, because the black levels and the mosaic codes
        // there depend on the colour count found here.
        readProfile(ifd0);
        if (isRawDirectory(ifd0))
            raw = ifd0;
        // Entered when IFD0 is not itself the raw image. The first SubIFD that qualifies wins, and
        // an empty container marks the end of the children.
        for (int i = 0; raw.IsEmpty(); ++i) {
            const PContainerNode sub = ifd0.GetSubContainer(i);
            if (sub.IsEmpty())
                break;
            if (sub->name.startsWith("SubIFD") && isRawDirectory(sub))
                raw = sub;
        }
    }
    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (!exif.IsEmpty()) {
        // Converts to the type of the field it is given and leaves the field alone when the tag is
        // absent.
        const auto read = [&](const char* tag, auto& field) {
            const PDataNode node = exif.GetDataNode(tag);
            if (present(node))
                field = std::remove_reference_t<decltype(field)>(number(node, 0));
        };
        read("ExposureTime", exposureTime);
        read("FNumber", fNumber);
        read("FocalLength", focalLength);
        if (present(exif.GetDataNode("ISOSpeedRatings")))
            iso = unsignedOf(exif.GetDataNode("ISOSpeedRatings"), 0);
        // Both tags write the same field, so the order makes ApertureValue win and keeps the
        // maximum aperture as a fallback.
        read("MaxApertureValue", apertureValue);
        read("ApertureValue", apertureValue);
    }
    if (!raw.IsEmpty())
        readRawDirectory(raw);
    // Called even when no raw directory was found; without chunk offsets it refuses the file.
    return complete();
}

// Reads the colour data of IFD0. The colour count has to be settled before the calibration and
// reduction matrices, whose shape depends on it, and the temperatures before the two sets are put
// in order. The hue/saturation maps come after that, since they must follow the same order.
void DngFileStruct::readProfile(const PContainerNode& ifd0)
{
    const auto node = [&](const char* tag) { return ifd0.GetDataNode(tag); };
    if (present(node("Orientation")))
        CameraSensor::orientation = uint16_t(unsignedOf(node("Orientation"), 0));
    make = textOf(ifd0, "Make");
    model = textOf(ifd0, "Model");
    const QByteArray modelBytes = model.toLatin1();
    // CRC-32 of the trimmed Latin-1 model text, the key complete() looks up in kModelMargins. A
    // change to how the text is trimmed or encoded would change the key.
    modelId = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(modelBytes.constData()), uInt(modelBytes.size())));
    artist = textOf(ifd0, "Artist");
    copyright = textOf(ifd0, "Copyright");
    const PDataNode version = node("DNGVersion");
    // Packed with the major number on top, so that versions compare as plain numbers: 1, 4, 0, 0
    // becomes 0x01040000.
    if (present(version))
        dngVersion = uint32_t(version.GetUCharValue(0)) << 24 | uint32_t(version.GetUCharValue(1)) << 16
                     | uint32_t(version.GetUCharValue(2)) << 8 | uint32_t(version.GetUCharValue(3));
    const PDataNode balance = node("AnalogBalance");
    if (countOf(balance) > 4) {
        // No camera has more than four colours; a longer tag would square into a huge matrix.
        colorCount = kTooManyColours;
    } else if (present(balance)) {
        std::vector<double> diagonal;
        for (int i = 0; i < countOf(balance); ++i)
            diagonal.push_back(number(balance, i));
        // As a diagonal matrix the gains can be multiplied straight into the colour matrices in
        // complete(). Their number also sets the colour count and takes precedence over the height
        // of ColorMatrix1.
        analogBalance = Matrix::AsDiagonal(diagonal);
        colorCount = uint32_t(diagonal.size());
    }
    if (present(node("BaselineExposure")))
        baselineExposure = number(node("BaselineExposure"), 0);
    if (present(node("ShadowScale")))
        shadowScale = number(node("ShadowScale"), 0);
    if (present(node("ColorimetricReference")))
        colorimetricReference = uint16_t(unsignedOf(node("ColorimetricReference"), 0));

    // No colour matrix means a monochrome image: the count becomes 1 whatever AnalogBalance said.
    // The identity stays 3 x 3, and complete() leaves it out of its products, where a 1 x 1
    // default calibration would not fit.
    if (present(node("ColorMatrix1"))) {
        colorMatrix1 = colourMatrixOf(node("ColorMatrix1"));
        if (colorCount == 0)
            colorCount = uint32_t(colorMatrix1.Height());
    } else {
        colorMatrix1 = Matrix::AsDiagonal({1, 1, 1});
        monochrome = true;
        colorCount = 1;
    }
    // With a single matrix both ends are the same, so the choice of temperature between them makes
    // no difference.
    colorMatrix2 = present(node("ColorMatrix2")) ? colourMatrixOf(node("ColorMatrix2")) : colorMatrix1;
    fourColors = colorCount == 4;
    if (present(node("ForwardMatrix1")))
        forwardMatrix1 = forwardMatrixOf(node("ForwardMatrix1"));
    if (present(node("ForwardMatrix2")))
        forwardMatrix2 = forwardMatrixOf(node("ForwardMatrix2"));
    if (present(node("CalibrationIlluminant1")))
        temperature1 = illuminantTemperature(number(node("CalibrationIlluminant1"), 0));
    // A missing second illuminant copies the first; equal temperatures then cause no exchange
    // below.
    temperature2 = present(node("CalibrationIlluminant2"))
                       ? illuminantTemperature(number(node("CalibrationIlluminant2"), 0))
                       : temperature1;
    // Calibration is colours x colours and reduction 3 x colours, as the DNG specification
    // shapes them; three-colour files read the same either way.
    const int colours = int(colorCount);
    const auto calibration = [&](const char* tag) {
        return colours == 4 ? squareOf(node(tag), 4) : rowsOfThree(node(tag));
    };
    // Twelve values are read here as three rows of four. rowsOfThree would make four rows of three
    // from them, a different matrix.
    const auto reduction = [&](const char* tag) {
        if (colours != 4)
            return rowsOfThree(node(tag));
        Matrix m({4, 3});
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m(r, c) = number(node(tag), 4 * r + c);
        return m;
    };
    if (present(node("CameraCalibration1")))
        cameraCalibration1 = calibration("CameraCalibration1");
    if (present(node("CameraCalibration2")))
        cameraCalibration2 = calibration("CameraCalibration2");
    if (present(node("ReductionMatrix1")))
        reductionMatrix1 = reduction("ReductionMatrix1");
    if (present(node("ReductionMatrix2")))
        reductionMatrix2 = reduction("ReductionMatrix2");
    // Set 1 is to be the one with the lower temperature. A file that lists 6500 first and 2850
    // second has all its matrix pairs exchanged, not just the temperatures, and the flag is kept
    // for the maps below.
    const bool exchanged = temperature1 > temperature2;
    if (exchanged) {
        std::swap(temperature1, temperature2);
        std::swap(colorMatrix1, colorMatrix2);
        std::swap(forwardMatrix1, forwardMatrix2);
        std::swap(cameraCalibration1, cameraCalibration2);
        std::swap(reductionMatrix1, reductionMatrix2);
    }

    const PDataNode neutral = node("AsShotNeutral");
    // The neutral takes precedence over the white point in xy. With four colours its middle values
    // trade places to match the rows of the colour matrices.
    if (present(neutral)) {
        for (int i = 0; i < countOf(neutral); ++i)
            asShotNeutral.push_back(number(neutral, i));
        if (asShotNeutral.size() == 4)
            std::swap(asShotNeutral[1], asShotNeutral[2]);
    } else if (present(node("AsShotWhiteXY"))) {
        asShotWhiteXY = {number(node("AsShotWhiteXY"), 0), number(node("AsShotWhiteXY"), 1)};
    } else {
        // Neither tag is present, so the white balance has to be found from the image. A
        // monochrome image has no colours to balance.
        autoWhiteBalance = !monochrome;
    }
    const PDataNode lens = node("LensInfo");
    for (int i = 0; i < countOf(lens); ++i)
        lensInfo.append(float(number(lens, i)));

    // The divisions must be known first, as mapOf checks the number of stored values against them.
    hueSatMapDims = dimsOf(node("ProfileHueSatMapDims"), hueSatMapDims);
    // The matrices were exchanged as members, but the maps are still in the file, so here the tag
    // names are exchanged instead. The look table further down exists once and needs no such care.
    hueSatMapData1 = mapOf(node(exchanged ? "ProfileHueSatMapData2" : "ProfileHueSatMapData1"), hueSatMapDims);
    hueSatMapData2 = mapOf(node(exchanged ? "ProfileHueSatMapData1" : "ProfileHueSatMapData2"), hueSatMapDims);
    lookTableDims = dimsOf(node("ProfileLookTableDims"), lookTableDims);
    lookTableData = mapOf(node("ProfileLookTableData"), lookTableDims);
    if (present(node("DefaultBlackRender")))
        defaultBlackRender = unsignedOf(node("DefaultBlackRender"), 0);
    const PDataNode curve = node("ProfileToneCurve");
    // Values come in pairs of input and output. A last value without a partner is dropped: five
    // values give two points.
    for (int j = 0; j + 1 < countOf(curve); j += 2)
        profileToneCurve.emplace_back(float(number(curve, j)), float(number(curve, j + 1)));
}

// Reads the layout of the raw image: size, margins, levels, mosaic and chunk positions. A missing
// tag mostly leaves the value set earlier, so the defaults from ReadMetaData and the results of
// readProfile show through.
void DngFileStruct::readRawDirectory(const PContainerNode& raw)
{
    const auto node = [&](const char* tag) { return raw.GetDataNode(tag); };
    const auto readUnsigned = [&](const char* tag, auto& field) {
        if (present(node(tag)))
            field = std::remove_reference_t<decltype(field)>(unsignedOf(node(tag), 0));
    };
    // Replaces the orientation taken from IFD0 when the raw directory has one of its own.
    readUnsigned("Orientation", CameraSensor::orientation);
    readUnsigned("ImageWidth", rawWidth);
    readUnsigned("ImageLength", rawHeight);
    const PDataNode scale = node("DefaultScale");
    // A zero in either direction would wipe out the image size, so both factors are ignored then
    // and the present scale stays.
    if (countOf(scale) >= 2 && number(scale, 0) != 0 && number(scale, 1) != 0) {
        defaultScaleH = float(number(scale, 0));
        defaultScaleV = float(number(scale, 1));
    }
    const PDataNode area = node("ActiveArea");
    if (present(area)) {
        // The tag gives edges in the order top, left, bottom, right, while the struct stores
        // margins.
        const uint32_t top = unsignedOf(area, 0), left = unsignedOf(area, 1);
        const uint32_t bottom = unsignedOf(area, 2), right = unsignedOf(area, 3);
        // With 4000 rows and edges 20 and 3980 the top margin is 20 and the bottom margin 4000 -
        // 3980 = 20. The top and left margins are held to half the image, and an edge beyond the
        // image gives margin 0 instead of wrapping round. The image size must therefore be read
        // before this.
        topMargin = std::min(top, rawHeight / 2);
        leftMargin = std::min(left, rawWidth / 2);
        bottomMargin = std::min(rawHeight > bottom ? rawHeight - bottom : 0u, bottom);
        rightMargin = std::min(rawWidth > right ? rawWidth - right : 0u, right);
    }
    // These tags hold pairs, so a single value is ignored and the list stays as it was.
    const auto appendAll = [&](const char* tag, std::vector<uint32_t>& out) {
        const PDataNode n = node(tag);
        if (countOf(n) >= 2)
            for (int i = 0; i < countOf(n); ++i)
                out.push_back(unsignedOf(n, i));
    };
    appendAll("DefaultCropOrigin", defaultCropOrigin);
    appendAll("DefaultCropSize", defaultCropSize);
    readUnsigned("PhotometricInterpretation", photometric);
    readUnsigned("ResolutionUnit", resolutionUnit);
    if (present(node("XResolution")))
        xResolution = number(node("XResolution"), 0);
    if (present(node("YResolution")))
        yResolution = number(node("YResolution"), 0);
    readUnsigned("Compression", compression);
    // Without these errors the values would reach the default case of SetCodec and be unpacked as
    // if they were uncompressed.
    switch (compression) {
    case 5:
        throw FileFormatError(FormatText("Unsupported compression: %1").arg(QStringLiteral("LZW")));
    case 6:
        throw FileFormatError(FormatText("Unsupported compression: %1").arg(QStringLiteral("OldJPEG")));
    case 32946:
        throw FileFormatError(FormatText("Unsupported compression: %1").arg(QStringLiteral("OldDeflate")));
    default:
        break;
    }
    if (present(node("SampleFormat"))) {
        const unsigned format = unsignedOf(node("SampleFormat"), 0);
        if (format >= 1 && format <= 3)
            sampleFormat = format;
    }
    if (present(node("Predictor"))) {
        // Values outside the two accepted ranges leave the predictor at 1, the setting for none.
        const unsigned p = unsignedOf(node("Predictor"), 0);
        if ((p >= 1 && p <= 3) || (p >= 34892 && p <= 34895))
            predictor = p;
    }
    readUnsigned("SamplesPerPixel", samplesPerPixel);
    readUnsigned("BitsPerSample", CameraSensor::bitsPerSample);
    const uint32_t bits = CameraSensor::bitsPerSample;
    // The largest value the depth can hold: 14 bits give 16383. A shift by 32 or more is
    // undefined, so such depths give 0. The tag is read last and overrides both this and the
    // floating-point value.
    whiteLevel = bits < 32 ? (1u << bits) - 1 : 0;
    // Floating-point samples are scaled to 1.0 white, whatever their width.
    if (sampleFormat == 3)
        whiteLevel = 1;
    readUnsigned("WhiteLevel", whiteLevel);
    const PDataNode black = node("BlackLevel");
    if (present(black)) {
        // The first value goes to each colour, and there is at least one entry. If the tag has a
        // value for every colour they are then set one by one: for three colours 512, 510, 511 is
        // taken as it stands, while 512, 510 gives 512 three times.
        blackLevels.assign(std::max<std::size_t>(colorCount, 1), uint16_t(unsignedOf(black, 0)));
        if (countOf(black) >= int(colorCount) && colorCount >= 2)
            for (uint32_t c = 1; c < colorCount; ++c)
                blackLevels[c] = uint16_t(unsignedOf(black, int(c)));
    }
    readUnsigned("DefaultBlackRender", defaultBlackRender);
    const PDataNode repeat = node("BlackLevelRepeatDim");
    // Held until complete(), which needs them once it knows whether the two-sample layout applies.
    blackRepeatRows_ = present(repeat) ? unsignedOf(repeat, 0) : 0;
    blackRepeatCols_ = present(repeat) ? unsignedOf(repeat, 1) : 0;
    const auto deltas = [&](const char* tag, std::vector<int16_t>& out) {
        const PDataNode n = node(tag);
        out.clear();
        // Deltas are rounded and then limited to what 16 bits can hold, so 40000 becomes 32767
        // instead of wrapping to a negative number. An absent tag leaves the list empty.
        for (int i = 0; i < countOf(n); ++i)
            out.push_back(int16_t(std::clamp(std::round(number(n, i)), -32768.0, 32767.0)));
    };
    deltas("BlackLevelDeltaH", blackLevelDeltaH);
    deltas("BlackLevelDeltaV", blackLevelDeltaV);
    const PDataNode dims = node("CFARepeatPatternDIM");
    if (countOf(dims) >= 2) {
        cfaRows = unsignedOf(dims, 0);
        cfaCols = unsignedOf(dims, 1);
        // Leads to mosaic type 4 in complete(), unless four colours or a special layout comes
        // first.
        cfa6x6 = cfaRows == 6 && cfaCols == 6;
    }
    const QByteArray pattern = node("CFAPattern").GetValue(0).toByteArray();
    // The pattern names planes and CFAPlaneColor the colour code of each plane; without it the
    // planes are red, green and blue, so the pattern's values are the codes themselves.
    const QByteArray planes = node("CFAPlaneColor").GetValue(0).toByteArray();
    if (!pattern.isEmpty()) {
        // Turns colour codes into the indices used for the channels. With four colours green,
        // cyan, magenta and yellow, codes 1, 3, 4 and 5, become 0, 1, 2 and 3. The masks further
        // down keep each index inside its table.
        static const char kGcmy[8] = {0, 0, 0, 1, 2, 3, 0, 0};
        static const char kRgb[4] = {0, 1, 2, 1};
        // The stored pattern is repeated to fill at least 16 bytes: four bytes are copied four
        // times, while 36 bytes stay a single copy. Bytes left over after whole copies remain 0.
        cfaPattern = QByteArray(std::max(pattern.size(), 16), '\0');
        const int copies = cfaPattern.size() / pattern.size();
        for (int k = 0; k < copies; ++k)
            for (int i = 0; i < pattern.size(); ++i) {
                // If CFAPlaneColor is 2, 1, 0, a stored 0 names plane 0 and becomes code 2, blue.
                // A plane number beyond that tag is used as the code itself.
                int code = uchar(pattern[i]);
                if (code < planes.size())
                    code = uchar(planes[code]);
                cfaPattern[k * pattern.size() + i] = fourColors ? kGcmy[code & 7] : kRgb[code & 3];
            }
    }
    readUnsigned("CFALayout", cfaLayout);
    const PDataNode strips = node("StripOffsets");
    // Strips take precedence; tile offsets fill the same list, so the decoders find their chunks
    // in one place.
    const PDataNode offsetsNode = present(strips) ? strips : node("TileOffsets");
    chunkOffsets.clear();
    for (int i = 0; i < countOf(offsetsNode); ++i)
        chunkOffsets.push_back(unsignedOf(offsetsNode, i));
    readUnsigned("TileWidth", tileWidth);
    readUnsigned("TileLength", tileLength);
    // Without the tag the whole image is one strip.
    rowsPerStrip = present(node("RowsPerStrip")) ? unsignedOf(node("RowsPerStrip"), 0) : rawHeight;
    for (const auto& [tag, list] : {std::pair<const char*, std::list<Opcode>*>{"OpcodeList1", &opcodeList1},
                                    {"OpcodeList2", &opcodeList2},
                                    {"OpcodeList3", &opcodeList3}})
        if (present(node(tag)))
            *list = CreateOpcodeList(node(tag).GetValue(0).toByteArray());
    const PDataNode table = node("LinearizationTable");
    linearizationTable.clear();
    for (int i = 0; i < countOf(table); ++i)
        linearizationTable.push_back(unsignedOf(table, i));
}

// Fills what the tags left open, applies the corrections that depend on several tags, and reports
// whether an image remains. It multiplies the colour matrices and doubles widths in place, so a
// second run without rereading the tags would apply both again.
bool DngFileStruct::complete()
{
    // An image needs chunks to decode and a usable colour count; the mark for too many colours
    // ends here, before a matrix is sized by it.
    if (chunkOffsets.empty() || colorCount == 0 || colorCount == kTooManyColours)
        return false;
    const int colours = int(colorCount);
    // Height 0 means that no tag set the matrix. An identity of the right size keeps the products
    // below valid, and a missing second calibration copies the first.
    if (analogBalance.Height() == 0)
        analogBalance = Matrix::AsDiagonal(std::vector<double>(std::size_t(colours), 1.0));
    if (cameraCalibration1.Height() == 0)
        cameraCalibration1 = Matrix::AsDiagonal(std::vector<double>(std::size_t(colours), 1.0));
    if (cameraCalibration2.Height() == 0)
        cameraCalibration2 = cameraCalibration1;
    if (!monochrome) {
        // Read from right to left: XYZ to the reference camera, then to this individual camera,
        // then the analog gains. The matrices do not commute, so the order of the factors matters.
        colorMatrix1 = analogBalance * cameraCalibration1 * colorMatrix1;
        colorMatrix2 = analogBalance * cameraCalibration2 * colorMatrix2;
    }
    // The image counts as already rendered, so it gets an identity tone function and no black
    // rendering.
    if (colorimetricReference != 0) {
        blackRenderAmount = 0;
        toneFunction = &DataStorage::raw_1d_identity::Get();
    }
    if (defaultBlackRender == 1)
        blackRenderAmount = 0;
    // Rows per strip has no meaning for tiles; stripRowsRead takes over this value at the end.
    if (tileWidth != 0 && tileLength != 0)
        rowsPerStrip = 1;
    if (blackLevels.empty())
        blackLevels.assign(std::size_t(colours), 0);
    // Comes after the ActiveArea margins, which it overrides, and before the doubling and the
    // final size, which have to include the corrected values.
    for (const ModelMargins& m : kModelMargins) {
        if (m.crc != modelId)
            continue;
        if (m.rawWidth != 0)
            rawWidth = m.rawWidth;
        const auto set = [](uint32_t& field, int v) {
            // The fields are unsigned, so the -1 for keeping a value must be caught here and not
            // stored.
            if (v >= 0)
                field = uint32_t(v);
        };
        set(topMargin, m.top);
        set(leftMargin, m.left);
        set(rightMargin, m.right);
        set(bottomMargin, m.bottom);
    }
    exrLayout = false;
    if (samplesPerPixel == 2) {
        // Baseline exposure is in stops: 1 doubles the values and -1 halves them.
        exposureScale = std::pow(2.0, baselineExposure);
        exrLayout = cfaLayout == 1;
    }
    // Two samples per pixel are treated as one sample in a row twice as wide: 2000 pixels become
    // 4000 columns. Whatever is counted in columns has to follow, which is why the margins and the
    // tile width double as well.
    if (exrLayout) {
        rawWidth *= 2;
        leftMargin *= 2;
        rightMargin *= 2;
        tileWidth *= 2;
        samplesPerPixel = 1;
        std::vector<int16_t> doubled;
        // Each column delta now covers two columns: 3, -1 becomes 3, 3, -1, -1.
        for (int16_t d : blackLevelDeltaH)
            doubled.insert(doubled.end(), {d, d});
        blackLevelDeltaH = doubled;
        blackRepeatOneByOne = blackRepeatRows_ == 1 && blackRepeatCols_ == 1;
    }
    // These layouts have unequal sample spacing across and down. The factors multiply to 1, so the
    // pixel count stays about the same while the shape is put right. They replace the DefaultScale
    // tag.
    if (cfaLayout == 2 || exrLayout) {
        defaultScaleH = 0.70710677f;
        defaultScaleV = 1.4142135f;
    }
    // 34892 is linear raw data without a mosaic, for which mosaicType keeps its value. Otherwise
    // the first match counts, so four colours go before any layout, and 5 is the plain
    // three-colour mosaic.
    if (photometric != 34892)
        mosaicType = fourColors ? 1 : cfaLayout == 2 ? 2 : exrLayout ? 3 : cfa6x6 ? 4 : 5;
    height = rawHeight - topMargin - bottomMargin;
    width = rawWidth - leftMargin - rightMargin;
    // The subtraction is unsigned, so margins larger than the image wrap to a huge number. With
    // 100 rows and margins of 60 and 60 the height would be 4294967276, which the comparison with
    // rawHeight catches.
    if (height == 0 || height > rawHeight || width == 0 || width > rawWidth)
        return false;
    stripRowsRead = rowsPerStrip;
    return true;
}

std::pair<unsigned, unsigned> DngFileStruct::ScaledSize() const
{
    // A scale no camera gives (NaN, infinite, negative, far from 1) marks a damaged file, which the
    // load refuses: its size as shown is the stored one, not a number no unsigned can hold.
    if (!PlausibleScale())
        return {width, height};
    // Adding a half rounds to the nearest whole number. The limit is 2 to the power of 32, from
    // where the conversion of a float to unsigned is undefined, so larger results become the
    // largest unsigned.
    const auto scaled = [](unsigned n, float scale) {
        const float v = float(n) * scale + 0.5f;
        return v < 4294967296.0f ? unsigned(v) : std::numeric_limits<unsigned>::max();
    };
    return {scaled(width, defaultScaleH), scaled(height, defaultScaleV)};
}

// Each factor may lie between 1/8 and 8, and their product between 1/4 and 4, which limits how far
// the pixel count can grow or shrink. The pair 0.707 and 1.414 passes with a product of 1, while 4
// and 4 fail with 16. A NaN fails every comparison and is refused.
bool DngFileStruct::PlausibleScale() const
{
    const auto within = [](double v, double low, double high) { return v >= low && v <= high; };
    const double h = defaultScaleH, v = defaultScaleV;
    return within(h, 0.125, 8.0) && within(v, 0.125, 8.0) && within(h * v, 0.25, 4.0);
}

// Reads the tags itself into a temporary tree, so no earlier ReadMetaData call is needed.
bool DngFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    if (!ReadMetaData(PContainerNode()))
        return false;
    const auto [w, h] = ScaledSize();
    // Orientations from 5 on include a quarter turn, so the scaled sides are exchanged to report
    // the size as shown.
    const bool turned = CameraSensor::orientation >= 5;
    info.width = int(turned ? h : w);
    info.height = int(turned ? w : h);
    info.bitsPerSample = int(CameraSensor::bitsPerSample);
    info.channels = 1;
    info.colorSpace = int(DataStorage::ColorSpaceRGB);
    return width != 0 && height != 0;
}

} // namespace Nurvo::Document::FileFormat
