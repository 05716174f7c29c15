#pragma once

// Documents, selections and the main window's seven covering steps for the covering tests and
// the benchmark: a photo rendered by code becomes a document in a work space, a mask becomes
// its selection, and coverLikeMainWindow drives one covering as the main window will.

#include "app/engine/DataUtils.h"
#include "app/engine/doProcess.h"

#include "app/engine/TextureFixtures.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/Layer.h"
#include "document/model/Selection.h"
#include "document/model/SnapshotInfo.h"
#include "document/workspace/UndoRedoTree.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkSpaceCommands.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Nurvo::Test {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

// An 8-bit (or 16-bit) RGB image in memory: 3 samples per pixel, R, G, B.
struct Rgb
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;

    Rgb(int w, int h) : width(w), height(h), bytes(std::size_t(w) * std::size_t(h) * 3, 0) {}
    unsigned char* at(int x, int y) { return bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3; }
    const unsigned char* at(int x, int y) const
    {
        return bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
    }
};

inline double lumaOf(const unsigned char* rgb)
{
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
}

inline PixelFormat rgbFormat(DataStorage::ChannelType type = DataStorage::TypeU8)
{
    static const DataStorage::Channel rgb[] = {DataStorage::Red, DataStorage::Green, DataStorage::Blue,
                                               DataStorage::ChannelListEnd};
    return PixelFormat(rgb, type);
}

inline PixelPlane::ProfilePtr srgbProfile()
{
    return DataStorage::ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
}

inline PixelPlane planeOf(const Rgb& image, const PixelPlane::ProfilePtr& profile)
{
    PixelPlane plane(rgbFormat(), SizeT<int>(image.width, image.height), profile);
    DataStorage::setData(plane, RectT<int>(0, 0, image.width, image.height), image.bytes.data(),
                         unsigned(image.width) * 3u, rgbFormat());
    return plane;
}

// 8-bit R, G, B of a plane (converted from its sample type, no colour management).
inline Rgb rgbOf(const PixelPlane& plane)
{
    Rgb out(plane.width(), plane.height());
    DataStorage::getData(plane, RectT<int>(0, 0, out.width, out.height), out.bytes.data(), unsigned(out.width) * 3u,
                         rgbFormat());
    return out;
}

