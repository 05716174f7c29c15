// Random documents saved in every depth, colour space, choice of alpha and layers and both
// versions, read back by ImageMagick, PIL and our own reader.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/TestDevices.h"
#include "tests/fileformat/psd/PsdTestDocuments.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace Nurvo::Document::FileFormat {
namespace {

using namespace DataStorage;
using namespace Nurvo::Test;
using namespace Nurvo::Test::Psd;

// Any depth other than 8 or 16 ends up as TypeF32, so a new depth in allChoices needs its own case
// here.
ChannelType typeOf(int depth)
{
    return depth == 8 ? TypeU8 : depth == 16 ? TypeU16 : TypeF32;
}

// The pointers in order are borrowed from the layers that doc creates, so they are of use only
// while doc lives. A null entry stands for the divider record that precedes a group's contents in
// the file.
struct Generated
{
    TestDocument doc;
    PixelPlane merged;
    std::vector<const Layer*> order; // the layers with records, bottom first, groups at their folder
};

// A document of a background, an offset layer with opacity, mode, mask, blend-if, locks and
// visibility drawn at random, a group (Pass Through or not) holding a layer and a nested group,
// and perhaps an Invert layer; guides, a resolution and a caption in its metadata.
Generated generate(unsigned seed, ColorSpace space, int depth, bool masks = true)
{
    // The same seed and arguments replay the same draws. Each draw moves the generator on, so
    // adding, removing or reordering one changes everything generated after it.
    std::mt19937 rng(seed);
    // Gives 0 to n - 1; n has to be positive, as it is the divisor.
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // 11 to 15 wide and 7 to 10 high: small enough for the per-pixel checks, which convert a whole
    // channel for a single sample, yet large enough for the fixed layer sizes below.
    const int W = 11 + pick(5), H = 7 + pick(4);
    Generated g{TestDocument(space, typeOf(depth), W, H), {}, {}};
    TestDocument& doc = g.doc;
    const ChannelSet set = ChannelSet::standardChannels(space, true);
    const auto pattern = [&](int w, int h, int holes) {
        const unsigned salt = rng();
        return makePlane(set, typeOf(depth), w, h, [&](int x, int y, Channel id) -> unsigned short {
            // The hash mixes position, channel and a salt drawn for each call, so a swapped
            // channel, a shifted row or the pixels of the wrong layer show up as differing
            // samples.
            const unsigned v = (unsigned(x) * 7919u + unsigned(y) * 104729u + unsigned(id) * 3571u + salt) * 2654435761u;
            // Rounding down to a multiple of 257 leaves a 16-bit value whose two bytes are equal,
            // which has an exact 8-bit counterpart. For example 4660 / 257 is 18, and 18 * 257 =
            // 4626, or 18 in 8 bits. Comparisons can then ask for equality at either depth.
            if (id != Alpha)
                return static_cast<unsigned short>((v >> 16) / 257 * 257);
            // With holes at 3, pixels whose x + y is a multiple of 3 are fully transparent; with 0
            // there are no such pixels. The test for nonzero holes also keeps the remainder from
            // dividing by zero.
            if (holes && (x + y) % holes == 0)
                return 0;
            // Pixel (1,1) gives 1 % 3 == 1 and so the half alpha 128 * 257, which is 128 in 8
            // bits; (2,1) gives 2 and is opaque. Even a plane without holes therefore has partial
            // alpha.
            return (x * y) % 3 == 1 ? 128 * 257 : 65535;
        });
    };
    const LayerCombiner::eMode modes[] = {LayerCombiner::Normal, LayerCombiner::Multiply, LayerCombiner::Screen,
                                          LayerCombiner::Overlay, LayerCombiner::Difference, LayerCombiner::Darken};
    // 0.5 and 0.25 do not fall on a whole step of 255 (127.5 and 63.75), so they show how the
    // opacity is rounded on its way into the file.
    const float opacities[] = {1.f, 0.5f, 0.25f, 0.8f};
    const auto decorate = [&](Layer* layer, bool blendIf) {
        shared_ptr<LayerCombiner> combiner(new LayerCombiner);
        combiner->SetMode(modes[pick(6)]);
        combiner->SetOpacityCoeff(opacities[pick(4)]);
        layer->SetCombiner(combiner);
        // One layer in four is hidden; the other state bits stay as they were.
        if (pick(4) == 0)
            layer->SetState(layer->State() & ~LayerState(LayerVisible));
        const int locks[] = {0, 1, 2, 4, 5, 16};
        layer->SetLayerLocks(LayerLocks(locks[pick(6)]));
        if (blendIf && pick(3) == 0) {
            SharedPtr<LayerCombinerFilter> filter(new LayerCombinerFilter);
            // The two ranges differ in every value, so exchanging them or shifting an entry cannot
            // pass the comparison in checkOwnReader.
            filter->thisLayer = {10, 40, 200, 250};
            filter->underlyingLayer = {0, 20, 230, 255};
            layer->SetCombinerFilter(filter);
        }
        if (pick(2) == 0 && masks) {
            // The mask is 8-bit whatever the document's depth. Its filled area leaves uneven
            // margins, one column on the left and two on the right, and holds a 2 x 2 patch of
            // 100, so a mirrored or shifted mask or one reduced to on and off is noticed.
            DataChannel mask({W, H}, TypeU8);
            const unsigned char on = 255, half = 100;
            mask.fillRect({1, 1, W - 2, H - 1}, &on);
            mask.fillRect({2, 2, 4, 4}, &half);
            doc.setMask(layer, mask, {0, 0}, pick(4) != 0);
        }
    };

    RasterLayer* background = doc.raster("Background", pattern(W, H, 0));
    background->SetLayerLocks(LayerLockPosition | LayerLockTransparency);
    g.order.push_back(background);
    // The name has a non-ASCII letter and a space, which matter to the name checks in checkMagick
    // and checkPil. The offset runs from -2 to 3 across and -1 to 2 down, so the 5 x 4 layer may
    // stick out at the left and top, but never at the right or bottom.
    RasterLayer* a = doc.raster(QString::fromUtf8("Layer \xc3\xa4"), pattern(5, 4, 3), {pick(6) - 2, pick(4) - 1});
    decorate(a, true);
    g.order.push_back(a);
    LayerGroup* group = doc.group("Group");
    if (pick(2) == 0) {
        shared_ptr<LayerCombiner> pass(new LayerCombiner);
        pass->SetMode(LayerCombiner::PassThrough);
        group->SetCombiner(pass);
    } else {
        // Folder records carry no blend-if ranges.
        decorate(group, false);
    }
    // It goes in before the group's contents because records run bottom first: the divider closes
    // the group from below and the folder follows its contents. The full order is Background, the
    // offset layer, null, B, null, C, Nested, Group and perhaps Invert, and flatten has to yield
    // the same sequence.
    g.order.push_back(nullptr); // the divider
    RasterLayer* b = doc.raster("B", pattern(W - 3, H - 2, 4), {2, 1}, group->Id());
    decorate(b, true);
    g.order.push_back(b);
    LayerGroup* nested = doc.group("Nested", group->Id());
    g.order.push_back(nullptr);
    // Placed to touch the bottom right corner of the document exactly, which tests the far edges
    // of the box without leaving the canvas.
    RasterLayer* c = doc.raster("C", pattern(3, 3, 0), {W - 3, H - 3}, nested->Id());
    decorate(c, true);
    g.order.push_back(c);
    g.order.push_back(nested);
    g.order.push_back(group);
    if (pick(3) == 0) {
        auto* invert = doc.adjustment("Invert", true);
        g.order.push_back(invert);
    }
    // Either a top-level layer or the most deeply nested one is active, and half the time the
    // group as well, so a multiple selection is covered too.
    doc.active.ids = {pick(2) ? a->Id() : c->Id()};
    if (pick(2))
        doc.active.ids.push_back(group->Id());

    shared_ptr<MetaData> meta(new MetaData);
    meta->rwGetSection("/NURVO")->SetValue("GuidelinesHorz", "3;5");
    meta->rwGetSection("/NURVO")->SetValue("GuidelinesVert", "4");
    meta->rwGetSection("/STD")->SetValue("XResolution", 150.0);
    meta->rwGetSection("/STD")->SetValue("YResolution", 150.0);
    meta->rwGetSection("/STD")->SetValue("ResolutionUnit", 2u);
    meta->rwGetSection("/STD")->SetValue("Author", "Tester");
    doc.document->SetMetaData(meta);

    // The composite the caller hands over with the document: made by the test, not composed here.
    g.merged = pattern(W, H, 5);
    // The merged pixels have nothing to do with what the layers would compose to, so a writer that
    // made its own composite in place of this plane would fail checkOwnMerged.
    g.merged.setProfile(StandardProfile(space));
    return g;
}

// allChoices fills this by position, so the order of the fields matters. version is 1 for PSD and
// 2 for PSB.
struct Choice
{
    int depth;
    ColorSpace space;
    bool alpha;
    bool layers;
    int version;
};

// On failure error receives the format's message and whatever bytes were written are still
// returned. On success error is left alone, so the caller has to pass it in empty and test it
// before using the result.
QByteArray save(const Generated& g, const Choice& c, QString& error)
{
    FileFormatPSD psd;
    FileFormatPSB psb;
    // Both formats are used through the PSD type, so the steps below are the same for either
    // version.
    const FileFormatPSD& format = c.version == 2 ? psb : psd;
    const snapshots_t snapshots = g.doc.snapshots();
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    format.CollectFeatures(snapshots, g.merged, caps, lost);
    FileFormatBase::SaveOptionsPtr record =
        format.CreateNativeSaveOptions(c.space, typeOf(c.depth), g.merged.size(), caps, lost);
    // Replaces the set of used features with the choice under test; the profile and the metadata
    // are asked for each time. This stands before FinalizeSaveOptions so that the options are
    // finalised for this choice.
    record->used = CapProfile | CapExif | (c.alpha ? CapAlpha : 0) | (c.layers ? CapLayers : 0);
    format.FinalizeSaveOptions(record, snapshots, g.merged);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // The record holds a plain pointer to a local buffer, so Save has to run before this function
    // returns.
    record->device = &buffer;
    if (!format.Save(record, nullptr))
        error = format.lastError;
    return bytes;
}

// Channel `id` of `plane` over `rect` (clipped to nothing outside) as 8-bit samples.
std::vector<int> samples8(const PixelPlane& plane, Channel id, const Detail::RectT<int>& rect)
{
    // A channel the plane lacks gives an empty list, not zeros. Compared with a plane that has the
    // channel, it is therefore a mismatch even where all samples are 0.
    std::vector<int> out;
    const DataChannel* channel = plane.channelReadOnly(id);
    if (!channel)
        return out;
    DataChannel eight(*channel, TypeU8);
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x = rect.x0; x < rect.x1; ++x) {
            // Positions outside the channel keep this 0, so the result has one entry per position
            // of rect, and two planes of different extent can be compared over the same rect.
            unsigned char v = 0;
            if (x >= 0 && y >= 0 && x < eight.width() && y < eight.height())
                getData(eight, {x, y, x + 1, y + 1}, &v, 1);
            out.push_back(v);
        }
    return out;
}

