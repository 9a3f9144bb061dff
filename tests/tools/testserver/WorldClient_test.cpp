// The client's own item making, equipping and quest through the test world's answers: the bag and
// the skills of the entry, the making information, the cast and the result read by the client's
// handlers into its making state, its bag, its life points and its job lock, and the client's
// next packet played back to the world; the items put on and taken off read into its equipment
// and its bag; the elder's quest taken, its progress at the smith, its report and its completion
// read into the client's quest list, its bag and its experience, with the client's own packets
// played back to the world.
#include "client/net/NetTestFixture.h"
#include "testserver/World.h"

#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/script/LuaGlueQuestDialog.h"
#include "platform/os/ByteOrder.h"
#include "support/net/AcceptingStream.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

namespace
{

constexpr uint32_t MAKING_CLIENT_BREWING = 200011;
constexpr uint32_t MAKING_CLIENT_HERB = 903;
constexpr uint32_t MAKING_CLIENT_POTION = 901;

class WorldClientTest : public NetTest
{
protected:
    CWorldGround m_ground;
    uint32_t m_now = 100000;

    std::string Items() const override
    {
        return "<Item id='111' type='1' name='sword' imageName='sword.dds' durable='100' jobClassType='1'/>"
               "<Item id='121' type='1' name='knife' imageName='knife.dds' durable='100' jobClassType='0'/>"
               "<Item id='904' type='98' name='wood' imageName='wood.dds' stuffType='3'/>"
               "<Item id='901' type='97' name='potion' imageName='potion.dds'/>"
               "<Item id='902' type='98' name='ore' imageName='ore.dds' stuffType='3'/>"
               "<Item id='903' type='98' name='herb' imageName='herb.dds' stuffType='3'/>"
               "<Item id='201' type='2' name='shield' imageName='shield.dds' durable='100' jobClassType='1'/>"
               "<Item id='301' type='5' name='coat' imageName='coat.dds' durable='100' jobClassType='1'/>";
    }
    std::string Skills() const override
    {
        // The skills the world teaches; the brewing an item making.
        std::string skills = NetTest::Skills();
        for (int id : {1001, 200000, 200001, 200002, 200003, 200010, 200011, 200012})
            skills += "<Skill id='" + std::to_string(id) + "' type='1' name='skill' imageName='s.dds' chainSkill='-1'" +
                      (id == 200011 ? " skillStatusType='5'/>" : "/>");
        return skills;
    }
    void SetUp() override
    {
        WriteXml("ItemMakeInfo.xml", "<R><MakeItemSkill skillID='200011' motionID='610' groupId='4' itemID1='903' "
                                     "count1='1' itemID2='-1' count2='0' itemID3='-1' count3='0' itemID4='-1' "
                                     "count4='0' itemID5='-1' count5='0'/>"
                                     "<MakeItemSkill skillID='200010' motionID='610' groupId='4' itemID1='902' "
                                     "count1='2' itemID2='904' count2='1' itemID3='-1' count3='0' itemID4='-1' "
                                     "count4='0' itemID5='-1' count5='0'/><Group groupId='4' stringId='1001'/></R>");
        // The sample quest table, whose quest the world's elder gives, and the map targets its
        // subject names.
        for (const char* name : {"quest/quest_main.xml", "MapTargetInfo.xml"})
        {
            std::ifstream sample(std::string(KESTRAVA_SOURCE_DIR "/data/xmls/") + name, std::ios::binary);
            m_dir.Write(std::string("xmls/") + name,
                        std::string((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>()));
        }
        WriteXml("questList.xml", "<R><quest fileName='quest_main.xml'/></R>");
        NetTest::SetUp();
        SPcStatus* status = CGameInfo::Get()->GetPcStatus();
        status->lp = status->maxLp = 50;
    }
    // The world's packets the client plays here: the bag, the skills and the making's.
    void Deliver(const CTestWorld::Packets& packets)
    {
        static const std::set<uint16_t> played = {635, 604, 605, 606, 751, 553, 555, 556, 651, 653, 655,
                                                  658, 660, 662, 353, 358, 408, 411, 414, 416, 459, 462};
        for (const auto& p : packets)
            if (played.count(ReadLE16(p.data())) != 0)
            {
                EXPECT_TRUE(Dispatch(p)) << ReadLE16(p.data());
            }
    }
    CTestWorld::Packets Answer(CTestWorld& world, const std::vector<uint8_t>& packet)
    {
        CTestWorld::Packets out;
        world.Answer(packet.data(), static_cast<uint32_t>(packet.size()), m_now, out);
        Deliver(out);
        return out;
    }
    void Run(CTestWorld& world, uint32_t ms)
    {
        CTestWorld::Packets out;
        for (uint32_t t = 0; t < ms; t += 100)
        {
            m_now += 100;
            world.Update(m_now, out);
        }
        Deliver(out);
    }
    static std::vector<uint8_t> Packet(uint16_t id, uint32_t size, uint32_t value = 0)
    {
        std::vector<uint8_t> p(size, 0);
        WriteLE16(p.data(), id);
        if (size >= 6)
            WriteLE32(&p[2], value);
        return p;
    }
    // A packet of the client with a u32 at 2 and a byte at 6 (an equip), or a byte at 2 and a u32
    // at 3 (a take-off).
    static std::vector<uint8_t> EquipPacket(uint16_t id, uint32_t serial, uint8_t slot)
    {
        std::vector<uint8_t> p = Packet(id, 7);
        if (id == 652 || id == 659)
        {
            WriteLE32(&p[2], serial);
            p[6] = slot;
        }
        else
        {
            p[2] = slot;
            WriteLE32(&p[3], serial);
        }
        return p;
    }
    // The world's item in the bag slot as the client has it (0 for none).
    static int32_t BagType(int32_t serial)
    {
        const SItemData* item = CGameInfo::Get()->GetInventoryItem(serial);
        return item != nullptr ? item->typeId : 0;
    }
    static int32_t Worn(bool combat, uint8_t slot)
    {
        CGameInfo* info = CGameInfo::Get();
        const SEquipItem* item = combat ? info->GetCombatEquipItem(slot) : info->GetLifeEquipItem(slot);
        return item != nullptr ? item->typeId : 0;
    }
    int32_t BagCount(uint32_t type) const
    {
        int32_t count = 0;
        for (const auto& entry : CGameInfo::Get()->GetInventory())
            if (entry.second.typeId == static_cast<int32_t>(type))
                count += entry.second.count;
        return count;
    }
};

// A potion brewed of a gathered herb: the client shows the making the world prepared, locks the
// job change, casts, takes the herb out and the potion in with the life points the world reports,
// and asks for the making again (551), which the world answers; the window closed after that
// (557) ends the making and the job change is allowed again.
TEST_F(WorldClientTest, APotionBrewedThroughTheWorldsAnswers)
{
    CTestWorld world(SWorldSettings{}, m_ground);
    CTestWorld::Packets entry;
    world.Enter(PLAYER_ID, "Hero", m_now, entry);
    Deliver(entry);
    CGameInfo* info = CGameInfo::Get();
    ASSERT_NE(nullptr, info->GetLearnedSkill(MAKING_CLIENT_BREWING)) << "the making among the learned skills";
    EXPECT_EQ(5, BagCount(MAKING_CLIENT_POTION));

    // The herb gathered where it grows.
    const CTestWorld::SProp& herb = world.GetProps().front();
    std::vector<uint8_t> stop = Packet(153, 30);
    WriteLEF32(&stop[2], herb.x);
    WriteLEF32(&stop[6], herb.y);
    Answer(world, stop);
    std::vector<uint8_t> gather = Packet(754, 15);
    WriteLE32(&gather[2], static_cast<uint32_t>(herb.id));
    WriteLE32(&gather[6], static_cast<uint32_t>(herb.id >> 32));
    WriteLE32(&gather[10], 200001);
    Answer(world, gather);
    Run(world, 2500);
    ASSERT_EQ(1, BagCount(MAKING_CLIENT_HERB));

    // Prepared: the client's making state is the world's.
    info->SetCurrentMakingId(MAKING_CLIENT_BREWING);
    Answer(world, Packet(551, 6, MAKING_CLIENT_BREWING));
    const SItemMakeState* state = info->GetItemMakeState();
    EXPECT_EQ(static_cast<int32_t>(MAKING_CLIENT_BREWING), state->skillId);
    EXPECT_EQ(MAKING_CLIENT_POTION, static_cast<uint32_t>(state->resultItem.typeId));
    EXPECT_EQ(2, state->neededLp);
    EXPECT_EQ(100, state->successRate);
    EXPECT_EQ(0, info->CanChangeJob()) << "a making window locks the job change";

    // Made: the cast bar, then the bag and the life points as the world has them.
    Answer(world, Packet(554, 2));
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_SKILL_CAST_BAR));
    EXPECT_TRUE(HasMessage(PLAYER_ID, ENTM_CRAFT));
    s_sent.clear();
    Run(world, 2100);
    EXPECT_EQ(0, BagCount(MAKING_CLIENT_HERB));
    EXPECT_EQ(6, BagCount(MAKING_CLIENT_POTION));
    EXPECT_EQ(static_cast<uint32_t>(world.GetPlayerLp()), info->GetPcStatus()->lp);
    ASSERT_TRUE(Sent(551)) << "the client asks for the making again";
    EXPECT_EQ(MAKING_CLIENT_BREWING, info->GetCurrentMakingId());
    EXPECT_EQ(1u, Answer(world, Packet(551, 6, info->GetCurrentMakingId())).size()) << "and the world answers";

