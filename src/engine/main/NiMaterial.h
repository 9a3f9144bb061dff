#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiGPUProgram.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTArray.h"

NiSmartPointer(NiMaterial);
NiSmartPointer(NiMaterialNodeLibrary);
NiSmartPointer(NiMaterialNode);
NiSmartPointer(NiGPUProgramCache);

class NiGeometry;
class NiSkinInstance;
class NiPropertyState;
class NiDynamicEffectState;

// Base of the engine's materials: a named recipe for a geometry's shader. Every material is
// entered in the process-wide registry under its name while it lives.
class NiMaterial : public NiRefObject
{
public:
    explicit NiMaterial(const NiFixedString& kName);
    ~NiMaterial() override;

    const NiFixedString& GetName() const { return m_kMaterialName; }

    // Whether a shader the geometry keeps still suits it.
    virtual bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                 const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                 uint32_t uiMaterialExtraData);
    // The shader that draws the geometry with this material; null when there is none.
    virtual NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                       const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                       uint32_t uiMaterialExtraData);
    // Lets go of the shaders the material made (before a device reset and at renderer shut-down).
    virtual void UnloadShaders() {}
    // The vertex inputs the material's shader for the geometry reads, into a list of 16 entries;
    // the base knows none: an empty list and false.
    virtual bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                         NiShaderDeclaration::VertexInputEntry* pkInputs);

    // The registered material of that name; null for an empty or unknown name.
    static NiMaterial* GetMaterial(const NiFixedString& kName);
    // Every registered material unloads its shaders.
    static void UnloadShadersForAllMaterials();

    // The registry, the material library list and the program folder live from library
    // start-up to shut-down.
    static void _SDMInit();
    static void _SDMShutdown();

protected:
    NiFixedString m_kMaterialName;
};

// A source of materials by name: the shader system's libraries list the names they can make.
class NiMaterialLibrary : public NiRefObject
{
public:
    explicit NiMaterialLibrary(const NiFixedString& kName);
    ~NiMaterialLibrary() override;

    const NiFixedString& GetName() const { return m_kName; }
    virtual unsigned int GetMaterialCount() const = 0;
    virtual const char* GetMaterialName(unsigned int uiIndex) const = 0;
    // A new material of a name this library lists.
    virtual NiMaterial* GetMaterial(const NiFixedString& kName) = 0;

    // The registered material, else a new one from the first library listing the name.
    static NiMaterial* CreateMaterial(const NiFixedString& kName);

    static unsigned int GetMaterialLibraryCount();
    static NiMaterialLibrary* GetMaterialLibrary(unsigned int uiIndex);
    // The last library takes the removed one's place.
    static void RemoveLibrary(NiMaterialLibrary* pkLibrary);
    // Forgets every library (library shut-down).
    static void ClearLibraries();

protected:
    NiFixedString m_kName;
};

// One node of a material's shade tree.
class NiMaterialNode : public NiRefObject
{
public:
    NiMaterialNode() {}
    ~NiMaterialNode() override {}

    const NiFixedString& GetType() const { return m_kType; }
    void SetType(const NiFixedString& k) { m_kType = k; }
    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& k) { m_kName = k; }

    // A new node of the same class with this node's members.
    virtual NiMaterialNode* Clone();

protected:
    void CopyMembers(NiMaterialNode* pkDest) const;

    NiFixedString m_kType;
    NiFixedString m_kName;
};

// A shader-code fragment of a node library.
class NiMaterialFragmentNode : public NiMaterialNode
{
public:
    NiMaterialFragmentNode() {}
    ~NiMaterialFragmentNode() override {}

    const NiFixedString& GetDescription() const { return m_kDescription; }
    void SetDescription(const NiFixedString& k) { m_kDescription = k; }

    NiMaterialNode* Clone() override;

protected:
    void CopyMembers(NiMaterialFragmentNode* pkDest) const;

    NiFixedString m_kDescription;
};

// The library of material fragments a standard material builds its shaders from.
class NiMaterialNodeLibrary : public NiRefObject
{
public:
    explicit NiMaterialNodeLibrary(uint16_t usVersion = 0);
    ~NiMaterialNodeLibrary() override {}

    uint16_t GetVersion() const { return m_usVersion; }
    // The first node of that name (by shared-string identity), or a copy of it.
    NiMaterialNode* GetFragmentNode(const NiFixedString& kName, bool bClone = true);
    void AddNode(NiMaterialNode* pkNode) { m_kNodes.Add(pkNode); }
    NiTObjectArray<NiMaterialNodePtr>& GetNodes() { return m_kNodes; }

protected:
    NiTObjectArray<NiMaterialNodePtr> m_kNodes;
    uint16_t m_usVersion;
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

// A material that draws with one shader, named after it.
class NiSingleShaderMaterial : public NiMaterial
{
public:
    // The registered single-shader material of the shader's name, else a new one; either way
    // it then holds the shader. A shader without a name makes an unregistered material.
    static NiSingleShaderMaterial* Create(NiShader* pkShader);
    // The registered single-shader material of the name, else a new one of that name. With
    // bLoadNow and no shader yet, the shader factory is asked for the shader of that name; a
    // material without a shader draws with its geometry's own fixed-function states.
    static NiSingleShaderMaterial* Create(const char* pcShaderName, bool bLoadNow);
    ~NiSingleShaderMaterial() override;

    NiShader* GetShader() const { return m_spShader; }
    // Replaces the shader; null drops it.
    void SetShader(NiShader* pkShader) { m_spShader = pkShader; }

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                         uint32_t uiMaterialExtraData) override;
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;
    // The inputs of the material's shader; an empty list and false without one.
    bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                 NiShaderDeclaration::VertexInputEntry* pkInputs) override;

protected:
    explicit NiSingleShaderMaterial(const NiFixedString& kName);

    NiShaderPtr m_spShader;
};

NiSmartPointer(NiFragmentMaterial);

// A material that builds its shaders from fragments of node libraries and keeps the programs
// it generates in one program cache per pipeline stage.
class NiFragmentMaterial : public NiMaterial
{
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
