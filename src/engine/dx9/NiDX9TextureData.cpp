/*
 * Translates between engine pixel formats and Direct3D formats, picks the format for a new
 * texture, and holds one reference to the Direct3D texture behind an engine texture. The two
 * directions are not mirror images: several Direct3D formats share one engine description, and the
 * renderer hint stored with it carries the exact format back. Format choice works on indices into
 * one fixed order, trying ordered lists of them against the caller's table until an entry fits.
 * One chooser goes by the preferences alone, while the other also asks the image converter whether
 * the source pixels can be turned into the candidate.
 */
#include "engine/dx9/NiDX9TextureData.h"

#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiImageConverter.h"

#include <initializer_list>
#include <utility>

namespace
{
typedef NiPixelFormat PF;

// The representation defaults to normalised integer, so only padding and opaque channels have to
// pass one.
PF::ComponentDesc C(uint32_t eType, uint8_t ucBits, uint32_t eRep = PF::REP_NORM_INT)
{
    return PF::ComponentDesc{eType, eRep, ucBits, false};
}

PF Make(uint8_t ucBPP, PF::Format eFormat, std::initializer_list<PF::ComponentDesc> kComps)
{
    return PF(PF::FLAG_LITTLE_ENDIAN, ucBPP, eFormat, static_cast<int>(kComps.size()), kComps.begin());
}

// Depth/stencil layouts, components from the lowest bits up.
const PF kD16 = Make(16, PF::FORMAT_DEPTH_STENCIL, {C(PF::COMP_DEPTH, 16)});
const PF kD15S1 = Make(16, PF::FORMAT_DEPTH_STENCIL, {C(PF::COMP_STENCIL, 1), C(PF::COMP_DEPTH, 15)});
const PF kD24S8 = Make(32, PF::FORMAT_DEPTH_STENCIL, {C(PF::COMP_STENCIL, 8), C(PF::COMP_DEPTH, 24)});
const PF kD24X8 = Make(32, PF::FORMAT_DEPTH_STENCIL, {C(PF::COMP_PADDING, 8, PF::REP_UNKNOWN), C(PF::COMP_DEPTH, 24)});
const PF kD24X4S4 = Make(32, PF::FORMAT_DEPTH_STENCIL,
                         {C(PF::COMP_STENCIL, 4), C(PF::COMP_PADDING, 4, PF::REP_UNKNOWN), C(PF::COMP_DEPTH, 24)});
const PF kD32 = Make(32, PF::FORMAT_DEPTH_STENCIL, {C(PF::COMP_DEPTH, 32)});
// Depth formats whose bits the engine does not read: one opaque channel.
const PF kOpaque32 = Make(32, PF::FORMAT_DEPTH_STENCIL, {C(PF::COMP_EMPTY, 32, PF::REP_UNKNOWN)});

// Many to one: D16 and D16_LOCKABLE share a layout, as do the integer and float forms of
// A16B16G16R16. The description alone therefore cannot give the Direct3D format back. The result
// points to a shared constant, or is null for a format not listed.
const PF* Describe(D3DFORMAT eFormat)
{
    switch (eFormat)
    {
    case D3DFMT_R8G8B8: return &PF::BGR24;
    case D3DFMT_A8R8G8B8: return &PF::BGRA32;
    case D3DFMT_X8R8G8B8: return &PF::BGRX32;
    case D3DFMT_R5G6B5: return &PF::BGR565;
    case D3DFMT_X1R5G5B5: return &PF::BGRX5551;
    case D3DFMT_A1R5G5B5: return &PF::BGRA5551;
    case D3DFMT_A4R4G4B4: return &PF::BGRA4444;
    case D3DFMT_X4R4G4B4: return &PF::BGRX4444;
    case D3DFMT_R3G3B2: return &PF::BGR233;
    case D3DFMT_A8R3G3B2: return &PF::BGRA2338;
    case D3DFMT_A8: return &PF::A8;
    case D3DFMT_L8: return &PF::L8;
    case D3DFMT_A8L8: return &PF::LA16;
    case D3DFMT_L16: return &PF::L16;
    case D3DFMT_A2B10G10R10: return &PF::RGBA1010102;
    case D3DFMT_A2R10G10B10: return &PF::BGRA1010102;
    case D3DFMT_V8U8: return &PF::BUMP16;
    case D3DFMT_X8L8V8U8: return &PF::BUMPLUMA32;
    case D3DFMT_L6V5U5: return &PF::BUMPLUMA16;
    case D3DFMT_P8: return &PF::PAL8;
    case D3DFMT_DXT1: return &PF::DXT1;
    case D3DFMT_DXT3: return &PF::DXT3;
    case D3DFMT_DXT5: return &PF::DXT5;
    case D3DFMT_R16F: return &PF::R16;
    case D3DFMT_R32F: return &PF::R32;
    case D3DFMT_G16R16F: return &PF::RG32;
    case D3DFMT_G32R32F: return &PF::RG64;
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A16B16G16R16F: return &PF::RGBA64;
    case D3DFMT_A32B32G32R32F: return &PF::RGBA128;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: return &kD16;
    case D3DFMT_D15S1: return &kD15S1;
    case D3DFMT_D24S8: return &kD24S8;
    case D3DFMT_D24X8: return &kD24X8;
    case D3DFMT_D24X4S4: return &kD24X4S4;
    case D3DFMT_D32: return &kD32;
    case D3DFMT_D32F_LOCKABLE:
    case D3DFMT_D24FS8: return &kOpaque32;
    default: return nullptr;
    }
}

// The match is exact and the first hit wins. A red mask of 0 is a usable key: it stands for
// layouts with no red channel, such as L8, L16 and A8L8.
D3DFORMAT ByRedMask(uint32_t uiRed, std::initializer_list<std::pair<uint32_t, D3DFORMAT>> kChoices)
{
    for (const auto& kChoice : kChoices)
    {
        if (kChoice.first == uiRed)
            return kChoice.second;
    }
    return D3DFMT_UNKNOWN;
}

// Bit depth and alpha narrow the choice, then the position of red settles the channel order. For
// example, 32 bits with alpha and a red mask of 0xFF0000 gives A8R8G8B8, while 0xFF, red in the
// lowest byte, gives A8B8G8R8.
D3DFORMAT ColourFormat(const NiPixelFormat& kFormat, bool bAlpha)
{
    const uint32_t uiRed = kFormat.GetMask(PF::COMP_RED);
    switch (kFormat.GetBitsPerPixel())
    {
    case 8:
        // Red cannot separate these two, so luminance does: a mask of 0x0F means four bits of it
        // beside the alpha, and 0 means alpha only.
        if (bAlpha)
            return kFormat.GetMask(PF::COMP_LUMA) == 0x0F ? D3DFMT_A4L4
                   : kFormat.GetMask(PF::COMP_LUMA) == 0  ? D3DFMT_A8
                                                          : D3DFMT_UNKNOWN;
        return ByRedMask(uiRed, {{0xE0, D3DFMT_R3G3B2}, {0, D3DFMT_L8}});
    case 16:
        if (bAlpha)
            return ByRedMask(
                uiRed,
                {{0x7C00, D3DFMT_A1R5G5B5}, {0x0F00, D3DFMT_A4R4G4B4}, {0xE0, D3DFMT_A8R3G3B2}, {0, D3DFMT_A8L8}});
        return ByRedMask(
            uiRed, {{0xF800, D3DFMT_R5G6B5}, {0x7C00, D3DFMT_X1R5G5B5}, {0x0F00, D3DFMT_X4R4G4B4}, {0, D3DFMT_L16}});
    case 24: return bAlpha ? D3DFMT_UNKNOWN : D3DFMT_R8G8B8;
    case 32:
        if (bAlpha)
            return ByRedMask(uiRed, {{0xFF0000, D3DFMT_A8R8G8B8},
                                     {0x3FF, D3DFMT_A2B10G10R10},
                                     {0xFF, D3DFMT_A8B8G8R8},
                                     {0x3FF00000, D3DFMT_A2R10G10B10}});
        return ByRedMask(uiRed, {{0xFF0000, D3DFMT_X8R8G8B8}, {0xFF, D3DFMT_X8B8G8R8}, {0xFFFF0000, D3DFMT_G16R16}});
    // At 64 and 128 bits no mask is looked at; the depth and the presence of alpha are enough to
    // pick the float format.
    case 64: return bAlpha ? D3DFMT_A16B16G16R16F : D3DFMT_UNKNOWN;
    case 128: return bAlpha ? D3DFMT_A32B32G32R32F : D3DFMT_UNKNOWN;
    default: return D3DFMT_UNKNOWN;
    }
}

bool HasComponent(const NiPixelFormat& kFormat, PF::Component eComp)
{
    for (unsigned int i = 0; i < PF::NUM_COMPS; i++)
    {
        if (kFormat.GetComponent(i).m_eType == static_cast<uint32_t>(eComp))
            return true;
    }
    return false;
}
} // namespace

