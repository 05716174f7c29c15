#include "fileformat/dialog/NurvoFileDialog.h"

namespace Nurvo::Document::FileFormat {

// Names, filters and accepting.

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
}

void NurvoFileDialog::selectFile(const QString&) {}

QStringList NurvoFileDialog::selectedFiles() const
{
    return QStringList();
}

void NurvoFileDialog::accept() {}
void NurvoFileDialog::_q_updateOkButton() {}
void NurvoFileDialog::_q_currentChanged(const QModelIndex&) {}
void NurvoFileDialog::_q_useNameFilter(int) {}
void NurvoFileDialog::_q_selectionChanged() {}
void NurvoFileDialog::_q_autoCompleteFileName(const QString&) {}
void NurvoFileDialog::_q_fileRenamed(const QString&, const QString&, const QString&) {}

} // namespace Nurvo::Document::FileFormat
