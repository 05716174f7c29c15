#pragma once

#include <QString>
#include <QStringList>

namespace Nurvo::Publish::Testing {

// The secrets a publishing test made up or was handed (tokens, token secrets, client secrets,
// codes, cookie values). The leak guard looks for each in everything the test process logged.
void RegisterSecret(const QString& secret);
QStringList RegisteredSecrets();

// Where the text shows one of the secrets, plain or as a URL or form would carry it: one line per
// finding, naming the secret only by its index and length so that the report leaks nothing.
QStringList FindSecrets(const QString& text, const QStringList& secrets, const QString& where);

} // namespace Nurvo::Publish::Testing
