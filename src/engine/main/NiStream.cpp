#include "engine/main/NiStream.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiObjectGroup.h"

#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiMemStream.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiSearchPath.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

const uint32_t NiStream::CURRENT_VERSION = NI_STREAM_VERSION(20, 3, 0, 9);
const uint32_t NiStream::OLDEST_VERSION = NI_STREAM_VERSION(10, 1, 0, 0);

namespace
{
// Features of the file format, by the version that brought them.
constexpr uint32_t VERSION_USER_VERSION = NI_STREAM_VERSION(10, 0, 1, 8);   // user version in the header
constexpr uint32_t VERSION_ENDIAN_FLAG = NI_STREAM_VERSION(20, 0, 0, 3);    // endian byte in the header
constexpr uint32_t VERSION_SHARED_STRINGS = NI_STREAM_VERSION(20, 1, 0, 1); // string table, strings by index
// Record sizes after the block types, and the "skippable" bit 0x8000 of a block type index.
constexpr uint32_t VERSION_OBJECT_SIZES = NI_STREAM_VERSION(20, 2, 0, 5);
} // namespace
const char* const NiStream::HEADER_TEXT = "Duvividi File Format, Version 20.3.0.9\n";

NiTStringPointerMap<NiStream::CreateFunction>* NiStream::ms_pkLoaders = nullptr;
NiTPrimitiveArray<NiStream::PostProcessFunction>* NiStream::ms_pkPostProcessFunctions = nullptr;

namespace
{
// The stream lock, shared with the source-texture code.
NiCriticalSection& GetStreamLock()
{
    static NiCriticalSection s_kLock;
    return s_kLock;
}

unsigned int RawRead(NiBinaryStream* pkStream, void* pvData, unsigned int uiBytes)
{
    return pkStream->Read(pvData, uiBytes);
}

unsigned int RawWrite(NiBinaryStream* pkStream, const void* pvData, unsigned int uiBytes)
{
    return pkStream->Write(pvData, uiBytes);
}

void SwapComponents(void* pvData, unsigned int uiBytes, unsigned int uiComponentSize)
{
    if (uiComponentSize < 2)
        return;
    uint8_t* puc = static_cast<uint8_t*>(pvData);
    for (unsigned int i = 0; i + uiComponentSize <= uiBytes; i += uiComponentSize)
    {
        for (unsigned int a = 0, b = uiComponentSize - 1; a < b; a++, b--)
        {
            uint8_t ucTemp = puc[i + a];
            puc[i + a] = puc[i + b];
            puc[i + b] = ucTemp;
        }
    }
}
} // namespace

void NiStream::LockStream()
{
    GetStreamLock().Lock();
}

void NiStream::UnlockStream()
{
    GetStreamLock().Unlock();
}

NiStream::NiStream()
    : m_uiNifFileVersion(CURRENT_VERSION),
      m_uiNifFileUserDefinedVersion(0),
      m_bSaveLittleEndian(true),
      m_bSourceIsLittleEndian(true),
      m_bSwap(false),
      m_pkSearchPath(new NiSearchPath),
      m_kObjects(0, 1024),
      m_kObjectSizes(0, 1),
      m_kTopObjects(0, 1),
      m_kFixedStrings(0, 128),
      m_kGroups(0, 1),
      m_pkIstr(nullptr),
      m_pkOstr(nullptr),
      m_puiLinkIDs(nullptr),
      m_uiLinkIDCount(0),
      m_uiLinkIDCapacity(0),
      m_uiLinkIDIndex(0),
      m_puiLinkCounts(nullptr),
      m_uiLinkCountCount(0),
      m_uiLinkCountCapacity(0),
      m_uiLinkCountIndex(0),
      m_kRegisterMap(37),
      m_ullBytesRead(0),
      m_ullReadLimit(UINT64_MAX),
      m_ullRecordEnd(UINT64_MAX),
      m_ullBytesWritten(0),
      m_uiLoadIndex(0),
      m_bFailed(false),
      m_bWriteFailed(false),
      m_uiLastError(STREAM_OKAY)
{
    m_acFileName[0] = '\0';
    m_acLastErrorMessage[0] = '\0';
    m_spTexturePalette = new NiDefaultTexturePalette;
}

NiStream::~NiStream()
{
    delete m_pkIstr;
    delete m_pkOstr;
    RemoveAllObjects();
    ReleaseObjectTable();
    ReleaseGroups();
    m_kRegisterMap.RemoveAll();
    NiMemFree(m_puiLinkIDs);
    NiMemFree(m_puiLinkCounts);
    delete m_pkSearchPath;
}

// ---------------------------------------------------------------------------
// Errors and checked transfer

void NiStream::ResetLastErrorInfo()
{
    m_uiLastError = STREAM_OKAY;
    m_acLastErrorMessage[0] = '\0';
}

void NiStream::SetError(unsigned int uiCode, const char* pcFormat, ...)
{
    m_uiLastError = uiCode;
    va_list args;
    va_start(args, pcFormat);
    vsnprintf(m_acLastErrorMessage, sizeof(m_acLastErrorMessage), pcFormat, args);
    va_end(args);
}

void NiStream::SetCorrupt(const char* pcReason)
{
    if (m_bFailed)
        return;
    m_bFailed = true;
    SetError(FILE_CORRUPT, "Corrupt NIF file: %s", pcReason ? pcReason : "bad data.");
}

uint64_t NiStream::GetBytesLeft() const
{
    uint64_t ullEnd = m_ullReadLimit < m_ullRecordEnd ? m_ullReadLimit : m_ullRecordEnd;
    return ullEnd > m_ullBytesRead ? ullEnd - m_ullBytesRead : 0;
}

bool NiStream::CheckArraySize(unsigned int uiCount, unsigned int uiElementSize)
{
    if (m_bFailed)
        return false;
    if (static_cast<uint64_t>(uiCount) * uiElementSize > GetBytesLeft())
    {
        SetCorrupt("a count exceeds the data left in the file.");
        return false;
    }
    return true;
}

