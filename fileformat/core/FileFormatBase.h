#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/model/BaseScriptablePtr.h"
#include "FormatTypes.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;
class QImage;

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class DataChannel;
class DecodedRows;
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document {
class MetaData;
struct snapshots_t;
}

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsBase;

// The interface every image format implements. The format manager owns one object per format
// and drives it through these slots; the object keeps nothing of a file between calls, only
// the text of its last failure, so one object must not serve two calls at once.
//
// Entry points (LoadPlane, LoadData, LoadMetaInfo, GetImageInfo, GetThumbnailSizes,
// LoadThumbnail, LoadRawData, Save) never let an exception out: everything below them throws
// FileFormatError, and Guarded() turns it into lastError and a false result.
class FileFormatBase
{
public:
    using ProfilePtr = SmartPtr<CMM::cProfile>;
    using SaveOptionsPtr = SmartPtr<FileSaveOptionsBase>;
    using ChannelPtr = SharedPtr<DataStorage::DataChannel>;

    FileFormatBase();
    FileFormatBase(const FileFormatBase&) = delete;
    FileFormatBase& operator=(const FileFormatBase&) = delete;
    virtual ~FileFormatBase();

    virtual int Reserved() const = 0;
    // Without dot ("png").
    virtual const char* DefaultExtension() const = 0;
    // "Portable Network Graphics (*.png)".
    virtual const char* FilterText() const = 0;
    // The signature test.
    virtual bool CanLoadFile(QIODevice* device) const = 0;
    virtual BaseCapsFlags BaseCaps() const = 0;
    // The largest width or height the writer accepts.
    virtual unsigned int MaxSaveSide() const;
    virtual int FormatId() const = 0;
    // What the format writes for data of the given kind; the base keeps everything.
    virtual DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const;
    virtual DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const;
    virtual DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const;

    // The features the data has (caps) and what this format would lose of them (lost).
    virtual void CollectFeatures(const snapshots_t& snapshots, const DataStorage::PixelPlane& plane,
                                 BaseCapsFlags& caps, LostFeaturesFlags& lost) const;
    virtual void CollectFeatures(const DataStorage::PixelPlane& plane, const ProfilePtr& profile,
                                 const shared_ptr<MetaData>& meta, BaseCapsFlags& caps,
                                 LostFeaturesFlags& lost) const;

    // One raster layer made of LoadPlane's result, appended to `snapshots`.
    virtual bool LoadData(QIODevice* device, snapshots_t& snapshots, DataStorage::ProgressData* progress) const;
    virtual bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                           shared_ptr<MetaData>& meta, QImage* thumbnail,
                           DataStorage::ProgressData* progress) const = 0;
    virtual bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const = 0;
    virtual bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const;
    virtual QList<QSize> GetThumbnailSizes(QIODevice* device) const;
    virtual bool LoadThumbnail(QIODevice* device, QImage& image, unsigned int size,
                               DataStorage::ProgressData* progress) const;
    virtual bool LoadMask(QIODevice* device, ChannelPtr& mask) const;
    virtual bool LoadRawData(QIODevice* device, DataStorage::PixelPlane& plane, ProfilePtr& profile,
                             shared_ptr<MetaData>& meta, DataStorage::ProgressData* progress) const;

    // A new record of the format without (native) or with its options panel.
    virtual SaveOptionsPtr CreateNativeSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                                   const Nurvo::Detail::SizeT<int>& size, BaseCapsFlags caps,
                                                   LostFeaturesFlags lost) const = 0;
    virtual SaveOptionsPtr CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                             const Nurvo::Detail::SizeT<int>& size, BaseCapsFlags caps,
                                             LostFeaturesFlags lost) const = 0;
    virtual void FinalizeSaveOptions(SaveOptionsPtr& record, const snapshots_t& snapshots,
                                     const DataStorage::PixelPlane& plane) const;
    virtual void FinalizeSaveOptions(SaveOptionsPtr& record, const DataStorage::PixelPlane& plane,
                                     const ProfilePtr& profile, const shared_ptr<MetaData>& meta) const;
    // Brings the record's plane into the form the format writes, through the colour engine
    // whenever the colour space changes.
    virtual void ConvertDataToCaps(const SaveOptionsPtr& record) const;
    virtual bool Save(const SaveOptionsPtr& record, DataStorage::ProgressData* progress) const = 0;

    // Replaces an embedded profile that stands for a built-in one, or does not fit the colour
    // space, by the registry's standard profile of the space.
    static void VerificationProfile(ProfilePtr& profile, DataStorage::ColorSpace space);
    // A profile of another colour space than the samples' gives way to the registry's standard
    // profile of `space` (none for a space without one): the colour engine cannot apply it, and
    // a writer must not embed it. An empty profile stays empty.
    static void FitProfile(ProfilePtr& profile, DataStorage::ColorSpace space);
    // What a writer embeds for `plane` written as `space`: the plane's own profile when `own` and
    // it fits the space, else the registry's standard profile of the space.
    static ProfilePtr ProfileToEmbed(const DataStorage::PixelPlane& plane, DataStorage::ColorSpace space, bool own);
    // Composes the colour channels over white by the alpha, then drops the alpha channel.
    static void UniteWithWhite(DataStorage::PixelPlane& plane);

    // Nothing in the format framework reads it; the manager's formats carry 2.
    int reservedInt = 2;
    // 1: camera RAW readers keep the developed plane; 2: read by the PSD format; 4:
    // CollectFeatures skips the layer count.
    int options = 0;
    // The translated text of the last failure.
    mutable QString lastError;
    // The translated text of what the last LoadPlane that succeeded found wrong with the file
    // (a damaged file read in part); empty when nothing was wrong.
    mutable QString lastWarning;
    // Set by the format manager for one LoadPlane: where a reader that decodes rows in order
    // hands them over as it goes (DecodedRows); null otherwise, and formats may ignore it.
    mutable DataStorage::DecodedRows* decodedRows = nullptr;

protected:
    // Runs an entry point's body: a FileFormatError becomes lastError, any other exception
    // "Unknown exception"; with `log`, the critical line "<Class>::<method>() : exception
    // caught ..." is logged too. Nothing escapes; a failure gives false.
    bool Guarded(const char* method, bool log, const std::function<bool()>& body) const;
    // The class name of the format object, without namespaces ("FileFormatBMP").
    QByteArray ClassName() const;
};

// Text of the file-format code in the user's language (context "FileFormat").
QString FormatText(const char* text);
// The lastWarning of a load that kept the part of a damaged file it could read.
QString PartlyReadWarning();

// Lets the pixel store find the uniform tiles of a finished plane.
void CheckMonotone(DataStorage::PixelPlane& plane);

// Throws FileFormatError unless a plane of width x height is positive and within
// MaxPlanePixels; every reader calls it before it makes a plane.
void CheckPlaneSize(qint64 width, qint64 height);

} // namespace Nurvo::Document::FileFormat
