#pragma once
// A game object drawn by the engine into the view's own surface with an orbit camera of its
// own; the right button drags the camera round the object. The object is looked up again
// every frame by the id the world lists it under, so an object the world has deleted is
// simply not drawn; an object outside the world's list is kept by pointer.
#include "client/ui/core/UIPassThroughControl.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiRenderTargetGroup.h"

#include <cstdint>

class CGameCamera;
class CGameObject;

class UIRenderedTexturesView : public UIPassThroughControl
{
public:
    ~UIRenderedTexturesView() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    int Process(float elapsed) override;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override { m_framesToRender = 2; }
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    void SetRenderObject(CGameObject* object);
    // The object drawn this frame: by its id in the world, else the one kept by pointer.
    CGameObject* GetRenderObject() const;
    void SetCamera(const NiPoint3& target, float yaw, float pitch, float distance, float width, float height, float fov,
                   bool orthographic);
    void SetCameraRot(float x, float y);
    float GetCameraRotX() const { return m_cameraRotX; }
    CGameCamera* GetCamera() const { return m_camera; }
    const NiColorA& GetBackgroundColor() const { return m_bgColor; }
    bool IsRenderEveryFrame() const { return m_bRenderEveryFrame; }
    int GetFramesToRender() const { return m_framesToRender; }
    float GetElapsedTime() const { return m_elapsedTime; }
    bool IsDragging() const { return m_bDragging; }
    NiRenderTargetGroup* GetRenderTarget() const { return m_spRenderTarget; }

private:
    void BuildRenderTarget();

    CGameCamera* m_camera = nullptr;
    // The world's id of the object (0: none, or kept by pointer below).
    uint64_t m_renderObjectId = 0;
    CGameObject* m_renderObjectOutside = nullptr;
    // The world's copy of the player: asked of the world each time (a map load makes a new one).
    bool m_bRenderPlayerPreview = false;
    NiRenderTargetGroupPtr m_spRenderTarget;
    NiColorA m_bgColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_elapsedTime = 0.0f;
    bool m_bDragging = false;
    bool m_bRenderEveryFrame = true;
    int m_framesToRender = 1;
    int m_lastPointerX = 0;
    float m_cameraRotX = 0.0f;
};
