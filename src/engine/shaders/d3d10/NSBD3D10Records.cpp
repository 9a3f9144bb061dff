/*
 * Fills a Direct3D 10 binary shader from an NSB implementation, working from the outside in.
 * SetupNiD3D10BinaryShader copies the requirements, sets the shader-wide constant maps and states,
 * and then has SetupNiD3D10Pass fill a new pass for each source pass present, which in turn adds
 * samplers and textures. A table pairing each stage with its map maker lets both levels use the
 * same loop. GetVertexDescription stands apart and converts the vertex layout. A failed step
 * returns false at once and can leave the target partly filled, so the caller has to drop it.
 */
#include "engine/shaders/d3d10/NSBD3D10Records.h"

#include <algorithm>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NSBD3D10ConstantMap.h"
#include "engine/shaders/d3d10/NSBD3D10StateGroup.h"
#include "engine/shaders/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaders/nsb/NSBShader.h"

bool NSBD3D10Texture::ConvertTextureFlags(uint32_t uiFlags, uint32_t& uiSource, uint32_t& uiIndex)
{
    uiSource = 0;
    uiIndex = 0;
    if (uiFlags == 0)
        return true;
    // This kind is tested first and wins over the object bits below. For example 0x00300000 gives
    // kind 3, source 0x00300000 and index 0; with 0x01300005 the result is the same, and the 1 and
    // the 5 are ignored.
    const uint32_t uiKind = (uiFlags >> 20) & 0xF;
    if (uiKind >= 1 && uiKind <= 9)
    {
        uiSource = uiKind << 20;
        return true;
    }
    const uint32_t uiObject = (uiFlags >> 24) & 0xF;
    if (uiObject == 1 || uiObject == 2)
    {
        // The two object kinds continue the numbering after 9, as 10 and 11. So 0x01000005 gives
        // source 0x00A00000 with index 5, and 0x02000003 gives source 0x00B00000 with index 3.
        uiSource = (uiObject == 1 ? 10u : 11u) << 20;
        uiIndex = uiFlags & 0xFFFF;
        return true;
    }
    return false;
}

bool NSBD3D10Texture::SetupTexture(const NSBTexture& kTexture, NiD3D10Pass* pkPass)
{
    uint32_t uiSource = 0, uiIndex = 0;
    // The flags are converted before AddTexture, so flags that cannot be converted do not use up a
    // texture slot of the pass.
    if (!pkPass || !ConvertTextureFlags(kTexture.m_uiTextureFlags, uiSource, uiIndex))
        return false;
    const int iTexture = pkPass->AddTexture();
    if (iTexture < 0)
        return false;
    return pkPass->SetTexture(static_cast<unsigned int>(iTexture), kTexture.GetName(), uiSource, uiIndex,
                              kTexture.m_usObjTextureFlags);
}

bool NSBD3D10TextureStage::SetupSampler(const NSBTextureStage& kStage, NiD3D10Pass* pkPass)
{
    if (!pkPass)
        return false;
    // The current count serves as the index of the new sampler, so samplers are numbered in the
    // order of the calls and not by the stage's own number.
    const unsigned int uiSampler = pkPass->GetSamplerCount();
    if (!pkPass->SetSamplerName(uiSampler, kStage.GetName()))
        return false;
    NSBStateGroup* pkStates = kStage.PeekSamplerStageGroup();
    // A stage without sampler states is still a success: the sampler has its name, and no state
    // group is made for it.
    if (!pkStates || pkStates->GetStateCount() == 0)
        return true;
    // All samplers of a pass write into one group, which also holds the pass's render states. An
    // existing group must therefore be added to, never replaced.
    if (!pkPass->GetRenderStateGroup())
        pkPass->SetRenderStateGroup(new NiD3D10RenderStateGroup);
    return NSBD3D10StateGroup::TranslateSamplerStates(*pkStates, *pkPass->GetRenderStateGroup(), uiSampler);
}

