#pragma once
// The Direct3D 9 program cache of one stage: its file is "<cache name>_<profile>_DX9.cache" in
// the working directory, it accepts the programs of its profile and the lower profiles of the
// same ladder, compiles generated HLSL text under "<dir>\<cache name>\<program>-V.hlsl" (or
// "-P.hlsl") and keeps each program's compiled code in the file.
#include "engine/main/NiGPUProgramCache.h"

struct ID3DXBuffer;

NiSmartPointer(NiD3DGPUProgramCache);

class NiD3DGPUProgramCache : public NiGPUProgramCache
{
public:
    enum
    {
        PATH_LENGTH = 260,
        CLASS_NAME_BYTES = 256
    };

    NiD3DGPUProgramCache(uint32_t uiVersion, const char* pcWorkingDir, unsigned int uiProgramType,
                         const NiFixedString& kShaderProfile, const char* pcCacheName, bool bAutoWriteToDisk,
                         bool bWriteDebugFile, bool bLocked, bool bLoad);
    ~NiD3DGPUProgramCache() override;

    NiGPUProgram* CompileProgram(const NiFixedString& kName, const char* pcProgramText,
                                 ResourceList& kUniforms) override;
    const char* GetLanguage() const override { return "hlsl"; }
    const char* GetPlatform() const override { return "DX9"; }
    bool WriteProgram(FileWriter& kFile, NiGPUProgram* pkProgram) override;
    bool ReadProgram(FileReader& kFile, const NiFixedString& kName, NiGPUProgramPtr& spProgram, bool bSkip) override;
    // Writes the text (without its NUL) to the path, making its folder; false when the cache
    // has no usable working directory or the file cannot be written.
    virtual bool WriteProgramText(const char* pcPath, const char* pcText);

    unsigned int GetProgramType() const { return m_uiProgramType; }
    bool GetWriteDebugFile() const { return m_bWriteDebugFile; }
    const NiFixedString& GetCacheName() const { return m_kCacheName; }

    // The profiles a cache of the type and profile accepts, most capable first; none for a
    // profile outside the type's ladder. Returns the count written (at most uiMax).
    static unsigned int GetProfileLadder(unsigned int uiProgramType, const char* pcProfile, const char** ppcOut,
                                         unsigned int uiMax);
    // The class names of the two program records.
    static const char* GetVertexClassName() { return "NiD3DHLSLVertexShader"; }
    static const char* GetPixelClassName() { return "NiD3DHLSLPixelShader"; }

protected:
    // The shader-program side the cache reaches: compiling program text through the program
    // factory (the path's "hlsl" extension chooses the HLSL creator), making a program from
    // compiled code through the HLSL creator (entered in the factory's maps), and reading a
    // program's code back (none for a program that is not a Direct3D shader program).
    virtual NiGPUProgram* CreateProgramFromText(const char* pcText, unsigned int uiLength, const char* pcPath);
    virtual NiGPUProgram* CreateProgramFromCode(bool bVertex, ID3DXBuffer* pkCode, unsigned int uiSize,
                                                const NiFixedString& kName);
    virtual bool GetProgramCode(NiGPUProgram* pkProgram, const void*& pvCode, unsigned int& uiSize);

    unsigned int m_uiProgramType;
    bool m_bWriteDebugFile;
    NiFixedString m_kCacheName;
};
