#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

#include <map>
#include <memory>

namespace Nurvo::Document::FileFormat {

// The largest thumbnail side the file dialog makes.
constexpr int FileDialogMaxThumbnailSize = 256;

// What one icon shows: the file's system icon and the thumbnails made so far, keyed by their
// longer side. Shared by the icon's engine and the provider, which adds thumbnails on the GUI
// thread while the model still holds the icon.
struct IconPropertyes
{
    QIcon icon;
    std::map<int, QPixmap> pixmaps;
};

class PIconPropertyes : public std::shared_ptr<IconPropertyes>
{
public:
    PIconPropertyes() : std::shared_ptr<IconPropertyes>(std::make_shared<IconPropertyes>()) {}
    explicit PIconPropertyes(const QIcon& icon)
        : std::shared_ptr<IconPropertyes>(std::make_shared<IconPropertyes>(IconPropertyes{icon, {}}))
    {
    }
};

// Draws the system icon in the list and detail views; in the thumbnail view (a cell side of
// 96 and more) the best thumbnail over a checkerboard, inside a light grey frame. Pixmap
// requests (drag images) always get the system icon. GUI thread only.
class FileIconEngine : public QIconEngine
{
public:
    explicit FileIconEngine(const PIconPropertyes& properties) : properties(properties) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

    PIconPropertyes properties;
};

} // namespace Nurvo::Document::FileFormat
