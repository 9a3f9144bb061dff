#pragma once
// The sky's time of day as the rest of the client sees it: the current band 0 to 4 and one
// callback run whenever the band changes.
#include <cstdint>

typedef void (*TimeOfDayCallback)();

int32_t GetTimeOfDayIndex();
// Installs the function called on every band change; null removes it.
void SetTimeOfDayCallback(TimeOfDayCallback callback);
TimeOfDayCallback GetTimeOfDayCallback();
// Moves the sky to a band (values outside 0 to 4 are ignored); the callback runs when the band
// changed.
void SetTimeOfDayIndex(int32_t band);
