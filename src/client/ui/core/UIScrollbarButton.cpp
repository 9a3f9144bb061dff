/*
 * Draws an end button from its images when the normal one is loaded, and otherwise as a filled box
 * with a centred arrow whose colour and shift follow the button state. SetDirection picks both the
 * arrow and the command id.
 */
#include "client/ui/core/UIScrollbarButton.h"

#include "client/tables/TableUtil.h"

namespace
{
struct SUIScrollbarButtonLook
{
    uint32_t fill;
    int offset;
};

// By state: normal, over, pushed, pushed outside.
constexpr SUIScrollbarButtonLook kUIScrollbarButtonLooks[] = {
    {0xFFC8C8C8, 0},
    {0xFFFFFFFF, 0},
    {0xFFFFFFFF, 1},
    {0xFFC8C8C8, 1},
};
} // namespace

UIScrollbarButton::UIScrollbarButton()
{
    m_bAutoClick = true;
}

int UIScrollbarButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIImageButton>("UIScrollbarButton", x, y, width, height, parent);
}

void UIScrollbarButton::SetDirection(bool up)
{
    m_bUp = up;
    m_commandId = up ? 1 : 2;
}

void UIScrollbarButton::Draw()
{
    DrawImages();
    if (m_images[kImageNormal].IsLoaded())
        return;
    UIFont font;
    font.m_faceName = "Fixedsys";
    const char* arrow = m_bUp ? KTEXT("▲") : KTEXT("▼");
    const TextSize size = GetTextExtent(arrow, static_cast<int>(std::char_traits<char>::length(arrow)), font);
    // A state outside the four known ones falls back to normal, which keeps the table index in
    // bounds.
    const int index = m_state >= BUTTON_NORMAL && m_state <= BUTTON_PUSHED_OUT ? m_state : BUTTON_NORMAL;
    const SUIScrollbarButtonLook look =
        m_bDisabled ? SUIScrollbarButtonLook{0xFF646464, 0} : kUIScrollbarButtonLooks[index];
    FillRect(look.fill, nullptr);
    // The look's offset moves the arrow one pixel right and down while pushed: in a width of 14,
    // an arrow 8 wide starts at 3, or at 4 when pushed.
    DrawText((m_width - size.cx) / 2 + look.offset, (m_height - size.cy) / 2 + 1 + look.offset, arrow, font);
}
