/*
 * Owns the interface's shared images and window surfaces and routes drawing, text and cursor
 * requests to the objects that carry them out. Images and surfaces are handed out as ids made from
 * object addresses, and the methods look an id up in a map before they use the object behind it.
 * Drawing resolves the target surface, changes its pixels through a helper and then marks the
 * changed area dirty, and RenderUISurface passes the surface to the engine renderer. The surface
 * list holds the stacking order, with the top at its end. On a device reset the contents are
 * rebuilt inside the same objects, so the ids held by callers remain usable.
 */
#include "client/ui/core/UIDeviceManager.h"

#include "client/app/GameApp.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/ui/core/DxUtilForUI.h"
#include "client/ui/core/TextManager.h"
#include "client/ui/core/UICursor.h"
#include "client/ui/core/UISurface.h"
#include "engine/main/NiRenderer.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/zip/ZipManager.h"
#include "platform/d3d9/D3D9.h"
#include "platform/os/PathCheck.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// Null as long as the application, its renderer or the engine renderer does not exist yet, so the
// manager has to cope with having no device.
IDirect3DDevice9* UIDeviceFromApplication()
{
    CGameApp* app = CGameApp::Get();
    if (!app || !app->GetRenderer() || !app->GetRenderer()->GetEngineRenderer())
        return nullptr;
    return app->GetRenderer()->GetEngineRenderer()->GetD3DDevice();
}

// The function-local static is set up on first use, so a source can be chosen before a manager
// exists, whatever the order of static initialisation.
UIDeviceManager::DeviceSource& UIDeviceSource()
{
    static UIDeviceManager::DeviceSource source = UIDeviceFromApplication;
    return source;
}

} // namespace

bool IsPlainUIFileName(const std::string& name)
{
    return OsIsSafeName(name, OsNameRule::RelativePath);
}

namespace
{
// Archive entries larger than this are not read as interface images.
constexpr int32_t kUIImageMaxArchiveBytes = 64 << 20;
} // namespace

// The caller owns the one reference on the returned surface. Pixels and size come from separate
// calls, and both must succeed.
IDirect3DSurface9* LoadUIImageFile(IDirect3DDevice9* device, const std::string& path, int& width, int& height)
{
    IDirect3DSurface9* surface = nullptr;
    int32_t size = CZipManager::Exists() ? CZipManager::Get()->GetFileSize(path.c_str()) : 0;
    // An entry within the limit settles the matter: if it cannot be read or decoded, the result is
    // null with no try on disk. A missing entry, or one above 64 << 20 = 67108864 bytes, goes on
    // to the file path below.
    if (size > 0 && size <= kUIImageMaxArchiveBytes)
    {
        std::vector<uint8_t> data(static_cast<size_t>(size));
        if (!CZipManager::Get()->GetFileImage(path.c_str(), data.data(), size))
            return nullptr;
        if (!LoadImageSurfaceFromMemory(device, data.data(), size, &surface, D3DFMT_A8R8G8B8) ||
            !GetImageMemorySize(data.data(), size, width, height))
        {
            // The surface may already exist when only the size query failed, so it is released
            // before the failure is returned.
            if (surface)
                surface->Release();
            return nullptr;
        }
        return surface;
    }
    if (!LoadImageSurface(device, path.c_str(), &surface, D3DFMT_A8R8G8B8) ||
        !GetImageFileSize(path.c_str(), width, height))
    {
        if (surface)
            surface->Release();
        return nullptr;
    }
    return surface;
}

// Takes over the caller's surface reference without adding one; the destructor releases it. The
// use count starts at 1, for the first user.
UIImageSurface::UIImageSurface(IDirect3DSurface9* surface, const std::string& lowerName, int width, int height)
    : m_pSurface(surface), m_fileName(lowerName), m_width(width), m_height(height)
{}

UIImageSurface::~UIImageSurface()
{
    KASSERT(0 == m_refCount);
    if (m_pSurface)
        m_pSurface->Release();
}

