#pragma once
// The bar gauge: a percentage shown as part of one picture (from the bottom, the left or the
// right) or of a three-part bar, over a background, with a tooltip and click events.
#include "client/ui/core/UIControl.h"

#include <string>

class UIGage : public UIControl
{
public:
    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    // The "UIGage" element: images, "dummypercent", "gagepatten", "tooltip", the wallpaper.
    UI_DECLARE_LAYOUT(UIControl);

    // Stored as given; drawing holds it to 0..100.
    void SetPercent(float percent);
    float GetPercent() const { return m_percent; }
    // Each null name leaves its image; the images load when drawn.
    void SetGageImages(const char* left, const char* middle, const char* right);
    void SetToolTipText(const char* text) { m_tooltip = text ? text : ""; }
    void SetPattern(int pattern) { m_pattern = pattern; }
    int GetPattern() const { return m_pattern; }
    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    UIColor& GetBackgroundColor() { return m_backgroundColor; }
    UIColor& GetBarColor() { return m_barColor; }

protected:
    void DrawBar();
    void SaveGageXml(TiXmlElement* element);

    UIWallpaperImage m_wallpaper;
    UIImage m_leftImage;
    UIImage m_middleImage;
    UIImage m_rightImage;
    float m_percent = 0.0f;
    UIColor m_backgroundColor = UIColor().Set(255, 85, 85, 85);
    UIColor m_barColor = UIColor().Set(255, 255, 85, 85);
    int m_pattern = 1;
    std::string m_tooltip;
    // The "dummypercent" a layout gave (0 when none): written back as read.
    float m_layoutPercent = 0.0f;
};
