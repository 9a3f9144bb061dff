/*
 * Keeps generated GPU programs and the names that failed in two maps, and mirrors both in one
 * binary file. Load reads the whole file into memory, checks the header and takes in entry after
 * entry; Save rewrites everything, while AppendEntry adds one entry at the end. WriteEntry and
 * ReadEntry must agree field by field, because entries carry no length of their own. Directory and
 * file name have to be set before any of this works, and a change of the resulting path empties
 * the maps. A file that Load refused stays marked until a successful Save replaces it.
 */
#include "engine/main/NiGPUProgramCache.h"

#include "engine/system/NiFile.h"
#include "engine/system/NiPath.h"
#include "platform/os/ByteOrder.h"
#include "platform/os/Log.h"

#include <cstring>
#include <memory>
#include <strings.h>

namespace
{
// Size of the stack buffers in which absolute paths are built, terminator included.
constexpr size_t kProgramCachePathBytes = 260;
} // namespace

// ---------------------------------------------------------------------------
// Reading and writing the file's fields.

bool NiGPUProgramCache::FileReader::ReadString(char* pcBuffer, unsigned int uiMaxBytes)
{
    uint32_t uiCount = 0;
    // A buffer without room is refused first, since the next step already writes its terminator.
    if (uiMaxBytes == 0 || !U32(uiCount))
        return false;
    // Set before the count is judged, so a missing text leaves an empty string in the buffer.
    pcBuffer[0] = '\0';
    if (uiCount == 0)
        return true;
    // The count holds the NUL; a text that does not end in one, or that does not fit, is damage.
    if (uiCount > uiMaxBytes || uiCount > Left() || Here()[uiCount - 1] != 0)
        return false;
    // The count covers the terminator, so the copy arrives terminated: "Fog" is stored as the
    // count 4, three letters and a NUL.
    return Bytes(pcBuffer, uiCount);
}

bool NiGPUProgramCache::FileReader::ReadString(NiFixedString& kString)
{
    // The buffer bounds a text to 511 characters plus its NUL; a longer one fails the read.
    char acBuffer[STRING_BYTES];
    if (!ReadString(acBuffer, sizeof(acBuffer)))
        return false;
    // A count of 0 and a lone NUL both end up as the default string, so after reading, missing and
    // empty texts can't be told apart.
    kString = acBuffer[0] ? NiFixedString(acBuffer) : NiFixedString();
    return true;
}

void NiGPUProgramCache::FileWriter::WriteU32(uint32_t uiValue)
{
    // Goes through a byte array so the file is little-endian on every host: 7 becomes 07 00 00 00.
    uint8_t aucBytes[4];
    WriteLE32(aucBytes, uiValue);
    WriteBytes(aucBytes, sizeof(aucBytes));
}

void NiGPUProgramCache::FileWriter::WriteBytes(const void* pvData, size_t stBytes)
{
    const uint8_t* pucData = static_cast<const uint8_t*>(pvData);
    // The source must not lie inside m_kBytes itself, as growing the vector would move it during
    // the copy.
    m_kBytes.insert(m_kBytes.end(), pucData, pucData + stBytes);
}

void NiGPUProgramCache::FileWriter::WriteString(const char* pcText)
{
    if (!pcText)
    {
        WriteU32(0);
        return;
    }
    // An empty but non-null text is therefore written as the count 1 and a NUL, unlike the bare 0
    // for null.
    const size_t stBytes = std::strlen(pcText) + 1;
    WriteU32(static_cast<uint32_t>(stBytes));
    WriteBytes(pcText, stBytes);
}

// ---------------------------------------------------------------------------

NiGPUProgramCache::NiGPUProgramCache(uint32_t uiVersion, bool bAutoWriteToDisk, bool bLocked)
    : m_kPrograms(37), m_kFailures(37), m_uiVersion(uiVersion), m_bAutoWriteToDisk(bAutoWriteToDisk), m_bLocked(bLocked)
{}

NiGPUProgramCache::~NiGPUProgramCache()
{
    // The program map holds raw pointers, so the references taken by AddProgramDesc have to be
    // given back here. During destruction the call reaches this class's Clear, not an override.
    Clear();
}

void NiGPUProgramCache::AddValidProfile(const NiFixedString& kProfile)
{
    // Profiles beyond the tenth are dropped silently; the order of the calls is the order of
    // preference.
    if (m_uiValidProfiles < MAX_VALID_PROFILES)
        m_akValidProfiles[m_uiValidProfiles++] = kProfile;
}

