// The game proxy of NPC dialogue, merchants and quests: the server's dialogue text with its
// "[[...]]" commands becomes the talk data of the talk window; the player turns towards the NPC
// and the NPC back afterwards; the merchant list; the quest list.
#include "client/net/GameProxy.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

// The two action ids are played on the NPC, not on the player. DIALOGUE_PLAYER_TALKING goes with
// ENTM_SUPPRESS_IDLE when a talk starts; GameProxyEndNpcTalk sends the same message with 0 to lift
// it.
constexpr int32_t DIALOGUE_ACTION_TALK_START = 1010001;
constexpr int32_t DIALOGUE_ACTION_TALK_END = 1020001;
constexpr int32_t DIALOGUE_PLAYER_TALKING = 1;
constexpr int32_t DIALOGUE_EVENT_QUEST_REPORT = 63;
constexpr int32_t DIALOGUE_EFFECT_QUEST_COMPLETED = 10;
constexpr int32_t DIALOGUE_SOUND_QUEST_ADDED = 54;
constexpr int32_t DIALOGUE_SOUND_QUEST_REMOVED = 25;
constexpr int32_t DIALOGUE_SOUND_QUEST_COMPLETED = 24;
constexpr int32_t DIALOGUE_QUEST_STATE_ACCEPTED = 2;
constexpr uint16_t DIALOGUE_TRAINING_QUEST_GROUP = 200;

// Null until the UI manager has been created, so the helpers below do nothing at that stage and
// the game state is still updated.
UIManager* DialogueUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void DialoguePlaySound(int32_t soundId)
{
    if (UIManager* ui = DialogueUi())
        ui->PlaySound(soundId);
}

void DialogueOpenUnlessShown(int32_t uiid)
{
    if (UIManager* ui = DialogueUi())
        if (!ui->IsWindowShowed(uiid))
            ui->OpenWindow(uiid);
}

void DialogueClose(int32_t uiid)
{
    if (UIManager* ui = DialogueUi())
        ui->CloseWindow(uiid);
}

// A new talk partner: the player stands to talk and turns to the NPC, the NPC greets, the talk
// camera starts.
void DialogueTurnToNpc(uint64_t npcId)
{
    CGameWorld* world = ProxyGameWorld();
    const CGameInfo* info = ProxyGameInfo();
    if (world == nullptr || info == nullptr)
        return;
    world->SendMessageToPlayer(ENTM_SUPPRESS_IDLE, DIALOGUE_PLAYER_TALKING, 0);
    world->FaceTowards(info->GetPlayerId(), npcId);
    world->PlayActionById(npcId, DIALOGUE_ACTION_TALK_START);
    world->NotifyPlayerTalk();
}

// Words are matched exactly, case included. An unknown word also returns KIND_TEXT, so the caller
// must look at known to tell a command it has to drop from real text.
STalkEntry::Kind DialogueCommandKind(const std::string& word, bool& known)
{
    known = true;
    if (word == "DialogChoice")
        return STalkEntry::KIND_DIALOG_CHOICE;
    if (word == "Quest")
        return STalkEntry::KIND_QUEST;
    if (word == "QuestProcess")
        return STalkEntry::KIND_QUEST_PROCESS;
    known = false;
    return STalkEntry::KIND_TEXT;
}

// The quest commands grouped by their key and emitted in the key order 1, 0, 2, each group by
// ascending quest level; commands of quests the table lacks or without a key are dropped.
void DialogueAppendQuests(const std::vector<STalkEntry>& quests, std::vector<STalkEntry>& talk)
{
    const CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    std::map<int32_t, std::vector<STalkEntry>> groups;
    for (const STalkEntry& quest : quests)
    {
        // The parser has already cut off the command word: "[[Quest:120:1]]" arrives as parts
        // "120" and "1", the quest id and the group key. Both are needed.
        if (quest.parts.size() < 2)
            continue;
        const SQuestInfo* questInfo = info->FindQuestInfo(atoi(quest.parts[0].c_str()));
        if (questInfo == nullptr)
            continue;
        // The level goes into order of a copy, because GameProxyCompareChoiceOrder sorts by that
        // field alone.
        STalkEntry entry = quest;
        entry.order = questInfo->lv;
        // atoi turns a key that is not a number into 0, so such a quest lands in group 0. Keys
        // other than 0, 1 and 2 are collected here but not emitted by the loop below.
        groups[atoi(quest.parts[1].c_str())].push_back(entry);
    }
    for (int32_t key : {1, 0, 2})
    {
        // A key without quests creates an empty group here, which adds nothing. The stable sort
        // keeps the server's order among quests of equal level.
        std::vector<STalkEntry>& group = groups[key];
        std::stable_sort(group.begin(), group.end(), GameProxyCompareChoiceOrder);
        talk.insert(talk.end(), group.begin(), group.end());
    }
}

