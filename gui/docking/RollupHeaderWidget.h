#pragma once

#include <QWidget>

namespace Nurvo {
namespace GUI {

// The header strip of a panel section: 18 pixels high, filled with the theme's header colour.
class RollupHeaderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RollupHeaderWidget(QWidget* parent);
    void UpdatePalette();

protected:
    bool event(QEvent* event) override;
};

} // namespace GUI
} // namespace Nurvo
