#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace Nurvo::DataStorage {
class PixelPlane;
}

// The texture preview: the texture turned, scaled and mirrored as the covering will use it,
// with the texture's reference ("zipframe://" + entry or "osfile://" + path). It also opens
// texture files from disk.
class TexturePrew : public QWidget
{
    Q_OBJECT

public:
    explicit TexturePrew(QWidget* parent = nullptr);

    void setImage(const QImage& image, QString reference);
    const QImage& getImage() const { return image; }
    const QString& getReference() const { return reference; }
    const QString& getLastTextureFile() const { return lastTextureFile; }
    void setLastTextureFile(const QString& path) { lastTextureFile = path; }
    void setLibraryAvailable(bool available) { libraryAvailable = available; }
    bool isLibraryAvailable() const { return libraryAvailable; }

    // Opens a texture file (through the open dialog when fileName is empty); true when a new
    // image was taken. Only the preview changes.
    bool myClicked(QString fileName);

    // Textures smaller than this on either side are refused from the dialog.
    static constexpr int minimumSide = 50;

    // Makes a loaded texture file usable as a texture: other colour spaces become 8-bit RGB
    // and transparent areas white. Returns the plane as the preview shows it.
    static QImage textureFromPlane(Nurvo::DataStorage::PixelPlane& plane);

public slots:
    void setMirror(int value);
    void setAngle(int value);
    void setScale(int value);

signals:
    void mouseDblClickEvent();
    void imageChanged();
    // A texture file was opened by a double click while there is no library: unlike
    // imageChanged, only the user's own choice of a file sends it.
    void textureFileOpened();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setIfChanged(int& member, int value);

    QImage image;
    QString reference;
    QString lastTextureFile;
    int mirror = 0; // bit 0 left-right, bit 1 top-bottom
    int angle = 0; // degrees
    int scale = 100; // percent
    bool libraryAvailable = false;
};
