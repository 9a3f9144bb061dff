/*
 * Gives static access to one current shader factory and keeps its table of global shader
 * constants. The static functions look up the current factory and answer false, null or 0, or do
 * nothing, when there is none. Loading libraries and running the parser are handed to callbacks
 * installed on that factory, while the shader, library and directory operations here have empty
 * bodies or fixed answers. Global constants are counted by registration, and the functions that
 * reach them hold the factory's lock during the look-up and any change.
 */
#include "engine/main/NiShaderFactory.h"

#include "engine/main/NiRenderer.h"
#include "engine/system/NiSystem.h"
#include "platform/os/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Set by the first factory constructed and cleared when that one is destroyed. It is a plain
// pointer and does not keep the factory alive.
NiShaderFactory* NiShaderFactory::ms_pkShaderFactory = nullptr;

namespace
{
// Holds the global-constant lock of a factory for one scope.
class ShaderFactoryGlobalLock
{
public:
    // Locking in the constructor and unlocking in the destructor releases the lock on every early
    // return of the functions below.
    explicit ShaderFactoryGlobalLock(NiCriticalSection& kLock) : m_kLock(kLock) { m_kLock.Lock(); }
    ~ShaderFactoryGlobalLock() { m_kLock.Unlock(); }
    // A copy would unlock a second time for a single Lock.
    ShaderFactoryGlobalLock(const ShaderFactoryGlobalLock&) = delete;
    ShaderFactoryGlobalLock& operator=(const ShaderFactoryGlobalLock&) = delete;

private:
    NiCriticalSection& m_kLock;
};
} // namespace

NiShaderFactory::NiShaderFactory() : m_kGlobalConstantMap(37)
{
    // Errors go to the debug log until SetErrorCallback installs something else.
    m_pfnErrorCallback = &DebugOutputErrorCallback;
    // The first factory made becomes the current one; the renderer's factory is made first.
    if (!ms_pkShaderFactory)
        ms_pkShaderFactory = this;
}

NiShaderFactory::~NiShaderFactory()
{
    if (ms_pkShaderFactory)
    {
        ms_pkShaderFactory->RemoveAllShaders();
        ms_pkShaderFactory->RemoveAllLibraries();
    }
    {
        // The inner block makes the guard release the lock before the factory's members, the lock
        // among them, are destroyed.
        ShaderFactoryGlobalLock kLock(m_kGlobalConstantLock);
        m_kGlobalConstantMap.RemoveAll();
    }
    // Destroying a factory that is not the current one leaves the pointer as it is.
    if (ms_pkShaderFactory == this)
        ms_pkShaderFactory = nullptr;
}

// Holds no shaders: this and the shader functions after it report nothing found, nothing released
// and no flag set.
NiShader* NiShaderFactory::RetrieveShader(const char*, unsigned int, bool)
{
    return nullptr;
}

NiShader* NiShaderFactory::FindShader(const char*, unsigned int)
{
    return nullptr;
}

bool NiShaderFactory::ReleaseShader(NiShader*)
{
    return false;
}

bool NiShaderFactory::ReleaseShader(const char*, unsigned int)
{
    return false;
}

void NiShaderFactory::InsertShader(NiShader*, unsigned int)
{}

void NiShaderFactory::RemoveShader(const char*, unsigned int)
{}

bool NiShaderFactory::IsShaderFlagSet(NiShader*)
{
    return false;
}

// Libraries are not kept here either: inserting and removing do nothing, and a walk from
// GetFirstLibrary ends at once.
void NiShaderFactory::InsertLibrary(NiShaderLibrary*)
{}

NiShaderLibrary* NiShaderFactory::FindLibrary(const char*)
{
    return nullptr;
}

void NiShaderFactory::RemoveLibrary(const char*)
{}

NiShaderLibrary* NiShaderFactory::GetFirstLibrary()
{
    return nullptr;
}

NiShaderLibrary* NiShaderFactory::GetNextLibrary()
{
    return nullptr;
}

