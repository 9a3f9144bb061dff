/*
 * Assembles a shader from configuration calls and later finds the textures its samplers name.
 * AddPass comes first, since the other pass methods look a pass up by index and fail if it does
 * not exist. AddPassTextureSampler records what a stage wants in one of two packed words: the
 * texture source for maps of the texturing property, or the object texture for effects and shadow
 * maps. UpdatePipeline then walks the stages, and BindStageTexture decodes those words against the
 * current property and effect state. SetupTransformations handles skinned partitions itself and
 * leaves other geometry to the base class.
 */
#include "engine/dx9/NiDX9FragmentShader.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShadowGenerator.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"

#include <cstring>
#include <iterator>

NiImplementRTTI(NiDX9FragmentShader, NiD3DShader);

namespace
{
// Sampler semantics: the texturing property's maps by map code, then the texture effects and
// shadow maps by object code.
struct FragmentSamplerName
{
    const char* pcName;
    // For property maps this goes into the code field of the texture-source word; for effects and
    // shadows it becomes the high byte of the object-texture word.
    unsigned int uiCode;
};
// FragmentSourceMap subtracts 2 from these codes to get the map index, so "Base" is map 0 and
// "Parallax" is map 7. It rejects codes outside 2..9, so a new entry here needs that range changed
// too.
const FragmentSamplerName kFragmentPropertyMaps[] = {{"Base", 2}, {"Dark", 3}, {"Detail", 4}, {"Gloss", 5},
                                                     {"Glow", 6}, {"Bump", 7}, {"Normal", 8}, {"Parallax", 9}};
const FragmentSamplerName kFragmentEffectMaps[] = {{"ProjectedLight", NiDX9FragmentShader::OBJECT_PROJECTED_LIGHT},
                                                   {"ProjectedShadow", NiDX9FragmentShader::OBJECT_PROJECTED_SHADOW},
                                                   {"EnvironmentMap", NiDX9FragmentShader::OBJECT_ENVIRONMENT_MAP},
                                                   {"FogMap", NiDX9FragmentShader::OBJECT_FOG_MAP},
                                                   {"DirShadow", NiDX9FragmentShader::OBJECT_DIRECTIONAL_SHADOW},
                                                   {"PointShadow", NiDX9FragmentShader::OBJECT_POINT_SHADOW},
                                                   {"SpotShadow", NiDX9FragmentShader::OBJECT_SPOT_SHADOW}};

// The match is exact and case-sensitive. uiCode is left alone when nothing matches, which lets the
// caller try one table after another.
bool FragmentSamplerCode(const FragmentSamplerName* pkNames, size_t uiCount, const char* pcSemantic,
                         unsigned int& uiCode)
{
    for (size_t i = 0; i < uiCount; i++)
    {
        if (std::strcmp(pkNames[i].pcName, pcSemantic) == 0)
        {
            uiCode = pkNames[i].uiCode;
            return true;
        }
    }
    return false;
}

// The n-th switched-on texture effect of a list (effects switched off are not counted).
NiTextureEffect* FragmentNthEffect(const NiDynamicEffectState::EffectList& kList, unsigned int uiIndex)
{
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
    {
        // GetNext moves kPos on before the tests, so the continue below cannot revisit the same
        // node.
        NiDynamicEffect* pkEffect = kList.GetNext(kPos);
        if (!pkEffect || !pkEffect->GetSwitch())
            continue;
        // The count drops once for each effect that is switched on. With a list of off, A, B and
        // index 1, the first is skipped, A lowers the index to 0 and B is returned. If the effect
        // at that place is not a NiTextureEffect, the cast gives null and the search does not go
        // on.
        if (uiIndex-- == 0)
            return NiDynamicCast(NiTextureEffect, pkEffect);
    }
    return nullptr;
}

// Configuration happens before the shader is bound: it uses the renderer of the moment.
NiDX9Renderer* FragmentCurrentRenderer()
{
    // The result is null when the current renderer is not a NiDX9Renderer.
    return NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
}

NiTextureEffect* FragmentSwitchedOn(NiTextureEffect* pkEffect)
{
    return pkEffect && pkEffect->GetSwitch() ? pkEffect : nullptr;
}

// The texture effect an object-texture word names, or null.
NiTextureEffect* FragmentObjectEffect(unsigned int uiObject, const NiDynamicEffectState* pkEffects)
{
    // The low byte is the instance and the bits above it are the object code, as
    // AddPassTextureSampler packs them.
    const unsigned int uiInstance = uiObject & 0xFF;
    switch (uiObject >> 8)
    {
    // The effect state has one environment map and one fog map, so the instance is ignored for
    // these two.
    case NiDX9FragmentShader::OBJECT_ENVIRONMENT_MAP: return FragmentSwitchedOn(pkEffects->GetEnvironmentMap());
    case NiDX9FragmentShader::OBJECT_FOG_MAP: return FragmentSwitchedOn(pkEffects->GetFogMap());
    case NiDX9FragmentShader::OBJECT_PROJECTED_LIGHT:
        return FragmentNthEffect(pkEffects->GetProjLightList(), uiInstance);
    case NiDX9FragmentShader::OBJECT_PROJECTED_SHADOW:
        return FragmentNthEffect(pkEffects->GetProjShadowList(), uiInstance);
    default:
        // Shadow maps are no texture effect's: they come from a light's shadow generator.
        return nullptr;
    }
}

// The texturing property's map a texture-source word names, or null.
NiTexturingProperty::Map* FragmentSourceMap(unsigned int uiSource, const NiTexturingProperty* pkTexturing)
{
    if (!pkTexturing)
        return nullptr;
    const unsigned int uiKind =
        (uiSource & NiDX9FragmentShader::SOURCE_KIND_MASK) >> NiDX9FragmentShader::SOURCE_KIND_SHIFT;
    const unsigned int uiInstance = uiSource & NiDX9FragmentShader::SOURCE_INSTANCE_MASK;
    if (uiKind == NiDX9FragmentShader::SOURCE_KIND_DECAL)
    {
        // Decals share the property's map array, starting at DECAL_BASE. The count check turns a
        // decal the property does not have into null instead of an index past the end.
        const unsigned int uiSlot = NiTexturingProperty::DECAL_BASE + uiInstance;
        return uiSlot < pkTexturing->GetMapCount() ? pkTexturing->GetMap(uiSlot) : nullptr;
    }
    // Shader maps are kept apart from the other maps, with a count of their own to check against.
    if (uiKind == NiDX9FragmentShader::SOURCE_KIND_SHADER)
        return uiInstance < pkTexturing->GetShaderMapCount() ? pkTexturing->GetShaderMap(uiInstance) : nullptr;
    if (uiKind != 0)
        return nullptr;
    const unsigned int uiCode =
        (uiSource & NiDX9FragmentShader::SOURCE_CODE_MASK) >> NiDX9FragmentShader::SOURCE_CODE_SHIFT;
    // The lower limit also keeps uiCode - 2 from wrapping round for codes 0 and 1, so a source
    // word of 0 names no map.
    return uiCode >= 2 && uiCode <= 9 ? pkTexturing->GetMap(uiCode - 2) : nullptr;
}
} // namespace

