/*
 * Holds one image with its reference string and paints it centred, mirrored, scaled and turned.
 * Images come in through setImage, or through myClicked, which loads a plane from disk and passes
 * it through textureFromPlane first. Both ways schedule a repaint and then emit imageChanged, so
 * listeners already read the new image and reference. The reference also travels inside the image
 * as its "Url" text.
 */
#include "app/panels/TexturePrew.h"

#include "app/engine/DataUtils.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageConversion.h"
#include "fileformat/core/FileFormatManager.h"
#include "services/app/AppVars.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

TexturePrew::TexturePrew(QWidget* parent) : QWidget(parent) {}

void TexturePrew::setIfChanged(int& member, int value)
{
    if (member == value)
        return;
    member = value;
    if (!image.isNull())
        update();
}

void TexturePrew::setMirror(int value) { setIfChanged(mirror, value); }
void TexturePrew::setAngle(int value) { setIfChanged(angle, value); }
void TexturePrew::setScale(int value) { setIfChanged(scale, value); }

void TexturePrew::setImage(const QImage& newImage, QString newReference)
{
    image = newImage;
    if (!newReference.isEmpty()) {
        reference = newReference;
        image.setText(QStringLiteral("Url"), reference);
    } else {
        // Without a reference the image's own "Url" text is taken; an image that has none leaves
        // the reference empty.
        reference = image.text(QStringLiteral("Url"));
    }
    update();
    emit imageChanged();
}

void TexturePrew::paintEvent(QPaintEvent*)
{
    if (image.isNull())
        return;
    QPainter p(this);
    p.setClipRect(rect());
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A negative factor mirrors: mirror 3 with scale 50 gives -0.5 on both axes, mirror 1 only on
    // x.
    const qreal sx = (mirror & 1) ? -scale / 100.0 : scale / 100.0;
    const qreal sy = (mirror & 2) ? -scale / 100.0 : scale / 100.0;
    // The painter applies the last transform to the image first: its centre moves to the origin,
    // then it is mirrored and scaled, turned, and moved to the widget's centre. Mirroring
    // therefore follows the image's own axes, not the turned ones.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle);
    p.scale(sx, sy);
    p.translate(-image.width() / 2.0, -image.height() / 2.0);
    p.drawImage(0, 0, image);
}

void TexturePrew::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (libraryAvailable)
        emit mouseDblClickEvent();
    else if (myClicked(QString()))
        emit textureFileOpened();
}

QImage TexturePrew::textureFromPlane(Nurvo::DataStorage::PixelPlane& plane)
{
    using namespace Nurvo;
    // Grey, CMYK and other spaces become 8-bit RGB through the library's QImage road, which
    // converts from each space's own default profile.
    if (plane.channelSet(DataStorage::FilterAll).colorSpace() != DataStorage::ColorSpaceRGB) {
        QImage rgb;
        DataStorage::DataStorage2QImage(rgb, plane, true);
        DataStorage::PixelPlane converted;
        DataStorage::QImage2DataStorage(converted, rgb, false, false);
        // The caller's plane is replaced too, so the alpha step below works on the RGB version.
        plane = converted;
    }
    if (hasActualAlpha(plane))
        fillBackgroundByColor(plane, DataStorage::ColorExchange(QColor(Qt::white)));

    QImage shown;
    DataStorage::DataStorage2QImage(shown, plane, false);
    return shown;
}

bool TexturePrew::myClicked(QString fileName)
{
    using namespace Nurvo;
    Document::FileFormat::FileFormatManager manager;
    DataStorage::PixelPlane plane;
    Document::shared_ptr<Document::MetaData> meta;

    if (!fileName.isEmpty()) {
        if (!manager.LoadPlane(fileName, plane, meta, nullptr, nullptr))
            return false;
    } else {
        const QStringList parts = reference.split(QStringLiteral("://"));
        const QString start = parts.size() == 2 && parts.first() == QLatin1String("osfile") ? parts.last()
                                                                                            : lastTextureFile;
        if (!manager.LoadPlaneWithDialog(this, start, plane, meta, nullptr, nullptr))
            return false;
        // Tested before a member is touched, so a refused file leaves the old image and reference
        // in place.
        if (plane.width() < minimumSide || plane.height() < minimumSide) {
            QMessageBox::critical(this, AppVars::titleWithVersion(), tr("Image size must be not less 50x50 px."),
                                  QMessageBox::Ok);
            return false;
        }
    }

    QImage shown = textureFromPlane(plane);
    lastTextureFile = manager.LoadedFileName();
    reference = QStringLiteral("osfile://%1").arg(lastTextureFile);
    shown.setText(QStringLiteral("Url"), reference);
    image = shown;
    update();
    emit imageChanged();
    return true;
}
