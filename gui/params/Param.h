#pragma once

#include <QWidget>

class QColor;
class Ui_ParamClass;

namespace Nurvo::GUI {

class GeneralSlider;
class TrueSpinBox;
template <class T>
struct ParamDeferral;

// The integer parameter control of the panels: caption, spin box and gradient slider. The
// slider has one position per pixel; a scale maps values onto positions, so the spin box
// keeps full precision. `valueChanged` reports every change live, `finalizedValue` the end of
// an interaction, and (when switched on) `defferedValueChanged` a value the slider rested on.
class Param : public QWidget
{
    Q_OBJECT
public:
    // Value-to-position mapping over n slider positions and c values from `minimum`.
    class DrawingScaleBase final
    {
    public:
        DrawingScaleBase(int n, int c, int minimum);
        virtual int toSliderValue(int value) const;
        virtual int fromSliderValue(int position) const;

        int n;
        int c;
        int minimum;

    private:
        // 0 when the slider or the range has no second position to measure a step by.
        double step() const;
    };

    explicit Param(QWidget* parent = nullptr);
    ~Param() override;

    // Runs the spin box's ordinary change path, signals included.
    void setValue(int value);
    void setUsedDefferedValueChanged(bool on);
    int maximum() const;
    // The slider's range and position follow at the next resize or value change.
    void setRange(int min, int max);
    void set2Colors(const QColor& a, const QColor& b);
    void setColors(const QColor* colors, int count);
    void setText(const QString& text);

    TrueSpinBox* spinBox() const;
    GeneralSlider* slider() const;

signals:
    void valueChanged(int value);
    void finalizedValue(int value);
    void defferedValueChanged(int value);
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void OnSliderChanged(int position);
    void OnSliderFinalized(int position);
    void OnSpinBoxChanged(int value);
    void OnSpinBoxEditingFinished();
    void OnResized();

private:
    Ui_ParamClass* ui;
    ParamDeferral<int>* deferral;
    DrawingScaleBase* scale;
};

} // namespace Nurvo::GUI
