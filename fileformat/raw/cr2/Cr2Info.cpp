/*
 * Writes the standard output container and answers the quick questions about a file: size and
 * depth, and which embedded images can serve as thumbnails. GetImageInfo reads the directories
 * into a container of its own and sets the same orientation, margin and depth fields as
 * ReadMetaData, so neither has to run before the other. The two thumbnail methods put the TIFF
 * part's image list through one shared test, so the sizes offered and the images loaded agree.
 */
#include "datastorage/plane/PixelPlane.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

// The ten models whose image information takes the plain border rules.
bool plainBorders(quint32 modelId)
{
    static const quint32 ids[] = {0x03940000, 0x03980000, 0x04070000, 0x04100000, 0x04180000,
                                  0x80000349, 0x80000405, 0x80000406, 0x80000408, 0x80000417};
    return std::find(std::begin(ids), std::end(ids), modelId) != std::end(ids);
}

bool usable(const TagsFileStruct::ImageData_t& image)
{
    // Either of the two low bits of kind is enough; IFD2 is ruled out by its path, whatever its
    // kind.
    return image.path != "/TMP/IFD2" && (image.kind & 3) != 0;
}

} // namespace

void Cr2FileStruct::AddStdContainer(PContainerNode parent)
{
    const PContainerNode std_ = ChildContainer(parent, "STD");
    std_.AddNode(PDataNode("XResolution", xResolution));
    std_.AddNode(PDataNode("YResolution", yResolution));
    std_.AddNode(PDataNode("ResolutionUnit", int(resolutionUnit)));
    std_.AddNode(PDataNode("Width", Width()));
    std_.AddNode(PDataNode("Height", Height()));
    // Pointers to the fields let one loop skip the empty strings; the artist field goes out under
    // the name Author.
    const std::pair<const char*, const QString*> texts[] = {
        {"Make", &make}, {"Model", &model}, {"Author", &artist}, {"Copyright", &copyright}};
    for (const auto& t : texts)
        if (!t.second->isEmpty())
            std_.AddNode(PDataNode(t.first, *t.second));
}

bool Cr2FileStruct::GetImageInfo(ImageInfoStruct& info)
{
    const PContainerNode root;
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    // Reset first, so that a file without the tag does not keep an orientation set earlier.
    CameraSensor::orientation = 1;
    const PDataNode o = root.FindContainer("/TMP/IFD0").GetDataNode("Orientation");
    if (!o.IsEmpty())
        CameraSensor::orientation = static_cast<uint16_t>(o.GetValue(0).toUInt());
    const PContainerNode note = root.FindContainer("/TMP/MakerNote");
    if (note.IsEmpty())
        return false;
    const PDataNode camera = note.GetSubContainer("CameraInfo").GetDataNode("CameraOrientation");
    if (!camera.IsEmpty()) {
        const quint32 v = camera.GetValue(0).toUInt();
        // The camera's own value overrides IFD0: 0 becomes 1, 1 becomes 6, 2 becomes 8. Larger
        // values leave the IFD0 orientation in place.
        if (v <= 2)
            CameraSensor::orientation = v == 0 ? 1 : v == 1 ? 6 : 8;
    }
    const PDataNode id = note.GetDataNode("ModelID");
    if (!id.IsEmpty())
        modelId = id.GetValue(0).toUInt();
    const PContainerNode sensor = note.GetSubContainer("SensorInfo");
    if (!sensor.IsEmpty()) {
        ReadSensorBorders(sensor, !plainBorders(modelId));
        height = rawHeight - topMargin - bottomMargin;
        width = rawWidth - leftMargin - rightMargin;
    }
    const PContainerNode ifd3 = root.FindContainer("/TMP/IFD3");
    if (ifd3.IsEmpty())
        return false;
    const PDataNode compression_ = ifd3.GetDataNode("Compression");
    const PDataNode strips = ifd3.GetDataNode("StripOffsets");
    // A missing Compression counts as 1, uncompressed in TIFF, so the header is not tried.
    // ReadHeader starts at the stream's position, hence the Seek before it.
    if ((compression_.IsEmpty() ? 1u : compression_.GetValue(0).toUInt()) == 6 && !strips.IsEmpty()) {
        Seek(strips.GetValue(0).toUInt());
        if (ReadHeader())
            CameraSensor::bitsPerSample = jpegPrecision;
    }
    // Orientations 5 to 8 swap the axes, so 5760 x 3840 at orientation 6 is reported as 3840 x
    // 5760.
    const bool turned = CameraSensor::orientation >= 5;
    info.width = int(turned ? height : width);
    info.height = int(turned ? width : height);
    info.bitsPerSample = int(CameraSensor::bitsPerSample);
    info.channels = 1;
    info.colorSpace = DataStorage::ColorSpaceRGB;
    return width != 0 && height != 0 && CameraSensor::bitsPerSample != 0;
}

QList<QSize> Cr2FileStruct::GetSizesOfImages(PContainerNode root)
{
    QList<QSize> sizes;
    for (const ImageData_t& image : GetImageDataList(root))
        if (usable(image))
            sizes.append(QSize(int(image.width), int(image.height)));
    return sizes;
}

bool Cr2FileStruct::LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                                  DataStorage::ProgressData* progress)
{
    for (const ImageData_t& image : GetImageDataList(root)) {
        if (!usable(image) || std::max(image.width, image.height) < size)
            continue;
        // The TIFF part gets the whole tree and the wanted size, not this image, and does its own
        // choosing.
        if (image.compression != 6 && !image.path.isEmpty())
            return TiffFileStruct::LoadThumbnail(root, plane, 3, size, progress);
        // The stream offset is where the embedded JPEG begins. The orientation passed on is the
        // one GetImageInfo or ReadMetaData left in the sensor state.
        if (image.compression == 6 && image.offset != 0) {
            JpegFileStruct jpeg(this, image.offset);
            jpeg.ReadHeader(true, false);
            jpeg.ReadScaledImage(plane, 1, false, CameraSensor::orientation, progress);
        }
        return true;
    }
    return true;
}

} // namespace Nurvo::Document::FileFormat
