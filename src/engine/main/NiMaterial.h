#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiGPUProgram.h"
#include "engine/main/NiMaterialNode.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTArray.h"

NiSmartPointer(NiMaterial);
NiSmartPointer(NiGPUProgramCache);

class NiGeometry;
class NiSkinInstance;
class NiPropertyState;
class NiDynamicEffectState;
class NiShaderLibrary;

class NiShaderDesc;

// Base of the engine's materials: a named recipe for a geometry's shader. Every material is
// entered in the process-wide registry under its name while it lives; the registry holds no
// references.
class NiMaterial : public NiRefObject
{
    NiDeclareRootRTTI(NiMaterial);

public:
    explicit NiMaterial(const NiFixedString& kName);
    ~NiMaterial() override;

    const NiFixedString& GetName() const { return m_kMaterialName; }

    // Whether a shader the geometry keeps still suits it.
    virtual bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                 const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                 uint32_t uiMaterialExtraData) = 0;
    // The key of what this material's answer for the geometry reads, for a material whose
    // answer depends on nothing else (see NiShaderInputRevision): a geometry whose kept
    // shader was chosen under an equal key need not ask IsShaderCurrent again. False (no key,
    // always ask) by default.
    virtual bool GetShaderInputKey(const NiShader*, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                                   const NiDynamicEffectState*, NiShaderInputKey&)
    {
        return false;
    }
    // The shader that draws the geometry with this material; null when there is none.
    virtual NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                       const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                       uint32_t uiMaterialExtraData) = 0;
    // The vertex inputs the material's shader for the geometry reads, into a list of 16 entries;
    // without a shader an empty list and false.
    virtual bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                         NiShaderDeclaration::VertexInputEntry* pkInputs) = 0;
    // Lets go of the shaders the material made (before a device reset and at renderer shut-down).
    virtual void UnloadShaders() = 0;
    // Where the material keeps files of its own; nothing here.
    virtual void SetWorkingDirectory(const char*) {}

    // The registered material of that name, referenced before the registry lets go of it, so
    // that no other thread can free it in between; null for an empty or unknown name and for a
    // material whose last reference is already gone (it is on its way out of the registry).
    static NiMaterialPtr GetMaterial(const NiFixedString& kName);
    // Every registered material unloads its shaders.
    static void UnloadShadersForAllMaterials();

    // The registry (37 buckets) and the default working directory live from library start-up
    // to shut-down; every material must be gone before the registry is destroyed.
    static void CreateRegistry();
    static void DestroyRegistry();
    // The folder generated programs are cached in (the shader program folder); null when empty.
    static const char* GetDefaultWorkingDirectory();
    static void SetDefaultWorkingDirectory(const char* pcPath);

protected:
    NiFixedString m_kMaterialName;
};

// A source of materials by name: the shader system's libraries list the names they can make.
// Every library is entered in one process-wide list while it lives (no references held).
class NiMaterialLibrary : public NiRefObject
{
public:
    explicit NiMaterialLibrary(const NiFixedString& kName);
    ~NiMaterialLibrary() override;

    const NiFixedString& GetName() const { return m_kName; }
    // A material of a name this library lists; none here.
    // A new (or the registered) material of that name, referenced.
    virtual NiMaterialPtr CreateMaterial(const NiFixedString&) { return nullptr; }
    virtual const char* GetMaterialName(unsigned int) { return nullptr; }
    virtual unsigned int GetMaterialCount() { return 0; }
    // Walks the descriptions of the materials the library can make.
    virtual NiShaderDesc* GetFirstMaterialDesc() = 0;
    virtual NiShaderDesc* GetNextMaterialDesc() = 0;

    // The registered material, else a new one from the first library listing the name (exact
    // text); null when none does.
    static NiMaterialPtr CreateMaterialByName(const NiFixedString& kName);

    static unsigned int GetMaterialLibraryCount();
    static NiMaterialLibrary* GetMaterialLibrary(unsigned int uiIndex);
    // Takes the library off the list, the last entry taking its place; its former index, or
    // the list size when it was not listed.
    static unsigned int RemoveLibrary(NiMaterialLibrary* pkLibrary);
    // Forgets every library and frees the list (library shut-down).
    static void ShutdownLibraries();

protected:
    NiFixedString m_kName;
};

NiSmartPointer(NiSingleShaderMaterial);

// A material that draws with one shader of the shader factory, fetched by name.
class NiSingleShaderMaterial : public NiMaterial
{
    NiDeclareRTTI;

public:
    // The registered material named like the shader (of whatever class), else a new one
    // holding the shader; null for a null shader.
    static NiMaterialPtr Create(NiShader* pkShader, bool bKeepLoaded);
    // The registered material of that name, else a new one over the shader of that name; with
    // load now the factory is asked for the shader once, so that it loads and registers it.
    static NiMaterialPtr Create(const char* pcShaderName, bool bLoadNow);
    ~NiSingleShaderMaterial() override;

    const NiFixedString& GetShaderName() const { return m_kShaderName; }
    NiShader* GetCachedShader() const { return m_spCachedShader; }
    // Replaces the cached shader; null drops it.
    void SetCachedShader(NiShader* pkShader) { m_spCachedShader = pkShader; }
    bool GetKeepLoaded() const { return m_bKeepLoaded; }

    // A shader of the material's shader name.
    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                         uint32_t uiMaterialExtraData) override;
    // The cached shader when it has the implementation asked for (or is the factory's default
    // for -1), else the factory's; the factory's is not cached.
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;
    bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                 NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    // Drops the cached shader unless the material keeps it loaded.
    void UnloadShaders() override;

protected:
    NiSingleShaderMaterial(const NiFixedString& kName, NiShader* pkShader, bool bKeepLoaded);
    NiSingleShaderMaterial(const NiFixedString& kName, const char* pcShaderName, bool bLoadNow);
    // The shader as steps 1-2 of the choice pick it from the cache, or null.
    NiShader* CachedShaderFor(uint32_t uiImplementation) const;
    NiShader* RetrieveShader(uint32_t uiImplementation) const;

    NiFixedString m_kShaderName;
    NiShaderPtr m_spCachedShader;
    bool m_bKeepLoaded;
};

// The library of every shader of the shader factory's libraries, in the factory's library
// order and each library's description order. One instance lives from library start-up to
// shut-down.
class NiSingleShaderMaterialLibrary : public NiMaterialLibrary
{
public:
    NiSingleShaderMaterialLibrary();
    ~NiSingleShaderMaterialLibrary() override;

    NiMaterialPtr CreateMaterial(const NiFixedString& kName) override;
    const char* GetMaterialName(unsigned int uiIndex) override;
    unsigned int GetMaterialCount() override;
    NiShaderDesc* GetFirstMaterialDesc() override;
    NiShaderDesc* GetNextMaterialDesc() override;

    static void Init();
    static void Shutdown();
    static NiSingleShaderMaterialLibrary* GetInstance();

protected:
    NiShaderLibrary* m_pkCurrentLibrary;
    unsigned int m_uiCurrentIndex;
};
