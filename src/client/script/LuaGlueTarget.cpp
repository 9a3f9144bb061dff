// The target window's, the item-count and deletion windows' and the status buttons' script
// functions.
#include "client/script/LuaGlueTarget.h"

#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/script/LuaGlueBuff.h"
#include "client/script/LuaGlueFrame.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/BuffInfo.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "platform/os/Time.h"

#include <iterator>
#include <string>
#include <vector>

namespace
{
// Sent to the character window by StatusButtonClick, after that window has been shown.
constexpr int32_t kTargetEventUpdateTab = 19;
// Opened by DropSelectItemCount for a drag of kind 0 and of kind 13. uiItemDelSelect_Init then
// writes the question with the item's name, and ItemDel sends the request.
constexpr int32_t kTargetDeleteWindow = UIID_ITEM_DEL_SELECT;

// Null while the game state does not exist. A script can call in at such a time, so the callers
// test the result before they use it; TargetUi follows the same rule.
CGameInfo* TargetInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

UIManager* TargetUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// Does nothing without a network manager. DropSelectItemCount and ItemDel pass the address of a
// local struct through data, so the pointer is good only for the length of this call and must not
// be kept for later.
void TargetSend(int type, intptr_t data = 0, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data, value);
}

// The target the player chose (a click or Tab) is what the window shows; the selected object is
// the one under the cursor, which the brief tooltip shows.
uint64_t TargetSelected(CGameInfo* info)
{
    return static_cast<uint64_t>(info->GetTargetId());
}

// A player character in sight that the game state holds a record of.
bool TargetIsKnownPc(CGameInfo* info)
{
    const uint64_t target = TargetSelected(info);
    CGameWorld* world = CGameWorld::Get();
    // The kind is tested first, so FindPcInfo is asked only about player characters. A player
    // without a record counts as unknown, and both gauge functions then return 0.
    return world && world->GetObjectType(target) == OBJECT_KIND_PC && info->FindPcInfo(static_cast<int64_t>(target));
}

constexpr int32_t kTargetModeProp = 1;
constexpr int32_t kTargetSoundProp = 20;
constexpr int32_t kTargetSoundCharacter = 50;

// The level colour of the target (against the player's combat level) on a text.
void TargetColourText(UIStaticText* text, int32_t level)
{
    // The colour starts as black and is filled in by reference. The font is read from the control
    // and written back with just its three colour channels replaced, so the face and size set by
    // the layout survive.
    uint8_t rgb[3] = {0, 0, 0};
    GameProxyGetLevelColor(level, rgb[0], rgb[1], rgb[2]);
    UIFont font;
    text->GetFont(font);
    for (int i = 0; i < 3; ++i)
        font.m_color[i] = rgb[i];
    text->SetFont(font);
}

// The job ids of a player character. The player's own are the game state's; another
// player's sight record carries none, so its job icons keep their pictures.
bool TargetPcJobs(CGameInfo* info, uint64_t target, int32_t& lifeJob, int32_t& combatJob)
{
    if (target != info->GetPlayerId())
        return false;
    // The two outputs are written only on the way to true. On false they keep what the caller put
    // there and say nothing about the target.
    lifeJob = info->GetLifeJob();
    combatJob = info->GetCombatJob();
    return true;
}

void TargetSetJobIcon(CGameInfo* info, UIIcon* icon, int32_t kind, int32_t jobId)
{
    // An id without a job class leaves both the picture and the text of the icon as they were.
    if (const SJobClassInfo* job = info->GetPcJobClass(kind, jobId))
    {
        icon->SetIconImage(job->pcInfoImageName.c_str());
        icon->SetText(job->typeName.c_str());
    }
}

