#pragma once

#include <QCommonStyle>
#include <QPixmap>

namespace Nurvo::ZipViewer {

// The folder tree's style: a folder picture where the tree would draw its branch indicator;
// every other primitive goes to the application's style, so the tree looks like the rest.
class cTreeStyle : public QCommonStyle
{
    Q_OBJECT

public:
    cTreeStyle();
    ~cTreeStyle() override;

    void drawPrimitive(QStyle::PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    QPixmap pixmap_normal;
    QPixmap pixmap_open;
};

} // namespace Nurvo::ZipViewer
