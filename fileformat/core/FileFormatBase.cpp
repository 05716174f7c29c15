/*
 * Supplies the default behaviour of an image format and the steps formats share. LoadData has the
 * format's own LoadPlane fill a plane, then wraps it in a document with one raster layer and
 * appends that as a snapshot. It runs inside Guarded, which turns exceptions into lastError and a
 * false result. The static profile helpers settle which colour profile goes with the samples on
 * loading and saving, and the free functions check plane sizes and scan finished tiles.
 */
#include "FileFormatBase.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/DocumentData.h"
#include "document/model/MetaData.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "FileFormatError.h"
#include "FileSaveOptionsBase.h"
#include "FormatSamples_p.h"

#include <QCoreApplication>
#include <QImage>
#include <QtDebug>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

QString FormatText(const char* text)
{
    return QCoreApplication::translate("FileFormat", text);
}

QString PartlyReadWarning()
{
    return FormatText("The file is damaged: the image could be read only in part.");
}

FileFormatBase::FileFormatBase() = default;
FileFormatBase::~FileFormatBase() = default;

// The largest 32-bit value, so in effect no limit; a format with a smaller maximum overrides this.
unsigned int FileFormatBase::MaxSaveSide() const
{
    return 0xFFFFFFFFu;
}

ColorSpace FileFormatBase::TrueColorSpace(ColorSpace space) const
{
    return space;
}

ChannelType FileFormatBase::TrueChannelType(ChannelType type) const
{
    return type;
}

ChannelSet FileFormatBase::TrueChannelSet(const ChannelSet& set) const
{
    return set;
}

bool FileFormatBase::GetImageInfo(QIODevice*, ImageInfoStruct&) const
{
    return false;
}

QList<QSize> FileFormatBase::GetThumbnailSizes(QIODevice*) const
{
    return {};
}

bool FileFormatBase::LoadThumbnail(QIODevice*, QImage&, unsigned int, ProgressData*) const
{
    lastError = FormatText("Bad File Format");
    return false;
}

// False tells LoadData that there is no mask, and the layer is then built without one.
bool FileFormatBase::LoadMask(QIODevice*, ChannelPtr&) const
{
    return false;
}

bool FileFormatBase::LoadRawData(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&, ProgressData*) const
{
    return false;
}

QByteArray FileFormatBase::ClassName() const
{
    // typeid sees the object's dynamic type, so a call from this base still yields the derived
    // format's name. A demangled "A::B::FormatX" is cut after its last "::" to "FormatX"; if
    // demangling fails, the mangled name is used.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QByteArray name = status == 0 && plain ? QByteArray(plain) : QByteArray(mangled);
    // __cxa_demangle allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(plain);
    const int colons = name.lastIndexOf("::");
    return colons >= 0 ? name.mid(colons + 2) : name;
}

// A body that returns false without throwing leaves lastError as it was, so it must have set the
// text itself or called something that did. The catch-all also takes standard exceptions such as
// std::bad_alloc, whose own text is not kept.
bool FileFormatBase::Guarded(const char* method, bool log, const std::function<bool()>& body) const
{
    try {
        return body();
    } catch (const FileFormatError& error) {
        if (log)
            qCritical("%s::%s() : exception caught %s\n", ClassName().constData(), method,
                      error.Text().toLocal8Bit().constData());
        lastError = error.Text();
    } catch (...) {
        if (log)
            qCritical("%s::%s() : exception caught\n", ClassName().constData(), method);
        lastError = FormatText("Unknown exception");
    }
    return false;
}

