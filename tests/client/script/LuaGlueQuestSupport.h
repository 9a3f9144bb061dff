#pragma once
// The quest tables of the quest window tests: quests of each class with money, items, choice
// rewards and subjects, their group icons, and the layout pieces the quest windows share.
#include "LuaGlueTestHarness.h"

#include <string>
#include <vector>

struct SQuestTestQuest
{
    int id;
    const char* name;
    int group;
    int lv;
    const char* relativeJob; // "" none
    std::vector<std::pair<int, int>> basic;
    std::vector<std::pair<int, int>> choice;
    std::vector<std::pair<std::string, std::string>> subjects; // {draft, npc}
    int rewardExp = 0, rewardCombatExp = 0, rewardLifeExp = 0;
};

// The quest list file, the quest file with the quests and the icon table.
void WriteQuestTestTables(TempDir& dir, const std::vector<SQuestTestQuest>& quests);
// The text a tagged label draws: the pieces of its laid-out lines (what its own SetText lays out).
std::string QuestTestDrawnText(UIWindow* label);
// An "Object" of a class and name with an optional body.
std::string QuestTestObject(const char* cls, const std::string& name, const std::string& body = "", int x = 0,
                            int y = 0, int width = 40, int height = 16);
