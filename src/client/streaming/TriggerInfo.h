#pragma once
// The trigger records of a section-map division: one per placed light, fog volume, water
// volume, fog box, sound area and area-information zone. Every record starts with its type;
// a trigger holds a value copy and hands out the copy's address when it fires. Positions are
// world positions, rotations an angle in radians then an axis, colours three floats, and
// per-time values are in the order Noon, Dusk, MidNight, Dawn. The terrain and the render
// layer read these records; they are declared here only.
#include "engine/main/NiLight.h"

#include <cstdint>

struct STriggerInfo
{
    enum
    {
        TYPE_LIGHT = 0,
        TYPE_FOG_VOLUME = 1,
        TYPE_WATER = 2,
        TYPE_FOG_BOX = 3,
        TYPE_SOUND = 4,
        TYPE_AREA_INFO = 5,
    };
    // The four times of day of the per-time fields.
    static constexpr int32_t TIME_COUNT = 4;

    int32_t m_type = -1;
};

// A light; copying the record adds a reference to the light.
struct SLightTriggerInfo : STriggerInfo
{
    enum
    {
        LIGHT_AMBIENT = 0,
        LIGHT_DIRECTIONAL = 1,
        LIGHT_POINT = 2,
    };
    SLightTriggerInfo() { m_type = TYPE_LIGHT; }

    NiLightPtr m_spLight;
    int32_t m_lightType = LIGHT_AMBIENT;
    float m_radius = 0.0f;
};

struct SFogVolumeTriggerInfo : STriggerInfo
{
    SFogVolumeTriggerInfo() { m_type = TYPE_FOG_VOLUME; }

    float m_center[3] = {0.0f, 0.0f, 0.0f};
    float m_radius = 0.0f;
    float m_fogColor[3] = {0.0f, 0.0f, 0.0f};
    float m_fogDepth = 0.0f;
    float m_fogNearAdjust = 0.0f;
};

// The fog of a box volume at each time of day.
struct STimedFog
{
    float m_fogColor[STriggerInfo::TIME_COUNT][3] = {};
    float m_fogDepth[STriggerInfo::TIME_COUNT] = {};
    float m_fogNearAdjust[STriggerInfo::TIME_COUNT] = {};
};

struct SWaterVolumeTriggerInfo : STriggerInfo
{
    SWaterVolumeTriggerInfo() { m_type = TYPE_WATER; }

    float m_center[3] = {0.0f, 0.0f, 0.0f};
    // The box's size along its own axes; it spans +/- extent / 2.
    float m_extent[3] = {0.0f, 0.0f, 0.0f};
    float m_rotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    STimedFog m_fog;
    int32_t m_musicId[TIME_COUNT] = {-1, -1, -1, -1};
    int32_t m_reserved = 0;
    // Set by the seamless world's trigger query of this frame on the nearest water volume that
    // holds the viewer; the world clears it once it has used it.
    uint8_t m_bCurrentVolume = 0;
};

struct SFogBoxTriggerInfo : STriggerInfo
{
    SFogBoxTriggerInfo() { m_type = TYPE_FOG_BOX; }

    float m_center[3] = {0.0f, 0.0f, 0.0f};
    float m_extent[3] = {0.0f, 0.0f, 0.0f};
    float m_interpolationDistance = 0.0f;
    float m_rotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    STimedFog m_fog;
};

struct SSoundTriggerInfo : STriggerInfo
{
    SSoundTriggerInfo() { m_type = TYPE_SOUND; }

    float m_center[3] = {0.0f, 0.0f, 0.0f};
    float m_extent[3] = {0.0f, 0.0f, 0.0f};
    float m_rotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_minDistance = 0.0f;
    float m_radius = 0.0f;
    float m_delay = 0.0f;
    float m_fade = 0.0f;
    float m_volume = 0.0f;
    uint8_t m_loop = 0;
    uint8_t m_third = 0;
    uint8_t m_reserved[2] = {0, 0};
    // 1: a background-music area.
    uint8_t m_bgm = 0;
    int32_t m_soundId = -1;
};

struct SAreaInfoTriggerInfo : STriggerInfo
{
    SAreaInfoTriggerInfo() { m_type = TYPE_AREA_INFO; }

    float m_center[3] = {0.0f, 0.0f, 0.0f};
    float m_extent[3] = {0.0f, 0.0f, 0.0f};
    float m_rotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_minDistance = 0.0f;
    float m_radius = 0.0f;
    int32_t m_nameId = -1;
};
