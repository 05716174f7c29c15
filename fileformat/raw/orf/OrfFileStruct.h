#pragma once

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/tags/TagsFileStruct.h"

#include <QList>
#include <QSize>

#include <cstdint>
#include <set>
#include <vector>

class QIODevice;

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

struct ImageInfoStruct;

// The file structure of an Olympus ORF file on one open device, for one call: the TIFF
// directories and the Olympus maker note into the metadata tree, the sensor fields of the
// development record, and the sensor data row by row through the codec of the file.
class OrfFileStruct : public TagsFileStruct, public CameraSensor
{
public:
    // Throws "Can not create OrfFileStruct!" for a null device or a byte order other than
    // "II" and "MM".
    explicit OrfFileStruct(QIODevice* device);
    ~OrfFileStruct() override;

    // The child container of that name, made, named and added when the parent has none.
    static PContainerNode GetOrCreate(const PContainerNode& parent, const QByteArray& name);

    bool ReadMetaData(PContainerNode root) override;
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length,
                       std::set<unsigned int>* visited) override;
    void SetMakerNoteDescription(PDataNode node) override;

    // The sub-directory namings of the maker note.
    void SetEquipmentDescription(PDataNode node);
    void SetCameraSettingsDescription(PDataNode node);
    void SetRawDevelopmentDescription(PDataNode node);
    void SetRawDevelopment2Description(PDataNode node);
    void SetImageProcessingDescription(PDataNode node);
    void SetFocusInfoDescription(PDataNode node);
    void SetRawInfoDescription(PDataNode node);

    // The shortest and longest focal length and the largest aperture at both ends of a lens;
    // empty for a lens the table lacks.
    static QList<float> GetLensType(unsigned char make, unsigned char model, unsigned char sub);

    // The row codec of the file's sensor data.
    void SetCodec();
    // The mosaic cropped by the margins, each site's sample in its colour's channel of a
    // 16-bit red, green and blue plane: rows in order, or the two-field layout. Data that end
    // early keep the rows read (NoteDataRead: none throws "Damaged file!").
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Every 2 x 2 block folded into one RGB pixel of a half-size 16-bit RGBA plane (alpha
    // left alone), counting the histograms, then the levels and the automatic white; with a
    // `step` above 1 only every step-th block across and down (RawPreviews::CellStep).
    void ReadReducedImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, unsigned step = 1);
    void ReadReducedImage2(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, unsigned step = 1);

    void SetMatrix();
    void AddStdContainer(PContainerNode root);
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);
    bool GetImageInfo(ImageInfoStruct& info);
    QList<QSize> GetSizesOfImages(PContainerNode root);

    uint32_t width = 100;
    uint32_t height = 100;
    double xResolution = 0;
    double yResolution = 0;
    uint32_t resolutionUnit = 0;
    uint32_t rowsPerStrip = 0;
    uint32_t nextStrip = 0;
    uint32_t stripRow = 0;
    std::vector<uint32_t> stripOffsets;
    bool longMakerNote = false;
    bool packedStrip = false;
    bool roSignature = false;
    uint32_t photometric = 1;
    uint32_t fieldGap = 0;
    // The sample depth the maker note states (else bitsPerSample), which sets whiteLevel.
    uint32_t validDepth = 0;

private:
    void ReadExifValues(const PContainerNode& exif);
    void ReadMakerNoteValues(const PContainerNode& note);
    // One raw row into `row` (rawWidth samples) by the strip walk; false ends the pass.
    bool ReadRawRow(std::vector<unsigned short>& row);
    // The checks before a plane of the sensor data is made; throws "Damaged file!".
    void CheckSensorData() const;
    void ReadSubDirectory(PContainerNode makerNote, unsigned int offset, int base, const QByteArray& name,
                          void (OrfFileStruct::*describe)(PDataNode));
    void ReadFull(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, bool twoFields);
    void ReadReduced(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, bool twoFields,
                     unsigned step);
};

} // namespace Nurvo::Document::FileFormat