// Without a renderer's factory there is no version encoding: every word reads as 0.
uint32_t NiShaderFactory::GetMajorVertexShaderVersion(uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::GetMinorVertexShaderVersion(uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::CreateVertexShaderVersion(uint32_t, uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::GetMajorGeometryShaderVersion(uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::GetMinorGeometryShaderVersion(uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::CreateGeometryShaderVersion(uint32_t, uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::GetMajorPixelShaderVersion(uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::GetMinorPixelShaderVersion(uint32_t)
{
    return 0;
}

uint32_t NiShaderFactory::CreatePixelShaderVersion(uint32_t, uint32_t)
{
    return 0;
}

const char* NiShaderFactory::GetPlatformName()
{
    return "";
}

void NiShaderFactory::SetProgramDirectory(const char*)
{}

void NiShaderFactory::AddProgramDirectory(const char*)
{}

void NiShaderFactory::RemoveProgramDirectory(const char*)
{}

void NiShaderFactory::RemoveAllProgramDirectories()
{}

// Answers false without writing to the output buffer, so callers may read the buffer only after
// true.
bool NiShaderFactory::LocateProgramFile(const char*, char*, unsigned int)
{
    return false;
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

// The callback is stored in the current factory, so one has to exist first; a call made earlier
// returns false and is not remembered. Null is accepted and takes the callback out, after which
// LoadAndRegisterShaderLibrary reports an error.
bool NiShaderFactory::SetClassCreateCallback(ClassCreateCallback pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnClassCreate = pfnCallback;
    return true;
}

bool NiShaderFactory::SetRunParserCallback(RunParserCallback pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnRunParser = pfnCallback;
    return true;
}

// A null callback silences error reports: ReportError then returns 0.
bool NiShaderFactory::SetErrorCallback(ErrorCallback pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnErrorCallback = pfnCallback;
    return true;
}

unsigned int NiShaderFactory::DebugOutputErrorCallback(const char* pcError, unsigned int, unsigned int)
{
    if (pcError)
        OsLogText(OsLogLevel::Debug, pcError);
    return 0;
}

// Formats the message in printf style and returns whatever the error callback answers. Without a
// current factory or a callback the result is 0, the same value that DebugOutputErrorCallback
// returns.
unsigned int NiShaderFactory::ReportError(unsigned int uiErrorCode, unsigned int uiSecond, const char* pcFormat, ...)
{
    if (!ms_pkShaderFactory)
        return 0;
    // vsnprintf cuts a longer message to 2047 characters and the terminator. The empty start value
    // is what the callback receives when the format is null.
    char acText[2048];
    acText[0] = '\0';
    if (pcFormat)
    {
        va_list kArgs;
        va_start(kArgs, pcFormat);
        std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
        va_end(kArgs);
    }
    if (!ms_pkShaderFactory->m_pfnErrorCallback)
        return 0;
    return ms_pkShaderFactory->m_pfnErrorCallback(acText, uiErrorCode, uiSecond);
}

bool NiShaderFactory::LoadAndRegisterShaderLibrary(const char* pcLibName, unsigned int uiDirectoryCount,
                                                   const char* const* apcDirectories, bool bRecurseSubFolders)
{
    NiShaderFactory* pkFactory = ms_pkShaderFactory;
    if (!pkFactory)
        return false;
    if (!pkFactory->m_pfnClassCreate)
    {
        ReportError(1, 0, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
        return false;
    }
    // Starts as null because the callback may succeed without handing back a library. The function
    // then returns true although nothing was inserted.
    NiShaderLibrary* pkLibrary = nullptr;
    const bool bResult = pkFactory->m_pfnClassCreate(pcLibName, NiRenderer::GetRenderer(), uiDirectoryCount,
                                                     apcDirectories, bRecurseSubFolders, &pkLibrary);
    if (bResult && pkLibrary)
        pkFactory->InsertLibrary(pkLibrary);
    return bResult;
}

// The return value is the callback's own; 0 also stands for a missing factory or callback, so it
// does not tell these cases apart.
unsigned int NiShaderFactory::RunShaderParser(const char* pcLibName, const char* pcDirectory, bool bRecurseSubFolders)
{
    NiShaderFactory* pkFactory = ms_pkShaderFactory;
    if (!pkFactory)
        return 0;
    if (!pkFactory->m_pfnRunParser)
    {
        ReportError(1, 0, "LoadAndRegisterShaderLibrary: No valid RunParser call\n");
        return 0;
    }
    return pkFactory->m_pfnRunParser(pcLibName, NiRenderer::GetRenderer(), pcDirectory, bRecurseSubFolders);
}

NiGlobalConstantEntry::NiGlobalConstantEntry(const NiFixedString& kKey, unsigned int uiType, unsigned int uiDataSize,
                                             const void* pvData)
    : m_kKey(kKey), m_uiType(uiType)
{
    SetData(uiDataSize, pvData);
}

NiGlobalConstantEntry::~NiGlobalConstantEntry()
{
    NiMemFree(m_pvData);
}

// The buffer grows but never shrinks. Writing 4 bytes to a 16-byte entry replaces the first 4, and
// the other 12 and the size of 16 stay. Writing 64 bytes makes a new zeroed buffer, and the old
// contents are not carried over. Null data leaves an existing buffer alone unless the size grows,
// in which case the new one stays zeroed.
void NiGlobalConstantEntry::SetData(unsigned int uiDataSize, const void* pvData)
{
    if (uiDataSize > m_uiDataSize)
    {
        NiMemFree(m_pvData);
        m_pvData = nullptr;
        m_uiDataSize = uiDataSize;
    }
    if (!m_pvData)
    {
        m_pvData = NiMemAlloc(m_uiDataSize);
        std::memset(m_pvData, 0, m_uiDataSize ? m_uiDataSize : 1);
    }
    if (pvData && uiDataSize)
        std::memcpy(m_pvData, pvData, uiDataSize);
}

// Takes no lock itself; every caller below holds it already. The result is a plain pointer that
// outlives the local smart pointer because the table still holds its own reference.
NiGlobalConstantEntry* NiShaderFactory::FindGlobal(const NiFixedString& kKey) const
{
    NiGlobalConstantEntryPtr spEntry;
    if (!kKey.GetString() || !m_kGlobalConstantMap.GetAt(kKey, spEntry))
        return nullptr;
    return spEntry;
}

// The lock covers the look-up only. A caller that keeps the entry beyond a possible release needs
// a reference of its own.
NiGlobalConstantEntry* NiShaderFactory::GetGlobalShaderConstantEntry(const NiFixedString& kKey)
{
    NiShaderFactory* pkFactory = ms_pkShaderFactory;
    if (!pkFactory)
        return nullptr;
    ShaderFactoryGlobalLock kLock(pkFactory->m_kGlobalConstantLock);
    return pkFactory->FindGlobal(kKey);
}

// A key already present is only counted once more: its type must match, and the size and data
// passed are ignored, so the first registration's value stays. A different type answers false and
// leaves the count alone. Null and empty names are refused.
bool NiShaderFactory::RegisterGlobalShaderConstant(const NiFixedString& kKey, unsigned int uiType,
                                                   unsigned int uiDataSize, const void* pvData)
{
    NiShaderFactory* pkFactory = ms_pkShaderFactory;
    if (!pkFactory || !kKey.GetString() || !*kKey.GetString())
        return false;
    ShaderFactoryGlobalLock kLock(pkFactory->m_kGlobalConstantLock);
    // Look-up and insertion happen under one hold of the lock, so two threads registering the same
    // key cannot both insert an entry.
    NiGlobalConstantEntry* pkEntry = pkFactory->FindGlobal(kKey);
    if (pkEntry)
    {
        if (pkEntry->GetAttributeType() != uiType)
            return false;
        pkEntry->m_uiRegistrations++;
        return true;
    }
    pkEntry = new NiGlobalConstantEntry(kKey, uiType, 0, nullptr);
    pkEntry->SetData(uiDataSize, pvData);
    pkEntry->m_uiRegistrations = 1;
    pkFactory->m_kGlobalConstantMap.SetAt(kKey, pkEntry);
    return true;
}

// Each successful registration needs one release: after two registrations the first release takes
// the count from 2 to 1, and the second takes it to 0 and removes the entry.
bool NiShaderFactory::ReleaseGlobalShaderConstant(const NiFixedString& kKey)
{
    NiShaderFactory* pkFactory = ms_pkShaderFactory;
    if (!pkFactory)
        return false;
    ShaderFactoryGlobalLock kLock(pkFactory->m_kGlobalConstantLock);
    NiGlobalConstantEntry* pkEntry = pkFactory->FindGlobal(kKey);
    if (!pkEntry)
        return false;
    // The table may hold the last reference, so pkEntry must not be used after RemoveAt.
    if (--pkEntry->m_uiRegistrations == 0)
        pkFactory->m_kGlobalConstantMap.RemoveAt(kKey);
    return true;
}

// Changes only a constant that is already registered and never creates one. The type and the
// registration count stay as they are, and a size smaller than the entry's overwrites just the
// start of its data.
bool NiShaderFactory::UpdateGlobalShaderConstant(const NiFixedString& kKey, unsigned int uiDataSize, const void* pvData)
{
    NiShaderFactory* pkFactory = ms_pkShaderFactory;
    if (!pkFactory)
        return false;
    ShaderFactoryGlobalLock kLock(pkFactory->m_kGlobalConstantLock);
    NiGlobalConstantEntry* pkEntry = pkFactory->FindGlobal(kKey);
    if (!pkEntry)
        return false;
    pkEntry->SetData(uiDataSize, pvData);
    return true;
}

// Hands out a pointer to the entry's own data, not a copy. A later update that grows the entry, or
// the release that removes it, can end the life of that memory. On false both outputs keep the
// caller's values.
bool NiShaderFactory::GetGlobalShaderConstant(const NiFixedString& kKey, unsigned int& uiDataSize, const void*& pvData)
{
    NiShaderFactory* pkFactory = ms_pkShaderFactory;
    if (!pkFactory)
        return false;
    ShaderFactoryGlobalLock kLock(pkFactory->m_kGlobalConstantLock);
    const NiGlobalConstantEntry* pkEntry = pkFactory->FindGlobal(kKey);
    if (!pkEntry)
        return false;
    uiDataSize = pkEntry->GetDataSize();
    pvData = pkEntry->GetDataSource();
    return true;
}
