#pragma once
// What the game world and the login world see of one loaded map of the seamless world's 3 x 3
// division: its background parameters (sky, fog and global lights by time of day), read on a
// loader thread and used on the main thread once the light part of the load has finished, and
// its global directional light (the sun's orientation). The section-map division is the map.
#include "client/terrain/BackgroundParam.h"
#include "engine/main/NiDirectionalLight.h"

class CMapDivision
{
public:
    // The background parameters; asserts that the light part of the load has finished.
    virtual CBackGroundParam* GetLightRecord() = 0;
    virtual const SFogRecord& GetFogRecord() const = 0;
    // Blends the background's current values for the sky's time of day.
    virtual void UpdateGlobalLight() = 0;
    // The map's global directional light, null when it has none.
    virtual NiDirectionalLight* GetGlobalDirLight() const = 0;

protected:
    CMapDivision() = default;
    ~CMapDivision() = default;
    CMapDivision(const CMapDivision&) = default;
    CMapDivision& operator=(const CMapDivision&) = default;
};
