/*
 * Turns a material descriptor into a shader and keeps the result, good or bad, so that the same
 * descriptor is not built twice. Geometry requests produce a descriptor, GetOrCreateShader looks
 * it up in the shader and failure tables, and on a miss it generates pass descriptors and hands
 * them to BuildPasses, with fallbacks to alter them when a pass fails. Programs come from one
 * cache per stage together with a list of uniforms, which SetupUniform binds. The Add functions
 * near the end create such uniforms, and the source number they write is what SetupUniform
 * switches on.
 */
#include "engine/main/NiFragmentMaterial.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiSystem.h"

#include <cstdio>

NiImplementRTTI(NiFragmentMaterial, NiMaterial);

namespace
{
// Gives null both for a null shader and for one whose instance descriptor is of another class, so
// callers need one test.
const NiFragmentShaderInstanceDescriptor* FragmentInstanceOf(const NiShader* pkShader)
{
    return pkShader ? dynamic_cast<const NiFragmentShaderInstanceDescriptor*>(pkShader->GetShaderInstanceDescriptor())
                    : nullptr;
}

// Compares the whole descriptor, because different descriptors can share a hash bucket.
bool FragmentShaderMadeFor(const NiShader* pkShader, const NiMaterialDescriptor& kDesc)
{
    const NiFragmentShaderInstanceDescriptor* pkInstance = FragmentInstanceOf(pkShader);
    return pkInstance && pkInstance->m_kDescriptor == kDesc;
}

// The offset of the first entry of the stage and object type; 0 when none.
uint32_t FragmentObjectOffset(const NiFragmentMaterial::ObjectOffsetList& kOffsets, uint32_t uiProgramType,
                              uint32_t uiObjectType)
{
    // The first match wins, so a later entry for the same stage and object type has no effect.
    for (const NiMaterialPassObjectOffset& kOffset : kOffsets)
        if (kOffset.m_uiProgramType == uiProgramType && kOffset.m_uiObjectType == uiObjectType)
            return kOffset.m_uiOffset;
    return 0;
}

// These are the two type names AddTextureSampler writes. The plain "sampler" is not among them and
// is refused separately in SetupUniform.
bool FragmentIsSamplerType(const NiFixedString& kType)
{
    return kType.Equals("sampler2D") || kType.Equals("samplerCUBE");
}
} // namespace

// Clears the render state, alpha and offset-reset flags and the blend modes. The pass's program
// descriptors, its object offsets and the two use-previous flags keep their values, so code that
// refills a reused array must write those itself.
void NiFragmentMaterial::RenderPassDescriptor::ResetFlags()
{
    m_bUsesRenderState = false;
    m_bAlphaOverride = false;
    m_bAlphaBlend = false;
    m_bResetObjectOffsets = false;
    m_uiSrcBlendMode = BLEND_SOURCE_DEFAULT;
    m_uiDestBlendMode = BLEND_DESTINATION_DEFAULT;
}

NiFragmentMaterial::NiFragmentMaterial(NiMaterialNodeLibrary* pkLibrary, const NiFixedString& kName,
                                       uint16_t usVertexVersion, uint16_t usGeometryVersion, uint16_t usPixelVersion,
                                       bool bAutoCreateCaches)
    : NiMaterial(kName),
      m_kLibraries(0, 1),
      m_uiMaxPassCount(MAX_PASSES),
      m_usVertexVersion(usVertexVersion),
      m_usGeometryVersion(usGeometryVersion),
      m_usPixelVersion(usPixelVersion)
{
    AddLibrary(pkLibrary);
    // With no renderer, no default caches are requested here, and FindCachedProgram finds nothing
    // for a stage until SetProgramCache gives it a cache.
    if (bAutoCreateCaches && NiRenderer::GetRenderer())
        NiRenderer::GetRenderer()->SetDefaultProgramCache(this);
}

NiFragmentMaterial::~NiFragmentMaterial()
{
    m_kFallbacks.clear();
    for (std::vector<NiMaterialDescriptor>& kBucket : m_akFailed)
        kBucket.clear();
    for (std::vector<NiShaderPtr>& kBucket : m_akShaders)
        kBucket.clear();
    // The caches are let go after the shader table, whose shaders were set up with programs from
    // them.
    for (int i = NiGPUProgram::PROGRAM_MAX - 1; i >= 0; i--)
        m_aspProgramCache[i] = nullptr;
    m_kLibraries.RemoveAll();
}

