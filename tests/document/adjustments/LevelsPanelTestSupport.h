#pragma once

// Fixtures of the Levels panel tests: a document of one colour space with a Levels layer over a
// raster layer, the panel made by the layer and started on a work space, and the presets files
// of the test's own HOME and resource folder.

#include "document/adjust/AdjustLayer.h"
#include "document/adjustments/Adj_LevelsUI.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/LevelsPresets.h"
#include "datastorage/pixel/ChannelSet.h"

#include "document/panels/PropertyPanelTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Nurvo::DataView {
class ImageWindow;
}

namespace Nurvo::Test {

using Document::Adj_LevelsUI;
using LevelsMap = DataStorage::LevelsMap;
using LevelsParam = DataStorage::LevelsParam;

inline LevelsParam lp(float sd, float sl, float g, float dd, float dl)
{
    return LevelsParam{sd, sl, g, dd, dl};
}

inline void click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

inline std::string describe(const LevelsMap& levels)
{
    std::ostringstream out;
    for (const auto& [c, p] : levels)
        out << DataStorage::channelName(c) << ": " << p.SrcDark << ' ' << p.SrcLight << ' ' << p.Gamma << ' '
            << p.DstDark << ' ' << p.DstLight << '\n';
    return out.str();
}

inline DataStorage::ChannelSet channelsOf(DataStorage::ColorSpace space)
{
    return DataStorage::ChannelSet::standardChannels(space, true);
}

// A Levels layer (id 2) holding `levels` over raster layer 1, both of `space`; the raster's
// plane is `plane` when given, else a pattern.
inline shared_ptr<DocumentData> levelsDocument(DataStorage::ColorSpace space, const LevelsMap& levels = {},
                                               DataStorage::ChannelType type = DataStorage::TypeU8,
                                               SharedPtr<PixelPlane> plane = {}, SizeT<int> size = SizeT<int>(96, 64))
{
    const DataStorage::ChannelSet channels = channelsOf(space);
    auto* adjustment = new Document::Adjustment_Levels;
    adjustment->levels = levels;
    shared_ptr<Document::AdjustLayer> layer(new Document::AdjustLayer());
    layer->SetId(2);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetAdjustment(shared_ptr<Document::Adjustment>(adjustment));
    layer->SetBlendChannels(channels);
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, 1.0f));
    shared_ptr<RasterLayer> below = rasterLayer(1, PointT<int>(0, 0), size, type, 1.0f, channels);
    if (plane)
        below->SetPlane(plane);
    return documentWith(size, {layer, below}, type, channels);
}

// The Levels panel of layer 2 made and started on a work space over the document.
struct LevelsSession
{
    WorkSpace ws;
    std::unique_ptr<Adj_LevelsUI> panel;
    std::vector<QString> startSteps;

    // Shown in `window` when one is given.
    explicit LevelsSession(const shared_ptr<DocumentData>& doc, QWidget* host = nullptr,
                           DataView::ImageWindow* window = nullptr)
    {
        openIn(ws, doc);
        if (window)
            ws.SetImageWindow(window);
        startSteps = stepNames(ws);
        QWidget* made = ws.Document()->GetLayer(2)->MakePropertyUI(nullptr);
        panel.reset(qobject_cast<Adj_LevelsUI*>(made));
        EXPECT_NE(panel, nullptr);
        if (!panel) {
            delete made;
            return;
        }
        if (host)
            panel->setParent(host);
        panel->resize(300, std::max(338, panel->sizeHint().height()));
        panel->show();
        panel->start(&ws);
        // The controls made by start show from the event loop; then they get the room they ask for,
        // in the host as well.
        QApplication::processEvents();
        panel->resize(panel->size().expandedTo(panel->sizeHint()));
        if (host)
            host->resize(host->size().expandedTo(panel->size()));
        QApplication::processEvents();
    }

    const LevelsMap& applied() const
    {
        const auto* layer = static_cast<const Document::AdjustLayer*>(ws.Document()->GetLayer(2).get());
        return static_cast<const Document::Adjustment_Levels*>(layer->GetAdjustment().get())->levels;
    }
    int newSteps() const { return int(stepNames(ws).size()) - int(startSteps.size()); }
    template <class T>
    T* get(const char* name) const
    {
        return child<T>(*panel, name);
    }
    QComboBox* presets() const { return get<QComboBox>("cbPresets"); }
    QString presetKey() const { return presets()->currentData().toString(); }
};

struct StoredPreset
{
    QString name;
    LevelsMap params;
    int colorSpace = DataStorage::ColorSpaceRGB;
};

// The user's presets file holds `user` and the factory file `factory` (names without their
// dot); both are written by the store itself. No store may be alive.
inline void presetFiles(const std::vector<StoredPreset>& factory, const std::vector<StoredPreset>& user)
{
    using Document::LevelsPresets;
    const auto write = [](const std::vector<StoredPreset>& list) {
        QFile::remove(LevelsPresets::userFile());
        LevelsPresets store;
        for (const StoredPreset& stored : list) {
            SmartPtr<LevelsPresets::Preset> p(new LevelsPresets::Preset);
            p->colorSpace = stored.colorSpace;
            p->params = stored.params;
            store.Add(stored.name, p);
        }
        EXPECT_TRUE(store.Save());
    };
    QDir().mkpath(QFileInfo(LevelsPresets::factoryFile()).path());
    QDir().mkpath(QFileInfo(LevelsPresets::userFile()).path());
    QFile::remove(LevelsPresets::factoryFile());
    write(factory);
    QFile::rename(LevelsPresets::userFile(), LevelsPresets::factoryFile());
    write(user);
}

} // namespace Nurvo::Test
