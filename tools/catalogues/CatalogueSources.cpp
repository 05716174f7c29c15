#include "CatalogueSources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <vector>

namespace Nurvo::Catalogues {

namespace {

struct Helper
{
    QString name;
    QString context;
    int from = 0; // the part of the file where the helper's name means it
    int to = 0;
};

// The end of the block that holds `from`: the offset of its closing brace, skipping strings,
// characters and comments; the file's end when it never closes.
int blockEnd(const QString& text, int from)
{
    int depth = 0;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('/')) {
            i = text.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('*')) {
            i = text.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth < 0) {
            return i;
        }
    }
    return text.size();
}

// A helper's body, up to its first translate call of the parameter (a disambiguation may follow).
const QString kHelperBody = QStringLiteral(
    "\\s*\\{[^{}]*?Q(?:Core)?Application::translate\\(\\s*\"([^\"]+)\"\\s*,\\s*\\2\\s*[,)]");

// The helpers a file defines. A lambda means its helper to the end of the block that defines it;
// a function to the end of the file, and everywhere when a header declares it (`global`).
std::vector<Helper> helpersOf(const QString& text, const QStringList& declaredInHeaders,
                              std::vector<Helper>& global)
{
    static const QRegularExpression lambda(
        QStringLiteral("\\b(\\w+)\\s*=\\s*\\[\\]\\s*\\(\\s*const\\s+char\\s*\\*\\s*(\\w+)\\s*\\)") + kHelperBody);
    static const QRegularExpression function(
        QStringLiteral("\\b(\\w+)\\s*\\(\\s*const\\s+char\\s*\\*\\s*(\\w+)\\s*\\)") + kHelperBody);
    std::vector<Helper> found;
    for (auto it = lambda.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int body = blockEnd(text, m.capturedEnd());
        found.push_back({m.captured(1), m.captured(3), body, blockEnd(text, body + 1)});
    }
    for (auto it = function.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        Helper helper{m.captured(1), m.captured(3), blockEnd(text, m.capturedEnd()), text.size()};
        if (declaredInHeaders.contains(helper.name))
            global.push_back(helper);
        else
            found.push_back(helper);
    }
    return found;
}

// `text` with every call of a helper with a string literal, `name("...`, written as
// `QCoreApplication::translate("<context>", "...`.
QString spellOutHelpers(QString text, const std::vector<Helper>& helpers)
{
    struct Call
    {
        int at, length;
        QString context;
    };
    std::vector<Call> calls;
    for (const Helper& helper : helpers) {
        const QRegularExpression call(QStringLiteral("(?<![\\w.:>])%1\\s*\\((?=\\s*\")").arg(helper.name));
        for (auto it = call.globalMatch(text, helper.from); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedStart() >= helper.to)
                break;
            calls.push_back({m.capturedStart(), m.capturedLength(), helper.context});
        }
    }
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.at > b.at; });
    for (const Call& c : calls)
        text.replace(c.at, c.length, QStringLiteral("QCoreApplication::translate(\"%1\", ").arg(c.context));
    return text;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

bool stageSources(const QString& root, const QStringList& folders, const QString& stage, QString& error)
{
    std::map<QString, QString> files; // path below the root, text
    for (const QString& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.ui")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(root).relativeFilePath(path)] = readText(path);
        }
    }
    if (files.empty()) {
        error = QStringLiteral("no sources in %1 under %2").arg(folders.join(QLatin1Char(',')), root);
        return false;
    }
    static const QRegularExpression declaration(QStringLiteral("\\b(\\w+)\\s*\\(\\s*const\\s+char\\s*\\*\\s*\\w*\\s*\\)\\s*;"));
    QStringList declared;
    for (const auto& [path, text] : files) {
        if (!path.endsWith(QLatin1String(".h")))
            continue;
        for (auto it = declaration.globalMatch(text); it.hasNext();)
            declared << it.next().captured(1);
    }
    std::map<QString, std::vector<Helper>> local;
    std::vector<Helper> global;
    for (const auto& [path, text] : files)
        local[path] = helpersOf(text, declared, global);
    for (auto& [path, text] : files) {
        std::vector<Helper> helpers = local[path];
        for (Helper helper : global) {
            helper.from = 0;
            helper.to = text.size();
            helpers.push_back(helper);
        }
        const QString target = stage + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(target).path());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(spellOutHelpers(text, helpers).toUtf8()) < 0) {
            error = QStringLiteral("cannot write %1").arg(target);
            return false;
        }
    }
    return true;
}

} // namespace Nurvo::Catalogues
