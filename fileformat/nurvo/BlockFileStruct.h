#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "base/SmartPtr.h"
#include "fileformat/stream/BaseReadWrite.h"

#include <QtGlobal>

#include <vector>

class QFont;
class QImage;

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class ChannelSet;
class ColorExchange;
class GradientData;
struct GradientOverlayPolar;
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {
struct ActiveLayers;
class Adjustment;
class DocumentData;
class Layer;
class Adjustment_Curves;
class Adjustment_Levels;
class LayerCombiner;
class LayerEffect;
class MetaData;
class MetaDataSection;
class Selection;
class Shape_Elements;
class Shapes;
struct snapshots_t;
template <class T>
class shared_ptr;
} // namespace Nurvo::Document

namespace Nurvo::Document::FileFormat {

struct ImageInfoStruct;
class PContainerNode;
class PNurvoLayerStruct;
class TilesDump;

// One entry of a table of tags: the child's tag (24 bits), its offset from the container's data
// start and its size.
struct NurvoTag
{
    int tag;
    quint64 offset;
    quint64 size;
};

// A bounded window on one block of a layered document, over a parent stream (the file or another
// window) that it does not own and that must outlive it. It shares the parent's device and, until
// a reader installs another, its codec. Scalar reads past the window's end throw "Read beyond of
// file!"; buffer and codec reads are bounded by the device only, so the readers check declared
// lengths against the window themselves.
class BlockFileStruct : public BaseReadWrite
{
public:
    // Clipped to the parent: a start past its end moves to its last byte. An empty window throws
    // "Invalid block size!".
    BlockFileStruct(BaseReadWrite* parent, quint64 start, quint64 size);
    ~BlockFileStruct() override;

    qint64 Size() const override { return qint64(size_); }
    qint64 Position() const override;
    // Refused at or past the window's end.
    bool Seek(quint64 position) override;

    using BaseReadWrite::GetChar;
    using BaseReadWrite::ReadDouble;
    using BaseReadWrite::ReadFloat;
    using BaseReadWrite::ReadLong;
    using BaseReadWrite::ReadLongLong;
    using BaseReadWrite::ReadWord;
    unsigned char GetChar() override;
    unsigned short ReadWord() override;
    quint32 ReadLong() override;
    quint64 ReadLongLong() override;
    float ReadFloat() override;
    double ReadDouble() override;

    // The table of tags that ends the window, checked against its CRC ("CRC error!").
    std::vector<NurvoTag> ReadTable();
    // Units up to the first zero unit, which is consumed and dropped.
    QString ReadText();
    // Bytes up to the first zero byte, which is consumed and dropped.
    QByteArray ReadByteArray();
    // A text block; an empty string when the decoder delivers a different count.
    QString ReadTextBlock();
    // The unsigned variable-length integer of tile numbers.
    quint64 ReadVarUInt();

