#pragma once

#include "engine/system/NiMemObject.h"
#include "platform/os/Sync.h"

#include <cstdint>

// Base of every shared engine object: an atomic reference count; the object
// deletes itself when the count falls back to zero.
class NiRefObject : public NiMemObject
{
public:
    NiRefObject();
    virtual ~NiRefObject();

    // Full barriers as the interlocked calls have, done in place: every smart pointer's copy
    // and release comes through here.
    void IncRefCount() { __atomic_add_fetch(&m_uiRefCount, 1, __ATOMIC_SEQ_CST); }
    void DecRefCount()
    {
        if (__atomic_sub_fetch(&m_uiRefCount, 1, __ATOMIC_SEQ_CST) == 0)
            DeleteThis();
    }
    // Takes a reference unless the count is already zero: an object whose last reference went is
    // being deleted, and a registry that still lists it must not hand it out again.
    bool IncRefCountIfReferenced()
    {
        LONG lCount = __atomic_load_n(&m_uiRefCount, __ATOMIC_SEQ_CST);
        while (lCount != 0)
        {
            if (__atomic_compare_exchange_n(&m_uiRefCount, &lCount, lCount + 1, false, __ATOMIC_SEQ_CST,
                                            __ATOMIC_SEQ_CST))
                return true;
        }
        return false;
    }
    // An atomic read: other threads may change the count meanwhile (a cache asks whether a
    // master's data is still shared while loaders drop their copies).
    unsigned int GetRefCount() const
    {
        return static_cast<unsigned int>(__atomic_load_n(&m_uiRefCount, __ATOMIC_SEQ_CST));
    }

    // Number of live reference-counted objects (diagnostics only).
    static int32_t GetTotalObjectCount() { return static_cast<int32_t>(ms_uiObjects); }

    NiRefObject(const NiRefObject&) = delete;
    NiRefObject& operator=(const NiRefObject&) = delete;

protected:
    virtual void DeleteThis();

private:
    volatile LONG m_uiRefCount;
    static volatile LONG ms_uiObjects;
};
