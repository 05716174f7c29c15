#pragma once

#include <QString>

namespace Nurvo::Publish {

// The publishers' access tokens, token secrets and refresh tokens. They go to the system keyring
// (the Secret Service); where none answers, to a file only the user can read. Never to settings.
class SecretStore
{
public:
    // The service name and the secret's name within it identify an entry.
    static bool Store(const QString& service, const QString& name, const QString& secret);
    // Empty when nothing is stored.
    static QString Lookup(const QString& service, const QString& name);
    // Forgets every secret of the service, in the keyring and in the file.
    static void RemoveService(const QString& service);

    // The file used where no keyring answers.
    static QString FallbackFilePath();
};

} // namespace Nurvo::Publish
