/*
 * Works out the TIFF layout and compression that suit one image, then merges in the remembered
 * choices. The constructor's order matters: the size limits come first because LoadOptions picks
 * the division from them, and the compression mask comes after loading because it depends on the
 * alpha choice. FitCompression then drops a remembered compression that the mask excludes, before
 * the panel can see it.
 */
#include "fileformat/options/FileSaveOptionsTiff.h"

#include "datastorage/pixel/ChannelSet.h"
#include "fileformat/dialog/SaveOptionsTiff.h"
#include "fileformat/options/SaveOptionsStore.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {
constexpr quint64 kLargeImage = 5000000;
constexpr unsigned int kStripBytes = 33554432;
}

FileSaveOptionsTiff::FileSaveOptionsTiff(const FileFormatBase* format_, ColorSpace cs, ChannelType t,
                                         const Detail::SizeT<int>& size, BaseCapsFlags caps_, LostFeaturesFlags lost_,
                                         bool withPanel)
    : FileSaveOptionsBase(format_, caps_, lost_)
    , colorSpace(cs)
{
    // Widened before multiplying, as 50000 x 50000 pixels would overflow an int. Negative sides
    // count as 0, which makes the image small.
    const quint64 pixels = quint64(std::max(size.width, 0)) * quint64(std::max(size.height, 0));
    smallImage = pixels < kLargeImage;
    const unsigned int elements = ChannelSet::standardChannels(cs, true).count();
    const unsigned int bytes = unsigned(elementSize(t));
    // A zero product (no width, no sample size) would divide by zero: such a row is no limit.
    const quint64 rowBytes = quint64(elements) * bytes * quint64(std::max(size.width, 0));
    // Integer division rounds down to whole rows. With 1600000 bytes a row, 33554432 / 1600000
    // gives 20 rows; with 32000 it gives 1048, cut to 320. A row above 33554432 bytes gives 0, and
    // stripsPossible turns false.
    maxRowsPerStrip = rowBytes == 0 ? 320 : int(std::min<quint64>(kStripBytes / rowBytes, 320));
    stripsPossible = maxRowsPerStrip != 0;
    bitsPerSample = static_cast<unsigned short>(bytes * 8);
    LoadOptions();
    // JPEG's bit, 0x10, is offered only for 8-bit data without kept alpha.
    compressionMask = (t == TypeU8 && !Keeps(CapAlpha)) ? 0x1F : 0x0F;
    FitCompression();
    if (withPanel)
        panel = new SaveOptionsTiff(this);
}

FileSaveOptionsTiff::~FileSaveOptionsTiff()
{
    if (remember)
        SaveOptions();
}

void FileSaveOptionsTiff::LoadOptions()
{
    const SaveOptionsStore store("Tiff");
    if (store) {
        store.ReadUsed(*this, "UsedAlpha", CapAlpha, true);
        store.ReadUsed(*this, "UsedProfile", CapProfile, true);
        store.ReadUsed(*this, "UsedExif", CapExif, true);
        const unsigned int storedPlanar = store.UInt("Planar", 1);
        planar = storedPlanar == 2 ? 2 : 1;
        quality = std::min(store.UInt("Quality", 100), 100u);
        const unsigned int storedCompression = store.UInt("Compression", 1);
        // Only codes that CompressionBit knows get through; anything else falls back to 1, no
        // compression.
        switch (storedCompression) {
        case 1:
        case 5:
        case 7:
        case 8:
        case 32773:
            compression = static_cast<unsigned short>(storedCompression);
            break;
        case 32946: // the old Deflate code
            compression = 8;
            break;
        default:
            compression = 1;
            break;
        }
        const unsigned int storedOrder = store.UInt("Format", 0x4949);
        byteOrder = storedOrder == 0x4D4D ? 0x4D4D : 0x4949;
    }
    // Stands outside the store check so that a closed store gets a layout too. Large images use
    // strips, or tiles when a single row exceeds the strip limit.
    division = smallImage ? 0 : maxRowsPerStrip != 0 ? 1 : 2;
    tileWidth = 64;
    tileHeight = 64;
    rowsPerStrip = 20;
}

unsigned char FileSaveOptionsTiff::CompressionBit(unsigned short code)
{
    switch (code) {
    case 1:
        return 0x01;
    case 5:
        return 0x02;
    case 32773:
        return 0x04;
    case 8:
        return 0x08;
    case 7:
        return 0x10;
    default:
        return 0;
    }
}

void FileSaveOptionsTiff::FitCompression()
{
    // Compression 7 has bit 0x10; against the mask 0x0F the result is 0, so it becomes 1. An
    // unknown code has bit 0 and ends the same way.
    if (!(compressionMask & CompressionBit(compression)))
        compression = 1;
}

void FileSaveOptionsTiff::SaveOptions() const
{
    const SaveOptionsStore store("Tiff");
    store.WriteUsed(*this, "UsedAlpha", CapAlpha);
    store.WriteUsed(*this, "UsedProfile", CapProfile);
    store.WriteUsed(*this, "UsedExif", CapExif);
    store.WriteUsed(*this, "UsedLayers", CapLayers);
    store.Set("Planar", planar);
    store.Set("Quality", quality);
    store.Set("Compression", compression);
    store.Set("Format", byteOrder);
    store.Set("Division", division);
    store.Set("TileWidth", tileWidth);
    store.Set("TileHeight", tileHeight);
    store.Set("RowsPerStrip", rowsPerStrip);
}

} // namespace Nurvo::Document::FileFormat
