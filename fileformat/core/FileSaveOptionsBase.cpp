/*
 * Sets up a save record, cleans up its panel, and turns the caps and used words into the bits of
 * lost.
 */
#include "FileSaveOptionsBase.h"

#include "cmm/profile/cProfile.h"
#include "document/model/MetaData.h"

#include <QWidget>

namespace Nurvo::Document::FileFormat {

FileSaveOptionsBase::FileSaveOptionsBase(const FileFormatBase* format_, BaseCapsFlags caps_, LostFeaturesFlags lost_)
    : caps(int(caps_))
    , lost(int(lost_))
    , format(format_)
{
}

FileSaveOptionsBase::~FileSaveOptionsBase()
{
    // A panel placed in a dialog belongs to that dialog; only an orphan is ours to delete.
    if (panel && !panel->parentWidget())
        delete panel.data();
}

int FileSaveOptionsBase::OptionsToLostFeatures()
{
    struct Pair
    {
        int cap;
        int lostBit;
    };
    // The two enums number features differently: 0x20 is CapLayers but LostSnapshots, so bits must
    // go through this table.
    static constexpr Pair kSwitchable[] = {
        {CapAlpha, LostAlpha},
        {CapProfile, LostProfile},
        {CapExif, LostExif},
        {CapLayers, LostLayers},
        {CapNurvoSpecific, LostNurvoSpecific},
    };
    for (const Pair& p : kSwitchable) {
        // With caps 0x06 and used 0x02, the profile sets LostProfile and the alpha clears
        // LostAlpha.
        if ((caps & p.cap) && !(used & p.cap))
            lost |= p.lostBit;
        else
            lost &= ~p.lostBit;
    }
    return lost;
}

} // namespace Nurvo::Document::FileFormat
