#pragma once

#include <QWidget>

class Ui_ParamDblClass;

namespace Nurvo::GUI {

class GeneralSlider;
class TrueSpinBoxDbl;
template <class T>
struct ParamDeferral;

// The floating-point twin of `Param`. Its deferred stream stays off.
class ParamDbl : public QWidget
{
    Q_OBJECT
public:
    // Position-to-value mapping over n slider positions and the span c - 1 from `minimum`.
    class DrawingScaleBase final
    {
    public:
        DrawingScaleBase(int n, double c, double minimum);
        virtual int toSliderValue(double value) const;
        // Not rounded: the spin box rounds to its decimals.
        virtual double fromSliderValue(int position) const;

        int n;
        double c;
        double minimum;

    private:
        double step() const;
    };

    explicit ParamDbl(QWidget* parent = nullptr);
    ~ParamDbl() override;

    void setValue(double value);
    void setRange(double min, double max);
    void setText(const QString& text);
    // Decimals clamped to 0..16; the single step becomes one unit of the last decimal.
    void setPrecision(int decimals);

    TrueSpinBoxDbl* spinBox() const;
    GeneralSlider* slider() const;

signals:
    void valueChanged(double value);
    void finalizedValue(double value);
    void defferedValueChanged(double value);
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void OnSliderChanged(int position);
    void OnSliderFinalized(int position);
    void OnSpinBoxChanged(double value);
    void OnSpinBoxEditingFinished();
    void OnResized();

private:
    Ui_ParamDblClass* ui;
    ParamDeferral<double>* deferral;
    DrawingScaleBase* scale;
};

} // namespace Nurvo::GUI
