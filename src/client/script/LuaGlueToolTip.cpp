// The tooltip window's builder. Every line is placed inside its section by the row rule; each
// section that has lines is set below the ones before it, 10 pixels apart, and the window takes
// the size of what it shows plus the board's margins on both sides.
#include "client/script/LuaGlueToolTip.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIWallpaperToggle.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/util/StringUtil.h"
#include "platform/os/CodePage.h"
#include "platform/os/WinTypes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using DynamicText = UIStaticTextMultilineOptionalDynamicSize;

// Added under a section when it is stacked. BuildItemTooltip takes the last one off again, so the
// gap stands between sections and not below the final one.
constexpr int kToolTipGap = 10;
// These are entries of the game's colour table, to be passed to ToolTipColor, and not colour
// values.
constexpr int32_t kToolTipColorMet = 0;
constexpr int32_t kToolTipColorUnmet = 7;
constexpr int32_t kToolTipColorOption = 19;
constexpr int32_t kToolTipSkill = gameInfo::ITEM_TYPE_SKILL;
constexpr int32_t kToolTipNothing = gameInfo::ITEM_TYPE_EMPTY;
constexpr int32_t kToolTipInventory = 11; // the holder window of an item in the inventory

CGameInfo* ToolTipInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

std::string ToolTipNumber(int32_t value)
{
    std::string text;
    IntToString(value, text);
    return text;
}

// The control's font with the text colour of the colour-table entry; nothing else changes.
template <typename T>
void ToolTipColor(T* control, int32_t entry)
{
    // Without a control or the game state the colour stays as it was. The table writes into a copy
    // of the font, so the change shows only after the SetFont at the end.
    CGameInfo* info = ToolTipInfo();
    if (!control || !info)
        return;
    UIFont font;
    control->GetFont(font);
    info->GetTableColor(entry, font.m_color[0], font.m_color[1], font.m_color[2]);
    control->SetFont(font);
}

// "<name><numbered index>" as the layout names its repeated controls.
std::string ToolTipNumbered(const char* prefix, int index)
{
    return std::string(prefix) + ToolTipNumber(index);
}

// Hides the item sections: the board's direct wallpaper children.
void ToolTipHideSections(UIWindow* board)
{
    // The search by class and index returns null after the last section, which ends the loop.
    for (int n = 0; UIWindow* section = board->FindChildByClass("UIWallpaper", n); ++n)
        section->SetShow(false);
}

// The running layout of the item sections.
struct SToolTipStack
{
    // width and running are references to the caller's numbers, so what the sections add here
    // reaches InitToolTip without being returned. The struct is built by position as {width,
    // runningHeight}, so these two must stay the first members. section is the height of the
    // section being filled, and rowTop the top of its current row.
    int& width;
    int& running;
    int section = 0;
    int rowTop = 0;

    // A section with lines is set below the stack with the gap under it; an empty one stays.
    void Close(UIWindow* window)
    {
        // A height of 0 is the sign that no line was placed. The test must come before Stack,
        // which would otherwise give an empty section the height of the gap.
        if (section != 0)
            Stack(window, width);
    }
    // The section, with the gap under it, set below the stack at the given width.
    void Stack(UIWindow* window, int sectionWidth)
    {
        section += kToolTipGap;
        window->SetRect(window->GetX(), running, sectionWidth, section);
        running += section;
        section = 0;
        rowTop = 0;
    }
    void Place(UIWindow* control) { LuaGlue::PlaceTooltipLine(control, rowTop, section); }
};

