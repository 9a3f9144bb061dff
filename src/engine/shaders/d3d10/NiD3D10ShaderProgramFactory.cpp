/*
 * Loads shader programs from files by name and shares them while they are in use. A request first
 * looks in the stage's cache; on a miss the file's extension picks a registered creator, the file
 * is looked for as given and then in the program directories, and the creator compiles its
 * contents. The result is registered under the name it was asked for. The caches and the creator
 * table hold plain pointers, so programs take themselves out on destruction and creators have to
 * be unregistered before they are deleted. The static calls share one instance, which Create has
 * to make first.
 */
#include "engine/shaders/d3d10/NiD3D10ShaderProgramFactory.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreator.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiFilename.h"

namespace
{
// Includes the terminator, so paths hold at most 259 characters.
constexpr size_t PROGRAM_PATH_SIZE = 260;
// Registration and lookup cut extension keys at the same length, so long keys still match.
constexpr size_t PROGRAM_EXTENSION_SIZE = 256;

// Goes through unsigned char because tolower is undefined for most negative values, which plain
// char can hold for bytes above 127.
std::string ProgramLower(const char* pcText, size_t uiMax)
{
    std::string kOut;
    for (size_t i = 0; pcText[i] && i < uiMax; i++)
        kOut.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(pcText[i]))));
    return kOut;
}

bool ProgramSameIgnoringCase(const std::string& kA, const std::string& kB)
{
    return kA.size() == kB.size() && ProgramLower(kA.c_str(), kA.size()) == ProgramLower(kB.c_str(), kB.size());
}

// Program names are matched with their case, unlike extensions: "Sky.vsh" and "sky.vsh" are two
// entries.
template <typename T>
T* ProgramFind(const std::unordered_map<std::string, T*>& kMap, const char* pcName)
{
    if (!pcName)
        return nullptr;
    auto kIt = kMap.find(pcName);
    return kIt == kMap.end() ? nullptr : kIt->second;
}

// The latest program of a name wins; the earlier one stays alive for its holders but is no longer
// found.
template <typename T>
void ProgramRegister(std::unordered_map<std::string, T*>& kMap, T* pkProgram)
{
    if (pkProgram)
        kMap[static_cast<const char*>(pkProgram->GetName()) ? static_cast<const char*>(pkProgram->GetName()) : ""] =
            pkProgram;
}

// Goes by pointer and not by name, since the entry under a program's name can belong to a newer
// one by now.
template <typename T>
void ProgramForget(std::unordered_map<std::string, T*>& kMap, const NiD3D10ShaderProgram* pkProgram)
{
    for (auto kIt = kMap.begin(); kIt != kMap.end();)
        kIt = kIt->second == pkProgram ? kMap.erase(kIt) : std::next(kIt);
}
} // namespace

NiD3D10ShaderProgramFactory*& NiD3D10ShaderProgramFactory::Instance()
{
    static NiD3D10ShaderProgramFactory* s_pkInstance = nullptr;
    return s_pkInstance;
}

void NiD3D10ShaderProgramFactory::Create()
{
    if (!Instance())
        Instance() = new NiD3D10ShaderProgramFactory;
}

void NiD3D10ShaderProgramFactory::Shutdown()
{
    delete Instance();
    Instance() = nullptr;
}

NiD3D10ShaderProgramFactory* NiD3D10ShaderProgramFactory::GetInstance()
{
    return Instance();
}

// Makes "data/shaders" and "data\shaders" the same directory. A closing separator is kept, so
// "data\shaders\" counts as a different one. pcPath must not be null.
std::string NiD3D10ShaderProgramFactory::NormalizeDirectory(const char* pcPath)
{
    std::string kPath(pcPath, strnlen(pcPath, PROGRAM_PATH_SIZE - 1));
    for (char& c : kPath)
        if (c == '/')
            c = '\\';
    return kPath;
}

// The newest directory goes to the front and is searched first; one already listed keeps its
// place, in whatever case it is written.
void NiD3D10ShaderProgramFactory::AddProgramDirectory(const char* pcPath)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory || !pcPath || !*pcPath)
        return;
    const std::string kPath = NormalizeDirectory(pcPath);
    for (const std::string& kDir : pkFactory->m_kDirectories)
        if (ProgramSameIgnoringCase(kDir, kPath))
            return;
    pkFactory->m_kDirectories.push_front(kPath);
}

