// The stuff-making window's script functions.
#include "client/script/LuaGlueStuffMake.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueMissing.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueDrag.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIItemListBox.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "common/PacketIds.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
// The slot controls are numbered 0 to 4, so every loop over them stays below this count.
constexpr int32_t kStuffMakeSlots = 5;
// The skillStatusType of the recipes this window lists. MakingFillRecipeTree also takes it as the
// switch to the stuff records; another status type is looked up in the material lists.
constexpr int32_t kStuffMakeStatusType = 6;
constexpr int32_t kStuffMakeNoRecordBox = 24;
// The two drag kinds tell the drop handlers where an item came from: this one leaves a processing
// slot and is taken back by StuffMake_ItemDrop, the next leaves the material list and is added by
// StuffMake_Drop.
constexpr int32_t kStuffMakeDragProcessing = 7;
constexpr int32_t kStuffMakeDragMaterials = 12;

// Closing cancels the prepared recipe only after the window has shown it.
bool stuffMakeRefreshed = false;

// The window's requests all pass through here. Without a network manager the request is dropped
// silently, and arguments a packet has no use for go out as 0.
void StuffMakeSend(int type, intptr_t data = 0, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data, value);
}

UIManager* StuffMakeUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// StuffMakeNumbered("Icon_", 2) gives "Icon_2", the control name of the third slot.
std::string StuffMakeNumbered(const char* name, int32_t n)
{
    return name + std::to_string(n);
}

template <typename T>
T* StuffMakeFind(UIWindow* window, const char* className, const std::string& name)
{
    return LuaGlueFindControl<T>(window, className, name.c_str());
}

void StuffMake_HideProcessBoxes(UIWindow* window)
{
    for (int32_t i = 0; i < kStuffMakeSlots; ++i)
    {
        UIWallpaper* pWallpaper =
            StuffMakeFind<UIWallpaper>(window, "UIWallpaper", StuffMakeNumbered("Process_Box_", i));
        KASSERT(pWallpaper);
        if (pWallpaper)
            pWallpaper->SetShow(false);
    }
}

// The record of a processing slot's icon, null (after the report) when the slot is missing.
const SItemData* StuffMakeSlotItem(UILuaObject* frame, int32_t index)
{
    UIItem* pItem = StuffMakeFind<UIItem>(LuaGlueWindowOf(frame), "UIItem", StuffMakeNumbered("Icon_", index));
    KASSERT(pItem);
    return pItem ? pItem->GetItemData() : nullptr;
}

// A slot control's record; null for another class, reported as the script's error.
const SItemData* StuffMakeControlItem(UILuaObject* item, const char* function)
{
    UIItem* control = LuaGlueObjectAs<UIItem>(item, function, "UIItem");
    return control ? control->GetItemData() : nullptr;
}

// A slot without an item still holds a record, one of the empty type, so a non-null record alone
// does not prove there is an item. Handlers test this before they send a serial.
bool StuffMakeIsEmpty(const SItemData& item)
{
    return item.itemType == gameInfo::ITEM_TYPE_EMPTY;
}

// Whether putting count more units of the inventory slot's stack into the processing list
// stays within what the stack holds (a slot the list does not hold yet always does: the
// server judges it).
bool StuffMakeFits(CGameInfo* info, int32_t slot, int32_t count)
{
    const SItemData* inventory = info->GetInventoryItem(slot);
    const SItemData* entry = info->FindStuffItem(slot);
    if (!inventory || !entry)
        return true;
    // With 10 in the stack and 7 in the list, 3 more fit (10 >= 10) and 4 do not (10 < 11). The
    // sum is made in 64 bits so that large counts cannot wrap.
    return int64_t(inventory->count) >= int64_t(entry->count) + count;
}

// Starts a drag that the drop handlers later read: they take the item's serial from extra[2] and
// the amount from count, so neither branch below may touch those two.
void StuffMakeDragFrom(const SItemData& record, int32_t kind, bool withState)
{
    UIManager* ui = StuffMakeUi();
    if (!ui)
        return;
    SDragInfo drag = LuaGlueItemDrag(record, kind);
    if (withState)
    {
        drag.extra[6] = record.usable != 0;
    }
    else
    {
        // Without the item's state the drag carries its serial alone.
        drag.extra[0] = 0;
        drag.extra[1] = 0;
    }
    ui->StartDrag(&drag);
}

