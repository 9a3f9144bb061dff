/*
 * Keeps an on/off flag on top of the image button and picks one of two picture sets by it. A
 * release runs the virtual SetToggle before the image button's own handling, so a derived class's
 * SetToggle takes part in the click. The on pictures are read and written in an element of their
 * own, beside those of the base.
 */
#include "client/ui/UIImageToggleButton.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <string>

int UIImageToggleButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIImageButton>("UIImageToggleButton", x, y, width, height, parent);
}

void UIImageToggleButton::Draw()
{
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    UIImage* set = m_bToggled ? m_onImages : m_images;
    // Disabled wins over the mouse state; a state not tested below keeps the pushed-out picture.
    int index = kImagePushedOut;
    if (m_bDisabled)
        index = kImageDisabled;
    else if (m_state == BUTTON_NORMAL)
        index = kImageNormal;
    else if (m_state == BUTTON_OVER)
        index = kImageOver;
    else if (m_state == BUTTON_PUSHED)
        index = kImagePushed;
    set[index].Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
}

void UIImageToggleButton::SetToggle(bool toggle)
{
    m_bToggled = toggle;
    Invalidate();
}

void UIImageToggleButton::OnLButtonUp(int x, int y)
{
    // The flip must come before the base call, which runs the click. The state left by that call
    // then tells whether the flip stands.
    SetToggle(!m_bToggled);
    UIImageButton::OnLButtonUp(x, y);
    // Not a click inside: the flag goes back without notices.
    if (m_state == BUTTON_NORMAL)
        m_bToggled = !m_bToggled;
}

void UIImageToggleButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIImageButton>(element, "UIImageToggleButton");
    if (!own)
        return;
    for (int i = 0; i < kImageCount; ++i)
    {
        const std::string attribute = "onimagename" + std::to_string(i + 1);
        const char* name = ReadXmlText(own, attribute.c_str());
        // A missing attribute falls back by number, "button1.bmp" for the first; SaveXml then
        // writes that name out.
        const std::string fallback = "button" + std::to_string(i + 1) + ".bmp";
        m_onImages[i].SetImage(name ? name : fallback.c_str(), false);
    }
}

void UIImageToggleButton::SaveXml(TiXmlElement* element)
{
    UIImageButton::SaveXml(element);
    TiXmlElement own("UIImageToggleButton");
    for (int i = 0; i < kImageCount; ++i)
        WriteXmlText(&own, ("onimagename" + std::to_string(i + 1)).c_str(), m_onImages[i].GetFileName());
    element->InsertEndChild(own);
}
