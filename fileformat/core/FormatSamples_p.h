#pragma once

// Small helpers the format framework and the readers share: whether an alpha channel is opaque
// everywhere, and the registry's standard profiles.
#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/Channel.h"

namespace Nurvo::Document::FileFormat {

// True when the channel holds one value everywhere and it is the full value of its type (255,
// 65535, 1.0); a 64-bit channel counts only with `acceptDouble`. A null channel is not opaque.
inline bool IsFullyOpaque(const DataStorage::DataChannel* channel, bool acceptDouble)
{
    if (!channel)
        return false;
    // Room for the widest raw element a channel can have.
    alignas(8) unsigned char v[256];
    if (!channel->isMonotone(v))
        return false;
    switch (channel->type()) {
    case DataStorage::TypeU8:
        return *v == 255;
    case DataStorage::TypeU16:
        return *reinterpret_cast<unsigned short*>(v) == 65535;
    case DataStorage::TypeF32:
        return *reinterpret_cast<float*>(v) == 1.0f;
    case DataStorage::TypeF64:
        return acceptDouble && *reinterpret_cast<double*>(v) == 1.0;
    default:
        return false;
    }
}

// The registry's shared standard profile of a colour space; empty when there is none.
inline SmartPtr<CMM::cProfile> StandardProfile(DataStorage::ColorSpace space)
{
    const DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
    if (!registry)
        return {};
    const QString name = registry->ProfileName(space);
    return name.isEmpty() ? SmartPtr<CMM::cProfile>() : registry->Get(name);
}

} // namespace Nurvo::Document::FileFormat
