#include "engine/shaders/nsb/NSBConstantMap.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBUtility.h"

#include <strings.h>

#include <cstring>

namespace
{
typedef NiShaderConstantMapEntry NSBMapEntry;

// The key up to its first "@@" (what follows is a suffix of the shader's own).
std::string NSBConstantName(const NiFixedString& kKey)
{
    std::string kName = kKey ? static_cast<const char*>(kKey) : "";
    const size_t uiAt = kName.find("@@");
    if (uiAt != std::string::npos)
        kName.resize(uiAt);
    return kName;
}

const char* NSBFixedText(const NiFixedString& kText)
{
    return kText ? static_cast<const char*>(kText) : nullptr;
}
} // namespace

NSBConstantMap::~NSBConstantMap()
{}

unsigned int NSBConstantMap::DataUnit(uint32_t uiFlags)
{
    const uint32_t uiType = uiFlags & NSBMapEntry::SCME_ATTRIB_MASK;
    const uint32_t uiKind = uiFlags & NSBMapEntry::SCME_MAP_MASK;
    if ((uiType >= 3 && uiType <= 10) || (uiType >= 12 && uiType <= 14))
        return 4;
    if (uiType == 0 && uiKind == NSBMapEntry::SCME_MAP_CONSTANT)
        return 4;
    return 1;
}

NSBConstantMap::NSBCM_EntryPtr NSBConstantMap::MakeEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiExtra,
                                                         uint32_t uiRegister, uint32_t uiRegisterCount,
                                                         const char* pcVariableName, uint32_t uiDataSize,
                                                         uint32_t uiDataStride, const void* pvData, bool bCopy)
{
    NSBCM_EntryPtr spEntry = new NSBCM_Entry(pcKey, uiFlags, uiExtra, uiRegister, uiRegisterCount, pcVariableName);
    spEntry->SetData(uiDataSize, uiDataStride, pvData, bCopy);
    return spEntry;
}

NSBConstantMap::NSBCM_Entry* NSBConstantMap::FindInList(const std::vector<NSBCM_EntryPtr>& kList, const char* pcKey)
{
    if (!pcKey)
        return nullptr;
    for (const NSBCM_EntryPtr& spEntry : kList)
    {
        const char* pcEntryKey = NSBFixedText(spEntry->GetKey());
        if (pcEntryKey && std::strcmp(pcEntryKey, pcKey) == 0)
            return spEntry;
    }
    return nullptr;
}

bool NSBConstantMap::AddEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiExtra, uint32_t uiRegister,
                              uint32_t uiRegisterCount, const char* pcVariableName, uint32_t uiDataSize,
                              uint32_t uiDataStride, const void* pvData, bool bCopy)
{
    NSBCM_Entry* pkHeld = FindInList(m_kEntries, pcKey);
    if (pkHeld && pkHeld->GetFlags() == uiFlags && pkHeld->GetExtra() == uiExtra)
    {
        NiShaderFactory::ReportError(1, 1,
                                     "* ERROR: NSBConstantMap::AddEntry\n    Failed to add entry %s\n"
                                     "    It already exists!\n",
                                     pcKey);
        return false;
    }
    m_kEntries.push_back(MakeEntry(pcKey, uiFlags, uiExtra, uiRegister, uiRegisterCount, pcVariableName, uiDataSize,
                                   uiDataStride, pvData, bCopy));
    return true;
}

std::vector<NSBConstantMap::NSBCM_EntryPtr>* NSBConstantMap::PlatformList(uint32_t uiPlatform)
{
    switch (uiPlatform)
    {
    case PLATFORM_DX9: return &m_kDX9Entries;
    case PLATFORM_XENON: return &m_kXenonEntries;
    case PLATFORM_PS3: return &m_kPS3Entries;
    case PLATFORM_D3D10: return &m_kD3D10Entries;
    default: return nullptr;
    }
}

