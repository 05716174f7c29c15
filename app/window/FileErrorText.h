#pragma once

#include <QString>

namespace Nurvo {

// A failed open or save told in the program's own words. Texts that come from the system
// (strerror's "Read-only file system") or from a decoding library or reader ("CRC error!",
// zlib's "incorrect data check", libjpeg's "Bogus Huffman table definition") say what broke,
// not what it means for the user's file; they become the detail under a sentence for what
// happened. Texts already written for the user come back unchanged, with no detail.
struct FileErrorText
{
    enum Access
    {
        Reading,
        Writing,
    };

    QString text;   // the sentence the box leads with
    QString detail; // the original text, empty when `text` is that text

    // `reason` is the format manager's last error for `path`; `systemError`, when the reason is
    // a writer's own words, the system's for what the disk refused (the manager's
    // LastSystemError), which then chooses the sentence.
    static FileErrorText explain(const QString& reason, const QString& path, Access access,
                                 const QString& systemError = QString());
};

} // namespace Nurvo
