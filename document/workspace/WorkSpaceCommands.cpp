/*
 * Builds a new document around a single layer and runs the selection commands of the open one.
 * CreateDocument touches no work space: it fills a snapshot list step by step, first the format
 * and size read from the plane, then the layer, the metadata and the thumbnails. The selection
 * commands work through the WorkSpace: they turn back while a transaction is open, otherwise they
 * begin their own, change the selection and commit. Every refusal comes before the begin, so a
 * refused command leaves no undo step.
 */
#include "document/workspace/WorkSpaceCommands.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/artistic/ArtisticLayer.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "document/shapes/ShapesLayer.h"
#include "document/workspace/WorkSpace.h"
#include "services/settings/AppSettingsStore.h"
#include "services/app/Locations.h"
#include "services/settings/TSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QSettings>


namespace Nurvo::Document::UserCommands {

using namespace DataStorage;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;

namespace {

// A value of the editor's settings store.
QVariant setting(const QString& group, const QString& key, const QVariant& fallback)
{
    AppSettingsStore store;
    TSettings<QSettings> settings(store.get());
    settings.beginGroup(group);
    const QVariant value = settings.value(key, fallback);
    settings.endGroup();
    return value;
}

// True tells the caller to return at once; going on would put its edits into the step that is
// already open.
bool refuseDuringTransaction(const WorkSpace* ws, const char* command)
{
    if (!ws->InTransaction())
        return false;
    // A hotkey during a stroke: the open transaction stays whole.
    qWarning("%s: ignored while a transaction is open", command);
    return true;
}

} // namespace

Layer* CreateDocument(snapshots_t& list, int kind, SharedPtr<PixelPlane>& plane, const QImage& thumbnail, int dpi)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (dpi < 1)
        dpi = setting(QStringLiteral("Units"), QStringLiteral("ScreenResolution"), 72).toInt();
    // The stored setting can itself be zero, negative or no number at all (toInt then gives 0), so
    // the value is checked a second time.
    if (dpi < 1)
        dpi = 72;

    list.clear();
    list.list.push_back(SnapshotInfo{shared_ptr<DocumentData>(new DocumentData), QString()});
    DocumentData* doc = list.list.back().document.ExclusiveData();

    // Every kind reads the plane, shapes and artistic layers too, because the document's format
    // comes from it. The pointer is the caller's own, so an alpha channel added here shows there
    // as well.
    PixelPlane* p = plane.exclusiveData();
    if (kind == 1 && !p->hasChannel(Alpha)) {
        const ChannelType type = p->colorChannelType();
        p->addChannel(Alpha, type);
        // fillRect wants a sample in the channel's own type, so the 8-bit 255 is converted first;
        // the buffer has room for one sample of up to 16 bytes.
        unsigned char value[16] = {};
        const unsigned char opaque = 255;
        convertMemory(value, &opaque, type, TypeU8, 1);
        if (DataChannel* alpha = p->channelWriteOnly(Alpha))
            alpha->fillRect(RectT<int>(0, 0, p->width(), p->height()), value);
    }
    doc->SetChannelSet(p->channelSet(FilterColor | FilterSpecial));
    doc->SetChannelType(p->colorChannelType());
    doc->SetProfile(p->profile());
    doc->SetSize(p->size());

    // Shapes and artistic layers start with empty data of their own; every other kind becomes
    // a raster layer holding the plane.
    shared_ptr<Layer> layer;
    if (kind == LayerTypeShapes) {
        ShapesLayer* shapes = new ShapesLayer;
        layer = shared_ptr<Layer>(shapes);
        shapes->SetDataHolder(ShapesLayer::DataHolderPtr(new ShapesLayer::sDataHolder));
    } else if (kind == LayerTypeArtistic) {
        ArtisticLayer* artistic = new ArtisticLayer;
        layer = shared_ptr<Layer>(artistic);
        artistic->SetDataHolder(ArtisticLayer::DataHolderPtr(new ArtisticLayer::sDataHolder));
    } else {
        RasterLayer* raster = new RasterLayer;
        layer = shared_ptr<Layer>(raster);
        raster->SetPlane(plane);
    }
    layer->SetName(QCoreApplication::translate("Document", "Layer %1").arg(1));
    layer->SetBlendChannels(doc->GetChannelSet());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    doc->internalAddLayer(layer, 0, 0, InsertAtReference);

