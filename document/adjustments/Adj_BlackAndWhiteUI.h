#pragma once

#include "document/adjustments/AdjustmentEditSession.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"

#include <QWidget>

class Ui_Adj_BlackAndWhiteUIClass;

namespace Nurvo::Document {

class AdjustLayer;
class WorkSpace;

// The Black and White panel: the six weights on the grey mixer and the tint on the hue and
// saturation wheel, each reaching the document when a drag ends. The coloration control is kept but
// hidden.
class Adj_BlackAndWhiteUI : public QWidget
{
    Q_OBJECT

public:
    explicit Adj_BlackAndWhiteUI(const AdjustLayer* layer);
    ~Adj_BlackAndWhiteUI() override;

    const Adjustment_BlackAndWhite::sParams& workingParams() const { return m_params; }

signals:
    void DefferedUpdate();

public slots:
    void retranslate();
    void start(Nurvo::Document::WorkSpace* ws);
    void accept(bool ok);

private slots:
    void OnLayerInvalidate();
    void OnParameterChanged();
    void OnRestoreDefaults();

private:
    void ParamsToUI() const;

    Ui_Adj_BlackAndWhiteUIClass* ui;
    Adjustment_BlackAndWhite::sParams m_params;
    AdjustmentEditSession m_session;
};

} // namespace Nurvo::Document
