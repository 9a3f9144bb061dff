#pragma once
// The frames of the world's load hand-over as the scene model tests run them: the hand-over and
// the loaders' queues driven once a frame, as the game frame does, until every request has been
// handed over, read and reported. One hand-over is not enough: a loader busy with its semaphore
// takes the new requests only in a later frame.
#include "client/world/GameWorld.h"

#include <chrono>
#include <thread>

// True once nothing is pending or requested; false after the time given (milliseconds).
inline bool RunSceneLoadFrames(CGameWorld* world, int timeoutMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        world->ProcessLoadQueues();
        if (world->GetPendingThreadLoadCount() == 0 && world->GetRequestedThreadLoadCount() == 0)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
