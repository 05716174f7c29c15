#pragma once

#include <QProxyStyle>

namespace Nurvo {
namespace Style {

// The earlier, minimal style: Qt's Fusion style (created by name, so the look never depends on
// the desktop) except for horizontal sliders, whose groove and handle are pictures from
// ":/OldStyle/" and whose sizes follow those pictures, at their pixel size whatever the
// interface scale. It is not a NurvoStyle and registers no resources: the first skinned style
// of the process has registered the bundle that holds its folder.
class NurvoOldStyle : public QProxyStyle
{
public:
    NurvoOldStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // Fills `pixmap` with the picture `name` (UTF-8, relative to the folder), unscaled. The
    // pixmap cache keeps it under the bare name. False, with a null pixmap, when it is missing.
    virtual bool getPixmap(const char* name, QPixmap& pixmap) const;
    // The "ResourcePath" property.
    virtual QString prefix() const;

private:
    QPixmap picture(const char* name) const;
    int pictureMetric(int value, PixelMetric metric, const QStyleOption* option, const QWidget* widget) const;
};

} // namespace Style
} // namespace Nurvo
