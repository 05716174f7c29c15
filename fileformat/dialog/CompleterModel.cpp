#include "fileformat/dialog/CompleterModel.h"

#include "fileformat/dialog/NurvoFileSystemModel.h"

namespace Nurvo::Document::FileFormat {

CompleterModel::CompleterModel(QObject* parent, NurvoFileSystemModel* fileSystemModel)
    : QAbstractItemModel(parent), model(fileSystemModel)
{
    connect(model, SIGNAL(rootPathChanged(const QString)), this, SLOT(OnRootPathChanged(QString const)));
    rootPath = model->rootPath();
    rootIndex = model->index(rootPath);
}

QModelIndex CompleterModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

QModelIndex CompleterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int CompleterModel::rowCount(const QModelIndex&) const
{
    return model->rowCount(rootIndex);
}

int CompleterModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CompleterModel::data(const QModelIndex& index, int role) const
{
    return model->data(model->index(index.row(), index.column(), rootIndex), role);
}

void CompleterModel::OnRootPathChanged(const QString& path)
{
    if (path == rootPath)
        return;
    rootPath = path;
    rootIndex = model->index(path);
}

} // namespace Nurvo::Document::FileFormat
