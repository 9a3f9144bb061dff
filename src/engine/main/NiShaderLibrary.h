#pragma once
// A named source of shaders: the shader factory asks its libraries for shaders by name.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

class NiRenderer;
class NiShader;
class NiShaderLibraryDesc;

NiSmartPointer(NiShaderLibrary);

class NiShaderLibrary : public NiRefObject
{
public:
    explicit NiShaderLibrary(const char* pcName);
    ~NiShaderLibrary() override;
    NiShaderLibrary(const NiShaderLibrary&) = delete;
    NiShaderLibrary& operator=(const NiShaderLibrary&) = delete;

    virtual NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation);
    virtual bool ReleaseShader(NiShader* pkShader);
    virtual bool ReleaseShader(const char* pcName, unsigned int uiImplementation);
    virtual NiShaderLibraryDesc* GetShaderLibraryDesc() = 0;
    virtual void SetShaderLibraryDesc(NiShaderLibraryDesc* pkDesc) = 0;
    // The renderer the library makes its shaders for (null: none).
    virtual void SetRenderer(NiRenderer*) {}

    const char* GetName() const { return m_pcName; }
    // Frees the current copy; a null or empty text leaves none.
    void SetName(const char* pcName);

protected:
    char* m_pcName = nullptr;
};
