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

// One Samsung SRW file: the tag-directory reader over it and the development record of its
// sensor. One per format call: ReadMetaData first, then the codec, the rows, the matrices.
class SrwFileStruct : public TagsFileStruct, public CameraSensor
{
public:
    // The marker ReadMetaData puts in `compression` for data stored row by row through a table
    // of row offsets, two sensor rows interleaved in each pair of stored rows.
    static constexpr uint32_t RowTable = 0x8000;

    // Throws "Can not create SrwFileStruct!" for a null device or a file that is no TIFF.
    explicit SrwFileStruct(QIODevice* device);

    bool ReadMetaData(PContainerNode root) override;
    // The maker note: a bare directory in the file's byte order, its offsets counted from its
    // first byte. A damaged note ends quietly with the entries read so far.
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length,
                       std::set<unsigned int>* visited) override;
    void SetMakerNoteDescription(PDataNode node) override;

    // Throws "Unsupported compression: %1" for a coding without a codec.
    void SetCodec();
    // The mosaic of the active area, each sample in its colour's channel, with the histograms,
    // the estimated black levels and the automatic white: strip by strip, or (ReadImage2) the
    // row table's pairs of stored rows. Data that end early keep the rows read (NoteDataRead:
    // none throws "Damaged file!").
    void ReadImage(DataStorage::PixelPlane& out, DataStorage::ProgressData* progress);
    void ReadImage2(DataStorage::PixelPlane& out, DataStorage::ProgressData* progress);
    // The camera's two colour matrices, the default one for unknown models.
    void SetMatrix();
    void AddStdContainer(PContainerNode root);
    bool GetImageInfo(ImageInfoStruct& info);

    // The JPEG previews of "/TMP/IFD1/SubIFD2" (when large enough) and "/TMP/IFD0/SubIFD0".
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& out, unsigned side,
                       DataStorage::ProgressData* progress);
    QList<QSize> GetSizesOfImages(PContainerNode root);
    using TagsFileStruct::GetSizesOfImages;

    // Focal range and widest apertures of a lens type; empty for types the table lacks.
    static std::list<float> GetLensType(unsigned int type);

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

private:
    // The crop margins and the codec and white-level overrides of the model.
    void ApplyModelGeometry();
    // The row table of tags 40976 and 40977 at `table`.
    void ReadRowTable(quint64 table, const PContainerNode& raw);
    // One raw row into `row` (rawWidth samples); false when the data end.
    bool ReadRawRow(std::vector<unsigned short>& row);
    // The reads' common start: the plane, the colours, the histograms and the top margin.
    DataStorage::PixelPlane StartImage();
    // The black levels the file lacks and the automatic white, from the histograms.
    void FinishImage();
};

} // namespace Nurvo::Document::FileFormat
