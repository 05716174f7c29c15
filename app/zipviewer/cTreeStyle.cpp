/*
 * Draws one of two folder pictures in place of a tree's branch indicator. The constructor loads
 * both pictures, and drawPrimitive() picks one by the item's state.
 */
#include "app/zipviewer/cTreeStyle.h"

#include "services/app/AppVars.h"
#include "style/themes/StyleManager.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace Nurvo::ZipViewer {

cTreeStyle::cTreeStyle()
{
    using Style::StyleManager;
    // The flag is read only here, so a later change does not reach an existing style object.
    const bool bw = AppVars::usingNurvoStyle;
    pixmap_normal = QPixmap(StyleManager::realName(bw ? QStringLiteral("skin/zip_folder_normal_bw.png")
                                                      : QStringLiteral("skin/zip_folder_normal.png")));
    pixmap_open = QPixmap(StyleManager::realName(bw ? QStringLiteral("skin/zip_folder_open_bw.png")
                                                    : QStringLiteral("skin/zip_folder_open.png")));
}

cTreeStyle::~cTreeStyle() = default;

void cTreeStyle::drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // QTreeView sets State_Item only for the branch cell next to the item itself; the indentation
    // cells of its ancestors go to the application's style and get no folder.
    if (element != QStyle::PE_IndicatorBranch || !option || !(option->state & QStyle::State_Item)) {
        QApplication::style()->drawPrimitive(element, option, painter, widget);
        return;
    }
    // An item with children looks open when expanded; one without can't expand, so it looks open
    // while selected.
    const bool open = (option->state & QStyle::State_Children) ? bool(option->state & QStyle::State_Open)
                                                               : bool(option->state & QStyle::State_Selected);
    const QPixmap& picture = open ? pixmap_open : pixmap_normal;
    const QRect& r = option->rect;
    painter->drawPixmap(r.left() + (r.width() - picture.width()) / 2, r.top() + (r.height() - picture.height()) / 2,
                        picture);
}

} // namespace Nurvo::ZipViewer
