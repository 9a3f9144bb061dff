// Tooltip texts of items and skill levels, compared with the expected CP949 texts; and the
// item-making and stuff-making state.
#include "GameStateFixture.h"

#include "client/tables/TableUtil.h"

namespace
{
// The CP949 bytes of a UTF-8 text.
std::string K(const std::string& utf8)
{
    // The converted bytes are returned by value, so a result can go straight into a table row, an
    // XML text or a comparison.
    std::string storage;
    Cp949Literal(utf8, storage);
    return storage;
}

// The overrides supply the messages, items and skills, and SetUp adds the files with the names of
// series, item types, jobs and races and the making records. Every expected text below is put
// together from these strings, so a change to one of them changes several cases.
class TooltipTest : public GameStateTest
{
protected:
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        // The spaces inside the quotes matter: 66 begins with one and 69 ends with one, and the
        // expected texts rely on them, as in "소모 MP: 5%".
        return {{52, K("초")},        {59, K("착용 레벨")}, {60, K("이상")},      {61, K("내구도")},
                {62, K("사용 레벨")}, {63, K("판매 불가")}, {64, K("교환 불가")}, {65, K("버리기 불가")},
                {66, K(" 아이템")},   {67, K("액티브")},    {68, K("패시브")},    {69, K("소모 ")},
                {70, K("사거리")},    {71, K("즉시 시전")}, {72, K("재사용")},    {73, K("시전 시간")}};
    }
    std::string Items() const override
    {
        // The items differ in the attributes they leave out: 920 has no level and 930 has no
        // series, and their expected tooltips lack those lines. The two Inherit entries of 940 are
        // read back as options in ItemAndStuffMaking.
        return K("<Item id='111' type='1' name='장검' desc='날이 선 검' level='10' series='1' tribeClass='1' "
                 "jobClassTypeId='1' isSell='1' isExchange='1' isDiscard='1' imageName='a.dds'/>"
                 "<Item id='901' type='97' name='물약' desc='체력 회복' level='3' series='0' tribeClass='0' "
                 "jobClassTypeId='0' isSell='1' isExchange='0' isDiscard='0' skillId='3001' imageName='b.dds'/>"
                 "<Item id='920' type='99' name='열쇠' desc='문을 연다' series='1' isSell='0' isExchange='1' "
                 "isDiscard='1' imageName='c.dds'/>"
                 "<Item id='930' type='100' name='기술서' desc='배운다' isSell='1' isExchange='1' isDiscard='1'/>"
                 "<Item id='940' type='98' name='약초' desc='재료' series='0' isSell='1' isExchange='1' isDiscard='1'>"
                 "<Inherit typeID='7' val='25'/><Inherit typeID='8' val='3'/></Item>");
    }
    std::string Skills() const override
    {
        // Skill 10 has two subject levels and skill 11 only one, so asking 11 for its second level
        // covers a level without data. Skill 3001 has no levels at all; it serves as the making
        // skill.
        return K("<Skill id='10' name='베기' skillStatusType='0' series='1'>"
                 "<Subject><SubjectList subjectLevel='1' detail='적을 벤다' range='0' castingTime='0' coolTime='3' "
                 "useSP='10' useSPStyle='1' useMP='5' useMPStyle='0'/>"
                 "<SubjectList subjectLevel='2' detail='세게 벤다' range='5' castingTime='2' coolTime='4' "
                 "useLP='7' useLPStyle='1'/></Subject></Skill>"
                 "<Skill id='11' name='방어' skillStatusType='1' series='0'><Subject>"
                 "<SubjectList subjectLevel='1' detail='막는다' range='0' castingTime='0' coolTime='9'/>"
                 "</Subject></Skill>"
                 "<Skill id='3001' name='약 만들기' series='0'/>");
    }
    void SetUp() override
    {
        // Type 1 and series 1 give the line "한손검 - 숲 시리즈". Type 97 has no name here, so item 901
        // shows its series alone.
        WriteXml("ItemSubjectInfo.xml",
                 K("<R><series typeID='0' typeName='일반'/><series typeID='1' typeName='숲 시리즈'/>"
                   "<ItemType typeID='1' typeName='한손검'/></R>"));
        WriteXml("equipableJob.xml", K("<R><Type typeID='0' typeName='모든 직업'><Job typeID='0'/></Type>"
                                       "<Type typeID='1' typeName='전사'><Job typeID='1'/></Type></R>"));
        WriteXml("equipableRace.xml", K("<R><Type typeID='0' typeName='모든 종족'><Race typeID='0'/></Type>"
                                        "<Type typeID='1' typeName='인간'><Race typeID='1'/></Type></R>"));
        // Skill 3001 stands in both kinds of record with different groups, 4 and 6, which shows
        // which record filled a state.
        WriteXml("ItemMakeInfo.xml", "<R><MakeItemSkill skillID='3001' motionID='610' groupId='4' itemID1='902' "
                                     "count1='3' itemID2='-1' count2='0' itemID3='-1' count3='0' itemID4='-1' "
                                     "count4='0' itemID5='-1' count5='0'/>"
                                     "<MakeStuffSkill skillID='3001' motionID='620' groupId='6' stuffType='3'/>"
                                     "<Group groupId='4' stringId='5001'/></R>");
        // The base set-up runs last, so that the files written above are in place by then.
        GameStateTest::SetUp();
    }
};
} // namespace

