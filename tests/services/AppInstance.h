#pragma once

#include "services/app/NurvoApplication.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <vector>

// A NurvoApplication built from a command line of the test's choice; argc and argv outlive it
// as Qt requires.
class AppInstance
{
public:
    explicit AppInstance(const QStringList& arguments = {})
    {
        QStringList all = arguments;
        all.prepend(QStringLiteral("servicestest"));
        for (const QString& a : all)
            storage_.push_back(a.toLocal8Bit());
        for (QByteArray& b : storage_)
            argv_.push_back(b.data());
        argv_.push_back(nullptr);
        argc_ = int(all.size());
        app_ = std::make_unique<NurvoApplication>(argc_, argv_.data());
    }

    NurvoApplication* operator->() const { return app_.get(); }
    NurvoApplication* get() const { return app_.get(); }
    void reset() { app_.reset(); }

    // The application's settings store as the library opens it.
    static std::unique_ptr<QSettings> store()
    {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NURVO"),
                                           QStringLiteral("Palvorine"));
    }

    // Empties the store the next application object opens, then gives it `values`.
    static void resetStore(const std::map<QString, QVariant>& values = {})
    {
        auto settings = store();
        settings->clear();
        for (const auto& [key, value] : values)
            settings->setValue(key, value);
        settings->sync();
    }

private:
    std::vector<QByteArray> storage_;
    std::vector<char*> argv_;
    int argc_ = 0;
    std::unique_ptr<NurvoApplication> app_;
};