// The loaded tree in file order: the group nodes where their folder record stood.
void flatten(const LayerGroup& group, std::vector<const Layer*>& out)
{
    const auto& children = group.Children();
    // The children are walked backwards to get the bottom one first. A group holding B and above
    // it Nested with C gives null, B, null, C, Nested, Group, as generate lists them.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (const auto* sub = dynamic_cast<const LayerGroup*>(it->get())) {
            out.push_back(nullptr);
            flatten(*sub, out);
        }
        out.push_back(it->get());
    }
}

void checkOwnMerged(const Generated& g, const Choice& c, const QByteArray& bytes)
{
    // QBuffer wants a pointer to a non-const array, hence the copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The PSD class reads the PSB bytes as well; no separate reader is chosen by version.
    FileFormatPSD format;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    // A failed ASSERT leaves only this function; the test then goes on with its other checks of
    // the same file.
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr)) << format.lastError.toStdString();
    const Detail::RectT<int> all(g.merged.size());
    // Alpha is compared only if the choice kept it.
    for (Channel id : ChannelSet::standardChannels(c.space, c.alpha))
        EXPECT_EQ(samples8(plane, id, all), samples8(g.merged, id, all)) << "channel " << id;
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 150.0);
}

void checkOwnReader(const Generated& g, const Choice& c, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPSD format;
    snapshots_t loaded;
    ASSERT_TRUE(format.LoadData(&buffer, loaded, nullptr)) << format.lastError.toStdString();
    // A reference into loaded, which has to stay alive for the rest of the function.
    const DocumentData& doc = *loaded.list.at(0).document;
    EXPECT_EQ(doc.GetSize(), g.doc.document->GetSize());
    EXPECT_EQ(doc.GetChannelType(), typeOf(c.depth));
    EXPECT_EQ(doc.GetChannelSet().colorSpace(), c.space);
    std::vector<const Layer*> got;
    flatten(*doc.RootGroup(), got);
    // Layer records are expected as soon as alpha or layers is chosen. Alpha alone thus still
    // brings back the whole tree; only with neither does the file come back as a single layer.
    if (!c.alpha && !c.layers) {
        ASSERT_EQ(got.size(), 1u); // the merged image as its background
        return;
    }
    // Has to be fatal: the loop below indexes order with positions of got.
    ASSERT_EQ(got.size(), g.order.size());
    const std::vector<unsigned>& activeIds = loaded.list.at(0).ActiveLayers().ids;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Layer* want = g.order[i];
        const Layer* have = got[i];
        if (!want) {
            EXPECT_EQ(have, nullptr) << i;
            continue;
        }
        SCOPED_TRACE(want->Name().toStdString());
        // Fatal because have is dereferenced from here on; a null here means a divider came back
        // where a layer was saved.
        ASSERT_NE(have, nullptr);
        EXPECT_EQ(have->Name(), want->Name());
        EXPECT_EQ(have->LayerType(), want->LayerType());
        EXPECT_EQ(bool(have->State() & LayerVisible), bool(want->State() & LayerVisible));
        EXPECT_EQ(int(have->Locks()), int(want->Locks()));
        EXPECT_EQ(bool(have->Mask()), bool(want->Mask()));
        EXPECT_EQ(have->BlendChannels().contains(Mask), want->BlendChannels().contains(Mask));
        EXPECT_EQ(have->Combiner()->Mode(), want->Combiner()->Mode());
        // The saved side is cut off to a byte, 0.5 giving 127. The loaded side is already such a
        // byte divided by 255, and the added 0.5 keeps a float product just under 127 from
        // dropping to 126.
        EXPECT_EQ(int(have->Combiner()->Opacity() * 255.f + 0.5f), int(want->Combiner()->Opacity() * 255.f));
        const LayerCombinerFilter* wf = want->CombinerFilter().get();
        const LayerCombinerFilter* hf = have->CombinerFilter().get();
        EXPECT_EQ(bool(hf), bool(wf));
        if (wf && hf) {
            EXPECT_EQ(hf->thisLayer, wf->thisLayer);
            EXPECT_EQ(hf->underlyingLayer, wf->underlyingLayer);
        }
        const auto active = [](const std::vector<unsigned>& ids, unsigned id) {
            return std::find(ids.begin(), ids.end(), id) != ids.end();
        };
        // Each id is looked up among the active ids of its own document, so the loaded layers need
        // not have the ids of the saved ones.
        EXPECT_EQ(active(activeIds, have->Id()), g.doc.active.ExistLayer(want->Id()));
        if (want->LayerType() != LayerTypeRaster)
            continue;
        // Pixels over the document, where the layers put them.
        const Detail::RectT<int> docRect(g.doc.document->GetSize());
        // The loaded plane may have another extent and offset than the saved one, so both are
        // sampled over the document's rect moved into their own coordinates. With an offset of
        // (-2,-1) the rect starts at plane pixel (2,1), and what lies off the canvas is not
        // compared. Colours are compared under zero alpha too.
        const auto inDocument = [&](const Layer* l, Channel id) {
            const Detail::PointT<int> o = l->Offset();
            return samples8(l->RasterPlane(), id, docRect.translated(-o.x, -o.y));
        };
        for (Channel id : ChannelSet::standardChannels(c.space, true))
            EXPECT_EQ(inDocument(have, id), inDocument(want, id)) << "channel " << id;
        if (want->Mask()) {
            // Mask offsets are taken off separately on each side, since the loaded mask may be
            // placed differently and still cover the same document pixels.
            const Detail::PointT<int> wo = want->MaskOffset(), ho = have->MaskOffset();
            DataChannel w8(*want->Mask(), TypeU8), h8(*have->Mask(), TypeU8);
            for (int y = 0; y < docRect.y1; ++y)
                for (int x = 0; x < docRect.x1; ++x) {
                    unsigned char a = 0, b = 0;
                    getData(w8, {x - wo.x, y - wo.y, x - wo.x + 1, y - wo.y + 1}, &a, 1);
                    getData(h8, {x - ho.x, y - ho.y, x - ho.x + 1, y - ho.y + 1}, &b, 1);
                    ASSERT_EQ(int(b), int(a)) << "mask at " << x << "," << y;
                }
        }
    }
}

