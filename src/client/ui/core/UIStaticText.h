#pragma once
// A one-line label: code page 949 text in one font, aligned left, centred or right, over an
// optional background. A text wider than the label is shown cut with "..." and shown whole as a
// tooltip. Most mouse input passes on to the parent, so a label on a row does not swallow it.
#include "client/ui/core/UIPassThroughControl.h"

#include <string>

constexpr int32_t UIMSG_STATIC_TEXT_PRESSED = 49;

class UIStaticText : public UIPassThroughControl
{
public:
    UI_DECLARE_WINDOW;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    UI_DECLARE_LAYOUT(UIControl);

    // Keeps the text and works out what is shown; the same text again changes nothing. A label
    // that lays out tagged text does so however it is reached.
    virtual void SetText(const char* text);
    const char* GetText() const { return m_text.c_str(); }
    const std::string& GetShownText() const { return m_shownText; }
    bool IsCut() const { return m_shownText != m_text; }
    // A different font redraws; the cut is not worked out again.
    void SetFont(const UIFont& font);
    void GetFont(UIFont& font) const { font = m_font; }
    const UIFont& GetFont() const { return m_font; }
    void SetAlignType(int type) { m_alignType = type; }
    void SetTextOffset(int x, int y)
    {
        m_textOffsetX = x;
        m_textOffsetY = y;
    }
    UIWallpaperImage& GetBackground() { return m_background; }

protected:
    std::string m_text;
    std::string m_shownText;
    UIFont m_font;
    UIWallpaperImage m_background;
    int m_alignType = 0;
    int m_textOffsetX = 0;
    int m_textOffsetY = 0;
};
