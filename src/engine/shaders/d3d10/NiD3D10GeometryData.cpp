/*
 * Stores what is needed to draw one geometry: vertex streams shared by all primitives, index data
 * and draw ranges per primitive, and input layouts per shader byte code. Each stream slot holds
 * both the NiD3D10DataStream and a counted reference to the ID3D10Buffer it had when bound. The
 * two drift apart when a stream replaces its buffer, and the refresh methods bring them together
 * again. SetVertexBufferCount must come before the buffers, strides and offsets, and
 * SetInputElements before SelectInputLayout. Setters given a bad index or count warn and change
 * nothing.
 */
#include "engine/shaders/d3d10/NiD3D10GeometryData.h"

#include "engine/shaders/d3d10/NiD3D10Error.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"

namespace
{
const char* const g_pcGeometryBadPrimitive = "Attempting to access invalid primitive in NiD3D10GeometryBuffer!";
}

// Partitions are stored as start positions with one extra entry for the end, so puiFirstPrimitives
// must hold uiPartitionCount + 1 values in rising order. With two partitions and {0, 2, 5} there
// are five primitives: partition 0 has 0 and 1, partition 1 has 2 to 4. A null array gives each
// partition one primitive.
NiD3D10GeometryData::NiD3D10GeometryData(unsigned int uiPartitionCount, const unsigned int* puiFirstPrimitives)
    : m_uiPartitionCount(uiPartitionCount)
{
    m_kPartitionStarts.resize(uiPartitionCount + 1);
    for (unsigned int i = 0; i <= uiPartitionCount; ++i)
        m_kPartitionStarts[i] = puiFirstPrimitives ? puiFirstPrimitives[i] : i;
    m_kPrimitives.resize(m_kPartitionStarts[uiPartitionCount]);
}

// The raw buffer and layout pointers are counted by hand, so they are released here. The current
// layout is one of the map's entries and holds no reference of its own.
NiD3D10GeometryData::~NiD3D10GeometryData()
{
    SetVertexBufferCount(0);
    for (Primitive& kPrimitive : m_kPrimitives)
        Rebind(kPrimitive.m_pkIndexBuffer, nullptr);
    for (auto& kEntry : m_kLayouts)
        kEntry.second->Release();
}

// Every change of a raw buffer slot goes through here to keep the counts right. The new buffer is
// referenced before the old one is released, so binding the same buffer again cannot destroy it.
void NiD3D10GeometryData::Rebind(ID3D10Buffer*& pkSlot, ID3D10Buffer* pkBuffer)
{
    if (pkBuffer)
        pkBuffer->AddRef();
    if (pkSlot)
        pkSlot->Release();
    pkSlot = pkBuffer;
}

NiD3D10GeometryData::Primitive* NiD3D10GeometryData::FindPrimitive(unsigned int uiPrimitive)
{
    if (uiPrimitive < m_kPrimitives.size())
        return &m_kPrimitives[uiPrimitive];
    NiD3D10Renderer::ReportWarning("%s", g_pcGeometryBadPrimitive);
    return nullptr;
}

// Shares the lookup and its warning with the other overload, which modifies nothing itself, so the
// cast is harmless.
const NiD3D10GeometryData::Primitive* NiD3D10GeometryData::FindPrimitive(unsigned int uiPrimitive) const
{
    return const_cast<NiD3D10GeometryData*>(this)->FindPrimitive(uiPrimitive);
}

// Starts over rather than resizing: all bound streams, strides and offsets are lost, even when the
// count stays the same. The references must be dropped before clear(), which would not release the
// raw pointers. Afterwards each primitive has one zero offset per stream, or none at count 0.
void NiD3D10GeometryData::SetVertexBufferCount(unsigned int uiCount)
{
    for (Stream& kStream : m_kStreams)
        Rebind(kStream.m_pkBuffer, nullptr);
    m_kStreams.clear();
    for (Primitive& kPrimitive : m_kPrimitives)
        kPrimitive.m_kOffsets.clear();
    if (uiCount == 0)
        return;
    m_kStreams.resize(uiCount);
    for (Primitive& kPrimitive : m_kPrimitives)
        kPrimitive.m_kOffsets.assign(uiCount, 0);
}

