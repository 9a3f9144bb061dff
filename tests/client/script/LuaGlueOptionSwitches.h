/*
 * Copies global option switches into a struct and writes them back, so that a test can change them
 * without affecting the next one. Take has to run before the change and Restore after it; a
 * Restore without a Take would write zeros into all the switches.
 */
#pragma once
// The process-wide graphic, sound and mouse-move switches that the option functions apply, taken
// before a test and put back after it.
#include "client/render/RenderOptions.h"
#include "client/sound/BgmPlayer.h"
#include "client/world/GameWorld.h"

#include <cstdint>

// Nothing here runs on its own: the user calls both methods.
struct SLuaGlueOptionSwitches
{
    uint8_t flags[10] = {};
    int32_t values[6] = {};
    uint8_t sound[2] = {};
    float volumes[2] = {};

    void Take()
    {
        // The position in this list is the only link between a switch and its saved value, so
        // Restore must list the same switches in the same order.
        uint8_t* const f[10] = {
            &g_bShadow,     &g_bGrass,        &g_bGrassLoad,    &g_bPostEffect,       &g_bSilShader,
            &g_bFullScreen, &g_bAntialiasing, &g_bSectionGrass, &g_bSectionGrassLoad, &CGameWorld::ms_bMouseMove};
        for (int i = 0; i < 10; ++i)
            flags[i] = *f[i];
        const int32_t v[6] = {g_screenWidth,         g_screenHeight,       g_splittingReduceCount,
                              g_lightmapReduceCount, g_textureReduceCount, g_multiSampleType};
        for (int i = 0; i < 6; ++i)
            values[i] = v[i];
        sound[0] = g_bgSound, sound[1] = g_effectSound;
        volumes[0] = g_bgSoundVolume, volumes[1] = g_effectSoundVolume;
    }
    void Restore() const
    {
        uint8_t* const f[10] = {
            &g_bShadow,     &g_bGrass,        &g_bGrassLoad,    &g_bPostEffect,       &g_bSilShader,
            &g_bFullScreen, &g_bAntialiasing, &g_bSectionGrass, &g_bSectionGrassLoad, &CGameWorld::ms_bMouseMove};
        for (int i = 0; i < 10; ++i)
            *f[i] = flags[i];
        // Pointers here, where Take needs just the values, because the globals are written.
        int32_t* const v[6] = {&g_screenWidth,         &g_screenHeight,       &g_splittingReduceCount,
                               &g_lightmapReduceCount, &g_textureReduceCount, &g_multiSampleType};
        for (int i = 0; i < 6; ++i)
            *v[i] = values[i];
        g_bgSound = sound[0], g_effectSound = sound[1];
        g_bgSoundVolume = volumes[0], g_effectSoundVolume = volumes[1];
    }
};
