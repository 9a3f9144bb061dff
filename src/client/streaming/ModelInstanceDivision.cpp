/*
 * Turns a model-instance record into a placed, lit and tagged scene tree. Load copies the record
 * into members and BuildModel works from them in a fixed order: the tree is first placed at its
 * world position and updated, because the quads and the light search read world bounds, and only
 * at the end does the root move to its division-local position. The lighting step leaves names on
 * the geometry as extra data, and ApplyShaders picks them up later. Geometry data can be shared
 * with the model cache, so the flags on it are changed under the cache's lock.
 */
#include "client/streaming/ModelInstanceDivision.h"

#include "client/render/CollisionRenderServices.h"
#include "client/render/DecalRenderServices.h"
#include "client/render/LightUtil.h"
#include "client/render/ModelResMgr.h"
#include "client/render/SceneQuery.h"
#include "client/render/SceneUtil.h"
#include "client/render/ShaderSelection.h"
#include "client/render/TexturePalette.h"
#include "client/render/TwoQuad.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/util/Assert.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Vertex positions and triangle indices stay in memory after the renderer prepared them:
// picking and the horizon test read them.
constexpr uint8_t g_instanceKeepFlags = NiGeometryData::KEEP_XYZ | NiGeometryData::KEEP_INDICES;

// The controllers' start phase, 0 to 5 s in steps of 1 ms; one generator per loader thread.
float InstanceRandomPhase()
{
    // Each thread seeds its own generator on first use, so no lock is needed. A draw of 2345 after
    // the modulo gives 2.345 s.
    thread_local std::minstd_rand generator(std::random_device{}());
    return static_cast<float>(generator() % 5001u) / 1000.0f;
}

// Takes the old entry out first, so tagging a geometry again replaces the value instead of adding
// a second one under the same name.
void InstanceSetExtraData(NiObjectNET* object, const char* name, NiExtraData* data)
{
    object->RemoveExtraData(name);
    object->AddExtraData(name, data);
}

std::vector<NiGeometry*> InstanceGeometries(NiNode* node)
{
    std::vector<NiGeometry*> geometries;
    CollectChildGeometries(node, geometries);
    return geometries;
}
} // namespace

// Red sits in the lowest byte and the top byte is ignored: 0x000080FF gives red 1.0, green 128/255
// (about 0.5) and blue 0.
NiColor ColorFromPackedRGB(uint32_t value)
{
    return NiColor(static_cast<float>(value & 0xFFu) / 255.0f, static_cast<float>((value >> 8) & 0xFFu) / 255.0f,
                   static_cast<float>((value >> 16) & 0xFFu) / 255.0f);
}

CModelInstanceDivision::CModelInstanceDivision(CSectionMapDivision* owner) : m_pSectionMap(owner)
{}

// Drops the references from the pick models to the root and then to the lights below it. Member
// destruction alone would run in reverse declaration order and release the lights first.
CModelInstanceDivision::~CModelInstanceDivision()
{
    m_spPolygonPickModel = nullptr;
    m_spWireABVModel = nullptr;
    m_spModel = nullptr;
    m_spDirLight = nullptr;
    m_spAmbientLight = nullptr;
}

// The code goes through int16_t, so a negative one keeps its two's complement form: id 7 with code
// -1 becomes 07 00 00 00 FF FF 00 00.
void CModelInstanceDivision::MakeLightState(uint32_t divisionId, int32_t code, char out[LIGHT_STATE_SIZE])
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    WriteLE32(bytes, divisionId);
    WriteLE16(bytes + 4, static_cast<uint16_t>(static_cast<int16_t>(code)));
    WriteLE16(bytes + 6, 0);
}

