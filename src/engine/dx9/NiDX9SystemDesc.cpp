/*
 * Asks Direct3D 9 once, at construction, what the machine can do and keeps the answers as a tree:
 * the system holds adapters, an adapter holds its display modes and a HAL and a REF device
 * description, a device holds display formats, and a display format holds one table per
 * render-target format. The lookup methods then read only this tree and make no Direct3D calls.
 * Each level owns the objects below it and deletes them in its destructor. Depth-stencil formats
 * are addressed by their row in one fixed array, which both the filling code and the lookups use.
 * Display formats come from the caller or from a shared static list that has to be filled before
 * the description is built.
 */
#include "engine/dx9/NiDX9SystemDesc.h"

#include "engine/dx9/NiDX9Renderer.h"

#include <cstdlib>
#include <cstring>

// Only the first ms_uiDisplayFormats entries count; whatever lies beyond them is ignored.
D3DFORMAT NiDX9SystemDescription::ms_aeDisplayFormats[NiDX9SystemDescription::MAX_DISPLAY_FORMATS];
unsigned int NiDX9SystemDescription::ms_uiDisplayFormats = 0;

namespace
{
// The position in this array is the row number in every m_aaaucTable, so both must change
// together. The order also decides ties in FindDepthStencilFormat, where the later row wins: for
// 16 depth and 0 stencil bits, D16 in row 8 beats D16_LOCKABLE in row 0 when both are usable.
const D3DFORMAT g_aeDepthRows[NiDX9DeviceDesc::DisplayFormatInfo::RenderTargetInfo::ROWS] = {
    D3DFMT_D16_LOCKABLE, D3DFMT_D32,           D3DFMT_D15S1,  D3DFMT_D24S8, D3DFMT_D24X8,
    D3DFMT_D24X4S4,      D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8, D3DFMT_D16};

enum
{
    // Types 1 to 16 index the table directly and column 0 is a usable flag, so a table row needs
    // 17 bytes.
    MAX_MULTISAMPLE = 16
};

// The display modes of one format, failed enumerations left out.
template <class F>
void ForEachMode(IDirect3D9* pkD3D9, unsigned int uiAdapter, D3DFORMAT eFormat, F&& kVisit)
{
    // A format the adapter has no modes for gives a count of 0, and the visitor is then not
    // called.
    unsigned int uiCount = pkD3D9->GetAdapterModeCount(uiAdapter, eFormat);
    for (unsigned int i = 0; i < uiCount; i++)
    {
        D3DDISPLAYMODE kMode;
        if (FAILED(pkD3D9->EnumAdapterModes(uiAdapter, eFormat, i, &kMode)))
            continue;
        kVisit(kMode);
    }
}

// Table cells are single bytes, so only the low eight bits of the level count are kept.
unsigned char QualityByte(DWORD uiLevels)
{
    return static_cast<unsigned char>(uiLevels & 0xFF);
}
} // namespace

//------------------------------------------------------------------------------------------------
// Render-target tables and display-format entries

NiDX9DeviceDesc::DisplayFormatInfo::RenderTargetInfo::RenderTargetInfo()
{
    // Zero means "not usable" everywhere in the table. The code that fills it writes only the
    // combinations that passed their checks, so it relies on this clearing.
    std::memset(m_aaaucTable, 0, sizeof(m_aaaucTable));
}

