#pragma once

// Fixtures of the work-space tests: a document to open, a recorder of the work space's signals,
// edits through transactions, and a deep copy of a snapshot to compare states byte for byte.

#include "datastorage/channel/TileDescriptor.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/SnapshotInfo.h"
#include "document/workspace/WorkSpace.h"

#include "document/SceneGraphTestSupport.h"

#include <QObject>

#include <sstream>
#include <string>
#include <vector>

namespace Nurvo::Test {

using Document::DocumentData;
using Document::WorkSpace;

// Every WorkSpaceChanges delivery and busy change of one work space.
struct Spy
{
    std::vector<int> changes;
    int busyChanges = 0;
    std::vector<QMetaObject::Connection> links;

    explicit Spy(WorkSpace& ws)
    {
        links.push_back(QObject::connect(&ws, &WorkSpace::WorkSpaceChanges, [this](int f) { changes.push_back(f); }));
        links.push_back(QObject::connect(&ws, &WorkSpace::WorkSpaceBusyChanged, [this] { ++busyChanges; }));
    }
    ~Spy()
    {
        for (const auto& l : links)
            QObject::disconnect(l);
    }
    void clear()
    {
        changes.clear();
        busyChanges = 0;
    }
};

// A document of `size` with two raster layers (the second with a mask), a selection and "/STD"
// metadata, as a reader would hand it over.
inline shared_ptr<DocumentData> sampleDocument(SizeT<int> size = SizeT<int>(300, 200))
{
    shared_ptr<RasterLayer> bottom = rasterLayer(1, PointT<int>(0, 0), size);
    bottom->SetName(QStringLiteral("Background"));
    shared_ptr<RasterLayer> top = rasterLayer(2, PointT<int>(64, 0), SizeT<int>(size.width / 2, size.height / 2));
    top->SetName(QStringLiteral("Layer 2"));
    top->SetMask(maskOf(SizeT<int>(size.width / 2, size.height / 2), RectT<int>(5, 5, 60, 60)));
    shared_ptr<DocumentData> doc = documentWith(size, {top, bottom});
    shared_ptr<Document::MetaData> meta(new Document::MetaData);
    meta->rwGetSection("/STD").ExclusiveData()->SetValue("XResolution", 72);
    doc->SetMetaData(meta);
    doc->SetActiveLayers(activeOf(2));
    shared_ptr<Selection> sel = selectionOf(0, SizeT<int>(64, 64), PointT<int>(64, 64), RectT<int>(4, 4, 40, 40));
    sel->SetName(QStringLiteral("Selection 1"));
    doc->SetActiveSelection(doc->AddSelection(sel, 0, Document::InsertAtReference));
    return doc;
}

inline void openIn(WorkSpace& ws, const shared_ptr<DocumentData>& doc)
{
    Document::snapshots_t list;
    list.list.push_back(Document::SnapshotInfo{doc, QString()});
    ws.SetDocuments(list, QStringLiteral("test"), false);
}

// Random bytes into `rect` of one channel.
inline void paint(DataChannel* channel, const RectT<int>& rect, std::mt19937& rng)
{
    const RectT<int> r = rect & RectT<int>(channel->size());
    if (r.isEmpty())
        return;
    DenseChannel c(r.width(), r.height(), channel->type());
    randomBytes(c, RectT<int>(0, 0, r.width(), r.height()), rng);
    DataStorage::setData(*channel, r, c.bytes.data(), unsigned(c.w * c.es));
}

inline void put(std::ostringstream& out, const DataChannel* c)
{
    if (!c) {
        out << "none;";
        return;
    }
    out << c->width() << 'x' << c->height() << ':' << int(c->type()) << ':';
    const std::vector<unsigned char> bytes = readAll(*c);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out << ';';
}

inline void putLayer(std::ostringstream& out, const Layer& layer)
{
    out << "L" << layer.Id() << ' ' << layer.Name().toStdString() << ' ' << layer.Offset().x << ','
        << layer.Offset().y << ' ' << int(layer.State() & Document::LayerVisible) << ' '
        << (layer.Combiner() ? layer.Combiner()->Opacity() : -1.0f) << ' ' << layer.MaskOffset().x << ','
        << layer.MaskOffset().y << ';';
    put(out, layer.Mask().get());
    const PixelPlane& plane = layer.RasterPlane();
    for (Channel c : plane.channelSet(DataStorage::FilterAll)) {
        out << int(c) << '=';
        put(out, plane.channelReadOnly(c));
    }
    if (const auto* group = qobject_cast<const LayerGroup*>(&layer)) {
        out << "{";
        for (const auto& child : group->Children())
            putLayer(out, *child);
        out << "}";
    }
}

// Everything of a snapshot a user could see, as bytes: layer planes, masks, properties, the
// selections, the metadata and the view state.
inline std::string deepCopy(const DocumentData& doc)
{
    std::ostringstream out;
    out << doc.GetSize().width << 'x' << doc.GetSize().height << ';';
    putLayer(out, *doc.RootGroup());
    for (const auto& sel : doc.Selections()) {
        out << "S" << sel->Id() << ' ' << sel->Name().toStdString() << ' ' << sel->Offset().x << ','
            << sel->Offset().y << ' ' << sel->IsLocked() << ';';
        put(out, sel->Raster().get());
    }
    if (doc.GetMetaData()) {
        if (const auto& section = doc.MetaData_GetSection("/STD")) {
            for (const auto& e : section->Values())
                out << e.name.toStdString() << '=' << e.value.toString().toStdString() << ';';
        }
    }
    const Document::ActiveLayers& active = doc.GetActiveLayers();
    out << "A" << active.activePart << ':';
    for (unsigned id : active.ids)
        out << id << ',';
    out << "S" << doc.ActiveSelectionId();
    return out.str();
}

// The composite of a scene graph built from scratch on `doc` equals the work space's.
inline std::string sameCompositeAsFresh(WorkSpace& ws)
{
    const DataStorage::DataPyramid& shown = ws.SG_DataPyramid(Document::SGValidateFull);
    cSceneGraph fresh;
    fresh.BuildTree(ws.Document(), ws.ActiveSelectionId(), ws.GetActiveLayers(), Document::SGBuildNodes);
    fresh.Validate(Document::SGValidateFull);
    const DataStorage::DataPyramid& expected = fresh.DisplayPyramid();
    if (shown.levelCount() == 0 || expected.levelCount() == 0)
        return shown.levelCount() == expected.levelCount() ? "" : "one composite is missing";
    for (Channel c : rgba()) {
        const std::string d = sameChannel(shown.channelReadOnly(c), expected.channelReadOnly(c));
        if (!d.empty())
            return "channel " + std::to_string(int(c)) + ": " + d;
    }
    return "";
}

} // namespace Nurvo::Test
