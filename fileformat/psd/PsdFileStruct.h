#pragma once

#include "datastorage/pixel/Channel.h"
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/meta/ContainerNode.h"
#include "fileformat/psd/PSDLayerStruct.h"

#include <QByteArray>

#include <memory>
#include <set>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {
class ActiveLayers;
class DocumentData;
class Layer;
class LayerGroup;
class MetaData;
template <class T>
class shared_ptr;
} // namespace Nurvo::Document

namespace Nurvo {
template <class T>
class SmartPtr;
}

namespace Nurvo::Document::FileFormat {

// One knot of a vector mask path: fractions of the image while a block is read, pixels after
// CreateShape.
struct BezierKnot
{
    Detail::PointT<double> preceding;
    Detail::PointT<double> anchor;
    Detail::PointT<double> leaving;
};

// One subpath of a vector mask block while it is read.
struct ShapeKnots
{
    std::vector<BezierKnot> knots;
    Shape_Elements::eCreateMode combineMode = Shape_Elements::Unite;
    bool closed = true;
};

// The compression word stored before every run of image data.
enum ePSDCompression : unsigned { PSDRaw = 0, PSDPackBits = 1, PSDZip = 2, PSDZipPrediction = 3 };

// Polled once per decoded row. The plain engine reports nothing and never cancels.
class BaseProgressEngine
{
public:
    virtual ~BaseProgressEngine() = default;
    virtual void Next() {}
    // Lets the layer channel reader tell a cancel from damage it may drop.
    virtual bool Canceled() const { return false; }
};

// Reports the share of the stream consumed, in whole percent, into a progress record.
class ProgressEngine : public BaseProgressEngine
{
public:
    ProgressEngine(BaseReadWrite* stream, DataStorage::ProgressData* progress, quint64 totalSize)
        : stream_(stream)
        , progress_(progress)
        , totalSize_(totalSize)
    {
    }
    // Throws "Canceled by user" before reporting when the record's cancel flag is set.
    void Next() override;
    bool Canceled() const override;

private:
    BaseReadWrite* stream_;
    DataStorage::ProgressData* progress_;
    quint64 totalSize_;
    unsigned lastPercent_ = 0;
};

// The big-endian byte stream of one PSD (version 1) or PSB (version 2) file during one read or
// write, with the header values, section ends, palette, resource values and layer records that
// the section readers and writers share. It lives for one operation of a format object and is
// never copied; the device is not owned and never closed.
//
// Every size read from the file is checked against the file's length before anything is
// allocated or decoded for it, so a hostile file fails with a FileFormatError, never with a
// large allocation.
class PsdFileStruct : public BaseReadWrite
{
public:
    // Throws "Can not create PsdFileStruct!" without a device; seeks the device to 0.
    PsdFileStruct(QIODevice* device, unsigned short version);
    ~PsdFileStruct() override;

    // The row codec of a compression word; false, with the plain codec, above 3.
    bool SetCodec(unsigned compression);
    // With a record: an engine reporting the share of the file read as 100 steps of the
    // record's current task; without: the plain engine. The record is the caller's, lent for
    // one read: the caller opens the read's isolation and ends it when the read ends (a
    // ProgressDataIsolation beside the call), and this structure may outlive the record.
    void StartProgress(DataStorage::ProgressData* progress);

    // Sections, in file order (PsdSections.cpp).
    void ReadFileHeader();
    void ReadColorModeData(unsigned long long pos);
    void ReadImageResources(unsigned long long pos, PContainerNode tree);
    // The section's framing; the layer records inside are skipped by their declared length.
    void ReadLayerAndMaskInfo(unsigned long long pos);
    bool LoadICCProfile(SmartPtr<CMM::cProfile>& profile) const;
    // The largest (lowest power of two up to 32) step for which the larger side is still at
    // least `target`; 1 when none is.
    unsigned ReductionFactor(unsigned target) const;
    // The merged-alpha rule: a transparency index, alpha identifier 0, or a negative layer count.
    bool MergedHasAlpha() const;
    // "STD" summary values (resolution, size, camera and author texts from "/TMP/IFD0").
    void AddStdContainer(PContainerNode root) const;

