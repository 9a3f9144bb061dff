#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiGPUProgram.h"
#include "engine/main/NiMaterialNode.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiShader.h"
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

    // The registered material of that name; null for an empty or unknown name.
    static NiMaterial* GetMaterial(const NiFixedString& kName);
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
    virtual NiMaterial* CreateMaterial(const NiFixedString&) { return nullptr; }
    virtual const char* GetMaterialName(unsigned int) { return nullptr; }
    virtual unsigned int GetMaterialCount() { return 0; }
    // Walks the descriptions of the materials the library can make.
    virtual NiShaderDesc* GetFirstMaterialDesc() = 0;
    virtual NiShaderDesc* GetNextMaterialDesc() = 0;

    // The registered material, else a new one from the first library listing the name (exact
    // text); null when none does.
    static NiMaterial* CreateMaterialByName(const NiFixedString& kName);

    static unsigned int GetMaterialLibraryCount();
    static NiMaterialLibrary* GetMaterialLibrary(unsigned int uiIndex);
    // Takes the library off the list, the last entry taking its place; its former index, or
    // the list size when it was not listed.
    static unsigned int RemoveFromList(NiMaterialLibrary* pkLibrary);
    // Forgets every library and frees the list (library shut-down).
    static void ShutdownLibraries();

protected:
    NiFixedString m_kName;
};

NiMaterialNodeLibrary* NiCreateStandardMaterialNodeLibrary();

// The light-offset record of a render pass: which lights of a category and object type the
// pass takes, from which offset.
class NiMaterialPassObjectOffset
{
public:
    NiMaterialPassObjectOffset() : m_uiCategory(3), m_uiObjectType(0), m_uiOffset(0) {}

    uint32_t m_uiCategory;
    uint32_t m_uiObjectType;
    uint32_t m_uiOffset;
};

NiSmartPointer(NiSingleShaderMaterial);

// A material that draws with one shader of the shader factory, fetched by name.
class NiSingleShaderMaterial : public NiMaterial
{
    NiDeclareRTTI;

public:
    // The registered material named like the shader (of whatever class), else a new one
    // holding the shader; null for a null shader.
    static NiMaterial* Create(NiShader* pkShader, bool bKeepLoaded);
    // The registered material of that name, else a new one over the shader of that name; with
    // load now the factory is asked for the shader once, so that it loads and registers it.
    static NiMaterial* Create(const char* pcShaderName, bool bLoadNow);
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

    NiMaterial* CreateMaterial(const NiFixedString& kName) override;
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

NiSmartPointer(NiFragmentMaterial);

// A material that builds its shaders from fragments of node libraries and keeps the programs
// it generates in one program cache per pipeline stage.
class NiFragmentMaterial : public NiMaterial
{
    NiDeclareRTTI;

public:
    NiFragmentMaterial(NiMaterialNodeLibrary* pkLibrary, const NiFixedString& kName, uint16_t usVertexVersion,
                       uint16_t usGeometryVersion, uint16_t usPixelVersion, bool bAutoCreateCaches);
    ~NiFragmentMaterial() override;

    // The stage's version (0 vertex, 1 pixel, 2 geometry) in the high 16 bits plus the
    // versions of every node library; another stage gives the library sum alone.
    uint32_t GetProgramVersion(unsigned int uiProgramType) const;
    // Replaces the stage's cache; a different cache first drops the shaders made so far.
    virtual void SetProgramCache(NiGPUProgramCache* pkCache, unsigned int uiProgramType);
    virtual NiGPUProgramCache* GetProgramCache(unsigned int uiProgramType) const;
    // Loads the file of every cache the material has.
    virtual void LoadProgramCaches();
    virtual void AddDefaultFallbacks() {}

    // Until the material generates programs it knows no shader: none is current, none is
    // made and no inputs are read.
    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                         uint32_t uiMaterialExtraData) override;
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;
    bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                 NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    void UnloadShaders() override {}

    unsigned int GetLibraryCount() const { return m_kLibraries.GetSize(); }
    NiMaterialNodeLibrary* GetLibrary(unsigned int uiIndex = 0) const
    {
        return uiIndex < m_kLibraries.GetSize() ? m_kLibraries.GetAt(static_cast<unsigned short>(uiIndex)) : nullptr;
    }

protected:
    NiTObjectArray<NiMaterialNodeLibraryPtr> m_kLibraries;
    NiGPUProgramCachePtr m_aspProgramCache[NiGPUProgram::PROGRAM_MAX];
    uint16_t m_usVertexVersion;
    uint16_t m_usGeometryVersion;
    uint16_t m_usPixelVersion;
};

NiSmartPointer(NiStandardMaterial);

// The descriptor-driven material over the standard node library.
class NiStandardMaterial : public NiFragmentMaterial
{
    NiDeclareRTTI;

public:
    enum
    {
        VERTEX_VERSION = 17,
        GEOMETRY_VERSION = 0,
        PIXEL_VERSION = 27
    };

    NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    ~NiStandardMaterial() override;

    void AddDefaultFallbacks() override;

    // Until the material generates programs of its own, it draws with the shader of the
    // renderer's fixed-function material.
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;

    unsigned int GetFallbackCount() const { return m_uiFallbacks; }

    // The predefined constant mapping holding the texture transform of a texture-map number
    // (0 to 15) and its instance; false for other numbers.
    static bool GetTextureTransformMapping(unsigned int uiMap, unsigned int& uiMapping, unsigned int& uiInstance);

protected:
    unsigned int m_uiFallbacks;
};
