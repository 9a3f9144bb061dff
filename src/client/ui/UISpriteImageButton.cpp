/*
 * Shows one of the button's images by its toggled, disabled and pointer states, on top of what the
 * text button draws. A left release flips the toggle, SetToggle sets it outright, and Draw reads
 * it. Process runs a blink on a timer of its own, whose picture Draw does not use.
 */
#include "client/ui/UISpriteImageButton.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <string>

int UISpriteImageButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UITextButton>("UISpriteImageButton", x, y, width, height, parent);
}

void UISpriteImageButton::Draw()
{
    UITextButton::Draw();
    UIImage* image = nullptr;
    // An untoggled button that is enabled and not in its normal state borrows the first on image,
    // so hovering looks like being toggled.
    if (m_bToggled)
        image = m_bDisabled ? &m_onImages[2] : &m_onImages[0];
    else if (m_bDisabled)
        image = &m_images[kImagePushed];
    else
        image = m_state == BUTTON_NORMAL ? &m_images[kImageNormal] : &m_onImages[0];
    image->Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
}

int UISpriteImageButton::Process(float elapsed)
{
    m_elapsed += elapsed;
    // With a period of 0.5 and steps of 0.2 the first switch comes at 0.6 and the next at 1.2:
    // time past the period is not carried over.
    if (m_elapsed - m_lastSwitch > m_spritePeriod)
    {
        m_lastSwitch = m_elapsed;
        m_spriteImage = m_spritePhase ? m_onImages[1] : m_onImages[0];
        m_spritePhase = !m_spritePhase;
        if (m_state == BUTTON_OVER)
            m_spriteImage.Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
    }
    return 1;
}

void UISpriteImageButton::OnLButtonUp(int x, int y)
{
    UITextButton::OnLButtonUp(x, y);
    m_bToggled = !m_bToggled;
}

void UISpriteImageButton::SetToggle(bool toggle)
{
    m_bToggled = toggle;
    Invalidate();
}

void UISpriteImageButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UITextButton>(element, "UISpriteImageButton");
    if (!own)
        return;
    for (int i = 0; i < ON_IMAGE_COUNT; ++i)
    {
        // Names count from 1 while the array counts from 0: without "onimagename1" the first image
        // falls back to "button1.bmp".
        const std::string attribute = "onimagename" + std::to_string(i + 1);
        const char* name = ReadXmlText(own, attribute.c_str());
        const std::string fallback = "button" + std::to_string(i + 1) + ".bmp";
        m_onImages[i].SetImage(name ? name : fallback.c_str(), false);
    }
    m_spritePeriod = 0.0f;
    ReadXmlFloat(own, "spritTime", m_spritePeriod);
}

void UISpriteImageButton::SaveXml(TiXmlElement* element)
{
    UITextButton::SaveXml(element);
    TiXmlElement own("UISpriteImageButton");
    for (int i = 0; i < ON_IMAGE_COUNT; ++i)
        WriteXmlText(&own, ("onimagename" + std::to_string(i + 1)).c_str(), m_onImages[i].GetFileName());
    WriteXmlFloat(&own, "spritTime", m_spritePeriod);
    element->InsertEndChild(own);
}
