/*
 * Keeps the device-side state that Direct3D 10 shader code works with, and reaches the shader
 * runtime through a table of function pointers. Each renderer holds one device reference from
 * construction to destruction, along with its constant-buffer slots and matrices. The entry-point
 * table, its lock and the warning hook are static, so all renderers share them. LoadD3D10Library
 * must fill the table before the blob, compile, profile and reflection wrappers can reach the
 * runtime; until then they return a failure value. Warnings and errors are both formatted by
 * ComposeReport and differ only in where the text goes.
 */
#include "engine/shaders/d3d10/NiD3D10Renderer.h"

#include "engine/shaders/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgram.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiColor.h"
#include "engine/shaders/d3d10/NiD3D10Error.h"
#include "engine/shaders/d3d10/NiD3D10RenderStateManager.h"

NiImplementRTTI(NiD3D10Renderer, NiRenderer);

void NiD3D10ConstantBufferSlots::Set(Stage eStage, unsigned int uiSlot, ID3D10Buffer* pkBuffer)
{
    // The unsigned compare also rejects a negative slot that a caller has cast, since -2 becomes a
    // huge number.
    if (eStage >= STAGE_COUNT || uiSlot >= SLOT_COUNT)
        return;
    // A reference to the array element, so the assignment at the end changes the table itself.
    ID3D10Buffer*& pkOld = m_aapkBuffers[eStage][uiSlot];
    // The new buffer is referenced before the old one is released. When both are the same object,
    // releasing first could drop its last reference and destroy it.
    if (pkBuffer)
        pkBuffer->AddRef();
    if (pkOld)
        pkOld->Release();
    pkOld = pkBuffer;
}

void NiD3D10ConstantBufferSlots::Clear()
{
    // Storing null through Set releases each buffer and empties its slot, so a second Clear, such
    // as the one in the slots' own destructor, finds nothing left to release.
    for (unsigned int uiStage = 0; uiStage < STAGE_COUNT; ++uiStage)
        for (unsigned int uiSlot = 0; uiSlot < SLOT_COUNT; ++uiSlot)
            Set(static_cast<Stage>(uiStage), uiSlot, nullptr);
}

NiD3D10Renderer::NiD3D10Renderer(ID3D10Device* pkDevice)
    : m_pkD3DDevice(pkDevice), m_kStageBindings(pkDevice), m_kBufferCreator(pkDevice)
{
    // A null device is accepted; the destructor makes the same test, which keeps AddRef and
    // Release paired.
    if (m_pkD3DDevice)
        m_pkD3DDevice->AddRef();
    m_pkRenderStateManager = new NiD3D10RenderStateManager;
    D3DXMatrixIdentity(&m_kView);
    D3DXMatrixIdentity(&m_kInvView);
    D3DXMatrixIdentity(&m_kProjection);
    D3DXMatrixIdentity(&m_kWorld);
}

