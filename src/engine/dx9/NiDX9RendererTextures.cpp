// The renderer's texture formats and the texture entry points.
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9RenderedTextureData.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/dx9/NiDX9TextureData.h"
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiRenderedCubeMap.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"

#include <cstring>
#include <vector>

namespace
{
// The order in which each table's default format is chosen.
const unsigned int kRendererDefaultFormatOrder[] = {1, 0, 2, 4, 3, 5};
} // namespace

// The row is picked by usage and indexed by NiDX9TextureData's format index. Its entries can be
// null, as when the device refused a format, so a caller has to test each one. The renderer keeps
// ownership of the formats.
const NiPixelFormat* const* NiDX9Renderer::GetTextureFormatTable(unsigned int uiUsage) const
{
    return uiUsage < TEXUSE_NUM ? m_aapkTextureFormats[uiUsage] : nullptr;
}

// The result points into the usage's format table and is not a copy: ReleaseTextureFormats, or
// another InitializeTextureFormats for the same usage, deletes it. Null also when none of the
// candidate formats was accepted.
const NiPixelFormat* NiDX9Renderer::GetDefaultTextureFormat(unsigned int uiUsage) const
{
    return uiUsage < TEXUSE_NUM ? m_apkDefaultTextureFormat[uiUsage] : nullptr;
}

// Null also for a usage without a default format, since the image is built in that format.
NiPixelData* NiDX9Renderer::GetDefaultTextureData(unsigned int uiUsage) const
{
    return uiUsage < TEXUSE_NUM ? m_aspDefaultTextureData[uiUsage] : nullptr;
}

// The downcast is unchecked; it rests on InitializeTextureDefaults storing what
// NiSourceTexture::Create returns.
NiSourceTexture* NiDX9Renderer::GetStepTexture() const
{
    return static_cast<NiSourceTexture*>(static_cast<NiObject*>(m_spStepTexture));
}

// Asks about plain use (usage flags 0) with the adapter format, so a true answer says nothing
// about drawing into the format. Without a Direct3D object, or for D3DFMT_UNKNOWN, the answer is
// false and no query is made.
bool NiDX9Renderer::CheckTextureFormat(D3DFORMAT eFormat, D3DRESOURCETYPE eType) const
{
    return ms_pkD3D9 && eFormat != D3DFMT_UNKNOWN &&
           SUCCEEDED(ms_pkD3D9->CheckDeviceFormat(m_uiAdapter, m_eDevType, m_eAdapterFormat, 0, eType, eFormat));
}

// Rebuilds one usage's table by asking the device about each format index in turn. A refused
// format leaves a null hole instead of moving later entries up, so a position in the table always
// means the same D3D format.
void NiDX9Renderer::InitializeTextureFormats(unsigned int uiUsage, bool bRenderTarget, D3DRESOURCETYPE eType)
{
    for (unsigned int i = 0; i < NiDX9TextureData::TEX_NUM; i++)
    {
        // Deleting the old entry first lets the table be built again without a leak. Default
        // format pointers still aim at these entries until InitializeTextureDefaults resets them.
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
        // The format carries its own table index, so code that holds only the format can get back
        // to its slot.
        pkFormat->SetExtraData(i);
        m_aapkTextureFormats[uiUsage][i] = pkFormat;
    }
}