// Only counts: deleting the object and removing its map entries is left to
// UIDeviceManager::ReleaseImageRes.
bool UIImageSurface::Release()
{
    KASSERT(m_refCount > 0);
    if (m_refCount > 0)
        --m_refCount;
    return m_refCount == 0;
}

// The old surface goes first, so a failed load leaves null, which DrawImage takes as the sign to
// try again.
void UIImageSurface::Load(IDirect3DDevice9* device)
{
    if (m_pSurface)
        m_pSurface->Release();
    m_pSurface = nullptr;
    std::string path;
    CDataPath::GetUIPath(m_fileName.c_str(), path);
    // The new size is read into locals and dropped; m_width and m_height keep the values of the
    // first load.
    int width = 0;
    int height = 0;
    m_pSurface = LoadUIImageFile(device, path, width, height);
}

// Null brings back the application's device. An existing manager keeps its current device until
// OnDeviceReset asks the source again.
void UIDeviceManager::SetDeviceSource(DeviceSource source)
{
    UIDeviceSource() = source ? source : UIDeviceFromApplication;
}

// With no device the text manager and cursor are created but stay unattached until OnDeviceReset
// finds one.
UIDeviceManager::UIDeviceManager()
    : m_pd3dDevice(UIDeviceSource()()), m_pTextManager(new TextManager()), m_pCursor(new UICursor())
{
    if (m_pd3dDevice)
    {
        m_pTextManager->SetOwner(this);
        m_pTextManager->SetDevice(m_pd3dDevice);
        m_pCursor->SetDevice(m_pd3dDevice);
    }
}

UIDeviceManager::~UIDeviceManager()
{
    m_pTextManager->Clear();
    m_pCursor->ReleaseAll();
    for (UISurface* surface : m_uiSurfaceList)
        delete surface;
    m_uiSurfaceList.clear();
    m_uiSurfaceMap.clear();
    for (auto& entry : m_imageSurfaceMap)
    {
        // Users may still hold counts at shutdown; the count is forced to 0 because the image's
        // destructor asserts it.
        entry.second->m_refCount = 0;
        delete entry.second;
    }
    m_imageSurfaceMap.clear();
    m_imageNameMap.clear();
    m_pd3dDevice = nullptr;
}

// Each successful call adds one use and needs one ReleaseImageRes. Names are lowered before the
// lookup, so "Icon.dds" and "icon.dds" share one image and one id.
UIDeviceManager::ImageResId UIDeviceManager::LoadImageRes(const char* fileName)
{
    if (!m_pd3dDevice || !fileName)
        return nullptr;
    std::string name = fileName;
    ToLower(name);
    auto found = m_imageNameMap.find(name);
    if (found != m_imageNameMap.end())
    {
        found->second->AddRef();
        return found->second;
    }
    static int failures = 0;
    std::string path;
    CDataPath::GetUIPath(name.c_str(), path);
    int width = 0;
    int height = 0;
    // A name that fails the path check is not opened at all and ends as an ordinary load failure.
    // The path is built from the lowered name.
    IDirect3DSurface9* surface = IsPlainUIFileName(name) ? LoadUIImageFile(m_pd3dDevice, path, width, height) : nullptr;
    if (!surface)
    {
        ++failures;
        PrintConsole("UI Image load failed: %s - %d", path.c_str(), failures);
        return nullptr;
    }
    auto* image = new UIImageSurface(surface, name, width, height);
    KASSERT(image);
    // Both maps point to the same object, by id and by name, and must be changed together;
    // ownership is followed through the id map.
    m_imageSurfaceMap[image] = image;
    m_imageNameMap[name] = image;
    return image;
}

