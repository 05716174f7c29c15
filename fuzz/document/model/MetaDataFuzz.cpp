// Metadata section paths and value names come from files: random sequences of section look-ups,
// writes and value searches, one per line of the input:
//   w<path>                 writable look-up (creates sections)
//   r<path>                 read look-ups
//   s<path>=<name>:<number> set a value
//   f<name>[*]              search a value name (all matches with '*')
//   c                       keep the current state as a snapshot; later writes copy
//   l<count>:<component>    writable look-up of <component> repeated <count> times
//   x<path>><relative>      writable look-up relative to a section
// Every answer is checked against what the operations promise; a snapshot must never change.
//   build-fuzz/fuzz/document/model/MetaDataFuzz -max_total_time=60 fuzz/document/model/corpus
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using Nurvo::Document::GetNativeSecName;
using Nurvo::Document::kSectionPathBuffer;
using Nurvo::Document::MetaData;
using Nurvo::Document::MetaDataSection;
using Nurvo::Document::shared_ptr;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Silences the expected critical messages about bad paths.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

std::string dump(const MetaData& meta)
{
    std::string out;
    std::vector<const MetaDataSection*> pending{meta.Root().get()};
    while (!pending.empty()) {
        const MetaDataSection* s = pending.back();
        pending.pop_back();
        out += s->Path().toStdString() + "{";
        for (const MetaDataSection::Entry& e : s->Values())
            out += e.name.toStdString() + "=" + std::to_string(e.value.toLongLong()) + ";";
        out += "}";
        for (const shared_ptr<MetaDataSection>& child : s->Subsections())
            pending.push_back(child.get());
    }
    return out;
}

// A path the look-ups must refuse: too long once normalised, or with an empty component.
bool refusedPath(const char* path)
{
    static thread_local char normalised[kSectionPathBuffer];
    const int length = GetNativeSecName(path, normalised);
    return length < 0 || std::strstr(normalised, "//") != nullptr;
}

void writable(shared_ptr<MetaData>& meta, const char* path)
{
    char normalised[kSectionPathBuffer];
    const int length = GetNativeSecName(path, normalised);
    shared_ptr<MetaDataSection>& section = meta.ExclusiveData()->rwGetSection(path);
    if (!section) {
        check(refusedPath(path));
        return;
    }
    check(!refusedPath(path));
    if (length == 0) {
        check(section.get() == meta->Root().get());
        return;
    }
    // Found again, and named by the path it was reached by (sections keep their first spelling).
    check(meta->GetSection(path).get() == section.get());
    check(meta->IsExistSection(path));
    const std::string expected = "/" + std::string(normalised, std::size_t(length));
    check(qstricmp(section->Path().constData(), expected.c_str()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    qInstallMessageHandler(quiet);
    shared_ptr<MetaData> meta(new MetaData());
    std::vector<std::pair<shared_ptr<MetaData>, std::string>> snapshots;

    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const std::string arg = line.substr(1);
        switch (line[0]) {
        case 'w':
            writable(meta, arg.c_str());
            break;
        case 'r': {
            const shared_ptr<MetaDataSection>& section = meta->GetSection(arg.c_str());
            check(bool(section) == meta->IsExistSection(arg.c_str()));
            if (section && !refusedPath(arg.c_str()))
                check(meta->Root()->GetSection(arg.c_str()).get() == section.get() || section.get() == meta->Root().get());
            break;
        }
        case 's': {
            const std::size_t eq = arg.find('=');
            const std::size_t colon = arg.rfind(':');
            if (eq == std::string::npos || colon == std::string::npos || colon < eq)
                break;
            const std::string path = arg.substr(0, eq);
            const std::string name = arg.substr(eq + 1, colon - eq - 1);
            const long long value = std::strtoll(arg.c_str() + colon + 1, nullptr, 10);
            shared_ptr<MetaDataSection>& section = meta.ExclusiveData()->rwGetSection(path.c_str());
            if (!section)
                break;
            const bool existed = section->IsExistValue(name.c_str());
            check(section->SetValue(name.c_str(), value) == existed);
            check(section->GetValue(name.c_str()).toLongLong() == value);
            break;
        }
        case 'f': {
            const bool all = !arg.empty() && arg.back() == '*';
            const std::string name = all ? arg.substr(0, arg.size() - 1) : arg;
            std::vector<QString> paths;
            meta->FindByValueName(name.c_str(), paths, all);
            check(all || paths.size() <= 1);
            check(!name.empty() || paths.empty());
            for (const QString& path : paths) {
                const QByteArray bytes = path.toLatin1();
                const shared_ptr<MetaDataSection>& section = meta->GetSection(bytes.constData());
                // A name with a blank or "/" at an end was normalised differently; only check
                // sections whose path reads back.
                if (section)
                    check(section->IsExistValue(name.c_str()) || section->Path() != bytes);
            }
            break;
        }
        case 'c':
            if (snapshots.size() < 4)
                snapshots.emplace_back(meta, dump(*meta));
            break;
        case 'l': {
            const std::size_t colon = arg.find(':');
            if (colon == std::string::npos)
                break;
            const long count = std::strtol(arg.c_str(), nullptr, 10);
            const std::string component = arg.substr(colon + 1);
            if (count <= 0 || count > 3000 || component.size() > 8)
                break;
            std::string path;
            for (long k = 0; k < count; ++k)
                path += "/" + component;
            writable(meta, path.c_str());
            break;
        }
        case 'x': {
            const std::size_t gt = arg.find('>');
            if (gt == std::string::npos || gt > 64)
                break;
            const std::string base = arg.substr(0, gt);
            const std::string relative = arg.substr(gt + 1);
            shared_ptr<MetaDataSection>& section = meta.ExclusiveData()->rwGetSection(base.c_str());
            if (!section)
                break;
            shared_ptr<MetaDataSection>& below = section->rwGetSection(relative.c_str());
            char normalised[kSectionPathBuffer];
            const int length = GetNativeSecName(relative.c_str(), normalised);
            check(bool(below) == (length > 0 && !refusedPath(relative.c_str())));
            if (below)
                check(section->GetSection(relative.c_str()).get() == below.get());
            break;
        }
        default:
            break;
        }
    }
    // Older states read exactly what they held when they were kept.
    for (const auto& [snapshot, text] : snapshots)
        check(dump(*snapshot) == text);
    return 0;
}