bool FileFormatBase::LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    return Guarded("LoadData", true, [&] {
        shared_ptr<MetaData> meta(new MetaData);
        SharedPtr<PixelPlane> planeHolder(new PixelPlane);
        PixelPlane& plane = *planeHolder.exclusiveData();
        ProfilePtr profile;
        QImage image;
        // LoadPlane is an entry point itself and has already stored its failure text, so returning
        // false is enough. The snapshot list is touched only at the very end, so a failed load
        // adds nothing to it.
        if (!LoadPlane(device, plane, profile, meta, &image, progress))
            return false;
        FitProfile(profile, plane.channelSet(FilterAll).colorSpace());

        shared_ptr<DocumentData> document(new DocumentData);
        document->SetChannelSet(plane.channelSet(FilterAll));
        document->SetChannelType(plane.colorChannelType());
        document->SetSize(plane.size());
        document->SetProfile(profile);
        document->SetMetaData(meta);

        RasterLayer* raster = new RasterLayer;
        // The shared pointer owns the layer; the raw pointer is kept only to reach the RasterLayer
        // members.
        shared_ptr<Layer> layer(raster);
        // "Background" only for an alpha the document can show as opaque; a 64-bit alpha is
        // never taken for one.
        const bool opaque = IsFullyOpaque(plane.channelReadOnly(Alpha), false);
        raster->SetName(opaque ? QCoreApplication::translate("Document", "Background")
                               : QCoreApplication::translate("Document", "Layer %1").arg(QStringLiteral("1")));
        raster->SetPlane(planeHolder);
        ChannelSet blend = document->GetChannelSet();

        // The mask starts as an 8-bit channel of the plane's size, and LoadMask may fill it or put
        // another in its place. The device is not rewound here after LoadPlane, so an override has
        // to find its own position.
        ChannelPtr mask(new DataChannel(plane.size(), TypeU8));
        if (LoadMask(device, mask)) {
            raster->SetMask(mask);
            blend.addChannel(Mask);
            QImage maskImage;
            ThumbnailToQImage(maskImage, mask.get(), QColor(Qt::white), 256);
            raster->UpdateThumbnail(maskImage, true, QString());
        }
        raster->SetBlendChannels(blend);
        raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));

        // The layer's id exists only once the document has taken the layer, so the active layer
        // and the layer thumbnail have to be set after this call.
        const unsigned int id = document->internalAddLayer(layer, 0, 0, InsertAtReference);
        ActiveLayers active;
        active.SetSingleActiveLayer(id);
        if (!image.isNull()) {
            document->UpdateThumbnail(ThumbnailLayer, 0, image, QString());
            document->UpdateThumbnail(ThumbnailLayer, id, image, QString());
        }
        SnapshotInfo info;
        info.document = document;
        info.SetActiveLayers(active);
        snapshots.list.push_back(info);
        return true;
    });
}

void FileFormatBase::VerificationProfile(ProfilePtr& profile, ColorSpace space)
{
    // The range test relies on the enum order from Gray to Lab. An empty profile, or a space
    // outside that range, is left untouched and does not reach FitProfile.
    if (!profile || space < ColorSpaceGray || space > ColorSpaceLab)
        return;
    // The built-ins' own descriptions mark a file's profile as a copy of one of them.
    if (const QString* description = profile->FindTag<QString>(CMM::Sig::desc)) {
        bool standIn = false;
        switch (space) {
        case ColorSpaceGray:
            standIn = *description == QLatin1String("Gray D50 virtual profile");
            break;
        case ColorSpaceRGB:
            // Only the first four characters count for RGB, so "sRGB IEC61966-2.1" matches too;
            // the other spaces need the whole description to be equal.
            standIn = description->left(4) == QLatin1String("sRGB");
            break;
        case ColorSpaceCMYK:
            standIn = *description == QLatin1String("CMYK virtual profile");
            break;
        default:
            standIn = *description == QLatin1String("Lab D50 identity");
            break;
        }
        if (standIn) {
            profile = StandardProfile(space);
            return;
        }
    }
    FitProfile(profile, space);
}

void FileFormatBase::FitProfile(ProfilePtr& profile, ColorSpace space)
{
    if (!isCompatible(space, profile))
        profile = StandardProfile(space);
}

FileFormatBase::ProfilePtr FileFormatBase::ProfileToEmbed(const PixelPlane& plane, ColorSpace space, bool own)
{
    // Without `own` the profile starts empty, passes through FitProfile still empty, and the last
    // line then supplies the standard one. An own profile that does not fit, such as a CMYK
    // profile for RGB output, is already replaced by FitProfile.
    ProfilePtr profile = own ? plane.profile() : ProfilePtr();
    FitProfile(profile, space);
    return profile ? profile : StandardProfile(space);
}

void CheckMonotone(PixelPlane& plane)
{
    for (Channel id : plane.channelSet(FilterAll)) {
        DataChannel* channel = plane.channelReadWrite(id);
        if (!channel)
            continue;
        const int tiles = channel->tilesAcross() * channel->tilesDown();
        // The answer is dropped because the call is made for the check itself. Tiles are numbered
        // through the whole grid, so 3 across and 2 down gives indexes 0 to 5.
        for (int i = 0; i < tiles; ++i)
            channel->isTileMonotone(i);
    }
}

void CheckPlaneSize(qint64 width, qint64 height)
{
    // The order of the tests matters: once both sides are known to be positive and at most
    // 0x7FFFFFFF, the 64-bit product stays below 2^62 and cannot overflow. A plane of 100000 x
    // 100000 is therefore compared as 10000000000 pixels and not as a wrapped 32-bit value.
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF
        || quint64(width) * quint64(height) > MaxPlanePixels)
        throw FileFormatError(FormatText("Image size is not supported!"));
}

} // namespace Nurvo::Document::FileFormat
