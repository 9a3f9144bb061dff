/*
 * Builds, stores and reloads compiled shader programs for one program type and one profile.
 * CompileProgram wraps generated text with a line directive, compiles it through the shader
 * factory, trims the uniform list to what the program uses and enters the result in the cache,
 * appending it to the file when auto-write is on. WriteProgram and ReadProgram are the two halves
 * of one record layout and must change together. Reading bypasses the text compiler: the stored
 * code goes into a D3DX buffer, and the HLSL creator makes the shader from it.
 */
#include "engine/dx9/NiD3DGPUProgramCache.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramCreatorHLSL.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DVertexShader.h"

#include "engine/system/NiFile.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiSystem.h"
#include "platform/d3dx9/D3DX9.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace
{
// One row of a ladder table: a requested profile and the profiles accepted for it, most capable
// first.
struct ProgramCacheLadder
{
    const char* pcProfile;
    // Seven slots is exactly what the ps_3_0 row needs; shorter rows leave null pointers at the
    // end, which the lookup skips. A longer ladder needs a larger array.
    const char* apcAccepted[7];
};

// Each profile accepts itself and the lower profiles of its ladder; ps_2_b and ps_2_a are
// side branches that do not accept each other.
const ProgramCacheLadder kProgramCacheVertexLadders[] = {
    {"vs_1_1", {"vs_1_1"}},
    {"vs_2_0", {"vs_2_0", "vs_1_1"}},
    {"vs_2_a", {"vs_2_a", "vs_2_0", "vs_1_1"}},
    {"vs_3_0", {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"}},
};
const ProgramCacheLadder kProgramCachePixelLadders[] = {
    {"ps_1_1", {"ps_1_1"}},
    {"ps_1_2", {"ps_1_2", "ps_1_1"}},
    {"ps_1_3", {"ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_1_4", {"ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_a", {"ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_2_b", {"ps_2_b", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
    {"ps_3_0", {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
};
} // namespace

// Picks the table by program type, then copies the matching row. For a pixel program, "PS_1_3"
// with uiMax 2 yields ps_1_3 and ps_1_2 and returns 2. The pointers written refer to string
// literals, so the caller neither frees nor copies them.
unsigned int NiD3DGPUProgramCache::GetProfileLadder(unsigned int uiProgramType, const char* pcProfile,
                                                    const char** ppcOut, unsigned int uiMax)
{
    if (!pcProfile)
        return 0;
    // Any other program type leaves the count at zero, so the loop never touches the null table
    // pointer and the result is 0.
    const ProgramCacheLadder* pkBegin = nullptr;
    size_t stCount = 0;
    if (uiProgramType == NiGPUProgram::PROGRAM_VERTEX)
    {
        pkBegin = kProgramCacheVertexLadders;
        stCount = sizeof(kProgramCacheVertexLadders) / sizeof(kProgramCacheVertexLadders[0]);
    }
    else if (uiProgramType == NiGPUProgram::PROGRAM_PIXEL)
    {
        pkBegin = kProgramCachePixelLadders;
        stCount = sizeof(kProgramCachePixelLadders) / sizeof(kProgramCachePixelLadders[0]);
    }
    for (size_t i = 0; i < stCount; i++)
    {
        // Case is ignored in the request, but the names handed back have the table's lower-case
        // spelling.
        if (strcasecmp(pkBegin[i].pcProfile, pcProfile) != 0)
            continue;
        unsigned int uiWritten = 0;
        // A small uiMax drops entries from the weak end, since each row starts with its strongest
        // profile.
        for (const char* pcAccepted : pkBegin[i].apcAccepted)
            if (pcAccepted && uiWritten < uiMax)
                ppcOut[uiWritten++] = pcAccepted;
        return uiWritten;
    }
    return 0;
}

NiD3DGPUProgramCache::NiD3DGPUProgramCache(uint32_t uiVersion, const char* pcWorkingDir, unsigned int uiProgramType,
                                           const NiFixedString& kShaderProfile, const char* pcCacheName,
                                           bool bAutoWriteToDisk, bool bWriteDebugFile, bool bLocked, bool bLoad)
    : NiGPUProgramCache(uiVersion, bAutoWriteToDisk, bLocked),
      m_uiProgramType(uiProgramType),
      m_bWriteDebugFile(bWriteDebugFile),
      m_kCacheName(pcCacheName)
{
    // The cache name "Terrain" with profile ps_2_0 gives "Terrain_ps_2_0_DX9.cache". GetPlatform
    // is virtual, but inside this constructor it resolves to this class's version, even for a
    // derived object.
    char acFileName[PATH_LENGTH];
    std::snprintf(acFileName, sizeof(acFileName), "%s_%s_%s.cache", pcCacheName ? pcCacheName : "",
                  kShaderProfile.Exists() ? kShaderProfile.GetString() : "", GetPlatform());
    SetFileName(NiFixedString(acFileName));
    SetWorkingDirectory(NiFixedString(pcWorkingDir));
    SetShaderProfile(kShaderProfile);
    const char* apcAccepted[MAX_VALID_PROFILES];
    const unsigned int uiAccepted = GetProfileLadder(uiProgramType, kShaderProfile, apcAccepted, MAX_VALID_PROFILES);
    for (unsigned int i = 0; i < uiAccepted; i++)
        AddValidProfile(NiFixedString(apcAccepted[i]));
    // Loading comes last, after the file name, directory, profile and accepted profiles are set.
    // Without a working directory the cache starts without reading a file.
    if (bLoad && pcWorkingDir && pcWorkingDir[0])
        Load();
}

NiD3DGPUProgramCache::~NiD3DGPUProgramCache()
{}

// Returns null for a locked cache, a missing name or missing text, and leaves kUniforms as it was.
// A failure after compiling also returns null, but empties kUniforms. On success kUniforms holds
// just the entries kept for the program.
NiGPUProgram* NiD3DGPUProgramCache::CompileProgram(const NiFixedString& kName, const char* pcProgramText,
                                                   ResourceList& kUniforms)
{
    if (IsLocked() || !kName.Exists() || !pcProgramText)
        return nullptr;
    const bool bVertex = m_uiProgramType == NiGPUProgram::PROGRAM_VERTEX;
    char acPath[PATH_LENGTH];
    std::snprintf(acPath, sizeof(acPath), bVertex ? "%s\\%s\\%s-V.%s" : "%s\\%s\\%s-P.%s",
                  m_kWorkingDir.Exists() ? m_kWorkingDir.GetString() : "",
                  m_kCacheName.Exists() ? m_kCacheName.GetString() : "", kName.GetString(), GetLanguage());
    // Compiler messages name the path from the program's first line on.
    const size_t stTextBytes = std::strlen(pcProgramText) + 520;
    // The 520 extra bytes cover the added line: at most 259 path characters, 11 characters of
    // directive, quotes and newline, and the terminator, 271 in all.
    std::vector<char> kText(stTextBytes);
    std::snprintf(kText.data(), kText.size(), "#line 2 \"%s\"\n%s", acPath, pcProgramText);
    const unsigned int uiLength = static_cast<unsigned int>(std::strlen(kText.data()));

    NiGPUProgramPtr spProgram = CreateProgramFromText(kText.data(), uiLength, acPath);
    // The text is written before the compile result is checked, so a program that fails to compile
    // still leaves its source on disk. A failed write does not affect the result.
    if (m_bWriteDebugFile)
        WriteProgramText(acPath, kText.data());
    if (!spProgram || !KeepUsedUniforms(spProgram, kUniforms))
    {
        kUniforms.RemoveAll();
        return nullptr;
    }
    NiGPUProgramDescPtr spDesc = new NiGPUProgramDesc;
    spDesc->m_spProgram = spProgram;
    // This copy must follow KeepUsedUniforms, or the descriptor would also record uniforms the
    // program does not use.
    for (const NiMaterialResourcePtr& spResource : kUniforms.Filled())
        spDesc->m_kUniforms.Add(spResource);
    if (GetAutoWriteToDisk())
        AppendEntry(spDesc, kName);
    AddProgramDesc(kName, spDesc);
    return spProgram;
}

// Writes the class name, the code size as 32 bits, then the code bytes. All checks come before the
// first write, so a refused program leaves no partial record.
bool NiD3DGPUProgramCache::WriteProgram(FileWriter& kFile, NiGPUProgram* pkProgram)
{
    const void* pvCode = nullptr;
    unsigned int uiSize = 0;
    if (!pkProgram || !GetProgramCode(pkProgram, pvCode, uiSize) || (uiSize && !pvCode))
        return false;
    kFile.WriteString(pkProgram->GetProgramType() == NiGPUProgram::PROGRAM_VERTEX ? GetVertexClassName()
                                                                                  : GetPixelClassName());
    kFile.WriteU32(uiSize);
    kFile.WriteBytes(pvCode, uiSize);
    return true;
}

// Reads one record in the order WriteProgram wrote it. A true result means the record was
// consumed, not that a program exists: spProgram stays null when skipping, and also when the
// creator yields none.
bool NiD3DGPUProgramCache::ReadProgram(FileReader& kFile, const NiFixedString& kName, NiGPUProgramPtr& spProgram,
                                       bool bSkip)
{
    spProgram = nullptr;
    char acClass[CLASS_NAME_BYTES];
    if (!kFile.ReadString(acClass, sizeof(acClass)))
        return false;
    // The stage comes from the record's own class name, not from m_uiProgramType; an unknown name
    // fails the read.
    const bool bVertex = std::strcmp(acClass, GetVertexClassName()) == 0;
    if (!bVertex && std::strcmp(acClass, GetPixelClassName()) != 0)
        return false;
    uint32_t uiSize = 0;
    // Checking the size against the bytes left keeps a damaged length from driving a huge
    // allocation or a read past the end.
    if (!kFile.U32(uiSize) || uiSize > kFile.Left())
        return false;
    if (bSkip)
        return kFile.Skip(uiSize);
    ID3DXBuffer* pkBuffer = nullptr;
    if (FAILED(D3DXCreateBuffer(uiSize, &pkBuffer)) || !pkBuffer || pkBuffer->GetBufferSize() < uiSize)
    {
        if (pkBuffer)
            pkBuffer->Release();
        return false;
    }
    const bool bRead = kFile.Bytes(pkBuffer->GetBufferPointer(), uiSize);
    if (bRead)
        spProgram = CreateProgramFromCode(bVertex, pkBuffer, uiSize, kName);
    // Drops this function's own reference on both the success and the failure path.
    pkBuffer->Release();
    return bRead;
}

bool NiD3DGPUProgramCache::WriteProgramText(const char* pcPath, const char* pcText)
{
    if (!pcPath || !pcText || !EnsureWorkingDirectory())
        return false;
    char acPath[PATH_LENGTH];
    // Works on a copy because standardizing and the temporary cut at the last slash both edit the
    // string in place.
    std::snprintf(acPath, sizeof(acPath), "%s", pcPath);
    NiPath::Standardize(acPath);
    char* pcSlash = std::strrchr(acPath, '/');
    if (!pcSlash)
        pcSlash = std::strrchr(acPath, '\\');
    if (pcSlash)
    {
        const char cKept = *pcSlash;
        *pcSlash = '\0';
        // An empty folder part means the only slash is the leading one, so there is no folder to
        // create.
        const bool bFolder = !acPath[0] || NiFile::DirectoryExists(acPath) || NiFile::CreateDirectoryRecursive(acPath);
        *pcSlash = cKept;
        if (!bFolder)
            return false;
    }
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(acPath, NiFile::WRITE_ONLY, 0x8000));
    if (!pkFile || !*pkFile)
        return false;
    const unsigned int uiBytes = static_cast<unsigned int>(std::strlen(pcText));
    // A short write counts as failure.
    const bool bOk = pkFile->Write(pcText, uiBytes) == uiBytes;
    return bOk;
}

NiGPUProgram* NiD3DGPUProgramCache::CreateProgramFromText(const char* pcText, unsigned int uiLength, const char* pcPath)
{
    // The path names the program and, through its "hlsl" extension, picks the HLSL creator; a
    // program asked for again under the same path is the one the factory already holds.
    const char* pcProfile = m_kShaderProfile.Exists() ? m_kShaderProfile.GetString() : nullptr;
    if (m_uiProgramType == NiGPUProgram::PROGRAM_VERTEX)
        return NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(pcText, uiLength, pcPath, pcPath, "Main",
                                                                       pcProfile, nullptr, 0, false, true);
    if (m_uiProgramType == NiGPUProgram::PROGRAM_PIXEL)
        return NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(pcText, uiLength, pcPath, pcPath, "Main",
                                                                      pcProfile, true);
    return nullptr;
}

// Here bVertex, taken from the record, selects the shader kind, while the profile passed is the
// cache's own, even if the code was built for a lower accepted one.
NiGPUProgram* NiD3DGPUProgramCache::CreateProgramFromCode(bool bVertex, ID3DXBuffer* pkCode, unsigned int uiSize,
                                                          const NiFixedString& kName)
{
    // The cast gives null when no HLSL creator is registered under that name, and the caller then
    // gets no program.
    NiD3DShaderProgramCreatorHLSL* pkCreator =
        dynamic_cast<NiD3DShaderProgramCreatorHLSL*>(NiD3DShaderProgramFactory::GetProgramCreator("hlsl"));
    if (!pkCreator)
        return nullptr;
    const char* pcName = kName.Exists() ? kName.GetString() : nullptr;
    const char* pcProfile = m_kShaderProfile.Exists() ? m_kShaderProfile.GetString() : nullptr;
    if (bVertex)
    {
        NiD3DVertexShader* pkShader = pkCreator->CreateVertexShaderFromCompiledBuffer(
            pkCode, uiSize, pcName, "Main", pcProfile, nullptr, 0, false, false);
        NiD3DShaderProgramFactory::RegisterVertexShader(pkShader);
        return pkShader;
    }
    NiD3DPixelShader* pkShader =
        pkCreator->CreatePixelShaderFromCompiledBuffer(pkCode, uiSize, pcName, "Main", pcProfile, false);
    NiD3DShaderProgramFactory::RegisterPixelShader(pkShader);
    return pkShader;
}

// Leaves both outputs untouched when it returns false, which includes a shader with no code. On
// success pvCode points at the program's own code, not a copy, so the program must outlive its
// use.
bool NiD3DGPUProgramCache::GetProgramCode(NiGPUProgram* pkProgram, const void*& pvCode, unsigned int& uiSize)
{
    NiD3DShaderProgram* pkShader = dynamic_cast<NiD3DShaderProgram*>(pkProgram);
    if (!pkShader || !pkShader->GetCode() || pkShader->GetCodeSize() == 0)
        return false;
    pvCode = pkShader->GetCode();
    uiSize = pkShader->GetCodeSize();
    return true;
}