// Works in two passes: first the multisample types of the display format itself are gathered in
// two bit masks, then every render-target format is combined with every depth row, and the masks
// limit which types are tried there. The two mode flags must be final on entry, since they decide
// which checks run and are stored as the usable flags of the rows.
NiDX9DeviceDesc::DisplayFormatInfo::DisplayFormatInfo(IDirect3D9* pkD3D9, unsigned int uiAdapter, D3DDEVTYPE eDevType,
                                                      D3DFORMAT eFormat, bool bFullscreen, bool bWindowed)
    : m_eFormat(eFormat), m_bWindowed(bWindowed), m_bFullscreen(bFullscreen), m_kRenderTargets(37)
{
    // Multisample types the display format offers, per mode (these checks use the display
    // format itself).
    unsigned int uiWindowedMask = 0;
    // Bit t - 1 stands for type t: type 2 sets 0x2, type 16 sets 0x8000. The mask of a mode that
    // is not offered stays 0, which keeps all multisample cells of that mode at 0.
    unsigned int uiFullscreenMask = 0;
    for (unsigned int t = 1; t <= MAX_MULTISAMPLE; t++)
    {
        D3DMULTISAMPLE_TYPE eType = static_cast<D3DMULTISAMPLE_TYPE>(t);
        // TRUE asks about windowed use and FALSE about fullscreen. The level count is not wanted
        // yet, hence the null pointer.
        if (bWindowed &&
            SUCCEEDED(pkD3D9->CheckDeviceMultiSampleType(uiAdapter, eDevType, eFormat, TRUE, eType, nullptr)))
            uiWindowedMask |= 1u << (t - 1);
        if (bFullscreen &&
            SUCCEEDED(pkD3D9->CheckDeviceMultiSampleType(uiAdapter, eDevType, eFormat, FALSE, eType, nullptr)))
            uiFullscreenMask |= 1u << (t - 1);
    }

    // The engine's frame buffer formats are numbered from 1, so the upper bound is included; 0 is
    // the "none" answer of FindFrameBufferFormat.
    for (unsigned int uiFB = 1; uiFB <= NiDX9Renderer::FBFMT_NUM; uiFB++)
    {
        D3DFORMAT eRT = NiDX9Renderer::GetD3DFormatFromFormat(uiFB);
        if (FAILED(
                pkD3D9->CheckDeviceFormat(uiAdapter, eDevType, eFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, eRT)))
        {
            continue;
        }

        // Allocated before it is known whether any depth format fits. Below, the pointer either
        // goes into the map, which the destructor empties, or is deleted at once.
        RenderTargetInfo* pkInfo = new RenderTargetInfo;
        bool bAnyRow = false;
        for (unsigned int r = 0; r < RenderTargetInfo::ROWS; r++)
        {
            D3DFORMAT eZ = g_aeDepthRows[r];
            // Two separate conditions: the device must offer the depth format at all under this
            // display format, and it must be able to use it together with this render target.
            if (FAILED(pkD3D9->CheckDeviceFormat(uiAdapter, eDevType, eFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                                 eZ)) ||
                FAILED(pkD3D9->CheckDepthStencilMatch(uiAdapter, eDevType, eFormat, eRT, eZ)))
            {
                continue;
            }
            bAnyRow = true;
            unsigned char* pucWindowed = pkInfo->m_aaaucTable[0][r];
            unsigned char* pucFullscreen = pkInfo->m_aaaucTable[1][r];
            // Column 0 records that the row is usable in this mode even without multisampling.
            // Table 0 is windowed, table 1 fullscreen.
            pucWindowed[0] = bWindowed;
            pucFullscreen[0] = bFullscreen;
            for (unsigned int t = 1; t <= MAX_MULTISAMPLE; t++)
            {
                D3DMULTISAMPLE_TYPE eType = static_cast<D3DMULTISAMPLE_TYPE>(t);
                DWORD uiLevels = 0;
                // The mask is tested first, so a type the display format lacks costs no further
                // device call and its cell stays 0.
                if ((uiWindowedMask & (1u << (t - 1))) &&
                    SUCCEEDED(pkD3D9->CheckDeviceMultiSampleType(uiAdapter, eDevType, eZ, TRUE, eType, &uiLevels)))
                {
                    pucWindowed[t] = QualityByte(uiLevels);
                }
                // Cleared again so that a count written by the windowed check cannot carry over
                // into the fullscreen cell.
                uiLevels = 0;
                if ((uiFullscreenMask & (1u << (t - 1))) &&
                    SUCCEEDED(pkD3D9->CheckDeviceMultiSampleType(uiAdapter, eDevType, eZ, FALSE, eType, &uiLevels)))
                {
                    pucFullscreen[t] = QualityByte(uiLevels);
                }
            }
        }

        // A render target without a single matching depth format gets no entry. A null answer from
        // GetRenderTargetInfo therefore covers both "cannot be rendered to" and "no depth format
        // fits".
        if (bAnyRow)
            m_kRenderTargets.SetAt(eRT, pkInfo);
        else
            delete pkInfo;
    }
}

// The map holds plain pointers, so each table is deleted by hand before the entries are dropped.
NiDX9DeviceDesc::DisplayFormatInfo::~DisplayFormatInfo()
{
    NiTMapIterator kPos = m_kRenderTargets.GetFirstPos();
    while (kPos)
    {
        D3DFORMAT eKey;
        RenderTargetInfo* pkInfo;
        m_kRenderTargets.GetNext(kPos, eKey, pkInfo);
        delete pkInfo;
    }
    m_kRenderTargets.RemoveAll();
}

const NiDX9DeviceDesc::DisplayFormatInfo::RenderTargetInfo*
NiDX9DeviceDesc::DisplayFormatInfo::GetRenderTargetInfo(D3DFORMAT eRenderTarget) const
{
    RenderTargetInfo* pkInfo = nullptr;
    return m_kRenderTargets.GetAt(eRenderTarget, pkInfo) ? pkInfo : nullptr;
}

