/*
 * Compiles D3DX effects from files or memory and caches the resulting effect files by name. A load
 * resolves the path, reads the bytes, compiles them, and hands the effect to SetEffect, which
 * parses parameters and techniques once and then links their handles. The static device decides
 * the kind of object: a usable ID3DXEffect with a device, only a compiler object without one. When
 * the device changes, the cached files drop their effects but keep their parsed description, and
 * GetEffectFile or Recreate compiles them again.
 */
#include "engine/shaders/effects/NiD3DXEffectFactory.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiWholeFile.h"

#include <memory>
#include <strings.h>

#include <cstdio>
#include <cstring>

NiD3DXEffectFactory* NiD3DXEffectFactory::ms_pkFactory = nullptr;
// Held without a reference, unlike the device below, which SetDevice references.
NiDX9Renderer* NiD3DXEffectFactory::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DXEffectFactory::ms_pkDevice = nullptr;
DWORD NiD3DXEffectFactory::ms_uiCompileFlags = 0;
bool NiD3DXEffectFactory::ms_bFallbacks = true;

namespace
{
// Effect sources are read whole; one larger than this is not an effect of ours.
constexpr unsigned int kEffectFileLimit = 16u << 20;

// The format may hold at most one %s, filled by pcText; the default serves formats that have none.
void EffectReport(const char* pcFormat, const char* pcText = "")
{
    NiShaderFactory::ReportError(1, false, pcFormat, pcText);
}

// The whole file through the engine's file layer; false when it cannot be read.
bool EffectReadFile(const char* pcPath, std::vector<char>& kBytes)
{
    return NiReadWholeFile(pcPath, kEffectFileLimit, kBytes, 32768);
}

bool EffectExtensionAccepted(const char* pcPath)
{
    char acDrive[8], acDir[260], acName[260], acExt[260];
    if (!NiD3DUtility::SplitPath(pcPath, acDrive, acDir, acName, acExt))
        return false;
    // Case does not matter, so .FX passes as well. An .fxl file is accepted only while fallbacks
    // are on.
    return strcasecmp(acExt, ".fx") == 0 || strcasecmp(acExt, ".fxo") == 0 ||
           (NiD3DXEffectFactory::GetD3DXFallbacks() && strcasecmp(acExt, ".fxl") == 0);
}
} // namespace

// ---- include handler

void NiD3DXInclude::SetBaseDirectory(const char* pcDirectory)
{
    // Null clears the directory, and one too long for the buffer is cut to fit.
    std::snprintf(m_acBase, sizeof(m_acBase), "%s", pcDirectory ? pcDirectory : "");
}

// The include type and the parent data are ignored, so quoted and bracketed names resolve alike,
// and a nested include is still looked up from the effect's directory rather than from that of the
// file including it.
HRESULT NiD3DXInclude::Open(D3DXINCLUDE_TYPE, const char* pcFileName, const void*, const void** ppvData, UINT* puiBytes)
{
    // The outputs are cleared before any check, so each failure below leaves the caller with null
    // and 0.
    if (ppvData)
        *ppvData = nullptr;
    if (puiBytes)
        *puiBytes = 0;
    if (!pcFileName || !ppvData || !puiBytes)
        return E_FAIL;
    // An include stays beside the effect, below the data folder; one that cannot be read fails
    // the compile.
    if (!NiD3DXEffectParameter::IsDataPathAllowed(pcFileName))
    {
        EffectReport("Effect include %s refused: outside the data folder\n", pcFileName);
        return E_FAIL;
    }
    char acPath[260];
    // Relative names are joined to the base directory that CompileEffectFile set for the current
    // compile.
    if (NiPath::ConvertToAbsolute(acPath, sizeof(acPath), pcFileName, m_acBase) == 0)
        return E_FAIL;
    NiPath::Standardize(acPath);
    std::vector<char> kBytes;
    // An empty include counts as a failure, just like an unreadable one.
    if (!EffectReadFile(acPath, kBytes) || kBytes.empty())
    {
        EffectReport("Effect include %s could not be read\n", acPath);
        return E_FAIL;
    }
    // D3DX keeps this block until it calls Close, so it cannot stay in the local vector. Close
    // frees it with delete[], which must match the allocation here.
    char* pcData = new char[kBytes.size()];
    std::memcpy(pcData, kBytes.data(), kBytes.size());
    *ppvData = pcData;
    *puiBytes = static_cast<UINT>(kBytes.size());
    return S_OK;
}

