/*
 * Supplies the quest script functions with reward records for item slots, quest colours and icons,
 * copies of template controls and reports of missing controls. Lookups go through the game info,
 * and a missing table record is reported and answered with an empty or unchanged result. Template
 * copies are not listed anywhere: they are found again among the page's children by class and
 * name, so those must stay as the template has them.
 */
#include "client/script/LuaGlueQuestCommon.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWindow.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/world/GameWorld.h"
#include <tinyxml.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The copies of the template among the page's children, the template first.
std::vector<UIWindow*> QuestCommonCopies(UIWindow* page, UIWindow* origin)
{
    std::vector<UIWindow*> copies{origin};
    // The template is left out here because it already stands first; counting it twice would shift
    // the index of each copy.
    for (UIWindow* child : page->GetChildren())
        if (child != origin && std::strcmp(child->GetClassName(), origin->GetClassName()) == 0 &&
            std::strcmp(child->GetName(), origin->GetName()) == 0)
            copies.push_back(child);
    return copies;
}

UIWindow* QuestCommonMakeCopy(UIWindow* page, UIWindow* origin)
{
    const UIImageRadioButton* radio = dynamic_cast<const UIImageRadioButton*>(origin);
    UIWindow* copy = nullptr;
    // A radio button that kept its build element is made from a duplicate of that; other controls
    // are written out to XML and built again from it.
    if (radio && radio->GetStoreMakeInfo())
    {
        TiXmlElement element(*radio->GetStoreMakeInfo());
        copy = CreateControlFromXml(page, &element);
    }
    else
    {
        TiXmlElement holder("Objects");
        origin->SaveTreeXml(&holder);
        copy = CreateControlFromXml(page, holder.FirstChildElement("Object"));
    }
    if (copy)
        copy->SetNotSaved(true);
    return copy;
}
} // namespace

void LuaGlueQuestColour(int32_t questId, UIStaticText* text)
{
    const CGameInfo* info = LuaGlueGameInfo();
    if (!text || !info)
        return;
    if (!info->FindQuestInfo(questId))
    {
        const std::string line = "GetQuestLevelColor: quest " + std::to_string(questId) + " has no quest record";
        LuaGlueReportOnce(line, line.c_str());
        return;
    }
    uint8_t rgb[3] = {0, 0, 0};
    GameProxyGetQuestLevelColor(questId, rgb[0], rgb[1], rgb[2]);
    UIFont font;
    // The current font is read first so that just its colour changes when it is set again.
    text->GetFont(font);
    for (int i = 0; i < 3; ++i)
        font.m_color[i] = rgb[i];
    text->SetFont(font);
}

const char* LuaGlueQuestGroupIcon(const SQuestInfo& quest)
{
    const CGameInfo* info = LuaGlueGameInfo();
    const char* group = nullptr;
    const char* level = nullptr;
    if (info)
        info->GetQuestIconImages(quest.group, quest.lv, group, level);
    // Callers get an empty string, never null, when there is no game info or no icon.
    return group ? group : "";
}

SItemData LuaGlueQuestRewardItem(const SQuestReward& reward, int32_t itemType, bool withDurability, bool withOptions)
{
    const CGameInfo* info = LuaGlueGameInfo();
    const SItemInfo* item = info ? info->FindItemInfo(reward.typeID) : nullptr;
    if (!item)
    {
        const std::string line = "quest reward item " + std::to_string(reward.typeID) + " is not in the item table";
        LuaGlueReportOnce(line, line.c_str());
        return LuaGlueQuestEmptyReward();
    }
    SItemData record;
    record.typeId = reward.typeID;
    record.name = item->name;
    record.imageName = item->imageName;
    record.itemType = itemType;
    record.count = reward.count;
    if (withDurability)
        record.durability = record.maxDurability = item->durable;
    if (withOptions)
    {
        size_t n = 0;
        for (const SItemInheritInfo& option : item->inheritList)
        {
            // Inherited options beyond the fixed size of the block are dropped.
            if (n >= size_t(SItemOptionBlock::OPTION_SIZE))
                break;
            record.optionBlock.options[n++] = {option.typeID, option.val, 0};
        }
    }
    return record;
}

SItemData LuaGlueQuestEmptyReward()
{
    SItemData record = SItemData::MakeEmpty(-1);
    record.quickSlotIndex = -1;
    record.quickSlotBar = -1;
    record.usable = 1;
    return record;
}

bool LuaGlueQuestCanUse(int32_t itemTypeId)
{
    // With no world there is no player to ask, so the answer is false and the slot stays disabled.
    return CGameWorld::Exists() && CGameWorld::Get()->CanPlayerUseItem(itemTypeId);
}

// Returns copy n, where 0 is the template itself, and makes the missing ones on demand.
UIWindow* LuaGlueQuestTemplateCopy(UIWindow* page, UIWindow* origin, size_t n)
{
    if (!page || !origin)
        return nullptr;
    // The count comes from the server's talk text or the quest table: bounded like a layout's.
    if (n >= size_t(kUILayoutMaxBuiltControls))
    {
        const std::string line = std::string("more than ") + std::to_string(kUILayoutMaxBuiltControls) + " copies of " +
                                 origin->GetName() + " refused";
        LuaGlueReportOnce(line, line.c_str());
        return nullptr;
    }
    const std::vector<UIWindow*> copies = QuestCommonCopies(page, origin);
    if (n < copies.size())
        return copies[n];
    UIWindow* made = nullptr;
    // With just the template present, n = 3 builds copies 1, 2 and 3 and returns the last. If one
    // fails, those made before it stay on the page.
    for (size_t i = copies.size(); i <= n; ++i)
        if (!(made = QuestCommonMakeCopy(page, origin)))
            return nullptr;
    return made;
}

bool LuaGlueQuestFound(const void* control, const char* what)
{
    if (control)
        return true;
    static std::map<std::string, std::unique_ptr<std::atomic<bool>>> ignore;
    // The flag belongs to the text, so controls reported under the same name share it, and once it
    // is set they are all silenced.
    std::unique_ptr<std::atomic<bool>>& flag = ignore[what ? what : "?"];
    if (!flag)
        flag = std::make_unique<std::atomic<bool>>(false);
    if (!flag->load(std::memory_order_relaxed) && ReportAssertion(what ? what : "?", __LINE__, __FILE__, flag.get()))
        AssertionBreak();
    return false;
}