void NiD3D10GeometryData::SetVertexBuffer(unsigned int uiIndex, NiD3D10DataStream* pkStream)
{
    if (uiIndex >= m_kStreams.size())
    {
        NiD3D10Renderer::ReportWarning("Attempting to set vertex buffer index %d in a NiD3D10GeometryData object "
                                       "that expects %d vertex buffers.",
                                       static_cast<int>(uiIndex), static_cast<int>(m_kStreams.size()));
        return;
    }
    if (pkStream && !pkStream->GetBuffer())
    {
        NiD3D10Renderer::ReportWarning("Attempting to set an NiD3D10DataStream with no buffer as a vertex buffer on "
                                       "an NiD3D10GeometryData object.");
        return;
    }
    // A staging stream waiting to become immutable passes this test, since GetStreamType reports
    // its pending type. The buffer bound now is then the staging one, and RefreshVertexBuffers is
    // needed after the first unlock.
    if (pkStream && !(pkStream->GetStreamType() & NiD3D10DataStream::TYPE_VERTEX))
    {
        NiD3D10Renderer::ReportWarning("Attempting to set a non-vertex buffer NiD3D10DataStream object as a vertex "
                                       "buffer on an NiD3D10GeometryData object.");
        return;
    }
    Stream& kStream = m_kStreams[uiIndex];
    // Compares streams, not buffers. Setting the same stream again does not pick up a buffer it
    // has replaced since; RefreshVertexBuffers does that.
    if (kStream.m_spStream == pkStream)
        return;
    kStream.m_spStream = pkStream;
    Rebind(kStream.m_pkBuffer, pkStream ? pkStream->GetBuffer() : nullptr);
}

NiD3D10DataStream* NiD3D10GeometryData::GetVertexBuffer(unsigned int uiIndex) const
{
    if (uiIndex < m_kStreams.size())
        return m_kStreams[uiIndex].m_spStream;
    NiD3D10Renderer::ReportWarning("Attempting to access invalid VB in NiD3D10GeometryBuffer!");
    return nullptr;
}

// Returns the buffer as of the last bind or refresh, without adding a reference. A bad index gives
// null with no warning, unlike GetVertexBuffer.
ID3D10Buffer* NiD3D10GeometryData::GetRawVertexBuffer(unsigned int uiIndex) const
{
    return uiIndex < m_kStreams.size() ? m_kStreams[uiIndex].m_pkBuffer : nullptr;
}

void NiD3D10GeometryData::SetStrides(const unsigned int* puiStrides, unsigned int uiCount)
{
    // The count must match the streams exactly, so strides cannot be set in part. A null array is
    // accepted only when both counts are 0.
    if (uiCount != m_kStreams.size() || (!puiStrides && uiCount))
    {
        NiD3D10Renderer::ReportWarning("Attempting to set %d vertex buffer strides in a NiD3D10GeometryData object "
                                       "that expects %d vertex buffers.",
                                       static_cast<int>(uiCount), static_cast<int>(m_kStreams.size()));
        return;
    }
    for (unsigned int i = 0; i < uiCount; ++i)
        m_kStreams[i].m_uiStride = puiStrides[i];
}

unsigned int NiD3D10GeometryData::GetStride(unsigned int uiIndex) const
{
    return uiIndex < m_kStreams.size() ? m_kStreams[uiIndex].m_uiStride : 0;
}

// Offsets belong to a primitive and strides to a stream, so primitives can share vertex buffers
// and start at different places in them.
void NiD3D10GeometryData::SetVBOffsets(unsigned int uiPrimitive, const unsigned int* puiOffsets, unsigned int uiCount)
{
    if (uiCount != m_kStreams.size() || (!puiOffsets && uiCount))
    {
        NiD3D10Renderer::ReportWarning("Attempting to set %d VB offsets in a NiD3D10GeometryData object that "
                                       "expects %d VB offsets",
                                       static_cast<int>(uiCount), static_cast<int>(m_kStreams.size()));
        return;
    }
    if (Primitive* pkPrimitive = FindPrimitive(uiPrimitive))
        pkPrimitive->m_kOffsets.assign(puiOffsets, puiOffsets + uiCount);
}

// The pointer leads into the primitive's own array, with one entry per stream, and stays valid
// only until the offsets or the stream count are set again. Null means a bad primitive or no
// streams.
const unsigned int* NiD3D10GeometryData::GetVBOffsets(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive && !pkPrimitive->m_kOffsets.empty() ? pkPrimitive->m_kOffsets.data() : nullptr;
}

