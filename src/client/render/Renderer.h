#pragma once
// The render layer's renderer, owned by the application: it creates the engine's Direct3D 9
// renderer on the main window with the layer's alpha sorter, drives its frames and camera
// brackets, culls scene roots into visible arrays and keeps the render lists that are drawn at
// fixed points of the frame (horizon-culled terrain and models, decals, billboard effects,
// objects faded with a forced alpha), the horizon buffer and the portal candidates. Without a
// device (creation failed) frames run without drawing.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint3.h"
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <span>
#include <vector>

class CAccumulator;
class CCamera;
class CDisplayModeEnumerator;
class CDX9Renderer;
class CModelRootNode;
class NiAccumulator;
class NiCullingProcess;
class NiFont;
class NiGeometry;
class NiGeometryData;
class NiRenderTargetGroup;
class NiVisibleArray;
class Ni2DString;
struct CTwoQuad;
struct SDebugLines;

// What the application asks of the device.
struct SRendererDesc
{
    int32_t width = 0;
    int32_t height = 0;
    bool fullScreen = false;
    HWND window = nullptr;
    std::string fontPath; // the debug font
    int32_t bitDepth = 32;
    bool stencil = true;
    bool multiThreaded = true;
    bool refSoftwareVertex = false;
    bool refMixedVertex = false;
    bool perfHud = false;
};

// Makes the engine renderer on the chosen adapter (the performance tool's one when asked and
// present) with the configured multisample mode. A full-screen size is first fitted to an
// existing mode: width and height come back as the size asked of the device, useFlags as its
// creation flag word. Null when no device can be made.
CDX9Renderer* CreateDX9Renderer(const CDisplayModeEnumerator& modes, const SRendererDesc& desc, int32_t& width,
                                int32_t& height, unsigned int& useFlags);

// The application's device hooks: told before a device reset (its device objects must go) and
// after one (they are made again). Each runs twice per reset at a frame start, once through the
// reset notification: both must be idempotent.
typedef void (*DeviceHook)();
void SetDeviceLostHook(DeviceHook hook);
void SetDeviceResetHook(DeviceHook hook);
void CallDeviceLostHook();
void CallDeviceResetHook();

// The two properties shared by the layer's faded drawing: blending source alpha over inverse
// source alpha with the alpha test "greater than 0", and a white material of alpha 0.3.
class NiAlphaProperty;
class NiMaterialProperty;
void CreateSharedRenderProperties();
void ReleaseSharedRenderProperties();
bool AreSharedRenderPropertiesCreated();
NiAlphaProperty* GetSharedAlphaProperty();
NiMaterialProperty* GetSharedMaterialProperty();
// A new alpha property of that blending whose test passes texels of alpha above testRef.
NiAlphaProperty* CreateBlendedAlphaProperty(uint8_t testRef);
// A quad of two triangles (six vertices of their own) in the xy plane from (left, bottom) to
// (right, top), the texture's top left at (left, top).
class NiTriShape;
NiTriShape* CreateQuadShape(float left, float bottom, float right, float top);

// The camera-angle condition of horizon culling: the camera looks no more than 0.4 radian up or
// down. The game camera passes its engine camera every frame.
class NiCamera;
void UpdateHorizonCullingAngle(NiCamera* camera);

// One line of debug text: colour, x in pixels, line (10 pixels each), text.
struct SDebugText
{
    NiColorA color;
    int16_t x = 0;
    int16_t line = 0;
    const char* text = nullptr;
};

class CRenderer
{
public:
    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // ---- creation and frame (Renderer.cpp)
    // Creates the device on the window and everything that depends on it; the size it really
    // obtained is kept. False when a device exists already or none could be made (the size asked
    // for is kept then).
    bool Create(SRendererDesc desc);
    // Releases the device and every engine object of the renderer; the render lists are emptied.
    void Destroy();
    // Remakes the device for a new back-buffer size: 2 made with the new size, 1 running again
    // with the former one, 0 not running (or no device).
    unsigned int Recreate(int32_t width, int32_t height);

    // False when the frame cannot begin: the caller then calls RecoverBeginFrame and draws
    // nothing.
    bool BeginFrame();
    // Closes what the engine left open (an open frame, a frame waiting to be shown); reported
    // once, counted always.
    void RecoverBeginFrame();
    uint32_t GetRecoverCount() const { return m_recoverCount; }
    bool EndFrame();
    bool DisplayFrame();
    // Clear modes: 1 colour, 2 stencil, 4 depth; 7 clears all three, 4 only depth after a far
    // bracket. The camera is current until EndCamera, also when the bracket could not begin.
    bool BeginCamera(CCamera* camera, uint32_t clearMode);
    bool BeginCameraOnTarget(CCamera* camera, NiRenderTargetGroup* target, uint32_t clearMode);
    void EndCamera();
    CCamera* GetCurrentCamera() const { return m_pCurCamera; }
    uint32_t GetFrameCount() const { return m_frameCount; }