// Title: the name with its enhance grade on the same row, then the series.
bool ToolTipTitle(UIWindow* frame, const SItemData& item, const SItemInfo& record, SToolTipStack& stack)
{
    LUAGLUE_FIND(UIWallpaper, pItemTitleSection, frame, "UIWallpaper", "ItemTitleSection");
    if (!pItemTitleSection)
        return false;
    // The title decides the width of the whole tooltip: most later sections are set to this width,
    // and InitToolTip sizes the window by it. This is why the title has to be built first.
    stack.width = pItemTitleSection->GetWidth();
    LUAGLUE_FIND(DynamicText, pDynamicSizedText, pItemTitleSection, "UIStaticTextMultilineOptionalDynamicSize",
                 "ItemName");
    if (!pDynamicSizedText)
        return false;
    // The name is set before anything is measured, because this control takes its size from its
    // text and both its width and its height are used below.
    pDynamicSizedText->SetText(record.name.c_str());
    {
        LUAGLUE_FIND(UIStaticTextOptional, pEnhanceText, pItemTitleSection, "UIStaticTextOptional", "enhanceGrade");
        if (!pEnhanceText)
            return false;
        if (item.enhanceGrade >= 1)
        {
            pEnhanceText->SetShow(true);
            pEnhanceText->SetText((" + " + ToolTipNumber(item.enhanceGrade)).c_str());
            // Done before the name is placed, while stack.section is still the top of the name's
            // row; after Place it would be one row lower. The grade starts where the width of the
            // name ends and adds no height of its own.
            pEnhanceText->Move(pDynamicSizedText->GetWidth(), stack.section);
        }
        else
            pEnhanceText->SetShow(false);
    }
    stack.Place(pDynamicSizedText);
    LUAGLUE_FIND(UIStaticTextOptional, pText, pItemTitleSection, "UIStaticTextOptional", "classification");
    if (!pText)
        return false;
    CGameInfo* info = ToolTipInfo();
    const char* series = info ? info->GetItemSeriesName(record.series) : nullptr;
    // An item without a series hides the line and does not place it, so no empty row is left under
    // the name.
    if (series && *series)
    {
        pText->SetShow(true);
        pText->SetText(series);
        stack.Place(pText);
    }
    else
        pText->SetShow(false);
    stack.Close(pItemTitleSection);
    return true;
}

// Requirements: the level (against the player's level of the record's kind) and the job.
bool ToolTipRequirements(UIWindow* frame, const SItemInfo& record, SToolTipStack& stack)
{
    LUAGLUE_FIND(UIWallpaper, pRequireSection, frame, "UIWallpaper", "RequiredSection");
    if (!pRequireSection)
        return false;
    {
        LUAGLUE_FIND(UIStaticTextOptional, pText, pRequireSection, "UIStaticTextOptional", "requiredLevel");
        if (!pText)
            return false;
        // Kind 1 takes text 131, kind 0 text 132 and any other kind text 133. Only kind 0 is
        // measured against the life level; the others use the combat level.
        const int32_t message = record.jobClassType == 1 ? 131 : record.jobClassType == 0 ? 132 : 133;
        const int32_t playerLevel =
            record.jobClassType == 0 ? LuaGlue::GetPlayerLifeLevel() : LuaGlue::GetPlayerCombatLevel();
        const std::string label = LuaGlueSystemText(message);
        // A required level of 0 means no requirement. The line is then hidden and takes no height.
        if (!label.empty() && record.level != 0)
        {
            pText->SetShow(true);
            pText->SetText((label + ToolTipNumber(record.level)).c_str());
            // The comparison includes the level itself: for an item of level 20 a player of level
            // 20 gets the met colour and one of level 19 the unmet colour. Both cases set a
            // colour, so none is left over from the item shown before.
            ToolTipColor(pText, playerLevel >= record.level ? kToolTipColorMet : kToolTipColorUnmet);
            stack.Place(pText);
        }
        else
            pText->SetShow(false);
    }
    LUAGLUE_FIND(UIStaticTextOptional, pText, pRequireSection, "UIStaticTextOptional", "requiredJobClass");
    if (!pText)
        return false;
    CGameInfo* info = ToolTipInfo();
    if (record.jobClassTypeId != 0 && info)
    {
        const char* job = info->GetEquipableJobTypeName(record.jobClassTypeId);
        pText->SetShow(true);
        pText->SetText(job ? job : "");
        if (!info->IsEquipableJob(record.jobClassTypeId, info->GetCombatJob()))
            ToolTipColor(pText, kToolTipColorUnmet);
        stack.Place(pText);
    }
    else
        pText->SetShow(false);
    stack.Close(pRequireSection);
    return true;
}