// "type" of the target window: an NPC's kind name (by its model); other objects leave it.
// False when the text is missing.
bool UpdateTargetTypeText(UIWindow* window, CGameInfo* info)
{
    LUAGLUE_FIND(UIStaticText, pTypeText, window, "UIStaticText", "type");
    if (!pTypeText)
        return false;
    const CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    const uint64_t target = TargetSelected(info);
    const int32_t kind = world ? world->GetObjectType(target) : OBJECT_KIND_UNKNOWN;
    // The range test relies on the NPC kinds having values from 0 up to just below OBJECT_KIND_PC;
    // a new kind placed in that range would get an NPC type name too. The name is reached in two
    // steps, from the target's model to its NPC type and from there to the text.
    if (kind >= 0 && kind < OBJECT_KIND_PC)
        pTypeText->SetText(info->GetNpcTypeName(info->GetNpcTypeOfModel(world->GetObjectTypeId(target))));
    return true;
}

// Mode 0: jobs, gauges and kind text by the character's kind. False when a control is missing.
bool TargetInitCharacter(UIWindow* window, CGameInfo* info)
{
    LUAGLUE_FIND(UIIcon, pLifeIcon, window, "UIIcon", "lifeJob");
    LUAGLUE_FIND(UIIcon, pCombaIcon, window, "UIIcon", "combatJob");
    LUAGLUE_FIND(UIGage, phpgage, window, "UIGage", "hpgage");
    LUAGLUE_FIND(UIGage, pmpgage, window, "UIGage", "mpgage");
    LUAGLUE_FIND(UIStaticText, phpgageper, window, "UIStaticText", "hpgageper");
    LUAGLUE_FIND(UIStaticText, pmpgageper, window, "UIStaticText", "mpgageper");
    LUAGLUE_FIND(UIStaticText, pTypeText, window, "UIStaticText", "type");
    // The seven controls are looked up before the first one is changed, so a layout that lacks one
    // is left untouched and TargetInit does not register the window for updates.
    if (!pLifeIcon || !pCombaIcon || !phpgage || !pmpgage || !phpgageper || !pmpgageper || !pTypeText)
        return false;
    const uint64_t target = TargetSelected(info);
    const CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    const int32_t kind = world ? world->GetObjectType(target) : OBJECT_KIND_UNKNOWN;
    UIWindow* const icons[] = {pLifeIcon, pCombaIcon};
    UIWindow* const gauges[] = {phpgage, pmpgage, phpgageper, pmpgageper};
    // Takes plain arrays of base-class pointers, so that icons, gauges and texts can be switched
    // as groups.
    auto show = [](UIWindow* const* windows, size_t count, bool visible) {
        for (size_t i = 0; i < count; ++i)
            windows[i]->SetShow(visible);
    };
    switch (kind)
    {
    // A monster has gauges but no jobs, a villager has neither, and a player character has both.
    // The result of UpdateTargetTypeText can be ignored here because the "type" control was
    // already found above.
    case OBJECT_KIND_MONSTER:
        show(icons, std::size(icons), false);
        show(gauges, std::size(gauges), true);
        UpdateTargetTypeText(window, info);
        break;
    case OBJECT_KIND_VILLAGER:
        show(icons, std::size(icons), false);
        show(gauges, std::size(gauges), false);
        UpdateTargetTypeText(window, info);
        break;
    case OBJECT_KIND_PC: {
        int32_t lifeJob = 0;
        int32_t combatJob = 0;
        // Only the player targeting their own character gets job pictures here. In the job class
        // lookup kind 1 is the combat job and kind 0 the life job, so the two numbers must stay
        // with their icons.
        if (TargetPcJobs(info, target, lifeJob, combatJob))
        {
            TargetSetJobIcon(info, pCombaIcon, 1, combatJob);
            TargetSetJobIcon(info, pLifeIcon, 0, lifeJob);
        }
        // UpdateTargetTypeText writes only for NPC kinds, so the text is cleared here; otherwise
        // the kind name of an NPC targeted earlier could stay beside a player's name.
        pTypeText->SetText("");
        show(icons, std::size(icons), true);
        show(gauges, std::size(gauges), true);
        break;
    }
    default: break;
    }
    return true;
}

