#pragma once
// Which engine values, attribute values, global constants or literal data a binary shader's
// program reads from which constant registers: a main list and one list per platform. At
// shader build time a map becomes the Direct3D 9 renderer's constant map. User data of
// shaders, implementations and passes travels in named blocks of the same layout.
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/system/NiBinaryStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiD3DShaderConstantMap;
class NiRenderer;
class NiShaderConstantMap;
class NiShaderDesc;

NiSmartPointer(NSBConstantMap);

class NSBConstantMap : public NiRefObject
{
public:
    class NSBCM_Entry : public NiShaderConstantMapEntry
    {
    public:
        using NiShaderConstantMapEntry::NiShaderConstantMapEntry;
    };
    typedef NiPointer<NSBCM_Entry> NSBCM_EntryPtr;

    enum : uint32_t
    {
        PLATFORM_DX9 = 0x02,
        PLATFORM_XENON = 0x08,
        PLATFORM_PS3 = 0x10,
        PLATFORM_D3D10 = 0x20
    };

    explicit NSBConstantMap(uint32_t uiProgramType = 0) : m_uiProgramType(uiProgramType) {}
    ~NSBConstantMap() override;

    uint32_t GetProgramType() const { return m_uiProgramType; }
    void SetProgramType(uint32_t uiType) { m_uiProgramType = uiType; }

    // False (reported) when the main list already holds the key with the same flags and extra.
    virtual bool AddEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiExtra, uint32_t uiRegister,
                          uint32_t uiRegisterCount, const char* pcVariableName, uint32_t uiDataSize,
                          uint32_t uiDataStride, const void* pvData, bool bCopy = true);
    // Into each platform list of the flags; true only when every one took it.
    virtual bool AddPlatformSpecificEntry(uint32_t uiPlatforms, const char* pcKey, uint32_t uiFlags, uint32_t uiExtra,
                                          uint32_t uiRegister, uint32_t uiRegisterCount, const char* pcVariableName,
                                          uint32_t uiDataSize, uint32_t uiDataStride, const void* pvData,
                                          bool bCopy = true);

    // The Direct3D 9 map of a vertex (pixel) map; null for another program type, for a map
    // without entries, or without a renderer.
    NiD3DShaderConstantMap* GetVertexConstantMap(NiShaderDesc* pkDesc) const;
    NiD3DShaderConstantMap* GetPixelConstantMap(NiShaderDesc* pkDesc) const;

    NSBCM_Entry* GetEntryByKey(const char* pcKey) const;
    NSBCM_Entry* GetPlatformEntryByKey(uint32_t uiPlatform, const char* pcKey) const;
    int GetEntryIndex(const char* pcKey) const;
    unsigned int GetTotalEntryCount() const;
    unsigned int GetEntryCount() const { return static_cast<unsigned int>(m_kEntries.size()); }
    NSBCM_Entry* GetEntryAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kEntries.size() ? m_kEntries[uiIndex] : nullptr;
    }
    const std::vector<NSBCM_EntryPtr>& GetEntries() const { return m_kEntries; }
    const std::vector<NSBCM_EntryPtr>* GetPlatformList(uint32_t uiPlatform) const;

    virtual bool SaveBinary(NiBinaryStream& kStream) const;
    virtual bool LoadBinary(NiBinaryStream& kStream);

    // Adds one entry to a renderer's constant map (of either Direct3D side) as its mapping kind
    // asks; false without a renderer or when the map refuses it.
    static bool ProcessEntry(NiRenderer* pkRenderer, NiShaderDesc* pkDesc, NSBCM_Entry* pkEntry,
                             NiShaderConstantMap* pkMap);
    // The unit in which an entry's data is byte-swapped.
    static unsigned int DataUnit(uint32_t uiFlags);