    void SetBackgroundColor(float red, float green, float blue);
    void SetBackgroundColor(const NiColor& color) { SetBackgroundColor(color.r, color.g, color.b); }
    void SetBackgroundColorAlpha(const NiColorA& color);
    NiColor GetBackgroundColor() const { return NiColor(m_background[0], m_background[1], m_background[2]); }

    // ---- device state
    void SetRenderState(uint32_t state, uint32_t value);
    void GetClipPlaneEnable(uint32_t& value) const;
    void SetClipPlaneEnable(uint32_t value);
    void DisableClipPlanes();
    // Clip plane 0 = (0, 0, sign, height * sign), switched on; the grass pass keeps what lies
    // below the height with sign -1.
    void SetHeightClipPlane(float height, float sign);
    // Sampler 0's level-of-detail bias: the terrain's or the models'.
    void SetMipMapLodBias(bool terrain);
    static void SetMipmapBias(float bias) { ms_mipmapBias = bias; }
    static void SetTerrainMipmapBias(float bias) { ms_terrainMipmapBias = bias; }
    static float GetMipmapBias() { return ms_mipmapBias; }
    static float GetTerrainMipmapBias() { return ms_terrainMipmapBias; }
    // The frame-buffer multisample mode for a sample count: (n - 1) << 16 for 2 to 16, else 0.
    static unsigned int MultisampleMode(int32_t samples);

    // Writes render target 0 to the file in the D3DX format (0 bmp, 1 jpg, 2 tga, 3 png, 4 dds).
    bool SaveScreenShot(const char* path, int32_t format);
    const std::string& GetLastScreenShot() const { return m_lastScreenshot; }

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    CDX9Renderer* GetEngineRenderer() const { return m_pkRenderer; }
    CAccumulator* GetAccumulator() const { return m_spAccumulator; }
    NiFont* GetFont() const;
    // The display modes of the chosen adapter (read when the device is created).
    int32_t GetDisplayModeCount() const;
    // Writes the mode's size when the index names one; else writes nothing.
    void GetDisplayMode(int32_t index, int32_t& width, int32_t& height) const;
    const CDisplayModeEnumerator& GetDisplayModes() const { return *m_displayModes; }
    // The multisample types 0-16 the device supports for its frame-buffer format.
    void GetMultiSampleTypes(std::vector<int32_t>& types, bool windowed) const;

    // The reset notification registered with the engine renderer: the device-lost hook before a
    // reset, the device-reset hook after it; always true.
    static bool RendererResetNotification(bool beforeReset, void* data);

    // Objects sent for drawing in the running frame.
    static int32_t GetRenderCount() { return ms_renderCount; }
    static int32_t ms_maxTextureWidth;
    static int32_t ms_maxTextureHeight;

    // ---- statistics and debug texts (DebugText.cpp); nothing without the debug font
    // At most every 500 ms: frames per second, the player's place and heading, the camera's place.
    void UpdateInfoTexts(const NiPoint3& position, float heading, const void* room);
    void DrawInfoTexts();
    void DrawDebugText(SDebugText text);
    // One line of a debug overlay at column 10 of the row after the counter, which advances.
    void DrawDebugRow(const NiColorA& color, int32_t& row, const char* text)
    {
        SDebugText line;
        line.color = color;
        line.x = 10;
        line.line = static_cast<int16_t>(++row);
        line.text = text;
        DrawDebugText(line);
    }
    const char* GetInfoText() const;
    const char* GetInfoText2() const;

    // ---- scene passes and render lists (RenderPasses.cpp)
    // Null camera: the current one.
    void RenderScene(NiAVObject* root, CCamera* camera = nullptr);
    void RenderSceneList(const std::vector<NiAVObject*>& roots, CCamera* camera = nullptr);
    void RenderSceneListHorizon(const std::vector<NiAVObject*>& roots, CCamera* camera = nullptr);
    void RenderSceneListCollect(const std::vector<NiAVObject*>& roots, CCamera* camera = nullptr);
    void RenderSceneListBatched(const std::vector<NiAVObject*>& roots, CCamera* camera = nullptr);
    // The far terrain's horizon pass: the roots culled with the horizon culling process (which
    // honours its raised plane) into the horizon-culled lists.
    void CollectFarTerrainList(const std::vector<NiAVObject*>& roots, CCamera* camera);
    // Cull into the sort array (appending) without drawing; SortSceneForHorizon sorts and draws it.
    void CullSceneList(const std::vector<NiAVObject*>& roots, CCamera* camera);
    void CullSceneListHorizon(const std::vector<NiAVObject*>& roots, CCamera* camera);
    void SortSceneForHorizon(CCamera* camera);
    // Sets the camera data and runs the visibility hook of every object below the root; the count.
    unsigned int VisitScene(CCamera* camera, NiAVObject* root);