    // Image resources (PsdResources.cpp). Readers take the resource's padded data length and
    // leave the stream anywhere inside it; the section reader moves to the resource's end.
    void ReadLayerGroups(unsigned len);
    void ReadIPTC(PContainerNode node, unsigned len);
    void ReadGuideLines(PContainerNode node, unsigned len);
    void ReadThumbnailInfo(unsigned len);
    void ReadAlphaIdentifiers(unsigned len);
    void ReadEXIF(PContainerNode node, unsigned len);
    void ReadXMP(PContainerNode node, unsigned len);
    void ReadActiveLayers(unsigned len);
    // Writers emit one whole resource block and return its bytes (0 when they write nothing).
    unsigned WriteResolutionInfo();
    unsigned WriteIPTC(const shared_ptr<MetaData>& metadata);
    unsigned WriteGuideLines(const shared_ptr<MetaData>& metadata);
    unsigned WriteURL();
    unsigned WriteThumbnail();
    unsigned WriteProfile();
    unsigned WriteAlphaIdentifiers();
    unsigned WriteEXIF(const PContainerNode& node);
    unsigned WriteXMP(const shared_ptr<MetaData>& metadata);
    unsigned WriteActiveLayers();

    // Saving (PsdSave.cpp, PsdWriteLayers.cpp), front to back; lengths are filled in by seeking
    // back, so the device must be seekable. Every writer returns the bytes it wrote.
    void WriteFileHeader();
    quint64 WriteColorModeData();
    quint64 WriteImageResources(const shared_ptr<MetaData>& metadata, const PContainerNode& exif, bool layered);
    // The 160-pixel JPEG thumbnail of the merged image over white, into the thumbnail values.
    void MakeThumbnail(const DataStorage::PixelPlane& plane);
    quint64 WriteLayerAndMaskInfo();
    // The records and their channels: in the layer info for depth 8, else in one "Lr16" or
    // "Lr32" block of the additional layer information.
    quint64 WriteLayerInfo();
    quint64 WriteAdditionalLayerInfo();
    quint64 WriteLayerStruct();
    quint64 WriteLayerData(ePSDCompression compression);
    quint64 WriteLayerMaskData(const PSDLayerStruct& record);
    quint64 WriteLayerBlendingRanges(const PSDLayerStruct& record);
    quint64 WriteLayerName(const QString& name);
    quint64 WriteLayerTags(const PSDLayerStruct& record);
    // Record key of a blend mode; `section` gives the folder's key ("pass" for Pass Through).
    static quint32 BlendKeyOfMode(int mode, bool section);

    // Thumbnails (PsdThumbnail.cpp): a quiet pass over the image resources that takes only the
    // thumbnail, profile and transparency values; and the embedded JPEG, decoded into `plane`
    // when its longer side is at least `size`.
    void FindThumbnailResource(unsigned long long start);
    bool LoadThumbnail(DataStorage::PixelPlane& plane, unsigned size, DataStorage::ProgressData* progress);

    // Descriptors (PsdDescriptors.cpp). Reading stays before `descriptorEnd` (0: the file's
    // end), which the reader of the enclosing block sets: a length or count larger than the
    // bytes left there, or nesting deeper than kMaxDescriptorDepth, fails with "Damaged file!".
    // An item type the format does not handle ends the descriptor and every one enclosing it,
    // keeping what was read; its block is then skipped to its end by its reader.
    static constexpr unsigned kMaxDescriptorDepth = 32;
    void ReadDescriptor(PContainerNode parent);
    void ReadKey(const QByteArray& key, PContainerNode& parent);
    void ReadEnum(PContainerNode container);
    void ReadUnitFloat(PContainerNode container);
    void ReadList(PContainerNode container);
    // Engine data: damage inside the item is dropped with whatever was parsed of it.
    void ReadRawData(QByteArray key, PContainerNode parent);
    // A key, class id, enumeration type or value: 4 bytes after a u32 0, else u32 n bytes with
    // zero bytes dropped.
    QByteArray ReadIdentifier();
    // Writers take trees whose every node carries "Type", the item's type code.
    unsigned WriteDescriptor(const PContainerNode& container);
    unsigned WriteKeyName(const QByteArray& name);
    unsigned WriteClassId(const QByteArray& name);
    unsigned WriteKey(const PDataNode& node);
    unsigned WriteKey(const PContainerNode& container);
    unsigned WriteEnum(const PContainerNode& container);
    unsigned WriteUntF(const PContainerNode& container);
    unsigned WriteList(const PContainerNode& container);
    unsigned WriteRawData(const PContainerNode& container);
    quint64 descriptorEnd = 0;

