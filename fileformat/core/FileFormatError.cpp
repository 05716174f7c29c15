/*
 * Builds the three stock stream errors, each carrying a text translated through QCoreApplication
 * when the function is called, so the exception already holds the words to show.
 */
#include "FileFormatError.h"

#include <QCoreApplication>

namespace Nurvo::Document::FileFormat {

FileFormatError FileFormatError::ReadError()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Read error!"));
}

FileFormatError FileFormatError::WriteError()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Write error!"));
}

FileFormatError FileFormatError::SeekError()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Seek error!"));
}

} // namespace Nurvo::Document::FileFormat
