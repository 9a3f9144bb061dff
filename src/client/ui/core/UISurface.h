#pragma once
// The picture of one interface window: an X8R8G8B8 system-memory surface the CPU draws into,
// cut into tiles of at most 1024 x 1024 that are dynamic engine textures shown by screen
// elements. Drawn rectangles are queued and copied into the tiles (only there) just before the
// surface is drawn. Optionally one more element shows a render target or a dynamic texture as
// a quad or a disc (modes 1-4).
#include "client/render/D3DTextureRead.h"
#include "client/util/KeptVector.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiRenderedTexture.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiTexturingProperty.h"
#include "platform/d3d9/D3D9.h"
#include "platform/os/Window.h"

#include <cstdint>
#include <list>
#include <vector>

class NiGeometry;
class NiRenderer;
class UIWindow;

// The interface zoom: multiplies every position and scale of the interface surfaces.
extern float g_uiZoom;

// GetD3DTexture, the Direct3D texture behind an engine texture, is the render layer's
// (client/render/D3DTextureRead.h).

class UISurface
{
public:
    static constexpr int ms_tileSize = 1024;
    static constexpr float ms_depth = 0.3f;

    UISurface(NiRenderer* renderer, int x, int y, int width, int height, float zoomX, float zoomY, uint32_t vertexColor,
              int mode);
    ~UISurface();
    UISurface(const UISurface&) = delete;
    UISurface& operator=(const UISurface&) = delete;

    void Create(NiRenderer* renderer, int x, int y, int width, int height, float zoomX, float zoomY,
                uint32_t vertexColor);
    void Recreate(NiRenderer* renderer);
    void OnDeviceLost() { ReleaseResources(); }
    void ReleaseResources();

    void Move(int x, int y, float zoomX, float zoomY);
    void AddDirtyRect(const RECT& rect);
    void Render(NiRenderer* renderer);
    // Copies the pending rectangles into the tiles and empties the queue.
    void FlushDirtyRects();
    void SetVertexColor(uint32_t argb);
    void SetMaterial(float alpha, const NiColor& color);

    NiScreenElements* GetRenderedElement() const { return m_spRenderedElement; }
    NiRenderedTexture* GetRenderedTexture() const;
    void ReleaseRenderedTexture() { m_spRenderedTexture = nullptr; }
    const NiPoint2* GetRenderedVertexPos(int vertexNum) const;
    void SetRenderedVertexPos(int vertexNum, const NiPoint2& position);

    IDirect3DSurface9* GetD3DSurface() const { return m_pUISurface; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetMode() const { return m_mode; }
    uint32_t GetVertexColor() const { return m_vertexColor; }
    int GetTileColumns() const { return m_numTexArrayW; }
    int GetTileRows() const { return m_numTexArrayH; }
    float GetLastColumnUScale() const { return m_lastUScale; }
    float GetLastRowVScale() const { return m_lastVScale; }
    const std::vector<RECT>& GetTileRects() const { return m_rectArray; }
    const std::vector<NiScreenElementsPtr>& GetTileElements() const { return m_screenElementArray; }
    const std::vector<NiDynamicTexturePtr>& GetTileTextures() const { return m_textureArray; }
    const std::list<RECT>& GetPendingRects() const { return m_pendingRects; }

private:
    void CreateTiles();
    void CreateSurface(NiRenderer* renderer);
    void CreateRenderedElement(NiRenderer* renderer);
    void UploadRect(const RECT& rect);
    static NiScreenElements* MakeQuad(const NiPoint2 uv[4], float width, float height, float sw, float sh,
                                      NiPoint2* positions);
    static void AttachTexture(NiScreenElements* element, NiTexture* texture);
    float ScreenWidth() const;
    float ScreenHeight() const;

    IDirect3DSurface9* m_pUISurface = nullptr;
    std::vector<NiScreenElementsPtr> m_screenElementArray;
    std::vector<NiDynamicTexturePtr> m_textureArray;
    NiScreenElementsPtr m_spRenderedElement;
    NiTexturePtr m_spRenderedTexture;
    int m_mode = 0;
    std::vector<RECT> m_rectArray;
    float m_lastUScale = 1.0f;
    float m_lastVScale = 1.0f;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    float m_zoomX = 1.0f;
    float m_zoomY = 1.0f;
    uint32_t m_vertexColor = 0xFFFFFFFF;
    int m_numTexArrayW = 0;
    int m_numTexArrayH = 0;
    std::list<RECT> m_pendingRects;
    std::vector<NiPoint2> m_discCoords;
    std::vector<NiPoint2> m_vertexPos;
};

// The tile and quad draws of one window tree, in the order its drawing walk makes them
// (`UIWindow::Render`: shown windows, each own surface's tiles and then its quad, then the
// children), listed while it is drawn: each draw of `UISurface::Render` asks for the first reads
// of the draws a few places on, as the scene's lists do (their elements are first reached in the
// frame by their draw). Only prefetched and read: the drawing is the walk's as before; a draw
// outside a run, or past its list, asks for nothing. Main thread only; a run made while another
// stands steps alone until it ends.
class UISurfaceDrawRun
{
public:
    UISurfaceDrawRun(const UIWindow& root, NiRenderer* renderer);
    ~UISurfaceDrawRun();
    UISurfaceDrawRun(const UISurfaceDrawRun&) = delete;
    UISurfaceDrawRun& operator=(const UISurfaceDrawRun&) = delete;

    // Before each element's draw in `UISurface::Render`.
    static void StepCurrent();

private:
    void Step();

    KeptVector<const NiGeometry*, UISurfaceDrawRun> m_draws;
    bool m_ownReads = false;
    int m_at = 0;
    UISurfaceDrawRun* m_previous = nullptr;
};
