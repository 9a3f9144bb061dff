#pragma once
// The sky of a scene: the time of day as a fraction of the day, the sky's fog record, and the
// dome pass. Until the sky's domes load from the sky-dome list, the dome pass draws nothing
// and the fog record follows the fog of the division the viewer stands in.
#include "client/terrain/BackgroundRecords.h"

#include <cstdint>

class CBackGroundParam;
class CCamera;
class CRenderer;

class CSkyManager
{
public:
    CSkyManager() = default;
    ~CSkyManager() = default;
    CSkyManager(const CSkyManager&) = delete;
    CSkyManager& operator=(const CSkyManager&) = delete;

    // One frame of the sky: the fog of the division the viewer stands in (null keeps the last)
    // and its light record; the second fog record and the last value serve the blending at map
    // borders.
    void Update(float step, float time, CCamera* camera, const SFogRecord* fog, const SFogRecord* secondFog,
                CBackGroundParam* lightRecord, int32_t blend);
    void DrawSkyDome(CRenderer* renderer, CCamera* camera, bool draw);
    // The time of day, a fraction of the day held in [0, 1).
    void SetTimeOfDay(float fraction);
    float GetTimeOfDay() const { return m_timeOfDay; }
    // The sun and the lens flare start again from the camera (a new map).
    void ResetSunAndLensFlare(CCamera* camera);

    const SFogRecord& GetFogRecord() const { return m_fog; }
    // The fog colour the world found around the viewer this frame.
    void SetFogColor(const SColor3& colour) { m_fog.fogColor = colour; }
    uint32_t GetUpdateCount() const { return m_updateCount; }
    uint32_t GetDrawCount() const { return m_drawCount; }

private:
    float m_timeOfDay = 0.0f;
    SFogRecord m_fog;
    uint32_t m_updateCount = 0;
    uint32_t m_drawCount = 0;
};