NiDX9FragmentShader::NiDX9FragmentShader(const NiFragmentShaderInstanceDescriptor* pkDescriptor)
{
    if (pkDescriptor)
        m_kDescriptor = *pkDescriptor;
}

NiDX9FragmentShader::~NiDX9FragmentShader()
{
    m_kDescriptor.m_kName = NiFixedString();
}

NiD3DPass* NiDX9FragmentShader::ConfigurablePass(unsigned int uiPass) const
{
    // The pass methods that take an index go through this check, so a bad index becomes a false or
    // null result there instead of a read outside the pass list.
    return uiPass < m_uiPassCount ? GetPass(uiPass) : nullptr;
}

NiShaderDeclaration* NiDX9FragmentShader::CreateDeclaration(unsigned int uiMaxEntries, unsigned int uiStreams)
{
    NiDX9ShaderDeclaration* pkDecl = NiDX9ShaderDeclaration::Create(FragmentCurrentRenderer(), uiMaxEntries, uiStreams);
    SetShaderDecl(pkDecl);
    return pkDecl;
}

bool NiDX9FragmentShader::AddPass(unsigned int& uiPassIndex)
{
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    if (!spPass)
        return false;
    // Read before AppendPass, while the count still equals the index the new pass will get: the
    // first pass is 0. Callers hand this number back as uiPass. It is not written when creation
    // fails.
    uiPassIndex = m_uiPassCount;
    AppendPass(spPass);
    return true;
}

