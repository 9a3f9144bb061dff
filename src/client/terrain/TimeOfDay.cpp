#include "client/terrain/TimeOfDay.h"

namespace
{
int32_t g_timeOfDayBand = 0;
TimeOfDayCallback g_timeOfDayCallback = nullptr;
} // namespace

int32_t GetTimeOfDayIndex()
{
    return g_timeOfDayBand;
}

void SetTimeOfDayCallback(TimeOfDayCallback callback)
{
    g_timeOfDayCallback = callback;
}

TimeOfDayCallback GetTimeOfDayCallback()
{
    return g_timeOfDayCallback;
}

void SetTimeOfDayIndex(int32_t band)
{
    if (band < 0 || band > 4 || band == g_timeOfDayBand)
        return;
    g_timeOfDayBand = band;
    if (g_timeOfDayCallback)
        g_timeOfDayCallback();
}
