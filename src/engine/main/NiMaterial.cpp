#include "engine/main/NiMaterial.h"

#include "engine/main/NiShaderFactory.h"

#include "engine/main/NiGPUProgramCache.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderProgramDirectory.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

namespace
{
// Loader threads look materials up while the main thread makes them.
NiCriticalSection& RegistryLock()
{
    static NiCriticalSection s_kLock;
    return s_kLock;
}

NiTPointerMap<const char*, NiMaterial*>* g_pkMaterials = nullptr;

NiMaterialLibrary** g_ppkLibraries = nullptr;
unsigned int g_uiLibraries = 0;
unsigned int g_uiLibraryCapacity = 0;

void AppendLibrary(NiMaterialLibrary* pkLibrary)
{
    if (g_uiLibraries == g_uiLibraryCapacity)
    {
        const unsigned int uiCapacity = g_uiLibraryCapacity ? g_uiLibraryCapacity * 2 : 4;
        NiMaterialLibrary** ppkNew =
            static_cast<NiMaterialLibrary**>(NiMemAlloc(sizeof(NiMaterialLibrary*) * uiCapacity));
        if (!ppkNew)
            return;
        for (unsigned int i = 0; i < g_uiLibraries; i++)
            ppkNew[i] = g_ppkLibraries[i];
        NiMemFree(g_ppkLibraries);
        g_ppkLibraries = ppkNew;
        g_uiLibraryCapacity = uiCapacity;
    }
    g_ppkLibraries[g_uiLibraries++] = pkLibrary;
}
} // namespace

// ---------------------------------------------------------------------------

NiMaterial::NiMaterial(const NiFixedString& kName) : m_kMaterialName(kName)
{
    if (!m_kMaterialName.Exists())
        return;
    RegistryLock().Lock();
    if (g_pkMaterials)
        g_pkMaterials->SetAt(m_kMaterialName.GetString(), this);
    RegistryLock().Unlock();
}

NiMaterial::~NiMaterial()
{
    if (!m_kMaterialName.Exists())
        return;
    RegistryLock().Lock();
    NiMaterial* pkRegistered = nullptr;
    // A later material of the same name keeps its entry.
    if (g_pkMaterials && g_pkMaterials->GetAt(m_kMaterialName.GetString(), pkRegistered) && pkRegistered == this)
        g_pkMaterials->RemoveAt(m_kMaterialName.GetString());
    RegistryLock().Unlock();
}

NiMaterial* NiMaterial::GetMaterial(const NiFixedString& kName)
{
    if (!kName.Exists())
        return nullptr;
    NiMaterial* pkMaterial = nullptr;
    RegistryLock().Lock();
    if (g_pkMaterials)
        g_pkMaterials->GetAt(kName.GetString(), pkMaterial);
    RegistryLock().Unlock();
    return pkMaterial;
}

bool NiMaterial::IsShaderCurrent(NiShader*, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                                 const NiDynamicEffectState*, uint32_t)
{
    return false;
}

NiShader* NiMaterial::GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                                       const NiDynamicEffectState*, uint32_t)
{
    return nullptr;
}

void NiMaterial::UnloadShadersForAllMaterials()
{
    // The materials are held while they unload: a shader let go may be the last holder of a
    // material, which would leave the registry while it is walked.
    NiTObjectArray<NiMaterialPtr> kMaterials(0, 8);
    RegistryLock().Lock();
    if (g_pkMaterials)
    {
        NiTMapIterator kPos = g_pkMaterials->GetFirstPos();
        while (kPos)
        {
            const char* pcName;
            NiMaterial* pkMaterial;
            g_pkMaterials->GetNext(kPos, pcName, pkMaterial);
            kMaterials.Add(pkMaterial);
        }
    }
    RegistryLock().Unlock();
    for (NiMaterialPtr& spMaterial : kMaterials.Filled())
        spMaterial->UnloadShaders();
}

void NiMaterial::_SDMInit()
{
    RegistryLock().Lock();
    if (!g_pkMaterials)
        g_pkMaterials = new NiTPointerMap<const char*, NiMaterial*>(37);
    RegistryLock().Unlock();
    NiShaderProgramDirectory::_SDMInit();
}

void NiMaterial::_SDMShutdown()
{
    NiShaderProgramDirectory::_SDMShutdown();
    NiMaterialLibrary::ClearLibraries();
    RegistryLock().Lock();
    delete g_pkMaterials;
    g_pkMaterials = nullptr;
    RegistryLock().Unlock();
}

// ---------------------------------------------------------------------------

NiMaterialLibrary::NiMaterialLibrary(const NiFixedString& kName) : m_kName(kName)
{
    RegistryLock().Lock();
    AppendLibrary(this);
    RegistryLock().Unlock();
}

NiMaterialLibrary::~NiMaterialLibrary()
{
    RemoveLibrary(this);
}

