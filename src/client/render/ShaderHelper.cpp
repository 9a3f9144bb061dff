/*
 * Sets up the shader system in one of two ways, decided by the shader list file. If the list names
 * effect files, libraries are created from the listed names; otherwise the given program folders
 * are registered and the shader folders are parsed and loaded through factory callbacks. The names
 * gather in two shared lists, which set-up clears and refills before it decides. The callbacks
 * fetch their loaders from a shared table at each call, so replacements must be in place before
 * set-up runs.
 */
#include "client/render/ShaderHelper.h"

#include "client/render/ColorPicker.h"
#include "client/render/ShaderLibraries.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/shaders/nsf/NSFShaderParser.h"
#include "engine/system/NiSystem.h"

#include <tinyxml.h>

namespace
{
// Held inside a function so that the list is constructed on first use and can be filled at any
// point of start-up.
std::vector<std::string>& ShaderHelperFxoNames()
{
    static std::vector<std::string> s_names;
    return s_names;
}

std::vector<std::string>& ShaderHelperNSBNames()
{
    static std::vector<std::string> s_names;
    return s_names;
}

void ShaderHelperInstallPickShader()
{
    NSBShader::SetCreateNiBinaryShaderCallback(&CreatePickShader);
}

// The binary shader files (".nsb") of the shader folders.
bool ShaderHelperLoadNSBFolders(NiRenderer* renderer, unsigned int folderCount, const char* const* folders,
                                bool recursive, NiShaderLibrary** library)
{
    return NSBShaderLibrary::LoadShaderLibrary(nullptr, renderer, folderCount, folders, recursive, library);
}

// Starts out with the default loaders, so set-up works without any call to
// SetShaderLibraryLoaders.
struct SShaderHelperLoaders
{
    ShaderLibraryLoader nsb = &ShaderHelperLoadNSBFolders;
    ShaderLibraryLoader fx = &LoadD3DXEffectShaderLibrary;
    ShaderParser nsf = &RunParser;
};

SShaderHelperLoaders& ShaderHelperLoaders()
{
    static SShaderHelperLoaders s_loaders;
    return s_loaders;
}

// Takes over the library: it goes to the factory or, when there is none, is deleted. The caller
// must not use the pointer afterwards.
void ShaderHelperRegister(NiShaderLibrary* library)
{
    if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
        factory->InsertLibrary(library);
    else
        delete library;
}
} // namespace

void AddFxoName(const char* pFxoName)
{
    KASSERT(pFxoName);
    if (pFxoName)
        ShaderHelperFxoNames().emplace_back(pFxoName);
}

void AddNSBName(const char* pNSBName)
{
    KASSERT(pNSBName);
    if (pNSBName)
        ShaderHelperNSBNames().emplace_back(pNSBName);
}

void ClearShaderListNames()
{
    ShaderHelperFxoNames().clear();
    ShaderHelperNSBNames().clear();
}

// Refers to the live list, so later adds or a clear show through it; copy it to keep the names.
const std::vector<std::string>& GetFxoNames()
{
    return ShaderHelperFxoNames();
}

const std::vector<std::string>& GetNSBNames()
{
    return ShaderHelperNSBNames();
}

// If the file cannot be loaded, the lists stay as they are, which after a clear means empty and
// sends set-up to the folders.
void ReadShaderListInfo()
{
    std::string path;
    CDataPath::GetDataPath("xmls\\ShaderListInfo.xml", path);
    TiXmlDocument document;
    if (LoadFromZip(document, path.c_str()))
        ReadShaderListInfo(document.RootElement());
}

void ReadShaderListInfo(const TiXmlElement* root)
{
    if (!root)
        return;
    // Stays zero when the attribute is absent or not a number, so a list has to switch itself on
    // to be read.
    int active = 0;
    root->QueryIntAttribute("active", &active);
    if (active == 0)
        return;
    const char* folder = root->Attribute("foldername");
    // Joined to the names as it stands, with no separator added: "a/" and "b" give "a/b", while
    // "a" and "b" give "ab".
    const std::string prefix = folder ? folder : "";
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        const char* name = e->Attribute("name");
        if (!name)
            continue;
        const std::string value = e->ValueStr();
        if (value == "ShaderData")
            AddFxoName((prefix + name).c_str());
        else if (value == "NSBData")
            AddNSBName((prefix + name).c_str());
        else if (value == "Directory")
            NiD3DShaderProgramFactory::AddProgramDirectory(name);
    }
}

