#pragma once
// A wallpaper whose children form a column of content taller than the page; its child scroll
// bar "PageScrollBar" scrolls them by pixels, moving every other child by the scrolled distance.
#include "client/ui/core/UIWallpaper.h"

class UIScrollbar;

class UIPixelScrollPage : public UIWallpaper
{
public:
    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void OnMouseWheel(int x, int y, int delta) override;
    // The wallpaper's reading, then "UIPixelScrollPage": "ButtonScrollIncreaseValue" and
    // "WheelScrollIncreaseValue"; its "Object" elements become children after Create.
    void LoadWindowXml(TiXmlElement* element) override;
    // The wallpaper's element and "UIPixelScrollPage" with the two steps (the children are
    // written as the page's own).
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override {}

    void ScrollTo(int position);
    void UpdateScrollRange();
    void ResetScroll();
    void HideAll();
    int GetContentHeight() const;
    int GetScrollOffset() const { return m_scrollOffset; }
    int GetButtonStepDivisor() const { return m_buttonStepDivisor; }
    int GetWheelStepDivisor() const { return m_wheelStepDivisor; }

private:
    // The "PageScrollBar" child; a debug line names the page when it has none.
    UIScrollbar* FindScrollBar(const char* what);

    int m_scrollOffset = 0;
    int m_buttonStepDivisor = 0;
    int m_wheelStepDivisor = 0;
};
