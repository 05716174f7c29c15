#pragma once

#include <QTabBar>
#include <QVector>

namespace Nurvo {
namespace GUI {

// A tab bar whose tabs may each carry a small close button of the skin.
class TabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TabBar(QWidget* parent);

    bool tabUsesCloseButton(int index) const;
    // Gives the tab a close button (a click asks to close that tab) or takes it away; an index
    // outside the tabs or the flag the tab already has changes nothing.
    void setTabUsesCloseButton(int index, bool uses);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    struct TabRecord
    {
        bool closeButton = false;
    };
    QVector<TabRecord> records;
};

} // namespace GUI
} // namespace Nurvo
