#pragma once
// A read-only block of text broken into lines that fit its width, showing a window of lines
// and scrolling through the rest with its scroll bar and the wheel. Presses and moves pass on to
// the parent, as a label's do.
#include "client/ui/core/UIPassThroughControl.h"

#include <deque>
#include <string>

class UIScrollbar;

// The text's paragraphs (broken at "\r\n" and at "/n"), each wrapped to the width on whole
// characters, appended to the lines; the text after the last break is a line too.
void WrapMultilineText(UIWindow* window, const std::string& text, const UIFont& font, int width,
                       std::deque<std::string>& lines);
// A new text for a multi-line text control: false when it is the text shown already; else the
// parent is invalidated (the new lines may cover less of it), the text kept and the lines
// emptied, an empty text keeping one empty line.
bool ReplaceMultilineText(UIWindow* control, std::string& shown, std::deque<std::string>& lines, const char* text);
// "lineheight" (bounded to 1 .. the layout size) and "textoffset" of a multi-line text element.
void LoadMultilineWindowXml(TiXmlElement* own, int& lineHeight, int& offsetX, int& offsetY);

class UIStaticTextMultiline : public UIPassThroughControl
{
public:
    UIStaticTextMultiline();
    ~UIStaticTextMultiline() override;

    UI_DECLARE_WINDOW;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    int OnResized() override;

    virtual void UpdateScrollbar();
    virtual void SetText(const char* text);
    // Moves the first visible line; the change made.
    virtual int Scroll(int n);

    void SetFont(const UIFont& font);
    const char* GetText() const { return m_text.c_str(); }
    const std::deque<std::string>& GetLines() const { return m_lines; }
    int GetFirstVisibleLine() const { return m_firstVisible; }
    int GetVisibleLineCount() const { return m_visibleLines; }
    UIScrollbar* GetScrollbar() const { return m_scrollbar; }

protected:
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int TextWidth() const;

    std::string m_text;
    std::deque<std::string> m_lines;
    UIFont m_font;
    UIWallpaperImage m_background;
    UIColor m_bgColor;
    int m_visibleLines = 0;
    int m_lineHeight = 20;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    int m_firstVisible = 0;
    UIScrollbar* m_scrollbar = nullptr;
    TiXmlElement* m_scrollbarElem = nullptr;
};
