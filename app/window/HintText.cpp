/*
 * Recolours each exact, case-sensitive match of one heading tag to white in a copy.
 */
#include "app/window/HintText.h"

namespace Nurvo {

QString paneHintText(const QString& hint)
{
    QString text = hint;
    text.replace(QStringLiteral("<FONT COLOR=\"#18115A\">"), QStringLiteral("<FONT COLOR=\"white\">"),
                 Qt::CaseSensitive);
    return text;
}

} // namespace Nurvo
