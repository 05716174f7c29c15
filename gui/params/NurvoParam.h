#pragma once

#include <QFrame>
#include <QTimer>

class QSpinBox;
class NurvoSlider;
class Ui_NurvoParamClass;

// An integer parameter row: caption, spin box and slider showing one value. Slider moves are
// reported at once with `sliderChanged`; the value is committed with the three `valueChanged`
// signals when the user has finished (slider released, wheel at rest, spin box edited, or the
// repeat time elapsed). The value may also be read through a linear double mapping.
class NurvoParam : public QFrame
{
    Q_OBJECT
public:
    explicit NurvoParam(QWidget* parent = nullptr);
    ~NurvoParam() override;

    // Both doubles 0.0 leave the slider's double range as it was.
    void setRange(int min, int max, double dmin, double dmax);
    void setIntRange(int min, int max);
    int intValue() const;
    // 0.0 while the double range is empty.
    double doubleValue() const;
    // A pause of `ms` after a slider move commits; 1 commits every move, 0 never.
    void setRepeatTime(int ms);
    void setText(const QString& text);
    QString getText() const;
    QSpinBox* spinBox() const;
    NurvoSlider* sliderBox() const;

public slots:
    // Moves the controls without committing; emits only `sliderChanged`.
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
    int steps;
    int lastValue;
    QTimer repeatTimer;
    Ui_NurvoParamClass* ui;
};
