#pragma once
// A row of the pop-up menu: a press reports its command id to the menu (message 45).
#include "client/ui/core/UIControl.h"

#include <string>

class UIMenu;

constexpr int32_t UIMSG_MENU_CHOICE = 45;

class UIMenuItem : public UIControl
{
public:
    UIMenuItem();

    void CreateLuaObject() override {}
    UI_DECLARE_LAYOUT(UIControl);
    void Draw() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void LoadWindowXml(TiXmlElement* element) override;

    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    bool IsHover() const { return m_bHover; }

    int m_commandId = -1;
    UIMenu* m_owner = nullptr;

protected:
    UIWallpaperImage m_wallpaper;
    UIWallpaperImage m_hoverWallpaper;
    UIColor m_bgColor;
    UIColor m_hoverColor;
    std::string m_text;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    bool m_bHover = false;
    UIFont m_font;
};
