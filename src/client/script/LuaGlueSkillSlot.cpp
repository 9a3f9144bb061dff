// The skill slot bar's script functions.
#include "client/script/LuaGlueSkillSlot.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueWindows.h"
#include "client/tables/ModelsInfo.h"
#include "client/tables/SkillInfo.h"
#include "client/terrain/TimeOfDay.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIVertexGage.h"
#include "client/ui/core/UIAniButton.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Keeps the quick slot bar in step with the records stored in CGameInfo. Types 0 to 3 are pages
// that take turns on one set of twelve controls, while types 4 and 5 are rows with controls of
// their own. A drag is described in an SDragInfo held by the UI manager, and the drop functions
// choose by its kind what to store and show. A check that scripts call repeatedly enables or
// disables the skills shown by level, job class, target, range and cost. The six command buttons,
// the experience gauges, the post button and the time icon are served here too.
constexpr int32_t kSlotCount = 12;
constexpr int32_t kSlotTypeCount = 6;
constexpr int32_t kSlotPageCount = 4;
constexpr int32_t kSlotAltRow = 4;
constexpr int32_t kSlotCtrlRow = 5;
constexpr int32_t kSlotCommandCount = 6;
constexpr const char* kSlotNullImage = "UIAlpha\\UIAllNullAlpha_black.dds";

// Calls skipped so far by uiSkillSlot_CheckDistance; it runs through 0, 1 and 2.
int32_t s_slotCheckCounter = 0;

CGameInfo* SlotInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

UIManager* SlotUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// The control name of a quick slot by its row's format.
std::string GetQuickSlotControlName(int32_t slot, int32_t type)
{
    // Slot 7 is "num7" on each of the four pages, "text7" in row 4 and "ctrl7" in row 5. As the
    // pages share controls, code that works on a page's control must first know that this page is
    // the one shown.
    const char* format = type == kSlotAltRow ? "text" : (type == kSlotCtrlRow ? "ctrl" : "num");
    return format + std::to_string(slot);
}

UIItem* SlotControl(UIWindow* frame, int32_t slot, int32_t type)
{
    return LuaGlueFindControl<UIItem>(frame, "UIItem", GetQuickSlotControlName(slot, type).c_str());
}

// An empty record still carries its own position, and it is marked usable so that an empty slot is
// not drawn as disabled.
SItemData SlotEmpty(int32_t slot, int32_t type)
{
    SItemData empty;
    empty.typeId = -1;
    empty.itemType = gameInfo::ITEM_TYPE_EMPTY;
    empty.count = 0;
    empty.serial = -1;
    empty.quickSlotIndex = slot;
    empty.quickSlotBar = type;
    empty.usable = 1;
    return empty;
}

bool SlotIsEmpty(const SItemData& record)
{
    // Either mark alone makes a record empty, so a record with a valid type id but the empty item
    // type counts as empty too.
    return record.typeId == -1 || record.itemType == gameInfo::ITEM_TYPE_EMPTY;
}

// Shows the slot's record (or its empty record) with the record's enabled flag.
void SlotShow(UIWindow* frame, CGameInfo* info, int32_t slot, int32_t type, bool clearCoolTime)
{
    UIItem* item = SlotControl(frame, slot, type);
    if (!item)
        return;
    const SItemData* record = info->GetQuickSlotItem(slot, type);
    const SItemData empty = SlotEmpty(slot, type);
    item->SetItem(record ? record : &empty);
    item->SetEnable(record ? record->usable != 0 : true);
    // A change of page passes true, because the same control then stands for another slot and
    // would go on showing the old slot's cool time. SetSlotItem passes false and leaves the cool
    // time as it is.
    if (clearCoolTime)
        item->SetCoolTime(0.0f);
}

// Shows and stores a new record of the slot.
void SlotPut(UIItem* item, CGameInfo* info, const SItemData& record, int32_t type)
{
    // Without a control the record is still stored, and it appears when the slot is next shown.
    if (item)
    {
        item->SetItem(&record);
        item->SetEnable(record.usable != 0);
        item->SetCoolTime(0.0f);
    }
    // The call passes the type but no slot, so quickSlotIndex must be set in the record before
    // SlotPut is called.
    info->SetQuickSlotItem(record, type);
}

bool SlotArgs(int32_t slot, int32_t type, const char* function)
{
    // The slot is tested first, and a bad slot ends the test before the type is looked at.
    return LuaGlueInRange(slot, 0, kSlotCount, function, "slot") &&
           LuaGlueInRange(type, 0, kSlotTypeCount, function, "type");
}

void SlotSetTexts(SItemData& record, const char* image, const char* name)
{
    // A lookup can succeed and still hand back a null text, which must not be assigned to a
    // string.
    record.imageName = image ? image : "";
    record.name = name ? name : "";
}

