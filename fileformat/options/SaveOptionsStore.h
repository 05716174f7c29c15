#pragma once

#include "fileformat/core/FormatTypes.h"

#include <QByteArray>
#include <QVariant>

class QSettings;

namespace Nurvo::Document::FileFormat {

class FileSaveOptionsBase;

// The save-options keys of one format in the application's settings store:
// "FileOptions/<part>/<name>". Without a running NurvoApplication the store is closed: the
// records then read nothing and write nothing, and their initial values stand.
class SaveOptionsStore
{
public:
    explicit SaveOptionsStore(const char* part);

    explicit operator bool() const { return settings_ != nullptr; }

    bool Bool(const char* name, bool fallback) const;
    unsigned int UInt(const char* name, unsigned int fallback) const;
    void Set(const char* name, const QVariant& value) const;
    // A "Used" key: sets or clears `cap` in the record's used word / writes that bit back.
    void ReadUsed(FileSaveOptionsBase& record, const char* name, eBaseCaps cap, bool fallback) const;
    void WriteUsed(const FileSaveOptionsBase& record, const char* name, eBaseCaps cap) const;

private:
    QString key(const char* name) const;

    QSettings* settings_;
    QByteArray part_;
};

} // namespace Nurvo::Document::FileFormat
