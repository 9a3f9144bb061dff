// The quick-slot bars, the command slots and the per-character quick-slot file.
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"

#include "client/game/GameInfoUi.h"
#include "client/tables/CharacterFile.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/util/XmlUtil.h"
#include "common/XmlText.h"
#include "platform/os/FileSystem.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

using namespace gameInfoUi;

// Stores a copy under the record's own quickSlotIndex and replaces whatever held that place. The
// bar comes from slotType, not from the record.
void CGameInfo::SetQuickSlotItem(const SItemData& record, int32_t slotType)
{
    KASSERT_AS(slotType >= 0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE,
               "slotType>=0 && slotType<gameInfo::QUICK_SLOT_TYPE_SIZE");
    // Tested apart from the assertion, so m_quickSlots is not indexed out of range if execution
    // continues past it.
    if (slotType < 0 || slotType >= gameInfo::QUICK_SLOT_TYPE_SIZE)
        return;
    SItemData copy;
    copy = record;
    copy.quickSlotBar = slotType;
    copy.coolTimePercent = -1;
    QuickSlotMap& bar = m_quickSlots[slotType];
    auto it = bar.find(record.quickSlotIndex);
    if (it == bar.end())
        bar.emplace(record.quickSlotIndex, copy);
    else
        it->second = copy;
}

bool CGameInfo::RemoveQuickSlotItem(int32_t slotIndex, int32_t bar)
{
    if (bar < 0 || bar >= gameInfo::QUICK_SLOT_TYPE_SIZE)
        return false;
    auto it = m_quickSlots[bar].find(slotIndex);
    if (it == m_quickSlots[bar].end())
        return false;
    // Index and bar are noted before erase, as the entry is gone afterwards.
    m_lastQuickSlotIndex = it->second.quickSlotIndex;
    m_lastQuickSlotBar = it->second.quickSlotBar;
    m_quickSlots[bar].erase(it);
    // Tells SaveQuickSlotItem that empty bars are intended and may be written over the file.
    m_bQuickSlotRemoved = true;
    return true;
}

// Null stands for both a bad bar and an empty slot. The pointer leads into the bar's map and ends
// with the entry.
SItemData* CGameInfo::GetQuickSlotItem(int32_t slotIndex, int32_t slotType)
{
    KASSERT_AS(slotType >= 0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE,
               "slotType >=0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE");
    if (slotType < 0 || slotType >= gameInfo::QUICK_SLOT_TYPE_SIZE)
        return nullptr;
    auto it = m_quickSlots[slotType].find(slotIndex);
    return it == m_quickSlots[slotType].end() ? nullptr : &it->second;
}

QuickSlotMap& CGameInfo::GetQuickSlotMap(int32_t slotType)
{
    KASSERT_AS(slotType >= 0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE,
               "slotType >=0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE");
    if (slotType < 0 || slotType >= gameInfo::QUICK_SLOT_TYPE_SIZE)
    {
        // A bad bar still needs a map to refer to. It is shared and emptied on each such call, so
        // anything a caller put into it does not last.
        static QuickSlotMap s_none;
        s_none.clear();
        return s_none;
    }
    return m_quickSlots[slotType];
}

void CGameInfo::SetCommandSlot(int32_t index, int32_t commandId)
{
    if (index >= 0 && size_t(index) < m_commandSlots.size())
        m_commandSlots[size_t(index)] = commandId;
}

// Gives -1 for an index outside the slots.
int32_t CGameInfo::GetCommandSlot(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_commandSlots.size())
        return -1;
    return m_commandSlots[size_t(index)];
}

// Removes the matching entries from all bars, not just the first match. m_lastQuickSlotIndex and
// m_lastQuickSlotBar are overwritten each time and finally name the last one removed.
template <typename Match>
void CGameInfo::RemoveQuickSlotsWhere(Match match)
{
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
    {
        QuickSlotMap& slots = m_quickSlots[bar];
        for (auto it = slots.begin(); it != slots.end();)
        {
            if (!match(it->second))
            {
                ++it;
                continue;
            }
            m_lastQuickSlotIndex = it->second.quickSlotIndex;
            m_lastQuickSlotBar = bar;
            // The event goes out while the entry is still in the map, so it is marked empty first;
            // a window reading it then sees an empty slot.
            it->second.itemType = gameInfo::ITEM_TYPE_EMPTY;
            Send(WND_QUICK_SLOT, EV_INVALIDATE);
            // erase returns the following entry; advancing the old iterator would be invalid.
            it = slots.erase(it);
            m_bQuickSlotRemoved = true;
        }
    }
}

