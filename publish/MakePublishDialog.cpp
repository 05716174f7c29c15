#include "publish/PublishDialog.h"

namespace Nurvo::Publish {

// No publisher exists in this build.
PublishDialog* MakePublishDialog(const QString&, QWidget*)
{
    return nullptr;
}

} // namespace Nurvo::Publish
