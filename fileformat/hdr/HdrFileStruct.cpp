/*
 * Turns Radiance text headers and RGBE scan lines into float planes and back. A read calls
 * ReadFileHeader, ReadResolutionString and SetCodec in this order, each later one starting where
 * the one before left the device; then ReadImage or ReadScaledImage decodes line by line while
 * Statistics counts the stored values. Both end in finish, which derives the tone curve from those
 * counts, applies it, turns the plane upright and fills alpha. WriteImage applies no curve: it
 * converts rows of floats to RGBE bytes and passes them to the run-length encoder.
 */
#include "fileformat/hdr/HdrFileStruct.h"

#include "cmm/lut/cGammaTable.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/codecs/RadianceCodecs.h"
#include "fileformat/hdr/HdrCorrection.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/tags/TagsWriter.h"

#include <QIODevice>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr Channel kRGB[] = {Red, Green, Blue, ChannelListEnd};

// The plane every reading makes: standard RGB with alpha, 32-bit float, no profile.
PixelPlane readerPlane(qint64 width, qint64 height)
{
    return PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeF32,
                      SizeT<int>(int(width), int(height)), PixelPlane::ProfilePtr());
}

// Rows of three floats gathered into one band of up to a tile's height, so that the plane is
// written a band at a time.
class RowBand
{
public:
    RowBand(PixelPlane& plane, qint64 width)
        : plane_(plane), width_(width), data_(std::size_t(width) * 3 * TileSide, 0.0f), format_(kRGB, TypeF32)
    {
    }
    // Hands out the buffer for row y, first writing the band away when it is full or when y does
    // not follow the last row. The pointer is good until the next call of row or flush. The
    // destructor writes nothing, so the user must call flush after the last row.
    float* row(int y)
    {
        if (count_ > 0 && (y != first_ + count_ || count_ == TileSide))
            flush();
        if (count_ == 0)
            first_ = y;
        return data_.data() + std::size_t(count_++) * std::size_t(width_) * 3;
    }
    void flush()
    {
        if (count_ == 0)
            return;
        // The rectangle covers only the rows gathered so far, so a last band shorter than a tile
        // is written correctly.
        setData(plane_, RectT<int>(0, first_, int(width_), first_ + count_), data_.data(),
                unsigned(width_ * 3 * sizeof(float)), format_);
        count_ = 0;
    }

private:
    PixelPlane& plane_;
    qint64 width_;
    std::vector<float> data_;
    PixelFormat format_;
    int first_ = 0;
    int count_ = 0;
};

} // namespace

// The readers' histogram of converted samples. An RGBE sample is (m + 0.5) 2^(e - 136) for the
// mantissa byte m and exponent byte e (0 for e = 0), and every pair gives its own exact float,
// so a table over the pairs counts every distinct value.
class HdrFileStruct::Statistics
{
public:
    // Expects the four stored bytes and the floats RgbeToFloat made from them. The table index is
    // exponent * 256 + mantissa: exponent 129 with mantissa 128 counts in slot 33152. A zero
    // exponent means three zero samples, whatever the mantissas are, and adds nothing to the sum.
    void add(const unsigned char* rgbe, const float* rgb)
    {
        if (rgbe[3] == 0) {
            zeros_ += 3;
            return;
        }
        for (int c = 0; c < 3; ++c) {
            ++counts_[std::size_t(rgbe[3]) << 8 | rgbe[c]];
            sum_ += double(rgb[c]);
        }
    }

