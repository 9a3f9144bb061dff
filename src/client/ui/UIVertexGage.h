#pragma once
// A gauge that shows its picture on its own surface quad and reshapes the quad: one edge of the
// quad follows the percent (cool-time sweeps, bars, the item slot's overlays). It paints nothing
// onto interface surfaces.
#include "client/ui/core/UIControl.h"

#include <string>

class UIVertexGage : public UIControl
{
public:
    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override {}
    void PreDraw() override {}
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    // The "UIVertexGage" element: "gageType" and "imageName".
    UI_DECLARE_LAYOUT(UIControl);
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // Kept truncated; the quad's moving edge by the gauge type (0 bottom, 1 top, 2 right, 3 left).
    void SetPercent(float percent);
    int GetPercent() const { return m_percent; }
    void SetGageType(int type) { m_gageType = type; }
    int GetGageType() const { return m_gageType; }
    // The picture below the data folder shown on the quad; other names are refused.
    void SetImageName(const char* name);
    const std::string& GetImageName() const { return m_imageName; }

private:
    void ApplyImage();

    int m_gageType = 0;
    int m_percent = 0;
    std::string m_imageName;
    UIWallpaperImage m_unusedWallpaper;
};
