// Drives the secret store from a shell inside a private D-Bus session with its own keyring:
//   SecretStoreHelper store SERVICE NAME SECRET | lookup SERVICE NAME | remove SERVICE | path
#include "publish/web/SecretStore.h"

#include <QString>

#include <cstdio>
#include <cstring>

using Nurvo::Publish::SecretStore;

int main(int argc, char** argv)
{
    const auto arg = [&](int i) { return QString::fromUtf8(argv[i]); };
    if (argc == 5 && std::strcmp(argv[1], "store") == 0)
        return SecretStore::Store(arg(2), arg(3), arg(4)) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "lookup") == 0) {
        std::fputs(SecretStore::Lookup(arg(2), arg(3)).toUtf8().constData(), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "remove") == 0) {
        SecretStore::RemoveService(arg(2));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "path") == 0) {
        std::fputs(SecretStore::FallbackFilePath().toUtf8().constData(), stdout);
        return 0;
    }
    std::fputs("usage: store SERVICE NAME SECRET | lookup SERVICE NAME | remove SERVICE | path\n", stderr);
    return 2;
}
