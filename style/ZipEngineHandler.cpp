#include "style/ZipEngineHandler.h"

#include "style/ZipArchive.h"
#include "style/ZipEngine.h"

#include <QFile>

#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Nurvo {
namespace Style {

namespace {

struct Source
{
    std::shared_ptr<ZipArchive> archive;
    QByteArray password;
};

// The archives of the live handlers. Never destroyed: Qt may still ask a handler at exit.
struct Sources
{
    std::mutex mutex;
    std::unordered_map<const ZipEngineHandler*, Source> byHandler;
};

Sources& sources()
{
    static auto* table = new Sources;
    return *table;
}

} // namespace

ZipEngineHandler::ZipEngineHandler(const QString& path)
{
    QByteArray file = QFile::encodeName(path);
    QByteArray password;
    const int bar = file.indexOf('|');
    if (bar >= 0) {
        password = file.mid(bar + 1);
        file.truncate(bar);
    }
    Source source{ZipArchive::open(file), password};
    if (!source.archive)
        throw std::runtime_error("Not open zip file!");
    QByteArray head;
    switch (source.archive->read(QByteArrayLiteral("Standard.palette"), password, 4, &head)) {
    case ZipArchive::Result::Ok:
        break;
    case ZipArchive::Result::ReadFailed:
        throw std::runtime_error("Wrong password!");
    case ZipArchive::Result::NotFound:
    case ZipArchive::Result::OpenFailed:
        throw std::runtime_error("Not open zip file!");
    }
    Sources& table = sources();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.byHandler[this] = std::move(source);
}

ZipEngineHandler::~ZipEngineHandler()
{
    // Engines made earlier keep the archive open until they are gone.
    Sources& table = sources();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.byHandler.erase(this);
}

QAbstractFileEngine* ZipEngineHandler::create(const QString& fileName) const
{
    if (fileName.isEmpty() || fileName.at(0) != QLatin1Char('$'))
        return nullptr;
    Source source;
    {
        Sources& table = sources();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto found = table.byHandler.find(this);
        if (found == table.byHandler.end())
            return nullptr;
        source = found->second;
    }
    try {
        return new ZipEngine(std::move(source.archive), fileName, source.password);
    } catch (...) {
        return nullptr;
    }
}

} // namespace Style
} // namespace Nurvo