void SlotDropFromInventory(UIItem* item, CGameInfo* info, const SDragInfo& drag, int32_t slot, int32_t type)
{
    // Refused before anything is touched, so the slot keeps what it held.
    if (GetItemCategory(drag.slot) == 20)
        return;
    if (item && !SlotIsEmpty(*item->GetItemData()))
        info->RemoveQuickSlotItem(slot, type);
    SItemData record;
    record.typeId = drag.typeId;
    record.itemType = drag.slot;
    const char* image = nullptr;
    const char* name = nullptr;
    if (info->GetItemText(drag.typeId, image, name))
        SlotSetTexts(record, image, name);
    // The places in extra have fixed meanings: 0 and 1 are the durability and its maximum, 2 the
    // serial, 4 and 5 the source slot and type, 6 the usable flag. SlotDragStart fills 2, 4, 5 and
    // 6 only.
    record.durability = drag.extra[0];
    record.maxDurability = drag.extra[1];
    record.count = drag.count;
    record.stackFlag = drag.count > 1 ? 1 : 0;
    record.serial = drag.extra[2];
    record.quickSlotIndex = slot;
    record.quickSlotBar = type;
    record.usable = drag.extra[6] ? 1 : 0;
    SlotPut(item, info, record, type);
}

void SlotDropFromSkills(UIItem* item, CGameInfo* info, const SDragInfo& drag, int32_t slot, int32_t type)
{
    const SSkillInfo* skill = info->FindSkillInfo(drag.typeId);
    // Skills of status type 4 cannot be put on the bar. A skill without a table record is not
    // stopped here.
    if (skill && skill->skillStatusType == 4)
        return;
    if (item && !SlotIsEmpty(*item->GetItemData()))
        info->RemoveQuickSlotItem(slot, type);
    SItemData record;
    record.typeId = drag.typeId;
    const char* image = nullptr;
    const char* name = nullptr;
    if (info->GetSkillText(drag.typeId, image, name))
        SlotSetTexts(record, image, name);
    // For a skill the count is its level, not an amount, so the stack flag stays 0 even at level
    // 5.
    record.count = drag.count;
    record.stackFlag = 0;
    record.itemType = drag.slot;
    record.serial = drag.extra[2];
    record.quickSlotIndex = slot;
    record.quickSlotBar = type;
    record.usable = drag.extra[6] ? 1 : 0;
    SlotPut(item, info, record, type);
}

// The dragged record as the drag record alone describes it.
SItemData SlotFromDrag(CGameInfo* info, const SDragInfo& drag, int32_t slot, int32_t type)
{
    SItemData record;
    record.typeId = drag.typeId;
    record.itemType = drag.slot;
    const char* image = nullptr;
    const char* name = nullptr;
    const int32_t category = GetItemCategory(drag.slot);
    // Items and skills have separate text lookups, so the category has to decide which one the
    // type id is given to. Of the categories handled, 100 goes to the skill texts and the listed
    // others to the item texts.
    const bool item =
        category == 20 || category == 97 || category == 98 || category == 99 || category == 101 || category == 102;
    if (item && info->GetItemText(drag.typeId, image, name))
        SlotSetTexts(record, image, name);
    else if (category == 100 && info->GetSkillText(drag.typeId, image, name))
        SlotSetTexts(record, image, name);
    record.count = drag.count;
    record.stackFlag = drag.count > 1 ? 1 : 0;
    record.serial = drag.extra[2];
    record.quickSlotIndex = slot;
    record.quickSlotBar = type;
    record.usable = drag.extra[6] ? 1 : 0;
    return record;
}