// colors runs from the highest difference to the lowest: 5 and more takes colors[0], 3 and 4
// colors[1], 0 to 2 colors[2], below zero colors[3]. Level 14 against 10 differs by 4 and takes
// colors[1]. Without game info r, g and b keep the caller's values.
void DialogueLevelColor(int32_t difference, const int32_t colors[4], uint8_t& r, uint8_t& g, uint8_t& b)
{
    int32_t color = colors[3];
    if (difference >= 5)
        color = colors[0];
    else if (difference >= 3)
        color = colors[1];
    else if (difference >= 0)
        color = colors[2];
    if (const CGameInfo* info = ProxyGameInfo())
        info->GetTableColor(color, r, g, b);
}

} // namespace

// Appends to parts without clearing it. Empty fields inside the text are kept, an empty last one
// is not: "a::b" gives "a", "" and "b", while "a:" gives only "a", and an empty text gives
// nothing.
void GameProxySplitCommand(const std::string& text, std::vector<std::string>& parts)
{
    std::string current;
    for (char c : text)
    {
        if (c == ':')
        {
            parts.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    if (!current.empty())
        parts.push_back(current);
}

// The comparison has to stay strict, since std::stable_sort requires that equal entries do not
// compare as less.
bool GameProxyCompareChoiceOrder(const STalkEntry& a, const STalkEntry& b)
{
    return a.order < b.order;
}

// Rebuilds talk in a fixed order: choices and quest processes as they appear, then the remaining
// text as one entry, then the sorted quests. "Hi[[Quest:5:1]] there[[DialogChoice:1]]" gives the
// choice, the text "Hi there" and then quest 5, if the quest table has it. Null text leaves talk
// empty.
void GameProxyParseServerText(const char* text, std::vector<STalkEntry>& talk)
{
    std::string work = text ? text : "";
    talk.clear();
    std::vector<STalkEntry> quests;
    for (;;)
    {
        // Both searches restart at the front each round. This ends because each round that goes on
        // erases a whole command. A "[[" that is never closed stops the loop and stays in the
        // plain text.
        const size_t start = work.find("[[");
        const size_t end = work.find("]]");
        if (start == std::string::npos || end == std::string::npos)
            break;
        if (end < start)
        {
            // The parse cannot advance past a "]]" that no "[[" opened: the rest is kept as
            // plain text. Only the start of the text is shown in the report.
            SERVER_INPUT_REPORT("Invalid server text. %.64s", text);
            break;
        }
        std::vector<std::string> parts;
        // With end behind start the length cannot go below zero: "[[A]]" has start 0 and end 3,
        // which leaves 1 character, and "[[]]" leaves 0.
        GameProxySplitCommand(work.substr(start + 2, end - start - 2), parts);
        // An empty command has no parts[0] to read and no begin() + 1 to copy from. It is erased
        // below without making an entry.
        if (!parts.empty())
        {
            bool known = false;
            STalkEntry entry;
            entry.kind = DialogueCommandKind(parts[0], known);
            entry.parts.assign(parts.begin() + 1, parts.end());
            // Quests are held back, because their place depends on the key and level of the whole
            // set.
            if (entry.kind == STalkEntry::KIND_QUEST)
                quests.push_back(entry);
            else if (known)
                talk.push_back(entry);
        }
        work.erase(start, end + 2 - start);
    }
    if (!work.empty())
    {
        STalkEntry plain;
        plain.parts.push_back(work);
        talk.push_back(plain);
    }
    DialogueAppendQuests(quests, talk);
}

// Returns true only when the partner changes, which tells callers to run the turn and greeting.
// The heading is saved for GameProxyEndNpcTalk, so this must run before DialogueTurnToNpc. A
// further text from the same NPC returns early and keeps the heading saved first. An NPC not found
// in the world gets heading 0.
bool GameProxySetTalkTarget(uint64_t npcId)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr || info->GetTalkTarget() == static_cast<int64_t>(npcId))
        return false;
    float heading = 0.0f;
    if (const CGameWorld* world = ProxyGameWorld())
        if (CCharacter* npc = world->FindCharacter(npcId))
            heading = npc->GetHeading();
    info->SetTalkTarget(static_cast<int64_t>(npcId), heading);
    return true;
}

