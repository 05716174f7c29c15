#pragma once

#include <QString>

namespace Nurvo::Document::FileFormat {

// The exception of all file-format code: one message, already in the user's language. Thrown by
// value below a format's entry point and caught there; it deliberately has no base class, so a
// catch of std::exception never swallows it.
class FileFormatError
{
public:
    explicit FileFormatError(const QString& text) : text_(text) {}

    const QString& Text() const { return text_; }

    // The stream's three failures, translated in the context "FileFormat" at the moment of the
    // throw.
    static FileFormatError ReadError();
    static FileFormatError WriteError();
    static FileFormatError SeekError();

private:
    QString text_;
};

} // namespace Nurvo::Document::FileFormat
