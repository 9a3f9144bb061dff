/*
 * Finds or makes shader programs by name and keeps the tables needed for that. A create call first
 * looks for a program already listed under the shader name, then picks a creator by file extension
 * or type name, lets it build the program and lists the result. The factory object holds the
 * program tables, the search directories and the device, so most calls do nothing until Create has
 * run. The creator registry is a separate static that can be filled before the factory exists and
 * outlives it until it is destroyed explicitly.
 */
#include "engine/dx9/NiD3DShaderProgramFactory.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramCreator.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiSystem.h"

#include <cctype>
#include <cstring>

// The one shared instance; the static functions test it for null before using its tables.
NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::ms_pkFactory = nullptr;
// Built by the first registration. Shutdown does not touch it.
NiTStringPointerMap<NiD3DShaderProgramCreator*>* NiD3DShaderProgramFactory::ms_pkCreators = nullptr;

namespace
{

// The directory as the list keeps it: at most 259 characters, '\' as separator.
void NormaliseDirectory(const char* pcDirectory, char (&acBuffer)[NiD3DShaderProgramFactory::DIRECTORY_LENGTH])
{
    NiStrcpy(acBuffer, sizeof(acBuffer), pcDirectory);
    for (char* pc = acBuffer; *pc; pc++)
    {
        if (*pc == '/')
            *pc = '\\';
    }
}

// Registration and lookup both pass through here, so "VSO" and "vso" meet at the same key.
void LowerCase(const char* pcText, char (&acBuffer)[NiD3DShaderProgramFactory::TYPE_NAME_LENGTH])
{
    NiStrcpy(acBuffer, sizeof(acBuffer), pcText);
    // The cast to unsigned char is required: tolower is undefined for the negative values a plain
    // char can hold.
    for (char* pc = acBuffer; *pc; pc++)
        *pc = static_cast<char>(std::tolower(static_cast<unsigned char>(*pc)));
}

} // namespace

// Later calls return the same object without adding a reference, so one Shutdown balances any
// number of calls.
NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::Create()
{
    if (!ms_pkFactory)
    {
        ms_pkFactory = new NiD3DShaderProgramFactory;
        ms_pkFactory->IncRefCount();
    }
    return ms_pkFactory;
}

// The static pointer is cleared before the reference is dropped. While the object is being
// destroyed, the static functions already see no factory and do not reach into a half-destroyed
// one.
void NiD3DShaderProgramFactory::Shutdown()
{
    NiD3DShaderProgramFactory* pkFactory = ms_pkFactory;
    ms_pkFactory = nullptr;
    if (pkFactory)
        pkFactory->DecRefCount();
}

