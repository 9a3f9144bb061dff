#pragma once
// The set-up of the shader libraries, once at start-up: from the shader list, the packaged
// effect and NSB files of the archives; without effect files in the list, the text shaders and
// libraries of the shader folders. Either way binary shaders of the class
// "ObjectPickBinaryShader" become the picking shader.
#include <string>
#include <vector>

class NiD3DShaderInterface;
class NiRenderer;
class NiShaderLibrary;
class TiXmlElement;

class ShaderHelper
{
public:
    ShaderHelper() = default;
    ~ShaderHelper() {}
    ShaderHelper(const ShaderHelper&) = delete;
    ShaderHelper& operator=(const ShaderHelper&) = delete;

    // Always true; failures of the folder path show message boxes and go on.
    bool SetupShaderSystem(const char* programFolders[], unsigned int programFolderCount, const char* shaderFolders[],
                           unsigned int shaderFolderCount);
    void Release() {}

    unsigned int GetShaderFolderCount() const { return m_shaderFolderCount; }

    static bool ms_bSilhouetteShader;

private:
    unsigned int m_shaderFolderCount = 0;
    const char** m_shaderFolders = nullptr;
};

// The shader list "xmls\ShaderListInfo.xml": its effect-file and NSB-file names.
void ReadShaderListInfo();
// The same from a parsed list's root element (null: nothing).
void ReadShaderListInfo(const TiXmlElement* root);
void AddFxoName(const char* pFxoName);
void AddNSBName(const char* pNSBName);
void ClearShaderListNames();
const std::vector<std::string>& GetFxoNames();
const std::vector<std::string>& GetNSBNames();

// The binary-shader class callback: the picking shader for "ObjectPickBinaryShader", else null.
NiD3DShaderInterface* CreatePickShader(const char* className);

// The folder path's library callbacks: each clears the library and forwards to the engine's
// folder loader of NSB or effect libraries, or to its text-shader parser.
bool LoadNSBLibrary(const char* libraryName, NiRenderer* renderer, unsigned int folderCount, const char* const* folders,
                    bool recursive, NiShaderLibrary** library);
bool LoadFXLibrary(const char* libraryName, NiRenderer* renderer, unsigned int folderCount, const char* const* folders,
                   bool recursive, NiShaderLibrary** library);
unsigned int RunNSFParser(const char* libraryName, NiRenderer* renderer, const char* folder, bool recursive);

// The engine's folder loaders the callbacks forward to (null: the default). Effect files and
// binary shader files load through the engine's libraries; text shaders (".NSF") are compiled
// by the engine's NSF compiler into binary shader files beside them.
typedef bool (*ShaderLibraryLoader)(NiRenderer* renderer, unsigned int folderCount, const char* const* folders,
                                    bool recursive, NiShaderLibrary** library);
typedef unsigned int (*ShaderParser)(const char* folder, bool recursive);
void SetShaderLibraryLoaders(ShaderLibraryLoader nsbLoader, ShaderLibraryLoader fxLoader, ShaderParser nsfParser);
