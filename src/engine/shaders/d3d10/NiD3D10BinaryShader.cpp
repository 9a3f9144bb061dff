/*
 * Loads the programs of a Direct3D 10 shader's passes, prepares geometry for the shader and
 * chooses textures and sampler defaults on each pipeline update. Initialize turns each pass's
 * program strings into requests, has the factory create the programs and then lets the base class
 * finish. SetupGeometry gives a geometry what the shader's blending and time constants call for.
 * UpdatePipeline picks each pass texture from the effect or property state and fills in sampler
 * fields that are still unset, then hands over to the base class. The passes and their
 * render-state groups are the state these steps share.
 */
#include "engine/shaders/d3d10/NiD3D10BinaryShader.h"

#include <cstring>

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/shaders/d3d10/NiD3D10RenderStateManager.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramFactory.h"
#include "engine/shaders/effects/NiTimeSyncController.h"
#include "engine/system/NiFilename.h"

namespace
{
constexpr float BINARY10_FLOAT32_MAX = 3.402823466e+38f;

bool Binary10InList(const char* pcTarget, std::initializer_list<const char*> kList)
{
    for (const char* pc : kList)
        if (std::strcmp(pcTarget, pc) == 0)
            return true;
    return false;
}

// The index-th switched-on texture effect of a list.
NiTextureEffect* Binary10NthOn(const NiDynamicEffectState::EffectList& kList, unsigned int uiIndex)
{
    unsigned int uiOn = 0;
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
    {
        auto* pkEffect = static_cast<NiTextureEffect*>(kList.GetNext(kPos));
        // The count goes up only for effects that are switched on, because && stops before the
        // increment otherwise. In a list of on, off, on, index 1 therefore gives the third effect.
        if (pkEffect && pkEffect->GetSwitch() && uiOn++ == uiIndex)
            return pkEffect;
    }
    return nullptr;
}

// What a pass texture resolves to. The pointer holds no reference, and the defaults mean no
// texture, with clamp and filter modes of 0 that UpdatePipeline still converts.
struct Binary10Texture
{
    NiTexture* m_pkTexture = nullptr;
    unsigned int m_uiClamp = 0;
    unsigned int m_uiFilter = 0;
};

Binary10Texture Binary10FromEffect(const NiTextureEffect* pkEffect)
{
    Binary10Texture k;
    if (pkEffect && pkEffect->GetSwitch())
        k = {pkEffect->GetEffectTexture(), pkEffect->GetTextureClamp(), pkEffect->GetTextureFilter()};
    return k;
}

Binary10Texture Binary10FromMap(const NiTexturingProperty::Map* pkMap)
{
    Binary10Texture k;
    if (pkMap)
        k = {pkMap->GetTexture(), static_cast<unsigned int>(pkMap->GetClampMode()),
             static_cast<unsigned int>(pkMap->GetFilterMode())};
    return k;
}

// The texture of pass texture j from its object word (with an effect state) or source word.
Binary10Texture Binary10Pick(const NiD3D10Pass* pkPass, unsigned int j, const NiPropertyState* pkState,
                             const NiDynamicEffectState* pkEffects)
{
    const uint16_t usObject = pkPass->GetTextureObject(j);
    if (usObject && pkEffects)
    {
        // The high byte is the type and the low byte the index: 0x0A01 is type 10, index 1, the
        // second switched-on projected light. A type not listed below gives an empty result and
        // does not fall back to the source word.
        const unsigned int uiType = usObject >> 8, uiIndex = usObject & 0xFF;
        switch (uiType)
        {
        case 8: return Binary10FromEffect(pkEffects->GetEnvironmentMap());
        case 9: return Binary10FromEffect(Binary10NthOn(pkEffects->GetProjShadowList(), uiIndex));
        case 10: return Binary10FromEffect(Binary10NthOn(pkEffects->GetProjLightList(), uiIndex));
        case 11: return Binary10FromEffect(pkEffects->GetFogMap());
        default: return {}; // the lights' shadow maps come from their shadow generators
        }
    }
    // Reached when the object word is 0 or there is no effect state.
    const auto* pkTexturing =
        pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr;
    if (!pkTexturing)
        return {};
    const uint32_t uiSource = pkPass->GetTextureSource(j);
    // Bits 20 to 23 hold the kind and the low 16 bits the index: 0x00A00001 is kind 10, index 1,
    // the second decal map. Kinds 2 to 9 select texturing maps 0 to 7 and ignore the index.
    const unsigned int uiKind = (uiSource >> 20) & 0xF, uiIndex = uiSource & 0xFFFF;
    if (uiKind >= 2 && uiKind <= 9)
        return Binary10FromMap(pkTexturing->GetMap(uiKind - 2));
    if (uiKind == 10)
        return uiIndex < pkTexturing->GetDecalMapCount() ? Binary10FromMap(pkTexturing->GetDecalMap(uiIndex))
                                                         : Binary10Texture{};
    if (uiKind == 11)
        return uiIndex < pkTexturing->GetShaderMapCount() ? Binary10FromMap(pkTexturing->GetShaderMap(uiIndex))
                                                          : Binary10Texture{};
    return {};
}
} // namespace

