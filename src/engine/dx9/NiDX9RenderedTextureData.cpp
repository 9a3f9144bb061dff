/*
 * Builds and tears down the Direct3D 9 textures behind rendered textures, rendered cube maps and
 * dynamic textures. Each Create checks its inputs, picks a pixel format from one of the renderer's
 * format tables, creates a one-level default-pool texture and stores the finished data object in
 * the engine texture's renderer-data slot. The render-target kinds then also create buffer data
 * for the 2D buffers that draw into the texture. A step that fails undoes the earlier ones and
 * returns null. The destructors ask the renderer to drop its entry for the texture.
 */
#include "engine/dx9/NiDX9RenderedTextureData.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiRenderedCubeMap.h"
#include "engine/main/NiRenderedTexture.h"

NiDX9RenderedTextureData::NiDX9RenderedTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer)
    : NiDX9TextureData(pkTexture, pkRenderer, TEXTURETYPE_RENDERED)
{}

NiDX9RenderedTextureData::~NiDX9RenderedTextureData()
{
    if (m_pkRenderer && m_pkTexture)
        m_pkRenderer->RemoveRenderedTextureData(m_pkTexture);
}

// Returns false and leaves m_kPixelFormat as it was when nothing in the table suits the texture's
// preferences. Both render-target Create methods call this before creating the Direct3D texture,
// since the D3DFORMAT they pass is derived from m_kPixelFormat.
bool NiDX9RenderedTextureData::ChooseFormat(unsigned int uiTable)
{
    const NiPixelFormat* pkFormat = NiDX9TextureData::FindClosestPixelFormat(
        m_pkTexture->GetFormatPreferences(), m_pkRenderer->GetTextureFormatTable(uiTable));
    if (!pkFormat)
        return false;
    m_kPixelFormat = *pkFormat;
    return true;
}

NiDX9RenderedTextureData* NiDX9RenderedTextureData::Create(NiRenderedTexture* pkTexture, NiDX9Renderer* pkRenderer)
{
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    NiDX9RenderedTextureData* pkThis = new NiDX9RenderedTextureData(pkTexture, pkRenderer);
    pkThis->m_uiWidth = pkTexture->GetWidth();
    pkThis->m_uiHeight = pkTexture->GetHeight();
    pkThis->m_usLevels = 1;
    if (!pkThis->ChooseFormat(NiDX9Renderer::TEXUSE_RENDERED_TEX))
    {
        delete pkThis;
        return nullptr;
    }
    IDirect3DTexture9* pkD3DTexture = nullptr;
    // Direct3D accepts render-target usage only in the default pool, whose resources have to be
    // released before a device reset.
    HRESULT hr = pkRenderer->GetD3DDevice()->CreateTexture(pkThis->m_uiWidth, pkThis->m_uiHeight, 1,
                                                           D3DUSAGE_RENDERTARGET, GetD3DFormat(pkThis->m_kPixelFormat),
                                                           D3DPOOL_DEFAULT, &pkD3DTexture, nullptr);
    if (FAILED(hr) || !pkD3DTexture)
    {
        NiD3DUtility::Log("NiDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface - 0x%08x",
                          static_cast<unsigned int>(hr));
        delete pkThis;
        return nullptr;
    }
    pkThis->SetD3DTexture(pkD3DTexture);
    // The slot is filled before the buffer is set up, so the failure path below has to empty it
    // again before the delete, or the texture would keep a pointer to freed data.
    pkTexture->SetRendererData(pkThis);
    Ni2DBuffer* pkBuffer = pkTexture->GetBuffer();
    if (!pkBuffer || !NiDX9TextureBufferData::Create(pkD3DTexture, pkBuffer))
    {
        NiD3DUtility::Log("NiDX9RenderedTextureData::Create> Failed NiDX92DBufferData::Create");
        pkTexture->SetRendererData(nullptr);
        delete pkThis;
        return nullptr;
    }
    return pkThis;
}

NiDX9RenderedCubeMapData::NiDX9RenderedCubeMapData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer)
    : NiDX9RenderedTextureData(pkTexture, pkRenderer)
{}

// The base destructor runs after this one and makes its own RemoveRenderedTextureData call, so a
// cube map is taken out through both.
NiDX9RenderedCubeMapData::~NiDX9RenderedCubeMapData()
{
    if (m_pkRenderer && m_pkTexture)
        m_pkRenderer->RemoveRenderedCubeMapData(m_pkTexture);
}

