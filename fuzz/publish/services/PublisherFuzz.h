// What the reply-dispatcher fuzz target knows of one publisher: how to make it, its states, and
// which of them wait for a reply of theirs. Each publisher adds one entry in a file of its own.
#pragma once

#include "publish/dialog/PublishDialog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>
#include <vector>

namespace Nurvo::Publish::Fuzz {

// A publisher as the fuzz target drives it: put into a state, handed a reply through the
// dialog's own dispatch, its state read back.
class DrivenPublisher
{
public:
    virtual ~DrivenPublisher() = default;
    virtual void ForceState(int state) = 0;
    virtual int State() const = 0;
    // As the network manager hands over a finished reply: the publisher's current one when
    // `current`, else one of the login page's own.
    virtual void Deliver(QNetworkReply* reply, bool current) = 0;
    virtual QNetworkReply* CurrentReply() const = 0;
    // Replies the publisher still waits for besides the current one (parallel requests).
    virtual bool Outstanding() const { return false; }
};

// The OAuth 2 "state" the fuzz input's redirects name; the entries of publishers that check one
// give it to theirs.
inline QString FuzzLoginState() { return QStringLiteral("fuzz-state"); }

// Drives a publisher that keeps its state in `state` and sets it with SetState.
template<class Publisher> class Driven : public Publisher, public DrivenPublisher
{
public:
    Driven() : Publisher(nullptr) {}

    void ForceState(int s) override { this->SetState(typename Publisher::ePublisherState(s)); }
    int State() const override { return int(this->state); }
    void Deliver(QNetworkReply* reply, bool current) override
    {
        if (current)
            this->currentReply = reply;
        emit this->networkManager->finished(reply);
    }
    QNetworkReply* CurrentReply() const override { return this->currentReply; }
};

struct PublisherEntry
{
    const char* name;
    std::unique_ptr<DrivenPublisher> (*make)();
    int stateCount;
    int errorState;
    // States in which the publisher waits for its current reply; one that arrives must move it
    // on (another state or a new request) or end in the error state.
    std::vector<int> waitingStates;
};

PublisherEntry DropboxEntry();
PublisherEntry FacebookEntry();
PublisherEntry FlickrEntry();
PublisherEntry TumblrEntry();
PublisherEntry TwitterEntry();
PublisherEntry PicasaEntry();

} // namespace Nurvo::Publish::Fuzz
