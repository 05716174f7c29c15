// Reading the pixels of TIFF directories: the whole image with its preview, reduced images,
// the thumbnail chosen among the embedded images, and transparency masks.
#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffReading.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <QBuffer>
#include <QCoreApplication>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

FileFormatError formatError(const char* text)
{
    return FileFormatError(QCoreApplication::translate("FileFormat", text));
}

// Carries the channel type as a type rather than a value, so a generic lambda can read it back
// with decltype(type)::value and use it as a template argument.
template <ChannelType Type>
using PlaneType = std::integral_constant<ChannelType, Type>;

// Calls fn with a null pointer of the unpacker type and the plane's sample type for the bit
// depth; 16 bits and more tell floating point (SampleFormat 3) from integers.
template <class Fn>
void forBits(unsigned int bits, unsigned int sampleFormat, Fn&& fn)
{
    const bool real = sampleFormat == 3;
    // Depths up to 8 bits land in 8-bit planes and 9 to 15 in 16-bit planes; 24, 32 and 64 bits
    // become float planes whether the file holds integers or floating point. A depth without a
    // case, such as 0 or 20, throws before fn is called.
    switch (bits) {
    case 1: fn(static_cast<LoadArray1pixel*>(nullptr), PlaneType<TypeU8>()); break;
    case 2: fn(static_cast<LoadArray2pixel*>(nullptr), PlaneType<TypeU8>()); break;
    case 3: fn(static_cast<LoadArray3pixel*>(nullptr), PlaneType<TypeU8>()); break;
    case 4: fn(static_cast<LoadArray4pixel*>(nullptr), PlaneType<TypeU8>()); break;
    case 5: fn(static_cast<LoadArray5pixel*>(nullptr), PlaneType<TypeU8>()); break;
    case 6: fn(static_cast<LoadArray6pixel*>(nullptr), PlaneType<TypeU8>()); break;
    case 7: fn(static_cast<LoadArray7pixel*>(nullptr), PlaneType<TypeU8>()); break;
    case 8: fn(static_cast<LoadArray8*>(nullptr), PlaneType<TypeU8>()); break;
    case 9: fn(static_cast<LoadArray9pixel*>(nullptr), PlaneType<TypeU16>()); break;
    case 10: fn(static_cast<LoadArray10pixel*>(nullptr), PlaneType<TypeU16>()); break;
    case 11: fn(static_cast<LoadArray11pixel*>(nullptr), PlaneType<TypeU16>()); break;
    case 12: fn(static_cast<LoadArray12pixel*>(nullptr), PlaneType<TypeU16>()); break;
    case 13: fn(static_cast<LoadArray13pixel*>(nullptr), PlaneType<TypeU16>()); break;
    case 14: fn(static_cast<LoadArray14pixel*>(nullptr), PlaneType<TypeU16>()); break;
    case 15: fn(static_cast<LoadArray15pixel*>(nullptr), PlaneType<TypeU16>()); break;
    // Sixteen bits is the one depth where the sample format changes the plane type as well as the
    // unpacker: integers stay TypeU16, floating point needs TypeF32.
    case 16:
        if (real)
            fn(static_cast<LoadArrayFloat16*>(nullptr), PlaneType<TypeF32>());
        else
            fn(static_cast<LoadArray16*>(nullptr), PlaneType<TypeU16>());
        break;
    case 24:
        if (real)
            fn(static_cast<LoadArrayFloat24*>(nullptr), PlaneType<TypeF32>());
        else
            fn(static_cast<LoadArray24*>(nullptr), PlaneType<TypeF32>());
        break;
    case 32:
        if (real)
            fn(static_cast<LoadArrayFloat*>(nullptr), PlaneType<TypeF32>());
        else
            fn(static_cast<LoadArray32*>(nullptr), PlaneType<TypeF32>());
        break;
    case 64:
        if (real)
            fn(static_cast<LoadArrayDbl*>(nullptr), PlaneType<TypeF32>());
        else
            fn(static_cast<LoadArray64*>(nullptr), PlaneType<TypeF32>());
        break;
    default:
        throw formatError("Unsupported bit depth!");
    }
}

ColorSpace checkedColorSpace(const TiffFileStruct& file)
{
    const ColorSpace space = file.DirectoryColorSpace();
    if (space == ColorSpaceNone)
        throw formatError("Unsupported color space!");
    return space;
}

