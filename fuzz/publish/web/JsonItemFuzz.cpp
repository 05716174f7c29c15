// Service replies read by JsonItem: arbitrary bytes must parse without harm, and where
// QJsonDocument accepts them both must read the same tree.
#include "publish/web/JsonItem.h"

#include "publish/JsonTreeCompare.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString text = QString::fromUtf8(bytes);
    Nurvo::Publish::JsonItem item;
    const bool ok = item.Parse(text);
    (void)item.toString();
    (void)item.toString(true);

    // Qt's pick among repeated names varies (and Qt 5.15 leaks a container whose name repeats),
    // lone surrogates do not survive its decoding, and our depth is limited: such texts are
    // not compared, nor handed to Qt.
    if (text.toUtf8() != bytes || bytes.count('[') + bytes.count('{') > 200 ||
        Nurvo::Publish::Testing::HasRepeatedNames(text))
        return 0;
    QJsonParseError error;
    const QJsonDocument reference = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    const QJsonValue root = reference.isObject() ? QJsonValue(reference.object()) : QJsonValue(reference.array());
    const QString problem = ok ? Nurvo::Publish::Testing::CompareJsonTrees(item, root) : QStringLiteral("parse failed");
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "trees differ: %s\n", qPrintable(problem));
        std::abort();
    }
    return 0;
}
