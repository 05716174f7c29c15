#include "fileformat/dialog/NurvoFileDialog.h"

namespace Nurvo::Document::FileFormat {

// The saved state.

QByteArray NurvoFileDialog::saveState() const
{
    return QByteArray();
}

bool NurvoFileDialog::restoreState(const QByteArray&)
{
    return false;
}

} // namespace Nurvo::Document::FileFormat
