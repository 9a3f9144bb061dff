/*
 * A page acts as a go-between for its tab: presses go to the parent and messages to the top-level
 * window, while the page itself draws only its tab picture. Its layout element supplies that
 * picture, its position and the click area, which the tab reads when it stores the page.
 */
#include "client/ui/core/UITabpage.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UI_DEFINE_LUA_OBJECT(UITabpage)

int UITabpage::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UITabpage", x, y, width, height, parent);
}

void UITabpage::Draw()
{
    if (m_tabImage.IsLoaded())
        m_tabImage.Draw(this, m_tabImageX, m_tabImageY, nullptr, true, 0xFFFF00FF);
}

void UITabpage::OnLButtonDown(int x, int y)
{
    // Page coordinates become the parent's: a press at (5, 5) on a page at (10, 20) arrives as
    // (15, 25).
    if (m_parent)
        m_parent->OnLButtonDown(x + m_x, y + m_y);
}

int UITabpage::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    UIWindow* root = GetRootWindow();
    // A page that is its own root answers 0, since forwarding would call this method again without
    // end.
    return root && root != this ? root->SendUIMessage(sender, messageId, a, b) : 0;
}

void UITabpage::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UITabpage");
    if (!own)
        return;
    if (const char* name = ReadXmlText(own, "tabimage"))
        SetTabImage(name);
    ReadXmlInt2(own, "tabimagepos", m_tabImageX, m_tabImageY);
    int32_t x = 0, y = 0, w = 0, h = 0;
    // The four values are taken over together or not at all, so without them the earlier area
    // stays.
    if (ReadXmlInt4(own, "clickpos", x, y, w, h))
    {
        m_clickX = x;
        m_clickY = y;
        m_clickWidth = w;
        m_clickHeight = h;
    }
}

void UITabpage::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UITabpage");
    WriteXmlText(&own, "tabimage", m_tabImage.GetFileName());
    WriteXmlInt2(&own, "tabimagepos", m_tabImageX, m_tabImageY);
    WriteXmlInt4(&own, "clickpos", m_clickX, m_clickY, m_clickWidth, m_clickHeight);
    element->InsertEndChild(own);
}