void NiStream::ReadData(void* pvData, unsigned int uiBytes, unsigned int uiComponentSize)
{
    if (uiBytes == 0)
        return;
    if (m_bFailed || !m_pkIstr || uiBytes > GetBytesLeft())
    {
        memset(pvData, 0, uiBytes);
        if (!m_bFailed)
            SetCorrupt(m_ullRecordEnd < m_ullReadLimit ? "an object reads past the end of its record."
                                                       : "unexpected end of file.");
        return;
    }
    unsigned int uiRead = RawRead(m_pkIstr, pvData, uiBytes);
    m_ullBytesRead += uiRead;
    if (uiRead != uiBytes)
    {
        memset(static_cast<uint8_t*>(pvData) + uiRead, 0, uiBytes - uiRead);
        SetCorrupt("unexpected end of file.");
        return;
    }
    if (m_bSwap)
        SwapComponents(pvData, uiBytes, uiComponentSize);
}

void NiStream::SkipBytes(uint64_t ullBytes)
{
    uint8_t aucScratch[1024];
    while (ullBytes > 0 && !m_bFailed)
    {
        unsigned int uiChunk = ullBytes > sizeof(aucScratch) ? static_cast<unsigned int>(sizeof(aucScratch))
                                                             : static_cast<unsigned int>(ullBytes);
        ReadData(aucScratch, uiChunk, 1);
        ullBytes -= uiChunk;
    }
}

void NiStream::WriteData(const void* pvData, unsigned int uiBytes, unsigned int uiComponentSize)
{
    if (uiBytes == 0 || m_bWriteFailed || !m_pkOstr)
        return;
    unsigned int uiWritten;
    if (m_bSaveLittleEndian || uiComponentSize < 2)
    {
        uiWritten = RawWrite(m_pkOstr, pvData, uiBytes);
    }
    else
    {
        uint8_t* pucCopy = static_cast<uint8_t*>(NiMemAlloc(uiBytes));
        if (!pucCopy)
        {
            m_bWriteFailed = true;
            return;
        }
        memcpy(pucCopy, pvData, uiBytes);
        SwapComponents(pucCopy, uiBytes, uiComponentSize);
        uiWritten = RawWrite(m_pkOstr, pucCopy, uiBytes);
        NiMemFree(pucCopy);
    }
    m_ullBytesWritten += uiWritten;
    if (uiWritten != uiBytes)
        m_bWriteFailed = true;
}

// ---------------------------------------------------------------------------
// Typed helpers

void NiStreamLoadBinary(NiStream& kStream, uint8_t& ucValue)
{
    kStream.ReadData(&ucValue, 1, 1);
}
void NiStreamLoadBinary(NiStream& kStream, int8_t& cValue)
{
    kStream.ReadData(&cValue, 1, 1);
}
void NiStreamLoadBinary(NiStream& kStream, uint16_t& usValue)
{
    kStream.ReadData(&usValue, 2, 2);
}
void NiStreamLoadBinary(NiStream& kStream, int16_t& sValue)
{
    kStream.ReadData(&sValue, 2, 2);
}
void NiStreamLoadBinary(NiStream& kStream, uint32_t& uiValue)
{
    kStream.ReadData(&uiValue, 4, 4);
}
void NiStreamLoadBinary(NiStream& kStream, int32_t& iValue)
{
    kStream.ReadData(&iValue, 4, 4);
}
void NiStreamLoadBinary(NiStream& kStream, float& fValue)
{
    kStream.ReadData(&fValue, 4, 4);
}

void NiStreamLoadBinary(NiStream& kStream, bool& bValue)
{
    uint8_t ucValue = 0;
    kStream.ReadData(&ucValue, 1, 1);
    bValue = ucValue != 0;
}

void NiStreamLoadBinary(NiStream& kStream, float* pfValues, unsigned int uiCount)
{
    kStream.ReadData(pfValues, uiCount * 4, 4);
}

void NiStreamLoadBinary(NiStream& kStream, int32_t* piValues, unsigned int uiCount)
{
    kStream.ReadData(piValues, uiCount * 4, 4);
}

void NiStreamSaveBinary(NiStream& kStream, uint8_t ucValue)
{
    kStream.WriteData(&ucValue, 1, 1);
}
void NiStreamSaveBinary(NiStream& kStream, int8_t cValue)
{
    kStream.WriteData(&cValue, 1, 1);
}
void NiStreamSaveBinary(NiStream& kStream, uint16_t usValue)
{
    kStream.WriteData(&usValue, 2, 2);
}
void NiStreamSaveBinary(NiStream& kStream, int16_t sValue)
{
    kStream.WriteData(&sValue, 2, 2);
}
void NiStreamSaveBinary(NiStream& kStream, uint32_t uiValue)
{
    kStream.WriteData(&uiValue, 4, 4);
}
void NiStreamSaveBinary(NiStream& kStream, int32_t iValue)
{
    kStream.WriteData(&iValue, 4, 4);
}
void NiStreamSaveBinary(NiStream& kStream, float fValue)
{
    kStream.WriteData(&fValue, 4, 4);
}

void NiStreamSaveBinary(NiStream& kStream, bool bValue)
{
    uint8_t ucValue = bValue ? 1 : 0;
    kStream.WriteData(&ucValue, 1, 1);
}

void NiStreamSaveBinary(NiStream& kStream, const float* pfValues, unsigned int uiCount)
{
    kStream.WriteData(pfValues, uiCount * 4, 4);
}

void NiStreamSaveBinary(NiStream& kStream, const int32_t* piValues, unsigned int uiCount)
{
    kStream.WriteData(piValues, uiCount * 4, 4);
}

// ---------------------------------------------------------------------------
// Class registration

void NiStream::CreateLoaderMap()
{
    if (!ms_pkLoaders)
        ms_pkLoaders = new NiTStringPointerMap<CreateFunction>(59, false);
    if (!ms_pkPostProcessFunctions)
        ms_pkPostProcessFunctions = new NiTPrimitiveArray<PostProcessFunction>(0, 3);
}

void NiStream::DestroyLoaderMap()
{
    delete ms_pkLoaders;
    ms_pkLoaders = nullptr;
    delete ms_pkPostProcessFunctions;
    ms_pkPostProcessFunctions = nullptr;
}

void NiStream::RegisterLoader(const char* pcClassName, CreateFunction pfnFunc)
{
    if (!ms_pkLoaders)
        CreateLoaderMap();
    ms_pkLoaders->SetAt(pcClassName, pfnFunc);
}

void NiStream::UnregisterLoader(const char* pcClassName)
{
    if (ms_pkLoaders)
        ms_pkLoaders->RemoveAt(pcClassName);
}