bool has(const PContainerNode& dir, const char* tag)
{
    return !dir.GetDataNode(tag).IsEmpty();
}

unsigned int value(const PContainerNode& dir, const char* tag)
{
    return dir.GetDataNode(tag).GetValue(0).toUInt();
}

// A JPEG stream of a directory: its bytes kept in the tree, else the stream at its offset.
struct EmbeddedJpeg
{
    // Reads the header at once, so Width() and Height() can be asked without decoding pixels.
    // Expects a directory already tested for the JPEG tags.
    EmbeddedJpeg(TiffFileStruct& file, const PContainerNode& dir)
    {
        const PDataNode copied = dir.GetDataNode("JPEGInterchangeFormatArray");
        if (!copied.IsEmpty()) {
            bytes = copied.GetValue(0).toByteArray();
            buffer.setBuffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            jpeg = std::make_unique<JpegFileStruct>(&buffer, true);
        } else {
            jpeg = std::make_unique<JpegFileStruct>(&file, value(dir, "JPEGInterchangeFormat"));
        }
        jpeg->ReadHeader(true, false);
    }

    // Declaration order matters: the buffer points at bytes and the decoder reads through the
    // buffer. Members are destroyed in reverse, so the decoder goes first and the bytes last.
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<JpegFileStruct> jpeg;
};

} // namespace

// The bit depth is known only at run time, so forBits picks the template: it passes a null pointer
// whose type names the unpacker, and the lambda strips the pointer to instantiate Processing. The
// pointer is never dereferenced here.
void TiffFileStruct::ReadImage(PixelPlane& image, PixelPlane& preview, unsigned int previewLimit,
                               ProgressData* progress)
{
    SetCodec();
    const ColorSpace space = checkedColorSpace(*this);
    forBits(bitsPerSample, sampleFormat, [&](auto* unpacker, auto type) {
        using U = std::remove_pointer_t<decltype(unpacker)>;
        Processing<U, decltype(type)::value>(space, image, preview, previewLimit, progress);
    });
    // Orientation is applied after decoding and to both planes, so that the preview keeps matching
    // the image.
    CameraSensor::Rotate(image, (unsigned short)orientation);
    CameraSensor::Rotate(preview, (unsigned short)orientation);
}

// Takes the same path as ReadImage with a single output plane. Works on the current directory, so
// LoadThumbnail and TiffLoadMask call SetDirectory first.
void TiffFileStruct::ReadScaledImage(PixelPlane& plane, unsigned int factor, ProgressData* progress)
{
    SetCodec();
    const ColorSpace space = checkedColorSpace(*this);
    forBits(bitsPerSample, sampleFormat, [&](auto* unpacker, auto type) {
        using U = std::remove_pointer_t<decltype(unpacker)>;
        Processing<U, decltype(type)::value>(space, plane, factor, progress);
    });
    CameraSensor::Rotate(plane, (unsigned short)orientation);
}

