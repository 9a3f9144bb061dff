/*
 * Turns folders of binary shader files into a shader library and hands out shaders from it by
 * name. LoadShaderLibrary picks the Direct3D 9 or Direct3D 10 library by the renderer's type. A
 * shared NSBShaderFileCollector gathers file paths through FindFiles, and its LoadAll overloads
 * then make one shader object per path and insert it into the library. Later lookups go from a
 * name to an NSBShader and from there, by index, to one implementation.
 */
#include "engine/shaders/nsb/NSBShaderLibrary.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/shaders/d3d10/NSBD3D10ShaderLibrary.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiStaticDataManager.h"
#include "engine/shaders/nsb/NSBLibraryShaders.h"
#include "platform/os/FindFile.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

bool NSBShaderLibrary::ms_bInitialized = false;

namespace
{
// Answers a reference to the pointer itself, so GetCollector can fill the slot and
// DestroyCollector can empty it.
NSBShaderFileCollector*& NSBCollectorSlot()
{
    static NSBShaderFileCollector* s_pkCollector = nullptr;
    return s_pkCollector;
}
} // namespace

void NiNSBShaderLibraryStartup()
{
    // The static initialiser adds the two callbacks once, however often this function is called;
    // the pending steps are run on each call.
    static const bool s_bAdded = NiStaticDataManager::AddLibrary(&NSBShaderLibrary::Init, &NSBShaderLibrary::Shutdown);
    (void)s_bAdded;
    NiStaticDataManager::RunPendingInits();
}

NSBShaderLibrary::NSBShaderLibrary() : NiD3DShaderLibrary("NSBShaderLib")
{}

NSBShaderLibrary::~NSBShaderLibrary()
{
    OutputDebugStringA("Releasing Binary Shaders!\n");
    // Drops the library's references; a shader that someone else still references outlives the
    // library.
    m_kShaders.clear();
}

NSBShader* NSBShaderLibrary::FindNSBShader(const char* pcName) const
{
    return FindNSBShaderByName(m_kShaders, pcName);
}

bool NSBShaderLibrary::InsertNSBShader(NSBShader* pkShader)
{
    return InsertNSBShaderByName(m_kShaders, m_spLibDesc, pkShader, false);
}

NiShader* NSBShaderLibrary::GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation)
{
    NSBShader* pkShader = FindNSBShader(pcName);
    return pkShader ? pkShader->GetD3DShader(pkRenderer, uiImplementation) : nullptr;
}

bool NSBShaderLibrary::ReleaseShader(NiShader* pkShader)
{
    return ReleaseNSBShaderByName(*this, pkShader);
}

// Releases one implementation, not the whole shader. False when the name is unknown, the index has
// no implementation, or the implementation's own release fails.
bool NSBShaderLibrary::ReleaseShader(const char* pcName, unsigned int uiImplementation)
{
    NSBShader* pkShader = FindNSBShader(pcName);
    NSBImplementation* pkImplementation = pkShader ? pkShader->GetImplementationByIndex(uiImplementation) : nullptr;
    return pkImplementation && pkImplementation->ReleaseShader();
}

NSBShaderLibrary* NSBShaderLibrary::LoadNSBShaders(unsigned int uiDirectoryCount, const char* const* apcDirectories,
                                                   bool bRecurse)
{
    return LoadNSBShaderFolders<NSBShaderLibrary>(uiDirectoryCount, apcDirectories, bRecurse, "LoadNSBShaders");
}

bool NSBShaderLibrary::LoadShaderLibrary(const char*, NiRenderer* pkRenderer, unsigned int uiDirectoryCount,
                                         const char* const* apcDirectories, bool bRecurse, NiShaderLibrary** ppkLibrary)
{
    // Cleared first, so the caller sees null on every path that yields no library, including the
    // last branch, which returns without writing here again.
    if (ppkLibrary)
        *ppkLibrary = nullptr;
    NiShaderLibrary* pkLibrary = nullptr;
    if (NiIsKindOf(NiDX9Renderer, pkRenderer))
    {
        NSBShaderLibrary* pkDX9 = LoadNSBShaders(uiDirectoryCount, apcDirectories, bRecurse);
        if (pkDX9)
            pkDX9->SetRenderer(pkRenderer);
        pkLibrary = pkDX9;
    }
    else if (NiIsKindOf(NiD3D10Renderer, pkRenderer))
    {
        pkLibrary = NSBD3D10ShaderLibrary::LoadNSBD3D10Shaders(uiDirectoryCount, apcDirectories, bRecurse);
    }
    else
    {
        // Without a renderer of either kind both libraries are built and dropped: nothing can
        // draw with them.
        NSBShaderLibraryPtr spDX9 = LoadNSBShaders(uiDirectoryCount, apcDirectories, bRecurse);
        if (spDX9)
            spDX9->SetRenderer(pkRenderer);
        NSBD3D10ShaderLibraryPtr spD3D10 =
            NSBD3D10ShaderLibrary::LoadNSBD3D10Shaders(uiDirectoryCount, apcDirectories, bRecurse);
        // True here means that a folder load worked, not that the caller received a library:
        // *ppkLibrary is still null.
        return spDX9 != nullptr || spD3D10 != nullptr;
    }
    // With nowhere to hand the library, a smart pointer takes it and drops it at once, so the load
    // serves only to answer whether it succeeded.
    if (ppkLibrary)
        *ppkLibrary = pkLibrary;
    else if (pkLibrary)
        NiShaderLibraryPtr spDrop = pkLibrary;
    return pkLibrary != nullptr;
}

