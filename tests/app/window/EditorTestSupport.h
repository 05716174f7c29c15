#pragma once

// The whole editor for tests on the X server: the application object and the main window as
// the program starts them, a covering scene put into the window's own work space, and an
// answerer that handles every modal box or dialog the window opens.

#include "app/window/EditorStart.h"
#include "app/window/PluginUI.h"

#include "app/engine/CoverTestSupport.h"
#include "common/TestEnvironment.h"
#include "common/WaitFor.h"
#include "services/AppInstance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Nurvo::Test {

// The window as the program starts it, over the texture library of the source tree. The window
// goes before the application object, which syncs the store.
struct EditorSession
{
    explicit EditorSession(const QStringList& arguments = {}) : app(arguments)
    {
        const QString library = TestEnvironment::resources() + QStringLiteral("/TextureLibrary.zip");
        if (!QFile::exists(library))
            QFile::copy(QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip"), library);
        window = Nurvo::startEditor(*app.get());
    }
    ~EditorSession() { finish(); }
    void finish()
    {
        window.reset();
        app.reset();
    }

    AppInstance app;
    std::unique_ptr<PluginUI> window;
};

// Watches for modal windows every 20 ms. Each one seen is recorded and answered by the next
// queued answer: a button text to click ("&Save", "Yes", ...), or nothing queued: closed as
// the Escape key would close it.
class ModalAnswerer : public QObject
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text; // a message box's text, else the first label's
        QString informativeText; // a message box's
        QString detailedText;    // a message box's
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    ModalAnswerer()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { answer(); });
        timer.start();
    }
    // Before the application object goes: a timer must not outlive its event dispatcher.
    void stop() { timer.stop(); }

    std::vector<Seen> seen;
    std::deque<QString> answers;
    // Runs on the modal window before it is answered (a test may look at the window then).
    std::function<void(QWidget*)> onModal;

    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const Seen& s : seen)
            out.push_back(s.text);
        return out;
    }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            current = nullptr; // a dialog kept for reuse may come back
        if (!modal || modal == current)
            return;
        current = modal; // one answer per window, even while it takes time to close
        QObject::connect(modal, &QObject::destroyed, this, [this] { current = nullptr; });
        Seen s;
        s.className = QString::fromLatin1(modal->metaObject()->className());
        s.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            s.text = box->text();
            s.informativeText = box->informativeText();
            s.detailedText = box->detailedText();
            s.icon = box->icon();
        } else if (auto* label = modal->findChild<QLabel*>()) {
            s.text = label->text();
        }
        seen.push_back(s);
        if (onModal)
            onModal(modal);
        const QString wanted = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        QTimer::singleShot(0, modal, [modal, wanted] { click(modal, wanted); });
    }

    static void click(QWidget* modal, const QString& wanted)
    {
        if (!wanted.isEmpty()) {
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                QString text = button->text();
                if (text == wanted || text.remove(QLatin1Char('&')) == wanted) {
                    button->click();
                    return;
                }
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer timer;
    QWidget* current = nullptr;
};

// A modal box or dialog over the window it belongs to, as the user sees it; the window alone when
// the modal has none.
inline QImage shotWithModal(QWidget* modal)
{
    QWidget* window = modal->parentWidget() ? modal->parentWidget()->window() : modal;
    QImage shot = window->grab().toImage();
    if (window != modal) {
        QPainter painter(&shot);
        painter.drawPixmap(modal->geometry().topLeft() - window->geometry().topLeft(), modal->grab());
    }
    return shot;
}

// Puts `photo` into the window's work space as a freshly loaded document would be, with the
// source pyramid the covering reads.
inline void openInWindow(PluginUI& w, const DataStorage::PixelPlane& photo)
{
    Document::snapshots_t list;
    SharedPtr<DataStorage::PixelPlane> holder(new DataStorage::PixelPlane(photo));
    Document::UserCommands::CreateDocument(list, Document::LayerTypeRaster, holder, QImage(), 72);
    w.workSpace.SetDocuments(list, QStringLiteral("photo.png"), true);
    w.dataProvider.sourcePyramid = photo;
    w.dataProvider.sourcePyramid.setProfile(photo.profile());
    w.coveringJob.sourceFormat = DataStorage::PixelFormat();
    w.fileName = QStringLiteral("photo.png");
}

// Replaces the window's selection by `mask` (the document's size, one byte per pixel).
inline void selectInWindow(PluginUI& w, const std::vector<unsigned char>& mask)
{
    Document::WorkSpace& ws = w.workSpace;
    ws.BeginTransaction(QStringLiteral("Select"), QString(), 5);
    Document::Selection* sel = nullptr;
    DataStorage::DataChannel* raster = ws.CreateSelectionRaster(sel, true, false);
    const SizeT<int> size = ws.Document()->GetSize();
    DataStorage::setData(*raster, RectT<int>(size), mask.data(), unsigned(size.width));
    ws.InvalidateSelection(sel->Id(), true);
    ws.SendWorkSpaceChanges(Document::WSC_SelectionPixels);
    ws.Commit();
}

// The small covering scene of the engine tests in the window: a 160 x 120 sphere photo, its
// disc selected when `selected`, and a 40-pixel noise texture.
inline void openSceneInWindow(PluginUI& w, bool selected)
{
    const int width = 160, height = 120;
    openInWindow(w, planeOf(spherePhoto(width, height, 50.0), srgbProfile()));
    if (selected)
        selectInWindow(w, discMask(width, height, (width - 1) / 2.0, (height - 1) / 2.0, 50.0, false));
    w.dataProvider.texturePlane = planeOf(noiseImage(40, 40, 5), srgbProfile());
    w.dataProvider.recoloredTexture = w.dataProvider.texturePlane;
}

// The current layer's bytes, for exact comparisons of the document before and after.
inline std::vector<unsigned char> layerBytes(const PluginUI& w)
{
    const std::vector<unsigned>& ids = w.workSpace.GetActiveLayers().ids;
    return ids.size() == 1 ? bytesOf(*w.workSpace.RasterLayerPlane(ids.front())) : std::vector<unsigned char>();
}

// The names of the history's steps, oldest first.
inline QStringList stepNames(const PluginUI& w)
{
    QStringList names;
    for (const auto& step : w.workSpace.History().ActiveGroup()->steps)
        names << step.name;
    return names;
}

} // namespace Nurvo::Test