protected:
    static bool SaveList(NiBinaryStream& kStream, const std::vector<NSBCM_EntryPtr>& kList);
    static bool LoadList(NiBinaryStream& kStream, std::vector<NSBCM_EntryPtr>& kList);
    static NSBCM_Entry* FindInList(const std::vector<NSBCM_EntryPtr>& kList, const char* pcKey);
    static NSBCM_EntryPtr MakeEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiExtra, uint32_t uiRegister,
                                    uint32_t uiRegisterCount, const char* pcVariableName, uint32_t uiDataSize,
                                    uint32_t uiDataStride, const void* pvData, bool bCopy);
    std::vector<NSBCM_EntryPtr>* PlatformList(uint32_t uiPlatform);
    NiD3DShaderConstantMap* MakeD3DMap(uint32_t uiProgramType, NiShaderDesc* pkDesc, const char* pcWho) const;

    uint32_t m_uiProgramType;
    std::vector<NSBCM_EntryPtr> m_kEntries;
    std::vector<NSBCM_EntryPtr> m_kDX9Entries;
    std::vector<NSBCM_EntryPtr> m_kXenonEntries;
    std::vector<NSBCM_EntryPtr> m_kPS3Entries;
    std::vector<NSBCM_EntryPtr> m_kD3D10Entries;
};

NiSmartPointer(NSBUserDefinedDataBlock);

class NSBUserDefinedDataBlock : public NSBConstantMap
{
public:
    explicit NSBUserDefinedDataBlock(const char* pcName = nullptr) : m_kName(pcName ? pcName : "") {}

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    // False (reported) when the key exists or the entry cannot be made.
    bool AddEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiDataSize, uint32_t uiDataStride, const void* pvData,
                  bool bCopy = true);

    bool SaveBinary(NiBinaryStream& kStream) const override;
    bool LoadBinary(NiBinaryStream& kStream) override;

protected:
    // The class name the block's reports carry.
    virtual const char* ReportName() const { return "NSBUserDefinedDataBlock"; }

private:
    std::string m_kName;
};

NiSmartPointer(NSBUserDefinedDataSet);

class NSBUserDefinedDataSet : public NiRefObject
{
public:
    typedef NSBUserDefinedDataSet* (*Maker)();

    // The set the file readers make: of the class the reader of the file being read installed
    // (a plain set by default). Answers the previous maker.
    static NSBUserDefinedDataSet* MakeForReading();
    static Maker SetReadingMaker(Maker pfnMaker);

    // The block of the name (case ignored); with bCreate a missing one is appended (an existing
    // one is reported as a possible overwrite and returned).
    NSBUserDefinedDataBlock* GetBlock(const char* pcName, bool bCreate);
    unsigned int GetBlockCount() const { return static_cast<unsigned int>(m_kBlocks.size()); }
    NSBUserDefinedDataBlock* GetBlockAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kBlocks.size() ? m_kBlocks[uiIndex] : nullptr;
    }

    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

protected:
    // The class name the set's reports carry, and the blocks it makes.
    virtual const char* ReportName() const { return "NSBUserDefinedDataSet"; }
    virtual NSBUserDefinedDataBlock* MakeBlock(const char* pcName) const { return new NSBUserDefinedDataBlock(pcName); }

private:
    std::vector<NSBUserDefinedDataBlockPtr> m_kBlocks;
};

// Named object mappings (name, object type, index) that shader text declares; kept while a
// shader is compiled, never stored in binary files.
class NSBObjectTable : public NiMemObject
{
public:
    struct ObjectDesc
    {
        std::string m_kName;
        uint32_t m_uiType = 0;
        uint32_t m_uiIndex = 0;
    };
    bool AddObject(const char* pcName, uint32_t uiType, uint32_t uiIndex);
    const ObjectDesc* GetObjectByName(const char* pcName) const;
    unsigned int GetObjectCount() const { return static_cast<unsigned int>(m_kObjects.size()); }

private:
    std::vector<ObjectDesc> m_kObjects;
};
