/*
 * Keeps a link's record, text and font and reacts to the mouse over them. SetTag fills the three;
 * hovering reads the record for the tooltip, and a release with Shift stores all three in the game
 * info before the chat event is sent. The tooltip is a shared window, closed when the pointer
 * leaves or the tag is deleted beneath it.
 */
#include "client/ui/UITagText.h"

#include "client/game/GameInfo.h"
#include "client/input/InputFrameState.h"
#include "client/net/GameProxy.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIManager.h"

namespace
{
// The chat window's event that inserts the pending link into its input.
constexpr int32_t kTagTextAddTagTextEvent = 68;

void TagTextCloseTooltip()
{
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}
} // namespace

UITagText::~UITagText()
{
    // A line deleted under the pointer takes its tooltip with it.
    if (UIManager::IsCreated())
    {
        // The pointer is compared in screen coordinates, so the tag's origin (0, 0) is converted
        // first. The right and bottom edges lie outside: a tag at x 100, 50 wide, covers 100 to
        // 149.
        const SInputFrameState input = ReadInputFrameState();
        int x = 0;
        int y = 0;
        ClientToScreen(x, y);
        if (input.cursorX >= x && input.cursorX < x + m_width && input.cursorY >= y && input.cursorY < y + m_height)
            TagTextCloseTooltip();
    }
}

int UITagText::Create(int x, int y, int width, int height, UIWindow* parent)
{
    m_bIgnoreHitTest = false;
    return UIWallpaper::Create(x, y, width, height, parent);
}

void UITagText::OnLButtonDblClk(int x, int y)
{
    // Local coordinates become the parent's: (3, 4) in a tag at (10, 20) is passed on as (13, 24).
    if (m_parent)
        m_parent->OnLButtonDblClk(x + m_x, y + m_y);
}

void UITagText::OnLButtonUp(int, int)
{
    if (!ReadInputFrameState().shift)
        return;
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetPendingLink(m_linkRecord, m_linkText, m_linkFont);
    if (UIManager::IsCreated())
        UIManager::Get()->SendEvent(UIID_CHAT, kTagTextAddTagTextEvent);
}

void UITagText::OnMouseHover(int x, int y)
{
    if (x >= 0 && x < m_width && y >= 0 && y < m_height)
        ShowTooltip();
    else
        TagTextCloseTooltip();
}

void UITagText::OnMouseLeave()
{
    TagTextCloseTooltip();
}

void UITagText::ShowTooltip()
{
    // A record with type id 0 has no item to show.
    if (m_linkRecord.typeId == 0)
        return;
    int x = m_x;
    int y = m_y;
    GetParentOffset(x, y);
    GameProxyShowItemTooltip(m_linkRecord, x, y, m_width, m_height);
}

void UITagText::SetTag(const SItemData& item, const std::string& text, const UIFont& font)
{
    m_linkRecord = SItemData();
    m_linkRecord = item;
    m_linkText = text;
    m_linkFont = font;
}

void UITagText::AppendLinkTag(std::string& out) const
{
    SItemData record = m_linkRecord;
    FlexibleUIString::AppendLinkTag(record, out);
}
