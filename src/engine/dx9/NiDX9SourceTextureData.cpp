/*
 * Makes the Direct3D 9 texture of a source texture and keeps it in step with the pixels. Create()
 * picks persistent data, source pixels or the file, checks them against the device and puts an
 * error image in place of what it refuses. CreateSurf() or CreateSurfFromRendererData() then makes
 * the texture and records how many top levels were skipped, a number the copy functions need to
 * pair source levels with surfaces. Files that D3DX can load whole go through LoadTextureFile()
 * and InitializeFromD3DTexture() instead. Update() converts and copies again after a change, into
 * the texture that already exists.
 */
#include "engine/dx9/NiDX9SourceTextureData.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/main/NiImageConverter.h"
#include "engine/main/NiPersistentSrcTextureRendererData.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiWholeFile.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace
{
// Clearing the lowest set bit of a power of two leaves nothing: 64 & 63 is 0, but 100 & 99 is 96.
// Zero has to be excluded by hand because it would pass.
bool SourceTexturePow2(unsigned int uiValue)
{
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}

// Image sizes the device cannot take: too wide, too tall or beyond the aspect ratio.
bool SourceTextureSizeRefused(const NiDX9Renderer* pkRenderer, unsigned int uiWidth, unsigned int uiHeight)
{
    const D3DCAPS9& kCaps = pkRenderer->GetDeviceCaps();
    if (uiWidth > kCaps.MaxTextureWidth || uiHeight > kCaps.MaxTextureHeight)
        return true;
    // An aspect limit of 0 means the device sets none. The zero tests for width and height also
    // keep the divisions below from dividing by zero.
    const unsigned int uiAspect = kCaps.MaxTextureAspectRatio;
    if (uiAspect == 0 || uiWidth == 0 || uiHeight == 0)
        return false;
    // Both directions are tested because integer division gives 0 for the short side over the long
    // one. With a limit of 8, 1024 by 64 gives 16 and is refused, while 1024 by 128 gives 8 and
    // passes.
    return uiAspect < uiWidth / uiHeight || uiAspect < uiHeight / uiWidth;
}

// Rounds up, so 5 becomes 3, and 1 stays 1: repeated halving never brings a side down to 0.
unsigned int SourceTextureHalve(unsigned int uiValue)
{
    return (uiValue + uiValue % 2) / 2;
}

// Bytes one persistent level needs for its rows (0 for a format whose size is unknown).
uint64_t SourceTextureLevelBytes(const NiPixelFormat& kFormat, unsigned int uiStride, unsigned int uiWidth,
                                 unsigned int uiHeight)
{
    switch (kFormat.GetFormat())
    {
    // DXT formats store blocks of 4 by 4 pixels, and a partly used block takes its full size. A 10
    // by 10 DXT1 level has 3 by 3 blocks of 8 bytes, 72 in all; DXT3 and DXT5 blocks take 16
    // bytes, which gives 144.
    case NiPixelFormat::FORMAT_DXT1: return uint64_t((uiWidth + 3) / 4) * ((uiHeight + 3) / 4) * 8;
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5: return uint64_t((uiWidth + 3) / 4) * ((uiHeight + 3) / 4) * 16;
    default: return uint64_t(uiWidth) * uiHeight * uiStride;
    }
}
} // namespace

NiDX9SourceTextureData::NiDX9SourceTextureData(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer)
    : NiDX9TextureData(pkTexture, pkRenderer, TEXTURETYPE_SOURCE)
{}

NiDX9SourceTextureData::~NiDX9SourceTextureData() = default;

// Marks the data as replaced and returns the error image; making and filling the texture is left
// to the caller. The image is uploaded without conversion, so its pixels have to be laid out in
// the default format of the given table, which becomes m_kPixelFormat here. If the table has no
// default, m_kPixelFormat stays as it was.
NiPixelData* NiDX9SourceTextureData::Replace(int32_t iCode, unsigned int uiTable)
{
    m_bReplacementData = true;
    if (const NiPixelFormat* pkDefault = m_pkRenderer->GetDefaultTextureFormat(uiTable))
        m_kPixelFormat = *pkDefault;
    return NiTexture::GetErrorPixelData(m_pkTexture, iCode);
}

