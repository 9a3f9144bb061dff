// nifview: draws a NIF file in a resizable window through the engine's renderer; dragging with
// the left mouse button orbits the camera around the scene, the arrow keys orbit too and
// Escape closes the window.
//   nifview <file.nif> [--frames N] [--screenshot out.png]
// With --frames the viewer closes itself after N frames (and first saves the last frame to
// the screenshot file when one is named), so that it can run unattended.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiDrawSceneUtility.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const char16_t kViewerClass[] = u"KestravaNifView";

struct Viewer
{
    NiDX9RendererPtr renderer;
    NiNodePtr root;
    NiCameraPtr camera;
    HWND window = nullptr;
    float yaw = 0.6f, pitch = 0.4f, distance = 5.0f;
    NiPoint3 centre = NiPoint3(0.0f, 0.0f, 0.0f);
    int lastX = 0, lastY = 0;
    bool dragging = false;
    bool resized = false;
    bool quit = false;
};

Viewer* g_pkViewer = nullptr;

void PlaceCamera(Viewer& v)
{
    // The camera looks along its first axis, with its second axis up and its third right.
    const NiPoint3 kEye = v.centre + NiPoint3(std::cos(v.pitch) * std::cos(v.yaw), std::cos(v.pitch) * std::sin(v.yaw),
                                              std::sin(v.pitch)) *
                                         v.distance;
    NiPoint3 kDir = v.centre - kEye;
    kDir.Unitize();
    NiPoint3 kRight = kDir.Cross(NiPoint3(0.0f, 0.0f, 1.0f));
    if (kRight.Unitize() < 1e-4f)
        kRight = NiPoint3(1.0f, 0.0f, 0.0f);
    const NiPoint3 kUp = kRight.Cross(kDir);
    NiMatrix3 kRotation;
    kRotation.SetCol(0, kDir);
    kRotation.SetCol(1, kUp);
    kRotation.SetCol(2, kRight);
    v.camera->SetRotate(kRotation);
    v.camera->SetTranslate(kEye);
    RECT client{};
    GetClientRect(v.window, &client);
    const float fAspect =
        client.bottom > client.top ? float(client.right - client.left) / float(client.bottom - client.top) : 1.0f;
    const float fNear = std::max(v.distance * 0.01f, 0.01f);
    v.camera->SetViewFrustum(
        NiFrustum(-0.4f * fAspect, 0.4f * fAspect, 0.4f, -0.4f, fNear, v.distance * 10.0f + 10.0f, false));
    v.camera->Update(0.0f);
}

LRESULT ViewerProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    Viewer* v = g_pkViewer;
    if (!v)
        return DefWindowProcW(hWnd, uiMessage, wParam, lParam);
    const int x = static_cast<short>(lParam & 0xFFFF), y = static_cast<short>((lParam >> 16) & 0xFFFF);
    switch (uiMessage)
    {
    case WM_SIZE: v->resized = wParam != SIZE_MINIMIZED; return 0;
    case WM_CLOSE:
    case WM_DESTROY: v->quit = true; return 0;
    case WM_LBUTTONDOWN:
        v->dragging = true;
        v->lastX = x;
        v->lastY = y;
        return 0;
    case WM_MOUSEMOVE:
        if (v->dragging && (wParam & MK_LBUTTON))
        {
            v->yaw -= 0.01f * float(x - v->lastX);
            v->pitch = std::clamp(v->pitch + 0.01f * float(y - v->lastY), -1.5f, 1.5f);
        }
        else
            v->dragging = false;
        v->lastX = x;
        v->lastY = y;
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            v->quit = true;
        else if (wParam == VK_LEFT || wParam == VK_RIGHT)
            v->yaw += wParam == VK_LEFT ? 0.1f : -0.1f;
        else if (wParam == VK_UP || wParam == VK_DOWN)
            v->pitch = std::clamp(v->pitch + (wParam == VK_UP ? 0.1f : -0.1f), -1.5f, 1.5f);
        else if (wParam == VK_PRIOR || wParam == VK_NEXT)
            v->distance *= wParam == VK_PRIOR ? 0.9f : 1.1f;
        return 0;
    default: return DefWindowProcW(hWnd, uiMessage, wParam, lParam);
    }
}

bool LoadScene(Viewer& v, const char* pcFile)
{
    NiStream kStream;
    if (!kStream.Load(pcFile))
    {
        std::fprintf(stderr, "nifview: cannot load \"%s\"\n", pcFile);
        return false;
    }
    v.root = new NiNode;
    for (unsigned int i = 0; i < kStream.GetObjectCount(); i++)
        if (NiAVObject* pkObject = NiDynamicCast(NiAVObject, kStream.GetObjectAt(i)))
            v.root->AttachChild(pkObject);
    v.root->Update(0.0f);
    v.root->UpdateProperties();
    v.root->UpdateEffects();
    const NiBound& kBound = v.root->GetWorldBound();
    v.centre = kBound.GetCenter();
    v.distance = std::max(kBound.GetRadius() * 2.5f, 1.0f);
    return true;
}

