#pragma once

// The editor as the program starts it, over temporary settings and resources, for the benches
// that open a photo through the window (bench_open_image and the program it starts to measure
// a process's first open).
#include "app/window/EditorStart.h"
#include "app/window/PluginUI.h"

#include "services/app/NurvoApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileOpenEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace Nurvo::Bench {

// A request that has not finished by then counts as failed.
constexpr qint64 kGiveUpMs = 120000;

struct OpenImageSession
{
    explicit OpenImageSession(const char* programName)
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qputenv(variable, QFile::encodeName(dir.path()));
        qputenv("PALVORINE_RESOURCES", QFile::encodeName(dir.path()));
        qputenv("QT_QPA_PLATFORMTHEME", "");
        QFile::copy(QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip"),
                    dir.filePath(QStringLiteral("TextureLibrary.zip")));

        static int argc = 1;
        static char* argv[] = {const_cast<char*>(programName), nullptr};
        app = std::make_unique<NurvoApplication>(argc, argv);
    }
    ~OpenImageSession()
    {
        window.reset();
        app.reset();
    }

    void startEditor()
    {
        window = Nurvo::startEditor(*app);
        settle(500);
    }

    static void settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Posts the system's file-open request and returns when the load thread's finish slot has
    // run: the document and its Lab copy are ready. False when that did not happen in time.
    bool openToDocumentReady(const QString& file)
    {
        PluginUI& w = *window;
        QCoreApplication::postEvent(&w, new QFileOpenEvent(file));
        // Sleeps between events instead of polling, so the wait takes no core from the load;
        // the timer wakes a wait that nothing else would.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        giveUp.start(int(kGiveUpMs));
        while (!w.loadBusy && giveUp.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (w.loadBusy && giveUp.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return !w.loadBusy && w.workSpace.Document();
    }

    QTemporaryDir dir;
    std::unique_ptr<NurvoApplication> app;
    std::unique_ptr<PluginUI> window;
};

} // namespace Nurvo::Bench
