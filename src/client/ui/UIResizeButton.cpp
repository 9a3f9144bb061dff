/*
 * Draws a small handle in one of three states and turns pointer movement during a press into
 * messages for its parent. The button and hover handlers set the state and ask for a redraw, and
 * Draw picks the picture from it. The handle never moves or sizes anything itself: OnMouseMove
 * passes on its number and the x, and the parent decides what they mean.
 */
#include "client/ui/UIResizeButton.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>

int UIResizeButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIResizeButton", x, y, width, height, parent);
}

void UIResizeButton::Draw()
{
    // The own surface is cleared first, so a picture from the previous state does not stay under
    // the new one.
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    const int index = m_state == 2 ? 2 : m_state == 1 ? 1 : 0;
    if (m_images[index].IsLoaded())
        m_images[index].Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
    // The plain fill needs all three pictures to be missing. If just the current state's picture
    // is missing, nothing is drawn.
    if (!m_images[0].IsLoaded() && !m_images[1].IsLoaded() && !m_images[2].IsLoaded())
        FillRect(0xFFFFFFFF, nullptr);
}

void UIResizeButton::OnLButtonDown(int, int)
{
    // The capture keeps the moves coming when the pointer runs ahead of the narrow handle.
    SetCapture();
    m_bPressed = true;
    m_state = 2;
    Invalidate();
}

void UIResizeButton::OnLButtonUp(int, int)
{
    if (HasCapture())
        ReleaseCapture();
    m_bPressed = false;
    m_state = 0;
    Invalidate();
}

void UIResizeButton::OnMouseMove(int x, int)
{
    if (!m_bPressed || !m_parent)
        return;
    // The name is a layout text: a name that is no number reads as 0, one past an int is held.
    const long index = std::strtol(GetName(), nullptr, 10);
    // Where long has 64 bits the value can exceed an int, so it is clamped: 3000000000 is sent as
    // 2147483647.
    const intptr_t a = index > INT32_MAX ? INT32_MAX : index < INT32_MIN ? INT32_MIN : index;
    m_parent->SendUIMessage(this, RESIZE_MESSAGE, a, x);
}

void UIResizeButton::OnMouseHover(int, int)
{
    // Hover can be reported repeatedly, so a redraw is asked for on a change of state alone.
    if (m_state != 1)
        Invalidate();
    m_state = 1;
    if (UIManager::IsCreated())
        UIManager::Get()->SetCursor(2);
}

void UIResizeButton::OnMouseLeave()
{
    // Leaving also ends the drag: later moves are ignored until the next press.
    m_bPressed = false;
    m_state = 0;
    Invalidate();
    if (UIManager::IsCreated())
        UIManager::Get()->SetCursor(0);
}

void UIResizeButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIResizeButton");
    if (!own)
        return;
    int unusedWidth = 0;
    int unusedHeight = 0;
    ReadXmlInt2(own, "widthsize", unusedWidth, unusedHeight);
    // Pictures are numbered from 1 in the layout and from 0 here, so "imagename3" fills
    // m_images[2], the pressed one. A missing name leaves its picture as it was.
    for (int i = 0; i < 3; ++i)
        if (const char* name = ReadXmlText(own, ("imagename" + std::to_string(i + 1)).c_str()))
            m_images[i].SetImage(name, false);
}

void UIResizeButton::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIResizeButton");
    for (int i = 0; i < 3; ++i)
        WriteXmlText(&own, ("imagename" + std::to_string(i + 1)).c_str(), m_images[i].GetFileName());
    // InsertEndChild stores a copy, so the local element may go out of scope.
    element->InsertEndChild(own);
}
