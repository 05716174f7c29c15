/*
 * Registers the Picasa publisher, under the name Google+, with the reply fuzz target.
 */
#include "PublisherFuzz.h"

#include "publish/services/PicasaPublisher.h"

namespace Nurvo::Publish::Fuzz {

namespace {

class FuzzedPicasa : public Driven<PicasaPublisher>
{
public:
    // Without the matching state, redirects built from the input could not pass a check against
    // it.
    FuzzedPicasa() { loginState = FuzzLoginState(); }
};

} // namespace

PublisherEntry PicasaEntry()
{
    using P = PicasaPublisher;
    return {"Google+",
            [] { return std::unique_ptr<DrivenPublisher>(new FuzzedPicasa); },
            P::ePublished + 1,
            P::eLogin,
            {P::eRefreshToken, P::eCodeExchange, P::eUserInfo, P::eGetAlbums, P::eCreateAlbum, P::eUploading}};
}

} // namespace Nurvo::Publish::Fuzz
