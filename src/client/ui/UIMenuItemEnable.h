#pragma once
// A menu row that can be shown unavailable: while its enable flag is set it draws its enable
// picture and font and ignores the pointer, so it sends no menu choice.
#include "client/ui/core/UIMenuItem.h"

#include <cstdint>

class UIMenuItemEnable : public UIMenuItem
{
public:
    UIMenuItemEnable();

    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    // The menu row's element, then "enablecolor" (four ints) before Create; the enable "Font"
    // and "UIWallpaper" of "UIMenuItemEnable" after.
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIMenuItem);

    void SetEnable(bool enable) { m_enable = enable ? 1 : 0; }
    bool IsEnable() const { return m_enable != 0; }

private:
    UIWallpaperImage m_enableWallpaper;
    UIColor m_enableColor;
    UIFont m_enableFont;
    uint8_t m_enable = 1;
};
