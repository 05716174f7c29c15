#pragma once

#include <QList>
#include <QPair>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QString>
#include <QUrl>

class QDragEnterEvent;

namespace Nurvo::Document::FileFormat {

class NurvoFileSystemModel;

// One row per place of the file dialog (a local folder URL under `UrlRole`), showing the
// folder's name, or its display path with `showFullPath`, and its icon as the file-system model
// gives them, kept current while that model changes. The empty path and "/" stand for the
// computer. Only "file" URLs naming folders are accepted; a folder the model cannot find (gone,
// not mounted) is kept under its own name, without an icon and so disabled, until it appears.
class FileUrlModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Roles { UrlRole = Qt::UserRole + 1 };

    explicit FileUrlModel(QObject* parent = nullptr);

    void setFileSystemModel(NurvoFileSystemModel* model);
    void setUrls(const QList<QUrl>& list);
    // Inserts before `row` (-1 or beyond the end: appends), keeping the list's order; with
    // `move` a place already present is moved instead of doubled.
    void addUrls(const QList<QUrl>& list, int row = -1, bool move = true);
    QList<QUrl> urls() const;
    void setUrl(const QModelIndex& index, const QUrl& url, const QModelIndex& dirIndex);
    bool canDrop(QDragEnterEvent* event);
    // Refreshes every row whose URL names `path`.
    void changed(const QString& path);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows show display paths and get no tool tip (the look-in combo's model).
    bool showFullPath = false;

private slots:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void layoutChanged();

private:
    NurvoFileSystemModel* fileSystemModel = nullptr; // not owned
    // Persistent, so that the indexes stay safe to compare when the source removes rows.
    QList<QPair<QPersistentModelIndex, QString>> watching;
};

} // namespace Nurvo::Document::FileFormat