// Folds the first four words with a factor of 33, wrapping at 32 bits. Words 1, 2, 3, 4 give 35,
// then 1158, then 38218, and the remainder by TABLE_BUCKETS is the bucket. Descriptors that
// compare equal must have equal words here, or a lookup would search the wrong bucket.
unsigned int NiFragmentMaterial::DescriptorHash(const NiMaterialDescriptor& kDesc)
{
    uint32_t uiHash = kDesc.GetWord(0);
    for (unsigned int i = 1; i < 4; i++)
        uiHash = uiHash * 33u + kDesc.GetWord(i);
    return uiHash % TABLE_BUCKETS;
}

// ---------------------------------------------------------------------------
// Shader and failure tables

NiShader* NiFragmentMaterial::FindShader(const NiMaterialDescriptor& kDesc) const
{
    // The table holds the reference; the caller gets a plain pointer and must take its own
    // reference to keep the shader beyond ReleaseShaders.
    for (const NiShaderPtr& spShader : m_akShaders[GetShaderHashCode(kDesc)])
        if (FragmentShaderMadeFor(spShader, kDesc))
            return spShader;
    return nullptr;
}

// A shader without a fragment instance descriptor has no key to be filed under and is not stored.
// Duplicates are not looked for here: GetOrCreateShader calls this after FindShader has missed.
void NiFragmentMaterial::AddShader(NiShader* pkShader)
{
    const NiFragmentShaderInstanceDescriptor* pkInstance = FragmentInstanceOf(pkShader);
    if (pkInstance)
        m_akShaders[GetShaderHashCode(pkInstance->m_kDescriptor)].push_back(pkShader);
}

bool NiFragmentMaterial::IsFailed(const NiMaterialDescriptor& kDesc) const
{
    for (const NiMaterialDescriptor& kFailed : m_akFailed[GetShaderHashCode(kDesc)])
        if (kFailed == kDesc)
            return true;
    return false;
}

// Remembers a descriptor that could not be built, so later requests return null at once and do not
// repeat the attempts. ReleaseShaders leaves this table alone, so the refusal outlasts
// UnloadShaders and a change of cache.
void NiFragmentMaterial::AddFailure(const NiMaterialDescriptor& kDesc)
{
    m_akFailed[GetShaderHashCode(kDesc)].push_back(kDesc);
}

unsigned int NiFragmentMaterial::GetShaderCount() const
{
    size_t stCount = 0;
    for (const std::vector<NiShaderPtr>& kBucket : m_akShaders)
        stCount += kBucket.size();
    return static_cast<unsigned int>(stCount);
}

unsigned int NiFragmentMaterial::GetFailedCount() const
{
    size_t stCount = 0;
    for (const std::vector<NiMaterialDescriptor>& kBucket : m_akFailed)
        stCount += kBucket.size();
    return static_cast<unsigned int>(stCount);
}

// Drops the table's references. A shader that someone else still references lives on, but
// FindShader no longer returns it.
void NiFragmentMaterial::ReleaseShaders()
{
    for (std::vector<NiShaderPtr>& kBucket : m_akShaders)
        kBucket.clear();
}

// ---------------------------------------------------------------------------
// The material's answers to geometry

bool NiFragmentMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                         uint32_t)
{
    if (!pkShader)
        return false;
    // Generates the descriptor afresh from the present state and compares it with the one the
    // shader was made for. Any change that alters the descriptor therefore makes the shader out of
    // date. Nothing is built here; that is left to GetCurrentShader.
    NiMaterialDescriptor kDesc;
    GenerateDescriptor(pkGeometry, pkSkin, pkState, pkEffects, kDesc);
    return FragmentShaderMadeFor(pkShader, kDesc);
}

// Null means either that no descriptor could be generated or that the shader for it could not be
// built. In the second case the descriptor is in the failure table.
NiShader* NiFragmentMaterial::GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                               const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                               uint32_t)
{
    NiMaterialDescriptor kDesc;
    if (!GenerateDescriptor(pkGeometry, pkSkin, pkState, pkEffects, kDesc))
        return nullptr;
    return GetOrCreateShader(kDesc);
}

bool NiFragmentMaterial::GetVertexInputSemantics(NiGeometry*, uint32_t, NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    // Puts the end marker in the first entry, so a caller that walks the array finds an empty list
    // even if it ignores the false result.
    if (pkInputs)
        pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    return false;
}