    // low, mid and high of the tone curve; false when fewer than two distinct values occurred.
    bool curve(float& low, float& mid, float& high) const
    {
        std::vector<std::pair<float, quint64>> values;
        if (zeros_)
            values.emplace_back(0.0f, zeros_);
        // The table walk below starts at 256 because pixels with exponent 0 were counted in zeros_
        // and never reach the first 256 slots.
        quint64 n = zeros_;
        // Ascending exponents, then mantissas, are ascending values.
        for (std::size_t i = 256; i < counts_.size(); ++i)
            if (counts_[i]) {
                // The value is rebuilt with the same conversion the pixels went through; only the
                // first component is used, so the other mantissas can be 0.
                const unsigned char rgbe[4] = {static_cast<unsigned char>(i & 0xFF), 0, 0,
                                               static_cast<unsigned char>(i >> 8)};
                float rgb[3];
                Hdr::RgbeToFloat(rgbe, rgb);
                values.emplace_back(rgb[0], counts_[i]);
                n += counts_[i];
            }
        if (values.size() < 2)
            return false;
        // A double sum: a float one stops growing long before the samples of a large picture.
        const double mean = sum_ / double(n);
        // Climbs from the darkest value until 1/128 of all samples is passed or the mean is
        // reached. With 1280 samples, low is the value at which the running count reaches 10, so a
        // few stray dark samples do not set the black point.
        low = values.front().first;
        quint64 total = 0;
        for (const auto& [value, count] : values) {
            low = value;
            if (double(value) >= mean)
                break;
            total += count;
            if (total * 128 >= n)
                break;
        }
        // The same walk from the bright end. Low and high can meet on one value, for instance with
        // a single zero among 1000 samples that are otherwise equal; the range is then 0, which
        // HdrCorrection treats apart.
        high = values.back().first;
        total = 0;
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            high = it->first;
            if (double(it->first) <= mean)
                break;
            total += it->second;
            if (total * 128 >= n)
                break;
        }
        // Mid is the mean of the samples between low and high only, so extreme highlights beyond
        // high do not pull it up.
        double weighted = 0;
        quint64 counted = 0;
        for (const auto& [value, count] : values)
            if (value >= low && value <= high) {
                weighted += double(value) * double(count);
                counted += count;
            }
        mid = float(counted ? weighted / double(counted) : mean);
        return true;
    }

private:
    // One slot for each pair of 256 exponent and 256 mantissa bytes.
    std::vector<quint64> counts_ = std::vector<quint64>(65536, 0);
    quint64 zeros_ = 0;
    double sum_ = 0;
};

namespace Hdr {

void RgbeToFloat(const unsigned char* rgbe, float* rgb)
{
    if (rgbe[3] == 0) {
        rgb[0] = rgb[1] = rgb[2] = 0.0f;
        return;
    }
    // 136 is the exponent bias of 128 plus 8 for the mantissa's bits. Mantissa 128 with exponent
    // 129 gives 128.5 / 128, about 1.0039; the added half puts the result in the middle of the
    // interval that the writer's truncation maps to one byte.
    const float f = std::ldexp(1.0f, int(rgbe[3]) - 136);
    for (int c = 0; c < 3; ++c)
        rgb[c] = (float(rgbe[c]) + 0.5f) * f;
}

void FloatToRgbe(const float* rgb, unsigned char* rgbe)
{
    // NaN is replaced before the maximum is taken, since comparisons with it would make the result
    // depend on the order of the components.
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::isnan(rgb[i]) ? 0.0 : double(rgb[i]);
    const double v = std::max({c[0], c[1], c[2]});
    // Catches black, all-negative and tiny pixels. The zero exponent byte makes RgbeToFloat return
    // exact zeros for them.
    if (v <= 1e-32) {
        rgbe[0] = rgbe[1] = rgbe[2] = rgbe[3] = 0;
        return;
    }
    double s;
    int e;
    // 2^127 and beyond need an exponent byte above 255: such values (and infinities) are
    // stored as the largest the format holds.
    if (v >= std::ldexp(1.0, 127)) {
        e = 127;
        s = std::ldexp(255.9999, -127);
    } else {
        // frexp splits v into m in [0.5, 1) times 2^e, so s is 255.9999 / 2^e and the largest
        // component lands in 127 to 255. For v = 1, m is 0.5 and e is 1: the mantissa byte becomes
        // 127 and the exponent byte 129, which read back as about 0.996.
        const double m = std::frexp(v, &e);
        s = m * 255.9999 / v;
    }
    // Negative components are stored as 0, and the minimum brings an infinite one down to 255
    // before the cast.
    for (int i = 0; i < 3; ++i)
        rgbe[i] = c[i] > 0 ? static_cast<unsigned char>(std::min(255.0, std::trunc(c[i] * s))) : 0;
    // The limits above keep e between -106 and 127, so the byte lies in 22 to 255 and never
    // collides with the 0 that marks black.
    rgbe[3] = static_cast<unsigned char>(e + 128);
}

} // namespace Hdr