// Mode 1: the collecting actions the prop offers. False when a control is missing.
bool TargetInitProp(UIWindow* window, CGameInfo* info)
{
    const CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    // The prop is looked up by the type id of the target, not by its object id. It is null when
    // there is no world or the table has no such type.
    const SActivePropInfo* prop =
        world ? info->GetActivePropTable().Find(world->GetObjectTypeId(TargetSelected(info))) : nullptr;
    LUAGLUE_FIND(UIIcon, pGather, window, "UIIcon", "collect0");
    LUAGLUE_FIND(UIIcon, pCut, window, "UIIcon", "collect1");
    LUAGLUE_FIND(UIIcon, pDig, window, "UIIcon", "collect2");
    LUAGLUE_FIND(UIIcon, pSearch, window, "UIIcon", "collect3");
    // The type text stands last in the chain, so it is written only once the four icons are known
    // to exist.
    if (!pGather || !pCut || !pDig || !pSearch || !UpdateTargetTypeText(window, info))
        return false;
    // A prop without a table entry offers no action. That is not an error: true is returned and
    // the window is still updated afterwards.
    if (!prop)
    {
        for (UIIcon* icon : {pGather, pCut, pDig, pSearch})
            icon->SetShow(false);
        return true;
    }
    // The control numbers follow the order gather, cut, dig, search (collect0 to collect3). A zero
    // in the prop's field means that the action is not offered.
    if (prop->dig == 0)
        pDig->SetShow(false);
    if (prop->cut == 0)
        pCut->SetShow(false);
    if (prop->gather == 0)
        pGather->SetShow(false);
    if (prop->search == 0)
        pSearch->SetShow(false);
    return true;
}

void TargetOpenAtMouse(UIManager* ui, int32_t uiid)
{
    int x = 0;
    int y = 0;
    ui->GetMousePos(&x, &y);
    ui->OpenWindow(uiid, x, y);
}
} // namespace

namespace LuaGlue
{
void TargetInit(UILuaObject* frame, int32_t mode)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (!window || !info || !ui)
        return;
    // Played before the controls are looked up, so the sound is heard even if the layout turns out
    // to be incomplete. Any mode other than 1 gets the character sound.
    ui->PlaySound(mode == kTargetModeProp ? kTargetSoundProp : kTargetSoundCharacter);
    LogConsole("TargetInitTargetInitTargetInit");
    const uint64_t target = TargetSelected(info);
    const SObjectStatus* status = info->FindObjectStatus(static_cast<int64_t>(target));
    // The level is the low byte of the status head, so a head of 0x0123 gives 0x23, level 35. A
    // target without a status record is shown as level 1.
    const int32_t level = status ? (status->head & 0xFF) : 1;
    const CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    if (auto* name = LuaGlueFindControl<UIStaticTextOptional>(window, "UIStaticTextOptional", "name"))
    {
        TargetColourText(name, level);
        name->SetText(world ? world->GetCharacterName(target).c_str() : "");
    }
    if (auto* levelText = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "level"))
    {
        levelText->SetText(("Lv " + std::to_string(level)).c_str());
        TargetColourText(levelText, level);
    }
    // Mode 0 fills the character controls and mode 1 the prop controls; another mode has nothing
    // more to fill and counts as done. The name and level above are optional, so a layout without
    // them still gets this far.
    const bool filled = mode == 0                 ? TargetInitCharacter(window, info)
                        : mode == kTargetModeProp ? TargetInitProp(window, info)
                                                  : true;
    // Registered only after a complete fill, so a window with missing controls gets no updates.
    if (filled)
        ui->AddUpdater(window);
}

void UpdateTarget(UILuaObject* frame)
{
    CGameInfo* info = TargetInfo();
    // The selected target's buffs (none without a list of them).
    std::deque<SBuffState> held;
    if (info)
    {
        const auto& all = info->GetObjectBuffs();
        // The lookup uses find, so a target without buffs adds no empty entry to the shared map.
        // The list is copied into held.
        if (auto it = all.find(static_cast<int64_t>(TargetSelected(info))); it != all.end())
            held = it->second;
    }
    // These pointers refer to elements of held, which must therefore stay alive and unchanged
    // until LuaGlueShowBuffs has returned. With no game state or no buffs the call is still made,
    // with an empty list.
    std::vector<const SBuffState*> buffs;
    for (const SBuffState& buff : held)
        buffs.push_back(&buff);
    LuaGlueShowBuffs(LuaGlueWindowOf(frame), info, buffs, true, "UpdateTarget");
}