// Beyond the argument check and the cube map branch, this returns an object and registers it even
// when no D3D texture could be made. A non-null result therefore does not prove that
// m_pkD3DTexture is set.
NiDX9SourceTextureData* NiDX9SourceTextureData::Create(NiSourceTexture* pkTexture, NiDX9Renderer* pkRenderer)
{
    if (!pkTexture || !pkRenderer)
        return nullptr;
    // Cube maps are handed over before anything is allocated, as their data is a class of its own
    // with stricter size rules.
    if (NiIsKindOf(NiSourceCubeMap, pkTexture))
        return NiDX9SourceCubeMapData::Create(static_cast<NiSourceCubeMap*>(pkTexture), pkRenderer);

    NiDX9SourceTextureData* pkThis = new NiDX9SourceTextureData(pkTexture, pkRenderer);
    const NiPixelFormat* const* ppkTable = pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEXUSE_TEX);
    NiPersistentSrcTextureRendererData* pkPersist = pkTexture->GetPersistentRendererData();
    NiPixelDataPtr spPixels = pkTexture->GetSourcePixelData();
    const NiTexture::FormatPrefs& kPrefs = pkTexture->GetFormatPreferences();
    // The file is opened under its platform name: the path the stream found through the search
    // path (the bare file name is only where it was first looked for).
    const NiFixedString& kOpenName =
        pkTexture->GetPlatformFilename().Exists() ? pkTexture->GetPlatformFilename() : pkTexture->GetFilename();
    const char* pcName = kOpenName.Exists() ? static_cast<const char*>(kOpenName) : "";

    // The file is touched only when the texture brings no pixels of its own. A failed direct load
    // falls through to the converter, and pixels read that way are held by the local spPixels.
    if (!pkPersist && !spPixels)
    {
        if (*pcName && pkTexture->GetDirectRender() && LoadTextureFile(pkThis, pcName, pkRenderer, kPrefs))
        {
            pkTexture->SetRendererData(pkThis);
            return pkThis;
        }
        NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
        if (*pcName && pkConverter)
            spPixels = pkConverter->ReadImageFile(pcName, nullptr);
    }

    const unsigned int uiFlags = pkRenderer->GetFlags();
    // Bit 8 accepts sizes that are not powers of two as they are. Bit 4 accepts them with limits:
    // source pixels lose a compressed layout preference below, and the functions that make the
    // texture give it a single level. With neither bit such a size ends in the error image.
    const bool bNonPow2 = (uiFlags & 8) != 0;
    const bool bConditional = (uiFlags & 4) != 0;
    NiPixelData* pkImage = nullptr; // the error image when one replaced the texture's own
    const NiPixelFormat* pkFormat = nullptr;
    if (pkPersist)
    {
        const unsigned int uiW = pkPersist->GetWidth(0), uiH = pkPersist->GetHeight(0);
        bool bFits = true;
        // Persistent data comes from a scene file: every level must hold the bytes its size needs.
        for (unsigned int i = 0; i < pkPersist->GetNumMipmapLevels(); i++)
        {
            const uint64_t ullNeed = SourceTextureLevelBytes(pkPersist->GetPixelFormat(), pkPersist->GetPixelStride(),
                                                             pkPersist->GetWidth(i), pkPersist->GetHeight(i));
            // A need of 0 comes from an empty level or a pixel stride of 0 and counts as a misfit
            // too. As an example, a 256 by 256 DXT1 level needs 64 * 64 * 8 = 32768 bytes between
            // its offset and the next.
            if (ullNeed > uint64_t(pkPersist->GetOffset(i + 1)) - pkPersist->GetOffset(i) || ullNeed == 0)
                bFits = false;
        }
        if (!bFits)
        {
            OsLog(OsLogLevel::Debug, "persistent texture data of %s smaller than its levels: error image", pcName);
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000004), NiDX9Renderer::TEXUSE_TEX);
        }
        else if (!(SourceTexturePow2(uiW) && SourceTexturePow2(uiH)) && !bNonPow2 && !bConditional)
        {
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000006), NiDX9Renderer::TEXUSE_TEX);
        }
        else if (!(pkFormat = FindFormatForPixelData(pkPersist->GetPixelFormat(), kPrefs, ppkTable)) ||
                 !pkRenderer->CheckTextureFormat(GetD3DFormat(pkPersist->GetPixelFormat()), D3DRTYPE_TEXTURE))
        {
            // Persistent pixels are not converted, so the device has to accept the very format
            // they are stored in. The pkFormat found here only shows that the table has a match.
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000004), NiDX9Renderer::TEXUSE_TEX);
        }
        else if (SourceTextureSizeRefused(pkRenderer, uiW, uiH))
        {
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000006), NiDX9Renderer::TEXUSE_TEX);
        }
    }
    else if (spPixels)
    {
        // The preferences are copied because the layout may be changed for this one lookup; the
        // texture's own preferences stay as they are.
        NiTexture::FormatPrefs kUsed = kPrefs;
        const bool bPow2 = SourceTexturePow2(spPixels->GetWidth(0)) && SourceTexturePow2(spPixels->GetHeight(0));
        bool bSizeOk = true;
        if (!bPow2 && !bNonPow2)
        {
            if (bConditional)
            {
                if (kUsed.m_ePixelLayout == NiTexture::FormatPrefs::LAYOUT_COMPRESSED)
                    kUsed.m_ePixelLayout = NiTexture::FormatPrefs::LAYOUT_COLOR_32;
            }
            else
            {
                bSizeOk = false;
                pkImage = pkThis->Replace(static_cast<int32_t>(0x80000006), NiDX9Renderer::TEXUSE_TEX);
            }
        }
        if (bSizeOk)
        {
            pkFormat = FindFormatForPixelData(spPixels->GetPixelFormat(), kUsed, ppkTable);
            if (!pkFormat)
                pkImage = pkThis->Replace(static_cast<int32_t>(0x80000004), NiDX9Renderer::TEXUSE_TEX);
        }
        // The size test is meant for the texture's own pixels. Once an earlier test has chosen the
        // error image, m_bReplacementData skips it, so the first refusal decides the error code.
        const NiPixelData* pkSized = pkImage ? pkImage : static_cast<NiPixelData*>(spPixels);
        if (!pkThis->m_bReplacementData && pkSized &&
            SourceTextureSizeRefused(pkRenderer, pkSized->GetWidth(0), pkSized->GetHeight(0)))
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000006), NiDX9Renderer::TEXUSE_TEX);
    }
    else
    {
        NiD3DUtility::Log("Failed to find texture %s\n", pcName);
        pkImage = pkThis->Replace(static_cast<int32_t>(0x80000005), NiDX9Renderer::TEXUSE_TEX);
    }

    if (pkPersist && !pkThis->m_bReplacementData)
    {
        pkThis->m_kPixelFormat = pkPersist->GetPixelFormat();
        pkThis->m_uiWidth = pkPersist->GetWidth(0);
        pkThis->m_uiHeight = pkPersist->GetHeight(0);
        pkThis->m_usLevels = static_cast<uint16_t>(pkPersist->GetNumMipmapLevels());
        pkThis->m_bMipmap = pkThis->m_usLevels != 1;
        pkThis->m_uiTextureMemorySize =
            static_cast<unsigned int>(uint64_t(pkPersist->GetFaceSizeInBytes()) * pkPersist->GetNumFaces());
        pkThis->m_spPalette = pkPersist->GetPalette();
        // Storing the palette's revision now keeps the first Update() from taking an unchanged
        // palette for a new one.
        pkThis->m_uiPalRevID = pkThis->m_spPalette ? pkThis->m_spPalette->GetRevisionID() : 0;
        // m_kPixelFormat and m_bMipmap are set before this call on purpose:
        // CreateSurfFromRendererData() may clear m_bMipmap again when it cuts the texture down to
        // one level. The copy runs only if a texture exists.
        if (pkThis->m_pkD3DTexture ||
            pkThis->CreateSurfFromRendererData(*pkPersist, GetD3DFormat(pkPersist->GetPixelFormat())))
            pkThis->CopyRendererDataToSurface(*pkPersist);
    }
    else
    {
        // Without a replacement pkFormat cannot be null here, because a failed lookup called
        // Replace(). pkSource is null only if no error image was available, and then the object
        // stays without a texture.
        NiPixelData* pkSource = pkThis->m_bReplacementData ? pkImage : static_cast<NiPixelData*>(spPixels);
        if (pkSource)
        {
            // This is the revision of the unconverted source, the one Update() will compare
            // against.
            pkThis->m_uiSourceRevID = pkSource->GetRevisionID();
            if (!pkThis->m_bReplacementData)
                pkThis->m_kPixelFormat = *pkFormat;
            pkThis->m_uiWidth = pkSource->GetWidth(0);
            pkThis->m_uiHeight = pkSource->GetHeight(0);
            const uint32_t uiMip = kPrefs.m_eMipMapped;
            pkThis->m_bMipmap = !pkThis->m_bReplacementData &&
                                (uiMip == NiTexture::FormatPrefs::MIPMAP_YES ||
                                 (uiMip == NiTexture::FormatPrefs::MIPMAP_DEFAULT && NiTexture::GetMipmapByDefault()));
            // Starts as the source itself, so the error image, or any image when no converter is
            // set, is uploaded unchanged. If a converter is there but fails, the pointer becomes
            // null and no texture is made.
            NiPixelDataPtr spConverted = pkSource;
            NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
            if (!pkThis->m_bReplacementData && pkConverter)
                spConverted =
                    pkConverter->ConvertPixelData(*pkSource, pkThis->m_kPixelFormat, pkSource, pkThis->m_bMipmap);
            if (spConverted)
            {
                if (pkThis->m_pkD3DTexture || pkThis->CreateSurf(*spConverted))
                    pkThis->CopyDataToSurface(*spConverted);
                // Both values describe the converted pixel data, including top levels that
                // CreateSurf() skipped, so m_usLevels can be larger than the level count of the
                // D3D texture.
                pkThis->m_usLevels = static_cast<uint16_t>(spConverted->GetNumMipmapLevels());
                pkThis->m_uiTextureMemorySize = static_cast<unsigned int>(spConverted->GetTotalSizeInBytes());
            }
            pkThis->m_spPalette = pkSource->GetPalette();
            pkThis->m_uiPalRevID = pkThis->m_spPalette ? pkThis->m_spPalette->GetRevisionID() : 0;
        }
    }

    pkTexture->SetRendererData(pkThis);
    // Only a static texture's pixels stay as uploaded; a texture whose pixels change keeps them
    // for the next upload.
    if (NiSourceTexture::GetDestroyAppDataFlag() && pkTexture->GetStatic())
        pkTexture->DestroyAppPixelData();
    return pkThis;
}

