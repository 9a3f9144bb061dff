// The day cycle on the server's clock, and the blend of two maps' light and background
// parameters while the player stands near the border between them.
#include "client/world/GameWorld.h"

#include "client/game/GameInfo.h"
#include "client/render/LensFlare.h"
#include "client/streaming/MapDivision.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/TimeOfDay.h"
#include "client/world/WorldFrame.h"
#include "platform/os/Time.h"

#include <cmath>

namespace
{
// The sky follows the server's clock in steps of this many milliseconds.
constexpr uint32_t kTimeOfDayStep = 2000;
// Seconds of one game day.
constexpr int32_t kGameDaySeconds = 43200;

float TimeOfDayBlend(float weight, float neighbour, float current)
{
    return neighbour + (current - neighbour) * weight;
}
} // namespace

float CGameWorld::ComputeTimeOfDayFraction(int32_t serverSeconds, uint32_t arrivalTick, uint32_t now)
{
    // The ticks since the arrival as a signed difference (the clock wraps), in whole seconds.
    const int32_t elapsed = static_cast<int32_t>(now - arrivalTick) / 1000;
    const int64_t seconds = static_cast<int64_t>(serverSeconds) + elapsed;
    int64_t ofDay = seconds % kGameDaySeconds;
    if (ofDay < 0)
        ofDay += kGameDaySeconds;
    return static_cast<float>(ofDay + kGameDaySeconds / 2) / static_cast<float>(kGameDaySeconds);
}

void CGameWorld::ProcessTimeOfDay()
{
    const uint32_t now = timeGetTime();
    if (m_bTimeOfDayStarted && now - m_lastTimeOfDayUpdate < kTimeOfDayStep)
        return;
    m_bTimeOfDayStarted = true;
    m_lastTimeOfDayUpdate = now;
    if (!CGameInfo::Exists())
        return;
    const SServerClock* clock = CGameInfo::Get()->GetServerClock();
    SetTimeOfDay(ComputeTimeOfDayFraction(clock->GetSeconds(), clock->GetTick(), now));
}

float CGameWorld::GetTimeOfDay() const
{
    return m_skyManager->GetTimeOfDay();
}

void CGameWorld::SetTimeOfDay(float fraction)
{
    m_skyManager->SetTimeOfDay(fraction);
}

int32_t CGameWorld::GetMapBorderSide(const NiPoint3& p, const NiPoint3& c)
{
    if (p.x <= c.x - MAP_BORDER_BAND)
        return 1;
    if (p.x >= c.x + MAP_BORDER_BAND)
        return 2;
    if (p.y >= c.y + MAP_BORDER_BAND)
        return 3;
    if (p.y <= c.y - MAP_BORDER_BAND)
        return 4;
    return MAP_BORDER_NONE;
}

float CGameWorld::GetBorderBlendFactor(int32_t side, const NiPoint3& p, const NiPoint3& c)
{
    const float outside = MAP_BORDER_DISTANCE + MAP_BORDER_BLEND_WIDTH / 2.0f;
    switch (side)
    {
    case 1: return std::fabs((c.x - outside - p.x) / MAP_BORDER_BLEND_WIDTH);
    case 2: return std::fabs((c.x + outside - p.x) / MAP_BORDER_BLEND_WIDTH);
    case 3: return std::fabs((c.y + outside - p.y) / MAP_BORDER_BLEND_WIDTH);
    case 4: return std::fabs((c.y - outside - p.y) / MAP_BORDER_BLEND_WIDTH);
    default: return 0.0f;
    }
}

int32_t CGameWorld::GetMapBorderSide() const
{
    if (!m_pSeamlessWorld)
        return MAP_BORDER_NONE;
    return GetMapBorderSide(*GetPlayerPosition(), m_pSeamlessWorld->GetCurrentMapCenter());
}

float CGameWorld::GetBorderBlendFactor(int32_t side) const
{
    if (!m_pSeamlessWorld)
        return 0.0f;
    return GetBorderBlendFactor(side, *GetPlayerPosition(), m_pSeamlessWorld->GetCurrentMapCenter());
}

