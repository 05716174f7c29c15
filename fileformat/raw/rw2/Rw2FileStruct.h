#pragma once

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QList>
#include <QSize>

#include <vector>

class QIODevice;

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

struct ImageInfoStruct;

// One Panasonic RW2 file: a TIFF whose version word is 0x55 and whose first directory holds the
// maker's sensor tags. One per format call: ReadMetaData first, then the codec and one raw read
// (a second read resets the strip walk and installs a fresh codec first).
class Rw2FileStruct : public TagsFileStruct, public CameraSensor
{
public:
    // Throws "Can not create Rw2FileStruct!" for a null device or a byte order other than II
    // and MM.
    explicit Rw2FileStruct(QIODevice* device);

    bool ReadMetaData(PContainerNode root) override;
    void SetDescription(PDataNode node) override;

    void SetCodec();
    // The mosaic of the active area, each sample in its colour's channel, with the histograms,
    // the black levels when the file gives none, and the automatic white.
    void ReadImage(DataStorage::PixelPlane& out, DataStorage::ProgressData* progress);
    // One pixel a 2 x 2 filter cell: red and blue as read, green the mean of the two greens;
    // with a `step` above 1 only every step-th cell across and down. Data that end early keep
    // the rows read (NoteDataRead: none throws "Damaged file!").
    void ReadScaledImage(DataStorage::PixelPlane& out, DataStorage::ProgressData* progress, uint32_t step = 1);
    // The largest power-of-two step of ReadScaledImage whose preview keeps a side of `side`.
    uint32_t PreviewStep(unsigned side) const;
    // The camera's two colour matrices, the fallback one for models the table lacks.
    void SetMatrix();
    void AddStdContainer(PContainerNode root);
    bool GetImageInfo(ImageInfoStruct& info);

    // The embedded JPEG at the largest reduction that keeps `side`, else a raw preview of
    // filter cells reduced as far as keeps `side` (PreviewStep); false when neither can be
    // made. Never throws.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& out, unsigned side,
                       DataStorage::ProgressData* progress);
    // The embedded JPEG's size, else half the image size. Never throws.
    QList<QSize> GetSizesOfImages(PContainerNode root);
    using TagsFileStruct::GetSizesOfImages;

    uint32_t width = 64;
    uint32_t height = 64;
    double xResolution = 72.0;
    double yResolution = 72.0;
    uint32_t resolutionUnit = 2;
    // 10 x Compression + CompressionParam.
    uint32_t compressionKey = 34316;
    uint32_t nextStrip = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t stripRow = 0;
    std::vector<uint32_t> stripOffsets;

private:
    // Overwrites the margins the model's entry fixes.
    void ApplyModelMargins();
    // Refuses, before any row is read, a file whose active area is empty, whose raw rows are
    // longer than the whole file, or whose image is beyond the pixel limit.
    void CheckReadable() const;
    // One raw row into `row` (rawWidth samples); false when the data end or no strip is left.
    bool ReadRawRow(std::vector<unsigned short>& row);
};

} // namespace Nurvo::Document::FileFormat