    void AddHorizonCulledTerrainSector(NiGeometry* geometry);
    void AddHorizonCulledGeometry(NiGeometry* geometry);
    void AddHorizonCulledFarTerrainSector(NiGeometry* geometry);
    void AddHorizonCulledAlphaGeometry(NiGeometry* geometry);
    // Cull the root with the current camera and keep what is visible for RenderDecalList (the
    // batched list holds the blob shadows, drawn after the decals) or RenderBillboardEffectList;
    // the count kept.
    unsigned int CollectDecals(NiAVObject* root);
    unsigned int CollectBatchedDecals(NiAVObject* root);
    // A decal's shapes kept for RenderDecalList (or the batched list) as the culling would keep
    // them were they all in sight: a plain node's plain tri shape children, in order, passing over
    // what is hidden by the application. The list's drawer leaves out a decal that lies wholly
    // outside the view, whose draw would leave every pixel as it was; a root of another make is
    // culled as CollectDecals culls it. The count kept. `owner`: the object that hands the root in
    // (a decal), whose first two cache lines (its class, and its root's pointer) are asked for
    // ahead with the root's reads, as the root's are.
    unsigned int CollectDecalShapes(NiAVObject* root, bool batched, const void* owner = nullptr);
    unsigned int CollectBillboardEffects(NiAVObject* root);
    // Draws the object twice at RenderForceAlphaList: depth only, then blended with the alpha.
    void AddForceAlphaObject(NiAVObject* object, bool ignoreColours, float alpha, bool flag);
    void FlushAlphaSortedGeometry();
    void RenderDecalList();
    // Room in the decal lists and their drawer for as many decals and blob shadows in one frame
    // (a crowd's, made when it arrives rather than in the frame the lists first hold that many).
    void ReserveDecalRoom(size_t decals, size_t shadows);
    // The memory the decal drawer's kept batch shapes hold in their arrays, in bytes.
    size_t GetDecalShapeBytes() const;
    // Room in the billboard effect list for as many shapes in one frame (a crowd's effects).
    void ReserveBillboardRoom(size_t geometries);
    // True when two decal geometries draw alike and may share one batch: tri shapes without skin,
    // of one material and vertex layout, with alike properties and lights.
    static bool DecalsDrawAlike(NiGeometry* a, NiGeometry* b);
    // The second half of DecalsDrawAlike: alike properties and lights, for two geometries known to
    // be tri shapes without skin, of one material and vertex layout.
    static bool DecalStatesDrawAlike(const NiGeometry* a, const NiGeometry* b);
    void RenderBillboardEffectList();
    void RenderForceAlphaList();
    void RenderImmediateArray();
    void RenderBatchRenderList();
    // Empties every list without drawing.
    void ClearRenderLists();

    // ---- horizon occlusion (HorizonOcclusion.cpp)
    static bool IsHorizonCullingActive();
    void BeginHorizonCulling(CCamera* camera);
    // True when the box lies at or below the horizon; a terrain box that is shown raises the
    // horizon with its lower quad when write is on.
    bool IsHiddenByHorizon(const CTwoQuad& twoQuad, bool write);
    bool FindBgModelVisibility(NiAVObject* root, uint8_t& visible) const;
    void SetBgModelVisibility(NiAVObject* root, uint8_t visible);
    void RenderHorizonCulledTerrainSectors();
    void RenderHorizonCulledGeometry();
    void RenderHorizonCulledFarTerrainSectors();
    void AccumulateHorizonCulledAlphaGeometry();
    // The box's twelve edges as lines while ms_bRenderTwoQuad is on (dim: at 0.3 intensity).
    void DrawTwoQuad(const CTwoQuad& twoQuad, bool dim);
    // While ms_renderHorizonBuffer is on: the buffer's outline as white lines 11 units in front
    // of the camera (after the horizon-culled terrain is drawn).
    void DrawHorizonBuffer(CCamera* camera);
    const SDebugLines& GetDebugLines() const { return *m_spDebugLines; }
    // The horizon buffer: one screen height per column, from the bottom edge up.
    const std::vector<float>& GetHorizonBuffer() const { return m_horizon.columns; }
    // One screen segment against the buffer: hidden when no column of it is above the buffer.
    bool IsSegmentHidden(float x0, float y0, float x1, float y1) const;
    // Raises the columns of the screen segment to it (never lowers them).
    void WriteSegment(float x0, float y0, float x1, float y1);