// Tries the candidates, listed largest first, from the back and returns with the first that is big
// enough and can be set up. With longer sides of 4000, 1024 and 160 and a size of 256, 160 is
// passed over and 1024 is taken; if SetDirectory refuses that one, 4000 comes next. False means
// the list was empty or no candidate was usable.
bool TiffFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned int kindMask, unsigned int size,
                                   ProgressData* progress)
{
    const std::list<QByteArray> candidates = GetListOfImages(root, kindMask);
    if (candidates.empty())
        return false;

    // Fallback orientation, 1 being upright. The tag of IFD0 replaces it, and a camera orientation
    // of 0, 1 or 2 replaces that in turn with 1, 6 or 8; a larger value leaves the earlier choice
    // standing.
    unsigned short turn = 1;
    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (has(ifd0, "Orientation"))
        turn = (unsigned short)value(ifd0, "Orientation");
    const PContainerNode cameraInfo = root.FindContainer("TMP/MakerNote").GetSubContainer("CameraInfo");
    if (has(cameraInfo, "CameraOrientation")) {
        static const unsigned short kCamera[3] = {1, 6, 8};
        const unsigned int v = value(cameraInfo, "CameraOrientation");
        if (v < 3)
            turn = kCamera[v];
    }

    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const PContainerNode dir = root.FindContainer(*it);
        const bool jpeg = has(dir, "JPEGInterchangeFormat") && has(dir, "JPEGInterchangeFormatLength");
        unsigned int w = 0, h = 0;
        // The directory's own tags are the cheap way to the size; without them a JPEG has to be
        // opened for its header, and a directory with neither is skipped.
        if (has(dir, "ImageWidth") && has(dir, "ImageLength")) {
            w = value(dir, "ImageWidth");
            h = value(dir, "ImageLength");
        } else if (jpeg) {
            const EmbeddedJpeg embedded(*this, dir);
            w = embedded.jpeg->Width();
            h = embedded.jpeg->Height();
        } else {
            continue;
        }
        // The front entry is exempt from the size test, so a request larger than every image, say
        // 5000 against 4000, can still be answered.
        if (std::max(w, h) < size && *it != candidates.front())
            continue;

        if (jpeg) {
            // An orientation tag in the JPEG's own directory beats the one worked out for the
            // whole file.
            const unsigned short own = has(dir, "Orientation") ? (unsigned short)value(dir, "Orientation") : turn;
            EmbeddedJpeg embedded(*this, dir);
            embedded.jpeg->ReadScaledImage(plane, 1, false, own, progress);
            return true;
        }
        if (!SetDirectory(dir, turn))
            continue;
        ReadScaledImage(plane, 1, progress);
        // A plane decoded from TIFF samples gets its profile here: the file's own, checked against
        // the plane's colour space, or else the standard one for that space.
        SmartPtr<CMM::cProfile> profile;
        if (LoadICCProfile(root, profile))
            FileFormatBase::VerificationProfile(profile, plane.channelSet(FilterAll).colorSpace());
        else
            profile = StandardProfile(plane.channelSet(FilterAll).colorSpace());
        plane.setProfile(profile);
        return true;
    }
    return false;
}

QList<QSize> TiffThumbnailSizes(QIODevice* device)
{
    TiffFileStruct file(device);
    const PContainerNode root;
    if (!file.ReadMetaData(root))
        return {};
    // The mask 3 takes in full-size and reduced images and leaves out the transparency masks,
    // which TiffLoadMask asks for with 4.
    return file.GetSizesOfImages(root, 3);
}

bool TiffLoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress)
{
    TiffFileStruct file(device);
    const PContainerNode root;
    if (!file.ReadMetaData(root))
        return false;
    PixelPlane plane;
    if (!file.LoadThumbnail(root, plane, 3, size, progress))
        return false;
    return ThumbnailToQImage(image, plane, int(size));
}

// Walks the mask directories until one fits, testing the tags before the costly decoding. The
// caller's channel must already have its size and type, as they decide which directory is
// accepted; on false its samples are unchanged.
bool TiffLoadMask(QIODevice* device, FileFormatBase::ChannelPtr& mask)
{
    TiffFileStruct file(device);
    const PContainerNode root;
    try {
        file.ReadMetaData(root);
    } catch (const FileFormatError&) {
        // A main image that cannot be loaded says nothing about the mask directories, which
        // the tree holds all the same.
    }
    if (!mask)
        return false;
    const Nurvo::Detail::SizeT<int> size = mask->size();
    for (const QByteArray& path : file.GetListOfImages(root, 4)) {
        const PContainerNode dir = root.FindContainer(path);
        const unsigned int photometric = has(dir, "PhotometricInterpretation") ? value(dir, "PhotometricInterpretation") : 0;
        unsigned int w = 0, h = 0;
        if (has(dir, "ImageWidth") && has(dir, "ImageLength")) {
            w = value(dir, "ImageWidth");
            h = value(dir, "ImageLength");
        }
        if (photometric != 4 || qint64(w) != size.width || qint64(h) != size.height)
            continue;
        if (!file.SetDirectory(dir, 1))
            continue;
        PixelPlane plane;
        file.ReadScaledImage(plane, 1, nullptr);
        DataChannel* gray = plane.channelReadWrite(Gray);
        // A mask of deeper samples would change the type of the caller's channel.
        if (!gray || gray->size() != size || gray->type() != mask->type())
            continue;
        // Swapping trades the contents, so the decoded samples need no second copy and the old
        // ones go away with the local plane.
        mask.exclusiveData()->swap(*gray);
        return true;
    }
    return false;
}

} // namespace Nurvo::Document::FileFormat
