// The seamless world's model lighting: the point lights of the light triggers that reach a
// model, and the global lights of the division the model stands in (or one of the world's two
// default lights), copied into the model's own directional light.
#include "client/streaming/SeamlessWorld.h"
#include "client/render/LightUtil.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/terrain/Terrain.h"
#include "client/util/Assert.h"
#include "engine/main/NiPointLight.h"

#include <cmath>

namespace
{
// Only a node can be listed as affected by a light, so a model that is no NiNode is passed over
// without a message and callers need not test for it.
void AffectModel(NiDynamicEffect* light, NiAVObject* model)
{
    if (NiNode* node = NiDynamicCast(NiNode, model))
        light->AttachAffectedNode(node);
}
} // namespace

CSeamlessWorld3X3Division::SLightConstants CSeamlessWorld3X3Division::ms_lightConstants;

// Sends the direction and intensity of the current division's directional light to the terrain
// shader. The dirty flag stays raised until that division exists and has finished loading, so a
// change announced during a load is carried out by a later call.
void CSeamlessWorld3X3Division::UpdateLightConstants(bool changed)
{
    SLightConstants& c = ms_lightConstants;
    if (changed)
        c.dirty = true;
    CSectionMapDivision* map = m_pMaps[static_cast<size_t>(m_curMapArrayIndex)];
    if (!c.dirty || !map || !map->IsLoadFinished())
        return;
    c.dirty = false;
    // Overridden constants keep the values already held in c, and the two calls at the end still
    // send them.
    if (!c.overridden)
    {
        if (NiLight* light = map->GetGlobalLights()[CSectionMapDivision::GL_DIRECTIONAL].m_spLight)
        {
            // A directional light shines along its local x axis, which is the first column of its
            // world rotation.
            const NiPoint3 direction = light->GetWorldRotate().GetCol(0);
            c.direction[0] = direction.x;
            c.direction[1] = direction.y;
            c.direction[2] = direction.z;
            // A light of another class still gives the direction but leaves the intensity as it
            // was.
            if (NiIsKindOf(NiDirectionalLight, light))
            {
                const NiColor& specular = light->GetSpecularColor();
                // The dimmer is folded into the colour here: a specular red of 0.5 with a dimmer
                // of 0.8 is sent as 0.4.
                const float dimmer = light->GetDimmer();
                c.intensity[0] = specular.r * dimmer;
                c.intensity[1] = specular.g * dimmer;
                c.intensity[2] = specular.b * dimmer;
                c.intensity[3] = 1.0f;
            }
        }
    }
    CTerrain::SetGlobalShaderConstant("lightDir", sizeof(c.direction), c.direction);
    CTerrain::SetGlobalShaderConstant("I_s", sizeof(c.intensity), c.intensity);
}

// Turns a world position into the index of the loaded slot that covers it. The current slot is the
// answer for a position outside the area, for one that is not finite and for one no slot covers.
int32_t CSeamlessWorld3X3Division::GetSlotOfPosition(const NiPoint3& position) const
{
    const float fx = std::floor((position.x - m_originX) / seamlessWorldSmall::fMapLen);
    const float fy = std::floor((position.y - m_originY) / seamlessWorldSmall::fMapLen);
    // Tested while still floating point, because converting a NaN or an out-of-range float to an
    // integer is undefined.
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx < 0.0f || fy < 0.0f ||
        fx >= static_cast<float>(m_areaInfo.GetWidth()) || fy >= static_cast<float>(m_areaInfo.GetHeight()))
        return m_curMapArrayIndex;
    // The offsets count from the middle of the block, one past its first column and row: with
    // m_blockColumn 4, column 5 gives 0 and column 4 gives -1.
    const int32_t dc = static_cast<int32_t>(fx) - m_blockColumn - 1;
    const int32_t dr = static_cast<int32_t>(fy) - m_blockRow - 1;
    for (int32_t k = 0; k < SLOTS; ++k)
        if (seamlessWorld::g_sideColumnOffsets[k] == dc && seamlessWorld::g_sideRowOffsets[k] == dr)
            return k;
    return m_curMapArrayIndex;
}

