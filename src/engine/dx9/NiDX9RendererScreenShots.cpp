// Reading render targets back (screenshots to images and files), copies between 2D buffers and
// the driver description.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/main/NiPixelData.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiFilename.h"
#include "engine/system/NiPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Reaches the Direct3D surface through the renderer data attached to the buffer. A null buffer or
// one without renderer data gives null, so callers need to test only the result. The callers here
// never release this surface, unlike the ones they get from GetRenderTarget or GetBackBuffer.
IDirect3DSurface9* ScreenShotSurfaceOf(const Ni2DBuffer* pkBuffer)
{
    const NiDX92DBufferData* pkData =
        pkBuffer ? static_cast<const NiDX92DBufferData*>(pkBuffer->GetRendererData()) : nullptr;
    return pkData ? pkData->GetSurface() : nullptr;
}

// RECT is filled in the order left, top, right, bottom, while the NiRect constructor used in
// TakeScreenShot takes left, right, top, bottom. Right and bottom are exclusive in both, so width
// is right minus left.
RECT ScreenShotRect(const NiRect<unsigned int>& kRect)
{
    return RECT{static_cast<LONG>(kRect.m_left), static_cast<LONG>(kRect.m_top), static_cast<LONG>(kRect.m_right),
                static_cast<LONG>(kRect.m_bottom)};
}
} // namespace

// Saves whatever surface is bound as render target 0 at the moment of the call, which need not be
// the back buffer. Returns false if there is no such surface or the D3DX writer fails.
bool SaveRenderTargetToFile(IDirect3DDevice9* pkDevice, const char* pcFileName, D3DXIMAGE_FILEFORMAT eFormat)
{
    if (!pkDevice || !pcFileName)
        return false;
    IDirect3DSurface9* pkSurface = nullptr;
    if (FAILED(pkDevice->GetRenderTarget(0, &pkSurface)) || !pkSurface)
        return false;
    const bool bSaved = SUCCEEDED(D3DXSaveSurfaceToFileA(pcFileName, eFormat, pkSurface, nullptr, nullptr));
    // GetRenderTarget added a reference. It must be dropped whether or not the save worked, or the
    // surface would outlive its device reset.
    pkSurface->Release();
    return bSaved;
}

// Copies pixels of the target's first buffer into a new image in that buffer's own format, without
// conversion. The caller owns the returned image. A null target selects the default render target
// group, and a null rectangle selects the whole buffer.
NiPixelData* NiDX9Renderer::TakeScreenShot(const NiRect<unsigned int>* pkScreenRect,
                                           const NiRenderTargetGroup* pkTarget)
{
    if (m_bDeviceLost)
        return nullptr;
    if (!pkTarget)
        pkTarget = m_spDefaultRenderTargetGroup;
    Ni2DBuffer* pkBuffer = pkTarget ? pkTarget->GetBuffer(0) : nullptr;
    const NiPixelFormat* pkFormat = pkBuffer ? pkBuffer->GetPixelFormat() : nullptr;
    IDirect3DSurface9* pkSurface = ScreenShotSurfaceOf(pkBuffer);
    if (!pkSurface || !pkFormat)
        return nullptr;
    const unsigned int uiW = pkBuffer->GetWidth();
    const unsigned int uiH = pkBuffer->GetHeight();
    NiRect<unsigned int> kRect(0, uiW, 0, uiH);
    if (pkScreenRect)
    {
        // A rectangle that starts outside the buffer has nothing to copy. One that only ends
        // outside is cut: on an 800 pixel wide buffer, left 700 and right 900 become 700 to 800,
        // an image 100 pixels wide.
        if (pkScreenRect->m_left >= uiW || pkScreenRect->m_top >= uiH)
            return nullptr;
        kRect = NiRect<unsigned int>(pkScreenRect->m_left, std::min(pkScreenRect->m_right, uiW), pkScreenRect->m_top,
                                     std::min(pkScreenRect->m_bottom, uiH));
    }
    // An empty rectangle has no image.
    if (kRect.m_right <= kRect.m_left || kRect.m_bottom <= kRect.m_top)
        return nullptr;
    const unsigned int uiWidth = kRect.m_right - kRect.m_left;
    const unsigned int uiHeight = kRect.m_bottom - kRect.m_top;

    const RECT kLockRect = ScreenShotRect(kRect);
    D3DLOCKED_RECT kLocked;
    // Direct3D 9 refuses to lock a render target that was not created lockable, and the result is
    // then null. For a back buffer this depends on the flag BuildPresentParams sets for a
    // multisample value of 1.
    if (FAILED(pkSurface->LockRect(&kLocked, pkScreenRect ? &kLockRect : nullptr, D3DLOCK_READONLY)))
        return nullptr;
    NiPixelData* pkImage = new NiPixelData(uiWidth, uiHeight, *pkFormat, 1, 1);
    const size_t stRow = static_cast<size_t>(uiWidth) * pkImage->GetPixelStride();
    // The surface is already locked here, so this exit has to unlock it as well as delete the
    // image. A pitch smaller than one packed row would make the copy loop read past the row.
    if (!pkImage->IsValid() || stRow == 0 || kLocked.Pitch < 0 || static_cast<size_t>(kLocked.Pitch) < stRow)
    {
        pkSurface->UnlockRect();
        delete pkImage;
        return nullptr;
    }
    const uint8_t* pucSource = static_cast<const uint8_t*>(kLocked.pBits);
    uint8_t* pucDest = pkImage->GetPixels();
    for (unsigned int y = 0; y < uiHeight; y++)
    {
        // Source rows are Pitch bytes apart and may end in padding, while image rows are packed.
        // With 100 pixels of 4 bytes and a pitch of 512, each pass copies 400 bytes, then moves
        // the source by 512 and the destination by 400.
        std::memcpy(pucDest, pucSource, stRow);
        pucSource += kLocked.Pitch;
        pucDest += stRow;
    }
    pkSurface->UnlockRect();
    return pkImage;
}

