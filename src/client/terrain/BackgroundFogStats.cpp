// The background's line of the developer light overlay, apart from the loader-thread code so
// that the tools reading backgrounds need no renderer.
#include "client/render/Renderer.h"
#include "client/terrain/BackgroundParam.h"

#include <cstdio>

void CBackGroundParam::DrawFogStats(CRenderer* renderer, int32_t& row) const
{
    if (!renderer)
        return;
    char text[256];
    std::snprintf(text, sizeof(text), "FogColor (%.4f, %.4f, %.4f)", m_fog.fogColor.r, m_fog.fogColor.g,
                  m_fog.fogColor.b);
    renderer->DrawDebugRow(NiColorA(1.0f, 0.0f, 0.0f, 1.0f), row, text);
}
