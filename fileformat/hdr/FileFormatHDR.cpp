/*
 * Bridges the format interface to HdrFileStruct. Reading methods check the signature with
 * CanLoadFile, let withHeader parse the text header and the resolution line, and then run their
 * own body on a structure that stands at the first pixel byte. That order is needed because size,
 * primaries and orientation come from the text, and the codec is picked from the bytes after it.
 * Saving takes another path and hands the record's plane straight to WriteImage.
 */
#include "fileformat/hdr/FileFormatHDR.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/hdr/HdrFileStruct.h"
#include "fileformat/options/FileSaveOptionsHDR.h"

#include <QIODevice>
#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The sub-container `name` of parent, added when absent.
PContainerNode containerOf(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        // The new node is named before it is attached, and the same handle goes back to the
        // caller, who adds values through it.
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

// Completes the tree that ReadFileHeader began on the same root, then converts all of it into
// meta; called before the header is read, it would lose the IFD0 entries and store no real size.
void writeMetaData(const HdrFileStruct& hdr, const PContainerNode& root, shared_ptr<MetaData>& meta)
{
    containerOf(containerOf(root, "TMP"), "FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("HDR")));
    const PContainerNode std = containerOf(root, "STD");
    std.AddNode(PDataNode("XResolution", hdr.xResolution));
    std.AddNode(PDataNode("YResolution", hdr.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", hdr.resolutionUnit));
    std.AddNode(PDataNode("Width", hdr.ImageWidth()));
    std.AddNode(PDataNode("Height", hdr.ImageHeight()));
    NodeContainerToMetaData(meta, root);
}

// The header and the resolution line of a file whose signature was accepted, then body on the
// structure; false when the line cannot be sized.
template <class Body>
bool withHeader(QIODevice* device, const PContainerNode& root, Body body)
{
    // The structure lives only for this call, so body must not keep references to it.
    // ReadFileHeader has to come first: it consumes the blank line that ends the header and leaves
    // the device on the resolution line.
    HdrFileStruct hdr(device);
    hdr.ReadFileHeader(root);
    if (!hdr.ReadResolutionString())
        return false;
    return body(hdr);
}

} // namespace

ColorSpace FileFormatHDR::TrueColorSpace(ColorSpace space) const
{
    // Lab passes through and any other space becomes RGB. TrueChannelSet makes the same choice, so
    // the two must change together.
    return space == ColorSpaceLab ? ColorSpaceLab : ColorSpaceRGB;
}

ChannelType FileFormatHDR::TrueChannelType(ChannelType) const
{
    // The requested type is ignored, as the reader builds 32-bit float planes and the writer
    // fetches its samples as such.
    return TypeF32;
}

ChannelSet FileFormatHDR::TrueChannelSet(const ChannelSet& set) const
{
    // The set includes alpha, as the reader's planes do, although WriteImage fetches only red,
    // green and blue.
    return ChannelSet::standardChannels(set.colorSpace() == ColorSpaceLab ? ColorSpaceLab : ColorSpaceRGB, true);
}

bool FileFormatHDR::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device already open for reading is used as it is; one opened here stays open for the
    // reading that follows.
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    // Reading seeks to fixed offsets and compares the remaining size with the picture's, which a
    // sequential device such as a socket cannot offer.
    if (device->isSequential()) {
        lastError = FormatText("File is sequential!");
        return false;
    }
    // The signature is peeked, not read, so the device stays at 0; ReadFileHeader later seeks past
    // these 11 bytes itself.
    device->seek(0);
    if (device->peek(11) != QByteArrayLiteral("#?RADIANCE\n")) {
        lastError = FormatText("Bad File Format");
        return false;
    }
    return true;
}

bool FileFormatHDR::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        const PContainerNode root;
        return withHeader(device, root, [&](HdrFileStruct& hdr) {
            hdr.SetProfile(profile);
            // Must directly follow the resolution line and precede any pixel reading, because the
            // layout is judged from the bytes left at the current position.
            hdr.SetCodec();
            // When a thumbnail is wanted, one decoding pass fills both planes, and both get the
            // same tone curve.
            if (thumbnail) {
                PixelPlane reduced;
                hdr.ReadImage(plane, reduced, TwoMaxThumbnailSize, progress);
                // The reduced plane is made without a profile. The one set here may still be the
                // caller's own, since SetProfile leaves it alone for default primaries.
                reduced.setProfile(profile);
                ThumbnailToQImage(*thumbnail, reduced, 256);
            } else {
                hdr.ReadScaledImage(plane, 1, progress);
            }
            if (meta)
                writeMetaData(hdr, root, meta);
            CheckMonotone(plane);
            return true;
        });
    });
}

