/*
 * Turns remembered settings, colour space and channel type into the PNG writer's parameters. The
 * constructor loads the alpha choice before deriving the colour type from it, and the panel comes
 * last. The destructor stores the choices only when remember is set.
 */
#include "fileformat/options/FileSaveOptionsPNG.h"

#include "fileformat/dialog/SaveOptionsPNG.h"
#include "fileformat/options/SaveOptionsStore.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

FileSaveOptionsPNG::FileSaveOptionsPNG(const FileFormatBase* format_, ColorSpace cs, ChannelType t,
                                       BaseCapsFlags caps_, LostFeaturesFlags lost_, bool withPanel)
    : FileSaveOptionsBase(format_, caps_, lost_)
    , bitDepth(t == TypeU16 ? 16 : 8)
    , colorSpace(cs)
{
    LoadOptions();
    // Must follow LoadOptions, because ColorType asks for the alpha choice that the stored
    // settings may change.
    colorType = ColorType();
    if (withPanel)
        panel = new SaveOptionsPNG(this);
}

FileSaveOptionsPNG::~FileSaveOptionsPNG()
{
    if (remember)
        SaveOptions();
}

unsigned char FileSaveOptionsPNG::ColorType() const
{
    // Indexed images give 3 whatever the alpha choice; kept alpha adds 4 to the other types, so
    // grey goes from 0 to 4 and colour from 2 to 6.
    if (colorSpace == ColorSpaceIndexed)
        return 3;
    const bool alpha = Keeps(CapAlpha);
    if (colorSpace == ColorSpaceGray)
        return alpha ? 4 : 0;
    return alpha ? 6 : 2;
}

void FileSaveOptionsPNG::LoadOptions()
{
    const SaveOptionsStore store("PNG");
    if (!store)
        return;
    store.ReadUsed(*this, "UsedAlpha", CapAlpha, true);
    store.ReadUsed(*this, "UsedProfile", CapProfile, true);
    interlaced = store.Bool("Interlaced", false);
    writeResolution = store.Bool("Resolution", true);
    // The limit is applied while the value is unsigned: a stored 12 becomes 9.
    compression = int(std::min(store.UInt("Compression", 6), 9u));
}

void FileSaveOptionsPNG::SaveOptions() const
{
    const SaveOptionsStore store("PNG");
    store.WriteUsed(*this, "UsedAlpha", CapAlpha);
    store.WriteUsed(*this, "UsedProfile", CapProfile);
    store.Set("Interlaced", interlaced);
    store.Set("Resolution", writeResolution);
    store.Set("Compression", compression);
}

} // namespace Nurvo::Document::FileFormat