NiD3D10VertexDescriptionPtr NSBD3D10PackingDef::GetVertexDescription(const NSBPackingDef& kDefinition)
{
    // The first walk checks each entry and measures the size needed. Entries in streams 0, 2, 0
    // give counts of 2, 0, 1, so the description is created for 2 entries per stream and 3
    // streams, with the unused stream 1 included.
    unsigned int auiPerStream[NSBPackingDef::MAX_STREAMS] = {};
    unsigned int uiStreams = 0, uiMostEntries = 0;
    for (unsigned int i = 0; i < kDefinition.GetEntryCount(); i++)
    {
        const NSBPackingDef::NSBPDEntry& kEntry = *kDefinition.GetEntry(i);
        // The stream is checked before it indexes the arrays of MAX_STREAMS elements. The second
        // walk relies on this check and does not repeat it.
        if (kEntry.m_uiStream >= NSBPackingDef::MAX_STREAMS ||
            NSBPackingDef::ConvertPackingType(kEntry.m_uiType) == NSBPackingDef::NO_DECLARATION_TYPE)
        {
            NiShaderFactory::ReportError(1, 1,
                                         "* ERROR: NSBD3D10PackingDef::GetVertexDescription\n    %s - stream %u, "
                                         "register %u: type %u has no declaration type\n",
                                         kDefinition.GetName() ? kDefinition.GetName() : "", kEntry.m_uiStream,
                                         kEntry.m_uiRegister, kEntry.m_uiType);
            return nullptr;
        }
        uiMostEntries = std::max(uiMostEntries, ++auiPerStream[kEntry.m_uiStream]);
        uiStreams = std::max(uiStreams, kEntry.m_uiStream + 1);
    }
    NiD3D10VertexDescriptionPtr spDescription;
    if (!NiD3D10VertexDescription::Create(uiMostEntries, uiStreams, spDescription))
        return nullptr;
    // Each stream's entries are numbered in their own order, whatever streams come between.
    unsigned int auiNext[NSBPackingDef::MAX_STREAMS] = {};
    for (unsigned int i = 0; i < kDefinition.GetEntryCount(); i++)
    {
        const NSBPackingDef::NSBPDEntry& kEntry = *kDefinition.GetEntry(i);
        // With streams 0, 2, 0 the entries get the indices 0, 0, 1.
        const unsigned int uiIndex = auiNext[kEntry.m_uiStream]++;
        const uint32_t uiType = NSBPackingDef::ConvertPackingType(kEntry.m_uiType);
        // The two SetEntry overloads take their arguments in different orders: without a usage the
        // index comes first and the stream last, with a usage the stream leads and the index
        // follows.
        if (kEntry.m_uiUsage == NSBPackingDef::USAGE_NONE)
        {
            spDescription->SetEntry(uiIndex, kEntry.m_uiInput, uiType, kEntry.m_uiStream);
        }
        else
        {
            // A usage that has no semantic name is passed on as an empty string, since the fixed
            // string is built from a non-null pointer here.
            const char* pcUsage = NiShaderDeclaration::GetSemanticName(kEntry.m_uiUsage);
            spDescription->SetEntry(kEntry.m_uiStream, uiIndex, static_cast<int>(kEntry.m_uiInput), uiType,
                                    NiFixedString(pcUsage ? pcUsage : ""), kEntry.m_uiUsageIndex,
                                    kEntry.m_uiTesselator);
        }
    }
    return spDescription;
}