// Turns a stage's file, entry and target strings into arguments for the program factory. False
// means that the pass names no file for the stage, and kRequest is then left as it was.
bool NiD3D10BinaryShader::MakeProgramRequest(const NiD3D10Pass* pkPass, NiD3D10Pass::Stage eStage,
                                             ProgramRequest& kRequest)
{
    const std::string& kFile = pkPass->GetProgramString(eStage, NiD3D10Pass::STRING_FILE);
    if (kFile.empty())
        return false;
    const std::string& kEntry = pkPass->GetProgramString(eStage, NiD3D10Pass::STRING_ENTRY);
    char acBase[260] = {}, acExt[260] = {};
    // Drive and directory are dropped, so the request carries a bare file name: Shaders/Water,
    // having no extension, becomes Water.vsh for the vertex stage.
    NiFilename::SplitPath(kFile.c_str(), nullptr, 0, nullptr, 0, acBase, sizeof(acBase), acExt, sizeof(acExt));
    static const char* const s_apcDefaultExt[NiD3D10Pass::STAGE_COUNT] = {".vsh", ".gsh", ".psh"};
    kRequest.m_kFile = std::string(acBase) + (acExt[0] ? acExt : s_apcDefaultExt[eStage]);
    // Caps the name at 259 characters, which with the terminator fits a 260-byte buffer.
    if (kRequest.m_kFile.size() >= 260)
        kRequest.m_kFile.resize(259);
    // The name keeps the path as given and adds the entry, so two entries of one file get
    // different names: Water.hlsl with entry Main is named Water.hlsl##Main.
    kRequest.m_kName = kEntry.empty() ? kFile : kFile + "##" + kEntry;
    kRequest.m_kTarget = pkPass->GetProgramString(eStage, NiD3D10Pass::STRING_TARGET);
    kRequest.m_uiFlags = 0;
    const char* pcTarget = kRequest.m_kTarget.c_str();
    // Direct3D 10 devices run only shader model 4 programs, so the older targets listed are
    // raised: ps_2_b becomes ps_4_0 and the flags are set. Any other target, such as vs_4_0 or a
    // geometry one, passes through with flags of 0.
    if (eStage == NiD3D10Pass::STAGE_VERTEX && Binary10InList(pcTarget, {"vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0"}))
    {
        kRequest.m_kTarget = "vs_4_0";
        kRequest.m_uiFlags = 4096;
    }
    else if (eStage == NiD3D10Pass::STAGE_PIXEL &&
             Binary10InList(pcTarget, {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"}))
    {
        kRequest.m_kTarget = "ps_4_0";
        kRequest.m_uiFlags = 4096;
    }
    return true;
}

void NiD3D10BinaryShader::LoadPrograms(NiD3D10Pass* pkPass)
{
    for (unsigned int s = 0; s < NiD3D10Pass::STAGE_COUNT; s++)
    {
        const auto eStage = static_cast<NiD3D10Pass::Stage>(s);
        ProgramRequest kRequest;
        if (!MakeProgramRequest(pkPass, eStage, kRequest))
            continue;
        const std::string& kEntry = pkPass->GetProgramString(eStage, NiD3D10Pass::STRING_ENTRY);
        const char* pcEntry = kEntry.empty() ? nullptr : kEntry.c_str();
        const char* pcTarget = kRequest.m_kTarget.empty() ? nullptr : kRequest.m_kTarget.c_str();
        if (eStage == NiD3D10Pass::STAGE_VERTEX)
        {
            NiD3D10VertexShaderPtr spProgram;
            // The pass receives the program only when the factory reports success; otherwise its
            // slot is left alone and the loop goes on to the next stage.
            if (NiD3D10ShaderProgramFactory::CreateVertexShaderFromFile(kRequest.m_kFile.c_str(), nullptr, nullptr,
                                                                        pcEntry, pcTarget, kRequest.m_uiFlags,
                                                                        kRequest.m_kName.c_str(), spProgram))
                pkPass->SetVertexShader(spProgram);
        }
        else if (eStage == NiD3D10Pass::STAGE_GEOMETRY)
        {
            NiD3D10GeometryShaderPtr spProgram;
            if (NiD3D10ShaderProgramFactory::CreateGeometryShaderFromFile(kRequest.m_kFile.c_str(), nullptr, nullptr,
                                                                          pcEntry, pcTarget, kRequest.m_uiFlags,
                                                                          kRequest.m_kName.c_str(), spProgram))
                pkPass->SetGeometryShader(spProgram);
        }
        else
        {
            NiD3D10PixelShaderPtr spProgram;
            if (NiD3D10ShaderProgramFactory::CreatePixelShaderFromFile(kRequest.m_kFile.c_str(), nullptr, nullptr,
                                                                       pcEntry, pcTarget, kRequest.m_uiFlags,
                                                                       kRequest.m_kName.c_str(), spProgram))
                pkPass->SetPixelShader(spProgram);
        }
    }
}

bool NiD3D10BinaryShader::Initialize()
{
    // A repeated call succeeds at once, without creating the programs again.
    if (IsInitialized())
        return true;
    for (NiD3D10Pass* pkPass : m_kPasses)
        if (pkPass)
            LoadPrograms(pkPass);
    // The passes' programs and the skinning parameters are both in place before the base class
    // initialises.
    SetSkinningParameters(true, m_uiBoneMatrixRegisters, m_uiBoneCalcMethod == 1);
    return NiD3D10Shader::Initialize();
}

bool NiD3D10BinaryShader::IsTimeConstantMap(const NiD3D10ShaderConstantMap* pkMap)
{
    if (!pkMap)
        return false;
    for (const char* pcName : {"time", "sin_time", "cos_time", "tan_time", "time_sin_cos_tan"})
        if (pkMap->GetEntry(pcName))
            return true;
    return false;
}

void NiD3D10BinaryShader::SetPassUserData(unsigned int uiPass, NSBUserDefinedDataSet* pkData)
{
    // Grows the list on demand: setting pass 3 first makes four entries, with 0 to 2
    // default-constructed. Setting a pass again replaces its data.
    if (uiPass >= m_kPassUserData.size())
        m_kPassUserData.resize(uiPass + 1);
    m_kPassUserData[uiPass] = pkData;
}

bool NiD3D10BinaryShader::SetupGeometry(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;
    // Blending asked by the shader-wide group or the first pass's.
    bool bBlend = false;
    const NiD3D10RenderStateGroup* apkGroups[2] = {m_spRenderStateGroup,
                                                   GetPass(0) ? GetPass(0)->GetRenderStateGroup() : nullptr};
    for (const NiD3D10RenderStateGroup* pkGroup : apkGroups)
        for (unsigned int t = 0; pkGroup && t < NiD3D10RenderStateGroup::TARGET_COUNT; t++)
        {
            bool bEnable = false;
            // The getter's result tells whether the field is set for this target and bEnable holds
            // its value, so both must be true.
            bBlend = bBlend || (pkGroup->GetBlendEnable(t, bEnable) && bEnable);
        }
    if (bBlend)
    {
        auto* pkHeld = static_cast<NiAlphaProperty*>(pkGeometry->GetProperty(NiProperty::ALPHA));
        // An alpha property that already blends or tests is kept. Any other is detached and a new
        // one attached rather than edited in place, so another object sharing the old property
        // sees no change.
        if (!pkHeld || (!pkHeld->GetAlphaBlending() && !pkHeld->GetAlphaTesting()))
        {
            NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
            spAlpha->SetFlags(0x00EC | 0x0001);
            spAlpha->SetTestRef(0);
            pkGeometry->RemoveProperty(NiProperty::ALPHA);
            pkGeometry->AttachProperty(spAlpha);
        }
    }

    bool bTime = false;
    // Searches the shader-wide maps first, then those of each pass; one time map anywhere is
    // enough.
    for (unsigned int s = 0; s < NiD3D10Pass::STAGE_COUNT && !bTime; s++)
        for (NiD3D10ShaderConstantMap* pkMap : m_akMaps[s])
            bTime = bTime || IsTimeConstantMap(pkMap);
    for (const NiD3D10Pass* pkPass : m_kPasses)
        for (unsigned int s = 0; pkPass && s < NiD3D10Pass::STAGE_COUNT && !bTime; s++)
            for (unsigned int m = 0; m < pkPass->GetConstantMapCount(static_cast<NiD3D10Pass::Stage>(s)); m++)
                bTime = bTime || IsTimeConstantMap(pkPass->GetConstantMap(static_cast<NiD3D10Pass::Stage>(s), m));
    // One controller per geometry, however many shaders set it up.
    if (bTime && !NiTimeSyncController::HasController(pkGeometry))
    {
        NiTimeSyncController* pkController = new NiTimeSyncController;
        pkController->SetTarget(pkGeometry);
        // Marks the geometry and each ancestor up to the root, not just the object the controller
        // targets.
        for (NiAVObject* pkObject = pkGeometry; pkObject; pkObject = pkObject->GetParent())
            pkObject->SetSelectiveUpdate(true);
    }
    return NiD3D10Shader::SetupGeometry(pkGeometry);
}

unsigned int NiD3D10BinaryShader::UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                 NiGeometryBufferData* pkBuffer, const NiPropertyState* pkState,
                                                 const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                                 const NiBound& kBound)
{
    constexpr unsigned int uiStage = NiD3D10RenderStateGroup::PIXEL_STAGE;
    for (NiD3D10Pass* pkPass : m_kPasses)
    {
        if (!pkPass)
            continue;
        for (unsigned int j = 0; j < pkPass->GetSamplerCount(); j++)
        {
            const Binary10Texture kPicked = Binary10Pick(pkPass, j, pkState, pkEffects);
            // Written on every call, null included, so a texture picked for an earlier geometry
            // does not linger in the pass.
            pkPass->SetPixelTexture(j, kPicked.m_pkTexture);
            NiD3D10RenderStateGroup* pkGroup = pkPass->GetRenderStateGroup();
            if (!pkGroup)
            {
                pkPass->SetRenderStateGroup(new NiD3D10RenderStateGroup);
                pkGroup = pkPass->GetRenderStateGroup();
            }
            D3D10_FILTER eFilter;
            // A filter already in the group wins over the picked texture's mode. The maximum LOD
            // hangs on the same test because it belongs with the filter;
            // NSBD3D10StateGroup::TranslateSamplerStates also sets the two together.
            if (!pkGroup->GetSamplerFilter(uiStage, j, eFilter))
            {
                pkGroup->SetSamplerFilter(
                    uiStage, j, NiD3D10RenderStateManager::ConvertGbFilterModeToD3D10Filter(kPicked.m_uiFilter));
                pkGroup->SetSamplerMaxLOD(
                    uiStage, j,
                    NiD3D10RenderStateManager::ConvertGbFilterModeToMipmapEnable(kPicked.m_uiFilter)
                        ? BINARY10_FLOAT32_MAX
                        : 0.0f);
            }
            D3D10_TEXTURE_ADDRESS_MODE eMode;
            // The two directions are tested separately, so a group that sets only U still takes V
            // from the clamp mode.
            if (!pkGroup->GetSamplerAddressU(uiStage, j, eMode))
                pkGroup->SetSamplerAddressU(
                    uiStage, j, NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressU(kPicked.m_uiClamp));
            if (!pkGroup->GetSamplerAddressV(uiStage, j, eMode))
                pkGroup->SetSamplerAddressV(
                    uiStage, j, NiD3D10RenderStateManager::ConvertGbClampModeToD3D10AddressV(kPicked.m_uiClamp));
        }
    }
    // Runs last, so that the base class finds the textures and sampler fields already filled in.
    return NiD3D10Shader::UpdatePipeline(pkGeometry, pkSkin, pkBuffer, pkState, pkEffects, kWorld, kBound);
}