HRESULT NiD3DXInclude::Close(const void* pvData)
{
    delete[] static_cast<const char*>(pvData);
    return S_OK;
}

// ---- effect files

NiD3DXEffectFile::NiD3DXEffectFile(const char* pcName) : m_kName(pcName ? pcName : "")
{
    // All three walks start at the end, so asking for the next set or technique before the first
    // one gives null.
    m_kDescPos = m_kSetPos = m_kTechniquePos = m_kSets.end();
}

NiD3DXEffectFile::~NiD3DXEffectFile()
{
    NiD3DUtility::Log("Killing NiD3DXEffectFile %s\n", m_kName.c_str());
    // GetInstance(false) keeps a dying file from creating a factory. The comparison with this
    // matters because another file may be cached under the same name, and that one must stay.
    if (NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetInstance(false))
        if (pkFactory->FindEffectFile(m_kName.c_str()) == this)
            pkFactory->RemoveEffectFile(m_kName.c_str());
    ReleaseEffect();
    m_kSets.clear();
    m_kParameters.clear();
    m_kAttributes.clear();
}

// Takes over the caller's reference without adding one. pkDevice must be the device the effect was
// compiled with, or null for a compiler object, because it decides whether the file becomes ready.
// False also comes back when the effect is already the current one.
bool NiD3DXEffectFile::SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice)
{
    if (pkEffect == m_pkEffect)
        return false;
    ReleaseEffect();
    m_pkEffect = pkEffect;
    if (!ParseEffect())
        return false;
    if (!pkDevice)
        return true;
    // Ready means that m_pkEffect really is an ID3DXEffect; the static casts in this file rely on
    // it.
    m_bReady = true;
    return LinkHandles();
}

bool NiD3DXEffectFile::ParseEffect()
{
    // A file is parsed once. An effect compiled later for the same file reuses the parsed
    // parameters and techniques, and LinkHandles only refreshes their handles.
    if (!m_pkEffect || m_bParsed)
        return true;
    D3DXEFFECT_DESC kDesc = {};
    if (FAILED(m_pkEffect->GetDesc(&kDesc)))
        return false;
    NiD3DXEffectParser::ResetCounters();
    // Parameters come before techniques because AddTechnique walks the finished parameter list.
    // One that cannot be described or initialized is skipped without failing the parse.
    for (UINT i = 0; i < kDesc.Parameters; i++)
    {
        NiD3DXEffectParser::ParameterDesc kParameterDesc;
        if (!NiD3DXEffectParser::GetParameter(m_pkEffect, i, kParameterDesc))
            continue;
        auto pkParameter = std::make_unique<NiD3DXEffectParameter>();
        if (pkParameter->Initialize(kParameterDesc, m_kAttributes))
        {
            pkParameter->RelinkHandle(m_pkEffect);
            m_kParameters.push_back(std::move(pkParameter));
        }
    }
    for (UINT i = 0; i < kDesc.Techniques; i++)
    {
        NiD3DXEffectParser::TechniqueDesc kTechniqueDesc;
        if (!NiD3DXEffectParser::GetTechnique(m_pkEffect, i, kTechniqueDesc))
            continue;
        NiD3DXEffectTechnique* pkTechnique = new NiD3DXEffectTechnique(this);
        pkTechnique->Initialize(kTechniqueDesc);
        AddTechnique(pkTechnique);
    }
    // Parameters no technique uses are of no further interest.
    for (auto it = m_kParameters.begin(); it != m_kParameters.end();)
        it = (*it)->IsUsed() ? it + 1 : m_kParameters.erase(it);
    // Set only after everything is built, so a failed GetDesc leaves the file unparsed.
    // ReleaseEffect does not reset it.
    m_bParsed = true;
    return true;
}

