// The equipment window's script functions.
#include "client/script/LuaGlueEquip.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueDrag.h"
#include "client/tables/TableUtil.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIStaticTextToolTip.h"
#include "client/ui/core/UIContainer.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "common/PacketIds.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// These values are compared with the item table's job class and with the player's own, so they
// must stay equal to the numbers used there.
constexpr int32_t kEquipJobLife = 0;
constexpr int32_t kEquipJobCombat = 1;
constexpr int32_t kEquipJobBoth = 2;
// Tested before a point is added, so the highest value that can be reached is 99: at 98 one more
// point is accepted, at 99 it is refused.
constexpr int32_t kEquipLifePointMax = 98;
// Offsets in the life status plan: the points left, then the points added to each value.
constexpr size_t kEquipPlanRemaining = 8;
constexpr size_t kEquipPlanIdea = 10;
constexpr size_t kEquipPlanMind = 12;
constexpr size_t kEquipPlanCraft = 14;
constexpr size_t kEquipPlanSense = 16;

// The type id of the last item handled by RequestRepairCost, which keeps repeated calls for the
// same type from sending a request each time. It is shared by all callers.
int32_t s_equipRepairCostAsked = 0;

CGameInfo* EquipInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

UIManager* EquipUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void EquipSend(int type, intptr_t data = 0, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data, value);
}