// The name in what appears only in the report about a missing control. The pointer is tested again
// afterwards, so a layout without the control loses its text and nothing else.
void StuffMakeSetText(UIWindow* window, const char* className, const std::string& name, const std::string& text,
                      const char* what)
{
    UIStaticText* pText = StuffMakeFind<UIStaticText>(window, className, name);
    LUAGLUE_FOUND(pText, what);
    if (pText)
        pText->SetText(text.c_str());
}

// The materials the recipe's stuff type takes, from the inventory in its key order.
void StuffMake_FillItemList(UIWindow* window, CGameInfo* info, int32_t skillId)
{
    UIItemListBox* pItemListBox = LuaGlueFindControl<UIItemListBox>(window, "UIItemListBox", "ItemList");
    KASSERT(pItemListBox);
    if (!pItemListBox)
        return;
    // Cleared before the recipe is checked, so a skill without a making record leaves an empty
    // list and not the materials of the recipe shown before.
    pItemListBox->ClearItem();
    if (!info->HasStuffSkill(skillId))
    {
        const std::string text = "StuffMake: processing skill " + std::to_string(skillId) + " has no making record";
        LuaGlueReportOnce(text, text.c_str());
        return;
    }
    const int32_t stuffType = info->GetStuffType(skillId);
    for (const auto& entry : info->GetInventory())
    {
        // An inventory item whose type has no table record has no stuff type to compare and is
        // left out.
        const SItemInfo* record = info->FindItemInfo(entry.second.typeId);
        if (record && record->stuffType == stuffType)
            pItemListBox->AddItem(&entry.second, "sort");
    }
}

// Serves filled and empty slots alike: an empty one gets an empty record and empty texts, but its
// process box is shown too. After a refresh all five boxes are therefore visible, until
// StuffMake_Init hides them again.
void StuffMakeShowSlot(UIWindow* window, int32_t i, const SItemData& item, const std::string& name,
                       const std::string& count)
{
    if (UIItem* pItem = StuffMakeFind<UIItem>(window, "UIItem", StuffMakeNumbered("Icon_", i)))
        pItem->SetItem(&item);
    UIStaticTextOptional* pItemText =
        StuffMakeFind<UIStaticTextOptional>(window, "UIStaticTextOptional", StuffMakeNumbered("Name_", i));
    KASSERT(pItemText);
    if (pItemText)
        pItemText->SetText(name.c_str());
    StuffMakeSetText(window, "UIStaticText", StuffMakeNumbered("stuff_Count_", i), count, "pNumeralText");
    UIWallpaper* pWallpaper = StuffMakeFind<UIWallpaper>(window, "UIWallpaper", StuffMakeNumbered("Process_Box_", i));
    KASSERT(pWallpaper);
    if (pWallpaper)
        pWallpaper->SetShow(true);
}

void StuffMakeShowProducts(UIWindow* window, CGameInfo* info)
{
    // Each result is written to the same three controls, so the last one in the results' order is
    // the one left on view.
    for (const auto& entry : info->GetStuffResults())
    {
        if (UIItem* icon = LuaGlueFindControl<UIItem>(window, "UIItem", "Icon"))
        {
            icon->SetItem(&entry.second);
            icon->SetCoolTime(0.0f);
            icon->SetEnable(true);
        }
        UIStaticTextOptional* pItemText =
            LuaGlueFindControl<UIStaticTextOptional>(window, "UIStaticTextOptional", "Name");
        KASSERT(pItemText);
        if (pItemText)
            pItemText->SetText(entry.second.name.c_str());
        StuffMakeSetText(window, "UIStaticText", "Amount", std::to_string(entry.second.count), "pNumeralText");
    }
}

// The refreshing flag changes only the name under which a missing button is reported, not what
// happens to the button.
void StuffMakeEnableStart(UIWindow* window, bool enable, bool refreshing)
{
    UIImageButton* pProcessBtn = LuaGlueFindControl<UIImageButton>(window, "UIImageButton", "Process_Btn");
    LUAGLUE_FOUND(pProcessBtn, refreshing ? "pStartButton" : "pProcessBtn");
    if (pProcessBtn)
        pProcessBtn->Enable(enable);
}

// The cover lies over the window's content while the selected recipe cannot be made:
// StuffMake_SelectUnable shows it, StuffMake_SelectAble and StuffMake_Init take it away.
void StuffMakeCover(UIWindow* window, bool shown)
{
    UIWallpaper* pSelectWallpaper = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Content_Alpha_Box");
    KASSERT(pSelectWallpaper);
    if (pSelectWallpaper)
        pSelectWallpaper->SetShow(shown);
}

