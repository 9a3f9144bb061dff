// The renderer's texture formats and the texture entry points.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/dx9/NiDX9TextureData.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"

#include <cstring>

namespace
{
// The order in which each table's default format is chosen.
const unsigned int kRendererDefaultFormatOrder[] = {1, 0, 2, 4, 3, 5};
} // namespace

const NiPixelFormat* const* NiDX9Renderer::GetTextureFormatTable(unsigned int uiUsage) const
{
    return uiUsage < TEXUSE_NUM ? m_aapkTextureFormats[uiUsage] : nullptr;
}

const NiPixelFormat* NiDX9Renderer::GetDefaultTextureFormat(unsigned int uiUsage) const
{
    return uiUsage < TEXUSE_NUM ? m_apkDefaultTextureFormat[uiUsage] : nullptr;
}

NiPixelData* NiDX9Renderer::GetDefaultTextureData(unsigned int uiUsage) const
{
    return uiUsage < TEXUSE_NUM ? m_aspDefaultTextureData[uiUsage] : nullptr;
}

NiSourceTexture* NiDX9Renderer::GetStepTexture() const
{
    return static_cast<NiSourceTexture*>(static_cast<NiObject*>(m_spStepTexture));
}

bool NiDX9Renderer::CheckTextureFormat(D3DFORMAT eFormat, D3DRESOURCETYPE eType) const
{
    return ms_pkD3D9 && eFormat != D3DFMT_UNKNOWN &&
           SUCCEEDED(ms_pkD3D9->CheckDeviceFormat(m_uiAdapter, m_eDevType, m_eAdapterFormat, 0, eType, eFormat));
}

void NiDX9Renderer::InitializeTextureFormats(unsigned int uiUsage, bool bRenderTarget, D3DRESOURCETYPE eType)
{
    for (unsigned int i = 0; i < NiDX9TextureData::TEX_NUM; i++)
    {
        delete m_aapkTextureFormats[uiUsage][i];
        m_aapkTextureFormats[uiUsage][i] = nullptr;
        const D3DFORMAT eFormat = NiDX9TextureData::GetD3DFormatOfIndex(i);
        if (eFormat == D3DFMT_UNKNOWN || !ms_pkD3D9)
            continue;
        // Render-target tables hold only what the device can draw into.
        const DWORD uiUsageFlags = bRenderTarget ? D3DUSAGE_RENDERTARGET : 0;
        if (FAILED(
                ms_pkD3D9->CheckDeviceFormat(m_uiAdapter, m_eDevType, m_eAdapterFormat, uiUsageFlags, eType, eFormat)))
            continue;
        NiPixelFormat* pkFormat = NiDX9TextureData::CreatePixelFormat(eFormat);
        pkFormat->SetExtraData(i);
        m_aapkTextureFormats[uiUsage][i] = pkFormat;
    }
}