namespace
{
// The shared signature of the three getters of NSBD3D10ConstantMap, which lets the stage table
// hold them as plain function pointers.
typedef NiD3D10ShaderConstantMap* (*NSB10MapMaker)(const NSBConstantMap*, NiShaderDesc*);

struct NSB10StageMaps
{
    NiD3D10Pass::Stage m_eStage;
    NSB10MapMaker m_pfnMake;
};

// Both set-up functions walk this table. A stage added here also needs a case in each of the four
// switch helpers below, whose default is the pixel stage.
constexpr NSB10StageMaps kNSB10StageMaps[] = {
    {NiD3D10Pass::STAGE_VERTEX, &NSBD3D10ConstantMap::GetVertexConstantMap},
    {NiD3D10Pass::STAGE_GEOMETRY, &NSBD3D10ConstantMap::GetGeometryConstantMap},
    {NiD3D10Pass::STAGE_PIXEL, &NSBD3D10ConstantMap::GetPixelConstantMap},
};

// A translated copy of an NSB render-state group: null for none or an empty one; false when
// the translation fails.
bool NSB10TranslateGroup(NSBStateGroup* pkStates, NiD3D10RenderStateGroupPtr& spGroup)
{
    spGroup = nullptr;
    if (!pkStates || pkStates->GetStateCount() == 0)
        return true;
    spGroup = new NiD3D10RenderStateGroup;
    if (NSBD3D10StateGroup::TranslateRenderStates(*pkStates, *spGroup))
        return true;
    // A half-translated group is dropped, so the caller gets either a complete group or null.
    spGroup = nullptr;
    return false;
}

// Must choose the same array as NSB10PassMapCount for a stage, because the count from there bounds
// the index used here.
NSBConstantMap* NSB10PassMap(const NSBPass& kPass, NiD3D10Pass::Stage eStage, unsigned int uiIndex)
{
    switch (eStage)
    {
    case NiD3D10Pass::STAGE_VERTEX: return kPass.PeekVertexConstantMap(uiIndex);
    case NiD3D10Pass::STAGE_GEOMETRY: return kPass.PeekGeometryConstantMap(uiIndex);
    default: return kPass.PeekPixelConstantMap(uiIndex);
    }
}

unsigned int NSB10PassMapCount(const NSBPass& kPass, NiD3D10Pass::Stage eStage)
{
    switch (eStage)
    {
    case NiD3D10Pass::STAGE_VERTEX: return kPass.GetVertexConstantMapArraySize();
    case NiD3D10Pass::STAGE_GEOMETRY: return kPass.GetGeometryConstantMapArraySize();
    default: return kPass.GetPixelConstantMapArraySize();
    }
}

// The implementation-level twin of NSB10PassMap, for maps that belong to the whole shader; its
// indices are bounded by NSB10ImplementationMapCount.
NSBConstantMap* NSB10ImplementationMap(const NSBImplementation& kImpl, NiD3D10Pass::Stage eStage, unsigned int uiIndex)
{
    switch (eStage)
    {
    case NiD3D10Pass::STAGE_VERTEX: return kImpl.PeekVertexConstantMap(uiIndex);
    case NiD3D10Pass::STAGE_GEOMETRY: return kImpl.PeekGeometryConstantMap(uiIndex);
    default: return kImpl.PeekPixelConstantMap(uiIndex);
    }
}

unsigned int NSB10ImplementationMapCount(const NSBImplementation& kImpl, NiD3D10Pass::Stage eStage)
{
    switch (eStage)
    {
    case NiD3D10Pass::STAGE_VERTEX: return kImpl.GetVertexConstantMapArraySize();
    case NiD3D10Pass::STAGE_GEOMETRY: return kImpl.GetGeometryConstantMapArraySize();
    default: return kImpl.GetPixelConstantMapArraySize();
    }
}

void NSB10CopyProgram(const NSBProgramNames& kNames, NiD3D10Pass::Stage eStage, NiD3D10Pass& kPass)
{
    // Only the file name is kept per platform; the entry point and the target are single strings
    // in the NSB record.
    kPass.SetProgramString(eStage, NiD3D10Pass::STRING_FILE, kNames.m_akFile[NSBProgramNames::D3D10].c_str());
    kPass.SetProgramString(eStage, NiD3D10Pass::STRING_ENTRY, kNames.m_kEntryPoint.c_str());
    kPass.SetProgramString(eStage, NiD3D10Pass::STRING_TARGET, kNames.m_kTarget.c_str());
}
} // namespace

bool NSBD3D10Pass::SetupNiD3D10Pass(const NSBPass& kSource, NiD3D10Pass& kPass, NiShaderDesc* pkDesc)
{
    NiD3D10RenderStateGroupPtr spGroup;
    if (!NSB10TranslateGroup(kSource.PeekRenderStateGroup(), spGroup))
        return false;
    // This must come before the samplers are set up. SetupSampler adds its states to the group set
    // here, or makes one if it is null, and setting the group afterwards would discard those
    // states.
    kPass.SetRenderStateGroup(spGroup);

    for (const NSB10StageMaps& kStage : kNSB10StageMaps)
        for (unsigned int i = 0; i < NSB10PassMapCount(kSource, kStage.m_eStage); i++)
            kPass.SetConstantMap(kStage.m_eStage, i,
                                 kStage.m_pfnMake(NSB10PassMap(kSource, kStage.m_eStage, i), pkDesc));

    NSB10CopyProgram(kSource.m_kVertexProgram, NiD3D10Pass::STAGE_VERTEX, kPass);
    NSB10CopyProgram(kSource.m_kGeometryProgram, NiD3D10Pass::STAGE_GEOMETRY, kPass);
    NSB10CopyProgram(kSource.m_kPixelProgram, NiD3D10Pass::STAGE_PIXEL, kPass);

    // The limit is on the stages present, while the loops below run over the array size, which can
    // include empty slots. Those are skipped, so stages in slots 0 and 2 become samplers 0 and 1.
    if (kSource.GetStageCount() > NiD3D10Pass::MAX_TEXTURES)
        return false;
    for (unsigned int i = 0; i < kSource.GetStageArraySize(); i++)
    {
        const NSBTextureStage* pkStage = kSource.PeekStage(i);
        if (pkStage && !NSBD3D10TextureStage::SetupSampler(*pkStage, &kPass))
            return false;
    }

    if (kSource.GetTextureCount() == 0)
    {
        // Files older than the texture records: one texture per texture stage.
        for (unsigned int i = 0; i < kSource.GetStageArraySize(); i++)
        {
            const NSBTextureStage* pkStage = kSource.PeekStage(i);
            if (!pkStage)
                continue;
            // A temporary record carries the stage's name and flags, so that old and new files go
            // through the same SetupTexture. It is needed only for the length of the call.
            NSBTexture kTexture;
            kTexture.SetName(pkStage->GetName());
            kTexture.m_uiStage = pkStage->m_uiStage;
            kTexture.m_uiTextureFlags = pkStage->m_uiTextureFlags;
            kTexture.m_usObjTextureFlags = pkStage->m_usObjTextureFlags;
            if (!NSBD3D10Texture::SetupTexture(kTexture, &kPass))
                return false;
        }
        return true;
    }
    for (unsigned int i = 0; i < kSource.GetTextureArraySize(); i++)
    {
        const NSBTexture* pkTexture = kSource.PeekTexture(i);
        if (pkTexture && !NSBD3D10Texture::SetupTexture(*pkTexture, &kPass))
            return false;
    }
    return true;
}