// Reads a 16-bit plan value, low byte first, one byte at a time, so neither the alignment of the
// offset nor the machine's byte order matters. The bytes 0x2C 0x01 give 300.
uint16_t EquipPlanWord(CGameInfo* info, size_t offset)
{
    const uint8_t* b = info->GetLifeStatus()->bytes + offset;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// The inverse of EquipPlanWord: 300 is stored as 0x2C, then 0x01. Both must keep the same byte
// order, because the plan block itself is what gets sent.
void EquipSetPlanWord(CGameInfo* info, size_t offset, uint16_t value)
{
    uint8_t* b = info->GetLifeStatus()->bytes + offset;
    b[0] = static_cast<uint8_t>(value & 0xFF);
    b[1] = static_cast<uint8_t>(value >> 8);
}

// The value shown in colour by its change, and the base value with the change as its tooltip.
void SetStatusValueText(UIWindow* frame, const char* name, bool fraction, int32_t value, int32_t change, float fvalue,
                        float fchange)
{
    auto* text = LuaGlueFindControl<UIStaticTextToolTip>(frame, "UIStaticTextToolTip", name);
    if (!text)
        return;
    char shown[64];
    char tip[96] = "";
    // The value already includes the change, so the base is value minus change. A value of 1.50
    // with a change of 0.25 shows in green with the tip "1.25 (+0.25)"; a loss shows in red with
    // its size after a minus sign.
    if (fraction)
    {
        if (fchange < 0.0f)
        {
            std::snprintf(shown, sizeof(shown), "^#ff0000%.2f", fvalue);
            std::snprintf(tip, sizeof(tip), "%.2f (-%.2f)", fvalue - fchange, -fchange);
        }
        else if (fchange > 0.0f)
        {
            std::snprintf(shown, sizeof(shown), "^#00ff00%.2f", fvalue);
            std::snprintf(tip, sizeof(tip), "%.2f (+%.2f)", fvalue - fchange, fchange);
        }
        else
            std::snprintf(shown, sizeof(shown), "%.2f", fvalue);
    }
    else
    {
        // In 64 bits: a change of INT_MIN from the server has no 32-bit size.
        const int64_t v = value;
        const int64_t c = change;
        if (c < 0)
        {
            std::snprintf(shown, sizeof(shown), "^#ff0000%d", value);
            std::snprintf(tip, sizeof(tip), "%lld (-%lld)", static_cast<long long>(v - c), static_cast<long long>(-c));
        }
        else if (c > 0)
        {
            std::snprintf(shown, sizeof(shown), "^#00ff00%d", value);
            std::snprintf(tip, sizeof(tip), "%lld (+%lld)", static_cast<long long>(v - c), static_cast<long long>(c));
        }
        else
            std::snprintf(shown, sizeof(shown), "%d", value);
    }
    // Text and tooltip are set together on each call, so the tip of an earlier change does not
    // outlive it.
    text->SetText(shown);
    text->SetToolTipText(tip);
}

// Status changes come as 32-bit integers for fractional values too, holding the bits of a float.
// The bits must be reinterpreted, not converted: 0x3F800000 means 1.0, while a cast would give
// 1065353216.0.
float EquipBitsFloat(int32_t bits)
{
    return std::bit_cast<float>(bits);
}

// The name serves twice, as the control's name in the layout and as the key of the status change,
// so the two must be spelled alike.
void EquipIntLine(UIWindow* frame, CGameInfo* info, const char* name, int32_t value)
{
    SetStatusValueText(frame, name, false, value, info->GetStatusChangeValue(name), 0.0f, 0.0f);
}

// Without a change the value is shown plain, and the status change table is not asked.
void EquipFloatLine(UIWindow* frame, CGameInfo* info, const char* name, float value, bool withChange = true)
{
    const float change = withChange ? EquipBitsFloat(info->GetStatusChangeValue(name)) : 0.0f;
    SetStatusValueText(frame, name, true, 0, 0, value, change);
}

void EquipSetNumber(UIWindow* frame, const char* name, int64_t value)
{
    if (auto* text = LuaGlueFindControl<UIStaticText>(frame, "UIStaticText", name))
        text->SetText(std::to_string(value).c_str());
}

// The item record shown for a worn item: the equipment record with its position as item type.
SItemData EquipItemRecord(const CGameInfo* info, const SEquipItem& worn)
{
    SItemData item;
    item.typeId = worn.typeId;
    // From here on the item type of a worn item is its equipment position. Double click, repair
    // and cost requests all read the position back from this field.
    item.itemType = worn.equipSlot;
    item.durability = worn.durability;
    item.maxDurability = worn.maxDurability;
    item.extraValue = worn.extraValue;
    item.optionBlock = worn.optionBlock;
    item.count = 1;
    item.stackFlag = 0;
    const char* image = nullptr;
    const char* name = nullptr;
    // Without an entry for the type id, image and name keep their initial values; the rest of the
    // record is still usable.
    if (info->GetItemText(worn.typeId, image, name))
    {
        item.imageName = image ? image : "";
        item.name = name ? name : "";
    }
    return item;
}

// Builds the layout name from prefix and position: position 5 is "equip5" in the combat set and
// "equipLife5" in the life set.
UIItem* EquipControl(UIWindow* frame, const char* prefix, int32_t position)
{
    const std::string name = prefix + std::to_string(position);
    return LuaGlueFindControl<UIItem>(frame, "UIItem", name.c_str());
}

void EquipShowSet(UIWindow* frame, const CGameInfo* info, const std::map<uint8_t, SEquipItem>& set, bool combat)
{
    // Only positions present in the map are visited. A control whose position is not in the set
    // keeps what it shows; EquipInvalidate empties the control when an item is taken off.
    for (const auto& entry : set)
    {
        const SEquipItem& worn = entry.second;
        UIItem* item = EquipControl(frame, combat ? "equip" : "equipLife", entry.first);
        if (!item)
        {
            char text[96];
            std::snprintf(text, sizeof(text), "itemTytpeID(%d) equipSlot(%d)", worn.typeId, entry.first);
            // Constantly false, so that the assertion below reports the missing control. The loop
            // then goes on, and one gap in the layout does not hide the other items.
            const bool title = false;
            if (combat)
                KASSERT_TEXT(title, text);
            else
                KASSERT(title);
            continue;
        }
        const SItemData record = EquipItemRecord(info, worn);
        item->SetItem(&record);
        if (combat)
            PrintConsole(KTEXT("전투장비%s%s"), record.imageName.c_str(), record.name.c_str());
        else
            PrintConsole(KTEXT("생활장비%s%s"), record.imageName.c_str(), record.name.c_str());
    }
}

// Shared test of the repair and cost requests: the alternate cursor must be on, the record must
// hold an item, and its position must fall in category 20.
bool EquipIsRepairable(const SItemData& record)
{
    UIManager* ui = EquipUi();
    return ui && ui->GetAlternateCursor() && record.typeId != 0 && GetItemCategory(record.itemType) == 20;
}

// One life status point added to or taken from a value: the rule of the four point buttons.
int32_t EquipLifePoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus, uint16_t current,
                       size_t planOffset, const char* function)
{
    CGameInfo* info = EquipInfo();
    auto* value = LuaGlueObjectAs<UIStaticText>(valueText, function, "UIStaticTextToolTip");
    auto* remaining = LuaGlueObjectAs<UIStaticText>(remainingText, function, "UIStaticText");
    if (!info || !value || !remaining)
        return 0;
    // The granted points come from the player's status, the remaining ones from the plan. The two
    // differ as long as points are planned but not yet confirmed.
    const int32_t granted = info->GetPcStatus()->lifeStatusPoints;
    int32_t left = EquipPlanWord(info, kEquipPlanRemaining);
    // Read as signed, so a stored 0xFFFF counts as -1 and a minus step is refused instead of
    // starting from 65535.
    int32_t added = static_cast<int16_t>(EquipPlanWord(info, planOffset));
    // Plus needs a remaining point and room below the maximum. Minus only takes back points added
    // in this plan, so the value can't drop below the player's current one.
    const bool refused = plus ? (left <= 0 || current + added > kEquipLifePointMax) : added <= 0;
    // A refused step changes nothing and plays no sound, but still reports whether the plan holds
    // unconfirmed points.
    if (refused)
        return left != granted ? 1 : 0;
    // The two counters move in opposite directions, so their sum stays the same and no point is
    // gained or lost.
    added += plus ? 1 : -1;
    left += plus ? -1 : 1;
    if (UIManager* ui = EquipUi())
        ui->PlaySound(plus ? 16 : 17);
    value->SetText(std::to_string(current + added).c_str());
    remaining->SetText(std::to_string(left).c_str());
    EquipSetPlanWord(info, kEquipPlanRemaining, static_cast<uint16_t>(left));
    EquipSetPlanWord(info, planOffset, static_cast<uint16_t>(added));
    // The condition covers both comparisons. With 5 points granted and a value of 10, plus shows
    // 11 and 4 and returns 1; minus then shows 10 and 5 and returns 0.
    return added != 0 || left != granted ? 1 : 0;
}
} // namespace