// Fills the four tables, then picks a default format and a default image for each usage, and last
// builds the step texture. Only a missing default for TEXUSE_TEX is a failure; another usage may
// end with a null format and null image. On failure the tables stay filled, but the default index,
// error format and step texture are not updated.
bool NiDX9Renderer::InitializeTextureDefaults()
{
    InitializeTextureFormats(TEXUSE_TEX, false, D3DRTYPE_TEXTURE);
    InitializeTextureFormats(TEXUSE_RENDERED_TEX, true, D3DRTYPE_TEXTURE);
    InitializeTextureFormats(TEXUSE_CUBE, false, D3DRTYPE_CUBETEXTURE);
    InitializeTextureFormats(TEXUSE_RENDERED_CUBE, true, D3DRTYPE_CUBETEXTURE);

    // TEX_NUM is one past the last valid index and stands for "none found"; the return below keeps
    // it from reaching m_uiDefaultTextureFormatIndex.
    unsigned int uiTexIndex = NiDX9TextureData::TEX_NUM;
    for (unsigned int uiUsage = 0; uiUsage < TEXUSE_NUM; uiUsage++)
    {
        m_apkDefaultTextureFormat[uiUsage] = nullptr;
        m_aspDefaultTextureData[uiUsage] = nullptr;
        // The first accepted candidate wins. If the device refuses index 1 but takes 0 and 2,
        // index 0 becomes the default.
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
            // A 4 by 4 image with every byte 255. Pixels are written only when the allocation is
            // valid, yet the object is stored either way, so a user of it has to check IsValid
            // itself.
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
        // The stride is the size of one texel in bytes. With a stride of 4, bytes 0 to 3 become 0
        // and bytes 4 to 7 become 0xFF, giving one texel of all zeros followed by one of all ones.
        const unsigned int uiStride = pkStep->GetPixelStride();
        std::memset(pkStep->GetPixels(), 0, uiStride);
        std::memset(pkStep->GetPixels() + uiStride, 0xFF, uiStride);
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::FormatPrefs::LAYOUT_DEFAULT;
    kPrefs.m_eAlphaFmt = NiTexture::FormatPrefs::ALPHAFMT_NONE;
    // Mipmaps are turned off because smaller levels would blend the two texels and lose the hard
    // step.
    kPrefs.m_eMipMapped = NiTexture::FormatPrefs::MIPMAP_NO;
    m_spStepTexture = NiSourceTexture::Create(pkStep, kPrefs);
    return true;
}

// The default format pointers are aliases of table entries, so they are only nulled here; deleting
// them as well would free the same format twice. Everything is left null, which makes a second
// call harmless.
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

// Searches the plain texture table only, so the choice is limited to formats the device accepted
// for TEXUSE_TEX.
const NiPixelFormat* NiDX9Renderer::FindClosestPixelFormat(NiTexture::FormatPrefs& kFmtPrefs) const
{
    return NiDX9TextureData::FindClosestPixelFormat(kFmtPrefs, m_aapkTextureFormats[TEXUSE_TEX]);
}

// True means the texture has renderer data on return, whether it was there already or was made
// now. Null is refused before the lock is taken, so that early return has nothing to unlock.
bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    NiCriticalSection& kLock = GetSourceTextureLock();
    kLock.Lock();
    bool bOk = true;
    // The test sits inside the lock: two threads asking for the same texture would otherwise both
    // see no data and both create it.
    if (!pkTexture->GetRendererData())
    {
        // A cube map is also a source texture and may arrive through this general entry point, so
        // its kind decides which data class is built.
        if (NiIsKindOf(NiSourceCubeMap, pkTexture))
            bOk = NiDX9SourceCubeMapData::Create(static_cast<NiSourceCubeMap*>(pkTexture), this) != nullptr;
        else
            bOk = NiDX9SourceTextureData::Create(pkTexture, this) != nullptr;
    }
    kLock.Unlock();
    return bOk;
}

// Uses the same lock as CreateSourceTextureRendererData, because a cube map can come in through
// either method and must not get data twice.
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
    // The lock is held for the whole walk, so the list's links stay valid while each texture is
    // purged.
    NiTexture::LockTextureList();
    // Each as a single purge: render-target textures also drop their buffers' data, whose
    // surfaces must not outlive the device.
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext())
        PurgeTexture(pkTexture);
    NiTexture::UnlockTextureList();
    return true;
}

//------------------------------------------------------------------------------------------------
// Render-target and dynamic textures.

bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture, unsigned int)
{
    if (!pkTexture)
        return false;
    if (pkTexture->GetRendererData())
        return true;
    NiDX9RenderedTextureData* pkData = NiDX9RenderedTextureData::Create(pkTexture, this);
    if (!pkData)
        return false;
    // The map entry is what lets ReleaseDeviceTextures and RecreateDeviceTextures find this
    // texture around a device reset. It is written only after creation succeeded.
    m_kRenderedTextures[pkTexture] = pkData;
    return true;
}

bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap)
{
    if (!pkCubeMap)
        return false;
    if (pkCubeMap->GetRendererData())
        return true;
    NiDX9RenderedCubeMapData* pkData = NiDX9RenderedCubeMapData::Create(pkCubeMap, this);
    if (!pkData)
        return false;
    m_kRenderedCubeMaps[pkCubeMap] = pkData;
    return true;
}

bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture)
{
    if (!pkTexture)
        return false;
    auto* pkOld = static_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    // Only data flagged as dynamic counts as already made; with none, or with data of another
    // kind, creation goes ahead.
    if (pkOld && pkOld->IsDynamicTexture())
        return true;
    NiDX9DynamicTextureData* pkData = NiDX9DynamicTextureData::Create(pkTexture);
    if (!pkData)
        return false;
    m_kDynamicTextures[pkTexture] = pkData;
    return true;
}

