#pragma once
// What the renderer keeps for one piece of geometry prepared for drawing: its layout, the
// vertex streams with their strides and the vertex-buffer pieces (chips) holding them, and its
// index buffer.
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiShaderInputRevision.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>

class NiGeometryGroup;

class NiGeometryBufferData : public NiGeometryData::RendererData
{
public:
    // Layout word.
    enum
    {
        HAS_NBT = 0x00200000,
        HAS_COLORS = 0x00400000,
        HAS_NORMALS = 0x00800000,
        TEXTURE_SET_SHIFT = 24
    };

    NiGeometryBufferData();
    ~NiGeometryBufferData() override;
    NiGeometryBufferData(const NiGeometryBufferData&) = delete;
    NiGeometryBufferData& operator=(const NiGeometryBufferData&) = delete;

    // Semantics numbered as the geometry data's: 3 normal, 4 colour, 5..12 texture sets,
    // 13 binormal, 14 tangent.
    bool ContainsVertexData(unsigned int uiSemantic) const override;
    uint32_t GetSuppliedInputs() const override;

    // Every stream has a chip with a vertex buffer (false without streams).
    // Read at every draw: kept inline.
    bool HasAllChips() const
    {
        if (m_uiStreamCount == 0)
            return false;
        for (unsigned int i = 0; i < m_uiStreamCount; i++)
        {
            if (!m_ppkVBChip[i] || !m_ppkVBChip[i]->GetVB())
                return false;
        }
        return true;
    }
    void ReleaseIndexBuffer();
    // Shrinking gives the dropped streams' chips back to the group; new entries are empty.
    void SetStreamCount(unsigned int uiStreams);
    // Setting a format drops the declaration; setting a declaration sets the format to 0.
    void SetVertexFormat(uint32_t uiFVF);
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl);

    uint32_t GetLayout() const { return m_uiLayout; }
    // The layout is what GetSuppliedInputs answers from: a change renews the input stamp (a draw
    // stores the same layout again at every pack).
    void SetLayout(uint32_t uiLayout)
    {
        if (uiLayout == m_uiLayout)
            return;
        m_uiLayout = uiLayout;
        m_uiInputStamp = NiShaderInputRevision::NewSourceStamp();
    }
    unsigned int GetTextureSets() const { return m_uiLayout >> TEXTURE_SET_SHIFT; }
    NiGeometryGroup* GetGeometryGroup() const { return m_pkGroup; }
    void SetGeometryGroup(NiGeometryGroup* pkGroup) { m_pkGroup = pkGroup; }
    uint32_t GetVertexFormat() const { return m_uiFVF; }
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_pkVertexDecl; }
    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool bSoftware) { m_bSoftwareVP = bSoftware; }
    uint32_t GetFrameStamp() const { return m_uiFrameStamp; }
    void SetFrameStamp(uint32_t uiFrame) { m_uiFrameStamp = uiFrame; }
    unsigned int GetVertCount() const { return m_uiVertCount; }
    void SetVertCount(unsigned int uiCount) { m_uiVertCount = uiCount; }
    unsigned int GetStreamCount() const { return m_uiStreamCount; }
    // Stride and chip of a stream; 0 and null beyond the stream count.
    unsigned int GetVertexStride(unsigned int uiStream) const
    {
        return uiStream < m_uiStreamCount ? m_puiVertexStride[uiStream] : 0;
    }
    void SetVertexStride(unsigned int uiStream, unsigned int uiStride);
    NiVBChip* GetVBChip(unsigned int uiStream) const
    {
        return uiStream < m_uiStreamCount ? m_ppkVBChip[uiStream] : nullptr;
    }
    // The chips' array (GetStreamCount of them), for a warm-up ahead of the draw.
    NiVBChip* const* GetVBChips() const { return m_ppkVBChip; }
    void SetVBChip(unsigned int uiStream, NiVBChip* pkChip);
    // Forgets every stream's chip without giving it back (the dynamic group keeps its records).
    void ClearChips();

    const unsigned short* GetIndexList() const { return m_pusIndexList; }
    void SetIndexList(const unsigned short* pusList) { m_pusIndexList = pusList; }
    IDirect3DIndexBuffer9* GetIB() const { return m_pkIB; }
    // Takes over the caller's reference.
    void SetIB(IDirect3DIndexBuffer9* pkIB, unsigned int uiIndexCount, unsigned int uiIBSize);
    unsigned int GetIndexCount() const { return m_uiIndexCount; }
    unsigned int GetIBSize() const { return m_uiIBSize; }
    unsigned int GetBaseVertexIndex() const { return m_uiBaseVertexIndex; }
    void SetBaseVertexIndex(unsigned int uiBase) { m_uiBaseVertexIndex = uiBase; }
    D3DPRIMITIVETYPE GetType() const { return m_eType; }
    void SetType(D3DPRIMITIVETYPE eType) { m_eType = eType; }
    // Draw counts filled and read by the drawing code.
    unsigned int GetTriCount() const { return m_auiCounts[0]; }
    void SetTriCount(unsigned int uiCount) { m_auiCounts[0] = uiCount; }
    unsigned int GetMaxTriCount() const { return m_auiCounts[1]; }
    void SetMaxTriCount(unsigned int uiCount) { m_auiCounts[1] = uiCount; }
    unsigned int GetNumArrays() const { return m_auiCounts[2]; }
    void SetNumArrays(unsigned int uiCount) { m_auiCounts[2] = uiCount; }
    const unsigned short* GetArrayLengths() const { return m_pusArrayLengths; }
    void SetArrayLengths(const unsigned short* pusLengths) { m_pusArrayLengths = pusLengths; }
    unsigned int GetVertexStart() const { return m_auiCounts[3]; }
    void SetVertexStart(unsigned int uiStart) { m_auiCounts[3] = uiStart; }
    unsigned int GetIndexStart() const { return m_auiCounts[4]; }
    void SetIndexStart(unsigned int uiStart) { m_auiCounts[4] = uiStart; }

    // The most texture sets a fixed-function vertex layout carries (the device's texture
    // stages, set by the renderer).
    static unsigned int GetMaxTextureSets() { return ms_uiMaxTextureSets; }
    static void SetMaxTextureSets(unsigned int uiSets) { ms_uiMaxTextureSets = uiSets; }

protected:
    uint32_t m_uiLayout = 0;
    NiGeometryGroup* m_pkGroup = nullptr;
    uint32_t m_uiFVF = 0;
    IDirect3DVertexDeclaration9* m_pkVertexDecl = nullptr;
    bool m_bSoftwareVP = false;
    uint32_t m_uiFrameStamp = 0;
    unsigned int m_uiVertCount = 0;
    unsigned int m_uiStreamCount = 0;
    unsigned int* m_puiVertexStride = nullptr;
    NiVBChip** m_ppkVBChip = nullptr;
    const unsigned short* m_pusIndexList = nullptr;
    IDirect3DIndexBuffer9* m_pkIB = nullptr;
    unsigned int m_uiIndexCount = 0;
    unsigned int m_uiIBSize = 0;
    unsigned int m_uiBaseVertexIndex = 0;
    D3DPRIMITIVETYPE m_eType = D3DPT_TRIANGLELIST;
    unsigned int m_auiCounts[5] = {};
    const unsigned short* m_pusArrayLengths = nullptr;

    static unsigned int ms_uiMaxTextureSets;
};
