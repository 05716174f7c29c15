#include "datastorage/cmm/cManagerCMM_XForm.h"

#include "datastorage/cmm/CMMSingletons_p.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"

#include "cmm/profile/ICCSignatures.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>

namespace Nurvo::DataStorage {

namespace {

using Detail::cmmMutex;
using Lock = std::lock_guard<std::recursive_mutex>;

constexpr std::uint32_t DefaultedIntent = 1;
constexpr std::uint32_t DefaultedProofIntent = 2;
constexpr std::uint32_t DefaultedFlags = 4;
// Past this many entries the unused ones are dropped before another is added.
constexpr std::size_t CleanupThreshold = 51;

std::atomic<cManagerCMM_XForm*> cacheInstance{nullptr};
std::atomic<bool> cacheDestroyed{false};

// Destroys the cache at process exit. Made after the registry's reaper, so it runs first.
struct CacheReaper
{
    ~CacheReaper()
    {
        cacheDestroyed.store(true);
        delete cacheInstance.exchange(nullptr);
    }
};

bool sameEntry(const sXFormCacheEntry& e, const sXFormCacheEntry& key)
{
    return e.input == key.input && e.output == key.output && e.inputFormat == key.inputFormat
           && e.outputFormat == key.outputFormat && e.defaulted == key.defaulted && e.intent == key.intent
           && e.xformFlags == key.xformFlags && e.proof == key.proof && (!key.proof || e.proofIntent == key.proofIntent);
}

bool validIntent(CMM::icRenderingIntent intent)
{
    return intent >= 0 && intent <= 3;
}

} // namespace

cManagerCMM_XForm::cManagerCMM_XForm()
{
    Lock lock(cmmMutex());
    // Direct: the slot serialises itself on the shared lock, and a queued delivery could land on
    // a thread that never runs an event loop again; the cache must follow a change at once.
    connect(ManagerCMM_Profile(), SIGNAL(ProfileChanged( Nurvo::CMM::cProfile::ptr_t, Nurvo::CMM::cProfile::ptr_t )),
            this, SLOT(ProfileChanged( Nurvo::CMM::cProfile::ptr_t, Nurvo::CMM::cProfile::ptr_t )),
            Qt::DirectConnection);
}

cManagerCMM_XForm::~cManagerCMM_XForm()
{
    Lock lock(cmmMutex());
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile())
        QObject::disconnect(registry, nullptr, this, nullptr);
    m_entries.clear();
}

CMM::cXForm::ptr_t cManagerCMM_XForm::build(const sXFormCacheEntry& key)
{
    CMM::cXForm::ptr_t xform(new CMM::cXForm(key.input.get(), key.inputFormat, key.output.get(), key.outputFormat,
                                             key.intent, key.xformFlags, key.proof.get(), key.proofIntent));
    if (!xform->IsValid())
        xform.reset();
    return xform;
}

CMM::cXForm::ptr_t cManagerCMM_XForm::Get(const CMM::cProfile::ptr_t& input, unsigned inputFormat,
                                          const CMM::cProfile::ptr_t& output, unsigned outputFormat,
                                          const CMM::cProfile::ptr_t& proof, CMM::icRenderingIntent intent,
                                          CMM::icRenderingIntent proofIntent, QFlags<CMM::eXForm_Flags> flags) const
{
    if (!proof)
        proofIntent = -1;
    Lock lock(cmmMutex());
    sXFormCacheEntry key;
    key.input = input;
    key.inputFormat = inputFormat;
    key.output = output;
    key.outputFormat = outputFormat;
    key.proof = proof;
    key.intent = intent;
    if (intent == -1) {
        key.intent = m_defaultIntent;
        key.defaulted |= DefaultedIntent;
    }
    key.proofIntent = proofIntent;
    if (proofIntent == -1) {
        key.proofIntent = m_defaultProofIntent;
        key.defaulted |= DefaultedProofIntent;
    }
    key.xformFlags = flags;
    if (unsigned(flags) == 0xFFFFFFFFu) {
        key.xformFlags = m_defaultFlags;
        key.defaulted |= DefaultedFlags;
    }
    for (const sXFormCacheEntry& e : m_entries)
        if (sameEntry(e, key))
            return e.xform;

    // The engine ends the program on these; a wrong argument here only fails the request.
    if (!input || (!output && input->deviceClass != CMM::Sig::Link)) {
        qCritical("cManagerCMM_XForm::Get: missing profile\n");
        return CMM::cXForm::ptr_t();
    }
    if (!validIntent(key.intent) || !validIntent(key.proofIntent)) {
        qCritical("cManagerCMM_XForm::Get: rendering intent %d / %d out of range\n", key.intent, key.proofIntent);
        return CMM::cXForm::ptr_t();
    }
    key.xform = build(key);
    if (!key.xform)
        return CMM::cXForm::ptr_t();
    if (m_entries.size() >= CleanupThreshold)
        cleanupLocked();
    m_entries.push_back(key);
    return key.xform;
}

