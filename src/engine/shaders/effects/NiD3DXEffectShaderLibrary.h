#pragma once
// The library of shaders made from effect files (".fx" source, ".fxo" compiled, ".fxl"): at
// start-up the shader folders are scanned for effect files, each is loaded through the effect
// factory, and materials then get effect shaders by name and implementation from the technique
// sets of the files.
#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/effects/NiD3DXEffectFactory.h"

#include <map>
#include <string>
#include <vector>

NiSmartPointer(NiD3DXEffectShaderLibrary);

class NiD3DXEffectShaderLibrary : public NiD3DShaderLibrary
{
public:
    NiD3DXEffectShaderLibrary();
    ~NiD3DXEffectShaderLibrary() override;

    // Null without a renderer or when no folder gave a loadable file.
    static NiD3DXEffectShaderLibrary* Create(NiRenderer* pkRenderer, unsigned int uiDirectoryCount,
                                             const char* const* apcDirectories, bool bRecurse);

    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override;
    void SetRenderer(NiRenderer* pkRenderer) override;

    // Takes a loaded file over; false for null or a file already held (logged).
    bool AddEffectFile(NiD3DXEffectFile* pkFile);
    unsigned int GetEffectFileCount() const { return static_cast<unsigned int>(m_kFiles.size()); }
    NiD3DXEffectTechniqueSet* FindTechniqueSet(const char* pcName) const;

private:
    std::vector<NiD3DXEffectFile*> m_kFiles;
    std::map<std::string, NiD3DXEffectTechniqueSet*> m_kTechniques;
};

// The scan of the shader folders for effect files (one scan at a time, start-up only).
class NiD3DXEffectLoader
{
public:
    // The loader, its found paths emptied.
    static NiD3DXEffectLoader* GetInstance();
    static void Destroy();

    // ".FX", ".FXO" and (while the fallbacks are on) ".FXL" files of the folder, then loaded.
    bool LoadD3DXEffectFiles(NiD3DXEffectShaderLibrary* pkLibrary, const char* pcDirectory, bool bRecurse);
    unsigned int FindFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse);
    bool LoadFoundFiles(NiD3DXEffectShaderLibrary* pkLibrary);
    const std::vector<std::string>& GetFoundPaths() const { return m_kFound; }

private:
    std::vector<std::string> m_kFound;
};

// The shader factory's entry: true with no library for a renderer that is not Direct3D 9.
bool LoadD3DXEffectShaderLibrary(NiRenderer* pkRenderer, unsigned int uiDirectoryCount,
                                 const char* const* apcDirectories, bool bRecurse, NiShaderLibrary** ppkLibrary);

// Registers the effect library's start-up and shut-down steps with the engine.
void NiD3DXEffectShaderLibraryStartup();