D3DFORMAT NiDX9TextureData::GetD3DFormat(const NiPixelFormat& kFormat)
{
    // A hint of -1 means none. Any other value is returned at once, without a look at the layout,
    // so code that changes the layout of a hinted format must also change the hint.
    if (kFormat.GetRendererHint() != -1)
        return static_cast<D3DFORMAT>(kFormat.GetRendererHint());
    const unsigned int uiBPP = kFormat.GetBitsPerPixel();
    switch (kFormat.GetFormat())
    {
    case PF::FORMAT_RGB: return ColourFormat(kFormat, false);
    case PF::FORMAT_RGBA: return ColourFormat(kFormat, true);
    case PF::FORMAT_PAL:
    case PF::FORMAT_PALALPHA: return D3DFMT_P8;
    case PF::FORMAT_DXT1: return D3DFMT_DXT1;
    case PF::FORMAT_DXT3: return D3DFMT_DXT3;
    case PF::FORMAT_DXT5: return D3DFMT_DXT5;
    case PF::FORMAT_BUMP: return D3DFMT_V8U8;
    case PF::FORMAT_BUMPLUMA: return uiBPP == 16 ? D3DFMT_L6V5U5 : uiBPP == 32 ? D3DFMT_X8L8V8U8 : D3DFMT_UNKNOWN;
    case PF::FORMAT_ONE_CHANNEL:
        if (uiBPP == 8)
            return HasComponent(kFormat, PF::COMP_ALPHA) ? D3DFMT_A8 : D3DFMT_L8;
        return uiBPP == 16 ? D3DFMT_R16F : uiBPP == 32 ? D3DFMT_R32F : D3DFMT_UNKNOWN;
    case PF::FORMAT_TWO_CHANNEL:
        return uiBPP == 16 ? D3DFMT_A8L8 : uiBPP == 32 ? D3DFMT_G16R16F : uiBPP == 64 ? D3DFMT_G32R32F : D3DFMT_UNKNOWN;
    case PF::FORMAT_DEPTH_STENCIL: {
        // Stencil bits are tested before depth bits because three of the 32-bit layouts have 24
        // depth bits. With 4 stencil bits the result is D24X4S4, with 8 it is D24S8, and with
        // neither 24 depth bits give D24X8. What remains becomes D32, so the opaque depth formats
        // rely on their hint to come back as themselves.
        const unsigned int uiStencil = kFormat.GetBits(PF::COMP_STENCIL);
        if (uiBPP == 16)
            return uiStencil == 1 ? D3DFMT_D15S1 : D3DFMT_D16;
        if (uiBPP != 32)
            return D3DFMT_UNKNOWN;
        if (uiStencil == 4)
            return D3DFMT_D24X4S4;
        if (uiStencil == 8)
            return D3DFMT_D24S8;
        return kFormat.GetBits(PF::COMP_DEPTH) == 24 ? D3DFMT_D24X8 : D3DFMT_D32;
    }
    default:
        // Four channels (code 14) has no enumerator of its own.
        if (static_cast<unsigned int>(kFormat.GetFormat()) == 14)
        {
            return uiBPP == 32    ? D3DFMT_A8R8G8B8
                   : uiBPP == 64  ? D3DFMT_A16B16G16R16F
                   : uiBPP == 128 ? D3DFMT_A32B32G32R32F
                                  : D3DFMT_UNKNOWN;
        }
        return D3DFMT_UNKNOWN;
    }
}

