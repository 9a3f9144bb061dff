/*
 * Declares a control that holds a position within a range and sorts a height on the bar into one
 * of five zones, from the up button to the down button. Mouse, wheel and child messages come in
 * through the overrides, while the owner sets the range with SetRange and reads the state back
 * through the getters. The two end buttons are separate child windows reached through pointers,
 * and the track is the height left between them.
 */
#pragma once
// The vertical scroll bar: an up button, a track with a thumb, a down button. Its owner gives
// it a range; every change of the position is reported to the parent (message 25). It keeps
// its buttons inside its own layout element.
#include "client/ui/core/UIControl.h"

class UIScrollbarButton;

constexpr int32_t UIMSG_SCROLL_POSITION = 25;

class UIScrollbar : public UIControl
{
public:
    enum Zone
    {
        ZONE_UP_BUTTON,
        ZONE_PAGE_UP,
        ZONE_THUMB,
        ZONE_PAGE_DOWN,
        ZONE_DOWN_BUTTON
    };

    UIScrollbar();
    ~UIScrollbar() override;

    // Overrides the creation of a script object with nothing, so calling it on a scroll bar has no
    // effect.
    void CreateLuaObject() override {}
    UI_DECLARE_LAYOUT(UIControl);
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    // The second press of a quick pair arrives as a double click; handling it as a plain press
    // keeps fast clicking from losing every other click.
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void LoadWindowXml(TiXmlElement* element) override;
    void OnShowed() override;
    int OnResized() override;

    void SetRange(int position, int page, int total);
    void SetHide(bool hide);
    void ScrollBy(int delta);
    void SetThumbImages(const char* top, const char* middle, const char* bottom);

    int GetPosition() const { return m_position; }
    int GetPage() const { return m_page; }
    int GetTotal() const { return m_total; }
    int GetMaxPosition() const { return m_maxPosition; }
    int GetThumbTop() const;
    int GetThumbLength() const;
    Zone GetZone(int y) const;
    UIScrollbarButton* GetUpButton() const { return m_upButton; }
    UIScrollbarButton* GetDownButton() const { return m_downButton; }
    void SetWheelStep(int step) { m_wheelStep = step; }
    void SetLineStep(int step) { m_lineStep = step; }
    int GetWheelStep() const { return m_wheelStep; }
    int GetLineStep() const { return m_lineStep; }

private:
    // Height left for the thumb and the paging zones: a bar 100 high with buttons of 14 leaves 100
    // - 28 = 72.
    int TrackLength() const { return m_height - 2 * m_buttonLength; }
    void TakePosition(int position);
    // The element pointer is taken by reference, so the function can change which element the
    // caller's pointer names.
    UIScrollbarButton* BuildButton(TiXmlElement*& element, bool up);

    int m_page = 0;
    int m_total = 0;
    int m_position = 0;
    int m_maxPosition = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_pressPosition = 0;
    bool m_bDragging = false;
    int m_buttonLength = 14;
    int m_wheelStep = 3;
    int m_lineStep = 1;
    bool m_bHide = false;
    UIColor m_trackColor;
    UIColor m_thumbColor;
    UIWallpaperImage m_trackWallpaper;
    UIImage m_thumbTop;
    UIImage m_thumbMiddle;
    UIImage m_thumbBottom;
    // Both are null until the buttons are built, and the getters return them as they are, so a
    // caller must allow for null.
    UIScrollbarButton* m_upButton = nullptr;
    UIScrollbarButton* m_downButton = nullptr;
    TiXmlElement* m_upElement = nullptr;
    TiXmlElement* m_downElement = nullptr;
};
