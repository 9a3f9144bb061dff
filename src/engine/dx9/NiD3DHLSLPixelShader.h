#pragma once
// A pixel program compiled from HLSL: its entry point, its shader target (profile) and the
// constant table that tells where each named variable lives, through which constants are
// written by name.
#include "engine/dx9/NiD3DPixelShader.h"

struct ID3DXConstantTable;

NiSmartPointer(NiD3DHLSLPixelShader);

class NiD3DHLSLPixelShader : public NiD3DPixelShader
{
    NiDeclareRTTI;

public:
    explicit NiD3DHLSLPixelShader(NiDX9Renderer* pkRenderer);
    ~NiD3DHLSLPixelShader() override;

    unsigned int GetVariableCount() override;
    const char* GetVariableName(unsigned int uiIndex) override;
    bool SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiRegCount) override;
    bool SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiNumElements,
                                unsigned int uiRegistersPerElement, const unsigned short* pusReorderArray) override;
    void DestroyRendererData() override;
    bool RecreateRendererData() override;

    const char* GetEntryPoint() const { return m_pcEntryPoint; }
    void SetEntryPoint(const char* pcEntryPoint);
    const char* GetShaderTarget() const { return m_pcShaderTarget; }
    void SetShaderTarget(const char* pcShaderTarget);
    ID3DXConstantTable* GetConstantTable() const { return m_pkConstantTable; }
    // Takes a reference on the table and releases the one held.
    void SetConstantTable(ID3DXConstantTable* pkTable);

protected:
    char* m_pcEntryPoint = nullptr;
    char* m_pcShaderTarget = nullptr;
    ID3DXConstantTable* m_pkConstantTable = nullptr;
};
