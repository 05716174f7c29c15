#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace Nurvo::Test {

// Processes events until `done` or a generous limit; false on the limit.
bool waitFor(const std::function<bool()>& done, int limitMs = 20000);

// Writes `count` small files named prefix0000.txt, prefix0001.txt, ... into `folder`.
void writeFiles(const QString& folder, int count, const QString& prefix = QStringLiteral("f"));
void writeFile(const QString& path, qint64 size);

// ImageMagick: writes an image from `arguments` (for example "-size 64x48 xc:red PNG24:out.png").
bool magick(const QStringList& arguments);
// "width x height x bits per pixel" as ImageMagick's identify reports the file.
QString identifyProperties(const QString& path);

// Collects what QAbstractItemModelTester (in its Warning mode) finds wrong while it lives;
// other messages go on to the handler before it.
class ModelTesterFindings
{
public:
    ModelTesterFindings() { current = this; previous = qInstallMessageHandler(&handler); }
    ~ModelTesterFindings()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    ModelTesterFindings(const ModelTesterFindings&) = delete;
    ModelTesterFindings& operator=(const ModelTesterFindings&) = delete;

    QStringList found;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (current && context.category && QByteArray(context.category) == "qt.modeltest")
            current->found << text;
        else if (previous)
            previous(type, context, text);
    }
    static inline ModelTesterFindings* current = nullptr;
    static inline QtMessageHandler previous = nullptr;
};

} // namespace Nurvo::Test
