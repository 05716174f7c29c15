#pragma once

#include "base/SharedPtr.h"
#include "base/SmartPtr.h"
#include "fileformat/stream/BaseReadWrite.h"

#include <QtGlobal>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QFont;
class QImage;
class QString;
class QVariant;

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class ColorExchange;
class DataChannel;
class GradientData;
class PixelPlane;
class ProgressData;
class TileDescriptor;
struct GradientOverlayPolar;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {
class Adjustment;
class Adjustment_Curves;
class Adjustment_HueSaturation;
class Adjustment_Levels;
class LayerCombiner;
class LayerEffect;
class MetaData;
class MetaDataSection;
class Selection;
class Shape_Elements;
class Shapes;
template <class T>
class shared_ptr;
} // namespace Nurvo::Document

namespace Nurvo::Document::FileFormat {

struct NurvoLayerStruct;
struct NurvoSnapshotRecord;

// Tile codecs of the layered document, as stored in its tile runs.
enum eCodecType : int { CodecPlain = 0, CodecZip = 1, CodecZipPred = 2, CodecLossy = 3 };

// A new codec of `kind` bound to `stream`; null for a value outside 0 to 3.
std::shared_ptr<Codecs::BaseCodec> MakeNurvoCodec(int kind, BaseReadWrite* stream);
// The kind of an installed codec (a plain or missing codec is 0).
eCodecType NurvoCodecKind(const Codecs::BaseCodec* codec);

// CRC-32 of zlib, chained from `crc`.
quint32 NurvoCrc32(quint32 crc, const void* bytes, qint64 count);

// (tag, size) of the children of a container, in layout order.
using NurvoTagEntries = std::vector<std::pair<unsigned, quint64>>;

// The writer of one layered document (always "II"). Every block writer appends at the current
// position and returns the bytes it wrote; containers close with WriteTagsTable. The tile map and
// list make every distinct tile be written once: the list holds each tile it names until the
// writer goes, so tile identities stay valid for the whole save.
class NurvoFileStruct : public BaseReadWrite
{
public:
    explicit NurvoFileStruct(QIODevice* device);
    ~NurvoFileStruct() override;

    // Installs a new codec of that kind; values outside 0 to 3 leave the codec alone.
    void SetWriteCodec(int kind);

    // The table of tags for `entries`; returns entry bytes + 8.
    quint64 WriteTagsTable(const NurvoTagEntries& entries);
    // u32 byte count, then the units through a fresh zip+prediction codec; the installed codec
    // is kept.
    quint64 WriteTextBlock(const QString& text);
    // The units and a zero unit; the string itself must hold no zero unit.
    quint64 WriteText(const QString& text);
    // The bytes and a zero byte; the bytes themselves must hold no zero.
    quint64 WriteByteArray(const QByteArray& bytes);
    // Seeks to 0 and compares the 8 signature bytes.
    bool ReadSignature();
    // Writes the 8 signature bytes.
    quint64 WriteSignature();

    // Tile store: planes and channels list their tiles by number; WriteTiles writes the records.
    quint64 WritePixelPlane(const DataStorage::PixelPlane& plane);
    quint64 WriteDataChannel(const DataStorage::DataChannel& channel);
    quint64 WriteMonotoneDataChannel(const DataStorage::DataChannel& channel);
    quint64 WriteTile(const SmartPtr<DataStorage::TileDescriptor>& tile);
    // The tile runs of every listed tile at the position; one (30, size) entry per run goes to
    // `entries`. Returns 0 (the runs are the caller's children).
    quint64 WriteTiles(NurvoTagEntries& entries, DataStorage::ProgressData* progress);
    int TileCount() const { return int(tileList_.size()); }

    // Value records. A colour the record cannot carry back (Indexed, or a single value on
    // another channel than Alpha, Mask, Selection or Extra) is refused before a byte is written.
    quint64 WriteColor(const DataStorage::ColorExchange& color);
    // Blend mode and opacity, the 8 bytes the effect records embed.
    quint64 WriteLayerCombiner(const LayerCombiner& combiner);
    quint64 WriteFont(const QFont& font);
    quint64 WriteGradientData(const DataStorage::GradientData& gradient);
    quint64 WriteGradientOverlay(const DataStorage::GradientOverlayPolar& overlay);
    quint64 WriteShape(const SharedPtr<Shape_Elements>& shape);
    quint64 WriteShapes(const SharedPtr<Shapes>& shapes);

    // The parameters of an adjustment, laid out by its type id (0 bytes for Invert).
    quint64 WriteAdjustmentParams(const shared_ptr<Adjustment>& adjustment);
    quint64 WriteLevelsParams(const Adjustment_Levels& levels);
    quint64 WriteCurvesParams(const Adjustment_Curves& curves);
    quint64 WriteHueSaturationParams(const Adjustment_HueSaturation& hueSaturation);

    // The effects block: one record per effect under its kind's tag, then the table.
    quint64 WriteLayerEffects(const std::vector<shared_ptr<LayerEffect>>& effects);
    quint64 WriteEffectEmboss(const shared_ptr<LayerEffect>& effect);
    quint64 WriteEffectColorStroke(const shared_ptr<LayerEffect>& effect);

    // The metadata block: the root's sections but "TMP" and "STD", the EXIF family only with
    // `withExif`; 0 and nothing written when none qualifies. Values without a stored form are
    // left out; values whose stored form would not read back (a zero unit in a text, more than
    // 65535 list elements, a list of channels with a non-channel in it) fail the whole block
    // before a byte is written.
    quint64 WriteMetaData(const shared_ptr<MetaData>& meta, bool withExif);
    quint64 WriteMetaDataSection(const shared_ptr<MetaDataSection>& section);
    quint64 WriteMetaDataValue(const QByteArray& name, const QVariant& value);

    // A layer block: the kind's header, mask, effects, the kind's data, then (for a group) each
    // child in the record's order.
    quint64 WriteLayer(const NurvoLayerStruct& layer);
    quint64 WriteLayerHeader(const NurvoLayerStruct& layer);
    quint64 WriteArtisticLayerHeader(const NurvoLayerStruct& layer);
    quint64 WriteTextLayerHeader(const NurvoLayerStruct& layer);
    quint64 WriteAdjustLayerHeader(const NurvoLayerStruct& layer);
    quint64 WriteShapesLayerHeader(const NurvoLayerStruct& layer);

    // A selection block: header, the raster when it has tiles, the table.
    quint64 WriteSelection(const shared_ptr<Selection>& selection);

    // A snapshot block: header, metadata, profile (with `withProfile`), layer tree, selections.
    quint64 WriteSnapshot(const NurvoSnapshotRecord& snapshot, bool withExif, bool withProfile);
    // u32 byte count, then the serialised profile through a zip+prediction codec; 0 and nothing
    // written when the profile cannot be serialised.
    quint64 WriteProfile(const SmartPtr<CMM::cProfile>& profile);
    // The image as an 8-bit RGB plane under the installed codec.
    quint64 WriteThumbnail(const QImage& image);

    double horizontalResolution = 72.0;
    double verticalResolution = 72.0;

    static const char Signature[8];

private:
    std::map<const DataStorage::TileDescriptor*, int> tileMap_;
    std::vector<std::pair<SmartPtr<DataStorage::TileDescriptor>, eCodecType>> tileList_;
};

// Writes `value` as the unsigned variable-length integer of tile numbers.
int WriteVarUInt(BaseReadWrite& stream, quint64 value);

} // namespace Nurvo::Document::FileFormat
