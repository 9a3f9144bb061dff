// Drag and drop of icons: the drag record, the icon that follows the pointer, the source's
// success hook and the rules of a release over no window.
#include "client/ui/core/UIManager.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIDragIcon.h"
#include "client/ui/core/UISurface.h"
#include "client/ui/core/UIWindow.h"
#include "client/tables/MenuInfo.h"

namespace
{
// The picture of what a drag carries: items by their table's image, skills by theirs, command
// buttons by the command menu's first image; empty when the game state has none.
const char* UIManagerDragIconName(const SDragInfo& info)
{
    if (!CGameInfo::Exists())
        return "";
    const CGameInfo* game = CGameInfo::Get();
    const char* image = "";
    const char* name = "";
    switch (info.kind)
    {
    case UIDRAG_SKILL: game->GetSkillText(info.typeId, image, name); break;
    case UIDRAG_QUICK_SLOT:
        if (info.slot == UIDRAG_SKILL_SLOT)
            game->GetSkillText(info.typeId, image, name);
        else
            game->GetItemText(info.typeId, image, name);
        break;
    case UIDRAG_COMMAND_MENU:
    case UIDRAG_COMMAND_SLOT: {
        const SCommandMenuInfo* command = game->GetCommandMenuImageName(info.typeId);
        image = command ? command->imagename1.c_str() : "";
        break;
    }
    default: game->GetItemText(info.typeId, image, name); break;
    }
    return image ? image : "";
}

// The window that hears "DragSuccess" for a kind; 0 when none does.
int32_t UIManagerDragSourceWindow(int32_t kind)
{
    switch (kind)
    {
    case UIDRAG_ITEM: return UIID_INVENTORY;
    case UIDRAG_EQUIP: return UIID_EQUIP;
    case UIDRAG_BANK: return UIID_BANK_BOARD;
    default: return 0;
    }
}
} // namespace

void UIManager::StartDrag(const SDragInfo* info)
{
    if (!info)
        return;
    m_dragInfo = *info;
    if (!m_dragInfo.m_bDrag)
        return;
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
    const int x = static_cast<int>(static_cast<float>(mx) / zoom);
    const int y = static_cast<int>(static_cast<float>(my) / zoom);
    Record("StartDrag", m_dragInfo.kind, m_dragInfo.typeId);
    // An icon already open keeps following the pointer; only its picture changes.
    OpenWindow(UIID_DRAG_ICON, x, y);
    if (auto* icon = dynamic_cast<UIDragIcon*>(SlotWindow(UIID_DRAG_ICON)))
    {
        icon->SetIcon(UIManagerDragIconName(m_dragInfo));
        icon->SetTypeId(m_dragInfo.typeId);
    }
}

void UIManager::EndDrag()
{
    m_dragInfo.m_bDrag = false;
    CloseWindow(UIID_DRAG_ICON);
}

void UIManager::DragSuccess()
{
    const int32_t uiid = UIManagerDragSourceWindow(m_dragInfo.kind);
    if (uiid == 0)
        return;
    if (UIWindow* source = SlotWindow(uiid))
        source->OnDragSuccess();
}

void UIManager::DropOutside()
{
    int mx = 0;
    int my = 0;
    GetMousePos(&mx, &my);
    switch (m_dragInfo.kind)
    {
    case UIDRAG_ITEM:
    case UIDRAG_BANK:
        // Nothing is dropped while the merchant would buy it.
        if (IsWindowShowed(UIID_MERCHANT))
            break;
        if (m_dragInfo.count > 1)
        {
            m_dragInfo.pendingKind = m_dragInfo.kind;
            OpenWindow(UIID_ITEM_COUNT, mx, my);
        }
        else
        {
            if (CGameInfo::Exists())
                CGameInfo::Get()->SetDropItemCount(m_dragInfo.count);
            OpenWindow(UIID_ITEM_DEL_SELECT, mx, my);
        }
        break;
    case UIDRAG_QUICK_SLOT:
        if (CGameInfo::Exists())
            CGameInfo::Get()->RemoveQuickSlotItem(m_dragInfo.extra[5], m_dragInfo.extra[4]);
        SendEvent(UIID_QUICK_SLOT, EVENT_INVALIDATE);
        break;
    case UIDRAG_SEND_POST: SendEvent(UIID_SEND_POST, EVENT_SELECT_REFRESH); break;
    case UIDRAG_COMMAND_SLOT:
        if (CGameInfo::Exists())
            CGameInfo::Get()->SetCommandSlot(m_dragInfo.slot, -1);
        SendEvent(UIID_QUICK_SLOT, EVENT_DELETE_ITEM);
        break;
    default: break;
    }
}
