#pragma once
// Runs the game world's unload steps (the hand-over every second frame and the unload thread's
// frame step) until nothing waits any more, or five seconds pass; whether everything went.
#include "client/world/GameWorld.h"

#include <chrono>
#include <thread>

inline bool FinishWorldUnloads(CGameWorld* world)
{
    for (int i = 0; i < 2500; ++i)
    {
        world->UpdateDynamicObjectAndTryDelete(0.0f, 0.0f);
        world->ProcessDeleteRes();
        world->ProcessLoadQueues();
        CUnloadThread& unload = world->GetUnloadThread();
        if (world->GetRetiringObjectCount() == 0 && unload.GetRequestCount() == 0 && unload.GetThreadWorkCount() == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
