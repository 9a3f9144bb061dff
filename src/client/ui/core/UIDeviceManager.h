#pragma once
// The interface's link to Direct3D 9: the images of the interface, loaded once by file name and
// counted by their users, text measuring, and the device notices. Images live in system-memory
// A8R8G8B8 surfaces and are loaded again after a device reset under the same ids.
#include "client/util/Singleton.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

// The Direct3D headers stay out of the manager's users (the input layer declares its own GUID).
struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct RECT;
class TextManager;
class UICursor;
class UISurface;
class CRenderer;
class NiRenderer;
class NiScreenElements;
class NiRenderedTexture;
class NiPoint2;
class NiColor;

// A window's surface: the identity of its UISurface; 0 is none.
typedef uintptr_t UISurfaceId;

// A text's width and height in pixels.
struct TextSize
{
    int cx;
    int cy;
};

// One loaded interface image.
class UIImageSurface
{
public:
    UIImageSurface(IDirect3DSurface9* surface, const std::string& lowerName, int width, int height);
    ~UIImageSurface();
    UIImageSurface(const UIImageSurface&) = delete;
    UIImageSurface& operator=(const UIImageSurface&) = delete;

    void AddRef() { ++m_refCount; }
    // Counts one user less; true when it was the last.
    bool Release();
    // Reads the file again into a new surface (after a device reset); null on failure.
    void Load(IDirect3DDevice9* device);

    IDirect3DSurface9* m_pSurface;
    std::string m_fileName;
    int m_width;
    int m_height;
    int m_refCount = 1;
};

class UIDeviceManager : public TSingleton<UIDeviceManager>
{
public:
    typedef void* ImageResId;
    // Where the manager takes its Direct3D device from (the application's renderer unless a
    // tool or test sets another); read at construction and at every reset.
    typedef IDirect3DDevice9* (*DeviceSource)();
    static void SetDeviceSource(DeviceSource source);

    UIDeviceManager();
    ~UIDeviceManager();
    UIDeviceManager(const UIDeviceManager&) = delete;
    UIDeviceManager& operator=(const UIDeviceManager&) = delete;

    IDirect3DDevice9* GetDevice() const { return m_pd3dDevice; }
    TextManager& GetTextManager() { return *m_pTextManager; }

    // The extent of the first numChar bytes in a font made for the request, with the default
    // face for none; (0, 0) for no text, numChar <= 0, past the text, or 8192 and more.
    TextSize MeasureText(const char* text, int numChar, int height, const char* faceName, int underline, int weight,
                         int italic);
    // Text into any X8R8G8B8 surface that is not an interface surface; colour in GDI order.
    TextSize DrawTextToSurface(IDirect3DSurface9* surface, int x, int y, const char* text, const RECT* clipRect,
                               int height, const char* faceName, uint32_t color, int underline, int weight, int italic,
                               int antiAlias);

    // Image resources by file name below the interface folder ("data\ui\"), archive first.
    ImageResId LoadImageRes(const char* fileName);
    void ReleaseImageRes(ImageResId imageResId);
    bool IsInvalidImageRes(ImageResId imageResId) const;
    // 0 x 0 for an unknown id, after a report.
    void GetImageSize(ImageResId imageId, int& width, int& height) const;
    IDirect3DSurface9* GetImageSurface(ImageResId imageId) const;
    int GetImageRefCount(ImageResId imageId) const;
    size_t GetImageCount() const { return m_imageSurfaceMap.size(); }

