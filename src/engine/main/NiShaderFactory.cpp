#include "engine/main/NiShaderFactory.h"

#include "engine/main/NiTPointerList.h"
#include "engine/system/NiSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

NiShaderFactory* NiShaderFactory::ms_pkShaderFactory = nullptr;

NiShaderFactory::NiShaderFactory()
{
    if (!ms_pkShaderFactory)
        ms_pkShaderFactory = this;
}

NiShaderFactory::~NiShaderFactory()
{
    if (ms_pkShaderFactory == this)
        ms_pkShaderFactory = nullptr;
}

void NiShaderFactory::ClearShaders()
{
    if (ms_pkShaderFactory)
        ms_pkShaderFactory->RemoveAllShaders();
}

void NiShaderFactory::ClearLibraries()
{
    if (ms_pkShaderFactory)
        ms_pkShaderFactory->RemoveAllLibraries();
}

bool NiShaderFactory::SetLibraryCreationCallback(NISHADERLIBRARY_CLASSCREATIONCALLBACK pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnClassCreate = pfnCallback;
    return true;
}

bool NiShaderFactory::SetParserCallback(NISHADERFACTORY_RUNPARSERCALLBACK pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnRunParser = pfnCallback;
    return true;
}

bool NiShaderFactory::SetErrorCallback(NISHADERFACTORY_ERRORCALLBACK pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnErrorCallback = pfnCallback;
    return true;
}

void NiShaderFactory::ReportError(unsigned int uiErrorCode, bool bRecoverable, const char* pcFormat, ...)
{
    if (!ms_pkShaderFactory || !ms_pkShaderFactory->m_pfnErrorCallback || !pcFormat)
        return;
    char acText[1024];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    ms_pkShaderFactory->m_pfnErrorCallback(acText, uiErrorCode, bRecoverable);
}

NiGlobalConstantEntry::NiGlobalConstantEntry(const char* pcKey, unsigned int uiType, unsigned int uiDataSize,
                                             const void* pvData)
    : m_kKey(pcKey), m_uiType(uiType)
{
    SetData(uiDataSize, pvData);
}

NiGlobalConstantEntry::~NiGlobalConstantEntry()
{
    NiMemFree(m_pvData);
}

void NiGlobalConstantEntry::SetData(unsigned int uiDataSize, const void* pvData)
{
    void* pvCopy = nullptr;
    if (pvData && uiDataSize)
    {
        pvCopy = NiMemAlloc(uiDataSize);
        std::memcpy(pvCopy, pvData, uiDataSize);
    }
    NiMemFree(m_pvData);
    m_pvData = pvCopy;
    m_uiDataSize = pvCopy ? uiDataSize : 0;
}

namespace
{
// The global constants, made on first use and emptied when the engine shuts down (before its
// string table and its list nodes go), so an engine started again begins with none.
NiTPointerList<NiGlobalConstantEntryPtr>* g_pkShaderFactoryGlobals = nullptr;

NiTPointerList<NiGlobalConstantEntryPtr>& ShaderFactoryGlobals()
{
    if (!g_pkShaderFactoryGlobals)
        g_pkShaderFactoryGlobals = new NiTPointerList<NiGlobalConstantEntryPtr>;
    return *g_pkShaderFactoryGlobals;
}
} // namespace

NiGlobalConstantEntry* NiShaderFactory::GetGlobalShaderConstantEntry(const char* pcKey)
{
    if (!pcKey)
        return nullptr;
    NiTPointerList<NiGlobalConstantEntryPtr>& kGlobals = ShaderFactoryGlobals();
    for (NiTListIterator kPos = kGlobals.GetHeadPos(); kPos;)
    {
        NiGlobalConstantEntry* pkEntry = kGlobals.GetNext(kPos);
        if (pkEntry->GetKey().GetString() && std::strcmp(pkEntry->GetKey().GetString(), pcKey) == 0)
            return pkEntry;
    }
    return nullptr;
}

void NiShaderFactory::_SDMShutdown()
{
    if (!g_pkShaderFactoryGlobals)
        return;
    g_pkShaderFactoryGlobals->RemoveAll();
    delete g_pkShaderFactoryGlobals;
    g_pkShaderFactoryGlobals = nullptr;
}

bool NiShaderFactory::RegisterGlobalShaderConstant(const char* pcKey, unsigned int uiType, unsigned int uiDataSize,
                                                   const void* pvData)
{
    if (!pcKey || !*pcKey)
        return false;
    NiGlobalConstantEntry* pkEntry = GetGlobalShaderConstantEntry(pcKey);
    if (!pkEntry)
    {
        pkEntry = new NiGlobalConstantEntry(pcKey, uiType, uiDataSize, pvData);
        ShaderFactoryGlobals().AddTail(pkEntry);
    }
    pkEntry->m_uiRegistrations++;
    return true;
}

bool NiShaderFactory::ReleaseGlobalShaderConstant(const char* pcKey)
{
    NiGlobalConstantEntry* pkEntry = GetGlobalShaderConstantEntry(pcKey);
    if (!pkEntry)
        return false;
    if (--pkEntry->m_uiRegistrations == 0)
        ShaderFactoryGlobals().Remove(pkEntry);
    return true;
}