void NiD3D10ShaderProgramFactory::RemoveProgramDirectory(const char* pcPath)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory || !pcPath)
        return;
    const std::string kPath = NormalizeDirectory(pcPath);
    for (auto kIt = pkFactory->m_kDirectories.begin(); kIt != pkFactory->m_kDirectories.end(); ++kIt)
    {
        if (ProgramSameIgnoringCase(*kIt, kPath))
        {
            // Returning at once matters: kIt is invalid after the erase, and there is no second
            // match to look for, as AddProgramDirectory refuses duplicates.
            pkFactory->m_kDirectories.erase(kIt);
            return;
        }
    }
}

void NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories()
{
    if (NiD3D10ShaderProgramFactory* pkFactory = Instance())
        pkFactory->m_kDirectories.clear();
}

// Starts a walk that GetNextProgramDirectory continues. On null kPos isn't set, so the walk must
// not go on. The text belongs to the list and lasts until its entry is removed.
const char* NiD3D10ShaderProgramFactory::GetFirstProgramDirectory(DirectoryPosition& kPos)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory || pkFactory->m_kDirectories.empty())
        return nullptr;
    kPos = pkFactory->m_kDirectories.begin();
    return kPos->c_str();
}

// At the end kPos stays there and further calls keep returning null. The entry at kPos must still
// be in the list.
const char* NiD3D10ShaderProgramFactory::GetNextProgramDirectory(DirectoryPosition& kPos)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory || kPos == pkFactory->m_kDirectories.end())
        return nullptr;
    ++kPos;
    return kPos == pkFactory->m_kDirectories.end() ? nullptr : kPos->c_str();
}

// The extension comes without its dot: "vsh" is taken, ".vsh" refused. A second registration
// replaces the first.
bool NiD3D10ShaderProgramFactory::RegisterProgramCreator(const char* pcExtension,
                                                         NiD3D10ShaderProgramCreator* pkCreator)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory || !pcExtension || std::strchr(pcExtension, '.'))
        return false;
    pkFactory->m_kCreators[ProgramLower(pcExtension, PROGRAM_EXTENSION_SIZE)] = pkCreator;
    return true;
}

// One creator can stand under several extensions, so the whole table is searched.
void NiD3D10ShaderProgramFactory::UnregisterProgramCreator(NiD3D10ShaderProgramCreator* pkCreator)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory)
        return;
    for (auto kIt = pkFactory->m_kCreators.begin(); kIt != pkFactory->m_kCreators.end();)
        kIt = kIt->second == pkCreator ? pkFactory->m_kCreators.erase(kIt) : std::next(kIt);
}

// For "Water.VSH" the split gives ".VSH", the dot is skipped and the key is "vsh". Null means no
// factory, no extension or no creator for it.
NiD3D10ShaderProgramCreator* NiD3D10ShaderProgramFactory::GetProgramCreator(const char* pcFileName)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory || !pcFileName)
        return nullptr;
    char acDir[PROGRAM_PATH_SIZE] = {}, acBase[PROGRAM_PATH_SIZE] = {}, acExt[PROGRAM_PATH_SIZE] = {};
    NiFilename::SplitPath(pcFileName, nullptr, 0, acDir, sizeof(acDir), acBase, sizeof(acBase), acExt, sizeof(acExt));
    if (!acExt[0])
        return nullptr;
    const char* pcKey = std::strcmp(acExt, ".") == 0 ? pcFileName : acExt + 1;
    return ProgramFind(pkFactory->m_kCreators, ProgramLower(pcKey, PROGRAM_EXTENSION_SIZE).c_str());
}

// Returns a plain pointer that adds no reference; the caller has to take one to keep the program.
NiD3D10VertexShader* NiD3D10ShaderProgramFactory::FindVertexShader(const char* pcName)
{
    return Instance() ? ProgramFind(Instance()->m_kVertexShaders, pcName) : nullptr;
}
NiD3D10GeometryShader* NiD3D10ShaderProgramFactory::FindGeometryShader(const char* pcName)
{
    return Instance() ? ProgramFind(Instance()->m_kGeometryShaders, pcName) : nullptr;
}
NiD3D10PixelShader* NiD3D10ShaderProgramFactory::FindPixelShader(const char* pcName)
{
    return Instance() ? ProgramFind(Instance()->m_kPixelShaders, pcName) : nullptr;
}
// The cache doesn't keep the program alive; its destructor takes the entry out through
// ForgetProgram.
void NiD3D10ShaderProgramFactory::RegisterVertexShader(NiD3D10VertexShader* pkProgram)
{
    if (Instance())
        ProgramRegister(Instance()->m_kVertexShaders, pkProgram);
}
void NiD3D10ShaderProgramFactory::RegisterGeometryShader(NiD3D10GeometryShader* pkProgram)
{
    if (Instance())
        ProgramRegister(Instance()->m_kGeometryShaders, pkProgram);
}
void NiD3D10ShaderProgramFactory::RegisterPixelShader(NiD3D10PixelShader* pkProgram)
{
    if (Instance())
        ProgramRegister(Instance()->m_kPixelShaders, pkProgram);
}

