#include "fileformat/dialog/NurvoFileDialog.h"

namespace Nurvo::Document::FileFormat {

// File operations, menus and notices.

void NurvoFileDialog::_q_rowsInserted(const QModelIndex&) {}
void NurvoFileDialog::OnAttention(int) {}
void NurvoFileDialog::SaveExtendedLog(const QString&) {}
void NurvoFileDialog::_q_createDirectory() {}
void NurvoFileDialog::_q_renameCurrent() {}
void NurvoFileDialog::_q_deleteCurrent() {}
void NurvoFileDialog::_q_showHidden() {}
void NurvoFileDialog::_q_showContextMenu(const QPoint&) {}
void NurvoFileDialog::_q_showHeader(QAction*) {}
void NurvoFileDialog::_q_sort(QAction*) {}
void NurvoFileDialog::_q_sortOrder(QAction*) {}
void NurvoFileDialog::_q_OnSortIndicatorChanged(int, Qt::SortOrder) {}

} // namespace Nurvo::Document::FileFormat
