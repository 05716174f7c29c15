/*
 * Gives each format's save record access to its own group of keys in the application's settings.
 * The constructor looks up the settings once, and every later read or write checks that pointer,
 * so callers may skip the check themselves. The settings belong to the application; the store only
 * borrows them.
 */
#include "fileformat/options/SaveOptionsStore.h"

#include "fileformat/core/FileSaveOptionsBase.h"
#include "services/app/NurvoApplication.h"

#include <QCoreApplication>
#include <QSettings>

namespace Nurvo::Document::FileFormat {

SaveOptionsStore::SaveOptionsStore(const char* part) : settings_(nullptr), part_(part)
{
    // The cast yields null both without an application object and with one of another class.
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
        settings_ = &app->settings;
}

QString SaveOptionsStore::key(const char* name) const
{
    return QStringLiteral("FileOptions/%1/%2").arg(QString::fromLatin1(part_), QString::fromLatin1(name));
}

bool SaveOptionsStore::Bool(const char* name, bool fallback) const
{
    return settings_ ? settings_->value(key(name), fallback).toBool() : fallback;
}

unsigned int SaveOptionsStore::UInt(const char* name, unsigned int fallback) const
{
    return settings_ ? settings_->value(key(name), fallback).toUInt() : fallback;
}

void SaveOptionsStore::Set(const char* name, const QVariant& value) const
{
    if (settings_)
        settings_->setValue(key(name), value);
}

void SaveOptionsStore::ReadUsed(FileSaveOptionsBase& record, const char* name, eBaseCaps cap, bool fallback) const
{
    if (!settings_)
        return;
    const bool on = Bool(name, fallback);
    // Changes one capability and leaves the others: with cap 4, a used word of 6 becomes 2 when
    // off and stays 6 when on.
    record.used = on ? (record.used | cap) : (record.used & ~int(cap));
}

void SaveOptionsStore::WriteUsed(const FileSaveOptionsBase& record, const char* name, eBaseCaps cap) const
{
    Set(name, (record.used & cap) != 0);
}

} // namespace Nurvo::Document::FileFormat