NiStream::CreateFunction NiStream::GetLoader(const char* pcClassName)
{
    CreateFunction pfnFunc = nullptr;
    if (ms_pkLoaders && ms_pkLoaders->GetAt(pcClassName, pfnFunc))
        return pfnFunc;
    return nullptr;
}

void NiStream::RegisterPostProcessFunction(PostProcessFunction pfnFunc)
{
    if (!ms_pkPostProcessFunctions)
        CreateLoaderMap();
    ms_pkPostProcessFunctions->AddFirstEmpty(pfnFunc);
}

void NiStream::UnregisterPostProcessFunction(PostProcessFunction pfnFunc)
{
    if (!ms_pkPostProcessFunctions)
        return;
    for (unsigned int i = 0; i < ms_pkPostProcessFunctions->GetSize(); i++)
    {
        if (ms_pkPostProcessFunctions->GetAt(i) == pfnFunc)
        {
            ms_pkPostProcessFunctions->RemoveAt(i);
            return;
        }
    }
}

uint32_t NiStream::GetVersionFromString(const char* pcVersion)
{
    if (!pcVersion)
        return 0;
    char acBuffer[16];
    strncpy(acBuffer, pcVersion, 15);
    acBuffer[15] = '\0';
    uint32_t uiVersion = 0;
    int iShift = 24;
    char* pcSave = nullptr;
    for (char* pcToken = strtok_r(acBuffer, ".", &pcSave); pcToken && iShift >= 0;
         pcToken = strtok_r(nullptr, ".", &pcSave), iShift -= 8)
    {
        uiVersion |= (static_cast<uint32_t>(strtoul(pcToken, nullptr, 10)) & 0xFF) << iShift;
    }
    return uiVersion;
}

// ---------------------------------------------------------------------------
// Top-level objects

NiObject* NiStream::GetObjectAt(unsigned int uiIndex) const
{
    return uiIndex < m_kTopObjects.GetSize() ? static_cast<NiObject*>(m_kTopObjects.GetAt(uiIndex)) : nullptr;
}

const NiAVObject* NiStream::SceneTopOf(const NiAVObject* pkObject) const
{
    if (!pkObject)
        return nullptr;
    // The parents of a damaged file may come round in a loop.
    std::unordered_set<const NiAVObject*> kSeen;
    const NiAVObject* pkTop = pkObject;
    while (pkTop->GetParent())
    {
        if (!kSeen.insert(pkTop).second)
            return nullptr;
        pkTop = pkTop->GetParent();
    }
    for (unsigned int i = 0; i < GetObjectCount(); i++)
        if (GetObjectAt(i) == pkTop)
            return pkTop;
    return nullptr;
}

bool NiStream::SceneHoldsBeside(const NiAVObject* pkObject, const NiAVObject* pkOwner) const
{
    const NiAVObject* pkTop = SceneTopOf(pkObject);
    return pkTop && (!pkOwner || pkTop == SceneTopOf(pkOwner));
}

bool NiStream::SceneHoldsProperty(const NiProperty* pkProperty) const
{
    if (!pkProperty)
        return false;
    // A damaged file's children may come round in a loop.
    std::unordered_set<const NiAVObject*> kSeen;
    std::vector<const NiAVObject*> kToVisit;
    for (unsigned int i = 0; i < GetObjectCount(); i++)
        if (const NiAVObject* pkTop = NiDynamicCast(NiAVObject, GetObjectAt(i)))
            kToVisit.push_back(pkTop);
    while (!kToVisit.empty())
    {
        const NiAVObject* pkObject = kToVisit.back();
        kToVisit.pop_back();
        if (!kSeen.insert(pkObject).second)
            continue;
        const NiPropertyList& kList = pkObject->GetPropertyList();
        for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
        {
            const NiProperty* pkHeld = kList.GetNext(kPos);
            if (pkHeld == pkProperty)
                return true;
        }
        if (!NiIsKindOf(NiNode, pkObject))
            continue;
        const auto* pkNode = static_cast<const NiNode*>(pkObject);
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            if (const NiAVObject* pkChild = pkNode->GetAt(i))
                kToVisit.push_back(pkChild);
    }
    return false;
}

void NiStream::InsertObject(NiObject* pkObject)
{
    if (pkObject)
        m_kTopObjects.Add(pkObject);
}

void NiStream::RemoveAllObjects()
{
    LockStream();
    m_kTopObjects.RemoveAll();
    m_kFixedStrings.RemoveAll();
    m_kObjectSizes.RemoveAll();
    UnlockStream();
}

void NiStream::ReleaseObjectTable()
{
    LockStream();
    m_kObjects.RemoveAll();
    UnlockStream();
}

void NiStream::ReleaseGroups()
{
    // Groups that an object took belong to their users from then on.
    for (NiObjectGroup* pkGroup : m_kGroups.Filled())
        if (pkGroup->GetUseCount() == 0)
            delete pkGroup;
    m_kGroups.RemoveAll();
}

void NiStream::ResetLinkLists()
{
    m_uiLinkIDCount = 0;
    m_uiLinkIDIndex = 0;
    m_uiLinkCountCount = 0;
    m_uiLinkCountIndex = 0;
}

// ---------------------------------------------------------------------------
// Loading helpers

namespace
{
bool AppendU32(uint32_t*& puiList, unsigned int& uiCount, unsigned int& uiCapacity, uint32_t uiValue)
{
    if (uiCount == uiCapacity)
    {
        unsigned int uiNew = uiCapacity ? uiCapacity * 2 : 1;
        void* pvNew = NiMemRealloc(puiList, uiNew * sizeof(uint32_t));
        if (!pvNew)
            return false;
        puiList = static_cast<uint32_t*>(pvNew);
        uiCapacity = uiNew;
    }
    puiList[uiCount++] = uiValue;
    return true;
}
} // namespace

void NiStream::ReadLinkID()
{
    uint32_t uiLinkID = NULL_LINKID;
    NiStreamLoadBinary(*this, uiLinkID);
    if (!AppendU32(m_puiLinkIDs, m_uiLinkIDCount, m_uiLinkIDCapacity, uiLinkID))
        SetCorrupt("out of memory for links.");
}

void NiStream::PushLinkIDCount(unsigned int uiCount)
{
    if (!AppendU32(m_puiLinkCounts, m_uiLinkCountCount, m_uiLinkCountCapacity, uiCount))
        SetCorrupt("out of memory for links.");
}

