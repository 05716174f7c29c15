/*
 * Routes file names beginning with "$" to engines over the archives of the live handlers.
 * Constructing a handler opens and probes its archive, then enters it in a process-wide table;
 * destroying it takes the entry out. One permanent dispatcher answers Qt from the newest entry,
 * while a handler's own create() uses that handler's archive. The table's mutex is held only to
 * change the table or copy an entry out.
 */
#include "style/zip/ZipEngineHandler.h"

#include "style/zip/ZipArchive.h"
#include "style/zip/ZipEngine.h"

#include <QFile>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Nurvo {
namespace Style {

namespace {

struct Source
{
    std::shared_ptr<ZipArchive> archive;
    QByteArray password;
};

// The archives of the live handlers, the newest last. Never destroyed: Qt may still ask at exit.
struct Sources
{
    std::mutex mutex;
    // The pointer serves as a key for comparison and is not dereferenced here.
    std::vector<std::pair<const ZipEngineHandler*, Source>> byHandler;
};

Sources& sources()
{
    static auto* table = new Sources;
    return *table;
}

QAbstractFileEngine* engineFor(const Source& found, const QString& fileName)
{
    // ZipEngine throws for an entry it cannot serve; null is how a handler declines a name, so Qt
    // goes on looking elsewhere.
    try {
        return new ZipEngine(found.archive, fileName, found.password);
    } catch (...) {
        return nullptr;
    }
}

// The one handler Qt sees, made with the first archive and never destroyed.
class Dispatcher : public QAbstractFileEngineHandler
{
public:
    QAbstractFileEngine* create(const QString& fileName) const override
    {
        // Qt asks for ordinary file names too, so they are turned away before the lock is taken.
        if (fileName.isEmpty() || fileName.at(0) != QLatin1Char('$'))
            return nullptr;
        // The copy shares ownership of the archive, so it stays open while the engine is built
        // even if its handler is destroyed meanwhile.
        Source newest;
        {
            Sources& table = sources();
            std::lock_guard<std::mutex> lock(table.mutex);
            if (table.byHandler.empty())
                return nullptr;
            // With handlers A and then B alive, B answers; once B is gone, A answers again.
            newest = table.byHandler.back().second;
        }
        return engineFor(newest, fileName);
    }
};

void installDispatcher()
{
    // The base class constructor registers the object with Qt, and the static makes that happen
    // once.
    static const Dispatcher* dispatcher = new Dispatcher;
    (void)dispatcher;
}

} // namespace

ZipEngineHandler::ZipEngineHandler(const QString& path)
{
    QByteArray file = QFile::encodeName(path);
    QByteArray password;
    // Only the first bar splits: "Stone.zip|ab|c" gives the file "Stone.zip" and the password
    // "ab|c".
    const int bar = file.indexOf('|');
    if (bar >= 0) {
        password = file.mid(bar + 1);
        file.truncate(bar);
    }
    Source source{ZipArchive::open(file), password};
    if (!source.archive)
        throw std::runtime_error("Not open zip file!");
    QByteArray head;
    // Four bytes are enough to show that the entry exists and decompresses; a limited read skips
    // the size and checksum test. An encrypted entry without a password ends in OpenFailed.
    switch (source.archive->read(QByteArrayLiteral("Standard.palette"), password, 4, &head)) {
    case ZipArchive::Result::Ok:
        break;
    case ZipArchive::Result::ReadFailed:
        throw std::runtime_error("Wrong password!");
    case ZipArchive::Result::NotFound:
    case ZipArchive::Result::OpenFailed:
        throw std::runtime_error("Not open zip file!");
    }
    installDispatcher();
    Sources& table = sources();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Entered last, because a constructor that throws runs no destructor and would leave its key
    // behind.
    table.byHandler.emplace_back(this, std::move(source));
}

ZipEngineHandler::~ZipEngineHandler()
{
    // Engines made earlier keep the archive open until they are gone.
    Sources& table = sources();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.byHandler.erase(std::remove_if(table.byHandler.begin(), table.byHandler.end(),
                                         [this](const auto& entry) { return entry.first == this; }),
                          table.byHandler.end());
}

QAbstractFileEngine* ZipEngineHandler::create(const QString& fileName) const
{
    if (fileName.isEmpty() || fileName.at(0) != QLatin1Char('$'))
        return nullptr;
    Source own;
    {
        Sources& table = sources();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto found = std::find_if(table.byHandler.begin(), table.byHandler.end(),
                                        [this](const auto& entry) { return entry.first == this; });
        if (found == table.byHandler.end())
            return nullptr;
        own = found->second;
    }
    return engineFor(own, fileName);
}

} // namespace Style
} // namespace Nurvo