// Every byte of every channel, for bit-exact comparisons.
inline std::vector<unsigned char> bytesOf(const PixelPlane& plane)
{
    std::vector<unsigned char> out;
    for (DataStorage::Channel c : plane.channelSet(DataStorage::FilterAll)) {
        const DataChannel* channel = plane.channelReadOnly(c);
        std::vector<unsigned char> part(std::size_t(channel->width()) * std::size_t(channel->height()) *
                                        std::size_t(channel->elementSize()));
        DataStorage::getData(*channel, RectT<int>(channel->size()), part.data(),
                             unsigned(channel->width() * channel->elementSize()));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Opens `plane` in `ws` as the one layer of a new document, as a finished load builds it.
// `active` replaces the new document's active layers when given.
inline void openAsLoaded(Document::WorkSpace& ws, const PixelPlane& plane, const std::vector<unsigned>* active = nullptr)
{
    Document::snapshots_t list;
    SharedPtr<PixelPlane> holder(new PixelPlane(plane));
    Document::UserCommands::CreateDocument(list, Document::LayerTypeRaster, holder, QImage(), 72);
    if (active) {
        Document::ActiveLayers layers;
        layers.ids = *active;
        list.list.front().document.ExclusiveData()->SetActiveLayers(layers);
    }
    ws.SetDocuments(list, QStringLiteral("photo"), false);
}

// The open work space with its data provider and covering job, as the main window holds them.
struct Editor
{
    Document::WorkSpace ws;
    DataUtils data{&ws};
    doProcess job{data};

    Editor() { job.initConstData(); }

    // Opens `plane` as a new document and makes it the source, as a finished load does.
    // `active` replaces the new document's active layers when given.
    void open(PixelPlane plane, const std::vector<unsigned>* active = nullptr)
    {
        openAsLoaded(ws, plane, active);
        data.sourcePyramid = plane;
        data.sourcePyramid.setProfile(plane.profile());
        job.sourceFormat = PixelFormat();
    }

    // Replaces the selection by `mask` (the document's size, one byte per pixel): one step.
    void select(const std::vector<unsigned char>& mask)
    {
        ws.BeginTransaction(QStringLiteral("Select"), QString(), 5);
        Document::Selection* sel = nullptr;
        DataChannel* raster = ws.CreateSelectionRaster(sel, true, false);
        const SizeT<int> size = ws.Document()->GetSize();
        DataStorage::setData(*raster, RectT<int>(size), mask.data(), unsigned(size.width));
        ws.InvalidateSelection(sel->Id(), true);
        ws.SendWorkSpaceChanges(Document::WSC_SelectionPixels);
        ws.Commit();
    }

    unsigned activeLayer() const { return ws.GetActiveLayers().ids.front(); }
    const PixelPlane& layer() const { return *ws.RasterLayerPlane(activeLayer()); }
    int steps() const { return int(ws.History().ActiveGroup()->steps.size()); }
};

struct CoverOutcome
{
    bool maskPresent = false;
    bool started = false;    // initParamData accepted the inputs
    bool committed = false;
};

// The job's inputs as the main window sets them before initParamData.
inline void fillJobInputs(Editor& ed, const s_palvorineOpt& options)
{
    doProcess& job = ed.job;
    job.sourcePlane = ed.data.sourceAsPlane();
    const PixelPlane* current = ed.data.result();
    job.layerPlane = current ? *current : PixelPlane();
    job.texture = ed.data.recoloredTexture;
    job.runFlags = doProcess::RunCover;
    job.errorText.clear();
    job.options = options;
}

// What the main window does for one covering, in its order: the mask, the transaction
// "Process Filter", the inputs, initParamData, the thread (polled as the GUI polls it), and the
// copy of resultPlane into the active layer with a commit, or a rollback.
// `poll` runs on the GUI thread at every poll while the job runs (a user pressing cancel).
inline CoverOutcome coverLikeMainWindow(Editor& ed, const s_palvorineOpt& options,
                                        const std::function<void()>& poll = nullptr)
{
    CoverOutcome outcome;
    doProcess& job = ed.job;
    outcome.maskPresent = ed.data.maskmap(job.mask);
    if (!outcome.maskPresent)
        return outcome;
    ed.ws.BeginTransaction(QStringLiteral("Process Filter"), QString(), 10);
    fillJobInputs(ed, options);
    outcome.started = job.initParamData();
    if (outcome.started) {
        job.progress.reset();
        job.begin(QThread::InheritPriority);
        while (job.isRunning()) {
            QCoreApplication::processEvents();
            if (poll)
                poll();
            QThread::usleep(500);
        }
        job.finish();
    }
    if (outcome.started && !job.progress.isCanceled() && job.errorText.isEmpty()) {
        const unsigned id = ed.activeLayer();
        PixelPlane* plane = ed.ws.rwRasterLayerPlane(id, 0);
        DataStorage::copy(*plane, ed.data.resultPlane, ed.data.resultPlane.channelSet(DataStorage::FilterAll),
                          RectT<int>(ed.data.resultPlane.size()), PointT<int>(0, 0));
        ed.ws.InvalidateLayer(id, plane->channelSet(DataStorage::FilterAll), true);
        ed.ws.SendWorkSpaceChanges(Document::WSC_LayerContent);
        ed.ws.Commit();
        outcome.committed = true;
    } else {
        ed.ws.Rollback();
    }
    return outcome;
}

// A disc of radius r about (cx, cy): 255 inside, 0 outside, the rim antialiased by the
// covered share of each pixel (estimated from the centre's distance) unless hard; a wider
// `edge` ramps the rim over that many pixels, 128 still at distance r.
inline std::vector<unsigned char> discMask(int w, int h, double cx, double cy, double r, bool hard, double edge = 1.0)
{
    std::vector<unsigned char> mask(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            double cover = hard ? (d <= r ? 1.0 : 0.0) : std::clamp((r - d) / edge + 0.5, 0.0, 1.0);
            mask[std::size_t(y) * std::size_t(w) + std::size_t(x)] = static_cast<unsigned char>(std::lround(255.0 * cover));
        }
    }
    return mask;
}

// The test photo: a Lambertian sphere of radius r lit from (0, 0, 1), luma 30 + 190 cos(theta),
// of a warm hue, antialiased into a flat background (by default dark blue, luma 20, below the
// rim's 30).
inline Rgb spherePhoto(int w, int h, double r, const unsigned char background[3] = nullptr)
{
    static const unsigned char darkBlue[3] = {12, 22, 40};
    if (background == nullptr)
        background = darkBlue;
    Rgb image(w, h);
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    const double cb = -12.0, cr = 18.0; // the sphere's chroma (JFIF)
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            const double cover = std::clamp(r - d + 0.5, 0.0, 1.0);
            const double nz = std::sqrt(std::max(0.0, 1.0 - std::min(1.0, d / r) * std::min(1.0, d / r)));
            const double Y = 30.0 + 190.0 * nz;
            const double rgb[3] = {Y + 1.402 * cr, Y - 0.34414 * cb - 0.71414 * cr, Y + 1.772 * cb};
            for (int k = 0; k < 3; ++k) {
                const double v = cover * rgb[k] + (1.0 - cover) * background[k];
                image.at(x, y)[k] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
            }
        }
    }
    return image;
}

// A checker of `square`-pixel squares of two colours.
inline Rgb checker(int w, int h, int square, const unsigned char a[3], const unsigned char b[3])
{
    Rgb image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* c = ((x / square + y / square) % 2 == 0) ? a : b;
            std::copy(c, c + 3, image.at(x, y));
        }
    return image;
}

// Value noise (TextureFixtures.h) as an RGB image.
inline Rgb noiseImage(int w, int h, unsigned seed)
{
    const Texture t = makeNoiseTexture(w, h, seed);
    Rgb out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = t.at(x, y);
            out.at(x, y)[0] = p[2];
            out.at(x, y)[1] = p[1];
            out.at(x, y)[2] = p[0];
        }
    return out;
}

// A small covering scene: a 160 x 120 sphere photo of radius 50, its disc selected (soft rim),
// and a square noise texture of `textureSide` pixels, small enough to be synthesised.
inline void openSmallScene(Editor& ed, int textureSide = 40)
{
    const int w = 160, h = 120;
    ed.open(planeOf(spherePhoto(w, h, 50.0), srgbProfile()));
    ed.select(discMask(w, h, (w - 1) / 2.0, (h - 1) / 2.0, 50.0, false));
    ed.data.texturePlane = planeOf(noiseImage(textureSide, textureSide, 5), srgbProfile());
    ed.data.recoloredTexture = ed.data.texturePlane;
}

} // namespace Nurvo::Test
