#pragma once

// The editor's main window started as the program starts it over a texture library of the
// case's choice, or none (the error box of the start is answered and kept), and planes read
// back as images for pixel comparisons.
#include "EditorTestSupport.h"

#include "datastorage/plane/PlaneDataMovement.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Nurvo::Test {

// Copies the generated library into the folder the window opens it from, or removes it.
inline bool stageTextureLibrary(bool present, const QString& from = QStringLiteral(NURVO_SOURCE_DIR
                                                                                    "/resources/TextureLibrary.zip"))
{
    const QString installed = TestEnvironment::resources() + QStringLiteral("/TextureLibrary.zip");
    QFile::remove(installed);
    return !present || QFile::copy(from, installed);
}

// One run of the editor over the store the case prepared; the window goes before the
// application object, which syncs the store.
struct EditorWindow
{
    EditorWindow()
    {
        ModalAnswerer startBoxes;
        window = startEditor(*app.get());
        startBoxes.stop();
        for (const ModalAnswerer::Seen& seen : startBoxes.seen)
            startModals << seen.text;
        if (!QTest::qWaitForWindowExposed(window.get()))
            ADD_FAILURE() << "the main window was not shown";
    }
    ~EditorWindow() { finish(); }

    void finish()
    {
        window.reset();
        app.reset();
    }

    PluginUI& operator*() const { return *window; }
    PluginUI* operator->() const { return window.get(); }

    AppInstance app;
    std::unique_ptr<PluginUI> window;
    QStringList startModals; // the texts of the boxes construction showed
};

// A plain image of `plane` in the 8-bit QImage layout, for pixel comparisons.
inline QImage imageOf(const DataStorage::PixelPlane& plane)
{
    QImage image(plane.width(), plane.height(), QImage::Format_ARGB32);
    if (!image.isNull())
        DataStorage::getData(plane, Detail::RectT<int>(0, 0, plane.width(), plane.height()), image.bits(),
                             unsigned(image.bytesPerLine()), DataStorage::PixelFormat::qrgbaFormat());
    return image;
}

} // namespace Nurvo::Test