// Items are matched by serial, so only slots of this one stack go. Skills are matched by type id
// in RemoveQuickSlotsOfSkill.
void CGameInfo::RemoveQuickSlotsOfItem(int32_t serial)
{
    RemoveQuickSlotsWhere([serial](const SItemData& slot) { return slot.serial == serial; });
}

void CGameInfo::RemoveQuickSlotsOfSkill(int32_t skillId)
{
    RemoveQuickSlotsWhere([skillId](const SItemData& slot) { return slot.typeId == skillId; });
}

void CGameInfo::SetQuickSlotItemCount(int32_t serial, int32_t count)
{
    // Zero would match the entries whose serial is 0, which do not stand for one particular stack.
    if (serial == 0)
        return;
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        for (auto& entry : m_quickSlots[bar])
        {
            if (entry.second.serial != serial)
                continue;
            entry.second.count = count;
            // The flag is raised here but not lowered: a stack going from 5 to 1 keeps it at 1.
            if (count > 1)
                entry.second.stackFlag = 1;
            m_lastQuickSlotIndex = entry.second.quickSlotIndex;
            m_lastQuickSlotBar = entry.second.quickSlotBar;
            Send(WND_QUICK_SLOT, EV_INVALIDATE);
        }
}

// The level is kept in count, as it is for learned skills. Unlike SetQuickSlotItemCount, this
// stops at the first slot with the skill.
void CGameInfo::SetQuickSlotSkillLevel(int32_t skillId, int32_t level)
{
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        for (auto& entry : m_quickSlots[bar])
        {
            if (entry.second.typeId != skillId)
                continue;
            entry.second.count = level;
            if (level > 1)
                entry.second.stackFlag = 1;
            m_lastQuickSlotIndex = entry.second.quickSlotIndex;
            m_lastQuickSlotBar = entry.second.quickSlotBar;
            Send(WND_QUICK_SLOT, EV_INVALIDATE);
            return;
        }
}

// Changes the first matching slot and sends no event, so a redraw is left to the caller.
void CGameInfo::SetQuickSlotSkillUsable(int32_t skillId, uint8_t usable)
{
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        for (auto& entry : m_quickSlots[bar])
        {
            if (entry.second.typeId != skillId)
                continue;
            entry.second.usable = usable;
            m_lastQuickSlotIndex = entry.second.quickSlotIndex;
            m_lastQuickSlotBar = entry.second.quickSlotBar;
            return;
        }
}

// Exchanges the two serials wherever they occur. The else matters: without it an entry changed
// from a to b would be changed straight back.
void CGameInfo::SwapQuickSlotSerials(int32_t a, int32_t b)
{
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        for (auto& entry : m_quickSlots[bar])
        {
            if (entry.second.serial == a)
                entry.second.serial = b;
            else if (entry.second.serial == b)
                entry.second.serial = a;
        }
}

// Second half of loading: LoadQuickSlotItem only collects saved entries, and this puts them on the
// bars once their item or skill is known. Kind 0 is looked up in the inventory by serial, any
// other kind among the learned skills. Entries not found stay unlinked and can be tried by a later
// call.
void CGameInfo::RelinkQuickSlotItems(int32_t kind)
{
    m_quickSlotTab = 0;
    for (SSavedQuickSlot& saved : m_savedQuickSlots)
    {
        if (saved.kind != kind)
            continue;
        SItemData* live = kind == 0 ? GetInventoryItem(saved.key) : GetLearnedSkill(saved.key);
        if (!live)
            continue;
        // Index and bar are written to the live record first, because SetQuickSlotItem takes the
        // slot position from the record it is given.
        live->quickSlotIndex = saved.slotIndex;
        live->quickSlotBar = saved.bar;
        SetQuickSlotItem(*live, saved.bar);
        // From now on the bars speak for this entry. WriteQuickSlotFile ignores linked entries, so
        // a slot emptied later does not come back from the saved list.
        saved.linked = true;
    }
}

// Icons start from nothing because SetQuestChecked takes new references. Saved quests not yet held
// are skipped, so AddQuest must have run for them first.
void CGameInfo::RestoreCheckedQuests()
{
    ClearQuestIconNpcs();
    ClearFreeQuestIconSlots();
    for (int32_t questId : m_savedCheckedQuests)
    {
        if (!GetQuestState(questId))
            continue;
        SetQuestChecked(questId, 0);
        Send(WND_QUEST, EV_INVALIDATE);
    }
}

// ---- the file

bool CGameInfo::GetQuickSlotFileName(std::string& relative) const
{
    // Left empty when the name is refused.
    relative.clear();
    const std::string& name = m_playerName;
    // The name comes from the server. Every byte is tested, trail bytes of two-byte
    // characters included: the file layer takes each backslash byte as a folder separator.
    if (name.find('\0') != std::string::npos || !IsCharacterFileName(name.c_str()))
        return false;
    relative = "character/" + name + ".xml";
    return true;
}