bool NiDX9FragmentShader::SetPassAlphaBlending(unsigned int uiPass, bool bBlend, bool bKeepSource,
                                               unsigned int uiSource, bool bKeepDest, unsigned int uiDest)
{
    NiD3DPass* pkPass = ConfigurablePass(uiPass);
    if (!pkPass)
        return false;
    // With blending off the factors have no effect, so whatever the pass holds for them is left in
    // place.
    if (!bBlend)
    {
        pkPass->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
        return true;
    }
    pkPass->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, false);
    const struct
    {
        unsigned int uiState;
        bool bKeep;
        unsigned int uiFunction;
    } akFactors[] = {{D3DRS_SRCBLEND, bKeepSource, uiSource}, {D3DRS_DESTBLEND, bKeepDest, uiDest}};
    for (const auto& kFactor : akFactors)
    {
        if (kFactor.bKeep)
        {
            // Keeping a factor means the pass must not set it at all. Any value stored earlier is
            // removed, and the draw uses the factor already in force. A pass without a render
            // state group has nothing to remove.
            if (pkPass->GetRenderStateGroup())
                pkPass->GetRenderStateGroup()->RemoveRenderState(kFactor.uiState);
        }
        else
        {
            pkPass->SetRenderState(kFactor.uiState, NiDX9RenderState::GetD3DBlendFactor(kFactor.uiFunction), false);
        }
    }
    return true;
}

bool NiDX9FragmentShader::SetPassProgram(unsigned int uiPass, NiGPUProgram* pkProgram, unsigned int& uiProgramType)
{
    NiD3DPass* pkPass = ConfigurablePass(uiPass);
    if (!pkPass)
        return false;
    // The reported program type decides the static_cast, so it must match the object's real class.
    // The same type is handed back for use with GetPassConstantMap. A null program or one of
    // another type leaves both the pass and uiProgramType as they were, so the caller should set
    // uiProgramType beforehand.
    if (pkProgram && pkProgram->GetProgramType() == NiGPUProgram::PROGRAM_VERTEX)
    {
        pkPass->SetVertexShader(static_cast<NiD3DVertexShader*>(pkProgram));
        uiProgramType = NiGPUProgram::PROGRAM_VERTEX;
    }
    else if (pkProgram && pkProgram->GetProgramType() == NiGPUProgram::PROGRAM_PIXEL)
    {
        pkPass->SetPixelShader(static_cast<NiD3DPixelShader*>(pkProgram));
        uiProgramType = NiGPUProgram::PROGRAM_PIXEL;
    }
    return true;
}

NiShaderConstantMap* NiDX9FragmentShader::GetPassConstantMap(unsigned int uiPass, unsigned int uiProgramType)
{
    NiD3DPass* pkPass = ConfigurablePass(uiPass);
    if (!pkPass)
        return nullptr;
    if (uiProgramType == NiGPUProgram::PROGRAM_VERTEX)
    {
        // The map is made on the first request and kept by the pass, so later calls add to the
        // same map instead of replacing it.
        if (!pkPass->GetVertexConstantMap())
            pkPass->SetVertexConstantMap(
                new NiD3DShaderConstantMap(FragmentCurrentRenderer(), NiGPUProgram::PROGRAM_VERTEX));
        return pkPass->GetVertexConstantMap();
    }
    if (uiProgramType == NiGPUProgram::PROGRAM_PIXEL)
    {
        if (!pkPass->GetPixelConstantMap())
            pkPass->SetPixelConstantMap(
                new NiD3DShaderConstantMap(FragmentCurrentRenderer(), NiGPUProgram::PROGRAM_PIXEL));
        return pkPass->GetPixelConstantMap();
    }
    return nullptr;
}

