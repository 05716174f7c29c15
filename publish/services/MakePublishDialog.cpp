/*
 * Maps a service name to a newly created publisher dialog that belongs to the given parent. Each
 * call makes a new dialog.
 */
#include "DropboxPublisher.h"
#include "FacebookPublisher.h"
#include "FlickrPublisher.h"
#include "PicasaPublisher.h"
#include "publish/dialog/PublishDialog.h"
#include "TumblrPublisher.h"
#include "TwitterPublisher.h"

namespace Nurvo::Publish {

// The names are those of the publish menu, matched exactly.
PublishDialog* MakePublishDialog(const QString& service, QWidget* parent)
{
    if (service == QLatin1String("Facebook"))
        return new FacebookPublisher(parent);
    if (service == QLatin1String("Dropbox"))
        return new DropboxPublisher(parent);
    // The menu name and the class differ here: "Google+" is served by PicasaPublisher.
    if (service == QLatin1String("Google+"))
        return new PicasaPublisher(parent);
    if (service == QLatin1String("Twitter"))
        return new TwitterPublisher(parent);
    if (service == QLatin1String("Flickr"))
        return new FlickrPublisher(parent);
    if (service == QLatin1String("Tumblr"))
        return new TumblrPublisher(parent);
    // An unknown name, even one that differs only in case such as "flickr", gives null, so the
    // caller has to check.
    return nullptr;
}

} // namespace Nurvo::Publish