// Finds the usable row nearest to the request, not one that meets it: if D16 is the only usable
// format, a request for 24/8 still returns D16. A row replaces the best so far only if it is at
// least as close in both depth and stencil. For 24/8 with D16_LOCKABLE, D24S8 and D24X8 usable,
// the first is taken with differences 8 and 8, D24S8 replaces it with 0 and 0, and D24X8 is
// refused because its stencil difference is 8. D3DFMT_UNKNOWN means there is no table or no usable
// row.
D3DFORMAT NiDX9DeviceDesc::DisplayFormatInfo::FindDepthStencilFormat(D3DFORMAT eRenderTarget, unsigned int uiDepthBits,
                                                                     unsigned int uiStencilBits, bool bWindowed) const
{
    const RenderTargetInfo* pkInfo = GetRenderTargetInfo(eRenderTarget);
    if (!pkInfo)
        return D3DFMT_UNKNOWN;

    // Signed 64-bit values let the differences below go negative; in unsigned arithmetic 16 - 24
    // would wrap to a huge number.
    const long long llDepth = uiDepthBits;
    const long long llStencil = uiStencilBits;
    // The starting values are so far from any real bit count that the first usable row is accepted
    // for ordinary requests.
    long long llBestDepth = 2147483647;
    long long llBestStencil = 2147483647;
    D3DFORMAT eResult = D3DFMT_UNKNOWN;
    const unsigned int uiTable = bWindowed ? 0 : 1;
    for (unsigned int r = 0; r < RenderTargetInfo::ROWS; r++)
    {
        if (!pkInfo->m_aaaucTable[uiTable][r][0])
            continue;
        unsigned int uiDZ, uiSZ;
        NiDX9SystemDescription::GetDepthStencilBits(g_aeDepthRows[r], uiDZ, uiSZ);
        // A later row wins a tie; closer in depth but farther in stencil is not taken.
        if (std::llabs(llBestDepth - llDepth) >= std::llabs(static_cast<long long>(uiDZ) - llDepth) &&
            std::llabs(llBestStencil - llStencil) >= std::llabs(static_cast<long long>(uiSZ) - llStencil))
        {
            llBestDepth = uiDZ;
            llBestStencil = uiSZ;
            eResult = g_aeDepthRows[r];
        }
    }
    return eResult;
}

// Treats the display format as its own render target, the case of a back buffer in the display's
// format.
D3DFORMAT NiDX9DeviceDesc::DisplayFormatInfo::FindDepthStencilFormatForDisplay(unsigned int uiDepthBits,
                                                                               unsigned int uiStencilBits,
                                                                               bool bWindowed) const
{
    return FindDepthStencilFormat(m_eFormat, uiDepthBits, uiStencilBits, bWindowed);
}

// Returns the number of quality levels, so a valid quality index runs from 0 to one less than the
// result. 0 means that the combination is not available.
unsigned char NiDX9DeviceDesc::DisplayFormatInfo::GetMultisampleQualityLevels(unsigned int uiType, bool bWindowed,
                                                                              D3DFORMAT eRenderTarget,
                                                                              D3DFORMAT eDepthStencil) const
{
    // Type 0 has to be refused here: column 0 holds the usable flag, which would otherwise be
    // returned as one quality level.
    if (uiType == 0 || uiType > MAX_MULTISAMPLE)
        return 0;
    const RenderTargetInfo* pkInfo = GetRenderTargetInfo(eRenderTarget);
    unsigned int uiRow = NiDX9SystemDescription::GetDepthStencilFormatRow(eDepthStencil);
    // GetDepthStencilFormatRow answers ROWS for a format outside the table, so this test must come
    // before the indexing.
    if (!pkInfo || uiRow >= RenderTargetInfo::ROWS)
        return 0;
    return pkInfo->m_aaaucTable[bWindowed ? 0 : 1][uiRow][uiType];
}

bool NiDX9DeviceDesc::DisplayFormatInfo::IsMultisampleSupported(bool bWindowed, unsigned int uiType,
                                                                D3DFORMAT eRenderTarget, D3DFORMAT eDepthStencil) const
{
    const RenderTargetInfo* pkInfo = GetRenderTargetInfo(eRenderTarget);
    if (!pkInfo)
        return false;
    // No multisampling is supported as soon as the render target has a table. The depth format is
    // not looked at in this case, so it may be D3DFMT_UNKNOWN.
    if (uiType == 0)
        return true;
    unsigned int uiRow = NiDX9SystemDescription::GetDepthStencilFormatRow(eDepthStencil);
    if (uiRow >= RenderTargetInfo::ROWS || uiType > MAX_MULTISAMPLE)
        return false;
    return pkInfo->m_aaaucTable[bWindowed ? 0 : 1][uiRow][uiType] != 0;
}

