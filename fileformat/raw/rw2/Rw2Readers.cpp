#include "fileformat/raw/rw2/Rw2FileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawPreviews.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/SensorColor.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The file offset of the embedded JPEG; 0 when the first directory has none.
quint64 jpegOffset(const PContainerNode& root)
{
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return 0;
    const PDataNode node = ifd0.GetDataNode(QByteArrayLiteral("JpgFromRaw"));
    return node.GetValue(0).isValid() ? node.GetAttribute("Offset").toULongLong() : 0;
}

} // namespace

void Rw2FileStruct::CheckReadable() const
{
    // A raw row needs at least a byte a sample in every coding, so a wider row than the file
    // holds cannot be read and its buffer is not made.
    if (width == 0 || height == 0 || qint64(rawWidth) > Size())
        throw FileFormatError(FormatText("Damaged file!"));
    CheckPlaneSize(width, height);
}

bool Rw2FileStruct::ReadRawRow(std::vector<unsigned short>& row)
{
    return RawTiff::ReadStripRow(*this, stripOffsets, nextStrip, stripRow, rowsPerStrip, row, rawWidth);
}

void Rw2FileStruct::ReadImage(PixelPlane& out, ProgressData* progress)
{
    CheckReadable();
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16, {int(width), int(height)}, {});
    RawTiff::ReadBayerMosaic(*this, plane, width, height, [this](std::vector<unsigned short>& row) { return ReadRawRow(row); },
                             progress);
    out.swap(plane);
}

void Rw2FileStruct::ReadScaledImage(PixelPlane& out, ProgressData* progress, uint32_t step)
{
    CheckReadable();
    const uint32_t cellsAcross = width / 2, cellsDown = height / 2;
    // A one-pixel-wide or -high image has no whole filter cell.
    if (cellsAcross == 0 || cellsDown == 0)
        throw FileFormatError(FormatText("Damaged file!"));
    step = std::max<uint32_t>(step, 1);
    const uint32_t w = (cellsAcross + step - 1) / step, h = (cellsDown + step - 1) / step;
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16, {int(w), int(h)}, {});
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16);
    const SensorColor colour(cfaPattern);
    histograms.assign(3, std::vector<uint32_t>(65536, 0));

    const ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(h));

    std::vector<unsigned short> a(rawWidth), b(rawWidth);
    std::vector<unsigned short> rgb(std::size_t(w) * 3);
    bool data = true;
    for (uint32_t r = 0; r < topMargin && data; ++r)
        data = ReadRawRow(a);
    uint32_t k = 0; // output rows made
    // Every step-th cell of every step-th cell row; the rows between are decoded and passed
    // over, the rows after the last one used are not read at all.
    for (uint32_t cell = 0; data && k < h; ++cell) {
        if (!ReadRawRow(a) || !ReadRawRow(b))
            break;
        if (cell % step != 0)
            continue;
        const bool g = colour(0, 2 * cell, 0) == 1;
        const unsigned o = std::min<unsigned>(colour(g ? 1 : 0, 2 * cell, 0), 2);
        const unsigned t = std::min<unsigned>(colour(g ? 0 : 1, 2 * cell + 1, 0), 2);
        for (uint32_t j = 0; j < w; ++j) {
            const std::size_t c = leftMargin + 2 * std::size_t(j) * step;
            const unsigned short green = g ? uint16_t((a[c] + b[c + 1]) / 2) : uint16_t((a[c + 1] + b[c]) / 2);
            const unsigned short first = g ? a[c + 1] : a[c];
            const unsigned short second = g ? b[c] : b[c + 1];
            ++histograms[1][green];
            ++histograms[o][first];
            ++histograms[t][second];
            rgb[std::size_t(j) * 3 + 1] = green;
            rgb[std::size_t(j) * 3 + o] = first;
            rgb[std::size_t(j) * 3 + t] = second;
        }
        setData(plane, {0, int(k), int(w), int(k) + 1}, rgb.data(), w * 6, format);
        helper.NextStep();
        ++k;
    }
    NoteDataRead(k, h);
    // The levels count the cells read: three samples a cell stand for four sites.
    RawTiff::FinishLevels(*this, 4 * w * h);
    out.swap(plane);
}

uint32_t Rw2FileStruct::PreviewStep(unsigned side) const
{
    return RawPreviews::CellStep(std::max(width, height) / 2, side);
}

bool Rw2FileStruct::LoadThumbnail(PContainerNode root, PixelPlane& out, unsigned side, ProgressData* progress)
{
    if (const quint64 at = jpegOffset(root)) {
        try {
            JpegFileStruct jpeg(this, unsigned(at));
            jpeg.ReadHeader(true, false);
            const unsigned w = jpeg.Width(), h = jpeg.Height();
            jpeg.ReadScaledImage(out, RawPreviews::Reduction(w, h, side), false, orientation, progress);
            return true;
        } catch (...) {
            // A broken JPEG gives way to the raw preview.
        }
    }
    try {
        nextStrip = 0;
        stripRow = rowsPerStrip;
        SetCodec();
        // Developed at the size asked for, not at half the frame: a file dialog asks for many.
        ReadScaledImage(out, progress, PreviewStep(side));
        BuildLinearizationTable();
        BuildToneCurve();
        Linearize(out, progress);
        SetMatrix();
        PreTransform();
        FixGreen(out, nullptr);
        Rotate(out, orientation);
        ConvertToProPhotoRGB(out, cameraToPcs, nullptr);
        SetToneCurve(out, toneTable, progress);
        ConvertFromProPhotoRGB(out, nullptr);
        SetGamma(out, ColorSpace_sRGB::Get().GammaFunction(), progress);
        return true;
    } catch (...) {
        return false;
    }
}

QList<QSize> Rw2FileStruct::GetSizesOfImages(PContainerNode root)
{
    QList<QSize> sizes;
    if (const quint64 at = jpegOffset(root)) {
        try {
            JpegFileStruct jpeg(this, unsigned(at));
            // A header without a frame tells no size.
            if (jpeg.ReadHeader(false, false) == 1 && jpeg.Width() > 0 && jpeg.Height() > 0)
                sizes.append(QSize(int(jpeg.Width()), int(jpeg.Height())));
        } catch (...) {
            // A JPEG whose header cannot be read is left out.
        }
    }
    if (sizes.isEmpty())
        sizes.append(QSize(int(width / 2), int(height / 2)));
    return sizes;
}

} // namespace Nurvo::Document::FileFormat
