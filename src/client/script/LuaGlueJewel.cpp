// The jewel composition window's script functions.
#include "client/script/LuaGlueJewel.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIXmlAniIcon.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "common/PacketIds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kJewelItemType = 103;
constexpr int32_t kJewelAdviceText = 124;
constexpr int32_t kJewelComposeSlots = 5;
// The highlight frames a slot from 4 pixels left of and above it.
constexpr int kJewelFocusMargin = 4;

struct SJewelWindowState
{
    int32_t replaceSlot = 0;
    bool composeEnabled = false;
};

SJewelWindowState& JewelWindow()
{
    static SJewelWindowState state;
    return state;
}

UIItem* JewelSlot(UIWindow* window, int32_t index)
{
    return LuaGlueFindControl<UIItem>(window, "UIItem", std::to_string(index).c_str());
}

// The slots "0", "1", ... up to the first name the window lacks.
std::vector<UIItem*> JewelSlots(UIWindow* window)
{
    std::vector<UIItem*> slots;
    while (UIItem* slot = JewelSlot(window, static_cast<int32_t>(slots.size())))
        slots.push_back(slot);
    return slots;
}

bool JewelSlotFilled(UIItem* slot)
{
    return slot->GetItemData()->itemType != gameInfo::ITEM_TYPE_EMPTY;
}

UIImageButton* JewelButton(UIWindow* window)
{
    UIImageButton* pButton = LuaGlueFindControl<UIImageButton>(window, "UIImageButton", "Compose_Btn");
    KASSERT(pButton);
    return pButton;
}

UIXmlAniIcon* JewelFocus(UIWindow* window)
{
    UIXmlAniIcon* pAniIcon = LuaGlueFindControl<UIXmlAniIcon>(window, "UIXmlAniIcon", "Focus");
    KASSERT(pAniIcon);
    return pAniIcon;
}

void JewelAdvice(UIWindow* window)
{
    auto* pTextControl = LuaGlueFindControl<UIStaticTextMultilineNoScrollOptional>(
        window, "UIStaticTextMultilineNoScrollOptional", "Advice_Box");
    KASSERT(pTextControl);
    if (pTextControl)
        pTextControl->SetText(LuaGlueSystemText(kJewelAdviceText).c_str());
}

void JewelComposition_UpdateButton(UIWindow* window)
{
    bool full = true;
    for (UIItem* slot : JewelSlots(window))
        if (!JewelSlotFilled(slot))
        {
            full = false;
            break;
        }
    SJewelWindowState& own = JewelWindow();
    if (full == own.composeEnabled)
        return;
    own.composeEnabled = full;
    if (UIImageButton* pButton = JewelButton(window))
        pButton->Enable(full);
}

void JewelPlace(UIWindow* window, UIItem* slot, SItemData& offer)
{
    if (UIXmlAniIcon* pAniIcon = JewelFocus(window))
    {
        pAniIcon->SetShow(true);
        pAniIcon->Move(slot->GetX() - kJewelFocusMargin, slot->GetY() - kJewelFocusMargin);
    }
    offer.count = 0;
    slot->SetItem(&offer);
}

// Whether the offered stack has a jewel left beside those already placed from it.
bool JewelStackHasMore(const std::vector<int32_t>& placed, const SItemData& offer)
{
    return std::count(placed.begin(), placed.end(), offer.serial) < offer.count;
}
} // namespace

namespace LuaGlue
{
int32_t JewelReplaceSlot()
{
    return JewelWindow().replaceSlot;
}

bool JewelComposeEnabled()
{
    return JewelWindow().composeEnabled;
}

void InitJewelComposition(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    JewelWindow() = SJewelWindowState();
    JewelAdvice(window);
    if (UIImageButton* pButton = JewelButton(window))
        pButton->Enable(false);
}

void SetJewelSlotFromInventory(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    SItemData& offer = *info->GetJewelItem();
    if (offer.itemType == 0)
        return;
    const std::vector<UIItem*> slots = JewelSlots(window);
    std::vector<int32_t> placed;
    for (UIItem* slot : slots)
    {
        if (JewelSlotFilled(slot))
        {
            placed.push_back(slot->GetItemData()->serial);
            continue;
        }
        // The first empty slot takes the offer, unless its stack is used up.
        if (!JewelStackHasMore(placed, offer))
            return;
        JewelPlace(window, slot, offer);
        JewelComposition_UpdateButton(window);
        return;
    }
    SJewelWindowState& own = JewelWindow();
    UIItem* pItem = JewelSlot(window, own.replaceSlot);
    KASSERT(pItem);
    if (pItem && JewelStackHasMore(placed, offer))
    {
        JewelPlace(window, pItem, offer);
        own.replaceSlot = own.replaceSlot + 1 >= static_cast<int32_t>(slots.size()) ? 0 : own.replaceSlot + 1;
    }
    JewelComposition_UpdateButton(window);
}

void JewelSlotDrop(UILuaObject* frame, UILuaObject*)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !UIManager::IsCreated())
        return;
    const SDragInfo& drag = *UIManager::Get()->GetDragInfo();
    if (drag.kind != 0 || drag.slot != kJewelItemType)
        return;
    const SItemData* jewel = info->GetInventoryItem(drag.extra[2]);
    if (!jewel)
        return;
    info->SetJewelItem(jewel);
    SetJewelSlotFromInventory(frame);
}

void JewelSlotRclick(UILuaObject* frame, UILuaObject* slot)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    UIItem* clicked = LuaGlueObjectAs<UIItem>(slot, "JewelSlotRclick", "UIItem");
    if (!clicked)
        return;
    if (UIXmlAniIcon* pAniIcon = JewelFocus(window))
        if (pAniIcon->GetX() == clicked->GetX() - kJewelFocusMargin &&
            pAniIcon->GetY() == clicked->GetY() - kJewelFocusMargin)
            pAniIcon->SetShow(false);
    SItemData empty = SItemData::MakeEmpty(0);
    empty.typeId = -1;
    clicked->SetItem(&empty);
    window->DoRefresh();
    SJewelWindowState& own = JewelWindow();
    if (!own.composeEnabled)
        return;
    own.composeEnabled = false;
    if (UIImageButton* pButton = JewelButton(window))
        pButton->Enable(false);
    JewelAdvice(window);
}

void jewelComposition_StartJewelComposition(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    uint32_t jewels[kJewelComposeSlots] = {};
    int32_t filled = 0;
    for (int32_t i = 0; i < kJewelComposeSlots; ++i)
    {
        UIItem* pItem = JewelSlot(window, i);
        KASSERT(pItem);
        if (pItem && JewelSlotFilled(pItem))
            jewels[filled++] = static_cast<uint32_t>(pItem->GetItemData()->serial);
    }
    PrintConsole("StartJewelComposition %d %d", kJewelComposeSlots, filled);
    if (filled == kJewelComposeSlots && info && CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(PACKET_CS_USE_SYNTHESIS_ITEM, info->GetCompositionItem(),
                                       reinterpret_cast<intptr_t>(jewels));
}

void jewelComposition_JewelBoxClose()
{
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_JEWEL_COMPOSITION);
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(PACKET_CS_CANCEL_SYNTHESIS);
}
} // namespace LuaGlue
