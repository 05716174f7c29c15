#pragma once

#include "datastorage/raster/GradientData.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace Nurvo::GUI {

class ColorPalette;
class ColorWidget;
class RecentColors;

// The point editor of the gradient editor: colour (spectrum, swatch and the shared recent
// colours), opacity and position of one gradient point. It edits a copy in `point` and
// announces every change with ParamsChanged(); a colour being dragged in the spectrum only
// changes the swatch until the release. The recent colours are loaded from the application's
// settings on show and saved on hide.
class GradientContextUI : public QWidget
{
    Q_OBJECT

public:
    explicit GradientContextUI(QWidget* parent = nullptr);

    // Puts `point` into the controls without signals.
    void PointToUI();

    DataStorage::GradientPoint point;
    bool endPoint = false;

    QCheckBox* colorCheck() const { return colorBox; }
    QCheckBox* opacityCheck() const { return opacityBox; }
    ColorPalette* palette() const { return colorPalette; }
    ColorWidget* swatch() const { return colorSwatch; }
    RecentColors* recentColors() const { return recent; }
    QSpinBox* opacityField() const { return opacitySpin; }
    QSpinBox* positionField() const { return positionSpin; }
    QLabel* positionText() const { return positionLabel; }

signals:
    void ParamsChanged();

public slots:
    void Retranslate();
    void OnColorSelected(Nurvo::DataStorage::ColorExchange color);
    void OnColorFinished(Nurvo::DataStorage::ColorExchange color);
    void OnParamsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCheckBox* colorBox;
    ColorPalette* colorPalette;
    ColorWidget* colorSwatch;
    RecentColors* recent;
    QCheckBox* opacityBox;
    QSpinBox* opacitySpin;
    QSpinBox* positionSpin;
    QLabel* positionLabel;
};

} // namespace Nurvo::GUI