// Pairs each stat with its current value and its place in the plan. The two must belong together,
// or the points would be checked against one value and added to another. A stat outside the four
// cases returns 0.
int32_t LuaGlueLifePoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus, ELuaGlueLifeStat stat,
                         const char* function)
{
    CGameInfo* info = EquipInfo();
    if (!info)
        return 0;
    const SPcStatus& s = *info->GetPcStatus();
    switch (stat)
    {
    case ELuaGlueLifeStat::Idea:
        return EquipLifePoint(valueText, remainingText, plus, s.idea, kEquipPlanIdea, function);
    case ELuaGlueLifeStat::Sense:
        return EquipLifePoint(valueText, remainingText, plus, s.sense, kEquipPlanSense, function);
    case ELuaGlueLifeStat::Craft:
        return EquipLifePoint(valueText, remainingText, plus, s.craft, kEquipPlanCraft, function);
    case ELuaGlueLifeStat::Mind:
        return EquipLifePoint(valueText, remainingText, plus, s.mind, kEquipPlanMind, function);
    }
    return 0;
}

namespace LuaGlue
{
void uiEquip_CharacterStatusView(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = EquipInfo();
    if (!window || !info)
        return;
    const SPcStatus& s = *info->GetPcStatus();
    EquipSetNumber(window, "combatLevel", s.combatLevel);
    EquipSetNumber(window, "lifeLevel", s.lifeLevel);
    // Job class 0 looks up the life job and 1 the combat job; a job without an entry leaves its
    // label as it is.
    if (const SJobClassInfo* job = info->GetJobClassInfo(0, info->GetLifeJob()))
        if (auto* text = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "lifeJob"))
            text->SetText(job->typeName.c_str());
    if (const SJobClassInfo* job = info->GetJobClassInfo(1, info->GetCombatJob()))
        if (auto* text = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "combatJob"))
            text->SetText(job->typeName.c_str());
    // Refreshing the page starts a new plan: all granted points remain and nothing is added, so
    // unconfirmed points are dropped. The labels are rewritten from the current values below,
    // which keeps them in step with the plan.
    EquipSetPlanWord(info, kEquipPlanRemaining, s.lifeStatusPoints);
    for (size_t offset : {kEquipPlanIdea, kEquipPlanMind, kEquipPlanCraft, kEquipPlanSense})
        EquipSetPlanWord(info, offset, 0);
    // The names are layout names and change keys at once, odd spellings such as "sencetext"
    // included, so they can't be corrected in one place alone.
    EquipIntLine(window, info, "strtext", s.str);
    EquipIntLine(window, info, "inttext", s.intel);
    EquipIntLine(window, info, "dextext", s.dex);
    EquipIntLine(window, info, "agitext", s.agi);
    EquipIntLine(window, info, "vittext", s.vit);
    EquipIntLine(window, info, "spitext", s.spi);
    EquipFloatLine(window, info, "hitSpeedRatio", s.hitSpeedRatio);
    EquipIntLine(window, info, "meleeAtk", s.meleeAtk);
    EquipIntLine(window, info, "spellAtk", s.spellAtk);
    EquipIntLine(window, info, "meleeDefense", s.meleeDefense);
    EquipIntLine(window, info, "spellDefense", s.spellDefense);
    EquipFloatLine(window, info, "meleeHitRate", s.meleeHitRate);
    EquipFloatLine(window, info, "dodge", s.dodge);
    EquipFloatLine(window, info, "parry", s.parry);
    EquipFloatLine(window, info, "block", s.block);
    EquipFloatLine(window, info, "criticalRate", s.criticalRate);
    EquipFloatLine(window, info, "velocities", s.velocities, false);
    EquipIntLine(window, info, "ideatext", s.idea);
    EquipIntLine(window, info, "sencetext", s.sense);
    EquipIntLine(window, info, "crafttext", s.craft);
    EquipFloatLine(window, info, "collectSucessRate", s.collectSucessRate);
    EquipFloatLine(window, info, "collectionIncreaseRate", s.collectionIncreaseRate);
    EquipFloatLine(window, info, "makeTimeDecreaseAmount", s.makeTimeDecreaseAmount);
    EquipSetNumber(window, "statuslife", s.lifeStatusPoints);
}

