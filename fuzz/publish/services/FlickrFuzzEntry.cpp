/*
 * Registers the Flickr publisher with the reply fuzz target; the plain Driven wrapper is enough,
 * with four states listed as waiting.
 */
#include "PublisherFuzz.h"

#include "publish/services/FlickrPublisher.h"

namespace Nurvo::Publish::Fuzz {

PublisherEntry FlickrEntry()
{
    using P = FlickrPublisher;
    return {"Flickr",
            [] { return std::unique_ptr<DrivenPublisher>(new Driven<P>); },
            P::ePublished + 1,
            P::eLogin,
            {P::eCheckingLogin, P::eRequestToken, P::eAccessToken, P::eUploading}};
}

} // namespace Nurvo::Publish::Fuzz
