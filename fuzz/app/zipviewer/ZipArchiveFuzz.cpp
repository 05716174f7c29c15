// The texture library's zip reader: end-record search, directory, local headers and inflate.
//   build-fuzz/fuzz/app/zipviewer/ZipArchiveFuzz -max_total_time=600 fuzz/app/zipviewer/corpus
// Seeds: resources/TextureLibrary.zip and the small archives that cArchiveTest writes.
#include "app/zipviewer/cArchive.h"

#include "datastorage/plane/PixelPlane.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QString g_file;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The reader's delegate and style are plain widgets' helpers: they need the application.
    static QApplication app(*argc, *argv);
    static QTemporaryDir dir;
    g_file = dir.filePath(QStringLiteral("input.zip"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20))
        return 0;
    {
        QFile f(g_file);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    Nurvo::ZipViewer::cArchive archive;
    if (!archive.open(g_file) || !archive.readDir())
        return 0;
    int decoded = 0;
    for (const auto& items : archive.folders) {
        for (const auto& item : items) {
            QString name;
            archive.list_model->loadFName(long(item.offset), name);
            // Decoding is bounded: the format readers have fuzzers of their own.
            if (decoded++ < 4) {
                QImage image;
                archive.list_model->loadItem(long(item.offset), item.type, true, &image, nullptr);
            }
        }
    }
    const QModelIndex first = archive.tree_model->index(0, 0);
    if (first.isValid()) {
        archive.list_model->setList(first, nullptr);
        for (int row = 0; row < archive.list_model->rowCount() && row < 4; ++row)
            archive.list_model->index(row, 0).data(Qt::UserRole);
    }
    return 0;
}