void EquipListView(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = EquipInfo();
    if (!window || !info)
        return;
    // A layout without the player view is left without it.
    if (auto* view = LuaGlueFindControl<UIRenderedTexturesView>(window, "UIRenderedTexturesView", "playerView"))
        LuaGlueShowPlayer(view, 0);
    auto* pRadiobutton = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "combatequipButton");
    KASSERT(pRadiobutton);
    if (!pRadiobutton)
        return;
    // While the combat job is 0, the combat radio button is told to ignore hit tests.
    CheckCombatEquipRadio(frame, info->GetCombatJob() == 0);
    EquipShowSet(window, info, info->GetCombatEquip(), true);
    EquipShowSet(window, info, info->GetLifeEquip(), false);
}

void EquipDragStart(UILuaObject* item, UILuaObject*)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "EquipDragStart", "UIItem");
    UIManager* ui = EquipUi();
    if (!control || !ui)
        return;
    const SItemData& record = *control->GetItemData();
    if (record.itemType == gameInfo::ITEM_TYPE_EMPTY)
        return;
    // Drags from this window have kind 1, and EquipDrop accepts only kind 0, so a worn item
    // dropped back on the window is ignored.
    SDragInfo drag = LuaGlueItemDrag(record, 1);
    drag.count = 1;
    ui->StartDrag(&drag);
}

void EquipDrop(UILuaObject*)
{
    CGameInfo* info = EquipInfo();
    UIManager* ui = EquipUi();
    if (!info || !ui)
        return;
    const SDragInfo& drag = *ui->GetDragInfo();
    // The slot holds the dragged item's type, which is also the position it would be worn at; zero
    // and negative values have no position.
    if (drag.kind != 0 || drag.slot <= 0)
        return;
    const SItemInfo* table = info->FindItemInfo(drag.typeId);
    if (!table)
        return;
    const int32_t wanted = table->jobClassType;
    int32_t position = drag.slot;
    // An item with two possible positions goes to the second when the first is taken. With types 7
    // and 8 and an item worn at 7, it asks for 8, unless the worn item is of types 9 to 14; then
    // it stays at 7. Whether 8 is free is not checked here. The limit of 256 protects the 8-bit
    // position, as 256 would wrap to 0.
    if (table->type != table->secondType && (wanted == kEquipJobLife || wanted == kEquipJobCombat) && drag.slot < 256)
    {
        const uint8_t at = static_cast<uint8_t>(drag.slot);
        const SEquipItem* worn = wanted == kEquipJobCombat ? info->GetCombatEquipItem(at) : info->GetLifeEquipItem(at);
        if (worn && !info->IsItemOfType9To14(worn->typeId))
            position = table->secondType;
    }
    int32_t packet = 0;
    // An item of the player's current job class picks its own packet. An item for both classes
    // follows the open tab, with mode 1 for combat. In other cases, such as a life item while the
    // combat class is active, the packet stays 0 and nothing is sent.
    if (info->GetJobClass() == wanted)
        packet = wanted == kEquipJobCombat ? 652 : (wanted == kEquipJobLife ? 659 : 0);
    else if (wanted == kEquipJobBoth)
        packet = info->GetEquipTabMode() == 1 ? 652 : 659;
    // LuaGlueItemDrag puts the item's serial in extra[2], so the request names the exact item, not
    // just its type.
    if (packet != 0)
        EquipSend(packet, drag.extra[2], position);
}

