/*
 * Keeps the world fog switch and one shared set of fog values, which callers edit in place and
 * then push to the shaders with UpdateFogShaderConstants.
 */
#include "client/terrain/FogShaderConstants.h"

#include "engine/main/NiShaderFactory.h"

uint8_t g_worldFogEnabled = 1;

SWorldFogValues& GetWorldFogValues()
{
    static SWorldFogValues values;
    return values;
}

void UpdateFogShaderConstants()
{
    // "bFog" is a one-byte bool, as the effects declare it and the terrain writes it.
    const bool off = false;
    const bool on = true;
    if (!g_worldFogEnabled)
    {
        // With fog off only the switch is sent; the other constants are left alone, and the next
        // call with fog on sends them all.
        NiShaderFactory::UpdateGlobalShaderConstant("bFog", sizeof off, &off);
        return;
    }
    const SWorldFogValues& fog = GetWorldFogValues();
    NiShaderFactory::UpdateGlobalShaderConstant("bFog", sizeof on, &on);
    NiShaderFactory::UpdateGlobalShaderConstant("fogColor", sizeof fog.color, fog.color);
    NiShaderFactory::UpdateGlobalShaderConstant("fogStart", sizeof fog.start, &fog.start);
    NiShaderFactory::UpdateGlobalShaderConstant("fogEnd", sizeof fog.end, &fog.end);
    NiShaderFactory::UpdateGlobalShaderConstant("fogDensity", sizeof fog.density, &fog.density);
}
