#pragma once

#include <QFlags>
#include <QRect>
#include <QSharedPointer>
#include <QWidget>

namespace Nurvo {
namespace GUI {

class FloatingDock;

// Kinds of docks a floating dock may go to.
enum eDockType { DockTypeNone = 0, DockTypePanel = 0x1, DockTypeToolbar = 0x2 };
Q_DECLARE_FLAGS(fDockType, eDockType)
// Dock areas; an empty set or one holding Left or Right means a vertical line.
enum eDockArea { DockAreaNone = 0, DockAreaLeft = 0x1, DockAreaRight = 0x2, DockAreaTop = 0x4, DockAreaBottom = 0x8 };
Q_DECLARE_FLAGS(fDockArea, eDockArea)

inline bool isVerticalArea(fDockArea areas)
{
    return areas == DockAreaNone || (areas & (DockAreaLeft | DockAreaRight));
}

// What a dock's hit test reports: at least where the drop indicator goes.
struct DockOptions
{
    explicit DockOptions(const QRect& zone = QRect()) : zone(zone) {}
    virtual ~DockOptions() = default;
    QRect zone;
};
using PDockOptions = QSharedPointer<DockOptions>;

// The drop-zone indicator of a dock; it keeps its own local rectangle.
class DockZoneIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit DockZoneIndicator(QWidget* parent);
    QRect zoneRect;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A widget that floating docks can be dropped on.
class BaseDock : public QWidget
{
    Q_OBJECT

public:
    BaseDock(QWidget* parent, fDockType types);
    ~BaseDock() override;

    fDockType dockTypes() const { return types; }
    DockZoneIndicator* dockZoneIndicator() const { return indicator; }

    virtual fDockArea dockAreas() const { return DockAreaNone; }
    // The target under `cursorPos` for a floating dock of the kinds `dockType`, or none.
    virtual PDockOptions hitTest(const QPoint& cursorPos, fDockType dockType, FloatingDock* floating);
    virtual void takeIn(FloatingDock* floating, const PDockOptions& target);

    // Places the indicator at `rect` (the dock's coordinates); a valid rectangle shows it.
    void updateRect(const QRect& rect);
    void hideIndicator();

private:
    fDockType types;
    DockZoneIndicator* indicator;
};

} // namespace GUI
} // namespace Nurvo

Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::GUI::fDockType)
Q_DECLARE_OPERATORS_FOR_FLAGS(Nurvo::GUI::fDockArea)
