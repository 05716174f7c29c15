// Previews: the sizes a preview can have, and the preview itself from an embedded reduced image
// or from the reduced raw read developed with fewer steps than the full image.
#include "fileformat/raw/dng/DngFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawPreviews.h"
#include "fileformat/raw/SensorColor.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

void applyAll(const std::list<Opcode>& list, PixelPlane& plane, uint32_t whiteLevel)
{
    for (const Opcode& op : list)
        op->Apply(plane, static_cast<unsigned short>(whiteLevel));
}

} // namespace

void DngFileStruct::FindReducedWhiteLevel(const PixelPlane& plane)
{
    // The reduced plane holds every colour of a block in each pixel: full-colour lookups
    // except for four-colour and 6 x 6 mosaics.
    if (samplesPerPixel == 3)
        FindWhiteLevel<3, SensorColor3, 3>(plane);
    else if (samplesPerPixel == 4)
        FindWhiteLevel<4, SensorColor3, 4>(plane);
    else if (fourColors)
        FindWhiteLevel<4, SensorColor, 4>(plane);
    else if (cfa6x6)
        FindWhiteLevel<3, SensorColor6x6, 3>(plane);
    else if (monochrome)
        FindWhiteLevel<1, SensorColor3, 1>(plane);
    else
        FindWhiteLevel<3, SensorColor3, 3>(plane);
}

QList<QSize> DngFileStruct::GetSizesOfImages(PContainerNode root)
{
    const bool turned = CameraSensor::orientation >= 5;
    const auto oriented = [turned](int w, int h) { return turned ? QSize(h, w) : QSize(w, h); };
    const auto [w, h] = ScaledSize();
    QList<QSize> sizes;
    sizes.append(oriented(int(w / (cfaLayout == 2 ? 4 : 2)), int(h / 2)));
    for (const ImageData_t& image : GetImageDataList(root))
        if (image.kind & 1)
            sizes.append(oriented(int(image.width), int(image.height)));
    return sizes;
}

bool DngFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned int size, ProgressData* progress)
{
    // The smallest embedded reduced image that is large enough.
    const std::list<ImageData_t> images = GetImageDataList(root);
    const bool embedded = std::any_of(images.rbegin(), images.rend(), [size](const ImageData_t& image) {
        return (image.kind & 1) && std::max(image.width, image.height) >= size;
    });
    if (embedded)
        return TiffFileStruct::LoadThumbnail(root, plane, 1, size, progress);

    SetCodec();
    // Developed at the size asked for, not at half the frame: a file dialog asks for many.
    const unsigned longer = std::max(width / (cfaLayout == 2 ? 4u : 2u), height / 2u);
    ReadReducedImage(plane, progress, RawPreviews::CellStep(longer, size));
    BuildLinearizationTable();
    BuildToneCurve();
    applyAll(opcodeList1, plane, whiteLevel);
    Linearize(plane, progress);
    applyAll(opcodeList2, plane, whiteLevel);
    FindReducedWhiteLevel(plane);
    PreTransform();
    applyAll(opcodeList3, plane, whiteLevel);
    // Each reduced pixel already has all its colours: no white balance, demosaicing, scaling
    // or 45-degree turn.
    if (mosaicType != 0)
        FixGreen(plane, nullptr);
    Rotate(plane, CameraSensor::orientation);
    Transform(plane);
    const float opaque = 1.0f;
    fill(plane, {0, 0, plane.size().width, plane.size().height}, &opaque, PixelFormat(ChannelSet({Alpha}), TypeF32));
    SetToneCurve(plane, toneTable, progress);
    ConvertFromProPhotoRGB(plane, nullptr);
    SetGamma(plane, ColorSpace_sRGB::Get().GammaFunction(), progress);
    return true;
}

} // namespace Nurvo::Document::FileFormat
