// The sound table: candidate lists, running parameters, index checks and lookups.
#include "TableTestSupport.h"

#include "client/tables/SoundInfo.h"

#include <set>

namespace
{
// gtest builds a new fixture for each test, so m_table starts fresh and needs no reset between
// tests.
class SoundInfoTest : public TableTest
{
protected:
    CSoundInfo m_table;

    void Load(const std::string& sections)
    {
        // Names are stored by id, so a gap such as 3 becomes an empty name and the list is eight
        // long (0 to 7). The SoundID lists in the sections refer to these ids.
        WriteXml("SoundInfo.xml", "<Sound><SoundNameRoot><SoundName id='1' name='one.wav'/>"
                                  "<SoundName id='2' name='two.wav'/><SoundName id='5' name='five.wav'/>"
                                  "<SoundName id='7' name='seven.wav'/></SoundNameRoot>" +
                                      sections + "</Sound>");
        m_table.Load();
    }
};
} // namespace

TEST_F(SoundInfoTest, CandidateListsAreParsedAsTheFileWritesThem)
{
    struct Case
    {
        const char* text;
        std::deque<int32_t> expected;
    };
    // An empty field before a comma counts as 0 ("1,,2" gives 1, 0, 2), but a trailing comma adds
    // nothing. Blanks before a number and letters after it are skipped. A text with numbers
    // replaces the old list, while the empty text leaves the 8 in place.
    const Case cases[] = {
        {"3,5,9", {3, 5, 9}}, {",7", {0, 7}}, {"1,2,", {1, 2}}, {"1,,2", {1, 0, 2}}, {" 4x", {4}}, {"", {8}},
    };
    for (const Case& c : cases)
    {
        std::deque<int32_t> list = {8};
        ParseSoundIdList(c.text, list);
        EXPECT_EQ(list, c.expected) << c.text;
    }
    std::deque<int32_t> list = {8};
    ParseSoundIdList(nullptr, list);
    EXPECT_EQ(list, std::deque<int32_t>{8});
}

TEST_F(SoundInfoTest, RunningParametersFollowTheDocument)
{
    // A volume written on one element can carry on to later ones, and how far depends on the
    // section. The text therefore puts a volume early and an element without one later: weapon 1
    // before 2, tribe-gender 0 before 1, Combat before Action in a monster, villager type 3 before
    // 4.
    Load("<WeaponRoot><W WeaponTypeID='1' volume='0.5'><Swing SoundID='1'/><Swing/><Swing SoundID='2'/>"
         "<Hit TypeID='0' SoundID='1' volume='0.8'/><Hit TypeID='10' SoundID='1'/><Defense TypeID='1' SoundID='2'/>"
         "</W><W WeaponTypeID='2'><Swing SoundID='5'/></W></WeaponRoot>"
         "<PcRoot><T TribeGenderID='0' RunType='2' WalkType='1'><Combat volume='0.3'><V VoiceTypeID='0' SoundID='1'/>"
         "</Combat></T><T TribeGenderID='1' RunType='2' WalkType='1'><Action><A ActionTypeID='0' SoundID='2'/>"
         "</Action></T><T TribeGenderID='6'/></PcRoot>"
         "<NpcRoot><Monster MonsterTypeID='4' RunType='1' WalkType='2' WeaponType='1' ArmorMaterialType='0'>"
         "<Combat volume='0.2'><C CombatTypeID='0' SoundID='1'/></Combat><Action><A ActionTypeID='0' SoundID='2'/>"
         "</Action></Monster>"
         "<Villager><V VillagerTypeID='3'><Action volume='0.4'><A ActionTypeID='0' SoundID='1'/></Action></V>"
         "<V VillagerTypeID='4'><GreetingVoice categoryIndex='0' soundID='2'/></V></Villager>"
         "<Villager><V VillagerTypeID='5'><GreetingVoice categoryIndex='0' soundID='2'/></V></Villager></NpcRoot>");
    // The rejected entries are reported in document order, and loading goes on past each, as the
    // lookups below show.
    EXPECT_EQ(Expressions(), (std::vector<std::string>{"pNote", "\"Scrip Error. invalid typeID\"", "FALSE"}))
        << "a Swing without SoundID, a hit index of 10, a tribe-gender id of 6";
    SoundParam p;
    // Three Swing elements give two entries: index 0 is one.wav, index 1 is two.wav, and index 2
    // finds nothing.
    EXPECT_STREQ(m_table.GetWeaponSwingSound(1, 1, p), "two.wav") << "the swing without SoundID takes no index";
    EXPECT_FLOAT_EQ(p.volume, 0.5f);
    EXPECT_EQ(m_table.GetWeaponSwingSound(1, 2, p), nullptr);
    EXPECT_STREQ(m_table.GetWeaponHitSound(1, 0, p), "one.wav");
    // The hit's own 0.8 beats the weapon's 0.5 and stays with that hit: weapon 2, read afterwards,
    // still gets 0.5.
    EXPECT_FLOAT_EQ(p.volume, 0.8f);
    EXPECT_STREQ(m_table.GetWeaponSwingSound(2, 0, p), "five.wav");
    EXPECT_FLOAT_EQ(p.volume, 0.5f) << "the first weapon's volume runs on";
    EXPECT_STREQ(m_table.GetPcActionSound(1, 0, p), "two.wav");
    EXPECT_FLOAT_EQ(p.volume, 0.3f) << "a child of the first tribe-gender sets it for the next";
    EXPECT_STREQ(m_table.GetMonsterActionSound(4, 0, p), "two.wav");
    // The Combat volume of 0.2 does not reach the Action beside it; with no volume to inherit, an
    // entry gets 1.0.
    EXPECT_FLOAT_EQ(p.volume, 1.0f) << "each child of a monster starts afresh";
    EXPECT_STREQ(m_table.GetNpcGreetingSound(0, 4, 0, p), "two.wav");
    EXPECT_FLOAT_EQ(p.volume, 0.4f) << "an Action volume reaches later villager types of the same element";
    EXPECT_STREQ(m_table.GetNpcGreetingSound(0, 5, 0, p), "two.wav");
    EXPECT_FLOAT_EQ(p.volume, 1.0f) << "but not those of the next Villager element";
}

