#pragma once

#include <QWidget>

class Ui_HeaderWidgetClass;

namespace Nurvo::Document::FileFormat {

// The file dialog's thumbnail-size bar: a value label, minus, slider and plus. `value` always
// lies within the slider's range. `valueChanged` is re-emitted from the slider through a queued
// connection, so it arrives one event-loop turn after any change, never from inside a setter.
class HeaderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HeaderWidget(QWidget* parent = nullptr);
    ~HeaderWidget() override;

    int GetValue() const;
    // Ignored when maximum < minimum; the range is kept within 0 to 1000.
    void SetRange(int minimum, int maximum);
    // Shows `value` on the slider and the label.
    void Update();

signals:
    void valueChanged(int value);

public slots:
    void SetValue(int v);
    void OnSliderChanged(int v);

private slots:
    void OnPlus(bool checked);
    void OnMinus(bool checked);

private:
    int clamped(int v) const;

    int value = 96;
    Ui_HeaderWidgetClass* ui = nullptr;
};

} // namespace Nurvo::Document::FileFormat
