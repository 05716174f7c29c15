#pragma once

#include <QString>

namespace Nurvo {

// A hint as the hint panes show it: the dark heading colour of the catalogue texts is meant for
// light tool tips, and the panes are dark, so the exact heading tag turns white. Any other tag is
// left alone, as a translator may have chosen its colour on purpose.
QString paneHintText(const QString& hint);

} // namespace Nurvo
