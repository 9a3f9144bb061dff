#pragma once
// The deferred update of one particle system, handed to the engine's parallel task manager
// when the parallel particle update is switched on. Tasks come from one pool (blocks of 8, 16,
// 32 ... tasks) that the particle library makes at start-up and deletes at shutdown.
#include "engine/main/NiTask.h"
#include "engine/particle/NiParticleSystem.h"

class NiPSysUpdateTask : public NiTask
{
    NiDeclareRTTI;

public:
    NiPSysUpdateTask() = default;
    ~NiPSysUpdateTask() override;

    void SetTarget(NiParticleSystem* pkSystem, float fTime);
    NiParticleSystem* GetTarget() const { return m_spSystem; }
    float GetTime() const { return m_fTime; }

    // Updates the held system at the held time, drops it and returns the task to the pool.
    bool Execute();
    // Drops the system and returns the task to the pool.
    bool Release();

    bool DoTask() override { return Execute(); }
    bool Finish() override { return Release(); }

    // The pool: made at library start-up, deleted at shutdown.
    static void CreatePool();
    static void DestroyPool();
    // A task from the pool (growing it when empty); null when there is no pool.
    static NiPSysUpdateTask* GetTask();
    // Tasks made so far and tasks free now.
    static unsigned int GetPoolSize();
    static unsigned int GetFreeCount();

private:
    NiParticleSystemPtr m_spSystem;
    float m_fTime = 0.0f;
};
