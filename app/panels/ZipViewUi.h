#pragma once

#include "app/zipviewer/cArchive.h"

#include <QImage>
#include <QModelIndex>
#include <QWidget>

class Ui_ZipViewUiClass;

namespace Nurvo::GUI {

// The texture library page: the folder tree over the thumbnails of the chosen folder. It owns
// the library's reader and reports the user's choices through frameSelected: type 1 back to
// the parameters, 2 load a texture file, 3 a texture of the list (its row as index).
class ZipViewUi : public QWidget
{
    Q_OBJECT

public:
    explicit ZipViewUi(QWidget* parent = nullptr);
    ~ZipViewUi() override;

    // Stands in front of QWidget's: the views get the skin's library colours.
    void setPalette(const QPalette& palette);
    void showTreeView(bool visible);
    bool openArchive(const QString& fileName);
    // Shows the folder of `name` (or the first folder with textures) and selects the texture.
    bool setCurrentFrame(const QString& path, const QString& name);
    bool getFrame(const QString& path, const QString& name, QImage& image, QString& fileName) const;
    bool getFrame(const QModelIndex& index, QImage& image, QString& fileName) const;

    ZipViewer::cArchive zlib_;

signals:
    void frameSelected(QModelIndex index, int type);

private slots:
    void Retranslate();
    void my_btnLibLoad_clicked();
    void my_btnLibExit_clicked();
    void my_libTree_activated(QModelIndex index);
    void my_libList_activated(QModelIndex index);

private:
    // The first folder along the chain of first subfolders from `start` whose list the model
    // accepts with at least one row; invalid when none.
    QModelIndex firstFolderWithTextures(QModelIndex start) const;

    Ui_ZipViewUiClass* ui;
};

} // namespace Nurvo::GUI
