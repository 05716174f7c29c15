#pragma once

#include <QList>
#include <QListView>
#include <QUrl>

namespace Nurvo::Document::FileFormat {

class FileUrlModel;
class NurvoFileSystemModel;

// The file dialog's list of places. Choosing a place (by click or by moving the current row)
// emits `goToUrl`; places are reordered and added by drags, removed with "Remove" or Delete.
// The computer (empty path) is never removed. Edits show only in `urlModel()->urls()`.
class FileSideBar : public QListView
{
    Q_OBJECT

public:
    explicit FileSideBar(QWidget* parent = nullptr);

    // Once, before the dialog connects goToUrl.
    void init(NurvoFileSystemModel* model, const QList<QUrl>& places);
    // Selects the place without navigating; a URL not in the list selects nothing.
    void selectUrl(const QUrl& url);
    FileUrlModel* urlModel() const { return urlModel_; }

    QSize sizeHint() const override;

signals:
    void goToUrl(const QUrl& url);

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;

private slots:
    void clicked(const QModelIndex& index);
    void showContextMenu(const QPoint& position);
    void removeEntry();

private:
    FileUrlModel* urlModel_ = nullptr; // child
};

} // namespace Nurvo::Document::FileFormat