void TargetUISubMenu(UILuaObject*)
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    CGameWorld* world = CGameWorld::Get();
    // The submenu is for player characters only; for any other target, or with none in the world,
    // nothing opens.
    if (!info || !ui || !world || world->GetObjectType(TargetSelected(info)) != OBJECT_KIND_PC)
        return;
    int x = 0;
    int y = 0;
    ui->GetMousePos(&x, &y);
    ui->OpenSubmenu(x, y, 2);
}

int32_t uiTarget_GetGage()
{
    CGameInfo* info = TargetInfo();
    // The condition covers both tests, so the target's MP is read only for a player character with
    // a record. A monster or a villager gives 0, as does a missing game state; uiTarget_GetMaxGage
    // works the same way.
    return info && TargetIsKnownPc(info) ? GetTargetMp() : 0;
}

int32_t uiTarget_GetMaxGage()
{
    CGameInfo* info = TargetInfo();
    return info && TargetIsKnownPc(info) ? GetTargetMaxMp() : 0;
}

int32_t GetDragItemMaxCount()
{
    UIManager* ui = TargetUi();
    // The count of the current drag is the upper limit offered to the script; without a UI manager
    // it is 0, a count that DropSelectItemCount refuses.
    return ui ? ui->GetDragInfo()->count : 0;
}

void DropSelectItemCount(int32_t count)
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (count < 1 || !info || !ui)
        return;
    // The drag record is copied, so the switch below works on one fixed state even if a call it
    // makes changes the manager's own record. The kind says where the drag came from, and for
    // kinds 0 and 4 pendingKind says where it is going.
    const SDragInfo drag = *ui->GetDragInfo();
    switch (drag.kind)
    {
    case 0:
        if (drag.pendingKind == 0)
        {
            // The count has to be stored before the window opens: the drop itself is sent later by
            // ItemDel, which reads it back from the game state.
            info->SetDropItemCount(count);
            TargetOpenAtMouse(ui, kTargetDeleteWindow);
        }
        else if (drag.pendingKind == 4)
            TargetSend(PACKET_CS_SELL_ITEM, drag.extra[2], count);
        break;
    case 4:
        if (drag.pendingKind == 0)
            TargetSend(PACKET_CS_BUY_ITEM, drag.typeId, count);
        break;
    case 5: TargetSend(HEADER_CS_ADD_ITEM_TO_EXCHANGE_LIST, drag.extra[2], count); break;
    case 6: {
        // The loot request travels by address, and the slot goes in the second argument. The
        // struct lives until the end of this case, which is long enough for the call.
        SLootRequest loot;
        loot.serial = static_cast<uint32_t>(drag.extra[2]);
        loot.count = count;
        TargetSend(HEADER_CS_LOOT_ITEM, reinterpret_cast<intptr_t>(&loot), info->GetPendingLootSlot());
        break;
    }
    case 7: {
        // Into the processing list: never more than the inventory stack holds.
        const SItemData* inventory = info->GetInventoryItem(drag.extra[2]);
        const SItemData* entry = info->FindStuffItem(drag.extra[2]);
        // The sum is made in 64 bits so that a large count cannot overflow. With 10 in the
        // inventory and 7 already listed, a count of 3 passes (10 >= 10) and 4 does not (10 < 11).
        // If either record is missing there is nothing to compare, and the request is sent as it
        // is.
        if (!inventory || !entry || int64_t(inventory->count) >= int64_t(entry->count) + count)
            TargetSend(PACKET_CS_ADD_PROCESSING_ITEM, drag.extra[2], count);
        break;
    }
    case 8:
        // The attachment waiting in the send window takes the count chosen.
        if (SItemData* pending = info->GetSendPostItem(); pending->typeId != 0)
        {
            pending->count = count;
            pending->stackFlag = count > 1 ? 1 : 0;
            ui->SendEvent(UIID_SEND_POST, 57);
        }
        break;
    case 13:
        // The same two steps as for kind 0, in the same order. ItemDel later tells the two sources
        // apart by the drag kind, so the drag record must still be in place when the player
        // confirms.
        info->SetDropItemCount(count);
        TargetOpenAtMouse(ui, kTargetDeleteWindow);
        break;
    default: break;
    }
}

