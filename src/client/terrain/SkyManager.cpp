/*
 * Joins the sky dome, the sun and the lens flare of a world and passes the per-frame data between
 * them. The time of day lives in the sun manager: a caller sets it, and the next Update turns it
 * into a sun direction and a band before the dome and the flare are handed that same sun manager.
 * The fog record kept here is only a copy of the caller's parameters and never flows back into
 * them.
 */
#include "client/terrain/SkyManager.h"

#include "client/render/Camera.h"
#include "client/render/LensFlare.h"
#include "client/render/Renderer.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyDome.h"
#include "client/terrain/SunManager.h"
#include "client/util/Assert.h"
#include "engine/main/NiDirectionalLight.h"

#include <cstdio>

CSkyManager::CSkyManager()
    : m_pSkyDome(std::make_unique<CSkyDome>(NiColor(0.0f, 0.0f, 0.0f), false, 1.0f)),
      m_pSunManager(std::make_unique<CSunManager>()),
      m_pLensFlare(std::make_unique<CLensFlare>())
{}

// Defined here, where the three part types are complete: the header only forward-declares them,
// and unique_ptr cannot delete an incomplete type. The flare goes first and the dome last, the
// reverse of construction.
CSkyManager::~CSkyManager()
{
    m_pLensFlare.reset();
    m_pSunManager.reset();
    m_pSkyDome.reset();
}

void CSkyManager::Init(CRenderer* renderer, CCamera* camera, CBackGroundParam* param,
                       NiDirectionalLight* pGlobalDirLight)
{
    KASSERT(pGlobalDirLight);
    // Without the light nothing is initialised, neither flare nor dome, and the fog record keeps
    // its old value.
    if (!pGlobalDirLight)
        return;
    if (camera && camera->GetNiCamera())
        m_pLensFlare->Create(camera->GetNiCamera());
    float angle = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
    // The product angle * y below takes the rotation's share about the y axis: 0.5 rad about (0,
    // 1, 0) gives a tilt of 0.5, about (0, 0, 1) a tilt of 0.
    pGlobalDirLight->GetRotate().ExtractAngleAndAxis(angle, x, y, z);
    // Declared at function scope because set may refer to it down to the last line.
    CBackGroundParam defaults;
    CBackGroundParam& set = param ? *param : defaults;
    // This also puts the time of day back to 0, so a time set before Init is lost.
    m_pSunManager->SetBackground(angle * y, set);
    m_fog = set.m_fog;
    const SColor3& fog = set.m_fog.fogColor;
    m_pSkyDome->Init(renderer, NiColor(fog.r, fog.g, fog.b));
}

void CSkyManager::InitForLogin(CCamera* camera)
{
    if (camera && camera->GetNiCamera())
        m_pLensFlare->Create(camera->GetNiCamera());
    m_pSkyDome->Init(nullptr, NiColor(0.5f, 0.5f, 0.5f));
}

void CSkyManager::Update(float step, float time, CCamera* camera, CBackGroundParam* param, CCollisionRayTester* tester,
                         NiDirectionalLight* globalDirLight)
{
    m_pSunManager->Update(step, time);
    const NiPoint3 position = camera ? camera->GetPosition() : NiPoint3(0.0f, 0.0f, 0.0f);
    m_pSkyDome->Update(step, time, position, param, m_pSunManager.get());
    // Copied after the dome's update so that the record holds this frame's blended fog; without
    // parameters the last fog stays.
    if (param)
        m_fog = param->m_fog;
    if (camera && camera->GetNiCamera())
        m_pLensFlare->Update(camera->GetNiCamera(), globalDirLight, tester, m_pSunManager.get());
}

void CSkyManager::DrawSkyDome(CRenderer* renderer, CCamera* camera, bool draw)
{
    m_pSkyDome->Draw(renderer, camera, draw);
}

void CSkyManager::DrawLensFlare(CRenderer* renderer)
{
    // A hidden flare leaves the frame's camera as it is.
    if (renderer && m_pLensFlare->GetVisibility() > 0.0f)
        m_pLensFlare->Draw(renderer);
}

void CSkyManager::DrawScatteringStats(CRenderer* renderer, int32_t& row)
{
    if (!renderer)
        return;
    const NiColorA red(1.0f, 0.0f, 0.0f, 1.0f);
    const NiColorA green(0.0f, 1.0f, 0.0f, 1.0f);
    const CSunManager& sun = *m_pSunManager;
    const NiPoint3& dir = sun.GetSunDirection();
    char text[256];
    // Both lambdas share text by reference: it must be formatted before line draws it, and
    // colourLine overwrites it.
    auto line = [&](const NiColorA& colour) { renderer->DrawDebugRow(colour, row, text); };
    auto colourLine = [&](const char* label, int32_t time) {
        // These are the record's raw colours, not the attenuated ones the sun colour is blended
        // from.
        const float* w = sun.GetWavelengths(time);
        std::snprintf(text, sizeof(text), "%s (%.4f, %.4f, %.4f)", label, w[0], w[1], w[2]);
        line(red);
    };
    std::snprintf(text, sizeof(text), "--SunScatteringData Stats--");
    line(red);
    std::snprintf(text, sizeof(text), "sunScatterHgRmMm (%.4f, %.4f, %.4f)", sun.GetHg(), sun.GetRs(), sun.GetMs());
    line(green);
    std::snprintf(text, sizeof(text), "sunScatterImEmRp (%.4f, %.4f, %.4f)", sun.GetIs(), sun.GetEs(), sun.GetRp());
    line(green);
    colourLine("noonSunColor", CBackGroundParam::TIME_NOON);
    colourLine("dawnSunColor", CBackGroundParam::TIME_DAWN);
    colourLine("midnSunColor", CBackGroundParam::TIME_MIDNIGHT);
    colourLine("duskSunColor", CBackGroundParam::TIME_DUSK);
    std::snprintf(text, sizeof(text), "GetTimeOfDay = %.4f", sun.GetTime());
    line(green);
    std::snprintf(text, sizeof(text), "m_fTime = %.4f", m_pSkyDome->GetTime());
    line(green);
    std::snprintf(text, sizeof(text), "sun = %.3f %.3f %.3f", dir.x, dir.y, dir.z);
    line(red);
}

float CSkyManager::GetTimeOfDay() const
{
    return m_pSunManager->GetTime();
}

// A finite fraction wraps into the day: 1.25 becomes 0.25 and -0.25 becomes 0.75. The sun's
// direction and colour follow only at the next Update.
void CSkyManager::SetTimeOfDay(float fraction)
{
    m_pSunManager->SetTime(fraction);
}

NiColor& CSkyManager::GetVolumeFogColor()
{
    return m_pSkyDome->GetVolumeFogColor();
}

float& CSkyManager::GetVolumeFogAmount()
{
    return m_pSkyDome->GetVolumeFogAmount();
}

bool& CSkyManager::GetTouchFogVolume()
{
    return m_pSkyDome->GetTouchFogVolume();
}

const NiPoint3& CSkyManager::GetSunDirection() const
{
    return m_pSunManager->GetSunDirection();
}