//------------------------------------------------------------------------------------------------
// Device descriptions

NiDX9DeviceDesc::NiDX9DeviceDesc(IDirect3D9* pkD3D9, unsigned int uiAdapter, D3DDEVTYPE eDevType,
                                 D3DFORMAT eDesktopFormat, const D3DFORMAT* peDisplayFormats,
                                 unsigned int uiDisplayFormats)
    : m_eDevType(eDevType), m_bRenderWindowed(false)
{
    std::memset(&m_kD3DCaps9, 0, sizeof(m_kD3DCaps9));
    // A device type that is not present fails here. The object still exists and can be queried,
    // but its format list stays empty and each search finds nothing.
    if (FAILED(pkD3D9->GetDeviceCaps(uiAdapter, eDevType, &m_kD3DCaps9)))
    {
        // Invalid: device type 0, no formats.
        std::memset(&m_kD3DCaps9, 0, sizeof(m_kD3DCaps9));
    }
    else
    {
        for (unsigned int f = 0; f < uiDisplayFormats; f++)
        {
            D3DFORMAT eDisplay = peDisplayFormats[f];
            if (eDisplay == D3DFMT_UNKNOWN)
                continue;
            ForEachMode(pkD3D9, uiAdapter, eDisplay, [&](const D3DDISPLAYMODE& kMode) {
                D3DFORMAT eBack = kMode.Format;
                // Fullscreen use is checked against the display format being enumerated, windowed
                // use against the current desktop format, because a window shares the desktop's
                // mode.
                bool bFullscreen = SUCCEEDED(pkD3D9->CheckDeviceType(uiAdapter, eDevType, eDisplay, eBack, FALSE));
                bool bWindowed = SUCCEEDED(pkD3D9->CheckDeviceType(uiAdapter, eDevType, eDesktopFormat, eBack, TRUE));
                // Many modes share one format. The lookup keeps a single entry per back buffer
                // format and avoids repeating the long series of checks in DisplayFormatInfo for
                // each resolution and refresh rate.
                if ((bFullscreen || bWindowed) && !GetDisplayFormatInfo(eBack))
                {
                    m_kDisplayFormats.AddTail(
                        new DisplayFormatInfo(pkD3D9, uiAdapter, eDevType, eBack, bFullscreen, bWindowed));
                }
            });
        }
    }

    // Must follow the enumeration, since it searches the finished list. A desktop format that has
    // no entry leaves windowed rendering off.
    const DisplayFormatInfo* pkDesktop = GetDisplayFormatInfo(eDesktopFormat);
    m_bRenderWindowed = pkDesktop && pkDesktop->IsWindowed();
}

NiDX9DeviceDesc::~NiDX9DeviceDesc()
{
    while (!m_kDisplayFormats.IsEmpty())
        delete m_kDisplayFormats.RemoveHead();
}

// Answers with the engine's own format number, not a D3DFORMAT. The first match in list order
// wins, so with 16 bits the order in which the display formats were supplied decides between
// R5G6B5 and X1R5G5B5.
unsigned int NiDX9DeviceDesc::FindFrameBufferFormat(bool bWindowed, unsigned int uiBitsPerPixel) const
{
    NiTListIterator kPos = m_kDisplayFormats.GetHeadPos();
    while (kPos)
    {
        const DisplayFormatInfo* pkInfo = m_kDisplayFormats.GetNext(kPos);
        bool bMode = bWindowed ? pkInfo->IsWindowed() : pkInfo->IsFullscreen();
        if (bMode &&
            NiDX9SystemDescription::GetD3DFormatBitDepth(pkInfo->GetFormat()) == static_cast<int>(uiBitsPerPixel))
        {
            return NiDX9Renderer::GetFormatFromD3DFormat(pkInfo->GetFormat());
        }
    }
    return 0;
}

// Also called while the constructor is still filling the list, where a null result means "not
// added yet".
const NiDX9DeviceDesc::DisplayFormatInfo* NiDX9DeviceDesc::GetDisplayFormatInfo(D3DFORMAT eFormat) const
{
    NiTListIterator kPos = m_kDisplayFormats.GetHeadPos();
    while (kPos)
    {
        const DisplayFormatInfo* pkInfo = m_kDisplayFormats.GetNext(kPos);
        if (pkInfo->GetFormat() == eFormat)
            return pkInfo;
    }
    return nullptr;
}

