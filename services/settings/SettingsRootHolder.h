#pragma once

#include <QStringList>

namespace Nurvo {

class ISettings;

// Scope guard for code that addresses settings by absolute path while its caller may have
// entered groups: it leaves every group and enters them again at its end, one level per
// beginGroup the caller made (a level entered as "b/c" comes back as one level).
class SettingsRootHolder
{
public:
    explicit SettingsRootHolder(ISettings& settings);
    ~SettingsRootHolder();

    SettingsRootHolder(const SettingsRootHolder&) = delete;
    SettingsRootHolder& operator=(const SettingsRootHolder&) = delete;

private:
    QStringList left_; // innermost first
    ISettings& settings_;
};

} // namespace Nurvo
