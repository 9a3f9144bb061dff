#pragma once
// The binary shader library of a Direct3D 10 renderer: the same ".NSB" files as the Direct3D 9
// library, read into Direct3D 10 NSB shaders, each request answered with a new Direct3D 10
// binary shader.
#include <vector>

#include "engine/shaders/d3d10/NSBD3D10Shader.h"
#include "engine/shaders/d3d10/NiD3D10ShaderLibrary.h"

NiSmartPointer(NSBD3D10ShaderLibrary);

class NSBD3D10ShaderLibrary : public NiD3D10ShaderLibrary
{
public:
    NSBD3D10ShaderLibrary();
    ~NSBD3D10ShaderLibrary() override;

    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override;

    // The first shader of exactly that name.
    NSBD3D10Shader* FindNSBShader(const char* pcName) const;
    // False for null or a name already held (logged); the library description takes the
    // shader's description, geometry-program versions included.
    bool InsertNSBShader(NSBD3D10Shader* pkShader);
    unsigned int GetShaderCount() const { return static_cast<unsigned int>(m_kShaders.size()); }
    NSBD3D10Shader* GetShaderAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kShaders.size() ? m_kShaders[uiIndex] : nullptr;
    }

    // A library of every shader the folders hold, or null when none loaded.
    static NSBD3D10ShaderLibrary* LoadNSBD3D10Shaders(unsigned int uiDirectoryCount, const char* const* apcDirectories,
                                                      bool bRecurse);

private:
    std::vector<NSBD3D10ShaderPtr> m_kShaders;
};
