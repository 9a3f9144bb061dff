#pragma once
// The packaged shader libraries: the NSB binary shader files and the compiled effect files that
// the shader list names, read whole from the archives and registered with the shader factory.
#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTStringMap.h"
#include "engine/shaders/effects/NiD3DXEffectFactory.h"
#include "engine/shaders/nsb/NSBShader.h"

#include <string>
#include <vector>

class NiDX9Renderer;

NiSmartPointer(CNSBBinaryShaderLibrary);
NiSmartPointer(CD3DXBinaryEffectShaderLibrary);

class CNSBBinaryShaderLibrary : public NiD3DShaderLibrary
{
public:
    ~CNSBBinaryShaderLibrary() override;

    // The library of the named archive files that load; null when none does.
    static CNSBBinaryShaderLibrary* Create(NiDX9Renderer* renderer, const std::vector<std::string>& names);

    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override;

    // False for null or a name already held (the shader is then the caller's to drop).
    bool InsertNSBShader(NSBShader* shader);
    NSBShader* FindNSBShader(const char* name) const;
    unsigned int GetNSBShaderCount() const { return m_shaders.GetSize(); }

protected:
    CNSBBinaryShaderLibrary() : NiD3DShaderLibrary("CNSBBinaryShaderLibrary") {}

    NiTPointerList<NSBShaderPtr> m_shaders;
};

class CD3DXBinaryEffectShaderLibrary : public NiD3DShaderLibrary
{
public:
    ~CD3DXBinaryEffectShaderLibrary() override;

    // The library of the named archive effect files; null without a renderer or effect factory,
    // when one file does not compile, or when none is read.
    static CD3DXBinaryEffectShaderLibrary* Create(NiDX9Renderer* renderer, const std::vector<std::string>& names);

    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override;
    void SetRenderer(NiRenderer* pkRenderer) override;

    // Takes the file (the library deletes it); false for null or a file held already.
    bool InsertEffectFile(NiD3DXEffectFile* file);
    unsigned int GetEffectFileCount() const { return m_files.GetSize(); }
    NiD3DXEffectTechniqueSet* FindTechniqueSet(const char* name) const;

protected:
    CD3DXBinaryEffectShaderLibrary() : NiD3DShaderLibrary("CD3DXBinaryEffectShaderLibrary"), m_techniques(37, true) {}

    NiTPointerList<NiD3DXEffectFile*> m_files;
    NiTStringPointerMap<NiD3DXEffectTechniqueSet*> m_techniques;
};

// Folds a shader description into a library description: the description is added, and the
// library's version ranges and platform flags widen to take it in.
void FoldShaderDesc(NiShaderLibraryDesc& library, NiShaderDesc* shader);