// outDivision answers 0 for no model or no loaded division, -1 when defaultLight is anything but
// -1, and otherwise the division's id. lightCode stays -1 unless one of the branches names the
// light it used.
void CSeamlessWorld3X3Division::UpdateModelLighting(NiAVObject* model, const NiCamera* camera,
                                                    NiDirectionalLight* modelLight, bool ambientOnly,
                                                    intptr_t& outDivision, int32_t& lightCode, bool noCode, bool indoor,
                                                    int32_t defaultLight)
{
    lightCode = -1;
    outDivision = 0;
    if (!model)
        return;
    if (defaultLight == 0 || defaultLight == 1)
    {
        NiDirectionalLight* light = defaultLight == 0 ? m_spDefaultLightA : m_spDefaultLightB;
        if (modelLight && light)
        {
            CopyLight(light, modelLight);
            AffectModel(modelLight, model);
        }
        outDivision = -1;
        lightCode = defaultLight == 0 ? LIGHT_CODE_DEFAULT_A : LIGHT_CODE_DEFAULT_B;
    }
    else if (defaultLight != -1)
    {
        // A value other than -1, 0 and 1 takes no light at all, neither a default nor a
        // division's.
        outDivision = -1;
    }
    else
    {
        LightModelFromDivisions(model, camera, modelLight, ambientOnly, indoor, outDivision, lightCode);
    }
    // This hides the code only; lights copied or attached above stay in force.
    if (noCode)
        lightCode = -1;
    // The lights stay attached from frame to frame: the pass runs again only when they or the
    // model's tree changed.
    if (NiNode* node = NiDynamicCast(NiNode, model))
        node->UpdateEffectsWhenChanged();
    else
        model->UpdateEffects();
}

// Attaches every point light found first, then fills modelLight from one division's global lights.
// Point lights add to the model's own light and do not replace it.
void CSeamlessWorld3X3Division::LightModelFromDivisions(NiAVObject* model, const NiCamera* camera,
                                                        NiDirectionalLight* modelLight, bool ambientOnly, bool indoor,
                                                        intptr_t& outDivision, int32_t& lightCode)
{
    const NiPoint3 p = model->GetWorldTranslate();
    bool pointReached = false;
    // Every model's lighting runs this each frame: both lists keep their room between calls.
    thread_local CSectionMapDivision::TriggerList lights;
    thread_local std::vector<SLightTriggerInfo> globals;
    lights.clear();
    globals.clear();
    // Each loaded division is asked, since a point light near a border can reach a model standing
    // in the neighbouring division. The global lights further down come from one division alone.
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            map->QueryLights(p, camera, lights);
    for (const STriggerInfo* record : lights)
    {
        KASSERT(STriggerInfo::TYPE_LIGHT == record->m_type);
        if (record->m_type != STriggerInfo::TYPE_LIGHT)
            continue;
        const auto* light = static_cast<const SLightTriggerInfo*>(record);
        if (light->m_lightType != SLightTriggerInfo::LIGHT_POINT)
            continue;
        NiLight* pLight = light->m_spLight;
        KASSERT(NiIsKindOf(NiPointLight, pLight));
        if (pLight)
        {
            AffectModel(pLight, model);
            pointReached = true;
        }
    }
    CSectionMapDivision* map = m_pMaps[static_cast<size_t>(GetSlotOfPosition(p))];
    if (map && map->IsLoadFinished())
    {
        map->CollectGlobalLights(globals);
        outDivision = static_cast<intptr_t>(map->GetId()); // a serial number: never 0 or -1
    }
    KASSERT(modelLight);
    // Without global lights the model light is attached with the colours it already holds, and the
    // code says so.
    if (modelLight && globals.empty())
    {
        AffectModel(modelLight, model);
        lightCode = LIGHT_CODE_UNCHANGED;
    }
    else if (modelLight && ambientOnly)
    {
        // The slot constant indexes the list directly, so a list that is not empty has to hold the
        // global lights in slot order. A null light here leaves modelLight alone and the code at
        // -1.
        if (NiLight* ambient = globals[CSectionMapDivision::GL_CHARACTER_AMBIENT].m_spLight)
        {
            CopyLightAmbientOnly(ambient, modelLight);
            AffectModel(modelLight, model);
            lightCode = LIGHT_CODE_CHARACTER_AMBIENT;
        }
    }
    else if (modelLight)
    {
        const int32_t slot = indoor ? CSectionMapDivision::GL_CHARACTER_INDOOR_DIRECTIONAL
                                    : CSectionMapDivision::GL_CHARACTER_DIRECTIONAL;
        if (NiLight* light = globals[static_cast<size_t>(slot)].m_spLight)
        {
            CopyLight(light, modelLight);
            AffectModel(modelLight, model);
            lightCode = indoor ? LIGHT_CODE_CHARACTER_INDOOR : LIGHT_CODE_CHARACTER;
        }
    }
    // With a point light attached, the code of one global light no longer describes the whole
    // lighting, so it is withdrawn. This has to follow the branches that set it.
    if (pointReached)
        lightCode = -1;
    // The lights are not held past the call.
    globals.clear();
    lights.clear();
}