    // Tile store. Each replaces the caller's plane or channel only when the whole block was read.
    void ReadPixelPlane(TilesDump& tiles, DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadDataChannel(TilesDump& tiles, DataStorage::DataChannel& channel, DataStorage::ProgressData* progress);
    // The older layout (tag 2): no marker; a block of 9 + element size bytes is uniform.
    void ReadDataChannelOld(TilesDump& tiles, DataStorage::DataChannel& channel, DataStorage::ProgressData* progress);
    // The tile record at `position` (ending at most at `end`) into tile `index` of the channel.
    void ReadTile(quint64 position, quint64 end, DataStorage::DataChannel& channel, int index);

    // Value records, each read from the position and leaving it right behind its fields.
    DataStorage::ColorExchange ReadColor();
    // An exclusive copy of `combiner` (a new one when null) with the stored mode and opacity;
    // the combiner is reference counted, so it must live on the heap.
    shared_ptr<LayerCombiner> ReadLayerCombiner(LayerCombiner* combiner);
    QFont ReadFont();
    DataStorage::GradientData ReadGradientData();
    DataStorage::GradientOverlayPolar ReadGradientOverlay();
    SharedPtr<Shape_Elements> ReadShape();
    // Sets the transform of `shapes` (made exclusive) and appends the paths read.
    void ReadShapes(SharedPtr<Shapes>& shapes);

    // Into the new adjustment the caller made from the layer's kind code.
    void ReadAdjustmentParams(shared_ptr<Adjustment>& adjustment);
    void ReadLevelsParams(Adjustment_Levels& levels);
    void ReadCurvesParams(Adjustment_Curves& curves);

    // The effects block filling the window: one new effect per known entry, appended in table
    // order (those read before a failure stay).
    void ReadLayerEffects(std::vector<shared_ptr<LayerEffect>>& effects);
    // One record from the start of the window, each a new effect.
    shared_ptr<LayerEffect> ReadEffectColorOverlay();
    shared_ptr<LayerEffect> ReadEffectColorStroke();
    shared_ptr<LayerEffect> ReadEffectDropShadow();
    shared_ptr<LayerEffect> ReadEffectInnerShadow();
    shared_ptr<LayerEffect> ReadEffectOuterGlow();
    shared_ptr<LayerEffect> ReadEffectInnerGlow();
    shared_ptr<LayerEffect> ReadEffectSatin();
    shared_ptr<LayerEffect> ReadEffectBevel();
    shared_ptr<LayerEffect> ReadEffectEmboss();
    shared_ptr<LayerEffect> ReadEffectScarf();

    // The metadata block filling the window, laid into the caller's metadata only when a value
    // was read (true then) and nothing failed.
    bool ReadMetaData(TilesDump& tiles, shared_ptr<MetaData>& meta);
    bool ReadMetaDataSection(TilesDump& tiles, PContainerNode parent);
    bool ReadMetaDataValue(TilesDump& tiles, PContainerNode container);

    // Layer blocks: each builds its layer complete and only then adds it under `parentId` (0: the
    // document's root group), appending its new id to `active` when it was stored active.
    void ReadLayerGroup(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parentId,
                        DataStorage::ProgressData* progress);
    void ReadRasterLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parentId,
                         DataStorage::ProgressData* progress);
    void ReadArtisticLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parentId,
                           DataStorage::ProgressData* progress);
    void ReadShapesLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parentId,
                         DataStorage::ProgressData* progress);
    void ReadTextLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parentId,
                       DataStorage::ProgressData* progress);
    void ReadAdjustLayer(TilesDump& tiles, DocumentData& document, ActiveLayers& active, unsigned parentId,
                         DataStorage::ProgressData* progress);
    PNurvoLayerStruct ReadLayerHeader();
    PNurvoLayerStruct ReadArtisticLayerHeader();
    PNurvoLayerStruct ReadTextLayerHeader();
    // A kind code without an adjustment leaves the record without one.
    PNurvoLayerStruct ReadAdjustLayerHeader();
    PNurvoLayerStruct ReadShapesLayerHeader();
    static void ApplyLayerHeader(Layer* layer, const PNurvoLayerStruct& header);

    // Fills a new, exclusive selection from its block; the stored bounds hold until a raster is
    // read, whose own bounds are measured when next asked for.
    void ReadSelection(TilesDump& tiles, Selection& selection);

    // Snapshot blocks. The full read appends a new document to the list only when the whole
    // block was read; the partial read fills the caller's profile and (when it holds one) its
    // metadata.
    void ReadSnapshot(TilesDump& tiles, snapshots_t& snapshots, DataStorage::ProgressData* progress);
    void ReadSnapshot(TilesDump& tiles, SmartPtr<CMM::cProfile>& profile, shared_ptr<MetaData>& meta);
    // False when the sample type is unusable.
    bool ReadSnapshotInfo(ImageInfoStruct& info);
    // True when a profile was loaded into the holder; a profile that does not decode or load
    // leaves it as it was or empty.
    bool ReadProfile(SmartPtr<CMM::cProfile>& profile);
    void ReadThumbnail(TilesDump& tiles, QImage* image, int size);
    void ReadThumbnailJpeg(QImage* image, int size);
    Detail::SizeT<int> GetThumbnailSize();
    // On the file-level window (its position 0 the current index).
    bool GetImageInfo(ImageInfoStruct& info);
    bool LoadThumbnail(QImage* image, int size);
    // On the file-level window opened after the current index: the flattened image's size, then
    // the thumbnail's, each when present.
    std::vector<Detail::SizeT<int>> GetSizesOfImages();

    quint64 Start() const { return start_; }
    int Depth() const { return depth_; }
    // Bytes from the position to the window's end.
    quint64 Remaining() const;
    // Throws "Read beyond of file!" unless `count` bytes remain.
    void RequireRemaining(quint64 count) const;

private:
    void readChannel(TilesDump& tiles, DataStorage::DataChannel& channel, DataStorage::ProgressData* progress,
                     bool oldLayout);
    void requireBytes(int width) const;

    BaseReadWrite* parent_;
    // Windows above this one; nested sections are refused beyond a depth no writer makes.
    int depth_ = 0;
    quint64 start_ = 0;
    quint64 size_ = 0;
};

// Merges the source tree into `destination`: sections by name (created when absent), values set
// over those of the same name; what the source lacks stays.
void CopyMeta(MetaDataSection& destination, const shared_ptr<MetaDataSection>& source);

// The first entry of `tag` in table order, or null.
const NurvoTag* NurvoFindTag(const std::vector<NurvoTag>& table, int tag);
// A channel set as stored (bit i for channel id i, ids 0 to 24) and back.
quint32 NurvoChannelMask(const DataStorage::ChannelSet& set);
DataStorage::ChannelSet NurvoChannelsOf(quint32 mask);
// The registry's default profile of a colour space (DataStorage::ColorSpace), or null.
SmartPtr<CMM::cProfile> NurvoDefaultProfile(int colorSpace);

// The stream's failures of the layered document, translated in the context "FileFormat".
FileFormatError NurvoReadBeyond();
FileFormatError NurvoDamaged();

} // namespace Nurvo::Document::FileFormat
