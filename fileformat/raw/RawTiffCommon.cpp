/*
 * Carries a TIFF-based RAW load from directory entries to finished pixels, in steps that follow
 * one another. CameraSensor holds the state they share: the mosaic read fills its histograms, the
 * level step turns these into black levels and an automatic neutral, and the development steps
 * take its white balance, matrix and tone table. The plane is rewritten in place, so order
 * matters: Bayer development works on camera colours, output development then converts them and
 * applies the curve, and the closing step adds profile, preview and metadata.
 */
#include "fileformat/raw/RawTiffCommon_p.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/raw/OutputStages_p.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/SensorColor.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <mutex>

namespace Nurvo::Document::FileFormat::RawTiff {

using namespace DataStorage;

QString textOf(const QVariant& v)
{
    if (v.userType() == QMetaType::QByteArray) {
        QByteArray bytes = v.toByteArray();
        // Bytes after the first zero are dropped before trimming, so "K10 \0xx" becomes "K10".
        const int zero = bytes.indexOf('\0');
        return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)).trimmed();
    }
    return v.toString().trimmed();
}

// An absent entry leaves the sensor's field as it was, so a value set beforehand survives.
void ReadIdentity(const PContainerNode& ifd0, CameraSensor& sensor)
{
    QVariant v;
    if ((v = firstValue(ifd0, "Orientation")).isValid())
        sensor.orientation = uint16_t(v.toUInt());
    if ((v = firstValue(ifd0, "Make")).isValid())
        sensor.make = textOf(v);
    if ((v = firstValue(ifd0, "Model")).isValid()) {
        sensor.model = textOf(v);
        // The key comes from the trimmed text, so padding in the file does not change it, but a
        // change to textOf could.
        const QByteArray latin = sensor.model.toLatin1();
        sensor.modelId = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(latin.constData()), uInt(latin.size())));
    }
    if ((v = firstValue(ifd0, "Artist")).isValid())
        sensor.artist = textOf(v);
    if ((v = firstValue(ifd0, "Copyright")).isValid())
        sensor.copyright = textOf(v);
}

