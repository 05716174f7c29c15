#pragma once

// Shared pieces of the style manager's tests, which run under one NurvoApplication per process
// (StyleAppMain.cpp): its settings store, the screen seam of the scale code, and theme folders
// written by the test (archives: ZipFixtures.h).
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleManager.h"
#include "SkinFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmapCache>
#include <QSettings>
#include <QTemporaryDir>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <memory>

namespace Nurvo::Test {

inline NurvoApplication* application() { return qobject_cast<NurvoApplication*>(QCoreApplication::instance()); }

// Sets (or, with an invalid value, removes) a key of the application's settings store for the
// scope and restores what was there.
class ScopedSetting
{
public:
    ScopedSetting(const QString& key, const QVariant& value)
        : key_(key)
        , old_(application()->settings.value(key))
    {
        set(value);
    }
    ~ScopedSetting() { set(old_); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    void set(const QVariant& value)
    {
        if (value.isValid())
            application()->settings.setValue(key_, value);
        else
            application()->settings.remove(key_);
    }
    QString key_;
    QVariant old_;
};

// A desktop of the given size and logical resolution for the scale code, for the scope.
class ScopedScreen
{
public:
    explicit ScopedScreen(QSize desktop, double dpi = 96)
    {
        const Nurvo::Style::ScreenMetrics metrics{desktop, dpi};
        Nurvo::Style::StyleManager::setScreenMetrics(&metrics);
    }
    ~ScopedScreen() { Nurvo::Style::StyleManager::setScreenMetrics(nullptr); }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Styles folder of the test's own: the setting "ResourcePath" points at its parent while
// the object lives. No style of it may outlive the object.
class StylesFolder
{
public:
    StylesFolder()
        : resourcePath_(QStringLiteral("ResourcePath"), dir_.path() + QLatin1Char('/'))
    {
    }
    QString base() const { return dir_.path(); }
    QString styles() const { return dir_.path() + QStringLiteral("/Styles"); }
    QString path(const QString& relative) const { return styles() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir dir_;
    ScopedSetting resourcePath_;
};

// Each case starts and ends under the base theme at scale 1 on a desktop of 2560 by 1440 at
// 96 dots per inch (scale limit 3), with an empty pixmap cache.
class StyleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        screen_ = std::make_unique<ScopedScreen>(QSize(2560, 1440));
        install(QStringLiteral("NurvoStyle"), 1);
    }
    void TearDown() override
    {
        install(QStringLiteral("NurvoStyle"), 1);
        screen_.reset();
        QPixmapCache::clear();
    }
    static void install(const QString& name, double scale)
    {
        Nurvo::Style::StyleManager::applyStyle(Nurvo::Style::StyleManager::createStyle(name), scale);
    }

private:
    std::unique_ptr<ScopedScreen> screen_;
};

} // namespace Nurvo::Test
