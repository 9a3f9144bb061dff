/*
 * Declares a row that holds its own text, colours, font and pictures but no list logic: what a
 * move or a press means is decided by the parent that receives its message.
 */
#pragma once
// One row of a combo box's drop-down: highlighted under the pointer, it tells the drop-down
// (message 31: a = 0 pointed at, 1 clicked).
#include "client/ui/core/UIControl.h"

#include <string>

class UIComboBoxList;

constexpr int32_t UIMSG_COMBO_ROW = 31;

class UIComboBoxListItem : public UIControl
{
public:
    UIComboBoxListItem();

    // UIControl::Create calls this on each new control; the empty body leaves a row without a
    // script object.
    void CreateLuaObject() override {}
    UI_DECLARE_LAYOUT(UIControl);
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;

    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    void SetTextOffset(int x, int y)
    {
        m_textOffsetX = x;
        m_textOffsetY = y;
    }
    void SetSelectColor(const UIColor& color);
    void SetSelectImage(const char* fileName) { m_selectImage.SetImage(fileName, false); }
    void SetSelect(bool select);
    bool IsSelected() const { return m_bSelected; }
    void SetWallpaper(const char* fileName, int x, int y, bool tile);

    // The row's own methods read neither m_owner nor m_index: they reach the drop-down through
    // m_parent.
    UIComboBoxList* m_owner = nullptr;
    int m_index = -1;

protected:
    void Point(int clicked);

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    UIColor m_selectColor;
    UIImage m_selectImage;
    std::string m_text;
    bool m_bSelected = false;
    UIFont m_font;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
};
