// Quest state: accepted quests and their targets, tracked quests, map icons, quest dialog.
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"
#include "platform/os/ByteOrder.h"

#include "client/game/GameInfoUi.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"

#include <algorithm>
#include <cstring>

using namespace gameInfoUi;

namespace
{
// The progress text that marks a target as done. It is compared exactly, so any other text, the
// empty one included, means unfinished.
const char* const SUCCESS = "SUCCESS";

// Icons are counted by reference: several quests can point at one target, and they share one icon
// and one slot. added is true only for the first reference, which is when a window has something
// new to show.
template <typename Key>
void AddIcon(std::map<Key, SQuestIcon>& icons, std::deque<int32_t>& freeSlots, Key key, bool& added)
{
    added = false;
    auto it = icons.find(key);
    if (it != icons.end())
    {
        ++it->second.count;
        return;
    }
    SQuestIcon icon;
    // Freed slots are used again first, oldest first. With slots 0, 1 and 2 in use and 1 freed,
    // the next icon takes 1 and the one after it 3.
    if (!freeSlots.empty())
    {
        icon.slot = freeSlots.front();
        freeSlots.pop_front();
    }
    else
        icon.slot = static_cast<int32_t>(icons.size());
    icon.count = 1;
    icons.emplace(key, icon);
    added = true;
}

// Gives up one reference. The result is true, and removedSlot is written, only when the last
// reference goes; with a count of 2 the first call just lowers it to 1.
template <typename Key>
bool DelIcon(std::map<Key, SQuestIcon>& icons, std::deque<int32_t>& freeSlots, Key key, int32_t& removedSlot)
{
    auto it = icons.find(key);
    if (it == icons.end())
        return false;
    if (--it->second.count > 0)
        return false;
    // The slot is read and returned to the free list before erase, which ends the iterator.
    removedSlot = it->second.slot;
    freeSlots.push_back(it->second.slot);
    icons.erase(it);
    return true;
}
} // namespace

void CGameInfo::SetBoardQuests(const uint8_t* list, size_t count)
{
    m_boardQuests.clear();
    if (!list)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        // Elements are 8 bytes apart; the first four hold the quest id in little-endian order, and
        // the rest of the element is not read.
        m_boardQuests.push_back(ReadLEI32(list + 8 * i));
    }
}

// Ten quests to a page, rounded up: 23 quests give 2 + 1 = 3 pages, 20 give 2, and an empty board
// gives 0.
int32_t CGameInfo::GetQuestBoardPageCount() const
{
    const int32_t count = static_cast<int32_t>(m_boardQuests.size());
    return count / 10 + (count % 10 > 0 ? 1 : 0);
}

// The quest starts without targets; they arrive later through ParseProcessString.
void CGameInfo::AddQuest(int32_t questId, int32_t state)
{
    SQuestState quest;
    quest.questId = questId;
    quest.state = state;
    m_quests.push_back(quest);
    m_lastChangedQuest = questId;
    ClearQuestTargets(questId);
}

// Returns a pointer into m_quests, null for an unknown quest. It must not be used after
// RemoveQuest has erased the entry.
SQuestState* CGameInfo::GetQuestState(int32_t questId)
{
    for (SQuestState& quest : m_quests)
        if (quest.questId == questId)
            return &quest;
    return nullptr;
}

bool CGameInfo::RemoveQuest(int32_t questId)
{
    for (auto it = m_quests.begin(); it != m_quests.end(); ++it)
    {
        if (it->questId != questId)
            continue;
        m_lastChangedQuest = questId;
        // Icons are released while the entry still exists, since the target names are needed to
        // find the map ids. Finished targets are passed over because their icon was given up when
        // their progress became SUCCESS.
        for (size_t i = 0; i < it->targetNames.size(); ++i)
            if (it->targetProgress[i] != SUCCESS)
                DelQuestIconNpc(GetQuestTargetId(*it, it->targetNames[i]));
        m_quests.erase(it);
        return true;
    }
    return false;
}

// Names and progress are parallel lists in which one index means one target, so they are always
// emptied together. Icons are not touched here.
bool CGameInfo::ClearQuestTargets(int32_t questId)
{
    SQuestState* quest = GetQuestState(questId);
    if (!quest)
        return false;
    quest->targetProgress.clear();
    quest->targetNames.clear();
    return true;
}

void CGameInfo::SetQuestDialogText(int32_t questId, const char* text)
{
    m_questDialogQuestId = questId;
    m_questDialogText = text ? text : "";
}

const std::string& CGameInfo::GetQuestDialogText(int32_t& questId) const
{
    questId = m_questDialogQuestId;
    return m_questDialogText;
}

// Gives -1 for a quest that is not held, which differs from the 0 that SetQuestFailed stores.
int32_t CGameInfo::GetQuestCompleteState(int32_t questId)
{
    const SQuestState* quest = GetQuestState(questId);
    const int32_t state = quest ? quest->state : -1;
    PrintConsole("compcheck %d", state);
    return state;
}