void NiStream::ReadMultipleLinkIDs()
{
    uint32_t uiCount = 0;
    NiStreamLoadBinary(*this, uiCount);
    if (!CheckArraySize(uiCount, 4))
        uiCount = 0;
    PushLinkIDCount(uiCount);
    for (uint32_t i = 0; i < uiCount && !m_bFailed; i++)
        ReadLinkID();
}

NiObject* NiStream::ReadObjectLink()
{
    uint32_t uiLinkID = NULL_LINKID;
    NiStreamLoadBinary(*this, uiLinkID);
    if (m_bFailed || uiLinkID == NULL_LINKID)
        return nullptr;
    if (uiLinkID >= m_kObjects.GetSize())
    {
        SetCorrupt("a link id is out of range.");
        return nullptr;
    }
    return m_kObjects.GetAt(uiLinkID);
}

NiObject* NiStream::GetObjectFromLinkID()
{
    if (m_uiLinkIDIndex >= m_uiLinkIDCount)
    {
        SetCorrupt("more links were taken than read.");
        return nullptr;
    }
    uint32_t uiLinkID = m_puiLinkIDs[m_uiLinkIDIndex++];
    if (uiLinkID == NULL_LINKID)
        return nullptr;
    if (uiLinkID >= m_kObjects.GetSize())
    {
        SetCorrupt("a link id is out of range.");
        return nullptr;
    }
    return m_kObjects.GetAt(uiLinkID);
}

NiObject* NiStream::GetObjectFromLinkID(const NiRTTI* pkRTTI)
{
    NiObject* pkObject = GetObjectFromLinkID();
    if (pkObject && !pkObject->IsKindOf(pkRTTI))
    {
        SetCorrupt("a link names an object of the wrong class.");
        return nullptr;
    }
    return pkObject;
}

unsigned int NiStream::GetNumberOfLinkIDs()
{
    if (m_uiLinkCountIndex >= m_uiLinkCountCount)
    {
        SetCorrupt("more link counts were taken than read.");
        return 0;
    }
    return m_puiLinkCounts[m_uiLinkCountIndex++];
}

void NiStream::LoadFixedString(NiFixedString& kString)
{
    if (m_uiNifFileVersion < VERSION_SHARED_STRINGS)
    {
        LoadCStringAsFixedString(kString);
        return;
    }
    uint32_t uiIndex = NULL_LINKID;
    NiStreamLoadBinary(*this, uiIndex);
    if (m_bFailed || uiIndex == NULL_LINKID)
    {
        kString = static_cast<const char*>(nullptr);
        return;
    }
    if (uiIndex >= m_kFixedStrings.GetSize())
    {
        SetCorrupt("a string index is out of range.");
        kString = static_cast<const char*>(nullptr);
        return;
    }
    kString = m_kFixedStrings.GetAt(uiIndex);
}

void NiStream::LoadCStringAsFixedString(NiFixedString& kString)
{
    uint32_t uiLength = 0;
    NiStreamLoadBinary(*this, uiLength);
    if (uiLength == 0 || m_bFailed)
    {
        kString = static_cast<const char*>(nullptr);
        return;
    }
    if (uiLength > NiFixedStringTable::MAX_STRING_LENGTH || !CheckArraySize(uiLength, 1))
    {
        SetCorrupt("a string is too long.");
        kString = static_cast<const char*>(nullptr);
        return;
    }
    if (uiLength < 1024)
    {
        char acBuffer[1024];
        ReadData(acBuffer, uiLength, 1);
        acBuffer[uiLength] = '\0';
        kString = m_bFailed ? nullptr : acBuffer;
        return;
    }
    char* pcBuffer = static_cast<char*>(NiMemAlloc(uiLength + 1));
    if (!pcBuffer)
    {
        SetCorrupt("out of memory for a string.");
        return;
    }
    ReadData(pcBuffer, uiLength, 1);
    pcBuffer[uiLength] = '\0';
    kString = m_bFailed ? nullptr : pcBuffer;
    NiMemFree(pcBuffer);
}

char* NiStream::LoadCString()
{
    uint32_t uiLength = 0;
    NiStreamLoadBinary(*this, uiLength);
    if (uiLength < 1 || m_bFailed)
        return nullptr;
    if (!CheckArraySize(uiLength, 1))
        return nullptr;
    char* pcString = static_cast<char*>(NiMemAlloc(uiLength + 1));
    if (!pcString)
    {
        SetCorrupt("out of memory for a string.");
        return nullptr;
    }
    ReadData(pcString, uiLength, 1);
    pcString[uiLength] = '\0';
    return pcString;
}

NiObjectGroup* NiStream::GetGroupFromIndex(unsigned int uiIndex)
{
    if (uiIndex == 0)
        return nullptr;
    if (uiIndex >= m_kGroups.GetSize())
    {
        SetCorrupt("an object group id is out of range.");
        return nullptr;
    }
    return m_kGroups.GetAt(uiIndex);
}

void NiStream::SetTexturePalette(NiTexturePalette* pkPalette)
{
    LockStream();
    m_spTexturePalette = pkPalette;
    UnlockStream();
}

NiTexture* NiStream::GetTexture(const char* pcName, NiTexture* pkSelf)
{
    return m_spTexturePalette ? m_spTexturePalette->GetTexture(pcName, pkSelf) : nullptr;
}

void NiStream::SetTexture(const char* pcName, NiTexture* pkTexture)
{
    if (m_spTexturePalette)
        m_spTexturePalette->SetTexture(pcName, pkTexture);
}

void NiStream::SetCurrentObject(NiObject* pkObject)
{
    if (m_uiLoadIndex < m_kObjects.GetSize())
        m_kObjects.SetAt(m_uiLoadIndex, pkObject);
}

// ---------------------------------------------------------------------------
// Loading

bool NiStream::Load(const char* pcName)
{
    if (!pcName)
    {
        SetError(FILE_NOT_LOADED, "Cannot open file.");
        return false;
    }
    strncpy(m_acFileName, pcName, MAX_PATH_LENGTH - 1);
    m_acFileName[MAX_PATH_LENGTH - 1] = '\0';
    NiPath::Standardize(m_acFileName);
    m_pkSearchPath->SetReferencePath(m_acFileName);

    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(m_acFileName, NiFile::READ_ONLY, FILE_BUFFER_SIZE));
    if (!pkFile || !*pkFile)
    {
        pkFile.reset();
        SetError(FILE_NOT_LOADED, "Cannot open file.");
        return false;
    }
    bool bResult = LoadFromStream(pkFile.get(), pkFile->GetFileSize());
    return bResult;
}

