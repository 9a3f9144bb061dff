#pragma once
// What a program compiled from HLSL adds to its stage's program class: its entry point, its
// shader target (profile) and the constant table that tells where each named variable lives,
// through which constants are written by name. NiD3DHLSLVertexShader and NiD3DHLSLPixelShader
// are this over the vertex and the pixel program.
#include "engine/system/NiMemObject.h"
#include "platform/d3dx9/D3DX9.h"

#include <cstring>

class NiDX9Renderer;
class NiShaderConstantMapEntry;

template <class TProgram>
class NiD3DHLSLProgram : public TProgram
{
public:
    // pcReportName names the class in the reports of constants that cannot be written.
    NiD3DHLSLProgram(NiDX9Renderer* pkRenderer, const char* pcReportName)
        : TProgram(pkRenderer), m_pcReportName(pcReportName)
    {}
    ~NiD3DHLSLProgram() override
    {
        NiMemFree(m_pcEntryPoint);
        NiMemFree(m_pcShaderTarget);
        SetConstantTable(nullptr);
    }

    unsigned int GetVariableCount() override { return TProgram::TableVariableCount(m_pkConstantTable); }
    const char* GetVariableName(unsigned int uiIndex) override
    {
        return TProgram::TableVariableName(m_pkConstantTable, uiIndex);
    }
    bool SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int) override
    {
        return this->WriteTableConstant(m_pkConstantTable, m_pcReportName, pkEntry, pvData);
    }
    bool SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiNumElements,
                                unsigned int uiRegistersPerElement, const unsigned short* pusReorderArray) override
    {
        return this->WriteTableConstantArray(m_pkConstantTable, m_pcReportName, pkEntry, pvData, uiNumElements,
                                             uiRegistersPerElement, pusReorderArray);
    }
    void DestroyRendererData() override
    {
        SetConstantTable(nullptr);
        TProgram::DestroyRendererData();
    }
    bool RecreateRendererData() override { return TProgram::RecreateRendererData(); }

    const char* GetEntryPoint() const { return m_pcEntryPoint; }
    void SetEntryPoint(const char* pcEntryPoint) { CopyText(m_pcEntryPoint, pcEntryPoint); }
    const char* GetShaderTarget() const { return m_pcShaderTarget; }
    void SetShaderTarget(const char* pcShaderTarget) { CopyText(m_pcShaderTarget, pcShaderTarget); }
    ID3DXConstantTable* GetConstantTable() const { return m_pkConstantTable; }
    // Takes a reference on the table and releases the one held.
    void SetConstantTable(ID3DXConstantTable* pkTable)
    {
        if (pkTable == m_pkConstantTable)
            return;
        if (m_pkConstantTable)
            m_pkConstantTable->Release();
        m_pkConstantTable = pkTable;
        if (m_pkConstantTable)
            m_pkConstantTable->AddRef();
        this->m_bConstantTable = m_pkConstantTable != nullptr;
        this->m_pvConstantTable = m_pkConstantTable;
    }

protected:
    // A heap copy of the text, or null for a null or empty one; the old copy is freed.
    static void CopyText(char*& pcField, const char* pcText)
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

    const char* m_pcReportName;
    char* m_pcEntryPoint = nullptr;
    char* m_pcShaderTarget = nullptr;
    ID3DXConstantTable* m_pkConstantTable = nullptr;
};
