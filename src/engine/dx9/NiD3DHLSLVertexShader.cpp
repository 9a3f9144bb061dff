#include "engine/dx9/NiD3DHLSLVertexShader.h"

#include "platform/d3dx9/D3DX9.h"

#include <cstring>

NiImplementRTTI(NiD3DHLSLVertexShader, NiD3DVertexShader);

namespace
{

void HLSLVertexShaderCopyText(char*& pcField, const char* pcText)
{
    if (pcField == pcText)
        return;
    NiMemFree(pcField);
    pcField = nullptr;
    if (!pcText || !*pcText)
        return;
    size_t stLength = std::strlen(pcText) + 1;
    pcField = static_cast<char*>(NiMemAlloc(stLength));
    std::memcpy(pcField, pcText, stLength);
}

} // namespace

NiD3DHLSLVertexShader::NiD3DHLSLVertexShader(NiDX9Renderer* pkRenderer) : NiD3DVertexShader(pkRenderer)
{}

NiD3DHLSLVertexShader::~NiD3DHLSLVertexShader()
{
    NiMemFree(m_pcEntryPoint);
    NiMemFree(m_pcShaderTarget);
    SetConstantTable(nullptr);
}

unsigned int NiD3DHLSLVertexShader::GetVariableCount()
{
    return TableVariableCount(m_pkConstantTable);
}

const char* NiD3DHLSLVertexShader::GetVariableName(unsigned int uiIndex)
{
    return TableVariableName(m_pkConstantTable, uiIndex);
}

bool NiD3DHLSLVertexShader::SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int)
{
    return WriteTableConstant(m_pkConstantTable, "NiD3DHLSLVertexShader", pkEntry, pvData);
}

bool NiD3DHLSLVertexShader::SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                                   unsigned int uiNumElements, unsigned int uiRegistersPerElement,
                                                   const unsigned short* pusReorderArray)
{
    return WriteTableConstantArray(m_pkConstantTable, "NiD3DHLSLVertexShader", pkEntry, pvData, uiNumElements,
                                   uiRegistersPerElement, pusReorderArray);
}

void NiD3DHLSLVertexShader::DestroyRendererData()
{
    SetConstantTable(nullptr);
    NiD3DVertexShader::DestroyRendererData();
}

bool NiD3DHLSLVertexShader::RecreateRendererData()
{
    return NiD3DVertexShader::RecreateRendererData();
}

void NiD3DHLSLVertexShader::SetEntryPoint(const char* pcEntryPoint)
{
    HLSLVertexShaderCopyText(m_pcEntryPoint, pcEntryPoint);
}

void NiD3DHLSLVertexShader::SetShaderTarget(const char* pcShaderTarget)
{
    HLSLVertexShaderCopyText(m_pcShaderTarget, pcShaderTarget);
}

void NiD3DHLSLVertexShader::SetConstantTable(ID3DXConstantTable* pkTable)
{
    if (pkTable == m_pkConstantTable)
        return;
    if (m_pkConstantTable)
        m_pkConstantTable->Release();
    m_pkConstantTable = pkTable;
    if (m_pkConstantTable)
        m_pkConstantTable->AddRef();
}
