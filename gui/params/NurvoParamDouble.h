#pragma once

#include <QFrame>
#include <QTimer>

class QDoubleSpinBox;
class NurvoSlider;
class Ui_NurvoParamDoubleClass;

// The floating-point parameter row: a double spin box over an integer slider whose positions
// map linearly onto the spin box's range. It signals like `NurvoParam`; `lastValue` holds the
// slider position last committed.
class NurvoParamDouble : public QFrame
{
    Q_OBJECT
public:
    explicit NurvoParamDouble(QWidget* parent = nullptr);
    ~NurvoParamDouble() override;

    // The slider's range only; the spin box keeps its double range.
    void setIntRange(int min, int max);
    // Decimals of 0 or less keep the spin box's decimals.
    void setDoubleRange(double min, double max, int decimals);
    int intValue() const;
    double doubleValue() const;
    void setText(const QString& text);
    QString getText() const;
    QDoubleSpinBox* spinBox() const;
    NurvoSlider* sliderBox() const;

public slots:
    void setIntValue(int v);
    void setDoubleValue(double x);
    void setSteps(int s);
    void ParamBoxEndEditing();

signals:
    void valueChanged(int value);
    void valueChanged(double value);
    void valueChanged(const QString& value);
    void sliderChanged(int value);

private slots:
    void sliderValueChanged(int v);
    void calculateNowSignal();

private:
    // The spin box step that moves the slider by `steps` positions.
    void updateSteps();
    double mappedSliderValue() const;

    int steps;
    int lastValue;
    bool boxDrivesSlider = false;
    QTimer repeatTimer;
    Ui_NurvoParamDoubleClass* ui;
};
