#include "engine/shaders/d3d10/NSBD3D10Records.h"

#include <algorithm>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NSBD3D10StateGroup.h"

bool NSBD3D10Texture::ConvertTextureFlags(uint32_t uiFlags, uint32_t& uiSource, uint32_t& uiIndex)
{
    uiSource = 0;
    uiIndex = 0;
    if (uiFlags == 0)
        return true;
    const uint32_t uiKind = (uiFlags >> 20) & 0xF;
    if (uiKind >= 1 && uiKind <= 9)
    {
        uiSource = uiKind << 20;
        return true;
    }
    const uint32_t uiObject = (uiFlags >> 24) & 0xF;
    if (uiObject == 1 || uiObject == 2)
    {
        uiSource = (uiObject == 1 ? 10u : 11u) << 20;
        uiIndex = uiFlags & 0xFFFF;
        return true;
    }
    return false;
}

bool NSBD3D10Texture::SetupTexture(const NSBTexture& kTexture, NiD3D10Pass* pkPass)
{
    uint32_t uiSource = 0, uiIndex = 0;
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
    const unsigned int uiSampler = pkPass->GetSamplerCount();
    if (!pkPass->SetSamplerName(uiSampler, kStage.GetName()))
        return false;
    NSBStateGroup* pkStates = kStage.PeekSamplerStageGroup();
    if (!pkStates || pkStates->GetStateCount() == 0)
        return true;
    if (!pkPass->GetRenderStateGroup())
        pkPass->SetRenderStateGroup(new NiD3D10RenderStateGroup);
    return NSBD3D10StateGroup::TranslateSamplerStates(*pkStates, *pkPass->GetRenderStateGroup(), uiSampler);
}

NiD3D10VertexDescriptionPtr NSBD3D10PackingDef::GetVertexDescription(const NSBPackingDef& kDefinition)
{
    unsigned int auiPerStream[NSBPackingDef::MAX_STREAMS] = {};
    unsigned int uiStreams = 0, uiMostEntries = 0;
    for (unsigned int i = 0; i < kDefinition.GetEntryCount(); i++)
    {
        const NSBPackingDef::NSBPDEntry& kEntry = *kDefinition.GetEntry(i);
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
        const unsigned int uiIndex = auiNext[kEntry.m_uiStream]++;
        const uint32_t uiType = NSBPackingDef::ConvertPackingType(kEntry.m_uiType);
        if (kEntry.m_uiUsage == NSBPackingDef::USAGE_NONE)
        {
            spDescription->SetEntry(uiIndex, kEntry.m_uiInput, uiType, kEntry.m_uiStream);
        }
        else
        {
            const char* pcUsage = NiShaderDeclaration::GetSemanticName(kEntry.m_uiUsage);
            spDescription->SetEntry(kEntry.m_uiStream, uiIndex, static_cast<int>(kEntry.m_uiInput), uiType,
                                    NiFixedString(pcUsage ? pcUsage : ""), kEntry.m_uiUsageIndex,
                                    kEntry.m_uiTesselator);
        }
    }
    return spDescription;
}
