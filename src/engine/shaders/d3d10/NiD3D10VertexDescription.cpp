/*
 * Turns the entries of a shader declaration into tightly packed Direct3D 10 input elements. The
 * work sits in UpdateInputElements, which writes offsets and strides back into the streams and
 * does nothing while the description is unmodified. The stride and offset queries run it
 * themselves, but the inline element getters do not, so it must be called before them after a
 * change.
 */
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"

#include "engine/shaders/d3d10/NiD3D10Renderer.h"

namespace
{
// The DXGI format of each declaration type, Float1 to Float16_4, then None.
constexpr DXGI_FORMAT g_aeVertexDescFormats[NiShaderDeclaration::SPTYPE_COUNT] = {
    DXGI_FORMAT_R32_FLOAT,          DXGI_FORMAT_R32G32_FLOAT,       DXGI_FORMAT_R32G32B32_FLOAT,
    DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R8G8B8A8_UNORM,     DXGI_FORMAT_R8G8B8A8_UINT,
    DXGI_FORMAT_R16G16_SINT,        DXGI_FORMAT_R16G16B16A16_SINT,  DXGI_FORMAT_R8G8B8A8_UNORM,
    DXGI_FORMAT_R16G16_SNORM,       DXGI_FORMAT_R16G16B16A16_SNORM, DXGI_FORMAT_R16G16_UNORM,
    DXGI_FORMAT_R16G16B16A16_UNORM, DXGI_FORMAT_R10G10B10A2_UINT,   DXGI_FORMAT_R10G10B10A2_UNORM,
    DXGI_FORMAT_R16G16_FLOAT,       DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_UNKNOWN,
};
} // namespace

DXGI_FORMAT NiD3D10VertexDescription::GetFormat(unsigned int uiType)
{
    // None is inside the table and maps to the unknown format; the bound check covers values above
    // it.
    return uiType < SPTYPE_COUNT ? g_aeVertexDescFormats[uiType] : DXGI_FORMAT_UNKNOWN;
}

unsigned int NiD3D10VertexDescription::GetTypeSize(unsigned int uiType)
{
    if (uiType >= SPTYPE_NONE)
        return 0;
    // Three 32-bit floats, for example, are 96 bits and so 12 bytes.
    return NiD3D10Renderer::GetFormatBits(g_aeVertexDescFormats[uiType]) / 8;
}

bool NiD3D10VertexDescription::Create(unsigned int uiEntriesPerStream, unsigned int uiStreamCount,
                                      NiD3D10VertexDescriptionPtr& spDescription)
{
    // On failure spDescription keeps what it held.
    if (uiStreamCount > MAX_STREAMS)
        return false;
    NiD3D10VertexDescription* pkDescription = new NiD3D10VertexDescription;
    pkDescription->InitStreams(uiEntriesPerStream, uiStreamCount);
    spDescription = pkDescription;
    return true;
}

void NiD3D10VertexDescription::UpdateInputElements()
{
    if (!m_bModified)
        return;
    unsigned int uiValid = 0;
    // The first pass marks the streams that hold a valid entry and counts those entries, so the
    // list is allocated once.
    for (ShaderRegisterStream& kStream : m_kStreams)
    {
        kStream.m_bUsed = false;
        for (const ShaderRegisterEntry& kEntry : kStream.m_kEntries)
        {
            if (IsValidEntry(kEntry))
            {
                kStream.m_bUsed = true;
                uiValid++;
            }
        }
    }
    m_kInputElements.clear();
    m_kInputElements.reserve(uiValid);
    for (unsigned int uiStream = 0; uiStream < m_kStreams.size(); uiStream++)
    {
        ShaderRegisterStream& kStream = m_kStreams[uiStream];
        if (!kStream.m_bUsed)
            continue;
        unsigned int uiOffset = 0;
        for (ShaderRegisterEntry& kEntry : kStream.m_kEntries)
        {
            if (!IsValidEntry(kEntry))
                continue;
            // Entries are packed without padding: a three-float, a four-byte colour and a
            // two-float entry land at offsets 0, 12 and 16, for a stride of 24.
            kEntry.m_uiOffset = uiOffset;
            D3D10_INPUT_ELEMENT_DESC kElement = {};
            // The element stores a pointer, not a copy, so the name text must outlive the element
            // list.
            kElement.SemanticName = kEntry.m_kUsageName;
            kElement.SemanticIndex = kEntry.m_uiUsageIndex;
            kElement.Format = GetFormat(kEntry.m_uiType);
            // Unused streams leave a gap in the slot numbers: with only streams 0 and 2 used, the
            // slots are 0 and 2.
            kElement.InputSlot = uiStream;
            kElement.AlignedByteOffset = uiOffset;
            kElement.InputSlotClass = D3D10_INPUT_PER_VERTEX_DATA;
            kElement.InstanceDataStepRate = 0;
            m_kInputElements.push_back(kElement);
            uiOffset += GetTypeSize(kEntry.m_uiType);
        }
        kStream.m_uiStride = uiOffset;
    }
    m_bModified = false;
}

unsigned int NiD3D10VertexDescription::GetStreamStride(unsigned int uiStream)
{
    UpdateInputElements();
    return uiStream < m_kStreams.size() ? m_kStreams[uiStream].m_uiStride : 0;
}

int NiD3D10VertexDescription::GetEntryOffset(unsigned int uiStream, unsigned int uiEntry)
{
    UpdateInputElements();
    // GetEntry takes the entry first and the stream second, the reverse of this method.
    const ShaderRegisterEntry* pkEntry = GetEntry(uiEntry, uiStream);
    return pkEntry ? static_cast<int>(pkEntry->m_uiOffset) : -1;
}
