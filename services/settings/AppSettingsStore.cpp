/*
 * Borrows the running application's store or opens a private one under the same names. A borrowed
 * store must outlive this object; a private one goes with it.
 */
#include "AppSettingsStore.h"

#include "services/app/AppVars.h"
#include "services/app/NurvoApplication.h"

#include <QCoreApplication>

namespace Nurvo {

AppSettingsStore::AppSettingsStore()
{
    if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance())) {
        m_store = &app->settings;
    } else {
        m_own = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, AppVars::companyName(),
                                            AppVars::applicationName());
        m_store = m_own.get();
    }
}

} // namespace Nurvo
