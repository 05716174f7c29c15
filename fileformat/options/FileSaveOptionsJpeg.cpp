/*
 * Combines the remembered JPEG quality and metadata choices with a libjpeg colour space derived
 * from the image. Loading comes first in the constructor, so the range limit applies to the stored
 * quality, and the panel is created from the adjusted record. Destruction stores the choices if
 * remember is set.
 */
#include "fileformat/options/FileSaveOptionsJpeg.h"

#include "fileformat/dialog/SaveOptionsJpeg.h"
#include "fileformat/options/SaveOptionsStore.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

FileSaveOptionsJpeg::FileSaveOptionsJpeg(const FileFormatBase* format_, ColorSpace cs, ChannelType,
                                         BaseCapsFlags caps_, LostFeaturesFlags lost_, bool withPanel)
    : FileSaveOptionsBase(format_, caps_, lost_)
{
    LoadOptions();
    // A stored 250 becomes 100, while 0 is accepted.
    quality = std::min(quality, 100u);
    jpegColorSpace = cs == ColorSpaceGray ? 1 : cs == ColorSpaceCMYK ? 4 : 2;
    if (withPanel)
        panel = new SaveOptionsJpeg(this);
}

FileSaveOptionsJpeg::~FileSaveOptionsJpeg()
{
    if (remember)
        SaveOptions();
}

void FileSaveOptionsJpeg::LoadOptions()
{
    // Placed before the store check so that alpha is dropped even when the early return is taken.
    SetUsedAlpha(false);
    const SaveOptionsStore store("Jpeg");
    if (!store)
        return;
    store.ReadUsed(*this, "UsedProfile", CapProfile, true);
    store.ReadUsed(*this, "UsedExif", CapExif, true);
    quality = store.UInt("Quality", 90);
}

void FileSaveOptionsJpeg::SaveOptions() const
{
    const SaveOptionsStore store("Jpeg");
    store.WriteUsed(*this, "UsedProfile", CapProfile);
    store.WriteUsed(*this, "UsedExif", CapExif);
    store.Set("Quality", quality);
}

} // namespace Nurvo::Document::FileFormat