// Swaps two slots. With A in slot 2 dragged onto B in slot 5, A leaves the store, B is stored and
// shown in slot 2, then slot 5 is emptied and receives A as rebuilt from the drag. If slot 5 was
// empty, slot 2 is shown empty instead.
void SlotExchange(UIWindow* frame, UIItem* item, CGameInfo* info, const SDragInfo& drag, int32_t slot, int32_t type)
{
    const int32_t fromSlot = drag.extra[4];
    const int32_t fromType = drag.extra[5];
    // The source position comes from the drag record, so it is tested like the script's arguments,
    // and before the first change: a bad one leaves both slots as they were.
    if (!SlotArgs(fromSlot, fromType, "SlotDrop"))
        return;
    // Copied by value, because the target's control is given a new record further down while this
    // one still has to describe the old content.
    const SItemData target = item ? *item->GetItemData() : SlotEmpty(slot, type);
    info->RemoveQuickSlotItem(fromSlot, fromType);
    UIItem* source = SlotControl(frame, fromSlot, fromType);
    if (SlotIsEmpty(target))
    {
        const SItemData empty = SlotEmpty(fromSlot, fromType);
        if (source)
            source->SetItem(&empty);
    }
    else
    {
        SItemData moved = target;
        // The moved record must take on the source's position, since the store and later drags go
        // by the indices inside it.
        moved.quickSlotIndex = fromSlot;
        moved.quickSlotBar = fromType;
        info->SetQuickSlotItem(moved, fromType);
        if (source)
            source->SetItem(&moved);
    }
    if (source)
    {
        source->SetCoolTime(0.0f);
        // The gauge is found under the same name as the item control, so "num2" exists once as a
        // UIItem and once as a UIVertexGage.
        if (auto* gauge = LuaGlueFindControl<UIVertexGage>(frame, "UIVertexGage", source->GetName()))
            gauge->SetPercent(0.0f);
    }
    info->RemoveQuickSlotItem(slot, type);
    SlotPut(item, info, SlotFromDrag(info, drag, slot, type), type);
}

void SlotSetButton(UIImageButton* button, const SCommandMenuInfo* command)
{
    // A null command is the way to blank a button. Callers that mean to set one test the record
    // first, so a failed lookup does not wipe the button by accident.
    if (!command)
    {
        button->SetImages(kSlotNullImage, kSlotNullImage, kSlotNullImage, kSlotNullImage, kSlotNullImage);
        button->SetDesc("");
        return;
    }
    button->SetImages(command->imagename1.c_str(), command->imagename2.c_str(), command->imagename3.c_str(),
                      command->imagename4.c_str(), command->imagename5.c_str());
    button->SetDesc(command->toolTip.c_str());
}

UIImageButton* SlotCommandButton(UIWindow* frame, int32_t index)
{
    return LuaGlueFindControl<UIImageButton>(frame, "UIImageButton", ("CommandSlot" + std::to_string(index)).c_str());
}

float SlotDistance(const NiPoint3& a, const NiPoint3& b)
{
    return (a - b).Length();
}

// The in-range test: the slot takes its record's flag when the skill reaches, else it is off.
void SlotRangeTest(UIItem* item, const SItemData& record, float range, float distance)
{
    // A range of 0 means no limit. With range 5 a distance of 5 still passes and 5.1 does not.
    // Being in range never enables a slot whose record is marked unusable.
    item->SetEnable(range >= distance || range == 0.0f ? record.usable != 0 : false);
}

void SlotCheckTarget(UIItem* item, const SItemData& record, const SSkillInfo& skill, CGameInfo* info, int32_t level)
{
    CGameWorld* world = CGameWorld::Get();
    const uint64_t target = static_cast<uint64_t>(info->GetTargetId());
    // The id is 64 bits wide, and a target whose upper half is negative as a signed number counts
    // as no target.
    const bool hasTarget = info->HasTarget() && static_cast<int32_t>(target >> 32) >= 0;
    // Made unsigned so that one comparison catches both ends: -1 becomes 4294967295 and is above
    // 6.
    const uint32_t kind = static_cast<uint32_t>(skill.target);
    if (kind > 6)
    {
        item->SetEnable(false);
        return;
    }
    // A level the table does not list has no range (0: any distance).
    const bool listed = level >= 0 && level < static_cast<int32_t>(skill.levelSubject.size());
    float range = listed ? static_cast<float>(info->GetSkillLevelRange(record.typeId, level)) : 0.0f;
    const NiPoint3* playerPosition = world ? world->GetPlayerPosition() : nullptr;
    // A position skill measures from the point the ground selection shows, with or without a
    // target; without a point it keeps its record's flag.
    if (kind == 1)
    {
        NiPoint3 ground;
        if (world && playerPosition && world->GetGroundTarget(ground))
            SlotRangeTest(item, record, range, SlotDistance(ground, *playerPosition));
        else
            item->SetEnable(record.usable != 0);
        return;
    }
    if (kind != 0 || !hasTarget || !world)
    {
        // Without a target there is no distance to measure, so a skill of kind 0 is left enabled.
        // The other kinds go by their record's flag.
        item->SetEnable(kind == 0 ? true : record.usable != 0);
        return;
    }
    // For the player as target both pointers are the same, which gives a distance of 0.
    const NiPoint3* targetPosition =
        target == info->GetPlayerId() ? playerPosition : world->GetCharacterPosition(target);
    // When either position is missing the distance counts as 0, so the range test passes.
    const float distance = playerPosition && targetPosition ? SlotDistance(*targetPosition, *playerPosition) : 0.0f;
    // This result stands for relations and object types that the switch below does not handle; in
    // the other cases a later call replaces it.
    SlotRangeTest(item, record, range, distance);
    const SWorldObject* object = world->FindGameObject(target);
    // Other objects than player characters get a tenth of their model's radius added to the reach:
    // range 5 and radius 20 give 7, so a target 6.5 away is within it.
    if (object && object->kind != OBJECT_KIND_PC && target != info->GetPlayerId())
        if (const SModelInfo* model = info->GetModelInfo(object->modelId); model && model->actorRadius > 0.0f)
            range += model->actorRadius / 10.0f;
    if (!skill.targetAttribute)
    {
        SlotRangeTest(item, record, range, distance);
        return;
    }
    // Relations 1 and 2 go by range, while -1 and -2 enable the slot whatever the distance or the
    // record's flag. Relation 0 depends on the object type: type 0 is enabled outright, and types
    // 1, 3 and 6 go by range.
    switch (world->GetRelation(target))
    {
    case 0: {
        const int32_t type = world->GetObjectType(target);
        if (type == 0)
            item->SetEnable(true);
        else if (type == 1 || type == 3 || type == 6)
            SlotRangeTest(item, record, range, distance);
        break;
    }
    case 1:
    case 2: SlotRangeTest(item, record, range, distance); break;
    case -2:
    case -1: item->SetEnable(true); break;
    default: break;
    }
}

