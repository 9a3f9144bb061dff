#pragma once
// The base of the process-wide shader registry: the current factory keeps the shaders and
// shader libraries (the renderer's factory does that work), the table of global shader
// constants, and the callbacks that create libraries, run the text-shader parser and receive
// error reports.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTFixedStringMap.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiRenderer;
class NiShader;
class NiShaderLibrary;

// A named shader constant that game code updates and constant maps bind by name. Its buffer
// only grows; users read the entry's current buffer each time they write it, never a pointer
// kept from before.
class NiGlobalConstantEntry : public NiRefObject
{
public:
    NiGlobalConstantEntry(const NiFixedString& kKey, unsigned int uiType, unsigned int uiDataSize, const void* pvData);
    ~NiGlobalConstantEntry() override;

    const NiFixedString& GetKey() const { return m_kKey; }
    unsigned int GetAttributeType() const { return m_uiType; }
    unsigned int GetDataSize() const { return m_uiDataSize; }
    const void* GetDataSource() const { return m_pvData; }
    // A larger size replaces the buffer (a new buffer starts zeroed); the bytes given are then
    // copied to its start. A null pointer only makes the buffer.
    void SetData(unsigned int uiDataSize, const void* pvData);

    // Registrations under the key that are not yet released.
    unsigned int m_uiRegistrations = 0;

protected:
    NiFixedString m_kKey;
    unsigned int m_uiType;
    unsigned int m_uiDataSize = 0;
    void* m_pvData = nullptr;
};
NiSmartPointer(NiGlobalConstantEntry);

class NiShaderFactory : public NiMemObject
{
public:
    // Creates a shader library (library name may be null) for the directories given.
    typedef bool (*ClassCreateCallback)(const char* pcLibName, NiRenderer* pkRenderer, unsigned int uiDirectoryCount,
                                        const char* const* apcDirectories, bool bRecurseSubFolders,
                                        NiShaderLibrary** ppkLibrary);
    // Parses the shader source files of a directory; the count of files parsed, 0 on failure.
    typedef unsigned int (*RunParserCallback)(const char* pcLibName, NiRenderer* pkRenderer, const char* pcDirectory,
                                              bool bRecurseSubFolders);
    // Receives every error report (text, error code, second word); its result is returned to
    // the reporter.
    typedef unsigned int (*ErrorCallback)(const char* pcError, unsigned int uiErrorCode, unsigned int uiSecond);

    NiShaderFactory();
    virtual ~NiShaderFactory();
    NiShaderFactory(const NiShaderFactory&) = delete;
    NiShaderFactory& operator=(const NiShaderFactory&) = delete;

    // The current factory, or null.
    static NiShaderFactory* GetInstance() { return ms_pkShaderFactory; }

    virtual NiShader* RetrieveShader(const char* pcName, unsigned int uiImplementation, bool bReportNotFound);
    virtual NiShader* FindShader(const char* pcName, unsigned int uiImplementation);
    virtual bool ReleaseShader(NiShader* pkShader);
    virtual bool ReleaseShader(const char* pcName, unsigned int uiImplementation);
    virtual void InsertShader(NiShader* pkShader, unsigned int uiImplementation);
    virtual void RemoveShader(const char* pcName, unsigned int uiImplementation);
    virtual void RemoveAllShaders() {}
    virtual bool IsShaderFlagSet(NiShader* pkShader);
    virtual void InsertLibrary(NiShaderLibrary* pkLibrary);
    virtual NiShaderLibrary* FindLibrary(const char* pcName);
    virtual void RemoveLibrary(const char* pcName);
    virtual void RemoveAllLibraries() {}
    virtual NiShaderLibrary* GetFirstLibrary();
    virtual NiShaderLibrary* GetNextLibrary();
    // Held around a walk of the libraries made from another thread than the factory's own
    // retrievals (material look-ups of loader threads); nothing in the base.
    virtual void LockLibraries() {}
    virtual void UnlockLibraries() {}