NiD3DShaderInterface* CreatePickShader(const char* className)
{
    if (className && std::string(className) == "ObjectPickBinaryShader")
        return new ObjectPickBinaryShader;
    return nullptr;
}

// A null argument puts the default loader back, so three nulls undo earlier replacements.
void SetShaderLibraryLoaders(ShaderLibraryLoader nsbLoader, ShaderLibraryLoader fxLoader, ShaderParser nsfParser)
{
    SShaderHelperLoaders& loaders = ShaderHelperLoaders();
    loaders.nsb = nsbLoader ? nsbLoader : &ShaderHelperLoadNSBFolders;
    loaders.fx = fxLoader ? fxLoader : &LoadD3DXEffectShaderLibrary;
    loaders.nsf = nsfParser ? nsfParser : &RunParser;
}

bool LoadNSBLibrary(const char*, NiRenderer* renderer, unsigned int folderCount, const char* const* folders,
                    bool recursive, NiShaderLibrary** library)
{
    // The output is cleared before the loader runs, so a loader that fails without writing to it
    // leaves null, not a stale pointer.
    if (!library)
        return false;
    *library = nullptr;
    return ShaderHelperLoaders().nsb(renderer, folderCount, folders, recursive, library);
}

bool LoadFXLibrary(const char*, NiRenderer* renderer, unsigned int folderCount, const char* const* folders,
                   bool recursive, NiShaderLibrary** library)
{
    if (!library)
        return false;
    *library = nullptr;
    return ShaderHelperLoaders().fx(renderer, folderCount, folders, recursive, library);
}

unsigned int RunNSFParser(const char*, NiRenderer*, const char* folder, bool recursive)
{
    return ShaderHelperLoaders().nsf(folder, recursive);
}

bool ShaderHelper::SetupShaderSystem(const char* programFolders[], unsigned int programFolderCount,
                                     const char* shaderFolders[], unsigned int shaderFolderCount)
{
    ShaderHelperInstallPickShader();
    // Cleared first, so that running set-up again does not list each name twice.
    ClearShaderListNames();
    ReadShaderListInfo();
    // The effect names alone decide: with none of them but five binary names, the folders are
    // still used and the binary names go unused.
    if (!GetFxoNames().empty())
    {
        NiDX9Renderer* renderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
        ShaderHelperRegister(CD3DXBinaryEffectShaderLibrary::Create(renderer, GetFxoNames()));
        if (!GetNSBNames().empty())
            ShaderHelperRegister(CNSBBinaryShaderLibrary::Create(renderer, GetNSBNames()));
        ShaderHelperInstallPickShader();
        return true;
    }
    for (unsigned int i = 0; i < programFolderCount; i++)
        NiD3DShaderProgramFactory::AddProgramDirectory(programFolders[i]);
    m_shaderFolderCount = shaderFolderCount;
    m_shaderFolders = shaderFolders;
    // Registered before the loop below, whose parser runs are meant to reach RunNSFParser. A
    // folder that fails shows a message and the others are still parsed.
    NiShaderFactory::SetRunParserCallback(&RunNSFParser);
    for (unsigned int i = 0; i < shaderFolderCount; i++)
        if (!NiShaderFactory::RunShaderParser(nullptr, shaderFolders[i], true))
            NiMessageBox("NSF parser library failed to parse any shaders!", "ERROR");
    ShaderHelperInstallPickShader();
    // The factory is given one callback at a time, so each load must directly follow its own:
    // first the binary shaders, then the effects. Failures are shown, but do not change the
    // result.
    NiShaderFactory::SetClassCreateCallback(&LoadNSBLibrary);
    if (!NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, shaderFolderCount, shaderFolders, true))
        NiMessageBox("NSB shader library failed to load any shaders!", "ERROR");
    NiShaderFactory::SetClassCreateCallback(&LoadFXLibrary);
    if (!NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, shaderFolderCount, shaderFolders, true))
        NiMessageBox("FX shader library failed to load any shaders!", "ERROR");
    // The folders are the caller's: kept only while the set-up runs.
    m_shaderFolders = nullptr;
    return true;
}
