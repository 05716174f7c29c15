#pragma once

// Pieces of the drawing tests of the skinned style: a palette whose roles are all distinct flat
// colours, so that a probed pixel names the role it came from; a canvas filled with a colour no
// role uses; and the style installed as the application's (the skin loader and the tool-bar
// pictures read the installed style's scale and folder).
#include "style/skinned/NurvoStyle.h"

#include <QVariant>

#include "style/SkinFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <functional>

namespace Nurvo::Test {

// The canvas colour; no palette role below has it.
constexpr QRgb kCanvas = qRgb(1, 2, 3);

inline QPalette distinctPalette()
{
    QPalette palette;
    const struct
    {
        QPalette::ColorRole role;
        QRgb colour;
    } roles[] = {
        {QPalette::Window, qRgb(200, 200, 200)},
        {QPalette::WindowText, qRgb(20, 20, 60)},
        {QPalette::Button, qRgb(150, 140, 130)},
        {QPalette::ButtonText, qRgb(40, 0, 80)},
        {QPalette::Light, qRgb(250, 250, 240)},
        {QPalette::Midlight, qRgb(10, 200, 10)},
        {QPalette::Dark, qRgb(30, 30, 90)},
        {QPalette::Mid, qRgb(120, 60, 60)},
        {QPalette::Text, qRgb(90, 10, 10)},
        {QPalette::BrightText, qRgb(255, 255, 0)},
        {QPalette::Base, qRgb(240, 240, 255)},
        {QPalette::Highlight, qRgb(0, 120, 200)},
        {QPalette::HighlightedText, qRgb(255, 200, 100)},
        {QPalette::Shadow, qRgb(5, 60, 5)},
        {QPalette::AlternateBase, qRgb(220, 210, 170)},
    };
    for (const auto& r : roles)
        palette.setColor(r.role, QColor(r.colour));
    // The disabled group differs in every role the tests read, so a probe tells the groups apart.
    palette.setColor(QPalette::Disabled, QPalette::Window, qRgb(180, 170, 160));
    palette.setColor(QPalette::Disabled, QPalette::Midlight, qRgb(70, 140, 70));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, qRgb(100, 100, 150));
    return palette;
}

// A widget with the skin shape `shape` ("nurvoShape").
class ShapedWidget : public QWidget
{
public:
    explicit ShapedWidget(const char* shape, QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setProperty("nurvoShape", QString::fromLatin1(shape));
    }
};

inline QImage canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kCanvas);
    return image;
}

// Paints with `draw` on a fresh canvas.
inline QImage paint(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

inline QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

inline bool untouched(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kCanvas)
                return false;
    return true;
}

inline std::string rgb(QRgb c)
{
    return "(" + std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c)) + ","
        + std::to_string(qAlpha(c)) + ")";
}

// `colour` drawn over the canvas colour, as a pixel of the canvas shows it.
inline QRgb overCanvas(const QColor& colour)
{
    QImage one = canvas(QSize(1, 1));
    QPainter painter(&one);
    painter.fillRect(0, 0, 1, 1, colour);
    painter.end();
    return one.pixel(0, 0);
}

// Every case starts with a new skinned style of its own, installed for the application at
// scale 1 with an empty pixmap cache, and ends under Fusion. Its theme folder is an empty one of
// the test's, so every named theme colour is the fallback the drawing code gives with it, and
// the tool-bar pictures come from the built-in theme.
class StyleDrawingTest : public testing::Test
{
protected:
    void SetUp() override { install(1.0); }
    void TearDown() override
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPixmapCache::clear();
    }
    void install(double scale)
    {
        style_ = new Nurvo::Style::NurvoStyle;
        style_->setUiScale(scale);
        emptyTheme_.apply(*style_);
        QApplication::setStyle(style_);
        QPixmapCache::clear();
    }
    Nurvo::Style::NurvoStyle& style() { return *style_; }

    template <class Option> Option option(QRect rect, QStyle::State state = QStyle::State_Enabled) const
    {
        Option o;
        o.rect = rect;
        o.state = state;
        o.palette = distinctPalette();
        return o;
    }

private:
    SkinFolder emptyTheme_;
    Nurvo::Style::NurvoStyle* style_ = nullptr; // owned by the application once installed
};

} // namespace Nurvo::Test