// Does nothing before Create, so the factory must exist first. A null renderer lets go of the
// device and clears the renderer and render state with it.
void NiD3DShaderProgramFactory::SetRenderer(NiDX9Renderer* pkRenderer)
{
    if (!ms_pkFactory)
        return;
    NiD3DUtility::HoldDevice(ms_pkFactory->m_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    ms_pkFactory->m_pkD3DRenderer = pkRenderer;
    ms_pkFactory->m_pkD3DRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

NiD3DShaderProgramFactory::~NiD3DShaderProgramFactory()
{
    NiD3DUtility::HoldDevice(m_pkD3DDevice, nullptr);
    // The list holds strings allocated in AddProgramDirectory, which it owns.
    while (!m_kProgramDirectories.IsEmpty())
        delete[] m_kProgramDirectories.RemoveHead();
    // Shutdown has already cleared the pointer; the test covers a factory whose last reference is
    // dropped elsewhere.
    if (ms_pkFactory == this)
        ms_pkFactory = nullptr;
}

// Adds to the front, so the directory added last is searched first: after "base" and then "mod", a
// file present in both is taken from "mod". A directory already listed, ignoring case and the kind
// of slash, keeps its old place.
void NiD3DShaderProgramFactory::AddProgramDirectory(const char* pcDirectory)
{
    if (!ms_pkFactory || !pcDirectory || !*pcDirectory)
        return;
    char acDirectory[DIRECTORY_LENGTH];
    NormaliseDirectory(pcDirectory, acDirectory);
    NiTPointerList<char*>& kList = ms_pkFactory->m_kProgramDirectories;
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
    {
        // GetNext returns the current entry and moves kPos on, which is what advances the loop.
        if (NiStricmp(kList.GetNext(kPos), acDirectory) == 0)
            return;
    }
    // The length includes the terminating zero, so the copy below is a complete string.
    size_t stLength = std::strlen(acDirectory) + 1;
    char* pcCopy = new char[stLength];
    std::memcpy(pcCopy, acDirectory, stLength);
    kList.AddHead(pcCopy);
}

// Normalises its argument as AddProgramDirectory does, so "fx/dx9" removes an entry stored as
// "fx\dx9".
void NiD3DShaderProgramFactory::RemoveProgramDirectory(const char* pcDirectory)
{
    if (!ms_pkFactory || !pcDirectory)
        return;
    char acDirectory[DIRECTORY_LENGTH];
    NormaliseDirectory(pcDirectory, acDirectory);
    NiTPointerList<char*>& kList = ms_pkFactory->m_kProgramDirectories;
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
    {
        // GetNext moves kPos past the entry, so its own position is saved first for RemovePos.
        NiTListIterator kEntry = kPos;
        char* pcEntry = kList.GetNext(kPos);
        if (NiStricmp(pcEntry, acDirectory) == 0)
        {
            // Unlinked before its string is freed, and the search ends there because the list
            // holds no duplicates.
            kList.RemovePos(kEntry);
            delete[] pcEntry;
            return;
        }
    }
}

// Frees the strings along with the entries; the factory itself stays usable with an empty list.
void NiD3DShaderProgramFactory::RemoveAllProgramDirectories()
{
    if (!ms_pkFactory)
        return;
    while (!ms_pkFactory->m_kProgramDirectories.IsEmpty())
        delete[] ms_pkFactory->m_kProgramDirectories.RemoveHead();
}

// Returns the first directory and leaves kPos at the one after it. Loop on the returned string,
// not on kPos: with a single directory kPos is already null when that directory is returned. The
// string still belongs to the list.
const char* NiD3DShaderProgramFactory::GetFirstProgramDirectory(NiTListIterator& kPos)
{
    kPos = ms_pkFactory ? ms_pkFactory->m_kProgramDirectories.GetHeadPos() : nullptr;
    return GetNextProgramDirectory(kPos);
}

// Null marks the end of the list, or a factory that is gone.
const char* NiD3DShaderProgramFactory::GetNextProgramDirectory(NiTListIterator& kPos)
{
    if (!ms_pkFactory || !kPos)
        return nullptr;
    return ms_pkFactory->m_kProgramDirectories.GetNext(kPos);
}

// Tries the name as given, then its bare file name in each listed directory. The path part is
// dropped for the second step: "fx/water.vso" with the directory "data" becomes "data\water.vso".
// On false the buffer may still hold the last path tried, so callers must go by the result.
bool NiD3DShaderProgramFactory::LocateProgramFile(const char* pcFileName, char* pcBuffer, unsigned int uiBufferLength)
{
    if (!pcFileName || !pcBuffer || uiBufferLength == 0)
        return false;
    // This step needs no factory, so a directly reachable file is found even before Create.
    if (NiFile::Access(pcFileName, NiFile::READ_ONLY))
    {
        NiStrcpy(pcBuffer, uiBufferLength, pcFileName);
        return true;
    }
    if (!ms_pkFactory)
    {
        NiShaderFactory::ReportError(1, false, "No valid shader program factory\n");
        return false;
    }
    char acName[DIRECTORY_LENGTH];
    char acExt[TYPE_NAME_LENGTH];
    // Drive and directory are not wanted, hence the two nulls. The extension keeps its dot, as the
    // formats below add none.
    NiD3DUtility::SplitPath(pcFileName, nullptr, nullptr, acName, acExt);

    const NiTPointerList<char*>& kList = ms_pkFactory->m_kProgramDirectories;
    for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
    {
        const char* pcDirectory = kList.GetNext(kPos);
        if (!pcDirectory)
            break;
        size_t stLength = std::strlen(pcDirectory);
        if (stLength == 0)
        {
            NiShaderFactory::ReportError(1, false, "Invalid or no shader program directory\n");
            continue;
        }
        char cLast = pcDirectory[stLength - 1];
        // Avoids a doubled separator when the directory was given with one at its end.
        if (cLast == '/' || cLast == '\\')
            NiSafeSprintf(pcBuffer, uiBufferLength, "%s%s%s", pcDirectory, acName, acExt);
        else
            NiSafeSprintf(pcBuffer, uiBufferLength, "%s\\%s%s", pcDirectory, acName, acExt);
        if (NiFile::Access(pcBuffer, NiFile::READ_ONLY))
            return true;
        // A miss is reported for the directory and the search goes on with the next.
        NiShaderFactory::ReportError(1, true, "Shader program file not found %s in directory %s\n", pcFileName,
                                     pcDirectory);
    }
    return false;
}

// A name containing a dot is refused because lookup strips the dot from an extension: the creator
// for ".vso" files is registered as "vso".
bool NiD3DShaderProgramFactory::RegisterProgramCreator(const char* pcTypeName, NiD3DShaderProgramCreator* pkCreator)
{
    if (!pcTypeName || std::strchr(pcTypeName, '.'))
        return false;
    char acKey[TYPE_NAME_LENGTH];
    LowerCase(pcTypeName, acKey);
    if (!ms_pkCreators)
        ms_pkCreators = new NiTStringPointerMap<NiD3DShaderProgramCreator*>(37, true);
    ms_pkCreators->SetAt(acKey, pkCreator);
    return true;
}

// Accepts a file name or a bare type name. "water.VSO" yields ".VSO" and is looked up as "vso";
// "vso" has no extension and is used whole. "water." has nothing after its dot, so the whole name
// is tried and finds nothing, as registered names contain no dot.
NiD3DShaderProgramCreator* NiD3DShaderProgramFactory::GetProgramCreator(const char* pcName)
{
    if (!ms_pkCreators || !pcName || !*pcName)
        return nullptr;
    char acExt[TYPE_NAME_LENGTH] = {};
    NiD3DUtility::GetFileExtension(pcName, acExt, sizeof(acExt));
    // An extension with at least one character after its '.' selects; otherwise the name is
    // taken as a type name.
    const char* pcKey = (acExt[0] == '.' && acExt[1]) ? acExt + 1 : pcName;
    char acKey[TYPE_NAME_LENGTH];
    LowerCase(pcKey, acKey);
    NiD3DShaderProgramCreator* pkCreator = nullptr;
    if (!ms_pkCreators->GetAt(acKey, pkCreator))
        return nullptr;
    return pkCreator;
}

// Removes the creator under whatever names it was registered. After a removal the scan starts
// again from the beginning, so an iterator is not used on a map that has changed under it. The
// loop ends after a full pass without a match.
void NiD3DShaderProgramFactory::UnregisterProgramCreator(NiD3DShaderProgramCreator* pkCreator)
{
    if (!ms_pkCreators)
        return;
    bool bRemoved = true;
    while (bRemoved)
    {
        bRemoved = false;
        for (NiTMapIterator kPos = ms_pkCreators->GetFirstPos(); kPos;)
        {
            const char* pcKey = nullptr;
            NiD3DShaderProgramCreator* pkEntry = nullptr;
            ms_pkCreators->GetNext(kPos, pcKey, pkEntry);
            if (pkEntry == pkCreator)
            {
                ms_pkCreators->RemoveAt(pcKey);
                bRemoved = true;
                break;
            }
        }
    }
}

void NiD3DShaderProgramFactory::DestroyProgramCreatorRegistry()
{
    delete ms_pkCreators;
    // Cleared so that lookups return null and a later registration builds a new registry.
    ms_pkCreators = nullptr;
}

// A null name or a missing factory simply finds nothing, which the create and unregister functions
// rely on.
NiD3DVertexShader* NiD3DShaderProgramFactory::FindVertexShader(const char* pcName)
{
    NiD3DVertexShader* pkShader = nullptr;
    if (!ms_pkFactory || !pcName || !ms_pkFactory->m_kVertexShaders.GetAt(pcName, pkShader))
        return nullptr;
    return pkShader;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::FindPixelShader(const char* pcName)
{
    NiD3DPixelShader* pkShader = nullptr;
    if (!ms_pkFactory || !pcName || !ms_pkFactory->m_kPixelShaders.GetAt(pcName, pkShader))
        return nullptr;
    return pkShader;
}

// Accepts null, so the create functions can pass on a creator's result without testing it. A
// program without a name is not listed and cannot be found again.
void NiD3DShaderProgramFactory::RegisterVertexShader(NiD3DVertexShader* pkShader)
{
    if (ms_pkFactory && pkShader && pkShader->GetName())
        ms_pkFactory->m_kVertexShaders.SetAt(pkShader->GetName(), pkShader);
}

void NiD3DShaderProgramFactory::RegisterPixelShader(NiD3DPixelShader* pkShader)
{
    if (ms_pkFactory && pkShader && pkShader->GetName())
        ms_pkFactory->m_kPixelShaders.SetAt(pkShader->GetName(), pkShader);
}

void NiD3DShaderProgramFactory::UnregisterVertexShader(NiD3DVertexShader* pkShader)
{
    // Only the program's own entry goes: another program may hold the name now.
    if (pkShader && FindVertexShader(pkShader->GetName()) == pkShader)
        ms_pkFactory->m_kVertexShaders.RemoveAt(pkShader->GetName());
}

// FindPixelShader returns null without a factory, so a match also proves that ms_pkFactory can be
// used in the next step.
void NiD3DShaderProgramFactory::UnregisterPixelShader(NiD3DPixelShader* pkShader)
{
    if (pkShader && FindPixelShader(pkShader->GetName()) == pkShader)
        ms_pkFactory->m_kPixelShaders.RemoveAt(pkShader->GetName());
}

// The shader name is checked before the file: if a program is already listed under it, that one is
// returned, whatever file, entry point or target is asked for now. Null means bad arguments, no
// creator for the extension, or a creator that failed.
NiD3DVertexShader* NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
    const char* pcFileName, const char* pcShaderName, const char* pcEntryPoint, const char* pcShaderTarget,
    IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage, bool bSoftwareVP, bool bRecoverable)
{
    if (!ms_pkFactory || !pcFileName || !*pcFileName)
        return nullptr;
    if (NiD3DVertexShader* pkHeld = FindVertexShader(pcShaderName))
        return pkHeld;
    NiD3DShaderProgramCreator* pkCreator = GetProgramCreator(pcFileName);
    if (!pkCreator)
        return nullptr;
    NiD3DVertexShader* pkShader = pkCreator->CreateVertexShaderFromFile(
        pcFileName, pcShaderName, pcEntryPoint, pcShaderTarget, hDecl, uiUsage, bSoftwareVP, bRecoverable);
    // A failed creation arrives here as null and is not listed, so a later call with the same name
    // tries again.
    RegisterVertexShader(pkShader);
    return pkShader;
}

// Memory carries no extension, so pcExtOrName selects the creator: either a type name such as
// "vso" or a file name with that extension.
NiD3DVertexShader* NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
    const void* pvBuffer, unsigned int uiBufferSize, const char* pcExtOrName, const char* pcShaderName,
    const char* pcEntryPoint, const char* pcShaderTarget, IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage,
    bool bSoftwareVP, bool bRecoverable)
{
    if (!ms_pkFactory || !pvBuffer || uiBufferSize == 0)
        return nullptr;
    if (NiD3DVertexShader* pkHeld = FindVertexShader(pcShaderName))
        return pkHeld;
    NiD3DShaderProgramCreator* pkCreator = GetProgramCreator(pcExtOrName);
    if (!pkCreator)
        return nullptr;
    NiD3DVertexShader* pkShader = pkCreator->CreateVertexShaderFromBuffer(
        pvBuffer, uiBufferSize, pcShaderName, pcEntryPoint, pcShaderTarget, hDecl, uiUsage, bSoftwareVP, bRecoverable);
    RegisterVertexShader(pkShader);
    return pkShader;
}

// Follows the vertex version, with a separate table: a vertex and a pixel program may share one
// name.
NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                                       const char* pcEntryPoint,
                                                                       const char* pcShaderTarget, bool bRecoverable)
{
    if (!ms_pkFactory || !pcFileName || !*pcFileName)
        return nullptr;
    if (NiD3DPixelShader* pkHeld = FindPixelShader(pcShaderName))
        return pkHeld;
    NiD3DShaderProgramCreator* pkCreator = GetProgramCreator(pcFileName);
    if (!pkCreator)
        return nullptr;
    NiD3DPixelShader* pkShader =
        pkCreator->CreatePixelShaderFromFile(pcFileName, pcShaderName, pcEntryPoint, pcShaderTarget, bRecoverable);
    RegisterPixelShader(pkShader);
    return pkShader;
}

