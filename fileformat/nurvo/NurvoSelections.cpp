/*
 * Stores a selection as a name, a run of fixed-size fields and a tag table that may point to its
 * raster channel, and rebuilds a selection from that record. The reader takes the table first,
 * then returns to the start and must read the fields in exactly the order they were written. The
 * raster is found through the table, so a selection without one is still complete.
 */
#include "datastorage/channel/DataChannel.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/Selection.h"
#include "fileformat/nurvo/BlockFileStruct.h"
#include "fileformat/nurvo/NurvoFileStruct.h"
#include "fileformat/nurvo/TilesDump.h"

#include <QImage>

namespace Nurvo::Document::FileFormat {

namespace {

// The raster is written under the first tag only; the second is looked for when reading, if the
// first is absent.
constexpr unsigned kTagRaster = 25;
constexpr int kTagRasterOld = 2;

} // namespace

quint64 NurvoFileStruct::WriteSelection(const shared_ptr<Selection>& selection)
{
    // The pointer must not be null; WriteSnapshot filters out null selections before it calls
    // this.
    const Selection& s = *selection.get();
    const Detail::RectT<int> bounds = s.OpacityBounds();
    // The bounds written are fresh, so the bits about the state of the bounds cache and of the
    // validation are left out: they differ between a selection and its copy read back (whose
    // bounds came from the file) and would keep a loaded history from saving to the same bytes.
    const int cacheBits =
        Selection::SelectionBoundsAbsent | Selection::SelectionBoundsStale | Selection::SelectionChanged;
    quint64 total = WriteText(s.Name());
    total += quint64(WriteLong(quint32(s.Flags() & ~cacheBits)));
    total += quint64(WriteLong(quint32(s.Offset().x)));
    total += quint64(WriteLong(quint32(s.Offset().y)));
    total += quint64(WriteLong(quint32(bounds.x0)));
    total += quint64(WriteLong(quint32(bounds.y0)));
    total += quint64(WriteLong(quint32(bounds.x1)));
    total += quint64(WriteLong(quint32(bounds.y1)));
    NurvoTagEntries entries;
    // A missing raster or one without tiles gets no table entry, and the reader then returns
    // before it sets a raster or thumbnail.
    if (s.Raster() && s.Raster()->tileCount() > 0) {
        const quint64 bytes = WriteDataChannel(*s.Raster());
        if (bytes) {
            entries.push_back({kTagRaster, bytes});
            total += bytes;
        }
    }
    return total + WriteTagsTable(entries);
}

void BlockFileStruct::ReadSelection(TilesDump& tiles, Selection& selection)
{
    const std::vector<NurvoTag> table = ReadTable();
    Seek(0);
    selection.SetName(ReadText());
    const quint32 flags = ReadLong();
    Detail::PointT<int> offset;
    offset.x = qint32(ReadLong());
    offset.y = qint32(ReadLong());
    Detail::RectT<int> bounds;
    bounds.x0 = qint32(ReadLong());
    bounds.y0 = qint32(ReadLong());
    bounds.x1 = qint32(ReadLong());
    bounds.y1 = qint32(ReadLong());
    // Of the stored flags only the lowest bit is applied.
    selection.SetLocked(flags & 1);
    selection.SetOffset(offset);
    selection.SetOpacityBounds(bounds, true);
    // Raster offsets count from the end of the fixed fields, so this position is taken after the
    // last of them.
    const quint64 dataStart = quint64(Position());
    const NurvoTag* entry = NurvoFindTag(table, int(kTagRaster));
    const bool old = !entry && (entry = NurvoFindTag(table, kTagRasterOld));
    if (!entry)
        return;
    BlockFileStruct window(this, dataStart + entry->offset, entry->size);
    SharedPtr<DataStorage::DataChannel> raster(new DataStorage::DataChannel);
    if (old)
        window.ReadDataChannelOld(tiles, *raster, nullptr);
    else
        window.ReadDataChannel(tiles, *raster, nullptr);
    selection.SetRaster(raster);
    QImage thumbnail;
    // The thumbnail is not stored; it is made from the raster at each load, and left alone if the
    // conversion fails.
    if (DataStorage::ThumbnailToQImage(thumbnail, raster.get(), QColor(Qt::white), 256))
        selection.UpdateThumbnail(thumbnail, QString());
}

} // namespace Nurvo::Document::FileFormat