// Only ever turns a slot off, so it has to run after SlotCheckTarget, whose calls to SetEnable
// would otherwise undo it. A level outside the table has no costs to test.
void SlotCheckResources(UIItem* item, const SSkillInfo& skill, const SPcStatus& status, int32_t level)
{
    if (level < 0 || level >= static_cast<int32_t>(skill.levelSubject.size()))
        return;
    const SSkillLevelInfo& entry = skill.levelSubject[static_cast<size_t>(level)];
    // A cost counts only when its style is not zero, and having exactly the cost is enough: 30
    // needed with 30 left passes, with 29 left it does not.
    if ((entry.useHPStyle && entry.useHP > status.hp) ||
        (entry.useLPStyle && entry.useLP > static_cast<int64_t>(status.lp)) ||
        (entry.useMPStyle && entry.useMP > status.mp))
        item->SetEnable(false);
}

void CheckQuickSlotUsability(UIWindow* frame, CGameInfo* info, int32_t type)
{
    for (int32_t s = 0; s < kSlotCount; ++s)
    {
        UIItem* item = SlotControl(frame, s, type);
        if (!item)
            continue;
        // A copy, so the checks work on the record as it was when this slot's turn came.
        const SItemData record = *item->GetItemData();
        if (record.itemType != gameInfo::ITEM_TYPE_SKILL)
            continue;
        const SSkillInfo* skill = info->FindSkillInfo(record.typeId);
        if (!skill)
            continue;
        const int32_t level = record.count;
        // Level 0 or a skill of another job class is off whatever the target, so the range is not
        // looked at.
        if (level == 0 || info->GetJobClass() != skill->skillStatusType)
            item->SetEnable(false);
        else
            SlotCheckTarget(item, record, *skill, info, level);
        SlotCheckResources(item, *skill, *info->GetPcStatus(), level);
    }
}

void SlotSetPage(UILuaObject* frame, int32_t page)
{
    // The page is written as it is, so the first page reads 0. The variable declared in the
    // condition is still in scope in the else branch, where the assertion names it.
    if (auto* pSlotText = LuaGlueFindControl<UIStaticText>(LuaGlueWindowOf(frame), "UIStaticText", "numSlot_page"))
        pSlotText->SetText(std::to_string(page).c_str());
    else
        KASSERT(pSlotText);
    LuaGlue::SetSlotTabItem(frame, page);
}

void SlotSendToPlayer(int32_t message)
{
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessageToPlayer(message, 0, 0);
}

std::string SlotSystemText(int32_t messageId)
{
    std::string text;
    const char* value = GetStringText(GetSystemTextStringId(messageId), text);
    // Returned as a string of its own, so the caller does not depend on the local buffer handed to
    // the lookup.
    return value ? value : "";
}
} // namespace

namespace LuaGlue
{
void uiSkillSlot_SetExpGageTooltip(UILuaObject* frame, int32_t kind)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    if (!window || !info || (kind != 0 && kind != 1))
        return;
    const SPcStatus& s = *info->GetPcStatus();
    const bool life = kind == 0;
    // The texts of the data are never formats: their marks are filled by position.
    const std::string format = SlotSystemText(life ? 34 : 33) + ", %sLevel %d, %s" + SlotSystemText(32) +
                               (life ? "(Lxp) %d/%d" : "(Cxp) %d/%d");
    // The order of the values is the order of the marks: colour, level, colour, experience,
    // maximum.
    const std::string text = LuaGlueFillText(
        format.c_str(), {"^#00ffff", life ? int32_t(s.lifeLevel) : int32_t(s.combatLevel), "^#00ff00",
                         life ? s.lifeExp : s.combatExp, life ? info->GetMaxLifeExp() : info->GetMaxCombatExp()});
    if (auto* gauge = LuaGlueFindControl<UIGage>(window, "UIGage", life ? "CharacterEXP" : "JobEXP"))
        gauge->SetToolTipText(text.c_str());
}

