/*
 * Builds and refreshes the Direct3D 9 cube texture behind a source cube map. Create() takes its
 * pixels from persistent data, from source pixel data or from the file, in that order, and falls
 * back to an error image when they do not fit the device. Size, level count and format go into the
 * members first, CreateCubeMap() makes the texture from them, and CopyFace() then fills it face by
 * face. Update() later repeats only the conversion and the copy, when a revision number or the
 * palette shows that the source changed.
 */
#include "engine/dx9/NiDX9SourceCubeMapData.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiImageConverter.h"
#include "engine/main/NiPersistentSrcTextureRendererData.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceCubeMap.h"

#include <vector>

namespace
{
// A power of two has a single bit set, so clearing the lowest set bit leaves zero: 256 & 255 is 0,
// while 96 & 95 is 64 and fails. Zero would pass that bit test too, hence its own check.
bool CubeMapSquarePow2(unsigned int uiWidth, unsigned int uiHeight)
{
    return uiWidth == uiHeight && uiWidth != 0 && (uiWidth & (uiWidth - 1)) == 0;
}
} // namespace

NiDX9SourceCubeMapData::NiDX9SourceCubeMapData(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer)
    : NiDX9SourceTextureData(pkCubeMap, pkRenderer)
{}

// Returns an object only once it is registered with SetRendererData(), and every failing exit
// after the allocation deletes it first, so the cube map is never left pointing at a dead object.
// An error image counts as success: the caller gets an object with m_bReplacementData set.
NiDX9SourceCubeMapData* NiDX9SourceCubeMapData::Create(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer)
{
    if (!pkCubeMap || !pkRenderer)
        return nullptr;
    const NiPixelFormat* const* ppkTable = pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEXUSE_CUBE);
    // Table entries may be null. A single usable one is enough to go on; with none, the function
    // leaves before anything is allocated.
    bool bAny = false;
    for (unsigned int i = 0; i < TEX_NUM; i++)
        bAny = bAny || ppkTable[i];
    if (!bAny)
    {
        NiD3DUtility::Log("NiDX9SourceCubeMapData::Create> No Cube Map texture formats supported\n");
        return nullptr;
    }
    NiDX9SourceCubeMapData* pkThis = new NiDX9SourceCubeMapData(pkCubeMap, pkRenderer);
    NiPersistentSrcTextureRendererData* pkPersist = pkCubeMap->GetPersistentRendererData();
    NiPixelDataPtr spPixels = pkCubeMap->GetSourcePixelData();
    const NiTexture::FormatPrefs& kPrefs = pkCubeMap->GetFormatPreferences();
    // The file is opened under its platform name: the path the stream found through the search
    // path (the bare file name is only where it was first looked for).
    const NiFixedString& kOpenName =
        pkCubeMap->GetPlatformFilename().Exists() ? pkCubeMap->GetPlatformFilename() : pkCubeMap->GetFilename();
    const char* pcName = kOpenName.Exists() ? static_cast<const char*>(kOpenName) : "";
    const unsigned int uiMaxW = pkRenderer->GetDeviceCaps().MaxTextureWidth;
    const unsigned int uiMaxH = pkRenderer->GetDeviceCaps().MaxTextureHeight;

    NiPixelData* pkImage = nullptr;
    const NiPixelFormat* pkFormat = nullptr;
    if (!pkPersist && !spPixels)
    {
        // A direct load lets D3DX make the whole texture from the file, so the square, face and
        // format tests below are not run for it. When it fails, the same file is read as plain
        // pixels and takes the converting path.
        if (*pcName && pkCubeMap->GetDirectRender() && LoadTextureFile(pkThis, pcName, pkRenderer, kPrefs))
        {
            pkCubeMap->SetRendererData(pkThis);
            return pkThis;
        }
        if (*pcName && NiImageConverter::GetImageConverter())
            spPixels = NiImageConverter::GetImageConverter()->ReadImageFile(pcName, nullptr);
    }
    if (pkPersist)
    {
        // Persistent pixels are uploaded in the format they already have, so here pkFormat only
        // proves that a match exists and is not used for the upload. The tests stop at the first
        // failure. Each failure calls Replace(), whose flag sends the code past the persistent
        // upload to the error image path.
        const unsigned int uiW = pkPersist->GetWidth(0), uiH = pkPersist->GetHeight(0);
        if (!CubeMapSquarePow2(uiW, uiH) || pkPersist->GetNumFaces() != 6)
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000009), NiDX9Renderer::TEXUSE_CUBE);
        else if (!(pkFormat = FindFormatForPixelData(pkPersist->GetPixelFormat(), kPrefs, ppkTable)))
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000007), NiDX9Renderer::TEXUSE_CUBE);
        else if (uiW > uiMaxW || uiH > uiMaxH)
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000009), NiDX9Renderer::TEXUSE_CUBE);
        else if (!pkRenderer->CheckTextureFormat(GetD3DFormat(pkPersist->GetPixelFormat()), D3DRTYPE_TEXTURE))
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000007), NiDX9Renderer::TEXUSE_CUBE);
        else
        {
            // The format is changed on a copy and written back whole, so the persistent data
            // carries its D3D format as the renderer hint before m_kPixelFormat is taken from it
            // further down.
            NiPixelFormat kHinted = pkPersist->GetPixelFormat();
            kHinted.SetRendererHint(static_cast<int32_t>(GetD3DFormat(pkPersist->GetPixelFormat())));
            pkPersist->SetPixelFormat(kHinted);
        }
    }
    else if (spPixels)
    {
        // The format lookup sits inside the condition, so pkFormat is set whenever this chain ends
        // without a replacement; the conversion below dereferences it on that ground. Palettized
        // pixels are turned away even if the lookup finds a format.
        if (!CubeMapSquarePow2(spPixels->GetWidth(0), spPixels->GetHeight(0)) || spPixels->GetNumFaces() != 6)
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000009), NiDX9Renderer::TEXUSE_CUBE);
        else if (!(pkFormat = FindFormatForPixelData(spPixels->GetPixelFormat(), kPrefs, ppkTable)) ||
                 spPixels->GetPixelFormat().IsPalettized())
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000007), NiDX9Renderer::TEXUSE_CUBE);
        else if (spPixels->GetWidth(0) > uiMaxW || spPixels->GetHeight(0) > uiMaxH)
            pkImage = pkThis->Replace(static_cast<int32_t>(0x80000006), NiDX9Renderer::TEXUSE_CUBE);
    }
    else
    {
        NiD3DUtility::Log("Failed to find texture %s\n", pcName);
        pkImage = pkThis->Replace(static_cast<int32_t>(0x80000008), NiDX9Renderer::TEXUSE_CUBE);
    }

    // The members are filled before CreateCubeMap() because it takes edge length, level count and
    // format from them and has no parameters. Without device support for mipmapped cube maps only
    // level 0 is used, whatever the data holds.
    if (pkPersist && !pkThis->m_bReplacementData)
    {
        pkThis->m_kPixelFormat = pkPersist->GetPixelFormat();
        pkThis->m_uiWidth = pkPersist->GetWidth(0);
        pkThis->m_uiHeight = pkPersist->GetHeight(0);
        pkThis->m_usLevels =
            static_cast<uint16_t>(pkRenderer->GetMipmapCubeMaps() ? pkPersist->GetNumMipmapLevels() : 1);
        pkThis->m_bMipmap = pkThis->m_usLevels != 1;
        pkThis->m_spPalette = pkPersist->GetPalette();
        pkThis->m_uiTextureMemorySize =
            static_cast<unsigned int>(uint64_t(pkPersist->GetFaceSizeInBytes()) * pkPersist->GetNumFaces());
        if (!pkThis->CreateCubeMap())
        {
            delete pkThis;
            return nullptr;
        }
        // One set of arrays serves all six faces: the loop overwrites every entry before
        // CopyFace() reads it.
        std::vector<const uint8_t*> kLevels(pkThis->m_usLevels);
        std::vector<size_t> kBytes(pkThis->m_usLevels);
        std::vector<unsigned int> kW(pkThis->m_usLevels), kH(pkThis->m_usLevels);
        for (unsigned int uiFace = 0; uiFace < 6; uiFace++)
        {
            for (unsigned int l = 0; l < pkThis->m_usLevels; l++)
            {
                kLevels[l] = pkPersist->GetPixels(l, uiFace);
                // The size of a level is the distance to the next level's offset, so the last
                // level needs one offset beyond it. The offsets take no face index: each face uses
                // the same level sizes.
                kBytes[l] = pkPersist->GetOffset(l + 1) - pkPersist->GetOffset(l);
                kW[l] = pkPersist->GetWidth(l);
                kH[l] = pkPersist->GetHeight(l);
            }
            pkThis->CopyFace(uiFace, kLevels.data(), kBytes.data(), kW.data(), kH.data(), pkThis->m_usLevels,
                             pkPersist->GetPixelStride(), pkPersist->GetPixelFormat());
        }
        pkCubeMap->SetRendererData(pkThis);
        return pkThis;
    }

    NiPixelDataPtr spConverted = pkImage;
    // Without a replacement, spPixels and pkFormat are both set at this point, since usable
    // persistent data has already returned. A missing converter or a failed conversion still ends
    // in the error image; only when that is null too does the function give up.
    if (!pkThis->m_bReplacementData)
    {
        NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
        spConverted = pkConverter ? pkConverter->ConvertPixelData(*spPixels, *pkFormat, spPixels, false) : nullptr;
        if (!spConverted)
            spConverted = pkThis->Replace(static_cast<int32_t>(0x80000007), NiDX9Renderer::TEXUSE_CUBE);
        else
            pkThis->m_kPixelFormat = *pkFormat;
    }
    if (!spConverted)
    {
        delete pkThis;
        return nullptr;
    }
    // The revision is that of the source pixels, not of the converted copy, because Update()
    // compares it with the source again.
    pkThis->m_uiCubeRevID = spPixels ? spPixels->GetRevisionID() : 0;
    pkThis->m_uiWidth = pkThis->m_uiHeight = spConverted->GetWidth(0);
    const uint32_t uiMip = kPrefs.m_eMipMapped;
    // m_bMipmap does not size the texture, m_usLevels does; the flag is what Update() hands to the
    // converter later.
    pkThis->m_bMipmap = (!pkThis->m_bReplacementData && uiMip == NiTexture::FormatPrefs::MIPMAP_YES) ||
                        (uiMip == NiTexture::FormatPrefs::MIPMAP_DEFAULT && NiTexture::GetMipmapByDefault() &&
                         pkRenderer->GetMipmapCubeMaps());
    pkThis->m_usLevels = static_cast<uint16_t>(pkRenderer->GetMipmapCubeMaps() ? spConverted->GetNumMipmapLevels() : 1);
    if (!pkThis->CreateCubeMap())
    {
        delete pkThis;
        return nullptr;
    }
    pkThis->CopyPixelData(*spConverted);
    pkThis->m_spPalette = spPixels ? spPixels->GetPalette() : nullptr;
    pkThis->m_uiTextureMemorySize = static_cast<unsigned int>(spConverted->GetTotalSizeInBytes());
    pkCubeMap->SetRendererData(pkThis);
    return pkThis;
}