// Unlike PurgeTexture, this deletes nothing: it detaches the data and drops the map entry, so a
// later RecreateDeviceTextures no longer touches the texture.
void NiDX9Renderer::RemoveRenderedTextureData(NiTexture* pkTexture)
{
    if (!pkTexture)
        return;
    pkTexture->SetRendererData(nullptr);
    m_kRenderedTextures.erase(pkTexture);
}

void NiDX9Renderer::RemoveRenderedCubeMapData(NiTexture* pkCubeMap)
{
    if (!pkCubeMap)
        return;
    pkCubeMap->SetRendererData(nullptr);
    m_kRenderedCubeMaps.erase(pkCubeMap);
}

void NiDX9Renderer::RemoveDynamicTextureData(NiTexture* pkTexture)
{
    if (!pkTexture)
        return;
    pkTexture->SetRendererData(nullptr);
    m_kDynamicTextures.erase(pkTexture);
}

// Returns true even when there was nothing to purge. The entries in the renderer's own maps are
// not updated here; ReleaseDeviceTextures does that for itself.
bool NiDX9Renderer::PurgeTexture(NiTexture* pkTexture)
{
    if (!pkTexture)
        return true;
    auto* pkData = static_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    if (!pkData)
        return true;
    if (pkData->IsRenderedTexture())
    {
        if (NiRenderedCubeMap* pkCube = NiDynamicCast(NiRenderedCubeMap, pkTexture))
        {
            for (unsigned int i = 0; i < NiRenderedCubeMap::FACE_NUM; i++)
            {
                // Every face has its own buffer with its own renderer data, so each one present is
                // cleared.
                if (Ni2DBuffer* pkFace = pkCube->GetFaceBuffer(i))
                    pkFace->SetRendererData(nullptr);
            }
        }
        else if (NiRenderedTexture* pkRendered = NiDynamicCast(NiRenderedTexture, pkTexture))
        {
            if (Ni2DBuffer* pkBuffer = pkRendered->GetBuffer())
                pkBuffer->SetRendererData(nullptr);
        }
    }
    // The texture lets go of the data before it is deleted, so it never points at freed memory.
    pkTexture->SetRendererData(nullptr);
    delete pkData;
    return true;
}

// Without a texture manager the answer is false. Both flags are ignored.
bool NiDX9Renderer::PrecacheTexture(NiTexture* pkTexture, bool, bool)
{
    return m_spTextureManager && m_spTextureManager->PrecacheTexture(pkTexture);
}

// Direct3D 9 refuses to reset a device while default-pool resources such as render targets exist,
// so this has to run before the reset and RecreateDeviceTextures after it.
void NiDX9Renderer::ReleaseDeviceTextures()
{
    // The keys are copied out first, so the loops below do not depend on map iterators while data
    // is being deleted.
    std::vector<NiTexture*> kRendered;
    for (auto& kEntry : m_kRenderedTextures)
        kRendered.push_back(kEntry.first);
    std::vector<NiTexture*> kCubes;
    for (auto& kEntry : m_kRenderedCubeMaps)
        kCubes.push_back(kEntry.first);
    std::vector<NiTexture*> kDynamic;
    for (auto& kEntry : m_kDynamicTextures)
        kDynamic.push_back(kEntry.first);
    // Each texture stays in its map without data.
    for (NiTexture* pkTexture : kRendered)
    {
        PurgeTexture(pkTexture);
        // Writing through operator[] keeps the key in the map, or puts it back if deleting the
        // data removed it. Without the key the texture would not be recreated.
        m_kRenderedTextures[pkTexture] = nullptr;
    }
    for (NiTexture* pkCube : kCubes)
    {
        PurgeTexture(pkCube);
        m_kRenderedCubeMaps[pkCube] = nullptr;
    }
    for (NiTexture* pkTexture : kDynamic)
    {
        NiTexture::RendererData* pkData = pkTexture->GetRendererData();
        pkTexture->SetRendererData(nullptr);
        delete pkData;
        m_kDynamicTextures[pkTexture] = nullptr;
    }
}

