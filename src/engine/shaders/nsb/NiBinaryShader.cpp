/*
 * Draws geometry with shaders read from binary files on the Direct3D 9 renderer. Initialize
 * creates the vertex and pixel programs of each pass, and SetupGeometry gives a geometry the alpha
 * property and time controller that the shader's states and constants call for. When drawing,
 * SetupTransformations supplies bone matrices and the world transform, while UpdatePipeline puts
 * textures on the stages of every pass and fills in the sampler modes that follow the texture map.
 * The passes, the current pass index and the shader-wide state group are shared with the base
 * class.
 */
#include "engine/shaders/nsb/NiBinaryShader.h"

#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/shaders/effects/NiTimeSyncController.h"

#include <cstdio>
#include <cstring>

NiImplementRTTI(NiBinaryShader, NiD3DShader);

namespace
{
// A missing group, a state the group doesn't hold and any value other than 1 all count as off.
bool BinaryGroupHolds(const NiD3DRenderStateGroup* pkGroup, unsigned int uiState)
{
    unsigned int uiValue = 0;
    bool bSave = false;
    return pkGroup && pkGroup->GetRenderState(uiState, uiValue, bSave) && uiValue == 1;
}

// The index-th texture effect of a shader object type 8-11, null for others.
NiTextureEffect* BinaryTextureEffect(const NiDynamicEffectState* pkEffects, unsigned int uiType, unsigned int uiIndex)
{
    if (!pkEffects)
        return nullptr;
    // There is a single environment map and a single fog map, so only index 0 exists for them;
    // shadow and light maps are lists and are searched by position.
    switch (uiType)
    {
    case NiShaderConstantMapEntry::OT_EFFECT_ENVIRONMENTMAP:
        return uiIndex == 0 ? pkEffects->GetEnvironmentMap() : nullptr;
    case NiShaderConstantMapEntry::OT_EFFECT_FOGMAP: return uiIndex == 0 ? pkEffects->GetFogMap() : nullptr;
    case NiShaderConstantMapEntry::OT_EFFECT_PROJECTEDSHADOWMAP:
    case NiShaderConstantMapEntry::OT_EFFECT_PROJECTEDLIGHTMAP: {
        const NiDynamicEffectState::EffectList& kList = uiType == NiShaderConstantMapEntry::OT_EFFECT_PROJECTEDSHADOWMAP
                                                            ? pkEffects->GetProjShadowList()
                                                            : pkEffects->GetProjLightList();
        unsigned int uiAt = 0;
        for (NiTListIterator kPos = kList.GetHeadPos(); kPos; uiAt++)
        {
            // GetNext answers the current effect and moves kPos on. An effect that isn't a texture
            // effect still takes up a position, and asking for it gives null.
            NiDynamicEffect* pkEffect = kList.GetNext(kPos);
            if (uiAt == uiIndex)
                return NiDynamicCast(NiTextureEffect, pkEffect);
        }
        return nullptr;
    }
    default: return nullptr;
    }
}

// Program file name: the file's own extension, else the default one; directories dropped.
// False when the name does not fit: a name cut short would name another file.
bool BinaryProgramFile(const char* pcFile, const char* pcDefaultExt, char* pcOut, size_t uiOutSize)
{
    char acDrive[3], acDir[260], acName[260], acExt[256];
    NiD3DUtility::SplitPath(pcFile, acDrive, acDir, acName, acExt);
    // With the default ".vsh", "dir\Skin" becomes "Skin.vsh", while "dir\Skin.vso" keeps its own
    // extension and becomes "Skin.vso".
    const int iLength = std::snprintf(pcOut, uiOutSize, "%s%s", acName, acExt[0] ? acExt : pcDefaultExt);
    return iLength >= 0 && static_cast<size_t>(iLength) < uiOutSize;
}

// Joins file and entry point, as in "Skin.vsh##main", so that two programs taken from one file get
// different names. Without an entry point the file name stands alone.
void BinaryProgramName(const char* pcFile, const char* pcEntry, char* pcOut, size_t uiOutSize)
{
    if (pcEntry && pcEntry[0])
        std::snprintf(pcOut, uiOutSize, "%s##%s", pcFile, pcEntry);
    else
        std::snprintf(pcOut, uiOutSize, "%s", pcFile);
}
} // namespace

NiBinaryShader::NiBinaryShader()
{}