const std::vector<NSBConstantMap::NSBCM_EntryPtr>* NSBConstantMap::GetPlatformList(uint32_t uiPlatform) const
{
    return const_cast<NSBConstantMap*>(this)->PlatformList(uiPlatform);
}

bool NSBConstantMap::AddPlatformSpecificEntry(uint32_t uiPlatforms, const char* pcKey, uint32_t uiFlags,
                                              uint32_t uiExtra, uint32_t uiRegister, uint32_t uiRegisterCount,
                                              const char* pcVariableName, uint32_t uiDataSize, uint32_t uiDataStride,
                                              const void* pvData, bool bCopy)
{
    bool bAll = true;
    for (uint32_t uiPlatform : {PLATFORM_DX9, PLATFORM_XENON, PLATFORM_PS3, PLATFORM_D3D10})
    {
        if (!(uiPlatforms & uiPlatform))
            continue;
        std::vector<NSBCM_EntryPtr>& kList = *PlatformList(uiPlatform);
        if (FindInList(kList, pcKey))
        {
            bAll = false;
            continue;
        }
        kList.push_back(MakeEntry(pcKey, uiFlags, uiExtra, uiRegister, uiRegisterCount, pcVariableName, uiDataSize,
                                  uiDataStride, pvData, bCopy));
    }
    return bAll;
}

NSBConstantMap::NSBCM_Entry* NSBConstantMap::GetEntryByKey(const char* pcKey) const
{
    return FindInList(m_kEntries, pcKey);
}

NSBConstantMap::NSBCM_Entry* NSBConstantMap::GetPlatformEntryByKey(uint32_t uiPlatform, const char* pcKey) const
{
    const std::vector<NSBCM_EntryPtr>* pkList = GetPlatformList(uiPlatform);
    return pkList ? FindInList(*pkList, pcKey) : nullptr;
}

int NSBConstantMap::GetEntryIndex(const char* pcKey) const
{
    NSBCM_Entry* pkEntry = FindInList(m_kEntries, pcKey);
    for (size_t i = 0; pkEntry && i < m_kEntries.size(); i++)
        if (m_kEntries[i] == pkEntry)
            return static_cast<int>(i);
    return -1;
}

unsigned int NSBConstantMap::GetTotalEntryCount() const
{
    return static_cast<unsigned int>(m_kEntries.size() + m_kDX9Entries.size() + m_kXenonEntries.size() +
                                     m_kPS3Entries.size() + m_kD3D10Entries.size());
}

NiD3DShaderConstantMap* NSBConstantMap::MakeD3DMap(uint32_t uiProgramType, NiShaderDesc* pkDesc,
                                                   const char* pcWho) const
{
    NiRenderer* pkCurrent = NiRenderer::GetRenderer();
    if (!pkCurrent)
        return nullptr;
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, pkCurrent);
    if (m_uiProgramType != uiProgramType || GetTotalEntryCount() == 0)
        return nullptr;
    NiD3DShaderConstantMap* pkMap =
        new NiD3DShaderConstantMap(pkRenderer, static_cast<NiGPUProgram::ProgramType>(uiProgramType));
    for (const std::vector<NSBCM_EntryPtr>* pkList : {&m_kEntries, &m_kDX9Entries})
    {
        for (const NSBCM_EntryPtr& spEntry : *pkList)
        {
            if (!ProcessEntry(pkRenderer, pkDesc, spEntry, pkMap))
                NiShaderFactory::ReportError(1, 1, "* ERROR: NSBConstantMap::%s\n    Failed processing of entry %s\n",
                                             pcWho,
                                             NSBFixedText(spEntry->GetKey()) ? NSBFixedText(spEntry->GetKey()) : "");
        }
    }
    return pkMap;
}

NiD3DShaderConstantMap* NSBConstantMap::GetVertexConstantMap(NiShaderDesc* pkDesc) const
{
    return MakeD3DMap(0, pkDesc, "GetVertexConstantMap");
}

