#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPointer>
#include <QSize>
#include <QString>

class QStyle;

namespace Nurvo {
namespace Style {

// The engine of a live skin icon: it holds the state icon of its prefix under the theme
// folder of the installed style and builds it anew on the next paint or size query after the
// installed style, its folder or the interface scale changed. A theme that lacks a picture
// borrows it: "MidStyle" from the dark theme, every theme but the base one from the base
// theme.
class StyleIconEngine : public QIconEngine
{
public:
    StyleIconEngine(const QString& prefix, const QSize& size);
    ~StyleIconEngine() override;

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    void update();
    void rebuild();

    QString resourceFolder_;
    QString prefix_;
    QIcon icon_;
    double scale_ = 1;
    QSize size_;
    // Two zipped themes share the folder "$/": the style object tells them apart.
    QPointer<const QStyle> style_;
};

} // namespace Style
} // namespace Nurvo
