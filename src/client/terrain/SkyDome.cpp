// The sky dome of a world. Its scene comes from the data: a file that does not load, or whose
// first object is no node, leaves the dome without roots (reported once per load), and every
// later update and draw does nothing until the next load.
#include "client/terrain/SkyDome.h"

#include "client/render/Camera.h"
#include "client/render/Renderer.h"
#include "client/render/ShaderSelection.h"
#include "client/render/TexturePalette.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/SunManager.h"
#include "client/terrain/Terrain.h"
#include "client/terrain/TimeOfDay.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriStrips.h"
#include "engine/system/NiStaticDataManager.h"

#include <cmath>
#include <string>

namespace
{
// The dome the worlds ask the list for.
constexpr int32_t kSkyDomeId = 0;

NiTriStrips* SkyDomeStripAt(NiNode* root, unsigned int i)
{
    NiAVObject* child = root->GetAt(i);
    return child ? NiDynamicCast(NiTriStrips, child) : nullptr;
}

NiTexturingProperty* SkyDomeTexturing(NiGeometry* geometry)
{
    if (NiTexturingProperty* texturing =
            NiDynamicCast(NiTexturingProperty, geometry->GetProperty(NiProperty::TEXTURING)))
        return texturing;
    NiTexturingProperty* texturing = new NiTexturingProperty;
    geometry->AttachProperty(texturing);
    return texturing;
}

void SkyDomeApplyTextures(NiGeometry* geometry, int32_t count, const SSkyMeshInfo::STexture textures[2])
{
    // A strip listed without textures keeps the texturing its scene gave it: a replacing
    // property without maps would draw it black wherever its effect is missing.
    if (count <= 0)
        return;
    NiTexturingProperty* texturing = SkyDomeTexturing(geometry);
    for (int32_t i = 0; i < count && i < 2; ++i)
    {
        NiTexture* texture =
            CTexturePalette::Exists() ? CTexturePalette::Get()->FindOrLoadTexture(textures[i].name.c_str()) : nullptr;
        NiSourceTexture* source = texture ? NiDynamicCast(NiSourceTexture, texture) : nullptr;
        // Only a texture read from a file is taken; a slot without one keeps what it had.
        if (!source)
            continue;
        // The clamp-mode value of the list names the texture-coordinate set; the map wraps.
        const unsigned int uvSet = textures[i].clampMode < 0 ? 0u : static_cast<unsigned int>(textures[i].clampMode);
        texturing->SetShaderMap(static_cast<unsigned int>(i),
                                new NiTexturingProperty::ShaderMap(source, uvSet, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                   NiTexturingProperty::FILTER_BILERP, 0));
    }
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
}

void SkyDomePublish(const char* name, uint32_t size, const void* data)
{
    CTerrain::SetGlobalShaderConstant(name, size, data);
}
} // namespace

const float CSkyDome::ms_offsetSpeeds[OFFSET_COUNT] = {0.0025f, 0.0035f, 0.004f, 0.005f, 0.002f, 0.001f, 0.001f};

CSkyDome::CSkyDome(const NiColor& volumeFogColor, bool touchFogVolume, float volumeAmount)
    : m_volumeFogColor(volumeFogColor), m_volumeAmount(volumeAmount), m_bTouchFogVolume(touchFogVolume)
{}

CSkyDome::~CSkyDome()
{
    m_spWaterSkyRoot = nullptr;
    m_spSkyRoot = nullptr;
}

void CSkyDome::Init(CRenderer* renderer, const NiColor& color)
{
    if (renderer)
        renderer->SetBackgroundColor(color);
    m_volumeFogColor = color;
    m_spSkyRoot = nullptr;
    m_spWaterSkyRoot = nullptr;
    // Tools that only follow the protocol run without the engine and draw no sky.
    if (!NiStaticDataManager::IsStarted())
        return;

    std::string name;
    const bool bListed = GetSkyDomeFileName(kSkyDomeId, name);
    if (!bListed)
    {
        KASSERT_TEXT(0, "GetSkyDomefileName Error");
        name.clear();
    }
    std::string path;
    CDataPath::GetModelPath(name.c_str(), path);
    NiStream stream;
    if (CTexturePalette::Exists())
        stream.SetTexturePalette(CTexturePalette::Get());
    const bool bLoaded = bListed && stream.Load(path.c_str());
    KASSERT_TEXT(bLoaded, "skydome.nif no found!!");
    if (!bLoaded || stream.GetObjectCount() == 0)
        return;
    NiObject* first = stream.GetObjectAt(0);
    m_spSkyRoot = first ? NiDynamicCast(NiNode, first) : nullptr;
    if (!m_spSkyRoot)
        return;
    // Names are copied exactly, so the water copy's strips keep the names the list looks up.
    NiObjectNET::SetDefaultCopyType(NiCloningProcess::COPY_EXACT);
    NiObject* copy = m_spSkyRoot->Clone();
    m_spWaterSkyRoot = copy ? NiDynamicCast(NiNode, copy) : nullptr;
    SetUpSkyMeshes();
    SetUpWaterMesh();
    UpdateRoot(m_spSkyRoot);
    UpdateRoot(m_spWaterSkyRoot);
}