// The shader table is emptied before the caches, so it does not go on offering shaders made from
// programs the caches have dropped.
void NiFragmentMaterial::UnloadShaders()
{
    ReleaseShaders();
    for (const NiGPUProgramCachePtr& spCache : m_aspProgramCache)
        if (spCache)
            spCache->Clear();
}

void NiFragmentMaterial::SetWorkingDirectory(const char* pcDirectory)
{
    const NiFixedString kDirectory(pcDirectory);
    // Reaches the caches present at the time of the call. SetProgramCache does not pass the
    // directory on to a cache installed later.
    for (const NiGPUProgramCachePtr& spCache : m_aspProgramCache)
        if (spCache)
            spCache->SetWorkingDirectory(kDirectory);
}

// Builds the shader now and leaves it in the table for a later GetCurrentShader. True also covers
// a shader that was already there; false covers a descriptor that failed earlier.
bool NiFragmentMaterial::PrecacheDescriptor(const NiMaterialDescriptor& kDesc)
{
    return GetOrCreateShader(kDesc) != nullptr;
}

bool NiFragmentMaterial::PrecacheGeometry(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                          const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects)
{
    NiMaterialDescriptor kDesc;
    if (!GenerateDescriptor(pkGeometry, pkSkin, pkState, pkEffects, kDesc))
        return false;
    return PrecacheDescriptor(kDesc);
}

// ---------------------------------------------------------------------------
// Caches, versions and fallbacks