TEST_F(TooltipTest, ItemTooltips)
{
    struct Case
    {
        int32_t itemId, durability, maxDurability;
        std::string expected;
    };
    // Durability is shown divided by 100, so 2100 of 10000 reads 21/100. At 20 percent the line
    // turns ^#ffff00, at 21 percent it does not, and a maximum of 0 drops the line. Item 777 is in
    // no table and gives an empty text without a report.
    const Case cases[] = {
        {111, 2100, 10000, K("장검/n한손검 - 숲 시리즈/n착용 레벨 10 (이상)/n인간 - 전사/n내구도: 21/100날이 선 검/n")},
        {111, 2000, 10000,
         K("장검/n한손검 - 숲 시리즈/n착용 레벨 10 (이상)/n인간 - 전사/n^#ffff00내구도: 20/100날이 선 검/n")},
        {111, 50, 0, K("장검/n한손검 - 숲 시리즈/n착용 레벨 10 (이상)/n인간 - 전사날이 선 검/n")},
        // A durability whose percentage does not fit 32 bits.
        {111, 2000000000, 2000000000,
         K("장검/n한손검 - 숲 시리즈/n착용 레벨 10 (이상)/n인간 - 전사/n내구도: 20000000/20000000날이 선 검/n")},
        {901, 0, 0,
         K("물약/n일반/n사용 레벨 3 (이상)/n모든 종족 - 모든 직업/n/n체력 회복/n/교환 불가/버리기 불가 아이템")},
        {920, 0, 0, K("열쇠/n숲 시리즈/n/n문을 연다/n^#ff0000판매 불가 아이템")},
        {930, 0, 0, K("기술서/n배운다/n")},
        {777, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_info->MakeItemTooltip(c.itemId, c.durability, c.maxDurability), c.expected) << c.itemId;
    // The streamed message is evaluated only on failure, when there is a first report to read.
    EXPECT_TRUE(m_reports.empty()) << m_reports.front().text;
}

TEST_F(TooltipTest, SkillTooltips)
{
    struct Case
    {
        int32_t skillId, level;
        std::string expected;
    };
    // The level argument counts from 0: level 0 reads subjectLevel 1, yet the heading prints the
    // argument itself. A style of 1 prints the plain amount (LP 7) and 0 a percentage (MP 5%). A
    // casting time of 0 reads as instant, and a range of 0 is left out.
    const Case cases[] = {
        // SP 10 (absolute) and MP 5 (percent): only the MP part shows.
        {10, 0,
         K("베기    0LV/n액티브    숲 시리즈/n^#00ffff소모 MP: 5%/n^#00ffff즉시 시전        재사용: 3초/n/n/n적을 벤다")},
        {10, 1,
         K("베기    1LV/n액티브    숲 시리즈/n^#00ffff사거리: 5m     소모 LP: 7/n"
           "^#00ffff시전 시간: 2초        재사용: 4초/n/n/n세게 벤다")},
        {11, 0, K("방어    0LV/n패시브    일반/n^#00ffff즉시 시전        재사용: 9초/n/n/n막는다")},
        {11, 1, K("방어    1LV/n패시브    일반/n")},
        {99, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_info->MakeSkillTooltip(c.skillId, c.level), c.expected) << c.skillId << " " << c.level;

    // Both build into the one text: a kept pointer shows the latest tooltip.
    const char* item = m_info->MakeItemTooltip(930, 0, 0);
    m_info->MakeSkillTooltip(11, 1);
    // The string is built from the item pointer only now, after the skill call, so it holds the
    // skill's text.
    EXPECT_EQ(std::string(item), K("방어    1LV/n패시브    일반/n"));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(TooltipTest, ItemAndStuffMaking)
{
    // Learned at level 3, the skill gives the level index 2 below.
    m_info->AddLearnedSkill(3001, 3);
    m_info->SetItemMakeInfo(3001, 12, 80, 5000, 940, 2, 300, 400);
    // A reference to the live state: the later SetItemMakeInfo call shows through it.
    const SItemMakeState& make = *m_info->GetItemMakeState();
    EXPECT_EQ(make.groupId, 4);
    EXPECT_EQ(make.skillLevelIndex, 2);
    EXPECT_EQ(make.resultItem.itemType, 102);
    EXPECT_EQ(make.resultItem.count, 2);
    // Options follow the order of the Inherit entries: the second, typeID 8, lands at index 1, and
    // index 2 stays 0 because 940 has only two.
    EXPECT_EQ(make.resultItem.optionBlock.options[1].optionId, 8);
    EXPECT_EQ(make.resultItem.optionBlock.options[2].optionId, 0);
    // A result the item table lacks keeps the previous record.
    m_info->SetItemMakeInfo(3001, 12, 80, 5000, 4444, 1, 0, 0);
    EXPECT_EQ(make.resultItem.typeId, 940);

    // A skill the player has not learned keeps the level index.
    m_info->RemoveLearnedSkill(3001);
    m_info->SetStuffMakeInfo(3001, 1, 2, 3);
    EXPECT_EQ(m_info->GetStuffMakeState()->groupId, 6);
    EXPECT_EQ(m_info->GetStuffMakeState()->skillLevelIndex, 0);

    // Inventory item 7 is a stack of four of type 940. The three additions ask for 1 + 3 + 3 = 7
    // and stop at 4.
    AddItem(940, 7, 4);
    m_info->AddStuffItem(7, 1);
    m_info->AddStuffItem(7, 3);
    m_info->AddStuffItem(7, 3);
    EXPECT_EQ(m_info->FindStuffItem(7)->count, 4) << "never more than the inventory holds";
    EXPECT_EQ(m_info->FindStuffItemByType(940), m_info->FindStuffItem(7));
    // Item 8 is not in the inventory, so nothing is added.
    m_info->AddStuffItem(8, 1);
    EXPECT_EQ(m_info->FindStuffItem(8), nullptr);
    m_info->RemoveStuffItem(7, 3);
    EXPECT_EQ(m_info->FindStuffItem(7)->count, 1);
    m_info->RemoveStuffItem(7, 6);
    EXPECT_EQ(m_info->FindStuffItem(7), nullptr) << "taking out more than it holds takes it whole";
    m_info->AddStuffResult(901, 2);
    // The item table has no 4444, so this result is dropped and 901 remains the only entry.
    m_info->AddStuffResult(4444, 2);
    EXPECT_EQ(m_info->GetStuffResults().size(), 1u);
    EXPECT_EQ(m_info->GetStuffResults().at(901).stackFlag, 1);
    EXPECT_TRUE(m_reports.empty());
}
