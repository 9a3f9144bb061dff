#pragma once
// Stages the values of every shader constant register between draws and uploads, right before
// a draw, only the register range of each file that changed since the last upload.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;

NiSmartPointer(NiDX9ShaderConstantManager);

class NiDX9ShaderConstantManager : public NiRefObject
{
public:
    // The register files, in upload order.
    enum File
    {
        VERTEX_FLOAT,
        PIXEL_FLOAT,
        VERTEX_BOOL,
        PIXEL_BOOL,
        VERTEX_INT,
        PIXEL_INT,
        FILE_COUNT
    };

    static NiDX9ShaderConstantManager* Create(NiDX9Renderer* pkRenderer, const D3DCAPS9& kCaps);
    ~NiDX9ShaderConstantManager() override;
    NiDX9ShaderConstantManager(const NiDX9ShaderConstantManager&) = delete;
    NiDX9ShaderConstantManager& operator=(const NiDX9ShaderConstantManager&) = delete;

    // False, staging nothing, when the registers run past the file.
    bool SetVertexShaderConstantF(unsigned int uiStart, const float* pfData, unsigned int uiCount);
    bool SetVertexShaderConstantI(unsigned int uiStart, const int* piData, unsigned int uiCount);
    bool SetVertexShaderConstantB(unsigned int uiStart, const BOOL* pbData, unsigned int uiCount);
    bool SetPixelShaderConstantF(unsigned int uiStart, const float* pfData, unsigned int uiCount);
    bool SetPixelShaderConstantI(unsigned int uiStart, const int* piData, unsigned int uiCount);
    bool SetPixelShaderConstantB(unsigned int uiStart, const BOOL* pbData, unsigned int uiCount);
    void CommitShaderConstants();

    unsigned int GetRegisterCount(File eFile) const { return m_akFiles[eFile].m_uiCount; }
    // The dirty range [first, end); empty when first >= end.
    unsigned int GetDirtyFirst(File eFile) const { return m_akFiles[eFile].m_uiDirtyFirst; }
    unsigned int GetDirtyEnd(File eFile) const { return m_akFiles[eFile].m_uiDirtyEnd; }
    const void* GetValues(File eFile) const { return m_akFiles[eFile].m_pvValues; }
    bool GetSoftwareConstants() const { return m_bSoftwareConstants; }

protected:
    NiDX9ShaderConstantManager(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice);

    struct RegisterFile
    {
        unsigned int m_uiCount = 0;
        unsigned int m_uiRegisterSize = 16;
        void* m_pvValues = nullptr;
        unsigned int m_uiDirtyFirst = 0;
        unsigned int m_uiDirtyEnd = 0;
    };
    void Allocate(File eFile, unsigned int uiCount, unsigned int uiRegisterSize);
    bool Stage(File eFile, unsigned int uiStart, const void* pvData, unsigned int uiCount);
    static void ClearDirty(RegisterFile& kFile);

    RegisterFile m_akFiles[FILE_COUNT];
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
    bool m_bSoftwareConstants = false;
};

// The name of a Direct3D result for the renderer's messages; "UNKNOWN!" for any other value.
const char* NiDX9ErrorName(HRESULT hr);