const std::string& ToolTipTooManyStatus()
{
    // Converted once, at the first call, to the code page the client's texts use. The static keeps
    // the string alive, so the pointer handed to the assertion stays good.
    static const std::string text = OsUtf8ToCp949("기본 스텟 20개 초과");
    return text;
}

const std::string& ToolTipTooManySockets()
{
    static const std::string text = OsUtf8ToCp949("기본 슬롯  6개 초과");
    return text;
}

std::string ToolTipOptionName(int32_t typeId)
{
    // A missing name becomes an empty string, so the callers can join it with a value without a
    // test.
    CGameInfo* info = ToolTipInfo();
    const char* name = info ? info->GetItemOptionName(typeId) : nullptr;
    return name ? name : "";
}

// One status line k with its text, shown, coloured and placed; its additional line hidden.
// False when the layout has no additional line k (the tooltip stops).
bool ToolTipStatusLine(UIWindow* section, DynamicText* line, int k, const std::string& text, SToolTipStack& stack)
{
    // The text is set before the line is placed, since Place adds the height of the control and
    // this one grows with its text. The additional text beside it starts hidden; ToolTipOptions
    // shows it again if a bonus for the same option follows.
    line->SetText(text.c_str());
    line->SetShow(true);
    ToolTipColor(line, kToolTipColorOption);
    stack.Place(line);
    const std::string name = ToolTipNumbered("additional_status_", k);
    LUAGLUE_FIND(UIStaticTextOptional, pAdditionalStatus, section, "UIStaticTextOptional", name.c_str());
    if (!pAdditionalStatus)
        return false;
    pAdditionalStatus->SetShow(false);
    return true;
}

DynamicText* ToolTipStatus(UIWindow* section, int k)
{
    // Null when the layout has no such line. ToolTipOptions uses that both to notice that the
    // lines have run out and to end its clean-up loop.
    const std::string name = ToolTipNumbered("status_", k);
    return LuaGlueFindControl<DynamicText>(section, "UIStaticTextMultilineOptionalDynamicSize", name.c_str());
}

// The option walk: base options a line each, bonuses beside their base line or a line of their
// own; the lines left over hidden. False when the layout lacks a line it needs.
bool ToolTipOptions(UIWindow* section, const SItemData& item, SToolTipStack& stack)
{
    std::vector<int32_t> listed;
    int lines = 0;
    for (const SItemOption& option : item.optionBlock.options)
    {
        // The first entry with both fields 0 ends the list; whatever stands behind it is not read.
        if (option.third == 0 && option.optionId == 0)
            break;
        // Entries whose third is 2 are passed over here because ToolTipSockets shows them. A value
        // of 0 gives no line.
        if (option.value == 0 || (option.third != 0 && option.third != 1))
            continue;
        const auto at = std::find(listed.begin(), listed.end(), option.optionId);
        // A bonus joins a line only if its option has been listed before it. If it comes first it
        // falls through and gets a line of its own.
        if (option.third == 1 && at != listed.end())
        {
            const int k = static_cast<int>(at - listed.begin());
            DynamicText* line = ToolTipStatus(section, k);
            if (!line)
                continue;
            const std::string name = ToolTipNumbered("additional_status_", k);
            LUAGLUE_FIND(UIStaticTextOptional, pAdditionalStatus, section, "UIStaticTextOptional", name.c_str());
            if (!pAdditionalStatus)
                return false;
            pAdditionalStatus->SetShow(true);
            pAdditionalStatus->SetText((" + " + ToolTipNumber(option.value)).c_str());
            ToolTipColor(pAdditionalStatus, kToolTipColorOption);
            // The base line has already been placed, so its position is final and the bonus can be
            // set at its right edge. It is moved directly and not through Place, so the section
            // does not grow.
            pAdditionalStatus->Move(line->GetX() + line->GetWidth(), line->GetY());
            continue;
        }
        const int k = static_cast<int>(listed.size());
        DynamicText* line = ToolTipStatus(section, k);
        if (!line)
        {
            KASSERT_TEXT(FALSE, ToolTipTooManyStatus().c_str());
            // More options than the layout has lines end the walk, but the tooltip goes on with
            // the lines it has.
            break;
        }
        listed.push_back(option.optionId);
        // For an option named Power with the value 5, a base entry reads "Power 5" and a bonus
        // without a base line "Power + 5".
        const std::string separator = option.third == 0 ? " " : " + ";
        if (!ToolTipStatusLine(section, line, k,
                               ToolTipOptionName(option.optionId) + separator + ToolTipNumber(option.value), stack))
            return false;
        ++lines;
    }
    // The layout's controls keep their state between tooltips, so the lines after the last used
    // one are hidden, together with their additional texts. Here a missing additional text is
    // simply passed over.
    for (int n = lines; DynamicText* line = ToolTipStatus(section, n); ++n)
    {
        line->SetShow(false);
        const std::string name = ToolTipNumbered("additional_status_", n);
        if (UIWindow* additional = LuaGlueFindWindow(section, "UIStaticTextOptional", name.c_str()))
            additional->SetShow(false);
    }
    return true;
}

