#pragma once
// The process-wide registry of the Direct3D shaders and shader libraries. A material asks it for
// a shader by name and implementation; a shader not registered yet is asked of each library in
// turn, and the first one made is registered, bound to the renderer and kept in the renderer's
// list of shaders. Shaders are keyed by name and implementation number joined with a separator,
// so a name that ends in digits never shares a key with another name and implementation.
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryMap.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTStringMap.h"
#include "engine/system/NiCriticalSection.h"

#include <string>

class NiDX9Renderer;
class NiShader;

class NiD3DShaderFactory : public NiShaderFactory
{
public:
    // The factory, made once; it becomes the global factory when there is none.
    static NiD3DShaderFactory* Create();
    static void Destroy();
    static NiD3DShaderFactory* GetD3DShaderFactory() { return ms_pkD3DShaderFactory; }

    ~NiD3DShaderFactory() override;

    // Null without a renderer or a name; a shader no library makes is reported when asked.
    NiShader* RetrieveShader(const char* pcName, unsigned int uiImplementation, bool bReportNotFound) override;
    bool IsShaderFlagSet(NiShader* pkShader) override { return GetShaderInterfaceOption(pkShader); }
    void LockLibraries() override { m_kLock.Lock(); }
    void UnlockLibraries() override { m_kLock.Unlock(); }
    NiShader* FindShader(const char* pcName, unsigned int uiImplementation) override;
    // The libraries are asked to release a registered shader; true when one did.
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override;
    // The shader's own name and the implementation given; null is ignored.
    void InsertShader(NiShader* pkShader, unsigned int uiImplementation) override;
    void RemoveShader(const char* pcName, unsigned int uiImplementation) override;
    void RemoveAllShaders() override;
    // Whether a Direct3D shader also stands for every implementation of its name.
    bool GetShaderInterfaceOption(NiShader* pkShader) const;

    // Takes a reference; a library of the same name is let go.
    void InsertLibrary(NiShaderLibrary* pkLibrary) override;
    NiShaderLibrary* FindLibrary(const char* pcName) override;
    // Only a library nobody else holds leaves the map.
    void RemoveLibrary(const char* pcName) override;
    void RemoveAllLibraries() override;
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;
    unsigned int GetLibraryCount() const { return m_kLibraries.GetCount(); }

    // Direct3D shader version tokens.
    static unsigned int GetMajorVersion(unsigned int uiVersion) { return (uiVersion >> 8) & 0xFF; }
    static unsigned int GetMinorVersion(unsigned int uiVersion) { return uiVersion & 0xFF; }
    uint32_t GetMajorVertexShaderVersion(uint32_t uiVersion) override { return GetMajorVersion(uiVersion); }
    uint32_t GetMinorVertexShaderVersion(uint32_t uiVersion) override { return GetMinorVersion(uiVersion); }
    uint32_t CreateVertexShaderVersion(uint32_t uiMajor, uint32_t uiMinor) override;
    uint32_t GetMajorGeometryShaderVersion(uint32_t uiVersion) override { return GetMajorVersion(uiVersion); }
    uint32_t GetMinorGeometryShaderVersion(uint32_t uiVersion) override { return GetMinorVersion(uiVersion); }
    uint32_t CreateGeometryShaderVersion(uint32_t uiMajor, uint32_t uiMinor) override;
    uint32_t GetMajorPixelShaderVersion(uint32_t uiVersion) override { return GetMajorVersion(uiVersion); }
    uint32_t GetMinorPixelShaderVersion(uint32_t uiVersion) override { return GetMinorVersion(uiVersion); }
    uint32_t CreatePixelShaderVersion(uint32_t uiMajor, uint32_t uiMinor) override;
    const char* GetPlatformName() override { return "DX9"; }

    // The program directories of the program factory (none without one).
    const char* GetFirstProgramDirectory(NiTListIterator& kPos) const;
    const char* GetNextProgramDirectory(NiTListIterator& kPos) const;
    void AddProgramDirectory(const char* pcDirectory);
    void RemoveProgramDirectory(const char* pcDirectory);
    void RemoveAllProgramDirectories();

    // Takes over as the global factory when it is not; then gives every library the renderer.
    void SetRenderer(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    // Every shader the renderer holds lets go of its device objects and leaves the renderer.
    void ReleaseAllRendererShaders();
    // Every registered shader that is not initialised is bound again and remakes its objects.
    void RecreateAllShaders();
    // The earlier global factory's callbacks and libraries move here; false when this factory
    // already is the global one.
    bool TakeOverGlobalFactory();

    // The registry key of a name and implementation.
    static std::string MakeShaderKey(const char* pcName, unsigned int uiImplementation);

    enum
    {
        SHADER_MAP_SIZE = 59,
        LIBRARY_MAP_SIZE = 37
    };

protected:
    NiD3DShaderFactory();

    NiDX9Renderer* m_pkRenderer = nullptr;
    NiTStringPointerMap<NiShader*> m_kShaders;
    // Keys are the libraries' own names (the map holds each library).
    NiShaderLibraryMap m_kLibraries;
    NiCriticalSection m_kLock;

    static NiD3DShaderFactory* ms_pkD3DShaderFactory;
};