TEST_F(SoundInfoTest, LookupsOfAbsentKeysReportAndLeaveTheParameters)
{
    // Skill 9 has a state with two candidates and a state with none, the music has no name, and
    // the OwnType is out of range. Several roots are left out so that lookups in empty sections
    // can be tried.
    Load("<SkillRoot><S SkillTypeID='9'><SkillSound typeID='0' SoundID='1,7'/><SkillSound typeID='1'/></S></SkillRoot>"
         "<MoveTypeRoot><MoveTypeSound TypeID='1'><X JumpWaterSoundID='7'><Move TypeID='30' SoundID='1'/></X>"
         "</MoveTypeSound></MoveTypeRoot><BGMRoot><LocalBGM BGMIndex='2'/></BGMRoot>"
         "<ServerCallRoot><C IndexID='1' OwnType='5' SoundID='1'/></ServerCallRoot>");
    ClearReports();
    SoundParam p;
    // This value is neither in the document nor the default of 1.0, so a lookup that fails but
    // still writes the parameters is noticed. All cases share p.
    p.volume = 0.25f;
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to a plain function pointer, so getters with different
        // arguments fit one table.
        const char* (*lookup)(const CSoundInfo&, SoundParam&);
        // A star accepts any text but still demands exactly one report; other text must match byte
        // for byte.
        std::string report; // "" for none
    };
    // The escaped texts contain the id that was asked for, 5 and 4. Music -1 is answered without a
    // report, while 7, which was not loaded, is reported; an absent villager type or effect is
    // quiet too.
    const Case cases[] = {
        {"skill state 5", [](const CSoundInfo& t, SoundParam& q) { return t.GetSkillSound(9, 5, q); },
         "\xBE\xF8\xB4\xC2 \xBD\xBA\xC5\xB3\xBB\xF3\xC5\xC2 ID : 5 \xBB\xE7\xBF\xEE\xB5\xE5 \xBD\xBA\xC5\xA9\xB8\xB3"
         "\xC6\xAE\xB8\xA6 \xC8\xAE\xC0\xCE \xB9\xD9\xB6\xF7"},
        {"skill state -1", [](const CSoundInfo& t, SoundParam& q) { return t.GetSkillSound(9, -1, q); }, "*"},
        {"move situation 30", [](const CSoundInfo& t, SoundParam& q) { return t.GetMoveSound(1, 30, q); }, "*"},
        {"move type 4", [](const CSoundInfo& t, SoundParam& q) { return t.GetMoveSound(4, 0, q); },
         "\xBE\xF8\xB4\xC2 \xC0\xCC\xB5\xBF\xC5\xB8\xC0\xD4 ID : 4 \xBB\xE7\xBF\xEE\xB5\xE5 \xBD\xBA\xC5\xA9\xB8\xB3"
         "\xC6\xAE\xB8\xA6 \xC8\xAE\xC0\xCE \xB9\xD9\xB6\xF7"},
        {"vehicle move type 1 without vehicles",
         [](const CSoundInfo& t, SoundParam& q) { return t.GetVehicleJumpWaterSound(1, q); }, "*"},
        {"monster 5 without MonsterRoot",
         [](const CSoundInfo& t, SoundParam& q) { return t.GetMonsterCombatSound(5, 0, q); }, "*"},
        {"weapon 2 without WeaponRoot",
         [](const CSoundInfo& t, SoundParam& q) { return t.GetWeaponDefenseSound(2, 0, q); }, "*"},
        {"tribe-gender 6 with no PcRoot",
         [](const CSoundInfo& t, SoundParam& q) { return t.GetPcCombatVoice(6, 0, q); }, "*"},
        {"music -1", [](const CSoundInfo& t, SoundParam& q) { return t.GetBgmName(-1, q); }, ""},
        {"music 7", [](const CSoundInfo& t, SoundParam& q) { return t.GetBgmName(7, q); }, "*"},
        {"NPC kind 2", [](const CSoundInfo& t, SoundParam& q) { return t.GetNpcGreetingSound(2, 0, 0, q); }, "*"},
        {"villager type absent", [](const CSoundInfo& t, SoundParam& q) { return t.GetNpcGreetingSound(0, 8, 0, q); },
         ""},
        {"effect absent",
         [](const CSoundInfo& t, SoundParam& q) {
             int32_t category = 0, own = 0;
             return t.GetEffectSound(3, q, category, own);
         },
         ""},
        {"ui sound without UIRoot", [](const CSoundInfo& t, SoundParam& q) { return t.GetUISoundName(0, q); }, "*"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearReports();
        EXPECT_EQ(c.lookup(m_table, p), nullptr);
        EXPECT_FLOAT_EQ(p.volume, 0.25f);
        if (c.report.empty())
            EXPECT_TRUE(m_reports.empty());
        else
        {
            // ASSERT leaves the whole test, not just this case, which keeps the next line from
            // reading an empty list.
            ASSERT_EQ(m_reports.size(), 1u);
            EXPECT_EQ(m_reports[0].expression, "FALSE");
            if (c.report != "*")
            {
                EXPECT_EQ(m_reports[0].text, c.report);
            }
        }
    }

    // Found entries copy their parameters whatever name results.
    ClearReports();
    // State 1 exists but has an empty list. Unlike an absent key it counts as found, so the name
    // is null and "total" is reported, yet the volume changes from 0.25 to the entry's 1.0.
    EXPECT_EQ(m_table.GetSkillSound(9, 1, p), nullptr);
    EXPECT_EQ(Expressions(), std::vector<std::string>{"total"}) << "an entry without candidates";
    EXPECT_FLOAT_EQ(p.volume, 1.0f);
    EXPECT_STREQ(m_table.GetBgmName(2, p), "") << "a LocalBGM without SoundName keeps an empty name";
    int32_t own = -1;
    EXPECT_STREQ(m_table.GetServerCallSound(1, p, &own), "one.wav");
    EXPECT_EQ(own, 0) << "an OwnType outside 0..2 is stored as 0";
    EXPECT_STREQ(m_table.GetJumpWaterSound(1, p), "seven.wav");
    // A name id has three possible answers here: 0 gives null, a gap such as 3 gives an empty
    // string, and an id past the end gives null with a report.
    EXPECT_EQ(m_table.GetSoundName(0), nullptr);
    EXPECT_STREQ(m_table.GetSoundName(3), "");
    ClearReports();
    EXPECT_EQ(m_table.GetSoundName(6000), nullptr);
    EXPECT_EQ(Expressions(), std::vector<std::string>{"nameId>=0 && nameId<int(m_soundNameList.size())"});

    // Candidates 1 and 7 both come up; the list of names has six entries (ids 0 to 7 minus the tail).
    std::set<std::string> seen;
    // The choice among candidates varies between calls, so one call proves little; 200 calls at
    // even odds practically cannot miss one of two. The null test matters because a std::string
    // must not be built from a null pointer.
    for (int i = 0; i < 200; ++i)
        if (const char* name = m_table.GetSkillSound(9, 0, p))
            seen.insert(name);
    EXPECT_EQ(seen, (std::set<std::string>{"one.wav", "seven.wav"}));
    // The count is the highest id plus one, gaps included: ids 1, 2, 5 and 7 give 8.
    EXPECT_EQ(m_table.GetSoundNameCount(), 8u);
}

