#pragma once

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

// One Canon CR2 file: a little-endian TIFF whose fourth directory holds the sensor data as one
// lossless JPEG cut into vertical slices, and at the same time the camera sensor state that
// the development works on. Lives for one call of the format object.
class Cr2FileStruct : public TiffFileStruct, public CameraSensor
{
public:
    // Throws FileFormatError "Can not create Cr2FileStruct!" for a byte-order mark that is
    // neither "II" nor "MM" (and the TIFF part's error for a null device).
    explicit Cr2FileStruct(QIODevice* device);
    ~Cr2FileStruct() override;

    // The image area's size is the TIFF part's `width` and `height`.

    // The directories and the maker note into `root`, and from them the sensor state: camera
    // strings, exposure, model, sensor geometry and margins, white balance, lens, CFA phase,
    // slices and the raw image's depth. False without a maker note or a raw directory.
    bool ReadMetaData(PContainerNode root) override;
    // The maker-note directory at `offset` into "/TMP/MakerNote", with the camera settings,
    // shot and sensor information as sub-containers of named values. Never throws.
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int length,
                       std::set<unsigned int>* visited) override;
    void SetMakerNoteDescription(PDataNode node) override;
    // Shortest and longest focal length, then the largest aperture at each; empty when the
    // lens type is unknown.
    static std::list<float> GetLensType(unsigned int lensType);
    // The XYZ-to-camera matrices for 2850 K and 6500 K by model (one default matrix for both
    // when the model has none), each times the analog balance. Throws MatrixError when the
    // balance is not 3 wide.
    void SetMatrix();
    // The child container `name` of `parent`, named and attached the first time.
    static PContainerNode ChildContainer(const PContainerNode& parent, const QByteArray& name);

    // "STD": resolution, the size as delivered, and the camera strings that are not empty.
    void AddStdContainer(PContainerNode parent);
    // Size (as shown after the orientation) and depth from the directories alone, without the
    // metadata step; false without a maker note or raw directory, or for a size or depth of 0.
    bool GetImageInfo(ImageInfoStruct& info);
    // The embedded images usable as thumbnails (IFD2's small RGB image left out).
    QList<QSize> GetSizesOfImages(PContainerNode root);
    // The first such image whose longer side reaches `size` into `plane`; true and `plane`
    // untouched when there is none.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);

    // The raw image's JPEG markers from the stream's position up to the start of scan, which
    // it leaves the stream at. False when the data is no JPEG or a non-marker word comes first;
    // "Read error!" past the end, "Damaged file!" for a start of scan too short for its
    // component list.
    bool ReadHeader();
    // The Huffman codec of the raw image; "Damaged file!" when no lossless frame was found.
    void SetCodec();
    // The full-size and the reduced-size (sRAW, mRAW) decoders: `plane` becomes 16-bit RGBA of
    // the image area, the histograms, black levels and automatic neutral are filled. A short
    // decode keeps the rows decoded so far and clears dataComplete; one that decodes nothing,
    // and a geometry the data cannot have (before any plane is made), throw "Damaged file!".
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    void ReadImage15(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    quint32 jpegPrecision = 0;
    quint32 blackMaskLeft = 0;
    quint32 blackMaskTop = 0;
    quint32 blackMaskRight = 0;
    quint32 blackMaskBottom = 0;
    std::vector<unsigned char> huffmanTables;
    std::vector<quint32> sliceWidths;
    quint32 jpegWidth = 0;
    quint32 jpegComponents = 0;
    quint32 lumaExtra = 0;
    quint32 srawQuality = 0;

private:
    // The slices with their output widths, checked against the raw width and the image area.
    struct Slice
    {
        quint32 start;
        quint32 width;
        quint32 outStart;
        quint32 outWidth;
        quint32 skip; // samples left of the output in this slice
    };
    std::vector<Slice> CheckedSlices(bool reduced) const;
    // The sensor size and margins of the maker note's sensor record, by the model's rules or
    // (`byModel` false) by the plain rule of each border.
    void ReadSensorBorders(const PContainerNode& sensor, bool byModel);
    void ResetHistograms();
    // Black levels from the masked columns' sums when every colour has some, else from the
    // histograms' 1/256 points over `counted` samples, made neutral through Lab.
    void SetBlackLevels(const quint32* sums, const quint32* counts, quint64 counted);
};

} // namespace Nurvo::Document::FileFormat