void NiD3DXEffectFile::AddTechnique(NiD3DXEffectTechnique* pkTechnique)
{
    if (!pkTechnique)
        return;
    // Holds a reference for the whole call, since a technique fresh from new has no other owner
    // yet.
    NiD3DXEffectTechniquePtr spHold = pkTechnique;
    // A compiler object cannot tell which parameters a technique uses: then every one counts.
    ID3DXEffect* pkEffect = m_bReady ? static_cast<ID3DXEffect*>(m_pkEffect) : nullptr;
    D3DXHANDLE hTechnique =
        m_pkEffect ? m_pkEffect->GetTechniqueByName(pkTechnique->GetTechniqueName().c_str()) : nullptr;
    for (const auto& pkParameter : m_kParameters)
    {
        bool bUsed = true;
        if (pkEffect && hTechnique)
            bUsed = pkEffect->IsParameterUsed(m_pkEffect->GetParameterByName(nullptr, pkParameter->GetName().c_str()),
                                              hTechnique) != FALSE;
        if (!bUsed)
            continue;
        pkParameter->SetUsed(true);
        pkTechnique->AddParameter(pkParameter.get());
    }
    const std::string kShaderName = pkTechnique->GetShaderName();
    // Techniques are grouped by shader name: the first one with a name creates the set, and later
    // ones with that name join it.
    NiD3DXEffectTechniqueSetPtr& spSet = m_kSets[kShaderName];
    if (!spSet)
        spSet = new NiD3DXEffectTechniqueSet(kShaderName.c_str());
    spSet->AddTechnique(pkTechnique);
}

void NiD3DXEffectFile::AddTechniqueSet(NiD3DXEffectTechniqueSet* pkSet)
{
    // A set already stored under this name is replaced, not merged.
    if (pkSet)
        m_kSets[pkSet->GetName()] = pkSet;
}

bool NiD3DXEffectFile::LinkHandles()
{
    if (!m_pkEffect || !m_bReady)
        return false;
    // Handles belong to one effect object, so after each new compile the parameters and the passes
    // of each technique must be looked up again.
    for (const auto& pkParameter : m_kParameters)
        pkParameter->RelinkHandle(m_pkEffect);
    for (auto& kEntry : m_kSets)
        for (unsigned int i = 0; i < kEntry.second->GetTechniqueArraySize(); i++)
            if (NiD3DXEffectTechnique* pkTechnique = kEntry.second->GetTechnique(i))
                pkTechnique->UpdatePassInfo(m_pkEffect);
    return true;
}

void NiD3DXEffectFile::ReleaseEffect()
{
    if (!m_pkEffect)
        return;
    // Only a device effect has a state manager; a compiler object must not reach this cast.
    if (m_bReady)
        static_cast<ID3DXEffect*>(m_pkEffect)->SetStateManager(nullptr);
    // The members are cleared before Release, so the file already counts as having no effect while
    // the object goes away.
    ID3DXBaseEffect* pkEffect = m_pkEffect;
    m_pkEffect = nullptr;
    m_bReady = false;
    pkEffect->Release();
    // Shaders and textures are dropped as well, but the sets and parameters stay, which lets a
    // later compile relink them instead of parsing again.
    for (auto& kEntry : m_kSets)
        kEntry.second->ReleaseShaders();
    for (const auto& pkParameter : m_kParameters)
        pkParameter->ReleaseTexture();
}

// Kept source bytes tell a memory effect from a file effect. The result is true only when a device
// effect is attached at the end, whichever way was taken.
bool NiD3DXEffectFile::Recreate(NiRenderer* pkRenderer)
{
    // The renderer is set before anything is compiled, because it supplies the device; a changed
    // device also releases the effects of all cached files.
    NiD3DXEffectFactory::GetInstance(true);
    NiD3DXEffectFactory::SetRenderer(pkRenderer);
    if (m_kSourceBytes.empty())
    {
        // For a cached file that is not ready, this compiles the source again into the same
        // object.
        NiD3DXEffectFactory::GetEffectFile(m_kName.c_str());
    }
    else if (!IsReady() && NiD3DXEffectFactory::GetDevice())
    {
        // A file made from memory is compiled again from its kept bytes.
        NiD3DXEffectFile* pkSelf = this;
        // A copy is needed because CompileEffectFromMemory passes the bytes back to
        // KeepSourceBytes, which would otherwise assign the vector from its own storage. pkSelf is
        // a separate variable since a failed compile sets it to null.
        const std::vector<char> kBytes = m_kSourceBytes;
        NiD3DXEffectFactory::CompileEffectFromMemory(m_kName.c_str(), static_cast<unsigned int>(kBytes.size()),
                                                     kBytes.data(), pkSelf);
    }
    return LinkHandles();
}