// Options and durability; the section hidden when it has no line.
bool ToolTipStatusSection(UIWindow* frame, const SItemData& item, SToolTipStack& stack)
{
    LUAGLUE_FIND(UIWallpaper, pStatusSection, frame, "UIWallpaper", "StatusSection");
    if (!pStatusSection)
        return false;
    // Shown before it is filled, since an item without options or durability hides it at the end.
    pStatusSection->SetShow(true);
    if (!ToolTipOptions(pStatusSection, item, stack))
        return false;
    LUAGLUE_FIND(UIStaticTextOptional, pText, pStatusSection, "UIStaticTextOptional", "durability");
    if (!pText)
        return false;
    if (item.maxDurability != 0)
    {
        pText->SetShow(true);
        // Durability is held in hundredths and the division drops the rest: 4550 of 6000 is shown
        // as 45 / 60. A maximum of 0 means that the item has none, and the line is hidden.
        pText->SetText((LuaGlueSystemText(134) + "  " + ToolTipNumber(item.durability / 100) + " / " +
                        ToolTipNumber(item.maxDurability / 100))
                           .c_str());
        stack.Place(pText);
    }
    else
        pText->SetShow(false);
    // Has to be read before Close, which sets the height back to 0 for a section that did have
    // lines.
    const bool empty = stack.section == 0;
    stack.Close(pStatusSection);
    if (empty)
        pStatusSection->SetShow(false);
    return true;
}

// The jewel set into a filled socket, by its picture.
void ToolTipJewel(UIWindow* slot, const SItemOption& option)
{
    CGameInfo* info = ToolTipInfo();
    const int32_t jewel = info ? info->GetSocketItemTypeId(option.optionId, option.value) : 0;
    // The jewel id can be non-zero only if the game state exists, so the second use of info needs
    // no test of its own.
    const SItemInfo* record = jewel ? info->GetItemInfo(jewel) : nullptr;
    if (!record)
        return;
    LUAGLUE_FIND(UIWallpaperToggle, pSoketImage, slot, "UIWallpaperToggle", "soketImage");
    if (!pSoketImage)
        return;
    // Switches the control from its empty picture, set by ToolTipSockets, to the jewel's small
    // picture.
    pSoketImage->SetWallpaperMode(true);
    pSoketImage->SetWallpaper(true, record->smallImageName.c_str(), pSoketImage->GetX(), pSoketImage->GetY(), false);
}