    // Fill and stroke descriptors (PsdFills.cpp). The readers take a tagged block's body of
    // `length` bytes at the stream's position into the record's descriptor nodes, confined to
    // the block, and leave the stream at its end. The getters set the holder's fill from them.
    void ReadSolidColor(PSDLayerStruct& record, quint32 length);
    void ReadGradient(PSDLayerStruct& record, quint32 length);
    void ReadVectorStrokeContentData(PSDLayerStruct& record, quint32 length);
    void ReadVectorStrokeData(PSDLayerStruct& record, quint32 length);
    static DataStorage::ColorExchange GetColor(const PContainerNode& object);
    static void GetSolidColor(ShapesLayer::sDataHolder& holder, const PContainerNode& descriptor);
    static void GetGradient(ShapesLayer::sDataHolder& holder, const PContainerNode& descriptor);
    // Also sets the record's stroke and fill switches from the stroke descriptor.
    static void GetVectorStrokeData(ShapesLayer::sDataHolder& holder, PSDLayerStruct& record);
    // Writers give the bytes of a block body; the gradient and stroke come from the record's
    // shape data, which they need.
    unsigned WriteSolidColor(const DataStorage::ColorExchange& color);
    unsigned WriteGradient(const PSDLayerStruct& record);
    unsigned WriteVectorStrokeData(const PSDLayerStruct& record);
    // The "Clr " item of a colour; a space without a colour class gives an empty object.
    static PContainerNode PutColor(const DataStorage::ColorExchange& color);

    // Type-tool blocks (PsdTextLayers.cpp, PsdTextRead.cpp). The reader takes a "TySh" body of
    // `length` bytes into the record's text container and fails with "Damaged file!" when its
    // content runs past that length. The writer gives the bytes of the body (0 without text).
    void ReadLayerTextData(PSDLayerStruct& record, quint32 length);
    unsigned WriteLayerTextData(const PSDLayerStruct& record);
    // A record with type-tool data as a text layer; false for any other record and for text
    // the layer cannot show as laid out (vertical, warped, explicit leading, scaled glyphs,
    // several baseline shifts), which then arrives as its pixels.
    bool GetTextLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active, unsigned parent);

    // Vector masks (PsdVectorMasks.cpp). The reader takes a "vmsk" or "vsms" body of `length`
    // bytes into `holder`'s paths, in layer coordinates whose corner it sets as the record's
    // origin; paths of an earlier block keep their place in the image. The writers give the
    // bytes written; WriteVectorMask writes the record's shape data, WriteElements one path.
    void ReadVectorMask(ShapesLayer::sDataHolder& holder, PSDLayerStruct& record, quint32 length);
    Shapes::PathHolder CreateShape(ShapeKnots& knots) const;
    unsigned WriteVectorMask(const PSDLayerStruct& record);
    unsigned WriteElements(const Shape_Elements& path);

    // Layer records (PsdLayerRecords.cpp). ReadLayers reads the records and their channels of
    // the section ReadLayerAndMaskInfo framed, the layer info's and those of "Lr16" and "Lr32"
    // blocks, into `layers` (bottom first). Rectangles, counts and lengths that do not fit the
    // section fail with "Damaged file!"; a channel whose bytes cannot hold its rectangle stays
    // without data.
    void ReadLayers();
    quint32 ReadLayerStruct();
    quint64 ReadLayerData();
    quint64 ReadAdditionalLayerInfo(quint64 length);
    // The blend mode of a key (Normal for unknown keys).
    static int BlendModeOfKey(quint32 key);
    // Keys whose blocks have 8-byte lengths in PSB.
    static bool HasWideLength(quint32 key);
    // The fewest bytes after the compression word that can hold `rows` rows of `rowBytes`.
    quint64 LeastImageBytes(unsigned compression, quint64 rowBytes, quint64 rows) const;

