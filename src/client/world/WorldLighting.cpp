/*
 * Sets up the light of a scene object and tags model geometry with the light set its shaders read.
 * UpdateSceneObjectLight starts from fixed colours, lets the character light or the game world
 * work on them, and then adds the offsets to the ambient colour. SetLightSetExtraData walks the
 * tree below a root, and its overload with a mark skips that walk while nothing has changed.
 */
#include "client/world/WorldLighting.h"

#include "client/render/LightUtil.h"
#include "client/render/SceneUtil.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/scene/SceneObject.h"
#include "client/tables/DecalInfo.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiGeometry.h"

#include <cstring>
#include <vector>

namespace
{
float WorldLightingClamp(float value)
{
    return value > 1.0f ? 1.0f : (value < 0.0f ? 0.0f : value);
}

void AddToAmbient(NiDirectionalLight* light, float r, float g, float b)
{
    const NiColor& a = light->GetAmbientColor();
    // Each addition is clamped by itself, so the order of offsets can matter: 0.5 + 0.7 gives 1.0,
    // and a following -0.3 gives 0.7, not 0.9.
    light->SetAmbientColor(
        NiColor(WorldLightingClamp(a.r + r), WorldLightingClamp(a.g + g), WorldLightingClamp(a.b + b)));
}
} // namespace

const float* GetGlobalLightOffset()
{
    return CDecalInfo::ms_selectionHighlight;
}

void UpdateSceneObjectLight(CSceneObject* sceneObject, bool addGlobalOffset, bool useCharacterLight, int32_t kind,
                            int32_t lightIndex, int32_t* tile, bool moveLight, const NiPoint3& lightOffset,
                            uint8_t* indoor)
{
    NiDirectionalLight* light = sceneObject ? sceneObject->GetLight() : nullptr;
    if (!light)
        return;
    light->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    light->SetAmbientColor(NiColor(0.5f, 0.5f, 0.5f));
    // Only the game world is given tile and indoor; on the character path, or without a world,
    // they keep the caller's values.
    if (useCharacterLight)
        SetCharacterLight(sceneObject->GetDynamicModelRootNode(), light);
    else if (CGameWorld::Exists())
        CGameWorld::Get()->UpdateModelLighting(sceneObject, kind, lightIndex, tile, indoor);
    // The offsets come after the light is chosen, so they add to its ambient colour instead of
    // being overwritten by it.
    if (moveLight)
        AddToAmbient(light, lightOffset.x, lightOffset.y, lightOffset.z);
    if (addGlobalOffset)
    {
        const float* offset = GetGlobalLightOffset();
        AddToAmbient(light, offset[0], offset[1], offset[2]);
    }
}

void SetLightSetExtraData(NiNode* root, int32_t setIndex, uint16_t setValue)
{
    if (!root)
        return;
    // The zero fill also covers the last two bytes, which no value uses; the memcmp below needs
    // them equal from call to call.
    char bytes[8] = {};
    std::memcpy(bytes, &setIndex, sizeof(setIndex));
    std::memcpy(bytes + 4, &setValue, sizeof(setValue));
    // Every character's lighting runs this each frame: the list keeps its room between calls.
    thread_local std::vector<NiGeometry*> geometries;
    geometries.clear();
    CollectChildGeometries(root, geometries);
    const NiFixedString key("ls");
    for (NiGeometry* geometry : geometries)
    {
        if (auto* data = NiDynamicCast(NiBinaryExtraData, geometry->GetExtraData(key)))
        {
            if (data->GetSize() != sizeof(bytes) || std::memcmp(data->GetValue(), bytes, sizeof(bytes)) != 0)
                data->SetValue(sizeof(bytes), bytes);
        }
        else
            geometry->AddExtraData(key, new NiBinaryExtraData(sizeof(bytes), bytes));
    }
}

void SetLightSetExtraData(NiNode* root, int32_t setIndex, uint16_t setValue, SLightSetMark& mark)
{
    if (!root)
        return;
    // The mark does not record which root it describes, so each root needs a mark of its own.
    if (mark.made && mark.treeRevision == root->GetTreeRevision() && mark.setIndex == setIndex &&
        mark.setValue == setValue)
        return;
    SetLightSetExtraData(root, setIndex, setValue);
    mark.made = true;
    mark.treeRevision = root->GetTreeRevision();
    mark.setIndex = setIndex;
    mark.setValue = setValue;
}