// The corners run (-,-), (+,-), (+,+), (-,+) in both quads. Centre (100, 200, 5) with radius 10
// gives a first corner at (90, 190), with the upper quad at z 15 and the lower at z -5. A radius
// of 0.4 is raised to 1, so the quads never collapse to a point.
void CModelInstanceDivision::FillTwoQuad(const NiBound& bound, CTwoQuad& record)
{
    const float r = std::max(bound.GetRadius(), 1.0f);
    const NiPoint3& c = bound.GetCenter();
    const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
    for (int i = 0; i < 4; ++i)
    {
        record.upper[i] = NiPoint3(c.x + corners[i][0], c.y + corners[i][1], c.z + r);
        record.lower[i] = NiPoint3(c.x + corners[i][0], c.y + corners[i][1], c.z - r);
    }
    record.centerX = c.x;
    record.centerY = c.y;
    record.halfHeight = r;
}

bool CModelInstanceDivision::Load(const std::string& modelFileName, const NiPoint3& localPos, const NiPoint3& worldPos,
                                  const SModelInstanceInfo& record, int32_t modelIndex)
{
    m_modelFileName = modelFileName;
    m_relativeDir = record.relativeDir;
    m_textureChangeFile = record.textureChangeInfoFile;
    m_localPos = localPos;
    m_worldPos = worldPos;
    std::copy(record.rot, record.rot + 4, m_rotation);
    m_scale = record.scale;
    m_boundOffset = NiPoint3(record.niBoundDeltaPos[0], record.niBoundDeltaPos[1], record.niBoundDeltaPos[2]);
    // Only an exact 0 selects the default radius; other values are taken as they are.
    m_boundRadius = record.niBoundRadius == 0.0f ? DEFAULT_BOUND_RADIUS : record.niBoundRadius;
    m_cullingType = record.cullingType;
    m_inTheLightmapShadow = record.inTheLightmapShadow;
    m_water = record.water;
    m_modelIndex = modelIndex;
    m_bPolygonPick = record.GetBit(SModelInstanceInfo::BIT_POLYGON_PICK);
    m_bStaticVertexLighting = record.GetBit(SModelInstanceInfo::BIT_STATIC_VERTEX_LIGHTING);
    m_bApplyFog = record.GetBit(SModelInstanceInfo::BIT_APPLY_FOG);
    m_bUpdateController = record.GetBit(SModelInstanceInfo::BIT_UPDATE_CONTROLLER);
    m_bApplySilhouette = record.GetBit(SModelInstanceInfo::BIT_APPLY_SILHOUETTE);
    m_bDisablePortalCulling = record.GetBit(SModelInstanceInfo::BIT_DISABLE_PORTAL_CULLING);
    m_bDisableVertexColor = record.GetBit(SModelInstanceInfo::BIT_DISABLE_VERTEX_COLOR);
    m_bAlphaAppearance = record.GetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE);

    // A statically lit instance owns a deep copy whose colours it may change; the others share
    // the cached geometry data. An unreadable file gives the cache's error model.
    NiNodePtr spNode;
    if (CModelResMgr::Exists())
        spNode = CModelResMgr::Get()->GetModel(m_modelFileName.c_str(), m_bStaticVertexLighting, false);
    // Without a model the members from the record stay valid but m_spModel remains null. HasModel
    // tells callers so, and GetModelWorldBound falls back to the record's bound.
    if (!spNode)
        m_pSectionMap->ReportDataProblem("spNode", m_modelFileName);
    if (spNode)
        BuildModel(spNode);
    // Also runs when no model was built; both pick pointers are then null and the call does
    // nothing.
    AttachModelToSceneByTrigger();
    return false;
}