// Makes an empty texture in m_kPixelFormat, which must be set before the call, and leaves out the
// top levels the renderer wants skipped. For 1024 by 512 with 11 levels and a skip of 2, the
// texture is 256 by 128 with 9 levels. Filling it is the job of CopyDataToSurface().
bool NiDX9SourceTextureData::CreateSurf(const NiPixelData& kPixels)
{
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();
    const D3DFORMAT eFormat = GetD3DFormat(m_kPixelFormat);
    unsigned int uiWidth = kPixels.GetWidth(0), uiHeight = kPixels.GetHeight(0);
    unsigned int uiLevels = kPixels.GetNumMipmapLevels();
    // With a single level the skip below becomes 0 as well, so such a texture keeps its full size.
    if (!(SourceTexturePow2(uiWidth) && SourceTexturePow2(uiHeight)) && !(m_pkRenderer->GetFlags() & 8))
        uiLevels = 1;
    // Has to come before the subtraction: uiLevels is unsigned, and 0 - 1 would wrap to a huge
    // limit for the skip. To Direct3D a count of 0 would also mean a full mipmap chain.
    if (uiLevels == 0)
        return false;
    const unsigned int uiSkip = std::min(m_pkRenderer->GetMipmapSkipLevel(), uiLevels - 1);
    for (unsigned int i = 0; i < uiSkip; i++)
    {
        uiWidth = SourceTextureHalve(uiWidth);
        uiHeight = SourceTextureHalve(uiHeight);
    }
    // The copy functions add this number to each surface index to find the source level, so it
    // must be stored before any copy.
    m_uiSkippedLevels = uiSkip;
    IDirect3DTexture9* pkTexture = nullptr;
    HRESULT hr = pkDevice ? pkDevice->CreateTexture(uiWidth, uiHeight, uiLevels - uiSkip, 0, eFormat, D3DPOOL_MANAGED,
                                                    &pkTexture, nullptr)
                          : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        NiD3DUtility::Log("NiDX9SourceTextureData::CreateSurf> Failed CreateImageSurface - 0x%08x\n",
                          static_cast<unsigned int>(hr));
        return false;
    }
    SetD3DTexture(pkTexture);
    return true;
}

