#pragma once
// An entity load request: made on the heap by a scene model for one model, read on an entity
// loader thread and handed back through the game world, which owns and deletes it.
#include "client/streaming/NotifyTarget.h"

#include <atomic>
#include <cstdint>

class CEntityLoadNotifyTarget : public CNotifyTarget
{
public:
    // Load types: the loader serves the lower type first, then the older request.
    enum
    {
        LOAD_TYPE_MODEL = 0,      // rigid and skinned models
        LOAD_TYPE_PART_MODEL = 1, // assembled character models
    };

    // Load(null) on the loader thread: unless cancelled, reads the model, then in every case
    // ends with exactly one CGameWorld::ThreadLoadOnNotify(this, node) (a null node when
    // cancelled). Notify(node) runs inside that call, under the world's load semaphore.
    //
    // The owner of the request is gone (main thread): only the flag is set; the request runs
    // to its end and delivers nothing.
    virtual void Cancel() { m_bCancelled.store(true, std::memory_order_release); }
    bool IsCancelled() const { return m_bCancelled.load(std::memory_order_acquire); }
    int32_t GetLoadType() const { return m_loadType; }
    // The request's id, unique in the run (never reused, unlike its address); the world files
    // and cancels requests by it.
    uint64_t GetLoadId() const { return m_loadId; }

protected:
    int32_t m_loadType = -1;

private:
    static uint64_t NextLoadId()
    {
        static std::atomic<uint64_t> s_nextLoadId{1};
        return s_nextLoadId.fetch_add(1, std::memory_order_relaxed);
    }
    const uint64_t m_loadId = NextLoadId();
    // Written on the main thread, read on a loader thread.
    std::atomic<bool> m_bCancelled{false};
};