// Works on a copy of the shared description, so the hint set here never reaches the constants. A
// format without a description becomes NONE but still carries its hint, and GetD3DFormat still
// returns the right value for it.
void NiDX9TextureData::InitPixelFormat(D3DFORMAT eFormat, NiPixelFormat& kFormat)
{
    const NiPixelFormat* pkDescription = Describe(eFormat);
    kFormat = pkDescription ? *pkDescription : PF::NONE;
    kFormat.SetRendererHint(static_cast<int32_t>(eFormat));
    // The texture manager's GetFormatIndex reads this field as the texture-format index, so a
    // caller that wants an index other than 0 must store it after this call.
    kFormat.SetExtraData(0);
}

// The object is allocated with new and not kept here; the caller owns it.
NiPixelFormat* NiDX9TextureData::CreatePixelFormat(D3DFORMAT eFormat)
{
    NiPixelFormat* pkFormat = new NiPixelFormat;
    InitPixelFormat(eFormat, *pkFormat);
    return pkFormat;
}

//------------------------------------------------------------------------------------------------
// Texture data.

NiDX9TextureData::NiDX9TextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer, uint16_t usType)
    : NiTexture::RendererData(pkTexture), m_pkRenderer(pkRenderer), m_usTextureType(usType)
{}

NiDX9TextureData::~NiDX9TextureData()
{
    // With no texture there is nothing bound or held, so the lock is not taken at all.
    if (!m_pkD3DTexture)
        return;
    // A texture may go on any thread (a streamed division is deleted on a thread of its own):
    // its stage bindings are cleared and it is released under the renderer and precache locks,
    // as purged geometry is, so that no frame draws with it meanwhile.
    if (m_pkRenderer)
        m_pkRenderer->LockPrecacheMutex();
    // The bindings are cleared while the pointer is still good; after the release below the object
    // may be gone, and a stage could be left naming it.
    if (m_pkRenderer && m_pkRenderer->GetRenderState())
        m_pkRenderer->GetRenderState()->ClearTexture(m_pkD3DTexture);
    m_pkD3DTexture->Release();
    m_pkD3DTexture = nullptr;
    if (m_pkRenderer)
        m_pkRenderer->UnlockPrecacheMutex();
}