void CModelInstanceDivision::BuildModel(NiNode* model)
{
    // Asked of the loaded tree before it hangs below the root; the answer decides the "portal" tag
    // and is checked again for polygon picking.
    const bool portalModel = ContainsPortal(model) || ContainsRoomGroup(model);
    {
        // Clones share their geometry data with the cache and with the other instances that
        // loader threads build at the same time: the flags are set once, under the cache's lock.
        CCriticalSectionProxy guard(&CModelResMgr::GetModelLoadLock());
        for (NiGeometry* geometry : InstanceGeometries(model))
            if (NiGeometryData* data = geometry->GetModelData(); data && data->GetKeepFlags() != g_instanceKeepFlags)
                data->SetKeepFlags(g_instanceKeepFlags);
    }

    // A range test on the culling types, so it relies on the enum values from CULLING_TYPE_NEAR to
    // CULLING_TYPE_NEAREST staying consecutive.
    const bool culledForAlpha = m_cullingType >= CULLING_TYPE_NEAR && m_cullingType <= CULLING_TYPE_NEAREST;
    // All conditions must hold: a culling type in the range, a normal model, a division that does
    // not ignore alpha on entering, no visible skinned geometry, and the record's own bit.
    const bool alphaEligible = culledForAlpha && m_water == BG_MODEL_TYPE_NORMAL &&
                               !m_pSectionMap->IsIgnoreAlphaEnterBg() && !HasVisibleSkinnedGeometry(model) &&
                               m_bAlphaAppearance;
    // Only a model with time controllers updates them, whatever the record says.
    m_bUpdateController = SetAllControllersLoop(model);
    if (m_cullingType == CULLING_TYPE_GRASS)
        m_bApplySilhouette = false;

    // The root takes the controller flag in its constructor, so the flag must have its final value
    // from SetAllControllersLoop by now.
    m_spModel = new CModelRootNode(m_bUpdateController, alphaEligible, m_bDisableVertexColor);
    m_spModel->AttachChild(model);
    if (portalModel)
        m_spModel->AddExtraData("portal", new NiIntegerExtraData(0));
    // From here until the final SetTranslate the root stands at the world position. Switching to
    // the local position earlier would make the bounds read by AddTwoQuads and ApplyLights
    // division-local, while the lights are compared in world space.
    PlaceRoot();
    if (!m_textureChangeFile.empty())
        ApplyTextureChangeInfo(model, m_textureChangeFile.c_str(), m_relativeDir.c_str());
    BuildWireModel();
    StartControllers();
    // Needs the world bounds that StartControllers has just brought up to date.
    if (m_cullingType == CULLING_TYPE_MIDDLE || m_cullingType == CULLING_TYPE_FAR ||
        m_cullingType == CULLING_TYPE_FARTHEST)
        AddTwoQuads(model);
    if (m_bPolygonPick)
        BuildPolygonPick(model, portalModel);

    // Baked lighting replaces the division's lights: inherited effects go, and one white ambient
    // light with dimmer 2 affects the root. The colours are looked up by the instance's index and
    // written into the geometry, which is why Load asked for a deep copy. ApplyLights is skipped,
    // so this path writes no "ls" or "mtrlName" tags.
    if (m_bStaticVertexLighting)
    {
        m_spModel->DetachAllEffects();
        m_spAmbientLight = new NiAmbientLight;
        m_spModel->AttachChild(m_spAmbientLight);
        m_spAmbientLight->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
        m_spAmbientLight->SetDimmer(2.0f);
        m_spAmbientLight->AttachAffectedNode(m_spModel);
        m_pSectionMap->GetModelVertexColors().ApplyVertexColors(m_modelIndex, m_spModel);
    }
    else
    {
        ApplyLights();
    }

    // One of the two fog properties is attached in either case, so the model does not depend on a
    // fog property inherited from above.
    m_spModel->AttachProperty(m_bApplyFog ? m_pSectionMap->GetFogProperty() : m_pSectionMap->GetNoFogProperty());
    if (g_sectionMapSwitches.wireframe)
        m_spModel->AttachProperty(m_pSectionMap->GetWireframeProperty());
    // Properties and dynamic effects attached to a node reach the geometry below it only through
    // these two calls, so they follow the last attachment.
    m_spModel->UpdateProperties();
    m_spModel->UpdateEffects();
    // Built at the world position; the division's nodes carry its centre.
    m_spModel->SetTranslate(m_localPos);

    // This is a report only: the model is already built and keeps its water culling type.
    if (m_water == BG_MODEL_TYPE_EFFECT && m_cullingType == CULLING_TYPE_WATER)
    {
        const std::string text = "CULLING_TYPE_WATER면서 effect type인 모델 modelName(" + m_modelFileName +
                                 "), CULLING_TYPE_FARTHEST로 바꿔주세요.";
        m_pSectionMap->ReportDataProblem("CULLING_TYPE_WATER!=m_cullingType", text);
    }
}

