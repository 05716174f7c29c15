#pragma once

// What the readers of TIFF-based RAW files (PEF, SRW, RW2) share: the tree's lookups, the
// shot's identity, the stream's detours, the detection walk over the first directory, the strip
// walk and the Bayer row read with its levels, the load's progress shares, the mosaic steps,
// output stages and end of a developed load, the "STD" container and the image summary; and the
// entry-point steps that the RAW formats share (RawReaderFormat).
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/raw/CameraSensor.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/raw/RawReaderFormat.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

#include <utility>

class QImage;

namespace Nurvo::DataStorage {
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {
class TagsFileStruct;
struct ImageInfoStruct;
} // namespace Nurvo::Document::FileFormat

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

// The shot's identity from the first directory: orientation, make, model with its key (the
// CRC-32 of the trimmed model text), artist and copyright, each where the file has it.
void ReadIdentity(const PContainerNode& ifd0, CameraSensor& sensor);

// An XYZ-to-camera matrix of 3 columns and `rows` rows from nine values row by row.
void SetMatrixRows(CameraSensor::Matrix& m, uint32_t rows, const double* values);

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

// One raw row of `width` samples through the stream's codec, entering the next strip when the
// current one is used up; false when the data end. A strip the offsets do not list ends the
// data like a failed seek.
bool ReadStripRow(BaseReadWrite& stream, const std::vector<uint32_t>& offsets, uint32_t& nextStrip,
                  uint32_t& stripRow, uint32_t rowsPerStrip, std::vector<unsigned short>& row, uint32_t width);

// Reads one raw row of the sensor's rawWidth samples; false when the data end.
using RowReader = std::function<bool(std::vector<unsigned short>&)>;

// The Bayer mosaic of the active area into `plane` (width x height, red, green and blue at 16
// bits, made by the caller): the top margin skipped, then each row's samples from the left
// margin on, each in its colour's channel, counted in three histograms. Rows that cannot be read
// end the read, noted on the sensor (NoteDataRead): a read that found no row throws.
void ReadBayerMosaic(CameraSensor& sensor, DataStorage::PixelPlane& plane, uint32_t width, uint32_t height,
                     const RowReader& readRow, DataStorage::ProgressData* progress);
// Black levels estimated from the histograms for `pixels` image pixels, when the file gave
// none, and the automatic white.
void FinishLevels(CameraSensor& sensor, uint32_t pixels);

// The sensor read of a structure whose one reader serves every layout.
struct ReadImageStep
{
    template <class Struct>
    void operator()(Struct& s, DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress) const
    {
        s.ReadImage(plane, progress);
    }
};

// The sensor data read by `read(s, plane, progress)` and linearised, the matrices set: what the
// developed and the raw-data loads begin with. A developed load also builds the tone curve and
// gives the read and the linearisation their shares.
template <class Struct, class Read = ReadImageStep>
void ReadLinear(Struct& s, DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, bool developed,
                Read&& read = Read())
{
    s.SetCodec();
    if (developed)
        Share(progress, 0.44);
    read(s, plane, progress);
    s.BuildLinearizationTable();
    if (developed) {
        s.BuildToneCurve();
        Share(progress, 0.02);
    }
    s.Linearize(plane, progress);
    s.SetMatrix();
    s.PreTransform();
}

// The mosaic steps of a developed Bayer load, each with its share of the load: white balance,
// demosaicing, the balance undone and the green fix.
void DevelopBayer(CameraSensor& sensor, DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

// The output stages of a developed load, from the turned camera-colour plane: alpha 1, camera
// colour to ProPhoto RGB (a copy kept as "rawData" in "/TMP/FILTER_Raw" when `keepLinear` and
// `meta` holds an object), the tone curve, back to the output primaries and the sRGB encoding,
// each with its share of the load. True when the copy was kept.
bool DevelopOutput(CameraSensor& sensor, DataStorage::PixelPlane& plane, bool keepLinear, shared_ptr<MetaData>& meta,
                   DataStorage::ProgressData* progress);
// Keeps a copy of the linear ProPhoto plane as "rawData" in "/TMP/FILTER_Raw" of `meta`; false,
// keeping nothing, when `meta` holds no object or no such section can be had.
bool KeepLinear(const DataStorage::PixelPlane& plane, shared_ptr<MetaData>& meta);
// The end of a load once its tree is written: the registry's RGB profile for an empty holder,
// the 160-pixel preview from `preview` (a failed one leaves the image as it is), the metadata
// and the uniform tiles.
void FinishLoad(DataStorage::PixelPlane& plane, FileFormatBase::ProfilePtr& profile, shared_ptr<MetaData>& meta,
                const PContainerNode& root, QImage* thumbnail,
                const std::function<bool(DataStorage::PixelPlane&)>& preview);

// The image summary of a one-colour-per-site RGB sensor, the sides exchanged for orientations 5
// to 8; false for an empty active area.
bool FillImageInfo(ImageInfoStruct& info, const CameraSensor& sensor, uint32_t width, uint32_t height);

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

namespace Nurvo::Document::FileFormat {

template <class Struct, class Body>
bool RawReaderFormat::WithMetaData(const char* method, bool log, QIODevice* device, Body&& body, bool ready,
                                   bool explain) const
{
    return Guarded(method, log, [&] {
        if (!CanLoadFile(device) || !ready)
            return false;
        Struct s(device);
        PContainerNode root;
        if (!s.ReadMetaData(root)) {
            if (explain)
                throw FileFormatError(FormatText("Damaged file!"));
            return false;
        }
        return body(s, root);
    });
}

template <class Struct>
bool RawReaderFormat::StructImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        Struct s(device);
        return s.GetImageInfo(info);
    });
}

template <class Struct>
QList<QSize> RawReaderFormat::StructThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    WithMetaData<Struct>("GetThumbnailSizes", false, device, [&](Struct& s, PContainerNode& root) {
        sizes = s.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

template <class Struct>
bool RawReaderFormat::StructThumbnail(QIODevice* device, QImage& image, unsigned int size,
                                      DataStorage::ProgressData* progress) const
{
    return WithMetaData<Struct>("LoadThumbnail", false, device, [&](Struct& s, PContainerNode& root) {
        DataStorage::PixelPlane plane;
        return s.LoadThumbnail(root, plane, size, progress) &&
               DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

template <class Struct, class Read>
bool RawReaderFormat::StructRawData(QIODevice* device, DataStorage::PixelPlane& plane, shared_ptr<MetaData>& meta,
                                    DataStorage::ProgressData* progress, const QString& format, Read&& read) const
{
    return WithMetaData<Struct>("LoadRawData", true, device, [&](Struct& s, PContainerNode& root) {
        RawTiff::ReadLinear(s, plane, progress, false, read);
        RawTiff::AddLoadRecords(root, s, format, true);
        if (meta)
            NodeContainerToMetaData(meta, root);
        return true;
    }, true, true);
}

template <class Struct>
bool RawReaderFormat::StructMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta, const QString& format) const
{
    return WithMetaData<Struct>("LoadMetaInfo", false, device, [&](Struct& s, PContainerNode& root) {
        // The size as shown, where the load keeps the sensor's.
        if (s.orientation >= 5)
            std::swap(s.width, s.height);
        RawTiff::AddLoadRecords(root, s, format, false);
        NodeContainerToMetaData(meta, root);
        return true;
    }, bool(meta), true);
}

} // namespace Nurvo::Document::FileFormat