TEST_F(SoundInfoTest, TheSampleTableHasASoundForEveryPlayerCharacterVoiceAndAction)
{
    // The player characters ask for combat voices 0-3 and actions 0-9 (landing, actions, the two
    // idle clips and the rest) of their kind; an entry without candidates reports "total".
    CDataPath::SetDataPath(SampleDataFolder().c_str());
    // This is the table's own Load, not the fixture's, which would write a small file first. The
    // data path must be set before it, as Load takes no path.
    m_table.Load();
    ClearReports();
    for (int32_t tribeGender : {0, 2, 3})
    {
        SoundParam p;
        for (int32_t voice = 0; voice < soundinfo::PC_COMBAT_SIZE; ++voice)
            EXPECT_NE(m_table.GetPcCombatVoice(tribeGender, voice, p), nullptr) << tribeGender << " voice " << voice;
        for (int32_t action = 0; action < soundinfo::PC_ACTION_SIZE; ++action)
            EXPECT_NE(m_table.GetPcActionSound(tribeGender, action, p), nullptr) << tribeGender << " action " << action;
        // The slash is said in every state of its use.
        for (int32_t state = 0; state < soundinfo::SKILL_STATE_SIZE; ++state)
            EXPECT_NE(m_table.GetPcSaySkillSound(tribeGender, 1001, state, p), nullptr) << tribeGender << " " << state;
    }
    // Catches a lookup that returns a name and still reports. The conditional keeps element 0 from
    // being read when the list is empty.
    EXPECT_TRUE(m_reports.empty()) << (m_reports.empty() ? "" : m_reports[0].expression);
}