// No reference is added, as the caller's own is kept. Passing the pointer already held releases
// nothing, and passing null drops the current texture. Size, level count and pixel format stay as
// they were; InitializeFromD3DTexture is what fills them.
void NiDX9TextureData::SetD3DTexture(IDirect3DBaseTexture9* pkTexture)
{
    if (m_pkD3DTexture && m_pkD3DTexture != pkTexture)
    {
        if (m_pkRenderer && m_pkRenderer->GetRenderState())
            m_pkRenderer->GetRenderState()->ClearTexture(m_pkD3DTexture);
        m_pkD3DTexture->Release();
    }
    m_pkD3DTexture = pkTexture;
}

// Only reads from the texture: the pointer is not stored, so SetD3DTexture has to be called
// separately. A false result can leave the level count and size already overwritten, while the
// pixel format is still the old one.
bool NiDX9TextureData::InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture)
{
    if (!pkD3DTexture)
        return false;
    m_usLevels = static_cast<uint16_t>(pkD3DTexture->GetLevelCount());
    D3DFORMAT eFormat;
    switch (pkD3DTexture->GetType())
    {
    case D3DRTYPE_TEXTURE:
    case D3DRTYPE_CUBETEXTURE: {
        D3DSURFACE_DESC kDesc;
        // GetLevelDesc is not part of the base texture interface, so the reported type decides
        // which interface to cast to.
        HRESULT hr = pkD3DTexture->GetType() == D3DRTYPE_TEXTURE
                         ? static_cast<IDirect3DTexture9*>(pkD3DTexture)->GetLevelDesc(0, &kDesc)
                         : static_cast<IDirect3DCubeTexture9*>(pkD3DTexture)->GetLevelDesc(0, &kDesc);
        if (FAILED(hr))
            return false;
        m_uiWidth = kDesc.Width;
        m_uiHeight = kDesc.Height;
        eFormat = kDesc.Format;
        break;
    }
    // Other kinds, such as volume textures, succeed with just the level count set; size and pixel
    // format are left alone.
    default: return true;
    }
    if (eFormat == D3DFMT_A8P8 || eFormat == D3DFMT_P8)
        return false;
    InitPixelFormat(eFormat, m_kPixelFormat);
    return true;
}