// Called from the base destructor, where the stage class is already gone, so all three caches are
// searched. Only the address is compared.
void NiD3D10ShaderProgramFactory::ForgetProgram(const NiD3D10ShaderProgram* pkProgram)
{
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory)
        return;
    ProgramForget(pkFactory->m_kVertexShaders, pkProgram);
    ProgramForget(pkFactory->m_kGeometryShaders, pkProgram);
    ProgramForget(pkFactory->m_kPixelShaders, pkProgram);
}

// Tries the name as given, which works even without a factory, then its base name and extension in
// each directory: "fx\sky.vsh" with directory "data" becomes "data\sky.vsh", without "fx".
bool NiD3D10ShaderProgramFactory::ResolveProgramFileName(const char* pcName, std::string& kResolved)
{
    if (pcName && NiFile::Access(pcName, NiFile::READ_ONLY))
    {
        kResolved = pcName;
        return true;
    }
    NiD3D10ShaderProgramFactory* pkFactory = Instance();
    if (!pkFactory)
    {
        NiShaderFactory::ReportError(1, 0, "No valid shader program factory\n");
        return false;
    }
    kResolved.clear();
    if (!pcName)
        return false;
    char acDir[PROGRAM_PATH_SIZE] = {}, acBase[PROGRAM_PATH_SIZE] = {}, acExt[PROGRAM_PATH_SIZE] = {};
    NiFilename::SplitPath(pcName, nullptr, 0, acDir, sizeof(acDir), acBase, sizeof(acBase), acExt, sizeof(acExt));
    for (const std::string& kDir : pkFactory->m_kDirectories)
    {
        if (kDir.empty())
        {
            NiShaderFactory::ReportError(1, 0, "Invalid or no shader program directory\n");
            continue;
        }
        const char cLast = kDir.back();
        const char* pcSeparator = cLast == '/' || cLast == '\\' ? "" : "\\";
        char acCandidate[PROGRAM_PATH_SIZE];
        const int iLength =
            std::snprintf(acCandidate, sizeof(acCandidate), "%s%s%s%s", kDir.c_str(), pcSeparator, acBase, acExt);
        // snprintf returns the length it needed, so 260 or more means the path was cut and must
        // not be opened.
        if (iLength > 0 && static_cast<size_t>(iLength) < sizeof(acCandidate) &&
            NiFile::Access(acCandidate, NiFile::READ_ONLY))
        {
            kResolved = acCandidate;
            return true;
        }
        // Each miss is reported, even if a later directory has the file: found in the third, it
        // leaves two reports.
        NiShaderFactory::ReportError(1, 1, "Shader program file not found %s in directory %s\n", pcName, kDir.c_str());
    }
    return false;
}

// The returned blob is owned by the caller. An empty file counts as a failure.
ID3D10Blob* NiD3D10ShaderProgramFactory::LoadProgramFile(const char* pcName)
{
    std::string kResolved;
    if (!ResolveProgramFileName(pcName, kResolved))
    {
        NiShaderFactory::ReportError(1, 1, "Failed to find shader program file %s\n", pcName ? pcName : "");
        return nullptr;
    }
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(kResolved.c_str(), NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE));
    if (!pkFile || !*pkFile)
        return nullptr;
    const unsigned int uiSize = pkFile->GetFileSize();
    if (uiSize == 0)
        return nullptr;
    ID3D10Blob* pkBlob = nullptr;
    if (FAILED(NiD3D10Renderer::CreateBlob(uiSize, &pkBlob)) || !pkBlob || pkBlob->GetBufferSize() < uiSize)
    {
        if (pkBlob)
            pkBlob->Release();
        return nullptr;
    }
    // A short read fails the whole load, so a half-filled blob never reaches a compiler.
    if (pkFile->Read(pkBlob->GetBufferPointer(), uiSize) != uiSize)
    {
        pkBlob->Release();
        return nullptr;
    }
    return pkBlob;
}