// Follows the same steps as CreateSurf() with two differences: the D3D format comes from the
// caller, and m_bMipmap is set again from the level count that is really used.
bool NiDX9SourceTextureData::CreateSurfFromRendererData(const NiPersistentSrcTextureRendererData& kData,
                                                        D3DFORMAT eFormat)
{
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();
    unsigned int uiWidth = kData.GetWidth(0), uiHeight = kData.GetHeight(0);
    unsigned int uiLevels = kData.GetNumMipmapLevels();
    if (!(SourceTexturePow2(uiWidth) && SourceTexturePow2(uiHeight)) && !(m_pkRenderer->GetFlags() & 8))
        uiLevels = 1;
    if (uiLevels == 0)
        return false;
    m_bMipmap = uiLevels != 1;
    const unsigned int uiSkip = std::min(m_pkRenderer->GetMipmapSkipLevel(), uiLevels - 1);
    for (unsigned int i = 0; i < uiSkip; i++)
    {
        uiWidth = SourceTextureHalve(uiWidth);
        uiHeight = SourceTextureHalve(uiHeight);
    }
    m_uiSkippedLevels = uiSkip;
    IDirect3DTexture9* pkTexture = nullptr;
    HRESULT hr = pkDevice ? pkDevice->CreateTexture(uiWidth, uiHeight, uiLevels - uiSkip, 0, eFormat, D3DPOOL_MANAGED,
                                                    &pkTexture, nullptr)
                          : D3DERR_INVALIDCALL;
    if (FAILED(hr))
    {
        NiD3DUtility::Log("NiDX9SourceTextureData::CreateSurfFromRendererData> FAILED to create texture of format: "
                          "0x%x, D3D error: 0x%08x",
                          static_cast<unsigned int>(eFormat), static_cast<unsigned int>(hr));
        return false;
    }
    SetD3DTexture(pkTexture);
    return true;
}