HdrFileStruct::HdrFileStruct(QIODevice* device) : BaseReadWrite(device, OrderMM)
{
    // The header parser sets no resolution, so the screen's value stands for the picture.
    xResolution = yResolution = int(JpegFileStruct::ScreenResolution());
}

HdrFileStruct::~HdrFileStruct() = default;

QByteArray HdrFileStruct::ReadLine()
{
    QByteArray line;
    for (unsigned char c = GetChar(); c != '\n'; c = GetChar())
        line.append(char(c));
    return line;
}

void HdrFileStruct::ReadFileHeader(PContainerNode root)
{
    // Skips the signature line that CanLoadFile compared, wherever the device stood before.
    if (!Seek(11))
        throw FileFormatError::ReadError();
    PContainerNode ifd0 = root.GetSubContainer("IFD0");
    if (ifd0.IsEmpty()) {
        ifd0->name = "IFD0";
        root.AddNode(ifd0);
    }
    // The blank line that ends the loop is consumed too, which leaves the device on the resolution
    // line.
    for (QByteArray line = ReadLine(); !line.isEmpty(); line = ReadLine()) {
        const int equals = line.indexOf('=');
        if (equals < 0) {
            ifd0.AddNode(PDataNode("Comment", line));
            continue;
        }
        const QByteArray key = line.left(equals);
        QByteArray raw = line.mid(equals + 1);
        // A value ends at its first zero byte, so nothing behind it gets into the string.
        const int nul = raw.indexOf('\0');
        if (nul >= 0)
            raw.truncate(nul);
        const QString value = QString::fromLatin1(raw);
        if (key == "FORMAT") {
            ifd0.AddNode(PDataNode("FORMAT", value));
        } else if (key == "EXPOSURE") {
            bool ok = false;
            // An unreadable number counts as 0. The value is only recorded; the samples are not
            // scaled by it.
            exposure = value.toDouble(&ok);
            if (!ok)
                exposure = 0;
            ifd0.AddNode(PDataNode("Exposure", exposure));
        } else if (key == "PRIMARIES") {
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() < 8)
                continue;
            // All eight numbers are parsed before any is assigned, so a malformed line leaves the
            // earlier primaries and white point whole. The order is x and y for red, green, blue
            // and white.
            float v[8];
            bool all = true;
            for (int i = 0; i < 8 && all; ++i)
                v[i] = parts[i].toFloat(&all);
            if (!all)
                continue;
            primaries.red = {v[0], v[1], 1.0f};
            primaries.green = {v[2], v[3], 1.0f};
            primaries.blue = {v[4], v[5], 1.0f};
            whitePoint = {v[6], v[7], 1.0f};
            PDataNode node("Primaries", double(v[0]));
            for (int i = 1; i < 8; ++i)
                node.AddValue(double(v[i]));
            ifd0.AddNode(node);
        } else {
            ifd0.AddNode(PDataNode(key, value));
        }
    }
}

bool HdrFileStruct::ReadResolutionString()
{
    const QList<QByteArray> words = ReadLine().split(' ');
    if (words.size() < 4)
        return false;
    // The position in this table plus one is the orientation that finish passes to Rotate, so the
    // rows must not be reordered. "-Y 512 +X 768" gives 1 with height 512 and width 768; "+X 768
    // -Y 512" gives 5 with height 768 and width 512.
    static const char* const kPairs[8][2] = {{"-Y", "+X"}, {"-Y", "-X"}, {"+Y", "-X"}, {"+Y", "+X"},
                                             {"+X", "-Y"}, {"+X", "+Y"}, {"-X", "+Y"}, {"-X", "-Y"}};
    int code = 0;
    for (int i = 0; i < 8 && !code; ++i)
        if (words[0] == kPairs[i][0] && words[2] == kPairs[i][1])
            code = i + 1;
    if (!code)
        return false;
    // The first number counts the scan lines and the second their pixels, whichever axis runs
    // along them; the orientation turns the lines upright afterwards.
    bool ok = false;
    const int lines = words[1].toInt(&ok, 10);
    if (!ok || lines <= 0)
        return false;
    const int pixels = words[3].toInt(&ok, 10);
    if (!ok || pixels <= 0)
        return false;
    // Assigned only after both numbers were accepted, so a rejected line changes neither the size
    // nor the orientation.
    height = lines;
    width = pixels;
    orientation = static_cast<unsigned short>(code);
    return true;
}

