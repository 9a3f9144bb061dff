#include "client/terrain/TimeOfDay.h"

namespace
{
int32_t g_timeOfDayBand = 1;
float g_timeOfDayBlend = 1.0f;
TimeOfDayCallback g_timeOfDayCallback = nullptr;
constexpr STimeOfDayBand kTimeOfDayBands[TIME_OF_DAY_BAND_COUNT] = {
    {0.0f, 0.0f}, {0.21f, 0.03f}, {0.37f, 0.04f}, {0.64f, 0.05f}, {0.83f, 0.03f}};
} // namespace

float GetTimeOfDayBandStart(int32_t band)
{
    return band >= 0 && band < TIME_OF_DAY_BAND_COUNT ? kTimeOfDayBands[band].start : 0.0f;
}

int32_t GetTimeOfDayBand(float t)
{
    // The first band whose span holds t; the rest of the number line, NaN too, is band 4.
    for (int32_t b = 0; b + 1 < TIME_OF_DAY_BAND_COUNT; ++b)
        if (kTimeOfDayBands[b].start <= t && t < kTimeOfDayBands[b + 1].start)
            return b;
    return TIME_OF_DAY_BAND_COUNT - 1;
}

float GetTimeOfDayBandBlend(int32_t band, float t)
{
    if (band < 0 || band >= TIME_OF_DAY_BAND_COUNT)
        return 1.0f;
    const STimeOfDayBand& b = kTimeOfDayBands[band];
    // Before the band's start (a negative time in band 4), or no number at all: not begun.
    if (!(t >= b.start))
        return 0.0f;
    if (t >= b.start + b.fade)
        return 1.0f;
    return (t - b.start) / b.fade;
}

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

void SetTimeOfDayBlend(float weight)
{
    g_timeOfDayBlend = weight;
}

float GetTimeOfDayBlend()
{
    return g_timeOfDayBlend;
}
