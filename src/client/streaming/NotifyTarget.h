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

class CSectionMapDivision;
class CClientTerrainDivision2;
class CClientTerrainSectionDivision2;

// The load notifiers of a section-map division, of its terrain and of a terrain sector. The
// division's loader threads call the owners' own steps; these notifiers run the same steps for a
// loader that is handed the notifier instead.
template <class Owner, int32_t LoadType>
class CLoadNotifyTargetOf : public CLoadNotifyTarget
{
public:
    CLoadNotifyTargetOf() { m_loadType = LoadType; }
    CLoadNotifyTargetOf(const CLoadNotifyTargetOf&) = delete;
    CLoadNotifyTargetOf& operator=(const CLoadNotifyTargetOf&) = delete;
    void SetOwner(Owner* owner) { m_pOwner = owner; }
    Owner* GetOwner() const { return m_pOwner; }

protected:
    Owner* m_pOwner = nullptr;
};

// Load: the division's read; Notify: its finish step (the loaded flag last).
class CEndLoadSectionMapDivisionNotifier
    : public CLoadNotifyTargetOf<CSectionMapDivision, CLoadNotifyTarget::LOAD_TYPE_DIVISION>
{
public:
    void Load(void* context) override;
    void Notify(void* argument) override;
};

// Load: waits until the division's read has finished, the condition of its release; Notify:
// nothing (the division is deleted by its quit thread).
class CEndCleanupSectionMapDivisionNotifier
    : public CLoadNotifyTargetOf<CSectionMapDivision, CLoadNotifyTarget::LOAD_TYPE_CLEANUP_DIVISION>
{
public:
    void Load(void* context) override;
    void Notify(void* argument) override;
};

// Load: the terrain's file read (its result kept); Notify: nothing.
class CEndLoadClientTerrainDivisionNotifier2
    : public CLoadNotifyTargetOf<CClientTerrainDivision2, CLoadNotifyTarget::LOAD_TYPE_TERRAIN_DIVISION>
{
public:
    void Load(void* context) override;
    void Notify(void* argument) override;
    // What the last Load read: true when the terrain was read and built.
    bool GetResult() const { return m_bResult; }

private:
    bool m_bResult = false;
};

// A sector is built with its terrain and never loaded on its own: both operations report a call.
class CEndLoadClientTerrainSectionDivisionNotifier2
    : public CLoadNotifyTargetOf<CClientTerrainSectionDivision2, CLoadNotifyTarget::LOAD_TYPE_TERRAIN_SECTION>
{
public:
    void Load(void* context) override;
    void Notify(void* argument) override;
};