// Needs m_uiWidth, m_usLevels and m_kPixelFormat set beforehand; the width alone is the edge of
// all faces. A missing device is turned into D3DERR_INVALIDCALL so that it takes the same logged
// failure path. The managed pool lets the surfaces be locked for later updates and keeps their
// content over a device reset.
bool NiDX9SourceCubeMapData::CreateCubeMap()
{
    IDirect3DDevice9* pkDevice = m_pkRenderer->GetD3DDevice();
    IDirect3DCubeTexture9* pkCube = nullptr;
    HRESULT hr = pkDevice ? pkDevice->CreateCubeTexture(m_uiWidth, m_usLevels, 0, GetD3DFormat(m_kPixelFormat),
                                                        D3DPOOL_MANAGED, &pkCube, nullptr)
                          : D3DERR_INVALIDCALL;
    if (FAILED(hr) || !pkCube)
    {
        NiD3DUtility::Log("NiDX9SourceCubeMapData::CreateCubeMap> Failed CreateCubeTexture - 0x%08x\n",
                          static_cast<unsigned int>(hr));
        return false;
    }
    SetD3DTexture(pkCube);
    return true;
}

// The arrays hold one entry per level and must be at least uiLevels long. The type test guards the
// cast, since a file loaded directly can leave another kind of texture in m_pkD3DTexture. Levels
// beyond the texture's own count are ignored.
void NiDX9SourceCubeMapData::CopyFace(unsigned int uiFace, const uint8_t* const* ppucLevels,
                                      const size_t* pstLevelBytes, const unsigned int* puiWidths,
                                      const unsigned int* puiHeights, unsigned int uiLevels, unsigned int uiStride,
                                      const NiPixelFormat& kFormat)
{
    if (!m_pkD3DTexture || m_pkD3DTexture->GetType() != D3DRTYPE_CUBETEXTURE)
        return;
    IDirect3DCubeTexture9* pkCube = static_cast<IDirect3DCubeTexture9*>(m_pkD3DTexture);
    for (unsigned int i = 0; i < uiLevels && i < pkCube->GetLevelCount(); i++)
    {
        IDirect3DSurface9* pkSurface = nullptr;
        if (FAILED(pkCube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(uiFace), i, &pkSurface)) || !pkSurface)
        {
            NiD3DUtility::Log("NiDX9SourceCubeMapData::CopyDataToSurface> Failed GetSurfaceLevel (%d)", i);
            return;
        }
        CopyLevelToSurface(ppucLevels[i], pstLevelBytes[i], puiWidths[i], puiHeights[i], uiStride, kFormat, pkSurface,
                           "NiDX9SourceCubeMapData::CopyDataToSurfaceLevel");
        // GetCubeMapSurface() adds a reference, which must be dropped for each level or the
        // texture could never be freed.
        pkSurface->Release();
    }
}

