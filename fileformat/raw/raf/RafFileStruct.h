#pragma once

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QList>
#include <QSize>

#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

struct ImageInfoStruct;

// The file structure of Fuji RAF files: a fixed big-endian header pointing at a JPEG preview, a
// directory of small sensor records and one or two raw blocks (TIFF-structured around the Fuji
// raw directory, or bare samples). It is also the stream the compressed-data codec reads through.
// One structure serves one call of the format object and reads its sensor data once.
class RafFileStruct : public TagsFileStruct, public CameraSensor
{
public:
    // Reads nothing; a null device throws "Can not create RafFileStruct!". The header and the
    // record directory are big-endian.
    explicit RafFileStruct(QIODevice* device, unsigned short byteOrder = OrderMM);
    ~RafFileStruct() override;

    // The block offsets of the header; false when the header is cut short. The position is
    // kept.
    bool ReadHeader();

    // The raw directories, the preview's EXIF data and the record directory, then the sensor
    // settings derived from them; false when the preview or its metadata cannot be read.
    bool ReadMetaData(PContainerNode root) override;
    // The record directory at `offset` into "/TMP/MakerNote"; never throws.
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int base,
                       std::set<unsigned int>* visited) override;
    void SetMakerNoteDescription(PDataNode node) override;
    void SetDescription(PDataNode node) override;
    // One record at the position into `node`; leaves the stream behind the record.
    void GetTag(PDataNode node, int);
    void AddStdContainer(PContainerNode root);

    // Installs the row codec the data need; for compressed data the blocks become the data
    // segments and stripes. Stripes wider together than a raw row are a damaged file.
    void SetCodec();
    // The sensor readers: each replaces the plane by a 16-bit RGB and alpha mosaic of width x
    // height, every site's sample in the channel of its colour, counts the histograms, estimates
    // missing black levels and the automatic neutral. A read that stops early leaves the rest
    // zero, notes it (NoteDataRead: nothing read throws "Damaged file!") and still leaves one
    // black level a colour.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadFujiImage6x6(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadFujiImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadFujiImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadFujiImageEXR(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // XYZ-to-camera matrices of the model (by modelId), the default for both illuminants when
    // the model is not known.
    void SetMatrix();

    // Runs ReadMetaData on a fresh tree; the displayed size, depth and colour space. False when
    // the metadata fail, or when the unscaled width or height is 0 (info is filled then).
    bool GetImageInfo(ImageInfoStruct& info);
    // The preview JPEG's image sizes and its EXIF thumbnail's.
    QList<QSize> GetSizesOfImages(PContainerNode root);
    // The EXIF thumbnail when its larger side reaches `size`, else the preview, decoded at the
    // largest DCT reduction that keeps a side at `size`.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // The size the developed image will have: the default scales applied, exchanged for the
    // swapped model and by the orientation.
    QSize DisplayedSize() const;

    // Sensor size and crop, the layout flags and the raw data's place.
    uint32_t width = 64;
    uint32_t height = 64;
    double xResolution = 72.0;
    double yResolution = 72.0;
    uint32_t resolutionUnit = 2;
    uint32_t segmentIndex = 0;
    uint32_t segmentRows = 0;
    uint32_t segmentRow = 0;
    std::vector<uint32_t> dataOffsets;
    std::vector<uint32_t> stripeWidths;
    uint32_t jpegOffset = 0;
    uint32_t jpegLength = 0;
    uint32_t directoryOffset = 0;
    uint32_t directoryOffset2 = 0;
    uint32_t cfaOffset = 0;
    uint32_t cfaLength = 0;
    uint32_t cfaOffset2 = 0;
    uint32_t cfaLength2 = 0;
    unsigned short rawByteOrder = OrderII;
    bool fujiLayout = false;
    bool superCcd = false;
    bool underTwoBytes = false;
    bool swappedRawSize = false;
    bool packed = true;
    bool compressed = false;

private:
    class Reading;

    // One raw row of n samples, entering the next data segment when the current one is done;
    // false when the seek or the read falls short.
    bool FetchRow(unsigned short* at, uint32_t n);
    // Makes the next FetchRow start data segment `index`, whatever is left of the current one.
    void StartSegment(uint32_t index);
    void ReadStriped(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, bool sixBySix);
    void CompleteReading(uint32_t red, uint32_t green, uint32_t blue);
    void EnsureBlackLevels();
    void ReadRawBlock(PContainerNode root, uint32_t offset);
    void ReadSensorRecords(PContainerNode root, uint32_t& patternWord);
    void ApplyModelCorrections(uint32_t& patternWord);
};

} // namespace Nurvo::Document::FileFormat
