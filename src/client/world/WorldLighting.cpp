#include "client/world/WorldLighting.h"

#include "client/scene/SceneObject.h"

namespace
{
float WorldLightingClamp(float value)
{
    return value > 1.0f ? 1.0f : (value < 0.0f ? 0.0f : value);
}
} // namespace

void UpdateSceneObjectLighting(CSceneObject* sceneObject, bool highlight, bool, int32_t, int32_t, int32_t* lightCode,
                               bool tint, const NiColor* tintColor, bool* lightingFlag)
{
    NiDirectionalLight* light = sceneObject ? sceneObject->GetLight() : nullptr;
    if (light)
    {
        NiColor diffuse(1.0f, 1.0f, 1.0f);
        NiColor ambient(0.5f, 0.5f, 0.5f);
        if (tint && tintColor)
        {
            ambient.r = WorldLightingClamp(ambient.r + tintColor->r);
            ambient.g = WorldLightingClamp(ambient.g + tintColor->g);
            ambient.b = WorldLightingClamp(ambient.b + tintColor->b);
        }
        if (highlight)
        {
            ambient.r = WorldLightingClamp(ambient.r + WORLD_HIGHLIGHT_LEVEL);
            ambient.g = WorldLightingClamp(ambient.g + WORLD_HIGHLIGHT_LEVEL);
            ambient.b = WorldLightingClamp(ambient.b + WORLD_HIGHLIGHT_LEVEL);
        }
        light->SetDiffuseColor(diffuse);
        light->SetAmbientColor(ambient);
    }
    if (lightCode)
        *lightCode = 0;
    if (lightingFlag)
        *lightingFlag = false;
}
