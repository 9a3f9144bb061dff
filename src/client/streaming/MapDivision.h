#pragma once
// One loaded map of the seamless world's 3 x 3 division: its background parameters (sky, fog and
// global lights by time of day), read on a loader thread and used on the main thread once the
// light part of the load has finished.
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SunManager.h"
#include "client/util/Assert.h"
#include "engine/main/NiDirectionalLight.h"

class CMapDivision
{
public:
    // The background parameters; asserts that their load finished.
    CBackGroundParam* GetLightRecord()
    {
        KASSERT(m_bLigntLoadFinished);
        return &m_background;
    }
    const SFogRecord& GetFogRecord() const { return m_background.m_fog; }
    // Blends the background's current values for the sky's time of day.
    void UpdateGlobalLight() { BlendBackgroundParams(m_background); }
    void SetLightLoadFinished(bool finished) { m_bLigntLoadFinished = finished; }
    // The map's global directional light (the sun's orientation), null when it has none.
    NiDirectionalLight* GetGlobalDirLight() const { return m_spGlobalDirLight; }
    void SetGlobalDirLight(NiDirectionalLight* light) { m_spGlobalDirLight = light; }

private:
    CBackGroundParam m_background;
    bool m_bLigntLoadFinished = false;
    NiDirectionalLightPtr m_spGlobalDirLight;
};
