#pragma once
// The Direct3D 10 shader registry: shaders by name and implementation, the shader libraries
// that make them, the "D3D10" platform and the shader-model version words. The Direct3D 10
// library's start-up makes it and, while no factory is installed, it is the global factory
// until the Direct3D 9 renderer's factory takes its callbacks and libraries over.
#include <string>

#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryMap.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTStringMap.h"

class NiD3D10ShaderFactory : public NiShaderFactory
{
public:
    enum
    {
        SHADER_MAP_SIZE = 59,
        LIBRARY_MAP_SIZE = 37
    };

    // The library's factory, made on first use; it becomes the global factory when none is.
    static NiD3D10ShaderFactory* Create();
    // Deletes the library's factory; the global pointer is cleared when it was this one.
    static void Destroy();
    static NiD3D10ShaderFactory* GetD3D10ShaderFactory();

    ~NiD3D10ShaderFactory() override;

    // Null without a Direct3D 10 renderer or a name; a shader no library makes is reported
    // when asked.
    NiShader* RetrieveShader(const char* pcName, unsigned int uiImplementation, bool bReportNotFound) override;
    NiShader* FindShader(const char* pcName, unsigned int uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override;
    // Under the shader's own name and the implementation given; null is ignored.
    void InsertShader(NiShader* pkShader, unsigned int uiImplementation) override;
    void RemoveShader(const char* pcName, unsigned int uiImplementation) override;
    void RemoveAllShaders() override;
    // The best-implementation flag of a Direct3D 10 shader; false for anything else.
    bool IsShaderFlagSet(NiShader* pkShader) override { return IsBestImplementation(pkShader); }
    bool IsBestImplementation(NiShader* pkShader) const;

    void InsertLibrary(NiShaderLibrary* pkLibrary) override;
    NiShaderLibrary* FindLibrary(const char* pcName) override;
    // Only a library nobody else holds leaves the map.
    void RemoveLibrary(const char* pcName) override;
    void RemoveAllLibraries() override;
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;
    void LockLibraries() override { m_kLock.Lock(); }
    void UnlockLibraries() override { m_kLock.Unlock(); }

    uint32_t GetMajorVertexShaderVersion(uint32_t uiVersion) override { return (uiVersion >> 8) & 0xFF; }
    uint32_t GetMinorVertexShaderVersion(uint32_t uiVersion) override { return uiVersion & 0xFF; }
    uint32_t CreateVertexShaderVersion(uint32_t uiMajor, uint32_t uiMinor) override;
    uint32_t GetMajorGeometryShaderVersion(uint32_t uiVersion) override { return (uiVersion >> 8) & 0xFF; }
    uint32_t GetMinorGeometryShaderVersion(uint32_t uiVersion) override { return uiVersion & 0xFF; }
    uint32_t CreateGeometryShaderVersion(uint32_t uiMajor, uint32_t uiMinor) override;
    uint32_t GetMajorPixelShaderVersion(uint32_t uiVersion) override { return (uiVersion >> 8) & 0xFF; }
    uint32_t GetMinorPixelShaderVersion(uint32_t uiVersion) override { return uiVersion & 0xFF; }
    uint32_t CreatePixelShaderVersion(uint32_t uiMajor, uint32_t uiMinor) override;
    const char* GetPlatformName() override { return "D3D10"; }
    // The program directories of the Direct3D 10 program factory (nothing without it).
    void AddProgramDirectory(const char* pcDirectory) override;
    void RemoveProgramDirectory(const char* pcDirectory) override;
    void RemoveAllProgramDirectories() override;

    ClassCreateCallback GetDefaultClassCreateCallback() const override { return nullptr; }
    RunParserCallback GetDefaultRunParserCallback() const override { return nullptr; }
    ErrorCallback GetDefaultErrorCallback() const override { return nullptr; }

    // Every registered shader lets go of its device objects.
    void NotifyDeviceLost();
    // With a Direct3D 10 renderer: every registered shader that is not initialised remakes them.
    void NotifyDeviceReset();

    // The registry key of a name and implementation: a separator keeps ("X1", 3) and ("X", 13)
    // apart.
    static std::string MakeShaderKey(const char* pcName, unsigned int uiImplementation);
    unsigned int GetShaderCount() const { return m_kShaders.GetCount(); }
    unsigned int GetLibraryCount() const { return m_kLibraries.GetCount(); }

protected:
    NiD3D10ShaderFactory();
    template <class Visit>
    void ForEachShader(Visit kVisit);

    NiTStringPointerMap<NiShader*> m_kShaders;
    NiShaderLibraryMap m_kLibraries;
    NiCriticalSection m_kLock;
};
