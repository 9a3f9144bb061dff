/*
 * Keeps a CPU copy of six shader register files and sends each file's changed range to the device
 * in one call. The setters compare new bytes with the staged ones, copy what differs and widen
 * that file's dirty range; CommitShaderConstants then uploads and empties the ranges, so it has to
 * run after the setters and before the draw. Known bits tell whether a staged value can be trusted
 * to match the device, and tags and change counters let callers skip work for float registers.
 * After a device reset ForgetDeviceValues must run, or unchanged values would be skipped though
 * the device has lost them.
 */
#include "engine/dx9/NiDX9ShaderConstantManager.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderInputRevision.h"

#include <cstring>
#include <new>
#include <type_traits>

// Holds a reference on the device for the manager's lifetime, which the destructor gives back. The
// device may be null; staging then still works, and CommitShaderConstants does nothing.
NiDX9ShaderConstantManager::NiDX9ShaderConstantManager(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice)
    : m_pkD3DDevice(pkDevice), m_pkRenderer(pkRenderer)
{
    if (m_pkD3DDevice)
        m_pkD3DDevice->AddRef();
}

NiDX9ShaderConstantManager::~NiDX9ShaderConstantManager()
{
    // The values came from the aligned operator new[], so they must go back through the aligned
    // operator delete[] with the same alignment. Files of no registers hold null pointers, which
    // all three deletes accept.
    for (RegisterFile& kFile : m_akFiles)
    {
        ::operator delete[](kFile.m_pvValues, std::align_val_t(16));
        delete[] kFile.m_pulKnown;
        delete[] kFile.m_pulTags;
    }
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

// Sizes one register file and leaves it with nothing dirty. It does not free earlier arrays, so it
// is meant to run once for each file. With a count of 0 the arrays stay null, and the range checks
// of the setters keep them from being touched.
void NiDX9ShaderConstantManager::Allocate(File eFile, unsigned int uiCount, unsigned int uiRegisterSize)
{
    RegisterFile& kFile = m_akFiles[eFile];
    kFile.m_uiCount = uiCount;
    kFile.m_uiRegisterSize = uiRegisterSize;
    if (uiCount)
    {
        const size_t uiBytes = static_cast<size_t>(uiCount) * uiRegisterSize;
        kFile.m_pvValues = ::operator new[](uiBytes, std::align_val_t(16));
        std::memset(kFile.m_pvValues, 0, uiBytes);
        // One bit a register, rounded up to whole words: 224 registers need (224 + 63) / 64 = 4
        // words. All bits start at 0, so the first write of a register is staged even when it
        // writes the zeros already there.
        kFile.m_pulKnown = new uint64_t[(uiCount + 63) / 64]();
        if (eFile == VERTEX_FLOAT || eFile == PIXEL_FLOAT)
            kFile.m_pulTags = new uint64_t[uiCount]();
    }
    ClearDirty(kFile);
}

// Makes the next write of these registers count as a change whatever its bytes; the staged values
// themselves stay. The range must lie within an allocated file.
void NiDX9ShaderConstantManager::ForgetKnown(RegisterFile& kFile, unsigned int uiStart, unsigned int uiCount)
{
    kFile.m_ulChanges++;
    if (kFile.m_pulTags)
        std::memset(kFile.m_pulTags + uiStart, 0, static_cast<size_t>(uiCount) * sizeof(uint64_t));
    while (uiCount)
    {
        unsigned int uiBits;
        // KnownMask covers one word at a time and reports in uiBits how many registers it took.
        // For start 60 and count 10, the first pass clears bits 60 to 63 of word 0 and the second
        // bits 0 to 5 of word 1.
        kFile.m_pulKnown[uiStart >> 6] &= ~KnownMask(uiStart, uiCount, uiBits);
        uiStart += uiBits;
        uiCount -= uiBits;
    }
}

// Drops the known bits and tags but keeps the staged values and any dirty range, so writes still
// waiting are uploaded at the next commit.
void NiDX9ShaderConstantManager::ForgetDeviceValues()
{
    for (RegisterFile& kFile : m_akFiles)
    {
        // Without this step a caller that compares GetFloatChanges would believe its registers are
        // still in place.
        kFile.m_ulChanges++;
        if (kFile.m_pulKnown)
            std::memset(kFile.m_pulKnown, 0, (kFile.m_uiCount + 63) / 64 * sizeof(uint64_t));
        if (kFile.m_pulTags)
            std::memset(kFile.m_pulTags, 0, static_cast<size_t>(kFile.m_uiCount) * sizeof(uint64_t));
    }
}

void NiDX9ShaderConstantManager::ClearDirty(RegisterFile& kFile)
{
    // An empty range has its first at the count and its end at 0, so the setters can widen it with
    // a plain minimum and maximum. In a file of 224, staging registers 5 to 7 gives first 5 and
    // end 8.
    kFile.m_uiDirtyFirst = kFile.m_uiCount;
    kFile.m_uiDirtyEnd = 0;
}

// Derives the size of each register file from the device's caps. With no renderer the manager has
// no device, so it stages but never uploads.
NiDX9ShaderConstantManager* NiDX9ShaderConstantManager::Create(NiDX9Renderer* pkRenderer, const D3DCAPS9& kCaps)
{
    NiDX9ShaderConstantManager* pkManager =
        new NiDX9ShaderConstantManager(pkRenderer, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    // A stamp renewed: a constant map's record of a draw made before (see GetFloatChanges) names
    // no state of this manager, even one made where an old one lay.
    NiShaderInputRevision::NewStamp();
    // The major version is in bits 8 to 15: 0xFFFE0300 gives 3.
    const unsigned int uiVSMajor = (kCaps.VertexShaderVersion >> 8) & 0xFF;
    const unsigned int uiPSMajor = (kCaps.PixelShaderVersion >> 8) & 0xFF;

    unsigned int uiVertexFloat = kCaps.MaxVertexShaderConst;
    if (uiVertexFloat == 0 && pkRenderer && (pkRenderer->GetBehaviorFlags() & D3DCREATE_SOFTWARE_VERTEXPROCESSING))
    {
        // This flag makes CommitShaderConstants check the vertex processing mode before it uploads
        // vertex floats.
        pkManager->m_bSoftwareConstants = true;
        uiVertexFloat = 8192;
    }
    // Files not raised below stay at 0 registers, and every non-empty write to them is refused.
    unsigned int uiVertexInt = 0, uiVertexBool = 0, uiPixelFloat = 0, uiPixelInt = 0, uiPixelBool = 0;
    if (uiVSMajor == 2)
    {
        uiVertexInt = 16;
        uiVertexBool = kCaps.VS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
    }
    else if (uiVSMajor == 3)
    {
        uiVertexInt = uiVertexBool = 16;
    }
    if (uiPSMajor == 1)
    {
        uiPixelFloat = 8;
    }
    else if (uiPSMajor == 2)
    {
        uiPixelFloat = 32;
        uiPixelInt = 16;
        uiPixelBool = kCaps.PS20Caps.DynamicFlowControlDepth != 0 ? 16 : 0;
    }
    else if (uiPSMajor == 3)
    {
        uiPixelFloat = 224;
        uiPixelInt = uiPixelBool = 16;
    }
    pkManager->Allocate(VERTEX_FLOAT, uiVertexFloat, 16);
    pkManager->Allocate(PIXEL_FLOAT, uiPixelFloat, 16);
    // A boolean register is a single 4-byte BOOL, while float and integer registers hold four
    // 4-byte values. Stage picks its copy routine by this size.
    pkManager->Allocate(VERTEX_BOOL, uiVertexBool, 4);
    pkManager->Allocate(PIXEL_BOOL, uiPixelBool, 4);
    pkManager->Allocate(VERTEX_INT, uiVertexInt, 16);
    pkManager->Allocate(PIXEL_INT, uiPixelInt, 16);
    return pkManager;
}

// As in the other setters, uiCount is in registers, so pfData must hold four floats for each.
bool NiDX9ShaderConstantManager::SetVertexShaderConstantF(unsigned int uiStart, const float* pfData,
                                                          unsigned int uiCount)
{
    return Stage(VERTEX_FLOAT, uiStart, pfData, uiCount);
}

bool NiDX9ShaderConstantManager::SetVertexShaderConstantI(unsigned int uiStart, const int* piData, unsigned int uiCount)
{
    return Stage(VERTEX_INT, uiStart, piData, uiCount);
}

bool NiDX9ShaderConstantManager::SetVertexShaderConstantB(unsigned int uiStart, const BOOL* pbData,
                                                          unsigned int uiCount)
{
    return Stage(VERTEX_BOOL, uiStart, pbData, uiCount);
}

bool NiDX9ShaderConstantManager::SetPixelShaderConstantF(unsigned int uiStart, const float* pfData,
                                                         unsigned int uiCount)
{
    return Stage(PIXEL_FLOAT, uiStart, pfData, uiCount);
}

bool NiDX9ShaderConstantManager::SetPixelShaderConstantI(unsigned int uiStart, const int* piData, unsigned int uiCount)
{
    return Stage(PIXEL_INT, uiStart, piData, uiCount);
}

bool NiDX9ShaderConstantManager::SetPixelShaderConstantB(unsigned int uiStart, const BOOL* pbData, unsigned int uiCount)
{
    return Stage(PIXEL_BOOL, uiStart, pbData, uiCount);
}

// Takes the fast path when the palette fits one word of known bits and all of it is known;
// otherwise it checks element by element. Ten elements of 3 registers from register 40 need 30
// bits from bit 40 on, which crosses the word, so they take the slower path. Entries of pusOrder
// are not checked against the source's size.
bool NiDX9ShaderConstantManager::SetShaderConstantElementsF(bool bPixel, unsigned int uiStart, const float* pfSource,
                                                            const unsigned short* pusOrder, unsigned int uiElements,
                                                            unsigned int uiRegisters)
{
    RegisterFile& kFile = m_akFiles[bPixel ? PIXEL_FLOAT : VERTEX_FLOAT];
    // Worked out in 64 bits, since 65536 elements of 65536 registers would wrap to 0 in 32 bits
    // and pass the range check.
    const uint64_t ulCount = uint64_t(uiElements) * uiRegisters;
    if (uint64_t(uiStart) + ulCount > kFile.m_uiCount || (ulCount && !pfSource))
        return false;
    if (ulCount == 0)
        return true;
    const unsigned int uiCount = static_cast<unsigned int>(ulCount);
    const size_t stElementBytes = size_t(uiRegisters) * 16;
    const auto* pucSource = reinterpret_cast<const unsigned char*>(pfSource);
    // A bone palette of the usual sizes within one word of the known bits, all of it known (the
    // steady state): a loop compiled for its rows, with no walk of the known bits.
    if ((uiRegisters == 3 || uiRegisters == 4) && (uiStart & 63) + uiCount <= 64)
    {
        // A shift by 64 is undefined in C++, so a full word gets its own case. For start 70 and
        // count 12 the mask is 0xFFF shifted left by 6, that is bits 6 to 17 of word 1.
        const uint64_t ulMask = (uiCount == 64 ? ~uint64_t(0) : (uint64_t(1) << uiCount) - 1) << (uiStart & 63);
        if ((kFile.m_pulKnown[uiStart >> 6] & ulMask) == ulMask)
        {
            const bool bChanged = uiRegisters == 3
                                      ? StageKnownElements<3>(kFile, uiStart, pucSource, pusOrder, uiElements)
                                      : StageKnownElements<4>(kFile, uiStart, pucSource, pusOrder, uiElements);
            if (bChanged)
                kFile.m_ulChanges++;
            return true;
        }
    }
    // An element whose registers are all known and hold its bytes is left as it is; another is
    // staged from its first register that differs on (all of it when not known).
    const bool bAllKnown = AreKnown(kFile, uiStart, uiCount);
    // An end of 0 means nothing was staged, as a staged element always ends above 0.
    unsigned int uiFirst = 0, uiEnd = 0;
    // The elements of a palette's usual sizes (bones of three or four rows) with the count known
    // when compiled.
    const auto StageAll = [&](auto kRegisters) {
        // The constant 0 stands for a size not known when compiled; the lambda then uses
        // uiRegisters.
        const unsigned int uiElementRegisters = decltype(kRegisters)::value ? decltype(kRegisters)::value : uiRegisters;
        for (unsigned int e = 0; e < uiElements; e++)
        {
            const unsigned char* pucElement = pucSource + (pusOrder ? pusOrder[e] : e) * stElementBytes;
            const unsigned int uiElementStart = uiStart + e * uiElementRegisters;
            const unsigned int uiSame =
                CopyDiffering<16>(kFile, uiElementStart, pucElement, uiElementRegisters,
                                  bAllKnown || AreKnown(kFile, uiElementStart, uiElementRegisters));
            if (uiSame == uiElementRegisters)
                continue;
            // Elements are visited in rising register order, so the first one staged fixes the
            // start and the last one the end. With start 10 and 3 registers each, a change from
            // row 2 of element 1 and another in element 4 give the range 15 to 25, unchanged
            // elements between included.
            if (uiEnd == 0)
                uiFirst = uiElementStart + uiSame;
            uiEnd = uiElementStart + uiElementRegisters;
        }
    };
    if (uiRegisters == 3)
        StageAll(std::integral_constant<unsigned int, 3>());
    else if (uiRegisters == 4)
        StageAll(std::integral_constant<unsigned int, 4>());
    else
        StageAll(std::integral_constant<unsigned int, 0>());
    if (uiEnd == 0)
        return true;
    kFile.m_ulChanges++;
    // The whole range can be marked: an element that was skipped was known already, and every
    // other was staged just now.
    MarkKnown(kFile, uiStart, uiCount);
    if (uiFirst < kFile.m_uiDirtyFirst)
        kFile.m_uiDirtyFirst = uiFirst;
    if (uiEnd > kFile.m_uiDirtyEnd)
        kFile.m_uiDirtyEnd = uiEnd;
    return true;
}

// Uploads each dirty range and empties it. Files with nothing staged since the last commit cost no
// device call.
void NiDX9ShaderConstantManager::CommitShaderConstants()
{
    if (!m_pkD3DDevice)
        return;
    if (m_bSoftwareConstants)
    {
        NiDX9RenderState* pkState = m_pkRenderer ? m_pkRenderer->GetRenderState() : nullptr;
        if (!pkState || !pkState->GetSoftwareVertexProcessing())
        {
            // Not uploaded: the device keeps what it held before these registers were staged.
            RegisterFile& kFile = m_akFiles[VERTEX_FLOAT];
            // Has to come before ClearDirty, which wipes the range it reads. Forgetting the
            // registers makes a later write of the same bytes stage them again, once they can be
            // uploaded.
            if (kFile.m_uiDirtyFirst < kFile.m_uiDirtyEnd)
                ForgetKnown(kFile, kFile.m_uiDirtyFirst, kFile.m_uiDirtyEnd - kFile.m_uiDirtyFirst);
            ClearDirty(kFile);
        }
    }
    for (unsigned int i = 0; i < FILE_COUNT; i++)
    {
        RegisterFile& kFile = m_akFiles[i];
        if (kFile.m_uiDirtyFirst >= kFile.m_uiDirtyEnd)
            continue;
        const unsigned int uiFirst = kFile.m_uiDirtyFirst;
        const unsigned int uiCount = kFile.m_uiDirtyEnd - uiFirst;
        // The offset is in bytes, hence the register size: first register 5 of a float file starts
        // at byte 80, of a boolean file at byte 20.
        const unsigned char* pucValues =
            static_cast<const unsigned char*>(kFile.m_pvValues) + static_cast<size_t>(uiFirst) * kFile.m_uiRegisterSize;
        switch (i)
        {
        case VERTEX_FLOAT:
            m_pkD3DDevice->SetVertexShaderConstantF(uiFirst, reinterpret_cast<const float*>(pucValues), uiCount);
            break;
        case PIXEL_FLOAT:
            m_pkD3DDevice->SetPixelShaderConstantF(uiFirst, reinterpret_cast<const float*>(pucValues), uiCount);
            break;
        case VERTEX_BOOL:
            m_pkD3DDevice->SetVertexShaderConstantB(uiFirst, reinterpret_cast<const BOOL*>(pucValues), uiCount);
            break;
        case PIXEL_BOOL:
            m_pkD3DDevice->SetPixelShaderConstantB(uiFirst, reinterpret_cast<const BOOL*>(pucValues), uiCount);
            break;
        case VERTEX_INT:
            m_pkD3DDevice->SetVertexShaderConstantI(uiFirst, reinterpret_cast<const int*>(pucValues), uiCount);
            break;
        default:
            m_pkD3DDevice->SetPixelShaderConstantI(uiFirst, reinterpret_cast<const int*>(pucValues), uiCount);
            break;
        }
        ClearDirty(kFile);
    }
}

// The returned text is a string literal, so the caller must not free it. Success codes are not in
// the table either.
const char* NiDX9ErrorName(HRESULT hr)
{
    struct Name
    {
        uint32_t m_uiCode;
        const char* m_pcName;
    };
    static const Name s_akNames[] = {
        {0x80004005, "E_FAIL"},
        {0x8007000E, "E_OUTOFMEMORY"},
        {0x80070057, "E_INVALIDARG"},
        {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
        {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
        {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG"},
        {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG"},
        {0x8876081D, "D3DERR_TOOMANYOPERATIONS"},
        {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"},
        {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
        {0x88760866, "D3DERR_NOTFOUND"},
        {0x88760867, "D3DERR_MOREDATA"},
        {0x88760868, "D3DERR_DEVICELOST"},
        {0x88760869, "D3DERR_DEVICENOTRESET"},
        {0x8876086A, "D3DERR_NOTAVAILABLE"},
        {0x8876086B, "D3DERR_INVALIDDEVICE"},
        {0x8876086C, "D3DERR_INVALIDCALL"},
    };
    // HRESULT is signed and failure codes are negative, so the value is made unsigned to compare
    // with the table's codes.
    const uint32_t uiCode = static_cast<uint32_t>(hr);
    for (const Name& kName : s_akNames)
    {
        if (kName.m_uiCode == uiCode)
            return kName.m_pcName;
    }
    return "UNKNOWN!";
}
