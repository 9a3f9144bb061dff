#pragma once
// The vertex layout a Direct3D 10 shader packs its geometry into: the shader declaration's
// streams of entries, made into Direct3D 10 input elements (formats, offsets, strides) after
// every change.
#include <vector>

#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d10/D3D10.h"

NiSmartPointer(NiD3D10VertexDescription);

class NiD3D10VertexDescription : public NiShaderDeclaration
{
public:
    static constexpr unsigned int MAX_STREAMS = 15;

    ~NiD3D10VertexDescription() override = default;

    // False for more than 15 streams; else every stream holds that many unused entries.
    static bool Create(unsigned int uiEntriesPerStream, unsigned int uiStreamCount,
                       NiD3D10VertexDescriptionPtr& spDescription);

    // Rebuilds the input elements when the description changed since the last build.
    void UpdateInputElements();
    // 0 for a stream out of range.
    unsigned int GetStreamStride(unsigned int uiStream);
    // -1 for an entry out of range.
    int GetEntryOffset(unsigned int uiStream, unsigned int uiEntry);
    const D3D10_INPUT_ELEMENT_DESC* GetInputElements() const
    {
        return m_kInputElements.empty() ? nullptr : m_kInputElements.data();
    }
    unsigned int GetInputElementCount() const { return static_cast<unsigned int>(m_kInputElements.size()); }
    // Entries of a stream are packed when they name a parameter and a type below None.
    static bool IsValidEntry(const ShaderRegisterEntry& kEntry)
    {
        return kEntry.m_iShaderParameter != SHADERPARAM_INVALID && kEntry.m_uiType < SPTYPE_NONE;
    }

    // The DXGI format and byte size of a declaration type (format 0 and size 0 for None and
    // anything above it).
    static DXGI_FORMAT GetFormat(unsigned int uiType);
    static unsigned int GetTypeSize(unsigned int uiType);

protected:
    NiD3D10VertexDescription() = default;

    std::vector<D3D10_INPUT_ELEMENT_DESC> m_kInputElements;
};