// Gives the root the record's bound, offset from the world position, rather than one measured from
// the mesh.
void CModelInstanceDivision::PlaceRoot()
{
    NiMatrix3 rotation;
    rotation.MakeRotation(m_rotation[0], m_rotation[1], m_rotation[2], m_rotation[3]);
    m_spModel->SetRotate(rotation);
    m_spModel->SetScale(m_scale);
    m_spModel->SetTranslate(m_worldPos);
    m_spModel->SetWorldBound(NiBound(m_worldPos + m_boundOffset, m_boundRadius));
}

void CModelInstanceDivision::BuildWireModel()
{
    m_spWireABVModel = CreateCollisionDisplayTree(m_spModel, NiColor(1.0f, 0.0f, 0.0f), 1.0f, "__wire_temp__");
    // No display tree means no wire model; AttachModelToSceneByTrigger later skips the null
    // pointer.
    if (!m_spWireABVModel)
        return;
    NiMatrix3 rotation;
    rotation.MakeRotation(m_rotation[0], m_rotation[1], m_rotation[2], m_rotation[3]);
    m_spWireABVModel->SetTranslate(m_worldPos);
    m_spWireABVModel->SetRotate(rotation);
    m_spWireABVModel->SetScale(m_scale);
    // The update runs at the world position, so the tree's world transforms and bounds are
    // computed there. The local translation set afterwards takes effect with the next update, once
    // the tree hangs below a division node.
    m_spWireABVModel->Update(0.0f, false);
    m_spWireABVModel->UpdateNodeBound();
    m_spWireABVModel->SetTranslate(m_localPos);
}

void CModelInstanceDivision::StartControllers()
{
    // The random phase keeps copies of the same model from animating in step.
    if (m_bUpdateController)
    {
        SetAllControllersLoop(m_spModel);
        // Water surfaces keep their authored phase.
        if (m_cullingType != CULLING_TYPE_WATER)
            SetAllControllersPhase(m_spModel, InstanceRandomPhase());
        // These two are passed by reference and receive results that are not needed here.
        bool selectiveUpdate = false;
        bool rigid = false;
        m_spModel->SetSelectiveUpdateFlags(selectiveUpdate, true, rigid);
    }
    // Runs for models without controllers too, since the steps after it read the world transforms
    // and bounds of the geometry.
    m_spModel->Update(0.0f, false);
    m_spModel->UpdateNodeBound();
}

void CModelInstanceDivision::BuildPolygonPick(NiNode* model, bool portalModel)
{
    // A portal model is reported, but its pick clone is still built.
    if (portalModel)
    {
        const std::string text =
            "polygon pick true로 설정된 모델은 포탈설정이 되어있으면 안됩니다!!\n" + m_modelFileName;
        m_pSectionMap->ReportDataProblem("!bPotalModel", text);
    }
    // The clone is taken from the model, not from the instance's root, so it has to be given the
    // instance's rotation, scale and position itself.
    m_spPolygonPickModel = NiDynamicCast(NiNode, model->Clone());
    if (!m_spPolygonPickModel)
        return;
    NiMatrix3 rotation;
    rotation.MakeRotation(m_rotation[0], m_rotation[1], m_rotation[2], m_rotation[3]);
    m_spPolygonPickModel->SetRotate(rotation);
    m_spPolygonPickModel->SetScale(m_scale);
    m_spPolygonPickModel->SetTranslate(m_worldPos);
    m_spPolygonPickModel->Update(0.0f, false);
    m_spPolygonPickModel->UpdateNodeBound();
    m_spPolygonPickModel->UpdateWorldBound();
    // Set after the bound was computed and without another update, so the world bound that
    // AttachModelToSceneByTrigger inspects is the one from the world position.
    m_spPolygonPickModel->SetTranslate(m_localPos);
}