bool NSBD3D10Implementation::SetupNiD3D10BinaryShader(NSBImplementation& kImplementation, NiD3D10BinaryShader& kShader,
                                                      NiShaderDesc* pkDesc, const char* pcShaderName)
{
    const NSBRequirements* pkReq = kImplementation.PeekRequirements();
    // Without requirements the shader gets neutral values: false and 0, but 0xFFFF for the UV
    // source, where 0 would be a value like any other.
    kShader.SetUsesNiRenderState(pkReq ? pkReq->m_bUsesNiRenderState : false);
    kShader.m_uiBonesPerPartition = pkReq ? pkReq->m_uiBonesPerPartition : 0;
    kShader.m_uiBoneMatrixRegisters = pkReq ? pkReq->m_uiBoneMatrixRegisters : 0;
    kShader.m_uiBoneCalcMethod = pkReq ? pkReq->m_uiBoneCalcMethod : 0;
    kShader.m_uiBinormalTangentMethod = pkReq ? pkReq->m_uiBinormalTangentMethod : 0;
    kShader.m_uiBinormalTangentUVSource = pkReq ? pkReq->m_uiBinormalTangentUVSource : 0xFFFF;

    for (const NSB10StageMaps& kStage : kNSB10StageMaps)
        for (unsigned int i = 0; i < NSB10ImplementationMapCount(kImplementation, kStage.m_eStage); i++)
            kShader.SetConstantMap(
                kStage.m_eStage, i,
                kStage.m_pfnMake(NSB10ImplementationMap(kImplementation, kStage.m_eStage, i), pkDesc));

    NiD3D10RenderStateGroupPtr spGroup;
    // These are the shader-wide states; each pass gets its own group in SetupNiD3D10Pass.
    if (!NSB10TranslateGroup(kImplementation.PeekRenderStateGroup(), spGroup))
        return false;
    kShader.SetRenderStateGroup(spGroup);

    for (unsigned int i = 0; i < kImplementation.GetPassArraySize(); i++)
    {
        NSBPass* pkSource = kImplementation.GetPass(i, false);
        if (!pkSource)
            continue;
        // Only the presence of a packing definition is tested here. Finding and converting it is
        // left to BuildShader, after this set-up.
        if (pkSource->m_kVertexProgram.AnyFile() && !kImplementation.GetPackingDef())
        {
            NiShaderFactory::ReportError(1, 0,
                                         "* ERROR:  NSBD3D10Implementation::SetupNiD3D10BinaryShader\nFailed to find "
                                         "packing definition for implementation that uses vertex shaders.\n"
                                         "Shader %s, implementation %s\n",
                                         pcShaderName ? pcShaderName : "",
                                         kImplementation.GetName() ? kImplementation.GetName() : "");
            return false;
        }
        // The flag is written into the source pass itself and stays there after the build. It is
        // only ever switched on here, never cleared.
        if (kImplementation.m_bSoftwareVP)
            pkSource->m_bSoftwareVP = true;
        NiD3D10PassPtr spPass = new NiD3D10Pass;
        if (!NSBD3D10Pass::SetupNiD3D10Pass(*pkSource, *spPass, pkDesc))
            return false;
        // A pass is appended only once it is complete, so the shader never holds a half-filled
        // one.
        kShader.AppendPass(spPass);
    }
    // Reached only when every pass has succeeded, so a failure above leaves the implementation's
    // earlier shader in place.
    kImplementation.SetLastD3D10Shader(&kShader);
    return true;
}
