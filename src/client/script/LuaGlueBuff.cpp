// The buff bar's, the pet naming window's and the combo counter's script functions.
#include "client/script/LuaGlueBuff.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/GameProxy.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/BuffInfo.h"
#include "client/tables/ItemInfo.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace
{
// The icons are named "0" to "3", the name being the digit's place counted from the units.
constexpr int32_t kBuffComboDigits = 4;

CGameInfo* BuffGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// The gain or loss line of the last inventory change (slot 0 is money) and its sound.
std::string BuffItemAddText(const SItemData& item, int32_t amount, int& sound)
{
    // A serial other than 0 means an item, whose text takes the name and the count. The money text
    // takes the amount alone. In both cases the sign of amount picks the text and the sound, and 0
    // counts as a loss.
    if (item.serial != 0)
    {
        sound = amount > 0 ? 22 : 23;
        // The smallest count has no absolute value that fits: it is shown as it is.
        const int32_t shown = amount > 0 || amount == INT_MIN ? amount : -amount;
        // A loss of 3 arrives as -3 and is filled in as 3, since the loss text is already a
        // different one.
        return LuaGlueFillText(LuaGlueSystemText(amount > 0 ? 88 : 89).c_str(), {item.name, shown});
    }
    sound = amount > 0 ? 32 : 33;
    return LuaGlueFillText(LuaGlueSystemText(amount > 0 ? 90 : 91).c_str(), {amount});
}
} // namespace

double LuaGlueBuffSecondsLeft(const SBuffState& buff, uint32_t now)
{
    // Tested before the sum below: added as an unsigned number, -1 would put the end one tick
    // before the start, and an endless buff would count as ended.
    if (buff.duration == -1)
        return 4294967296.0;
    // Start and duration add up modulo 2^32. A start of 0xFFFFFF00 and a duration of 1256 end at
    // tick 1000, so at tick 500 there is 0.5 left. Reading the difference as signed limits the
    // time left to below 2^31 milliseconds, about 24 days.
    const uint32_t end = buff.startTick + static_cast<uint32_t>(buff.duration);
    return static_cast<double>(static_cast<int32_t>(end - now)) / 1000.0;
}

// The pointers in buffs are read without a test, so each must be non-null and stay valid until
// this returns.
void LuaGlueShowBuffs(UIWindow* window, CGameInfo* info, const std::vector<const SBuffState*>& buffs, bool smallImages,
                      const char* site)
{
    auto* pBufSet = LuaGlueFindControl<UIBufIconSet>(window, "UIBufIconSet", "buff");
    KASSERT(pBufSet);
    auto* pDeBufSet = LuaGlueFindControl<UIBufIconSet>(window, "UIBufIconSet", "debuff");
    KASSERT(pDeBufSet);
    if (!pBufSet || !pDeBufSet || !info)
        return;
    // Read once, so all buffs of one pass are measured against the same moment.
    const uint32_t now = static_cast<uint32_t>(timeGetTime());
    // Both sets are cleared of their marks before the loop and swept after it. An icon whose buff
    // is set again in between stays; leaving out the clearing would keep icons of buffs that are
    // gone.
    pBufSet->ClearSeen();
    pDeBufSet->ClearSeen();
    for (const SBuffState* buff : buffs)
    {
        const SBuffInfo* record = info->GetBuff(buff->buffTypeId);
        const double left = LuaGlueBuffSecondsLeft(*buff, now);
        // A buff that has ended is left unseen, so its icon goes.
        if (!record || left <= 0.0)
            continue;
        // The level comes from the server: the detail list asserts on one it does not hold.
        const int32_t level = buff->extraValue;
        // Details are indexed from 0: a list of 3 accepts levels 0 to 2. A level outside it still
        // shows the icon, with an empty text.
        const bool listed = level >= 0 && level < static_cast<int32_t>(record->detailList.size());
        if (!listed)
            LuaGlueReportOnce(std::string(site) + " level " + std::to_string(buff->buffTypeId) + " " +
                                  std::to_string(level),
                              (std::string(site) + ": a buff level without a detail text").c_str());
        const char* detail = listed ? info->GetBuffDetail(buff->buffTypeId, level) : "";
        // Type 1 is the only one that goes to the debuff set; every other type is shown as a buff.
        UIBufIconSet* set = record->buffType == 1 ? pDeBufSet : pBufSet;
        set->SetBuff((smallImages ? record->smallImageName : record->imageName).c_str(), detail, buff->instanceId, left,
                     1);
    }
    pBufSet->RemoveUnseen();
    pDeBufSet->RemoveUnseen();
}

void LuaGlueItemAddSize(int textWidth, int textHeight, int marginX, int marginY, int edge, int maxWidth, int& width,
                        int& height)
{
    // The edge is halved first, so an odd one rounds down: an edge of 15 gives a minimum of 21.
    // With text 100 x 14, margins 5 and 4, an edge of 16 and a maximum of 300, the height is
    // max(22, 24) = 24 and the width max(110, 32) = 110.
    height = std::max(textHeight + 2 * marginY, (edge / 2) * 3);
    // The minimum of two edges is applied last and so wins over maxWidth when the two conflict.
    width = std::max(std::min(maxWidth, textWidth + 2 * marginX), 2 * edge);
}

