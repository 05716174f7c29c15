/*
 * Registers the Tumblr publisher with the reply fuzz target through the plain Driven wrapper; five
 * states must move on after a reply.
 */
#include "PublisherFuzz.h"

#include "publish/services/TumblrPublisher.h"

namespace Nurvo::Publish::Fuzz {

PublisherEntry TumblrEntry()
{
    using P = TumblrPublisher;
    return {"Tumblr",
            [] { return std::unique_ptr<DrivenPublisher>(new Driven<P>); },
            P::ePublished + 1,
            P::eLogin,
            {P::eCheckingLogin, P::eRequestToken, P::eAccessToken, P::eUserInfo, P::eUploading}};
}

} // namespace Nurvo::Publish::Fuzz
