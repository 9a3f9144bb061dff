#pragma once
// The process-wide shader factory: where shaders and shader libraries are kept and found.
// Only the access points that the engine core calls are here; the factory's work belongs to
// the shader system.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/system/NiMemObject.h"

class NiRenderer;
class NiShader;
class NiShaderLibrary;

// A shader constant shared by every constant map under one name; its value may change at any
// time, so users read its data when they write it, never a pointer kept from before.
class NiGlobalConstantEntry : public NiRefObject
{
public:
    NiGlobalConstantEntry(const char* pcKey, unsigned int uiType, unsigned int uiDataSize, const void* pvData);
    ~NiGlobalConstantEntry() override;

    const NiFixedString& GetKey() const { return m_kKey; }
    unsigned int GetAttributeType() const { return m_uiType; }
    unsigned int GetDataSize() const { return m_uiDataSize; }
    const void* GetDataSource() const { return m_pvData; }
    // Replaces the value with a copy of the bytes.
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
    // Creates a shader library from a library file while libraries are loaded.
    typedef bool (*NISHADERLIBRARY_CLASSCREATIONCALLBACK)(NiRenderer* pkRenderer, int iDirectoryCount,
                                                          const char* const* apcDirectories, bool bRecurseSubFolders,
                                                          NiShaderLibrary** ppkLibrary);
    // Parses shader source files into binary shader files.
    typedef unsigned int (*NISHADERFACTORY_RUNPARSERCALLBACK)(const char* pcLibFile, NiRenderer* pkRenderer,
                                                              const char* pcDirectory, bool bRecurseSubFolders);
    // Receives every error the shader side reports (text, error code, recoverable).
    typedef unsigned int (*NISHADERFACTORY_ERRORCALLBACK)(const char* pcError, unsigned int uiErrorCode,
                                                          bool bRecoverable);

    NiShaderFactory();
    virtual ~NiShaderFactory();

    // The factory, or null when none exists.
    static NiShaderFactory* GetInstance() { return ms_pkShaderFactory; }
    static void ClearShaders();
    static void ClearLibraries();
    static bool SetLibraryCreationCallback(NISHADERLIBRARY_CLASSCREATIONCALLBACK pfnCallback);
    static bool SetParserCallback(NISHADERFACTORY_RUNPARSERCALLBACK pfnCallback);
    static bool SetErrorCallback(NISHADERFACTORY_ERRORCALLBACK pfnCallback);
    // Formats the error and hands it to the factory's error callback; nothing happens without a
    // factory or a callback. Texts longer than 1024 characters are cut.
    static void ReportError(unsigned int uiErrorCode, bool bRecoverable, const char* pcFormat, ...)
        __attribute__((format(printf, 3, 4)));

    // Global shader constants, counted by key: the first registration makes the constant with
    // the value given, later ones count; the last release removes it.
    static bool RegisterGlobalShaderConstant(const char* pcKey, unsigned int uiType, unsigned int uiDataSize,
                                             const void* pvData);
    static bool ReleaseGlobalShaderConstant(const char* pcKey);
    // The constant of the key, or null.
    static NiGlobalConstantEntry* GetGlobalShaderConstantEntry(const char* pcKey);
    // Engine shutdown: every global constant is released.
    static void _SDMShutdown();

    NISHADERLIBRARY_CLASSCREATIONCALLBACK GetLibraryCreationCallback() const { return m_pfnClassCreate; }
    NISHADERFACTORY_RUNPARSERCALLBACK GetParserCallback() const { return m_pfnRunParser; }
    NISHADERFACTORY_ERRORCALLBACK GetErrorCallback() const { return m_pfnErrorCallback; }

    // The registry of shaders and shader libraries. This base registers nothing; the
    // renderer's own factory takes its place as the global one.
    virtual NiShader* RetrieveShader(const char*, unsigned int, bool) { return nullptr; }
    virtual NiShader* FindShader(const char*, unsigned int) { return nullptr; }
    virtual bool ReleaseShader(NiShader*) { return false; }
    virtual bool ReleaseShader(const char*, unsigned int) { return false; }
    virtual void InsertShader(NiShader*, unsigned int) {}
    virtual void RemoveShader(const char*, unsigned int) {}
    virtual void InsertLibrary(NiShaderLibrary*) {}
    virtual NiShaderLibrary* FindLibrary(const char*) { return nullptr; }
    virtual void RemoveLibrary(const char*) {}
    // Iteration over the libraries; null at the end.
    virtual NiShaderLibrary* GetFirstLibrary() { return nullptr; }
    virtual NiShaderLibrary* GetNextLibrary() { return nullptr; }
    virtual const char* GetPlatformName() const { return nullptr; }
    // Removes every shader / every shader library.
    virtual void RemoveAllShaders() {}
    virtual void RemoveAllLibraries() {}

protected:
    // Makes the factory (or none) the global one without deleting the former.
    static void SetGlobalFactory(NiShaderFactory* pkFactory) { ms_pkShaderFactory = pkFactory; }

    NISHADERLIBRARY_CLASSCREATIONCALLBACK m_pfnClassCreate = nullptr;
    NISHADERFACTORY_RUNPARSERCALLBACK m_pfnRunParser = nullptr;
    NISHADERFACTORY_ERRORCALLBACK m_pfnErrorCallback = nullptr;

    static NiShaderFactory* ms_pkShaderFactory;
};
