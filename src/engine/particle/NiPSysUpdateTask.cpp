/*
 * Carries a particle update to the thread that runs it, in pooled task objects. A task is taken
 * with GetTask, filled by SetTarget and run by Execute, which ends in Release; a task the manager
 * refuses goes straight to Release.
 */
#include "engine/particle/NiPSysUpdateTask.h"

#include "engine/main/NiTaskPool.h"

NiImplementRTTI(NiPSysUpdateTask, NiTask);

namespace
{
constexpr unsigned int PSYS_FIRST_TASK_BLOCK = 8;
NiTTaskPool<NiPSysUpdateTask>* g_pkPSysTaskPool = nullptr;
} // namespace

NiPSysUpdateTask::~NiPSysUpdateTask()
{}

void NiPSysUpdateTask::SetTarget(NiParticleSystem* pkSystem, float fTime)
{
    m_spSystem = pkSystem;
    m_fTime = fTime;
    m_uiStatus = pkSystem ? PENDING : IDLE;
}

bool NiPSysUpdateTask::Execute()
{
    if (m_spSystem)
    {
        m_uiStatus = RUNNING;
        m_spSystem->DoUpdateSystem(m_fTime);
        m_spSystem = nullptr;
        m_uiStatus = COMPLETED;
    }
    return Release();
}

bool NiPSysUpdateTask::Release()
{
    // Cleared before the task goes back: once returned it may be handed out again, so nothing may
    // touch it after ReturnTask.
    SetTarget(nullptr, 0.0f);
    if (g_pkPSysTaskPool)
        g_pkPSysTaskPool->ReturnTask(this);
    return true;
}

void NiPSysUpdateTask::CreatePool()
{
    if (!g_pkPSysTaskPool)
        g_pkPSysTaskPool = new NiTTaskPool<NiPSysUpdateTask>(PSYS_FIRST_TASK_BLOCK);
}

void NiPSysUpdateTask::DestroyPool()
{
    delete g_pkPSysTaskPool;
    g_pkPSysTaskPool = nullptr;
}

NiPSysUpdateTask* NiPSysUpdateTask::GetTask()
{
    // NiParticleSystem::UpdateSystem takes null as the cue to update on the calling thread.
    return g_pkPSysTaskPool ? g_pkPSysTaskPool->GetTask() : nullptr;
}

unsigned int NiPSysUpdateTask::GetPoolSize()
{
    return g_pkPSysTaskPool ? g_pkPSysTaskPool->GetMadeCount() : 0;
}

unsigned int NiPSysUpdateTask::GetFreeCount()
{
    return g_pkPSysTaskPool ? g_pkPSysTaskPool->GetFreeCount() : 0;
}
