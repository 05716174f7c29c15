/*
 * Prepares the save record of the layered format: the sample depth comes from the channel type,
 * and only the profile and Exif choices come from the settings. The constructor loads them before
 * it creates the optional panel.
 */
#include "fileformat/options/FileSaveOptionsNurvo.h"

#include "fileformat/dialog/SaveOptionsNurvo.h"
#include "fileformat/options/SaveOptionsStore.h"

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

FileSaveOptionsNurvo::FileSaveOptionsNurvo(const FileFormatBase* format_, ColorSpace cs, ChannelType t,
                                           BaseCapsFlags caps_, LostFeaturesFlags lost_, bool withPanel)
    : FileSaveOptionsBase(format_, caps_, lost_)
    , colorSpace(cs)
    , bitsPerSample(static_cast<unsigned short>(elementSize(t) * 8))
{
    LoadOptions();
    if (withPanel)
        panel = new SaveOptionsNurvo(this);
}

FileSaveOptionsNurvo::~FileSaveOptionsNurvo()
{
    // Runs without asking remember, so destroying a record stores its two choices.
    SaveOptions();
}

void FileSaveOptionsNurvo::LoadOptions()
{
    const SaveOptionsStore store("Nurvo");
    if (!store)
        return;
    store.ReadUsed(*this, "UsedProfile", CapProfile, true);
    store.ReadUsed(*this, "UsedExif", CapExif, true);
    // These three are forced on and have no stored key; a closed store returns before reaching
    // them.
    SetUsedLayers(true);
    SetUsedNurvoSpecific(true);
    SetUsedAlpha(true);
}

void FileSaveOptionsNurvo::SaveOptions() const
{
    const SaveOptionsStore store("Nurvo");
    store.WriteUsed(*this, "UsedProfile", CapProfile);
    store.WriteUsed(*this, "UsedExif", CapExif);
}

} // namespace Nurvo::Document::FileFormat
