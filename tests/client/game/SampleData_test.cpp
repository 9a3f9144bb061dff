// The sample data set loads through the game state without a single assertion report, from
// the loose files and from an archive packed the way the game's archives are.
#include "../tables/TableTestSupport.h"

#include "client/game/ForbiddenWord.h"
#include "client/game/GameInfo.h"
#include "client/tables/SoundInfo.h"
#include "client/ui/core/UIManager.h"
#include "datagen/XmlsArchive.h"
#include "platform/os/CodePage.h"

#include <string>

namespace
{
class SampleDataTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        UIManager::Create();
    }
    void TearDown() override
    {
        if (created)
            CGameInfo::Destroy();
        created = false;
        SPcShape::Release();
        UIManager::Destroy();
        TableTest::TearDown();
    }

    void StartUp()
    {
        CGameInfo::Create();
        created = true;
        SPcShape::Load();
        BuildForbiddenWordFilter();
    }

    // Everything start-up and the first screens ask of the sample set.
    void UseDefaults()
    {
        CGameInfo* info = CGameInfo::Get();
        for (int32_t id = 0; id < msgTxt::ID_SIZE; ++id)
            info->ShowSystemMessage(id);
        const SPcShape* shape = info->GetPlayerAppearance();
        const char *nif = nullptr, *tci = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
        int32_t hide = 0, lod = 0;
        float zoom = 0.0f;
        EXPECT_TRUE(shape->GetHeadType(nif, tci, hide, lod));
        EXPECT_TRUE(shape->GetHairType(nif, tci, hide, lod));
        EXPECT_TRUE(shape->GetEyeType(nif, tci, hide, lod));
        EXPECT_TRUE(shape->GetEarType(nif, tci, hide, lod));
        EXPECT_TRUE(shape->GetWeaponEquip(nif, tci, a, b, c, d, zoom));
        EXPECT_STREQ(nif, "pc/hf/weapon5111.nif");
        EXPECT_STREQ(shape->GetKfmName(), "pc/hf.kfm");
        ASSERT_NE(shape->GetMorphNames(), nullptr);
        // A new character wears the underwear chosen on the creation page on its four body parts:
        // the sample bodies have no limbs but what their garments draw.
        for (int32_t tg = 0; tg < SPcShape::TGT_SIZE; ++tg)
        {
            if (!SPcShape::HasModelInfo(0, tg, SPcShape::MODEL_HEAD))
                continue;
            const int32_t underwear = info->GetCustomizingPartTypeId(1, tg, 0);
            for (const int32_t part :
                 {SPcShape::MODEL_UPPER, SPcShape::MODEL_UNDER, SPcShape::MODEL_FOOT, SPcShape::MODEL_HAND})
                EXPECT_TRUE(SPcShape::HasModelInfo(underwear, tg, part)) << "tribe-gender " << tg << ", part " << part;
        }
        // The system texts the client shows are written, not placeholders: the boxes' questions
        // and refusals (the connection, the character's creation and deletion, quitting, the
        // party, the guild, the log-in, rewards, worn items, making, jobs, letters), the chat's
        // party and guild lines, the quest and repair lines, the name's refusals, the gauges' and
        // the tooltip's labels, money, the hover notice's object kinds (112 to 118), following,
        // the loot options, the quest list.
        for (const int32_t id :
             {0,   1,   3,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  20,  21,  22,  23,  24,  25,  26,  27,
              28,  30,  32,  33,  34,  35,  41,  45,  46,  47,  48,  49,  53,  54,  55,  56,  57,  58,  63,  64,  65,
              66,  75,  76,  96,  97,  100, 103, 104, 105, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116, 117, 118,
              120, 121, 122, 123, 124, 126, 127, 128, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140})
        {
            const char* text = info->GetString(info->GetSystemTextStringId(id));
            ASSERT_NE(text, nullptr) << id;
            EXPECT_EQ(std::string(text).find("System message"), std::string::npos) << id << ": " << text;
        }
        SoundParam param;
        for (int32_t bgm = 0; bgm < 8; ++bgm)
            EXPECT_NE(info->GetSoundTable().GetBgmName(bgm, param), nullptr);
        for (const auto& model : {1, 2, 3, 4})
        {
            const SModelInfo* m = info->GetModelInfo(model);
            ASSERT_NE(m, nullptr);
            EXPECT_NE(info->GetSoundTable().GetSoundName(m->soundId), nullptr);
            EXPECT_STRNE(info->GetModelsTypeTable().GetTypeName(m->type), "");
        }
        // Every interface sound the client plays has its sound (the bag's 47 and 48 among them).
        for (int32_t ui = 0; ui < soundinfo::UI_SIZE; ++ui)
            EXPECT_NE(info->GetSoundTable().GetUISoundName(ui, param), nullptr);
        EXPECT_NE(info->GetSoundTable().GetWeaponSwingSound(1, 0, param), nullptr);
        EXPECT_NE(info->GetSoundTable().GetPcCombatVoice(shape->GetTribeGenderType(), 0, param), nullptr);
    }

    static bool created;
};
bool SampleDataTest::created = false;
} // namespace

