#pragma once
// The Direct3D 10 renderer data of a geometry: its vertex streams with strides, its primitives
// (one indexed draw each, grouped into partitions), its input elements and the input layouts
// made from them per vertex shader. The renderer makes it with its partition table.
#include <unordered_map>
#include <vector>

#include "engine/main/NiGeometryData.h"
#include "engine/shaders/d3d10/NiD3D10DataStream.h"
#include "platform/d3d10/D3D10.h"

class NiD3D10GeometryData : public NiGeometryData::RendererData
{
public:
    // puiFirstPrimitives holds uiPartitionCount + 1 entries: the first primitive of each
    // partition, then the total; null gives one primitive per partition.
    NiD3D10GeometryData(unsigned int uiPartitionCount, const unsigned int* puiFirstPrimitives);
    ~NiD3D10GeometryData() override;
    NiD3D10GeometryData(const NiD3D10GeometryData&) = delete;
    NiD3D10GeometryData& operator=(const NiD3D10GeometryData&) = delete;

    void SetVertexBufferCount(unsigned int uiCount);
    unsigned int GetVertexBufferCount() const { return static_cast<unsigned int>(m_kStreams.size()); }
    void SetVertexBuffer(unsigned int uiIndex, NiD3D10DataStream* pkStream);
    NiD3D10DataStream* GetVertexBuffer(unsigned int uiIndex) const;
    ID3D10Buffer* GetRawVertexBuffer(unsigned int uiIndex) const;
    void SetStrides(const unsigned int* puiStrides, unsigned int uiCount);
    unsigned int GetStride(unsigned int uiIndex) const;
    void SetVBOffsets(unsigned int uiPrimitive, const unsigned int* puiOffsets, unsigned int uiCount);
    const unsigned int* GetVBOffsets(unsigned int uiPrimitive) const;

    void SetIndexBuffer(unsigned int uiPrimitive, NiD3D10DataStream* pkStream);
    NiD3D10DataStream* GetIndexBuffer(unsigned int uiPrimitive) const;
    ID3D10Buffer* GetRawIndexBuffer(unsigned int uiPrimitive) const;
    void SetIndexFormat(unsigned int uiPrimitive, DXGI_FORMAT eFormat);
    DXGI_FORMAT GetIndexFormat(unsigned int uiPrimitive) const;
    void SetVertexCount(unsigned int uiPrimitive, unsigned int uiCount);
    unsigned int GetVertexCount(unsigned int uiPrimitive) const;
    void SetIndexCount(unsigned int uiPrimitive, unsigned int uiCount);
    unsigned int GetIndexCount(unsigned int uiPrimitive) const;
    void SetStartIndex(unsigned int uiPrimitive, unsigned int uiStart);
    unsigned int GetStartIndex(unsigned int uiPrimitive) const;
    void SetBaseVertex(unsigned int uiPrimitive, int iBase);
    int GetBaseVertex(unsigned int uiPrimitive) const;

    unsigned int GetPartitionCount() const { return m_uiPartitionCount; }
    unsigned int GetFirstPrimitive(unsigned int uiPartition) const;
    unsigned int GetPrimitiveCount(unsigned int uiPartition) const;
    unsigned int GetTotalPrimitiveCount() const { return static_cast<unsigned int>(m_kPrimitives.size()); }

    void SetInputElements(const D3D10_INPUT_ELEMENT_DESC* pkElements, unsigned int uiCount);
    unsigned int GetInputElementCount() const { return static_cast<unsigned int>(m_kInputElements.size()); }
    // The cached layout of this byte code, or a new one from the device; false when none.
    bool SelectInputLayout(const void* pvByteCode, SIZE_T uiLength);
    ID3D10InputLayout* GetCurrentInputLayout() const { return m_pkCurrentLayout; }

    // Streams whose buffer changed (a staging stream turned immutable) are taken again.
    void RefreshVertexBuffers();
    void RefreshIndexBuffers();

    uint32_t GetVertexFormatFlags() const { return m_uiVertexFormatFlags; }
    void SetVertexFormatFlags(uint32_t uiFlags) { m_uiVertexFormatFlags = uiFlags; }
    static uint32_t MakeVertexFormatFlags(bool bColors, bool bNormals, bool bBinormalsTangents,
                                          unsigned int uiTextureSets);
    static bool HasColors(uint32_t uiFlags) { return (uiFlags & (1u << 22)) != 0; }

private:
    struct Primitive
    {
        NiD3D10DataStreamPtr m_spIndexStream;
        ID3D10Buffer* m_pkIndexBuffer = nullptr;
        DXGI_FORMAT m_eIndexFormat = DXGI_FORMAT_R16_UINT;
        unsigned int m_uiVertexCount = 0;
        std::vector<unsigned int> m_kOffsets;
        unsigned int m_uiIndexCount = 0;
        unsigned int m_uiStartIndex = 0;
        int m_iBaseVertex = 0;
    };
    struct Stream
    {
        NiD3D10DataStreamPtr m_spStream;
        ID3D10Buffer* m_pkBuffer = nullptr;
        unsigned int m_uiStride = 0;
    };
    Primitive* FindPrimitive(unsigned int uiPrimitive);
    const Primitive* FindPrimitive(unsigned int uiPrimitive) const;
    static void Rebind(ID3D10Buffer*& pkSlot, ID3D10Buffer* pkBuffer);

    unsigned int m_uiPartitionCount;
    std::vector<unsigned int> m_kPartitionStarts;
    std::vector<Primitive> m_kPrimitives;
    std::vector<Stream> m_kStreams;
    std::vector<D3D10_INPUT_ELEMENT_DESC> m_kInputElements;
    ID3D10InputLayout* m_pkCurrentLayout = nullptr;
    std::unordered_map<const void*, ID3D10InputLayout*> m_kLayouts;
    uint32_t m_uiVertexFormatFlags = 0;
};
