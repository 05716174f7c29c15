#pragma once

#include "ISettings.h"

namespace Nurvo {

// ISettings over a Qt settings store that the adapter does not own: it is built on the stack
// around a store for one save or load call, and its destruction neither syncs nor deletes
// the store. Instantiated for QSettings only (TSettings.cpp).
template <class Store>
class TSettings : public ISettings
{
public:
    explicit TSettings(Store* store) : store_(store) {}

    void clear() override { store_->clear(); }
    void sync() override { store_->sync(); }
    QSettings::Status status() const override { return store_->status(); }

    void beginGroup(const QString& prefix) override { store_->beginGroup(prefix); }
    void endGroup() override { store_->endGroup(); }
    QString group() const override { return store_->group(); }

    int beginReadArray(const QString& prefix) override { return store_->beginReadArray(prefix); }
    void beginWriteArray(const QString& prefix, int size = -1) override { store_->beginWriteArray(prefix, size); }
    void endArray() override { store_->endArray(); }
    void setArrayIndex(int i) override { store_->setArrayIndex(i); }

    QStringList allKeys() const override { return store_->allKeys(); }
    QStringList childKeys() const override { return store_->childKeys(); }
    QStringList childGroups() const override { return store_->childGroups(); }
    bool isWritable() const override { return store_->isWritable(); }

    void setValue(const QString& key, const QVariant& value) override { store_->setValue(key, value); }
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override
    {
        return store_->value(key, defaultValue);
    }
    void remove(const QString& key) override { store_->remove(key); }
    bool contains(const QString& key) const override { return store_->contains(key); }

protected:
    Store* store() const { return store_; }

private:
    Store* store_;
};

extern template class TSettings<QSettings>;

} // namespace Nurvo
