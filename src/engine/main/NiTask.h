#pragma once
// A unit of deferred work for the engine's parallel update: the task manager calls DoTask on
// a thread of its own, and Finish when the task is done or dropped.
#include "engine/main/NiObject.h"

#include <cstdint>

class NiTask : public NiObject
{
    NiDeclareRTTI;

public:
    enum Status : uint32_t
    {
        IDLE = 0,
        PENDING = 1,
        RUNNING = 2,
        COMPLETED = 3,
        ABORTED = 4
    };

    NiTask() : m_uiStatus(IDLE) {}
    ~NiTask() override;

    virtual bool DoTask() = 0;
    virtual bool IsReady() { return true; }
    // True once the task has completed or was aborted.
    virtual bool Finish() { return m_uiStatus == COMPLETED || m_uiStatus == ABORTED; }

    uint32_t GetStatus() const { return m_uiStatus; }
    void SetStatus(uint32_t uiStatus) { m_uiStatus = uiStatus; }

protected:
    uint32_t m_uiStatus;
};