void SetSlotItem(UILuaObject* frame, int32_t page)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    if (!window || !info)
        return;
    // Windows of another class skip this step and are filled all the same.
    if (auto* gameFrame = dynamic_cast<UIGameFrame*>(window))
        gameFrame->SetPickCheckByAlpha(true);
    uiSkillSlot_SetExpGageTooltip(frame, 0);
    uiSkillSlot_SetExpGageTooltip(frame, 1);
    auto* pMapText = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "miniMap_text");
    KASSERT(pMapText);
    if (pMapText)
    {
        pMapText->SetShow(false);
        const SLocalAreaInfo* area = info->GetLocalAreaTable().GetLocalAreaInfo(*info->GetCurrentLocalArea());
        if (area)
            pMapText->SetText(info->GetString(area->nameID));
    }
    for (int32_t t = 0; t < kSlotTypeCount; ++t)
        if (t > 3 || t == page)
            for (int32_t s = 0; s < kSlotCount; ++s)
                SlotShow(window, info, s, t, false);
    window->DoRefresh();
}

void SetSlotTabItem(UILuaObject* frame, int32_t page)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    if (!window || !info || !LuaGlueInRange(page, 0, kSlotPageCount, "SetSlotTabItem", "page"))
        return;
    // UpdateSlotItem, UpdateCoolTime and uiSkillSlot_CheckDistance ask for this tab to learn which
    // page the "num" controls stand for, so it must change together with what they show.
    info->SetQuickSlotTab(page);
    for (int32_t s = 0; s < kSlotCount; ++s)
        SlotShow(window, info, s, page, true);
    window->DoRefresh();
}

void uiSkillSlot_ClickedSlotUp(UILuaObject* frame)
{
    CGameInfo* info = SlotInfo();
    // Stops at page 3 and does not wrap round; a click there shows the same page again.
    if (info)
        SlotSetPage(frame, std::min(info->GetQuickSlotTab() + 1, kSlotPageCount - 1));
}

void uiSkillSlot_ClickedSlotDown(UILuaObject* frame)
{
    CGameInfo* info = SlotInfo();
    // Stops at page 0 in the same way.
    if (info)
        SlotSetPage(frame, std::max(info->GetQuickSlotTab() - 1, 0));
}

void SlotDragStart(UILuaObject* item, int32_t slot, int32_t type)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "SlotDragStart", "UIItem");
    UIManager* ui = SlotUi();
    if (!control || !ui)
        return;
    const SItemData& record = *control->GetItemData();
    // An empty slot starts no drag, so a drop need not expect an empty record from the bar.
    if (record.typeId == -1 || record.itemType == gameInfo::ITEM_TYPE_EMPTY)
        return;
    SDragInfo drag;
    drag.slot = record.itemType;
    drag.m_bDrag = true;
    // Kind 3 marks a drag that began on this bar. SlotDrop then picks SlotExchange, which finds
    // the source through extra 4 and 5.
    drag.kind = 3;
    drag.typeId = record.typeId;
    drag.count = record.count;
    drag.extra[2] = record.serial;
    drag.extra[4] = slot;
    drag.extra[5] = type;
    drag.extra[6] = record.usable != 0;
    ui->StartDrag(&drag);
}

void SlotDrop(UILuaObject* item, UILuaObject* frame, int32_t slot, int32_t type)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    // May be null when the object is no UIItem; the helpers allow for that and then change the
    // store without a control to show it.
    auto* control = dynamic_cast<UIItem*>(LuaGlueWindowOf(item));
    CGameInfo* info = SlotInfo();
    UIManager* ui = SlotUi();
    if (!window || !info || !ui || !SlotArgs(slot, type, "SlotDrop"))
        return;
    // Copied, so the description of the drag stays the same while slots and controls change.
    const SDragInfo drag = *ui->GetDragInfo();
    // Dropping a slot on itself must change nothing; the exchange would rewrite the slot and set
    // its shown cool time back to 0.
    if (drag.kind == 3 && drag.extra[4] == slot && drag.extra[5] == type)
        return;
    // Kind 0 comes from the inventory, 2 from the skills and 3 from the bar. Command drags, kinds
    // 10 and 11, fall to the default and leave the slot alone.
    switch (drag.kind)
    {
    case 0: SlotDropFromInventory(control, info, drag, slot, type); break;
    case 2: SlotDropFromSkills(control, info, drag, slot, type); break;
    case 3: SlotExchange(window, control, info, drag, slot, type); break;
    default: break;
    }
    window->DoRefresh();
}