NiBinaryShader::~NiBinaryShader()
{
    // References are dropped from the narrowest scope to the widest: passes, implementation,
    // shader.
    m_kPassUDDSets.clear();
    m_spImplementationUDDSet = nullptr;
    m_spShaderUDDSet = nullptr;
}

void NiBinaryShader::SetPassUserData(unsigned int uiPass, NSBUserDefinedDataSet* pkSet)
{
    // The table grows to reach the index, so data for pass 3 on an empty table makes four places.
    // Widening before the addition keeps the largest index from wrapping to 0 where size_t is
    // wider than 32 bits.
    if (uiPass >= m_kPassUDDSets.size())
        m_kPassUDDSets.resize(size_t(uiPass) + 1);
    m_kPassUDDSets[uiPass] = pkSet;
}

void NiBinaryShader::SetPass(NiD3DPass* pkPass)
{
    AppendPass(pkPass);
    // The table only ever grows here, so user data given before its pass was added is kept.
    if (m_kPassUDDSets.size() < m_uiPassCount)
        m_kPassUDDSets.resize(m_uiPassCount);
}

// A second call answers true at once and creates no programs again. A program that fails to load
// is reported by the Create methods but doesn't make this fail; that pass is left without a newly
// created program.
bool NiBinaryShader::Initialize()
{
    if (IsInitialized())
        return true;
    // The base class goes first, and its failure ends the call before any program is created.
    if (!NiD3DShader::Initialize())
        return false;
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        if (NiD3DPass* pkPass = GetPass(i))
        {
            CreateVertexShader(pkPass);
            CreatePixelShader(pkPass);
        }
    }
    m_bInitialized = true;
    return true;
}

void NiBinaryShader::CreateVertexShader(NiD3DPass* pkPass)
{
    const char* pcFile = pkPass->GetVertexShaderProgramFileName();
    // A pass may have no vertex program at all; this is not an error.
    if (!pcFile || !pcFile[0])
        return;
    char acFile[260], acName[600];
    // The extension is added only when the file name has none. A name that doesn't fit is reported
    // with the full original name, since acFile would hold a shortened one.
    if (!BinaryProgramFile(pcFile, ".vsh", acFile, sizeof(acFile)))
    {
        NiShaderFactory::ReportError(1, 1, "* ERROR: NiBinaryShader %s\n    Failed to load vertex program %s\n",
                                     m_kName ? static_cast<const char*>(m_kName) : "", pcFile);
        return;
    }
    BinaryProgramName(pcFile, pkPass->GetVertexShaderProgramEntryPoint(), acName, sizeof(acName));
    // The vertex program is created against the shader's vertex declaration, or against null when
    // the shader has none.
    NiD3DShaderDeclaration* pkDecl = static_cast<NiD3DShaderDeclaration*>(GetShaderDecl());
    NiD3DVertexShader* pkProgram = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        acFile, acName, pkPass->GetVertexShaderProgramEntryPoint(), pkPass->GetVertexShaderProgramShaderTarget(),
        pkDecl ? pkDecl->GetD3DDeclaration() : nullptr, 0, pkPass->GetSoftwareVertexProcessing(), true);
    if (pkProgram)
        pkPass->SetVertexShader(pkProgram);
    else
        NiShaderFactory::ReportError(1, 1, "* ERROR: NiBinaryShader %s\n    Failed to load vertex program %s\n",
                                     m_kName ? static_cast<const char*>(m_kName) : "", acFile);
}

// Works like CreateVertexShader, but with the default extension ".psh" and without a declaration
// or a software-processing choice, which concern vertices only.
void NiBinaryShader::CreatePixelShader(NiD3DPass* pkPass)
{
    const char* pcFile = pkPass->GetPixelShaderProgramFileName();
    if (!pcFile || !pcFile[0])
        return;
    char acFile[260], acName[600];
    if (!BinaryProgramFile(pcFile, ".psh", acFile, sizeof(acFile)))
    {
        NiShaderFactory::ReportError(1, 1, "* ERROR: NiBinaryShader %s\n    Failed to load pixel program %s\n",
                                     m_kName ? static_cast<const char*>(m_kName) : "", pcFile);
        return;
    }
    BinaryProgramName(pcFile, pkPass->GetPixelShaderProgramEntryPoint(), acName, sizeof(acName));
    NiD3DPixelShader* pkProgram = NiD3DShaderProgramFactory::CreatePixelShaderFromFile(
        acFile, acName, pkPass->GetPixelShaderProgramEntryPoint(), pkPass->GetPixelShaderProgramShaderTarget(), true);
    if (pkProgram)
        pkPass->SetPixelShader(pkProgram);
    else
        NiShaderFactory::ReportError(1, 1, "* ERROR: NiBinaryShader %s\n    Failed to load pixel program %s\n",
                                     m_kName ? static_cast<const char*>(m_kName) : "", acFile);
}

