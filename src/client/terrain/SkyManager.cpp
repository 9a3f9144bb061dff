#include "client/terrain/SkyManager.h"

#include <cmath>

void CSkyManager::Update(float, float, CCamera*, const SFogRecord* fog, const SFogRecord*, CBackGroundParam*, int32_t)
{
    if (fog)
        m_fog = *fog;
    ++m_updateCount;
}

void CSkyManager::DrawSkyDome(CRenderer* renderer, CCamera* camera, bool draw)
{
    if (renderer && camera && draw)
        ++m_drawCount;
}

void CSkyManager::SetTimeOfDay(float fraction)
{
    // Whole days are dropped; a value that is no number is noon.
    if (!std::isfinite(fraction))
        fraction = 0.0f;
    fraction -= std::floor(fraction);
    m_timeOfDay = fraction < 1.0f ? fraction : 0.0f;
}

void CSkyManager::ResetSunAndLensFlare(CCamera*)
{}
