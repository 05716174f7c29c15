#pragma once

#include <QSlider>

namespace Nurvo::GUI {

// A QSlider that also carries a floating-point range onto which its integer position maps
// linearly. The range is empty (and the mapping the identity) while both ends are equal;
// owners write the two ends directly.
class SkinnedSlider : public QSlider
{
    Q_OBJECT
public:
    explicit SkinnedSlider(QWidget* parent = nullptr);

    double convertIntToDouble(int i) const;
    // Not bounded to the slider's range.
    int convertDoubleToInt(double x) const;

    double doubleMinimum = 0.0;
    double doubleMaximum = 0.0;

public slots:
    // Sets the position only when it differs (QAbstractSlider bounds it).
    void setValue(int v);
    // Ignored while the double range is empty.
    void setDoubleValue(double x);

signals:
    void valueDoubleChanged(double value);

protected:
    void sliderChange(SliderChange change) override;

private:
    bool mapsLinearly() const;
};

} // namespace Nurvo::GUI
