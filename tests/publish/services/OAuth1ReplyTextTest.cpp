/*
 * Checks how the Flickr, Tumblr and Twitter publishers decode the account name in a service's
 * reply. Each table row runs a helper instantiated for one publisher, which puts a dialog into a
 * given state, hands it a canned reply and reads the name label back. No network is involved,
 * since the reply handler is called directly.
 */
#include "publish/FakeReply.h"

#include "publish/services/FlickrPublisher.h"
#include "publish/services/TumblrPublisher.h"
#include "publish/services/TwitterPublisher.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace Nurvo::Publish;
using Nurvo::Publish::Testing::FakeReply;

namespace {

template<class Publisher> class ReplyProbe : public Publisher
{
public:
    ReplyProbe() : Publisher(nullptr) {}
    using Publisher::currentReply;
    using Publisher::OnReplyFinished;
    using Publisher::state;
};

// The name the form shows after the publisher in the state took a reply of status 200.
template<class Publisher> QString NameAfter(int state, const QByteArray& body)
{
    ReplyProbe<Publisher> dialog;
    dialog.state = typename Publisher::ePublisherState(state);
    FakeReply reply(200, body, QUrl(QStringLiteral("https://service.invalid/reply")));
    // The reply is made the current one before the handler runs. It is a local declared after the
    // dialog and so destroyed first, which is why the pointer is cleared again before returning.
    dialog.currentReply = &reply;
    dialog.OnReplyFinished(&reply);
    dialog.currentReply = nullptr;
    // The dialog's type depends on the template parameter, so the call needs the template keyword.
    // A publisher without a label of this object name would crash here.
    return dialog.template findChild<QLabel*>(QStringLiteral("usernameLabel"))->text();
}

// Names beyond ASCII come as raw UTF-8 as often as escaped; either way, and with quotes or
// backslashes escaped, the form shows the name itself.
TEST(OAuth1ReplyText, NamesAreReadAsUtf8)
{
    struct Case
    {
        const char* name;
        // One function pointer type covers all three publishers, which is why the state travels as
        // an int: each publisher has its own enum, and NameAfter casts back to it.
        QString (*run)(int, const QByteArray&);
        int state;
        QByteArray body;
        QString shown;
    } cases[] = {
        {"Flickr login test, raw UTF-8", &NameAfter<FlickrPublisher>, FlickrPublisher::eCheckingLogin,
         "{\"user\":{\"username\":{\"_content\":\"J\xc3\xbcrgen\"}},\"stat\":\"ok\"}", QStringLiteral("J\u00fcrgen")},
        {"Flickr login test, escaped quote", &NameAfter<FlickrPublisher>, FlickrPublisher::eCheckingLogin,
         "{\"user\":{\"username\":{\"_content\":\"\\\"J\\u00fc\\\\rgen\\\"\"}},\"stat\":\"ok\"}",
         QStringLiteral("\"J\u00fc\\rgen\"")},
        {"Flickr access token, raw UTF-8", &NameAfter<FlickrPublisher>, FlickrPublisher::eAccessToken,
         "oauth_token=t&oauth_token_secret=s&username=J\xc3\xbcrgen", QStringLiteral("J\u00fcrgen")},
        {"Flickr access token, percent-encoded", &NameAfter<FlickrPublisher>, FlickrPublisher::eAccessToken,
         "oauth_token=t&oauth_token_secret=s&username=J%C3%BCrgen", QStringLiteral("J\u00fcrgen")},
        {"Tumblr user, raw UTF-8", &NameAfter<TumblrPublisher>, TumblrPublisher::eCheckingLogin,
         "{\"response\":{\"user\":{\"name\":\"Bj\xc3\xb6rk \xe2\x82\xac\",\"blogs\":[{\"url\":\"https://b.example/\"}]}}}",
         QStringLiteral("Bj\u00f6rk \u20ac")},
        {"Tumblr user, escaped quote", &NameAfter<TumblrPublisher>, TumblrPublisher::eUserInfo,
         "{\"response\":{\"user\":{\"name\":\"say \\\"hi\\\"\",\"blogs\":[{\"url\":\"https://b.example/\"}]}}}",
         QStringLiteral("say \"hi\"")},
        {"Twitter user, raw UTF-8", &NameAfter<TwitterPublisher>, TwitterPublisher::eCheckingLogin,
         "{\"name\":\"Zo\xc3\xab \xc3\xbc\",\"screen_name\":\"zoe\"}", QStringLiteral("Zo\u00eb \u00fc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(c.state, c.body), QStringLiteral("You've signed in as  ") + c.shown);
    }
}

} // namespace