NiGPUProgram* NiGPUProgramCache::FindProgram(const NiFixedString& kName, ResourceList& kUniforms, bool& bFailed)
{
    bFailed = false;
    NiGPUProgramDesc* pkDesc = nullptr;
    if (kName.Exists() && m_kPrograms.GetAt(kName, pkDesc) && pkDesc)
    {
        // The uniforms are added to whatever the caller's list already holds; it is not emptied
        // first.
        for (const NiMaterialResourcePtr& spResource : pkDesc->m_kUniforms.Filled())
            kUniforms.Add(spResource);
        // A plain pointer: the reference belongs to the cached description, so a caller that keeps
        // the program past a Clear or a replacement needs its own.
        return pkDesc->m_spProgram;
    }
    // Failures are consulted only after a miss, so a name present in both maps yields its program.
    bFailed = IsFailed(kName);
    return nullptr;
}

NiGPUProgram* NiGPUProgramCache::CompileProgram(const NiFixedString&, const char*, ResourceList&)
{
    return nullptr;
}

bool NiGPUProgramCache::IsFailed(const NiFixedString& kName) const
{
    bool bFailed = false;
    return kName.Exists() && m_kFailures.GetAt(kName, bFailed) && bFailed;
}

void NiGPUProgramCache::AddProgramDesc(const NiFixedString& kName, NiGPUProgramDesc* pkDesc)
{
    if (!kName.Exists() || !pkDesc)
        return;
    // The new reference is taken before the old entry goes, so adding a description again under
    // its own name does not delete it in between.
    pkDesc->IncRefCount();
    RemoveProgramDesc(kName);
    m_kPrograms.SetAt(kName, pkDesc);
}

void NiGPUProgramCache::RemoveProgramDesc(const NiFixedString& kName)
{
    NiGPUProgramDesc* pkDesc = nullptr;
    if (m_kPrograms.GetAt(kName, pkDesc))
    {
        // The pointer was fetched above because the map entry is the only place that holds it; the
        // reference is released once the map no longer refers to it.
        m_kPrograms.RemoveAt(kName);
        if (pkDesc)
            pkDesc->DecRefCount();
    }
}

void NiGPUProgramCache::Clear()
{
    // First every reference is released, then the map is emptied. In between the map holds
    // pointers that may be dead, so nothing may look up a program during the walk.
    NiTMapIterator kPos = m_kPrograms.GetFirstPos();
    while (kPos)
    {
        NiFixedString kName;
        NiGPUProgramDesc* pkDesc = nullptr;
        m_kPrograms.GetNext(kPos, kName, pkDesc);
        if (pkDesc)
            pkDesc->DecRefCount();
    }
    m_kPrograms.RemoveAll();
    m_kFailures.RemoveAll();
    // Lets the next Load read the file again instead of returning early.
    m_bLoaded = false;
}

bool NiGPUProgramCache::SetWorkingDirectory(const NiFixedString& kPath)
{
    NiFixedString kDirectory = kPath;
    if (kPath.Exists() && kPath.GetLength() > 0 && NiPath::IsRelative(kPath))
    {
        char acPath[kProgramCachePathBytes];
        // The conversion works in place, so it gets a copy of the path; one longer than 259
        // characters is cut off here.
        std::snprintf(acPath, sizeof(acPath), "%s", kPath.GetString());
        if (NiPath::ConvertToAbsolute(acPath, sizeof(acPath)) == 0)
            return false;
        kDirectory = acPath;
    }
    // An unchanged directory skips UpdatePath and so keeps the loaded entries.
    if (kDirectory != m_kWorkingDir)
    {
        m_kWorkingDir = kDirectory;
        UpdatePath();
    }
    return true;
}

void NiGPUProgramCache::SetFileName(const NiFixedString& kFileName)
{
    m_kFileName = kFileName;
    UpdatePath();
}

void NiGPUProgramCache::UpdatePath()
{
    // Stays unset unless directory and file name are both present and can be joined, which makes
    // Load, Save and AppendEntry return false.
    NiFixedString kFullPath;
    if (m_kWorkingDir.Exists() && m_kWorkingDir.GetLength() > 0 && m_kFileName.Exists() && m_kFileName.GetLength() > 0)
    {
        char acPath[kProgramCachePathBytes];
        if (NiPath::ConvertToAbsolute(acPath, sizeof(acPath), m_kFileName, m_kWorkingDir) > 0)
            kFullPath = acPath;
    }
    if (!kFullPath.Exists())
        m_bLoaded = false;
    if (kFullPath != m_kFullPath)
    {
        // The entries and the refused mark belong to the file at the old path. Keeping them would
        // let a later Save write them into the new one.
        m_kFullPath = kFullPath;
        m_bRefusedFile = false;
        Clear();
    }
}