// Rounds the request to bit counts that real formats have, then searches the display format's
// tables. Without stencil bits the depth request is passed on unchanged.
D3DFORMAT NiDX9DeviceDesc::FindDepthStencilFormat(D3DFORMAT eDisplay, D3DFORMAT eRenderTarget, unsigned int uiDepthBits,
                                                  unsigned int uiStencilBits, bool bWindowed) const
{
    const DisplayFormatInfo* pkInfo = GetDisplayFormatInfo(eDisplay);
    if (!pkInfo)
        return D3DFMT_UNKNOWN;
    // A single stencil bit exists only in D15S1 among the table's formats. A request for 16/1
    // becomes 15/1, which that format matches exactly.
    if (uiStencilBits == 1)
        uiDepthBits = uiDepthBits <= 16 ? 15 : 24;
    else if (uiStencilBits >= 2)
    {
        // Two or more stencil bits always become 24/8, whatever depth was asked for: 16/4 is
        // searched as 24/8, the exact layout of D24S8.
        uiDepthBits = 24;
        uiStencilBits = 8;
    }
    return pkInfo->FindDepthStencilFormat(eRenderTarget, uiDepthBits, uiStencilBits, bWindowed);
}

//------------------------------------------------------------------------------------------------
// Adapter descriptions

unsigned int NiDX9AdapterDesc::ModeDesc::FindClosestRefreshRate(unsigned int uiRate) const
{
    // Rate 0 is Direct3D's default refresh rate and is passed through instead of being matched to
    // a listed one.
    if (uiRate == 0)
        return 0;
    unsigned int uiBest = 0;
    // A negative difference marks that nothing has been compared yet, so the first listed rate is
    // always taken. An empty list leaves the result at 0.
    long long llBestDiff = -1;
    NiTListIterator kPos = m_kRefreshRates.GetHeadPos();
    while (kPos)
    {
        unsigned int uiListed = m_kRefreshRates.GetNext(kPos);
        long long llDiff = std::llabs(static_cast<long long>(uiListed) - static_cast<long long>(uiRate));
        // The strict comparison lets the earlier rate win a tie: with 60, 75 and 85 listed, a
        // request for 80 gives 75.
        if (llBestDiff < 0 || llDiff < llBestDiff)
        {
            llBestDiff = llDiff;
            uiBest = uiListed;
        }
    }
    return uiBest;
}

NiDX9AdapterDesc::NiDX9AdapterDesc(IDirect3D9* pkD3D9, unsigned int uiAdapter, const D3DFORMAT* peDisplayFormats,
                                   unsigned int uiDisplayFormats)
    : m_uiAdapter(uiAdapter), m_kModes(32, 16), m_pkHALDeviceDesc(nullptr), m_pkREFDeviceDesc(nullptr)
{
    // The result of the identifier call is not checked; clearing first gives the structure defined
    // contents if it fails.
    std::memset(&m_kIdentifier, 0, sizeof(m_kIdentifier));
    pkD3D9->GetAdapterIdentifier(uiAdapter, 0, &m_kIdentifier);

    for (unsigned int f = 0; f < uiDisplayFormats; f++)
    {
        D3DFORMAT eDisplay = peDisplayFormats[f];
        if (eDisplay == D3DFMT_UNKNOWN)
            continue;
        ForEachMode(pkD3D9, uiAdapter, eDisplay, [&](const D3DDISPLAYMODE& kMode) {
            bool bFound = false;
            // Direct3D lists each refresh rate as a mode of its own. They are merged here into one
            // entry per format, width and height, so 1024x768 at 60 and 75 Hz becomes one entry
            // with two rates.
            for (unsigned int i = 0; i < m_kModes.GetSize(); i++)
            {
                ModeDesc* pkDesc = m_kModes.GetAt(i);
                if (pkDesc && pkDesc->m_eD3DFormat == eDisplay && pkDesc->m_uiWidth == kMode.Width &&
                    pkDesc->m_uiHeight == kMode.Height)
                {
                    // Rates are not checked for duplicates; a repeated one makes the list longer
                    // but does not change what FindClosestRefreshRate returns.
                    pkDesc->m_kRefreshRates.AddTail(kMode.RefreshRate);
                    bFound = true;
                }
            }
            if (!bFound)
            {
                ModeDesc* pkDesc = new ModeDesc;
                pkDesc->m_uiWidth = kMode.Width;
                pkDesc->m_uiHeight = kMode.Height;
                int iBPP = NiDX9SystemDescription::GetD3DFormatBitDepth(kMode.Format);
                // The bit depth is -1 for formats missing from the switch. Without the test it
                // would turn into a huge unsigned number.
                pkDesc->m_uiBPP = iBPP > 0 ? static_cast<unsigned int>(iBPP) : 0;
                // The requested format is stored, the same value the merge test above and
                // FindDisplayMode compare with.
                pkDesc->m_eD3DFormat = eDisplay;
                pkDesc->m_kRefreshRates.AddTail(kMode.RefreshRate);
                m_kModes.Add(pkDesc);
            }
        });
    }

    D3DDISPLAYMODE kDesktop;
    // If the call below fails, the format stays 0, which is D3DFMT_UNKNOWN.
    std::memset(&kDesktop, 0, sizeof(kDesktop));
    pkD3D9->GetAdapterDisplayMode(uiAdapter, &kDesktop);

    // Both descriptions are created even if the device type is missing, so neither pointer is null
    // after construction.
    m_pkHALDeviceDesc =
        new NiDX9DeviceDesc(pkD3D9, uiAdapter, D3DDEVTYPE_HAL, kDesktop.Format, peDisplayFormats, uiDisplayFormats);
    m_pkREFDeviceDesc =
        new NiDX9DeviceDesc(pkD3D9, uiAdapter, D3DDEVTYPE_REF, kDesktop.Format, peDisplayFormats, uiDisplayFormats);
}

