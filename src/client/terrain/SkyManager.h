#pragma once
// The sky of a world: the sky dome, the sun and the lens flare. A world initialises it after
// each map load, updates it once a frame with its time of day and the current map's background
// parameters, and draws the dome behind its scene.
#include "client/terrain/BackgroundRecords.h"

#include <cstdint>
#include <memory>

class CBackGroundParam;
class CCamera;
class CCollisionRayTester;
class CLensFlare;
class CRenderer;
class CSkyDome;
class CSunManager;
class NiColor;
class NiDirectionalLight;
class NiPoint3;

class CSkyManager
{
public:
    CSkyManager();
    ~CSkyManager();
    CSkyManager(const CSkyManager&) = delete;
    CSkyManager& operator=(const CSkyManager&) = delete;

    // The game world after a map load: the flare for the camera, the sun from the map's global
    // directional light and background parameters, the dome with the current fog colour.
    void Init(CRenderer* renderer, CCamera* camera, CBackGroundParam* param, NiDirectionalLight* globalDirLight);
    // The login world after its map load: the flare and a dome on a grey clear colour; the sun
    // keeps its defaults.
    void InitForLogin(CCamera* camera);
    // Once a frame: sun, then dome (which blends the parameters to the band), then the flare. The
    // tester and the light may be null (the login world has no collision).
    void Update(float step, float time, CCamera* camera, CBackGroundParam* param, CCollisionRayTester* tester,
                NiDirectionalLight* globalDirLight);
    void DrawSkyDome(CRenderer* renderer, CCamera* camera, bool draw);
    // The flare over the finished scene (screen space: the caller's camera is replaced, so it
    // comes after the scene's passes and before the interface).
    void DrawLensFlare(CRenderer* renderer);
    // Ten lines of sun and time statistics from the row after row; row ends on the last line.
    void DrawScatteringStats(CRenderer* renderer, int32_t& row);

    float GetTimeOfDay() const;
    void SetTimeOfDay(float fraction);
    NiColor& GetVolumeFogColor();
    float& GetVolumeFogAmount();
    bool& GetTouchFogVolume();
    const NiPoint3& GetSunDirection() const;

    // The fog of the parameters of the last update (the map's current values).
    const SFogRecord& GetFogRecord() const { return m_fog; }

    CSkyDome* GetSkyDome() const { return m_pSkyDome.get(); }
    CSunManager* GetSunManager() const { return m_pSunManager.get(); }
    CLensFlare* GetLensFlare() const { return m_pLensFlare.get(); }

private:
    std::unique_ptr<CSkyDome> m_pSkyDome;
    std::unique_ptr<CSunManager> m_pSunManager;
    std::unique_ptr<CLensFlare> m_pLensFlare;
    SFogRecord m_fog;
};
