#pragma once

#include "datastorage/channel/DataChannel.h"

namespace Nurvo::DataStorage {

// Holds a channel's spin lock for a scope, so that an exception (bad_alloc) releases it.
class DataChannel::SpinGuard
{
public:
    explicit SpinGuard(const DataChannel& channel) : m_channel(channel) { m_channel.lock(); }
    ~SpinGuard() { m_channel.unlock(); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    const DataChannel& m_channel;
};

} // namespace Nurvo::DataStorage
