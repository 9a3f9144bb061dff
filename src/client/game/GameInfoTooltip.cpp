// Tooltip texts of items and skill levels, in the rich text of the text controls ("/n" breaks
// the line, "^#rrggbb" colours what follows).
#include "client/game/GameInfo.h"

#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"

namespace
{
// The display text of a system message.
std::string Text(int32_t messageId)
{
    std::string formatted;
    // The result is a std::string of its own, so a call such as Text(59).c_str() may stand as an
    // argument: the temporary lives until the whole Append statement is done.
    return GetStringText(::GetSystemTextStringId(messageId), formatted);
}

const char* Safe(const char* text)
{
    // A null pointer for "%s" is undefined behaviour, so a missing name becomes an empty string
    // and the line keeps its separators.
    return text ? text : "";
}

// Formats one part and appends it; the texts come from the data and are only ever arguments.
template <typename... Args>
void Append(std::string& out, const char* format, Args... args)
{
    std::string part;
    FormatString(part, format, args...);
    out += part;
}
} // namespace

// Builds the text in m_tooltipText, which MakeSkillTooltip uses too, so the returned pointer holds
// only until the next tooltip is made. An item id missing from the table gives an empty string,
// not null.
const char* CGameInfo::MakeItemTooltip(int32_t itemId, int32_t durability, int32_t maxDurability)
{
    std::string& out = m_tooltipText;
    out.clear();
    const SItemInfo* item = m_itemInfo.FindItemInfo(itemId);
    if (!item)
        return out.c_str();
    Append(out, "%s/n", item->name.c_str());
    const int32_t category = GetItemCategory(item->type);
    if (category == 20)
    {
        Append(out, "%s - %s", Safe(GetItemTypeName(item->type)), Safe(GetItemSeriesName(item->series)));
        Append(out, "/n%s %d (%s)", Text(59).c_str(), item->level, Text(60).c_str());
        Append(out, "/n%s - %s", Safe(GetEquipableRaceTypeName(item->tribeClass)),
               Safe(GetEquipableJobTypeName(item->jobClassTypeId)));
        // A maximum of zero or less leaves the line out, which also keeps the division below from
        // dividing by zero.
        if (maxDurability >= 1)
        {
            // 64-bit: a durability above 21474836 must not wrap the percentage.
            const int64_t percent = int64_t(durability) * 100 / maxDurability;
            // At 20 percent or less the line turns yellow. The percentage comes from the raw
            // values, while the text shows hundredths: 1500 of 10000 is 15 percent and reads
            // "15/100".
            Append(out, percent <= 20 ? "/n^#ffff00%s: %d/%d" : "/n%s: %d/%d", Text(61).c_str(), durability / 100,
                   maxDurability / 100);
        }
    }
    else if (category == 97 || category == 98 || category == 101 || category == 102)
    {
        Append(out, "%s/n", Safe(GetItemSeriesName(item->series)));
        Append(out, "%s %d (%s)/n", Text(62).c_str(), item->level, Text(60).c_str());
        Append(out, "%s - %s/n/n", Safe(GetEquipableRaceTypeName(item->tribeClass)),
               Safe(GetEquipableJobTypeName(item->jobClassTypeId)));
    }
    else if (category == 99)
        Append(out, "%s/n/n", Safe(GetItemSeriesName(item->series)));
    Append(out, "%s/n", item->desc.c_str());
    if (!item->isSell)
        out += "^#ff0000" + Text(63);
    if (!item->isExchange)
        out += "/" + Text(64);
    if (!item->isDiscard)
        out += "/" + Text(65);
    if (!item->isSell || (!item->isExchange && !item->isDiscard))
        out += Text(66);
    return out.c_str();
}

// The level is used directly as an index into levelSubject, and the result has the same short life
// as that of MakeItemTooltip.
const char* CGameInfo::MakeSkillTooltip(int32_t skillId, int32_t level)
{
    std::string& out = m_tooltipText;
    out.clear();
    const SSkillInfo* skill = m_skillInfo.FindSkillInfo(skillId);
    if (!skill)
        return out.c_str();
    Append(out, "%s    %dLV/n", skill->name.c_str(), level);
    Append(out, "%s    %s/n", Text(skill->skillStatusType == 0 || skill->skillStatusType == 2 ? 67 : 68).c_str(),
           Safe(GetItemSeriesName(skill->series)));
    // A level without an entry still gets the two header lines written above, just no costs or
    // details.
    if (level < 0 || size_t(level) >= skill->levelSubject.size())
        return out.c_str();
    const SSkillLevelInfo& l = skill->levelSubject[size_t(level)];
    std::string cost;
    const std::string label = Text(69);
    struct SCost
    {
        int32_t value;
        bool style;
        const char* absolute;
        const char* percent;
    };
    // The style flag chooses between a plain amount and a percentage: a useSP of 15 reads "SP: 15"
    // when it is set and "SP: 15%" when not, each after the label.
    const SCost costs[3] = {{l.useSP, l.useSPStyle, "%sSP: %d", "%sSP: %d%%"},
                            {l.useLP, l.useLPStyle, "%sLP: %d", "%sLP: %d%%"},
                            {l.useMP, l.useMPStyle, "%sMP: %d", "%sMP: %d%%"}};
    for (const SCost& c : costs)
        if (c.value > 0)
            FormatString(cost, c.style ? c.absolute : c.percent, label.c_str(), c.value);
    // Without a range the cost stands alone, and without a cost either, no line is written at all.
    // With a range the line appears even when the cost is empty.
    if (l.range < 1)
    {
        if (!cost.empty())
            Append(out, "^#00ffff%s/n", cost.c_str());
    }
    else
        Append(out, "^#00ffff%s: %dm     %s/n", Text(70).c_str(), l.range, cost.c_str());
    const std::string unit = Text(52);
    // A casting time of 0 shows message 71 instead of a number; the cool time follows in both
    // cases.
    if (l.castingTime != 0)
        Append(out, "^#00ffff%s: %d%s        %s: %d%s/n/n/n", Text(73).c_str(), l.castingTime, unit.c_str(),
               Text(72).c_str(), l.coolTime, unit.c_str());
    else
        Append(out, "^#00ffff%s        %s: %d%s/n/n/n", Text(71).c_str(), Text(72).c_str(), l.coolTime, unit.c_str());
    out += l.detail;
    return out.c_str();
}
