/*
 * Declares the pixel-stage program, whose Direct3D handle can be destroyed and made again while
 * the object itself lives on.
 */
#pragma once
// A pixel program: the Direct3D pixel shader made from the program's code.
#include "engine/dx9/NiD3DShaderProgram.h"

NiSmartPointer(NiD3DPixelShader);

class NiD3DPixelShader : public NiD3DShaderProgram
{
    NiDeclareRTTI;

public:
    explicit NiD3DPixelShader(NiDX9Renderer* pkRenderer);
    ~NiD3DPixelShader() override;

    bool SetShaderConstant(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiRegCount) override;
    bool SetShaderConstantArray(NiShaderConstantMapEntry* pkEntry, const void* pvData, unsigned int uiNumElements,
                                unsigned int uiRegistersPerElement, const unsigned short* pusReorderArray) override;

    IDirect3DPixelShader9* GetShaderHandle() const { return m_hShader; }
    // Stores the pointer without AddRef, so the caller hands over its reference;
    // DestroyRendererData later gives that one up.
    void SetShaderHandle(IDirect3DPixelShader9* hShader) { m_hShader = hShader; }

    virtual void DestroyRendererData();
    virtual bool RecreateRendererData();

protected:
    // Null until a handle is set, and again after DestroyRendererData.
    IDirect3DPixelShader9* m_hShader = nullptr;
};
