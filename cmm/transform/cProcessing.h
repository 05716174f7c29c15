#pragma once

#include "base/RefCounted.h"
#include "base/SmartPtr.h"

namespace Nurvo::CMM {

class cRoadRunner;
class cXForm;

// A pixel processor: runs a transform over a buffer of interleaved pixels (unpack into the
// 16-bit working vector, the transform's routine, pack). The transform is either borrowed
// (the caller keeps it alive; the engine's own short-lived processors) or held shared.
class cProcessing : public RefCounted<MultiThreadedLocks>
{
public:
    // Unpack / Pack of one pixel of sample type T in the order given by the flag word
    // (Int2Type<adapter flags>); Conv tells the input side from the output side.
    template <class T, class Conv, class Flags>
    struct tAdapter;

    explicit cProcessing(const cXForm* borrowed);
    explicit cProcessing(SmartPtr<cXForm> shared);
    ~cProcessing() override;
    cProcessing(const cProcessing&) = delete;
    cProcessing& operator=(const cProcessing&) = delete;

    // Converts count pixels; nothing for count <= 0.
    virtual void Do(const void* source, void* destination, int count) const = 0;

    // The transform's fast road as Do runs it, null when Do takes the routine instead.
    virtual const cRoadRunner* Road() const;

    // The borrowed transform if set, else the shared one.
    const cXForm* XForm() const;

protected:
    const cXForm* m_borrowed = nullptr;
    SmartPtr<cXForm> m_shared;
};

} // namespace Nurvo::CMM