bool NiDX9Renderer::InitializeTextureDefaults()
{
    InitializeTextureFormats(TEXUSE_TEX, false, D3DRTYPE_TEXTURE);
    InitializeTextureFormats(TEXUSE_RENDERED_TEX, true, D3DRTYPE_TEXTURE);
    InitializeTextureFormats(TEXUSE_CUBE, false, D3DRTYPE_CUBETEXTURE);
    InitializeTextureFormats(TEXUSE_RENDERED_CUBE, true, D3DRTYPE_CUBETEXTURE);

    unsigned int uiTexIndex = NiDX9TextureData::TEX_NUM;
    for (unsigned int uiUsage = 0; uiUsage < TEXUSE_NUM; uiUsage++)
    {
        m_apkDefaultTextureFormat[uiUsage] = nullptr;
        m_aspDefaultTextureData[uiUsage] = nullptr;
        for (unsigned int uiIndex : kRendererDefaultFormatOrder)
        {
            if (!m_aapkTextureFormats[uiUsage][uiIndex])
                continue;
            m_apkDefaultTextureFormat[uiUsage] = m_aapkTextureFormats[uiUsage][uiIndex];
            if (uiUsage == TEXUSE_TEX)
                uiTexIndex = uiIndex;
            break;
        }
        if (const NiPixelFormat* pkDefault = m_apkDefaultTextureFormat[uiUsage])
        {
            NiPixelData* pkData = new NiPixelData(4, 4, *pkDefault, 1, 1);
            if (pkData->IsValid())
                std::memset(pkData->GetPixels(), 255, pkData->GetTotalSizeInBytes());
            m_aspDefaultTextureData[uiUsage] = pkData;
        }
    }
    if (!m_apkDefaultTextureFormat[TEXUSE_TEX])
        return false;
    m_uiDefaultTextureFormatIndex = uiTexIndex;
    const NiPixelFormat& kDefault = *m_apkDefaultTextureFormat[TEXUSE_TEX];
    // Error images are made in the default format, which every replaced texture uses.
    NiTexture::SetErrorPixelFormat(kDefault);

    // The two-texel step texture of the default shader.
    NiPixelData* pkStep = new NiPixelData(2, 1, kDefault, 1, 1);
    if (pkStep->IsValid())
    {
        const unsigned int uiStride = pkStep->GetPixelStride();
        std::memset(pkStep->GetPixels(), 0, uiStride);
        std::memset(pkStep->GetPixels() + uiStride, 0xFF, uiStride);
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::FormatPrefs::LAYOUT_DEFAULT;
    kPrefs.m_eAlphaFmt = NiTexture::FormatPrefs::ALPHAFMT_NONE;
    kPrefs.m_eMipMapped = NiTexture::FormatPrefs::MIPMAP_NO;
    m_spStepTexture = NiSourceTexture::Create(pkStep, kPrefs);
    return true;
}

void NiDX9Renderer::ReleaseTextureFormats()
{
    for (unsigned int uiUsage = 0; uiUsage < TEXUSE_NUM; uiUsage++)
    {
        for (NiPixelFormat*& pkFormat : m_aapkTextureFormats[uiUsage])
        {
            delete pkFormat;
            pkFormat = nullptr;
        }
        m_apkDefaultTextureFormat[uiUsage] = nullptr;
        m_aspDefaultTextureData[uiUsage] = nullptr;
    }
}

const NiPixelFormat* NiDX9Renderer::FindClosestPixelFormat(NiTexture::FormatPrefs& kFmtPrefs) const
{
    return NiDX9TextureData::FindClosestPixelFormat(kFmtPrefs, m_aapkTextureFormats[TEXUSE_TEX]);
}

bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    NiCriticalSection& kLock = GetSourceTextureLock();
    kLock.Lock();
    bool bOk = true;
    if (!pkTexture->GetRendererData())
    {
        if (NiIsKindOf(NiSourceCubeMap, pkTexture))
            bOk = NiDX9SourceCubeMapData::Create(static_cast<NiSourceCubeMap*>(pkTexture), this) != nullptr;
        else
            bOk = NiDX9SourceTextureData::Create(pkTexture, this) != nullptr;
    }
    kLock.Unlock();
    return bOk;
}

bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap)
{
    if (!pkCubeMap)
        return false;
    NiCriticalSection& kLock = GetSourceTextureLock();
    kLock.Lock();
    bool bOk = pkCubeMap->GetRendererData() || NiDX9SourceCubeMapData::Create(pkCubeMap, this) != nullptr;
    kLock.Unlock();
    return bOk;
}

bool NiDX9Renderer::PurgeAllTextures(bool)
{
    NiTexture::LockTextureList();
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext())
    {
        NiTexture::RendererData* pkData = pkTexture->GetRendererData();
        if (!pkData)
            continue;
        pkTexture->SetRendererData(nullptr);
        delete pkData;
    }
    NiTexture::UnlockTextureList();
    return true;
}