void SlotDoubleClick(UILuaObject*, int32_t slot, int32_t type)
{
    CGameInfo* info = SlotInfo();
    if (!info || !SlotArgs(slot, type, "SlotDoubleClick"))
        return;
    // Uses the stored record and not the control's, so the item object passed by the script is not
    // needed.
    const SItemData* record = info->GetQuickSlotItem(slot, type);
    if (record && !SlotIsEmpty(*record))
        GameProxyUseQuickSlotItem(record);
}

void uiSkillSlot_RClickQuickSlot(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "uiSkillSlot_RClickQuickSlot", "UIItem");
    if (control && control->GetItemData()->itemType == gameInfo::ITEM_TYPE_SKILL)
        if (CGameWorld* world = CGameWorld::Get())
            world->ToggleWindowByKey(UIID_SKILL);
}

void UpdateSlotItem(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    if (!window || !info)
        return;
    // The store remembers which slot was changed last, and this function refreshes just that one.
    // A value of -1 in either half means there is none.
    const int32_t slot = info->GetLastQuickSlotIndex();
    const int32_t type = info->GetLastQuickSlotBar();
    if (slot == -1 || type == -1 || !SlotArgs(slot, type, "UpdateSlotItem"))
        return;
    // A change on a page that is not shown must not reach the shared controls; SetSlotTabItem
    // reads it from the store when that page is opened.
    if (type <= 3 && type != info->GetQuickSlotTab())
        return;
    if (UIItem* item = SlotControl(window, slot, type))
    {
        const SItemData* record = info->GetQuickSlotItem(slot, type);
        if (record && !SlotIsEmpty(*record))
        {
            // Kept across SetItem so that the result of the last usability check stays until the
            // next one. A slot that became empty is enabled again instead.
            const bool enabled = item->IsEnable();
            item->SetItem(record);
            item->SetEnable(enabled);
        }
        else
        {
            const SItemData empty = SlotEmpty(slot, type);
            item->SetItem(&empty);
            item->SetEnable(true);
        }
    }
    window->DoRefresh();
}

int32_t GetSlotTab()
{
    CGameInfo* info = SlotInfo();
    return info ? info->GetQuickSlotTab() : 0;
}

void UpdateCoolTime(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    if (!window || !info)
        return;
    for (int32_t t = 0; t < kSlotTypeCount; ++t)
    {
        if (t <= 3 && t != info->GetQuickSlotTab())
            continue;
        // Walks the stored slots only, so a slot without a record keeps the cool time its control
        // has.
        for (const auto& entry : info->GetQuickSlotMap(t))
        {
            UIItem* item = SlotControl(window, entry.first, t);
            // A negative percentage leaves the control untouched, while 0 is passed on and so
            // clears the display.
            if (item && entry.second.coolTimePercent >= 0)
                item->SetCoolTime(static_cast<float>(entry.second.coolTimePercent));
        }
    }
}

void uiSkillSlot_CheckDistance(UILuaObject* frame)
{
    // Two calls only count and the third does the work, as the check visits every slot shown and
    // may look up positions and relations for each.
    if (s_slotCheckCounter != 2)
    {
        ++s_slotCheckCounter;
        return;
    }
    // Reset before the window is tested, so a call that fails there also starts a new round of
    // three.
    s_slotCheckCounter = 0;
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    if (!window || !info)
        return;
    CheckQuickSlotUsability(window, info, info->GetQuickSlotTab());
    // The extra rows are checked only while they are shown.
    if (info->IsAltSlotRowShown())
        CheckQuickSlotUsability(window, info, kSlotAltRow);
    if (info->IsCtrlSlotRowShown())
        CheckQuickSlotUsability(window, info, kSlotCtrlRow);
}

void uiSkillSlot_UpdateSkillSlotCheck(UILuaObject*)
{}

void SetSlotTypeAltVisibility(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    auto* pAltNumber = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Alt_number");
    KASSERT(pAltNumber);
    auto* pAltImg = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Alt_Img");
    KASSERT(pAltImg);
    // Nothing is changed unless both pictures are found, so the slots never appear without them.
    if (!pAltNumber || !pAltImg || !info)
        return;
    const bool show = info->IsAltSlotRowShown() != 0;
    for (int32_t s = 0; s < kSlotCount; ++s)
        if (UIItem* item = SlotControl(window, s, kSlotAltRow))
            item->SetShow(show);
    pAltNumber->SetShow(show);
    pAltImg->SetShow(show);
}

