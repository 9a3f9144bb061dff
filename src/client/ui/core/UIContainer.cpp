/*
 * Takes no clicks itself: left presses and UIMSG_CLICKED climb through nested containers to the
 * first parent of another kind, while other messages go to UIWindow.
 */
#include "client/ui/core/UIContainer.h"

#include "client/util/Assert.h"

void UIContainer::CreateLuaObject()
{
    // clang-format off
    KASSERT(0==m_luaObject);
    // clang-format on
    SetLuaObject(new UILuaObject(this));
}

int UIContainer::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    // The sender stays the clicked child, not the container.
    if (messageId == UIMSG_CLICKED)
        return m_parent ? m_parent->SendUIMessage(sender, messageId, a, b) : 0;
    return UIWindow::SendUIMessage(sender, messageId, a, b);
}

void UIContainer::Draw()
{
    if (m_wallpaper.IsLoaded())
        m_wallpaper.Draw(this);
}

void UIContainer::OnLButtonDown(int x, int y)
{
    // A press at (4, 6) in a container placed at (10, 20) reaches the parent as (14, 26).
    if (m_parent)
        m_parent->OnLButtonDown(x + m_x, y + m_y);
}

int UIContainer::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIContainer", x, y, width, height, parent);
}

void UIContainer::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}
