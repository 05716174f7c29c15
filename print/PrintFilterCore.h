#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace Nurvo {

// The print panel's logic. This build has no printing: the panel it makes says so and offers a
// close button, which ends the main window's print layout view through CloseClicked().
// The panel widget is made by MakePropertyUI and handed to the caller's widget tree; the core
// deletes it only if nothing else has by then.
class PrintFilterCore : public QObject
{
    Q_OBJECT

public:
    explicit PrintFilterCore(QObject* parent);
    ~PrintFilterCore() override;

    // The panel; the same widget on every call. The flags (header, cancel button) change
    // nothing here.
    QWidget* MakePropertyUI(bool withHeader, bool withCancel);
    // Loads the layout parameters into the panel: there are none yet.
    void ParamsToUI();

signals:
    void CloseClicked();

private:
    QPointer<QWidget> panel_;
};

} // namespace Nurvo
