#pragma once

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QList>
#include <QSize>

#include <list>
#include <vector>

class QIODevice;

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

struct ImageInfoStruct;

// One Pentax PEF file: the tag-directory reader over it and the development record of its
// sensor. One per format call: ReadMetaData first, then the codec, the rows, the matrices.
class PefFileStruct : public TagsFileStruct, public CameraSensor
{
public:
    // Throws "Can not create PefFileStruct!" for a null device or a file that is no TIFF.
    explicit PefFileStruct(QIODevice* device);

    bool ReadMetaData(PContainerNode root) override;
    // The maker note in its "AOC" (offsets from the file start) or "PENTAX" (offsets from the
    // note) form, in its own byte order; a damaged note ends quietly.
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length,
                       std::set<unsigned int>* visited) override;
    void SetMakerNoteDescription(PDataNode node) override;

    void SetCodec();
    // The mosaic of the active area, each sample in its colour's channel, with the histograms,
    // the estimated black levels (when the maker note gives none) and the automatic white.
    // "Damaged file!" before any plane is made for a raw size the file cannot hold, and (see
    // NoteDataRead) for data that hold no row.
    void ReadImage(DataStorage::PixelPlane& out, DataStorage::ProgressData* progress);
    // The camera's two colour matrices, the default one for unknown models.
    void SetMatrix();
    void AddStdContainer(PContainerNode root);
    bool GetImageInfo(ImageInfoStruct& info);

    // The JPEG previews of the second and third directories.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& out, unsigned side,
                       DataStorage::ProgressData* progress);
    QList<QSize> GetSizesOfImages(PContainerNode root);
    using TagsFileStruct::GetSizesOfImages;

    // Focal range and widest apertures of a lens number (first byte x 256 + second byte);
    // empty for numbers the table does not list.
    static std::list<float> GetLensType(unsigned int key);

    uint32_t width = 0;
    uint32_t height = 0;
    double xResolution = 72.0;
    double yResolution = 72.0;
    uint32_t resolutionUnit = 2;
    uint32_t compression = 0;
    uint32_t nextStrip = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t stripRow = 0;
    std::vector<uint32_t> stripOffsets;
    std::vector<unsigned char> huffmanCodeCounts;
    std::vector<unsigned char> huffmanSymbols;

private:
    void ReadHuffmanTable(const PDataNode& node, unsigned short byteOrder);
    // One raw row into `row` (rawWidth samples); false when the data end.
    bool ReadRawRow(std::vector<unsigned short>& row);
};

} // namespace Nurvo::Document::FileFormat
