/*
 * Gives a sub-menu entry its size and child control, and passes its left release to the parent.
 * CreateCaption and CreateIcon take the size from a picture, then lay the child over the whole
 * button; SetCaptionText does nothing until a caption has been made.
 */
#include "client/ui/UISubmenuItemButton.h"

#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"

namespace
{
constexpr int kSubmenuEntryReleasedMessage = 58;
constexpr int kSubmenuCaptionTextType = 26;
} // namespace

void UISubmenuItemButton::OnLButtonUp(int x, int y)
{
    UIImageButton::OnLButtonUp(x, y);
    if (m_parent)
        m_parent->SendUIMessage(this, kSubmenuEntryReleasedMessage, m_menuId, 0);
}

void UISubmenuItemButton::CreateCaption(TiXmlElement* element)
{
    UIImage& first = m_images[kImageNormal];
    if (*first.GetFileName() == '\0')
        return;
    int width = 0;
    int height = 0;
    first.GetSize(width, height);
    // The rectangle is set before the caption is created, because the caption takes the button's
    // m_width and m_height as its own size.
    SetRect(m_x, m_y, width, height);
    if (!m_caption)
    {
        UIControl* made = CreateControlByTypeId(kSubmenuCaptionTextType);
        m_caption = dynamic_cast<UIStaticText*>(made);
        if (!m_caption)
        {
            // Covers a null result as well as a control of another class: deleting null does
            // nothing, and the plain text takes its place.
            delete made;
            m_caption = new UIStaticText;
        }
        m_caption->LoadWindowXml(element);
        m_caption->Create(0, 0, m_width, m_height, this);
        m_caption->LoadClassXml(element);
    }
    m_caption->SetIgnoreHitTest(true);
}

void UISubmenuItemButton::CreateIcon(TiXmlElement* element)
{
    if (!m_icon)
    {
        // Unlike the caption, the icon is fully loaded before Create, since its picture's size
        // decides that of the button and the icon.
        m_icon = new UIWallpaper;
        m_icon->LoadWindowXml(element);
        m_icon->LoadClassXml(element);
        int width = 0;
        int height = 0;
        m_icon->GetWallpaper().GetSize(width, height);
        SetRect(m_x, m_y, width, height);
        m_icon->Create(0, 0, m_width, m_height, this);
    }
    m_icon->SetIgnoreHitTest(true);
}

void UISubmenuItemButton::SetCaptionText(const char* text)
{
    // The tagged text lays its text out (its SetText hides the plain one).
    if (auto* tagged = dynamic_cast<UIStaticTextOptional*>(m_caption))
        tagged->SetText(text);
    else if (m_caption)
        m_caption->SetText(text);
}
