#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QVector>

namespace Nurvo::Document::FileFormat {

class NurvoFileSystemModel;

// A flat one-column view of the rows of the file-system model's root folder, for the
// completer of the file-name field. Rows are read on demand, so they follow the model's
// current rows and order; the model's changes under its root folder, and a new root folder,
// are passed on as this model's own notifications, so views and completers update.
class CompleterModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    CompleterModel(QObject* parent, NurvoFileSystemModel* model);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private slots:
    void OnRootPathChanged(const QString& path);

private:
    // `parent` is the mirrored folder of the file-system model.
    bool mirrors(const QModelIndex& parent) const;
    // Rows first to last of `parent` hold the mirrored folder or one of its parents.
    bool removesRoot(const QModelIndex& parent, int first, int last) const;
    void OnDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);

    NurvoFileSystemModel* model;
    QPersistentModelIndex rootIndex;
    QString rootPath;
    // Between the removal of the mirrored folder (or a parent) and its end.
    bool resetting = false;
};

} // namespace Nurvo::Document::FileFormat
