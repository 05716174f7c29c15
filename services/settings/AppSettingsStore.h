#pragma once

#include <QSettings>

#include <memory>

namespace Nurvo {

// The editor's settings store: the application object's when it runs, otherwise (tools and
// tests without the application object) the same store opened by its names for as long as this
// object lives.
class AppSettingsStore
{
public:
    AppSettingsStore();
    AppSettingsStore(const AppSettingsStore&) = delete;
    AppSettingsStore& operator=(const AppSettingsStore&) = delete;

    QSettings* get() const { return m_store; }
    QSettings* operator->() const { return m_store; }

private:
    std::unique_ptr<QSettings> m_own;
    QSettings* m_store = nullptr;
};

} // namespace Nurvo
