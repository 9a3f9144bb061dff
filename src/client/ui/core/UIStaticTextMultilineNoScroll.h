#pragma once
// A read-only block of text broken into lines that fit its width, showing as many as fit,
// aligned left, centred or right.
#include "client/ui/core/UIPassThroughControl.h"

#include <deque>
#include <string>

class UIStaticTextMultilineNoScroll : public UIPassThroughControl
{
public:
    UIStaticTextMultilineNoScroll();

    UI_DECLARE_WINDOW;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnMouseWheel(int, int, int) override {}
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    int OnResized() override;

    virtual void SetText(const char* text);
    const char* GetText() const { return m_text.c_str(); }
    void SetFont(const UIFont& font);
    void GetFont(UIFont& font) const { font = m_font; }
    void SetAlignType(int type) { m_alignType = type; }
    const std::deque<std::string>& GetLines() const { return m_lines; }

protected:
    std::string m_text;
    std::deque<std::string> m_lines;
    UIFont m_font;
    UIWallpaperImage m_background;
    UIColor m_bgColor;
    int m_visibleLines = 0;
    int m_lineHeight = 20;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    int m_alignType = 0;
};
