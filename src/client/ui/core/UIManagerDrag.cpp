// The drag record and the drag icon that follows the pointer.
#include "client/game/GameInfo.h"
#include "client/tables/MenuInfo.h"
#include "client/ui/UIDragIcon.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISurface.h"

namespace
{
// The picture of the dragged object by its source kind: skills show the skill's image,
// commands the command menu's, everything else the item's.
const char* UIDragIconImage(const SDragInfo& info)
{
    if (!CGameInfo::Exists())
        return nullptr;
    const CGameInfo* game = CGameInfo::Get();
    const char* image = nullptr;
    const char* name = nullptr;
    const bool skill = info.sourceKind == 2 || (info.sourceKind == 3 && info.itemType == 100);
    if (info.sourceKind == 10 || info.sourceKind == 11)
    {
        const SCommandMenuInfo* command = game->GetCommandMenuImageName(info.typeId);
        return command ? command->imagename1.c_str() : nullptr;
    }
    if (skill)
        return game->GetSkillText(info.typeId, image, name) ? image : nullptr;
    return game->GetItemText(info.typeId, image, name) ? image : nullptr;
}
} // namespace

void UIManager::StartDrag(const SDragInfo& info)
{
    m_dragInfo = info;
    if (!m_dragInfo.m_bDrag)
        return;
    int x = 0;
    int y = 0;
    GetMousePos(&x, &y);
    const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
    x = static_cast<int>(static_cast<float>(x) / zoom);
    y = static_cast<int>(static_cast<float>(y) / zoom);
    auto* icon = dynamic_cast<UIDragIcon*>(OpenWindow(UIID_DRAG_ICON, x, y));
    if (icon)
    {
        if (const char* image = UIDragIconImage(m_dragInfo))
            icon->SetIcon(image);
        icon->SetTypeId(m_dragInfo.typeId);
    }
    m_bDrag = true;
}
