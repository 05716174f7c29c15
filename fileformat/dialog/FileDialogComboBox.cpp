/*
 * Fills the combo from the dialog's file-system model through a URL model of its own. Opening the
 * popup rebuilds the whole list from the current root path and the stored recent paths; setHistory
 * stores those paths and cuts the list back to the current folder. init must come before either,
 * since both use the dialog and the URL model without a test.
 */
#include "fileformat/dialog/FileDialogComboBox.h"

#include "fileformat/dialog/FileUrlModel.h"
#include "fileformat/dialog/NurvoFileDialog.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QStylePainter>

namespace Nurvo::Document::FileFormat {

void FileDialogComboBox::init(NurvoFileDialog* owner)
{
    dialog = owner;
    urlModel = new FileUrlModel(this);
    urlModel->showFullPath = true;
    urlModel->setFileSystemModel(dialog->fileSystemModel());
    setModel(urlModel);
}

void FileDialogComboBox::showPopup()
{
    if (count() > 1)
        QComboBox::showPopup();

    NurvoFileSystemModel* model = dialog->fileSystemModel();
    urlModel->setUrls(QList<QUrl>());
    QList<QUrl> list;
    // Runs from the shown folder upwards, so that folder heads the list and index 0 selects it
    // below. An ancestor without a file path gives an invalid URL and is left out.
    for (QModelIndex idx = model->index(model->rootPath()); idx.isValid(); idx = idx.parent()) {
        const QUrl url = QUrl::fromLocalFile(idx.data(NurvoFileSystemModel::FilePathRole).toString());
        if (url.isValid())
            list.append(url);
    }
    list.append(QUrl(QStringLiteral("file:"))); // the computer: a file URL with an empty path
    urlModel->addUrls(list, 0, true);

    // Each folder once, at the place of its first visit; the latest first visit on top.
    QList<QUrl> places;
    // Visits A, B, A give the order B, A: the second A is already listed and does not move.
    for (const QString& path : recent) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (!places.contains(url))
            places.prepend(url);
    }
    if (!places.isEmpty()) {
        QList<QStandardItem*> row{new QStandardItem(QStringLiteral("Recent Places"))};
        urlModel->appendRow(row);
        if (auto* items = qobject_cast<QStandardItemModel*>(QComboBox::model())) {
            QStandardItem* heading = items->item(items->rowCount() - 1);
            // Disabled, so that the heading cannot be chosen like a folder.
            heading->setFlags(heading->flags() & ~Qt::ItemIsEnabled);
        }
        urlModel->addUrls(places, -1, false);
    }
    setCurrentIndex(0);
    QComboBox::showPopup();
}

void FileDialogComboBox::setHistory(const QStringList& paths)
{
    recent = paths;
    NurvoFileSystemModel* model = dialog->fileSystemModel();
    const QUrl url = QUrl::fromLocalFile(
        model->index(model->rootPath()).data(NurvoFileSystemModel::FilePathRole).toString());
    QList<QUrl> urls;
    if (url.isValid())
        urls.append(url);
    urlModel->setUrls(urls);
}

void FileDialogComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));

    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Leaves room for the icon and 4 pixels more: a field of 200 with a 16-pixel icon gives the
    // text 180.
    const int width = field.width() - 4 - option.iconSize.width();
    option.currentText = option.fontMetrics.elidedText(option.currentText, Qt::ElideMiddle, width);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace Nurvo::Document::FileFormat