// ImageMagick's pixels of one frame from its text dump: per pixel the channel values as stored
// (inks and Lab as the file means them), alpha last.
std::vector<std::vector<int>> magickPixels(const QString& path, int frame, int depth)
{
    // Frame 0 is the merged image and the layers follow from 1. Setting the depth also fixes how
    // many hex digits each value has in the dump.
    const QByteArray text = toolOutput("convert", {QStringLiteral("%1[%2]").arg(path).arg(frame), "-depth",
                                             QString::number(depth), "txt:-"});
    std::vector<std::vector<int>> out;
    // Two digits per value at 8 bits and four at 16, so FF8000 reads as 255, 128, 0 at depth 8.
    const int digits = depth / 4;
    for (const QByteArray& line : text.split('\n')) {
        const int hash = line.indexOf('#');
        // The dump opens with a header line that starts with a hash; pixel lines have theirs
        // further in, before the hex digits.
        if (line.startsWith('#') || hash < 0)
            continue;
        const QByteArray hex = line.mid(hash + 1, line.indexOf(' ', hash) - hash - 1);
        std::vector<int> pixel;
        for (int i = 0; i + digits <= hex.size(); i += digits)
            pixel.push_back(hex.mid(i, digits).toInt(nullptr, 16));
        out.push_back(pixel);
    }
    return out;
}

