#include "fileformat/dialog/NurvoFileDialog.h"

#include "fileformat/core/FormatTypes.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "ui_NurvoFileDialog.h"

#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>

#include <vector>

namespace Nurvo::Document::FileFormat {

// File operations, menus and notices.

namespace {

struct LostFeatureText
{
    eLostFeatures flag;
    struct
    {
        const char* source;
        const char* comment;
    } text;
};

// The order in which the notice names what the chosen format drops.
const LostFeatureText lostFeatureTexts[] = {
    {LostAlpha, QT_TRANSLATE_NOOP3("FileFormat", "Transparency", "Attention")},
    {LostProfile, QT_TRANSLATE_NOOP3("FileFormat", "Profile", "Attention")},
    {LostExif, QT_TRANSLATE_NOOP3("FileFormat", "EXIF/IPTC", "Attention")},
    {LostLayers, QT_TRANSLATE_NOOP3("FileFormat", "Layers", "Attention")},
    {LostColorSpace, QT_TRANSLATE_NOOP3("FileFormat", "Color Space", "Attention")},
    {LostBitDepth, QT_TRANSLATE_NOOP3("FileFormat", "Bit Depth", "Attention")},
    {LostNurvoSpecific, QT_TRANSLATE_NOOP3("FileFormat", "Nurvo Info", "Attention")},
};

bool parentWritable(const QModelIndex& index)
{
    const auto permissions =
        QFile::Permissions(index.parent().data(NurvoFileSystemModel::FilePermissionsRole).toInt());
    return permissions.testFlag(QFile::WriteUser);
}

// A box stays on the screen however many items are selected: the first names are listed,
// the whole list goes to the details.
constexpr int maxNamesListed = 10;

int askOrTell(QWidget* parent, const QString& intro, const QStringList& names, QMessageBox::StandardButtons buttons,
              QMessageBox::StandardButton defaultButton)
{
    QStringList listed = names.mid(0, maxNamesListed);
    if (names.size() > maxNamesListed)
        listed << QCoreApplication::translate("FileFormat", "and %1 more").arg(names.size() - maxNamesListed);
    const QString text = intro + QLatin1String("\n\n") + listed.join(QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Warning, parent->windowTitle(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    if (names.size() > maxNamesListed)
        box.setDetailedText(names.join(QLatin1Char('\n')));
    return box.exec();
}

bool stillThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

void NurvoFileDialog::_q_rowsInserted(const QModelIndex&) {}

void NurvoFileDialog::OnAttention(int lostFeatures)
{
    lostFeatures_ = lostFeatures;
    showNotice();
}

void NurvoFileDialog::showNotice()
{
    if (!nameTooLong_ && lostFeatures_ == 0) {
        ui->labelIcon->hide();
        ui->labelAttention->hide();
        return;
    }
    if (nameTooLong_) {
        ui->labelAttention->setText(
            QCoreApplication::translate("FileFormat", "The file name is too long for this disk."));
    } else {
        QStringList lost;
        for (const LostFeatureText& entry : lostFeatureTexts) {
            if (lostFeatures_ & entry.flag)
                lost << QCoreApplication::translate("FileFormat", entry.text.source, entry.text.comment);
        }
        ui->labelAttention->setText(QCoreApplication::translate("FileFormat", "Attention! Lost data:", "Attention")
                                    + QLatin1Char(' ') + lost.join(QLatin1String(", ")));
    }
    ui->labelIcon->show();
    ui->labelAttention->show();
}

// Runs on the icon provider's worker thread: touches nothing but the file.
void NurvoFileDialog::SaveExtendedLog(const QString& text)
{
    if (!saveExtendedLog)
        return;
    QFile log(QDir::homePath() + QLatin1String("/FILEDIALOG.log"));
    if (!log.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text))
        return;
    log.write(text.toUtf8() + '\n');
}

void NurvoFileDialog::_q_createDirectory()
{
    ui->listView->clearSelection();
    const QString base = QCoreApplication::translate("QFileDialog", "New Folder");
    const QString prefix = directory().absolutePath() + QDir::separator();
    QString name = base;
    for (int n = 2; QFile::exists(prefix + name); ++n)
        name = base + QString::number(n);

    const QModelIndex created = model->mkdir(ui->listView->rootIndex(), name);
    if (!created.isValid())
        return;
    QItemSelectionModel* selection = ui->listView->selectionModel();
    if (!selection->isSelected(created))
        selection->select(created, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui->treeView->setCurrentIndex(created);
    currentView()->edit(created);
}

void NurvoFileDialog::_q_renameCurrent()
{
    const QModelIndex current = ui->listView->currentIndex();
    currentView()->edit(current.sibling(current.row(), 0));
}

// Deleting asks first, naming every file and every folder that goes with all it holds, and
// tells which items stayed: a folder that may not be changed stops the walk there, and a
// failed removal is named rather than passed over.
void NurvoFileDialog::_q_deleteCurrent()
{
    if (model->isReadOnly())
        return;

    struct Target
    {
        QString path;
        QString name;
    };
    std::vector<Target> targets;
    QStringList targetNames, left;
    QString lockedFolder;
    const QModelIndexList rows = ui->listView->selectionModel()->selectedRows();
    for (int i = rows.size() - 1; i >= 0; --i) {
        if (rows.at(i) == ui->listView->rootIndex())
            continue;
        const QModelIndex index = rows.at(i).sibling(rows.at(i).row(), 0);
        if (!index.isValid())
            continue;
        const QString path = index.data(NurvoFileSystemModel::FilePathRole).toString();
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (lockedFolder.isEmpty() && !parentWritable(index))
            lockedFolder = index.parent().data(NurvoFileSystemModel::FilePathRole).toString();
        if (!lockedFolder.isEmpty()) {
            left << name;
            continue;
        }
        targets.push_back({path, name});
        // A link to a folder goes alone, as the model removes it.
        const bool wholeFolder = info.isDir() && !info.isSymLink();
        targetNames << (wholeFolder
                            ? QCoreApplication::translate("FileFormat", "%1 (folder, with everything in it)").arg(name)
                            : name);
    }

    if (!targets.empty()) {
        const QString question = QCoreApplication::translate("FileFormat", "Do you want to delete these items?");
        if (askOrTell(this, question, targetNames, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }

    QStringList failed;
    for (const Target& target : targets) {
        // The question ran an event loop: look the item up again by its path.
        const QModelIndex index = model->index(target.path);
        const bool removed = index.isValid() ? model->remove(index) : !stillThere(target.path);
        if (!removed)
            failed << target.name;
    }
    failed << left;
    if (failed.isEmpty())
        return;
    QString intro = QCoreApplication::translate("FileFormat", "These items could not be deleted:");
    if (!lockedFolder.isEmpty()) {
        intro.prepend(QCoreApplication::translate("FileFormat", "The folder %1 may not be changed.")
                          .arg(QDir::toNativeSeparators(lockedFolder))
                      + QLatin1Char('\n'));
    }
    askOrTell(this, intro, failed, QMessageBox::Ok, QMessageBox::Ok);
}

void NurvoFileDialog::_q_showHidden()
{
    const bool show = showHiddenAction->isChecked();
    QDir::Filters filters = model->filter();
    filters.setFlag(QDir::Hidden, show);
    model->setFilter(filters);
    showHiddenAction->setChecked(show);
}

void NurvoFileDialog::_q_showContextMenu(const QPoint& position)
{
    QAbstractItemView* view = currentView();
    if (!view)
        return;
    QModelIndex index = view->indexAt(position);
    index = index.sibling(index.row(), 0);

    QMenu menu(view);
    if (index.isValid()) {
        const bool writable = parentWritable(index);
        renameAction->setEnabled(writable);
        deleteAction->setEnabled(writable);
        menu.addAction(renameAction);
        menu.addAction(deleteAction);
        menu.addSeparator();
    }
    menu.addAction(showHiddenAction);
    if (ui->newFolderButton->isVisibleTo(this)) {
        newFolderAction->setEnabled(ui->newFolderButton->isEnabled());
        menu.addAction(newFolderAction);
    }
    menu.exec(view->viewport()->mapToGlobal(position));
}

void NurvoFileDialog::_q_showHeader(QAction* action)
{
    auto* group = qobject_cast<QActionGroup*>(sender());
    if (!group)
        return;
    // Column 0, the name, has no entry.
    const int column = group->actions().indexOf(action) + 1;
    if (column > 0)
        ui->treeView->header()->setSectionHidden(column, !action->isChecked());
}

void NurvoFileDialog::_q_sort(QAction* action)
{
    ui->treeView->header()->setSortIndicator(action->data().toInt(), Qt::AscendingOrder);
}

void NurvoFileDialog::_q_sortOrder(QAction* action)
{
    QHeaderView* header = ui->treeView->header();
    header->setSortIndicator(header->sortIndicatorSection(), Qt::SortOrder(action->data().toInt()));
}

void NurvoFileDialog::_q_OnSortIndicatorChanged(int column, Qt::SortOrder order)
{
    // The column entries, a separator, then ascending and descending.
    const QList<QAction*> actions = sortMenu.actions();
    const int columns = actions.size() - 3;
    if (column >= 0 && column < columns && !actions.at(column)->isChecked())
        actions.at(column)->setChecked(true);
    if (columns < 0)
        return;
    QAction* orderAction = actions.at(order == Qt::DescendingOrder ? actions.size() - 1 : actions.size() - 2);
    if (!orderAction->isChecked())
        orderAction->setChecked(true);
}

} // namespace Nurvo::Document::FileFormat