namespace
{
// The common road of the three stages: cache, creator, file, creator's source slot.
template <typename PtrT, typename FindT, typename CreateT, typename RegisterT>
bool ProgramFromFile(const char* pcFileName, const char* pcProgramName, PtrT& spProgram, FindT pfnFind, CreateT kCreate,
                     RegisterT pfnRegister)
{
    if (!NiD3D10ShaderProgramFactory::GetInstance() || !pcFileName || !*pcFileName)
        return false;
    // The key is also passed on as the program's name, so registration uses the same key as this
    // lookup.
    const char* pcKey = pcProgramName ? pcProgramName : pcFileName;
    // A hit ignores the file, defines, entry point, profile and flags of this call, so variants of
    // one file need program names of their own.
    if (auto* pkCached = pfnFind(pcKey))
    {
        spProgram = pkCached;
        return true;
    }
    NiD3D10ShaderProgramCreator* pkCreator = NiD3D10ShaderProgramFactory::GetProgramCreator(pcFileName);
    if (!pkCreator)
        return false;
    ID3D10Blob* pkSource = NiD3D10ShaderProgramFactory::LoadProgramFile(pcFileName);
    if (!pkSource)
        return false;
    const bool bMade = kCreate(pkCreator, pkSource, pcKey);
    pkSource->Release();
    if (bMade)
        pfnRegister(spProgram);
    return bMade;
}
} // namespace

bool NiD3D10ShaderProgramFactory::CreateVertexShaderFromFile(
    const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude, const char* pcEntry,
    const char* pcProfile, unsigned int uiFlags, const char* pcProgramName, NiD3D10VertexShaderPtr& spProgram)
{
    // The create lambda fills spProgram by reference, before ProgramFromFile registers it. The
    // creator gets the file name as given, not the resolved path.
    return ProgramFromFile(
        pcFileName, pcProgramName, spProgram, &FindVertexShader,
        [&](NiD3D10ShaderProgramCreator* pkCreator, ID3D10Blob* pkSource, const char* pcKey) {
            return pkCreator->CreateVertexShaderFromSource(pkSource, pcFileName, pkDefines, pkInclude, pcEntry,
                                                           pcProfile, uiFlags, pcKey, spProgram);
        },
        [](NiD3D10ShaderProgram* pkProgram) { RegisterVertexShader(static_cast<NiD3D10VertexShader*>(pkProgram)); });
}

bool NiD3D10ShaderProgramFactory::CreateGeometryShaderFromFile(
    const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude, const char* pcEntry,
    const char* pcProfile, unsigned int uiFlags, const char* pcProgramName, NiD3D10GeometryShaderPtr& spProgram)
{
    return ProgramFromFile(
        pcFileName, pcProgramName, spProgram, &FindGeometryShader,
        [&](NiD3D10ShaderProgramCreator* pkCreator, ID3D10Blob* pkSource, const char* pcKey) {
            // With null and zeros here, a geometry shader loaded from a file gets no stream
            // output.
            return pkCreator->CreateGeometryShaderFromSource(pkSource, pcFileName, pkDefines, pkInclude, pcEntry,
                                                             pcProfile, uiFlags, pcKey, nullptr, 0, 0, spProgram);
        },
        [](NiD3D10ShaderProgram* pkProgram) {
            RegisterGeometryShader(static_cast<NiD3D10GeometryShader*>(pkProgram));
        });
}

bool NiD3D10ShaderProgramFactory::CreatePixelShaderFromFile(const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines,
                                                            ID3D10Include* pkInclude, const char* pcEntry,
                                                            const char* pcProfile, unsigned int uiFlags,
                                                            const char* pcProgramName, NiD3D10PixelShaderPtr& spProgram)
{
    // Each stage keeps to its own cache, so a pixel and a vertex program can share a name.
    return ProgramFromFile(
        pcFileName, pcProgramName, spProgram, &FindPixelShader,
        [&](NiD3D10ShaderProgramCreator* pkCreator, ID3D10Blob* pkSource, const char* pcKey) {
            return pkCreator->CreatePixelShaderFromSource(pkSource, pcFileName, pkDefines, pkInclude, pcEntry,
                                                          pcProfile, uiFlags, pcKey, spProgram);
        },
        [](NiD3D10ShaderProgram* pkProgram) { RegisterPixelShader(static_cast<NiD3D10PixelShader*>(pkProgram)); });
}