// Tags each geometry with the quads of its own measured bound and a pointer to the root, then the
// root with quads made from the record's bound. A model without geometry gets neither.
void CModelInstanceDivision::AddTwoQuads(NiNode* model)
{
    const std::vector<NiGeometry*> geometries = InstanceGeometries(model);
    if (geometries.empty())
        return;
    for (NiGeometry* geometry : geometries)
    {
        CTwoQuadBgMesh mesh;
        FillTwoQuad(geometry->GetWorldBound(), mesh);
        mesh.type = CTwoQuad::TWO_QUAD_BG_MESH;
        mesh.modelRootNode = m_spModel;
        AttachTwoQuad(geometry, mesh);
    }
    CTwoQuad whole;
    FillTwoQuad(NiBound(m_worldPos + m_boundOffset, m_boundRadius), whole);
    whole.type = CTwoQuad::TWO_QUAD_BG_MODEL;
    AttachTwoQuad(m_spModel, whole);
}

// Lights are attached to a geometry's parent node, not to the geometry, so geometries below one
// parent share them.
void CModelInstanceDivision::ApplyLights()
{
    m_spModel->DetachAllEffects();
    for (NiGeometry* geometry : InstanceGeometries(m_spModel))
    {
        NiNode* parent = geometry->GetParent();
        KASSERT_AS(parent, "pGeomNode");
        if (!parent)
            continue;
        // Unlit means both that the geometry has no vertex colour property of its own and that it
        // is its parent's only child. Such a geometry receives a global ambient light instead of
        // directional and point lights.
        const bool lit = geometry->GetProperty(NiProperty::VERTEX_COLOR) != nullptr || parent->GetChildCount() != 1;
        int32_t applied = 0;
        const int32_t code = LightGeometry(geometry, parent, lit, applied);
        TagGeometry(geometry, code, applied, lit);
    }
}

// Returns the number of point lights attached. The directional and ambient finds are not in it,
// because the caller decides whether to use them and counts them itself. Without a find the output
// records stay as the caller initialised them, with a null light.
int32_t CModelInstanceDivision::FindVolumeLights(NiNode* parent, const NiBound& bound, bool lit,
                                                 SVolumeLight& directional, SVolumeLight& ambient)
{
    int32_t applied = 0;
    float bestDirectional = -std::numeric_limits<float>::infinity();
    float bestAmbient = -std::numeric_limits<float>::infinity();
    const NiPoint3& center = m_pSectionMap->GetCenter();
    for (SEditLight& record : m_pSectionMap->GetLights())
    {
        NiLight* light = record.m_spLight;
        if (!light)
            continue;
        // The lights sit below nodes that carry the division's centre; their records keep the
        // division-local position.
        const float distance = std::sqrt((center + record.m_position - bound.GetCenter()).LengthSquared());
        const float reach = record.m_range + bound.GetRadius();
        // Written as a negation so that a NaN distance or reach also skips the light.
        if (!(reach >= distance))
            continue;
        // Depth is how far the two spheres overlap: range 20, bound radius 5 and distance 15 give
        // reach 25 and depth 10. It is never negative here, so the first candidate beats the
        // starting minus infinity; on equal depth the earlier light stays.
        const float depth = reach - distance;
        if (record.m_lightType == SLightTriggerInfo::LIGHT_POINT)
        {
            if (lit)
            {
                light->AttachAffectedNode(parent);
                ++applied;
            }
        }
        else if (record.m_lightType == SLightTriggerInfo::LIGHT_DIRECTIONAL)
        {
            const bool kind = NiIsKindOf(NiDirectionalLight, light);
            KASSERT_AS(kind, "NiIsKindOf(NiDirectionalLight, pNiLight)");
            if (kind && depth > bestDirectional)
            {
                bestDirectional = depth;
                directional = {light, depth, record.m_range};
            }
        }
        else
        {
            // Every type other than point and directional lands here and must be an ambient light
            // to be considered.
            const bool kind = NiIsKindOf(NiAmbientLight, light);
            KASSERT_AS(kind, "NiIsKindOf(NiAmbientLight, pNiLight)");
            if (kind && depth > bestAmbient)
            {
                bestAmbient = depth;
                ambient = {light, depth, record.m_range};
            }
        }
    }
    return applied;
}