NiD3DShaderConstantMap* NSBConstantMap::GetPixelConstantMap(NiShaderDesc* pkDesc) const
{
    return MakeD3DMap(1, pkDesc, "GetPixelConstantMap");
}

bool NSBConstantMap::ProcessEntry(NiRenderer* pkRenderer, NiShaderDesc* pkDesc, NSBCM_Entry* pkEntry,
                                  NiShaderConstantMap* pkMap)
{
    if (!pkEntry || !pkMap || !pkRenderer)
        return false;
    const NiFixedString& kKey = pkEntry->GetKey();
    const uint32_t uiFlags = pkEntry->GetFlags();
    const char* pcVariable = NSBFixedText(pkEntry->GetVariableName());
    switch (uiFlags & NSBMapEntry::SCME_MAP_MASK)
    {
    case NSBMapEntry::SCME_MAP_GLOBAL: {
        // The renderer's map registers the global itself and keeps that registration while it
        // holds the entry, so the global outlives the map's use of it.
        NiShaderFactory::RegisterGlobalShaderConstant(kKey, uiFlags & NSBMapEntry::SCME_ATTRIB_MASK,
                                                      pkEntry->GetDataSize(), pkEntry->GetDataSource());
        NiGlobalConstantEntry* pkGlobal = NiShaderFactory::GetGlobalShaderConstantEntry(kKey);
        const unsigned int uiResult = pkMap->AddEntry(
            kKey, uiFlags, 0, pkEntry->GetShaderRegister(), pkEntry->GetRegisterCount(), pcVariable,
            pkEntry->GetDataSize(), pkEntry->GetDataStride(), pkGlobal ? pkGlobal->GetDataSource() : nullptr, false);
        NiShaderFactory::ReleaseGlobalShaderConstant(kKey);
        return uiResult == 0;
    }
    case NSBMapEntry::SCME_MAP_ATTRIBUTE: {
        // The attribute of the key, or of the name before a "@@" suffix (one attribute feeding
        // several constants).
        const std::string kName = NSBConstantName(kKey);
        const NiShaderAttributeDesc* pkAttribute = pkDesc ? pkDesc->GetAttribute(NSBFixedText(kKey)) : nullptr;
        if (!pkAttribute && pkDesc)
            pkAttribute = pkDesc->GetAttribute(kName.c_str());
        if (!pkAttribute)
            return false;
        // Each value goes to a buffer of its own size.
        std::vector<uint8_t> kBuffer;
        uint32_t uiStride = 4;
        auto kPut = [&kBuffer](const void* pvData, size_t uiSize) {
            kBuffer.resize(uiSize);
            if (uiSize)
                std::memcpy(kBuffer.data(), pvData, uiSize);
        };
        switch (pkAttribute->GetType())
        {
        case NiShaderAttributeDesc::ATTRIB_TYPE_BOOL: {
            bool bValue = false;
            pkAttribute->GetValue_Bool(bValue);
            const uint8_t ucValue = bValue ? 1 : 0;
            kPut(&ucValue, 1);
            uiStride = 1;
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_STRING: {
            const char* pcText = nullptr;
            pkAttribute->GetValue_String(pcText);
            kPut(pcText ? pcText : "", pcText ? std::strlen(pcText) : 0);
            uiStride = 1;
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT: {
            uint32_t uiValue = 0;
            pkAttribute->GetValue_UnsignedInt(uiValue);
            kPut(&uiValue, 4);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT: {
            float fValue = 0.0f;
            pkAttribute->GetValue_Float(fValue);
            kPut(&fValue, 4);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_POINT2: {
            NiPoint2 kValue;
            pkAttribute->GetValue_Point2(kValue);
            const float afValue[2] = {kValue.x, kValue.y};
            kPut(afValue, 8);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_POINT3: {
            NiPoint3 kValue;
            pkAttribute->GetValue_Point3(kValue);
            const float afValue[3] = {kValue.x, kValue.y, kValue.z};
            kPut(afValue, 12);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_POINT4: {
            float afValue[4] = {};
            pkAttribute->GetValue_Point4(afValue);
            kPut(afValue, 16);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_COLOR: {
            NiColorA kValue;
            pkAttribute->GetValue_Color(kValue);
            const float afValue[4] = {kValue.r, kValue.g, kValue.b, kValue.a};
            kPut(afValue, 16);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3: {
            NiMatrix3 kValue;
            pkAttribute->GetValue_Matrix3(kValue);
            float afValue[9];
            for (unsigned int i = 0; i < 9; i++)
                afValue[i] = kValue.GetEntry(i / 3, i % 3);
            kPut(afValue, 36);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4: {
            float afValue[16] = {};
            pkAttribute->GetValue_Matrix4(afValue, sizeof(afValue));
            kPut(afValue, 64);
            break;
        }
        case NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY: {
            NiShaderAttributeDesc::AttributeType eElement = NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED;
            uint32_t uiSize = 0, uiCount = 0;
            pkAttribute->GetValue_Array(eElement, uiSize, uiCount);
            const uint64_t uiBytes = uint64_t(uiSize) * uiCount;
            if (uiBytes > 0x7FFFFFFFu)
                return false;
            kBuffer.resize(static_cast<size_t>(uiBytes));
            if (uiBytes && !pkAttribute->GetArrayData(kBuffer.data(), static_cast<uint32_t>(uiBytes)))
                kBuffer.clear();
            uiStride = uiSize;
            break;
        }
        default: uiStride = 0; break;
        }
        return pkMap->AddEntry(kName.c_str(), uiFlags, pkEntry->GetExtra(), pkEntry->GetShaderRegister(),
                               pkEntry->GetRegisterCount(), pcVariable, static_cast<unsigned int>(kBuffer.size()),
                               uiStride, kBuffer.empty() ? nullptr : kBuffer.data(), true) == 0;
    }
    default: {
        const std::string kName = NSBConstantName(kKey);
        return pkMap->AddEntry(kName.c_str(), uiFlags, pkEntry->GetExtra(), pkEntry->GetShaderRegister(),
                               pkEntry->GetRegisterCount(), pcVariable, pkEntry->GetDataSize(),
                               pkEntry->GetDataStride(), pkEntry->GetDataSource(), false) == 0;
    }
    }
}

bool NSBConstantMap::SaveList(NiBinaryStream& kStream, const std::vector<NSBCM_EntryPtr>& kList)
{
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(kList.size())))
        return false;
    for (const NSBCM_EntryPtr& spEntry : kList)
    {
        const char* pcKey = NSBFixedText(spEntry->GetKey());
        const char* pcVariable = NSBFixedText(spEntry->GetVariableName());
        if (!NSBUtility::WriteString(kStream, pcKey ? pcKey : "") ||
            !NSBUtility::WriteU32(kStream, spEntry->GetFlags()) ||
            !NSBUtility::WriteU32(kStream, spEntry->GetExtra()) ||
            !NSBUtility::WriteU32(kStream, spEntry->GetShaderRegister()) ||
            !NSBUtility::WriteU32(kStream, spEntry->GetRegisterCount()) ||
            !NSBUtility::WriteString(kStream, pcVariable ? pcVariable : "") ||
            !NSBUtility::WriteU32(kStream, spEntry->GetDataSize()) ||
            !NSBUtility::WriteU32(kStream, spEntry->GetDataStride()) ||
            !NSBUtility::WriteBlock(kStream, spEntry->GetDataSource(), spEntry->GetDataSize(),
                                    DataUnit(spEntry->GetFlags())))
            return false;
    }
    return true;
}

bool NSBConstantMap::LoadList(NiBinaryStream& kStream, std::vector<NSBCM_EntryPtr>& kList)
{
    uint32_t uiCount = 0;
    if (!NSBUtility::ReadCount(kStream, uiCount))
        return false;
    const bool bVariableName = NSBUtility::GetReadVersion() != 0x00010001;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        std::string kKey, kVariable;
        uint32_t uiFlags = 0, uiExtra = 0, uiRegister = 0, uiRegisterCount = 0, uiSize = 0, uiStride = 0;
        std::vector<uint8_t> kData;
        if (!NSBUtility::ReadString(kStream, kKey) || !NSBUtility::ReadU32(kStream, uiFlags) ||
            !NSBUtility::ReadU32(kStream, uiExtra) || !NSBUtility::ReadU32(kStream, uiRegister) ||
            !NSBUtility::ReadU32(kStream, uiRegisterCount) ||
            (bVariableName && !NSBUtility::ReadString(kStream, kVariable)) || !NSBUtility::ReadU32(kStream, uiSize) ||
            !NSBUtility::ReadU32(kStream, uiStride) || !NSBUtility::ReadBlock(kStream, kData, DataUnit(uiFlags)))
            return false;
        if (kData.size() != uiSize)
        {
            NiShaderFactory::ReportError(1, 1,
                                         "* ERROR: NSBConstantMap::LoadBinary\n    Entry %s holds %u bytes of "
                                         "data but names %u\n",
                                         kKey.c_str(), static_cast<unsigned int>(kData.size()), uiSize);
            return false;
        }
        kList.push_back(MakeEntry(kKey.c_str(), uiFlags, uiExtra, uiRegister, uiRegisterCount,
                                  NSBUtility::Text(kVariable), uiSize, uiStride, kData.empty() ? nullptr : kData.data(),
                                  true));
    }
    return true;
}

bool NSBConstantMap::SaveBinary(NiBinaryStream& kStream) const
{
    return NSBUtility::WriteU32(kStream, m_uiProgramType) && SaveList(kStream, m_kEntries) &&
           SaveList(kStream, m_kDX9Entries) && SaveList(kStream, m_kXenonEntries) && SaveList(kStream, m_kPS3Entries) &&
           SaveList(kStream, m_kD3D10Entries);
}

bool NSBConstantMap::LoadBinary(NiBinaryStream& kStream)
{
    const uint32_t uiVersion = NSBUtility::GetReadVersion();
    if (!NSBUtility::ReadU32(kStream, m_uiProgramType) || !LoadList(kStream, m_kEntries))
        return false;
    if (uiVersion < 0x00010004)
        return true;
    std::vector<NSBCM_EntryPtr> kDiscarded;
    const bool bOldLists = uiVersion <= 0x00010007;
    if (bOldLists && !LoadList(kStream, kDiscarded))
        return false;
    if (!LoadList(kStream, m_kDX9Entries))
        return false;
    if (!LoadList(kStream, bOldLists ? kDiscarded : m_kXenonEntries))
        return false;
    if (uiVersion >= 0x00010012 && !LoadList(kStream, m_kPS3Entries))
        return false;
    return uiVersion < 0x00010013 || LoadList(kStream, m_kD3D10Entries);
}

bool NSBUserDefinedDataBlock::AddEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiDataSize, uint32_t uiDataStride,
                                       const void* pvData, bool bCopy)
{
    if (FindInList(m_kEntries, pcKey))
    {
        NiShaderFactory::ReportError(1, 1,
                                     "* ERROR: %s::AddEntry\n    Failed to add entry %s\n    It already exists!\n",
                                     ReportName(), pcKey ? pcKey : "");
        return false;
    }
    if (!pcKey || !pcKey[0])
    {
        NiShaderFactory::ReportError(1, 1, "* ERROR: %s::AddEntry\n    Failed to create entry %s\n", ReportName(), "");
        return false;
    }
    m_kEntries.push_back(
        MakeEntry(pcKey, uiFlags, 0, 0xFFFFFFFFu, 1, nullptr, uiDataSize, uiDataStride, pvData, bCopy));
    return true;
}

bool NSBUserDefinedDataBlock::SaveBinary(NiBinaryStream& kStream) const
{
    return NSBUtility::WriteString(kStream, m_kName) && NSBConstantMap::SaveBinary(kStream);
}

bool NSBUserDefinedDataBlock::LoadBinary(NiBinaryStream& kStream)
{
    return NSBUtility::ReadString(kStream, m_kName) && NSBConstantMap::LoadBinary(kStream);
}

namespace
{
NSBUserDefinedDataSet::Maker& NSBReadingMakerSlot()
{
    static NSBUserDefinedDataSet::Maker s_pfnMaker = nullptr;
    return s_pfnMaker;
}
} // namespace

NSBUserDefinedDataSet* NSBUserDefinedDataSet::MakeForReading()
{
    NSBUserDefinedDataSet::Maker pfnMaker = NSBReadingMakerSlot();
    return pfnMaker ? pfnMaker() : new NSBUserDefinedDataSet;
}

NSBUserDefinedDataSet::Maker NSBUserDefinedDataSet::SetReadingMaker(Maker pfnMaker)
{
    const Maker pfnPrevious = NSBReadingMakerSlot();
    NSBReadingMakerSlot() = pfnMaker;
    return pfnPrevious;
}

NSBUserDefinedDataBlock* NSBUserDefinedDataSet::GetBlock(const char* pcName, bool bCreate)
{
    for (const NSBUserDefinedDataBlockPtr& spBlock : m_kBlocks)
    {
        const char* pcBlockName = spBlock->GetName();
        if (pcName && pcBlockName && strcasecmp(pcName, pcBlockName) == 0)
        {
            if (bCreate)
                NiShaderFactory::ReportError(1, 1,
                                             "* WARNING: %s::GetBlock\n    Block %s already in "
                                             "set\n    Create was true - POTENTIAL OVERWRITE ISSUE!\n",
                                             ReportName(), pcName);
            return spBlock;
        }
    }
    if (!bCreate)
        return nullptr;
    m_kBlocks.push_back(MakeBlock(pcName));
    return m_kBlocks.back();
}

bool NSBUserDefinedDataSet::SaveBinary(NiBinaryStream& kStream) const
{
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(m_kBlocks.size())))
        return false;
    for (const NSBUserDefinedDataBlockPtr& spBlock : m_kBlocks)
    {
        if (!spBlock->SaveBinary(kStream))
        {
            NiShaderFactory::ReportError(1, 1, "* ERROR: %s::SaveBinary\n    Failed to write block %s!\n", ReportName(),
                                         spBlock->GetName() ? spBlock->GetName() : "");
            return false;
        }
    }
    return true;
}

bool NSBUserDefinedDataSet::LoadBinary(NiBinaryStream& kStream)
{
    uint32_t uiCount = 0;
    if (!NSBUtility::ReadCount(kStream, uiCount))
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        NSBUserDefinedDataBlockPtr spBlock = MakeBlock(nullptr);
        if (!spBlock->LoadBinary(kStream))
        {
            NiShaderFactory::ReportError(1, 0, "* ERROR: %s::LoadBinary\n    Failed to read block %2d of %2d\n",
                                         ReportName(), i, uiCount);
            return false;
        }
        m_kBlocks.push_back(spBlock);
    }
    return true;
}

bool NSBObjectTable::AddObject(const char* pcName, uint32_t uiType, uint32_t uiIndex)
{
    if (!pcName || GetObjectByName(pcName))
        return false;
    m_kObjects.push_back({pcName, uiType, uiIndex});
    return true;
}

const NSBObjectTable::ObjectDesc* NSBObjectTable::GetObjectByName(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    for (const ObjectDesc& kObject : m_kObjects)
        if (strcasecmp(kObject.m_kName.c_str(), pcName) == 0)
            return &kObject;
    return nullptr;
}
