#pragma once
// The engine's parallel update: an application may install a task manager that runs tasks on
// threads of its own. Without one (the client installs none) the instance stays null and the
// work is done on the calling thread at its usual place.
class NiTask;

class NiParallelUpdateTaskManager
{
public:
    NiParallelUpdateTaskManager() = default;
    virtual ~NiParallelUpdateTaskManager() = default;

    static NiParallelUpdateTaskManager* Get() { return ms_pkInstance; }
    // Installs an instance (or none with null); the caller keeps ownership.
    static void Install(NiParallelUpdateTaskManager* pkManager) { ms_pkInstance = pkManager; }

    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool bRunning) { m_bRunning = bRunning; }
    // Hands a task over; false when the manager refuses it (the caller keeps the task).
    virtual bool AddTask(NiTask* pkTask, unsigned int uiValue) = 0;

private:
    static NiParallelUpdateTaskManager* ms_pkInstance;
    bool m_bRunning = false;
};