uint32_t NiFragmentMaterial::GetProgramVersion(unsigned int uiProgramType) const
{
    // The stage's version fills the upper 16 bits and the library versions are summed into the
    // lower ones. Pixel version 3 with libraries at 2 and 5 gives 0x00030007. The sum must stay
    // below 65536, or it carries into the stage's half. An unknown stage yields the library sum
    // alone.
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
    // An out-of-range stage is ignored. Setting the cache already in place is ignored as well,
    // which spares the shader table from being emptied for nothing.
    if (uiProgramType >= NiGPUProgram::PROGRAM_MAX || m_aspProgramCache[uiProgramType] == pkCache)
        return;
    // Shaders made over the former cache's programs are not kept.
    ReleaseShaders();
    m_aspProgramCache[uiProgramType] = pkCache;
    NiShaderInputRevision::MoveShared();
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

// Takes the first empty slot before growing the list, so the indices of other entries do not move.
// The index is also the order of trial: with slots A, empty, C, a new function gets index 1 and is
// tried before C.
unsigned int NiFragmentMaterial::AddDefaultFallbackFunc(SHADERFALLBACKFUNC pfnFallback)
{
    for (size_t i = 0; i < m_kFallbacks.size(); i++)
    {
        if (!m_kFallbacks[i])
        {
            m_kFallbacks[i] = pfnFallback;
            return static_cast<unsigned int>(i);
        }
    }
    m_kFallbacks.push_back(pfnFallback);
    return static_cast<unsigned int>(m_kFallbacks.size() - 1);
}

// Notes the failure in the stage's program cache under the descriptor's key text. This is separate
// from the material's own failure table. Without a cache, or when no key text can be made, nothing
// is recorded.
void NiFragmentMaterial::RecordProgramFailure(unsigned int uiProgramType, const NiMaterialDescriptor& kDesc)
{
    NiGPUProgramCache* pkCache = GetProgramCache(uiProgramType);
    char acKey[KEY_TEXT_BYTES];
    if (pkCache && kDesc.GetKeyString(acKey, sizeof(acKey)))
        pkCache->RecordFailure(NiFixedString(acKey));
}

uint32_t NiFragmentMaterial::GetMaxObjectOffset(uint32_t uiObjectType, const RenderPassDescriptor* pkPasses,
                                                unsigned int uiPass)
{
    uint32_t uiMax = 0;
    if (!pkPasses)
        return 0;
    // Walks back from the pass before uiPass to the first one, and stops after a pass that resets
    // its offsets; that pass itself still counts. If passes 0, 1 and 2 hold offsets 5, 2 and 3 and
    // pass 1 resets, the answer for uiPass 3 is 3, as the 5 lies behind the reset. For uiPass 0
    // the loop does not run and the answer is 0.
    for (unsigned int i = uiPass; i-- > 0;)
    {
        for (const NiMaterialPassObjectOffset& kOffset : pkPasses[i].m_kObjectOffsets)
            if (kOffset.m_uiObjectType == uiObjectType && kOffset.m_uiOffset > uiMax)
                uiMax = kOffset.m_uiOffset;
        if (pkPasses[i].m_bResetObjectOffsets)
            break;
    }
    return uiMax;
}

// ---------------------------------------------------------------------------
// Building a shader

NiFragmentMaterial::ReturnCode NiFragmentMaterial::BuildPasses(const NiMaterialDescriptor& kDesc,
                                                               RenderPassDescriptor* pkPasses, unsigned int uiPassCount,
                                                               NiShaderPtr& spShader, unsigned int& uiFailedPass,
                                                               bool& bFatal)
{
    // Starts as fatal, so the early returns below tell the caller that altering the passes will
    // not help. It is cleared for a failure in a pass's programs, which a fallback may be able to
    // mend, and for success.
    bFatal = true;
    spShader = CreateShader(kDesc);
    if (!spShader)
        return RC_INVALID_SHADER;
    if (!InitializeShader(spShader, kDesc, pkPasses, uiPassCount))
    {
        spShader = nullptr;
        return RC_INVALID_SHADER;
    }
    // Taken from the first pass for the whole shader. This needs at least one pass, which
    // GetOrCreateShader checks before the call.
    spShader->SetUsesRenderState(pkPasses[0].m_bUsesRenderState);
    for (unsigned int k = 0; k < uiPassCount; k++)
    {
        const RenderPassDescriptor& kPass = pkPasses[k];
        // Two indices are in play: uiPass is the shader's own pass number, filled in by
        // AppendRenderPass, while k is the position in the descriptor array. A failure is reported
        // as k, because a fallback works on the array.
        unsigned int uiPass = 0;
        if (!spShader->AppendRenderPass(uiPass))
            continue;
        if (kPass.m_bAlphaOverride &&
            !spShader->SetAlphaOverride(uiPass, kPass.m_bAlphaBlend, kPass.m_bUsePreviousSrcBlendMode,
                                        kPass.m_uiSrcBlendMode, kPass.m_bUsePreviousDestBlendMode,
                                        kPass.m_uiDestBlendMode))
        {
            spShader = nullptr;
            return RC_INVALID_SHADER;
        }
        const ReturnCode eCode = SetupPassPrograms(kPass.m_kVertexDesc, kPass.m_kGeometryDesc, kPass.m_kPixelDesc,
                                                   kPass.m_kObjectOffsets, spShader, uiPass);
        if (eCode != RC_SUCCESS)
        {
            bFatal = false;
            uiFailedPass = k;
            // Drops the half-built shader, so a null spShader is a reliable sign of failure for
            // the caller.
            spShader = nullptr;
            return eCode;
        }
    }
    bFatal = false;
    return RC_SUCCESS;
}

// Looks in the shader table, then in the failure table, and builds only when both miss. Each
// descriptor thus ends in one of the two tables, or is answered from one of them.
NiShader* NiFragmentMaterial::GetOrCreateShader(const NiMaterialDescriptor& kDesc)
{
    if (NiShader* pkShader = FindShader(kDesc))
        return pkShader;
    if (IsFailed(kDesc))
        return nullptr;

    // The array outlives a single attempt on purpose: a fallback edits these passes in place, and
    // the next attempt builds the edited version.
    std::vector<RenderPassDescriptor> kPasses(m_uiMaxPassCount);
    size_t stCallback = 0;
    SHADERFALLBACKFUNC pfnFallback = nullptr;
    bool bRegenerate = true;
    bool bFailed = false;
    unsigned int uiPassCount = 0;
    unsigned int uiData = 0;
    unsigned int uiFailedPass = 0;
    NiShaderPtr spShader;

    // The cap ends the loop even if a fallback keeps asking for another try.
    for (unsigned int uiAttempt = 0; uiAttempt < MAX_BUILD_ATTEMPTS; uiAttempt++)
    {
        // Moves on to the next non-empty fallback and generates the passes again, so that one
        // fallback's edits do not reach the next. The first attempt builds the passes as
        // generated; the fallback chosen here is called only if that build fails.
        if (bRegenerate)
        {
            pfnFallback = nullptr;
            while (stCallback < m_kFallbacks.size() && !pfnFallback)
                pfnFallback = m_kFallbacks[stCallback++];
            bRegenerate = false;
            uiData = 0;
            for (RenderPassDescriptor& kPass : kPasses)
                kPass.ResetFlags();
            if (GenerateShaderDescArray(kDesc, kPasses.data(), m_uiMaxPassCount, uiPassCount) != RC_SUCCESS)
                break;
        }
        // Reached after a failure when no fallback is left. With a single fallback that gives up,
        // attempt 0 fails, attempt 1 finds no successor and stops here, and the descriptor is
        // recorded as failed.
        if (bFailed && !pfnFallback)
            break;
        // Checked on every attempt, since BuildPasses reads the first pass unconditionally and the
        // array has room for m_uiMaxPassCount entries.
        if (uiPassCount == 0 || uiPassCount > m_uiMaxPassCount)
            break;

        bool bFatal = false;
        const ReturnCode eCode = BuildPasses(kDesc, kPasses.data(), uiPassCount, spShader, uiFailedPass, bFatal);
        if (bFatal)
            break;
        if (eCode == RC_SUCCESS)
            break;
        bFailed = true;
        // A true result means the passes were changed and should be built again with the same
        // fallback still in charge. A false result means it has given up, which sends the next
        // attempt through the regeneration step.
        if (pfnFallback &&
            !pfnFallback(kDesc, eCode, uiFailedPass, kPasses.data(), m_uiMaxPassCount, uiPassCount, uiData))
            bRegenerate = true;
    }

    // Every way out of the loop other than success leaves spShader null, so this one test covers
    // generation errors, a bad pass count, fatal errors and running out of attempts or fallbacks.
    if (!spShader)
    {
        AddFailure(kDesc);
        return nullptr;
    }
    if (!spShader->IsInitialized())
        spShader->Initialize();
    AddShader(spShader);
    return spShader;
}

NiFragmentMaterial::ReturnCode NiFragmentMaterial::SetupPassPrograms(const NiMaterialDescriptor& kVertexDesc,
                                                                     const NiMaterialDescriptor& kGeometryDesc,
                                                                     const NiMaterialDescriptor& kPixelDesc,
                                                                     const ObjectOffsetList& kOffsets,
                                                                     NiShader* pkShader, unsigned int uiPass)
{
    if (!pkShader || !pkShader->IsFragmentShader())
        return RC_INVALID_SHADER;
    // Lists and programs are both kept in the order vertex, geometry, pixel. That position pairs a
    // program with its uniforms, while the stage number used for the shader comes from the program
    // itself.
    ResourceList akUniforms[NiGPUProgram::PROGRAM_MAX];
    NiGPUProgramPtr spVertex = GetVertexProgram(kVertexDesc, akUniforms[0]);
    NiGPUProgramPtr spGeometry = GetGeometryProgram(kGeometryDesc, akUniforms[1]);
    NiGPUProgramPtr spPixel = GetPixelProgram(kPixelDesc, akUniforms[2]);
    // Decides whether this mix of present and absent programs is acceptable. Absent ones that pass
    // this check are skipped in the loop below.
    const ReturnCode eCode = CheckProgramSet(spVertex, spGeometry, spPixel);
    if (eCode != RC_SUCCESS)
        return eCode;

    NiGPUProgram* apkPrograms[3] = {spVertex, spGeometry, spPixel};
    for (unsigned int i = 0; i < 3; i++)
    {
        if (!apkPrograms[i])
            continue;
        unsigned int uiProgramType = apkPrograms[i]->GetProgramType();
        if (!pkShader->SetGPUProgram(uiPass, apkPrograms[i], uiProgramType))
            return RC_INVALID_SHADER;
        NiShaderConstantMap* pkMap = pkShader->GetConstantMap(uiPass, uiProgramType, 0);
        // A program whose constant map is missing fails the pass even if it has no uniforms to
        // bind.
        if (!pkMap)
            return RC_COULD_NOT_BIND;
        // One uniform that cannot be bound fails the whole pass, and BuildPasses then discards the
        // shader and reports the code to the fallback.
        for (const NiMaterialResourcePtr& spResource : akUniforms[i].Filled())
        {
            if (!SetupUniform(pkShader, pkMap, spResource, kVertexDesc, kGeometryDesc, kPixelDesc, kOffsets, uiPass,
                              uiProgramType))
                return RC_COULD_NOT_BIND;
        }
    }
    return RC_SUCCESS;
}

// Searches the stage's cache by key text and compiles nothing itself. Null stands for no cache, no
// key text or no program found; the cache's separate failure flag is not passed on. The uniform
// list goes to the cache with the key, and SetupPassPrograms binds what it holds afterwards.
NiGPUProgram* NiFragmentMaterial::FindCachedProgram(unsigned int uiProgramType, const NiMaterialDescriptor& kDesc,
                                                    ResourceList& kUniforms) const
{
    NiGPUProgramCache* pkCache = GetProgramCache(uiProgramType);
    char acKey[KEY_TEXT_BYTES];
    if (!pkCache || !kDesc.GetKeyString(acKey, sizeof(acKey)))
        return nullptr;
    bool bFailed = false;
    return pkCache->FindProgram(NiFixedString(acKey), kUniforms, bFailed);
}

NiGPUProgram* NiFragmentMaterial::GetVertexProgram(const NiMaterialDescriptor& kDesc, ResourceList& kUniforms)
{
    return FindCachedProgram(NiGPUProgram::PROGRAM_VERTEX, kDesc, kUniforms);
}

NiGPUProgram* NiFragmentMaterial::GetGeometryProgram(const NiMaterialDescriptor& kDesc, ResourceList& kUniforms)
{
    return FindCachedProgram(NiGPUProgram::PROGRAM_GEOMETRY, kDesc, kUniforms);
}

NiGPUProgram* NiFragmentMaterial::GetPixelProgram(const NiMaterialDescriptor& kDesc, ResourceList& kUniforms)
{
    return FindCachedProgram(NiGPUProgram::PROGRAM_PIXEL, kDesc, kUniforms);
}

// ---------------------------------------------------------------------------
// Uniforms

unsigned int NiFragmentMaterial::GetAttributeTypeFromString(const char* pcType) const
{
    // Matched without regard to case. The mapping is not one-to-one: "int" and "uint" share a
    // type, and "float4" gives the point type although the colour type is also written as
    // "float4". Text outside the table gives the undefined type.
    static const struct
    {
        const char* m_pcText;
        unsigned int m_uiType;
    } s_akTypes[] = {{"float", NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT},
                     {"float2", NiShaderAttributeDesc::ATTRIB_TYPE_POINT2},
                     {"float3", NiShaderAttributeDesc::ATTRIB_TYPE_POINT3},
                     {"float4", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4},
                     {"float3x3", NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3},
                     {"float4x4", NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4},
                     {"sampler", NiShaderAttributeDesc::ATTRIB_TYPE_TEXTURE},
                     {"int", NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT},
                     {"uint", NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT},
                     {"bool", NiShaderAttributeDesc::ATTRIB_TYPE_BOOL}};
    if (!pcType)
        return NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED;
    for (const auto& kType : s_akTypes)
        if (NiStricmp(pcType, kType.m_pcText) == 0)
            return kType.m_uiType;
    return NiShaderAttributeDesc::ATTRIB_TYPE_UNDEFINED;
}

const char* NiFragmentMaterial::GetStringFromAttributeType(unsigned int uiType) const
{
    switch (uiType)
    {
    case NiShaderAttributeDesc::ATTRIB_TYPE_BOOL: return "bool";
    case NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT: return "int";
    case NiShaderAttributeDesc::ATTRIB_TYPE_FLOAT: return "float";
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT2: return "float2";
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT3: return "float3";
    case NiShaderAttributeDesc::ATTRIB_TYPE_POINT4:
    case NiShaderAttributeDesc::ATTRIB_TYPE_COLOR: return "float4";
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3: return "float4x3";
    case NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4: return "float4x4";
    case NiShaderAttributeDesc::ATTRIB_TYPE_TEXTURE: return "sampler";
    default: return nullptr;
    }
}

// Binds one uniform according to its source number: 1 for object data, 2 for predefined values and
// textures, 4 for attributes, 5 for global constants. Any other source returns false, which
// SetupPassPrograms turns into RC_COULD_NOT_BIND.
bool NiFragmentMaterial::SetupUniform(NiShader* pkShader, NiShaderConstantMap* pkMap, NiMaterialResource* pkResource,
                                      const NiMaterialDescriptor&, const NiMaterialDescriptor&,
                                      const NiMaterialDescriptor&, const ObjectOffsetList& kOffsets,
                                      unsigned int uiPass, unsigned int uiProgramType)
{
    if (!pkShader || !pkMap || !pkResource)
        return false;
    // Packs the element count into the upper 16 bits when there is more than one element. Extra
    // data 5 with count 3 gives 0x30005, while count 1 leaves plain 5.
    uint32_t uiKey = pkResource->GetExtraData();
    if (pkResource->GetCount() > 1)
        uiKey += pkResource->GetCount() << 16;
    const char* pcSemantic = pkResource->GetSemantic().GetString();
    const char* pcVariable = pkResource->GetVariable().GetString();

    switch (pkResource->GetSource())
    {
    case 1: {
        // The resource's extra data is an index within the pass, and the pass's offset for this
        // object type shifts it. Index 1 with offset 2 binds object 3.
        const uint32_t uiOffset = FragmentObjectOffset(kOffsets, uiProgramType, pkResource->GetObjectType());
        return pkMap->AddObjectEntry(pcSemantic, 0, pcVariable, pkResource->GetExtraData() + uiOffset,
                                     pkResource->GetObjectType()) == NiShaderConstantMap::NISHADERERR_OK;
    }
    case 2: {
        // Source 2 is shared by samplers and predefined values, so the type name decides. A
        // sampler becomes a texture stage of the shader and gets no entry in the constant map.
        if (FragmentIsSamplerType(pkResource->GetType()))
        {
            // Object type 0 marks a sampler that belongs to no object, so its index is used
            // unshifted.
            const uint32_t uiOffset = pkResource->GetObjectType() != 0
                                          ? FragmentObjectOffset(kOffsets, uiProgramType, pkResource->GetObjectType())
                                          : 0;
            unsigned int uiStage = 0;
            return pkShader->AppendTextureStage(uiPass, uiStage, pkResource->GetSemantic(), pkResource->GetVariable(),
                                                pkResource->GetExtraData() + uiOffset);
        }
        return pkMap->AddPredefinedEntry(pcSemantic, uiKey, 0, pcVariable) == NiShaderConstantMap::NISHADERERR_OK;
    }
    case 4:
    case 5: {
        if (pkResource->GetType().Equals("sampler"))
            return false;
        const unsigned int uiType = GetAttributeTypeFromString(pkResource->GetType().GetString());
        const unsigned int uiSize = NiShaderAttributeDesc::GetTypeSize(uiType);
        // Attribute and global constants share the type and size lookup above; the attribute case
        // ends here.
        if (pkResource->GetSource() == 4)
            return pkMap->AddAttributeEntry(pcVariable, uiType, uiKey, 0, 0, pcVariable, uiSize, uiSize, nullptr,
                                            false) == NiShaderConstantMap::NISHADERERR_OK;
        const NiFixedString& kVariable = pkResource->GetVariable();
        // Registration comes first so that the entry can be looked up by name. If it is refused,
        // the function leaves before the release below, which must match a successful
        // registration.
        if (!NiShaderFactory::RegisterGlobalShaderConstant(kVariable, uiType, uiSize, nullptr))
            return false;
        // Starts as "not added", so a missing global entry is reported as a failure.
        unsigned int uiResult = NiShaderConstantMap::NISHADERERR_ENTRYNOTADDED;
        if (NiGlobalConstantEntry* pkGlobal = NiShaderFactory::GetGlobalShaderConstantEntry(kVariable))
            uiResult = pkMap->AddGlobalEntry(pcVariable, uiType, uiKey, 0, 0, pcVariable, uiSize, uiSize,
                                             pkGlobal->GetDataSource(), false);
        // Runs whether or not the entry was added, so the registration made above is given back on
        // both paths.
        NiShaderFactory::ReleaseGlobalShaderConstant(kVariable);
        return uiResult == NiShaderConstantMap::NISHADERERR_OK;
    }
    default: return false;
    }
}

NiFixedString NiFragmentMaterial::GetUVSetName(unsigned int uiIndex) const
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "UVSet%u", uiIndex);
    return NiFixedString(acName);
}