// Copies one tightly packed level into one surface. It returns false, with the surface untouched,
// if the description or the lock fails or if the level holds too few bytes. The caller keeps its
// reference to the surface and releases it.
bool NiDX9SourceTextureData::CopyLevelToSurface(const uint8_t* pucLevel, size_t stLevelBytes, unsigned int uiWidth,
                                                unsigned int uiHeight, unsigned int uiStride,
                                                const NiPixelFormat& kFormat, IDirect3DSurface9* pkSurface,
                                                const char* pcWho)
{
    D3DSURFACE_DESC kDesc;
    if (FAILED(pkSurface->GetDesc(&kDesc)))
    {
        NiD3DUtility::Log("%s> Failed GetDesc", pcWho);
        return false;
    }
    size_t stSrcRow = size_t(uiWidth) * uiStride;
    // A source taller than the surface is cut off at the surface's height, so no row is written
    // below its end.
    unsigned int uiRows = std::min(uiHeight, kDesc.Height);
    const bool bDXT = kFormat.IsCompressed();
    if (bDXT)
    {
        // For DXT a row here is a quarter of a row of blocks, so rows times row size still gives
        // the block bytes. A 10 by 10 DXT1 level becomes 12 rows of 6 bytes, 72 bytes, equal to 3
        // * 3 blocks of 8. For DXT3 and DXT5 the row is 12 bytes, 144 in all.
        uiRows = (uiRows + 3) & ~3u;
        stSrcRow =
            kFormat.GetFormat() == NiPixelFormat::FORMAT_DXT1 ? (((uiWidth + 3) / 2) & ~1u) : ((uiWidth + 3) & ~3u);
    }
    // Checked before the lock, so a short level is neither read past its end nor leaves a locked
    // surface behind. The product is taken in 64 bits to keep it from wrapping.
    if (uint64_t(uiRows) * stSrcRow > stLevelBytes)
    {
        OsLog(OsLogLevel::Debug, "%s> level of %ux%u holds %zu bytes, fewer than its rows need", pcWho, uiWidth,
              uiHeight, stLevelBytes);
        return false;
    }
    D3DLOCKED_RECT kLocked;
    if (FAILED(pkSurface->LockRect(&kLocked, nullptr, 0)) || !kLocked.pBits)
    {
        NiD3DUtility::Log("%s> Failed GetSurfaceLevel", pcWho);
        return false;
    }
    // Direct3D gives the pitch of a DXT surface per row of blocks, which spans four pixel rows; a
    // quarter of it is the same unit as stSrcRow.
    const size_t stDestRow = bDXT ? size_t(kLocked.Pitch) / 4 : size_t(kLocked.Pitch);
    uint8_t* pucDest = static_cast<uint8_t*>(kLocked.pBits);
    if (stDestRow == stSrcRow)
    {
        std::memcpy(pucDest, pucLevel, size_t(uiRows) * stSrcRow);
    }
    else
    {
        // The smaller row size keeps each copy inside both rows. With a source row of 300 bytes
        // and a pitch of 304, 300 bytes are copied and the 4 bytes of padding are left alone.
        const size_t stCopy = std::min(stDestRow, stSrcRow);
        for (unsigned int r = 0; r < uiRows; r++)
            std::memcpy(pucDest + r * stDestRow, pucLevel + r * stSrcRow, stCopy);
    }
    pkSurface->UnlockRect();
    return true;
}