int32_t CGameInfo::GetQuestSubject(int32_t questId)
{
    const SQuestState* quest = GetQuestState(questId);
    return quest ? quest->subject : -1;
}

void CGameInfo::SetQuestFailed(int32_t questId)
{
    if (SQuestState* quest = GetQuestState(questId))
    {
        quest->state = 0;
        quest->subject = 0;
    }
}

void CGameInfo::UpdateQuestState(int32_t questId, const char* processText)
{
    // Parsed before the repaint, so the window draws the new progress; a quest that is not tracked
    // needs no repaint.
    ParseProcessString(questId, processText);
    if (IsQuestChecked(questId))
        Send(WND_QUEST_PROCESS, EV_INVALIDATE);
}

// Moves a quest on to another subject. With finished set, the old targets stay listed and are
// closed; otherwise they are dropped. In both cases the new subject's initial text then adds its
// own targets through ParseProcessString.
void CGameInfo::ChangeQuestSubject(int32_t questId, int32_t subject, uint8_t finished)
{
    SQuestState* quest = GetQuestState(questId);
    if (!quest)
        return;
    if (finished)
    {
        for (size_t i = 0; i < quest->targetNames.size(); ++i)
        {
            // Needs the old subject, so quest->subject may only be replaced after this loop. Going
            // from 2 to 3 closes the open targets, while a repeated 2 leaves them as they are.
            if (quest->subject < subject && quest->targetProgress[i] != SUCCESS)
            {
                quest->targetProgress[i] = SUCCESS;
                DelQuestIconNpc(GetQuestTargetId(*quest, quest->targetNames[i]));
            }
            Send(WND_QUEST_PROCESS, EV_INVALIDATE);
        }
    }
    else
    {
        // The names must outlive this loop because they give the map ids of the icons; the lists
        // are emptied only afterwards.
        for (const std::string& name : quest->targetNames)
            DelQuestIconNpc(GetQuestTargetId(*quest, name));
        quest->targetNames.clear();
        quest->targetProgress.clear();
    }
    quest->subject = subject;
    // A subject without initial text adds no targets.
    if (const char* initial = GetSubjectProcessText(questId, subject))
    {
        ParseProcessString(questId, initial);
        Send(WND_QUEST_PROCESS, EV_INVALIDATE);
    }
}

namespace
{
// Takes every text between open and close out of the copy, in order; the copy loses each
// part through its closing mark.
void TakeParts(std::string& copy, const char* open, const char* close, std::deque<std::string>& parts,
               const char* consoleFormat)
{
    for (;;)
    {
        // The closing mark is searched first, and each pass removes one, so the loop ends when
        // none is left.
        const size_t end = copy.find(close);
        if (end == std::string::npos)
            break;
        const size_t begin = copy.find(open);
        // An opening mark after the closing one (or none) gives no name; the part is dropped.
        if (begin != std::string::npos && begin + 2 <= end)
        {
            // Both marks are two characters long. In "Kill [[Wolf]]" begin is 5 and end is 11, so
            // four characters from position 7 give "Wolf".
            parts.push_back(copy.substr(begin + 2, end - begin - 2));
            PrintConsole(consoleFormat, parts.back().c_str());
        }
        copy.erase(0, end + 2);
    }
}
} // namespace

// Pairs the first name with the first progress text, the second with the second, and so on.
// "[[Wolf]][[Bear]]{{3/5}}" sets Wolf to "3/5" and passes null for Bear.
void CGameInfo::ParseProcessString(int32_t questId, const char* processText)
{
    std::string copy = processText ? processText : "";
    std::deque<std::string> names;
    std::deque<std::string> progress;
    TakeParts(copy, "[[", "]]", names, "ParseProcessString1 %s");
    // The first call has already cut the copy up to the last "]]", so only progress texts standing
    // after all the names are found here.
    TakeParts(copy, "{{", "}}", progress, "ParseProcessString2 %s");
    for (size_t i = 0; i < names.size(); ++i)
        SetQuestTargetProgress(questId, names[i].c_str(), i < progress.size() ? progress[i].c_str() : nullptr);
}

// Updates the target with this name or appends a new one. A null progress leaves a known target
// unchanged and gives a new one an empty text, which counts as unfinished.
void CGameInfo::SetQuestTargetProgress(int32_t questId, const char* name, const char* progress)
{
    SQuestState* quest = GetQuestState(questId);
    if (!quest || !name)
        return;
    for (size_t i = 0; i < quest->targetNames.size(); ++i)
    {
        if (quest->targetNames[i] != name)
            continue;
        if (!progress)
            return;
        quest->targetProgress[i] = progress;
        if (quest->targetProgress[i] == SUCCESS)
            DelQuestIconNpc(GetQuestTargetId(*quest, quest->targetNames[i]));
        return;
    }
    // Both lists grow together to keep their indexes matched.
    quest->targetNames.emplace_back(name);
    quest->targetProgress.emplace_back(progress ? progress : "");
    if (quest->targetProgress.back() == SUCCESS)
    {
        DelQuestIconNpc(GetQuestTargetId(*quest, quest->targetNames.back()));
        return;
    }
    // Only tracked quests show icons. For an untracked one, CheckQuest adds them when tracking
    // begins.
    if (IsQuestChecked(questId))
        AddQuestIconNpc(GetQuestTargetId(*quest, quest->targetNames.back()));
}

