// The base feature collection and the save-time conversion of FileFormatBase.
#include "FileFormatBase.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/SnapshotInfo.h"
#include "FileSaveOptionsBase.h"
#include "FormatSamples_p.h"
#include "LayersCountVisitor.h"
#include "TilePPApplyAlpha.h"

#include <QByteArrayList>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The channels whose set decides a plane's colour space when features are collected, and which the
// conversion copies.
constexpr ChannelFilter kColourAndSpecial = FilterColor | FilterSpecial;

// The snapshot whose document is saved: the current one, the last for a negative index.
const SnapshotInfo* currentSnapshot(const snapshots_t& snapshots)
{
    if (snapshots.list.empty())
        return nullptr;
    // With three snapshots, a current of -1 gives index 2 and a current of 1 gives 1; a current of
    // 3 lies past the end and yields null, like an empty list. Callers treat null as a save
    // without a document.
    const int index = snapshots.current < 0 ? int(snapshots.list.size()) - 1 : snapshots.current;
    return index < int(snapshots.list.size()) ? &snapshots.list[std::size_t(index)] : nullptr;
}

// Removes the first name that matches in any letter case and tells whether there was one.
// CollectFeatures uses it to strike known sections off its list, so that the rest is what no rule
// covers.
bool takeOut(QByteArrayList& names, const char* name)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            names.removeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace

void FileFormatBase::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                     const shared_ptr<MetaData>& meta, BaseCapsFlags& caps,
                                     LostFeaturesFlags& lost) const
{
    // Flags passed in by the caller are discarded here. The snapshot overload relies on this
    // order: it calls this one first and adds its own bits afterwards.
    caps = {};
    lost = {};
    const BaseCapsFlags formatCaps = BaseCaps();
    // What the document has goes into caps in any case; the matching loss is noted only when the
    // format's own caps lack it.
    auto add = [&](eBaseCaps cap, eLostFeatures lostBit) {
        caps |= cap;
        if (!(formatCaps & cap))
            lost |= lostBit;
    };

    const ColorSpace space = plane.channelSet(kColourAndSpecial).colorSpace();
    const ChannelType type = plane.colorChannelType();
    // The True functions name what the format would store instead. Space and depth have no caps
    // bit of their own, so a difference shows up in lost alone.
    if (TrueColorSpace(space) != space)
        lost |= LostColorSpace;
    if (TrueChannelType(type) != type)
        lost |= LostBitDepth;

    // The registry's own standard profile is no feature of the document; an equal profile
    // loaded from a file is (it came with the image). CMYK profiles always count.
    if (profile && !(lost & LostColorSpace)) {
        // Not reached when the colour space is lost, since the profile describes a space that the
        // saved file will not have. The comparison is by pointer, not by content.
        if (space == ColorSpaceCMYK || profile.get() != StandardProfile(space).get())
            add(CapProfile, LostProfile);
    }

    // An alpha channel that is opaque throughout is no feature, so dropping it is not reported as
    // a loss.
    if (plane.hasChannel(Alpha) && !IsFullyOpaque(plane.channelReadOnly(Alpha), true))
        add(CapAlpha, LostAlpha);

    if (meta && meta->Root()) {
        const MetaDataSection& root = *meta->Root();
        QByteArrayList names;
        for (const auto& section : root.Subsections())
            if (section)
                names << section->Name();
        bool exif = false;
        // takeOut must stand on the left of the ||. The other way round, a document with EXIF
        // would skip the calls for IPTC and XMP, and these names would stay in the list and be
        // reported as Nurvo specific.
        for (const char* name : {"EXIF", "IPTC", "XMP"})
            exif = takeOut(names, name) || exif;
        // GPS and TEXT are struck off without setting a flag, so they count neither as a feature
        // nor as a loss.
        takeOut(names, "GPS");
        takeOut(names, "TEXT");
        if (takeOut(names, "STD") && !exif) {
            const shared_ptr<MetaDataSection>& std = meta->GetSection("/STD");
            exif = std && (std->IsExistValue("Author") || std->IsExistValue("Copyright"));
        }
        takeOut(names, "TMP");
        // By now the known names are gone. Sections EXIF, GPS and TMP leave an empty list and give
        // CapExif alone; one more section of another name adds CapNurvoSpecific.
        if (!names.isEmpty())
            add(CapNurvoSpecific, LostNurvoSpecific);
        if (exif)
            add(CapExif, LostExif);
    }
}

void FileFormatBase::CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& caps,
                                     LostFeaturesFlags& lost) const
{
    const SnapshotInfo* current = currentSnapshot(snapshots);
    const DocumentData* document = current ? current->document.get() : nullptr;
    CollectFeatures(plane, document ? document->GetProfile() : ProfilePtr(),
                    document ? document->GetMetaData() : shared_ptr<MetaData>(), caps, lost);
    const BaseCapsFlags formatCaps = BaseCaps();
    // A negative index still selected the last snapshot's document above, but it does not count as
    // the use of snapshots.
    if (snapshots.current >= 0) {
        caps |= CapSnapshots;
        if (!(formatCaps & CapSnapshots))
            lost |= LostSnapshots;
    }
    // With options at 4 the layers are not visited, and neither CapLayers nor the layers' share of
    // CapNurvoSpecific is reported.
    if (options != 4 && document && document->RootGroup()) {
        LayersCountVisitor counter;
        document->RootGroup()->Accept(&counter);
        // A single layer is no feature, because a flat image expresses it as well.
        if (counter.layerCount >= 2) {
            caps |= CapLayers;
            if (!(formatCaps & CapLayers))
                lost |= LostLayers;
        }
        if (counter.nurvoLayerCount != 0) {
            caps |= CapNurvoSpecific;
            if (!(formatCaps & CapNurvoSpecific))
                lost |= LostNurvoSpecific;
        }
    }
}

