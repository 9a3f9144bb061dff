#pragma once
// A picture with a small right-aligned label that can blink: while flashing it is in the
// manager's per-frame updaters and turns its visibility over every blink period.
#include "client/ui/core/UIControl.h"

#include <string>

class UIStaticText;

class UIFlashIcon : public UIControl
{
public:
    UIFlashIcon();
    ~UIFlashIcon() override;

    void CreateLuaObject() override;
    void Draw() override;
    int Process(float elapsed) override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    void LoadWindowXml(TiXmlElement* element) override { LoadControlXml(element); }
    // "UIFlashIcon": "imagename", "aniTime" (the blink period, 0 when absent), "Font" and one
    // wallpaper.
    UI_DECLARE_LAYOUT(UIControl);

    void SetLabelText(const char* text);
    void SetTooltipText(const char* text) { m_tooltipText = text ? text : ""; }
    void SetFallbackTooltipText(const char* text) { m_fallbackTooltipText = text ? text : ""; }
    void SetFlash(bool flash);
    bool IsFlash() const { return m_bFlash; }
    float GetBlinkPeriod() const { return m_blinkPeriod; }
    UIStaticText* GetLabel() const { return m_label; }
    UIImage& GetIconImage() { return m_iconImage; }

private:
    UIWallpaperImage m_wallpaper;
    UIStaticText* m_label = nullptr;
    UIImage m_iconImage;
    float m_elapsed = 0.0f;
    bool m_bFlash = false;
    float m_blinkPeriod = 0.5f;
    UIFont m_font;
    std::string m_fallbackTooltipText;
    std::string m_tooltipText;
};
