#pragma once
// Work done on one thread and reported on another passes through notifier objects. An entity
// load request is made by a scene model for one model file, read on an entity loader thread and
// handed back through the game world, which owns and deletes it.
#include <atomic>
#include <cstdint>

class CNotifyTarget
{
public:
    virtual ~CNotifyTarget() = default;
    // The notifier's own work on the calling thread.
    virtual void Load(void* context) = 0;
    // Reports to the notifier's owner.
    virtual void Notify(void* argument) = 0;
};

class CEntityLoadNotifyTarget : public CNotifyTarget
{
public:
    // Load types: the loader serves the lower type first, then the older request.
    enum
    {
        LOAD_TYPE_MODEL = 0,      // rigid and skinned models
        LOAD_TYPE_PART_MODEL = 1, // assembled character models
    };

    // The owner of the request is gone: what is loaded is handed to nobody.
    virtual void Cancel() { m_bCancelled.store(true, std::memory_order_release); }
    bool IsCancelled() const { return m_bCancelled.load(std::memory_order_acquire); }
    int32_t GetLoadType() const { return m_loadType; }

protected:
    int32_t m_loadType = -1;

private:
    // Written on the main thread, read on a loader thread.
    std::atomic<bool> m_bCancelled{false};
};