// Surface i takes source level i + m_uiSkippedLevels. The type test comes first because the cast
// is valid only for a plain 2D texture, and a direct load may have stored a cube or volume
// texture.
void NiDX9SourceTextureData::CopyDataToSurface(const NiPixelData& kPixels)
{
    if (!m_pkD3DTexture || m_pkD3DTexture->GetType() != D3DRTYPE_TEXTURE)
        return;
    IDirect3DTexture9* pkTexture = static_cast<IDirect3DTexture9*>(m_pkD3DTexture);
    // The limit is counted in source levels. With 11 source levels, 9 in the texture and 2 skipped
    // it is 11, so i runs from 0 to 8 and reads levels 2 to 10. A source with no more levels than
    // were skipped copies nothing.
    const unsigned int uiLevels =
        std::min(kPixels.GetNumMipmapLevels(), pkTexture->GetLevelCount() + m_uiSkippedLevels);
    for (unsigned int i = 0; i + m_uiSkippedLevels < uiLevels; i++)
    {
        IDirect3DSurface9* pkSurface = nullptr;
        if (FAILED(pkTexture->GetSurfaceLevel(i, &pkSurface)) || !pkSurface)
        {
            NiD3DUtility::Log("NiDX9SourceTextureData::CopyDataToSurface> Failed GetSurfaceLevel (%d)", i);
            return;
        }
        const unsigned int uiSource = i + m_uiSkippedLevels;
        CopyLevelToSurface(kPixels.GetPixels(uiSource, 0), kPixels.GetSizeInBytes(uiSource), kPixels.GetWidth(uiSource),
                           kPixels.GetHeight(uiSource), kPixels.GetPixelStride(), kPixels.GetPixelFormat(), pkSurface,
                           "NiDX9SourceTextureData::CopyDataToSurfaceLevel");
        // GetSurfaceLevel() added a reference, which has to be given back even if the copy failed.
        pkSurface->Release();
    }
}

// The counterpart of CopyDataToSurface() for persistent data, with the same pairing of levels. The
// bytes of a level are found as the distance between two neighbouring offsets.
void NiDX9SourceTextureData::CopyRendererDataToSurface(const NiPersistentSrcTextureRendererData& kData)
{
    if (!m_pkD3DTexture || m_pkD3DTexture->GetType() != D3DRTYPE_TEXTURE)
        return;
    IDirect3DTexture9* pkTexture = static_cast<IDirect3DTexture9*>(m_pkD3DTexture);
    const unsigned int uiLevels = std::min(kData.GetNumMipmapLevels(), pkTexture->GetLevelCount() + m_uiSkippedLevels);
    for (unsigned int i = 0; i + m_uiSkippedLevels < uiLevels; i++)
    {
        IDirect3DSurface9* pkSurface = nullptr;
        if (FAILED(pkTexture->GetSurfaceLevel(i, &pkSurface)) || !pkSurface)
        {
            NiD3DUtility::Log("NiDX9SourceTextureData::CopyRendererDataToSurface> Failed GetSurfaceLevel (%d)", i);
            return;
        }
        const unsigned int uiSource = i + m_uiSkippedLevels;
        CopyLevelToSurface(kData.GetPixels(uiSource, 0), kData.GetOffset(uiSource + 1) - kData.GetOffset(uiSource),
                           kData.GetWidth(uiSource), kData.GetHeight(uiSource), kData.GetPixelStride(),
                           kData.GetPixelFormat(), pkSurface, "NiDX9SourceTextureData::CopyRendererDataToSurfaceLevel");
        pkSurface->Release();
    }
}