void FileFormatBase::FinalizeSaveOptions(SaveOptionsPtr& record, const snapshots_t& snapshots,
                                         const PixelPlane& plane) const
{
    const SnapshotInfo* current = currentSnapshot(snapshots);
    const DocumentData* document = current ? current->document.get() : nullptr;
    FinalizeSaveOptions(record, plane, document ? document->GetProfile() : ProfilePtr(),
                        document ? document->GetMetaData() : shared_ptr<MetaData>());
}

// Fills the record from the plane and the metadata. The profile argument has no name because it is
// not used: the one attached to the plane is fitted to the plane's colour space and stored
// instead. A null record is left alone.
void FileFormatBase::FinalizeSaveOptions(SaveOptionsPtr& record, const PixelPlane& plane, const ProfilePtr&,
                                         const shared_ptr<MetaData>& meta) const
{
    if (!record)
        return;
    record->plane = plane;
    // Whatever the writer renders or embeds goes by the profile of the plane's own space.
    ProfilePtr profile = plane.profile();
    FitProfile(profile, plane.channelSet(FilterAll).colorSpace());
    record->plane.setProfile(profile);
    record->metaData = meta;
}

// Rewrites the record's plane into samples the format can store, as the step before the writer
// runs. The record itself changes, so saving it a second time starts from the converted plane.
void FileFormatBase::ConvertDataToCaps(const SaveOptionsPtr& record) const
{
    if (!record)
        return;
    FileSaveOptionsBase& r = *record;
    PixelPlane& source = r.plane;
    const bool keepsProfile = r.Keeps(CapProfile);
    // Conversion is due when profile, space or depth is lost, and also when the document has a
    // profile that the format could hold but the record does not keep.
    const bool needed = (r.lost & (LostProfile | LostColorSpace | LostBitDepth)) != 0
        || ((r.caps & CapProfile) && !keepsProfile);
    if (needed && source.channelCount() > 0) {
        const ChannelSet sourceSet = source.channelSet(kColourAndSpecial);
        // Alpha follows the source and not the format's wish. If the format cannot store it,
        // UniteWithWhite still needs the channel after the conversion.
        ChannelSet targetSet = TrueChannelSet(sourceSet);
        if (sourceSet.contains(Alpha))
            targetSet.addChannel(Alpha);
        else
            targetSet.removeChannel(Alpha);
        PixelPlane target(targetSet, TrueChannelType(source.colorChannelType()), source.size(), ProfilePtr());
        const SmartPtr<CMM::cProcessing> processing = tGetProcessingCMM<PixelPlane, PixelPlane>(source, target);
        const Detail::RectT<int> whole(source.size());
        const Detail::PointT<int> origin(0, 0);
        // A kept profile describes the samples only while the colour space stays; a change of
        // space always goes through the colour engine (copying channels across spaces would
        // leave the target's colour channels empty).
        const bool sameSpace = targetSet.colorSpace() == sourceSet.colorSpace();
        // A 16-bit RGB plane that becomes 8-bit RGB with its profile kept is copied channel by
        // channel and takes the profile along. With the profile not kept, it goes through the
        // colour engine when there is a processing object.
        if (!processing || (keepsProfile && sameSpace)) {
            copy(target, source, sourceSet, whole, origin);
            if (sameSpace)
                target.setProfile(source.profile());
        } else {
            copy(target, source, processing.get(), whole, origin);
            // Alpha is no colour, so a plain copy carries it over beside the engine's result.
            if (targetSet.contains(Alpha))
                copy(target, source, ChannelSet{Alpha}, whole, origin);
        }
        // The record now holds the converted samples, and the old ones go away with the local
        // target.
        source.swap(target);
    }
    // Comes last, so that the blending works on samples already in the format's space and depth.
    if (r.lost & LostAlpha)
        UniteWithWhite(r.plane);
}

// Blends the plane by its alpha and then removes that channel. The switch turns the run-time
// sample type into the template argument; the drop has to follow the blending, which reads the
// alpha.
void FileFormatBase::UniteWithWhite(PixelPlane& plane)
{
    const Detail::RectT<int> whole(plane.size());
    switch (plane.colorChannelType()) {
    case TypeU8:
        tilePP_applyAlpha<unsigned char>::run(plane, whole, nullptr);
        break;
    case TypeU16:
        tilePP_applyAlpha<unsigned short>::run(plane, whole, nullptr);
        break;
    case TypeF32:
        tilePP_applyAlpha<float>::run(plane, whole, nullptr);
        break;
    case TypeF64:
        tilePP_applyAlpha<double>::run(plane, whole, nullptr);
        break;
    default:
        break;
    }
    plane.dropChannel(Alpha);
}

} // namespace Nurvo::Document::FileFormat
