#include "SettingsRootHolder.h"

#include "ISettings.h"

namespace Nurvo {

SettingsRootHolder::SettingsRootHolder(ISettings& settings) : settings_(settings)
{
    QString g = settings_.group();
    while (!g.isEmpty()) {
        settings_.endGroup();
        const QString outer = settings_.group();
        // The level just left is what follows the outer path and its separating "/".
        left_.append(g.mid(outer.isEmpty() ? 0 : outer.size() + 1));
        g = outer;
    }
}

SettingsRootHolder::~SettingsRootHolder()
{
    for (int i = left_.size() - 1; i >= 0; --i)
        settings_.beginGroup(left_.at(i));
}

} // namespace Nurvo