NiDX9AdapterDesc::~NiDX9AdapterDesc()
{
    delete m_pkHALDeviceDesc;
    delete m_pkREFDeviceDesc;
    for (unsigned int i = 0; i < m_kModes.GetSize(); i++)
        delete m_kModes.GetAt(i);
    m_kModes.RemoveAll();
}

// uiRefreshRate is both input and output. On success it is replaced by the closest rate of the
// mode, for example 80 becomes 75 if 60 and 75 are listed; when no mode matches it is left as it
// was and null is returned. The mode stays owned by the adapter.
const NiDX9AdapterDesc::ModeDesc* NiDX9AdapterDesc::FindDisplayMode(D3DFORMAT eFormat, unsigned int uiWidth,
                                                                    unsigned int uiHeight,
                                                                    unsigned int& uiRefreshRate) const
{
    const ModeDesc* pkFound = nullptr;
    for (unsigned int i = 0; i < m_kModes.GetSize(); i++)
    {
        const ModeDesc* pkDesc = m_kModes.GetAt(i);
        if (pkDesc && pkDesc->m_eD3DFormat == eFormat && pkDesc->m_uiWidth == uiWidth && pkDesc->m_uiHeight == uiHeight)
        {
            pkFound = pkDesc;
        }
    }
    if (pkFound)
        uiRefreshRate = pkFound->FindClosestRefreshRate(uiRefreshRate);
    return pkFound;
}

//------------------------------------------------------------------------------------------------
// The system description

NiDX9SystemDescription::NiDX9SystemDescription(IDirect3D9* pkD3D9, const D3DFORMAT* peDisplayFormats,
                                               unsigned int uiDisplayFormats)
    : m_uiAdapterCount(0)
{
    Build(pkD3D9, peDisplayFormats, uiDisplayFormats);
}

NiDX9SystemDescription::NiDX9SystemDescription(IDirect3D9* pkD3D9) : m_uiAdapterCount(0)
{
    // Reads the static list only at this moment. Formats added or cleared later do not change a
    // description that already exists.
    Build(pkD3D9, ms_aeDisplayFormats, ms_uiDisplayFormats);
}

void NiDX9SystemDescription::Build(IDirect3D9* pkD3D9, const D3DFORMAT* peDisplayFormats, unsigned int uiDisplayFormats)
{
    // Without an interface the description stays empty, and GetAdapter answers null for every
    // index.
    if (!pkD3D9)
        return;
    unsigned int uiCount = pkD3D9->GetAdapterCount();
    // The adapter array indexes with 16 bits.
    if (uiCount > 0xFFFE)
        uiCount = 0xFFFE;
    m_uiAdapterCount = uiCount;
    // Sized before the loop so that SetAt can store adapter i at index i, which lets GetAdapter
    // use Direct3D's adapter number directly.
    m_kAdapters.SetSize(static_cast<unsigned short>(uiCount));
    for (unsigned int i = 0; i < uiCount; i++)
        m_kAdapters.SetAt(static_cast<unsigned short>(i),
                          new NiDX9AdapterDesc(pkD3D9, i, peDisplayFormats, uiDisplayFormats));
}

NiDX9SystemDescription::~NiDX9SystemDescription()
{
    for (unsigned int i = 0; i < m_kAdapters.GetSize(); i++)
        delete m_kAdapters.GetAt(static_cast<unsigned short>(i));
    m_kAdapters.RemoveAll();
}

const NiDX9AdapterDesc* NiDX9SystemDescription::GetAdapter(unsigned int uiAdapter) const
{
    // The range is checked on the full value before it is narrowed to 16 bits; otherwise index
    // 65536 would become 0 and return the first adapter.
    if (uiAdapter >= m_uiAdapterCount)
        return nullptr;
    return m_kAdapters.GetAt(static_cast<unsigned short>(uiAdapter));
}