// Channel `id` of a layer plane at document position (x, y) on the file's scale.
int sampleAt(const PixelPlane& plane, Channel id, int x, int y, int depth)
{
    // x and y index the plane itself, so checkMagick takes the layer's offset off first. For the
    // merged image the two positions are the same. A missing channel or a position outside gives
    // 0.
    const DataChannel* channel = plane.channelReadOnly(id);
    if (!channel || x < 0 || y < 0 || x >= plane.width() || y >= plane.height())
        return 0;
    if (depth == 8) {
        DataChannel eight(*channel, TypeU8);
        unsigned char v = 0;
        getData(eight, {x, y, x + 1, y + 1}, &v, 1);
        return v;
    }
    // Any depth other than 8 is sampled at 16 bits; checkMagick returns before it would ask at 32.
    DataChannel sixteen(*channel, TypeU16);
    unsigned short v = 0;
    getData(sixteen, {x, y, x + 1, y + 1}, &v, 2);
    return v;
}

void checkMagick(const Generated& g, const Choice& c, const QString& path)
{
    // The label comes last because layer names can contain spaces: the fields before it are found
    // by index, and the name is joined again from field 6 on.
    const QString format = QStringLiteral("%w %h %z %[colorspace] %X %Y %l\n");
    // ImageMagick 6 has no 32-bit zip prediction, which the "Lr32" records use: of those files
    // it reads the merged image only.
    const QString frames = c.depth == 32 ? path + "[0]" : path;
    const QList<QByteArray> lines = toolOutput("identify", {"-format", format, frames}).trimmed().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    const QList<QByteArray> merged = lines[0].split(' ');
    const SizeT<int> size = g.doc.document->GetSize();
    EXPECT_EQ(merged.value(0).toInt(), size.width);
    EXPECT_EQ(merged.value(1).toInt(), size.height);
    EXPECT_EQ(merged.value(2).toInt(), c.depth);
    // Indexed by the ColorSpace value, as are the tables in checkPil and describe; they have to
    // follow the enum's order.
    const char* spaces[] = {"", "Gray", "sRGB", "CMYK", "CIELab"};
    EXPECT_EQ(merged.value(3), QByteArray(spaces[c.space]));
    if (c.depth == 32)
        return;

    // The layers with pixels, in file order.
    std::vector<const Layer*> layers;
    if (c.alpha || c.layers)
        for (const Layer* l : g.order)
            if (l && l->LayerType() == LayerTypeRaster)
                layers.push_back(l);
    // Groups, dividers and the Invert layer have no frame of their own. With its four raster
    // layers a document gives five lines, or just one if neither alpha nor layers was chosen.
    ASSERT_EQ(lines.size(), int(layers.size()) + 1);
    const int full = c.depth == 8 ? 255 : 65535;
    const ChannelSet colours = ChannelSet::standardChannels(c.space, false);

    const std::vector<std::vector<int>> top = magickPixels(path, 0, c.depth);
    ASSERT_EQ(int(top.size()), size.width * size.height);
    for (int i = 0; i < int(top.size()); ++i) {
        // The dump runs row by row from the top left, so the index alone gives the position.
        const int x = i % size.width, y = i / size.width;
        const int alpha = c.alpha ? sampleAt(g.merged, Alpha, x, y, c.depth) : full;
        if (c.alpha) {
            ASSERT_EQ(top[std::size_t(i)].back(), alpha) << "merged alpha at " << x << "," << y;
        }
        // ImageMagick un-mattes partial alpha from white, which the file does not hold.
        if (alpha != full)
            continue;
        int k = 0;
        for (Channel id : colours)
            ASSERT_EQ(top[std::size_t(i)].at(std::size_t(k++)), sampleAt(g.merged, id, x, y, c.depth))
                << "merged channel " << id << " at " << x << "," << y;
    }

    for (std::size_t n = 0; n < layers.size(); ++n) {
        const Layer* l = layers[n];
        SCOPED_TRACE(l->Name().toStdString());
        const QList<QByteArray> f = lines[int(n) + 1].split(' ');
        const Detail::RectT<int> bounds = l->OpacityBounds().translated(l->Offset().x, l->Offset().y);
        // A layer with no opacity bounds is expected as a frame of the document's size at the
        // origin.
        const bool whole = l->OpacityBounds().isEmpty();
        const Detail::RectT<int> rect = whole ? Detail::RectT<int>(size) : bounds;
        EXPECT_EQ(f.value(0).toInt(), rect.width());
        EXPECT_EQ(f.value(1).toInt(), rect.height());
        EXPECT_EQ(f.value(4).toInt(), rect.x0);
        EXPECT_EQ(f.value(5).toInt(), rect.y0);
        EXPECT_EQ(QString::fromUtf8(lines[int(n) + 1].split(' ').mid(6).join(' ')), l->Name());
        const std::vector<std::vector<int>> pixels = magickPixels(path, int(n) + 1, c.depth);
        ASSERT_EQ(int(pixels.size()), rect.width() * rect.height());
        // Cut off to a byte as in checkOwnReader, so 0.5 counts as 127 / 255 and not as one half.
        const int opacity = int(l->Combiner()->Opacity() * 255.f);
        const bool masked = l->Mask() && l->BlendChannels().contains(Mask);
        for (int i = 0; i < int(pixels.size()); ++i) {
            // From frame index to document position, then to layer pixel. For a 5 x 4 layer at
            // (-2,-1), index 7 is document pixel (0,0) and layer pixel (2,1).
            const int x = rect.x0 + i % rect.width(), y = rect.y0 + i / rect.width();
            const int lx = x - l->Offset().x, ly = y - l->Offset().y;
            int k = 0;
            for (Channel id : colours)
                ASSERT_EQ(pixels[std::size_t(i)].at(std::size_t(k++)), sampleAt(l->RasterPlane(), id, lx, ly, c.depth))
                    << "channel " << id << " at " << x << "," << y;
            // ImageMagick folds the layer's opacity and enabled mask into its alpha.
            double a = sampleAt(l->RasterPlane(), Alpha, lx, ly, c.depth) * opacity / 255.0;
            if (masked) {
                unsigned char m = 0;
                const Detail::PointT<int> o = l->MaskOffset();
                getData(*l->Mask(), {x - o.x, y - o.y, x - o.x + 1, y - o.y + 1}, &m, 1);
                // For example alpha 128 at opacity 127 gives 63.75, and a mask value of 100 brings
                // that down to 25.
                a = a * m / 255.0;
            }
            // The margin is one 8-bit step on the file's scale plus a half for rounding: 1.5 at 8
            // bits and 257.5 at 16. The product here is not rounded between its steps.
            EXPECT_NEAR(pixels[std::size_t(i)].back(), a, full / 255.0 + 0.5) << "alpha at " << x << "," << y;
        }
    }
}