bool NiGPUProgramCache::EnsureWorkingDirectory()
{
    if (!m_kWorkingDir.Exists() || m_kWorkingDir.GetLength() == 0)
        return false;
    // Folders are created only when the directory does not exist yet.
    return NiFile::DirectoryExists(m_kWorkingDir) || NiFile::CreateDirectoryRecursive(m_kWorkingDir);
}

void NiGPUProgramCache::RecordFailure(const NiFixedString& kName)
{
    if (!kName.Exists())
        return;
    // The failure is remembered in memory whether or not it reaches the disk; the result of the
    // append is ignored.
    m_kFailures.SetAt(kName, true);
    if (m_bAutoWriteToDisk)
        AppendEntry(nullptr, kName);
}

namespace
{
struct ProgramCacheSemantic
{
    const char* m_pcSemantic;
    const char* m_pcName;
};
// In their order: the index is the semantic's place among a structure's members.
const ProgramCacheSemantic g_akProgramCacheSemantics[] = {
    {"Position", "POSITION"},
    {"BlendWeight", "BLENDWEIGHT"},
    {"BlendIndices", "BLENDINDICES"},
    {"Normal", "NORMAL"},
    {"PSize", "PSIZE"},
    {"TexCoord", "TEXCOORD"},
    {"Tangent", "TANGENT"},
    {"Binormal", "BINORMAL"},
    {"TessFactor", "TESSFACTOR"},
    {"PositionT", "POSITIONT"},
    {"Color", "COLOR"},
    {"Fog", "FOG"},
    {"Depth", "DEPTH"},
    {"Sample", "SAMPLE"},
};
constexpr unsigned int PROGRAM_CACHE_OTHER_SEMANTIC_ORDER = 6;

// The comparison is case-sensitive: "Normal" gives 3, while "normal", like any name outside the
// table, gives -1.
int ProgramCacheSemanticIndex(const NiFixedString& kSemantic)
{
    if (!kSemantic.Exists())
        return -1;
    for (unsigned int i = 0; i < sizeof(g_akProgramCacheSemantics) / sizeof(g_akProgramCacheSemantics[0]); i++)
    {
        if (std::strcmp(kSemantic.GetString(), g_akProgramCacheSemantics[i].m_pcSemantic) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
} // namespace

const char* NiGPUProgramCache::GetSemanticName(const NiFixedString& kSemantic) const
{
    const int iIndex = ProgramCacheSemanticIndex(kSemantic);
    // "Color" is found at index 10 and gives "COLOR".
    return iIndex < 0 ? "TEXCOORD" : g_akProgramCacheSemantics[iIndex].m_pcName;
}

unsigned int NiGPUProgramCache::GetSemanticOrder(const NiFixedString& kSemantic) const
{
    const int iIndex = ProgramCacheSemanticIndex(kSemantic);
    // A known semantic sorts by its table index, so reordering the table changes the order of
    // structure members.
    return iIndex < 0 ? PROGRAM_CACHE_OTHER_SEMANTIC_ORDER : static_cast<unsigned int>(iIndex);
}

bool NiGPUProgramCache::KeepUsedUniforms(NiGPUProgram* pkProgram, ResourceList& kUniforms)
{
    if (!pkProgram)
        return false;
    // Every uniform is checked, however many there are.
    const unsigned int uiUniforms = kUniforms.GetSize();
    // Works in two passes: mark the uniforms whose variable name the program reports, then remove
    // the unmarked ones.
    std::vector<bool> abKeep(uiUniforms, false);
    const unsigned int uiVariables = pkProgram->GetVariableCount();
    for (unsigned int i = 0; i < uiUniforms; i++)
    {
        NiMaterialResource* pkResource = kUniforms.GetAt(static_cast<unsigned short>(i));
        // A null slot or a resource without a variable name never gets marked and is removed too.
        const char* pcVariable = pkResource ? pkResource->GetVariable().GetString() : nullptr;
        for (unsigned int j = 0; pcVariable && j < uiVariables && !abKeep[i]; j++)
        {
            const char* pcName = pkProgram->GetVariableName(j);
            abKeep[i] = pcName && std::strcmp(pcName, pcVariable) == 0;
        }
    }
    // From the end, so the survivors keep their order.
    for (unsigned int i = uiUniforms; i-- > 0;)
    {
        // Removal shifts only the slots above i, so the marks of the slots still to be visited
        // keep matching.
        if (abKeep[i])
            continue;
        // Closes the gap: from A, B, C with B unused, C moves to slot 1 and the last slot is then
        // removed, leaving A, C.
        for (unsigned int j = i + 1; j < kUniforms.GetSize(); j++)
            kUniforms.SetAt(static_cast<unsigned short>(j - 1), kUniforms.GetAt(static_cast<unsigned short>(j)));
        kUniforms.RemoveAt(static_cast<unsigned short>(kUniforms.GetSize() - 1));
    }
    return true;
}

// ---------------------------------------------------------------------------
// The file.

bool NiGPUProgramCache::WriteFile(const char* pcPath, const FileWriter& kWriter, bool bAppend) const
{
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(pcPath, bAppend ? NiFile::APPEND_ONLY : NiFile::WRITE_ONLY));
    // Opening can fail in two ways: no file object at all, or one that reports itself unusable.
    if (!pkFile || !*pkFile)
        return false;
    const std::vector<uint8_t>& kBytes = kWriter.GetBytes();
    const unsigned int uiBytes = static_cast<unsigned int>(kBytes.size());
    // A short write counts as failure. The file is closed when the pointer goes out of scope.
    const bool bOk = pkFile->Write(kBytes.data(), uiBytes) == uiBytes;
    return bOk;
}

bool NiGPUProgramCache::Save()
{
    if (!EnsureWorkingDirectory() || !m_kFullPath.Exists())
        return false;
    // The complete image is built in memory before the file is opened, so a program that can't be
    // written leaves the existing file untouched.
    FileWriter kWriter;
    // The 23 characters of the signature and their NUL make up the 24 bytes. The fields from here
    // to the profile must stay in the order in which ReadHeader and Load take them.
    kWriter.WriteBytes(GetSignature(), SIGNATURE_BYTES);
    kWriter.WriteU8(1);
    kWriter.WriteU32(FILE_VERSION);
    kWriter.WriteString(GetPlatform());
    kWriter.WriteString(GetLanguage());
    kWriter.WriteString(GetShaderProfile());
    NiTMapIterator kPos = m_kPrograms.GetFirstPos();
    while (kPos)
    {
        NiFixedString kName;
        NiGPUProgramDesc* pkDesc = nullptr;
        m_kPrograms.GetNext(kPos, kName, pkDesc);
        if (pkDesc && !WriteEntry(kWriter, pkDesc, kName))
            return false;
    }
    kPos = m_kFailures.GetFirstPos();
    while (kPos)
    {
        NiFixedString kName;
        bool bFailed = false;
        m_kFailures.GetNext(kPos, kName, bFailed);
        if (bFailed)
            WriteEntry(kWriter, nullptr, kName);
    }
    if (!WriteFile(m_kFullPath, kWriter, false))
        return false;
    // The file now starts with a header this cache accepts, so later entries may simply be
    // appended.
    m_bRefusedFile = false;
    return true;
}

bool NiGPUProgramCache::WriteEntry(FileWriter& kFile, NiGPUProgramDesc* pkDesc, const NiFixedString& kName)
{
    // The version stands in each entry, not in the header, so ReadEntry can pass over outdated
    // entries one at a time.
    kFile.WriteU32(m_uiVersion);
    kFile.WriteString(kName);
    // 1 marks a failure, and the entry ends there; 0 is followed by the program and its uniforms.
    kFile.WriteU8(pkDesc ? 0 : 1);
    if (!pkDesc)
        return true;
    // On failure part of the entry is already in the writer, so the caller has to discard the
    // writer, as Save and AppendEntry do.
    if (!WriteProgram(kFile, pkDesc->m_spProgram))
        return false;
    kFile.WriteU32(pkDesc->m_kUniforms.GetSize());
    for (unsigned int i = 0; i < pkDesc->m_kUniforms.GetSize(); i++)
    {
        const NiMaterialResource* pkResource = pkDesc->m_kUniforms.GetAt(static_cast<unsigned short>(i));
        // The count written above includes null slots, so each still needs a full record or the
        // reader would lose its place.
        static const NiMaterialResource s_kEmpty;
        const NiMaterialResource& kResource = pkResource ? *pkResource : s_kEmpty;
        kFile.WriteString(kResource.GetType());
        kFile.WriteString(kResource.GetSemantic());
        kFile.WriteString(kResource.GetLabel());
        kFile.WriteString(kResource.GetVariable());
        kFile.WriteString(kResource.GetDefaultValue());
        kFile.WriteU32(kResource.GetCount());
        kFile.WriteU32(kResource.GetSource());
        kFile.WriteU32(kResource.GetExtraData());
        kFile.WriteU32(kResource.GetObjectType());
    }
    return true;
}

bool NiGPUProgramCache::AppendEntry(NiGPUProgramDesc* pkDesc, const NiFixedString& kName)
{
    if (!m_kFullPath.Exists())
        return false;
    // A file that is not there yet starts with its header; one the last load refused is
    // rewritten from what the cache holds before anything is added to it.
    if ((m_bRefusedFile || !NiFile::Access(m_kFullPath, NiFile::READ_ONLY)) && !Save())
        return false;
    m_bRefusedFile = false;
    // The entry is assembled apart from the file, so nothing is appended when WriteEntry fails.
    FileWriter kWriter;
    if (!WriteEntry(kWriter, pkDesc, kName))
        return false;
    return WriteFile(m_kFullPath, kWriter, true);
}

bool NiGPUProgramCache::ReadHeader(FileReader& kFile)
{
    // The extra zero byte ends the text for strcasecmp even if the file's 24 bytes contain no NUL.
    char acSignature[SIGNATURE_BYTES + 1] = {};
    if (!kFile.Bytes(acSignature, SIGNATURE_BYTES) || strcasecmp(acSignature, GetSignature()) != 0)
        return false;
    uint8_t ucByteOrder = 0;
    // This byte has to be consumed here, as Load takes the file version right after it.
    return kFile.U8(ucByteOrder);
}

bool NiGPUProgramCache::ReadEntry(FileReader& kFile, bool& bStale)
{
    uint32_t uiVersion = 0;
    NiFixedString kName;
    uint8_t ucFailed = 0;
    if (!kFile.U32(uiVersion) || !kFile.ReadString(kName) || !kFile.U8(ucFailed))
        return false;
    // A skipped entry is still read to its end, since that is the only way to find the start of
    // the next one.
    bool bSkip = false;
    if (uiVersion != m_uiVersion)
    {
        // Only ever set, never reset, so one outdated entry is enough to make Load rewrite the
        // file.
        bStale = true;
        bSkip = true;
    }
    // Programs already in memory before the load count as known too and win over the file's.
    NiGPUProgramDesc* pkKnown = nullptr;
    // The first entry of a name wins; an entry without a name is read past.
    if (!kName.Exists() || m_kPrograms.GetAt(kName, pkKnown))
        bSkip = true;
    if (ucFailed == 1)
    {
        if (kName.Exists())
            m_kFailures.SetAt(kName, true);
        return true;
    }
    NiGPUProgramPtr spProgram;
    if (!ReadProgram(kFile, kName, spProgram, bSkip))
        return false;
    // The limit comes from 9 fields of 4 bytes each. With 72 bytes left at most 2 resources fit,
    // so a count of 3 is refused before the loop starts.
    uint32_t uiResources = 0;
    // Each resource takes at least 36 bytes: five counts and four numbers.
    if (!kFile.U32(uiResources) || uiResources > kFile.Left() / 36)
        return false;
    // Null for a skipped entry; the loop below then only moves the reader forward.
    NiGPUProgramDescPtr spDesc = bSkip ? nullptr : new NiGPUProgramDesc;
    for (uint32_t i = 0; i < uiResources; i++)
    {
        // Texts and numbers come in WriteEntry's order: type, semantic, label, variable, default
        // value, then count, source, extra data and object type.
        NiFixedString akText[5];
        uint32_t auiValue[4] = {};
        for (NiFixedString& kText : akText)
            if (!kFile.ReadString(kText))
                return false;
        for (uint32_t& uiValue : auiValue)
            if (!kFile.U32(uiValue))
                return false;
        if (!spDesc)
            continue;
        NiMaterialResource* pkResource = new NiMaterialResource;
        pkResource->SetType(akText[0]);
        pkResource->SetSemantic(akText[1]);
        pkResource->SetLabel(akText[2]);
        pkResource->SetVariable(akText[3]);
        pkResource->SetDefaultValue(akText[4]);
        pkResource->SetCount(auiValue[0]);
        pkResource->SetSource(auiValue[1]);
        pkResource->SetExtraData(auiValue[2]);
        pkResource->SetObjectType(auiValue[3]);
        spDesc->m_kUniforms.Add(pkResource);
    }
    // ReadProgram may succeed without delivering a program; such an entry is consumed but not
    // cached.
    if (spDesc && spProgram)
    {
        spDesc->m_spProgram = spProgram;
        // AddProgramDesc takes a reference of its own, so the description outlives the local
        // pointer.
        AddProgramDesc(kName, spDesc);
    }
    return true;
}

bool NiGPUProgramCache::Load()
{
    // Comes before the loaded check, so without a usable directory even a loaded cache returns
    // false.
    if (!EnsureWorkingDirectory())
        return false;
    if (m_bLoaded)
        return true;
    if (!m_kFullPath.Exists())
        return false;
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(m_kFullPath, NiFile::READ_ONLY));
    if (!pkFile || !*pkFile)
        return false;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    const size_t stSize = pkFile->GetFileSize();
    if (stSize > MAX_FILE_BYTES)
    {
        pkFile.reset();
        OsLog(OsLogLevel::Debug, "GPU program cache \"%s\": %zu bytes is too large, not read", m_kFullPath.GetString(),
              stSize);
        return false;
    }
    std::vector<uint8_t> kBytes(stSize);
    const bool bRead = stSize == 0 || pkFile->Read(kBytes.data(), static_cast<unsigned int>(stSize)) == stSize;
    pkFile.reset();

    // A failed or short read is presented as zero bytes, which makes the header check below refuse
    // it.
    FileReader kFile(kBytes.data(), bRead ? kBytes.size() : 0);
    uint32_t uiFileVersion = 0;
    // Until the whole file is read it counts as refused.
    m_bRefusedFile = true;
    if (!ReadHeader(kFile) || !kFile.U32(uiFileVersion))
    {
        OsLog(OsLogLevel::Debug, "GPU program cache \"%s\" is not a cache file", m_kFullPath.GetString());
        return false;
    }
    if (uiFileVersion < FILE_VERSION)
    {
        // An older file is replaced by what the cache holds now.
        OsLog(OsLogLevel::Debug, "GPU program cache \"%s\" has the old version %u, rewritten", m_kFullPath.GetString(),
              uiFileVersion);
        // A version 6 file, for example, is overwritten at once. The result is still false because
        // nothing was loaded, and the refused mark stays only if the rewrite failed.
        m_bRefusedFile = !Save();
        return false;
    }
    NiFixedString kPlatform, kLanguage, kProfile;
    if (!kFile.ReadString(kPlatform) || !kFile.ReadString(kLanguage) || !kFile.ReadString(kProfile))
    {
        OsLog(OsLogLevel::Debug, "GPU program cache \"%s\" has a damaged header", m_kFullPath.GetString());
        return false;
    }
    // Null and empty count as equal on both sides, because a missing text reads back like an empty
    // one; case is ignored.
    const auto kSame = [](const NiFixedString& kRead, const char* pcOwn) {
        return strcasecmp(kRead.Exists() ? kRead.GetString() : "", pcOwn ? pcOwn : "") == 0;
    };
    // A file for another platform, language or profile is left on disk but stays marked as
    // refused, so the next append replaces it with this cache's own contents.
    if (!kSame(kPlatform, GetPlatform()) || !kSame(kLanguage, GetLanguage()) ||
        !kSame(kProfile, GetShaderProfile().GetString()))
        return false;

    bool bStale = false;
    while (!kFile.AtEnd())
    {
        if (!ReadEntry(kFile, bStale))
        {
            // A damaged file leaves nothing half-read behind.
            OsLog(OsLogLevel::Debug, "GPU program cache \"%s\" is damaged; the cache starts empty",
                  m_kFullPath.GetString());
            // Also drops programs that were in memory before the load. The refused mark remains
            // set, so the next append starts a new file.
            Clear();
            return false;
        }
    }
    m_bLoaded = true;
    m_bRefusedFile = false;
    // Writes the file anew without the outdated programs that were skipped. The load has succeeded
    // whether or not this save does.
    if (bStale)
        Save();
    return true;
}