// Keeps the order of the calls, which decides ties in searches that take the first match. A format
// already present is ignored, and so is a new one once the array is full; the caller is not told.
void NiDX9SystemDescription::AddDisplayFormat(D3DFORMAT eFormat)
{
    for (unsigned int i = 0; i < ms_uiDisplayFormats; i++)
    {
        if (ms_aeDisplayFormats[i] == eFormat)
            return;
    }
    if (ms_uiDisplayFormats < MAX_DISPLAY_FORMATS)
        ms_aeDisplayFormats[ms_uiDisplayFormats++] = eFormat;
}

void NiDX9SystemDescription::ClearDisplayFormats()
{
    // Resetting the count is enough, since the readers stop there and later additions overwrite
    // the old entries.
    ms_uiDisplayFormats = 0;
}

//------------------------------------------------------------------------------------------------
// D3DFORMAT functions

const char* NiDX9SystemDescription::GetD3DFormatName(D3DFORMAT eFormat)
{
    switch (eFormat)
    {
// Turns each case into the enumerator's own name as a string literal, so the result lives as long
// as the program and must not be freed.
#define NI_D3DFMT_NAME(x)                                                                                              \
    case x: return #x;
        NI_D3DFMT_NAME(D3DFMT_R8G8B8)
        NI_D3DFMT_NAME(D3DFMT_A8R8G8B8)
        NI_D3DFMT_NAME(D3DFMT_X8R8G8B8)
        NI_D3DFMT_NAME(D3DFMT_R5G6B5)
        NI_D3DFMT_NAME(D3DFMT_X1R5G5B5)
        NI_D3DFMT_NAME(D3DFMT_A1R5G5B5)
        NI_D3DFMT_NAME(D3DFMT_A4R4G4B4)
        NI_D3DFMT_NAME(D3DFMT_R3G3B2)
        NI_D3DFMT_NAME(D3DFMT_A8)
        NI_D3DFMT_NAME(D3DFMT_A8R3G3B2)
        NI_D3DFMT_NAME(D3DFMT_X4R4G4B4)
        NI_D3DFMT_NAME(D3DFMT_A2B10G10R10)
        NI_D3DFMT_NAME(D3DFMT_A8B8G8R8)
        NI_D3DFMT_NAME(D3DFMT_X8B8G8R8)
        NI_D3DFMT_NAME(D3DFMT_G16R16)
        NI_D3DFMT_NAME(D3DFMT_A2R10G10B10)
        NI_D3DFMT_NAME(D3DFMT_A16B16G16R16)
        NI_D3DFMT_NAME(D3DFMT_A8P8)
        NI_D3DFMT_NAME(D3DFMT_P8)
        NI_D3DFMT_NAME(D3DFMT_L8)
        NI_D3DFMT_NAME(D3DFMT_A8L8)
        NI_D3DFMT_NAME(D3DFMT_A4L4)
        NI_D3DFMT_NAME(D3DFMT_V8U8)
        NI_D3DFMT_NAME(D3DFMT_L6V5U5)
        NI_D3DFMT_NAME(D3DFMT_X8L8V8U8)
        NI_D3DFMT_NAME(D3DFMT_Q8W8V8U8)
        NI_D3DFMT_NAME(D3DFMT_V16U16)
        NI_D3DFMT_NAME(D3DFMT_A2W10V10U10)
        NI_D3DFMT_NAME(D3DFMT_D16_LOCKABLE)
        NI_D3DFMT_NAME(D3DFMT_D32)
        NI_D3DFMT_NAME(D3DFMT_D15S1)
        NI_D3DFMT_NAME(D3DFMT_D24S8)
        NI_D3DFMT_NAME(D3DFMT_D24X8)
        NI_D3DFMT_NAME(D3DFMT_D24X4S4)
        NI_D3DFMT_NAME(D3DFMT_D16)
        NI_D3DFMT_NAME(D3DFMT_L16)
        NI_D3DFMT_NAME(D3DFMT_D32F_LOCKABLE)
        NI_D3DFMT_NAME(D3DFMT_D24FS8)
        NI_D3DFMT_NAME(D3DFMT_VERTEXDATA)
        NI_D3DFMT_NAME(D3DFMT_INDEX16)
        NI_D3DFMT_NAME(D3DFMT_INDEX32)
        NI_D3DFMT_NAME(D3DFMT_Q16W16V16U16)
        NI_D3DFMT_NAME(D3DFMT_R16F)
        NI_D3DFMT_NAME(D3DFMT_G16R16F)
        NI_D3DFMT_NAME(D3DFMT_A16B16G16R16F)
        NI_D3DFMT_NAME(D3DFMT_R32F)
        NI_D3DFMT_NAME(D3DFMT_G32R32F)
        NI_D3DFMT_NAME(D3DFMT_A32B32G32R32F)
        NI_D3DFMT_NAME(D3DFMT_CxV8U8)
        NI_D3DFMT_NAME(D3DFMT_MULTI2_ARGB8)
        NI_D3DFMT_NAME(D3DFMT_DXT1)
        NI_D3DFMT_NAME(D3DFMT_DXT2)
        NI_D3DFMT_NAME(D3DFMT_DXT3)
        NI_D3DFMT_NAME(D3DFMT_DXT4)
        NI_D3DFMT_NAME(D3DFMT_DXT5)
        NI_D3DFMT_NAME(D3DFMT_YUY2)
        NI_D3DFMT_NAME(D3DFMT_UYVY)
        NI_D3DFMT_NAME(D3DFMT_G8R8_G8B8)
        NI_D3DFMT_NAME(D3DFMT_R8G8_B8G8)
#undef NI_D3DFMT_NAME
    default: return "UNKNOWN";
    }
}

