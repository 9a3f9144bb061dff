#include "engine/dx9/NiD3DHLSLPixelShader.h"

#include "platform/d3dx9/D3DX9.h"

#include <cstring>

NiImplementRTTI(NiD3DHLSLPixelShader, NiD3DPixelShader);

namespace
{

void HLSLPixelShaderCopyText(char*& pcField, const char* pcText)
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

NiD3DHLSLPixelShader::NiD3DHLSLPixelShader(NiDX9Renderer* pkRenderer) : NiD3DPixelShader(pkRenderer)
{}

NiD3DHLSLPixelShader::~NiD3DHLSLPixelShader()
{
    NiMemFree(m_pcEntryPoint);
    NiMemFree(m_pcShaderTarget);
    SetConstantTable(nullptr);
}

unsigned int NiD3DHLSLPixelShader::GetVariableCount()
{
    return TableVariableCount(m_pkConstantTable);
}

const char* NiD3DHLSLPixelShader::GetVariableName(unsigned int uiIndex)
{
    return TableVariableName(m_pkConstantTable, uiIndex);
}

bool NiD3DHLSLPixelShader::SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int)
{
    return WriteTableConstant(m_pkConstantTable, "NiD3DHLSLPixelShader", pkEntry, pvData);
}

bool NiD3DHLSLPixelShader::SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                                  unsigned int uiNumElements, unsigned int uiRegistersPerElement,
                                                  const unsigned short* pusReorderArray)
{
    return WriteTableConstantArray(m_pkConstantTable, "NiD3DHLSLPixelShader", pkEntry, pvData, uiNumElements,
                                   uiRegistersPerElement, pusReorderArray);
}

void NiD3DHLSLPixelShader::DestroyRendererData()
{
    SetConstantTable(nullptr);
    NiD3DPixelShader::DestroyRendererData();
}

bool NiD3DHLSLPixelShader::RecreateRendererData()
{
    return NiD3DPixelShader::RecreateRendererData();
}

void NiD3DHLSLPixelShader::SetEntryPoint(const char* pcEntryPoint)
{
    HLSLPixelShaderCopyText(m_pcEntryPoint, pcEntryPoint);
}

void NiD3DHLSLPixelShader::SetShaderTarget(const char* pcShaderTarget)
{
    HLSLPixelShaderCopyText(m_pcShaderTarget, pcShaderTarget);
}

void NiD3DHLSLPixelShader::SetConstantTable(ID3DXConstantTable* pkTable)
{
    if (pkTable == m_pkConstantTable)
        return;
    if (m_pkConstantTable)
        m_pkConstantTable->Release();
    m_pkConstantTable = pkTable;
    if (m_pkConstantTable)
        m_pkConstantTable->AddRef();
}
