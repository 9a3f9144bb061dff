/*
 * Writes the XML tables that the quest tests load, builds layout fragments and reads back what a
 * label draws. A fixture turns its quest list into files in a temporary folder, and the object
 * builder nests by taking the finished children as its body. The label reader closes the circle by
 * giving the tests the text after layout.
 */
#include "LuaGlueQuestSupport.h"

#include "client/ui/UIStaticTextOptional.h"

// Names, drafts and jobs go into single-quoted attributes as they are, so they must hold no quote,
// ampersand or angle bracket. Calling it again replaces the earlier files.
void WriteQuestTestTables(TempDir& dir, const std::vector<SQuestTestQuest>& quests)
{
    dir.Write("xmls/questList.xml", "<R><quest fileName='q.xml'/></R>");
    std::string file = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?><QuestFile>";
    for (const SQuestTestQuest& q : quests)
    {
        // NPC and reportTo are Garo for every quest; a different partner can come from a quest's
        // subjects.
        file += "<Quest typeID='" + std::to_string(q.id) + "' typeName='" + q.name + "' group='" +
                std::to_string(q.group) + "' NPC='Garo' reportTo='Garo' cancelable='1' repeatable='0' lv='" +
                std::to_string(q.lv) + "' desc='about " + q.name +
                "' difficulty='1' ChoiceRewardLimit='1' rewardEXP='" + std::to_string(q.rewardExp) +
                "' rewardLifeJobEXP='" + std::to_string(q.rewardLifeExp) + "' rewardCombatJobEXP='" +
                std::to_string(q.rewardCombatExp) + "' relativeJob='" + q.relativeJob + "'>";
        for (const auto& [id, count] : q.basic)
            file += "<BasicReward typeID='" + std::to_string(id) + "' count='" + std::to_string(count) + "'/>";
        for (const auto& [id, count] : q.choice)
            file += "<ChoiceReward typeID='" + std::to_string(id) + "' count='" + std::to_string(count) + "'/>";
        for (const auto& [draft, npc] : q.subjects)
            file += "<Subject typeName='s' draft='" + draft + "' npc='" + npc + "' desc='d'/>";
        file += "</Quest>";
    }
    dir.Write("xmls/quest/q.xml", file + "</QuestFile>");
    // Level colours 2 (five and more above the player) to 5 (below): red, orange, white, grey.
    dir.Write(
        "xmls/ColorTableInfo.xml",
        "<R><ColorTable TypeID='2' ColorIndex='0'/><ColorTable TypeID='3' ColorIndex='1'/>"
        "<ColorTable TypeID='4' ColorIndex='2'/><ColorTable TypeID='5' ColorIndex='3'/>"
        "<ColorIndex Index='0' Red='255' Green='0' Blue='0'/><ColorIndex Index='1' Red='255' Green='128' Blue='0'/>"
        "<ColorIndex Index='2' Red='255' Green='255' Blue='255'/>"
        "<ColorIndex Index='3' Red='128' Green='128' Blue='128'/></R>");
    // Icons exist for groups 1, 150 and 200, the first of each quest class used by the tests.
    dir.Write("xmls/QuestInfo.xml",
              "<R><QuestIcon><Group typeId='1' imageName='main.dds'/>"
              "<Group typeId='150' imageName='sub.dds'/><Group typeId='200' imageName='normal.dds'/>"
              "</QuestIcon><LevelList><Level typeId='0' imageName='l0.dds'/>"
              "<Level typeId='1' imageName='l1.dds'/><Level typeId='2' imageName='l2.dds'/>"
              "</LevelList></R>");
}

std::string QuestTestObject(const char* cls, const std::string& name, const std::string& body, int x, int y, int width,
                            int height)
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='" + std::to_string(x) + "' y='" +
           std::to_string(y) + "' width='" + std::to_string(width) + "' height='" + std::to_string(height) + "'>" +
           body + "</Object>";
}

std::string QuestTestDrawnText(UIWindow* label)
{
    // A null label or one of another class gives a fixed text, so the caller's comparison fails
    // with a readable message instead of crashing.
    auto* tagged = dynamic_cast<UIStaticTextOptional*>(label);
    if (!tagged)
        return "(not a tagged label)";
    std::string out;
    // Pieces are joined without a separator, so line wrapping leaves no trace in the result.
    for (const SFlexLine& line : tagged->GetRichText().GetLines())
        for (const SFlexPiece& piece : line.pieces)
            out += piece.text;
    return out;
}