bool NiStream::Load(const char* pcBuffer, int iBufferSize)
{
    if (!pcBuffer || iBufferSize < 0)
    {
        SetError(NOT_NIF_FILE, "Not a NIF file");
        return false;
    }
    NiMemStream kMemStream(pcBuffer, static_cast<unsigned int>(iBufferSize));
    return LoadFromStream(&kMemStream, static_cast<uint64_t>(iBufferSize));
}

bool NiStream::Load(NiBinaryStream* pkIstr)
{
    // Files and memory streams tell how much data is left, which bounds
    // every count and size of the file.
    uint64_t ullLimit = UINT64_MAX;
    if (NiFile* pkFile = dynamic_cast<NiFile*>(pkIstr))
    {
        uint64_t ullSize = pkFile->GetFileSize();
        uint64_t ullPos = pkFile->GetPosition();
        ullLimit = ullSize > ullPos ? ullSize - ullPos : 0;
    }
    else if (NiMemStream* pkMem = dynamic_cast<NiMemStream*>(pkIstr))
    {
        uint64_t ullSize = pkMem->GetSize();
        uint64_t ullPos = pkMem->GetPosition();
        ullLimit = ullSize > ullPos ? ullSize - ullPos : 0;
    }
    return LoadFromStream(pkIstr, ullLimit);
}

bool NiStream::LoadFromStream(NiBinaryStream* pkIstr, uint64_t ullLimit)
{
    if (!pkIstr || !*pkIstr)
        return false;
    m_pkIstr = pkIstr;
    m_ullBytesRead = 0;
    m_ullReadLimit = ullLimit;
    m_ullRecordEnd = UINT64_MAX;
    m_bFailed = false;
    bool bResult = LoadStream();
    m_pkIstr = nullptr;
    m_bSwap = false;
    m_ullReadLimit = UINT64_MAX;
    m_ullRecordEnd = UINT64_MAX;
    return bResult;
}

bool NiStream::LoadHeader()
{
    ResetLastErrorInfo();

    // The first line, at most 127 characters; carriage returns are dropped.
    char acLine[128];
    unsigned int uiLength = 0;
    m_bSwap = false;
    while (uiLength < sizeof(acLine) - 1)
    {
        char c = 0;
        if (GetBytesLeft() == 0)
            break;
        ReadData(&c, 1, 1);
        if (m_bFailed || c == '\n')
            break;
        if (c != '\r')
            acLine[uiLength++] = c;
    }
    acLine[uiLength] = '\0';
    if (m_bFailed || !strstr(acLine, "File Format"))
    {
        m_bFailed = true;
        SetError(NOT_NIF_FILE, "Not a NIF file");
        return false;
    }

    uint32_t uiVersion = 0;
    NiStreamLoadBinary(*this, uiVersion);
    if (m_bFailed)
        return false;
    if (uiVersion < OLDEST_VERSION)
    {
        m_bFailed = true;
        SetError(OLDER_VERSION, "NIF version is too old.");
        return false;
    }
    if (uiVersion > CURRENT_VERSION)
    {
        m_bFailed = true;
        SetError(LATER_VERSION, "Unknown NIF version.");
        return false;
    }

    uint8_t ucEndian = 1;
    if (uiVersion >= VERSION_ENDIAN_FLAG)
        NiStreamLoadBinary(*this, ucEndian);
    if (m_bFailed)
        return false;
    if (ucEndian != 1)
        SetError(STREAM_OKAY, "Warning: %s has to be endian swapped.\n", m_acFileName);

    uint32_t uiUserVersion = 0;
    if (uiVersion >= VERSION_USER_VERSION)
        NiStreamLoadBinary(*this, uiUserVersion);
    if (m_bFailed)
        return false;
    if (uiUserVersion > 0)
    {
        m_bFailed = true;
        SetError(LATER_VERSION, "Unknown NIF user defined version.");
        return false;
    }

    uint32_t uiObjects = 0;
    NiStreamLoadBinary(*this, uiObjects);
    if (m_bFailed)
        return false;

    // Byte swapping applies after the header.
    m_bSourceIsLittleEndian = ucEndian == 1;
    m_bSwap = !m_bSourceIsLittleEndian;
    // Every object has at least its 2-byte type index in the file.
    if (!CheckArraySize(uiObjects, 2))
        return false;

    m_uiNifFileVersion = uiVersion;
    m_uiNifFileUserDefinedVersion = uiUserVersion;
    ReleaseObjectTable();
    m_kObjects.SetSize(uiObjects);
    return true;
}

void NiStream::LoadObjectSizes()
{
    unsigned int uiObjects = m_kObjects.GetAllocatedSize();
    if (!CheckArraySize(uiObjects, 4))
        return;
    m_kObjectSizes.SetSize(uiObjects);
    for (unsigned int i = 0; i < uiObjects && !m_bFailed; i++)
    {
        uint32_t uiSize = 0;
        NiStreamLoadBinary(*this, uiSize);
        m_kObjectSizes.SetAt(i, uiSize);
    }
}

void NiStream::LoadTopLevelObjects()
{
    uint32_t uiCount = 0;
    NiStreamLoadBinary(*this, uiCount);
    if (!CheckArraySize(uiCount, 4))
        return;
    m_kTopObjects.SetSize(uiCount);
    for (uint32_t i = 0; i < uiCount && !m_bFailed; i++)
    {
        NiObject* pkObject = ReadObjectLink();
        m_kTopObjects.SetAt(i, pkObject);
    }
}

bool NiStream::LoadStream()
{
    if (!LoadHeader())
        return false;

    RemoveAllObjects();
    ReleaseGroups();
    ResetLinkLists();

    std::vector<CreateFunction> kCreate;
    LoadTypeTable(kCreate);
    std::vector<bool> kSkipped;
    const bool bMissingClass = !CreateObjects(kCreate, kSkipped);
    if (bMissingClass && !m_bFailed)
    {
        // The error text names the last class that was missing.
        m_bFailed = true;
        return false;
    }

    if (!m_bFailed && m_uiNifFileVersion >= VERSION_OBJECT_SIZES)
        LoadObjectSizes();
    if (!m_bFailed && m_uiNifFileVersion >= VERSION_SHARED_STRINGS)
        LoadSharedStrings();
    if (!m_bFailed)
        LoadGroups();
    LoadObjectRecords(kSkipped);
    if (!m_bFailed)
        LoadTopLevelObjects();
    LinkObjects();

    if (m_bFailed)
    {
        m_kTopObjects.RemoveAll();
        ReleaseNodesOneByOne();
        LockStream();
        ResetLinkLists();
        UnlockStream();
        return false;
    }

    PostProcessTopObjects();

    LockStream();
    m_kObjects.RemoveAll();
    ResetLinkLists();
    UnlockStream();
    return true;
}