    // Document layers from the records (PsdLayers.cpp), bottom first, each added at the front
    // of its parent. A folder record closes the group its divider opened ("Damaged file!"
    // without one); records ending inside open groups close them; groups nested deeper than
    // kMaxGroupDepth fail with "Damaged file!".
    static constexpr unsigned kMaxGroupDepth = 100;
    using RecordIterator = std::vector<PSDLayerStruct>::const_iterator;
    void GetLayers(DocumentData& document, RecordIterator& record, ActiveLayers& active, LayerGroup* group);
    void GetLayerGroup(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active, LayerGroup* group);
    bool GetAdjustmentLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                            unsigned parent);
    // A shape or fill record with paths as a shapes layer drawn from them; false for any other
    // record, and for paths reaching beyond twice the document's width or height, which then
    // arrive as their pixels.
    bool GetShapesLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active,
                        unsigned parent);
    void GetRasterLayer(DocumentData& document, const PSDLayerStruct& record, ActiveLayers& active, unsigned parent);
    void ReadMask(Layer& layer, const DocumentData& document, const ChannelStruct& channel,
                  const PSDLayerStruct& record);

    // Channel image data (PsdReadChannels.cpp, PsdWriteChannels.cpp).
    // One layer channel at the stream's position into `channel` (sized and typed by the
    // caller), its data ending at the stream position `end` (damaged data may run on, as far as
    // the file goes). Damage ends the channel quietly, its undecoded rows zero; a cancel is
    // thrown.
    unsigned ReadChannel(DataStorage::DataChannel& channel, DataStorage::Channel id, quint64 end = ~quint64(0));
    // The merged image, in full and with a point-sampled preview of ReductionFactor(target).
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview, unsigned target);
    // The merged image sampled every `factor` rows and columns (1: the whole image).
    void ReadScaledImage(DataStorage::PixelPlane& plane, unsigned factor);

    // Decoders over a converter tag (instantiated in PsdReadChannels.cpp only).
    template <class Tag>
    void Processing(DataStorage::DataChannel& channel);
    template <class Tag>
    void Processing(DataStorage::PixelPlane& plane, unsigned factor, bool alpha);
    template <class Tag>
    void Processing(DataStorage::PixelPlane& full, DataStorage::PixelPlane& reduced, unsigned factor, bool alpha);

    // Writers over a converter tag (instantiated in PsdWriteChannels.cpp only): the bytes of
    // one layer channel, compression word included; and the merged image section.
    template <class T, class Converter>
    quint64 WriteChannel(const DataStorage::DataChannel& channel, ePSDCompression compression);
    // One layer record channel by its sample type, the inks of a CMYK document inverted; a
    // channel without data is the compression word 0 alone. Sets and returns its length.
    quint64 WriteLayerChannel(ChannelStruct& channel, ePSDCompression compression);
    template <class T, class Converter>
    void WriteImage(const DataStorage::PixelPlane& plane, bool alpha, ePSDCompression compression,
                    DataStorage::ProgressData* progress);

    DataStorage::ColorSpace colorSpace = DataStorage::ColorSpaceNone;
    DataStorage::ChannelType channelType = 0;
    unsigned short version;
    unsigned short channelCount = 0;
    quint32 height = 0;
    quint32 width = 0;
    unsigned short depth = 0;
    unsigned short colorMode = 0;
    double resolutionX = 72.0;
    double resolutionY = 72.0;
    unsigned resolutionUnit = 2; // 2 per inch, 3 per centimetre
    quint64 colorModeDataEnd = 0;
    quint64 imageResourcesEnd = 0;
    quint64 layerAndMaskInfoEnd = 0; // 0: the layer and mask section was not read
    std::vector<unsigned char> paletteRed;
    std::vector<unsigned char> paletteGreen;
    std::vector<unsigned char> paletteBlue;
    std::vector<unsigned char> colorModeData;
    QByteArray iccProfileData;
    QByteArray thumbnailData;
    quint32 thumbnailFormat = 0;
    quint32 thumbnailWidth = 0;
    quint32 thumbnailHeight = 0;
    quint32 thumbnailRowBytes = 0;
    quint32 thumbnailTotalSize = 0;
    quint32 thumbnailCompressedSize = 0;
    unsigned short thumbnailBitsPerPixel = 0;
    unsigned short thumbnailPlanes = 0;
    short transparencyIndex = -1;
    short indexedColorCount = -1;
    std::set<quint32> alphaIdentifiers;
    std::vector<PSDLayerStruct> layers;
    short targetLayerIndex = 0;
    std::vector<unsigned short> layerGroupIds;
    std::set<quint32> selectedLayerIds;
    bool compositeHasAlpha = false;
    bool readTextLayers = false;
    bool readShapeLayers = false;
    std::unique_ptr<BaseProgressEngine> progressEngine;

    // Width of the long lengths and of the PackBits row counts.
    unsigned LengthWidth() const { return version == 2 ? 8 : 4; }
    unsigned RowCountWidth() const { return version == 2 ? 4 : 2; }
    // Largest side a file of this version may have.
    quint32 MaxSide() const { return version == 2 ? 300000u : 30000u; }