// Writes the back buffer, not the current render target, as PNG or JPEG; other format values fail
// before the disk is touched. Missing directories are created first, so a later failure can leave
// a new directory without a file.
bool NiDX9Renderer::SaveScreenShot(const char* pcFilename, unsigned int uiFormat)
{
    // A lost device has no back buffer to read.
    if (m_bDeviceLost || !m_pkD3DDevice9 || !pcFilename)
        return false;
    D3DXIMAGE_FILEFORMAT eFormat;
    if (uiFormat == NiRenderer::FORMAT_PNG)
        eFormat = D3DXIFF_PNG;
    else if (uiFormat == NiRenderer::FORMAT_JPEG)
        eFormat = D3DXIFF_JPG;
    else
        return false;

    char acPath[260];
    NiFilename kDirectory(pcFilename);
    kDirectory.SetFilename("");
    kDirectory.SetExt("");
    if (!kDirectory.GetFullPath(acPath, sizeof(acPath)))
        return false;
    NiPath::Standardize(acPath);
    // An empty directory path means there is nothing to create. Otherwise creation is tried only
    // if the directory does not exist yet.
    if (acPath[0] && !NiFile::DirectoryExists(acPath) && !NiFile::CreateDirectoryRecursive(acPath))
        return false;
    // acPath held the directory until now and is reused for the complete file path.
    if (!NiFilename(pcFilename).GetFullPath(acPath, sizeof(acPath)))
        return false;
    NiPath::Standardize(acPath);

    IDirect3DSurface9* pkSurface = nullptr;
    if (FAILED(m_pkD3DDevice9->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkSurface)) || !pkSurface)
        return false;
    const bool bSaved = SUCCEEDED(D3DXSaveSurfaceToFileA(acPath, eFormat, pkSurface, nullptr, nullptr));
    pkSurface->Release();
    return bSaved;
}

// Copies between buffers of equal pixel format without filtering. Differing formats are rejected
// here, whereas Copy leaves that decision to StretchRect.
bool NiDX9Renderer::FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect,
                             unsigned int uiDestX, unsigned int uiDestY)
{
    if (m_bDeviceLost || !m_pkD3DDevice9 || !pkSrc || !pkDest || !pkSrc->GetRendererData() ||
        !pkDest->GetRendererData())
        return false;
    const NiPixelFormat* pkSrcFormat = pkSrc->GetPixelFormat();
    const NiPixelFormat* pkDestFormat = pkDest->GetPixelFormat();
    if (!pkSrcFormat || !pkDestFormat || !(*pkSrcFormat == *pkDestFormat))
        return false;
    IDirect3DSurface9* pkSrcSurface = ScreenShotSurfaceOf(pkSrc);
    IDirect3DSurface9* pkDestSurface = ScreenShotSurfaceOf(pkDest);
    if (!pkSrcSurface || !pkDestSurface)
        return false;
    if (!pkSrcRect)
        return SUCCEEDED(m_pkD3DDevice9->StretchRect(pkSrcSurface, nullptr, pkDestSurface, nullptr, D3DTEXF_NONE));
    const RECT kSrc = ScreenShotRect(*pkSrcRect);
    // The destination takes its size from the source rectangle, so nothing is scaled. A source
    // from 10 to 50 placed at uiDestX 100 covers 100 to 140.
    const RECT kDest = {static_cast<LONG>(uiDestX), static_cast<LONG>(uiDestY),
                        static_cast<LONG>(uiDestX + pkSrcRect->m_right - pkSrcRect->m_left),
                        static_cast<LONG>(uiDestY + pkSrcRect->m_bottom - pkSrcRect->m_top)};
    return SUCCEEDED(m_pkD3DDevice9->StretchRect(pkSrcSurface, &kSrc, pkDestSurface, &kDest, D3DTEXF_NONE));
}