// With a count of 2 only the count drops, to 1. With a count of 1 both map entries go, Release
// then reports the last user and the image is deleted.
void UIDeviceManager::ReleaseImageRes(ImageResId imageResId)
{
    auto found = m_imageSurfaceMap.find(imageResId);
    if (found == m_imageSurfaceMap.end())
    {
        PrintConsole("ReleaseImageRes failed!!");
        return;
    }
    // Copied out of the entry because erasing it below invalidates the iterator.
    UIImageSurface* image = found->second;
    if (image->m_refCount == 1)
    {
        auto named = m_imageNameMap.find(image->m_fileName);
        if (named == m_imageNameMap.end())
            PrintConsole("UI Image release failed: %s - %d", image->m_fileName.c_str(),
                         static_cast<int>(reinterpret_cast<uintptr_t>(imageResId) & 0x7FFFFFFF));
        else
            m_imageNameMap.erase(named);
        m_imageSurfaceMap.erase(found);
    }
    if (image->Release())
        delete image;
}

// The id is only compared as a key and not dereferenced, so asking about a released image is
// allowed.
bool UIDeviceManager::IsInvalidImageRes(ImageResId imageResId) const
{
    return m_imageSurfaceMap.find(imageResId) == m_imageSurfaceMap.end();
}

// Both outputs are set to 0 first, so they are defined even when the id is not found.
void UIDeviceManager::GetImageSize(ImageResId imageId, int& width, int& height) const
{
    width = 0;
    height = 0;
    KASSERT(imageId);
    auto found = m_imageSurfaceMap.find(imageId);
    if (found == m_imageSurfaceMap.end())
    {
        PrintConsole("m_imageSurfaceMap.find(imageId) == m_imageSurfaceMap.end()");
        KASSERT(m_imageSurfaceMap.find(imageId) != m_imageSurfaceMap.end());
        return;
    }
    width = found->second->m_width;
    height = found->second->m_height;
}

// Null means either an unknown id or an image whose last reload failed; DrawImage tells the two
// apart with a second lookup. No reference is added for the caller.
IDirect3DSurface9* UIDeviceManager::GetImageSurface(ImageResId imageId) const
{
    auto found = m_imageSurfaceMap.find(imageId);
    return found == m_imageSurfaceMap.end() ? nullptr : found->second->m_pSurface;
}

int UIDeviceManager::GetImageRefCount(ImageResId imageId) const
{
    auto found = m_imageSurfaceMap.find(imageId);
    return found == m_imageSurfaceMap.end() ? 0 : found->second->m_refCount;
}

// The order matters: users are detached from the old device and surfaces drop their resources
// before the new device is fetched, and only then is everything rebuilt on it. If no device is
// found, the text manager and cursor stay detached until the next reset.
void UIDeviceManager::OnDeviceReset()
{
    m_bLost = false;
    m_pTextManager->SetDevice(nullptr);
    m_pCursor->SetDevice(nullptr);
    for (UISurface* surface : m_uiSurfaceList)
        surface->OnDeviceLost();
    m_pd3dDevice = UIDeviceSource()();
    KASSERT_TEXT(m_pd3dDevice, "");
    if (!m_pd3dDevice)
        return;
    m_pCursor->SetDevice(m_pd3dDevice);
    m_pTextManager->SetOwner(this);
    m_pTextManager->SetDevice(m_pd3dDevice);
    for (UISurface* surface : m_uiSurfaceList)
        surface->Recreate(GetEngineRenderer());
    // Each image object is refilled in place, so ids and use counts survive the reset.
    for (auto& entry : m_imageSurfaceMap)
        entry.second->Load(m_pd3dDevice);
}

// Goes through GDI alone, so it also works while there is no Direct3D device.
TextSize UIDeviceManager::MeasureText(const char* text, int numChar, int height, const char* faceName, int underline,
                                      int weight, int italic)
{
    return MeasureTextGDI(text, numChar, height, faceName, underline, weight, italic);
}

// Marks nothing dirty, unlike DrawText, because the target is a bare Direct3D surface without an
// id.
TextSize UIDeviceManager::DrawTextToSurface(IDirect3DSurface9* surface, int x, int y, const char* text,
                                            const RECT* clipRect, int height, const char* faceName, uint32_t color,
                                            int underline, int weight, int italic, int antiAlias)
{
    return m_pTextManager->DrawText(surface, x, y, text, clipRect, height, faceName, color, underline, weight, italic,
                                    antiAlias);
}

