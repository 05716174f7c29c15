/*
 * Settles how a BMP will be written from the remembered settings, the image's colour space and the
 * alpha choice. The constructor loads first, then derives the pixel depth and overrides what the
 * colour space rules out, and creates the panel last so that it receives a completed record. The
 * destructor stores the choices only when remember is set.
 */
#include "fileformat/options/FileSaveOptionsBMP.h"

#include "fileformat/dialog/SaveOptionsBMP.h"
#include "fileformat/options/SaveOptionsStore.h"

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

FileSaveOptionsBMP::FileSaveOptionsBMP(const FileFormatBase* format_, ColorSpace cs, ChannelType, BaseCapsFlags caps_,
                                       LostFeaturesFlags lost_, bool withPanel)
    : FileSaveOptionsBase(format_, caps_, lost_)
{
    LoadOptions();
    if (cs == ColorSpaceGray)
        bitsPerPixel = 8;
    else if (cs >= ColorSpaceRGB && cs <= ColorSpaceIndexed)
        bitsPerPixel = Keeps(CapAlpha) ? 32 : 24;
    // A true remembered from a grey image must not carry over to a colour one.
    if (cs != ColorSpaceGray)
        compress = false;
    palette = cs == ColorSpaceGray;
    if (withPanel)
        panel = new SaveOptionsBMP(this);
}

FileSaveOptionsBMP::~FileSaveOptionsBMP()
{
    if (remember)
        SaveOptions();
}

void FileSaveOptionsBMP::LoadOptions()
{
    const SaveOptionsStore store("BMP");
    if (!store)
        return;
    store.ReadUsed(*this, "UsedAlpha", CapAlpha, true);
    compress = store.Bool("Compress", false);
    flipped = store.Bool("Flipped", false);
}

void FileSaveOptionsBMP::SaveOptions() const
{
    const SaveOptionsStore store("BMP");
    store.WriteUsed(*this, "UsedAlpha", CapAlpha);
    store.Set("Compress", compress);
    store.Set("Flipped", flipped);
}

} // namespace Nurvo::Document::FileFormat
