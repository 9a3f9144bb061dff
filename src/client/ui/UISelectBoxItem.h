#pragma once
// The default entry of the select box: a text cut into lines over a background colour or
// picture, lit while the pointer is over it, reporting a left release inside (32) and a right
// press (46) to its box.
#include "client/ui/core/UIControl.h"

#include <string>
#include <vector>

class UISelectBox;

class UISelectBoxItem : public UIControl
{
public:
    UISelectBoxItem();

    void CreateLuaObject() override {}
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int x, int y, int delta) override;
    // "UISelectBoxItem": "text", "bgcolor", "mousehovercolor", "textoffset" before Create; the
    // "Font", "UIWallpaper" and "MouseHoverWallpaper" children after.
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);

    // "/n" starts a line, every piece wraps at the width; the entry becomes as many lines high.
    void SetText(const char* text);
    const char* GetText() const { return m_text.c_str(); }
    int GetLineCount() const { return m_lineCount; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    const UIFont& GetFont() const { return m_font; }
    void SetFont(const UIFont& font);
    bool IsHovered() const { return m_bHovered; }

    UISelectBox* m_owner = nullptr;
    int m_itemIndex = 0;

private:
    UIWallpaperImage m_wallpaper;
    UIWallpaperImage m_hoverWallpaper;
    UIColor m_bgColor;
    UIColor m_hoverColor;
    std::string m_text;
    std::vector<std::string> m_lines;
    int m_lineCount = 0;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    // The height of one line: the entry's height when its first text came.
    int m_oneLineHeight = -1;
    bool m_bHovered = false;
    UIFont m_font;
};
