// The Direct3D object, the system description and the value mapping of the creation parameters.
#include "engine/dx9/NiDX9Renderer.h"

#include <cstring>

// Creates and shares one Direct3D 9 object, and turns the engine's creation settings into the
// values Direct3D expects. The object, its creation function and the system description are
// static, so all renderers use the same ones, and the functions that create or release them take
// one critical section. GetSystemDesc creates the object on demand and caches a description built
// from it; ReleaseDirect3D9 discards both. BuildPresentParams combines the mapping functions with
// the adapter and device descriptions, then corrects the result to what the hardware and the
// window mode allow.
IDirect3D9* NiDX9Renderer::ms_pkD3D9 = nullptr;
NiDX9Renderer::Direct3DCreate9Function NiDX9Renderer::ms_pfnD3DCreate9 = nullptr;
bool NiDX9Renderer::ms_bCreateFunctionInstalled = false;
NiDX9SystemDescription* NiDX9Renderer::ms_pkSystemDesc = nullptr;
char NiDX9Renderer::ms_acErrorString[256] = "";
NiCriticalSection NiDX9Renderer::ms_kD3DCriticalSection;

namespace
{
// Indexed by the engine's frame buffer format number, so the order must match that enumeration.
// Slot 0 is the unknown format, which is why the array has one element more than FBFMT_NUM.
const D3DFORMAT g_aeFrameBufferFormats[NiDX9Renderer::FBFMT_NUM + 1] = {
    D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8,      D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
    D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,        D3DFMT_A8,       D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,
    D3DFMT_R16F,     D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F, D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F};

// Bits per pixel by D3DFORMAT value, 0 for the values without a pixel size.
struct BitDepthTable
{
    // The highest index used below is 117, hence 118 elements. A larger format value in the list
    // would write past the end unless this size grows with it.
    unsigned char m_aucBits[118];
    BitDepthTable() : m_aucBits{}
    {
        static const struct
        {
            unsigned char m_ucFormat, m_ucBits;
        } s_akEntries[] = {{20, 24},  {21, 32},  {22, 32},  {23, 16},  {24, 16},  {25, 16},  {26, 16},   {27, 8},
                           {28, 8},   {29, 16},  {30, 16},  {31, 32},  {32, 32},  {33, 32},  {34, 32},   {35, 32},
                           {36, 64},  {40, 16},  {41, 8},   {50, 8},   {51, 16},  {52, 8},   {60, 16},   {61, 16},
                           {62, 32},  {63, 32},  {64, 32},  {67, 32},  {70, 16},  {71, 32},  {73, 16},   {75, 32},
                           {77, 32},  {79, 32},  {80, 16},  {81, 16},  {82, 32},  {83, 32},  {101, 16},  {102, 32},
                           {110, 64}, {111, 16}, {112, 32}, {113, 64}, {114, 32}, {115, 64}, {116, 128}, {117, 16}};
        // Values not in the list keep the zero from the member initialiser, which callers read as
        // having no known pixel size.
        for (const auto& kEntry : s_akEntries)
            m_aucBits[kEntry.m_ucFormat] = kEntry.m_ucBits;
    }
};
const BitDepthTable g_kBitDepths;
} // namespace

D3DFORMAT NiDX9Renderer::GetD3DFormatFromFormat(unsigned int uiFormat)
{
    return uiFormat <= FBFMT_NUM ? g_aeFrameBufferFormats[uiFormat] : D3DFMT_UNKNOWN;
}

unsigned int NiDX9Renderer::GetFormatFromD3DFormat(D3DFORMAT eFormat)
{
    // Starts at 1 because slot 0 holds D3DFMT_UNKNOWN. An unmatched format drops out of the loop
    // and becomes FBFMT_UNKNOWN.
    for (unsigned int i = 1; i <= FBFMT_NUM; i++)
    {
        if (g_aeFrameBufferFormats[i] == eFormat)
            return i;
    }
    return FBFMT_UNKNOWN;
}

// Gives the display format that goes with a back buffer format. Display modes carry no alpha, so
// A8R8G8B8 maps to X8R8G8B8 and A1R5G5B5 to X1R5G5B5. Formats that have no display counterpart
// here, such as the floating point ones, give D3DFMT_UNKNOWN.
D3DFORMAT NiDX9Renderer::GetCompatibleAdapterFormat(unsigned int uiFormat)
{
    switch (uiFormat)
    {
    case FBFMT_R8G8B8: return D3DFMT_R8G8B8;
    case FBFMT_A8R8G8B8:
    case FBFMT_X8R8G8B8: return D3DFMT_X8R8G8B8;
    case FBFMT_R5G6B5: return D3DFMT_R5G6B5;
    case FBFMT_X1R5G5B5:
    case FBFMT_A1R5G5B5: return D3DFMT_X1R5G5B5;
    case FBFMT_A4R4G4B4:
    case FBFMT_X4R4G4B4: return D3DFMT_X4R4G4B4;
    case FBFMT_R3G3B2: return D3DFMT_R3G3B2;
    default: return D3DFMT_UNKNOWN;
    }
}

