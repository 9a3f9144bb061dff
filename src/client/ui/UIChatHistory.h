#pragma once
// The scrolling log of a chat window: each append lays a tagged rich text out once into lines
// (links and pictures become tag controls), at most 500 lines are kept, and the view stays at
// the same distance from the newest line while text arrives.
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIPassThroughControl.h"

class TiXmlElement;
class UIScrollbar;

class UIChatHistory : public UIPassThroughControl
{
public:
    static constexpr int kMaxLines = 500;
    // Longest text one append lays out (other players' text): longer ones are cut first.
    static constexpr size_t kMaxTextBytes = 1024;

    UIChatHistory();
    ~UIChatHistory() override;

    UI_DECLARE_WINDOW;
    void OnMouseWheel(int x, int y, int delta) override;
    // "lineheight", "visibleheight", "textoffset" and the scroll bar's "Object" element.
    void LoadWindowXml(TiXmlElement* element) override;
    // The font, the picture and "bgcolor".
    UI_DECLARE_LAYOUT(UIControl);

    // Appends a tagged text; a null text only redraws.
    void SetText(const char* text);
    // Moves the view (positive: towards newer lines); the change made.
    int ScrollBy(int lines);
    void SetFont(const UIFont& font);

    const FlexibleUIString& GetLines() const { return m_lines; }
    int GetLineCount() const { return static_cast<int>(m_lines.GetLineCount()); }
    int GetTopLine() const { return m_topLine; }
    int GetVisibleLineCount() const { return m_visibleLineCount; }
    int GetTextWidth() const;
    UIScrollbar* GetScrollbar() const { return m_scrollbar; }
    const UIColor& GetBgColor() const { return m_bgColor; }

private:
    void UpdateScrollbar();

    FlexibleUIString m_lines;
    UIFont m_font;
    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_visibleLineCount = 0;
    int m_topLine = 0;
    int m_lineHeight = 20;
    int m_visibleHeight = 20;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    UIScrollbar* m_scrollbar = nullptr;
    TiXmlElement* m_scrollbarTemplate = nullptr;
    bool m_visibleHeightGiven = false;
};