void DrawFrame(Viewer& v)
{
    if (v.resized)
    {
        RECT client{};
        GetClientRect(v.window, &client);
        const unsigned int uiW = static_cast<unsigned int>(std::max<LONG>(client.right - client.left, 1));
        const unsigned int uiH = static_cast<unsigned int>(std::max<LONG>(client.bottom - client.top, 1));
        v.renderer->Recreate(uiW, uiH, NiDX9Renderer::USE_STENCIL, v.window, 0, 0, NiDX9Renderer::PRESENT_INTERVAL_ONE,
                             NiDX9Renderer::SWAPEFFECT_DEFAULT, 0, 1, 0);
        v.resized = false;
    }
    PlaceCamera(v);
    v.renderer->SetBackgroundColor(NiColorA(0.15f, 0.15f, 0.2f, 1.0f));
    if (!v.renderer->BeginFrame())
        return;
    if (v.renderer->BeginUsingDefaultRenderTargetGroup(7))
    {
        v.renderer->SetCameraData(v.camera);
        NiCullingProcess kCuller(nullptr);
        NiVisibleArray kVisible;
        NiCullAndDrawScene(v.camera, v.root, kCuller, &kVisible);
        v.renderer->EndUsingRenderTargetGroup();
    }
    v.renderer->EndFrame();
}

int Usage()
{
    std::fprintf(stderr, "usage: nifview <file.nif> [--frames N] [--screenshot out.png]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const char* pcFile = argv[1];
    long lFrames = -1;
    const char* pcScreenshot = nullptr;
    for (int i = 2; i < argc; i++)
    {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            lFrames = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            pcScreenshot = argv[++i];
        else
            return Usage();
    }

    NiMainLibraryStartup();
    NiDX9RendererLibraryStartup();
    NiStartUpEngine(nullptr);
    int iResult = 0;
    {
        Viewer kViewer;
        g_pkViewer = &kViewer;
        WNDCLASSEXW kClass{};
        kClass.cbSize = sizeof kClass;
        kClass.lpfnWndProc = ViewerProc;
        kClass.lpszClassName = kViewerClass;
        RegisterClassExW(&kClass);
        kViewer.window = CreateWindowExW(0, kViewerClass, u"nifview",
                                         WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0,
                                         0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        if (kViewer.window)
        {
            ShowWindow(kViewer.window, SW_SHOW);
            RECT client{};
            GetClientRect(kViewer.window, &client);
            kViewer.renderer = NiDX9Renderer::Create(
                static_cast<unsigned int>(std::max<LONG>(client.right - client.left, 1)),
                static_cast<unsigned int>(std::max<LONG>(client.bottom - client.top, 1)), NiDX9Renderer::USE_STENCIL,
                kViewer.window, kViewer.window, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
        }
        kViewer.camera = new NiCamera;
        if (!kViewer.renderer)
        {
            std::fprintf(stderr, "nifview: no renderer: %s\n", NiDX9Renderer::GetLastErrorString());
            iResult = 1;
        }
        else if (!LoadScene(kViewer, pcFile))
            iResult = 1;
        for (long lFrame = 0; iResult == 0 && !kViewer.quit; lFrame++)
        {
            MSG kMsg;
            while (PeekMessageW(&kMsg, nullptr, 0, 0, PM_REMOVE))
            {
                if (kMsg.message == WM_QUIT)
                    kViewer.quit = true;
                TranslateMessage(&kMsg);
                DispatchMessageW(&kMsg);
            }
            if (kViewer.quit)
                break;
            DrawFrame(kViewer);
            const bool bLast = lFrames >= 0 && lFrame + 1 >= lFrames;
            if (bLast && pcScreenshot && !kViewer.renderer->SaveScreenShot(pcScreenshot, NiRenderer::FORMAT_PNG))
            {
                std::fprintf(stderr, "nifview: cannot save \"%s\"\n", pcScreenshot);
                iResult = 1;
            }
            kViewer.renderer->DisplayFrame();
            if (bLast)
                break;
        }
        kViewer.root = nullptr;
        kViewer.camera = nullptr;
        kViewer.renderer = nullptr;
        if (kViewer.window)
            DestroyWindow(kViewer.window);
        UnregisterClassW(kViewerClass, nullptr);
        g_pkViewer = nullptr;
    }
    NiShutDownEngine();
    return iResult;
}