    // Shader-version words: the renderer's factory encodes major and minor below a kind prefix.
    virtual uint32_t GetMajorVertexShaderVersion(uint32_t uiVersion);
    virtual uint32_t GetMinorVertexShaderVersion(uint32_t uiVersion);
    virtual uint32_t CreateVertexShaderVersion(uint32_t uiMajor, uint32_t uiMinor);
    virtual uint32_t GetMajorGeometryShaderVersion(uint32_t uiVersion);
    virtual uint32_t GetMinorGeometryShaderVersion(uint32_t uiVersion);
    virtual uint32_t CreateGeometryShaderVersion(uint32_t uiMajor, uint32_t uiMinor);
    virtual uint32_t GetMajorPixelShaderVersion(uint32_t uiVersion);
    virtual uint32_t GetMinorPixelShaderVersion(uint32_t uiVersion);
    virtual uint32_t CreatePixelShaderVersion(uint32_t uiMajor, uint32_t uiMinor);
    virtual const char* GetPlatformName();

    virtual ClassCreateCallback GetDefaultClassCreateCallback() const { return nullptr; }
    virtual RunParserCallback GetDefaultRunParserCallback() const { return nullptr; }
    // The default reporter writes the text to the debug output.
    virtual ErrorCallback GetDefaultErrorCallback() const { return &DebugOutputErrorCallback; }

    // Pass-throughs to the renderer's program factory.
    virtual void SetProgramDirectory(const char* pcDirectory);
    virtual void AddProgramDirectory(const char* pcDirectory);
    virtual void RemoveProgramDirectory(const char* pcDirectory);
    virtual void RemoveAllProgramDirectories();
    virtual bool LocateProgramFile(const char* pcFileName, char* pcBuffer, unsigned int uiBufferLength);

    // The slots of the current instance (nothing without one).
    static void ClearShaders();
    static void ClearLibraries();

    static bool SetClassCreateCallback(ClassCreateCallback pfnCallback);
    static bool SetRunParserCallback(RunParserCallback pfnCallback);
    static bool SetErrorCallback(ErrorCallback pfnCallback);
    ClassCreateCallback GetClassCreateCallback() const { return m_pfnClassCreate; }
    RunParserCallback GetRunParserCallback() const { return m_pfnRunParser; }
    ErrorCallback GetErrorCallback() const { return m_pfnErrorCallback; }

    // Formats the report (at most 2047 characters) and hands it to the error callback; 0
    // without a factory or a callback, else the callback's answer.
    static unsigned int ReportError(unsigned int uiErrorCode, unsigned int uiSecond, const char* pcFormat, ...)
        __attribute__((format(printf, 3, 4)));
    static unsigned int DebugOutputErrorCallback(const char* pcError, unsigned int uiErrorCode, unsigned int uiSecond);

    // Creates a library through the class-create callback and inserts it.
    static bool LoadAndRegisterShaderLibrary(const char* pcLibName, unsigned int uiDirectoryCount,
                                             const char* const* apcDirectories, bool bRecurseSubFolders);
    static unsigned int RunShaderParser(const char* pcLibName, const char* pcDirectory, bool bRecurseSubFolders);

    // Global shader constants, counted by key: the first registration makes the constant with
    // the value given (zeros without one), later ones of the same type count; the last release
    // removes it. The table is locked: loader threads register through the constant maps of
    // the shaders they load.
    static bool RegisterGlobalShaderConstant(const NiFixedString& kKey, unsigned int uiType, unsigned int uiDataSize,
                                             const void* pvData);
    static bool ReleaseGlobalShaderConstant(const NiFixedString& kKey);
    static bool UpdateGlobalShaderConstant(const NiFixedString& kKey, unsigned int uiDataSize, const void* pvData);
    static bool GetGlobalShaderConstant(const NiFixedString& kKey, unsigned int& uiDataSize, const void*& pvData);
    // The constant of the key, or null (no reference is added).
    static NiGlobalConstantEntry* GetGlobalShaderConstantEntry(const NiFixedString& kKey);

protected:
    NiGlobalConstantEntry* FindGlobal(const NiFixedString& kKey) const;

    NiTFixedStringMap<NiGlobalConstantEntryPtr> m_kGlobalConstantMap;
    NiCriticalSection m_kGlobalConstantLock;
    ClassCreateCallback m_pfnClassCreate = nullptr;
    RunParserCallback m_pfnRunParser = nullptr;
    ErrorCallback m_pfnErrorCallback = nullptr;

    // Makes the factory (or none) the current one without deleting the former (the renderer's
    // factory taking over).
    static void SetGlobalFactory(NiShaderFactory* pkFactory) { ms_pkShaderFactory = pkFactory; }

    static NiShaderFactory* ms_pkShaderFactory;
};