void SetMatrixRows(CameraSensor::Matrix& m, uint32_t rows, const double* values)
{
    m.Resize({3, int(rows)});
    // Nine values fill three rows at most: with rows = 4 the matrix is sized for four, and the
    // fourth is not written here.
    for (uint32_t r = 0; r < rows && r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m(int(r), c) = values[r * 3 + uint32_t(c)];
}

bool NamedWithMakerNote(TagsFileStruct& tags, unsigned tag, const QByteArray& prefix)
{
    const unsigned short order = tags.ReadFormat();
    if ((order != BaseReadWrite::OrderII && order != BaseReadWrite::OrderMM) || tags.ReadWord() != 42)
        return false;
    if (!tags.Seek(tags.ReadLong()))
        return false;
    bool named = false, makerNote = false;
    const unsigned count = tags.ReadWord();
    // Each branch must use up the 10 bytes after the id, either 6 for type and count plus a 4-byte
    // ReadLong, or 10 at once. The walk relies on reads through `at` leaving the stream's own
    // position alone.
    for (unsigned i = 0; i < count; ++i) {
        const unsigned id = tags.ReadWord();
        if (id == tag) {
            // The value field is taken as an offset whatever the entry's type and count.
            tags.Skip(6);
            quint64 at = tags.ReadLong();
            QByteArray text(prefix.size(), '\0');
            for (char& c : text)
                c = char(tags.GetChar(at));
            if (text == prefix)
                named = true;
        } else if (id == 34665) {
            tags.Skip(6);
            quint64 at = tags.ReadLong();
            const unsigned entries = tags.ReadWord(at);
            // ReadWord moves `at` past the 2-byte id and the step adds the other 10 bytes of a
            // 12-byte entry.
            for (unsigned e = 0; e < entries; ++e, at += 10)
                if (tags.ReadWord(at) == 37500) {
                    makerNote = true;
                    break;
                }
        } else {
            tags.Skip(10);
        }
    }
    return named && makerNote;
}

void Share(DataStorage::ProgressData* progress, double share)
{
    if (!progress || progress->isCanceled())
        return;
    // The mutex is recursive, so a thread that already holds it does not block itself here.
    const std::lock_guard<std::recursive_mutex> lock(progress->mutex());
    ProgressHelper(progress).setComplexity(share);
}

bool ReadStripRow(BaseReadWrite& stream, const std::vector<uint32_t>& offsets, uint32_t& nextStrip,
                  uint32_t& stripRow, uint32_t rowsPerStrip, std::vector<unsigned short>& row, uint32_t width)
{
    // stripRow equal to rowsPerStrip means the strip is used up. A caller therefore starts with
    // stripRow = rowsPerStrip and nextStrip = 0, and the first call seeks to offsets[0]. Stop at
    // the first false: stripRow is already 0 by then, so another call would not seek again.
    if (stripRow == rowsPerStrip) {
        stripRow = 0;
        if (nextStrip >= offsets.size() || !stream.Seek(offsets[nextStrip++]))
            return false;
        // TIFF strips are compressed independently, so decoder state from the last strip must not
        // reach this one.
        stream.GetCodec()->Reset();
    }
    ++stripRow;
    return stream.ReadDecoded(row.data(), width) == int(width);
}

void ReadBayerMosaic(CameraSensor& sensor, PixelPlane& plane, uint32_t width, uint32_t height, const RowReader& readRow,
                     ProgressData* progress)
{
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16);
    const SensorColor colour(sensor.cfaPattern);
    std::vector<std::vector<uint32_t>>& histograms = sensor.histograms;
    // One bin for each 16-bit value, so a sample can index its histogram directly; assign also
    // clears counts from an earlier read.
    histograms.assign(3, std::vector<uint32_t>(65536, 0));

    // Ended on every way out, a cancel included, so the caller's bar is left balanced.
    const ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(height));

    std::vector<unsigned short> raw(sensor.rawWidth);
    std::vector<unsigned short> rgb(std::size_t(width) * 3);
    uint32_t rows = 0;
    // Rows come in sequence from the reader, so the margin has to be read to get past it.
    for (uint32_t r = 0; r < sensor.topMargin; ++r)
        if (!readRow(raw)) {
            sensor.NoteDataRead(0, height);
            return;
        }
    for (uint32_t y = 0; y < height; ++y, ++rows) {
        if (!readRow(raw))
            break;
        // Each pixel sets one channel of three. Without the clearing, the other two would keep
        // samples of the row above, whose colours sit at other places.
        std::fill(rgb.begin(), rgb.end(), 0);
        for (uint32_t x = 0; x < width; ++x) {
            // The row holds rawWidth samples, so leftMargin + width must not exceed rawWidth.
            const unsigned short s = raw[sensor.leftMargin + x];
            // Colour indices above 2 are folded into channel 2, since the plane and the histograms
            // have just three.
            const unsigned c = std::min<unsigned>(colour(x, y, 0), 2);
            ++histograms[c][s];
            rgb[std::size_t(x) * 3 + c] = s;
        }
        // The stride is in bytes: three channels of 2 bytes make 6 for each pixel.
        setData(plane, {0, int(y), int(width), int(y) + 1}, rgb.data(), width * 6, format);
        helper.NextStep();
    }
    sensor.NoteDataRead(rows, height);
    FinishLevels(sensor, width * height);
}