void StuffMakeShowContent(UIWindow* window, bool shown)
{
    UIWallpaper* pContent = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Production_content");
    KASSERT(pContent);
    if (pContent)
        pContent->SetShow(shown);
}
} // namespace

namespace LuaGlue
{
// Collects the skills in a map by group first and adds rows afterwards, which yields the ascending
// group order; inside a group the skills keep the order of the learned list. Rows are appended to
// what the tree holds, so the caller must clear it before filling it again.
void MakingFillRecipeTree(UITreeControl* tree, int32_t statusType)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!tree || !info)
        return;
    const bool items = statusType != kStuffMakeStatusType;
    std::map<int32_t, std::vector<int32_t>> groups;
    for (const auto& entry : info->GetLearnedSkills())
    {
        const int32_t skillId = entry.first;
        const SSkillInfo* skill = info->FindSkillInfo(skillId);
        if (!skill || skill->skillStatusType != statusType)
            continue;
        // For status type 6 a skill needs a stuff record; for another type it needs a material
        // list. The group id below is read from the same source, so both choices must change
        // together.
        const bool listed = items ? info->GetMaterialList(skillId) != nullptr : info->HasStuffSkill(skillId);
        if (!listed)
        {
            const std::string text = "making skill " + std::to_string(skillId) + " has no making record";
            LuaGlueReportOnce(text, text.c_str());
            continue;
        }
        // A group comes into being with its first listed skill, so no title is added for a group
        // whose skills were all left out.
        groups[items ? info->GetItemSkillGroupId(skillId) : info->GetStuffSkillGroupId(skillId)].push_back(skillId);
    }
    for (const auto& group : groups)
    {
        const char* title = info->GetString(info->GetMakingGroupStringId(group.first));
        // The title row has the value 0, which StuffMake_SelectStuffMaking takes as no recipe, so
        // picking a title requests nothing. A missing title string gives a row with empty text and
        // keeps the skills below it reachable.
        UITreeControlItem* root = tree->AddRootItem(title ? title : "", nullptr, 0);
        for (int32_t skillId : group.second)
            if (const SItemData* learned = info->GetLearnedSkill(skillId))
                tree->AddItem(root, learned->name.c_str(), nullptr, skillId);
    }
    tree->Refresh();
}

bool StuffMakeIsRefreshed()
{
    return stuffMakeRefreshed;
}

// Puts the window in its state before a recipe is chosen: start button off, content and process
// boxes hidden, tree filled anew. The refreshed flag is cleared as well, so closing now sends no
// cancel.
void StuffMake_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    StuffMakeCover(window, false);
    StuffMakeEnableStart(window, false, false);
    UITreeControl* pContentTree = LuaGlueFindControl<UITreeControl>(window, "UITreeControl", "ContentTree");
    KASSERT(pContentTree);
    if (pContentTree)
    {
        pContentTree->Clear();
        MakingFillRecipeTree(pContentTree, kStuffMakeStatusType);
    }
    stuffMakeRefreshed = false;
    StuffMakeShowContent(window, false);
    StuffMake_HideProcessBoxes(window);
}

// Rebuilds the window from the processing state that CGameInfo holds and sends nothing itself. It
// is the second half of a selection: StuffMake_SelectStuffMaking only asks the server to prepare
// the recipe, and the content stays hidden until this function runs.
void StuffMake_RefreshStuffMake(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // Two flags with different readers: this one makes StuffMake_StuffMakeClose send the cancel,
    // the one in CGameInfo lets StuffMake_StuffMakingStart send the start.
    stuffMakeRefreshed = true;
    info->SetStuffMakeRefresh(true);
    const SStuffMakeState& state = *info->GetStuffMakeState();
    StuffMake_FillItemList(window, info, state.skillId);
    StuffMakeShowContent(window, true);
    StuffMakeSetText(window, "UIStaticText", "LPPoint", std::to_string(state.neededLp), "pLpPointText");
    // The server's first processing value: non-zero when it lets the processing start.
    StuffMakeEnableStart(window, state.successRate != 0, true);
    // Both loops share this counter. With two entries the first loop fills slots 0 and 1 and the
    // second empties 2, 3 and 4, so nothing of an earlier recipe remains. Entries after the fifth
    // are not shown.
    int32_t slot = 0;
    for (const auto& entry : info->GetStuffItems())
    {
        if (slot >= kStuffMakeSlots)
            break;
        StuffMakeShowSlot(window, slot++, entry.second, entry.second.name, std::to_string(entry.second.count));
    }
    for (; slot < kStuffMakeSlots; ++slot)
        StuffMakeShowSlot(window, slot, SItemData::MakeEmpty(0), "", "");
    StuffMakeShowProducts(window, info);
    window->DoRefresh();
}