// Reads the file into the saved lists only; the bars stay empty until RelinkQuickSlotItems runs,
// and tracking waits for RestoreCheckedQuests. Combo and command slots are set directly.
void CGameInfo::LoadQuickSlotItem()
{
    m_savedQuickSlots.clear();
    m_savedCheckedQuests.clear();
    m_checkedQuests.clear();
    for (QuickSlotMap& slots : m_quickSlots)
        slots.clear();
    // Emptied before the name is tested, so after a refused name SaveQuickSlotItem has no owner
    // and writes nothing.
    m_quickSlotOwner.clear();
    m_quickSlotsLoaded = 0;
    m_bQuickSlotRemoved = false;

    std::string relative;
    if (!GetQuickSlotFileName(relative))
    {
        PrintConsole("LoadQuickSlotItem: refused character name");
        m_bQuickSlotFileMissing = true;
        return;
    }
    // The slots now belong to this name, whether its file exists or not.
    m_quickSlotOwner = m_playerName;
    PrintConsole("LoadQuickSlotItem %s", relative.c_str());
    std::string path;
    CDataPath::GetUserPath(relative.c_str(), path);
    std::string contents;
    TiXmlDocument doc;
    // The comma expression parses only after a successful read and then yields the parser's error
    // state. An unreadable file, broken XML and a document without a root all count as missing.
    if (!OsReadFile(path, contents) || (ParseXmlText(doc, contents), doc.Error()) || !doc.RootElement())
    {
        m_bQuickSlotFileMissing = true;
        return;
    }
    m_bQuickSlotFileMissing = false;

    int32_t commandIndex = 0;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        const std::string name = e->Value();
        if (name == "Slot")
        {
            int32_t slotId = 0;
            TABLE_REQUIRED("szslotId", ReadXmlInt(e, "slotID", slotId));
            int32_t slotNum = 0;
            int32_t slotType = 0;
            for (const TiXmlElement* pNode = e->FirstChildElement(); pNode; pNode = pNode->NextSiblingElement())
            {
                KASSERT(pNode->Value() == std::string("slotList"));
                for (const TiXmlElement* pSelect = pNode->FirstChildElement(); pSelect;
                     pSelect = pSelect->NextSiblingElement())
                {
                    KASSERT_AS(pSelect->Value() == std::string("slotSelect"),
                               "pNode->Value() == std::string(\"slotSelect\")");
                    TABLE_REQUIRED("szslotNum", ReadXmlInt(pSelect, "slotNum", slotNum));
                    TABLE_REQUIRED("szslotType", ReadXmlInt(pSelect, "slotType", slotType));
                    int32_t typeId = 0;
                    TABLE_REQUIRED("sztypeId", ReadXmlInt(pSelect, "typeId", typeId));
                    SSavedQuickSlot saved;
                    saved.slotIndex = slotNum;
                    saved.kind = slotType;
                    saved.key = typeId;
                    // The bar comes from the enclosing Slot element; its entries carry only their
                    // position within that bar.
                    saved.bar = slotId;
                    m_savedQuickSlots.push_back(saved);
                    // Counts what the file held, so that SaveQuickSlotItem can tell a file that
                    // was empty from slots that were lost.
                    ++m_quickSlotsLoaded;
                }
            }
        }
        else if (name == "Quest")
        {
            int32_t typeId = 0;
            TABLE_REQUIRED("sztypeID", ReadXmlInt(e, "typeID", typeId));
            AddSavedCheckedQuest(typeId);
            PrintConsole("SetCheckQuestProcess %d", typeId);
        }
        else if (name == "Combo")
        {
            int32_t typeId = 0;
            TABLE_REQUIRED("sztypeID", ReadXmlInt(e, "typeID", typeId));
            SetComboSkill(typeId);
        }
        else if (name == "Command")
        {
            int32_t typeId = 0;
            TABLE_REQUIRED("sztypeID", ReadXmlInt(e, "typeID", typeId));
            // Command elements have no index of their own; their order in the file is the index.
            // SetCommandSlot ignores any beyond the last slot.
            SetCommandSlot(commandIndex++, typeId);
        }
    }
}