// Gives the storage size of one pixel, unused bits included: X1R5G5B5 and D15S1 both count as 16.
// There are two special answers, 0 for known formats that are given no size per pixel and -1 for
// formats not listed, so callers must handle both before using the result as a size.
int NiDX9SystemDescription::GetD3DFormatBitDepth(D3DFORMAT eFormat)
{
    switch (eFormat)
    {
    case D3DFMT_UNKNOWN:
    case D3DFMT_VERTEXDATA:
    case D3DFMT_MULTI2_ARGB8:
    // The DXT formats store blocks of 4x4 pixels, so they have no individual pixels to measure.
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_YUY2:
    case D3DFMT_UYVY:
    case D3DFMT_G8R8_G8B8:
    case D3DFMT_R8G8_B8G8: return 0;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4: return 8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8P8:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_D16:
    case D3DFMT_L16:
    case D3DFMT_INDEX16:
    case D3DFMT_R16F:
    case D3DFMT_CxV8U8: return 16;
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_G16R16:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D32F_LOCKABLE:
    case D3DFMT_D24FS8:
    case D3DFMT_INDEX32:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F: return 32;
    case D3DFMT_A16B16G16R16:
    case D3DFMT_Q16W16V16U16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F: return 64;
    case D3DFMT_A32B32G32R32F: return 128;
    default: return -1;
    }
}

// Sets both outputs on every path, so callers may pass uninitialised variables, as
// FindDepthStencilFormat does.
void NiDX9SystemDescription::GetDepthStencilBits(D3DFORMAT eFormat, unsigned int& uiDepth, unsigned int& uiStencil)
{
    switch (eFormat)
    {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D16:
        uiDepth = 16;
        uiStencil = 0;
        break;
    case D3DFMT_D32:
        uiDepth = 32;
        uiStencil = 0;
        break;
    case D3DFMT_D15S1:
        uiDepth = 15;
        uiStencil = 1;
        break;
    case D3DFMT_D24S8:
        uiDepth = 24;
        uiStencil = 8;
        break;
    case D3DFMT_D24X8:
        uiDepth = 24;
        uiStencil = 0;
        break;
    case D3DFMT_D24X4S4:
        // The format's other four bits are unused, so depth and stencil add up to 28 although a
        // pixel takes 32.
        uiDepth = 24;
        uiStencil = 4;
        break;
    // Colour formats end here, and so do the floating-point rows D32F_LOCKABLE and D24FS8, which
    // the nearest-format search therefore measures as 0/0.
    default:
        uiDepth = 0;
        uiStencil = 0;
        break;
    }
}

// Returns ROWS, one past the last row, for a format outside the table. Callers must compare with
// ROWS before they index with the result.
unsigned int NiDX9SystemDescription::GetDepthStencilFormatRow(D3DFORMAT eFormat)
{
    for (unsigned int r = 0; r < NiDX9DeviceDesc::DisplayFormatInfo::RenderTargetInfo::ROWS; r++)
    {
        if (g_aeDepthRows[r] == eFormat)
            return r;
    }
    return NiDX9DeviceDesc::DisplayFormatInfo::RenderTargetInfo::ROWS;
}

// The inverse of GetDepthStencilFormatRow: D24S8 gives row 3, and row 3 gives D24S8 again. The
// "not found" value ROWS maps to D3DFMT_UNKNOWN, so the two calls can be chained without a test
// between them.
D3DFORMAT NiDX9SystemDescription::GetDepthStencilRowFormat(unsigned int uiRow)
{
    return uiRow < NiDX9DeviceDesc::DisplayFormatInfo::RenderTargetInfo::ROWS ? g_aeDepthRows[uiRow] : D3DFMT_UNKNOWN;
}