void NiStream::LoadTypeTable(std::vector<CreateFunction>& kCreate)
{
    uint16_t usTypes = 0;
    NiStreamLoadBinary(*this, usTypes);
    if (m_bFailed)
        return;
    kCreate.assign(usTypes, nullptr);
    for (unsigned int t = 0; t < usTypes && !m_bFailed; t++)
    {
        uint32_t uiLength = 0;
        NiStreamLoadBinary(*this, uiLength);
        if (m_bFailed)
            break;
        if (uiLength > MAX_CLASS_NAME_LENGTH)
        {
            SetCorrupt("a class name is too long.");
            break;
        }
        char acName[MAX_CLASS_NAME_LENGTH + 1];
        ReadData(acName, uiLength, 1);
        acName[uiLength] = '\0';
        if (m_bFailed)
            break;
        kCreate[t] = GetLoader(acName);
        if (!kCreate[t])
            SetError(NO_CREATE_FUNCTION, "%s: cannot find create function.", acName);
    }
}

bool NiStream::CreateObjects(const std::vector<CreateFunction>& kCreate, std::vector<bool>& kSkipped)
{
    const unsigned int uiObjects = m_kObjects.GetAllocatedSize();
    if (!m_bFailed)
        kSkipped.assign(uiObjects, false);
    bool bMissingClass = false;
    for (unsigned int i = 0; i < uiObjects && !m_bFailed; i++)
    {
        uint16_t usIndex = 0;
        NiStreamLoadBinary(*this, usIndex);
        if (m_bFailed)
            break;
        bool bSkippable = false;
        if (m_uiNifFileVersion >= VERSION_OBJECT_SIZES)
        {
            bSkippable = (usIndex & 0x8000) != 0;
            usIndex &= 0x7FFF;
        }
        if (usIndex >= kCreate.size())
        {
            SetCorrupt("a block type index is out of range.");
            break;
        }
        if (kCreate[usIndex])
            m_kObjects.SetAt(i, kCreate[usIndex]());
        else if (bSkippable)
            kSkipped[i] = true;
        else
            bMissingClass = true;
    }
    return !bMissingClass;
}

void NiStream::LoadSharedStrings()
{
    uint32_t uiStrings = 0;
    uint32_t uiLongest = 0;
    NiStreamLoadBinary(*this, uiStrings);
    NiStreamLoadBinary(*this, uiLongest);
    if (!m_bFailed && uiStrings > MAX_SHARED_STRINGS)
        SetCorrupt("too many shared strings.");
    else if (!m_bFailed && uiLongest > NiFixedStringTable::MAX_STRING_LENGTH)
        SetCorrupt("a shared string is too long.");
    if (!CheckArraySize(uiStrings, 4) || !CheckArraySize(uiLongest, 1))
        return;
    std::vector<char> kBuffer(size_t(uiLongest) + 1);
    m_kFixedStrings.SetSize(uiStrings);
    for (uint32_t s = 0; s < uiStrings && !m_bFailed; s++)
    {
        uint32_t uiLength = 0;
        NiStreamLoadBinary(*this, uiLength);
        if (m_bFailed)
            break;
        if (uiLength > uiLongest)
        {
            SetCorrupt("a shared string is longer than the declared longest.");
            break;
        }
        ReadData(kBuffer.data(), uiLength, 1);
        kBuffer[uiLength] = '\0';
        if (!m_bFailed)
            m_kFixedStrings.SetAt(s, NiFixedString(kBuffer.data()));
    }
}

void NiStream::LoadGroups()
{
    uint32_t uiGroups = 0;
    NiStreamLoadBinary(*this, uiGroups);
    if (!CheckArraySize(uiGroups, 4))
        return;
    if (uiGroups >= 0xFFFF)
        SetCorrupt("too many object groups.");
    else
        m_kGroups.SetSize(static_cast<unsigned short>(uiGroups + 1));
    if (!m_bFailed)
        m_kGroups.SetAt(0, nullptr);
    // The groups' blocks hold data of the records that follow, so together they cannot be
    // larger than the rest of the file.
    uint64_t ullTotal = 0;
    for (uint32_t g = 0; g < uiGroups && !m_bFailed; g++)
    {
        uint32_t uiSize = 0;
        NiStreamLoadBinary(*this, uiSize);
        ullTotal += uiSize;
        if (!m_bFailed && ullTotal > GetBytesLeft())
        {
            SetCorrupt("the object groups are larger than the file.");
            break;
        }
        if (!m_bFailed)
            m_kGroups.SetAt(g + 1, new NiObjectGroup(uiSize));
    }
}

void NiStream::LoadObjectRecords(const std::vector<bool>& kSkipped)
{
    const unsigned int uiObjects = m_kObjects.GetAllocatedSize();
    const bool bSizes = m_uiNifFileVersion >= VERSION_OBJECT_SIZES;
    for (unsigned int i = 0; i < uiObjects && !m_bFailed; i++)
    {
        m_uiLoadIndex = i;
        uint64_t ullStart = m_ullBytesRead;
        uint32_t uiSize = bSizes ? m_kObjectSizes.GetAt(i) : 0;
        if (bSizes && uiSize > GetBytesLeft())
        {
            SetCorrupt("an object record is larger than the file.");
            break;
        }
        NiObject* pkObject = m_kObjects.GetAt(i);
        if (pkObject)
        {
            if (bSizes)
                m_ullRecordEnd = ullStart + uiSize;
            pkObject->LoadBinary(*this);
            m_ullRecordEnd = UINT64_MAX;
            // A record that reads less than its declared size is left at its end.
            if (bSizes && !m_bFailed && m_ullBytesRead < ullStart + uiSize)
                SkipBytes(ullStart + uiSize - m_ullBytesRead);
        }
        else if (i < kSkipped.size() && kSkipped[i])
        {
            SkipBytes(uiSize);
        }
    }
    m_uiLoadIndex = 0;
}

