/*
 * Keeps the record of how one geometry lies in Direct3D buffers: layout, stride and chip per
 * stream, and the index buffer. SetStreamCount must come before strides and chips, because the
 * setters ignore streams beyond the count. Chips belong to the geometry group and are given back
 * to it, while references to the index buffer and the vertex declaration are released here.
 */
#include "engine/dx9/NiGeometryBufferData.h"

#include "engine/dx9/NiGeometryGroup.h"
#include "engine/dx9/NiVBChip.h"

#include <algorithm>

#include <cstring>

unsigned int NiGeometryBufferData::ms_uiMaxTextureSets = 8;

NiGeometryBufferData::NiGeometryBufferData()
{
    m_uiInputStamp = NiShaderInputRevision::NewSourceStamp();
}

NiGeometryBufferData::~NiGeometryBufferData()
{
    // Chips are given back while the stream arrays still exist, since a group's ReleaseChip reads
    // and clears the entries through this object.
    if (m_pkGroup)
    {
        for (unsigned int i = 0; i < m_uiStreamCount; i++)
            m_pkGroup->ReleaseChip(this, i);
    }
    ReleaseIndexBuffer();
    if (m_pkVertexDecl)
        m_pkVertexDecl->Release();
    delete[] m_puiVertexStride;
    delete[] m_ppkVBChip;
}

bool NiGeometryBufferData::ContainsVertexData(unsigned int uiSemantic) const
{
    switch (uiSemantic)
    {
    case 3: return (m_uiLayout & HAS_NORMALS) != 0;
    case 4: return (m_uiLayout & HAS_COLORS) != 0;
    case 13:
    case 14: return (m_uiLayout & HAS_NBT) != 0;
    // Values 5 to 12 stand for texture sets 0 to 7: with two sets, 5 and 6 are present and 7 is
    // not.
    default: return uiSemantic >= 5 && uiSemantic <= 12 && uiSemantic - 5 < GetTextureSets();
    }
}

uint32_t NiGeometryBufferData::GetSuppliedInputs() const
{
    uint32_t uiMask = 0;
    if (m_uiLayout & HAS_NORMALS)
        uiMask |= 1u << 3;
    if (m_uiLayout & HAS_COLORS)
        uiMask |= 1u << 4;
    if (m_uiLayout & HAS_NBT)
        uiMask |= (1u << 13) | (1u << 14);
    // Uses the numbering of ContainsVertexData as bit positions. Two sets give 3 << 5 = 0x60, and
    // normals make it 0x68. The limit of 8 keeps set bits off 13 and 14.
    return uiMask | (((1u << std::min(GetTextureSets(), 8u)) - 1) << 5);
}

void NiGeometryBufferData::ReleaseIndexBuffer()
{
    if (m_pkIB)
    {
        m_pkIB->Release();
        m_pkIB = nullptr;
    }
    m_pusIndexList = nullptr;
}

void NiGeometryBufferData::SetStreamCount(unsigned int uiStreams)
{
    if (uiStreams == m_uiStreamCount)
        return;
    // Streams about to vanish return their chips while the old arrays can still name them.
    if (m_pkGroup)
    {
        for (unsigned int i = uiStreams; i < m_uiStreamCount; i++)
            m_pkGroup->ReleaseChip(this, i);
    }
    // The empty parentheses zero the arrays, so added streams start with stride 0 and no chip.
    unsigned int* puiStrides = uiStreams ? new unsigned int[uiStreams]() : nullptr;
    NiVBChip** ppkChips = uiStreams ? new NiVBChip*[uiStreams]() : nullptr;
    const unsigned int uiKept = uiStreams < m_uiStreamCount ? uiStreams : m_uiStreamCount;
    for (unsigned int i = 0; i < uiKept; i++)
    {
        puiStrides[i] = m_puiVertexStride[i];
        ppkChips[i] = m_ppkVBChip[i];
    }
    delete[] m_puiVertexStride;
    delete[] m_ppkVBChip;
    m_puiVertexStride = puiStrides;
    m_ppkVBChip = ppkChips;
    m_uiStreamCount = uiStreams;
}

void NiGeometryBufferData::SetVertexFormat(uint32_t uiFVF)
{
    if (m_pkVertexDecl)
    {
        m_pkVertexDecl->Release();
        m_pkVertexDecl = nullptr;
    }
    m_uiFVF = uiFVF;
}

void NiGeometryBufferData::SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl)
{
    // The new reference is taken first, so setting the declaration already held cannot destroy it
    // in between.
    if (pkDecl)
        pkDecl->AddRef();
    if (m_pkVertexDecl)
        m_pkVertexDecl->Release();
    m_pkVertexDecl = pkDecl;
    m_uiFVF = 0;
}

void NiGeometryBufferData::SetVertexStride(unsigned int uiStream, unsigned int uiStride)
{
    if (uiStream < m_uiStreamCount)
        m_puiVertexStride[uiStream] = uiStride;
}

void NiGeometryBufferData::SetVBChip(unsigned int uiStream, NiVBChip* pkChip)
{
    if (uiStream < m_uiStreamCount)
        m_ppkVBChip[uiStream] = pkChip;
}

void NiGeometryBufferData::ClearChips()
{
    // The pointers are merely forgotten; the group is not told, unlike in the destructor.
    for (unsigned int i = 0; i < m_uiStreamCount; i++)
        m_ppkVBChip[i] = nullptr;
}

void NiGeometryBufferData::SetIB(IDirect3DIndexBuffer9* pkIB, unsigned int uiIndexCount, unsigned int uiIBSize)
{
    // The caller's reference is taken over without an AddRef. Passing the same buffer again only
    // updates the counts.
    if (m_pkIB && m_pkIB != pkIB)
        m_pkIB->Release();
    m_pkIB = pkIB;
    m_uiIndexCount = uiIndexCount;
    m_uiIBSize = uiIBSize;
}