void CModelInstanceDivision::BlendInto(NiNode* parent, NiLight* base, const SVolumeLight& directional)
{
    // The weight grows with depth and is full from half the range on: with range 20, depth 5 gives
    // 0.5 and depth 10 or more gives 1. A range of 0 or less would break the division and counts
    // as full weight.
    const float weight = directional.range > 0.0f ? std::min(1.0f, 2.0f * directional.depth / directional.range) : 1.0f;
    // Created on first need as a child of the root and reused for later geometries of this
    // instance.
    if (!m_spDirLight)
    {
        m_spDirLight = new NiDirectionalLight;
        m_spModel->AttachChild(m_spDirLight);
    }
    BlendDirectionalLights(base, directional.light, weight, m_spDirLight);
    m_spDirLight->AttachAffectedNode(parent);
}

// Picks by the first case that fits: effect, water, indoor, lit, then unlit with or without
// lightmap shadow. The code starts as LS_VOLUME_LIGHT and is replaced when the choice falls on a
// global light alone.
int32_t CModelInstanceDivision::LightGeometry(NiGeometry* geometry, NiNode* parent, bool lit, int32_t& applied)
{
    SVolumeLight directional;
    SVolumeLight ambient;
    applied = FindVolumeLights(parent, parent->GetWorldBound(), lit, directional, ambient);
    const auto& globals = m_pSectionMap->GetGlobalLights();
    auto global = [&](int32_t slot) -> NiLight* { return globals[static_cast<size_t>(slot)].m_spLight; };
    // The count rises for an empty slot too, so it counts lights chosen rather than lights
    // attached.
    auto affect = [&](NiLight* light) {
        if (light)
            light->AttachAffectedNode(parent);
        ++applied;
    };
    const bool shadow = m_inTheLightmapShadow != 0;
    const bool waterModel = m_water == BG_MODEL_TYPE_WATER;
    const bool indoor = !waterModel && HasStringExtraDataTag(geometry, "indr");
    int32_t code = LS_VOLUME_LIGHT;
    // Effect, water and indoor models: their own global light, blended with a directional volume
    // light when one reaches them.
    auto ownGlobal = [&](int32_t slot, int32_t ownCode) {
        // A blended light belongs to this instance alone, so the code stays LS_VOLUME_LIGHT; the
        // slot's own code is set only when the global light is used unchanged.
        if (directional.light)
        {
            BlendInto(parent, global(slot), directional);
            ++applied;
        }
        else
        {
            affect(global(slot));
            code = ownCode;
        }
    };
    if (m_water == BG_MODEL_TYPE_EFFECT)
        ownGlobal(CSectionMapDivision::GL_EFFECT_DIRECTIONAL, LS_EFFECT);
    else if (waterModel)
        ownGlobal(CSectionMapDivision::GL_WATER_DIRECTIONAL, LS_WATER);
    else if (indoor)
    {
        if (ambient.light)
            affect(ambient.light);
        ownGlobal(CSectionMapDivision::GL_INDOOR_DIRECTIONAL, LS_INDOOR);
        // An ambient volume light overrides the LS_INDOOR that ownGlobal may just have set, since
        // the global light is then no longer the whole lighting.
        if (ambient.light)
            code = LS_VOLUME_LIGHT;
    }
    else if (lit)
    {
        if (ambient.light)
            affect(ambient.light);
        NiLight* shadowLight = m_pSectionMap->GetLightmapShadowLight().m_spLight;
        // In lightmap shadow the directional volume light is not blended in; the division's shadow
        // light takes its place.
        if (directional.light && !shadow)
        {
            BlendInto(parent, global(CSectionMapDivision::GL_DIRECTIONAL), directional);
            ++applied;
        }
        else
            affect(shadow ? shadowLight : global(CSectionMapDivision::GL_DIRECTIONAL));
        // Point lights do not count here: a geometry outside the shadow that only point lights
        // reach still gets LS_GLOBAL_0.
        if (!directional.light && !ambient.light)
            code = shadow ? LS_LIGHTMAP_SHADOW : LS_GLOBAL_0;
    }
    else if (shadow)
    {
        affect(global(CSectionMapDivision::GL_LIGHTMAP_SHADOW_AMBIENT));
        code = LS_GLOBAL_3;
    }
    else
    {
        affect(global(CSectionMapDivision::GL_AMBIENT));
        code = LS_GLOBAL_1;
    }
    return code;
}