// Creates a sampler resource with source 2, which SetupUniform turns into a texture stage. Index 0
// adds no suffix: "Base" with index 0 is named "Base", and with index 1 "Base1". The semantic
// stays "Base" in both cases, so the index travels as extra data. A variable name longer than 63
// characters is cut. Kind 1 gives a cube sampler and any other kind a 2D one.
NiMaterialResource* NiFragmentMaterial::AddTextureSampler(NiMaterialNode* pkUniforms, const char* pcSamplerName,
                                                          unsigned int uiKind, unsigned int uiIndex,
                                                          unsigned int uiObjectType)
{
    if (!pkUniforms || !pcSamplerName)
        return nullptr;
    char acVariable[64];
    if (uiIndex != 0)
        std::snprintf(acVariable, sizeof(acVariable), "%s%u", pcSamplerName, uiIndex);
    else
        std::snprintf(acVariable, sizeof(acVariable), "%s", pcSamplerName);
    return pkUniforms->AddOutputResource(NiFixedString(uiKind == 1 ? "samplerCUBE" : "sampler2D"),
                                         NiFixedString(pcSamplerName), NiFixedString(), NiFixedString(acVariable), 1, 2,
                                         uiObjectType, uiIndex);
}

// Creates a resource with source 2 and object type 0, named "g_" plus the mapping's own name. An
// unknown mapping gives null and leaves the node untouched. The extra data becomes the low part of
// the key that SetupUniform builds.
NiMaterialResource* NiFragmentMaterial::AddPredefinedUniform(NiMaterialNode* pkNode, unsigned int uiMapping,
                                                             unsigned int uiMappingCount, unsigned int uiCount,
                                                             unsigned int uiExtraData)
{
    NiFixedString kSemantic;
    if (!pkNode || !NiShaderConstantMap::LookUpPredefinedMappingName(uiMapping, kSemantic))
        return nullptr;
    const char* pcType =
        GetStringFromAttributeType(NiShaderConstantMap::GetPredefinedAttributeType(uiMapping, uiMappingCount));
    char acVariable[300];
    std::snprintf(acVariable, sizeof(acVariable), "g_%s", kSemantic.GetString());
    return pkNode->AddOutputResource(NiFixedString(pcType), kSemantic, NiFixedString(), NiFixedString(acVariable),
                                     uiCount, 2, 0, uiExtraData);
}