int cManagerCMM_XForm::EntryCount() const
{
    Lock lock(cmmMutex());
    return int(m_entries.size());
}

void cManagerCMM_XForm::Cleanup()
{
    Lock lock(cmmMutex());
    cleanupLocked();
}

void cManagerCMM_XForm::cleanupLocked() const
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const sXFormCacheEntry& e) { return !e.xform || e.xform.useCount() < 2; }),
                    m_entries.end());
}

void cManagerCMM_XForm::ProfileChanged(Nurvo::CMM::cProfile::ptr_t rNewProfile, Nurvo::CMM::cProfile::ptr_t rOldProfile)
{
    Lock lock(cmmMutex());
    const fnXForm_Profiles change{*this, rNewProfile, rOldProfile};
    // By index: a receiver of XFormChanged on this thread may ask for transforms and so append
    // (the entry is not touched after its signal).
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        change(m_entries[i]);
    cleanupLocked();
}

void fnXForm_Profiles::operator()(sXFormCacheEntry& entry) const
{
    const CMM::cXForm::ptr_t before = entry.xform;
    if (!rNewProfile) {
        entry.xform.reset();
    } else {
        CMM::cProfile::ptr_t* positions[3] = {&entry.input, &entry.output, &entry.proof};
        static const char* const nullMessages[3] = {"fnXForm_Profiles: input profile is null\n",
                                                    "fnXForm_Profiles: output profile is null\n",
                                                    "fnXForm_Profiles: proofing profile is null\n"};
        const bool compatible = rOldProfile && rNewProfile->colorSpace == rOldProfile->colorSpace
                                && rNewProfile->deviceClass == rOldProfile->deviceClass;
        bool touched = false;
        bool allTaken = true;
        for (int i = 0; i < 3; ++i) {
            if (*positions[i] != rOldProfile)
                continue;
            if (!*positions[i]) {
                qCritical("%s", nullMessages[i]);
                return;
            }
            touched = true;
            if (compatible) {
                *positions[i] = rNewProfile;
            } else {
                positions[i]->reset();
                allTaken = false;
            }
        }
        if (!touched)
            return;
        // A rebuild the engine cannot route is dropped too: a transform without routine must
        // never reach a receiver, which would call through its empty routine.
        if (allTaken)
            entry.xform = cManagerCMM_XForm::build(entry);
        else
            entry.xform.reset();
    }
    emit cache.XFormChanged(entry.xform, before);
}

cManagerCMM_XForm* ManagerCMM_XForm()
{
    cManagerCMM_XForm* current = cacheInstance.load(std::memory_order_acquire);
    if (current || cacheDestroyed.load(std::memory_order_acquire))
        return current;
    // The registry first: its reaper then runs after the cache's.
    ManagerCMM_Profile();
    static CacheReaper reaper;
    cManagerCMM_XForm* fresh = new cManagerCMM_XForm;
    Detail::adoptApplicationThread(fresh);
    if (cacheInstance.compare_exchange_strong(current, fresh, std::memory_order_acq_rel))
        return fresh;
    delete fresh;
    return current;
}

} // namespace Nurvo::DataStorage
