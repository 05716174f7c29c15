// Texts of the "Publish" settings file and of service replies: unscrambling a stored value and
// decoding its escapes must hold for whatever the file or reply contains.
#include "publish/dialog/PublishDialog.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    const QString stored = QString::fromLatin1(bytes);
    const QString plain = Nurvo::Publish::DecryptXOR(stored);
    // What comes out goes back in unchanged: a value read and written again is kept as read.
    if (Nurvo::Publish::DecryptXOR(Nurvo::Publish::EncryptXOR(plain)) != plain)
        std::abort();

    const QString text = QString::fromUtf8(bytes);
    // Each escape of six characters becomes one code unit; nothing else changes length.
    if (Nurvo::Publish::UnescapeUtf8(text).size() > text.size())
        std::abort();
    return 0;
}
