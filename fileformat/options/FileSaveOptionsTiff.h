#pragma once

#include "base/Geometry.h"
#include "datastorage/pixel/Channel.h"
#include "fileformat/core/FileSaveOptionsBase.h"

namespace Nurvo::Document::FileFormat {

// The TIFF writer's choices: compression, planar configuration, byte order and how the image
// is divided (one strip, strips, or tiles for large images). Keys under "FileOptions/Tiff/".
class FileSaveOptionsTiff : public FileSaveOptionsBase
{
public:
    FileSaveOptionsTiff(const FileFormatBase* format, DataStorage::ColorSpace cs, DataStorage::ChannelType t,
                        const Detail::SizeT<int>& size, BaseCapsFlags caps, LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsTiff() override;

    void LoadOptions();
    void SaveOptions() const;
    // The compression's bit in compressionMask; 0 for a code the writer does not know.
    static unsigned char CompressionBit(unsigned short code);
    // Keeps the compression when compressionMask offers it, else chooses none: a remembered
    // JPEG cannot serve 16-bit data or kept alpha. Every record starts from it, with or
    // without its panel.
    void FitCompression();

    unsigned int quality = 100;
    // TIFF Compression: 1, 5, 7, 8 or 32773.
    unsigned short compression = 1;
    // TIFF PlanarConfiguration: 1 or 2.
    unsigned short planar = 1;
    int colorSpace;
    // 0x4949 ("II") or 0x4D4D ("MM").
    unsigned short byteOrder = 0x4949;
    // 0 one strip, 1 strips of rowsPerStrip rows, 2 tiles.
    int division = 0;
    int tileWidth = 64;
    int tileHeight = 64;
    int rowsPerStrip = 20;
    // The compressions offered: 0x01 none, 0x02 LZW, 0x04 PackBits, 0x08 Deflate, 0x10 JPEG.
    unsigned char compressionMask;
    bool smallImage;
    unsigned short bitsPerSample;
    bool stripsPossible;
    int minRowsPerStrip = 1;
    // Rows of one strip within 32 MB, at most 320; 0 when one row alone is larger.
    int maxRowsPerStrip;
};

} // namespace Nurvo::Document::FileFormat
