#pragma once
// The render layer's renderer, owned by the application: it creates the engine's Direct3D 9
// renderer on the main window, drives its frames, remakes the device for a new client size and
// saves screenshots. Without a device (creation failed) frames run without drawing.
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCamera;
class CDisplayModeEnumerator;
class CDX9Renderer;
class NiAVObject;

class CRenderer
{
public:
    CRenderer();
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    void SetBackgroundColor(float red, float green, float blue);
    // False when the frame cannot begin (RecoverBeginFrame then closes what is open).
    bool BeginFrame();
    void EndFrame();
    void DisplayFrame();
    // Clear flags: 1 colour, 2 stencil, 4 depth; 7 clears all three.
    bool BeginCamera(CCamera* camera, uint32_t clearFlags);
    void EndCamera();
    void RecoverBeginFrame();

    uint32_t GetFrameCount() const { return m_frameCount; }

    // Creates the Direct3D device on the window; the size it really obtained is kept. False
    // when a device exists already or none could be made (the size asked for is kept then).
    bool Create(int32_t width, int32_t height, bool fullScreen, HWND window, const char* debugFontFile,
                int32_t colorDepth, bool option1, bool option2, bool option3, bool option4, bool usePerfHUD);
    void Destroy();
    // Remakes the device for a new back-buffer size: 2 made with the new size, 1 running again
    // with the former one, 0 not running (or no device).
    unsigned int Recreate(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    CDX9Renderer* GetEngineRenderer() const { return m_pkRenderer; }
    typedef void (*DeviceCallback)();
    void SetDeviceLostCallback(DeviceCallback callback);
    void SetDeviceResetCallback(DeviceCallback callback);
    DeviceCallback GetDeviceLostCallback() const { return m_pfnDeviceLost; }
    DeviceCallback GetDeviceResetCallback() const { return m_pfnDeviceReset; }
    // The level-of-detail bias of every texture sampler, from the configuration.
    void SetMipmapBias(float bias) { m_mipmapBias = bias; }
    float GetMipmapBias() const { return m_mipmapBias; }
    // The display modes of the chosen adapter (read when the device is created).
    int32_t GetDisplayModeCount() const;
    // Writes the mode's size when the index names one; else writes nothing.
    void GetDisplayMode(int32_t index, int32_t& width, int32_t& height) const;
    const CDisplayModeEnumerator& GetDisplayModes() const { return *m_spDisplayModes; }
    // The multisample types 0-16 the device supports for its frame-buffer format.
    void GetMultiSampleTypes(std::vector<int32_t>& types, bool windowed) const;
    // Writes render target 0 to the file in the D3DX format (0 bmp, 1 jpg, 2 tga, 3 png, 4 dds).
    bool SaveScreenshot(const char* path, int32_t format);
    const std::string& GetLastScreenshot() const { return m_lastScreenshot; }

    // ---- scene drawing of the game objects (SceneRenderServices.cpp)
    // Culls and draws a scene root with the camera, or the current one when null.
    void RenderScene(NiAVObject* root, CCamera* camera = nullptr);
    // Queues a root on the forced-alpha list with its opacity; drawn and emptied by
    // RenderForceAlphaList.
    void AddForceAlphaObject(NiAVObject* root, float alpha);
    void RenderForceAlphaList();
    // Queue the visible geometry under the node on the first decal list or on the second (the
    // blob shadows); RenderDecalList draws the first, then the second, and empties both
    // (DecalRenderServices.cpp).
    void AddToDecalList(NiAVObject* node);
    void AddToShadowDecalList(NiAVObject* node);
    void RenderDecalList();
    // Queues the visible geometry under the object on the billboard-effect list (floating
    // names, numbers and mesh effects); RenderBillboardEffectList draws it and empties the list
    // (BillboardRenderServices.cpp).
    void AddBillboardEffect(NiAVObject* object);
    void RenderBillboardEffectList();
    struct SSceneLists;
    SSceneLists& GetSceneLists();

    // The reset notification registered with the engine renderer: the device-lost callback
    // before a reset, the device-reset callback after it.
    static bool RendererResetNotification(bool beforeReset, void* data);

private:
    // Held by one reference (the Direct3D headers stay out of the layer's users).
    CDX9Renderer* m_pkRenderer = nullptr;
    float m_background[3] = {0.0f, 0.0f, 0.0f};
    bool m_bInFrame = false;
    uint32_t m_frameCount = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    unsigned int m_useFlags = 0;
    float m_mipmapBias = 0.0f;
    DeviceCallback m_pfnDeviceLost = nullptr;
    DeviceCallback m_pfnDeviceReset = nullptr;
    std::string m_lastScreenshot;
    std::shared_ptr<SSceneLists> m_spSceneLists;
    std::unique_ptr<CDisplayModeEnumerator> m_spDisplayModes;
};