void GameProxyShowNpcTalk(uint64_t npcId, const char* text)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    DialogueOpenUnlessShown(UIID_TALK);
    GameProxyParseServerText(text, info->GetTalkData());
    // The partner is known before the window builds its title from it: a first talk names him too.
    const bool newPartner = GameProxySetTalkTarget(npcId);
    // Sent after both the talk data and the target are set, so a window that was already open also
    // redraws with the new content.
    UIManager::SendEventIfCreated(UIID_TALK, EVENT_INVALIDATE);
    if (newPartner)
        DialogueTurnToNpc(npcId);
}

void GameProxyEndNpcTalk()
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint64_t npcId = static_cast<uint64_t>(info->GetTalkTarget());
    if (CGameWorld* world = ProxyGameWorld())
    {
        // Target 0 means nobody is being talked to. The NPC may also have left the world during
        // the talk, and then there is nothing to turn back.
        if (npcId != 0 && world->FindGameObject(npcId) != nullptr)
        {
            world->SetObjectHeading(npcId, info->GetTalkTargetHeading());
            world->PlayActionById(npcId, DIALOGUE_ACTION_TALK_END);
        }
        // Outside the NPC check, so the player may idle again even when the partner is gone.
        world->SendMessageToPlayer(ENTM_SUPPRESS_IDLE, 0, 0);
    }
    // Cleared last, because the saved heading is read above. With the target at 0, the next talk
    // to the same NPC counts as a new one and he greets again.
    info->SetTalkTarget(0, 0.0f);
}

void GameProxySetMerchantItems(uint64_t merchantId, uint32_t count, const uint8_t* items, uint8_t flag)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The old goods, selections and count are reset before the first new item is added, so nothing
    // of the previous merchant stays in the list.
    info->ClearSlotList();
    info->SetSlotSelectionA(-1);
    info->SetMerchantItemCount(0);
    info->SetSlotSelectionB(0);
    info->SetMerchantKind(flag);
    for (uint32_t i = 0; i < count; ++i)
    {
        // items must hold count records of MERCHANT_ITEM_RECORD_SIZE bytes. The index is widened
        // before the multiplication, so the offset is calculated in size_t.
        const uint8_t* item = items + size_t(i) * MERCHANT_ITEM_RECORD_SIZE;
        int32_t v[6];
        // Six little-endian 32-bit values fill the first 24 bytes of a record; the first three are
        // the item type, the count and the price, as the traces below print them.
        for (int32_t k = 0; k < 6; ++k)
            v[k] = static_cast<int32_t>(ReadLE32(item + 4 * k));
        DebugTrace("%d번상인아이템타입 %d\n", i, v[0]);
        DebugTrace("%d번상인아이템갯수 %d\n", i, v[1]);
        DebugTrace("%d번상인아이템가격 %d\n", i, v[2]);
        // Goods the item table lacks cannot be shown: reported once and left out.
        if (info->FindItemInfo(v[0]) == nullptr)
        {
            SERVER_INPUT_REPORT("GameProxySetMerchantItems: merchant item type %d is not in the item table", v[0]);
            continue;
        }
        info->AddMerchantItem(v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    if (UIManager* ui = DialogueUi())
    {
        ui->ShowWindow(UIID_MERCHANT, true);
        if (!ui->IsWindowShowed(UIID_INVENTORY))
            ui->ShowWindow(UIID_INVENTORY, true);
    }
    // A merchant is a talk partner like any other NPC, which is why GameProxyEndMerchantTrade can
    // leave turning him back to GameProxyEndNpcTalk.
    if (GameProxySetTalkTarget(merchantId))
        DialogueTurnToNpc(merchantId);
}

void GameProxyEndMerchantTrade()
{
    if (UIManager* ui = DialogueUi())
    {
        // The item count window is closed only together with an open merchant window. The
        // inventory is hidden in either case.
        if (ui->IsWindowOpen(UIID_MERCHANT))
        {
            ui->CloseWindow(UIID_MERCHANT);
            ui->CloseWindow(UIID_ITEM_COUNT);
        }
        ui->ShowWindow(UIID_INVENTORY, false);
    }
    GameProxyEndNpcTalk();
}

void GameProxyAddQuest(int32_t questId, const char* text)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    PrintConsole("퀘스트추가 %d", questId);
    DialogueClose(UIID_QUEST_SELECT);
    DialoguePlaySound(DIALOGUE_SOUND_QUEST_ADDED);
    // The quest is added before its process text is parsed and its check state set, as both of
    // those refer to it by id. The quest window is told last, when the entry is complete.
    info->AddQuest(questId, DIALOGUE_QUEST_STATE_ACCEPTED);
    info->ParseProcessString(questId, text ? text : "");
    info->SetQuestChecked(questId, 0);
    UIManager::SendEventIfCreated(UIID_QUEST, EVENT_INVALIDATE);
}