void FinishLevels(CameraSensor& sensor, uint32_t pixels)
{
    // GetMinimum answers 0 for an expected count of 0 (images under four pixels).
    const auto& h = sensor.histograms;
    // A Bayer cell has one red, two green and one blue site, hence the quarter, half and quarter:
    // 12,000,000 pixels give expected counts of 3, 6 and 3 million. Levels that are already set
    // are kept.
    if (sensor.blackLevels.empty())
        sensor.blackLevels = {uint16_t(CameraSensor::GetMinimum(h[0], pixels / 4)),
                              uint16_t(CameraSensor::GetMinimum(h[1], pixels / 2)),
                              uint16_t(CameraSensor::GetMinimum(h[2], pixels / 4))};
    // Needs the black levels, so it comes after they are settled.
    sensor.autoNeutral = sensor.GetAutoWhiteBalance(h, sensor.blackLevels);
}

// Balancing first brings the channels to a comparable scale for the interpolation between them. It
// is undone with the same factors, because the later matrix conversion starts from unbalanced
// camera values. Each Share call applies to the step after it, so the two must stay paired.
void DevelopBayer(CameraSensor& sensor, PixelPlane& plane, ProgressData* progress)
{
    Share(progress, 0.02);
    CameraSensor::SetWhiteBalance(plane, sensor.whiteBalance, progress);
    Share(progress, 0.45);
    CameraSensor::DeMosaic(plane, sensor.cfaPattern, progress);
    Share(progress, 0.02);
    CameraSensor::UnsetWhiteBalance(plane, sensor.whiteBalance, progress);
    Share(progress, 0.02);
    sensor.FixGreen(plane, progress);
}

bool DevelopOutput(CameraSensor& sensor, PixelPlane& plane, bool keepLinear, shared_ptr<MetaData>& meta,
                   ProgressData* progress)
{
    const float opaque = 1.0f;
    fill(plane, {0, 0, plane.size().width, plane.size().height}, &opaque, PixelFormat(ChannelSet({Alpha}), TypeF32));
    CameraSensor::ConvertToProPhotoRGB(plane, sensor.cameraToPcs, nullptr);
    // The copy has to be taken between these two conversions: before, the plane is still in camera
    // colour, and afterwards the tone curve and encoding have replaced the linear values.
    const bool kept = keepLinear && KeepLinear(plane, meta);
    developProPhotoToSrgb16(plane, sensor.toneTable, progress, 0.01);
    return kept;
}

bool KeepLinear(const PixelPlane& plane, shared_ptr<MetaData>& meta)
{
    if (!meta)
        return false;
    // Both lookups can yield null, and either one ends the attempt before anything is stored.
    MetaData* data = meta.ExclusiveData();
    MetaDataSection* raw = data ? data->rwGetSection("/TMP/FILTER_Raw").ExclusiveData() : nullptr;
    if (!raw)
        return false;
    raw->SetValue("rawData", QVariant::fromValue(plane));
    return true;
}

void FinishLoad(PixelPlane& plane, FileFormatBase::ProfilePtr& profile, shared_ptr<MetaData>& meta,
                const PContainerNode& root, QImage* thumbnail, const std::function<bool(PixelPlane&)>& preview)
{
    // A profile that the caller already holds, such as one from the file, is left in place.
    if (!profile)
        profile = StandardProfile(ColorSpaceRGB);
    if (thumbnail) {
        PixelPlane small;
        // An empty std::function would throw when called, so a caller that passes a thumbnail must
        // pass a preview as well.
        if (preview(small))
            ThumbnailToQImage(*thumbnail, small, int(RawThumbnailSize));
    }
    if (meta)
        NodeContainerToMetaData(meta, root);
    CheckMonotone(plane);
}

bool FillImageInfo(ImageInfoStruct& info, const CameraSensor& sensor, uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return false;
    // Orientations 5 to 8 include a quarter turn, so a 6000 x 4000 sensor with orientation 6 is
    // reported as 4000 x 6000.
    const bool turned = sensor.orientation >= 5;
    info.width = int(turned ? height : width);
    info.height = int(turned ? width : height);
    info.bitsPerSample = int(sensor.bitsPerSample);
    info.channels = 1;
    info.colorSpace = ColorSpaceRGB;
    return true;
}

} // namespace Nurvo::Document::FileFormat::RawTiff
