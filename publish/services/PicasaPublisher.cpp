/*
 * Drives the whole publishing dialog as a state machine in which one network request is in flight
 * per step. OnLoginPressed trades the stored refresh token for an access token, or falls back to
 * the login page, whose redirect CaptureRedirect turns into a code. OnReplyFinished reads each
 * answer according to the current state and starts the next request: token, user info, album feed
 * and, if needed, a new default album. Once ready, OnUploadPressed hands the chosen album's feed
 * address to UploadImage. Request steps set both currentReply and the state, since a reply is
 * recognised by the first and interpreted by the second; failures go through SetError back to the
 * login prompt.
 */
#include "PicasaPublisher.h"

#include "publish/web/JsonItem.h"
#include "publish/web/LoginWebView.h"
#include "publish/web/OAuth.h"
#include "publish/web/SecretStore.h"
#include "ServiceSupport.h"
#include "publish/ui_publishui.h"

#include "services/app/AppVars.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDomDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QWebPage>
#include <QXmlStreamWriter>

namespace Nurvo::Publish {

namespace {

const char* const kAtomNs = "http://www.w3.org/2005/Atom";
const char* const kMediaNs = "http://search.yahoo.com/mrss/";
const char* const kPhotoNs = "http://schemas.google.com/photos/2007";
const char* const kKindScheme = "http://schemas.google.com/g/2005#kind";
const char* const kDefaultAlbumTitle = "NURVO Software";
const char* const kBoundary = "---------------------------76870192734562382929347231238914";
const char* const kRefreshTokenName = "refresh_token";

// The PKCE challenge: the URL-safe base64 of the verifier's SHA-256, without padding. The 32 hash
// bytes give 43 characters. The login page sees only this hash; ExchangeCode later sends the
// verifier itself, so the service can match the two.
QString S256Challenge(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A form body whose values are percent-encoded, so that a code or token holding "&", "=" or "+"
// arrives as it was given.
QByteArray FormBody(const QueryItems& fields)
{
    QueryItems encoded;
    for (const auto& field : fields)
        encoded.append({field.first, PercentEncode(field.second)});
    return MakeQueryString(encoded).toUtf8();
}

// A missing child gives a null element whose text is empty, so callers can't tell absent from
// empty. Names are compared as written, prefix included: "gphoto:id" matches because ReadXmlReply
// parses without namespace processing.
QString ChildText(const QDomElement& element, const char* name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

// An entry's id is the address of the entry itself, while uploads are posted to its feed.
// ".../data/entry/api/user/1/albumid/2" becomes ".../data/feed/api/user/1/albumid/2". Each "entry"
// in the text is replaced, and a missing id gives an empty string, which ReadCreatedAlbum tests
// for.
QString FeedUrlOf(const QDomElement& entry)
{
    return ChildText(entry, "id").replace(QLatin1String("entry"), QLatin1String("feed"));
}

// The new default album: public, tagged with the program's names.
QByteArray AlbumEntry()
{
    QByteArray entry;
    QXmlStreamWriter writer(&entry);
    // Declared before the first element is started, the namespaces land on the root entry, and the
    // elements inside share the prefixes.
    writer.writeDefaultNamespace(QLatin1String(kAtomNs));
    writer.writeNamespace(QLatin1String(kMediaNs), QStringLiteral("media"));
    writer.writeNamespace(QLatin1String(kPhotoNs), QStringLiteral("gphoto"));
    writer.writeStartElement(QLatin1String(kAtomNs), QStringLiteral("entry"));
    writer.writeStartElement(QLatin1String(kAtomNs), QStringLiteral("title"));
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("text"));
    // ReadAlbumFeed recognises the default album by this exact title, so both must use the same
    // constant.
    writer.writeCharacters(QLatin1String(kDefaultAlbumTitle));
    writer.writeEndElement();
    writer.writeTextElement(QLatin1String(kPhotoNs), QStringLiteral("access"), QStringLiteral("public"));
    writer.writeStartElement(QLatin1String(kMediaNs), QStringLiteral("group"));
    writer.writeTextElement(QLatin1String(kMediaNs), QStringLiteral("keywords"),
                            AppVars::companyName() + QStringLiteral(", ") + AppVars::applicationName());
    writer.writeEndElement();
    writer.writeStartElement(QLatin1String(kAtomNs), QStringLiteral("category"));
    writer.writeAttribute(QStringLiteral("scheme"), QLatin1String(kKindScheme));
    writer.writeAttribute(QStringLiteral("term"), QLatin1String(kPhotoNs) + QStringLiteral("#album"));
    writer.writeEndElement();
    writer.writeEndElement();
    return entry;
}

// The photo's entry; the writer escapes what the title and caption hold.
QByteArray PhotoEntry(const QString& title, const QString& summary)
{
    QByteArray entry;
    QXmlStreamWriter writer(&entry);
    writer.writeDefaultNamespace(QLatin1String(kAtomNs));
    writer.writeStartElement(QLatin1String(kAtomNs), QStringLiteral("entry"));
    writer.writeTextElement(QLatin1String(kAtomNs), QStringLiteral("title"), title);
    writer.writeTextElement(QLatin1String(kAtomNs), QStringLiteral("summary"), summary);
    // An empty element opens no level: the two attributes still attach to it, and the single
    // writeEndElement below closes the entry.
    writer.writeEmptyElement(QLatin1String(kAtomNs), QStringLiteral("category"));
    writer.writeAttribute(QStringLiteral("scheme"), QLatin1String(kKindScheme));
    writer.writeAttribute(QStringLiteral("term"), QLatin1String(kPhotoNs) + QStringLiteral("#photo"));
    writer.writeEndElement();
    return entry;
}

// host or host:port of an address, with the port left out when it is https's own.
QString HostAndPort(const QUrl& url)
{
    const int port = url.port(443);
    return port == 443 ? url.host() : url.host() + QLatin1Char(':') + QString::number(port);
}

} // namespace

// The two cookie domains are left out of the test: login works without them, and OnSignOut skips
// the empty ones.
bool PicasaPublisher::Config::IsComplete() const
{
    for (const QString* value :
         {&accountsHost, &apiHost, &photosHost, &photoPageHost, &redirectUri, &clientId, &clientSecret})
        if (value->isEmpty())
            return false;
    return true;
}

QString PicasaPublisher::ConfigGroup() { return ServiceConfigGroup(ServiceName()); }

QString PicasaPublisher::ServiceName() { return QStringLiteral("Google+"); }

PicasaPublisher::PicasaPublisher(QWidget* parent)
    : PublishDialog(parent)
{
    // Comes first because the configuration, secret and setting lookups below are all keyed by
    // this name.
    serviceName = ServiceName();
    setWindowTitle(QCoreApplication::translate("Nurvo::Publish", "%1 Publishing").arg(serviceName));

    // Trimmed, so a value of blanks only counts as empty in IsComplete, and a stray space can't
    // break the addresses built from it.
    auto value = [this](const char* key) { return ServiceConfigValue(settings, serviceName, QLatin1String(key)).trimmed(); };
    config.accountsHost = value("accounts_host");
    config.apiHost = value("api_host");
    config.photosHost = value("photos_host");
    config.photoPageHost = value("photo_page_host");
    config.redirectUri = value("redirect_uri");
    config.clientId = value("client_id");
    config.clientSecret = value("client_secret");
    config.photosCookieDomain = value("photos_cookie_domain");
    config.cookieDomain = value("cookie_domain");
    // The login pages are the accounts host's; any other link goes to the desktop.
    if (!config.accountsHost.isEmpty())
        webView->SetAllowedHosts({config.accountsHost});

    refreshToken = SecretStore::Lookup(serviceName, QLatin1String(kRefreshTokenName));
    defaultAlbumId = GetSettingValue(serviceName, QStringLiteral("default_album"));
    lastAlbum = GetSettingValue(serviceName, QStringLiteral("last_album"));
    // Only lays the dialog out as "Connecting..."; no request is sent until OnShowBegins.
    SetState(eRefreshToken);
}

PicasaPublisher::~PicasaPublisher() = default;

// The one place where the state changes, so the widgets follow it. The album picker is handled
// here because ApplyStateLayout doesn't touch it: it shows only when ready with at least one
// album, and is refilled each time.
void PicasaPublisher::SetState(const ePublisherState& newState)
{
    state = newState;
    const bool combo = state == eReady && !albums.empty();
    ui->comboLabel->setVisible(combo);
    ui->comboBox->setVisible(combo);
    if (combo)
        ShowAlbums();
    // The request states of the login and album steps keep this default, so the user sees one
    // unchanging "Connecting..." while they follow one another.
    StateRole role = StateRole::Connecting;
    switch (state) {
    case ePreparing: role = StateRole::Preparing; break;
    case eLogin: role = StateRole::Login; break;
    case eWebLogin: role = StateRole::WebLogin; break;
    case eReady: role = StateRole::Ready; break;
    case eUploading: role = StateRole::Uploading; break;
    case ePublished: role = StateRole::Published; break;
    case eRefreshToken:
    case eCodeExchange:
    case eUserInfo:
    case eGetAlbums:
    case eCreateAlbum: break;
    }
    ApplyStateLayout(*this, *ui, role, !photoLink.isEmpty(), LoginPromptText(errorText, serviceName));
}

void PicasaPublisher::ShowAlbums()
{
    ui->comboLabel->setText(QCoreApplication::translate("Nurvo::Publish", "Select album:"));
    ui->comboBox->clear();
    // The feed address travels as the item's data; OnUploadPressed takes it from there as the
    // upload target.
    for (const AlbumItem& album : albums)
        ui->comboBox->addItem(QIcon(), album.title, album.feedUrl);
    // Preselects the album used last, by title, then the default album, by the feed address its id
    // would have, and otherwise the first. findData compares whole strings, so the address must be
    // built just as the feed spells it.
    int current = ui->comboBox->findText(lastAlbum, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current < 0)
        current = ui->comboBox->findData(AlbumFeedAddress() + QStringLiteral("/albumid/") + defaultAlbumId);
    ui->comboBox->setCurrentIndex(current < 0 ? 0 : current);
}

// Every failure ends here, with Login offered again. The text must be stored before SetState,
// which builds the prompt from it. The state leaves eWebLogin before the page is dropped, so a
// late page redirect is ignored by OnPageReplyFinished.
void PicasaPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(eLogin);
    webView->load(QUrl());
}

void PicasaPublisher::OnShowBegins()
{
    // The image is prepared while the user logs in; UploadImage waits for the result with
    // WaitSaving.
    StartSaving();
    OnLoginPressed();
}

void PicasaPublisher::OnLoginPressed()
{
    errorText.clear();
    // Without its hosts and client credentials the service cannot be asked anything.
    if (!config.IsComplete()) {
        SetError(QStringLiteral("Service is not configured"));
        return;
    }
    // Tried even when no refresh token is stored: the answer then holds no access token, and
    // OnReplyFinished opens the login page.
    ExchangeRefreshToken();
}

// Shared by both grants. It records the reply but leaves the state to the caller, which sets it
// right after; the answer arrives through the event loop, so that is early enough.
void PicasaPublisher::PostToken(const QByteArray& form)
{
    QNetworkRequest request(QUrl(QStringLiteral("https://%1/o/oauth2/token").arg(config.accountsHost)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    currentReply = networkManager->post(request, form);
}

void PicasaPublisher::ExchangeRefreshToken()
{
    PostToken(FormBody({{QStringLiteral("client_id"), config.clientId},
                        {QStringLiteral("client_secret"), config.clientSecret},
                        {QStringLiteral("refresh_token"), refreshToken},
                        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}}));
    SetState(eRefreshToken);
}

void PicasaPublisher::ExchangeCode()
{
    // The form is built from the code and verifier before they are cleared below. The redirect URI
    // must equal the one StartWebLogin sent, as OAuth requires, so both take it from the
    // configuration.
    PostToken(FormBody({{QStringLiteral("code"), authCode},
                        {QStringLiteral("client_id"), config.clientId},
                        {QStringLiteral("client_secret"), config.clientSecret},
                        {QStringLiteral("redirect_uri"), config.redirectUri},
                        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                        {QStringLiteral("code_verifier"), codeVerifier}}));
    // Both belong to one authorization only.
    codeVerifier.clear();
    // With this empty, CaptureRedirect refuses any further redirect until StartWebLogin makes a
    // new value.
    loginState.clear();
    SetState(eCodeExchange);
}

// Needs accessToken to be set already; both token branches of OnReplyFinished store it before they
// call GetUserInfo.
QNetworkRequest PicasaPublisher::ApiRequest(const QUrl& url) const
{
    // The token travels in the header only: an address ends up in server and proxy logs.
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    return request;
}

void PicasaPublisher::GetUserInfo()
{
    const QUrl userInfo(QStringLiteral("https://%1/oauth2/v1/userinfo").arg(config.apiHost));
    currentReply = networkManager->get(ApiRequest(userInfo));
    SetState(eUserInfo);
}

// Valid only after eUserInfo has filled userId. A GET of this address lists the albums, a POST
// creates one, and ShowAlbums appends "/albumid/" and an id to it; hence no trailing slash.
QString PicasaPublisher::AlbumFeedAddress() const
{
    // The id comes from the service: encoded, it stays one segment of the path.
    return QStringLiteral("https://%1/data/feed/api/user/").arg(config.photosHost)
           + QString::fromLatin1(QUrl::toPercentEncoding(userId));
}

void PicasaPublisher::RequestAlbumFeed()
{
    // Strict parsing takes the encoded id as it stands and makes a malformed address invalid
    // instead of repairing it.
    currentReply = networkManager->get(ApiRequest(QUrl(AlbumFeedAddress(), QUrl::StrictMode)));
    SetState(eGetAlbums);
}

void PicasaPublisher::StartWebLogin()
{
    authCode.clear();
    // Both values stay in members until the redirect comes back: the state is compared in
    // CaptureRedirect, the verifier is sent by ExchangeCode. A new login replaces them, so a
    // redirect from an earlier page no longer matches.
    loginState = NewRandomToken();
    codeVerifier = NewRandomToken();
    const QString scope = QStringLiteral("https://%1/data/+https://%2/auth/userinfo.profile")
                              .arg(config.photosHost, config.apiHost);
    webView->load(MakeQueryUrl(QStringLiteral("https://%1/o/oauth2/auth").arg(config.accountsHost),
                               {{QStringLiteral("scope"), scope},
                                {QStringLiteral("redirect_uri"), config.redirectUri},
                                {QStringLiteral("response_type"), QStringLiteral("code")},
                                {QStringLiteral("client_id"), config.clientId},
                                {QStringLiteral("state"), loginState},
                                {QStringLiteral("code_challenge"), S256Challenge(codeVerifier)},
                                {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}}));
    SetState(eWebLogin);
}

// Sees the login page's own replies. A redirect matters only while that page is up; the state test
// also keeps a second redirect from starting another exchange once the first has moved on to
// eCodeExchange.
void PicasaPublisher::OnPageReplyFinished(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (state == eWebLogin && (status == 301 || status == 302))
        CaptureRedirect(reply);
}

void PicasaPublisher::CaptureRedirect(QNetworkReply* reply)
{
    // A Location header may be relative, so it is resolved against the address that sent it.
    const QUrl target = reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    // The encoded form is what gets compared, so the configured redirect URI has to be spelled
    // encoded too.
    const QString text = target.toString(QUrl::FullyEncoded);
    // The redirect URI itself, with its query or fragment: a longer port or host is another place.
    if (!text.startsWith(config.redirectUri))
        return;
    // A prefix match alone isn't enough. If the URI ends in ":80", a target on port 8080 also
    // starts with it; the rest then begins with "8" and is turned away, while a rest of "?code=x"
    // passes. A URI ending in "/" has already closed its host and port, so any rest will do.
    const QString rest = text.mid(config.redirectUri.size());
    if (!rest.isEmpty() && !config.redirectUri.endsWith(QLatin1Char('/')) && rest[0] != QLatin1Char('/')
        && rest[0] != QLatin1Char('?') && rest[0] != QLatin1Char('#'))
        return;
    // The page needn't follow the redirect: the address already carries the code, and the redirect
    // target may not even exist.
    webView->page()->triggerAction(QWebPage::Stop);
    authCode.clear();
    const QUrlQuery query(target);
    // RFC 6749 section 10.12: a code that does not answer this login's own request is refused.
    const QString returnedState = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (loginState.isEmpty() || returnedState != loginState) {
        SetError(QStringLiteral("Invalid state"));
        return;
    }
    authCode = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // This is also where a refused login ends, since such a redirect answers with an error
    // parameter in place of a code.
    if (authCode.isEmpty()) {
        SetError(QStringLiteral("authCode is empty"));
        return;
    }
    ExchangeCode();
}

void PicasaPublisher::OnReplyFinished(QNetworkReply* reply)
{
    // A reply that a newer request has replaced must not be read under the newer state.
    if (reply != currentReply)
        return;
    // A reply without an HTTP status, as after a failed connection, has no such attribute, and the
    // invalid value converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = ReplyBody(reply);
    const QString text = ReplyText(body);
    if (status == 0) {
        // No answer at all: waiting on would show "Connecting..." for ever.
        SetError(QStringLiteral("No reply from the service"));
        return;
    }

    switch (state) {
    case eRefreshToken: {
        JsonItem json;
        // The status isn't looked at here: an error body has no access_token either, and both
        // cases lead to the login page.
        const QString token = json.Parse(text) ? json.getMemberValue(QStringLiteral("access_token")) : QString();
        if (token.isEmpty()) {
            // A refused or absent refresh token is no failure: the user logs in on the page.
            StartWebLogin();
            return;
        }
        accessToken = token;
        GetUserInfo();
        return;
    }
    case eWebLogin:
        if (status == 301 || status == 302)
            CaptureRedirect(reply);
        return;
    case eCodeExchange: {
        JsonItem json;
        if (status != 200 || !json.Parse(text) || json.getMemberValue(QStringLiteral("access_token")).isEmpty()) {
            SetError(QStringLiteral("Can't exchange code"));
            return;
        }
        accessToken = json.getMemberValue(QStringLiteral("access_token"));
        refreshToken = json.getMemberValue(QStringLiteral("refresh_token"));
        // Kept for the next run, where the constructor looks it up and ExchangeRefreshToken can
        // skip the login page.
        SecretStore::Store(serviceName, QLatin1String(kRefreshTokenName), refreshToken);
        GetUserInfo();
        return;
    }
    case eUserInfo: {
        if (status != 200) {
            SetError(QStringLiteral("Can't get user info"));
            return;
        }
        JsonItem json;
        if (!json.Parse(text) || json.GetType() != JsonItem::Object) {
            SetError(QStringLiteral("Error in json structure"));
            return;
        }
        if (json.getMember(QStringLiteral("error"))) {
            SetError(QStringLiteral("API returned an error"));
            return;
        }
        // Without the id there is no album feed to ask for.
        if (json.getMemberValue(QStringLiteral("id")).isEmpty()) {
            SetError(QStringLiteral("Can't get user info"));
            return;
        }
        userId = UnescapeUtf8(json.getMemberValue(QStringLiteral("id")));
        // The name is still in its raw JSON spelling, so its escapes are decoded before it is
        // shown.
        ui->usernameLabel->setText(SignedInText(PlainJsonText(json.getMemberValue(QStringLiteral("name")))));
        RequestAlbumFeed();
        return;
    }
    case eGetAlbums:
        // The feed is fetched with a GET and answers 200; the two POSTs below create something and
        // answer 201, so any other success code counts as failure there.
        ReadXmlReply(status == 200, "Can't get albums", body, &PicasaPublisher::ReadAlbumFeed);
        return;
    case eCreateAlbum:
        ReadXmlReply(status == 201, "Can't create default album", body, &PicasaPublisher::ReadCreatedAlbum);
        return;
    case eUploading:
        ReadXmlReply(status == 201, "Can't upload image", body, &PicasaPublisher::ReadPhotoLink);
        return;
    // In the remaining states no answer is awaited, and a late one is dropped.
    default:
        return;
    }
}

// Common path of the three XML answers: check the status, parse, then hand the document to the
// given reader, which picks the next state. On failure the reader isn't called.
void PicasaPublisher::ReadXmlReply(bool succeeded, const char* failure, const QByteArray& body,
                                   void (PicasaPublisher::*read)(const QDomDocument&))
{
    if (!succeeded) {
        SetError(QLatin1String(failure));
        return;
    }
    // The bytes themselves: the parser reads their encoding, so titles keep their letters.
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // The false turns namespace processing off, so tag names keep their prefixes, as ChildText
    // expects.
    if (!document.setContent(body, false, &message, &line, &column)) {
        SetError(QStringLiteral("XML Syntax error line %1, column %2:\n").arg(line).arg(column) + message);
        return;
    }
    (this->*read)(document);
}

// Rebuilds the album list and makes sure a default album exists: if the feed has none, one is
// created and ReadCreatedAlbum finishes the step in place of this method.
void PicasaPublisher::ReadAlbumFeed(const QDomDocument& document)
{
    albums.clear();
    bool found = false;
    const QDomElement feed = document.firstChildElement(QStringLiteral("feed"));
    for (QDomElement entry = feed.firstChildElement(QStringLiteral("entry")); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("entry"))) {
        const QString feedUrl = FeedUrlOf(entry);
        const QString title = ChildText(entry, "title");
        const QString albumType = ChildText(entry, "gphoto:albumType");
        const QString id = ChildText(entry, "gphoto:id");
        if (!found && id == defaultAlbumId && !defaultAlbumId.isEmpty())
            found = true;
        // An album with the default title also counts, so a second one isn't created when the
        // stored id is gone, for instance after a sign-out. Its id is adopted only if none is
        // stored.
        if (title == QLatin1String(kDefaultAlbumTitle)) {
            if (defaultAlbumId.isEmpty()) {
                defaultAlbumId = id;
                PutSettingValue(serviceName, QStringLiteral("default_album"), defaultAlbumId);
            }
            found = true;
        }
        // Entries that carry a gphoto:albumType are left out of the picker, though they can still
        // count as the default album above.
        if (albumType.isEmpty())
            albums.push_back({title, feedUrl});
    }
    if (found) {
        SetState(eReady);
        return;
    }
    QNetworkRequest request = ApiRequest(QUrl(AlbumFeedAddress(), QUrl::StrictMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/atom+xml"));
    currentReply = networkManager->post(request, AlbumEntry());
    SetState(eCreateAlbum);
}

void PicasaPublisher::ReadCreatedAlbum(const QDomDocument& document)
{
    const QDomElement entry = document.firstChildElement(QStringLiteral("entry"));
    const QString feedUrl = FeedUrlOf(entry);
    // Without an address there is nothing to upload into.
    if (entry.isNull() || feedUrl.isEmpty()) {
        SetError(QStringLiteral("Can't create default album"));
        return;
    }
    defaultAlbumId = ChildText(entry, "gphoto:id");
    PutSettingValue(serviceName, QStringLiteral("default_album"), defaultAlbumId);
    // The id is set and the album appended before SetState, because ShowAlbums reads both when it
    // fills the picker.
    albums.push_back({ChildText(entry, "title"), feedUrl});
    SetState(eReady);
}

void PicasaPublisher::ReadPhotoLink(const QDomDocument& document)
{
    const QDomElement id = document.firstChildElement(QStringLiteral("entry")).firstChildElement(QStringLiteral("id"));
    if (!id.isNull()) {
        // Turns the entry's API address into that of its web page: after the host,
        // "/data/entry/api/user/1/albumid/2/photoid/3" becomes "/photos/1/albums/2/3". Without an
        // id the photo still counts as published, and the link is left as it was.
        photoLink = id.text()
                        .replace(QStringLiteral("https://%1/data/entry/api/user/").arg(config.photosHost),
                                 QStringLiteral("https://%1/photos/").arg(config.photoPageHost))
                        .replace(QLatin1String("albumid"), QLatin1String("albums"))
                        .replace(QLatin1String("photoid/"), QString());
    }
    SetState(ePublished);
}

// Guards where the bearer token may go: https only, and the same host and port as configured. Host
// names ignore case, so the comparison does too.
bool PicasaPublisher::IsServiceAddress(const QUrl& url) const
{
    return url.isValid() && url.scheme() == QLatin1String("https")
           && HostAndPort(url).compare(config.photosHost, Qt::CaseInsensitive) == 0;
}

void PicasaPublisher::OnUploadPressed()
{
    // The image and the access token are at hand only after the album step, so a press in any
    // other state does nothing.
    if (state != eReady)
        return;
    const int current = ui->comboBox->currentIndex();
    if (current < 0 || albums.empty()) {
        SetError(QStringLiteral("No album to upload to"));
        return;
    }
    // Remembered by title, as ShowAlbums looks it up by title next time.
    lastAlbum = ui->comboBox->itemText(current);
    PutSettingValue(serviceName, QStringLiteral("last_album"), lastAlbum);
    UploadImage(ui->comboBox->itemData(current).toString());
}

void PicasaPublisher::UploadImage(const QString& albumFeedUrl)
{
    // Shown first, since WaitSaving may keep the user waiting for the image.
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QStringLiteral("Can't prepare image"));
        return;
    }
    // The address came from the feed: the photo and the token go to the service's own host only.
    const QUrl url(albumFeedUrl, QUrl::StrictMode);
    if (!IsServiceAddress(url)) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    // The format serves twice, as file extension and as MIME subtype: "png" gives "Image.png" here
    // and "image/png" in the second part's header.
    const QString title = (baseName.isEmpty() ? QStringLiteral("Image") : baseName) + QLatin1Char('.') + imageFormat;
    const QByteArray boundary(kBoundary);
    // A multipart/related body: the Atom entry first, then the raw image bytes. A delimiter is the
    // boundary with two more dashes in front, and the last one also has two behind; the blank line
    // ends each part's headers. The line break before a delimiter belongs to it, so the image
    // gains no bytes.
    QByteArray body = "--" + boundary + "\r\n" + "Content-Type: application/atom+xml\r\n\r\n";
    body += PhotoEntry(title, ui->textEdit->toPlainText());
    body += "\r\n--" + boundary + "\r\nContent-Type: image/" + imageFormat.toLatin1() + "\r\n\r\n";
    body += imageData;
    body += "\r\n--" + boundary + "--\r\n";

    QNetworkRequest request = ApiRequest(url);
    request.setRawHeader("Content-Type", "multipart/related; boundary=" + boundary);
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    currentReply = networkManager->post(request, body);
    // Connected after the post, which loses nothing: progress is reported only once the event loop
    // runs again.
    connect(currentReply, &QNetworkReply::uploadProgress, this, &PicasaPublisher::OnUploadProgress);
    ui->progressBar->setValue(0);
    SetState(eUploading);
}

void PicasaPublisher::OnEditPressed()
{
    if (!photoLink.isEmpty())
        QDesktopServices::openUrl(QUrl(photoLink));
}

// Forgets the account: tokens in memory, the stored secret, the service's settings and the login
// cookies. With the cookies left, the login page could carry on the old session without asking who
// is logging in.
void PicasaPublisher::OnSignOut()
{
    accessToken.clear();
    refreshToken.clear();
    SecretStore::RemoveService(serviceName);
    RemoveSettingValue(serviceName, QString());
    for (const QString& domain : {config.photosCookieDomain, config.cookieDomain})
        if (!domain.isEmpty())
            PurgeCookiesForDomain(domain);
    SetState(eLogin);
    webView->load(QUrl());
}

} // namespace Nurvo::Publish