void GameProxyRemoveQuest(int32_t questId)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    PrintConsole("퀘스트가 삭제 되었습니다%d", questId);
    DialogueClose(UIID_QUEST_SELECT);
    info->UncheckQuest(questId);
    info->RemoveQuest(questId);
    UIManager::SendEventIfCreated(UIID_QUEST, EVENT_INVALIDATE);
    DialoguePlaySound(DIALOGUE_SOUND_QUEST_REMOVED);
}

// The text is stored before the window gets its event. The talk target is not touched: no heading
// is saved, and the NPC plays only the start action.
void GameProxyShowQuestReport(uint64_t npcId, int32_t questId, const char* text)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->SetQuestDialogText(questId, text ? text : "");
    DialogueOpenUnlessShown(UIID_QUEST_SELECT);
    UIManager::SendEventIfCreated(UIID_QUEST_SELECT, DIALOGUE_EVENT_QUEST_REPORT);
    if (CGameWorld* world = ProxyGameWorld())
        world->PlayActionById(npcId, DIALOGUE_ACTION_TALK_START);
}

void GameProxyCompleteQuest(int32_t questId)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const SQuestInfo* quest = info->FindQuestInfo(questId);
    // The group is compared inclusively: 200 raises the training count, 199 does not. A quest the
    // table lacks is not counted but is still removed below.
    if (quest != nullptr && quest->group >= DIALOGUE_TRAINING_QUEST_GROUP)
        info->SetGuildTrainingQuestCount(info->GetGuildTrainingQuestCount() + 1);
    DialogueClose(UIID_QUEST_SELECT);
    info->UncheckQuest(questId);
    info->RemoveQuest(questId);
    UIManager::SendEventIfCreated(UIID_QUEST, EVENT_INVALIDATE);
    DialogueClose(UIID_TOOLTIP);
    if (CGameWorld* world = ProxyGameWorld())
        world->PlayEventEffect(info->GetPlayerId(), DIALOGUE_EFFECT_QUEST_COMPLETED, 3, 1);
    DialoguePlaySound(DIALOGUE_SOUND_QUEST_COMPLETED);
}

void GameProxyGetQuestLevelColor(int32_t questId, uint8_t& r, uint8_t& g, uint8_t& b)
{
    const CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // Quest ids come from the server: one the table lacks is reported once and leaves the colour.
    const SQuestInfo* quest = info->FindQuestInfo(questId);
    if (quest == nullptr)
    {
        SERVER_INPUT_REPORT("GameProxyGetQuestLevelColor: quest %d has no quest record", questId);
        return;
    }
    const SPcStatus* status = info->GetPcStatus();
    // relativeJob chooses the level to compare with: 1 the life level, 2 the combat level. Any
    // other value leaves 0, so the quest's own level becomes the difference. A quest of level 20
    // for combat level 18 differs by 2 and takes table colour 4.
    int32_t level = 0;
    if (quest->relativeJob == 1)
        level = status->lifeLevel;
    else if (quest->relativeJob == 2)
        level = status->combatLevel;
    static const int32_t colors[4] = {2, 3, 4, 5};
    DialogueLevelColor(quest->lv - level, colors, r, g, b);
}

void GameProxyGetLevelColor(int32_t level, uint8_t& r, uint8_t& g, uint8_t& b)
{
    const CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The same steps as for quests with another set of table colours, compared with the combat
    // level only: level 12 against 15 gives -3 and colour 18.
    static const int32_t colors[4] = {15, 16, 17, 18};
    DialogueLevelColor(level - info->GetPcStatus()->combatLevel, colors, r, g, b);
}
