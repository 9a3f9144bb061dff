/*
 * Implements a button that is checked by a press and release inside it and that clears the other
 * buttons of its group. SetCheck is the one place where the state changes: it repaints, reports to
 * the parent and, when checking, goes through the radio buttons of the root window.
 */
#include "client/ui/core/UIRadioButton.h"

#include "client/tables/TableUtil.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <list>

UI_DEFINE_LUA_OBJECT(UIRadioButton)

int UIRadioButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIRadioButton", x, y, width, height, parent);
}

// The parent hears of this button first and then gets a 0 from each other button found in the
// group, even one that was not checked. Unchecking does not go on to UncheckGroup, so the calls
// between buttons end after one step.
void UIRadioButton::SetCheck(bool check)
{
    m_bChecked = check;
    Invalidate();
    if (m_parent)
        m_parent->SendUIMessage(this, UIMSG_RADIO_STATE, m_bChecked ? 1 : 0, m_groupId);
    if (m_bChecked)
        UncheckGroup();
}

void UIRadioButton::UncheckGroup()
{
    std::list<UIWindow*> radios;
    GetRootWindow()->CollectRadioButtons(radios);
    for (auto it = radios.rbegin(); it != radios.rend(); ++it)
    {
        auto* other = dynamic_cast<UIRadioButton*>(*it);
        if (other && other != this && other->m_groupId == m_groupId)
            other->SetCheck(false);
    }
}

void UIRadioButton::SetImages(const char* checked, const char* unchecked)
{
    m_checkImage.SetImage(checked, false);
    m_uncheckImage.SetImage(unchecked, false);
}

void UIRadioButton::SetDescText(const char* text, int x, int y)
{
    m_descText = text ? text : "";
    m_descX = x;
    m_descY = y;
    Invalidate();
}

void UIRadioButton::Draw()
{
    // Both pictures are needed; with one missing, a filled box with a text mark stands in for
    // either state.
    if (m_checkImage.IsLoaded() && m_uncheckImage.IsLoaded())
        (m_bChecked ? m_checkImage : m_uncheckImage).Draw(this, 0, 0, nullptr, false, 0);
    else
    {
        FillRect(0xFF5577AA, nullptr);
        DrawText(0, 0, m_bChecked ? KTEXT("⊙") : KTEXT("○"), UIFont());
    }
    DrawText(m_descX, m_descY, m_descText.c_str(), m_font);
}

// The press only takes the capture and reports the click. The check waits for the release, so
// moving off the button before letting go leaves the state alone.
void UIRadioButton::OnLButtonDown(int, int)
{
    SetCapture();
    OnClick();
}

void UIRadioButton::OnLButtonUp(int x, int y)
{
    if (ReleasedInside(x, y))
        SetCheck(true);
}

void UIRadioButton::OnLButtonDblClk(int, int)
{
    OnDoubleClick();
}

void UIRadioButton::OnRButtonDown(int, int)
{
    OnRClick();
}

void UIRadioButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIRadioButton");
    if (!own)
        return;
    LoadCheckPairXml(own, m_checkImage, m_uncheckImage, m_descText, m_descX, m_descY);
    ReadXmlInt(own, "groupid", m_groupId);
    LoadFontXml(own, m_font, 0);
}

void UIRadioButton::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIRadioButton");
    SaveCheckPairXml(&own, m_checkImage, m_uncheckImage, m_descText, m_descX, m_descY);
    WriteXmlInt(&own, "groupid", m_groupId);
    SaveFontXml(&own, m_font);
    element->InsertEndChild(own);
}