// Splits a device description number into a Direct3D device type and vertex processing flags. The
// row order of the table is the meaning of uiDevType. An out of range number returns false and
// leaves both output arguments as they were.
bool NiDX9Renderer::GetD3DDevTypeAndFlags(unsigned int uiDevType, D3DDEVTYPE& eDevType, unsigned int& uiBehaviorFlags)
{
    static const struct
    {
        D3DDEVTYPE m_eType;
        unsigned int m_uiVertexProcessing;
    } s_akTypes[DEVDESC_NUM] = {{D3DDEVTYPE_HAL, D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
                                {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                {D3DDEVTYPE_REF, D3DCREATE_MIXED_VERTEXPROCESSING}};
    if (uiDevType >= DEVDESC_NUM)
        return false;
    // Clears the pure, software, hardware and mixed bits (0x10 to 0x80) so that only one row's
    // choice remains, and keeps others such as multithreading. Flags of 0x24 with row 1 become
    // 0x04 and then 0x44.
    uiBehaviorFlags &= ~0xF0u;
    uiBehaviorFlags |= s_akTypes[uiDevType].m_uiVertexProcessing;
    eDevType = s_akTypes[uiDevType].m_eType;
    return true;
}

// The upper 16 bits select the sample type and the lower 16 the quality. The values 0 and 1 both
// mean no multisampling; BuildPresentParams gives 1 an additional meaning.
void NiDX9Renderer::MapMultisample(unsigned int uiMultisample, D3DMULTISAMPLE_TYPE& eType, DWORD& uiQuality)
{
    eType = D3DMULTISAMPLE_NONE;
    uiQuality = 0;
    if (uiMultisample <= 1)
        return;
    unsigned int uiType = uiMultisample >> 16;
    // Direct3D has no type for one sample, so its numbering starts at 2. The value 0x00030002 has
    // upper part 3, which gives the four sample type, with quality 2.
    if (uiType >= 0x0001 && uiType <= 0x000F)
        eType = static_cast<D3DMULTISAMPLE_TYPE>(uiType + 1);
    else if (uiType == 0x8000)
        eType = D3DMULTISAMPLE_NONMASKABLE;
    uiQuality = uiMultisample & 0xFFFF;
}

D3DSWAPEFFECT NiDX9Renderer::MapSwapEffect(unsigned int uiSwapEffect, bool bMultisampled)
{
    // Direct3D 9 accepts multisampling only with the discard effect, so the requested effect is
    // overridden.
    if (bMultisampled)
        return D3DSWAPEFFECT_DISCARD;
    if (uiSwapEffect == SWAPEFFECT_FLIP)
        return D3DSWAPEFFECT_FLIP;
    if (uiSwapEffect == SWAPEFFECT_COPY)
        return D3DSWAPEFFECT_COPY;
    return D3DSWAPEFFECT_DISCARD;
}

DWORD NiDX9Renderer::MapPresentationInterval(unsigned int uiInterval)
{
    switch (uiInterval)
    {
    case PRESENT_INTERVAL_IMMEDIATE: return D3DPRESENT_INTERVAL_IMMEDIATE;
    case PRESENT_INTERVAL_ONE: return D3DPRESENT_INTERVAL_ONE;
    case PRESENT_INTERVAL_TWO: return D3DPRESENT_INTERVAL_TWO;
    case PRESENT_INTERVAL_THREE: return D3DPRESENT_INTERVAL_THREE;
    case PRESENT_INTERVAL_FOUR: return D3DPRESENT_INTERVAL_FOUR;
    default: return D3DPRESENT_INTERVAL_DEFAULT;
    }
}

unsigned char NiDX9Renderer::GetFormatBitDepth(D3DFORMAT eFormat)
{
    // Compressed formats are four character codes far above the table size. The bounds test gives
    // them 0 instead of an index past the end.
    return static_cast<unsigned int>(eFormat) < sizeof(g_kBitDepths.m_aucBits) ? g_kBitDepths.m_aucBits[eFormat] : 0;
}

//------------------------------------------------------------------------------------------------

void NiDX9Renderer::SetDirect3DCreate9Function(Direct3DCreate9Function pfnCreate)
{
    NiCriticalSectionLock kLock(ms_kD3DCriticalSection);
    ms_pfnD3DCreate9 = pfnCreate;
    // Remembers whether the function came from a caller, so that ReleaseDirect3D9 keeps it.
    // Passing null returns to the linked entry point. An existing Direct3D object is not replaced;
    // the new function counts from the next creation.
    ms_bCreateFunctionInstalled = pfnCreate != nullptr;
}

// Returns 0 on success and -1 on failure. An object that already exists counts as success, and no
// reference is added for the extra call.
int NiDX9Renderer::CreateDirect3D9()
{
    NiCriticalSectionLock kLock(ms_kD3DCriticalSection);
    if (ms_pkD3D9)
        return 0;
    // The entry point of the Direct3D library: the linked one unless a test chose its own.
    if (!ms_pfnD3DCreate9)
        ms_pfnD3DCreate9 = &Direct3DCreate9;
    if (!ms_pfnD3DCreate9)
        return -1;
    ms_pkD3D9 = ms_pfnD3DCreate9(D3D_SDK_VERSION);
    return ms_pkD3D9 ? 0 : -1;
}

// Calls are not counted against CreateDirect3D9: one call drops the shared object for everyone.
// Pointers obtained from GetSystemDesc are invalid afterwards, because the description is deleted
// too.
void NiDX9Renderer::ReleaseDirect3D9()
{
    NiCriticalSectionLock kLock(ms_kD3DCriticalSection);
    if (ms_pkD3D9)
    {
        ms_pkD3D9->Release();
        ms_pkD3D9 = nullptr;
    }
    delete ms_pkSystemDesc;
    ms_pkSystemDesc = nullptr;
    if (!ms_bCreateFunctionInstalled)
        ms_pfnD3DCreate9 = nullptr;
    // The display formats belong to the library: they stay for the next Direct3D object.
}

const NiDX9SystemDescription* NiDX9Renderer::GetSystemDesc()
{
    NiCriticalSectionLock kLock(ms_kD3DCriticalSection);
    if (!ms_pkSystemDesc)
    {
        // CreateDirect3D9 takes the same critical section, so it is left during that call. It must
        // be entered again before returning, since kLock leaves it once more at the end of the
        // scope.
        ms_kD3DCriticalSection.Unlock();
        CreateDirect3D9();
        ms_kD3DCriticalSection.Lock();
        // Another thread may have built the description or released the object while the section
        // was open, so both are tested again. If no object could be created the result stays null,
        // and the next call tries again.
        if (!ms_pkSystemDesc && ms_pkD3D9)
            ms_pkSystemDesc = new NiDX9SystemDescription(ms_pkD3D9);
    }
    return ms_pkSystemDesc;
}

void NiDX9Renderer::SetLastErrorString(const char* pcError)
{
    if (!pcError)
    {
        ms_acErrorString[0] = '\0';
        return;
    }
    // strncpy writes no terminator when the text fills its limit, so the last byte is set
    // separately. Texts longer than 255 characters are cut.
    std::strncpy(ms_acErrorString, pcError, sizeof(ms_acErrorString) - 1);
    ms_acErrorString[sizeof(ms_acErrorString) - 1] = '\0';
}

//------------------------------------------------------------------------------------------------

bool NiDX9Renderer::BuildPresentParams(const NiDX9AdapterDesc* pkAdapterDesc, const NiDX9DeviceDesc* pkDeviceDesc,
                                       unsigned int uiAdapter, D3DDEVTYPE eDevType, HWND hWnd, unsigned int uiWidth,
                                       unsigned int uiHeight, unsigned int uiUseFlags, unsigned int uiMultisample,
                                       unsigned int uiFBFormat, unsigned int uiDSFormat, unsigned int uiBackBufferCount,
                                       unsigned int uiSwapEffect, unsigned int uiRefreshRate,
                                       unsigned int uiPresentationInterval, D3DPRESENT_PARAMETERS& kParams)
{
    // Fills kParams in stages: choose formats, copy the request, then correct it to supported
    // values. Failures before the memset leave kParams untouched, but a failed full screen mode
    // search returns false with it already filled, so callers must go by the return value.
    if (!pkAdapterDesc || !pkDeviceDesc)
        return false;
    const bool bWindowed = (uiUseFlags & USE_FULLSCREEN) == 0;
    const unsigned int uiColorBits = (uiUseFlags & USE_16BITBUFFERS) ? 16 : 32;

    if (uiFBFormat == FBFMT_UNKNOWN)
    {
        uiFBFormat = pkDeviceDesc->FindFrameBufferFormat(bWindowed, uiColorBits);
        // The error text is set just before each failed format or mode search returns, so the
        // caller can show the reason.
        if (uiFBFormat == FBFMT_UNKNOWN)
        {
            SetLastErrorString("Creation failed: Could not find desired framebuffer format");
            return false;
        }
    }
    const D3DFORMAT eBackBuffer = GetD3DFormatFromFormat(uiFBFormat);
    const D3DFORMAT eAdapterFormat = GetCompatibleAdapterFormat(uiFBFormat);

    D3DFORMAT eDepthStencil = static_cast<D3DFORMAT>(uiDSFormat);
    // A nonzero uiDSFormat is used directly as a D3DFORMAT, without a search. With zero, a stencil
    // request searches for 24 depth and 8 stencil bits even when 16 bit buffers were asked for;
    // otherwise depth follows the colour bits.
    if (uiDSFormat == 0)
    {
        const bool bStencil = (uiUseFlags & USE_STENCIL) != 0;
        // The depth/stencil table of the mode being made (windowed or full screen).
        eDepthStencil = pkDeviceDesc->FindDepthStencilFormat(eAdapterFormat, eBackBuffer, bStencil ? 24 : uiColorBits,
                                                             bStencil ? 8 : 0, bWindowed);
        if (eDepthStencil == D3DFMT_UNKNOWN)
        {
            SetLastErrorString("Creation failed: Could not find desired depth/stencil format");
            return false;
        }
    }

    std::memset(&kParams, 0, sizeof(kParams));
    kParams.BackBufferWidth = uiWidth;
    kParams.BackBufferHeight = uiHeight;
    kParams.BackBufferFormat = eBackBuffer;
    MapMultisample(uiMultisample, kParams.MultiSampleType, kParams.MultiSampleQuality);
    kParams.AutoDepthStencilFormat = eDepthStencil;
    kParams.BackBufferCount = uiBackBufferCount;
    kParams.EnableAutoDepthStencil = (uiUseFlags & USE_MANUALDEPTHSTENCIL) == 0;
    kParams.Windowed = bWindowed;
    // Reads the sample type that MapMultisample has just stored, so it must stay after that call.
    kParams.SwapEffect = MapSwapEffect(uiSwapEffect, kParams.MultiSampleType != D3DMULTISAMPLE_NONE);
    kParams.hDeviceWindow = hWnd;
    // The multisample value 1 asks for a lockable back buffer without multisampling. Direct3D does
    // not allow a lockable back buffer to be multisampled.
    kParams.Flags = uiMultisample == 1 ? D3DPRESENTFLAG_LOCKABLE_BACKBUFFER : 0;
    kParams.FullScreen_RefreshRateInHz = uiRefreshRate;
    kParams.PresentationInterval = MapPresentationInterval(uiPresentationInterval);

    DWORD uiLevels = 0;
    if (ms_pkD3D9 && SUCCEEDED(ms_pkD3D9->CheckDeviceMultiSampleType(uiAdapter, eDevType, eBackBuffer, bWindowed,
                                                                     kParams.MultiSampleType, &uiLevels)))
    {
        // uiLevels is a count, so valid qualities run from 0 to uiLevels - 1. A quality of 5 with
        // 4 levels is lowered to 3.
        if (kParams.MultiSampleQuality >= uiLevels)
            kParams.MultiSampleQuality = uiLevels ? uiLevels - 1 : 0;
    }
    else
    {
        // If the sample type is unsupported, or there is no Direct3D object to ask, creation goes
        // on without multisampling instead of failing.
        kParams.MultiSampleType = D3DMULTISAMPLE_NONE;
        kParams.MultiSampleQuality = 0;
    }

    // Direct3D 9 allows at most three back buffers, and at least one is needed, so 0 becomes 1 and
    // 5 becomes 3.
    if (kParams.BackBufferCount == 0)
        kParams.BackBufferCount = 1;
    else if (kParams.BackBufferCount > 3)
        kParams.BackBufferCount = 3;

    if (bWindowed)
    {
        // Direct3D requires a refresh rate of zero in windowed mode, where the desktop sets the
        // rate. Intervals of two or more are not available there either, so they fall back to
        // immediate.
        kParams.FullScreen_RefreshRateInHz = 0;
        DWORD uiInterval = kParams.PresentationInterval;
        if (uiInterval != D3DPRESENT_INTERVAL_DEFAULT && uiInterval != D3DPRESENT_INTERVAL_ONE &&
            uiInterval != D3DPRESENT_INTERVAL_IMMEDIATE)
        {
            kParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        }
    }
    else
    {
        unsigned int uiRate = uiRefreshRate;
        // The mode is looked up by display format, not back buffer format, since display modes
        // have no alpha. The rate stored afterwards is the one uiRate holds after the search.
        if (!pkAdapterDesc->FindDisplayMode(eAdapterFormat, uiWidth, uiHeight, uiRate))
        {
            SetLastErrorString("Creation failed: Could not match desired fullscreen mode");
            return false;
        }
        kParams.FullScreen_RefreshRateInHz = uiRate;
        // The default interval is 0 and would fail any bit test, so it is excluded explicitly.
        // Other intervals missing from the device caps are replaced by one.
        if ((pkDeviceDesc->GetCaps().PresentationIntervals & kParams.PresentationInterval) == 0 &&
            kParams.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT)
        {
            kParams.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        }
    }
    return true;
}
