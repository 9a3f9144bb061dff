#pragma once

#include "engine/main/NiObject.h"
#include "engine/main/NiTArray.h"

#include <cstdint>

NiSmartPointer(NiAdditionalGeometryData);

// Extra per-vertex streams for shaders: raw bytes in data blocks, and one
// record per typed stream that says where its elements lie in a block.
class NiAdditionalGeometryData : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    enum Types
    {
        AGD_NITYPE_INVALID = 0,
        AGD_NITYPE_FLOAT1,
        AGD_NITYPE_FLOAT2,
        AGD_NITYPE_FLOAT3,
        AGD_NITYPE_FLOAT4,
        AGD_NITYPE_LONG1,
        AGD_NITYPE_LONG2,
        AGD_NITYPE_LONG3,
        AGD_NITYPE_LONG4,
        AGD_NITYPE_ULONG1,
        AGD_NITYPE_ULONG2,
        AGD_NITYPE_ULONG3,
        AGD_NITYPE_ULONG4,
        AGD_NITYPE_SHORT1,
        AGD_NITYPE_SHORT2,
        AGD_NITYPE_SHORT3,
        AGD_NITYPE_SHORT4,
        AGD_NITYPE_USHORT1,
        AGD_NITYPE_USHORT2,
        AGD_NITYPE_USHORT3,
        AGD_NITYPE_USHORT4,
        AGD_NITYPE_BYTE1,
        AGD_NITYPE_BYTE2,
        AGD_NITYPE_BYTE3,
        AGD_NITYPE_BYTE4,
        AGD_NITYPE_UBYTE1,
        AGD_NITYPE_UBYTE2,
        AGD_NITYPE_UBYTE3,
        AGD_NITYPE_UBYTE4,
        AGD_NITYPE_BLEND1,
        AGD_NITYPE_BLEND2,
        AGD_NITYPE_BLEND3,
        AGD_NITYPE_BLEND4,
        AGD_NITYPE_COUNT
    };

    enum
    {
        KEEP_MASK = 0x01,
        CONSISTENCY_MASK = 0x06,
        MUTABLE = 0x02,
        VOLATILE = 0x04,
        MAX_STREAMS_PER_BLOCK = 25,
        MAX_COMPONENTS_PER_RUN = 25,
        MAX_RUNS_PER_BLOCK = 25
    };

    class DataStreamRecord
    {
    public:
        uint8_t m_ucFlags = MUTABLE;
        uint32_t m_uiType = 0;
        uint32_t m_uiUnitSize = 0;
        uint32_t m_uiTotalSize = 0;
        uint32_t m_uiStride = 0;
        uint32_t m_uiBlockIndex = 0;
        uint32_t m_uiBlockOffset = 0;

        bool operator==(const DataStreamRecord& k) const
        {
            return m_ucFlags == k.m_ucFlags && m_uiType == k.m_uiType && m_uiUnitSize == k.m_uiUnitSize &&
                   m_uiTotalSize == k.m_uiTotalSize && m_uiStride == k.m_uiStride &&
                   m_uiBlockIndex == k.m_uiBlockIndex && m_uiBlockOffset == k.m_uiBlockOffset;
        }
        // The size of each of the type's components, appended at the running count (which
        // advances); nothing for types without data. Components past the capacity are not
        // written.
        void AppendComponentSizes(uint32_t* puiSizes, unsigned int& uiCount, unsigned int uiCapacity) const;
    };

    class NiAGDDataBlock : public NiMemObject
    {
    public:
        // The same size and the same bytes; two empty blocks are equal.
        bool IsEqual(const NiAGDDataBlock& kOther) const;

        uint32_t m_uiDataBlockSize = 0;
        uint8_t* m_pucDataBlock = nullptr;
    };

    NiAdditionalGeometryData();
    ~NiAdditionalGeometryData() override;

    bool GetDataStream(unsigned int uiStreamIndex, uint8_t*& pucData, unsigned int& uiType,
                       unsigned short& usVertexCount, unsigned int& uiTotalSize, unsigned int& uiUnitSize,
                       unsigned int& uiStride) const;
    bool RemoveDataBlock(unsigned int uiBlockIndex, bool bClearStreams);

    // Building the data in code: the counts and the records, then the blocks
    // (the object takes the bytes, allocated with NiMemAlloc).
    void SetVertexCount(unsigned short usVertexCount) { m_usVertexCount = usVertexCount; }
    unsigned short GetVertexCount() const { return m_usVertexCount; }
    void SetDataStreamCount(unsigned int uiCount);
    unsigned int GetDataStreamCount() const { return m_uiDataStreamCount; }
    DataStreamRecord* GetDataStreamRecord(unsigned int uiIndex)
    {
        return uiIndex < m_uiDataStreamCount ? &m_pkDataStreamEntries[uiIndex] : nullptr;
    }
    void SetDataStream(unsigned int uiIndex, unsigned int uiBlockIndex, unsigned int uiBlockOffset, unsigned int uiType,
                       unsigned short usCount, unsigned int uiUnitSize, unsigned int uiStride);
    unsigned int AddDataBlock(unsigned int uiSize, uint8_t* pucData);
    unsigned int GetDataBlockCount() const { return m_aDataBlocks.GetSize(); }
    const NiAGDDataBlock* GetDataBlock(unsigned int uiIndex) const
    {
        return uiIndex < m_aDataBlocks.GetSize() ? m_aDataBlocks.GetAt(static_cast<unsigned short>(uiIndex)) : nullptr;
    }

    // Bytes and number of the components of an element of the given type.
    static unsigned int GetComponentSize(unsigned int uiType);
    static unsigned int GetComponentCount(unsigned int uiType);
    static const char* GetTypeName(unsigned int uiType);

protected:
    void FreeAll();
    void LoadDataBlock(NiStream& kStream, NiAGDDataBlock* pkBlock);
    void SaveDataBlock(NiStream& kStream, unsigned int uiBlockIndex);

    unsigned short m_usVertexCount;
    unsigned int m_uiDataStreamCount;
    DataStreamRecord* m_pkDataStreamEntries;
    NiTPrimitiveArray<NiAGDDataBlock*> m_aDataBlocks;
};
