#pragma once
// Work done on one thread and reported on another passes through small notifier objects with
// one common interface. Three families derive from it: the trigger notifiers of a section-map
// division, the load notifiers of a division, its terrain and a terrain section, and the entity
// load requests of the scene models (EntityLoadNotifyTarget.h).
#include <cstdint>

class CNotifyTarget
{
public:
    // Deleting a request through the interface destroys the concrete request with its members.
    virtual ~CNotifyTarget() = default;
    // The notifier's own work on the calling thread.
    virtual void Load(void* context) = 0;
    // Reports to the notifier's owner.
    virtual void Notify(void* argument) = 0;
};

// A load notifier: a member of its owner, bound to the owner's load and finish steps. Each
// subclass sets its own load type and holds a pointer to its owner, set once after
// construction. Load notifiers are never deleted through the interface.
class CLoadNotifyTarget : public CNotifyTarget
{
public:
    // The load types of the subclasses.
    enum
    {
        LOAD_TYPE_CLEANUP_DIVISION = 0,
        LOAD_TYPE_DIVISION = 1,
        LOAD_TYPE_TERRAIN_DIVISION = 2,
        LOAD_TYPE_TERRAIN_SECTION = 4,
    };

    int32_t GetLoadType() const { return m_loadType; }

protected:
    int32_t m_loadType = -1;
};