// An index of TEX_NUM or more, including the value that means no format, gives D3DFMT_UNKNOWN.
D3DFORMAT NiDX9TextureData::GetD3DFormatOfIndex(unsigned int uiIndex)
{
    // The order is fixed: the numbers in the preference lists below are positions in this table. 0
    // to 5 are plain colour, 8 to 10 compressed, 11 to 13 bump, 14 and 15 single 8-bit channels,
    // 16 to 18 half floats and 19 to 21 full floats, each of these two groups with one, two and
    // four channels. Moving an entry would silently change what those lists ask for.
    static const D3DFORMAT s_aeFormats[TEX_NUM] = {
        D3DFMT_X1R5G5B5,      D3DFMT_R5G6B5,   D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5,     D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8,
        D3DFMT_UNKNOWN,       D3DFMT_UNKNOWN,  D3DFMT_DXT1,     D3DFMT_DXT3,         D3DFMT_DXT5,     D3DFMT_V8U8,
        D3DFMT_L6V5U5,        D3DFMT_X8L8V8U8, D3DFMT_L8,       D3DFMT_A8,           D3DFMT_R16F,     D3DFMT_G16R16F,
        D3DFMT_A16B16G16R16F, D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F};
    return uiIndex < TEX_NUM ? s_aeFormats[uiIndex] : D3DFMT_UNKNOWN;
}

namespace
{
// The first of the listed entries that the table has (and, with a source, that the converter
// can make from it).
class TextureFormatSearch
{
public:
    // Keeps the pointers without copying, so the table and the source must outlive the search. A
    // null source switches the converter test off.
    TextureFormatSearch(const NiPixelFormat* const* ppkTable, const NiPixelFormat* pkSource)
        : m_ppkTable(ppkTable), m_pkSource(pkSource)
    {}
    // Successive calls act as one long list: once an entry is found, later calls return without
    // looking. Callers can therefore append fallbacks without testing the result in between.
    TextureFormatSearch& Try(std::initializer_list<unsigned int> kIndices)
    {
        for (unsigned int uiIndex : kIndices)
        {
            if (m_pkFound || uiIndex >= NiDX9TextureData::TEX_NUM)
                return *this;
            const NiPixelFormat* pkCandidate = m_ppkTable[uiIndex];
            // A null slot is a format the table does not offer; the search moves on to the next
            // choice.
            if (!pkCandidate)
                continue;
            if (m_pkSource)
            {
                NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
                // Without a converter each candidate is turned down, so a search with a source
                // then finds nothing.
                if (!pkConverter || !pkConverter->CanConvertPixelData(*m_pkSource, *pkCandidate))
                    continue;
            }
            m_pkFound = pkCandidate;
        }
        return *this;
    }
    const NiPixelFormat* Found() const { return m_pkFound; }

private:
    const NiPixelFormat* const* m_ppkTable;
    const NiPixelFormat* m_pkSource;
    const NiPixelFormat* m_pkFound = nullptr;
};

// Prefers 16-bit colour. Alpha 0 starts with R5G6B5 and X1R5G5B5 and reaches the formats with
// alpha last; alpha 1 starts with A1R5G5B5. Alpha 2 leaves A1R5G5B5 out, since one bit cannot hold
// graded alpha. Any other value adds no candidates.
void TextureFormatLayout1(TextureFormatSearch& kSearch, uint32_t uiAlpha)
{
    if (uiAlpha == 0)
        kSearch.Try({1, 0, 2, 5, 3, 4});
    else if (uiAlpha == 1)
        kSearch.Try({3, 4, 5});
    else if (uiAlpha == 2)
        kSearch.Try({4, 5});
}

// The same idea with 32-bit colour first. Here alpha 2 falls back from A8R8G8B8 to A4R4G4B4 and no
// further.
void TextureFormatLayout2(TextureFormatSearch& kSearch, uint32_t uiAlpha)
{
    if (uiAlpha == 0)
        kSearch.Try({2, 5, 1, 0, 3, 4});
    else if (uiAlpha == 1)
        kSearch.Try({5, 3, 4});
    else if (uiAlpha == 2)
        kSearch.Try({5, 4});
}

// The general rule for a source format.
void TextureFormatGeneral(TextureFormatSearch& kSearch, const NiPixelFormat& kSrc, uint32_t uiLayout, uint32_t uiAlpha)
{
    const NiPixelFormat::ComponentDesc& kFirst = kSrc.GetComponent(0);
    // The first component alone decides whether the source counts as floating point and how wide
    // its channels are.
    const bool bFloat = kFirst.m_eType != NiPixelFormat::COMP_EMPTY &&
                        (kFirst.m_eRep == NiPixelFormat::REP_HALF || kFirst.m_eRep == NiPixelFormat::REP_FLOAT);
    if (bFloat)
    {
        unsigned int uiComps = 0;
        for (unsigned int i = 0; i < NiPixelFormat::NUM_COMPS; i++)
        {
            if (kSrc.GetComponent(i).m_eType != NiPixelFormat::COMP_EMPTY)
                uiComps++;
        }
        if (kFirst.m_ucBPC == 16)
        {
            // Channels may be added but not dropped. A one-channel half float tries 16, 19, 17,
            // 20, 18, 21; with two channels the list starts at 17, and with three or more at 18.
            if (uiComps < 2)
                kSearch.Try({16, 19});
            if (uiComps < 3)
                kSearch.Try({17, 20});
            kSearch.Try({18, 21});
        }
        else if (kFirst.m_ucBPC == 32)
        {
            // Full floats keep their precision before their channel count: one channel tries 19,
            // 20, 21 and only then the half floats 16, 17, 18. Two channels give 20, 21, 17, 18.
            if (uiComps < 2)
                kSearch.Try({19});
            if (uiComps < 3)
                kSearch.Try({20});
            kSearch.Try({21});
            if (uiComps < 2)
                kSearch.Try({16});
            if (uiComps < 3)
                kSearch.Try({17});
            kSearch.Try({18});
        }
    }
    // Float sources that found nothing also come through here, so the compressed and integer
    // colour formats are their last resort.
    if (uiLayout == NiTexture::FormatPrefs::LAYOUT_COMPRESSED)
    {
        // Alpha 1 can start with DXT1, which has one-bit alpha; otherwise DXT3 and DXT5 come
        // first.
        if (uiAlpha == 1)
            kSearch.Try({8, 9, 10});
        else
            kSearch.Try({9, 10, 8});
    }
    if (uiLayout == NiTexture::FormatPrefs::LAYOUT_COLOR_16)
    {
        if (uiAlpha == 1)
            kSearch.Try({3, 4, 5});
        else
            kSearch.Try({4, 5, 3});
    }
    else
    {
        // Reached for each layout except 16-bit colour, so a compressed request ends here too when
        // no DXT entry fits. The formats without alpha, 0 to 2, are not offered by this function.
        kSearch.Try({5});
        if (uiAlpha == 1)
            kSearch.Try({3, 4});
        else
            kSearch.Try({4, 3});
    }
}
} // namespace

