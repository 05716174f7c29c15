#pragma once

#include <QFrame>
#include <QTimer>

class QSpinBox;
class Ui_PowerParamClass;

// A parameter row for sizes spanning orders of magnitude: below the threshold the slider
// moves ten units per value, above it each doubling of the value gets half the travel of the
// one before, the last octave ending at the slider's end. The spin box keeps the exact value;
// only a slider move replaces it with what the slider position reads.
class PowerParam : public QFrame
{
    Q_OBJECT
public:
    explicit PowerParam(QWidget* parent = nullptr);
    ~PowerParam() override;

    // A threshold not clearly inside the range (more than 10 above the minimum and more than
    // 10 below the rest of the range) gives a linear slider.
    void setRange(int min, int max, int threshold);
    // A linear row reports its minimum as threshold.
    void getRange(int& min, int& max, int& threshold) const;
    int intValue() const;
    QSpinBox* spinBox() const;
    void setText(const QString& text);
    QString getText() const;
    // Above 100 ms, a pause of that length after a change commits.
    void setRepeatTime(int ms);

    int sboxToSlider(int value) const;
    int sliderToSbox(int position) const;

public slots:
    void setValue(int v);
    void setIntValue(int v);
    void ParamBoxEndEditing();

signals:
    void sliderChanged(int value);
    void valueChanged(int value);

private slots:
    void sboxChanged(int v);
    void lineChanged(int s);

private:
    bool reports() const;

    Ui_PowerParamClass* ui;
    int thresholdOffset;
    int sliderSpan;
    int lastValue;
    QTimer repeatTimer;
};
