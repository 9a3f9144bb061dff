#pragma once
// The sky's time of day as the rest of the client sees it: the five bands of the day, the
// current band 0 to 4 with one callback run whenever it changes, and the blend weight of the
// current band.
#include <cstdint>

typedef void (*TimeOfDayCallback)();

// Band starts and fade lengths as fractions of the day (0 noon, 0.5 midnight).
struct STimeOfDayBand
{
    float start;
    float fade;
};
constexpr int32_t TIME_OF_DAY_BAND_COUNT = 5;
// The start of band 0 to 4; 0 for any other index.
float GetTimeOfDayBandStart(int32_t band);
// The band whose span holds t (band 0 from 0 to 0.21); from 0.83 on, below 0 and NaN band 4.
int32_t GetTimeOfDayBand(float t);
// 0 before the band's start (and for NaN), 1 from start + fade, linear between (band 0 is
// always 1 for its own times).
float GetTimeOfDayBandBlend(int32_t band, float t);

int32_t GetTimeOfDayIndex();
// Installs the function called on every band change; null removes it.
void SetTimeOfDayCallback(TimeOfDayCallback callback);
TimeOfDayCallback GetTimeOfDayCallback();
// Moves the sky to a band (values outside 0 to 4 are ignored); the callback runs when the band
// changed. The band is 1 until the sky first moves it.
void SetTimeOfDayIndex(int32_t band);
void SetTimeOfDayBlend(float weight);
float GetTimeOfDayBlend();