// One of these names in the map is enough; a null map uses no time.
bool NiBinaryShader::MapUsesTime(NiD3DShaderConstantMap* pkMap)
{
    if (!pkMap)
        return false;
    for (const char* pcName : {"time", "sin_time", "cos_time", "tan_time", "time_sin_cos_tan"})
        if (pkMap->GetEntry(pcName))
            return true;
    return false;
}

bool NiBinaryShader::SetupGeometry(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;

    // Blending and testing are looked up in the shader-wide group and in the first pass; later
    // passes aren't consulted.
    const NiD3DPass* pkFirst = GetPass(0);
    const NiD3DRenderStateGroup* apkGroups[2] = {m_pkRenderStateGroup,
                                                 pkFirst ? pkFirst->GetRenderStateGroup() : nullptr};
    bool bBlend = false, bTest = false;
    for (const NiD3DRenderStateGroup* pkGroup : apkGroups)
    {
        // Either group can turn a flag on and neither can turn it off again: a 1 in the
        // shader-wide group stands even when the first pass holds 0.
        bBlend = bBlend || BinaryGroupHolds(pkGroup, D3DRS_ALPHABLENDENABLE);
        bTest = bTest || BinaryGroupHolds(pkGroup, D3DRS_ALPHATESTENABLE);
    }
    if (bBlend || bTest)
    {
        NiAlphaProperty* pkHeld = static_cast<NiAlphaProperty*>(pkGeometry->GetProperty(NiProperty::ALPHA));
        // A property that already blends or tests is left alone, so the geometry's own settings
        // win. Only a missing one, or one with both turned off, is replaced.
        if (!pkHeld || (!pkHeld->GetAlphaBlending() && !pkHeld->GetAlphaTesting()))
        {
            NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
            spAlpha->SetAlphaBlending(bBlend);
            spAlpha->SetAlphaTesting(bTest);
            // The old property is taken off first so that the geometry doesn't end up with two of
            // the alpha type.
            pkGeometry->RemoveProperty(NiProperty::ALPHA);
            pkGeometry->AttachProperty(spAlpha);
        }
    }

    // Time may be used by the constant maps of the whole shader or by those of a single pass, so
    // both are examined.
    bool bTime = MapUsesTime(m_spVertexConstantMap) || MapUsesTime(m_spPixelConstantMap);
    bool bSoftwareVP = false;
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (!pkPass)
            continue;
        bTime = bTime || MapUsesTime(pkPass->GetVertexConstantMap()) || MapUsesTime(pkPass->GetPixelConstantMap());
        bSoftwareVP = bSoftwareVP || pkPass->GetSoftwareVertexProcessing();
    }
    // One controller per geometry, however many shaders set it up.
    if (bTime && !NiTimeSyncController::HasController(pkGeometry))
    {
        NiTimeSyncController* pkController = new NiTimeSyncController;
        pkController->SetTarget(pkGeometry);
        // The flag goes on the geometry and every ancestor, since a selective update going down
        // from the root would otherwise stop at an unflagged parent and the controller would not
        // run. Only parents present at this moment are reached.
        for (NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent())
            pkObject->SetSelectiveUpdate(true);
    }

    // The declaration is shared by all passes, so one pass that needs software vertex processing
    // sets it for the whole shader.
    if (NiD3DShaderDeclaration* pkDecl = static_cast<NiD3DShaderDeclaration*>(GetShaderDecl()))
        pkDecl->SetSoftwareVertexProcessing(bSoftwareVP);
    return NiD3DShader::SetupGeometry(pkGeometry);
}