    // The window closed: the world's answer to the cancel allows the job change again.
    const CTestWorld::Packets cancelled = Answer(world, Packet(557, 2));
    ASSERT_EQ(1u, cancelled.size());
    EXPECT_EQ(556, ReadLE16(cancelled[0].data()));
    EXPECT_EQ(1, info->CanChangeJob());
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_ITEM_MAKE));
    EXPECT_TRUE(m_reports.empty());
}

// The sword put on as the client asks for it (652 from the item's use), a forged sword put on in
// its place (the old one through the swap holder into the forged one's bag slot), the sword
// taken off into the bag (655), the knife put on and taken off for the life job (660, 662), and a
// later entry that wears the sword again (651): the client's equipment and bag follow the world's.
TEST_F(WorldClientTest, ItemsPutOnAndTakenOffThroughTheWorldsAnswers)
{
    CTestWorld world(SWorldSettings{}, m_ground);
    CTestWorld::Packets entry;
    world.Enter(PLAYER_ID, "Hero", m_now, entry);
    Deliver(entry);
    CGameInfo* info = CGameInfo::Get();
    info->SetJobClass(1);
    ASSERT_EQ(111, BagType(5));
    ASSERT_EQ(121, BagType(7));

    // Used from the bag: the client asks for the sword in the slot of its type.
    GameProxyUseQuickSlotItem(info->GetInventoryItem(5));
    ASSERT_TRUE(Sent(652));
    const uint8_t slot = static_cast<uint8_t>(info->GetInventoryItem(5)->itemType);
    EXPECT_EQ(1, slot);
    Answer(world, EquipPacket(652, 5, slot));
    EXPECT_EQ(111, Worn(true, 1));
    EXPECT_EQ(0, BagType(5)) << "out of the bag";

    // A sword forged of ore and wood (into bag slot 1) and put on: the old one takes its slot.
    for (const auto& [prop, skill, times] : {std::tuple{1, 200000u, 2}, {2, 200002u, 1}})
    {
        const CTestWorld::SProp& source = world.GetProps()[static_cast<size_t>(prop)];
        std::vector<uint8_t> stop = Packet(153, 30);
        WriteLEF32(&stop[2], source.x);
        WriteLEF32(&stop[6], source.y);
        Answer(world, stop);
        std::vector<uint8_t> gather = Packet(754, 15);
        WriteLE32(&gather[2], static_cast<uint32_t>(source.id));
        WriteLE32(&gather[6], static_cast<uint32_t>(source.id >> 32));
        WriteLE32(&gather[10], skill);
        for (int k = 0; k < times; ++k)
        {
            Run(world, 61000);
            Answer(world, gather);
            Run(world, 2500);
        }
    }
    info->SetCurrentMakingId(200010);
    Answer(world, Packet(551, 6, 200010));
    Answer(world, Packet(554, 2));
    Run(world, 3500);
    Answer(world, Packet(557, 2));
    ASSERT_EQ(111, BagType(1)) << "the forged sword";
    Answer(world, EquipPacket(652, 1, 1));
    EXPECT_EQ(111, Worn(true, 1));
    EXPECT_EQ(111, BagType(1)) << "the old sword in the forged one's slot";
    EXPECT_EQ(0, info->GetCombatEquipStash()->typeId) << "the swap holder emptied";
    EXPECT_EQ(1, BagCount(111));

    // Taken off into the first free slot.
    Answer(world, EquipPacket(654, 0xFFFFFFFFu, 1));
    EXPECT_EQ(0, Worn(true, 1));
    EXPECT_EQ(111, BagType(2));
    EXPECT_EQ(2, BagCount(111));

    // The knife for the life job.
    Answer(world, EquipPacket(659, 7, 1));
    EXPECT_EQ(121, Worn(false, 1));
    EXPECT_EQ(0, BagType(7));
    Answer(world, EquipPacket(661, 7, 1));
    EXPECT_EQ(0, Worn(false, 1));
    EXPECT_EQ(121, BagType(7));

    // Put on again, and worn into a later entry.
    Answer(world, EquipPacket(652, 1, 1));
    Answer(world, Packet(110, 2));
    info->ClearCombatEquipment();
    CTestWorld::Packets again;
    world.Enter(PLAYER_ID, "Hero", m_now, again);
    Deliver(again);
    ASSERT_EQ(111, Worn(true, 1));
    EXPECT_EQ(100, info->GetCombatEquipItem(1)->durability);
    EXPECT_EQ(0, Worn(false, 1)) << "the knife stayed in the bag";
    EXPECT_TRUE(m_reports.empty());
}