// The level count is the smaller of texture and pixel data, so a source with 1 level fills only
// level 0 of a 9-level texture and no missing level is read.
void NiDX9SourceCubeMapData::CopyPixelData(const NiPixelData& kPixels)
{
    const unsigned int uiLevels = std::min<unsigned int>(m_usLevels, kPixels.GetNumMipmapLevels());
    std::vector<const uint8_t*> kLevels(uiLevels);
    std::vector<size_t> kBytes(uiLevels);
    std::vector<unsigned int> kW(uiLevels), kH(uiLevels);
    for (unsigned int uiFace = 0; uiFace < kPixels.GetNumFaces() && uiFace < 6; uiFace++)
    {
        for (unsigned int l = 0; l < uiLevels; l++)
        {
            kLevels[l] = kPixels.GetPixels(l, uiFace);
            kBytes[l] = kPixels.GetSizeInBytes(l, uiFace);
            kW[l] = kPixels.GetWidth(l);
            kH[l] = kPixels.GetHeight(l);
        }
        CopyFace(uiFace, kLevels.data(), kBytes.data(), kW.data(), kH.data(), uiLevels, kPixels.GetPixelStride(),
                 kPixels.GetPixelFormat());
    }
}

void NiDX9SourceCubeMapData::Update()
{
    NiSourceTexture* pkTexture = static_cast<NiSourceTexture*>(m_pkTexture);
    NiPixelData* pkPixels = pkTexture ? pkTexture->GetSourcePixelData() : nullptr;
    // The texture of a replaced cube map was sized for the error image, so the source's pixels are
    // not copied into it.
    if (m_bReplacementData || !pkPixels)
        return;
    bool bPaletteChanged = false;
    if (NiPalette* pkPalette = pkPixels->GetPalette())
    {
        // The comparison has to come before the two assignments, which overwrite the very values
        // it tests.
        bPaletteChanged = pkPalette != m_spPalette || pkPalette->GetRevisionID() != m_uiPalRevID;
        m_spPalette = pkPalette;
        m_uiPalRevID = pkPalette->GetRevisionID();
    }
    if (pkPixels->GetRevisionID() == m_uiCubeRevID && !bPaletteChanged)
        return;
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    NiPixelDataPtr spConverted =
        pkConverter ? pkConverter->ConvertPixelData(*pkPixels, m_kPixelFormat, nullptr, m_bMipmap) : nullptr;
    // The revision is stored even when the conversion gave nothing, so a failed one is not
    // repeated on every call but waits for the next change.
    m_uiCubeRevID = pkPixels->GetRevisionID();
    if (spConverted && m_pkD3DTexture)
        CopyPixelData(*spConverted);
}