bool FileFormatHDR::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        if (!CanLoadFile(device) || !meta)
            return false;
        // No codec is chosen and no pixel is decoded; the text lines supply all that is stored.
        const PContainerNode root;
        return withHeader(device, root, [&](HdrFileStruct& hdr) {
            writeMetaData(hdr, root, meta);
            return true;
        });
    });
}

bool FileFormatHDR::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        return withHeader(device, PContainerNode(), [&](HdrFileStruct& hdr) {
            info.width = hdr.ImageWidth();
            info.height = hdr.ImageHeight();
            // These figures describe the stored pixel, three mantissa bytes and an exponent byte,
            // not the float plane that LoadPlane returns.
            info.bitsPerSample = 8;
            info.channels = 4;
            info.colorSpace = ColorSpaceRGB;
            return true;
        });
    });
}

QList<QSize> FileFormatHDR::GetThumbnailSizes(QIODevice* device) const
{
    // The result of Guarded is dropped on purpose: a file that cannot be read simply leaves the
    // list empty.
    QList<QSize> sizes;
    Guarded("GetThumbnailSizes", false, [&] {
        if (!CanLoadFile(device))
            return false;
        return withHeader(device, PContainerNode(), [&](HdrFileStruct& hdr) {
            sizes << QSize(hdr.ImageWidth(), hdr.ImageHeight());
            return true;
        });
    });
    return sizes;
}

bool FileFormatHDR::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        if (!CanLoadFile(device))
            return false;
        return withHeader(device, PContainerNode(), [&](HdrFileStruct& hdr) {
            hdr.SetCodec();
            const unsigned W = unsigned(hdr.width), H = unsigned(hdr.height);
            // Picks the largest reduction that leaves at least one side no smaller than size. For
            // 1000 x 800 and size 256, 8 gives 125 x 100 and 4 gives 250 x 200, both too small,
            // while 2 gives 500 x 400 and is taken. If even 2 is too much, the factor stays 1.
            unsigned factor = 1;
            for (unsigned d : {8u, 4u, 2u})
                if (!(W / d < size && H / d < size)) {
                    factor = d;
                    break;
                }
            PixelPlane plane;
            hdr.ReadScaledImage(plane, factor, progress);
            ProfilePtr profile;
            hdr.SetProfile(profile);
            plane.setProfile(profile);
            // The limit keeps a size above the int range from turning negative in the cast.
            return ThumbnailToQImage(image, plane, int(std::min<unsigned int>(size, 0x7FFFFFFF)));
        });
    });
}

FileFormatBase::SaveOptionsPtr FileFormatHDR::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                      const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                      LostFeaturesFlags lost) const
{
    // Differs from CreateSaveOptions only in the last argument, false here and true there; neither
    // uses the size.
    return SaveOptionsPtr(new FileSaveOptionsHDR(this, space, type, caps, lost, false));
}

FileFormatBase::SaveOptionsPtr FileFormatHDR::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsHDR(this, space, type, caps, lost, true));
}

bool FileFormatHDR::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    return Guarded("Save", true, [&] {
        // A null record is a quiet false, while a record without a device raises an error with a
        // message.
        if (!record)
            return false;
        if (!record->device)
            throw FileFormatError(FormatText("Can not open file"));
        HdrFileStruct hdr(record->device);
        hdr.WriteImage(record->plane, progress);
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
