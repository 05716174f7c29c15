#include "publish/PicasaPublisher.h"
#include "publish/PublishDialog.h"

namespace Nurvo::Publish {

PublishDialog* MakePublishDialog(const QString& name, QWidget* parent)
{
    if (name == QLatin1String("Google+"))
        return new PicasaPublisher(parent);
    return nullptr;
}

} // namespace Nurvo::Publish
