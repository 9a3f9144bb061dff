/*
 * Supplies NiTask's RTTI and destructor, and the task manager's instance pointer, which starts
 * null.
 */
#include "engine/main/NiTask.h"

#include "engine/main/NiParallelUpdateTaskManager.h"

NiImplementRTTI(NiTask, NiObject);

NiTask::~NiTask()
{}

NiParallelUpdateTaskManager* NiParallelUpdateTaskManager::ms_pkInstance = nullptr;
