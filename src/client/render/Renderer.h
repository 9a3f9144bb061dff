#pragma once
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <string>
// The render layer's renderer, owned by the application.
#include <cstdint>

class CCamera;

class CRenderer
{
public:
    CRenderer() = default;
    ~CRenderer() = default;

    void SetBackgroundColor(float red, float green, float blue);
    // False when the device is lost or the frame cannot begin.
    bool BeginFrame();
    void EndFrame();
    void DisplayFrame();
    // Clear flags: 7 clears colour, depth and stencil.
    bool BeginCamera(CCamera* camera, uint32_t clearFlags);
    void EndCamera();
    void RecoverBeginFrame();

    uint32_t GetFrameCount() const { return m_frameCount; }

    // Creates the Direct3D device on the window; the size it really obtained is kept.
    bool Create(int32_t width, int32_t height, bool fullScreen, HWND window, const char* debugFontFile,
                int32_t colorDepth, bool option1, bool option2, bool option3, bool option4, bool usePerfHUD);
    void Destroy();
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    typedef void (*DeviceCallback)();
    void SetDeviceLostCallback(DeviceCallback callback) { m_pfnDeviceLost = callback; }
    void SetDeviceResetCallback(DeviceCallback callback) { m_pfnDeviceReset = callback; }
    DeviceCallback GetDeviceLostCallback() const { return m_pfnDeviceLost; }
    DeviceCallback GetDeviceResetCallback() const { return m_pfnDeviceReset; }
    // The level-of-detail bias of every texture sampler, from the configuration.
    void SetMipmapBias(float bias) { m_mipmapBias = bias; }
    float GetMipmapBias() const { return m_mipmapBias; }
    // Writes the back buffer to the file in the format (0 bmp, 1 jpg, 2 tga, 3 png, 4 dds).
    bool SaveScreenshot(const char* path, int32_t format);
    const std::string& GetLastScreenshot() const { return m_lastScreenshot; }

private:
    float m_background[3] = {0.0f, 0.0f, 0.0f};
    bool m_bInFrame = false;
    uint32_t m_frameCount = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_bCreated = false;
    float m_mipmapBias = 0.0f;
    DeviceCallback m_pfnDeviceLost = nullptr;
    DeviceCallback m_pfnDeviceReset = nullptr;
    std::string m_lastScreenshot;
};
