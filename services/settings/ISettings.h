#pragma once

#include "NotCopyable.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Nurvo {

// The settings interface that tools, colours and presets save to and load from, so the same
// code writes into the application's store or into an XML preset file. Each operation means
// what the QSettings operation of the same name means.
class ISettings : public NotCopyable
{
public:
    virtual ~ISettings() = default;

    virtual void clear() = 0;
    virtual void sync() = 0;
    virtual QSettings::Status status() const = 0;

    virtual void beginGroup(const QString& prefix) = 0;
    virtual void endGroup() = 0;
    virtual QString group() const = 0;

    virtual int beginReadArray(const QString& prefix) = 0;
    virtual void beginWriteArray(const QString& prefix, int size = -1) = 0;
    virtual void endArray() = 0;
    virtual void setArrayIndex(int i) = 0;

    virtual QStringList allKeys() const = 0;
    virtual QStringList childKeys() const = 0;
    virtual QStringList childGroups() const = 0;
    virtual bool isWritable() const = 0;

    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
};

} // namespace Nurvo