private:
    // The records and their padded channel data behind a length field that is filled in.
    quint64 writeRecordsBlock(ePSDCompression compression);
    // Shared start of the merged-image readers: seeks, installs the codec, skips the row
    // table, checks that the file can hold the data and makes the output planes.
    bool prepareMergedImage(DataStorage::PixelPlane& main, DataStorage::PixelPlane* reduced, unsigned factor,
                            bool mainIsReduced);
    void decodeMerged(DataStorage::PixelPlane& main, DataStorage::PixelPlane* reduced, unsigned factor,
                      bool mainIsReduced, bool alpha);
    // Lets a PackBits codec read the data before `end` (at most the file's end) in large pieces.
    void readPackBitsAhead(quint64 end);
    // Layer channels decoded on the worker threads: this thread reads their bytes in file order
    // while the others decode those read before; a channel that its bytes do not complete is
    // read again from the file, where damaged data may run on (PsdReadChannels.cpp).
    struct ChannelJob
    {
        SharedPtr<DataStorage::DataChannel>* data; // the record's channel, sized and typed
        DataStorage::Channel id;
        quint64 at;     // where its data starts in the file
        quint64 length; // its declared length
        bool complete = false;
    };
    // Longest channel data handed to the threads; longer data is decoded from the file.
    static constexpr quint64 kThreadedChannelBytes = 16 << 20;
    void decodeChannels(std::vector<ChannelJob>& jobs);
    void decodeChannelBytes(ChannelJob& job, const std::vector<unsigned char>& bytes) const;
    bool channelComplete_ = false; // the last ReadChannel decoded every row
    // The next resource block's header before `end`: false at a foreign signature or the end;
    // else the id, the position of the data and its length padded to even.
    bool nextResource(quint64 end, unsigned short& id, quint64& start, quint64& padded);
    // Moves to `end` of a resource that a reader may not have consumed in full.
    void seekTo(quint64 end);
    quint64 readLength(); // 4 or 8 bytes by version
    // Sets compositeHasAlpha when the layer count, in the layer information or in an "Lr16" or
    // "Lr32" block, is negative; reads nothing beyond `end`.
    void findNegativeLayerCount(quint64 end);

    // The bytes left before descriptorEnd, failing when fewer than `need` are.
    quint64 descriptorRoom(quint64 need);
    quint32 readDescriptorLong(); // a count, length or type code inside the room
    void readItems(const PContainerNode& container, quint32 count, bool list);

    void readRecord(PSDLayerStruct& layer);
    // `holder` (null when shape layers are not read) collects the record's vector mask paths.
    void readRecordItems(PSDLayerStruct& layer, quint64 end, ShapesLayer::sDataHolder* holder);
    // Fails with "Damaged file!" unless `need` bytes are left before recordsEnd_.
    void recordRoom(quint64 need);

    quint64 layerAndMaskInfoStart_ = 0;
    quint64 recordsEnd_ = 0;    // end of the layer info or "Lr16" block being read
    std::size_t firstRecord_ = 0; // the first record of the last ReadLayerStruct
    // What the three builders share: blend channels (with the mask), combiner, active state.
    // `mask` is the record's channel that becomes the layer mask, or null.
    void setCommon(Layer& layer, const DocumentData& document, const PSDLayerStruct& record,
                   const ChannelStruct* mask);
    void markActive(unsigned layerId, const PSDLayerStruct& record, ActiveLayers& active) const;
    // The record's blend-if ranges as the layer's combiner filter, unless they are the defaults.
    static void setBlendIf(Layer& layer, const PSDLayerStruct& record);
    unsigned groupDepth_ = 0;
    unsigned descriptorDepth_ = 0;
    bool descriptorStopped_ = false; // an unhandled item type was met
};

} // namespace Nurvo::Document::FileFormat
