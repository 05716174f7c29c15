#pragma once

#include "fileformat/raw/CameraSensor.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include "fileformat/raw/dng/DngOpcodes.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace Nurvo::DataStorage {
class ChannelSet;
class PixelPlane;
class ProgressData;
class raw_spline_solver;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document::FileFormat {

// The DNG reader's state for one call of a format entry point: the file's TIFF stream and the
// camera model that develops its raw image. The stream reads in the byte order of the file's
// header from construction on.
class DngFileStruct : public TiffFileStruct, public CameraSensor
{
public:
    // One entry of a hue/saturation map or look table.
    struct HSBModify
    {
        float hueShift = 0; // degrees
        float satScale = 0;
        float valScale = 0;
    };

    // Throws "Can not create DngFileStruct!" for a null device or a file that does not start
    // with "II" or "MM"; leaves the device at 0.
    explicit DngFileStruct(QIODevice* device);
    ~DngFileStruct() override;

    // Reads the tags into the state below and into the bases' layout and camera model; false
    // when the directories cannot be read, no strip or tile offsets or no colour were found, or
    // the crop leaves nothing. Throws "Unsupported compression: %1" for LZW, old-style JPEG
    // and old-style Deflate.
    bool ReadMetaData(PContainerNode root) override;
    // Size (scaled by DefaultScale, turned by the orientation) and depth; false when the tags
    // cannot be read or the active area is empty.
    bool GetImageInfo(ImageInfoStruct& info);
    // The size DefaultScale gives the active area, in single precision as the readers round it.
    std::pair<unsigned, unsigned> ScaledSize() const;
    // Whether DefaultScale is one a camera gives: it squares the pixels and roughly keeps their
    // count, each factor within 1/8 to 8 and their product within 1/4 to 4.
    bool PlausibleScale() const;

    // Replaces `plane` with the raw samples of the active area, each in the colour channel its
    // pattern names, less its black-level deltas (at least 0). Throws "Read error!" for a cut
    // tiled image (a cut strip image keeps the rows read and clears dataComplete), "Damaged
    // file!" for tiles or layouts the image cannot hold and for a Deflate tile holding more
    // than its tile, "Unsupported bit depth!" for floats other than 16, 24 or 32 bits and the
    // cancel text.
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

    // Replaces `plane` with the raw image at half its height and a half (Factor 2) or a quarter
    // (Factor 4) of its width, without demosaicing: each output pixel takes its colours from
    // one block of two stored rows, the samples less their black-level deltas (at least 0) and
    // each in the channel the Sensor lookup names, a later sample replacing an earlier one.
    // `channels` must hold Channels colour channels of Value's type. Throws "Damaged file!"
    // before reading anything for a layout that does not fit them, "Read error!" for a cut
    // tiled image (a cut strip image keeps the rows read) and the cancel text. With a `step`
    // above 1 the plane keeps only every step-th of those pixels across and down
    // (RawPreviews::CellStep); the rest are formed and passed over, never stored.
    template <class Sample, class Value, int Channels, class Sensor, int Factor>
    void ReadReducedImage(DataStorage::PixelPlane& plane, DataStorage::ChannelSet channels,
                          DataStorage::ProgressData* progress, unsigned step);
    // The reduced read the layout and sample type call for, into a plane of the file's colours
    // with alpha; floats other than 16, 24 or 32 bits throw "Unsupported bit depth!".
    void ReadReducedImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress, unsigned step = 1);
    // The white-level search with the lookup that suits the reduced plane.
    void FindReducedWhiteLevel(const DataStorage::PixelPlane& plane);

    // The preview sizes: the reduced read's (a quarter of the scaled width for the staggered
    // layout, else half, and half the height), then the embedded reduced images', each turned
    // by the orientation.
    QList<QSize> GetSizesOfImages(PContainerNode root);
    using TagsFileStruct::GetSizesOfImages;
    // The smallest embedded reduced image whose longer side reaches `size`, or else the reduced
    // read developed to 16-bit sRGB with alpha. Throws what the reads throw.
    bool LoadThumbnail(PContainerNode root, DataStorage::PixelPlane& plane, unsigned int size,
                       DataStorage::ProgressData* progress);
    using TiffFileStruct::LoadThumbnail;

