/*
 * Keeps one process-wide, mutex-guarded list of secrets without duplicates, and searches texts for
 * them; RegisteredSecrets returns a copy, so a search runs without holding the lock.
 */
#include "publish/mock/SecretRegistry.h"

#include <QMutex>
#include <QUrl>

namespace Nurvo::Publish::Testing {

namespace {

// Shorter texts would be found by chance.
constexpr int kShortestSecret = 6;

struct Registry
{
    QMutex mutex;
    QStringList secrets;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void RegisterSecret(const QString& secret)
{
    if (secret.size() < kShortestSecret)
        return;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (!r.secrets.contains(secret))
        r.secrets << secret;
}

QStringList RegisteredSecrets()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.secrets;
}

QStringList FindSecrets(const QString& text, const QStringList& secrets, const QString& where)
{
    QStringList findings;
    for (int i = 0; i < secrets.size(); ++i) {
        const QString& secret = secrets[i];
        if (secret.size() < kShortestSecret)
            continue;
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        QString form = encoded;
        form.replace(QStringLiteral("%20"), QStringLiteral("+"));
        // Percent-encoding writes upper-case hex, but other writers use lower case, and forms
        // write a space as "+". The secret "ab c/d" is thus sought as itself, "ab%20c%2Fd",
        // "ab%20c%2fd" and "ab+c%2Fd"; the first hit ends the search for that secret.
        for (const QString& shape : {secret, encoded, encoded.toLower(), form}) {
            if (text.contains(shape)) {
                findings << QStringLiteral("secret #%1 (%2 characters) found in %3").arg(i).arg(secret.size()).arg(where);
                break;
            }
        }
    }
    return findings;
}

} // namespace Nurvo::Publish::Testing