// A missing rectangle stands for the whole of its buffer. Source and destination may differ in
// size, in which case StretchRect scales the image.
bool NiDX9Renderer::Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect,
                         const NiRect<unsigned int>* pkDestRect, unsigned int uiFilterMode)
{
    if (m_bDeviceLost || !m_pkD3DDevice9 || !pkSrc || !pkDest)
        return false;
    IDirect3DSurface9* pkSrcSurface = ScreenShotSurfaceOf(pkSrc);
    IDirect3DSurface9* pkDestSurface = ScreenShotSurfaceOf(pkDest);
    if (!pkSrcSurface || !pkDestSurface)
        return false;
    const RECT kSrc = pkSrcRect
                          ? ScreenShotRect(*pkSrcRect)
                          : RECT{0, 0, static_cast<LONG>(pkSrc->GetWidth()), static_cast<LONG>(pkSrc->GetHeight())};
    const RECT kDest = pkDestRect
                           ? ScreenShotRect(*pkDestRect)
                           : RECT{0, 0, static_cast<LONG>(pkDest->GetWidth()), static_cast<LONG>(pkDest->GetHeight())};
    const D3DTEXTUREFILTERTYPE eFilter = uiFilterMode == 1   ? D3DTEXF_POINT
                                         : uiFilterMode == 2 ? D3DTEXF_LINEAR
                                                             : D3DTEXF_NONE;
    return SUCCEEDED(m_pkD3DDevice9->StretchRect(pkSrcSurface, &kSrc, pkDestSurface, &kDest, eFilter));
}

// Writes the set creation flags as short words into the caller's buffer and returns that buffer. A
// null buffer or zero size is returned untouched.
const char* NiDX9Renderer::GetVertexProcessingText(unsigned int uiBehaviorFlags, char* pcText, unsigned int uiSize)
{
    if (!pcText || uiSize == 0)
        return pcText;
    // Words after the first carry their own leading space: pure plus hardware gives "PURE HWVP",
    // hardware alone gives " HWVP". All five together take 23 characters, so the 32 byte buffer in
    // GetDriverInfo holds them; smaller buffers get a cut, terminated text.
    std::snprintf(pcText, uiSize, "%s%s%s%s%s", (uiBehaviorFlags & D3DCREATE_PUREDEVICE) ? "PURE" : "",
                  (uiBehaviorFlags & D3DCREATE_MULTITHREADED) ? " MT" : "",
                  (uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) ? " HWVP" : "",
                  (uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) ? " MIXVP" : "",
                  (uiBehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? " SWVP" : "");
    return pcText;
}

// Rebuilds the text on each call inside a member array, so the returned pointer belongs to the
// renderer and its content changes with the next call.
const char* NiDX9Renderer::GetDriverInfo() const
{
    // Clearing first makes the failure path return an empty string instead of the text of an
    // earlier call.
    m_acDriverDesc[0] = '\0';
    D3DADAPTER_IDENTIFIER9 kIdentifier;
    if (!ms_pkD3D9 || FAILED(ms_pkD3D9->GetAdapterIdentifier(m_uiAdapter, 0, &kIdentifier)))
        return m_acDriverDesc;
    kIdentifier.Description[sizeof(kIdentifier.Description) - 1] = '\0';
    const char* pcType = m_eDevType == D3DDEVTYPE_HAL   ? "HAL"
                         : m_eDevType == D3DDEVTYPE_REF ? "REF"
                         : m_eDevType == D3DDEVTYPE_SW  ? "SW"
                                                        : "???";
    char acBehavior[32];
    GetVertexProcessingText(m_uiBehaviorFlags, acBehavior, sizeof(acBehavior));
    // The description is limited to 440 characters to leave space for the suffix, for example
    // "(HAL-PURE HWVP)".
    std::snprintf(m_acDriverDesc, sizeof(m_acDriverDesc), "%.440s (%s-%s)", kIdentifier.Description, pcType,
                  acBehavior);
    return m_acDriverDesc;
}
