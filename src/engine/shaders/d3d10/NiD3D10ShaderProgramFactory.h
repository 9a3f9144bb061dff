#pragma once
// Turns a shader program file name into a Direct3D 10 program: finds the file in the program
// directories (newest first), reads it, hands it to the creator registered for its extension,
// and keeps the program by name, one cache per stage. One process-wide instance.
#include <list>
#include <string>
#include <unordered_map>

#include "engine/shaders/d3d10/NiD3D10ShaderProgram.h"
#include "engine/system/NiMemObject.h"

class NiD3D10ShaderProgramCreator;

class NiD3D10ShaderProgramFactory : public NiMemObject
{
public:
    typedef std::list<std::string>::const_iterator DirectoryPosition;

    // Creates the instance when none exists.
    static void Create();
    static void Shutdown();
    static NiD3D10ShaderProgramFactory* GetInstance();

    // Each does nothing (and fails) without the instance.
    static void AddProgramDirectory(const char* pcPath);
    static void RemoveProgramDirectory(const char* pcPath);
    static void RemoveAllProgramDirectories();
    // Null at the end of the list (or without the instance).
    static const char* GetFirstProgramDirectory(DirectoryPosition& kPos);
    static const char* GetNextProgramDirectory(DirectoryPosition& kPos);

    static bool RegisterProgramCreator(const char* pcExtension, NiD3D10ShaderProgramCreator* pkCreator);
    static void UnregisterProgramCreator(NiD3D10ShaderProgramCreator* pkCreator);
    static NiD3D10ShaderProgramCreator* GetProgramCreator(const char* pcFileName);

    static NiD3D10VertexShader* FindVertexShader(const char* pcName);
    static NiD3D10GeometryShader* FindGeometryShader(const char* pcName);
    static NiD3D10PixelShader* FindPixelShader(const char* pcName);
    static void RegisterVertexShader(NiD3D10VertexShader* pkProgram);
    static void RegisterGeometryShader(NiD3D10GeometryShader* pkProgram);
    static void RegisterPixelShader(NiD3D10PixelShader* pkProgram);
    // A program being destroyed leaves every cache that holds it.
    static void ForgetProgram(const NiD3D10ShaderProgram* pkProgram);

    // The name itself when it exists, else the first directory holding it.
    static bool ResolveProgramFileName(const char* pcName, std::string& kResolved);
    // A blob holding the whole file, or null.
    static ID3D10Blob* LoadProgramFile(const char* pcName);

    static bool CreateVertexShaderFromFile(const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines,
                                           ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                           unsigned int uiFlags, const char* pcProgramName,
                                           NiD3D10VertexShaderPtr& spProgram);
    static bool CreateGeometryShaderFromFile(const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines,
                                             ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                             unsigned int uiFlags, const char* pcProgramName,
                                             NiD3D10GeometryShaderPtr& spProgram);
    static bool CreatePixelShaderFromFile(const char* pcFileName, const D3D10_SHADER_MACRO* pkDefines,
                                          ID3D10Include* pkInclude, const char* pcEntry, const char* pcProfile,
                                          unsigned int uiFlags, const char* pcProgramName,
                                          NiD3D10PixelShaderPtr& spProgram);

private:
    NiD3D10ShaderProgramFactory() = default;
    static NiD3D10ShaderProgramFactory*& Instance();
    static std::string NormalizeDirectory(const char* pcPath);

    std::list<std::string> m_kDirectories;
    std::unordered_map<std::string, NiD3D10VertexShader*> m_kVertexShaders;
    std::unordered_map<std::string, NiD3D10GeometryShader*> m_kGeometryShaders;
    std::unordered_map<std::string, NiD3D10PixelShader*> m_kPixelShaders;
    std::unordered_map<std::string, NiD3D10ShaderProgramCreator*> m_kCreators;
};
