/*
 * Keeps the text copies of the shader descriptions and widens their version ranges. Both text
 * setters go through ReplaceOwnedText, and the four version methods pass their own pair of limits
 * to WidenRange.
 */
#include "engine/main/NiShaderDescBase.h"

#include "engine/system/NiMemObject.h"

#include <cstring>

NiShaderDescBase::~NiShaderDescBase()
{
    NiMemFree(m_pcName);
    NiMemFree(m_pcDescription);
}

// The old copy is freed before pcText is read, so pcText must not point into the text being
// replaced.
void NiShaderDescBase::ReplaceOwnedText(char*& pcOwned, const char* pcText)
{
    NiMemFree(pcOwned);
    pcOwned = nullptr;
    if (!pcText || !*pcText)
        return;
    const size_t stLength = std::strlen(pcText);
    pcOwned = static_cast<char*>(NiMemAlloc(stLength + 1));
    std::memcpy(pcOwned, pcText, stLength + 1);
}

void NiShaderDescBase::SetName(const char* pcName)
{
    ReplaceOwnedText(m_pcName, pcName);
}

void NiShaderDescBase::SetDescription(const char* pcDescription)
{
    ReplaceOwnedText(m_pcDescription, pcDescription);
}

// The two tests are independent because the first version must set both limits: from 0xFFFFFFFF
// and 0, version 5 gives 5 and 5, and then 3 gives 3 and 5.
void NiShaderRequirementDesc::WidenRange(uint32_t& uiMin, uint32_t& uiMax, uint32_t uiVersion)
{
    if (uiVersion < uiMin)
        uiMin = uiVersion;
    if (uiVersion > uiMax)
        uiMax = uiVersion;
}

void NiShaderRequirementDesc::AddVertexShaderVersion(uint32_t uiVersion)
{
    WidenRange(m_uiMinVertexShaderVersion, m_uiMaxVertexShaderVersion, uiVersion);
}

void NiShaderRequirementDesc::AddGeometryShaderVersion(uint32_t uiVersion)
{
    WidenRange(m_uiMinGeometryShaderVersion, m_uiMaxGeometryShaderVersion, uiVersion);
}

void NiShaderRequirementDesc::AddPixelShaderVersion(uint32_t uiVersion)
{
    WidenRange(m_uiMinPixelShaderVersion, m_uiMaxPixelShaderVersion, uiVersion);
}

void NiShaderRequirementDesc::AddUserDefinedVersion(uint32_t uiVersion)
{
    WidenRange(m_uiMinUserDefinedVersion, m_uiMaxUserDefinedVersion, uiVersion);
}