void NiStream::LinkObjects()
{
    const unsigned int uiObjects = m_kObjects.GetAllocatedSize();
    for (unsigned int i = 0; i < uiObjects && !m_bFailed; i++)
    {
        NiObject* pkObject = m_kObjects.GetAt(i);
        if (pkObject)
            pkObject->LinkObject(*this);
    }
    for (unsigned int i = 0; i < uiObjects && !m_bFailed; i++)
    {
        NiObject* pkObject = m_kObjects.GetAt(i);
        if (pkObject)
            pkObject->PostLinkObject(*this);
    }
}

void NiStream::PostProcessTopObjects()
{
    if (!ms_pkPostProcessFunctions || ms_pkPostProcessFunctions->GetEffectiveSize() == 0)
        return;
    for (unsigned int i = 0; i < m_kTopObjects.GetSize(); i++)
    {
        NiObject* pkObject = m_kTopObjects.GetAt(i);
        if (!pkObject)
            continue;
        for (unsigned int f = 0; f < ms_pkPostProcessFunctions->GetSize(); f++)
        {
            PostProcessFunction pfnFunc = ms_pkPostProcessFunctions->GetAt(f);
            if (pfnFunc)
                pfnFunc(*this, pkObject);
        }
    }
}

// A failed file may have linked its nodes deeper than any scene may be. The stream still
// holds every object it made, so the children are taken off their nodes first: releasing
// the objects then never nests one release inside another.
void NiStream::ReleaseNodesOneByOne()
{
    // Every node loses its parent first, so that taking a child off marks no chain of ancestors
    // (a deep chain would be walked once for each of its nodes).
    for (unsigned int i = 0; i < m_kObjects.GetSize(); i++)
        if (NiNode* pkNode = NiDynamicCast(NiNode, static_cast<NiObject*>(m_kObjects.GetAt(i))))
            for (unsigned int c = 0; c < pkNode->GetArrayCount(); c++)
                if (NiAVObject* pkChild = pkNode->GetAt(c))
                    pkChild->DetachParent();
    for (unsigned int i = 0; i < m_kObjects.GetSize(); i++)
    {
        NiNode* pkNode = NiDynamicCast(NiNode, static_cast<NiObject*>(m_kObjects.GetAt(i)));
        if (!pkNode)
            continue;
        for (unsigned int c = 0; c < pkNode->GetArrayCount(); c++)
            pkNode->DetachChildAt(c);
    }
}

// ---------------------------------------------------------------------------
// Saving

bool NiStream::Save(const char* pcName)
{
    if (!pcName)
        return false;
    strncpy(m_acFileName, pcName, MAX_PATH_LENGTH - 1);
    m_acFileName[MAX_PATH_LENGTH - 1] = '\0';
    NiPath::Standardize(m_acFileName);
    m_pkSearchPath->SetReferencePath(m_acFileName);

    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(m_acFileName, NiFile::WRITE_ONLY, FILE_BUFFER_SIZE));
    if (!pkFile || !*pkFile)
        return false;
    bool bResult = Save(pkFile.get());
    // The last buffered bytes must reach the file too.
    bool bGood = pkFile->Flush() && static_cast<bool>(*pkFile);
    pkFile.reset();
    if (bResult && !bGood)
    {
        SetError(FILE_NOT_SAVED, "Cannot write file.");
        bResult = false;
    }
    return bResult;
}

bool NiStream::Save(char*& pcBuffer, int& iBufferSize)
{
    pcBuffer = nullptr;
    iBufferSize = 0;
    NiMemStream kMemStream;
    if (!Save(&kMemStream))
        return false;
    iBufferSize = static_cast<int>(kMemStream.GetSize());
    pcBuffer = static_cast<char*>(kMemStream.DetachBuffer());
    return true;
}

bool NiStream::Save(NiBinaryStream* pkOstr)
{
    if (!pkOstr)
        return false;
    m_pkOstr = pkOstr;
    m_bWriteFailed = false;
    m_ullBytesWritten = 0;
    bool bResult = SaveStream();
    m_pkOstr = nullptr;
    if (m_bWriteFailed)
    {
        SetError(FILE_NOT_SAVED, "Cannot write file.");
        bResult = false;
    }
    return bResult;
}

bool NiStream::RegisterSaveObject(NiObject* pkObject)
{
    if (!pkObject)
        return false;
    unsigned int uiLinkID;
    if (m_kRegisterMap.GetAt(pkObject, uiLinkID))
        return false;
    m_kRegisterMap.SetAt(pkObject, m_kObjects.GetSize());
    m_kObjects.Add(pkObject);
    return true;
}

bool NiStream::RegisterFixedString(const NiFixedString& kString)
{
    if (!kString.Exists())
        return true;
    unsigned int uiFirstEmpty = NULL_LINKID;
    for (unsigned int i = 0; i < m_kFixedStrings.GetSize(); i++)
    {
        const NiFixedString& kEntry = m_kFixedStrings.GetAt(i);
        if (kEntry == kString)
            return true;
        if (!kEntry.Exists() && uiFirstEmpty == NULL_LINKID)
            uiFirstEmpty = i;
    }
    if (uiFirstEmpty != NULL_LINKID)
        m_kFixedStrings.SetAt(uiFirstEmpty, kString);
    else
        m_kFixedStrings.Add(kString);
    return true;
}

uint32_t NiStream::GetLinkIDFromObject(const NiObject* pkObject) const
{
    unsigned int uiLinkID;
    if (pkObject && m_kRegisterMap.GetAt(pkObject, uiLinkID))
        return uiLinkID;
    return NULL_LINKID;
}

void NiStream::SaveLinkID(const NiObject* pkObject)
{
    NiStreamSaveBinary(*this, GetLinkIDFromObject(pkObject));
}

void NiStream::SaveFixedString(const NiFixedString& kString)
{
    uint32_t uiIndex = NULL_LINKID;
    if (kString.Exists())
    {
        for (unsigned int i = 0; i < m_kFixedStrings.GetSize(); i++)
        {
            if (m_kFixedStrings.GetAt(i) == kString)
            {
                uiIndex = i;
                break;
            }
        }
    }
    NiStreamSaveBinary(*this, uiIndex);
}

void NiStream::SaveCString(const char* pcString)
{
    uint32_t uiLength = pcString ? static_cast<uint32_t>(strlen(pcString)) : 0;
    NiStreamSaveBinary(*this, uiLength);
    WriteData(pcString, uiLength, 1);
}