void SetSlotTypeCtrlVisibility(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    // The ctrl row's picture is the control named "Shift_Img"; this row has no separate number
    // picture as the alt row does.
    auto* pShiftImg = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Shift_Img");
    KASSERT(pShiftImg);
    if (!pShiftImg || !info)
        return;
    const bool show = info->IsCtrlSlotRowShown() != 0;
    for (int32_t s = 0; s < kSlotCount; ++s)
        if (UIItem* item = SlotControl(window, s, kSlotCtrlRow))
            item->SetShow(show);
    pShiftImg->SetShow(show);
}

void uiSkillSlot_SetCommandMenu(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    if (!window || !info)
        return;
    for (int32_t i = 0; i < kSlotCommandCount; ++i)
    {
        UIImageButton* pCommandButton = SlotCommandButton(window, i);
        KASSERT(pCommandButton);
        if (!pCommandButton)
            continue;
        const int32_t command = info->GetCommandSlot(i);
        // A negative command means an empty button and blanks it. A command without a menu record
        // changes nothing, so the button keeps its present look.
        if (command < 0)
            SlotSetButton(pCommandButton, nullptr);
        else if (const SCommandMenuInfo* record = info->GetCommandMenuImageName(command))
            SlotSetButton(pCommandButton, record);
    }
    // Brings both extra rows to the visibility held in the game info as part of the same set-up
    // call.
    SetSlotTypeAltVisibility(frame);
    SetSlotTypeCtrlVisibility(frame);
}

void uiSkillSlot_CommandDragStart(int32_t index)
{
    CGameInfo* info = SlotInfo();
    UIManager* ui = SlotUi();
    if (!info || !ui || !LuaGlueInRange(index, 0, kSlotCommandCount, "uiSkillSlot_CommandDragStart", "index"))
        return;
    const int32_t command = info->GetCommandSlot(index);
    if (command < 0)
        return;
    SDragInfo drag;
    drag.m_bDrag = true;
    // Kind 11 marks a drag from a command button. Here slot holds the button's index and typeId
    // the command, which is how the drop and delete functions read them back.
    drag.kind = 11;
    drag.slot = index;
    drag.typeId = command;
    ui->StartDrag(&drag);
}

void uiSkillSlot_CommandDrop(UILuaObject* frame, int32_t index)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = SlotInfo();
    UIManager* ui = SlotUi();
    if (!window || !info || !ui || !LuaGlueInRange(index, 0, kSlotCommandCount, "uiSkillSlot_CommandDrop", "index"))
        return;
    const SDragInfo drag = *ui->GetDragInfo();
    UIImageButton* target = SlotCommandButton(window, index);
    // Looked up before the kind is known, so typeId may not be a command at all; the result is
    // used only for kinds 10 and 11.
    const SCommandMenuInfo* dragged = info->GetCommandMenuImageName(drag.typeId);
    // A kind 10 drag has no source button to give anything back to, so the command simply replaces
    // what the button held.
    if (drag.kind == 10 && dragged)
    {
        if (target)
            SlotSetButton(target, dragged);
        info->SetCommandSlot(index, drag.typeId);
    }
    else if (drag.kind == 11 && LuaGlueInRange(drag.slot, 0, kSlotCommandCount, "uiSkillSlot_CommandDrop", "button"))
    {
        // Read before either button is written, or the swap would lose it. With command 4 on
        // button 1 dragged to button 3 holding 7, button 1 gets 7 and button 3 gets 4.
        const int32_t held = info->GetCommandSlot(index);
        const SCommandMenuInfo* heldRecord = held >= 0 ? info->GetCommandMenuImageName(held) : nullptr;
        if (heldRecord)
        {
            if (UIImageButton* source = SlotCommandButton(window, drag.slot))
                SlotSetButton(source, heldRecord);
            info->SetCommandSlot(drag.slot, held);
        }
        if (dragged)
        {
            if (target)
                SlotSetButton(target, dragged);
            info->SetCommandSlot(index, drag.typeId);
        }
    }
    window->DoRefresh();
}

void uiSkillSlot_DeleteCommandMenu(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    UIManager* ui = SlotUi();
    if (!window || !ui)
        return;
    // The index that uiSkillSlot_CommandDragStart stored, so this names the button the drag came
    // from.
    const int32_t index = ui->GetDragInfo()->slot;
    UIImageButton* pCommandButton =
        LuaGlueInRange(index, 0, kSlotCommandCount, "uiSkillSlot_DeleteCommandMenu", "button")
            ? SlotCommandButton(window, index)
            : nullptr;
    KASSERT(pCommandButton);
    if (pCommandButton)
        SlotSetButton(pCommandButton, nullptr);
    window->DoRefresh();
}

