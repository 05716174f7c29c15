#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>

namespace Nurvo::Document::FileFormat {

class NurvoFileSystemModel;

// A flat one-column view of the rows of the file-system model's root folder, for the
// completer of the file-name field. Rows are read on demand, so they follow the model's
// current rows and order; it sends no change notifications of its own.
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

signals:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

private slots:
    void OnRootPathChanged(const QString& path);

private:
    NurvoFileSystemModel* model;
    QPersistentModelIndex rootIndex;
    QString rootPath;
};

} // namespace Nurvo::Document::FileFormat