NiDX9RenderedCubeMapData* NiDX9RenderedCubeMapData::Create(NiRenderedCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer)
{
    if (!pkCubeMap || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    NiDX9RenderedCubeMapData* pkThis = new NiDX9RenderedCubeMapData(pkCubeMap, pkRenderer);
    // Cube faces are square: CreateCubeTexture takes a single edge length, so the width serves as
    // the height too.
    pkThis->m_uiWidth = pkThis->m_uiHeight = pkCubeMap->GetWidth();
    pkThis->m_usLevels = 1;
    if (!pkThis->ChooseFormat(NiDX9Renderer::TEXUSE_RENDERED_CUBE))
    {
        delete pkThis;
        return nullptr;
    }
    IDirect3DCubeTexture9* pkCube = nullptr;
    HRESULT hr = pkRenderer->GetD3DDevice()->CreateCubeTexture(pkThis->m_uiWidth, 1, D3DUSAGE_RENDERTARGET,
                                                               GetD3DFormat(pkThis->m_kPixelFormat), D3DPOOL_DEFAULT,
                                                               &pkCube, nullptr);
    if (FAILED(hr) || !pkCube)
    {
        NiD3DUtility::Log("NiDX9RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - 0x%08x",
                          static_cast<unsigned int>(hr));
        delete pkThis;
        return nullptr;
    }
    pkThis->SetD3DTexture(pkCube);
    pkCubeMap->SetRendererData(pkThis);
    // Each face buffer gets data for its own face of the one cube texture; a missing buffer counts
    // as a failure of the whole cube map.
    for (unsigned int uiFace = 0; uiFace < NiRenderedCubeMap::FACE_NUM; uiFace++)
    {
        Ni2DBuffer* pkBuffer = pkCubeMap->GetFaceBuffer(uiFace);
        if (!pkBuffer || !NiDX9TextureBufferData::CreateCubeFace(pkCube, uiFace, pkBuffer))
        {
            NiD3DUtility::Log("NiDX9RenderedCubeMapData::Create> NiDX9TextureBufferData::CreateCubeFace");
            // A failure at face 3 comes after faces 0 to 2 were set up, so the slots of all
            // existing face buffers are cleared, whichever face failed, before the cube data goes.
            for (unsigned int i = 0; i < NiRenderedCubeMap::FACE_NUM; i++)
            {
                if (Ni2DBuffer* pkFace = pkCubeMap->GetFaceBuffer(i))
                    pkFace->SetRendererData(nullptr);
            }
            pkCubeMap->SetRendererData(nullptr);
            delete pkThis;
            return nullptr;
        }
    }
    return pkThis;
}

//------------------------------------------------------------------------------------------------

NiDX9DynamicTextureData::NiDX9DynamicTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer)
    : NiDX9TextureData(pkTexture, pkRenderer, TEXTURETYPE_DYNAMIC)
{}

NiDX9DynamicTextureData::~NiDX9DynamicTextureData()
{
    // Create nulls m_pkTexture before deleting a half-built object, which skips this removal.
    if (m_pkRenderer && m_pkTexture)
        m_pkRenderer->RemoveDynamicTextureData(m_pkTexture);
    // Set only on a device without dynamic textures; the reference released is the one
    // CreateTexture gave.
    if (m_pkStagingTexture)
        m_pkStagingTexture->Release();
}

NiDX9DynamicTextureData* NiDX9DynamicTextureData::Create(NiDynamicTexture* pkTexture)
{
    // The cast gives null when the current renderer is of another type, and the test below then
    // refuses the request.
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
    if (!pkTexture || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    if (pkTexture->GetTiled())
    {
        NiD3DUtility::Log("NiDX9DynamicTextureData Failed> Can not create a tiled dynamic texture.\n");
        return nullptr;
    }
    NiDX9DynamicTextureData* pkThis = new NiDX9DynamicTextureData(pkTexture, pkRenderer);
    pkThis->m_uiWidth = pkTexture->GetWidth();
    pkThis->m_uiHeight = pkTexture->GetHeight();
    pkThis->m_usLevels = 1;
    const NiPixelFormat* pkFormat = NiDX9TextureData::FindClosestPixelFormat(
        pkTexture->GetFormatPreferences(), pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEXUSE_TEX));
    if (!pkFormat)
    {
        pkThis->m_pkTexture = nullptr; // never entered in the renderer's map
        delete pkThis;
        return nullptr;
    }
    pkThis->m_kPixelFormat = *pkFormat;
    const D3DFORMAT eFormat = GetD3DFormat(*pkFormat);
    IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
    IDirect3DTexture9* pkD3DTexture = nullptr;
    HRESULT hr;
    if (pkRenderer->GetDynamicTexturesCapable())
    {
        // Dynamic usage is what makes a default-pool texture lockable, so this path needs no
        // staging copy.
        hr = pkDevice->CreateTexture(pkThis->m_uiWidth, pkThis->m_uiHeight, 1, D3DUSAGE_DYNAMIC, eFormat,
                                     D3DPOOL_DEFAULT, &pkD3DTexture, nullptr);
    }
    else
    {
        // A plain default-pool texture can't be locked, hence the second texture in system memory,
        // with the same size, level count and format so that its contents can be copied across.
        hr = pkDevice->CreateTexture(pkThis->m_uiWidth, pkThis->m_uiHeight, 1, 0, eFormat, D3DPOOL_DEFAULT,
                                     &pkD3DTexture, nullptr);
        if (SUCCEEDED(hr))
        {
            pkThis->SetD3DTexture(pkD3DTexture);
            // Ownership has passed to pkThis; clearing the local keeps the shared hand-over below
            // from setting the same texture twice.
            pkD3DTexture = nullptr;
            // Reusing hr sends a failed staging texture to the same failure branch as a failed
            // main texture.
            hr = pkDevice->CreateTexture(pkThis->m_uiWidth, pkThis->m_uiHeight, 1, 0, eFormat, D3DPOOL_SYSTEMMEM,
                                         &pkThis->m_pkStagingTexture, nullptr);
        }
    }
    if (pkD3DTexture)
        pkThis->SetD3DTexture(pkD3DTexture);
    if (FAILED(hr))
    {
        NiD3DUtility::Log("NiDX9DynamicTextureData::CreateSurf> Failed CreateImageSurface - 0x%08x",
                          static_cast<unsigned int>(hr));
        pkThis->m_pkTexture = nullptr;
        delete pkThis;
        return nullptr;
    }
    // Reached only once every texture exists, so unlike the render-target versions no failure path
    // has to empty the slot.
    pkTexture->SetRendererData(pkThis);
    return pkThis;
}