void StuffMake_SelectStuffMaking(UILuaObject* frame)
{
    const int value = LuaGlueSelectedContentValue(frame);
    // 0 stands for a group title or no selection; the recipe rows carry their skill id.
    if (value == 0)
        return;
    PrintConsole("SelectStuffMaking %d", value);
    // Asked again by the game when a processing has ended.
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SetCurrentProcessingId(static_cast<uint32_t>(value));
    StuffMakeSend(PACKET_CS_PREPARE_PROCESSING, value);
}

// Together with StuffMake_SelectUnable this keeps cover and start button opposed: a recipe that
// can be made has no cover and a live button, one that cannot has the cover and a dead button.
void StuffMake_SelectAble(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    StuffMakeCover(window, false);
    StuffMakeEnableStart(window, true, false);
}

void StuffMake_SelectUnable(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    StuffMakeCover(window, true);
    StuffMakeEnableStart(window, false, false);
}

// Asks for one unit of the clicked material to be added. Nothing changes on screen here; the slots
// are redrawn from CGameInfo by the next StuffMake_RefreshStuffMake.
void StuffMake_ItemClick(UILuaObject* item)
{
    const SItemData* record = StuffMakeControlItem(item, "StuffMake_ItemClick");
    CGameInfo* info = LuaGlueGameInfo();
    if (!record || !info || StuffMakeIsEmpty(*record))
        return;
    // The list is searched by item type, not by serial. If it already holds 5 of the type and the
    // clicked stack has 5, the click is ignored; with 4 in the list one more is requested.
    const SItemData* entry = info->FindStuffItemByType(record->typeId);
    if (entry && entry->count >= record->count)
        return;
    StuffMakeSend(PACKET_CS_ADD_PROCESSING_ITEM, record->serial, 1);
}

// Adds one unit to a slot that is already filled. The slot record's serial is also the key of the
// inventory stack it came from, which is how the two counts are brought together.
void StuffMake_UpStuffItem(UILuaObject* frame, int32_t index)
{
    const SItemData* item = StuffMakeSlotItem(frame, index);
    CGameInfo* info = LuaGlueGameInfo();
    if (!item || !info || StuffMakeIsEmpty(*item))
        return;
    const SItemData* inventory = info->GetInventoryItem(item->serial);
    // A stack of 8 with 7 in the slot allows one more, with 8 in the slot it does not. Unlike in
    // StuffMakeFits, a stack missing from the inventory blocks the request.
    if (inventory && int64_t(inventory->count) >= int64_t(item->count) + 1)
        StuffMakeSend(PACKET_CS_ADD_PROCESSING_ITEM, item->serial, 1);
}

// Takes one unit out of the slot. No inventory count is needed, since the amount only goes down.
void StuffMake_DownStuffItem(UILuaObject* frame, int32_t index)
{
    const SItemData* item = StuffMakeSlotItem(frame, index);
    if (!item)
        return;
    PrintConsole("DownStuffItem %d %d", index, item->itemType);
    if (!StuffMakeIsEmpty(*item))
        StuffMakeSend(PACKET_CS_REMOVE_PROCESSING_ITEM, item->serial, 1);
}

// Moves what is left of the stack into the slot with a single request: with 20 in the inventory
// and 6 in the slot it asks for 14.
void StuffMake_AllStuffItem(UILuaObject* frame, int32_t index)
{
    const SItemData* item = StuffMakeSlotItem(frame, index);
    CGameInfo* info = LuaGlueGameInfo();
    if (!item || !info || StuffMakeIsEmpty(*item))
        return;
    const SItemData* inventory = info->GetInventoryItem(item->serial);
    // Leaves when nothing is left to add, so the amount sent is at least 1.
    if (!inventory || inventory->count <= item->count)
        return;
    // Counts come from the server: the rest of the stack is worked out without overflow.
    const int64_t rest = std::min<int64_t>(int64_t(inventory->count) - item->count, INT32_MAX);
    StuffMakeSend(PACKET_CS_ADD_PROCESSING_ITEM, item->serial, static_cast<intptr_t>(rest));
}

