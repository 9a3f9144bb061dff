/*
 * Runs a two-state box: a left press flips the state, asks for a redraw and then raises OnClick.
 * Draw picks one of two images by that state, or falls back to a filled square with a star. Two
 * texts are kept apart: the label that Draw paints, and the one shown as a tooltip while the mouse
 * hovers. The pair functions work on fields passed in by the caller, so they need no check box.
 */
#include "client/ui/core/UICheckBox.h"

#include "client/tables/TableUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

void LoadCheckPairXml(TiXmlElement* own, UIImage& checked, UIImage& unchecked, std::string& text, int& x, int& y)
{
    const char* on = ReadXmlText(own, "checkimagename");
    const char* off = ReadXmlText(own, "uncheckimagename");
    if (on && off)
    {
        checked.SetImage(on, false);
        unchecked.SetImage(off, false);
    }
    const char* label = ReadXmlText(own, "desctext");
    // Read into locals first, so a label without a readable position leaves the caller's text and
    // position as they were.
    int32_t lx = 0;
    int32_t ly = 0;
    if (label && ReadXmlInt2(own, "desctextpos", lx, ly))
    {
        text = label;
        x = lx;
        y = ly;
    }
}

void SaveCheckPairXml(TiXmlElement* own, const UIImage& checked, const UIImage& unchecked, const std::string& text,
                      int x, int y)
{
    WriteXmlText(own, "checkimagename", checked.GetFileName());
    WriteXmlText(own, "uncheckimagename", unchecked.GetFileName());
    WriteXmlText(own, "desctext", text.c_str());
    WriteXmlInt2(own, "desctextpos", x, y);
}

UI_DEFINE_LUA_OBJECT(UICheckBox)

int UICheckBox::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UICheckBox", x, y, width, height, parent);
}

// Does not call OnClick, so a change made by the program raises no click; a press does.
void UICheckBox::SetCheck(bool check)
{
    m_bChecked = check;
    Invalidate();
}

void UICheckBox::SetImages(const char* checked, const char* unchecked)
{
    m_checkImage.SetImage(checked, false);
    m_uncheckImage.SetImage(unchecked, false);
}

void UICheckBox::SetDescText(const char* text, int x, int y)
{
    m_descText = text ? text : "";
    m_descX = x;
    m_descY = y;
    Invalidate();
}

void UICheckBox::Draw()
{
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    // Both images must be loaded, whichever one is due. With either missing, both states use the
    // star, so the box never mixes an image with the fallback.
    if (m_checkImage.IsLoaded() && m_uncheckImage.IsLoaded())
        (m_bChecked ? m_checkImage : m_uncheckImage).Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
    else
    {
        FillRect(0xFF5577AA, nullptr);
        DrawText(0, 0, m_bChecked ? KTEXT("★") : KTEXT("☆"), UIFont());
    }
    if (!m_descText.empty())
        DrawText(m_descX, m_descY, m_descText.c_str(), m_font);
}

void UICheckBox::OnLButtonDown(int, int)
{
    // The state flips before OnClick, so a handler that calls GetCheck already sees the new value.
    m_bChecked = !m_bChecked;
    Invalidate();
    OnClick();
}

void UICheckBox::OnRButtonDown(int, int)
{
    SetCapture();
}

void UICheckBox::OnRButtonUp(int x, int y)
{
    EndRightClick(x, y);
}

void UICheckBox::OnMouseHover(int, int)
{
    if (m_desc.empty() || !UIManager::IsCreated())
        return;
    int sx = m_x;
    int sy = m_y;
    GetParentOffset(sx, sy);
    UIManager::Get()->ShowTooltip(m_desc.c_str(), sx, sy, m_width, m_height);
}

void UICheckBox::OnMouseLeave()
{
    // The same test as in OnMouseHover, so a box without a tooltip text does not close a tooltip
    // it never opened.
    if (!m_desc.empty() && UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

void UICheckBox::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UICheckBox");
    if (!own)
        return;
    LoadCheckPairXml(own, m_checkImage, m_uncheckImage, m_descText, m_descX, m_descY);
    if (const char* text = ReadXmlText(own, "desc"))
        m_desc = text;
    LoadFontXml(own, m_font, 0);
}

void UICheckBox::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UICheckBox");
    SaveCheckPairXml(&own, m_checkImage, m_uncheckImage, m_descText, m_descX, m_descY);
    WriteXmlText(&own, "desc", m_desc.c_str());
    SaveFontXml(&own, m_font);
    // InsertEndChild adds a copy, so the element must be complete by now. The checked state is not
    // among the values written.
    element->InsertEndChild(own);
}
