/*
 * Hands out the Direct3D texture for an engine texture, creating the renderer data of source
 * textures on demand. Preparing and precaching hold the renderer's source texture lock from the
 * first look at that data to the last, while the format query takes no lock itself.
 */
#include "engine/dx9/NiDX9TextureManager.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/main/NiSourceTexture.h"

namespace
{
bool TextureManagerPow2(unsigned int uiValue)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, but 12 & 11 is 8.
    // Zero is ruled out separately.
    return uiValue != 0 && (uiValue & (uiValue - 1)) == 0;
}
} // namespace

NiDX9TextureManager::NiDX9TextureManager(NiDX9Renderer* pkRenderer)
    : m_pkD3DDevice(pkRenderer ? pkRenderer->GetD3DDevice() : nullptr), m_pkRenderer(pkRenderer)
{
    // The reference keeps the device alive as long as the manager; the destructor gives it back.
    if (m_pkD3DDevice)
        m_pkD3DDevice->AddRef();
}

NiDX9TextureManager::~NiDX9TextureManager()
{
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

IDirect3DBaseTexture9* NiDX9TextureManager::PrepareTexture(NiTexture* pkTexture, bool& bChanged, bool& bMipmap,
                                                           bool& bNonPow2)
{
    bChanged = bMipmap = bNonPow2 = false;
    if (!pkTexture)
        return nullptr;
    // The data is read and, for a source texture, made and updated under the texture lock: a
    // loading thread may be making or replacing it meanwhile.
    NiCriticalSection& kLock = m_pkRenderer->GetSourceTextureLock();
    kLock.Lock();
    auto* pkData = static_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    NiSourceTexture* pkSource = NiDynamicCast(NiSourceTexture, pkTexture);
    // Only source textures can get their data here; another kind without data yields null.
    if (!pkData && pkSource)
    {
        pkData = NiDX9SourceTextureData::Create(pkSource, m_pkRenderer);
        bChanged = pkData != nullptr;
    }
    if (!pkData)
    {
        kLock.Unlock();
        return nullptr;
    }
    bNonPow2 = !TextureManagerPow2(pkData->GetWidth()) || !TextureManagerPow2(pkData->GetHeight());
    if (pkData->IsSourceTexture())
    {
        auto* pkSourceData = static_cast<NiDX9SourceTextureData*>(pkData);
        // The first update counts as a change. Later ones, made on each call for textures not
        // marked static, leave bChanged alone.
        if (!pkSourceData->GetD3DTexture())
        {
            pkSourceData->Update();
            bChanged = true;
        }
        else if (pkSource && !pkSource->GetStatic())
        {
            pkSourceData->Update();
        }
    }
    bMipmap = pkData->GetLevels() > 1;
    // Read before unlocking; no reference is added for the caller.
    IDirect3DBaseTexture9* pkD3DTexture = pkData->GetD3DTexture();
    kLock.Unlock();
    return pkD3DTexture;
}

bool NiDX9TextureManager::PrecacheTexture(NiTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    NiCriticalSection& kLock = m_pkRenderer->GetSourceTextureLock();
    kLock.Lock();
    auto* pkData = static_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    if (!pkData)
    {
        if (NiSourceTexture* pkSource = NiDynamicCast(NiSourceTexture, pkTexture))
            pkData = NiDX9SourceTextureData::Create(pkSource, m_pkRenderer);
    }
    bool bResult = false;
    // For a source texture the data alone is enough, as PrepareTexture fills in a missing Direct3D
    // texture later.
    if (pkData)
        bResult = pkData->IsSourceTexture() || pkData->GetD3DTexture() != nullptr;
    kLock.Unlock();
    return bResult;
}

unsigned int NiDX9TextureManager::GetFormatIndex(NiTexture* pkTexture)
{
    if (!pkTexture)
        return NiDX9TextureData::TEX_NUM;
    if (!pkTexture->GetRendererData())
    {
        NiSourceTexture* pkSource = NiDynamicCast(NiSourceTexture, pkTexture);
        if (!pkSource || !m_pkRenderer->CreateSourceTextureRendererData(pkSource) || !pkTexture->GetRendererData())
            return NiDX9TextureData::TEX_NUM;
    }
    // InitPixelFormat resets this value to 0; TEX_NUM is returned above when there is no data to
    // read.
    return pkTexture->GetRendererData()->m_kPixelFormat.GetExtraData();
}