bool NiDX9FragmentShader::AddPassTextureSampler(unsigned int uiPass, unsigned int& uiSampler,
                                                const NiFixedString& kSemantic, const NiFixedString&,
                                                unsigned int uiInstance)
{
    NiD3DPass* pkPass = ConfigurablePass(uiPass);
    if (!pkPass)
        return false;
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    if (!spStage || pkPass->SetStage(pkPass->GetCurrentStage(), spStage) != 0)
        return false;
    // The stage just added is the last one, so its index is the count less one.
    uiSampler = pkPass->GetStageCount() - 1;

    // A fixed string can hold a null pointer, which strcmp must not be given.
    const char* pcSemantic = kSemantic.GetString() ? kSemantic.GetString() : "";
    unsigned int uiCode = 0;
    const unsigned int uiSource = spStage->GetTextureSource();
    if (FragmentSamplerCode(kFragmentPropertyMaps, std::size(kFragmentPropertyMaps), pcSemantic, uiCode))
    {
        // Clearing the kind field to 0 is what marks a fixed map for FragmentSourceMap. The
        // instance and the apply-coordinates bits keep their values.
        spStage->SetTextureSource((uiSource & ~(SOURCE_KIND_MASK | SOURCE_CODE_MASK)) | (uiCode << SOURCE_CODE_SHIFT));
    }
    else if (std::strcmp(pcSemantic, "Decal") == 0 || std::strcmp(pcSemantic, "Shader") == 0)
    {
        // Just "Decal" and "Shader" reach this line, so the first letter is enough to tell them
        // apart.
        const unsigned int uiKind = pcSemantic[0] == 'D' ? SOURCE_KIND_DECAL : SOURCE_KIND_SHADER;
        spStage->SetTextureSource((uiSource & ~(SOURCE_KIND_MASK | SOURCE_CODE_MASK | SOURCE_INSTANCE_MASK)) |
                                  (uiKind << SOURCE_KIND_SHIFT) | (uiInstance & SOURCE_INSTANCE_MASK));
    }
    else if (FragmentSamplerCode(kFragmentEffectMaps, std::size(kFragmentEffectMaps), pcSemantic, uiCode))
    {
        // "DirShadow" with instance 1 packs to 0x0D01: object code 13 in the high byte and 1 in
        // the low byte. The instance has eight bits here.
        spStage->SetObjectTexture(static_cast<unsigned short>((uiInstance & 0xFF) | (uiCode << 8)));
    }
    // An unknown semantic is not an error: the sampler exists and its index is valid, but the
    // stage's two words stay as they were created.
    return true;
}