NiD3D10Renderer::~NiD3D10Renderer()
{
    // Slots and stage bindings let go of their device objects while this renderer still holds its
    // device reference, which is released last.
    m_kConstantBufferSlots.Clear();
    m_kStageBindings.SetDevice(nullptr);
    m_kShaderInterfaces.RemoveAll();
    delete m_pkRenderStateManager;
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

void NiD3D10Renderer::SetModelTransform(const NiTransform& kWorld)
{
    NiDX9Renderer::WorldMatrixFromTransform(kWorld, m_kWorld);
}

void NiD3D10Renderer::RegisterShaderInterface(NiD3D10ShaderInterface* pkInterface)
{
    m_kShaderInterfaces.AddHead(pkInterface);
}

void NiD3D10Renderer::UnregisterShaderInterface(NiD3D10ShaderInterface* pkInterface)
{
    m_kShaderInterfaces.Remove(pkInterface);
}

void NiD3D10Renderer::GetBackgroundColor(NiColorA& kColor) const
{
    // The background colour setters store nothing, so the answer is a constant transparent black.
    kColor = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
}

void NiD3D10Renderer::ComposeReport(char* pcBuffer, size_t uiSize, const char* pcPrefix, const char* pcFormat,
                                    va_list kArgs)
{
    // The smallest useful buffer holds one character, the newline and the terminator.
    if (!pcBuffer || uiSize < 3)
        return;
    // Room is kept for the newline and the terminator.
    int iLength = std::snprintf(pcBuffer, uiSize - 1, "%s", pcPrefix ? pcPrefix : "");
    // snprintf returns the length it wanted, not what it wrote, so the count is clamped. With
    // uiSize 10 it writes at most 8 characters, and uiUsed stops at 8, leaving indexes 8 and 9 for
    // the newline and terminator.
    size_t uiUsed = iLength < 0 ? 0 : std::min(static_cast<size_t>(iLength), uiSize - 2);
    if (pcFormat && uiUsed < uiSize - 2)
    {
        iLength = std::vsnprintf(pcBuffer + uiUsed, uiSize - 1 - uiUsed, pcFormat, kArgs);
        if (iLength > 0)
            uiUsed = std::min(uiUsed + static_cast<size_t>(iLength), uiSize - 2);
    }
    // Ends the text at the counted length even when formatting failed or was skipped.
    pcBuffer[uiUsed] = '\0';
    // The zero test comes first because an empty text has no last character to read; it becomes a
    // lone newline.
    if (uiUsed == 0 || pcBuffer[uiUsed - 1] != '\n')
    {
        pcBuffer[uiUsed] = '\n';
        pcBuffer[uiUsed + 1] = '\0';
    }
}

namespace
{
NiD3D10Renderer::WarningHook& D3D10WarningHook()
{
    // A function-local static is ready at its first use, whatever order other static objects are
    // initialized in.
    static NiD3D10Renderer::WarningHook s_pfnHook = nullptr;
    return s_pfnHook;
}
} // namespace

void NiD3D10Renderer::SetWarningHook(WarningHook pfnHook)
{
    D3D10WarningHook() = pfnHook;
}

void NiD3D10Renderer::ReportWarning(const char* pcFormat, ...)
{
    char acBuffer[1024];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    ComposeReport(acBuffer, sizeof(acBuffer), "NiD3D10Renderer WARNING: ", pcFormat, kArgs);
    va_end(kArgs);
    // The text lives on this stack frame, so a hook that wants to keep it must copy it.
    if (WarningHook pfnHook = D3D10WarningHook())
        pfnHook(acBuffer);
}

void NiD3D10Renderer::ReportError(uint32_t uiCode, const char* pcFormat, ...)
{
    if (!NiD3D10Error::Exists())
        return;
    NiD3D10Error::SetLastError(uiCode);
    char acPrefix[256];
    // No separator is added after the code's text; the caller's text follows it directly.
    std::snprintf(acPrefix, sizeof(acPrefix), "NiD3D10Renderer ERROR: %s", NiD3D10Error::GetErrorText(uiCode));
    char acBuffer[2048];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    ComposeReport(acBuffer, sizeof(acBuffer), acPrefix, pcFormat, kArgs);
    va_end(kArgs);
    NiDX9Renderer::SetLastErrorString(acBuffer); // keeps at most 255 characters
}

unsigned int NiD3D10Renderer::GetFormatBits(DXGI_FORMAT eFormat)
{
    // The range tests below run in order, and each relies on the earlier ones having returned.
    // Format 10 fails the tests up to 4 and 8 and gives 64, while format 28 matches no range and
    // falls through to 32.
    const unsigned int uiFormat = static_cast<unsigned int>(eFormat);
    if (uiFormat < 1 || uiFormat > 88)
        return 0xFFFFFFFFu;
    if (uiFormat <= 4)
        return 128;
    if (uiFormat <= 8)
        return 96;
    if (uiFormat <= 22)
        return 64;
    if ((uiFormat >= 48 && uiFormat <= 59) || uiFormat == 68 || uiFormat == 69 || uiFormat == 85 || uiFormat == 86)
        return 16;
    if (uiFormat >= 60 && uiFormat <= 65)
        return 8;
    if (uiFormat == 66)
        return 1;
    // Zero is a valid answer here, distinct from the out-of-range value, so a caller must handle
    // it before using it as a size or divisor.
    if (uiFormat >= 70 && uiFormat <= 84)
        return 0; // block-compressed
    return 32;
}

NiD3D10Renderer::EntryPointTable& NiD3D10Renderer::Entries()
{
    static EntryPointTable kTable;
    return kTable;
}

NiCriticalSection& NiD3D10Renderer::LibraryLock()
{
    static NiCriticalSection kLock;
    return kLock;
}

void* NiD3D10Renderer::Entry(EntryPoint eEntry)
{
    EntryPointTable& kTable = Entries();
    // A non-null module is the only mark of a loaded table; entries that loading doesn't fill stay
    // null.
    return kTable.m_pvModule ? kTable.m_apvEntries[eEntry] : nullptr;
}

HRESULT NiD3D10Renderer::CreateBlob(SIZE_T uiSize, LPD3D10BLOB* ppkBlob)
{
    // The cast must match the signature of the function that LoadD3D10Library stores at this
    // index, as the table keeps untyped pointers.
    auto pfnCall = reinterpret_cast<CreateBlobFunc>(Entry(ENTRY_CREATE_BLOB));
    return pfnCall ? pfnCall(uiSize, ppkBlob) : D3D10_INVALIDARG_RESULT;
}

HRESULT NiD3D10Renderer::CompileShader(LPCSTR pcSource, SIZE_T uiLength, LPCSTR pcFileName,
                                       const D3D10_SHADER_MACRO* pkDefines, ID3D10Include* pkInclude, LPCSTR pcEntry,
                                       LPCSTR pcProfile, UINT uiFlags, ID3D10Blob** ppkCode, ID3D10Blob** ppkErrors)
{
    auto pfnCall = reinterpret_cast<CompileShaderFunc>(Entry(ENTRY_COMPILE_SHADER));
    // When the entry is null, neither output pointer is written, so callers should initialize
    // them.
    return pfnCall ? pfnCall(pcSource, uiLength, pcFileName, pkDefines, pkInclude, pcEntry, pcProfile, uiFlags, ppkCode,
                             ppkErrors)
                   : D3D10_INVALIDARG_RESULT;
}

LPCSTR NiD3D10Renderer::GetGeometryShaderProfile(ID3D10Device* pkDevice)
{
    auto pfnCall = reinterpret_cast<GetProfileFunc>(Entry(ENTRY_GET_GEOMETRY_SHADER_PROFILE));
    return pfnCall ? pfnCall(pkDevice) : nullptr;
}

LPCSTR NiD3D10Renderer::GetPixelShaderProfile(ID3D10Device* pkDevice)
{
    auto pfnCall = reinterpret_cast<GetProfileFunc>(Entry(ENTRY_GET_PIXEL_SHADER_PROFILE));
    return pfnCall ? pfnCall(pkDevice) : nullptr;
}

LPCSTR NiD3D10Renderer::GetVertexShaderProfile(ID3D10Device* pkDevice)
{
    auto pfnCall = reinterpret_cast<GetProfileFunc>(Entry(ENTRY_GET_VERTEX_SHADER_PROFILE));
    return pfnCall ? pfnCall(pkDevice) : nullptr;
}

HRESULT NiD3D10Renderer::ReflectShader(const void* pvCode, SIZE_T uiLength, ID3D10ShaderReflection** ppkReflection)
{
    auto pfnCall = reinterpret_cast<ReflectShaderFunc>(Entry(ENTRY_REFLECT_SHADER));
    return pfnCall ? pfnCall(pvCode, uiLength, ppkReflection) : D3D10_INVALIDARG_RESULT;
}

bool NiD3D10Renderer::LoadD3D10Library()
{
    NiCriticalSection& kLock = LibraryLock();
    kLock.Lock();
    EntryPointTable& kTable = Entries();
    // Loads are not counted: a repeated call changes nothing, and a single release empties the
    // table however many loads came before.
    if (!kTable.m_pvModule)
    {
        // The platform layer is this system's runtime: its table is its own entry points.
        kTable.m_pvModule = &kTable;
        kTable.m_apvEntries[ENTRY_CREATE_BLOB] = reinterpret_cast<void*>(&D3D10CreateBlob);
        kTable.m_apvEntries[ENTRY_COMPILE_SHADER] = reinterpret_cast<void*>(&D3D10CompileShader);
        kTable.m_apvEntries[ENTRY_GET_GEOMETRY_SHADER_PROFILE] =
            reinterpret_cast<void*>(&D3D10GetGeometryShaderProfile);
        kTable.m_apvEntries[ENTRY_GET_PIXEL_SHADER_PROFILE] = reinterpret_cast<void*>(&D3D10GetPixelShaderProfile);
        kTable.m_apvEntries[ENTRY_GET_VERTEX_SHADER_PROFILE] = reinterpret_cast<void*>(&D3D10GetVertexShaderProfile);
        kTable.m_apvEntries[ENTRY_REFLECT_SHADER] = reinterpret_cast<void*>(&D3D10ReflectShader);
    }
    // The lock is released by hand, so an early return added above must unlock first.
    kLock.Unlock();
    return true;
}

bool NiD3D10Renderer::IsD3D10LibraryLoaded()
{
    NiCriticalSection& kLock = LibraryLock();
    kLock.Lock();
    const bool bLoaded = Entries().m_pvModule != nullptr;
    kLock.Unlock();
    return bLoaded;
}

bool NiD3D10Renderer::ReleaseD3D10Library()
{
    NiCriticalSection& kLock = LibraryLock();
    kLock.Lock();
    EntryPointTable& kTable = Entries();
    if (kTable.m_pvModule)
    {
        // Nothing has to be freed, because the module pointer only refers to the table itself. A
        // later load fills it again.
        kTable.m_pvModule = nullptr;
        for (void*& pvEntry : kTable.m_apvEntries)
            pvEntry = nullptr;
    }
    kLock.Unlock();
    return true;
}

void NiD3D10Renderer::SetProgramConstantBuffer(NiD3D10ShaderProgram* pkProgram, NiD3D10ShaderConstantMap* pkMap)
{
    NiD3D10ShaderConstantData* pkData = pkMap ? pkMap->GetConstantData() : nullptr;
    if (!pkProgram || !pkData || !pkData->GetBuffer())
        return;
    // An index of -1 means no slot is recorded, and the slot is then looked up by name.
    int iSlot = pkData->GetBufferIndex();
    if (iSlot == -1)
    {
        const char* pcName = pkMap->GetConstantBufferName();
        const NiFixedString kName(pcName && *pcName ? pcName : "$Globals");
        // The first match ends the loop, and its position in the program's list serves as the
        // slot. If the list is "$Globals", "PerFrame", a map named "PerFrame" gets slot 1.
        for (unsigned int i = 0; i < pkProgram->GetConstantBufferCount() && iSlot == -1; i++)
        {
            NiFixedString kBuffer;
            if (pkProgram->GetConstantBufferName(i, kBuffer) && kBuffer == kName)
                iSlot = static_cast<int>(i);
        }
        if (iSlot == -1)
            return;
    }
    // Any program type other than pixel or geometry is treated as vertex.
    NiD3D10ConstantBufferSlots::Stage eStage = NiD3D10ConstantBufferSlots::STAGE_VERTEX;
    if (pkProgram->GetProgramType() == NiGPUProgram::PROGRAM_PIXEL)
        eStage = NiD3D10ConstantBufferSlots::STAGE_PIXEL;
    else if (pkProgram->GetProgramType() == NiGPUProgram::PROGRAM_GEOMETRY)
        eStage = NiD3D10ConstantBufferSlots::STAGE_GEOMETRY;
    // Set takes its own reference and ignores slots of 15 or more. This updates the slot table
    // only and makes no device call.
    m_kConstantBufferSlots.Set(eStage, static_cast<unsigned int>(iSlot), pkData->GetBuffer());
}
