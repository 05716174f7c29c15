#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace Nurvo::GUI {

// Spin boxes that announce a value once the user is done with it: after a mouse interaction
// (at the first 300 ms tick after the release, also when nothing changed), and at once for a
// change made without the mouse (keys, wheel, typed text).
class TrueSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit TrueSpinBox(QWidget* parent = nullptr);

signals:
    void ButtonReleased(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void onValueChanged(int value);

private:
    int timerId = 0;
    bool pressed = false;
};

class TrueSpinBoxDbl : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TrueSpinBoxDbl(QWidget* parent = nullptr);

signals:
    void ButtonReleased(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private slots:
    void onValueChanged(double value);

private:
    int timerId = 0;
    bool pressed = false;
};

} // namespace Nurvo::GUI