unsigned int NiStream::GetGroupIndex(const NiObjectGroup* pkGroup) const
{
    for (unsigned int i = 1; pkGroup && i < m_kGroups.GetSize(); i++)
    {
        if (m_kGroups.GetAt(i) == pkGroup)
            return i;
    }
    return 0;
}

void NiStream::RegisterSaveObjects()
{
    for (NiObject* pkObject : m_kTopObjects.Filled())
        pkObject->RegisterStreamables(*this);
}

void NiStream::SaveHeader()
{
    m_bSaveLittleEndian = true;
    WriteData(HEADER_TEXT, static_cast<unsigned int>(strlen(HEADER_TEXT)), 1);
    NiStreamSaveBinary(*this, CURRENT_VERSION);
    NiStreamSaveBinary(*this, static_cast<uint8_t>(1));
    NiStreamSaveBinary(*this, static_cast<uint32_t>(0));
    NiStreamSaveBinary(*this, static_cast<uint32_t>(m_kObjects.GetSize()));
}

void NiStream::WriteObjectSizePlaceholder()
{
    for (unsigned int i = 0; i < m_kObjects.GetSize(); i++)
        NiStreamSaveBinary(*this, static_cast<uint32_t>(0));
}

void NiStream::WriteObjectSizes()
{
    // Implemented in SaveStream, which knows where the placeholders lie.
}

void NiStream::SaveTopLevelObjects()
{
    NiStreamSaveBinary(*this, static_cast<uint32_t>(m_kTopObjects.GetSize()));
    for (unsigned int i = 0; i < m_kTopObjects.GetSize(); i++)
        SaveLinkID(m_kTopObjects.GetAt(i));
}

bool NiStream::SaveStream()
{
    ResetLastErrorInfo();
    m_uiNifFileVersion = CURRENT_VERSION;
    m_uiNifFileUserDefinedVersion = 0;
    m_kObjects.RemoveAll();
    m_kRegisterMap.RemoveAll();
    m_kFixedStrings.RemoveAll();
    ReleaseGroups();

    RegisterSaveObjects();
    const unsigned int uiObjects = m_kObjects.GetSize();
    m_kObjectSizes.SetSize(uiObjects);

    SaveHeader();

    // Block-type table, in order of first appearance.
    NiTPrimitiveArray<const char*> kTypeNames(0, 16);
    NiTLargePrimitiveArray<uint16_t> kTypeIndices(uiObjects, 1);
    for (unsigned int i = 0; i < uiObjects; i++)
    {
        const char* pcName = m_kObjects.GetAt(i)->GetStreamableRTTI()->GetName();
        unsigned int t = 0;
        while (t < kTypeNames.GetSize() && strcmp(kTypeNames.GetAt(t), pcName) != 0)
            t++;
        if (t == kTypeNames.GetSize())
            kTypeNames.Add(pcName);
        kTypeIndices.SetAt(i, static_cast<uint16_t>(t));
    }
    NiStreamSaveBinary(*this, static_cast<uint16_t>(kTypeNames.GetSize()));
    for (unsigned int t = 0; t < kTypeNames.GetSize(); t++)
        SaveCString(kTypeNames.GetAt(t));
    for (unsigned int i = 0; i < uiObjects; i++)
    {
        uint16_t usIndex = kTypeIndices.GetAt(i);
        if (m_kObjects.GetAt(i)->IsStreamSkippable())
            usIndex |= 0x8000;
        NiStreamSaveBinary(*this, usIndex);
    }

    const uint64_t ullSizesAt = m_ullBytesWritten;
    WriteObjectSizePlaceholder();

    // Shared strings.
    uint32_t uiLongest = 0;
    for (unsigned int s = 0; s < m_kFixedStrings.GetSize(); s++)
    {
        uint32_t uiLength = m_kFixedStrings.GetAt(s).GetLength();
        if (uiLength > uiLongest)
            uiLongest = uiLength;
    }
    NiStreamSaveBinary(*this, static_cast<uint32_t>(m_kFixedStrings.GetSize()));
    NiStreamSaveBinary(*this, uiLongest);
    for (unsigned int s = 0; s < m_kFixedStrings.GetSize(); s++)
        SaveCString(m_kFixedStrings.GetAt(s).GetString());

    // Object groups.
    m_kGroups.SetSize(0);
    m_kGroups.Add(nullptr);
    NiTPrimitiveArray<unsigned int> kGroupSizes(0, 1);
    kGroupSizes.Add(0);
    for (unsigned int i = 0; i < uiObjects; i++)
    {
        NiObject* pkObject = m_kObjects.GetAt(i);
        NiObjectGroup* pkGroup = pkObject->GetGroup();
        if (!pkGroup)
            continue;
        unsigned int uiIndex = GetGroupIndex(pkGroup);
        if (uiIndex == 0)
        {
            uiIndex = m_kGroups.Add(pkGroup);
            kGroupSizes.SetAtGrow(uiIndex, 0);
        }
        kGroupSizes.SetAt(uiIndex, kGroupSizes.GetAt(uiIndex) + pkObject->GetBlockAllocationSize());
    }
    NiStreamSaveBinary(*this, static_cast<uint32_t>(m_kGroups.GetSize() - 1));
    for (unsigned int g = 1; g < m_kGroups.GetSize(); g++)
        NiStreamSaveBinary(*this, static_cast<uint32_t>(kGroupSizes.GetAt(g)));

    // Object records.
    for (unsigned int i = 0; i < uiObjects; i++)
    {
        uint64_t ullStart = m_ullBytesWritten;
        m_kObjects.GetAt(i)->SaveBinary(*this);
        m_kObjectSizes.SetAt(i, static_cast<unsigned int>(m_ullBytesWritten - ullStart));
    }

    SaveTopLevelObjects();

    // Go back and fill in the record sizes.
    if (!m_bWriteFailed)
    {
        uint64_t ullBack = m_ullBytesWritten - ullSizesAt;
        m_pkOstr->Seek(-static_cast<int>(ullBack));
        for (unsigned int i = 0; i < uiObjects; i++)
        {
            uint32_t uiSize = m_kObjectSizes.GetAt(i);
            WriteData(&uiSize, 4, 4);
        }
    }

    // The groups of a save belong to their objects, not to the stream.
    m_kGroups.RemoveAll();
    m_kObjects.RemoveAll();
    m_kRegisterMap.RemoveAll();
    return !m_bWriteFailed;
}