// Pixel version of the memory path; pcExtOrName again selects the creator.
NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
    const void* pvBuffer, unsigned int uiBufferSize, const char* pcExtOrName, const char* pcShaderName,
    const char* pcEntryPoint, const char* pcShaderTarget, bool bRecoverable)
{
    if (!ms_pkFactory || !pvBuffer || uiBufferSize == 0)
        return nullptr;
    if (NiD3DPixelShader* pkHeld = FindPixelShader(pcShaderName))
        return pkHeld;
    NiD3DShaderProgramCreator* pkCreator = GetProgramCreator(pcExtOrName);
    if (!pkCreator)
        return nullptr;
    NiD3DPixelShader* pkShader = pkCreator->CreatePixelShaderFromBuffer(pvBuffer, uiBufferSize, pcShaderName,
                                                                        pcEntryPoint, pcShaderTarget, bRecoverable);
    RegisterPixelShader(pkShader);
    return pkShader;
}

// A program that still has its handle counts as recreated, so the call can be repeated. Otherwise
// the creator stored in the program does the work, and the registry is not consulted.
bool NiD3DShaderProgramFactory::RecreateVertexShader(NiD3DVertexShader* pkShader)
{
    if (!ms_pkFactory || !pkShader)
        return false;
    if (pkShader->GetShaderHandle())
        return true;
    NiD3DShaderProgramCreator* pkCreator = pkShader->GetCreator();
    return pkCreator && pkCreator->RecreateVertexShader(pkShader);
}

// Same as for vertex programs; without a stored creator the result is false.
bool NiD3DShaderProgramFactory::RecreatePixelShader(NiD3DPixelShader* pkShader)
{
    if (!ms_pkFactory || !pkShader)
        return false;
    if (pkShader->GetShaderHandle())
        return true;
    NiD3DShaderProgramCreator* pkCreator = pkShader->GetCreator();
    return pkCreator && pkCreator->RecreatePixelShader(pkShader);
}
