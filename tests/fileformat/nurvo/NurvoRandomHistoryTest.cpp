// Random histories of every layer kind, depth and colour space: save, load and save again give
// the same file, and the loaded history has the saved trees, names, states and pixels.

#include "tests/fileformat/nurvo/NurvoTestSupport.h"

#include "cmm/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/effects/ShadowEffects.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/FileSaveOptionsBase.h"
#include "fileformat/nurvo/FileFormatNurvo.h"
#include "fileformat/nurvo/NurvoLayerStruct.h"

#include <QBuffer>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>

using namespace Nurvo::Document;
using namespace Nurvo::Document::FileFormat;
using Nurvo::SharedPtr;
using Nurvo::SmartPtr;
using Nurvo::DataStorage::ChannelSet;
using Nurvo::DataStorage::ChannelType;
using Nurvo::DataStorage::ColorSpace;
using Nurvo::DataStorage::DataChannel;
using Nurvo::DataStorage::FilterAll;
using Nurvo::DataStorage::PixelPlane;
using Nurvo::Document::Selection;

namespace {

using Rng = std::mt19937;

const Nurvo::Detail::SizeT<int> kSize{90, 70};

SharedPtr<PixelPlane> randomPlane(Rng& rng, ColorSpace space, ChannelType type)
{
    const Nurvo::Detail::SizeT<int> size{int(1 + rng() % 100), int(1 + rng() % 80)};
    SharedPtr<PixelPlane> p(new PixelPlane(ChannelSet::standardChannels(space, true), type, size, {}));
    for (auto id : p->channelSet(FilterAll)) {
        DataChannel& c = *p->channelReadWrite(id);
        for (int k = int(rng() % 4); k >= 0; --k) {
            unsigned char value[8];
            for (unsigned char& b : value)
                b = static_cast<unsigned char>(rng());
            if (type == Nurvo::DataStorage::TypeF32) {
                const float f = float(rng() % 1000) / 1000.0f;
                std::memcpy(value, &f, 4);
            }
            const int x = int(rng() % unsigned(size.width)), y = int(rng() % unsigned(size.height));
            c.fillRect({x, y, std::min(size.width, x + 1 + int(rng() % 70)), std::min(size.height, y + 1 + int(rng() % 70))},
                       value);
        }
    }
    return p;
}

void common(Rng& rng, Layer& layer, int n)
{
    layer.SetName(rng() % 5 ? QStringLiteral("layer %1").arg(n) : QString());
    layer.SetLayerLocks(LayerLocks(int(rng() % 2 ? LayerLockAll : 0)));
    if (rng() % 3 == 0)
        layer.SetState(layer.State() & ~LayerState(LayerVisible));
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner->SetMode(rng() % 2 ? LayerCombiner::Multiply : LayerCombiner::Normal);
    combiner->SetOpacityCoeff(float(rng() % 100) / 100.0f);
    layer.SetCombiner(combiner);
    if (rng() % 3 == 0) {
        SharedPtr<LayerCombinerFilter> filter(new LayerCombinerFilter);
        filter->thisLayer = {10, 20, 200, 250};
        layer.SetCombinerFilter(filter);
    }
    if (rng() % 3 == 0) {
        SharedPtr<DataChannel> mask(new DataChannel({int(1 + rng() % 90), int(1 + rng() % 70)}, Nurvo::DataStorage::TypeU8));
        const unsigned char v = static_cast<unsigned char>(rng());
        mask->fillRect({0, 0, 10, 10}, &v);
        layer.SetMask(mask);
    }
    // Adjustment layers carry no effects.
    if (rng() % 3 == 0 && layer.LayerType() != LayerTypeAdjust)
        layer.AddEffect(shared_ptr<LayerEffect>(new DropShadow), -1);
}

shared_ptr<Layer> randomLayer(Rng& rng, ColorSpace space, ChannelType type, int depth, int& n);

void fill(Rng& rng, DocumentData& doc, unsigned parent, ColorSpace space, ChannelType type, int depth, int& n)
{
    for (int k = int(rng() % 4); k >= 0; --k) {
        shared_ptr<Layer> layer = randomLayer(rng, space, type, depth, n);
        const unsigned id = doc.internalAddLayer(layer, parent, 0, InsertAtReference);
        if (layer->LayerType() == LayerTypeGroup && depth < 3)
            fill(rng, doc, id, space, type, depth + 1, n);
    }
}

shared_ptr<Layer> randomLayer(Rng& rng, ColorSpace space, ChannelType type, int depth, int& n)
{
    ++n;
    Layer* layer = nullptr;
    switch (rng() % (depth < 3 ? 6 : 5)) {
    case 0: {
        auto* r = new RasterLayer;
        r->SetPlane(randomPlane(rng, space, type));
        r->SetOffset({int(rng() % 20) - 10, int(rng() % 20) - 10});
        layer = r;
        break;
    }
    case 1: {
        auto* a = new AdjustLayer;
        if (rng() % 2) {
            auto* levels = new Adjustment_Levels;
            levels->levels[Nurvo::DataStorage::Channel(1)].Gamma = 1.5f;
            a->SetAdjustment(shared_ptr<Adjustment>(levels));
        } else {
            a->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
        }
        layer = a;
        break;
    }
    case 2: {
        auto* t = new TextLayer;
        TextLayer::DataHolderPtr holder(new TextLayer::sDataHolder);
        holder->text->setDocumentMargin(0);
        holder->text->setPlainText(QStringLiteral("text %1").arg(n));
        t->SetDataHolder(holder);
        layer = t;
        break;
    }
    case 3: {
        auto* s = new ShapesLayer;
        ShapesLayer::DataHolderPtr holder(new ShapesLayer::sDataHolder);
        holder->params.capStyle = rng() % 2 ? Qt::RoundCap : Qt::FlatCap;
        holder->params.penStyle = Qt::SolidLine;
        s->SetDataHolder(holder);
        layer = s;
        break;
    }
    case 4: {
        auto* a = new ArtisticLayer;
        ArtisticLayer::DataHolderPtr holder(new ArtisticLayer::sDataHolder);
        holder->transition = float(rng() % 10) / 10.0f;
        a->SetDataHolder(holder);
        layer = a;
        break;
    }
    default:
        layer = new LayerGroup;
        break;
    }
    shared_ptr<Layer> held(layer);
    common(rng, *layer, n);
    return held;
}

snapshots_t randomHistory(Rng& rng, ColorSpace space, ChannelType type)
{
    snapshots_t s;
    const int count = int(1 + rng() % 5);
    for (int k = 0; k < count; ++k) {
        shared_ptr<DocumentData> doc(new DocumentData);
        doc->SetChannelSet(ChannelSet::standardChannels(space, true));
        doc->SetChannelType(type);
        doc->SetSize(kSize);
        doc->SetProfile(Nurvo::CMM::cProfile::CreateXYZ());
        shared_ptr<MetaData> meta(new MetaData);
        doc->SetMetaData(meta);
        int n = 0;
        fill(rng, *doc, 0, space, type, 0, n);
        unsigned previous = 0;
        for (int j = int(rng() % 3); j > 0; --j) {
            shared_ptr<Selection> sel(new Selection);
            sel->SetName(QStringLiteral("sel %1").arg(j));
            sel->SetLocked(rng() % 2);
            if (rng() % 2) {
                SharedPtr<DataChannel> raster(new DataChannel({40, 30}, Nurvo::DataStorage::TypeU8));
                const unsigned char full = 255;
                raster->fillRect({3, 3, 20, 20}, &full);
                sel->SetRaster(raster);
            }
            previous = doc->AddSelection(sel, previous, InsertAfterReference);
        }
        if (previous && rng() % 2)
            doc->SetActiveSelection(previous);
        s.list.push_back({doc, QStringLiteral("step %1").arg(k)});
    }
    s.current = int(rng() % unsigned(count + 1)) - 1;
    return s;
}

QByteArray save(const snapshots_t& s)
{
    const FileFormatNurvo format;
    auto options = format.CreateNativeSaveOptions(Nurvo::DataStorage::ColorSpaceRGB, Nurvo::DataStorage::TypeU8,
                                                  kSize, BaseCapsFlags(0x7F), LostFeaturesFlags());
    options->used = 0x7F;
    PixelPlane flat(ChannelSet::standardChannels(Nurvo::DataStorage::ColorSpaceRGB, false), Nurvo::DataStorage::TypeU8,
                    kSize, {});
    format.FinalizeSaveOptions(options, s, flat);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.lastError.toStdString();
    return bytes;
}

// The tree as text: kind, name, state, locks, offsets, mode, opacity, filter, mask, effects.
void describe(const Layer& layer, QString& out)
{
    out += QStringLiteral("(%1 '%2' %3 %4 %5,%6 %7 %8 %9 %10 %11")
               .arg(layer.LayerType())
               .arg(layer.Name())
               .arg(int(layer.State()) & 7)
               .arg(int(layer.Locks()))
               .arg(layer.Offset().x)
               .arg(layer.Offset().y)
               .arg(layer.Combiner() ? int(layer.Combiner()->Mode()) : -1)
               .arg(layer.Combiner() ? double(layer.Combiner()->Opacity()) : -1.0)
               .arg(bool(layer.CombinerFilter()))
               .arg(layer.Mask() ? layer.Mask()->width() : -1)
               .arg(layer.Effects().size());
    if (layer.LayerType() == LayerTypeRaster) {
        const PixelPlane& p = *static_cast<const RasterLayer&>(layer).Plane();
        out += QStringLiteral(" %1x%2").arg(p.size().width).arg(p.size().height);
        for (auto id : p.channelSet(FilterAll)) {
            const DataChannel& c = *p.channelReadOnly(id);
            std::vector<unsigned char> dense(std::size_t(c.width()) * c.height() * c.elementSize());
            getData(c, Nurvo::Detail::RectT<int>(c.size()), dense.data(), unsigned(c.width() * c.elementSize()));
            out += QString::number(qHash(QByteArray(reinterpret_cast<const char*>(dense.data()), int(dense.size()))));
        }
    }
    if (layer.LayerType() == LayerTypeText)
        out += static_cast<const TextLayer&>(layer).DataHolder()->text->toPlainText();
    if (layer.LayerType() == LayerTypeGroup)
        for (const auto& c : static_cast<const LayerGroup&>(layer).Children())
            describe(*c, out);
    out += ")";
}

QString describe(const snapshots_t& s)
{
    QString out = QStringLiteral("current %1;").arg(s.current < 0 ? int(s.list.size()) - 1 : s.current);
    for (const SnapshotInfo& info : s.list) {
        const DocumentData& doc = *info.document;
        out += info.name + QStringLiteral(" %1 %2;").arg(int(doc.GetChannelType())).arg(doc.GetSize().width);
        describe(*doc.RootGroup(), out);
        for (const auto& sel : doc.Selections())
            out += QStringLiteral("[%1 %2 %3]").arg(sel->Name()).arg(sel->IsLocked()).arg(bool(sel->Raster()));
        out += QStringLiteral(" active selection %1\n").arg(doc.ActiveSelectionId() ? 1 : 0);
    }
    return out;
}

} // namespace