NiRenderer* UIDeviceManager::GetEngineRenderer() const
{
    return NiRenderer::GetRenderer();
}

UISurface* UIDeviceManager::FindSurface(UISurfaceId surfaceId) const
{
    auto found = m_uiSurfaceMap.find(surfaceId);
    return found == m_uiSurfaceMap.end() ? nullptr : found->second.surface;
}

// The returned pointer refers to the map's own entry and is good until that surface is destroyed;
// adding or removing other surfaces does not move it.
const UIDeviceManager::SListedSurface* UIDeviceManager::CheckListedSurface(UISurfaceId surfaceId) const
{
    KASSERT(surfaceId);
    auto found = m_uiSurfaceMap.find(surfaceId);
    KASSERT(found != m_uiSurfaceMap.end());
    // The entry holds the surface's place in the list: a surface found is listed.
    return found == m_uiSurfaceMap.end() ? nullptr : &found->second;
}

UISurface* UIDeviceManager::CheckSurface(UISurfaceId surfaceId) const
{
    const SListedSurface* entry = CheckListedSurface(surfaceId);
    return entry ? entry->surface : nullptr;
}

// A new surface goes to the end of the list and so starts on top.
UISurfaceId UIDeviceManager::CreateUISurface(int x, int y, int width, int height, float zoomX, float zoomY,
                                             uint32_t vertexColor, int mode)
{
    auto* surface = new UISurface(GetEngineRenderer(), x, y, width, height, zoomX, zoomY, vertexColor, mode);
    const auto id = reinterpret_cast<UISurfaceId>(surface);
    m_uiSurfaceList.push_back(surface);
    // The iterator to the node just added is stored, which lets later moves and the removal go
    // straight to it.
    m_uiSurfaceMap[id] = SListedSurface{surface, std::prev(m_uiSurfaceList.end())};
    return id;
}

bool UIDeviceManager::DestroyUISurface(UISurfaceId surfaceId)
{
    auto found = m_uiSurfaceMap.find(surfaceId);
    if (found == m_uiSurfaceMap.end())
    {
        KASSERT(false);
        return false;
    }
    UISurface* surface = found->second.surface;
    // The list node is erased first, since its position is read from the map entry that the next
    // line removes.
    m_uiSurfaceList.erase(found->second.listed);
    m_uiSurfaceMap.erase(found);
    delete surface;
    return true;
}

void UIDeviceManager::MoveUISurface(UISurfaceId surfaceId, int x, int y, float zoomX, float zoomY)
{
    if (UISurface* surface = CheckSurface(surfaceId))
        surface->Move(x, y, zoomX, zoomY);
}

void UIDeviceManager::BringSurfaceToTop(UISurfaceId surfaceId)
{
    // The list's node itself moves: the kept place stays valid.
    if (const SListedSurface* entry = CheckListedSurface(surfaceId))
        m_uiSurfaceList.splice(m_uiSurfaceList.end(), m_uiSurfaceList, entry->listed);
}

// The front of the list is the back of the stack. Splicing a node that is already first changes
// nothing.
void UIDeviceManager::SendSurfaceToBack(UISurfaceId surfaceId)
{
    if (const SListedSurface* entry = CheckListedSurface(surfaceId))
        m_uiSurfaceList.splice(m_uiSurfaceList.begin(), m_uiSurfaceList, entry->listed);
}

// A null rectangle stands for the whole surface. Empty or inverted ones are ignored: left 10 and
// right 10 adds nothing. The result is true in each case, so it does not tell whether the id was
// known.
bool UIDeviceManager::InvalidateSurfaceRect(UISurfaceId surfaceId, const RECT* rect)
{
    UISurface* surface = CheckSurface(surfaceId);
    if (!surface)
        return true;
    const RECT whole{0, 0, surface->GetWidth(), surface->GetHeight()};
    const RECT& r = rect ? *rect : whole;
    if (r.right > r.left && r.bottom > r.top)
        surface->AddDirtyRect(r);
    return true;
}