// A skill's use plays its states 1 to 4 (the cast's two at once), the looting plays as the skill
// action 200004, and a monster voices its attack, its damage and its guard as combat 3, 4 and 5:
// the sample table sounds each for every skill and every monster sound id of the sample.
TEST_F(SoundInfoTest, TheSampleTableSoundsEverySkillStateTheLootingAndEveryMonstersCombatVoices)
{
    CDataPath::SetDataPath(SampleDataFolder().c_str());
    m_table.Load();
    ClearReports();
    SoundParam p;
    for (int32_t skill : {1001, 1002, 2001, 3001, 200000, 200001, 200002, 200003, 200004})
        for (int32_t state = 0; state < soundinfo::SKILL_STATE_SIZE; ++state)
            EXPECT_NE(m_table.GetSkillSound(skill, state, p), nullptr) << skill << " state " << state;
    for (int32_t monster : {1, 15, 16, 17, 18})
        for (int32_t combat : {0, 3, 4, 5})
            EXPECT_NE(m_table.GetMonsterCombatSound(monster, combat, p), nullptr) << monster << " combat " << combat;
    EXPECT_TRUE(m_reports.empty()) << (m_reports.empty() ? "" : m_reports[0].text + m_reports[0].expression);
}

// A blow without a weapon swings weapon type 0, and a damage message's hit names weapon form 0:
// both have their sounds in the sample table.
TEST_F(SoundInfoTest, TheSampleTableSoundsABlowAndAHitWithoutAWeapon)
{
    CDataPath::SetDataPath(SampleDataFolder().c_str());
    m_table.Load();
    ClearReports();
    SoundParam p;
    EXPECT_NE(m_table.GetWeaponSwingSound(0, 0, p), nullptr);
    // The second argument is the material that was hit; in the swing lookup above, the same place
    // holds a swing index.
    for (int32_t material : {0, 1})
        EXPECT_NE(m_table.GetWeaponHitSound(0, material, p), nullptr) << material;
    EXPECT_TRUE(m_reports.empty()) << (m_reports.empty() ? "" : m_reports[0].text);
}

// What is read ahead asks first whether a move or jump sound is there, without a report either way:
// an absent move type, a situation out of range and an empty list answer no.
TEST_F(SoundInfoTest, MoveAndJumpSoundsAreAskedForWithoutAReport)
{
    // An attribute that is present but empty, as for JumpGroundSoundID and move 1, leaves a list
    // with no candidates, which has to count as no sound.
    Load("<MoveTypeRoot><MoveTypeSound TypeID='1'><X JumpWaterSoundID='7' JumpGroundSoundID=''>"
         "<Move TypeID='0' SoundID='1'/><Move TypeID='1' SoundID=''/></X></MoveTypeSound></MoveTypeRoot>");
    ClearReports();
    EXPECT_TRUE(m_table.HasMoveSound(1, 0));
    EXPECT_FALSE(m_table.HasMoveSound(1, 1)) << "an empty list";
    EXPECT_FALSE(m_table.HasMoveSound(1, -1));
    // An index beyond the list must be turned down before the list is read. GetMoveSound reports
    // such an index; this query does not.
    EXPECT_FALSE(m_table.HasMoveSound(1, 100000));
    EXPECT_FALSE(m_table.HasMoveSound(2, 0)) << "an absent move type";
    // True asks for the jump into water, which has sound 7; false asks for the ground, whose list
    // is empty.
    EXPECT_TRUE(m_table.HasJumpSound(1, true));
    EXPECT_FALSE(m_table.HasJumpSound(1, false));
    EXPECT_FALSE(m_table.HasJumpSound(2, true));
    EXPECT_TRUE(Expressions().empty());
    SoundParam p;
    EXPECT_STREQ(m_table.GetMoveSound(1, 0, p), "one.wav") << "and what it says is there is";
    EXPECT_STREQ(m_table.GetJumpWaterSound(1, p), "seven.wav");
}
