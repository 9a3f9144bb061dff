#pragma once
// The base of the Direct3D 10 shader libraries: a named library holding its description. It
// makes no shaders itself; its subclasses do, for a Direct3D 10 renderer only.
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryDesc.h"

NiSmartPointer(NiD3D10ShaderLibrary);

class NiD3D10ShaderLibrary : public NiShaderLibrary
{
public:
    explicit NiD3D10ShaderLibrary(const char* pcName) : NiShaderLibrary(pcName) {}
    ~NiD3D10ShaderLibrary() override;

    NiShader* GetShader(NiRenderer*, const char*, unsigned int) override { return nullptr; }
    bool ReleaseShader(NiShader*) override { return false; }
    bool ReleaseShader(const char*, unsigned int) override { return false; }
    NiShaderLibraryDesc* GetShaderLibraryDesc() override { return m_spLibDesc; }
    // Replaces the held description (the same one is left alone).
    void SetShaderLibraryDesc(NiShaderLibraryDesc* pkDesc) override;

protected:
    NiShaderLibraryDescPtr m_spLibDesc;
};