void NiDX9FragmentShader::BindStageTexture(NiD3DTextureStage* pkStage, const NiTexturingProperty* pkTexturing,
                                           const NiDynamicEffectState* pkEffects)
{
    // These defaults stand when no branch finds a texture. The stage then gets a null texture at
    // the end, so it does not keep the one from an earlier draw.
    NiTexture* pkTexture = nullptr;
    unsigned int uiClamp = 0, uiFilter = 0;
    const unsigned int uiSource = pkStage->GetTextureSource();
    // The flag is read from the source word even when the object word picks the texture, so it
    // governs texture effects as well as property maps.
    const bool bApplyCoordinates = (uiSource >> SOURCE_APPLY_SHIFT) == 1;
    const unsigned int uiObject = pkStage->GetObjectTexture();
    const unsigned int uiObjectCode = uiObject >> 8;
    // The object word takes precedence over the source word. Once its code falls in a handled
    // range, a missing light or effect leaves the texture null and does not fall back to the
    // property's maps. This test has to come before the wider range below, because
    // FragmentObjectEffect returns null for shadow codes.
    if (uiObject && pkEffects && uiObjectCode >= OBJECT_POINT_SHADOW && uiObjectCode <= OBJECT_SPOT_SHADOW)
    {
        // The shadow map the light's generator gives: object codes 12-14 are the shadow-casting
        // point, directional and spot lights, dynamic-effect types 5-7.
        const unsigned int uiType = NiDynamicEffect::SHADOWPOINT_LIGHT + (uiObjectCode - OBJECT_POINT_SHADOW);
        // For the word 0x0D01 the code is 13, so the type is 5 + 1 = 6 and the instance asked for
        // is 1.
        NiDynamicEffect* pkLight = NiDynamicEffectState::GetEffectOfObjectType(pkEffects, uiType, uiObject & 0xFF);
        const NiShadowGenerator* pkGenerator = pkLight ? pkLight->GetShadowGenerator() : nullptr;
        // A missing light, generator or shadow map all end here, with the null texture kept.
        if (const NiShadowMap* pkMap = pkGenerator ? pkGenerator->RetrieveShadowMap(nullptr) : nullptr)
        {
            pkTexture = pkMap->GetTexture();
            uiClamp = pkMap->GetClampMode();
            uiFilter = pkMap->GetFilterMode();
        }
    }
    else if (uiObject && pkEffects && uiObjectCode >= OBJECT_ENVIRONMENT_MAP && uiObjectCode <= OBJECT_SPOT_SHADOW)
    {
        if (NiTextureEffect* pkEffect = FragmentObjectEffect(uiObject, pkEffects))
        {
            pkTexture = pkEffect->GetEffectTexture();
            uiFilter = pkEffect->GetTextureFilter();
            uiClamp = pkEffect->GetTextureClamp();
            if (bApplyCoordinates)
                pkStage->SetupTextureCoordinates(pkEffect, pkStage->GetTexCoordIndexSaveFlag());
        }
    }
    else if (uiSource)
    {
        if (NiTexturingProperty::Map* pkMap = FragmentSourceMap(uiSource, pkTexturing))
        {
            pkTexture = pkMap->GetTexture();
            uiClamp = pkMap->GetClampMode();
            uiFilter = pkMap->GetFilterMode();
            if (bApplyCoordinates)
            {
                // The low 16 bits of this Direct3D state choose the coordinate set and the high 16
                // bits choose how coordinates are generated. Replacing just the low half keeps the
                // generation mode: 0x00020000 with map index 1 becomes 0x00020001.
                const unsigned int uiIndex = (pkStage->GetTexCoordIndex() & 0xFFFF0000u) | pkMap->GetTextureIndex();
                pkStage->SetStageState(D3DTSS_TEXCOORDINDEX, uiIndex, pkStage->GetTexCoordIndexSaveFlag());
            }
        }
    }
    pkStage->SetTexture(pkTexture);
    pkStage->ApplyClampMode(uiClamp);
    pkStage->ApplyFilterMode(uiFilter);
}

unsigned int NiDX9FragmentShader::UpdatePipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                                 const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                                 const NiTransform&, const NiBound&)
{
    // Without a property state the pointer is null, and FragmentSourceMap then answers null for
    // each property map. Effects and shadow maps still bind.
    const NiTexturingProperty* pkTexturing =
        pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiTexturingProperty::GetType()))
                : nullptr;
    for (unsigned int uiPass = 0; uiPass < m_uiPassCount; uiPass++)
    {
        NiD3DPass* pkPass = GetPass(uiPass);
        // Testing pkPass in the loop condition skips a null pass without ending the outer loop.
        for (unsigned int uiStage = 0; pkPass && uiStage < pkPass->GetStageCount(); uiStage++)
        {
            if (NiD3DTextureStage* pkStage = pkPass->GetStage(uiStage))
                BindStageTexture(pkStage, pkTexturing, pkEffects);
        }
    }
    return 0;
}

unsigned int NiDX9FragmentShader::SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                       const NiSkinPartition::Partition* pkPartition,
                                                       NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                                       const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                       const NiBound& kWorldBound)
{
    // The path below needs a partition, the renderer and the render state. If one of them is
    // missing, the base class does the whole job.
    if (!pkPartition || !m_pkD3DRenderer || !m_pkD3DRenderState)
        return NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState, pkEffects,
                                                 kWorld, kWorldBound);
    // Bone matrices depend on the skin and the world transform, not on the pass, so they are
    // worked out in pass 0 and reused by later ones. This relies on pass 0 being set up first for
    // each skinned draw.
    if (m_uiCurrentPass == 0)
        m_pkD3DRenderer->CalculateBoneMatrices(pkSkin, kWorld, true, 3, true);
    // The bone count comes from the partition, so it is set on each call that gets here, not just
    // in pass 0.
    m_pkD3DRenderState->SetBoneCount(pkPartition->m_usBonesPerVertex);
    m_pkD3DRenderer->SetModelTransform(kWorld, false);
    return 0;
}