    static bool ms_horizonCulling;
    static bool ms_renderHorizonBuffer;
    static bool ms_bRenderTwoQuad;
    static bool ms_modelHorizon;
    static bool ms_meshHorizonCull;
    static bool ms_renderFar;
    static bool ms_ftrnHorizon;
    static bool ms_horizonAngle; // set by UpdateHorizonCullingAngle
    static bool ms_outdoors;     // the game world clears it while the player stands in a cave
    static bool ms_firstGeometryOnly;
    static float ms_horizonNear;

    // ---- portal fixtures (PortalFixtures.cpp)
    void AddPortalCandidate(NiGeometry* geometry);
    void RenderPortalFixtures();

    // What the scene objects' tests read of the lists.
    struct SForceAlphaEntry
    {
        NiAVObjectPtr object;
        float alpha = 0.0f;
        bool flag = false;
        bool ignoreColours = false;
    };
    struct SSceneLists;
    SSceneLists& GetSceneLists() { return *m_spSceneLists; }

private:
    struct SHorizonBuffer
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<float> columns;
    };
    void EnsureEngineObjects();
    void ReleaseEngineObjects();
    bool BeginCameraCommon(CCamera* camera, bool begun);
    // The camera of a pass: the one given, else the current one (asserting it is there).
    CCamera* PassCamera(CCamera* camera);
    void RunScenePass(std::span<NiAVObject* const> roots, CCamera* camera, NiCullingProcess& process);
    void CullInto(const std::vector<NiAVObject*>& roots, CCamera* camera, NiCullingProcess& process);
    // The root's visible geometries (geometries only) added to the list; their count.
    unsigned int CollectInto(NiAVObject* root, std::vector<NiAVObjectPtr>& list);
    bool ProjectSegment(const NiPoint3& a, const NiPoint3& b, float& x0, float& y0, float& x1, float& y1) const;
    void DrawBatchMap();

    // Held by one reference (the Direct3D headers stay out of the layer's users).
    CDX9Renderer* m_pkRenderer = nullptr;
    CAccumulator* m_spAccumulator = nullptr; // one reference
    // The same accumulator as the engine renderer's sorter: put back after each batch (one
    // reference).
    NiAccumulator* m_spSorter = nullptr;
    std::unique_ptr<NiVisibleArray> m_visibleArray;
    std::unique_ptr<NiVisibleArray> m_sortVisibleArray;
    std::unique_ptr<NiVisibleArray> m_collectArray;
    std::unique_ptr<NiVisibleArray> m_immediateArray;
    std::unique_ptr<NiVisibleArray> m_portalVisibleArray;
    NiCullingProcess* m_cullingProcess = nullptr; // each held by one reference
    NiCullingProcess* m_horizonCullingProcess = nullptr;
    NiCullingProcess* m_noCullProcess = nullptr;
    NiCullingProcess* m_portalCullProcess = nullptr;
    CCamera* m_pCurCamera = nullptr;
    bool m_bAlphaFlushed = true;
    float m_background[3] = {0.5f, 0.5f, 0.5f};
    uint32_t m_frameCount = 0;
    uint32_t m_recoverCount = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitDepth = 32;
    HWND m_hWnd = nullptr;
    bool m_bStencil = true;
    bool m_bMultiThreaded = true;
    unsigned int m_useFlags = 0;
    unsigned int m_multisample = 0;
    std::string m_lastScreenshot;
    std::unique_ptr<SSceneLists> m_spSceneLists;
    std::unique_ptr<SDebugLines> m_spDebugLines;
    // The debug font and the three screen texts on it (each held by one reference); none
    // without the font file.
    NiFont* m_pkFont = nullptr;
    Ni2DString* m_spInfoText = nullptr;
    Ni2DString* m_spInfoText2 = nullptr;
    Ni2DString* m_spDebugText = nullptr;
    std::unique_ptr<CDisplayModeEnumerator> m_displayModes;

    // The horizon camera of the frame (BeginHorizonCulling).
    SHorizonBuffer m_horizon;
    NiPoint3 m_horizonPosition;
    NiPoint3 m_horizonDirection;
    float m_horizonViewProjection[16] = {};
    float m_horizonScreenWidth = 0.0f;
    float m_horizonScreenHeight = 0.0f;
    float m_horizonPixelScale = 0.0f;

    static float ms_mipmapBias;
    static float ms_terrainMipmapBias;
    static int32_t ms_renderCount;
};
