#pragma once
// The world fog switch and the global shader constants that follow it.
#include <cstdint>

// The current fog values the constants carry while the switch is on.
struct SWorldFogValues
{
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float start = 0.0f;
    float end = 1.0f;
    float density = 0.0f;
};

// Process-wide: fog of the world on (non-zero) or off.
extern uint8_t g_worldFogEnabled;
SWorldFogValues& GetWorldFogValues();

// Off: "bFog" (a one-byte bool) false. On: "bFog" true and "fogColor", "fogStart", "fogEnd", "fogDensity".
void UpdateFogShaderConstants();