// Same rules as SetVertexBuffer, but per primitive: null unbinds, and a rejected stream leaves the
// old one bound. The type is tested as a bit, so a stream made for both vertices and indices fits
// either use.
void NiD3D10GeometryData::SetIndexBuffer(unsigned int uiPrimitive, NiD3D10DataStream* pkStream)
{
    Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    if (!pkPrimitive)
        return;
    if (pkStream && !pkStream->GetBuffer())
    {
        NiD3D10Renderer::ReportWarning("Attempting to set an NiD3D10DataStream with no buffer as a index buffer on "
                                       "an NiD3D10GeometryData object.");
        return;
    }
    if (pkStream && !(pkStream->GetStreamType() & NiD3D10DataStream::TYPE_INDEX))
    {
        NiD3D10Renderer::ReportWarning("Attempting to set a non-index buffer NiD3D10DataStream object as a index "
                                       "buffer on an NiD3D10GeometryData object.");
        return;
    }
    if (pkPrimitive->m_spIndexStream == pkStream)
        return;
    pkPrimitive->m_spIndexStream = pkStream;
    Rebind(pkPrimitive->m_pkIndexBuffer, pkStream ? pkStream->GetBuffer() : nullptr);
}

NiD3D10DataStream* NiD3D10GeometryData::GetIndexBuffer(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive ? static_cast<NiD3D10DataStream*>(pkPrimitive->m_spIndexStream) : nullptr;
}

ID3D10Buffer* NiD3D10GeometryData::GetRawIndexBuffer(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive ? pkPrimitive->m_pkIndexBuffer : nullptr;
}

void NiD3D10GeometryData::SetIndexFormat(unsigned int uiPrimitive, DXGI_FORMAT eFormat)
{
    if (Primitive* pkPrimitive = FindPrimitive(uiPrimitive))
        pkPrimitive->m_eIndexFormat = eFormat;
}

// A bad primitive gives DXGI_FORMAT_UNKNOWN here and 0 from the count, start and base getters
// below, each after FindPrimitive's warning. A caller cannot tell that 0 from a stored one.
DXGI_FORMAT NiD3D10GeometryData::GetIndexFormat(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive ? pkPrimitive->m_eIndexFormat : DXGI_FORMAT_UNKNOWN;
}

void NiD3D10GeometryData::SetVertexCount(unsigned int uiPrimitive, unsigned int uiCount)
{
    if (Primitive* pkPrimitive = FindPrimitive(uiPrimitive))
        pkPrimitive->m_uiVertexCount = uiCount;
}

unsigned int NiD3D10GeometryData::GetVertexCount(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive ? pkPrimitive->m_uiVertexCount : 0;
}

void NiD3D10GeometryData::SetIndexCount(unsigned int uiPrimitive, unsigned int uiCount)
{
    if (Primitive* pkPrimitive = FindPrimitive(uiPrimitive))
        pkPrimitive->m_uiIndexCount = uiCount;
}

unsigned int NiD3D10GeometryData::GetIndexCount(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive ? pkPrimitive->m_uiIndexCount : 0;
}

void NiD3D10GeometryData::SetStartIndex(unsigned int uiPrimitive, unsigned int uiStart)
{
    if (Primitive* pkPrimitive = FindPrimitive(uiPrimitive))
        pkPrimitive->m_uiStartIndex = uiStart;
}

unsigned int NiD3D10GeometryData::GetStartIndex(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive ? pkPrimitive->m_uiStartIndex : 0;
}

void NiD3D10GeometryData::SetBaseVertex(unsigned int uiPrimitive, int iBase)
{
    if (Primitive* pkPrimitive = FindPrimitive(uiPrimitive))
        pkPrimitive->m_iBaseVertex = iBase;
}

int NiD3D10GeometryData::GetBaseVertex(unsigned int uiPrimitive) const
{
    const Primitive* pkPrimitive = FindPrimitive(uiPrimitive);
    return pkPrimitive ? pkPrimitive->m_iBaseVertex : 0;
}

unsigned int NiD3D10GeometryData::GetFirstPrimitive(unsigned int uiPartition) const
{
    return uiPartition < m_uiPartitionCount ? m_kPartitionStarts[uiPartition] : GetTotalPrimitiveCount();
}

