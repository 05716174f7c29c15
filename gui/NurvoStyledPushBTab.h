#pragma once

#include <QPushButton>

namespace Nurvo {
namespace GUI {

// A flat, checkable push button drawn as a tab; the tabs of one parent form an exclusive group.
// The checked tab shows an outline open towards the content below, the others a baseline.
class NurvoStyledPushBTab : public QPushButton
{
    Q_OBJECT

public:
    explicit NurvoStyledPushBTab(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace GUI
} // namespace Nurvo