void HdrFileStruct::SetProfile(SmartPtr<CMM::cProfile>& profile)
{
    const float values[8] = {primaries.red.x, primaries.red.y, primaries.green.x, primaries.green.y,
                             primaries.blue.x, primaries.blue.y, whitePoint.x, whitePoint.y};
    static constexpr double kDefaults[8] = {0.64, 0.33, 0.29, 0.60, 0.15, 0.06, 0.333, 0.333};
    bool defaults = true;
    for (int i = 0; i < 8; ++i) {
        // The difference is cut to whole thousandths and up to 2 is tolerated: 0.642 still passes
        // for 0.64, but a white x of 0.3127 is 20 away from 0.333. The negated test makes NaN
        // count as different.
        const double d = std::trunc((double(values[i]) - kDefaults[i]) * 1000.0);
        if (!(std::fabs(d) <= 2))
            defaults = false;
    }
    // The caller's profile is left as it was, possibly null.
    if (defaults)
        return;
    static constexpr float kSrgbCurve[7] = {2.4f, 0.9478673f, 0.0521327f, 0.0773994f, 0.04045f, 0.0f, 0.0f};
    CMM::cGammaTable curves[3];
    for (CMM::cGammaTable& curve : curves)
        curve.Build(1024, 4, kSrgbCurve);
    profile = CMM::cProfile::CreateRGB(&whitePoint, &primaries, curves);
}

void HdrFileStruct::SetCodec()
{
    // Size and width must be known and the device must stand at the first pixel byte. The exact
    // size is tested before the marker, so an uncompressed file whose first pixel happens to start
    // with 2, 2 is not taken for run-length data. For 768 x 512, exactly 1572864 remaining bytes
    // mean the flat layout.
    const qint64 left = Size() - Position();
    unsigned char marker[2] = {0, 0};
    quint64 at = quint64(Position());
    // Compared by division: four bytes for each of up to 2^62 pixels would overflow.
    if (left >= 0 && left % 4 == 0 && quint64(left) / 4 == quint64(width) * quint64(height)) {
        layout_ = Layout::Flat;
        BaseReadWrite::SetCodec(nullptr);
    } else if (ReadBuffer(marker, 2, at) == 2 && marker[0] == 2 && marker[1] == 2) {
        layout_ = Layout::Adaptive;
        BaseReadWrite::SetCodec(std::make_shared<Codecs::NewRleCodec>(this));
    } else {
        layout_ = Layout::Plain;
        BaseReadWrite::SetCodec(std::make_shared<Codecs::OldRleCodec>(this));
    }
}

void HdrFileStruct::checkDataSize() const
{
    CheckPlaneSize(width, height);
    // The fewest bytes a scan line can take: four header bytes and a run packet of two bytes
    // for every 127 pixels of each component, or four bytes a pixel.
    const quint64 perLine = layout_ == Layout::Adaptive ? 4 + 8 * ((quint64(width) + 126) / 127) : 4 * quint64(width);
    // In the adaptive layout, a line of 1000 pixels needs 8 packets per component, at least 4 + 8
    // * 8 = 68 bytes. Too short a file is refused here, before the readers create their planes.
    const qint64 left = Size() - Position();
    if (left < 0 || quint64(left) < perLine * quint64(height))
        throw FileFormatError::ReadError();
}

