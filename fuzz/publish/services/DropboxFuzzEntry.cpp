#include "PublisherFuzz.h"

#include "publish/services/DropboxPublisher.h"

namespace Nurvo::Publish::Fuzz {

namespace {

class FuzzedDropbox : public Driven<DropboxPublisher>
{
public:
    FuzzedDropbox() { oauthState = FuzzLoginState(); }

protected:
    // A small file in place of the encoding, so that the upload steps run.
    bool WaitForImage() override
    {
        imageData = QByteArrayLiteral("fuzz image bytes");
        imageFormat = QStringLiteral("jpeg");
        return true;
    }
};

} // namespace

PublisherEntry DropboxEntry()
{
    using P = DropboxPublisher;
    return {"Dropbox",
            [] { return std::unique_ptr<DrivenPublisher>(new FuzzedDropbox); },
            P::ePublished + 1,
            P::eLogin,
            {P::eGetAccount, P::eGetFolders, P::eCreateFolder, P::eGetShareLink, P::eUploadStart, P::eUploadAppend,
             P::eUploadFinish}};
}

} // namespace Nurvo::Publish::Fuzz