// Creates a resource with source 1, whose index SetupUniform shifts by the pass's object offset.
NiMaterialResource* NiFragmentMaterial::AddObjectUniform(NiMaterialNode* pkNode, unsigned int uiMapping,
                                                         unsigned int uiObjectType, unsigned int uiIndex,
                                                         const char* pcPrefix, unsigned int uiCount)
{
    NiFixedString kSemantic;
    if (!pkNode || !NiShaderConstantMap::LookUpObjectMappingName(uiMapping, kSemantic) || !kSemantic.Exists())
        return nullptr;
    const char* pcType = GetStringFromAttributeType(NiShaderConstantMap::GetObjectMappingAttributeType(uiMapping));
    if (!pcPrefix)
        pcPrefix = "";
    char acVariable[300];
    // Here index 1 is the one without a suffix, unlike AddTextureSampler, where it is 0. With
    // prefix "A" and mapping name "Pos", index 1 gives "g_APos", index 2 "g_APos2" and index 0
    // "g_APos0".
    if (uiIndex == 1)
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%s", pcPrefix, kSemantic.GetString());
    else
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%s%u", pcPrefix, kSemantic.GetString(), uiIndex);
    return pkNode->AddOutputResource(NiFixedString(pcType), kSemantic, NiFixedString(), NiFixedString(acVariable),
                                     uiCount, 1, uiObjectType, uiIndex);
}