void EquipInvalidate(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = EquipInfo();
    if (!window || !info)
        return;
    // Only the last equipment change is applied, so this has to run once for each change;
    // EquipListView draws whole sets.
    uint8_t isEquip = 0;
    const SEquipItem& change = info->GetLastEquipChange(isEquip);
    if (change.typeId == 0)
        return;
    const char* prefix = "";
    // An item for both classes has no set of its own, so the tab open at this moment decides which
    // control is updated.
    switch (info->GetItemJobClassType(change.typeId))
    {
    case kEquipJobLife: prefix = "equipLife"; break;
    case kEquipJobCombat: prefix = "equip"; break;
    case kEquipJobBoth: prefix = info->GetEquipTabMode() == 1 ? "equip" : "equipLife"; break;
    default: break;
    }
    UIItem* pItem = EquipControl(window, prefix, change.equipSlot);
    if (isEquip)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "slotName(%s), equipSlot(%d)", prefix, change.equipSlot);
        KASSERT_TEXT(pItem, text);
        if (pItem)
        {
            const SItemData record = EquipItemRecord(info, change);
            pItem->SetItem(&record);
        }
    }
    else
    {
        KASSERT(pItem);
        if (pItem)
        {
            const SItemData empty = SItemData::MakeEmpty(0);
            pItem->SetItem(&empty);
        }
    }
    // A change of worn items can change the cost of repairing everything, so the total is asked
    // for again while the merchant window is shown.
    if (UIManager* ui = EquipUi(); ui && ui->IsWindowShowed(UIID_MERCHANT))
        SendNeedRepairAllCostPacket();
    window->DoRefresh();
}

void EquipDoubleClick(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "EquipDoubleClick", "UIItem");
    CGameInfo* info = EquipInfo();
    if (!control || !info || control->GetItemData()->itemType == gameInfo::ITEM_TYPE_EMPTY)
        return;
    const int32_t position = control->GetItemData()->itemType;
    // The open tab, not the item, decides which set the position belongs to. Modes other than 0
    // and 1 send nothing.
    switch (info->GetEquipTabMode())
    {
    case 0:
        PrintConsole(KTEXT("생활직업탈착 %d %d"), -1, position);
        EquipSend(PACKET_CS_UNEQUIP_LIFE_JOB_ITEM, -1, position);
        break;
    case 1:
        PrintConsole(KTEXT("전투직업탈착 %d %d"), -1, position);
        EquipSend(PACKET_CS_UNEQUIP_COMBAT_JOB_ITEM, -1, position);
        break;
    default: break;
    }
}

void SetEquipTabMode(int32_t mode)
{
    if (CGameInfo* info = EquipInfo())
        info->SetEquipTabMode(mode);
}

int32_t GetEquipTabMode()
{
    CGameInfo* info = EquipInfo();
    // Without game state the answer is 0, the same as for the life tab.
    return info ? info->GetEquipTabMode() : 0;
}

void CheckCombatEquipRadio(UILuaObject* frame, bool ignore)
{
    auto* pRadiobutton =
        LuaGlueFindControl<UIRadioButton>(LuaGlueWindowOf(frame), "UIRadioButton", "combatequipButton");
    KASSERT(pRadiobutton);
    if (pRadiobutton)
        pRadiobutton->SetIgnoreHitTest(ignore);
}

void RepairEquipItem(UILuaObject* item)
{
    auto* pItem = LuaGlueObjectAs<UIItem>(item, "RepairEquipItem", "UIItem");
    if (!pItem)
        return;
    const SItemData& record = *pItem->GetItemData();
    // Undamaged items send nothing. The position goes second here, whereas the cost request below
    // sends it first.
    if (EquipIsRepairable(record) && record.durability != record.maxDurability)
        EquipSend(PACKET_CS_REPAIR_ITEM, 1, record.itemType);
}

