#pragma once
// The mini-map on screen: the view shows the current map block's picture around the player,
// turned with the heading, and zooms on its script's request; the arrow is a small turned
// picture (the player's own arrow, or a quest, target or party sign) over a map. Both own
// their surface and hand its screen element to their picture.
#include "client/ui/core/MiniMap.h"
#include "client/ui/core/UIControl.h"

#include <string>

class UIMiniMapView : public UIControl
{
public:
    ~UIMiniMapView() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    void PreDraw() override {}
    int Process(float elapsed) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void ZoomIn() { m_renderer.ZoomIn(); }
    void ZoomOut() { m_renderer.ZoomOut(); }
    float GetZoom() const { return m_renderer.GetRadius(); }
    bool GetHoverFlag() const { return m_bHoverStart; }
    // True once the view has set its map up (at creation).
    bool IsMapVisible() const { return m_renderer.IsEnabled(); }
    const MiniMap& GetRenderer() const { return m_renderer; }

private:
    void AttachSurface();

    MiniMap m_renderer;
    bool m_bHoverStart = true;
};

class UIMiniMapArrow : public UIControl
{
public:
    ~UIMiniMapArrow() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    void PreDraw() override {}
    int Process(float elapsed) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    UI_DECLARE_LAYOUT(UIControl);
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    void SetArrow(const char* imageName, float angle);
    // Applied at the next Process.
    void SetAngle(float angle) { m_angle = angle; }
    float GetAngle() const { return m_angle; }
    void SetTooltipText(const char* text);
    const std::string& GetImageName() const { return m_imageName; }
    const MiniMapArrowImage& GetRenderer() const { return m_renderer; }

private:
    MiniMapArrowImage m_renderer;
    std::string m_imageName;
    float m_angle = 0.0f;
    std::string m_tooltipText;
};