// Called for each pass: the bone matrices are computed in the first pass and reused by the later
// ones, while the bone count and the world transform are set every time. Without a renderer or
// render state nothing is done.
unsigned int NiBinaryShader::SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                  const NiSkinPartition::Partition* pkPartition,
                                                  NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                                  const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                  const NiBound& kWorldBound)
{
    if (!m_pkD3DRenderer || !m_pkD3DRenderState)
        return 0;
    // Three registers per bone give matrices of three rows; any other setting gives four.
    const unsigned int uiRows = m_uiBoneMatrixRegisters == 3 ? 3 : 4;
    const bool bWorldSpace = m_uiBoneCalcMethod == 1;
    if (m_uiBonesPerPartition > 4 && pkPartition)
    {
        // Passes are expected to run from 0 upwards: a later pass relies on the matrices computed
        // here.
        if (m_uiCurrentPass == 0)
            m_pkD3DRenderer->CalculateBoneMatrices(pkSkin, kWorld, false, uiRows, bWorldSpace);
        m_pkD3DRenderState->SetBoneCount(pkPartition->m_usBonesPerVertex);
    }
    else
    {
        NiD3DPass* pkPass = GetCurrentPass();
        // Without a vertex program in the pass, the base class handles the transformations and
        // this method sets neither bone count nor world transform.
        if (!pkPass || !pkPass->GetVertexShader())
            return NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState, pkEffects,
                                                     kWorld, kWorldBound);
        if (m_uiCurrentPass == 0 && pkPartition)
            m_pkD3DRenderer->CalculateBoneMatrices(pkSkin, kWorld, false, uiRows, bWorldSpace);
        // Without a partition the count is set to 0, so that one left by an earlier skinned draw
        // doesn't apply to this geometry.
        m_pkD3DRenderState->SetBoneCount(pkPartition ? pkPartition->m_usBonesPerVertex : 0);
    }
    m_pkD3DRenderer->SetModelTransform(kWorld);
    return 0;
}

unsigned int NiBinaryShader::UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance*, NiGeometryBufferData*,
                                            const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                            const NiTransform&, const NiBound&)
{
    // A missing property state or texturing property gives null here; stages that take their
    // texture from an effect can still be bound.
    const NiTexturingProperty* pkTexturing =
        pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr;
    // All passes are bound in this one call, not just the current one.
    for (unsigned int i = 0; i < m_uiPassCount; i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (!pkPass)
            continue;
        for (unsigned int j = 0; j < NiD3DPass::GetMaxSamplers(); j++)
            if (NiD3DTextureStage* pkStage = pkPass->GetStage(j))
                BindStageTexture(pkGeometry, pkStage, pkTexturing, pkEffects, i);
    }
    return 0;
}

