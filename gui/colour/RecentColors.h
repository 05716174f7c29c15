#pragma once

#include "datastorage/color/ColorExchange.h"

#include <QList>
#include <QWidget>

namespace Nurvo {
class ISettings;
}

namespace Nurvo::GUI {

class ColorWidget;

// A strip of pick swatches holding the colours chosen last, most recent first. Every strip
// saves to and loads from the one group "Gradient/RecentColors", so all strips share one
// history that survives restarts. Only the first `usedCount` swatches are in use and saved.
class RecentColors : public QWidget
{
    Q_OBJECT

public:
    explicit RecentColors(QWidget* parent = nullptr);
    RecentColors(int count, QWidget* parent);

    void Save(ISettings& settings);
    void Load(ISettings& settings);

    int usedSwatches() const { return usedCount; }
    const QList<ColorWidget*>& swatchList() const { return swatches; }

signals:
    void ColorSelected(Nurvo::DataStorage::ColorExchange color);

public slots:
    void PushColor(Nurvo::DataStorage::ColorExchange color);

private:
    void Init(int count);

    int usedCount = 0;
    QList<ColorWidget*> swatches;
};

} // namespace Nurvo::GUI