void UIDeviceManager::RenderUISurface(CRenderer* renderer, UISurfaceId surfaceId)
{
    UISurface* surface = CheckSurface(surfaceId);
    if (!surface)
        return;
    // A missing renderer, or one without an engine renderer, falls back to the engine's global
    // one.
    NiRenderer* engine = renderer && renderer->GetEngineRenderer() ? renderer->GetEngineRenderer() : nullptr;
    surface->Render(engine ? engine : GetEngineRenderer());
}

void UIDeviceManager::SetSurfaceVertexColor(UISurfaceId surfaceId, uint32_t argb)
{
    if (UISurface* surface = CheckSurface(surfaceId))
        surface->SetVertexColor(argb);
}

void UIDeviceManager::SetSurfaceMaterial(UISurfaceId surfaceId, float alpha, const NiColor& color)
{
    if (UISurface* surface = CheckSurface(surfaceId))
        surface->SetMaterial(alpha, color);
}

void UIDeviceManager::FillRect(UISurfaceId surfaceId, const RECT* rect, uint32_t argb)
{
    UISurface* surface = CheckSurface(surfaceId);
    if (!surface || !surface->GetD3DSurface())
        return;
    if (rect)
        FillSurfaceRect(surface->GetD3DSurface(), argb, rect);
    else
        FillSurface(surface->GetD3DSurface(), argb);
    // The same pointer is passed on, so a null rectangle that filled everything also marks
    // everything dirty.
    InvalidateSurfaceRect(surfaceId, rect);
}

// A null image id is accepted quietly and draws nothing, while an unknown one trips the assertion.
void UIDeviceManager::DrawImage(ImageResId imageResId, UISurfaceId surfaceId, const RECT* srcRect, const RECT* destRect,
                                bool useColorKey, uint32_t colorKey)
{
    KASSERT(surfaceId);
    if (!imageResId)
        return;
    KASSERT(m_imageSurfaceMap.find(imageResId) != m_imageSurfaceMap.end());
    IDirect3DSurface9* image = GetImageSurface(imageResId);
    // The count check keeps the indexing below from inserting a null entry for an unknown id.
    if (!image && m_pd3dDevice && m_imageSurfaceMap.count(imageResId))
    {
        // Its reload after a device reset failed: it is tried again whenever it is drawn.
        m_imageSurfaceMap[imageResId]->Load(m_pd3dDevice);
        // Fetched again because Load replaced the surface pointer inside the image.
        image = GetImageSurface(imageResId);
    }
    UISurface* surface = CheckSurface(surfaceId);
    if (!image || !surface || !surface->GetD3DSurface())
        return;
    if (useColorKey)
        CopySurfaceColorKey(image, srcRect, surface->GetD3DSurface(), destRect, colorKey);
    else
        CopySurfaceToSurface(image, srcRect, surface->GetD3DSurface(), destRect);
    // Marks the destination and not the source; a null destination marks the whole surface.
    InvalidateSurfaceRect(surfaceId, destRect);
}