// Does nothing for replaced textures or those without source pixels, and otherwise acts on a new
// pixel revision or a changed palette. The D3D texture is not made anew: the pixels are converted
// to the format chosen in Create() and written into the existing surfaces.
void NiDX9SourceTextureData::Update()
{
    NiSourceTexture* pkTexture = static_cast<NiSourceTexture*>(m_pkTexture);
    NiPixelData* pkPixels = pkTexture ? pkTexture->GetSourcePixelData() : nullptr;
    if (m_bReplacementData || !pkPixels)
        return;
    bool bPaletteChanged = false;
    if (NiPalette* pkPalette = pkPixels->GetPalette())
    {
        // The same palette object counts as changed only if its revision moved, while another
        // object always does. The revision is stored in both cases, so one change causes one
        // upload.
        if (pkPalette == m_spPalette)
        {
            bPaletteChanged = pkPalette->GetRevisionID() != m_uiPalRevID;
        }
        else
        {
            m_spPalette = pkPalette;
            bPaletteChanged = true;
        }
        m_uiPalRevID = pkPalette->GetRevisionID();
    }
    if (pkPixels->GetRevisionID() == m_uiSourceRevID && !bPaletteChanged)
        return;
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    NiPixelDataPtr spConverted =
        pkConverter ? pkConverter->ConvertPixelData(*pkPixels, m_kPixelFormat, nullptr, m_bMipmap) : nullptr;
    // Stored whether or not the conversion worked, so a failure is not tried again until the
    // pixels or the palette change.
    m_uiSourceRevID = pkPixels->GetRevisionID();
    if (spConverted)
        CopyDataToSurface(*spConverted);
}

// Takes size, format, level count and memory use from a finished texture. SetD3DTexture() comes
// last, so on false the caller still has to release the texture, as LoadTextureFromMemory() does.
// Members written before a failure are not set back.
bool NiDX9SourceTextureData::InitializeFromD3DTexture(IDirect3DBaseTexture9* pkD3DTexture)
{
    if (!pkD3DTexture)
        return false;
    const unsigned int uiLevels = pkD3DTexture->GetLevelCount();
    m_usLevels = static_cast<uint16_t>(uiLevels);
    m_bMipmap = uiLevels != 1;
    m_uiTextureMemorySize = 0;
    const D3DRESOURCETYPE eType = pkD3DTexture->GetType();
    for (unsigned int i = 0; i < uiLevels; i++)
    {
        unsigned int uiW = 0, uiH = 0, uiD = 1;
        D3DFORMAT eFormat = D3DFMT_UNKNOWN;
        // Starts as a failure so that a resource type handled by neither branch below ends in
        // false.
        HRESULT hr = D3DERR_INVALIDCALL;
        if (eType == D3DRTYPE_VOLUMETEXTURE)
        {
            D3DVOLUME_DESC kDesc;
            hr = static_cast<IDirect3DVolumeTexture9*>(pkD3DTexture)->GetLevelDesc(i, &kDesc);
            uiW = kDesc.Width;
            uiH = kDesc.Height;
            uiD = kDesc.Depth;
            eFormat = kDesc.Format;
        }
        else if (eType == D3DRTYPE_CUBETEXTURE || eType == D3DRTYPE_TEXTURE)
        {
            D3DSURFACE_DESC kDesc;
            hr = eType == D3DRTYPE_CUBETEXTURE
                     ? static_cast<IDirect3DCubeTexture9*>(pkD3DTexture)->GetLevelDesc(i, &kDesc)
                     : static_cast<IDirect3DTexture9*>(pkD3DTexture)->GetLevelDesc(i, &kDesc);
            uiW = kDesc.Width;
            uiH = kDesc.Height;
            eFormat = kDesc.Format;
        }
        if (FAILED(hr))
            return false;
        // Level 0 gives the size and the pixel format of the whole texture. It has to be handled
        // before the sum below, which uses the bits per pixel of m_kPixelFormat for every level.
        if (i == 0)
        {
            if (eFormat == D3DFMT_A8P8 || eFormat == D3DFMT_P8)
                return false;
            m_uiWidth = uiW;
            m_uiHeight = uiH;
            InitPixelFormat(eFormat, m_kPixelFormat);
        }
        // At 32 bits per pixel a 256 by 256 level adds 262144 bytes and the next one, 128 by 128,
        // adds 65536. The depth is 1 except for volume textures.
        m_uiTextureMemorySize += m_kPixelFormat.GetBitsPerPixel() * uiW * uiH / 8 * uiD;
    }
    // GetLevelDesc() describes a single face, so the sum so far covers one of six.
    if (eType == D3DRTYPE_CUBETEXTURE)
        m_uiTextureMemorySize *= 6;
    SetD3DTexture(pkD3DTexture);
    return true;
}

