#pragma once

#include "document/adjustments/AdjustmentEditSession.h"

#include <QWidget>

class Ui_Adj_PosterizeUIClass;

namespace Nurvo::Document {

class AdjustLayer;
class WorkSpace;

// The Posterize panel: step and number of neighbour passes; every value a control takes, slider
// movement included, reaches the document.
class Adj_PosterizeUI : public QWidget
{
    Q_OBJECT

public:
    explicit Adj_PosterizeUI(const AdjustLayer* layer);
    ~Adj_PosterizeUI() override;

    void SetupUI(bool wrap);
    void ParamsToUI() const;
    int sampleValue() const { return m_sample; }
    int simpleValue() const { return m_simple; }

signals:
    void DefferedUpdate();

public slots:
    void retranslate();
    void start(Nurvo::Document::WorkSpace* ws);
    void accept(bool ok);

private slots:
    void OnLayerInvalidate();
    void OnParameterChanged(int value);
    void OnRestoreDefaults();

private:
    Ui_Adj_PosterizeUIClass* ui;
    int m_sample = 32;
    int m_simple = 2;
    AdjustmentEditSession m_session;
};

} // namespace Nurvo::Document
