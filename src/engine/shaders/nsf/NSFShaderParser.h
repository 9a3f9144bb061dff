#pragma once
// The NSF shader compiler: finds the ".NSF" text files of a folder, compiles each into binary
// shaders and writes every shader of a file that compiled without error as "<name>.NSB" beside
// its source, where the binary shader library then loads it.
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <vector>

// One shader block of the file being compiled; the shader is made on the first request.
class NSFParsedShader : public NiMemObject
{
public:
    NSBShader* GetShader();
    void ReleaseShader() { m_spShader = nullptr; }

private:
    NSBShaderPtr m_spShader;
};

// The file being parsed: a copy of its path and its whole text, followed by a NUL byte.
class NSFSourceFile : public NiMemObject
{
public:
    NSFSourceFile() = default;
    ~NSFSourceFile();
    NSFSourceFile(const NSFSourceFile&) = delete;
    NSFSourceFile& operator=(const NSFSourceFile&) = delete;

    // False, keeping nothing, when the path is absent or the file cannot be opened.
    bool Read(const char* pcPath);
    const char* GetPath() const { return m_pcPath; }
    const char* GetText() const { return m_pcText; }
    size_t GetSize() const { return m_uiSize; }

private:
    void Release();

    char* m_pcPath = nullptr;
    char* m_pcText = nullptr;
    size_t m_uiSize = 0;
};

// The shaders of the last file parsed, in source order.
std::vector<NSFParsedShader*>& NSFParsedShaderList();
// Releases and deletes every holder of the list.
void NSFClearParsedShaders();

class NSFShaderParser : public NiMemObject
{
public:
    ~NSFShaderParser();

    unsigned int Compile(const char* pcDirectory, bool bRecurse);
    unsigned int FindFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse);
    bool AddFile(const char* pcPath, const char* pcExtension);
    unsigned int CompileFiles();

    unsigned int GetFileCount() const { return static_cast<unsigned int>(m_kFiles.size()); }
    const char* GetFile(unsigned int uiIndex) const { return uiIndex < m_kFiles.size() ? m_kFiles[uiIndex] : nullptr; }

    static NSFShaderParser* Get() { return ms_pkParser; }
    static void Create();
    static void Destroy();

private:
    std::vector<char*> m_kFiles;
    static NSFShaderParser* ms_pkParser;
};

// The number of NSB files written for the folder.
unsigned int RunParser(const char* pcDirectory, bool bRecurse);
// 0 without error, the number of errors, or -1 when the file is absent or cannot be read.
int ParseFile(const char* pcPath);
// The same over text in memory, reported under the given name (tools and fuzzing); the
// shaders built are in NSFParsedShaderList() afterwards.
int ParseText(const char* pcName, const char* pcText, size_t uiSize);