namespace LuaGlue
{
void PetNameMake()
{
    if (UIManager::IsCreated())
        UIManager::Get()->ShowWindow(UIID_PET_NAME_MAKE, true);
}

void ItemInfoView()
{}

void InitItemInfo(UILuaObject* frame)
{
    CGameInfo* info = BuffGameInfo();
    // The item is found through the type id kept in the game info; for an id without a record the
    // window's text is left alone.
    const SItemInfo* item = info ? info->FindItemInfo(info->GetItemInfoTypeId()) : nullptr;
    if (!item)
        return;
    auto* itemName = LuaGlueFindControl<UIStaticTextMultilineOptional>(LuaGlueWindowOf(frame),
                                                                       "UIStaticTextMultilineOptional", "itemName");
    if (itemName)
        itemName->SetText(item->name.c_str());
}

void BuffView(UILuaObject* frame)
{
    CGameInfo* info = BuffGameInfo();
    // Holds the addresses of the entries in the player's buff container, not copies, so the
    // container must not change before LuaGlueShowBuffs returns. Without a game info the list
    // stays empty and that function returns early.
    std::vector<const SBuffState*> buffs;
    if (info)
        for (const auto& entry : info->GetPlayerBuffs())
            buffs.push_back(&entry.second);
    LuaGlueShowBuffs(LuaGlueWindowOf(frame), info, buffs, false, "BuffView");
}

void UpdataBuff(UILuaObject*, int32_t)
{}

void InitComboCount(UILuaObject* frame)
{
    CGameInfo* info = BuffGameInfo();
    // The sound comes before the skill is tested, so it is also played for a combo without a
    // skill, which a negative number marks.
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(52);
    if (!info || info->GetComboSkill() < 0)
        return;
    auto* pComboSkill = LuaGlueFindControl<UIItem>(LuaGlueWindowOf(frame), "UIItem", "comboSkill");
    KASSERT(pComboSkill);
    if (!pComboSkill)
        return;
    if (const SItemData* skill = info->GetLearnedSkill(info->GetComboSkill()))
        pComboSkill->SetItem(skill);
}

void UpdateComboCount(UILuaObject*)
{}

void UpdateComboNumber(UILuaObject* frame)
{
    CGameInfo* info = BuffGameInfo();
    if (!info)
        return;
    int32_t count = info->GetComboCount();
    // A combo is shown from 3 on; a smaller count closes the window instead of drawing.
    if (count < 3)
    {
        if (UIManager::IsCreated())
            UIManager::Get()->CloseWindow(UIID_COMBO_COUNT);
        return;
    }
    // Four digit icons: a larger count shows its last four digits.
    UIWindow* window = LuaGlueWindowOf(frame);
    // Icon "0" takes the units, "1" the tens and so on: 12345 puts 5, 4, 3, 2 on the icons "0" to
    // "3". The loop ends when no digit is left, so no leading zeros are written.
    for (int32_t i = 0; i < kBuffComboDigits && count > 0; ++i, count /= 10)
    {
        auto* pNumberIcon = LuaGlueFindControl<UIIcon>(window, "UIIcon", std::to_string(i).c_str());
        KASSERT(pNumberIcon);
        if (pNumberIcon)
            pNumberIcon->SetIconImage(("UIComboCount\\combo_number_" + std::to_string(count % 10) + ".dds").c_str());
    }
}

void UpdateComboSkill(UILuaObject*)
{}

void ClickedComboSkill(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "ClickedComboSkill", "UIItem");
    // An empty slot has a control and item data too, so the type and the type id are tested before
    // the use is passed on.
    if (control && control->GetItemData()->itemType != gameInfo::ITEM_TYPE_EMPTY && control->GetItemData()->typeId != 0)
        GameProxyUseQuickSlotItem(control->GetItemData());
}

void InitItemAddMessage(UILuaObject* frame)
{
    CGameInfo* info = BuffGameInfo();
    if (!info)
        return;
    int sound = 0;
    // Has to come before PlaySound, since building the text is also what chooses the sound.
    const std::string text = BuffItemAddText(info->GetLastInventoryItem(), info->GetInventoryCountChange(), sound);
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(sound);
    UIWindow* window = LuaGlueWindowOf(frame);
    auto* error = LuaGlueFindControl<UIStaticTextMultilineNoScrollOptional>(
        window, "UIStaticTextMultilineNoScrollOptional", "error");
    auto* wall = LuaGlueFindControl<UITalkBalloon>(window, "UITalkBalloon", "wall");
    if (!error || !wall)
    {
        KASSERT(false);
        return;
    }
    // Set before the size is worked out below, because the box is measured by the text it holds.
    error->SetText(text.c_str());
    if (UIManager::IsCreated())
        UIManager::Get()->AddChatMessage(text.c_str(), 2);
    const int edge = wall->GetEdgeSize();
    int marginX = 0;
    int marginY = 0;
    error->GetMargins(marginX, marginY);
    int width = 0;
    int height = 0;
    LuaGlueItemAddSize(error->GetTextWidth(), error->GetTextHeight(), marginX, marginY, edge, error->GetWidth(), width,
                       height);
    // The text width alone is centred on x 532, and the 40 extra units extend to the right. A text
    // box of 110 x 24 with an edge of 16 gives a window at x 477 that is 150 wide and 52 high. The
    // balloon takes the same size, and the text sits inset by 16 and 6, so the three rectangles
    // must change together.
    window->SetRect(532 - width / 2, window->GetY(), width + 40, height + edge + 12);
    wall->SetRect(0, 0, width + 40, height + edge + 12);
    error->SetRect(16, 6, width, height);
}
} // namespace LuaGlue