// Uses the given name unchanged as both semantic and variable, with no "g_" in front. The type is
// stored as text, and SetupUniform converts it back when it binds source 4.
NiMaterialResource* NiFragmentMaterial::AddAttributeUniform(NiMaterialNode* pkNode, const char* pcName,
                                                            unsigned int uiAttributeType, unsigned int uiCount)
{
    if (!pkNode || !pcName)
        return nullptr;
    const NiFixedString kName(pcName);
    return pkNode->AddOutputResource(NiFixedString(GetStringFromAttributeType(uiAttributeType)), kName, NiFixedString(),
                                     kName, uiCount, 4, 0, 0);
}

// Differs from an attribute uniform in its source number, 5, which makes SetupUniform go through
// the shader factory's global constants. The name is therefore the key under which the constant is
// registered.
NiMaterialResource* NiFragmentMaterial::AddGlobalUniform(NiMaterialNode* pkNode, const char* pcName,
                                                         unsigned int uiAttributeType, unsigned int uiCount)
{
    if (!pkNode || !pcName)
        return nullptr;
    const NiFixedString kName(pcName);
    return pkNode->AddOutputResource(NiFixedString(GetStringFromAttributeType(uiAttributeType)), kName, NiFixedString(),
                                     kName, uiCount, 5, 0, 0);
}

NiMaterialNode* NiFragmentMaterial::FindFragment(const NiFixedString& kName) const
{
    // Libraries are asked in list order and the first hit wins, so a fragment in an earlier
    // library hides one of the same name in a later library.
    for (const NiMaterialNodeLibraryPtr& spLibrary : m_kLibraries.Filled())
        if (NiMaterialNode* pkNode = spLibrary->GetFragmentNode(kName, true))
            return pkNode;
    return nullptr;
}
