#pragma once

#include "datastorage/color/ColorExchange.h"
#include "document/artistic/ArtisticLayer.h"

#include <QWidget>

#include <memory>

class NurvoParam;
class QGroupBox;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class colorButton;

// The generated form of the artistic layer panel; the children belong to the panel by
// parenthood, so deleting the holder frees only the holder.
class Ui_ArtisticLayerUIClass
{
public:
    QVBoxLayout* verticalLayout_2 = nullptr;
    QGroupBox* grpBackground = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    NurvoParam* colorOpacity = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    colorButton* btnColor1 = nullptr;
    NurvoParam* colorTrans = nullptr;
    colorButton* btnColor2 = nullptr;
    QSpacerItem* verticalSpacer = nullptr;

    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);
};

namespace Nurvo::Document {

class WorkSpace;

// The panel that edits an artistic layer's background: on or off, opacity, the two colours and
// the transition between them. The host calls start() when it opens the panel and accept()
// when it closes it; every change re-renders the layer inside the transaction at once, and
// accept commits one step "Artistic Layer Property" only when a value differs from the start.
class ArtisticLayerUI : public QWidget
{
    Q_OBJECT

public:
    ArtisticLayerUI(const ArtisticLayer* layer, QWidget* parent);
    ~ArtisticLayerUI() override;

    ArtisticLayerUI(const ArtisticLayerUI&) = delete;
    ArtisticLayerUI& operator=(const ArtisticLayerUI&) = delete;

public slots:
    void start(Nurvo::Document::WorkSpace* space);
    void accept(bool ok);
    void parameterChanged();

private:
    bool differsFromStart() const;

    Ui_ArtisticLayerUIClass* ui = nullptr;
    WorkSpace* workSpace = nullptr;
    unsigned layerId = 0;
    // The transaction's own copy of the layer's data, from start() to accept().
    ArtisticLayer::sDataHolder* holder = nullptr;
    std::unique_ptr<Layer::Buffers> buffers;
    bool changed = false;

    // The values the panel opened with.
    int options = 0;
    float textureScale = 1.0f;
    float textureRelief = 0.0f;
    float opacity = 1.0f;
    DataStorage::ColorExchange color1;
    DataStorage::ColorExchange color2;
    float transition = 0.5f;
};

} // namespace Nurvo::Document
