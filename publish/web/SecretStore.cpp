// libsecret's GLib headers name struct members "signals", which Qt defines as a keyword: they
// come first.
#include <libsecret/secret.h>

#include "SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QMap>
#include <QStandardPaths>

namespace Nurvo::Publish {

namespace {

using Entries = QMap<QString, QByteArray>;

const SecretSchema* schema()
{
    static const SecretSchema kSchema = {"org.palvorine.Publish",
                                         SECRET_SCHEMA_NONE,
                                         {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                         0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &kSchema;
}

// Without a session bus libsecret would try to start one; a headless machine goes to the file.
bool keyringReachable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool keyringStore(const QString& service, const QString& name, const QString& secret)
{
    GError* error = nullptr;
    const QByteArray label = "Palvorine: " + service.toUtf8() + ' ' + name.toUtf8();
    const QByteArray utf8 = secret.toUtf8();
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   utf8.constData(), nullptr, &error, "service",
                                                   service.toUtf8().constData(), "name", name.toUtf8().constData(),
                                                   nullptr);
    if (error)
        g_error_free(error);
    return ok;
}

bool keyringLookup(const QString& service, const QString& name, QString& secret)
{
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "service", service.toUtf8().constData(),
                                               "name", name.toUtf8().constData(), nullptr);
    if (error) {
        g_error_free(error);
        return false;
    }
    secret = found ? QString::fromUtf8(found) : QString();
    if (found)
        secret_password_free(found);
    return true;
}

void keyringRemove(const QString& service)
{
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", service.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
}

// The fallback file: one group per service, Base64 values, in a folder only the user can enter,
// replaced whole on every change.
Entries readFile()
{
    Entries map;
    QFile file(SecretStore::FallbackFilePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > (4 << 20))
        return map;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const int tab = line.indexOf('\t');
        if (tab > 0)
            map.insert(QString::fromUtf8(QByteArray::fromBase64(line.left(tab))), line.mid(tab + 1));
    }
    return map;
}

bool writeFile(const Entries& map)
{
    const QString path = SecretStore::FallbackFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) ||
        !QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    if (map.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        file.write(it.key().toUtf8().toBase64() + '\t' + it.value() + '\n');
    // The commit renames its file over the old one even when its last flush failed, as on a full
    // disk: every secret would be lost and the store say yes. The bytes go to the disk first.
    if (!file.flush() || !file.commit())
        return false;
    return QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString fileKey(const QString& service, const QString& name) { return service + QLatin1Char('/') + name; }

} // namespace

QString SecretStore::FallbackFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/secrets/publish");
}

bool SecretStore::Store(const QString& service, const QString& name, const QString& secret)
{
    if (keyringReachable() && keyringStore(service, name, secret)) {
        // An older copy from a headless session must not outlive the one in the keyring.
        Entries map = readFile();
        if (map.remove(fileKey(service, name)))
            writeFile(map);
        return true;
    }
    Entries map = readFile();
    map.insert(fileKey(service, name), secret.toUtf8().toBase64());
    return writeFile(map);
}

QString SecretStore::Lookup(const QString& service, const QString& name)
{
    QString secret;
    if (keyringReachable() && keyringLookup(service, name, secret) && !secret.isEmpty())
        return secret;
    return QString::fromUtf8(QByteArray::fromBase64(readFile().value(fileKey(service, name))));
}

void SecretStore::RemoveService(const QString& service)
{
    if (keyringReachable())
        keyringRemove(service);
    Entries map = readFile();
    const QString prefix = service + QLatin1Char('/');
    bool removed = false;
    for (auto it = map.begin(); it != map.end();) {
        if (it.key().startsWith(prefix)) {
            it = map.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        writeFile(map);
}

} // namespace Nurvo::Publish
