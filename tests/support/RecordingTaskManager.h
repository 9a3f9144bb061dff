#pragma once
// A parallel task manager for tests: it keeps the tasks it is given (to be run by the test) and
// the queue arguments they came with, or refuses them. Install it for a test and take it out
// again in the test's tear-down.
#include "engine/main/NiParallelUpdateTaskManager.h"

#include <vector>

class RecordingTaskManager : public NiParallelUpdateTaskManager
{
public:
    bool AddTask(NiTask* pkTask, unsigned int uiValue) override
    {
        m_kValues.push_back(uiValue);
        if (m_bRefuse)
            return false;
        m_kTasks.push_back(pkTask);
        return true;
    }
    bool m_bRefuse = false;
    std::vector<NiTask*> m_kTasks;
    std::vector<unsigned int> m_kValues;
};