TEST_F(SampleDataTest, LoadsFromLooseFilesWithoutReports)
{
    CDataPath::SetDataPath(SampleDataFolder().c_str());
    StartUp();
    CGameInfo* info = CGameInfo::Get();
    EXPECT_EQ(info->GetSystemText().GetCount(), size_t(msgTxt::ID_SIZE));
    EXPECT_GT(info->GetStringTable().GetCount(), size_t(msgTxt::ID_SIZE));
    EXPECT_GT(info->GetItemTable().GetCount(), 0u);
    EXPECT_GT(info->GetSkillTable().GetCount(), 0u);
    EXPECT_GT(info->GetModelsTable().GetCount(), 0u);
    EXPECT_GT(info->GetSoundTable().GetSoundNameCount(), 0u);
    UseDefaults();
    EXPECT_EQ(OsCp949ToUtf8(UIManager::Get()->GetNotifyText()), "No more quests can be watched.");
    std::string filtered;
    EXPECT_EQ(FilterSlang(OsUtf8ToCp949("멍청이"), filtered), 1) << "the word list is loaded";
    EXPECT_NE(FindProhibitedName(OsUtf8ToCp949("운영자입니다").c_str()), nullptr);
    EXPECT_EQ(GetAssertionReportCount(), 0u)
        << (m_reports.empty() ? "" : m_reports[0].expression + " " + m_reports[0].text);
}

TEST_F(SampleDataTest, LoadsFromTheArchiveWithoutReports)
{
    // The archive holds the tables under "xmls\", as "datagen xmls" packs them; the loose
    // folder is somewhere else.
    const std::string archive = m_dir.File("xmls.ref");
    ASSERT_GT(datagen::PackXmlsFolder(SampleDataFolder() + "xmls", archive), 10);
    CZipManager::Get()->SetDataPath("C:\\Kestrava\\data\\");
    CZipManager::Get()->RegisterZip(archive.c_str(), false);
    CDataPath::SetDataPath("C:\\Kestrava\\data\\");
    StartUp();
    EXPECT_EQ(CGameInfo::Get()->GetSystemText().GetCount(), size_t(msgTxt::ID_SIZE));
    EXPECT_EQ(SPcShape::ms_kfmNames[3], "pc/hf.kfm");
    UseDefaults();
    EXPECT_EQ(GetAssertionReportCount(), 0u)
        << (m_reports.empty() ? "" : m_reports[0].expression + " " + m_reports[0].text);
}

// The collect window's buttons use the four gathering skills at the prop chosen: each has its
// record, used at the target (so the request names the prop), on the life page of the skill
// window; and every sample prop offers at least one of them.
TEST_F(SampleDataTest, GatheringSkillsHaveRecordsForTheCollectWindow)
{
    CDataPath::SetDataPath(SampleDataFolder().c_str());
    StartUp();
    const CGameInfo* info = CGameInfo::Get();
    for (const int32_t id : {200000, 200001, 200002, 200003})
    {
        const SSkillInfo* skill = info->GetSkillInfo(id);
        ASSERT_NE(skill, nullptr) << id;
        EXPECT_EQ(skill->target, 0) << id;
        EXPECT_FALSE(skill->targetAttribute) << id;
        EXPECT_EQ(skill->skillStatusType, 0) << id;
    }
    for (const int32_t prop : {1001, 1002, 1003, 1004})
    {
        const SActivePropInfo* record = info->GetActivePropTable().Find(prop);
        ASSERT_NE(record, nullptr) << prop;
        EXPECT_NE(record->gather + record->cut + record->dig + record->search, 0) << prop;
    }
    // Every sample skill sounds as it is used (a skill without one is reported at each use).
    CSoundInfo sounds;
    sounds.Load();
    for (const int32_t id : {1001, 1002, 2001, 3001, 200000, 200001, 200002, 200003})
    {
        SoundParam param;
        EXPECT_NE(sounds.GetSkillSound(id, 0, param), nullptr) << id;
    }
    EXPECT_EQ(GetAssertionReportCount(), 0u)
        << (m_reports.empty() ? "" : m_reports[0].expression + " " + m_reports[0].text);
}