// Writes the layout LoadQuickSlotItem reads. Each element is linked into the tree, which then owns
// and deletes it, so nothing is freed by hand.
bool CGameInfo::WriteQuickSlotFile(const std::string& path) const
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "euc-kr", ""));
    auto* root = new TiXmlElement("SlotInfo");
    doc.LinkEndChild(root);
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
    {
        auto* slot = new TiXmlElement("Slot");
        WriteXmlInt(slot, "slotID", bar);
        root->LinkEndChild(slot);
        auto* list = new TiXmlElement("slotList");
        slot->LinkEndChild(list);
        for (int32_t index = 0; index < gameInfo::QUICK_SLOT_INDEX_SIZE; ++index)
        {
            // Stays -1 while the position has no entry, and such positions are left out of the
            // file.
            int32_t slotType = -1;
            int32_t typeId = 0;
            auto it = m_quickSlots[bar].find(index);
            if (it != m_quickSlots[bar].end())
            {
                const bool skill = it->second.itemType == gameInfo::ITEM_TYPE_SKILL;
                slotType = skill ? 1 : 0;
                // The typeId attribute holds two different things: a skill's type id, or an item's
                // serial. An item with serial 5012 at index 3 is written as slotNum 3, slotType 0,
                // typeId 5012, and RelinkQuickSlotItems looks it up by that serial.
                typeId = skill ? it->second.typeId : it->second.serial;
            }
            else
            {
                // An entry whose item or skill has not arrived in this session keeps its place.
                for (const SSavedQuickSlot& saved : m_savedQuickSlots)
                    if (!saved.linked && saved.bar == bar && saved.slotIndex == index)
                    {
                        slotType = saved.kind;
                        typeId = saved.key;
                        break;
                    }
            }
            if (slotType < 0)
                continue;
            auto* select = new TiXmlElement("slotSelect");
            WriteXmlInts(select, {{"slotNum", index}, {"slotType", slotType}, {"typeId", typeId}});
            list->LinkEndChild(select);
        }
    }
    for (int32_t questId : m_checkedQuests)
    {
        auto* quest = new TiXmlElement("Quest");
        WriteXmlInt(quest, "typeID", questId);
        root->LinkEndChild(quest);
        PrintConsole("SaveUserXml %d", questId);
    }
    auto* combo = new TiXmlElement("Combo");
    WriteXmlInt(combo, "typeID", GetComboSkill());
    root->LinkEndChild(combo);
    // Every slot is written in order, unused ones too, because leaving one out would shift all
    // later commands when the file is read.
    for (int32_t i = 0; i < gameInfo::COMMAND_SLOT_SIZE; ++i)
    {
        auto* command = new TiXmlElement("Command");
        WriteXmlInt(command, "typeID", GetCommandSlot(i));
        root->LinkEndChild(command);
    }

    // Written beside the old file and renamed over it, so a failed write loses nothing.
    return SaveDocumentReplacing(doc, path);
}

// Counts the positions WriteQuickSlotFile would write, by the same rule, so the two must change
// together. A position with both a live and an unlinked saved entry counts once.
size_t CGameInfo::CountQuickSlotEntries() const
{
    size_t entries = 0;
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        for (int32_t index = 0; index < gameInfo::QUICK_SLOT_INDEX_SIZE; ++index)
        {
            bool held = m_quickSlots[bar].count(index) != 0;
            for (const SSavedQuickSlot& saved : m_savedQuickSlots)
                held = held || (!saved.linked && saved.bar == bar && saved.slotIndex == index);
            entries += held ? 1 : 0;
        }
    return entries;
}

bool CGameInfo::SaveQuickSlotItem()
{
    // The slots held are those loaded for m_quickSlotOwner: a zone load may have given the
    // player another name since, and those slots must not land in that name's file.
    if (m_quickSlotOwner.empty())
    {
        PrintConsole("SaveQuickSlotItem: refused character name; nothing written");
        return false;
    }
    // The owner is a name GetQuickSlotFileName has already accepted, so the path is put together
    // here without testing it again.
    const std::string relative = "character/" + m_quickSlotOwner + ".xml";
    // With 12 slots read, none left to write and no removal noted, the old file stays. Had the
    // slots been removed one by one, the flag would be set and the empty bars written. A file that
    // held no slots has a loaded count of 0 and passes.
    if (m_quickSlotsLoaded > 0 && !m_bQuickSlotRemoved && CountQuickSlotEntries() == 0)
    {
        PrintConsole("SaveQuickSlotItem %s: the slots read from it are gone, not by the player; the file is kept",
                     relative.c_str());
        return false;
    }
    std::string path;
    CDataPath::GetUserPath(relative.c_str(), path);
    if (!WriteQuickSlotFile(path))
    {
        PrintConsole("SaveQuickSlotItem %s failed; the previous file is kept", relative.c_str());
        DebugTrace("SaveQuickSlotItem %s failed; the previous file is kept", relative.c_str());
        return false;
    }
    PrintConsole("SaveQuickSlotItem %s", relative.c_str());
    return true;
}