void NiD3DXEffectFile::KeepSourceBytes(const void* pvBytes, unsigned int uiSize)
{
    // Empty input leaves earlier bytes in place.
    if (!pvBytes || uiSize == 0)
        return;
    const char* pcBytes = static_cast<const char*>(pvBytes);
    m_kSourceBytes.assign(pcBytes, pcBytes + uiSize);
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetTechniqueSet(const char* pcName) const
{
    auto it = pcName ? m_kSets.find(pcName) : m_kSets.end();
    return it == m_kSets.end() ? nullptr : static_cast<NiD3DXEffectTechniqueSet*>(it->second);
}

NiShaderDesc* NiD3DXEffectFile::GetFirstShaderDesc()
{
    m_kDescPos = m_kSets.begin();
    m_uiExtraDescPos = 0;
    return GetNextShaderDesc();
}

NiShaderDesc* NiD3DXEffectFile::GetNextShaderDesc()
{
    // The extra descriptions come first, then at most one for each technique set. The position
    // lives in the file, so only one such walk can run at a time.
    if (m_uiExtraDescPos < m_kExtraDescs.size())
        return m_kExtraDescs[m_uiExtraDescPos++];
    while (m_kDescPos != m_kSets.end())
    {
        // The position moves on before the set is examined, so a set that yields nothing is passed
        // over and the loop goes on.
        NiD3DXEffectTechniqueSet* pkSet = (m_kDescPos++)->second;
        // Sets made by hand that carry no technique describe nothing.
        if (pkSet->GetTechniqueArraySize() && pkSet->GetTechnique(0) && pkSet->GetTechnique(0)->GetRequirements())
            return pkSet->GetShaderDesc(m_kAttributes);
        // When the first technique has no requirements, a description the set gives without the
        // attributes is preferred; only then are the other techniques searched for requirements.
        if (pkSet->GetShaderDesc())
            return pkSet->GetShaderDesc();
        bool bAny = false;
        for (unsigned int i = 0; i < pkSet->GetTechniqueArraySize(); i++)
            bAny = bAny || (pkSet->GetTechnique(i) && pkSet->GetTechnique(i)->GetRequirements());
        if (bAny)
            return pkSet->GetShaderDesc(m_kAttributes);
    }
    return nullptr;
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetFirstTechniqueSet()
{
    m_kSetPos = m_kSets.begin();
    return GetNextTechniqueSet();
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetNextTechniqueSet()
{
    return m_kSetPos == m_kSets.end() ? nullptr : static_cast<NiD3DXEffectTechniqueSet*>((m_kSetPos++)->second);
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetFirstTechnique()
{
    m_kTechniquePos = m_kSets.begin();
    m_uiTechniqueIndex = 0;
    return GetNextTechnique();
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetNextTechnique()
{
    while (m_kTechniquePos != m_kSets.end())
    {
        NiD3DXEffectTechniqueSet* pkSet = m_kTechniquePos->second;
        // The index moves past null entries too. Sets of two and one techniques give three results
        // and then null, with the index starting again at 0 for each set.
        while (m_uiTechniqueIndex < pkSet->GetTechniqueArraySize())
            if (NiD3DXEffectTechnique* pkTechnique = pkSet->GetTechnique(m_uiTechniqueIndex++))
                return pkTechnique;
        ++m_kTechniquePos;
        m_uiTechniqueIndex = 0;
    }
    return nullptr;
}

NiD3DXEffectParameter* NiD3DXEffectFile::GetParameter(const char* pcName) const
{
    for (const auto& pkParameter : m_kParameters)
        if (pcName && pkParameter->GetName() == pcName)
            return pkParameter.get();
    return nullptr;
}

// ---- the factory

NiD3DXEffectFactory::NiD3DXEffectFactory()
{
    // D3DX reads macros up to the first entry with a null name, so the second is filled only when
    // fallbacks are on. The flag is read when the instance is made; changing it later does not
    // alter these macros.
    m_akMacros[0].Name = "_DX9";
    m_akMacros[0].Definition = "1\n";
    if (ms_bFallbacks)
    {
        m_akMacros[1].Name = "DUVIVIDI_USE_D3DX_FALLBACKS";
        m_akMacros[1].Definition = "1\n";
    }
}

NiD3DXEffectFactory::~NiD3DXEffectFactory()
{
    ReleaseAllEffects();
    m_kFiles.clear();
}

NiD3DXEffectFactory* NiD3DXEffectFactory::GetInstance(bool bCreate)
{
    if (!ms_pkFactory && bCreate)
        ms_pkFactory = new NiD3DXEffectFactory;
    return ms_pkFactory;
}

void NiD3DXEffectFactory::Shutdown()
{
    delete ms_pkFactory;
    // Cleared before SetDevice, which would otherwise call ReleaseAllEffects on the deleted
    // factory. The device is let go last, after the destructor has released the effects made with
    // it.
    ms_pkFactory = nullptr;
    SetDevice(nullptr);
    ms_pkRenderer = nullptr;
}

NiD3DXInclude& NiD3DXEffectFactory::GetIncludeHandler()
{
    static NiD3DXInclude s_kInclude;
    return s_kInclude;
}

NiD3DXEffectFile* NiD3DXEffectFactory::FindEffectFile(const char* pcName) const
{
    auto it = pcName ? m_kFiles.find(pcName) : m_kFiles.end();
    return it == m_kFiles.end() ? nullptr : it->second;
}

void NiD3DXEffectFactory::AddEffectFile(NiD3DXEffectFile* pkFile)
{
    // Files without a name are not cached; a file already under the same name is replaced in the
    // map.
    if (pkFile && pkFile->GetName()[0])
        m_kFiles[pkFile->GetName()] = pkFile;
}

void NiD3DXEffectFactory::RemoveEffectFile(const char* pcName)
{
    if (pcName)
        m_kFiles.erase(pcName);
}

void NiD3DXEffectFactory::SetRenderer(NiRenderer* pkRenderer)
{
    // Null or a renderer of another kind gives null here, which drops the device and with it the
    // effects.
    NiDX9Renderer* pkDX9 = NiDynamicCast(NiDX9Renderer, pkRenderer);
    if (pkDX9 == ms_pkRenderer)
        return;
    if (pkDX9)
    {
        SetDevice(pkDX9->GetD3DDevice());
        ms_pkRenderer = pkDX9;
        return;
    }
    SetDevice(nullptr);
    ms_pkRenderer = nullptr;
}

void NiD3DXEffectFactory::SetDevice(IDirect3DDevice9* pkDevice)
{
    if (pkDevice == ms_pkDevice)
        return;
    if (ms_pkDevice)
        ms_pkDevice->Release();
    ms_pkDevice = pkDevice;
    if (ms_pkDevice)
        ms_pkDevice->AddRef();
    // Effects are tied to the device that made them, so the cached ones are released on a change.
    // The files themselves stay in the cache, no longer ready.
    if (ms_pkFactory)
        ms_pkFactory->ReleaseAllEffects();
}

void NiD3DXEffectFactory::ReleaseAllEffects()
{
    for (auto& kEntry : m_kFiles)
        kEntry.second->ReleaseEffect();
}

// D3DX effects must be told before the device is reset and again afterwards, by HandleResetDevice.
// The stamp lets several callers report the same loss: a second call with count 3 returns at once.
// Each direction has its own stamp, so both still run for one count.
void NiD3DXEffectFactory::HandleLostDevice(unsigned int uiResetCount)
{
    NiD3DXEffectFactory* pkFactory = GetInstance(true);
    if (pkFactory->m_iLostStamp == static_cast<int>(uiResetCount))
        return;
    // Compiler objects have no device resources and no such method, so only ready files are told.
    for (auto& kEntry : pkFactory->m_kFiles)
        if (kEntry.second->GetEffect() && kEntry.second->IsReady())
            static_cast<ID3DXEffect*>(kEntry.second->GetEffect())->OnLostDevice();
    pkFactory->m_iLostStamp = static_cast<int>(uiResetCount);
}

void NiD3DXEffectFactory::HandleResetDevice(unsigned int uiResetCount)
{
    NiD3DXEffectFactory* pkFactory = GetInstance(true);
    if (pkFactory->m_iResetStamp == static_cast<int>(uiResetCount))
        return;
    for (auto& kEntry : pkFactory->m_kFiles)
        if (kEntry.second->GetEffect() && kEntry.second->IsReady())
            static_cast<ID3DXEffect*>(kEntry.second->GetEffect())->OnResetDevice();
    pkFactory->m_iResetStamp = static_cast<int>(uiResetCount);
}

NiD3DXEffectFile* NiD3DXEffectFactory::GetEffectFile(const char* pcPath)
{
    NiD3DXEffectFactory* pkFactory = GetInstance(true);
    if (!pcPath || !pcPath[0])
        return nullptr;
    if (NiD3DXEffectFile* pkFile = pkFactory->FindEffectFile(pcPath))
    {
        // Without a renderer a parsed but unready file is good enough. With one it is compiled
        // again in the same object, so pointers handed out earlier remain valid; if that fails the
        // caller gets null, while the file stays cached and is tried again on the next request.
        if (pkFile->IsReady() || !ms_pkRenderer)
            return pkFile;
        return LoadEffectFromFile(pcPath, pkFile) ? pkFile : nullptr;
    }
    NiD3DXEffectFile* pkFile = nullptr;
    if (!LoadEffectFromFile(pcPath, pkFile) || !pkFile)
        return nullptr;
    // Without a device the file keeps what it parsed but not the compiler object.
    if (!pkFile->IsReady())
        pkFile->ReleaseEffect();
    // The path is the key exactly as the caller wrote it, and only a successful load is cached.
    pkFactory->AddEffectFile(pkFile);
    return pkFile;
}

NiD3DXEffectFile* NiD3DXEffectFactory::GetEffectFromMemory(const char* pcName, unsigned int uiSize, const void* pvBytes)
{
    // Unlike GetEffectFile, this does not create the factory, and it needs a device.
    NiD3DXEffectFactory* pkFactory = GetInstance(false);
    if (!pkFactory || !pcName || !pcName[0])
        return nullptr;
    // A name already cached wins: the new bytes are neither compared nor compiled.
    if (NiD3DXEffectFile* pkFile = pkFactory->FindEffectFile(pcName))
        return pkFile;
    if (!ms_pkDevice)
    {
        EffectReport("No D3D device exists for creating D3D Effects\n");
        return nullptr;
    }
    NiD3DXEffectFile* pkFile = nullptr;
    if (!CompileEffectFromMemory(pcName, uiSize, pvBytes, pkFile) || !pkFile)
        return nullptr;
    pkFactory->AddEffectFile(pkFile);
    return pkFile;
}

// A null pkFile asks for a new file, anything else is reloaded in place. The result is not added
// to the cache here; that is left to GetEffectFile.
bool NiD3DXEffectFactory::LoadEffectFromFile(const char* pcPath, NiD3DXEffectFile*& pkFile)
{
    if (!pcPath || !pcPath[0])
    {
        EffectReport("Missing D3D Effect file name\n");
        return false;
    }
    if (!EffectExtensionAccepted(pcPath))
    {
        pkFile = nullptr;
        EffectReport("Invalid D3D Effect file %s\n", pcPath);
        return false;
    }
    char acResolved[260];
    if (!ResolveEffectPath(pcPath, acResolved, sizeof(acResolved)))
    {
        EffectReport("Failed to find D3D Effect file %s\n", pcPath);
        return false;
    }
    std::string kErrors;
    bool bRead = false;
    ID3DXBaseEffect* pkEffect = CompileEffectFile(acResolved, kErrors, bRead);
    if (!pkEffect)
    {
        EffectReport("Failed to compile D3D Effect using Temp Device:\n %s\n", kErrors.c_str());
        pkFile = nullptr;
        return false;
    }
    const bool bNew = pkFile == nullptr;
    if (bNew)
        pkFile = new NiD3DXEffectFile(pcPath);
    // False from SetEffect alone is no failure: a file that is already parsed still counts as
    // loaded. Only one without a parsed description is given up.
    if (!pkFile->SetEffect(pkEffect, ms_pkDevice) && !pkFile->IsParsed())
    {
        if (bNew)
        {
            // SetEffect has already taken the effect, so deleting the file releases it too.
            delete pkFile;
            pkFile = nullptr;
        }
        return false;
    }
    return true;
}

bool NiD3DXEffectFactory::CompileEffectFromMemory(const char* pcName, unsigned int uiSize, const void* pvBytes,
                                                  NiD3DXEffectFile*& pkFile)
{
    std::string kErrors;
    // No include handler is passed, so D3DX rejects an #include in an effect made from memory.
    ID3DXBaseEffect* pkEffect = pvBytes ? CompileEffectBytes(pvBytes, uiSize, nullptr, kErrors) : nullptr;
    if (!pkEffect)
    {
        EffectReport("Failed to compile D3D Effect using Temp Device:\n %s\n", kErrors.c_str());
        pkFile = nullptr;
        return false;
    }
    if (!pkFile)
        pkFile = new NiD3DXEffectFile(pcName);
    pkFile->KeepSourceBytes(pvBytes, uiSize);
    pkFile->SetEffect(pkEffect, ms_pkDevice);
    return true;
}

bool NiD3DXEffectFactory::ResolveEffectPath(const char* pcPath, char* pcOut, size_t uiSize)
{
    // The path is used just as given when it can be opened. Otherwise the result is false either
    // way, and the factory check only decides which message is reported.
    if (NiFile::Access(pcPath, NiFile::READ_ONLY))
    {
        std::snprintf(pcOut, uiSize, "%s", pcPath);
        return true;
    }
    if (!ms_pkFactory)
    {
        EffectReport("No valid D3D Effect factory\n");
        return false;
    }
    // No effect directory is ever set: a path that cannot be opened as given is not found.
    EffectReport("Invalid or no D3D Effect directory\n");
    return false;
}

// bRead separates a file that could not be read from one that did not compile, as both return
// null.
ID3DXBaseEffect* NiD3DXEffectFactory::CompileEffectFile(const char* pcPath, std::string& kErrors, bool& bRead)
{
    std::vector<char> kBytes;
    bRead = EffectReadFile(pcPath, kBytes);
    if (!bRead)
        return nullptr;
    char acDrive[8], acDir[260], acName[260], acExt[260];
    // The drive has at most 7 characters and the directory 259, so with the terminator 267 bytes
    // are needed and nothing is cut.
    char acBase[270] = {};
    if (NiD3DUtility::SplitPath(pcPath, acDrive, acDir, acName, acExt))
        std::snprintf(acBase, sizeof(acBase), "%s%s", acDrive, acDir);
    // The one include handler's directory belongs to one compile at a time.
    static NiCriticalSection s_kLock;
    // The lock must cover both the setting of the directory and the whole compile, since Open
    // reads the directory while D3DX is running.
    s_kLock.Lock();
    GetIncludeHandler().SetBaseDirectory(acBase);
    ID3DXBaseEffect* pkEffect =
        CompileEffectBytes(kBytes.data(), static_cast<unsigned int>(kBytes.size()), &GetIncludeHandler(), kErrors);
    s_kLock.Unlock();
    return pkEffect;
}

ID3DXBaseEffect* NiD3DXEffectFactory::CompileEffectBytes(const void* pvBytes, unsigned int uiSize,
                                                         ID3DXInclude* pkInclude, std::string& kErrors)
{
    // Without a factory the source is compiled with no macros at all.
    const D3DXMACRO* pkMacros = ms_pkFactory ? ms_pkFactory->m_akMacros : nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ID3DXBaseEffect* pkResult = nullptr;
    HRESULT hr;
    // Both interfaces derive from ID3DXBaseEffect, so callers get one type. They must pass the
    // same device on to SetEffect, which then marks the file ready exactly when the object is an
    // ID3DXEffect.
    if (ms_pkDevice)
    {
        ID3DXEffect* pkEffect = nullptr;
        hr = D3DXCreateEffect(ms_pkDevice, pvBytes, uiSize, pkMacros, pkInclude, ms_uiCompileFlags, nullptr, &pkEffect,
                              &pkErrors);
        pkResult = SUCCEEDED(hr) ? pkEffect : nullptr;
    }
    else
    {
        ID3DXEffectCompiler* pkCompiler = nullptr;
        hr = D3DXCreateEffectCompiler(pvBytes, uiSize, pkMacros, pkInclude, ms_uiCompileFlags, &pkCompiler, &pkErrors);
        pkResult = SUCCEEDED(hr) ? pkCompiler : nullptr;
    }
    // The buffer can also hold warnings from a successful compile; those are released unreported.
    // Error text is copied out first because it belongs to the buffer.
    if (pkErrors)
    {
        if (!pkResult && pkErrors->GetBufferPointer())
            kErrors = static_cast<const char*>(pkErrors->GetBufferPointer());
        pkErrors->Release();
    }
    return pkResult;
}
