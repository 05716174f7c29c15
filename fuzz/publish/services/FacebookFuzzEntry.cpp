/*
 * Registers the Facebook publisher with the reply fuzz target. The subclass gives the login the
 * state the input's redirects name, and reports pending album requests so that waiting for them
 * does not count as being stuck.
 */
#include "PublisherFuzz.h"

#include "publish/services/FacebookPublisher.h"

namespace Nurvo::Publish::Fuzz {

namespace {

class FuzzedFacebook : public Driven<FacebookPublisher>
{
public:
    FuzzedFacebook() { oauthState = FuzzLoginState(); }
    bool Outstanding() const override { return pendingAlbumRequests > 0; }

protected:
    bool WaitForImage() override
    {
        // The bytes are no real PNG; returning true lets an upload go on without a rendered image.
        imageData = QByteArrayLiteral("fuzz image bytes");
        imageFormat = QStringLiteral("png");
        return true;
    }
};

} // namespace

PublisherEntry FacebookEntry()
{
    using P = FacebookPublisher;
    return {"Facebook",
            [] { return std::unique_ptr<DrivenPublisher>(new FuzzedFacebook); },
            P::ePublished + 1,
            P::eLogin,
            {P::eCheckToken, P::eCheckPermissions, P::eGetAlbums, P::eGetPageAlbums, P::eGetPages, P::eCreateAlbum,
             P::eUpload}};
}

} // namespace Nurvo::Publish::Fuzz