// Empties the slot in one request by sending its full count as the amount to remove, where
// StuffMake_DownStuffItem sends 1.
void StuffMake_StuffItemRClick(UILuaObject* item)
{
    const SItemData* record = StuffMakeControlItem(item, "StuffMake_StuffItemRClick");
    if (record && !StuffMakeIsEmpty(*record))
        StuffMakeSend(PACKET_CS_REMOVE_PROCESSING_ITEM, record->serial, record->count);
}

void StuffMake_DragStart(UILuaObject* item, UILuaObject*)
{
    const SItemData* record = StuffMakeControlItem(item, "StuffMake_DragStart");
    if (record && !StuffMakeIsEmpty(*record))
        StuffMakeDragFrom(*record, kStuffMakeDragProcessing, false);
}

// The item's type must have a table record, otherwise no drag starts. The drag also carries the
// usable state, which a drag out of a processing slot leaves out.
void StuffMake_ItemDragStart(UILuaObject* item)
{
    const SItemData* record = StuffMakeControlItem(item, "StuffMake_ItemDragStart");
    CGameInfo* info = LuaGlueGameInfo();
    if (record && info && !StuffMakeIsEmpty(*record) && info->FindItemInfo(record->typeId))
        StuffMakeDragFrom(*record, kStuffMakeDragMaterials, true);
}

void StuffMake_Drop(UILuaObject* frame)
{
    UIManager* ui = StuffMakeUi();
    CGameInfo* info = LuaGlueGameInfo();
    if (!ui || !info)
        return;
    // Taken as a copy, so its values hold even after StartDrag below gives the manager a new drag.
    const SDragInfo drag = *ui->GetDragInfo();
    // Drags of another kind, such as one out of a processing slot, add nothing and only lead to
    // the refresh at the end.
    if (drag.kind == 0 || drag.kind == kStuffMakeDragMaterials)
    {
        // A drag of one unit is requested at once. From two units on the player is asked for the
        // number first, so this function sends nothing for them.
        if (drag.count < 2)
        {
            if (StuffMakeFits(info, drag.extra[2], drag.count))
                StuffMakeSend(PACKET_CS_ADD_PROCESSING_ITEM, drag.extra[2], drag.count);
        }
        else
        {
            // The drag is started again under the processing kind before the count window opens at
            // the mouse position. Count and serial are carried over unchanged.
            SDragInfo counted = drag;
            counted.kind = kStuffMakeDragProcessing;
            ui->StartDrag(&counted);
            int x = 0;
            int y = 0;
            ui->GetMousePos(&x, &y);
            ui->OpenWindow(UIID_ITEM_COUNT, x, y);
        }
    }
    LuaGlueWindowOf(frame)->DoRefresh();
}

// The way back from StuffMake_Drop: a processing drag let go here has its whole count removed from
// the list, without asking for a number. Other kinds only refresh the window.
void StuffMake_ItemDrop(UILuaObject* frame)
{
    UIManager* ui = StuffMakeUi();
    if (!ui)
        return;
    const SDragInfo& drag = *ui->GetDragInfo();
    if (drag.kind == kStuffMakeDragProcessing)
        StuffMakeSend(PACKET_CS_REMOVE_PROCESSING_ITEM, drag.extra[2], drag.count);
    LuaGlueWindowOf(frame)->DoRefresh();
}

void StuffMake_StuffMakingStart(UILuaObject*)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // The flag is set by StuffMake_RefreshStuffMake. Without it no prepared recipe has been shown,
    // and the player gets a message box in place of the request.
    if (info->IsStuffMakeRefresh())
        StuffMakeSend(PACKET_CS_START_PROCESSING);
    else if (UIManager* ui = StuffMakeUi())
        ui->ShowMessageBoxById(-1, -1, kStuffMakeNoRecordBox, 0);
}

// Closes the window first and then cancels on the server, but only if a recipe was shown. The flag
// is not reset here; StuffMake_Init does that.
void StuffMake_StuffMakeClose()
{
    if (UIManager* ui = StuffMakeUi())
        ui->CloseWindow(UIID_STUFF_MAKE);
    if (stuffMakeRefreshed)
        StuffMakeSend(PACKET_CS_CANCEL_PROCESSING);
    DeleteTooltip();
}
} // namespace LuaGlue