void RequestRepairCost(UILuaObject* item)
{
    auto* pItem = LuaGlueObjectAs<UIItem>(item, "RequestRepairCost", "UIItem");
    if (!pItem)
        return;
    const SItemData& record = *pItem->GetItemData();
    if (record.typeId == s_equipRepairCostAsked)
        return;
    s_equipRepairCostAsked = record.typeId;
    if (!EquipIsRepairable(record))
        return;
    // Cleared before asking, so that the previous item's cost does not stand while the new request
    // is under way.
    if (CGameInfo* info = EquipInfo())
        info->SetRepairCost(0);
    EquipSend(PACKET_CS_ASK_REPAIR_COST, record.itemType, 1);
}

void uiEquip_CheckJobEquip(UILuaObject* frame, int32_t kind)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    auto* pLifeRadiobutton = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "lifeequipButton");
    KASSERT(pLifeRadiobutton);
    auto* pCombatRadiobutton = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "combatequipButton");
    KASSERT(pCombatRadiobutton);
    auto* pTitleRadiobutton = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "titleequipButton");
    KASSERT(pTitleRadiobutton);
    auto* pLifeEquip = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Life_Equip");
    KASSERT(pLifeEquip);
    auto* pCombatEquip = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Combat_Equip");
    KASSERT(pCombatEquip);
    auto* pTitleEquip = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "Title_Equip");
    KASSERT(pTitleEquip);
    auto* pEquipView = LuaGlueFindControl<UIContainer>(window, "UIContainer", "equipView");
    KASSERT(pEquipView);
    // All seven controls and a kind from 0 to 2 are required before anything changes, so the
    // window is never left half switched.
    if (!pLifeRadiobutton || !pCombatRadiobutton || !pTitleRadiobutton || !pLifeEquip || !pCombatEquip ||
        !pTitleEquip || !pEquipView || kind < 0 || kind > 2)
        return;
    pLifeEquip->SetShow(kind == 0);
    pCombatEquip->SetShow(kind == 1);
    pTitleEquip->SetShow(kind == 2);
    // The life and combat pages share this container; the title page hides it. The tab mode is not
    // stored here, which is the job of SetEquipTabMode.
    pEquipView->SetShow(kind != 2);
    UIRadioButton* checked = kind == 0 ? pLifeRadiobutton : (kind == 1 ? pCombatRadiobutton : pTitleRadiobutton);
    checked->SetCheck(true);
}

// Like the three functions after it, returns 1 while the plan differs from the granted points and
// 0 otherwise, also when a control or the game state is missing.
int32_t uiEquip_SetIdeaPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Idea, "uiEquip_SetIdeaPoint");
}

int32_t uiEquip_SetSencePoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Sense, "uiEquip_SetSencePoint");
}

int32_t uiEquip_SetCraftPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Craft, "uiEquip_SetCraftPoint");
}

int32_t uiEquip_SetMindPoint(UILuaObject* valueText, UILuaObject* remainingText, bool plus)
{
    return LuaGlueLifePoint(valueText, remainingText, plus, ELuaGlueLifeStat::Mind, "uiEquip_SetMindPoint");
}

void uiEquip_SetButtonMode(UILuaObject* frame, int32_t, bool show)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (auto* button = LuaGlueFindControl<UIImageButton>(window, "UIImageButton", "lifeconfcomb"))
        button->SetShow(show);
    if (window)
        window->DoRefresh();
}

void uiEquip_SendLifeStatusPoint()
{
    // Sends the plan block as the point buttons left it. It is not reset here; that happens the
    // next time uiEquip_CharacterStatusView runs.
    if (CGameInfo* info = EquipInfo())
        EquipSend(PACKET_CS_DISTRIBUTE_LIFE_JOB_POINTS, reinterpret_cast<intptr_t>(info->GetLifeStatus()));
}

void uiEquip_ChangedStatus(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = EquipInfo();
    if (!window || !info)
        return;
    const SStatusChange& change = info->GetStatusChange();
    PrintConsole("ChangedStatusFinal :%s : %d", change.textKey.c_str(), change.value);
    PrintConsole("ChangedStatusFinal :%s : %f", change.textKey.c_str(), change.floatValue);
    // The change names its own control through the text key, and the float flag picks which pair
    // is shown. A key of "strtext" with value 20 and change 5 shows a green 20 with the tip "15
    // (+5)".
    SetStatusValueText(window, change.textKey.c_str(), change.isFloat != 0, change.value, change.change,
                       change.floatValue, change.floatChange);
    window->DoRefresh();
}
} // namespace LuaGlue