void CGameWorld::BlendBorderParams(CBackGroundParam& out, const CBackGroundParam& current,
                                   const CBackGroundParam& neighbour, int32_t band, float weight)
{
    out = current;
    int32_t from = 0, to = 0;
    CBackGroundParam::GetBandTimes(band, from, to);
    for (int32_t key : {from, to})
    {
        SBackGroundParamRecord& light = out.m_backgroundSteps[key];
        light.Blend(weight, neighbour.m_backgroundSteps[key], current.m_backgroundSteps[key]);
        // The cloud speeds and segments (the sky dome's moving layers) and the music stay the
        // current map's, so that the clouds do not jump.
        const SCloudRecord& own = current.m_backgroundSteps[key].cloud;
        light.cloud.cloud1Speed = own.cloud1Speed;
        light.cloud.cloud2Speed = own.cloud2Speed;
        light.cloud.cloud1Segment = own.cloud1Segment;
        light.cloud.cloud2Segment = own.cloud2Segment;
        light.cloud.starSegment = own.starSegment;
        light.cloud.farCloudSpeedFactor = own.farCloudSpeedFactor;
        light.cloud.farCloudSegment = own.farCloudSegment;
        light.bgm = current.m_backgroundSteps[key].bgm;
        out.m_fogSteps[key].Blend(weight, neighbour.m_fogSteps[key], current.m_fogSteps[key]);
    }
}

void CGameWorld::BlendBorderBackground(CMapDivision* map, int32_t side)
{
    if (!map || !m_pSeamlessWorld)
        return;
    CMapDivision* neighbour = m_pSeamlessWorld->GetNeighbourDivision(side);
    if (!neighbour)
        return;
    const float t = GetBorderBlendFactor(side);
    CBackGroundParam* current = map->GetLightRecord();
    const CBackGroundParam* other = neighbour->GetLightRecord();
    const SStepLightRecord& a = other->m_light0;
    const SStepLightRecord& b = current->m_light0;
    const float dimmer = TimeOfDayBlend(t, a.dimmer, b.dimmer);
    m_borderLightColour = NiColorA(TimeOfDayBlend(t, a.specular.r, b.specular.r) * dimmer,
                                   TimeOfDayBlend(t, a.specular.g, b.specular.g) * dimmer,
                                   TimeOfDayBlend(t, a.specular.b, b.specular.b) * dimmer, 1.0f);
    float* intensity = CSeamlessWorld3X3Division::ms_lightConstants.intensity;
    intensity[0] = m_borderLightColour.r;
    intensity[1] = m_borderLightColour.g;
    intensity[2] = m_borderLightColour.b;
    intensity[3] = m_borderLightColour.a;
    if (!m_pBorderBackground)
        m_pBorderBackground = std::make_unique<CBackGroundParam>();
    BlendBorderParams(*m_pBorderBackground, *current, *other, GetTimeOfDayIndex(), t);
    // The sky was updated just before in this step: the camera and what the flare's rays meet are
    // where they were, so the flare may take the visibility those rays gave.
    if (m_bBorderBlendActive && m_skyManager->GetLensFlare())
        m_skyManager->GetLensFlare()->KeepRaysForNextUpdate();
    m_skyManager->Update(ms_frameDelta, ms_frameTime, m_pCamera, m_pBorderBackground.get(), &m_collisionManager,
                         map->GetGlobalDirLight());
}

void CGameWorld::UpdateSkyAndBorderLight(CMapDivision* map, float time, float delta)
{
    CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - 3");
    CBackGroundParam* light = map->GetLightRecord();
    const int32_t side = GetMapBorderSide();
    m_skyManager->Update(delta, time, m_pCamera, light, &m_collisionManager, map->GetGlobalDirLight());
    m_bBorderBlendActive = side != MAP_BORDER_NONE;
    // Near a border the shaders' light intensity is the blend of the two maps' lights, published
    // again by the seamless world with the last direction; elsewhere it is the current map's own.
    CSeamlessWorld3X3Division::SLightConstants& constants = CSeamlessWorld3X3Division::ms_lightConstants;
    constants.overridden = m_bBorderBlendActive;
    if (m_bBorderBlendActive)
    {
        constants.dirty = true;
        BlendBorderBackground(map, side);
    }
    map->UpdateGlobalLight();
    m_pSeamlessWorld->UpdateDivisionLights();
}