// Writes "ls" for every geometry it is given, but a material name only for lit geometry of
// silhouette models other than water. Grass drops out as well, because BuildModel cleared its
// silhouette flag.
void CModelInstanceDivision::TagGeometry(NiGeometry* geometry, int32_t code, int32_t applied, bool lit)
{
    char state[LIGHT_STATE_SIZE];
    MakeLightState(m_pSectionMap->GetId(), code, state);
    InstanceSetExtraData(geometry, "ls", new NiBinaryExtraData(LIGHT_STATE_SIZE, state));
    if (m_cullingType == CULLING_TYPE_WATER || !m_bApplySilhouette)
        return;
    KASSERT_AS(applied != 0, "numAppliedLight");
    if (!lit)
        return;
    // When no name is found the geometry gets no tag here.
    if (const char* name = SelectMaterialName(geometry, m_bDisableVertexColor, "Df_VertexColor_0", false))
        InstanceSetExtraData(geometry, "mtrlName", new NiStringExtraData(name));
}

// Clears each pointer after the handover, so a second call does nothing. The pick model's radius
// has to be read before its pointer is cleared.
void CModelInstanceDivision::AttachModelToSceneByTrigger()
{
    if (m_spWireABVModel)
    {
        m_pSectionMap->AttachToWireABVPickNode(m_spWireABVModel);
        m_spWireABVModel = nullptr;
    }
    if (m_spPolygonPickModel)
    {
        m_pSectionMap->AttachToPolyPickNode(m_spPolygonPickModel);
        if (m_spPolygonPickModel->GetWorldBound().GetRadius() == 0.0f)
            m_pSectionMap->ReportDataProblem("m_spPolygonPickModel->GetWorldBound().GetRadius() != 0.0f",
                                             m_modelFileName);
        m_spPolygonPickModel = nullptr;
    }
}

// Uses the same water and silhouette test as TagGeometry and also accepts an instance without a
// model. Geometry without a "mtrlName" string keeps the shader it has.
void CModelInstanceDivision::ApplyShaders()
{
    if (m_cullingType == CULLING_TYPE_WATER || !m_bApplySilhouette || !m_spModel)
        return;
    for (NiGeometry* geometry : InstanceGeometries(m_spModel))
    {
        const NiStringExtraData* name = NiDynamicCast(NiStringExtraData, geometry->GetExtraData("mtrlName"));
        if (name)
            SetShaderByName(geometry, name->GetValue());
    }
}

CModelRootNode* CModelInstanceDivision::GetModel() const
{
    KASSERT_AS(m_spModel, "m_spModel");
    return m_spModel;
}

// Without a model it still returns a usable bound, built from the record as in PlaceRoot.
NiBound CModelInstanceDivision::GetModelWorldBound() const
{
    KASSERT_AS(m_spModel, "m_spModel");
    return m_spModel ? m_spModel->GetWorldBound() : NiBound(m_worldPos + m_boundOffset, m_boundRadius);
}