// The elder's quest played through the client's own handlers and packets: the talk's answer the
// client sends takes the quest into its quest list, tracked, with the smithy's icon; the smith's
// talk moves its target to 1/1; the elder's talk lists it as ready with the answer that asks for
// the report, whose dialogue the client keeps for the quest window; the completion the quest
// window sends with the chosen reward (415) completes it: the quest leaves the list, its tracking
// and its icon, and the money, the items and the experience reach the client's bag and status.
TEST_F(WorldClientTest, TheEldersQuestDoneAndReportedThroughTheWorldsAnswers)
{
    AcceptingStream stream;
    static std::vector<std::vector<uint8_t>> sent;
    sent.clear();
    CNetworkMgr::SetPacketObserver([](const uint8_t* p, uint32_t size) { sent.emplace_back(p, p + size); });
    manager->UseStream(&stream);
    CTestWorld world(SWorldSettings{}, m_ground);
    std::vector<uint8_t> zone(2 + 332, 0);
    WriteLE16(zone.data(), 101);
    world.FillZoneEntry(zone);
    ASSERT_TRUE(Dispatch(zone));
    ASSERT_TRUE(manager->IsInZone());
    CTestWorld::Packets entry;
    world.Enter(PLAYER_ID, "Hero", m_now, entry);
    Deliver(entry);
    CGameInfo* info = CGameInfo::Get();
    // What the client sends for a call, played to the world.
    auto play = [&](int type, intptr_t data = 0) {
        sent.clear();
        EXPECT_TRUE(manager->SendPacket(type, data, 0)) << type;
        CTestWorld::Packets out;
        for (const auto& p : sent)
            out = Answer(world, p);
        return out;
    };
    auto talkTo = [&](uint64_t npc) {
        uint64_t id = npc;
        return play(351, reinterpret_cast<intptr_t>(&id));
    };
    // The answer of the talk's item of a kind, as the client parsed it (-1 for none).
    auto answerOf = [&](int32_t kind) {
        for (const STalkEntry& e : info->GetTalkData())
            if (e.kind == kind)
                return kind == STalkEntry::KIND_QUEST ? e.parts : std::vector<std::string>{e.parts[0]};
        return std::vector<std::string>{};
    };

    talkTo(CTestWorld::ELDER_ID);
    const std::vector<std::string> take = answerOf(STalkEntry::KIND_DIALOG_CHOICE);
    ASSERT_EQ(1u, take.size());
    play(357, std::stoi(take[0]));
    const SQuestState* quest = info->GetQuestState(1001);
    ASSERT_NE(nullptr, quest);
    EXPECT_EQ((std::deque<std::string>{"Talk to the smith"}), quest->targetNames);
    EXPECT_EQ((std::deque<std::string>{" 0/1"}), quest->targetProgress);
    EXPECT_TRUE(info->IsQuestChecked(1001));
    EXPECT_EQ(1u, info->GetQuestIconNpcs().count(2)) << "the smithy marked";

    const int tracked = CountEvents(UIID_QUEST_PROCESS, EVENT_INVALIDATE);
    talkTo(CTestWorld::SMITH_ID);
    quest = info->GetQuestState(1001);
    ASSERT_NE(nullptr, quest);
    EXPECT_EQ((std::deque<std::string>{" 1/1"}), quest->targetProgress);
    EXPECT_GT(CountEvents(UIID_QUEST_PROCESS, EVENT_INVALIDATE), tracked) << "the tracker shows it";

    talkTo(CTestWorld::ELDER_ID);
    const std::vector<std::string> ready = answerOf(STalkEntry::KIND_QUEST);
    ASSERT_EQ((std::vector<std::string>{"1001", "1", "2"}), ready) << "the quest, ready, and the report's answer";
    play(357, std::stoi(ready[2]));
    int32_t dialogQuest = 0;
    const std::string dialog = info->GetQuestDialogText(dialogQuest);
    EXPECT_EQ(1001, dialogQuest);
    EXPECT_NE(std::string::npos, dialog.find("smith is well"));
    EXPECT_EQ(1, CountEvents(UIID_QUEST_SELECT, 63)) << "the report window built for the completion";

    // The shirt chosen in the report window, and its completion sent.
    const int32_t money = info->GetMoney();
    const int32_t combatExp = info->GetPcStatus()->combatExp, lifeExp = info->GetPcStatus()->lifeExp;
    info->SetQuestRewardSlot(301);
    sent.clear();
    LuaGlue::QuestCompleteClick();
    ASSERT_EQ(1u, sent.size());
    ASSERT_EQ(42u, sent[0].size());
    EXPECT_EQ(415, ReadLE16(sent[0].data()));
    Answer(world, sent[0]);
    EXPECT_EQ(nullptr, info->GetQuestState(1001));
    EXPECT_FALSE(info->IsQuestChecked(1001));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_QUEST_SELECT));
    EXPECT_EQ(0u, info->GetQuestIconNpcs().count(2));
    EXPECT_EQ(money + 1500, info->GetMoney());
    EXPECT_EQ(2, BagCount(111)) << "the sword of the entry and the reward's";
    EXPECT_EQ(1, BagCount(301));
    EXPECT_EQ(0, BagCount(201));
    EXPECT_EQ(combatExp + 20, info->GetPcStatus()->combatExp);
    EXPECT_EQ(lifeExp + 10, info->GetPcStatus()->lifeExp);
    EXPECT_EQ(CTestWorld::QUEST_COMPLETED, world.GetQuestStage());

    manager->UseStream(nullptr);
    CNetworkMgr::SetPacketObserver(nullptr);
    EXPECT_TRUE(m_reports.empty());
}

} // namespace
