#pragma once

#include <QImage>
#include <QOpenGLWidget>

namespace Nurvo::Test {

// The frame an OpenGL widget shows once it has stopped changing (every tile arrived, every
// scheduled repaint done); after 60 grabs the last one.
inline QImage settledFrame(QOpenGLWidget* widget)
{
    QImage last;
    for (int i = 0; i < 60; ++i) {
        QImage f = widget->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
        if (f == last)
            return f;
        last = f;
    }
    return last;
}

} // namespace Nurvo::Test
