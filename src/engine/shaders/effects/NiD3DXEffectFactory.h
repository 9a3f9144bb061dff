#pragma once
// The owner of every effect file: compiles each once (from disk, or from bytes for the
// archive library), keeps them by name, follows the renderer's device (a new device releases
// every compiled effect) and hands device loss and reset on once per reset. An effect file is
// one compiled effect, parsed once into parameters and technique sets, relinked whenever a new
// effect object is attached. The include handler reads included files relative to the file
// being compiled.
#include "engine/main/NiShaderDesc.h"
#include "engine/shaders/effects/NiD3DXEffectParameter.h"
#include "engine/shaders/effects/NiD3DXEffectTechnique.h"
#include "platform/d3dx9/D3DXEffect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class NiDX9Renderer;
class NiRenderer;

// Resolves include lines against the directory of the file being compiled.
class NiD3DXInclude : public ID3DXInclude
{
public:
    HRESULT Open(D3DXINCLUDE_TYPE eType, const char* pcFileName, const void* pvParentData, const void** ppvData,
                 UINT* puiBytes) override;
    HRESULT Close(const void* pvData) override;
    void SetBaseDirectory(const char* pcDirectory);
    const char* GetBaseDirectory() const { return m_acBase; }

private:
    char m_acBase[260] = {};
};

class NiD3DXEffectFile : public NiMemObject
{
public:
    explicit NiD3DXEffectFile(const char* pcName);
    // Leaves the factory, releases the effect and destroys parameters and sets.
    ~NiD3DXEffectFile();
    NiD3DXEffectFile(const NiD3DXEffectFile&) = delete;
    NiD3DXEffectFile& operator=(const NiD3DXEffectFile&) = delete;

    const char* GetName() const { return m_kName.c_str(); }
    // Takes the effect over (one reference); parses on the first; false for the same effect or
    // a failed parse. Ready only with a device.
    bool SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice);
    bool ParseEffect();
    void AddTechnique(NiD3DXEffectTechnique* pkTechnique);
    bool LinkHandles();
    void ReleaseEffect();
    // Reloads the effect on the renderer's device and relinks it.
    bool Recreate(NiRenderer* pkRenderer);
    // The bytes an effect made from memory was compiled from, kept so that it is rebuilt from
    // them (it has no file to be read again from).
    void KeepSourceBytes(const void* pvBytes, unsigned int uiSize);
    bool HasSourceBytes() const { return !m_kSourceBytes.empty(); }

    ID3DXBaseEffect* GetEffect() const { return m_pkEffect; }
    bool IsReady() const { return m_bReady; }
    bool IsParsed() const { return m_bParsed; }
    NiD3DXEffectTechniqueSet* GetTechniqueSet(const char* pcName) const;
    // The sets' shader descriptions, one walk at a time; null at the end.
    NiShaderDesc* GetFirstShaderDesc();
    NiShaderDesc* GetNextShaderDesc();
    NiD3DXEffectTechniqueSet* GetFirstTechniqueSet();
    NiD3DXEffectTechniqueSet* GetNextTechniqueSet();
    // Every technique of every set in index order, empty slots skipped.
    NiD3DXEffectTechnique* GetFirstTechnique();
    NiD3DXEffectTechnique* GetNextTechnique();
    const NiD3DXEffectAttributeList& GetAttributes() const { return m_kAttributes; }
    unsigned int GetParameterCount() const { return static_cast<unsigned int>(m_kParameters.size()); }
    NiD3DXEffectParameter* GetParameter(const char* pcName) const;

    // Files made by hand (tests, tools): a shader description and a set of their own.
    void AddShaderDesc(NiShaderDesc* pkDesc) { m_kExtraDescs.emplace_back(pkDesc); }
    void AddTechniqueSet(NiD3DXEffectTechniqueSet* pkSet);

private:
    std::string m_kName;
    std::vector<char> m_kSourceBytes;
    std::map<std::string, NiD3DXEffectTechniqueSetPtr> m_kSets;
    std::vector<std::unique_ptr<NiD3DXEffectParameter>> m_kParameters;
    NiD3DXEffectAttributeList m_kAttributes;
    std::vector<NiShaderDescPtr> m_kExtraDescs;
    ID3DXBaseEffect* m_pkEffect = nullptr;
    bool m_bReady = false;
    bool m_bParsed = false;
    // Walk positions of the iterators.
    std::map<std::string, NiD3DXEffectTechniqueSetPtr>::iterator m_kDescPos, m_kSetPos, m_kTechniquePos;
    size_t m_uiExtraDescPos = 0;
    unsigned int m_uiTechniqueIndex = 0;
};

// Made with the global allocator: the factory may outlive an engine shut down and started
// again (its files do not).
class NiD3DXEffectFactory
{
public:
    // The factory; made on the first request that asks for it.
    static NiD3DXEffectFactory* GetInstance(bool bCreate = true);
    // Destroys the factory (every effect released) and lets the device go.
    static void Shutdown();

    virtual NiD3DXEffectFile* FindEffectFile(const char* pcName) const;
    virtual void AddEffectFile(NiD3DXEffectFile* pkFile);
    virtual void RemoveEffectFile(const char* pcName);
    virtual ~NiD3DXEffectFactory();

    // The loader's entry: the file of the path, compiled (or reloaded when it is not ready and
    // a renderer is set); null when it cannot be loaded.
    static NiD3DXEffectFile* GetEffectFile(const char* pcPath);
    // The archive library's entry: the file of the name, compiled from the bytes on the device.
    static NiD3DXEffectFile* GetEffectFromMemory(const char* pcName, unsigned int uiSize, const void* pvBytes);
    static bool LoadEffectFromFile(const char* pcPath, NiD3DXEffectFile*& pkFile);
    static bool CompileEffectFromMemory(const char* pcName, unsigned int uiSize, const void* pvBytes,
                                        NiD3DXEffectFile*& pkFile);

    static void SetRenderer(NiRenderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static void SetDevice(IDirect3DDevice9* pkDevice);
    static IDirect3DDevice9* GetDevice() { return ms_pkDevice; }
    void ReleaseAllEffects();
    static void HandleLostDevice(unsigned int uiResetCount);
    static void HandleResetDevice(unsigned int uiResetCount);

    // Off: ".fxl" files are refused and the fallback macro is not defined.
    static void SetD3DXFallbacks(bool bOn) { ms_bFallbacks = bOn; }
    static bool GetD3DXFallbacks() { return ms_bFallbacks; }
    static void SetCompileFlags(DWORD uiFlags) { ms_uiCompileFlags = uiFlags; }
    static NiD3DXInclude& GetIncludeHandler();

private:
    NiD3DXEffectFactory();
    static bool ResolveEffectPath(const char* pcPath, char* pcOut, size_t uiSize);
    static ID3DXBaseEffect* CompileEffectFile(const char* pcPath, std::string& kErrors, bool& bRead);
    static ID3DXBaseEffect* CompileEffectBytes(const void* pvBytes, unsigned int uiSize, ID3DXInclude* pkInclude,
                                               std::string& kErrors);

    std::map<std::string, NiD3DXEffectFile*> m_kFiles;
    D3DXMACRO m_akMacros[3] = {};
    int m_iLostStamp = -1;
    int m_iResetStamp = -1;

    static NiD3DXEffectFactory* ms_pkFactory;
    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
    static DWORD ms_uiCompileFlags;
    static bool ms_bFallbacks;
};
