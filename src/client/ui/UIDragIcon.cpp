/*
 * Creates the frame under its own class name and draws the icon at its top left corner.
 */
#include "client/ui/UIDragIcon.h"

int UIDragIcon::Create(int x, int y, int width, int height)
{
    const int result = UIFrame::Create(x, y, width, height);
    m_className = "UIDragIcon";
    return result;
}

void UIDragIcon::Draw()
{
    m_icon.Draw(this, 0, 0, nullptr, true, 0xFFFF00FFu);
}