TextSize UIDeviceManager::DrawText(UISurfaceId surfaceId, int x, int y, const char* text, const RECT* clipRect,
                                   int height, const char* faceName, uint32_t color, int underline, int weight,
                                   int italic, int effectType, int effectOffset, int antiAlias)
{
    UISurface* surface = CheckSurface(surfaceId);
    if (!surface || !surface->GetD3DSurface())
        return TextSize{0, 0};
    TextSize size = m_pTextManager->DrawText(surface->GetD3DSurface(), x, y, text, clipRect, height, faceName, color,
                                             underline, weight, italic, antiAlias);
    // Text with no width or no height leaves the dirty area as it was.
    if (size.cx && size.cy)
    {
        RECT r{x, y, x + size.cx, y + size.cy};
        // The effect only widens the dirty rectangle here. For text of 50 x 12 at (10, 20) with
        // offset 2, type 1 gives (10, 20)-(62, 34) and type 2 gives (8, 18)-(62, 34). The returned
        // size stays 50 x 12.
        if (effectType == 1)
        {
            r.right += effectOffset;
            r.bottom += effectOffset;
        }
        else if (effectType == 2)
        {
            r.left -= effectOffset;
            r.top -= effectOffset;
            r.right += effectOffset;
            r.bottom += effectOffset;
        }
        InvalidateSurfaceRect(surfaceId, &r);
    }
    return size;
}

// The result 0 can be a real pixel value or mean that there is no surface to read.
uint32_t UIDeviceManager::GetPixel(UISurfaceId surfaceId, int x, int y)
{
    UISurface* surface = CheckSurface(surfaceId);
    return surface && surface->GetD3DSurface() ? GetSurfacePixel(surface->GetD3DSurface(), x, y) : 0;
}

NiScreenElements* UIDeviceManager::GetRenderedElement(UISurfaceId surfaceId)
{
    UISurface* surface = CheckSurface(surfaceId);
    return surface ? surface->GetRenderedElement() : nullptr;
}

NiRenderedTexture* UIDeviceManager::GetRenderedTexture(UISurfaceId surfaceId)
{
    UISurface* surface = CheckSurface(surfaceId);
    return surface ? surface->GetRenderedTexture() : nullptr;
}

void UIDeviceManager::ReleaseRenderedTexture(UISurfaceId surfaceId)
{
    if (UISurface* surface = CheckSurface(surfaceId))
        surface->ReleaseRenderedTexture();
}

const NiPoint2* UIDeviceManager::GetRenderedVertexPos(UISurfaceId surfaceId, int vertexNum)
{
    UISurface* surface = CheckSurface(surfaceId);
    return surface ? surface->GetRenderedVertexPos(vertexNum) : nullptr;
}

void UIDeviceManager::SetRenderedVertexPos(UISurfaceId surfaceId, int vertexNum, const NiPoint2& position)
{
    if (UISurface* surface = CheckSurface(surfaceId))
        surface->SetRenderedVertexPos(vertexNum, position);
}

// Acts only on a change. The flag starts as visible, so a first call with true does nothing and
// starts no countdown.
void UIDeviceManager::ShowCursor(bool visible)
{
    if ((m_cursorVisible != 0) == visible)
        return;
    // Must be set before RefreshCursor, which reads it to decide whether the pointer ends up
    // shown.
    m_cursorVisible = visible ? 1 : 0;
    if (visible)
    {
        RefreshCursor();
        m_cursorRefreshCountdown = 12;
    }
    else
    {
        m_cursorRefreshCountdown = 0;
        m_pCursor->Show(false);
    }
}

// Meant to be called once per interface frame. After a countdown of 12, twelve calls re-apply the
// image and bring it to 0; from then on a call only keeps the pointer shown.
void UIDeviceManager::UpdateCursor()
{
    if (!m_cursorVisible)
    {
        m_cursorRefreshCountdown = 0;
        return;
    }
    if (m_cursorRefreshCountdown > 0)
    {
        --m_cursorRefreshCountdown;
        RefreshCursor();
    }
    else
        m_pCursor->Show(true);
}

// Refresh goes through SetState, which shows the pointer as a side effect, so Show has to come
// second to put a hidden cursor back out of sight.
void UIDeviceManager::RefreshCursor()
{
    m_pCursor->Refresh();
    m_pCursor->Show(m_cursorVisible != 0);
}

// The state can be changed while the cursor is hidden: the image is applied, and the following
// Show restores the wanted visibility.
void UIDeviceManager::SetCursorState(int state)
{
    m_pCursor->SetState(state);
    m_pCursor->Show(m_cursorVisible != 0);
}
