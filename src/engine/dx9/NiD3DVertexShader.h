#pragma once
// A vertex program: the Direct3D vertex shader, the declaration recorded for its caller, and
// whether the device draws it with software vertex processing.
#include "engine/dx9/NiD3DShaderProgram.h"

NiSmartPointer(NiD3DVertexShader);

class NiD3DVertexShader : public NiD3DShaderProgram
{
    NiDeclareRTTI;

public:
    explicit NiD3DVertexShader(NiDX9Renderer* pkRenderer);
    ~NiD3DVertexShader() override;

    bool SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiRegCount) override;
    bool SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiNumElements,
                                unsigned int uiRegistersPerElement, const unsigned short* pusReorderArray) override;

    unsigned int GetUsage() const { return m_uiUsage; }
    void SetUsage(unsigned int uiUsage) { m_uiUsage = uiUsage; }
    IDirect3DVertexShader9* GetShaderHandle() const { return m_hShader; }
    void SetShaderHandle(IDirect3DVertexShader9* hShader) { m_hShader = hShader; }
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_hDecl; }
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* hDecl) { m_hDecl = hDecl; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool bSoftwareVP) { m_bSoftwareVP = bSoftwareVP; }

    // Device loss: the renderer releases the Direct3D shader. Device reset: the factory makes
    // it again from the kept code.
    virtual void DestroyRendererData();
    virtual bool RecreateRendererData();

protected:
    bool m_bSoftwareVP = false;
    unsigned int m_uiUsage = 0;
    IDirect3DVertexShader9* m_hShader = nullptr;
    IDirect3DVertexDeclaration9* m_hDecl = nullptr;
};
