// How the dialog turns filters, selections and typed text into file names, keeps the accept
// button enabled only for acceptable input, and decides whether it may close. Names leave the
// dialog as absolute paths.
#include "fileformat/dialog/NurvoFileDialog.h"

#include "fileformat/dialog/DisplayPaths.h"
#include "fileformat/dialog/NurvoFileSystemModel.h"
#include "ui_NurvoFileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QSignalBlocker>

#include <climits>
#include <unistd.h>

namespace Nurvo::Document::FileFormat {

namespace {

// A name relative to the shown folder made absolute; the computer (no root path) stands for "/".
QString inFolder(const QString& root, const QString& name)
{
    return root.endsWith(QLatin1Char('/')) ? root + name : root + QLatin1Char('/') + name;
}

bool startsAsNetworkPath(const QString& text)
{
    return text.startsWith(QLatin1String("//")) || text.startsWith(QLatin1Char('\\'));
}

// The limit of the file system counts bytes, so a name is measured in its encoding on disk.
bool nameFits(int maxLength, const QString& name)
{
    return maxLength < 0 || QFile::encodeName(name).size() <= maxLength;
}

} // namespace

QStringList qt_strip_filters(const QStringList& filters)
{
    QStringList names;
    const QRegExp regexp(QString::fromLatin1(qt_file_dialog_filter_reg_exp), Qt::CaseSensitive, QRegExp::RegExp);
    for (const QString& filter : filters) {
        QRegExp matcher = regexp;
        names << (matcher.indexIn(filter) >= 0 ? matcher.cap(1).simplified() : QString());
    }
    return names;
}

void NurvoFileDialog::setDefaultSuffix(const QString& suffix)
{
    defaultSuffix = suffix;
}

void NurvoFileDialog::setNameFilters(const QStringList& filters)
{
    QStringList simplified;
    for (const QString& filter : filters)
        simplified << filter.simplified();
    nameFilters = simplified;

    ui->fileTypeCombo->clear();
    if (nameFilters.isEmpty())
        return; // the model keeps the filter it has
    ui->fileTypeCombo->addItems(options_.testFlag(HideNameFilterDetails) ? qt_strip_filters(nameFilters) : nameFilters);
    _q_useNameFilter(0);
}

void NurvoFileDialog::_q_useNameFilter(int index)
{
    if (index == nameFilters.size()) {
        const QAbstractItemModel* comboModel = ui->fileTypeCombo->model();
        nameFilters << comboModel->index(comboModel->rowCount() - 1, 0).data().toString();
    }
    if (index < 0 || index >= nameFilters.size())
        return;
    const QStringList wildcards = qt_clean_filter_list(nameFilters.at(index));

    if (acceptMode_ == QFileDialog::AcceptSave) {
        const QString newSuffix = wildcards.isEmpty() ? QString() : QFileInfo(wildcards.first()).suffix();
        QString text = ui->fileNameEdit->text();
        const QString oldSuffix = QFileInfo(text).suffix();
        if (!newSuffix.isEmpty() && !oldSuffix.isEmpty()) {
            text.chop(oldSuffix.size());
            ui->fileNameEdit->setText(text + newSuffix);
        }
    }
    model->setNameFilters(wildcards);
}

void NurvoFileDialog::selectFile(const QString& filename)
{
    if (filename.isEmpty())
        return;
    ui->listView->selectionModel()->clear();

    const bool relative = QDir::isRelativePath(filename);
    QString name;
    if (relative) {
        name = inFolder(model->rootPath(), filename);
    } else {
        const QFileInfo info(filename);
        const QString folder = info.absolutePath();
        if (folder != model->rootPath())
            setDirectory(folder);
        name = info.absoluteFilePath();
    }

    QString text;
    const QModelIndex index = model->index(name);
    if (index.isValid()) {
        text = index.data().toString();
    } else if (relative) {
        text = filename;
    } else {
        text = name;
        text.remove(model->rootPath());
        if (text.startsWith(QLatin1Char('/')))
            text.remove(0, 1);
    }
    // Never overwrite what the user is typing.
    if (!(isVisible() && ui->fileNameEdit->hasFocus()))
        ui->fileNameEdit->setText(text);
}

QStringList NurvoFileDialog::selectedFiles() const
{
    QStringList files;
    for (const QModelIndex& index : ui->listView->selectionModel()->selectedRows())
        files << index.data(NurvoFileSystemModel::FilePathRole).toString();
    if (files.isEmpty() && !ui->fileNameEdit->text().isEmpty())
        files = typedFiles();
    if (files.isEmpty() && fileMode_ != QFileDialog::ExistingFile && fileMode_ != QFileDialog::ExistingFiles)
        files << ui->listView->rootIndex().data(NurvoFileSystemModel::FilePathRole).toString();
    return files;
}

QStringList NurvoFileDialog::typedFiles() const
{
    const QString text = ui->fileNameEdit->text();
    QStringList names;
    if (!text.contains(QLatin1Char('"'))) {
        names << text.trimmed();
    } else {
        // "a" "b": the quoted words sit at the odd places of the split.
        const QStringList parts = text.split(QLatin1Char('"'));
        for (int i = 1; i < parts.size(); i += 2)
            names << parts.at(i).trimmed();
    }
    // An empty word names no file; made absolute it would name the shown folder itself.
    names.removeAll(QString());
    return addDefaultSuffixToFiles(names);
}

QStringList NurvoFileDialog::addDefaultSuffixToFiles(const QStringList& names) const
{
    const QString root = model->rootPath();
    QStringList files;
    for (const QString& name : names) {
        const bool relative = QDir::isRelativePath(name);
        // A typed folder is looked for in the shown folder, not in the process's working folder.
        QString file = relative ? inFolder(root, name) : name;
        if (!defaultSuffix.isEmpty() && !QFileInfo(file).isDir() && !name.contains(QLatin1Char('.')))
            file += QLatin1Char('.') + defaultSuffix;
        files << file;
    }
    return files;
}

int NurvoFileDialog::maxNameLength(const QString& path)
{
    const long length = ::pathconf(QFile::encodeName(path).constData(), _PC_NAME_MAX);
    return length < 0 || length > INT_MAX ? -1 : int(length);
}

void NurvoFileDialog::_q_selectionChanged()
{
    const bool folderMode = fileMode_ == QFileDialog::Directory || fileMode_ == DirectoryOnly;
    QStringList names;
    for (const QModelIndex& index : ui->listView->selectionModel()->selectedRows()) {
        if (!folderMode && model->isDir(index))
            continue;
        names << index.data().toString();
    }
    if (names.size() > 1) {
        for (QString& name : names)
            name = QLatin1Char('"') + name + QLatin1Char('"');
    }
    const QString text = names.join(QLatin1Char(' '));
    if (!text.isEmpty() && !ui->fileNameEdit->hasFocus() && ui->fileNameEdit->isVisible())
        ui->fileNameEdit->setText(text); // its textChanged updates the button
    else
        _q_updateOkButton();
}

void NurvoFileDialog::_q_currentChanged(const QModelIndex& index)
{
    _q_updateOkButton();
    emit currentChanged(index.data(NurvoFileSystemModel::FilePathRole).toString());
}

void NurvoFileDialog::_q_autoCompleteFileName(const QString& text)
{
    QItemSelectionModel* selection = ui->listView->selectionModel();
    if (startsAsNetworkPath(text)) {
        selection->clearSelection();
        return;
    }
    const QStringList files = typedFiles();
    if (files.isEmpty())
        return;

    QModelIndexList oldRows = selection->selectedRows();
    QModelIndexList newRows;
    for (const QString& file : files) {
        const QModelIndex index = model->index(file);
        if (oldRows.contains(index))
            oldRows.removeAll(index);
        else
            newRows << index;
    }
    for (const QModelIndex& index : qAsConst(newRows)) {
        if (index.isValid() && !selection->isSelected(index))
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Rows that are no longer typed lose their selection, but only while the user types: a
    // text set from the selection must not undo it.
    if (ui->fileNameEdit->hasFocus()) {
        for (const QModelIndex& index : qAsConst(oldRows))
            selection->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    }
}

void NurvoFileDialog::_q_updateOkButton()
{
    QPushButton* button =
        ui->buttonBox->button(acceptMode_ == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    if (!button)
        return;
    const QStringList files = selectedFiles();
    const QString text = ui->fileNameEdit->text();
    // Save off for a name too long for its disk says why in the notice row.
    bool tooLong = false;
    const auto apply = [&](bool enable) {
        button->setEnabled(enable);
        if (tooLong != nameTooLong_) {
            nameTooLong_ = tooLong;
            showNotice();
        }
    };
    if (startsAsNetworkPath(text)) {
        apply(true);
        return;
    }

    // The index of a name, or of its "$" expansion.
    const auto indexOf = [this](const QString& file) {
        const QModelIndex index = model->index(file);
        return index.isValid() ? index : model->index(getEnvironmentVariable(file));
    };

    bool enable = true;
    if (files.isEmpty()) {
        enable = false;
    } else if (text == QLatin1String("..")) {
        enable = true;
    } else if (fileMode_ == QFileDialog::AnyFile) {
        const QString& file = files.first();
        const QFileInfo info(file);
        QString folder;
        QString name;
        if (info.isDir()) {
            folder = info.canonicalFilePath();
        } else {
            const int slash = file.lastIndexOf(QLatin1Char('/'));
            folder = file.left(qMax(slash, 0));
            name = file.mid(slash + 1);
        }
        if (text.contains(QLatin1String(".."))) {
            folder = info.canonicalFilePath();
            name = info.fileName();
        }
        if (file.isEmpty()) { // the computer has no path to save to
            enable = false;
        } else if (folder == directory().canonicalPath() && name.isEmpty()) {
            enable = false;
        } else if (model->index(file).isValid()) {
            enable = true;
        } else {
            // Only a name measured against its file system can be too long for it: the computer,
            // the folder shown or an existing item is off or on for reasons of its own.
            enable = nameFits(maxNameLength(folder), name);
            tooLong = !enable;
        }
    } else if (fileMode_ == QFileDialog::Directory || fileMode_ == DirectoryOnly) {
        const QModelIndex index = indexOf(files.first());
        enable = index.isValid() && model->isDir(index);
    } else {
        for (const QString& file : files) {
            const QModelIndex index = indexOf(file);
            if (!index.isValid()) {
                enable = false;
                break;
            }
            if (model->isDir(index)) {
                enable = true;
                break;
            }
        }
    }
    apply(enable);
}

void NurvoFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    if (ui->fileNameEdit->text() == QLatin1String("..")) {
        _q_navigateToParent();
        const QSignalBlocker blocker(ui->fileNameEdit);
        ui->fileNameEdit->selectAll();
        return;
    }

    const auto finish = [this](const QStringList& chosen) {
        emit filesSelected(chosen);
        if (chosen.size() == 1)
            emit fileSelected(chosen.first());
        QDialog::accept();
    };

    if (fileMode_ == QFileDialog::AnyFile) {
        const QString& file = files.first();
        if (file.isEmpty())
            return; // the computer has no path to save to
        const QFileInfo info(file);
        if (info.isDir()) {
            // A folder typed as the name is entered: the field is left for the name to save
            // under there, since the folder's text would name the folder now shown, or one
            // inside it. A name kept beside a folder chosen in the views stays.
            const QStringList typed = typedFiles();
            setDirectory(info.absoluteFilePath());
            if (!typed.isEmpty() && QFileInfo(typed.first()).isDir())
                ui->fileNameEdit->clear();
            return;
        }
        // The button is off for such a name; Return in the name field still arrives here.
        if (!info.exists() && !nameFits(maxNameLength(info.absolutePath()), info.fileName()))
            return;
        if (!info.exists() || options_.testFlag(DontConfirmOverwrite) || acceptMode_ == QFileDialog::AcceptOpen) {
            finish({file});
            return;
        }
        const QString question = QCoreApplication::translate(
            "FileFormat", "%1 already exists.\nDo you want to replace it?").arg(info.fileName());
        if (QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes)
            finish({file});
        return;
    }

    if (fileMode_ == QFileDialog::Directory || fileMode_ == DirectoryOnly) {
        QFileInfo info(files.first());
        if (!info.exists())
            info.setFile(getEnvironmentVariable(files.first()));
        if (info.exists() && info.isDir())
            finish(files);
        return;
    }

    // ExistingFile and ExistingFiles.
    if (files.size() == 1 && QFileInfo(files.first()).isDir()) {
        // A folder the model hides (a hidden one) has no index, and entering the invalid
        // index would show the computer instead.
        const QModelIndex index = model->index(files.first());
        if (index.isValid())
            _q_enterDirectory(index);
        else
            setDirectory(QFileInfo(files.first()).absoluteFilePath());
        ui->fileNameEdit->clear();
        return;
    }
    for (const QString& file : files) {
        QFileInfo info(file);
        if (!info.exists())
            info.setFile(getEnvironmentVariable(file));
        if (!info.exists()) {
            QMessageBox::warning(this, windowTitle(), fileNotFoundText(info.fileName()), QMessageBox::Ok);
            return;
        }
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            ui->fileNameEdit->clear();
            return;
        }
    }
    finish(files);
}

QString NurvoFileDialog::fileNotFoundText(const QString& fileName)
{
    return QCoreApplication::translate("FileFormat",
                                       "%1\nFile not found.\nPlease verify the correct file name was given.")
        .arg(fileName);
}

void NurvoFileDialog::_q_fileRenamed(const QString& path, const QString& oldName, const QString& newName)
{
    if (fileMode_ != QFileDialog::Directory && fileMode_ != DirectoryOnly)
        return;
    if (path == model->rootPath() && ui->fileNameEdit->text() == oldName)
        ui->fileNameEdit->setText(newName);
}

} // namespace Nurvo::Document::FileFormat
