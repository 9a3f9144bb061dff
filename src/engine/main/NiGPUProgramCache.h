#pragma once
// The programs a material generated, by program name, with the uniforms each needs, the names
// no program could be made for, and the cache file that keeps both between runs. A renderer
// derives its own cache: it names the file, fixes the shader profile and the profiles it
// accepts, compiles program text and writes and reads the compiled code of each entry.
//
// Cache files come from the disk and are read as untrusted: every length is checked against
// the bytes left, and a damaged file leaves the cache empty.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiGPUProgram.h"
#include "engine/main/NiMaterialResource.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTFixedStringMap.h"
#include "platform/os/ByteOrder.h"

#include <cstdint>
#include <vector>

NiSmartPointer(NiGPUProgramCache);

class NiGPUProgramCache : public NiRefObject
{
public:
    typedef NiTObjectArray<NiMaterialResourcePtr> ResourceList;

    // One cached program and its uniforms, in the order they were found.
    class NiGPUProgramDesc : public NiRefObject
    {
    public:
        NiGPUProgramDesc() : m_kUniforms(0, 4) {}
        ~NiGPUProgramDesc() override {}

        NiGPUProgramPtr m_spProgram;
        ResourceList m_kUniforms;
    };
    typedef NiPointer<NiGPUProgramDesc> NiGPUProgramDescPtr;

    // The file's bytes, read within their size.
    class FileReader : public ByteCursor
    {
    public:
        FileReader(const uint8_t* pucData, size_t stSize) : ByteCursor(pucData, stSize) {}
        // A counted text: the count includes the terminating NUL and may not pass
        // uiMaxBytes; 0 is a missing text, read back as empty.
        bool ReadString(char* pcBuffer, unsigned int uiMaxBytes);
        bool ReadString(NiFixedString& kString);
    };

    // The bytes of a file (or of one entry) before they are written out.
    class FileWriter
    {
    public:
        void WriteU8(uint8_t ucValue) { m_kBytes.push_back(ucValue); }
        void WriteU32(uint32_t uiValue);
        void WriteBytes(const void* pvData, size_t stBytes);
        // A null text is written as the count 0 alone.
        void WriteString(const char* pcText);
        const std::vector<uint8_t>& GetBytes() const { return m_kBytes; }

    private:
        std::vector<uint8_t> m_kBytes;
    };

    enum
    {
        FILE_VERSION = 7,
        SIGNATURE_BYTES = 24,
        STRING_BYTES = 512,
        MAX_UNIFORMS = 1024,
        MAX_VALID_PROFILES = 10
    };
    static const char* GetSignature() { return "NiGPUProgram Cache File"; }

    NiGPUProgramCache(uint32_t uiVersion, bool bAutoWriteToDisk, bool bLocked);
    ~NiGPUProgramCache() override;

    // The cached program of the name, its uniforms appended to the list; null when absent, with
    // bFailed telling whether the name is known to have failed.
    virtual NiGPUProgram* FindProgram(const NiFixedString& kName, ResourceList& kUniforms, bool& bFailed);
    // Compiles the text into a new entry; the base cache compiles nothing.
    virtual NiGPUProgram* CompileProgram(const NiFixedString& kName, const char* pcProgramText,
                                         ResourceList& kUniforms);
    // The profiles the cache accepts, most capable first; uiCount receives their number.
    virtual const NiFixedString* GetValidProfiles(unsigned int& uiCount) const
    {
        uiCount = m_uiValidProfiles;
        return m_akValidProfiles;
    }
    virtual const NiFixedString& GetShaderProfile() const { return m_kShaderProfile; }
    virtual const NiFixedString& GetWorkingDirectory() const { return m_kWorkingDir; }
    // A relative path is made absolute against the current folder; false when that fails.
    virtual bool SetWorkingDirectory(const NiFixedString& kPath);
    virtual const char* GetLanguage() const = 0;
    virtual const char* GetPlatform() const = 0;
    // The HLSL semantic of a resource semantic ("Position" is "POSITION"); others "TEXCOORD".
    virtual const char* GetSemanticName(const NiFixedString& kSemantic) const;
    // The place of a resource semantic among a structure's members (0-13); others sort at 6,
    // beside "Tangent".
    virtual unsigned int GetSemanticOrder(const NiFixedString& kSemantic) const;
    virtual unsigned int GetHighestSemanticOrder() const { return 13; }

    virtual bool Load();
    virtual bool Save();
    // Forgets every program and failure; the cache counts as not loaded.
    virtual void Clear();
    virtual bool IsLoaded() const { return m_bLoaded; }
    virtual bool IsLocked() const { return m_bLocked; }
    virtual void RecordFailure(const NiFixedString& kName);
    // Drops every uniform whose variable the compiled program does not have.
    virtual bool KeepUsedUniforms(NiGPUProgram* pkProgram, ResourceList& kUniforms);
    virtual void UpdatePath();
    // Appends one entry (a failed one without a description) to the file.
    virtual bool AppendEntry(NiGPUProgramDesc* pkDesc, const NiFixedString& kName);
    virtual bool WriteEntry(FileWriter& kFile, NiGPUProgramDesc* pkDesc, const NiFixedString& kName);
    virtual bool ReadEntry(FileReader& kFile, bool& bStale);
    // The compiled program of an entry, written and read by the renderer's cache. With bSkip
    // the record is read past without making a program.
    virtual bool WriteProgram(FileWriter& kFile, NiGPUProgram* pkProgram) = 0;
    virtual bool ReadProgram(FileReader& kFile, const NiFixedString& kName, NiGPUProgramPtr& spProgram, bool bSkip) = 0;

    // True when the working directory is set and exists or could be made.
    bool EnsureWorkingDirectory();
    uint32_t GetVersion() const { return m_uiVersion; }
    bool GetAutoWriteToDisk() const { return m_bAutoWriteToDisk; }
    const NiFixedString& GetFileName() const { return m_kFileName; }
    const NiFixedString& GetFullPath() const { return m_kFullPath; }
    unsigned int GetProgramCount() const { return m_kPrograms.GetCount(); }
    unsigned int GetFailureCount() const { return m_kFailures.GetCount(); }
    bool IsFailed(const NiFixedString& kName) const;
    // Enters a description under the name (replacing one of that name).
    void AddProgramDesc(const NiFixedString& kName, NiGPUProgramDesc* pkDesc);

    // Files larger than this are not read.
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;

protected:
    void SetFileName(const NiFixedString& kFileName);
    void SetShaderProfile(const NiFixedString& kProfile) { m_kShaderProfile = kProfile; }
    void AddValidProfile(const NiFixedString& kProfile);
    bool WriteFile(const char* pcPath, const FileWriter& kWriter, bool bAppend) const;
    bool ReadHeader(FileReader& kFile);
    void RemoveProgramDesc(const NiFixedString& kName);

    NiTFixedStringMap<NiGPUProgramDesc*> m_kPrograms;
    NiTFixedStringMap<bool> m_kFailures;
    NiFixedString m_kFileName;
    NiFixedString m_kWorkingDir;
    NiFixedString m_kFullPath;
    NiFixedString m_kShaderProfile;
    NiFixedString m_akValidProfiles[MAX_VALID_PROFILES];
    unsigned int m_uiValidProfiles = 0;
    uint32_t m_uiVersion;
    bool m_bAutoWriteToDisk;
    bool m_bLoaded = false;
    bool m_bLocked;
    // The file at the full path was there but refused by the last load: the next append
    // rewrites it first, so new entries do not go on after a header no load accepts.
    bool m_bRefusedFile = false;
};