unsigned int NiD3D10GeometryData::GetPrimitiveCount(unsigned int uiPartition) const
{
    // The extra end entry lets the last partition use the same subtraction: starts {0, 2, 5} give
    // 5 - 2 = 3 primitives for partition 1. Partitions out of range count as empty.
    return uiPartition < m_uiPartitionCount ? m_kPartitionStarts[uiPartition + 1] - m_kPartitionStarts[uiPartition] : 0;
}

void NiD3D10GeometryData::SetInputElements(const D3D10_INPUT_ELEMENT_DESC* pkElements, unsigned int uiCount)
{
    if (uiCount != m_kInputElements.size())
        m_kInputElements.clear();
    if (!pkElements || uiCount == 0)
        return;
    // Copies the descriptions but not the semantic name strings they point to, which must stay
    // valid until the layouts have been created.
    m_kInputElements.assign(pkElements, pkElements + uiCount);
}

// Makes the layout for a vertex program current, creating it on first use. The cache key is the
// address of the byte code, not its contents, so a caller must pass the same pointer for the same
// program to get a hit. On failure the previously current layout stays selected, so the result has
// to be checked.
bool NiD3D10GeometryData::SelectInputLayout(const void* pvByteCode, SIZE_T uiLength)
{
    auto kFound = m_kLayouts.find(pvByteCode);
    if (kFound != m_kLayouts.end())
    {
        m_pkCurrentLayout = kFound->second;
        return true;
    }
    NiD3D10Renderer* pkRenderer = NiD3D10ShaderInterface::GetD3D10Renderer();
    ID3D10Device* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (!pkDevice)
        return false;
    ID3D10InputLayout* pkLayout = nullptr;
    const HRESULT hr =
        pkDevice->CreateInputLayout(m_kInputElements.data(), GetInputElementCount(), pvByteCode, uiLength, &pkLayout);
    if (FAILED(hr) || !pkLayout)
    {
        if (FAILED(hr))
            NiD3D10Renderer::ReportError(NiD3D10Error::NID3D10ERROR_INPUT_LAYOUT_CREATION_FAILED,
                                         "Error HRESULT = 0x%08X.", static_cast<unsigned int>(hr));
        else
            NiD3D10Renderer::ReportError(NiD3D10Error::NID3D10ERROR_INPUT_LAYOUT_CREATION_FAILED,
                                         "No error message from D3D10, but input layout is NULL.");
        if (pkLayout)
            pkLayout->Release();
        return false;
    }
    // The map keeps the reference from CreateInputLayout until the destructor; failed attempts are
    // not cached and are tried again on the next call.
    m_kLayouts[pvByteCode] = pkLayout;
    m_pkCurrentLayout = pkLayout;
    return true;
}

// Run this after streams may have replaced their buffers, as Resize or a first unlock does.
// Comparing addresses is reliable because the slot's reference keeps the old buffer alive, so a
// new one cannot have the same address.
void NiD3D10GeometryData::RefreshVertexBuffers()
{
    for (Stream& kStream : m_kStreams)
    {
        ID3D10Buffer* pkCurrent = kStream.m_spStream ? kStream.m_spStream->GetBuffer() : nullptr;
        if (pkCurrent != kStream.m_pkBuffer)
            Rebind(kStream.m_pkBuffer, pkCurrent);
    }
}

void NiD3D10GeometryData::RefreshIndexBuffers()
{
    for (Primitive& kPrimitive : m_kPrimitives)
    {
        // A stream that has lost its buffer, for instance after a failed Resize, leaves the slot
        // null.
        ID3D10Buffer* pkCurrent = kPrimitive.m_spIndexStream ? kPrimitive.m_spIndexStream->GetBuffer() : nullptr;
        if (pkCurrent != kPrimitive.m_pkIndexBuffer)
            Rebind(kPrimitive.m_pkIndexBuffer, pkCurrent);
    }
}

// Packs the vertex contents into one word: flags in bits 21 to 23 and the number of texture sets
// in the top byte. Colors and normals with two sets give 0x02C00000. The mask keeps only the low
// eight bits, so 256 sets would be stored as 0.
uint32_t NiD3D10GeometryData::MakeVertexFormatFlags(bool bColors, bool bNormals, bool bBinormalsTangents,
                                                    unsigned int uiTextureSets)
{
    return (bBinormalsTangents ? 1u << 21 : 0u) | (bColors ? 1u << 22 : 0u) | (bNormals ? 1u << 23 : 0u) |
           ((uiTextureSets & 0xFFu) << 24);
}