TEST(NurvoRandomHistory, SaveLoadSaveIsStable)
{
    const ColorSpace spaces[] = {Nurvo::DataStorage::ColorSpaceRGB, Nurvo::DataStorage::ColorSpaceGray,
                                 Nurvo::DataStorage::ColorSpaceCMYK, Nurvo::DataStorage::ColorSpaceLab};
    const ChannelType types[] = {Nurvo::DataStorage::TypeU8, Nurvo::DataStorage::TypeU16, Nurvo::DataStorage::TypeF32};
    Rng rng(20261228);
    const FileFormatNurvo format;
    for (int round = 0; round < 24; ++round) {
        const ColorSpace space = spaces[round % 4];
        const ChannelType type = types[(round / 4) % 3];
        const snapshots_t history = randomHistory(rng, space, type);
        const QByteArray first = save(history);
        QBuffer device;
        device.setData(first);
        snapshots_t loaded;
        ASSERT_TRUE(format.LoadData(&device, loaded, nullptr)) << round << format.lastError.toStdString();
        EXPECT_EQ(describe(loaded).toStdString(), describe(history).toStdString()) << round;
        const QByteArray second = save(loaded);
        EXPECT_TRUE(second == first) << "round " << round << ": " << first.size() << " vs " << second.size();
    }
}
