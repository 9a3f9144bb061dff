#pragma once
// A game state over a small data folder: a few items and skills, the text tables with the
// messages the groups use, and the interface manager.
#include "../tables/TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class GameStateTest : public TableTest
{
protected:
    CGameInfo* m_info = nullptr;
    static inline uint32_t s_now = 50000;
    static uint32_t FakeClock() { return s_now; }

    // Extra text of system messages by id, for tests that show them.
    virtual std::vector<std::pair<int, std::string>> Messages() const { return {}; }
    virtual std::string Items() const
    {
        return "<Item id='111' type='1' name='sword' imageName='sword.dds' durable='5000' skillId='0'/>"
               "<Item id='901' type='97' name='potion' imageName='potion.dds' skillId='3001'/>"
               "<Item id='902' type='97' name='elixir' imageName='elixir.dds' skillId='3001'/>"
               "<Item id='903' type='97' name='tonic' imageName='tonic.dds' skillId='3002'/>"
               "<Item id='950' type='103' name='jewel' imageName='jewel.dds'/>";
    }
    virtual std::string Skills() const
    {
        return "<Skill id='10' name='slash' imageName='slash.dds' chainSkill='-1' castingAttr='3'/>"
               "<Skill id='11' name='thrust' imageName='thrust.dds' chainSkill='-1'/>"
               "<Skill id='12' name='guard' imageName='guard.dds' chainSkill='-1'/>";
    }

    void SetUp() override
    {
        TableTest::SetUp();
        s_now = 50000;
        OsSetTimeSource(FakeClock);
        CDataPath::SetUserPath((m_dir.Path().string() + "/user/").c_str());
        std::filesystem::create_directories(m_dir.Path() / "user" / "character");
        std::string strings = "<R><MessageRoot>";
        std::string system = "<R>";
        const auto messages = Messages();
        for (int i = 0; i < 141; ++i)
        {
            std::string text = "text " + std::to_string(i);
            for (const auto& m : messages)
                if (m.first == i)
                    text = m.second;
            strings += "<Message id='" + std::to_string(1000 + i) + "' text='" + text + "'/>";
            system += "<Message id='" + std::to_string(i) + "' stringid='" + std::to_string(1000 + i) + "'/>";
        }
        WriteXml("StringTable.xml", strings + "</MessageRoot></R>");
        WriteXml("systemText.xml", system + "</R>");
        WriteXml("itemInfo.xml", "<R>" + Items() + "</R>");
        WriteXml("skillInfo.xml", "<R>" + Skills() + "</R>");
        // The quest list is the one table whose missing file is reported.
        if (!std::filesystem::exists(m_dir.Path() / "xmls" / "questList.xml"))
            WriteXml("questList.xml", "<R/>");
        UIManager::Create();
        // The tests read what the interface was asked to show.
        UIManager::Get()->SetRecording(true);
        CGameInfo::Create();
        m_info = CGameInfo::Get();
        ClearReports();
    }
    void TearDown() override
    {
        CGameInfo::Destroy();
        UIManager::Destroy();
        OsSetTimeSource(nullptr);
        CDataPath::SetUserPath("");
        TableTest::TearDown();
    }

    int CountEvents(int32_t uiid, int32_t eventId) const
    {
        const auto& events = UIManager::Get()->GetSentEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), std::make_pair(uiid, eventId)));
    }
    void AddItem(int32_t typeId, int32_t serial, int32_t count = 1)
    {
        m_info->AddInventoryItem(typeId, count, 100, 100, serial, 0, 1, SItemOptionBlock());
    }
    // Puts the item of the serial (or the learned skill) on a bar the way the window does.
    void Slot(SItemData* record, int32_t index, int32_t bar)
    {
        ASSERT_NE(record, nullptr);
        record->quickSlotIndex = index;
        m_info->SetQuickSlotItem(*record, bar);
    }
};
