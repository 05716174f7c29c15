// How the dialog moves between folders: the folder on view, back and forward, the parent and
// home, entering folders from the views, the side bar and the look-in combo, "$" names, the
// keys of the views, and the volumes of the side bar.
#include "fileformat/dialog/NurvoFileDialog.h"

#include "fileformat/dialog/FileUrlModel.h"
#include "fileformat/dialog/MountedVolumes.h"
#include "fileformat/dialog/NurvoCompleter.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "ui_NurvoFileDialog.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace Nurvo::Document::FileFormat {

namespace {

QString& lastVisitedDir()
{
    static QString dir;
    return dir;
}

} // namespace

QString NurvoFileDialog::lastVisitedDirectory()
{
    return lastVisitedDir();
}

void NurvoFileDialog::setDirectory(const QString& directory)
{
    const QString newDirectory = CleanPath(directory);
    if (!directory.isEmpty() && newDirectory.isEmpty())
        return;
    lastVisitedDir() = newDirectory;
    if (model->rootPath() == newDirectory)
        return;
    ui->listView->selectionModel()->clear();
    const QModelIndex root = model->setRootPath(newDirectory);
    if (root != ui->listView->rootIndex()) {
        completer->setCompletionPrefix(directory.endsWith(QLatin1Char('/')) ? newDirectory
                                                                             : newDirectory + QLatin1Char('/'));
        // The completions on show name entries of the folder left. Return on a typed folder's
        // name goes to the name field, not to the list, which so stayed open over the type combo.
        completer->popup()->hide();
        ui->treeView->setRootIndex(root);
        ui->listView->setRootIndex(root);
        ui->thumbView->setRootIndex(root);
        // A folder the model refuses (one that is not there) leaves it at the folder it had,
        // which the views take here without a rootPathChanged; the look-in box names it too.
        ui->lookInCombo->setHistory(ui->lookInCombo->history());
    }
}

QDir NurvoFileDialog::directory() const
{
    return QDir(model->rootPath());
}

QStringList NurvoFileDialog::history() const
{
    QStringList list = ui->lookInCombo->history();
    const QString current =
        QDir::toNativeSeparators(ui->listView->rootIndex().data(NurvoFileSystemModel::FilePathRole).toString());
    if (!list.contains(current))
        list << current;
    return list;
}

void NurvoFileDialog::_q_pathChanged(const QString& newPath)
{
    emit pathChanged(newPath);
    ui->toParentButton->setEnabled(model->rootDirectory().exists());
    ui->sidebar->selectUrl(QUrl::fromLocalFile(newPath));
    ui->lookInCombo->setHistory(ui->lookInCombo->history());

    const QString path = QDir::toNativeSeparators(newPath);
    if (!(currentHistoryLocation >= 0 && currentHistory.value(currentHistoryLocation) == path)) {
        // A new folder drops everything after the current place.
        while (currentHistoryLocation >= 0 && currentHistoryLocation + 1 < currentHistory.count())
            currentHistory.removeLast();
        currentHistory.append(path);
        ++currentHistoryLocation;
    }
    ui->forwardButton->setEnabled(currentHistory.size() - currentHistoryLocation > 1);
    ui->backButton->setEnabled(currentHistoryLocation > 0);
}

void NurvoFileDialog::_q_navigateBackward()
{
    if (!currentHistory.isEmpty() && currentHistoryLocation > 0) {
        --currentHistoryLocation;
        setDirectory(currentHistory.at(currentHistoryLocation));
    }
}

void NurvoFileDialog::_q_navigateForward()
{
    if (!currentHistory.isEmpty() && currentHistoryLocation < currentHistory.size() - 1) {
        ++currentHistoryLocation;
        setDirectory(currentHistory.at(currentHistoryLocation));
    }
}

void NurvoFileDialog::_q_navigateToParent()
{
    // The computer (the empty root path) has no parent: its QDir would be the working folder.
    if (model->rootPath().isEmpty())
        return;
    QDir dir = model->rootDirectory();
    if (dir.isRoot())
        return;
    dir.cdUp();
    const QString parentPath = dir.absolutePath();
    setDirectory(parentPath);
    emit directoryEntered(parentPath);
}

void NurvoFileDialog::_q_goHome()
{
    setDirectory(QDir::homePath());
}

void NurvoFileDialog::_q_goToUrl(const QUrl& url)
{
    _q_enterDirectory(model->index(url.toLocalFile()));
}

void NurvoFileDialog::_q_enterDirectory(const QModelIndex& index)
{
    const QString path = index.model() ? index.data(NurvoFileSystemModel::FilePathRole).toString() : QString();
    if (path.isEmpty() || model->isDir(index)) {
        setDirectory(path);
        emit directoryEntered(path);
        if (fileMode_ == QFileDialog::Directory || fileMode_ == DirectoryOnly) {
            ui->fileNameEdit->setText(QString());
            ui->fileNameEdit->clear();
        }
    } else {
        accept();
    }
}

void NurvoFileDialog::_q_goToDirectory(const QString& path)
{
    QComboBox* combo = ui->lookInCombo;
    const QModelIndex row =
        combo->model()->index(combo->currentIndex(), combo->modelColumn(), combo->rootModelIndex());
    QString target = path;
    QModelIndex dirIndex;
    if (!row.isValid()) {
        dirIndex = model->index(getEnvironmentVariable(path));
    } else {
        target = row.data(FileUrlModel::UrlRole).toUrl().toLocalFile();
        dirIndex = model->index(target);
    }
    QDir dir(target);
    if (!dir.exists())
        dir.setPath(getEnvironmentVariable(target));
    if (dir.exists() || target.isEmpty())
        _q_enterDirectory(dirIndex);
}

QString NurvoFileDialog::getEnvironmentVariable(const QString& string)
{
    if (string.size() > 1 && string.startsWith(QLatin1Char('$')))
        return QString::fromLocal8Bit(qgetenv(string.mid(1).toLatin1().constData()));
    return string;
}

bool NurvoFileDialog::itemViewKeyboardEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Backspace:
        _q_navigateToParent();
        return true;
    case Qt::Key_Left:
        if (event->modifiers() == Qt::AltModifier) {
            _q_navigateBackward();
            return true;
        }
        return false;
    case Qt::Key_Back:
        _q_navigateBackward();
        return true;
    default:
        return false;
    }
}

void NurvoFileDialog::OnVolumeMounted(const QString& path)
{
    auto* places = ui->sidebar->urlModel();
    if (!places)
        return;
    QList<QUrl> urls = places->urls();
    int volumes = 0;
    while (volumes < urls.size() && IsInsideVolumeRoot(urls.at(volumes).path()))
        ++volumes;
    urls.insert(volumes, QUrl::fromLocalFile(path));
    places->setUrls(urls);
}

void NurvoFileDialog::OnVolumeUnmounted()
{
    auto* places = ui->sidebar->urlModel();
    if (!places)
        return;
    const QList<QUrl> present = mountedVolumeUrls();
    QList<QUrl> kept;
    for (const QUrl& url : places->urls()) {
        if (!IsVolumePath(url.path()) || present.contains(url))
            kept << url;
    }
    places->setUrls(kept);
}

} // namespace Nurvo::Document::FileFormat
