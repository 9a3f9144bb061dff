#pragma once
// A round gauge: a fan of screen points drawn by the interface manager over the interface while
// the control is shown, with a wallpaper (or a plain fill) on the control itself and the percent
// as its tooltip.
#include "client/ui/core/ScreenGageCircle.h"
#include "client/ui/core/UIControl.h"

#include <string>

class UIScreenGage : public UIControl
{
public:
    ~UIScreenGage() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    // The "UIScreenGage" element: "imagename", "dummypercent" and one wallpaper.
    UI_DECLARE_LAYOUT(UIControl);
    void OnShowed() override;
    void OnHided() override;
    void OnFrameMoved() override;

    // 0..100 (others, NaN included, are ignored); the fan shows that many of its points.
    void SetPercent(float percent);
    float GetPercent() const { return m_percent; }
    // A picture below the data folder as the fan's texture; other names are refused.
    void SetImageName(const char* name);
    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    const std::string& GetTooltipText() const { return m_tooltipText; }
    ScreenGageCircle& GetScreenGage() { return m_screenGage; }

private:
    void PlaceScreenGage();

    UIWallpaperImage m_wallpaper;
    ScreenGageCircle m_screenGage;
    float m_percent = 0.0f;
    UIColor m_backgroundColor;
    std::string m_tooltipText;
    std::string m_imageName;
};