void ItemCountCheck(UILuaObject* frame)
{
    UIManager* ui = TargetUi();
    if (!ui)
        return;
    // The dragged count serves twice: as the input limit of the hidden edit and as the number
    // first shown in the line, so the player starts from the full stack.
    const int32_t count = ui->GetDragInfo()->count;
    if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
        hidden->SetInputLimit(count);
    auto* pEditCount =
        LuaGlueFindControl<UISingleLineEditControl>(LuaGlueWindowOf(frame), "UISingleLineEditControl", "line");
    KASSERT(pEditCount);
    if (pEditCount)
        pEditCount->SetText(std::to_string(count).c_str());
}

void uiItemDelSelect_Init(UILuaObject* frame)
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (!info || !ui)
        return;
    const SDragInfo& drag = *ui->GetDragInfo();
    const SItemData* item = nullptr;
    // The slot number in extra[2] has a meaning only together with the kind: 0 looks in the
    // inventory, 13 in the bank. With another kind, or an empty slot, the text is left as it is.
    if (drag.kind == 0)
        item = info->GetInventoryItem(drag.extra[2]);
    else if (drag.kind == 13)
        item = info->GetBankItem(drag.extra[2]);
    auto* pText = LuaGlueFindControl<UIStaticTextMultilineNoScroll>(LuaGlueWindowOf(frame),
                                                                    "UIStaticTextMultilineNoScroll", "diallog_texts");
    KASSERT(pText);
    if (!item || !pText)
        return;
    std::string storage;
    const char* format = GetStringText(GetSystemTextStringId(136), storage);
    // The text of the data is never a format: its mark takes the item's name by position.
    pText->SetText(LuaGlueFillText(format, {item->name}).c_str());
}

void ItemDel()
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    if (!info || !ui)
        return;
    const SDragInfo& drag = *ui->GetDragInfo();
    // Only the two kinds that can open the deletion window are accepted, since extra[2] is used as
    // a slot number below.
    if (drag.kind != 0 && drag.kind != 13)
        return;
    SSlotRef slot;
    // The packet has its own numbering of the source: drag kind 0 stays 0 and drag kind 13 becomes
    // 1.
    slot.kind = drag.kind == 0 ? 0 : 1;
    slot.slot = static_cast<uint32_t>(drag.extra[2]);
    // The count is the one DropSelectItemCount stored before it opened the window.
    TargetSend(HEADER_CS_DISCARD_SLOT_ITEM, reinterpret_cast<intptr_t>(&slot), info->GetDropItemCount());
}

void StatusButtonClick()
{
    if (UIManager* ui = TargetUi())
    {
        // The window is shown first and then told to update its tab, so the event reaches a window
        // that is already open.
        ui->ShowWindow(UIID_CHAR, true);
        ui->SendEvent(UIID_CHAR, kTargetEventUpdateTab);
    }
}

void uiCombatButton_ButtonClick()
{
    CGameInfo* info = TargetInfo();
    UIManager* ui = TargetUi();
    // A player whose combat job is 0 has no combat skills to show, so the button does nothing. The
    // life button has no such condition.
    if (info && ui && info->GetCombatJob() != 0)
        ui->ShowWindow(UIID_SKILL, true);
}

void uiLifeButton_ButtonClick()
{
    if (UIManager* ui = TargetUi())
        ui->ShowWindow(UIID_SKILL, true);
}
} // namespace LuaGlue