// PIL (Debian's, 9.4) reads version 1 files of 8 bits; of layered files only RGB ones without
// layer masks, and of the other colour spaces only files of their colour channels alone. What it
// reads: mode, size, the merged samples and each record's name and box.
constexpr const char* kPilScript = R"(
import sys
from PIL import Image
im = Image.open(sys.stdin.readline().strip())
print(im.mode, im.size[0], im.size[1])
print(im.tobytes().hex())
for l in im.layers:
    print(l[0].encode('latin-1').hex(), l[2][0], l[2][1], l[2][2], l[2][3])
)";

void checkPil(const Generated& g, const Choice& c, const QString& path)
{
    // The script prints the mode and size, then all pixels as one hex line, then one line per
    // record; the indexes below rely on that.
    const QList<QByteArray> lines = runPython(kPilScript, path.toUtf8() + '\n').trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    const char* modes[] = {"", "L", "RGB", "CMYK", "LAB"};
    const QByteArray mode = QByteArray(modes[c.space]) + (c.alpha ? "A" : "");
    const SizeT<int> size = g.doc.document->GetSize();
    EXPECT_EQ(lines[0], mode + ' ' + QByteArray::number(size.width) + ' ' + QByteArray::number(size.height));
    // Interleaved samples; PIL's LAB mode holds a and b as signed bytes.
    QByteArray want;
    const ChannelSet set = ChannelSet::standardChannels(c.space, c.alpha);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (Channel id : set) {
                // Depth 8 is fixed here because the test calls this check only for 8-bit files.
                const int v = sampleAt(g.merged, id, x, y, 8);
                // Adding 128 modulo 256 turns an offset byte into a signed one: 200 becomes 72,
                // and 100 becomes 228, which is -28 as a signed byte.
                want.append(char(id == DataStorage::A || id == DataStorage::B ? (v + 128) & 255 : v));
            }
    EXPECT_EQ(QByteArray::fromHex(lines[1]), want);
    if (!c.alpha && !c.layers)
        return;
    // Unlike in checkMagick, dividers, folders and the Invert layer count too, since PIL lists
    // every record.
    std::vector<const Layer*> records;
    for (const Layer* l : g.order)
        records.push_back(l);
    ASSERT_EQ(lines.size() - 2, int(records.size()));
    for (std::size_t n = 0; n < records.size(); ++n) {
        const QList<QByteArray> f = lines[int(n) + 2].split(' ');
        const Layer* l = records[n];
        if (!l) {
            EXPECT_EQ(QByteArray::fromHex(f.value(0)), QByteArray("</Layer group>"));
            continue;
        }
        // Names travel as hex, so a space in one cannot upset the split into fields.
        EXPECT_EQ(QByteArray::fromHex(f.value(0)), l->Name().toLocal8Bit());
        Detail::RectT<int> box;
        if (l->LayerType() == LayerTypeRaster)
            box = l->OpacityBounds().translated(l->Offset().x, l->Offset().y);
        // PIL gives boxes from the canvas' corner on.
        box.x0 = std::max(box.x0, 0);
        // Only the top left corner needs clamping, as generate lets no layer pass the right or
        // bottom edge. A box from (-2,-1) to (3,3) is expected as 0, 0, 3, 3.
        box.y0 = std::max(box.y0, 0);
        EXPECT_EQ(f.value(1).toInt(), box.x0) << n;
        EXPECT_EQ(f.value(2).toInt(), box.y0) << n;
        EXPECT_EQ(f.value(3).toInt(), box.x1) << n;
        EXPECT_EQ(f.value(4).toInt(), box.y1) << n;
    }
}