NiMaterial* NiMaterialLibrary::CreateMaterial(const NiFixedString& kName)
{
    if (NiMaterial* pkMaterial = NiMaterial::GetMaterial(kName))
        return pkMaterial;
    if (!kName.Exists())
        return nullptr;
    for (unsigned int i = 0; i < GetMaterialLibraryCount(); i++)
    {
        NiMaterialLibrary* pkLibrary = GetMaterialLibrary(i);
        if (!pkLibrary)
            continue;
        for (unsigned int j = 0; j < pkLibrary->GetMaterialCount(); j++)
        {
            const char* pcName = pkLibrary->GetMaterialName(j);
            if (pcName && strcmp(pcName, kName.GetString()) == 0)
                return pkLibrary->GetMaterial(kName);
        }
    }
    return nullptr;
}

unsigned int NiMaterialLibrary::GetMaterialLibraryCount()
{
    return g_uiLibraries;
}

NiMaterialLibrary* NiMaterialLibrary::GetMaterialLibrary(unsigned int uiIndex)
{
    RegistryLock().Lock();
    NiMaterialLibrary* pk = uiIndex < g_uiLibraries ? g_ppkLibraries[uiIndex] : nullptr;
    RegistryLock().Unlock();
    return pk;
}

void NiMaterialLibrary::RemoveLibrary(NiMaterialLibrary* pkLibrary)
{
    RegistryLock().Lock();
    for (unsigned int i = 0; i < g_uiLibraries; i++)
    {
        if (g_ppkLibraries[i] == pkLibrary)
        {
            g_ppkLibraries[i] = g_ppkLibraries[--g_uiLibraries];
            break;
        }
    }
    RegistryLock().Unlock();
}

void NiMaterialLibrary::ClearLibraries()
{
    RegistryLock().Lock();
    g_uiLibraries = 0;
    g_uiLibraryCapacity = 0;
    NiMemFree(g_ppkLibraries);
    g_ppkLibraries = nullptr;
    RegistryLock().Unlock();
}

// ---------------------------------------------------------------------------

NiMaterialNode* NiMaterialNode::Clone()
{
    NiMaterialNode* pkNode = new NiMaterialNode;
    CopyMembers(pkNode);
    return pkNode;
}

void NiMaterialNode::CopyMembers(NiMaterialNode* pkDest) const
{
    pkDest->m_kType = m_kType;
    pkDest->m_kName = m_kName;
}

NiMaterialNode* NiMaterialFragmentNode::Clone()
{
    NiMaterialFragmentNode* pkNode = new NiMaterialFragmentNode;
    CopyMembers(pkNode);
    return pkNode;
}

void NiMaterialFragmentNode::CopyMembers(NiMaterialFragmentNode* pkDest) const
{
    NiMaterialNode::CopyMembers(pkDest);
    pkDest->m_kDescription = m_kDescription;
}

NiMaterialNodeLibrary::NiMaterialNodeLibrary(uint16_t usVersion) : m_kNodes(100, 1), m_usVersion(usVersion)
{}

NiMaterialNode* NiMaterialNodeLibrary::GetFragmentNode(const NiFixedString& kName, bool bClone)
{
    for (unsigned short i = 0; i < m_kNodes.GetSize(); i++)
    {
        NiMaterialNode* pkNode = m_kNodes.GetAt(i);
        if (pkNode && pkNode->GetName() == kName)
            return bClone ? pkNode->Clone() : pkNode;
    }
    return nullptr;
}

NiMaterialNodeLibrary* NiCreateStandardMaterialNodeLibrary()
{
    return new NiMaterialNodeLibrary;
}

// ---------------------------------------------------------------------------

NiSingleShaderMaterial::NiSingleShaderMaterial(const NiFixedString& kName) : NiMaterial(kName)
{}

NiSingleShaderMaterial::~NiSingleShaderMaterial()
{}

NiSingleShaderMaterial* NiSingleShaderMaterial::Create(NiShader* pkShader)
{
    const NiFixedString kName = pkShader ? pkShader->GetName() : NiFixedString();
    NiSingleShaderMaterial* pkMaterial = dynamic_cast<NiSingleShaderMaterial*>(NiMaterial::GetMaterial(kName));
    if (!pkMaterial)
        pkMaterial = new NiSingleShaderMaterial(kName);
    pkMaterial->SetShader(pkShader);
    return pkMaterial;
}

NiSingleShaderMaterial* NiSingleShaderMaterial::Create(const char* pcShaderName, bool bLoadNow)
{
    const NiFixedString kName(pcShaderName ? pcShaderName : "");
    NiSingleShaderMaterial* pkMaterial = dynamic_cast<NiSingleShaderMaterial*>(NiMaterial::GetMaterial(kName));
    if (!pkMaterial)
        pkMaterial = new NiSingleShaderMaterial(kName);
    if (bLoadNow && !pkMaterial->GetShader() && pcShaderName && pcShaderName[0])
    {
        if (NiShaderFactory* pkFactory = NiShaderFactory::GetInstance())
            pkMaterial->SetShader(pkFactory->RetrieveShader(pcShaderName, 0, false));
    }
    return pkMaterial;
}

bool NiSingleShaderMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry*, const NiSkinInstance*,
                                             const NiPropertyState*, const NiDynamicEffectState*, uint32_t)
{
    return pkShader && pkShader == m_spShader;
}