// Sockets: as many empty slots as the record has, then the jewels set into them.
bool ToolTipSockets(UIWindow* frame, const SItemData& item, const SItemInfo& record, SToolTipStack& stack)
{
    LUAGLUE_FIND(UIWallpaper, pSoketSlotSection, frame, "UIWallpaper", "SoketSlotSection");
    if (!pSoketSlotSection)
        return false;
    // An item without sockets hides the section and leaves the stack alone, so the next section
    // moves up into its place.
    if (record.maxEnchantCount == 0)
    {
        pSoketSlotSection->SetShow(false);
        return true;
    }
    pSoketSlotSection->SetShow(true);
    auto slotAt = [&](int n) {
        const std::string name = ToolTipNumbered("soketSlot_", n);
        return LuaGlueFindControl<UIWallpaper>(pSoketSlotSection, "UIWallpaper", name.c_str());
    };
    for (int n = 0; UIWallpaper* slot = slotAt(n); ++n)
    {
        // The loop runs on to the last slot of the layout, so that slots beyond the item's count,
        // perhaps left from another item, are hidden.
        if (n >= record.maxEnchantCount)
        {
            slot->SetShow(false);
            continue;
        }
        stack.Place(slot);
        slot->SetShow(true);
        LUAGLUE_FIND(UIWallpaperToggle, pSoketImage, slot, "UIWallpaperToggle", "soketImage");
        if (!pSoketImage)
            return false;
        // Each slot is first made to look empty, with the picture switched off and the text
        // cleared. The second walk touches only the filled ones, so without this an earlier item's
        // jewel would remain.
        pSoketImage->SetWallpaperMode(false);
        LUAGLUE_FIND(UIStaticTextOptional, pSoketText, slot, "UIStaticTextOptional", "soketText");
        if (!pSoketText)
            return false;
        pSoketText->SetText("");
    }
    int filled = 0;
    for (const SItemOption& option : item.optionBlock.options)
    {
        // Jewels fill the slots in the order of the option list, without holes: entries with third
        // 2 at positions 1 and 4 go into slots 0 and 1. An entry with the value 0 takes no slot.
        if (option.third != 2 || option.value == 0)
            continue;
        UIWallpaper* slot = slotAt(filled);
        if (!slot)
        {
            KASSERT_TEXT(FALSE, ToolTipTooManySockets().c_str());
            continue;
        }
        slot->SetShow(true);
        ++filled;
        LUAGLUE_FIND(UIStaticTextOptional, pSoketText, slot, "UIStaticTextOptional", "soketText");
        if (!pSoketText)
            return false;
        pSoketText->SetText((ToolTipOptionName(option.optionId) + " + " + ToolTipNumber(option.value)).c_str());
        ToolTipJewel(slot, option);
    }
    stack.Close(pSoketSlotSection);
    return true;
}

// A section of one line set below the stack with the gap, at the given width.
void ToolTipOneLineSection(UIWindow* section, UIWindow* line, int sectionWidth, SToolTipStack& stack)
{
    // The line has to be placed first, because that gives the section the height Stack works with.
    // There is no test for an empty section, so callers come here only with something to show.
    stack.Place(line);
    stack.Stack(section, sectionWidth);
}

bool ToolTipDescription(UIWindow* frame, const SItemInfo& record, SToolTipStack& stack)
{
    LUAGLUE_FIND(UIWallpaper, pDescriptSection, frame, "UIWallpaper", "DescriptionSection");
    if (!pDescriptSection)
        return false;
    LUAGLUE_FIND(DynamicText, pDescriptionText, pDescriptSection, "UIStaticTextMultilineOptionalDynamicSize",
                 "description");
    if (!pDescriptionText)
        return false;
    // An item without a description hides the section before the stack is touched, so it leaves no
    // gap.
    if (record.desc.empty())
    {
        pDescriptSection->SetShow(false);
        return true;
    }
    pDescriptSection->SetShow(true);
    pDescriptionText->SetText(record.desc.c_str());
    // The text is already set at this point, so the height that is placed is the one for the whole
    // description.
    ToolTipOneLineSection(pDescriptSection, pDescriptionText, stack.width, stack);
    return true;
}