// Created on first use and shared until DestroyCollector; paths collected earlier are still in it.
NSBShaderFileCollector* NSBShaderFileCollector::GetCollector()
{
    NSBShaderFileCollector*& pkCollector = NSBCollectorSlot();
    if (!pkCollector)
        pkCollector = new NSBShaderFileCollector;
    return pkCollector;
}

void NSBShaderFileCollector::DestroyCollector()
{
    // Deleting null does nothing, so this may be called when no collector was made. The slot is
    // reset so that the next GetCollector builds an empty one.
    delete NSBCollectorSlot();
    NSBCollectorSlot() = nullptr;
}

// Paths are appended to m_kFiles, so several folders can be scanned one after another before
// LoadAll. The count covers this call and its subfolders only.
unsigned int NSBShaderFileCollector::FindFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse)
{
    // The empty folder name must be refused here: the separator test below reads the character at
    // uiLength - 1.
    if (!pcDirectory || !pcDirectory[0] || !pcExtension || !pcExtension[0])
        return 0;
    char acDirectory[MAX_PATH];
    std::snprintf(acDirectory, sizeof(acDirectory), "%s", pcDirectory);
    const size_t uiLength = std::strlen(acDirectory);
    if (acDirectory[uiLength - 1] != '\\' && acDirectory[uiLength - 1] != '/')
    {
        // The separator and the NUL both need room: with a 260-byte buffer a folder of 258
        // characters still fits and one of 259 is refused.
        if (uiLength + 1 >= sizeof(acDirectory))
            return 0;
        acDirectory[uiLength] = '\\';
        acDirectory[uiLength + 1] = '\0';
    }
    NiPath::Standardize(acDirectory);

    char acPattern[MAX_PATH];
    // snprintf answers the length it wanted to write, so a result as large as the buffer means a
    // shortened pattern, which would search elsewhere.
    if (std::snprintf(acPattern, sizeof(acPattern), "%s*", acDirectory) >= static_cast<int>(sizeof(acPattern)))
        return 0;
    WIN32_FIND_DATAA kData;
    HANDLE hSearch = FindFirstFileA(acPattern, &kData);
    if (hSearch == INVALID_HANDLE_VALUE)
        return 0;
    unsigned int uiFound = 0;
    do
    {
        char acPath[MAX_PATH];
        // A path too long for the buffer is skipped; continue jumps to the FindNextFileA test, so
        // the scan still moves on.
        if (std::snprintf(acPath, sizeof(acPath), "%s%s", acDirectory, kData.cFileName) >=
            static_cast<int>(sizeof(acPath)))
            continue;
        // When the attributes can't be read the entry is treated as a file and goes on to the
        // extension test.
        const DWORD uiAttributes = GetFileAttributesA(acPath);
        if (uiAttributes != INVALID_FILE_ATTRIBUTES && (uiAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            // These entries name the folder itself and its parent; following them would scan the
            // same folders again.
            if (std::strcmp(kData.cFileName, ".") == 0 || std::strcmp(kData.cFileName, "..") == 0)
                continue;
            if (bRecurse)
            {
                char acSub[MAX_PATH];
                if (std::snprintf(acSub, sizeof(acSub), "%s\\", acPath) < static_cast<int>(sizeof(acSub)))
                    uiFound += FindFiles(acSub, pcExtension, bRecurse);
            }
            continue;
        }
        char acExt[256];
        NiD3DUtility::GetFileExtension(acPath, acExt, sizeof(acExt));
        if (strcasecmp(acExt, pcExtension) == 0)
        {
            m_kFiles.push_back(acPath);
            uiFound++;
        }
    } while (FindNextFileA(hSearch, &kData));
    FindClose(hSearch);
    return uiFound;
}

namespace
{
// Loads every collected file not yet held by name into a library of either side.
template <class Library, class Shader>
bool NSBCollectorLoadAll(const std::vector<std::string>& kFiles, Library* pkLibrary)
{
    // Folders without shader files count as success.
    if (kFiles.empty())
        return true;
    unsigned int uiInserted = 0;
    bool bFailed = false;
    for (const std::string& kPath : kFiles)
    {
        char acName[260];
        // The lookup uses the file name without folder or extension, so a second file of that name
        // in another folder is skipped once a shader of that name is held.
        NiD3DUtility::SplitPath(kPath.c_str(), nullptr, nullptr, acName, nullptr);
        if (pkLibrary->FindNSBShader(acName))
            continue;
        // The smart pointer frees the shader when loading or insertion fails.
        NiPointer<Shader> spShader = new Shader;
        if (spShader->Load(kPath.c_str()) && pkLibrary->InsertNSBShader(spShader))
        {
            uiInserted++;
            continue;
        }
        // A damaged file is named on the debug output; the others still load.
        char acLine[600];
        std::snprintf(acLine, sizeof(acLine), "NSB shader file %s could not be loaded\n", kPath.c_str());
        OutputDebugStringA(acLine);
        bFailed = true;
    }
    // One file inserted and two damaged gives true; a single damaged file gives false; files that
    // were all held already give true, since none failed.
    return uiInserted > 0 || !bFailed;
}
} // namespace

bool NSBShaderFileCollector::LoadAll(NSBShaderLibrary* pkLibrary)
{
    return NSBCollectorLoadAll<NSBShaderLibrary, NSBShader>(m_kFiles, pkLibrary);
}

bool NSBShaderFileCollector::LoadAll(NSBD3D10ShaderLibrary* pkLibrary)
{
    return NSBCollectorLoadAll<NSBD3D10ShaderLibrary, NSBD3D10Shader>(m_kFiles, pkLibrary);
}