// Chooses the stage's texture from a dynamic effect or a texturing map, then copies the clamp and
// filter modes that came with it into the sampler states marked to follow the map.
void NiBinaryShader::BindStageTexture(NiGeometry*, NiD3DTextureStage* pkStage, const NiTexturingProperty* pkTexturing,
                                      const NiDynamicEffectState* pkEffects, unsigned int)
{
    NiTexture* pkTexture = nullptr;
    // Both modes keep this start value when neither an effect nor a map is found.
    unsigned int uiClamp = 0xFFFFFFFFu, uiFilter = 0xFFFFFFFFu;
    const unsigned int uiSource = pkStage->GetTextureSource();
    const unsigned short usObject = pkStage->GetObjectTexture();
    // A top nibble of 1 asks for the texture coordinates to be set from the effect or map as well.
    const bool bTransform = (uiSource >> 28) == 1;
    // An object texture takes precedence over the texture source. Its high byte is the type and
    // its low byte the index: 0x0901 asks for type 9, index 1.
    if (usObject != 0)
    {
        // Light types 2-7 take shadow maps, which no light of this engine carries.
        NiTextureEffect* pkEffect = BinaryTextureEffect(pkEffects, usObject >> 8, usObject & 0xFF);
        if (pkEffect)
        {
            pkTexture = pkEffect->GetEffectTexture();
            uiFilter = pkEffect->GetTextureFilter();
            uiClamp = pkEffect->GetTextureClamp();
            if (bTransform)
                pkStage->SetupTextureCoordinates(pkEffect, false);
        }
    }
    else if (uiSource != 0 && pkTexturing)
    {
        const NiTexturingProperty::Map* pkMap = nullptr;
        // Bits 24 to 27 give the kind of map. Decal and shader maps take their number from the low
        // 16 bits, standard maps from bits 20 to 23.
        const unsigned int uiKind = (uiSource >> 24) & 0xF;
        const unsigned int uiNumber = uiSource & 0xFFFF;
        if (uiKind == 1)
        {
            const unsigned int uiMaps = pkTexturing->GetMapCount();
            // The first eight maps are not decals, so with ten maps only decals 0 and 1 exist. The
            // test for more than eight must come first, or the unsigned subtraction would wrap to
            // a huge limit.
            if (uiMaps > 8 && uiNumber < uiMaps - 8)
                pkMap = pkTexturing->GetDecalMap(uiNumber);
        }
        else if (uiKind == 2)
        {
            if (uiNumber < pkTexturing->GetShaderMapCount())
                pkMap = pkTexturing->GetShaderMap(uiNumber);
        }
        else if (uiKind == 0)
        {
            const unsigned int uiStandard = (uiSource >> 20) & 0xF;
            // Standard maps are numbered from 2 in the source: 0x00300000 gives 3 and so map 1.
            // Values outside 2 to 9 leave the stage without a map.
            if (uiStandard >= 2 && uiStandard <= 9)
                pkMap = pkTexturing->GetMap(uiStandard - 2);
        }
        if (pkMap)
        {
            pkTexture = pkMap->GetTexture();
            uiClamp = pkMap->GetClampMode();
            uiFilter = pkMap->GetFilterMode();
            if (bTransform)
            {
                const unsigned int uiCurrent = pkStage->GetTexCoordIndex();
                // Only the low 16 bits, the coordinate set, are replaced; the high bits hold
                // Direct3D's coordinate generation mode and must survive. The save flag is passed
                // back unchanged.
                pkStage->SetStageState(D3DTSS_TEXCOORDINDEX, (uiCurrent & 0xFFFF0000u) | pkMap->GetTextureIndex(),
                                       pkStage->GetTexCoordIndexSaveFlag());
            }
        }
    }
    // Set even when null, so that a texture from an earlier geometry doesn't stay on the stage.
    pkStage->SetTexture(pkTexture);

    NiD3DTextureStageGroup* pkGroup = pkStage->GetStageGroup();
    if (!pkGroup)
        return;
    // Both arrays are indexed from 0 while Direct3D numbers its sampler states from 1, hence the -
    // 1 below: D3DSAMP_MINFILTER is 6 and uses place 5.
    unsigned int auiModeValues[NiD3DTextureStageGroup::SAMPLER_STATE_COUNT] = {};
    bool abKnown[NiD3DTextureStageGroup::SAMPLER_STATE_COUNT] = {};
    unsigned int uiU = 0, uiV = 0, uiMin = 0, uiMag = 0, uiMip = 0;
    // When a mode can't be translated its places stay unknown, and the loop below leaves those
    // sampler states as they are.
    if (NiD3DTextureStage::GetClampStates(uiClamp, uiU, uiV))
    {
        auiModeValues[D3DSAMP_ADDRESSU - 1] = uiU;
        auiModeValues[D3DSAMP_ADDRESSV - 1] = uiV;
        abKnown[D3DSAMP_ADDRESSU - 1] = abKnown[D3DSAMP_ADDRESSV - 1] = true;
    }
    if (NiD3DTextureStage::GetFilterStates(uiFilter, uiMin, uiMag, uiMip))
    {
        auiModeValues[D3DSAMP_MINFILTER - 1] = uiMin;
        auiModeValues[D3DSAMP_MAGFILTER - 1] = uiMag;
        auiModeValues[D3DSAMP_MIPFILTER - 1] = uiMip;
        abKnown[D3DSAMP_MINFILTER - 1] = abKnown[D3DSAMP_MAGFILTER - 1] = abKnown[D3DSAMP_MIPFILTER - 1] = true;
    }
    for (unsigned int i = 0; i < NiD3DTextureStageGroup::SAMPLER_STATE_COUNT; i++)
    {
        unsigned int uiValue = 0;
        bool bSave = false, bUseMap = false;
        // States with a fixed value are not touched. The map flag is written back as true so that
        // the next geometry's map can replace the value again.
        if (abKnown[i] && pkGroup->GetSamplerState(i, uiValue, bSave, bUseMap) && bUseMap)
            pkGroup->SetSamplerState(i, auiModeValues[i], bSave, true);
    }
}