void CSkyDome::SetUpSkyMeshes()
{
    NiNode* root = m_spSkyRoot;
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i)
    {
        NiTriStrips* strips = SkyDomeStripAt(root, i);
        if (!strips)
            continue;
        int32_t order = 0, count = 0;
        std::string effect;
        SSkyMeshInfo::STexture textures[2];
        // A strip the list does not name ends the set-up: the rest keep what the scene gave them.
        if (!GetSkyMeshInfo(kSkyDomeId, strips->GetName(), order, effect, count, textures))
            return;
        SetShaderByName(strips, effect.c_str());
        SkyDomeApplyTextures(strips, count, textures);
    }
}

void CSkyDome::SetUpWaterMesh()
{
    NiNode* root = m_spWaterSkyRoot;
    if (!root)
        return;
    NiAVObjectPtr held;
    for (unsigned int i = 0; i < root->GetArrayCount() && !held; ++i)
    {
        NiTriStrips* strips = SkyDomeStripAt(root, i);
        int32_t order = 0, count = 0;
        std::string effect;
        SSkyMeshInfo::STexture textures[2];
        if (!strips || !GetWaterMeshInfo(kSkyDomeId, strips->GetName(), order, effect, count, textures))
            continue;
        SetShaderByName(strips, effect.c_str());
        held = root->DetachChildAt(i);
    }
    root->RemoveAllChildren();
    // Back in the first slot: the copy holds the one strip.
    if (held)
        root->AttachChild(held, true);
    root->CompactChildArray();
}

void CSkyDome::UpdateRoot(NiNode* root)
{
    if (!root)
        return;
    root->Update(0.0f, true);
    root->UpdateProperties();
    root->UpdateEffects();
    root->UpdateNodeBound();
}

void CSkyDome::Update(float step, float, const NiPoint3& cameraPosition, CBackGroundParam* param,
                      const CSunManager* sun)
{
    if (!m_spSkyRoot)
        return;
    m_spSkyRoot->SetTranslate(cameraPosition);
    m_spSkyRoot->Update(0.0f, true);
    if (m_spWaterSkyRoot)
    {
        m_spWaterSkyRoot->SetTranslate(cameraPosition);
        m_spWaterSkyRoot->Update(0.0f, true);
    }
    if (param)
    {
        BlendBackgroundParams(*param);
        const SBackGroundParamRecord& current = param->m_background;
        current.silhouette.PublishConstants();
        current.lightmap.PublishConstants();
        current.cloud.PublishConstants();
        param->m_fog.PublishConstants();
    }
    m_fTime = sun ? sun->GetTime() : m_fTime;
    const uint8_t touch = m_bTouchFogVolume ? 1 : 0;
    SkyDomePublish("bTouchFogVolume", 1, &touch);
    const float fogAmount = 1.0f - m_volumeAmount;
    SkyDomePublish("fVolumeFogAmount", 4, &fogAmount);
    const float timeOfDay = (0.5f - std::fabs(m_fTime - 0.5f)) * 2.0f;
    SkyDomePublish("fTimeOfDay", 4, &timeOfDay);
    if (param)
    {
        SCloudRecord::SOffsets offsets;
        offsets.cloud1 = NiPoint2(m_offsets[0], m_offsets[1]);
        offsets.cloud2 = NiPoint2(m_offsets[2], m_offsets[3]);
        offsets.farCloudX = m_offsets[4];
        offsets.star = NiPoint2(m_offsets[5], m_offsets[6]);
        SCloudRecord::SOffsets base;
        base.cloud1 = NiPoint2(ms_offsetSpeeds[0], ms_offsetSpeeds[1]);
        base.cloud2 = NiPoint2(ms_offsetSpeeds[2], ms_offsetSpeeds[3]);
        base.farCloudX = ms_offsetSpeeds[4];
        base.star = NiPoint2(ms_offsetSpeeds[5], ms_offsetSpeeds[6]);
        param->m_background.cloud.AdvanceCloudOffsets(step, offsets, base);
        const float next[OFFSET_COUNT] = {offsets.cloud1.x,  offsets.cloud1.y, offsets.cloud2.x, offsets.cloud2.y,
                                          offsets.farCloudX, offsets.star.x,   offsets.star.y};
        for (int i = 0; i < OFFSET_COUNT; ++i)
            m_offsets[i] = next[i];
    }
}

NiNode* CSkyDome::GetDrawRoot() const
{
    return 1.0f - m_volumeAmount >= 1.0f ? m_spWaterSkyRoot : m_spSkyRoot;
}

void CSkyDome::Draw(CRenderer* renderer, CCamera*, bool draw)
{
    if (!renderer || !draw)
        return;
    if (NiNode* root = GetDrawRoot())
        renderer->RenderScene(root, nullptr);
}