// Counterpart of ReleaseDeviceTextures. The create methods return early for a texture that still
// has data, so real work happens only for those that were emptied. They also write to the maps,
// hence the copied keys. A failed creation does not stop the others.
void NiDX9Renderer::RecreateDeviceTextures()
{
    std::vector<NiTexture*> kRendered;
    for (auto& kEntry : m_kRenderedTextures)
        kRendered.push_back(kEntry.first);
    std::vector<NiTexture*> kCubes;
    for (auto& kEntry : m_kRenderedCubeMaps)
        kCubes.push_back(kEntry.first);
    std::vector<NiTexture*> kDynamic;
    for (auto& kEntry : m_kDynamicTextures)
        kDynamic.push_back(kEntry.first);
    // The textures are alive here (a texture leaves its map as it is destroyed).
    for (NiTexture* pkTexture : kRendered)
        CreateRenderedTextureRendererData(static_cast<NiRenderedTexture*>(pkTexture), 256);
    for (NiTexture* pkCube : kCubes)
        CreateRenderedCubeMapRendererData(static_cast<NiRenderedCubeMap*>(pkCube));
    for (NiTexture* pkTexture : kDynamic)
        CreateDynamicTextureRendererData(static_cast<NiDynamicTexture*>(pkTexture));
}

// Gives the caller memory to write texels into, and records the lock so that UnLockDynamicTexture
// can match it. Each failure returns null with a pitch of 0. Rows lie iPitch bytes apart, which
// may be more than the width times the texel size.
void* NiDX9Renderer::LockDynamicTexture(NiTexture::RendererData* pkRendererData, int& iPitch)
{
    iPitch = 0;
    auto* pkTextureData = static_cast<NiDX9TextureData*>(pkRendererData);
    if (!pkTextureData || !pkTextureData->IsDynamicTexture())
        return nullptr;
    auto* pkData = static_cast<NiDX9DynamicTextureData*>(pkTextureData);
    if (pkData->IsLocked())
        return nullptr;
    // A capable device locks the real texture; otherwise the caller writes into a staging texture
    // that UnLockDynamicTexture copies over.
    IDirect3DTexture9* pkLockable = m_bDynamicTexturesCapable ? static_cast<IDirect3DTexture9*>(pkData->GetD3DTexture())
                                                              : pkData->GetStagingTexture();
    if (!pkLockable)
        return nullptr;
    D3DLOCKED_RECT kLocked;
    // With D3DLOCK_DISCARD the old contents are given up, so the caller must write the whole level
    // again. The flag is valid only for dynamic textures, so the staging texture is locked with 0.
    HRESULT hr = pkLockable->LockRect(0, &kLocked, nullptr, m_bDynamicTexturesCapable ? D3DLOCK_DISCARD : 0);
    if (FAILED(hr))
    {
        NiD3DUtility::Log("NiDX9Renderer::LockDynamicTexture Failed> LockRect - 0x%08x", static_cast<unsigned int>(hr));
        return nullptr;
    }
    iPitch = kLocked.Pitch;
    pkData->SetLocked(true);
    return kLocked.pBits;
}

// Ends a lock taken by LockDynamicTexture and, on a device without dynamic textures, sends the
// staging copy to the real one. If UnlockRect fails, the locked flag stays set, so another unlock
// can be tried while new locks are refused.
bool NiDX9Renderer::UnLockDynamicTexture(NiTexture::RendererData* pkRendererData)
{
    auto* pkTextureData = static_cast<NiDX9TextureData*>(pkRendererData);
    if (!pkTextureData || !pkTextureData->IsDynamicTexture())
        return false;
    auto* pkData = static_cast<NiDX9DynamicTextureData*>(pkTextureData);
    if (!pkData->IsLocked())
        return false;
    IDirect3DTexture9* pkTexture = static_cast<IDirect3DTexture9*>(pkData->GetD3DTexture());
    IDirect3DTexture9* pkLockable = m_bDynamicTexturesCapable ? pkTexture : pkData->GetStagingTexture();
    if (!pkLockable)
        return false;
    HRESULT hr = pkLockable->UnlockRect(0);
    if (FAILED(hr))
    {
        NiD3DUtility::Log("NiDX9Renderer::UnLockDynamicTexture Failed> UnlockRect - 0x%08x",
                          static_cast<unsigned int>(hr));
        return false;
    }
    // The staging copy is unlocked now, whether or not the move succeeds: the texture is not
    // left locked for ever.
    pkData->SetLocked(false);
    if (!m_bDynamicTexturesCapable)
    {
        // Must follow the unlock, since Direct3D cannot copy from a surface that is still locked.
        hr = m_pkD3DDevice9->UpdateTexture(pkLockable, pkTexture);
        if (FAILED(hr))
        {
            NiD3DUtility::Log("NiDX9Renderer::UnLockDynamicTexture Failed> UpdateTexture - 0x%08x",
                              static_cast<unsigned int>(hr));
            return false;
        }
    }
    return true;
}