// The argument works in reverse: nonzero stops tracking, zero starts it. The result is 1 only if
// the quest was newly added.
uint8_t CGameInfo::SetQuestChecked(int32_t questId, uint8_t uncheck)
{
    if (uncheck)
    {
        UncheckQuest(questId);
        return 0;
    }
    return CheckQuest(questId);
}

uint8_t CGameInfo::CheckQuest(int32_t questId)
{
    // The limit is tested before the search for a duplicate, so with a full list even a quest
    // already tracked brings up the chat message.
    if (m_checkedQuests.size() >= size_t(gameInfo::CHECKED_QUEST_SIZE))
    {
        std::string text;
        const char* line = GetStringText(::GetSystemTextStringId(140), text);
        if (UIManager::IsCreated())
            UIManager::Get()->AddChatMessage(line);
        return 0;
    }
    if (IsQuestChecked(questId))
        return 0;
    // Takes one icon reference for each unfinished target; UncheckQuest gives the same ones back.
    if (const SQuestState* quest = GetQuestState(questId))
        for (size_t i = 0; i < quest->targetNames.size(); ++i)
            if (quest->targetProgress[i] != SUCCESS)
                AddQuestIconNpc(GetQuestTargetId(*quest, quest->targetNames[i]));
    m_checkedQuests.push_back(questId);
    Send(WND_QUEST_PROCESS, EV_INVALIDATE);
    return 1;
}

// A quest that is not tracked returns early, so icon references are not released a second time.
void CGameInfo::UncheckQuest(int32_t questId)
{
    auto it = std::find(m_checkedQuests.begin(), m_checkedQuests.end(), questId);
    if (it == m_checkedQuests.end())
        return;
    m_checkedQuests.erase(it);
    if (const SQuestState* quest = GetQuestState(questId))
        for (size_t i = 0; i < quest->targetNames.size(); ++i)
            if (quest->targetProgress[i] != SUCCESS)
                DelQuestIconNpc(GetQuestTargetId(*quest, quest->targetNames[i]));
    Send(WND_QUEST_PROCESS, EV_INVALIDATE);
}

bool CGameInfo::IsQuestChecked(int32_t questId) const
{
    return std::find(m_checkedQuests.begin(), m_checkedQuests.end(), questId) != m_checkedQuests.end();
}

void CGameInfo::AddQuestIconNpc(int32_t mapTargetId)
{
    if (!IsKnownMapTarget(mapTargetId))
        return;
    bool added = false;
    AddIcon(m_questIconNpcs, m_freeQuestIconSlots, mapTargetId, added);
    // Further references share the icon already on the map, so only the first one needs a refresh.
    if (added)
        Send(WND_WORLDMAP, EV_SELECT_REFRESH);
}

void CGameInfo::DelQuestIconNpc(int32_t mapTargetId)
{
    PrintConsole("DelQuestIconNpc %d", mapTargetId);
    if (m_questIconNpcs.find(mapTargetId) == m_questIconNpcs.end())
        return;
    // The freed slot is left in m_removedQuestIconSlot before the events go out, because the
    // events carry no slot number themselves. While other references remain, the icon stays and
    // nothing is sent.
    if (!DelIcon(m_questIconNpcs, m_freeQuestIconSlots, mapTargetId, m_removedQuestIconSlot))
        return;
    PrintConsole("DelQuestIconNpc2 %d", mapTargetId);
    Send(WND_QUICK_SLOT, EV_DELETE_MAP_ICON);
    Send(WND_WORLDMAP, EV_DELETE_MAP_ICON);
}

// Uses the same counting as the quest icons, with its own map and free list, but sends no event.
void CGameInfo::AddVillagerIcon(int64_t objectId)
{
    bool added = false;
    AddIcon(m_villagerIcons, m_freeVillagerIconSlots, objectId, added);
}

void CGameInfo::DelVillagerIcon(int64_t objectId)
{
    if (!DelIcon(m_villagerIcons, m_freeVillagerIconSlots, objectId, m_removedVillagerIconSlot))
        return;
    Send(WND_QUICK_SLOT, EV_DELETE_CHECK_QUEST_NPC);
    Send(WND_WORLDMAP, EV_DELETE_CHECK_QUEST_NPC);
}

// Both are emptied at once: old free slots kept beside an empty map could be handed out twice,
// once from the list and once by size.
void CGameInfo::ClearVillagerIcons()
{
    m_villagerIcons.clear();
    m_freeVillagerIconSlots.clear();
}

// The quest icons and their free slots are cleared as a pair for the same reason as in
// ClearVillagerIcons. No events are sent.
void CGameInfo::ResetZoneCollections()
{
    ClearQuestIconNpcs();
    ClearFreeQuestIconSlots();
    ClearVillagerIcons();
}
