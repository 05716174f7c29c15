#pragma once

#include <QObject>
#include <QString>

class QLayout;
class QMenu;
class QToolButton;
class QWidget;

namespace Nurvo {
namespace GUI {

// Turns a tool button into a "share" menu: a click drops down a panel of web-service buttons,
// and a click on one of them reports the service by name. The owner does the publishing.
class PublishMenu : public QObject
{
    Q_OBJECT

public:
    explicit PublishMenu(QObject* parent);

    void MakeMenu(QToolButton* button);
    QToolButton* addButton(QWidget* parent, QLayout* layout, const char* icon, const QString& service);

signals:
    void ServiceClicked(QString service);

public slots:
    void Retranslate();
    void OnPublishClicked();
    void OnServiceClicked();
    void publishMenuExec();

private:
    QToolButton* facebook = nullptr;
    QToolButton* twitter = nullptr;
    QToolButton* flickr = nullptr;
    QToolButton* tumblr = nullptr;
    QToolButton* google = nullptr;
    QToolButton* dropbox = nullptr;
    QMenu* menu = nullptr;
};

} // namespace GUI
} // namespace Nurvo