// Loads a .bmp, .tga or .dds file whole and hands its bytes on. Any failure just returns false,
// which lets both Create() functions try the image converter next.
bool NiDX9SourceTextureData::LoadTextureFile(NiDX9SourceTextureData* pkData, const char* pcFilename,
                                             NiDX9Renderer* pkRenderer, const NiTexture::FormatPrefs& kPrefs)
{
    if (!pkRenderer || !pkRenderer->GetD3DDevice() || !pcFilename)
        return false;
    // The name is copied because NiPath::Standardize() works on the buffer in place. A path of 260
    // characters or more is cut to 259.
    char acName[260];
    std::snprintf(acName, sizeof(acName), "%s", pcFilename);
    NiPath::Standardize(acName);
    const char* pcExt = std::strrchr(acName, '.');
    // The last dot decides, and case does not matter: "a.b.DDS" passes, while a name without a dot
    // is refused.
    if (!pcExt || (strcasecmp(pcExt, ".bmp") != 0 && strcasecmp(pcExt, ".tga") != 0 && strcasecmp(pcExt, ".dds") != 0))
        return false;
    std::vector<uint8_t> kBytes;
    if (!NiReadWholeFile(acName, UINT_MAX, kBytes, 0x8000) || kBytes.empty())
        return false;
    return LoadTextureFromMemory(pkData, kBytes.data(), static_cast<unsigned int>(kBytes.size()), pkRenderer, kPrefs);
}

// Reads the image header first, since it tells which kind of texture to make and whether the
// format suits the preferences. On success pkData holds the texture; on failure nothing stays
// allocated.
bool NiDX9SourceTextureData::LoadTextureFromMemory(NiDX9SourceTextureData* pkData, const void* pvData,
                                                   unsigned int uiSize, NiDX9Renderer* pkRenderer,
                                                   const NiTexture::FormatPrefs& kPrefs)
{
    if (!pkData || !pvData || !uiSize || !pkRenderer || !pkRenderer->GetD3DDevice())
        return false;
    D3DXIMAGE_INFO kInfo;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(pvData, uiSize, &kInfo)))
        return false;
    // A bump map must already be stored in one of these signed or bump formats. Other images are
    // refused here, so that Create() can read and convert them instead.
    if (kPrefs.m_ePixelLayout == NiTexture::FormatPrefs::LAYOUT_BUMPMAP)
    {
        static const D3DFORMAT s_aeBump[] = {D3DFMT_V8U8,   D3DFMT_L6V5U5,      D3DFMT_X8L8V8U8,     D3DFMT_Q8W8V8U8,
                                             D3DFMT_V16U16, D3DFMT_A2W10V10U10, D3DFMT_Q16W16V16U16, D3DFMT_CxV8U8};
        if (std::find(std::begin(s_aeBump), std::end(s_aeBump), kInfo.Format) == std::end(s_aeBump))
            return false;
    }
    IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
    IDirect3DBaseTexture9* pkTexture = nullptr;
    HRESULT hr = D3DERR_INVALIDCALL;
    // D3DX has a separate function for each kind of texture. Any other resource type leaves hr at
    // its failing start value.
    switch (kInfo.ResourceType)
    {
    case D3DRTYPE_TEXTURE: {
        IDirect3DTexture9* pk = nullptr;
        hr = D3DXCreateTextureFromFileInMemory(pkDevice, pvData, uiSize, &pk);
        pkTexture = pk;
        break;
    }
    case D3DRTYPE_CUBETEXTURE: {
        IDirect3DCubeTexture9* pk = nullptr;
        hr = D3DXCreateCubeTextureFromFileInMemory(pkDevice, pvData, uiSize, &pk);
        pkTexture = pk;
        break;
    }
    case D3DRTYPE_VOLUMETEXTURE: {
        IDirect3DVolumeTexture9* pk = nullptr;
        hr = D3DXCreateVolumeTextureFromFileInMemory(pkDevice, pvData, uiSize, &pk);
        pkTexture = pk;
        break;
    }
    default: break;
    }
    if (FAILED(hr) || !pkTexture)
        return false;
    // Until this call succeeds the reference from D3DX belongs to this function, so a refusal, for
    // example of a paletted format, must release it here.
    if (!pkData->InitializeFromD3DTexture(pkTexture))
    {
        pkTexture->Release();
        return false;
    }
    return true;
}