void HdrFileStruct::prepare()
{
    // Relies on the layout that SetCodec found, so SetCodec must have run.
    checkDataSize();
    line_.assign(std::size_t(width) * 4, 0);
}

void HdrFileStruct::readLine(unsigned char* rgbe)
{
    // A line counts only when complete; a partly decoded one ends the read with an error.
    const unsigned count = unsigned(width) * 4;
    if (ReadDecoded(rgbe, count) != int(count))
        throw FileFormatError::ReadError();
}

void HdrFileStruct::ReadImage(PixelPlane& plane, PixelPlane& thumbnailPlane, unsigned maxThumbnailSide,
                              ProgressData* progress)
{
    prepare();
    const unsigned W = unsigned(width), H = unsigned(height);
    // Finds the smallest step after which a further halving would put both sides below the limit,
    // or 8. With a limit of 512, 4000 x 3000 gets step 4, because 500 x 375 fits, and the reduced
    // plane is 1000 x 750.
    unsigned e = 8;
    for (unsigned d : {1u, 2u, 4u})
        if (W / (2 * d) < maxThumbnailSide && H / (2 * d) < maxThumbnailSide) {
            e = d;
            break;
        }
    const unsigned thumbW = (W + e - 1) / e, thumbH = (H + e - 1) / e;
    PixelPlane full = readerPlane(W, H);
    PixelPlane reduced = readerPlane(thumbW, thumbH);
    RowBand fullBand(full, W), reducedBand(reduced, thumbW);
    Statistics statistics;

    ProgressHelper helper(progress);
    helper.setEstimate(int(H));
    for (unsigned y = 0; y < H; ++y) {
        readLine(line_.data());
        float* out = fullBand.row(int(y));
        for (unsigned x = 0; x < W; ++x) {
            Hdr::RgbeToFloat(&line_[4 * x], out + 3 * x);
            statistics.add(&line_[4 * x], out + 3 * x);
        }
        // The reduced plane takes single pixels without averaging, copied from the row already
        // converted. The rounded-up width keeps x * e below W.
        if (y % e == 0) {
            float* small = reducedBand.row(int(y / e));
            for (unsigned x = 0; x < thumbW; ++x)
                std::copy_n(out + 3 * x * e, 3, small + 3 * x);
        }
        helper.NextStep();
    }
    // The bands refer to these local planes, so the remaining rows must be written before the swap
    // moves the contents out.
    fullBand.flush();
    reducedBand.flush();
    // The caller's planes change only now, so an error during decoding leaves them as they were.
    plane.swap(full);
    thumbnailPlane.swap(reduced);
    finish(plane, &thumbnailPlane, statistics);
}

void HdrFileStruct::ReadScaledImage(PixelPlane& plane, unsigned factor, ProgressData* progress)
{
    prepare();
    // A factor of 0 is read as 1, which keeps the divisions below valid.
    const unsigned f = std::max(factor, 1u);
    const unsigned W = unsigned(width), H = unsigned(height);
    const unsigned outW = (W + f - 1) / f, outH = (H + f - 1) / f;
    PixelPlane result = readerPlane(outW, outH);
    RowBand band(result, outW);
    Statistics statistics;

    ProgressHelper helper(progress);
    helper.setEstimate(int(outH));
    for (unsigned k = 0; k < outH; ++k) {
        readLine(line_.data());
        float* out = band.row(int(k));
        for (unsigned x = 0; x < outW; ++x) {
            Hdr::RgbeToFloat(&line_[4 * x * f], out + 3 * x);
            // Only the pixels kept are counted, so the curve of a reduced read can differ slightly
            // from that of the full picture.
            statistics.add(&line_[4 * x * f], out + 3 * x);
        }
        helper.NextStep();
        if (k + 1 < outH)
            for (unsigned skip = 1; skip < f; ++skip)
                readLine(line_.data());
    }
    band.flush();
    plane.swap(result);
    finish(plane, nullptr, statistics);
}

