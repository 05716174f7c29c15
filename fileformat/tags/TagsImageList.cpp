// The list of images embedded in a TIFF-structured file: main images, reduced copies, masks,
// JPEG thumbnails and the maker note's preview, best candidate first.
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <cstdlib>

namespace Nurvo::Document::FileFormat {

namespace {

// Tells a missing tag from one whose value is 0, which the number readout alone would not show.
bool has(const PContainerNode& dir, const char* tag)
{
    return !dir.GetDataNode(tag).IsEmpty();
}

quint32 first(const PContainerNode& dir, const char* tag)
{
    return dir.GetDataNode(tag).GetValue(0).toUInt();
}

// The size of the JPEG stream at `offset` of the stream; false when its header cannot be read.
bool jpegSize(BaseReadWrite* stream, quint32 offset, quint32& width, quint32& height)
{
    // The reader works on the same stream, starting at the given offset. A FileFormatError becomes
    // false, so a damaged embedded JPEG costs its own list entry and not the whole list.
    try {
        JpegFileStruct jpeg(stream, offset);
        jpeg.ReadHeader(true, false);
        width = jpeg.Width();
        height = jpeg.Height();
        return true;
    } catch (const FileFormatError&) {
        return false;
    }
}

// Kind for sorting: a record not yet classified, or a plain mask, counts as a main image.
quint32 sortKind(const TagsFileStruct::ImageData_t& r)
{
    // A mask of kind 4 gives 6 here, so its main-image bit is set for the comparison while the
    // record itself keeps 4.
    return (r.kind == 0 || r.kind == 4) ? (r.kind | 2) : r.kind;
}

bool greater(const TagsFileStruct::ImageData_t& x, const TagsFileStruct::ImageData_t& y)
{
    const quint32 kx = sortKind(x), ky = sortKind(y);
    // Page order counts between main images only; a reduced image's page never affects its place.
    if ((kx & 2) && (ky & 2) && x.page != y.page)
        return x.page < y.page;
    if (kx == ky)
        return x.width * x.height > y.width * y.height;
    return ((kx & 2) && (ky & 9)) || ((kx & 1) && (ky & 8));
}

} // namespace

std::list<TagsFileStruct::ImageData_t> TagsFileStruct::GetImageDataList(PContainerNode root)
{
    std::list<ImageData_t> list;
    auto record = [&](const PContainerNode& dir, const QByteArray& path, bool subDirectory) {
        ImageData_t r;
        r.path = path;
        r.offset = dir.GetAttribute("IFD").toUInt();
        if (has(dir, "PageNumber"))
            r.page = first(dir, "PageNumber");
        if (has(dir, "Compression"))
            r.compression = first(dir, "Compression");
        // The newer tag wins when both are there. In the older SubfileType, 2 means a reduced
        // image, which maps to kind 1; any other value maps to 2.
        if (has(dir, "NewSubfileType"))
            r.kind = quint32(std::abs(dir.GetDataNode("NewSubfileType").GetValue(0).toInt()));
        else if (has(dir, "SubfileType"))
            r.kind = first(dir, "SubfileType") == 2 ? 1 : 2;
        if (has(dir, "ImageWidth") && has(dir, "ImageLength")) {
            r.width = first(dir, "ImageWidth");
            r.height = first(dir, "ImageLength");
            // For JPEG data the offset moves from the directory to the first strip, where the
            // image stream starts.
            if (r.compression == 6 && has(dir, "StripOffsets"))
                r.offset = first(dir, "StripOffsets");
        } else if (has(dir, "JPEGInterchangeFormat") && has(dir, "JPEGInterchangeFormatLength")) {
            r.offset = first(dir, "JPEGInterchangeFormat");
            if (!jpegSize(this, r.offset, r.width, r.height))
                return;
            r.compression = 6;
        } else if (r.compression != 0 && r.offset != 0) {
            // Compressed data without dimensions stays listed with size 0 x 0.
            r.kind = 8;
            list.push_back(r);
            return;
        } else {
            return;
        }
        // An untyped SubIFD is settled as a main image at once. An untyped top-level directory
        // keeps 0 until the sorted list shows which size is the main one.
        if (subDirectory && r.kind == 0)
            r.kind = 2;
        list.push_back(r);
    };

    const PContainerNode tmp = root.GetSubContainer("TMP");
    for (const PContainerNode& dir : tmp->containers) {
        if (!dir->name.startsWith("IFD"))
            continue;
        const QByteArray path = "/TMP/" + dir->name;
        for (const PContainerNode& sub : dir->containers)
            if (sub->name.startsWith("SubIFD"))
                record(sub, path + "/" + sub->name, true);
        // Added after its SubIFDs; the list sort is stable, so on a tie the SubIFD stays ahead.
        record(dir, path, false);
    }

    const PContainerNode preview = root.FindContainer("TMP/MakerNote/PreviewImage");
    if (!preview.IsEmpty() && has(preview, "JPEGInterchangeFormat") && has(preview, "JPEGInterchangeFormatLength")) {
        ImageData_t r;
        r.path = "/TMP/MakerNote/PreviewImage";
        r.offset = preview.GetDataNode("JPEGInterchangeFormat").GetAttribute("Offset").toUInt();
        r.compression = 6;
        r.kind = 1;
        if (jpegSize(this, r.offset, r.width, r.height))
            list.push_back(r);
    }

    list.sort(greater);
    // Untyped records sort as main images, so the front one sets the reference size. With untyped
    // IFD0 of 6000 x 4000 and IFD1 of 160 x 120 on page 0, IFD0 comes first and becomes 2, and
    // IFD1 becomes 1.
    if (!list.empty()) {
        const quint32 w = list.front().width, h = list.front().height;
        for (ImageData_t& r : list)
            if (r.kind == 0)
                r.kind = (r.width == w && r.height == h) ? 2 : 1;
    }
    return list;
}

std::list<QByteArray> TagsFileStruct::GetListOfImages(PContainerNode root, unsigned int kindMask)
{
    std::list<QByteArray> paths;
    // The kind is tested bit by bit: a mask of 3 takes main and reduced images and leaves out kind
    // 8.
    for (const ImageData_t& r : GetImageDataList(root))
        if (r.kind & kindMask)
            paths.push_back(r.path);
    return paths;
}

QList<QSize> TagsFileStruct::GetSizesOfImages(PContainerNode root, unsigned int kindMask)
{
    QList<QSize> sizes;
    // Same filter and order as GetListOfImages, so for the same tree and mask the size at an index
    // belongs to the path at that index.
    for (const ImageData_t& r : GetImageDataList(root))
        if (r.kind & kindMask)
            sizes.append(QSize(int(r.width), int(r.height)));
    return sizes;
}

} // namespace Nurvo::Document::FileFormat
