/*
 * Shows the player's place in the queue, gives up the mission zone queue, and runs the choice of a
 * combat job. The choice is held in the game state, not here: ChoiceCombatJob_Init clears it to
 * -1, SelectCombatJob stores the index of the picked slot, and ClickedCombatJob sends it if it is
 * not negative. The focus icons follow the choice, running on the slots still open to pick and
 * hidden on the picked one.
 */
#include "client/script/LuaGlueTicketing.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIXmlAniIcon.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWindow.h"

#include <string>
#include <vector>

namespace
{
constexpr int32_t kTicketingGiveUpPacket = 109;
constexpr int32_t kTicketingCombatJobPacket = 1065;
constexpr int32_t kTicketingRefusedMessage = 25;
// This tribe and this job are refused as a pair; either one alone passes.
constexpr int32_t kTicketingRefusedTribe = 2;
constexpr int32_t kTicketingRefusedJob = 2;
// The most slots a layout may hold (the scan stops at the first missing one).
constexpr int32_t kTicketingMaxSlots = 256;

// The layout's "Slot<n>" radio buttons from 0 up to the first missing one.
std::vector<UIRadioButton*> TicketingSlots(UIWindow* window)
{
    std::vector<UIRadioButton*> slots;
    for (int32_t n = 0; n < kTicketingMaxSlots; ++n)
    {
        // The numbering must have no hole: with Slot0, Slot1 and Slot3 in the layout only the
        // first two are found. The position in the list is the slot number, which SelectCombatJob
        // relies on.
        auto* slot = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", ("Slot" + std::to_string(n)).c_str());
        if (!slot)
            break;
        slots.push_back(slot);
    }
    return slots;
}

UIXmlAniIcon* TicketingFocus(UIRadioButton* slot)
{
    LUAGLUE_FIND(UIXmlAniIcon, pAniIcon, slot, "UIXmlAniIcon", "Focus");
    return pAniIcon;
}

void TicketingStartAll(const std::vector<UIRadioButton*>& slots)
{
    for (UIRadioButton* slot : slots)
    {
        UIXmlAniIcon* icon = TicketingFocus(slot);
        // A slot without a focus icon ends the walk, so the slots after it are not started either.
        if (!icon)
            return;
        icon->StartAni();
        icon->SetShow(true);
    }
}
} // namespace

namespace LuaGlue
{
void TicketingCount(UILuaObject* frame)
{
    const CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIStaticText, pCountText, LuaGlueWindowOf(frame), "UIStaticText", "count");
    if (pCountText && info)
        pCountText->SetText(std::to_string(info->GetTicketingOrder()).c_str());
}

void SetMissionZoneTicketingCount(UILuaObject* frame)
{
    LuaGlueWindowOf(frame);
}

void CloseMissionZoneTicketing()
{
    // Closing the window and sending the packet do not depend on each other; either is done even
    // if the other manager is missing.
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_MISSIN_ZONE_TICKETING);
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kTicketingGiveUpPacket);
}

void ChoiceCombatJob_Init(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window)
        return;
    info->SetChosenCombatJob(-1);
    TicketingStartAll(TicketingSlots(window));
}

void ClickedCombatJob()
{
    const CGameInfo* info = LuaGlueGameInfo();
    // The stored choice counts from 0 and the packet from 1, so slot 0 is sent as 1. A choice of
    // -1 sends nothing.
    if (info && info->GetChosenCombatJob() >= 0 && CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kTicketingCombatJobPacket, info->GetChosenCombatJob() + 1);
}

void SelectCombatJob(UILuaObject* frame, int32_t job)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window)
        return;
    if (info->GetPlayerAppearance()->tribe == kTicketingRefusedTribe && job == kTicketingRefusedJob)
    {
        // The earlier choice is dropped as well, so a confirmation after the message sends
        // nothing. The slots and their icons are not touched.
        info->SetChosenCombatJob(-1);
        if (UIManager::IsCreated())
            UIManager::Get()->ShowMessageBoxById(-1, -1, kTicketingRefusedMessage, 0);
        return;
    }
    const std::vector<UIRadioButton*> slots = TicketingSlots(window);
    // Every icon is started again first, which brings back the one hidden by the previous pick;
    // the new pick is then stopped and hidden below.
    TicketingStartAll(slots);
    UIRadioButton* pRadiobutton = job >= 0 && size_t(job) < slots.size() ? slots[size_t(job)] : nullptr;
    KASSERT(pRadiobutton);
    if (!pRadiobutton)
        return;
    pRadiobutton->SetCheck(true);
    UIXmlAniIcon* icon = TicketingFocus(pRadiobutton);
    if (!icon)
        return;
    icon->StopAni();
    icon->SetShow(false);
    // Stored last, once the button and its icon have been found, so an index outside the layout
    // never becomes the choice.
    info->SetChosenCombatJob(job);
}
} // namespace LuaGlue
