// The texture choice of the main window: the last texture restored at start, a texture taken
// from the library browser or from a file, and the preview that shows it. The texture plane
// holds the texture as loaded; the recoloured plane, which the covering uses, starts as a copy.
#include "app/window/PluginUI.h"

#include "app/panels/TexturePrew.h"
#include "app/panels/ZipViewUi.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/qimage/QImageConversion.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "services/app/Locations.h"
#include "services/app/NurvoApplication.h"
#include "services/SignalBlocker.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

using namespace Nurvo;

namespace {

const QString kLastSelected = QStringLiteral("lastSelected");
const QString kTextureDir = QStringLiteral("TextureDir");
const QString kLastFromZip = QStringLiteral("lastFromZip");

QVariant setting(const QString& key, const QVariant& defaultValue)
{
    NurvoApplication* app = nurvoApp();
    return app ? app->settings.value(key, defaultValue) : defaultValue;
}

void setSetting(const QString& key, const QVariant& value)
{
    if (NurvoApplication* app = nurvoApp())
        app->settings.setValue(key, value);
}

} // namespace

void PluginUI::showLastTexture()
{
    loadLastFrame(QString(), textureImage, dataProvider.texturePlane);
    dataProvider.recoloredTexture = dataProvider.texturePlane;
}

void PluginUI::loadLastFrame(const QString& libraryRoot, TexturePrew* preview, DataStorage::PixelPlane& texture)
{
    GUI::ZipViewUi* browser = zipviewComponent;
    const bool libraryAvailable = browser->zlib_.zip_file && browser->zlib_.zip_file->isOpen();

    const QString lastSelected = setting(kLastSelected, QStringLiteral("Animals/1.jpg")).toString();
    const QString textureFile = setting(kTextureDir, Locations::currentUserAppDataFolder()).toString();
    bool fromLibrary = setting(kLastFromZip, true).toBool();
    preview->setLastTextureFile(textureFile);

    // A texture file that is gone or no longer loads falls back to the library silently; the
    // settings keep naming it until another texture is taken.
    if (!fromLibrary) {
        DataStorage::PixelPlane loaded;
        Document::shared_ptr<Document::MetaData> meta;
        if (QFileInfo(textureFile).isFile() && formatManager->LoadPlane(textureFile, loaded, meta, nullptr, nullptr)) {
            const QImage shown = TexturePrew::textureFromPlane(loaded);
            texture = loaded;
            preview->setImage(shown, QStringLiteral("osfile://") + textureFile);
        } else {
            fromLibrary = true;
        }
    }

    if (!libraryAvailable)
        return;
    // The browser shows the last library texture even while a file is the texture.
    browser->setCurrentFrame(libraryRoot, lastSelected);
    if (!fromLibrary)
        return;
    QImage image;
    QString name;
    if (browser->getFrame(libraryRoot, lastSelected, image, name) && !image.isNull() && !name.isEmpty()) {
        preview->setImage(image, QStringLiteral("zipframe://") + name);
        browser->zlib_.loadImage(name, texture);
    }
}

void PluginUI::updateTexture(TexturePrew* preview, DataStorage::PixelPlane& plane)
{
    QImage image(plane.width(), plane.height(), QImage::Format_ARGB32);
    if (!image.isNull()) {
        DataStorage::getData(plane, Detail::RectT<int>(0, 0, plane.width(), plane.height()), image.bits(),
                             unsigned(image.bytesPerLine()), DataStorage::PixelFormat::qrgbaFormat());
    }
    // The picture changes; the reference stays the preview's.
    preview->setImage(image, preview->getReference());
}

void PluginUI::frameSelected(const QModelIndex& index, int type)
{
    switch (type) {
    case 3: {
        QImage image;
        QString name;
        if (!zipviewComponent->getFrame(index, image, name) || image.isNull() || name.isEmpty())
            return;
        textureImage->setImage(image, QStringLiteral("zipframe://") + name);
        setSetting(kLastSelected, name);
        setSetting(kLastFromZip, true);
        takeNewTexture(textureImage->getImage());
        break;
    }
    case 2:
        // A cancelled or refused file leaves the library page up.
        if (textureImage->myClicked(QString()))
            takeTextureFile();
        break;
    case 1:
        stackedWidget->setCurrentIndex(0);
        break;
    default:
        break;
    }
}

void PluginUI::takeTextureFile()
{
    setSetting(kTextureDir, textureImage->getLastTextureFile());
    setSetting(kLastFromZip, false);
    takeNewTexture(textureImage->getImage());
}

void PluginUI::takeNewTexture(const QImage& image)
{
    stackedWidget->setCurrentIndex(0);

    // A new texture starts upright, at its own size and in its own colours; the shading
    // settings stay as the user left them.
    coveringJob.options.scale = 1.0f;
    coveringJob.options.angle = 0;
    coveringJob.options.monoColor = false;
    {
        const SignalBlocker blocker({textureAngleParam, textureScaleParam, textureMColorBox, textureMColorButton});
        textureAngleParam->setIntValue(0);
        textureImage->setAngle(0);
        textureScaleParam->setIntValue(100);
        textureImage->setScale(100);
        textureMColorBox->setChecked(false);
        textureMColorButton->setEnabled(false);
    }

    DataStorage::QImage2DataStorage(dataProvider.texturePlane, image, false, !image.hasAlphaChannel());
    dataProvider.recoloredTexture = dataProvider.texturePlane;
    resultReady = false;
}

void PluginUI::textureImage_Dbl_clicked()
{
    if (!textureImage->isLibraryAvailable())
        return;
    const QString last = setting(kLastSelected, QString()).toString();
    if (zipviewComponent->setCurrentFrame(QString(), last))
        stackedWidget->setCurrentIndex(1);
}
