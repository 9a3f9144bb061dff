/*
 * Adds uniquely keyed entries to an NSB constant map and converts such maps into Direct3D 10 ones.
 * The three public getters differ only in the stage number and the name used in error reports;
 * MakeStageMap does the work, passing entry after entry to ProcessEntry, which fills the new map.
 */
#include "engine/shaders/d3d10/NSBD3D10ConstantMap.h"

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"

bool NSBD3D10ConstantMap::AddEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiExtra, uint32_t uiRegister,
                                   uint32_t uiRegisterCount, const char* pcVariableName, uint32_t uiDataSize,
                                   uint32_t uiDataStride, const void* pvData, bool bCopy)
{
    // The key is looked up before anything is built, so a refused entry leaves the list as it was.
    if (GetEntryByKey(pcKey))
    {
        NiShaderFactory::ReportError(1, 1,
                                     "* ERROR: NSBD3D10ConstantMap::AddEntry\n    Failed to add entry %s\n"
                                     "    It already exists!\n",
                                     pcKey);
        return false;
    }
    m_kEntries.push_back(MakeEntry(pcKey, uiFlags, uiExtra, uiRegister, uiRegisterCount, pcVariableName, uiDataSize,
                                   uiDataStride, pvData, bCopy));
    return true;
}

NiD3D10ShaderConstantMap* NSBD3D10ConstantMap::MakeStageMap(const NSBConstantMap* pkMap, uint32_t uiProgramType,
                                                            NiShaderDesc* pkDesc, const char* pcWho)
{
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    // All these tests come before the allocation. Null is thus an ordinary answer for an absent or
    // empty map, and nothing is reported.
    if (!pkMap || !pkRenderer || pkMap->GetProgramType() != uiProgramType || pkMap->GetTotalEntryCount() == 0)
        return nullptr;
    // The stage number is both compared with the NSB map's type and cast to the engine's program
    // type, so the two numberings must agree.
    NiD3D10ShaderConstantMap* pkResult =
        new NiD3D10ShaderConstantMap(static_cast<NiGPUProgram::ProgramType>(uiProgramType));
    const std::vector<NSBCM_EntryPtr> kNone;
    const std::vector<NSBCM_EntryPtr>* pkPlatform = pkMap->GetPlatformList(PLATFORM_D3D10);
    // Main entries are processed before the platform's own, so the result receives them in that
    // order.
    for (const std::vector<NSBCM_EntryPtr>* pkList : {&pkMap->GetEntries(), pkPlatform ? pkPlatform : &kNone})
    {
        for (const NSBCM_EntryPtr& spEntry : *pkList)
        {
            if (ProcessEntry(pkRenderer, pkDesc, spEntry, pkResult))
                continue;
            // An entry without a key still needs a string for the %s of the report.
            const char* pcKey = spEntry->GetKey().Exists() ? static_cast<const char*>(spEntry->GetKey()) : "";
            NiShaderFactory::ReportError(1, 1, "* ERROR: NSBD3D10ConstantMap::%s\n    Failed processing of entry %s\n",
                                         pcWho, pcKey);
        }
    }
    return pkResult;
}

NiD3D10ShaderConstantMap* NSBD3D10ConstantMap::GetVertexConstantMap(const NSBConstantMap* pkMap, NiShaderDesc* pkDesc)
{
    return MakeStageMap(pkMap, 0, pkDesc, "GetVertexConstantMap");
}

NiD3D10ShaderConstantMap* NSBD3D10ConstantMap::GetGeometryConstantMap(const NSBConstantMap* pkMap, NiShaderDesc* pkDesc)
{
    return MakeStageMap(pkMap, 2, pkDesc, "GetGeometryConstantMap");
}

NiD3D10ShaderConstantMap* NSBD3D10ConstantMap::GetPixelConstantMap(const NSBConstantMap* pkMap, NiShaderDesc* pkDesc)
{
    return MakeStageMap(pkMap, 1, pkDesc, "GetPixelConstantMap");
}