    // Interface surfaces (checked: an unknown id is reported and changes nothing).
    UISurfaceId CreateUISurface(int x, int y, int width, int height, float zoomX, float zoomY, uint32_t vertexColor,
                                int mode);
    bool DestroyUISurface(UISurfaceId surfaceId);
    void MoveUISurface(UISurfaceId surfaceId, int x, int y, float zoomX, float zoomY);
    void BringSurfaceToTop(UISurfaceId surfaceId);
    void SendSurfaceToBack(UISurfaceId surfaceId);
    bool InvalidateSurfaceRect(UISurfaceId surfaceId, const RECT* rect);
    void RenderUISurface(CRenderer* renderer, UISurfaceId surfaceId);
    void SetSurfaceVertexColor(UISurfaceId surfaceId, uint32_t argb);
    void SetSurfaceMaterial(UISurfaceId surfaceId, float alpha, const NiColor& color);
    // Drawing; each invalidates what it changed.
    void FillRect(UISurfaceId surfaceId, const RECT* rect, uint32_t argb);
    void DrawImage(ImageResId imageResId, UISurfaceId surfaceId, const RECT* srcRect, const RECT* destRect,
                   bool useColorKey, uint32_t colorKey);
    TextSize DrawText(UISurfaceId surfaceId, int x, int y, const char* text, const RECT* clipRect, int height,
                      const char* faceName, uint32_t color, int underline, int weight, int italic, int effectType,
                      int effectOffset, int antiAlias);
    uint32_t GetPixel(UISurfaceId surfaceId, int x, int y);
    NiScreenElements* GetRenderedElement(UISurfaceId surfaceId);
    NiRenderedTexture* GetRenderedTexture(UISurfaceId surfaceId);
    void ReleaseRenderedTexture(UISurfaceId surfaceId);
    const NiPoint2* GetRenderedVertexPos(UISurfaceId surfaceId, int vertexNum);
    void SetRenderedVertexPos(UISurfaceId surfaceId, int vertexNum, const NiPoint2& position);
    // The surface behind an id, or null (no report): tests and tools read it.
    UISurface* FindSurface(UISurfaceId surfaceId) const;
    const std::list<UISurface*>& GetSurfaceList() const { return m_uiSurfaceList; }

    // The cursor: shown or hidden, re-applied on the 12 interface frames after it is shown.
    void ShowCursor(bool visible);
    void RestartCursorRefresh() { m_cursorRefreshCountdown = 12; }
    void UpdateCursor();
    void RefreshCursor();
    void SetCursorState(int state);
    UICursor& GetCursor() { return *m_pCursor; }
    bool IsCursorVisible() const { return m_cursorVisible != 0; }
    int GetCursorRefreshCountdown() const { return m_cursorRefreshCountdown; }

    void OnDeviceLost() { m_bLost = true; }
    void OnDeviceReset();
    bool IsDeviceLost() const { return m_bLost; }

private:
    IDirect3DDevice9* m_pd3dDevice = nullptr;
    std::unique_ptr<TextManager> m_pTextManager;
    std::unique_ptr<UICursor> m_pCursor;
    int m_cursorRefreshCountdown = 0;
    int m_cursorVisible = 1;
    // Each surface of the map with its place in the list (kept through the moves to the top and
    // the back): a surface the map holds is listed, and a move needs no walk of the list.
    struct SListedSurface
    {
        UISurface* surface;
        std::list<UISurface*>::iterator listed;
    };
    std::map<UISurfaceId, SListedSurface> m_uiSurfaceMap;
    std::list<UISurface*> m_uiSurfaceList;
    const SListedSurface* CheckListedSurface(UISurfaceId surfaceId) const;
    UISurface* CheckSurface(UISurfaceId surfaceId) const;
    NiRenderer* GetEngineRenderer() const;
    bool m_bLost = false;
    std::map<ImageResId, UIImageSurface*> m_imageSurfaceMap;
    std::map<std::string, UIImageSurface*> m_imageNameMap;
};

// True for a file name that stays below its folder: no absolute path, drive letter or "..".
bool IsPlainUIFileName(const std::string& name);

// Loads an interface image file by the archive-then-disk rule into a new A8R8G8B8 system-memory
// surface; its size is returned. Null on failure.
IDirect3DSurface9* LoadUIImageFile(IDirect3DDevice9* device, const std::string& path, int& width, int& height);
