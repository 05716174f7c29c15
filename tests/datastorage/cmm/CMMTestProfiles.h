/*
 * Looks profiles up in the registry by Latin-1 name, and reduces a profile to its saved bytes or
 * description text for tests to compare.
 */
#pragma once

// Profiles the bridge tests convert between, made by code.
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "../../cmm/profile/RGBTestProfiles.h"

#include "cmm/profile/cProfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

namespace Nurvo::Test {

inline CMM::cProfile::ptr_t registryProfile(const char* name)
{
    return DataStorage::ManagerCMM_Profile()->Get(QString::fromLatin1(name));
}

inline QByteArray profileBytes(const CMM::cProfile& p)
{
    QBuffer buffer;
    // A failed save gives an empty array, dropping anything already written to the buffer.
    if (!p.Save(buffer))
        return QByteArray();
    return buffer.data();
}

inline QString descriptionOf(const CMM::cProfile::ptr_t& p)
{
    // A null profile and a missing tag both end as an empty string.
    const QString* desc = p ? p->FindTag<QString>(CMM::Sig::desc) : nullptr;
    return desc ? *desc : QString();
}

} // namespace Nurvo::Test
