#pragma once
// One shader of a binary shader file and the implementations it holds. This form reads no file
// yet: LoadBinary refuses every stream, so no shader is ever made from one. The creation
// callback that makes binary shaders by class name is kept for the libraries that install it.
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiRefObject.h"

#include <cstdint>
#include <string>

class NiBinaryStream;
class NiD3DShaderInterface;
class NiRenderer;
class NiShader;

class NSBImplementation : public NiMemObject
{
public:
    // Whether a last-built shader was held; drops it.
    bool ReleaseShader() { return false; }
};

NiSmartPointer(NSBShader);

class NSBShader : public NiRefObject
{
public:
    // Class name -> a new shader of that class, or null for the binary shader itself.
    typedef NiD3DShaderInterface* (*CREATENIBINARYSHADER)(const char* pcClassName);

    NSBShader();
    ~NSBShader() override;

    const char* GetName() const { return m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }

    // False: no binary shader file is read yet.
    bool LoadBinary(NiBinaryStream& kStream);
    // A new Direct3D shader of the implementation (0xFFFFFFFF: the best), or null.
    NiShader* GetD3DShader(NiRenderer* pkRenderer, unsigned int uiImplementation);
    NiShaderDesc* GetShaderDesc();
    NSBImplementation* GetImplementationByIndex(unsigned int) const { return nullptr; }
    unsigned int GetImplementationCount() const { return 0; }

    uint32_t GetMinVertexShaderVersion() const { return m_uiMinVS; }
    uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVS; }
    uint32_t GetMinPixelShaderVersion() const { return m_uiMinPS; }
    uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPS; }
    uint32_t GetMinUserVersion() const { return m_uiMinUser; }
    uint32_t GetMaxUserVersion() const { return m_uiMaxUser; }
    uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }

    // Installs a creation callback (null: the default); answers the previous one.
    static CREATENIBINARYSHADER SetCreateNiBinaryShaderCallback(CREATENIBINARYSHADER pfnCallback);
    static CREATENIBINARYSHADER GetCreateNiBinaryShaderCallback() { return ms_pfnCreateNiBinaryShader; }
    // Makes no subclass: null for every class name.
    static NiD3DShaderInterface* DefaultCreateNiBinaryShader(const char* pcClassName);

private:
    std::string m_kName;
    uint32_t m_uiMinVS = 0xFFFFFFFFu, m_uiMaxVS = 0;
    uint32_t m_uiMinPS = 0xFFFFFFFFu, m_uiMaxPS = 0;
    uint32_t m_uiMinUser = 0xFFFFFFFFu, m_uiMaxUser = 0;
    uint32_t m_uiPlatformFlags = 0;
    NiShaderDescPtr m_spShaderDesc;

    static CREATENIBINARYSHADER ms_pfnCreateNiBinaryShader;
};