// The selling price, for an inventory item while the merchant is open.
bool ToolTipPrice(UIWindow* frame, const SItemData& item, const SItemInfo& record, SToolTipStack& stack)
{
    LUAGLUE_FIND(UIWallpaper, pPriceSection, frame, "UIWallpaper", "PriceSection");
    if (!pPriceSection)
        return false;
    LUAGLUE_FIND(UIStaticTextOptional, pPriceText, pPriceSection, "UIStaticTextOptional", "price");
    if (!pPriceText)
        return false;
    const bool merchant = UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_MERCHANT);
    // All three conditions are needed: the item lies in the inventory, the merchant window is
    // showing, and the price is not 0. A tooltip for goods elsewhere shows no price.
    if (item.sourceKind != kToolTipInventory || !merchant || record.price == 0)
    {
        pPriceSection->SetShow(false);
        return true;
    }
    pPriceSection->SetShow(true);
    int32_t thousands = 0;
    int32_t rest = 0;
    CGameInfo::SplitMilliseconds(record.price, thousands, rest);
    std::string text = LuaGlueSystemText(135) + "  ";
    // A part that is 0 is left out together with its unit. As the price itself is not 0 here, the
    // label does not stand alone.
    if (thousands != 0)
        text += ToolTipNumber(thousands) + LuaGlueSystemText(75) + " ";
    if (rest != 0)
        text += ToolTipNumber(rest) + LuaGlueSystemText(76) + " ";
    pPriceText->SetText(text.c_str());
    // This section keeps its own width from the layout, where the description takes the title's.
    ToolTipOneLineSection(pPriceSection, pPriceText, pPriceSection->GetWidth(), stack);
    return true;
}

// What may not be done with the item; the last section, set without the gap and not added to
// the running height.
bool ToolTipRestrictions(UIWindow* frame, const SItemInfo& record, SToolTipStack& stack)
{
    LUAGLUE_FIND(UIWallpaper, pRestrictSection, frame, "UIWallpaper", "RestrictSection");
    if (!pRestrictSection)
        return false;
    LUAGLUE_FIND(UIStaticTextOptional, pRestrictText, pRestrictSection, "UIStaticTextOptional", "restrict");
    if (!pRestrictText)
        return false;
    std::string text;
    if (!record.isSell)
        text += LuaGlueSystemText(63);
    if (!record.isExchange)
        text += " / " + LuaGlueSystemText(64);
    if (!record.isDiscard)
        text += " / " + LuaGlueSystemText(65);
    if (!record.isSell || (!record.isExchange && !record.isDiscard))
        text += LuaGlueSystemText(66);
    if (text.empty())
    {
        pRestrictSection->SetShow(false);
        return true;
    }
    pRestrictSection->SetShow(true);
    ToolTipColor(pRestrictText, kToolTipColorUnmet);
    pRestrictText->SetText(text.c_str());
    stack.Place(pRestrictText);
    // Set directly and not through the stack, so section and rowTop keep this section's values. A
    // section added after it would start from them, so this one has to stay last.
    pRestrictSection->SetRect(pRestrictSection->GetX(), stack.running, stack.width, stack.section);
    return true;
}
} // namespace

