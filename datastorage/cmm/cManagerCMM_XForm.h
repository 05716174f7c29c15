#pragma once

#include "datastorage/cmm/CMMMetaTypes.h"

#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace Nurvo::DataStorage {

class cManagerCMM_XForm;

// One cached transform and the request that built it. Profiles are compared by identity.
struct sXFormCacheEntry
{
    CMM::cXForm::ptr_t xform; // empty after a profile change made it unbuildable
    CMM::cProfile::ptr_t input;
    std::uint32_t inputFormat = 0;
    CMM::cProfile::ptr_t output;
    std::uint32_t outputFormat = 0;
    CMM::cProfile::ptr_t proof;
    // 1: the intent, 2: the proofing intent, 4: the flags came from the defaults.
    std::uint32_t defaulted = 0;
    CMM::icRenderingIntent intent = 0;
    CMM::icRenderingIntent proofIntent = 0;
    QFlags<CMM::eXForm_Flags> xformFlags;
};

// Applied to every entry when a registered profile is replaced: positions holding the old
// profile take the new one when it has the same colour space and device class (the transform is
// rebuilt), else the transform is dropped; XFormChanged(now, before) reports each touched entry.
struct fnXForm_Profiles
{
    cManagerCMM_XForm& cache;
    CMM::cProfile::ptr_t rNewProfile;
    CMM::cProfile::ptr_t rOldProfile;

    void operator()(sXFormCacheEntry& entry) const;
};

// The process-wide cache of colour transforms: every usable transform it built, keyed by the
// request, handed to every later request with the same key. Linear search in insertion order;
// before the 52nd entry is added, after a profile change and on Cleanup, the entries nobody
// else holds are dropped. Replacing a registered profile (the display profile) rebuilds or
// drops the transforms that used it.
//
// Shares the registry's recursive mutex; Get, Cleanup, ProfileChanged and the constructor hold
// it for their whole run, the construction of a transform included.
class cManagerCMM_XForm : public QObject
{
    Q_OBJECT

public:
    cManagerCMM_XForm();
    ~cManagerCMM_XForm() override;

    // The cached or newly built transform; empty when none can be built (not cached: the next
    // identical request tries again). -1 for an intent or for the flags asks for the default
    // (intent 0, proofing intent 3, no flags); without a proof profile the proofing intent is
    // ignored. Callers pass present input and output profiles.
    CMM::cXForm::ptr_t Get(const CMM::cProfile::ptr_t& input, unsigned inputFormat, const CMM::cProfile::ptr_t& output,
                           unsigned outputFormat, const CMM::cProfile::ptr_t& proof, CMM::icRenderingIntent intent,
                           CMM::icRenderingIntent proofIntent, QFlags<CMM::eXForm_Flags> flags) const;

    // Number of entries (diagnostics and tests).
    int EntryCount() const;

public slots:
    // Drops the entries whose transform is empty or held by nobody outside the cache.
    void Cleanup();
    void ProfileChanged(Nurvo::CMM::cProfile::ptr_t rNewProfile, Nurvo::CMM::cProfile::ptr_t rOldProfile);

signals:
    void XFormChanged(Nurvo::CMM::cXForm::ptr_t rNewXForm, Nurvo::CMM::cXForm::ptr_t rOldXForm);

private:
    friend struct fnXForm_Profiles;

    void cleanupLocked() const;
    // Builds the transform of an entry's key; empty when the engine leaves it without routine.
    static CMM::cXForm::ptr_t build(const sXFormCacheEntry& key);

    mutable std::vector<sXFormCacheEntry> m_entries;
    CMM::icRenderingIntent m_defaultIntent = 0;
    CMM::icRenderingIntent m_defaultProofIntent = 3;
    QFlags<CMM::eXForm_Flags> m_defaultFlags;
};

// The single instance, built on first use; null after it was destroyed at process exit.
cManagerCMM_XForm* ManagerCMM_XForm();

} // namespace Nurvo::DataStorage
