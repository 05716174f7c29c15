#pragma once

// What the readers of TIFF-based RAW files (PEF, SRW) share: the tree's lookups, the stream's
// detours, the detection walk over the first directory, the load's progress shares and the
// "STD" container.
#include "fileformat/BaseReadWrite.h"
#include "fileformat/ContainerNode.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Nurvo::DataStorage {
class ProgressData;
}

namespace Nurvo::Document::FileFormat {
class TagsFileStruct;
}

namespace Nurvo::Document::FileFormat::RawTiff {

// The container `name` under `parent`, added when it is missing.
inline PContainerNode subContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

// The first value of an entry, invalid when the entry is absent.
inline QVariant firstValue(const PContainerNode& dir, const char* name)
{
    return dir.GetDataNode(QByteArray(name)).GetValue(0);
}

// A text entry: its bytes up to the terminator, trimmed of white space.
QString textOf(const QVariant& v);

// Puts the stream's position and byte order back however a detour ends.
class StreamState
{
public:
    explicit StreamState(BaseReadWrite& s) : s_(s), position_(s.Position()), order_(s.ByteOrder()) {}
    ~StreamState()
    {
        s_.SetByteOrder(order_);
        s_.Seek(quint64(position_));
    }
    StreamState(const StreamState&) = delete;
    StreamState& operator=(const StreamState&) = delete;

private:
    BaseReadWrite& s_;
    qint64 position_;
    unsigned short order_;
};

// Whether the TIFF stream's first directory has a `tag` entry whose value offset points to
// `prefix`, and points to an EXIF directory with a maker note. Throws the stream's errors for a
// file that ends too soon.
bool NamedWithMakerNote(TagsFileStruct& tags, unsigned tag, const QByteArray& prefix);

// The next step's share of a load, while the load is not cancelled.
void Share(DataStorage::ProgressData* progress, double share);

// The "STD" container of a reader's image: resolution, size and the names the file gives.
template <class Reader>
void AddStdContainer(const PContainerNode& root, const Reader& r)
{
    const PContainerNode std = subContainer(root, QByteArrayLiteral("STD"));
    std.AddNode(PDataNode("XResolution", r.xResolution));
    std.AddNode(PDataNode("YResolution", r.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", r.resolutionUnit));
    std.AddNode(PDataNode("Width", r.width));
    std.AddNode(PDataNode("Height", r.height));
    if (!r.make.isEmpty())
        std.AddNode(PDataNode("Make", r.make));
    if (!r.model.isEmpty())
        std.AddNode(PDataNode("Model", r.model));
    if (!r.artist.isEmpty())
        std.AddNode(PDataNode("Author", r.artist));
    if (!r.copyright.isEmpty())
        std.AddNode(PDataNode("Copyright", r.copyright));
}

// What every load leaves in the tree: the file hint "TMP/FileHints/FileFormat" = `format`,
// "STD" and the development record.
template <class Reader>
void AddLoadRecords(PContainerNode& root, Reader& r, const QString& format, bool rawDataKept)
{
    subContainer(subContainer(root, QByteArrayLiteral("TMP")), QByteArrayLiteral("FileHints"))
        .AddNode(PDataNode("FileFormat", format));
    r.AddStdContainer(root);
    r.SetRawMetaData(root, rawDataKept);
}

} // namespace Nurvo::Document::FileFormat::RawTiff
