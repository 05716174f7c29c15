/*
 * Builds the record shared by PSD and PSB saving, where the caller's version number tells the two
 * apart. Four remembered choices say whether alpha, profile, Exif data and layers are kept; they
 * are loaded before the optional panel is created and stored on destruction if remember is set.
 */
#include "fileformat/options/FileSaveOptionsPSD.h"

#include "fileformat/dialog/SaveOptionsPSD.h"
#include "fileformat/options/SaveOptionsStore.h"

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

FileSaveOptionsPSD::FileSaveOptionsPSD(const FileFormatBase* format_, ColorSpace cs, ChannelType t,
                                       BaseCapsFlags caps_, LostFeaturesFlags lost_, unsigned short version_,
                                       bool withPanel)
    : FileSaveOptionsBase(format_, caps_, lost_)
    , colorSpace(cs)
    , bitsPerSample(static_cast<unsigned short>(elementSize(t) * 8))
    , version(version_)
{
    LoadOptions();
    if (withPanel)
        panel = new SaveOptionsPSD(this);
}

FileSaveOptionsPSD::~FileSaveOptionsPSD()
{
    if (remember)
        SaveOptions();
}

void FileSaveOptionsPSD::LoadOptions()
{
    const SaveOptionsStore store("PSD");
    // No store check is needed here, since ReadUsed itself returns without touching the record
    // when the store is closed. A key not stored yet counts as true.
    store.ReadUsed(*this, "UsedAlpha", CapAlpha, true);
    store.ReadUsed(*this, "UsedProfile", CapProfile, true);
    store.ReadUsed(*this, "UsedExif", CapExif, true);
    store.ReadUsed(*this, "UsedLayers", CapLayers, true);
}

void FileSaveOptionsPSD::SaveOptions() const
{
    const SaveOptionsStore store("PSD");
    store.WriteUsed(*this, "UsedAlpha", CapAlpha);
    store.WriteUsed(*this, "UsedProfile", CapProfile);
    store.WriteUsed(*this, "UsedExif", CapExif);
    store.WriteUsed(*this, "UsedLayers", CapLayers);
}

} // namespace Nurvo::Document::FileFormat