void uiSkillSlot_ClickedCommandmenu(int32_t index)
{
    CGameInfo* info = SlotInfo();
    if (!info || !LuaGlueInRange(index, 0, kSlotCommandCount, "uiSkillSlot_ClickedCommandmenu", "index"))
        return;
    const int32_t command = info->GetCommandSlot(index);
    // Negative commands are empty buttons, and a click on one does nothing.
    if (command >= 0)
        CommandToggleButton(command);
}

int32_t GetSubGage()
{
    CGameInfo* info = SlotInfo();
    if (!info)
        return 0;
    // Job class 1 shows combat and 0 shows life experience. GetSubMaxGage must choose the same
    // way, or the value would be set against the maximum of the other kind.
    if (info->GetJobClass() == 1)
        return info->GetPcStatus()->combatExp;
    if (info->GetJobClass() == 0)
        return info->GetPcStatus()->lifeExp;
    return 0;
}

int32_t GetSubMaxGage()
{
    CGameInfo* info = SlotInfo();
    if (!info)
        return 0;
    if (info->GetJobClass() == 1)
    {
        PrintConsole("GetSubMaxGage %d", info->GetMaxCombatExp());
        return info->GetMaxCombatExp();
    }
    if (info->GetJobClass() == 0)
        return info->GetMaxLifeExp();
    return 0;
}

void SlotChangeGage(UILuaObject* gauge)
{
    UIWindow* pGage = LuaGlueWindowOf(gauge);
    KASSERT(pGage);
}

void uiSkillSlot_ToggleStandSit()
{
    SlotSendToPlayer(ENTM_REQUEST_SIT);
}

void uiSkillSlot_ToggleAutoRun()
{
    SlotSendToPlayer(ENTM_REQUEST_AUTO_MOVE);
}

void uiSkillSlot_NewPostAni(UILuaObject* frame)
{
    PrintConsole("NewPostAni");
    auto* pEmailButton = LuaGlueFindControl<UIAniButton>(LuaGlueWindowOf(frame), "UIAniButton", "Email");
    KASSERT(pEmailButton);
    CGameInfo* info = SlotInfo();
    if (!pEmailButton || !info)
        return;
    const bool unread = info->GetUnreadPostCount() > 0;
    // The animation and the description follow the same flag, so calling this again once nothing
    // is unread stops the animation and restores the plain text.
    pEmailButton->SetAni(unread);
    pEmailButton->SetDesc(SlotSystemText(unread ? 81 : 80).c_str());
}

void uiSkillSlot_UpdateTime(UILuaObject* frame)
{
    auto* timeIcon = LuaGlueFindControl<UIIcon>(LuaGlueWindowOf(frame), "UIIcon", "TimeIcon");
    KASSERT(timeIcon);
    if (!timeIcon)
        return;
    const int32_t band = GetTimeOfDayIndex();
    // Band 2 alone has the night picture, and the other four bands share the noon one. A band
    // outside 0 to 4 keeps the present picture and is reported.
    if (band == 2)
        timeIcon->SetIconImage("UISkillSlot\\Time_Night.dds");
    else if (band == 0 || band == 1 || band == 3 || band == 4)
        timeIcon->SetIconImage("UISkillSlot\\Time_Noon.dds");
    else
        LuaGlueReportOnce("uiSkillSlot_UpdateTime band", "uiSkillSlot_UpdateTime: a time of day outside the bands");
}

void QuickMenuButtonDown(int32_t kind)
{
    UIManager* ui = SlotUi();
    if (!ui)
        return;
    // The event is sent only when CheckButtonClose returns true; for kind 3 its result is ignored
    // and the call is the whole action.
    if (kind == 1 && CheckButtonClose(UIID_EQUIP))
        ui->SendEvent(UIID_EQUIP, 19);
    else if (kind == 2 && CheckButtonClose(UIID_INVENTORY))
        ui->SendEvent(UIID_INVENTORY, 0);
    else if (kind == 3)
        CheckButtonClose(UIID_COMMAND_MENU);
}

void QuickSlotButtonDown(int32_t)
{}

int32_t StramOver()
{
    CGameInfo* info = SlotInfo();
    return info && info->GetStreamGaugeState() == 1 ? 1 : 0;
}

void UseStreamGaugeClick()
{
    // Goes through StramOver, so the script's query and the click agree: the packet leaves only
    // while the gauge state is 1.
    if (StramOver() == 1 && CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(PACKET_CS_USE_STREAM_GAUGE);
}
} // namespace LuaGlue