    // Measures each colour's level in the linearised plane (the bin below which all but the
    // brightest 1/256 of its samples lie) and sets `autoNeutral` to the levels over the
    // largest; with `autoWhiteBalance` also `asShotNeutral`. The lookup follows the layout as
    // the full-size development reads it.
    void FindWhiteLevel(const DataStorage::PixelPlane& plane);
    // The search for C colour channels, lookup S and K samples counted per pixel; the
    // instances the developments use are made in DngWhiteLevel.cpp.
    template <int C, class S, int K>
    void FindWhiteLevel(const DataStorage::PixelPlane& plane);

    // One opcode list block parsed: MapPolynomial records, every other opcode skipped; a cut
    // block keeps what was read before the cut. Never throws.
    std::list<Opcode> CreateOpcodeList(QByteArray block);

    // The tone table: the exposure of BaselineExposure less the two-sample gain, then the
    // ProfileToneCurve's spline when its points are valid, else the tone function read.
    void BuildToneCurve();
    // The sensor record's white point, temperatures and tints, then the active hue/saturation
    // map: the two maps blended in inverse temperature at the as-shot white.
    void PreTransform();
    // Camera colour to linear ProPhoto RGB (a grey plane becomes float RGB with alpha instead),
    // then the hue/saturation map and the look table.
    void Transform(DataStorage::PixelPlane& plane);

    // Installs the row codec of the main image for `compression`, its tiling and depth; a
    // plain read of 16- and 32-bit samples keeps the stream's codec.
    void SetCodec();
    // Whether the lossless-JPEG codec reads category 16 as the DNG 1.0 and 1.1 writers wrote
    // it, with 16 further bits.
    bool LegacyJpeg() const;
    // "STD": resolution, the (caller-set) width and height, and the non-empty make, model,
    // author and copyright.
    void AddStdContainer(PContainerNode root);

    uint32_t dngVersion = 0;
    bool autoWhiteBalance = false;
    bool blackRepeatOneByOne = false;
    bool monochrome = false;
    uint32_t defaultBlackRender = 0;
    std::vector<int16_t> blackLevelDeltaH;
    std::vector<int16_t> blackLevelDeltaV;
    std::list<Opcode> opcodeList1;
    std::list<Opcode> opcodeList2;
    std::list<Opcode> opcodeList3;
    std::array<uint32_t, 3> hueSatMapDims = {0, 0, 1};
    std::array<uint32_t, 3> lookTableDims = {0, 0, 1};
    std::vector<HSBModify> hueSatMap;
    std::vector<HSBModify> hueSatMapData1;
    std::vector<HSBModify> hueSatMapData2;
    std::vector<HSBModify> lookTableData;
    // What the colour transform hands to the map stage with the active map and the look table.
    std::vector<float> hueSatMapTables1;
    std::vector<float> hueSatMapTables2;
    std::vector<float> lookTables1;
    std::vector<float> lookTables2;
    std::vector<std::pair<float, float>> profileToneCurve;
    // The development's DNG-only levels: the black rendering, ShadowScale and the gain of the
    // two-sample layout.
    double blackRenderAmount = 5.0;
    double shadowScale = 1.0;
    double exposureScale = 1.0;

private:
    // The ProfileToneCurve's spline while it serves as the tone function.
    std::unique_ptr<DataStorage::raw_spline_solver> profileSpline_;

    // The read of one stored sample type into records of N slots of Out (DngReadImage.cpp).
    template <class Sample, class Out, int N, class Functor>
    void ReadImage(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
    // Fetches the next tile, or the next row of a strip, into `samples`; false when the data
    // ends early.
    template <class Sample>
    bool readBlock(Sample* samples, unsigned count);

    void readProfile(const PContainerNode& ifd0);
    void readRawDirectory(const PContainerNode& raw);
    bool complete();

    uint32_t blackRepeatRows_ = 0;
    uint32_t blackRepeatCols_ = 0;
};

} // namespace Nurvo::Document::FileFormat
