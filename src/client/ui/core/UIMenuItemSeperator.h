#pragma once
// The line between groups of menu rows: half a row high, a one-pixel line across its middle.
#include "client/ui/core/UIControl.h"

class UIMenu;

class UIMenuItemSeperator : public UIControl
{
public:
    UIMenuItemSeperator();

    void CreateLuaObject() override {}
    UI_DECLARE_LAYOUT(UIControl);
    void Draw() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void LoadWindowXml(TiXmlElement* element) override;

    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    void SetBgColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b);
    void SetLineColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b);
    // "bgcolor" and "linecolor" of an element, where present.
    void ReadColorsXml(TiXmlElement* element);

    UIMenu* m_owner = nullptr;

private:
    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    UIColor m_lineColor;
};