    shared_ptr<MetaData> meta(new MetaData);
    // The section is filled before SetMetaData hands the metadata over, while this function is
    // still its only holder.
    MetaDataSection* section = meta.ExclusiveData()->rwGetSection("/STD").ExclusiveData();
    QString author = setting(QStringLiteral("UserInfo"), QStringLiteral("Author"), QString()).toString();
    if (author.isEmpty())
        author = Locations::getRealUserName();
    if (!author.isEmpty())
        section->SetValue("Author", author);
    const QString copyright = setting(QStringLiteral("UserInfo"), QStringLiteral("Copyright"), QString()).toString();
    if (!copyright.isEmpty())
        section->SetValue("Copyright", copyright);
    section->SetValue("CreationDate", now);
    section->SetValue("XResolution", dpi);
    section->SetValue("YResolution", dpi);
    section->SetValue("ResolutionUnit", 2);
    doc->SetMetaData(meta);

    if (!thumbnail.isNull()) {
        doc->UpdateThumbnail(ThumbnailLayer, 0, thumbnail, QString());
        doc->UpdateThumbnail(ThumbnailLayer, layer->Id(), thumbnail, QString());
    }
    // The local holder ends here; the returned pointer lives on through the snapshot in the list
    // that the layer was added to.
    return layer.get();
}

void SelectAll(WorkSpace* ws)
{
    if (refuseDuringTransaction(ws, "Select All"))
        return;
    ws->BeginTransaction(QStringLiteral("Select All"), QString(), 5);
    Selection* sel = nullptr;
    // A null raster skips the fill only; the commit below still runs, so the begin is matched on
    // both paths.
    if (DataChannel* raster = ws->CreateSelectionRaster(sel, true, false)) {
        const unsigned char full = 255;
        raster->fillRect(RectT<int>(0, 0, raster->width(), raster->height()), &full);
    }
    ws->Commit();
}

void Deselect(WorkSpace* ws)
{
    if (refuseDuringTransaction(ws, "Deselect"))
        return;
    ws->BeginTransaction(QStringLiteral("Deselect"), QString(), 5);
    // Id 0 stands for no active selection. Only the active id changes here; no selection is
    // deleted.
    ws->SetActiveSelection(0);
    ws->Commit();
}

void SelectInverse(WorkSpace* ws)
{
    if (refuseDuringTransaction(ws, "Inverse select") || !ws->Document())
        return;
    const unsigned id = ws->ActiveSelectionId();
    // This reference points into the current snapshot, so it is used for the checks only and not
    // after the transaction has begun.
    const shared_ptr<Selection>& active = ws->Document()->GetSelection(id, false);
    if (!active || active->IsLocked())
        return;
    ws->BeginTransaction(QStringLiteral("Inverse select"), QString(), 5);
    Selection* sel = ws->rwGetSelection(ws->rwDocument(), id, 0).get();
    // The old raster is only read and a new one takes its place, so an earlier snapshot that
    // shares it keeps its pixels for undo.
    const SharedPtr<DataChannel> oldRaster = sel->Raster();
    const PointT<int> oldOffset = sel->Offset();
    const auto size = ws->Document()->GetSize();
    // The new raster covers the whole image, however small the old one was. With a 100 x 80 image
    // and an old raster of 20 x 20 at (30, 10), the result is 100 x 80: inverted inside that
    // square, 255 elsewhere.
    SharedPtr<DataChannel> inverted(new DataChannel(size, TypeU8));
    const RectT<int> whole(0, 0, size.width, size.height);

    DataProcessingResult result;
    result.channel = inverted.get();
    result.region = whole;
    // Outside the old raster nothing was selected: the inverse selects it.
    result.fillOutside = true;
    result.fillValue = 255;
    if (oldRaster) {
        SmartPtr<BaseDataProcessing> op = GetDataProcessing_invert(TypeU8, oldRaster->type());
        DataProcessingArgument argument;
        argument.channel = oldRaster.get();
        argument.offset = oldOffset;
        if (op)
            DataProcessing(*op, result, argument, nullptr);
    } else {
        const unsigned char full = 255;
        inverted->fillRect(whole, &full);
    }
    sel->SetRaster(inverted);
    // The new raster starts at the image origin; keeping the old offset would shift it.
    sel->SetOffset(PointT<int>(0, 0));
    ws->InvalidateSelection(id, true);
    ws->SendWorkSpaceChanges(WSC_SelectionPixels);
    ws->Commit();
}

} // namespace Nurvo::Document::UserCommands