const NiPixelFormat* NiDX9TextureData::FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs,
                                                              const NiPixelFormat* const* ppkTable)
{
    if (!ppkTable)
        return nullptr;
    typedef NiTexture::FormatPrefs P;
    // Defaults are resolved before the switch: no stated layout means 32-bit colour, and no stated
    // alpha means none.
    const uint32_t uiLayout =
        kPrefs.m_ePixelLayout == P::LAYOUT_DEFAULT ? uint32_t(P::LAYOUT_COLOR_32) : kPrefs.m_ePixelLayout;
    const uint32_t uiAlpha =
        kPrefs.m_eAlphaFmt == P::ALPHAFMT_DEFAULT ? uint32_t(P::ALPHAFMT_NONE) : kPrefs.m_eAlphaFmt;
    TextureFormatSearch kSearch(ppkTable, nullptr);
    switch (uiLayout)
    {
    case P::LAYOUT_PALETTE_8:
    // Falls through on purpose: a palette request that misses goes on to compressed and then to
    // 16-bit colour. With alpha 2 the full order is 7, 9, 4, 5.
    case P::LAYOUT_PALETTE_4: kSearch.Try({uiAlpha == 0 ? 6u : 7u}); [[fallthrough]];
    case P::LAYOUT_COMPRESSED:
        kSearch.Try({uiAlpha == 2 ? 9u : 8u});
        TextureFormatLayout1(kSearch, uiAlpha);
        break;
    case P::LAYOUT_COLOR_16: TextureFormatLayout1(kSearch, uiAlpha); break;
    case P::LAYOUT_COLOR_32: TextureFormatLayout2(kSearch, uiAlpha); break;
    case P::LAYOUT_BUMPMAP:
        // Bump formats come first, then ordinary 32-bit colour, so the result need not be a bump
        // format.
        kSearch.Try({13});
        if (uiAlpha == 0)
            kSearch.Try({11, 12});
        else
            kSearch.Try({12, 11});
        TextureFormatLayout2(kSearch, uiAlpha);
        break;
    case P::LAYOUT_SINGLE_8:
        if (uiAlpha == 0)
        {
            kSearch.Try({14});
            TextureFormatLayout1(kSearch, 0);
        }
        else
        {
            // Alpha 1 and 2 both take A8 and then the list for alpha 1, which is 3, 4, 5.
            kSearch.Try({15});
            TextureFormatLayout1(kSearch, 1);
        }
        break;
    // The float layouts have no integer fallback; a table without a suitable float entry gives
    // null.
    case P::LAYOUT_SINGLE_16: kSearch.Try({16, 19, 17, 20, 18, 21}); break;
    case P::LAYOUT_SINGLE_32: kSearch.Try({19, 20, 21, 16, 17, 18}); break;
    case P::LAYOUT_DOUBLE_32: kSearch.Try({17, 20, 18, 21}); break;
    case P::LAYOUT_DOUBLE_64: kSearch.Try({20, 21, 17, 18}); break;
    case P::LAYOUT_FLOAT_32:
    case P::LAYOUT_FLOAT_64: kSearch.Try({18, 21}); break;
    case P::LAYOUT_FLOAT_128: kSearch.Try({21, 18}); break;
    default: break;
    }
    return kSearch.Found();
}