namespace LuaGlue
{
void PlaceTooltipLine(UIWindow* control, int& rowTop, int& sectionHeight)
{
    if (!control)
        return;
    // An X of 0 starts a new row and any other X joins the current one. With controls 16 high, the
    // first at X 0 gets top 0 and makes the section 16; a second at X 80 also gets top 0 and adds
    // nothing; a third at X 0 gets top 16 and makes it 32.
    if (control->GetX() == 0)
    {
        control->Move(0, sectionHeight);
        // The top of the row is taken before the height is added, so later controls on the same
        // row line up with this one and not with its lower edge.
        rowTop = sectionHeight;
        sectionHeight += control->GetHeight();
    }
    else
        control->Move(control->GetX(), rowTop);
}

void BuildItemTooltip(UIWindow* frame, const SItemData& item, int& width, int& runningHeight)
{
    CGameInfo* info = ToolTipInfo();
    const SItemInfo* record = info ? info->GetItemInfo(item.typeId) : nullptr;
    if (!frame)
        return;
    if (!record)
    {
        // The table has reported the unknown item; without its record no section has a text.
        if (UIWindow* board = LuaGlueFindWindow(frame, "UIWallpaper", "mainBoard"))
            ToolTipHideSections(board);
        return;
    }
    SToolTipStack stack{width, runningHeight};
    stack.rowTop = runningHeight;
    // The order of the calls is the order on the screen. The chain stops at the first section
    // whose controls are missing; the sections built up to there stay, and the height so far is
    // what the window gets.
    if (!ToolTipTitle(frame, item, *record, stack) || !ToolTipRequirements(frame, *record, stack) ||
        !ToolTipStatusSection(frame, item, stack) || !ToolTipSockets(frame, item, *record, stack) ||
        !ToolTipDescription(frame, *record, stack) || !ToolTipPrice(frame, item, *record, stack) ||
        !ToolTipRestrictions(frame, *record, stack))
        return;
    // Takes off the gap under the last stacked section: heights of 42 and 30, gaps included, add
    // up to 72 and leave 62.
    runningHeight -= kToolTipGap;
}

void BuildSkillTooltip(UIWindow* frame, const SItemData& item, int& width, int& runningHeight)
{
    LUAGLUE_FIND(UIWallpaperTiled, pMainFrame, frame, "UIWallpaperTiled", "MainFrame");
    LUAGLUE_FIND(UIWallpaper, pMainBoard, frame, "UIWallpaper", "mainBoard");
    LUAGLUE_FIND(DynamicText, pMainDescription, frame, "UIStaticTextMultilineOptionalDynamicSize", "MainDescription");
    CGameInfo* info = ToolTipInfo();
    if (!pMainFrame || !pMainBoard || !pMainDescription || !info)
        return;
    // InitToolTip has hidden this text before it comes here, so it must be shown again. Skills use
    // one block of text and none of the item sections.
    pMainDescription->SetShow(true);
    // For a skill the item's count is passed on as the second number the text is made from. A null
    // text is shown as empty.
    const char* text = info->MakeSkillTooltip(item.typeId, item.count);
    pMainDescription->SetText(text ? text : "");
    width = pMainDescription->GetWidth();
    runningHeight += pMainDescription->GetHeight();
    ToolTipHideSections(pMainBoard);
}

void InitToolTip(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIWallpaperTiled, pMainFrame, window, "UIWallpaperTiled", "MainFrame");
    LUAGLUE_FIND(UIWallpaper, pMainBoard, window, "UIWallpaper", "mainBoard");
    LUAGLUE_FIND(DynamicText, pMainDescription, window, "UIStaticTextMultilineOptionalDynamicSize", "MainDescription");
    if (!pMainFrame || !pMainBoard || !pMainDescription)
        return;
    pMainFrame->SetShow(true);
    // The board's position inside the frame is the margin. It is written back unchanged below, so
    // the next tooltip reads the same margins again.
    const int marginX = pMainBoard->GetX();
    const int marginY = pMainBoard->GetY();
    int width = 0;
    int running = 0;
    CGameInfo* info = ToolTipInfo();
    const CGameInfo::STooltipRequest* request = info ? &info->GetTooltipRequest() : nullptr;
    // Kind 0 carries a ready text and kind 1 an item or a skill. With another kind, an empty item
    // or no game state, width and height stay 0 and the frame shrinks to its margins.
    if (request && request->kind == 0)
    {
        pMainDescription->SetShow(true);
        pMainDescription->SetText(request->text.c_str());
        width = pMainDescription->GetWidth();
        running = pMainDescription->GetHeight();
        ToolTipHideSections(pMainBoard);
    }
    else if (request && request->kind == 1)
    {
        // The same window serves every kind of tooltip, so the plain text is hidden before an item
        // is built; BuildSkillTooltip turns it on again.
        pMainDescription->SetShow(false);
        if (request->item.itemType == kToolTipSkill)
            BuildSkillTooltip(window, request->item, width, running);
        else if (request->item.itemType != kToolTipNothing)
            BuildItemTooltip(window, request->item, width, running);
    }
    pMainBoard->SetRect(marginX, marginY, width, running);
    // The margin counts on both sides: with a margin of 8 and a content width of 200 the frame is
    // 216 wide. The window then takes its size from the frame, so the frame has to be set first.
    pMainFrame->SetRect(pMainFrame->GetX(), pMainFrame->GetY(), width + 2 * marginX, running + 2 * marginY);
    window->SetRect(window->GetX(), window->GetY(), pMainFrame->GetWidth(), pMainFrame->GetHeight());
    pMainFrame->Invalidate();
}
} // namespace LuaGlue
