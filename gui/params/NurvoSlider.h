#pragma once

#include "gui/params/SkinnedSlider.h"

#include <QTimer>

// The slider of the first family's parameter rows: asks its row to commit when the mouse
// lets go, and half a second after the last wheel step.
class NurvoSlider : public Nurvo::GUI::SkinnedSlider
{
    Q_OBJECT
public:
    explicit NurvoSlider(QWidget* parent = nullptr);

signals:
    void calculateNowSignal();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QTimer wheelTimer;
};
