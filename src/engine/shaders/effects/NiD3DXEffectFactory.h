#pragma once
// The compiled-effect side of the shader libraries: effect files registered by name with the
// effect factory, each with its shader descriptions and technique sets; a technique set gives
// the shader of one technique. This form compiles no effect yet: CreateEffectFromMemory answers
// only files registered already.
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderDesc.h"

#include <memory>
#include <string>
#include <vector>

class NiDX9Renderer;
class NiRenderer;

class NiD3DXEffectTechnique : public NiMemObject
{
public:
    explicit NiD3DXEffectTechnique(NiShader* pkShader = nullptr) : m_spShader(pkShader) {}
    NiShader* GetD3DShader(NiRenderer*) { return m_spShader; }
    // Whether a shader was held; drops it.
    bool ReleaseShader();

private:
    NiShaderPtr m_spShader;
};

class NiD3DXEffectTechniqueSet : public NiMemObject
{
public:
    explicit NiD3DXEffectTechniqueSet(const char* pcName) : m_kName(pcName ? pcName : "") {}
    const char* GetName() const { return m_kName.c_str(); }
    void AddTechnique(NiD3DXEffectTechnique* pkTechnique) { m_kTechniques.emplace_back(pkTechnique); }
    unsigned int GetTechniqueCount() const { return static_cast<unsigned int>(m_kTechniques.size()); }
    // Null beyond the count.
    NiD3DXEffectTechnique* GetTechnique(unsigned int uiImplementation) const;
    // The shader of that technique (0xFFFFFFFF: the first); null without one.
    NiShader* GetD3DShader(NiRenderer* pkRenderer, unsigned int uiImplementation);

private:
    std::string m_kName;
    std::vector<std::unique_ptr<NiD3DXEffectTechnique>> m_kTechniques;
};

class NiD3DXEffectFile : public NiMemObject
{
public:
    explicit NiD3DXEffectFile(const char* pcName) : m_kName(pcName ? pcName : "") {}
    // Forgotten by the factory when it goes.
    ~NiD3DXEffectFile();
    NiD3DXEffectFile(const NiD3DXEffectFile&) = delete;
    NiD3DXEffectFile& operator=(const NiD3DXEffectFile&) = delete;

    const char* GetName() const { return m_kName.c_str(); }
    void AddShaderDesc(NiShaderDesc* pkDesc) { m_kShaderDescs.emplace_back(pkDesc); }
    void AddTechniqueSet(NiD3DXEffectTechniqueSet* pkSet) { m_kTechniqueSets.emplace_back(pkSet); }
    // First and next; null after the last.
    NiShaderDesc* GetFirstShaderDesc();
    NiShaderDesc* GetNextShaderDesc();
    NiD3DXEffectTechniqueSet* GetFirstTechniqueSet();
    NiD3DXEffectTechniqueSet* GetNextTechniqueSet();
    NiD3DXEffectTechniqueSet* GetTechniqueSet(const char* pcName) const;

private:
    std::string m_kName;
    std::vector<NiShaderDescPtr> m_kShaderDescs;
    std::vector<std::unique_ptr<NiD3DXEffectTechniqueSet>> m_kTechniqueSets;
    size_t m_uiDescPos = 0;
    size_t m_uiSetPos = 0;
};

class NiD3DXEffectFactory : public NiMemObject
{
public:
    // The factory; made on the first request that asks for it.
    static NiD3DXEffectFactory* GetInstance(bool bCreate = true);

    // Null for a null or empty name; the file registered under the name when there is one;
    // without a Direct3D device a report and null; else null (no compiler yet).
    NiD3DXEffectFile* CreateEffectFromMemory(const char* pcName, unsigned int uiSize, const void* pvBytes);
    // Registers a file under its name (the caller keeps it); a later file of the name replaces it.
    void RegisterEffectFile(NiD3DXEffectFile* pkFile);
    void UnregisterEffectFile(NiD3DXEffectFile* pkFile);
    NiD3DXEffectFile* FindEffectFile(const char* pcName) const;

    void SetRenderer(NiDX9Renderer* pkRenderer) { m_pkRenderer = pkRenderer; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

private:
    NiD3DXEffectFactory() = default;

    NiDX9Renderer* m_pkRenderer = nullptr;
    std::vector<NiD3DXEffectFile*> m_kFiles;
};