const NiPixelFormat* NiDX9TextureData::FindFormatForPixelData(const NiPixelFormat& kSrc,
                                                              const NiTexture::FormatPrefs& kPrefs,
                                                              const NiPixelFormat* const* ppkTable)
{
    // Tiled or big-endian source data is refused before any candidate is tried.
    if (!ppkTable || kSrc.GetTiling() != 0 || !kSrc.GetLittleEndian())
        return nullptr;
    typedef NiTexture::FormatPrefs P;
    // Defaults are not replaced here as they are in FindClosestPixelFormat; a default layout
    // simply takes the branches for anything not asked for by name.
    const uint32_t uiLayout = kPrefs.m_ePixelLayout;
    const uint32_t uiAlpha = kPrefs.m_eAlphaFmt;
    TextureFormatSearch kSearch(ppkTable, &kSrc);
    const uint32_t uiCode = static_cast<uint32_t>(kSrc.GetFormat());
    // A bump request outranks the kind of source and has no colour fallback: if none of the three
    // entries can be made, the result is null.
    if (uiLayout == P::LAYOUT_BUMPMAP)
    {
        if (uiCode == NiPixelFormat::FORMAT_BUMPLUMA || uiCode == NiPixelFormat::FORMAT_RGBA)
            kSearch.Try({13, 12, 11});
        else
            kSearch.Try({11, 13, 12});
        return kSearch.Found();
    }
    switch (uiCode)
    {
    case NiPixelFormat::FORMAT_RGB:
    case NiPixelFormat::FORMAT_PAL:
        // The source has no alpha of its own, so formats with alpha serve as fallbacks. A
        // compressed request gives 8, 9, 10, then 2, 5, 1, 0, then 3, 4.
        if (uiLayout == P::LAYOUT_COMPRESSED)
            kSearch.Try({8, 9, 10});
        if (uiLayout == P::LAYOUT_COLOR_16)
            kSearch.Try({1, 0, 2, 5});
        else
            kSearch.Try({2, 5, 1, 0});
        kSearch.Try({3, 4});
        return kSearch.Found();
    case NiPixelFormat::FORMAT_DXT1:
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        // Compressed data keeps its own scheme unless plain colour was asked for. If it is not
        // available, the general rule below takes over; DXT3 with a 32-bit colour request and
        // alpha 2 tries 5, 4, 3.
        if (uiLayout != P::LAYOUT_COLOR_16 && uiLayout != P::LAYOUT_COLOR_32)
            kSearch.Try({uiCode == NiPixelFormat::FORMAT_DXT1 ? 8u : uiCode == NiPixelFormat::FORMAT_DXT3 ? 9u : 10u});
        break;
    case NiPixelFormat::FORMAT_BUMP: return kSearch.Try({11, 13, 12}).Found();
    case NiPixelFormat::FORMAT_BUMPLUMA: return kSearch.Try({12, 13, 11}).Found();
    case NiPixelFormat::FORMAT_ONE_CHANNEL: kSearch.Try({uiAlpha == 2 ? 15u : 14u}); break;
    case NiPixelFormat::FORMAT_RGBA:
    case NiPixelFormat::FORMAT_PALALPHA:
    case NiPixelFormat::FORMAT_TWO_CHANNEL:
    case 13: // three channels
    case 14: // four channels
        break;
    default: return nullptr;
    }
    // If an entry was already found above, this call changes nothing.
    TextureFormatGeneral(kSearch, kSrc, uiLayout, uiAlpha);
    return kSearch.Found();
}
