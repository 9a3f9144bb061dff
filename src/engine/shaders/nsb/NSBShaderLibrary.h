#pragma once
// The source of the shaders that binary shader files describe: at start-up the shader folders
// are scanned for ".NSB" files, each file becomes an NSBShader, and materials then get binary
// shaders from the library by name and implementation.
#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/nsb/NSBShader.h"

#include <string>
#include <vector>

class NSBD3D10ShaderLibrary;

NiSmartPointer(NSBShaderLibrary);

class NSBShaderLibrary : public NiD3DShaderLibrary
{
public:
    NSBShaderLibrary();
    ~NSBShaderLibrary() override;

    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override;

    // The first shader of exactly that name.
    NSBShader* FindNSBShader(const char* pcName) const;
    // False for null or a name already held (logged); the library description takes the
    // shader's description.
    bool InsertNSBShader(NSBShader* pkShader);
    unsigned int GetShaderCount() const { return static_cast<unsigned int>(m_kShaders.size()); }
    NSBShader* GetShaderAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kShaders.size() ? m_kShaders[uiIndex] : nullptr;
    }

    // The library entry the shader factory calls with the current renderer: the Direct3D 9
    // library for a Direct3D 9 renderer, the Direct3D 10 one for a Direct3D 10 renderer; for
    // any other renderer (or none) both are built and none is handed out.
    static bool LoadShaderLibrary(const char* pcLibName, NiRenderer* pkRenderer, unsigned int uiDirectoryCount,
                                  const char* const* apcDirectories, bool bRecurse, NiShaderLibrary** ppkLibrary);
    // A library of every shader the folders hold, or null when none loaded.
    static NSBShaderLibrary* LoadNSBShaders(unsigned int uiDirectoryCount, const char* const* apcDirectories,
                                            bool bRecurse);

    static void Init() { ms_bInitialized = true; }
    static void Shutdown() { ms_bInitialized = false; }
    static bool IsStarted() { return ms_bInitialized; }

private:
    std::vector<NSBShaderPtr> m_kShaders;
    static bool ms_bInitialized;
};

// The paths of the shader files found in the folders being scanned (start-up only, one scan at
// a time); the text-shader compiler's scan uses it too.
class NSBShaderFileCollector
{
public:
    static NSBShaderFileCollector* GetCollector();
    static void DestroyCollector();

    // Files of the extension (with its '.', case ignored) in the folder, below it when bRecurse
    // is set; answers the number added.
    unsigned int FindFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse);
    // Loads every collected file not yet held by name; true when one was inserted or none
    // failed.
    bool LoadAll(NSBShaderLibrary* pkLibrary);
    bool LoadAll(NSBD3D10ShaderLibrary* pkLibrary);
    const std::vector<std::string>& GetFiles() const { return m_kFiles; }

private:
    std::vector<std::string> m_kFiles;
};

// Registers the library's start-up and shut-down steps with the engine.
void NiNSBShaderLibraryStartup();