void HdrFileStruct::finish(PixelPlane& plane, PixelPlane* thumbnail, const Statistics& statistics)
{
    float low = 0, mid = 0, high = 0;
    // A picture with fewer than two distinct values gets no curve and keeps its samples as
    // decoded. The thumbnail takes the main plane's curve, so both look alike.
    if (statistics.curve(low, mid, high)) {
        Correction(plane, low, mid, high);
        if (thumbnail)
            Correction(*thumbnail, low, mid, high);
    }
    const float opaque = 1.0f;
    for (PixelPlane* p : {&plane, thumbnail}) {
        if (!p)
            continue;
        // Rotation can exchange width and height, so alpha is filled afterwards over the new size.
        // The bands supply only colour, which leaves this fill as the source of alpha.
        CameraSensor::Rotate(*p, orientation);
        p->channelWriteOnly(Alpha)->fillRect(RectT<int>(p->size()), &opaque);
    }
}

void HdrFileStruct::Correction(PixelPlane& plane, float low, float mid, float high)
{
    const float range = high - low;
    // Solves ((mid - low) / range) ^ power = 0.5, so that mid lands on middle grey. With low 0,
    // mid 1 and high 4 the power is ln 2 / ln 4 = 0.5, and (1 / 4) ^ 0.5 is 0.5. If mid equals low
    // the curve stays linear.
    const float power = mid - low > 0 ? logf(2.0f) / logf(range / (mid - low)) : 1.0f;
    const HdrCorrection<TypeF32> op(low, range, power);
    // Only colour channels pass through the curve; source and result are the same channel, so the
    // plane is changed in place.
    for (Channel id : plane.channelSet(FilterColor)) {
        DataProcessingResult result;
        result.channel = plane.channelReadWrite(id);
        result.region = RectT<int>(plane.size());
        DataProcessingArgument argument;
        argument.channel = result.channel;
        DataProcessing(op, result, argument, nullptr);
    }
}

void HdrFileStruct::WriteImage(const PixelPlane& plane, ProgressData* progress)
{
    const int W = plane.width(), H = plane.height();
    // The run-length lines count pixels in 15 bits; the format's writers keep both sides there.
    if (W <= 0 || H <= 0 || W > 0x7FFF || H > 0x7FFF)
        throw FileFormatError(FormatText("Image size is not supported!"));
    QByteArray header = QByteArrayLiteral("#?RADIANCE\nSOFTWARE=");
    header += NurvoSoftware;
    // The empty line closes the header for ReadFileHeader, and "-Y" before "+X" is orientation 1,
    // which matches rows written from the top down.
    header += "\nFORMAT=32-bit_rle_rgbe\n\n-Y " + QByteArray::number(H) + " +X " + QByteArray::number(W) + "\n";
    WriteBuffer(reinterpret_cast<const unsigned char*>(header.constData()), header.size());

    // Set only after the header went out as plain bytes through WriteBuffer; the scan lines below
    // go through the encoder.
    BaseReadWrite::SetCodec(std::make_shared<Codecs::NewRleCodec>(this));
    ProgressHelper helper(progress);
    helper.setEstimate(H);
    const PixelFormat format(kRGB, TypeF32);
    std::vector<float> band(std::size_t(W) * 3 * TileSide);
    std::vector<unsigned char> rgbe(std::size_t(W) * 4);
    for (int y0 = 0; y0 < H; y0 += TileSide) {
        // The last band is shorter when H is not a multiple of TileSide; the buffer is sized for a
        // full one.
        const int rows = std::min(TileSide, H - y0);
        getData(plane, RectT<int>(0, y0, W, y0 + rows), band.data(), unsigned(W * 3 * sizeof(float)), format);
        for (int r = 0; r < rows; ++r) {
            const float* in = band.data() + std::size_t(r) * std::size_t(W) * 3;
            for (int x = 0; x < W; ++x)
                Hdr::FloatToRgbe(in + 3 * x, &rgbe[std::size_t(4 * x)]);
            // The encoder reports a failing device only by its count.
            if (WriteEncoded(rgbe.data(), unsigned(rgbe.size())) <= 0)
                throw FileFormatError::WriteError();
            helper.NextStep();
        }
    }
}

} // namespace Nurvo::Document::FileFormat
