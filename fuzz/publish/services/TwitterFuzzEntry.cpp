/*
 * Registers the Twitter publisher with the reply fuzz target through the plain Driven wrapper;
 * five states must move on after a reply.
 */
#include "PublisherFuzz.h"

#include "publish/services/TwitterPublisher.h"

namespace Nurvo::Publish::Fuzz {

PublisherEntry TwitterEntry()
{
    using P = TwitterPublisher;
    return {"Twitter",
            [] { return std::unique_ptr<DrivenPublisher>(new Driven<P>); },
            P::ePublished + 1,
            P::eLogin,
            {P::eCheckingLogin, P::eConfiguration, P::eRequestToken, P::eAccessToken, P::eUploading}};
}

} // namespace Nurvo::Publish::Fuzz
