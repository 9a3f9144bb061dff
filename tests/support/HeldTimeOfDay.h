#pragma once
// A time of day a test holds while the game world runs its frames. The world follows the
// server's clock on its own, every few seconds of the real clock (CGameWorld::ProcessTimeOfDay),
// so setting the sky's time alone lasts only until the next of those steps: a frame drawn right
// after one shows the server's time (its fog and background colours) instead of the test's.
// The server's clock is set to the held time as well, counted from now.
#include "client/game/GameInfo.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <cmath>
#include <cstdint>

inline void HoldTimeOfDay(CGameWorld& world, float fraction)
{
    if (CGameInfo::Exists())
    {
        // The world reads the clock's seconds of the day from half a day on: fraction 0 is
        // half a day of seconds.
        constexpr int32_t kDaySeconds = 43200;
        int32_t seconds = (static_cast<int32_t>(std::lround(fraction * kDaySeconds)) - kDaySeconds / 2) % kDaySeconds;
        if (seconds < 0)
            seconds += kDaySeconds;
        SServerClock* clock = CGameInfo::Get()->GetServerClock();
        clock->seconds = seconds;
        clock->tick = timeGetTime();
    }
    world.SetTimeOfDay(fraction);
}
