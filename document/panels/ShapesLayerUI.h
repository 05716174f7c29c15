#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/model/BaseScriptablePtr.h"
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapesLayer.h"

#include <QWidget>

#include <vector>

class QMenu;
class QToolButton;
class Ui_ShapesLayerUIClass;

namespace Nurvo::GUI {
class RecentColors;
}

namespace Nurvo::Document {

class WorkSpace;

// The property panel of a shapes layer: fill and stroke on two tabs. `start` opens one
// work-space transaction; every edit is written into the layer's exclusive copy and drawn at
// once, and `accept` commits the whole session as one undo step, or rolls it back when it was
// cancelled or ends with the parameters it began with. The controls edit `ownParams` only.
class ShapesLayerUI : public QWidget
{
    Q_OBJECT

public:
    explicit ShapesLayerUI(const ShapesLayer* layer);
    ~ShapesLayerUI() override;

    ShapesLayerUI(const ShapesLayerUI&) = delete;
    ShapesLayerUI& operator=(const ShapesLayerUI&) = delete;

signals:
    void DefferedUpdate();

public slots:
    void start(Nurvo::Document::WorkSpace* workSpace);
    void accept(bool ok);

private slots:
    void OnLayerInvalidate();
    void OnTabChanged(int index);
    void OnFillModeClicked();
    void OnSCColorSelected(Nurvo::DataStorage::ColorExchange color);
    void OnSCColorFinished(Nurvo::DataStorage::ColorExchange color);
    void OnRColorFinished(Nurvo::DataStorage::ColorExchange color);
    void OnGrEditChanged();
    void OnGrTypeChanged();
    void OnGrReverseChanged(bool on);
    void OnBgrDitherChanged(bool on);
    void OnBgrLayerAlignChanged(bool on);
    void OnBgrGradientScale(int value);
    void OnBgrGradientRotate(double angle);
    void OnGrSmoothChanged(int value);
    void OnBgrDefaults();
    void OnOpacityChanged(int value);
    void OnPenStyle();
    void OnPenCapStyle();
    void OnPenJoinStyle();
    void OnPenWidthChanged(int value);
    void OnPenDefaults();
    void Retranslate();

private:
    using Params = ShapesLayer::sDataHolder::sParamsFill;

    void SetupUI();
    // A pop-up of one icon button per entry (property "type" = its row) on `button`, each
    // clicked() going to `handler` and closing the pop-up.
    void BuildIconMenu(QToolButton* button, const std::vector<const char*>& icons, const char* handler);
    void ParamsToUI();
    void EnabledByFillMode();
    GUI::RecentColors* CurrentRecentColors() const;

    Ui_ShapesLayerUIClass* ui;
    const char* gradientIcons[5] = {};
    WorkSpace* workSpace = nullptr;
    const ShapesLayer* layer;
    ShapesLayer::sDataHolder* editedHolder = nullptr;
    ShapesLayer* editedLayer = nullptr;
    Params* params;
    Params ownParams;
    Layer::Buffers buffers;
    bool recentColorsChanged = false;
    // Keeps the layer the panel was made for alive while the panel lives.
    shared_ptr<ShapesLayer> layerRef;
    bool closed = false;
};

} // namespace Nurvo::Document