// 2 versions, 3 depths, 4 colour spaces and 2 x 2 switches make 96 choices. The test numbers its
// seeds by position in this list, so a value put in the middle gives the later choices other
// documents.
std::vector<Choice> allChoices()
{
    std::vector<Choice> out;
    for (int version : {1, 2})
        for (int depth : {8, 16, 32})
            for (ColorSpace space : {ColorSpaceRGB, ColorSpaceGray, ColorSpaceCMYK, ColorSpaceLab})
                for (bool alpha : {false, true})
                    for (bool layers : {false, true})
                        out.push_back({depth, space, alpha, layers, version});
    return out;
}

// Also serves as the file name in the test, so it has to differ for each choice; one example is
// psb-16-cmyk-alpha-layers.
std::string describe(const Choice& c)
{
    const char* spaces[] = {"", "gray", "rgb", "cmyk", "lab"};
    return std::string(c.version == 2 ? "psb" : "psd") + "-" + std::to_string(c.depth) + "-" + spaces[c.space]
           + (c.alpha ? "-alpha" : "") + (c.layers ? "-layers" : "");
}

TEST(PsdSaveMatrixTest, EveryChoiceReadsBack)
{
    QTemporaryDir dir;
    unsigned seed = 1;
    for (const Choice& c : allChoices()) {
        SCOPED_TRACE(describe(c));
        const Generated g = generate(seed++, c.space, c.depth);
        QString error;
        const QByteArray bytes = save(g, c, error);
        // Here in the test body a failed ASSERT ends the whole run, so the choices after a failed
        // save are not tried.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        checkOwnMerged(g, c, bytes);
        checkOwnReader(g, c, bytes);
        const QString path = dir.filePath(QString::fromStdString(describe(c)) + (c.version == 2 ? ".psb" : ".psd"));
        writeAll(path, bytes);
        checkMagick(g, c, path);
        if (c.version == 1 && c.depth == 8 && (c.space == ColorSpaceRGB || (!c.alpha && !c.layers))) {
            // The same document without masks, which PIL cannot read.
            const Generated plain = generate(seed - 1, c.space, c.depth, false);
            const QByteArray plainBytes = save(plain, c, error);
            const QString plainPath = dir.filePath("pil-" + QString::fromStdString(describe(c)) + ".psd");
            writeAll(plainPath, plainBytes);
            checkPil(plain, c, plainPath);
        }
        // The temporary directory is removed when the test ends; setting this variable to a
        // directory keeps a copy of each file for inspection.
        if (!qEnvironmentVariableIsEmpty("PSD_MATRIX_KEEP"))
            writeAll(qEnvironmentVariable("PSD_MATRIX_KEEP") + "/" + QString::fromStdString(describe(c)) + ".psd", bytes);
    }
}

} // namespace
} // namespace Nurvo::Document::FileFormat