NiShader* NiSingleShaderMaterial::GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                                                   const NiDynamicEffectState*, uint32_t)
{
    return m_spShader;
}

bool NiSingleShaderMaterial::GetVertexInputSemantics(NiGeometry*, uint32_t,
                                                     NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (!pkInputs)
        return false;
    if (!m_spShader)
    {
        pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
        return false;
    }
    return m_spShader->GetVertexInputSemantics(pkInputs);
}

bool NiMaterial::GetVertexInputSemantics(NiGeometry*, uint32_t, NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (pkInputs)
        pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    return false;
}

// ---------------------------------------------------------------------------

NiFragmentMaterial::NiFragmentMaterial(NiMaterialNodeLibrary* pkLibrary, const NiFixedString& kName,
                                       uint16_t usVertexVersion, uint16_t usGeometryVersion, uint16_t usPixelVersion,
                                       bool bAutoCreateCaches)
    : NiMaterial(kName),
      m_kLibraries(0, 1),
      m_usVertexVersion(usVertexVersion),
      m_usGeometryVersion(usGeometryVersion),
      m_usPixelVersion(usPixelVersion)
{
    if (pkLibrary)
        m_kLibraries.Add(pkLibrary);
    if (bAutoCreateCaches && NiRenderer::GetRenderer())
        NiRenderer::GetRenderer()->SetDefaultProgramCache(this);
}

NiFragmentMaterial::~NiFragmentMaterial()
{}

uint32_t NiFragmentMaterial::GetProgramVersion(unsigned int uiProgramType) const
{
    uint32_t uiVersion = 0;
    if (uiProgramType == NiGPUProgram::PROGRAM_VERTEX)
        uiVersion = static_cast<uint32_t>(m_usVertexVersion) << 16;
    else if (uiProgramType == NiGPUProgram::PROGRAM_PIXEL)
        uiVersion = static_cast<uint32_t>(m_usPixelVersion) << 16;
    else if (uiProgramType == NiGPUProgram::PROGRAM_GEOMETRY)
        uiVersion = static_cast<uint32_t>(m_usGeometryVersion) << 16;
    for (const NiMaterialNodeLibraryPtr& spLibrary : m_kLibraries.Filled())
        uiVersion += spLibrary->GetVersion();
    return uiVersion;
}

void NiFragmentMaterial::SetProgramCache(NiGPUProgramCache* pkCache, unsigned int uiProgramType)
{
    if (uiProgramType >= NiGPUProgram::PROGRAM_MAX || m_aspProgramCache[uiProgramType] == pkCache)
        return;
    // Shaders made over the former cache's programs are not kept.
    UnloadShaders();
    m_aspProgramCache[uiProgramType] = pkCache;
}

NiGPUProgramCache* NiFragmentMaterial::GetProgramCache(unsigned int uiProgramType) const
{
    return uiProgramType < NiGPUProgram::PROGRAM_MAX ? m_aspProgramCache[uiProgramType] : nullptr;
}

void NiFragmentMaterial::LoadProgramCaches()
{
    for (const NiGPUProgramCachePtr& spCache : m_aspProgramCache)
        if (spCache)
            spCache->Load();
}

// ---------------------------------------------------------------------------

NiStandardMaterial::NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : NiFragmentMaterial(pkLibrary, NiFixedString("NiStandardMaterial"), VERTEX_VERSION, GEOMETRY_VERSION,
                         PIXEL_VERSION, bAutoCreateCaches),
      m_uiFallbacks(0)
{}

NiStandardMaterial::~NiStandardMaterial()
{}

NiShader* NiStandardMaterial::GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                               const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                               uint32_t uiMaterialExtraData)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    NiMaterial* pkFixed = pkRenderer ? pkRenderer->GetDefaultShaderMaterial() : nullptr;
    if (!pkFixed || pkFixed == this)
        return nullptr;
    return pkFixed->GetCurrentShader(pkGeometry, pkSkin, pkState, pkEffects, uiMaterialExtraData);
}

void NiStandardMaterial::AddDefaultFallbacks()
{
    // The nine standard fallback routines belong to the shader system.
    m_uiFallbacks = 9;
}

bool NiStandardMaterial::GetTextureTransformMapping(unsigned int uiMap, unsigned int& uiMapping,
                                                    unsigned int& uiInstance)
{
    // TexTransformParallax, Base, Normal, Dark, Detail, Bump, Gloss, Glow.
    static const unsigned int s_auiFixed[8] = {92, 37, 88, 41, 45, 57, 49, 53};
    if (uiMap < 8)
    {
        uiMapping = s_auiFixed[uiMap];
        uiInstance = 0;
        return true;
    }
    if (uiMap <= 12)
    {
        uiMapping = 65; // TexTransformShader
        uiInstance = uiMap - 8;
        return true;
    }
    if (uiMap <= 15)
    {
        uiMapping = 61; // TexTransformDecal
        uiInstance = uiMap - 13;
        return true;
    }
    return false;
}
