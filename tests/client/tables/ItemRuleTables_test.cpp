// The item option, item series, equip-rule and making tables: a table of small files per
// loader style (filtered children, asserted names, presets), and a table of lookups with
// their not-found answers and reports.
#include "TableTestSupport.h"

#include "client/tables/EquipableInfo.h"
#include "client/tables/ItemMakeInfo.h"
#include "client/tables/ItemOptionInfo.h"

#include <functional>

namespace
{
// Each case pairs one small XML document with the assertion reports it must raise and the lookups
// that must hold. Run writes the document, lets the case load it into a fresh table and then
// compares the reports; the later tests load their tables directly and check lookups alone, or the
// answers when no file was written.
struct ItemFileCase
{
    const char* name;
    const char* file;
    std::string xml;
    std::vector<std::string> reports; // expression, or "expression | text"
    std::function<void()> check;      // loads and looks up
};

class ItemRuleTableTest : public TableTest
{
protected:
    // The reports are compared as a whole list, so a missing, additional or reordered report fails
    // the case. Reports raised by the lookups inside check count as well as those raised by Load.
    void Run(const std::vector<ItemFileCase>& cases)
    {
        for (const ItemFileCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The file must be written before check runs, because check is what calls Load. Cases
            // may reuse a file name, since each one writes its own content first.
            WriteXml(c.file, c.xml);
            // Without this, reports from the previous case would be compared against this one.
            ClearReports();
            // A failed ASSERT inside check returns only from the lambda, so the reports are still
            // compared and the remaining cases still run.
            c.check();
            // A report without text is listed by its expression alone, such as "pElem"; one with
            // text becomes "expression | text".
            std::vector<std::string> got;
            for (const SReport& r : m_reports)
                got.push_back(r.text.empty() ? r.expression : r.expression + " | " + r.text);
            EXPECT_EQ(got, c.reports);
        }
    }
};

// These must match the reported expressions character for character, so rewording such a condition
// in a loader means changing it here too. pNode stands for the outer element and pElem for the
// inner one.
const char* const kType = "pNode->Value() == std::string(\"Type\")";
const char* const kJob = "pElem->Value() == std::string(\"Job\")";
const char* const kRace = "pElem->Value() == std::string(\"Race\")";
// Ends in a space because the cases append the skill id, giving for example "... typeID 20".
const char* const kNoSkill = "false | No Have Skill List (client xml) typeID ";
} // namespace

TEST_F(ItemRuleTableTest, FilteredChildren)
{
    Run({
        {"options: other names and comments are skipped, the second socket of a value wins",
         "inherit.xml",
         "<R><Inherit typeID='7' typeName='STR' desc='str'><soketItemTypeID value='25' itemTypeID='901'/>"
         "<soketItemTypeID value='25' itemTypeID='902'/><soketitemTypeID value='3' itemTypeID='5'/></Inherit>"
         "<inherit typeID='8' desc='x'/><!-- Inherit --><Inherit desc='no id'/></R>",
         {},
         [] {
             CItemOptionInfo t;
             t.Load();
             // Types 7 and 0 are kept: the last Inherit has no typeID and is stored under 0
             // without a report. The lower-case inherit is skipped, which is why type 8 is unknown
             // below.
             EXPECT_EQ(t.GetCount(), 2u);
             EXPECT_EQ(t.GetSocketItemTypeId(7, 25), 902);
             // The entry for value 3 is spelt soketitemTypeID, with a small i, so it is not read
             // and the lookup gives 0.
             EXPECT_EQ(t.GetSocketItemTypeId(7, 3), 0);
             EXPECT_STREQ(t.GetStatusName(8), "not exist status");
             // The status name comes from desc, not typeName: this record has only a desc.
             EXPECT_STREQ(t.GetStatusName(0), "no id");
         }},
        {"series: names compared exactly; a comment that reads like a name asserts pElem",
         "ItemSubjectInfo.xml",
         "<R><series typeID='1' typeName='s1'/><Series typeID='2' typeName='S'/><!--series-->"
         "<ItemType typeID='1' typeName='t1'/><ItemType typeName='no id'/><series typeID='3'/></R>",
         {"pElem", "sztypeID", "sztypeName"},
         [] {
             CItemSubjectInfo t;
             t.Load();
             // Series 1 and 3 count; the capitalised Series does not. The comment's text equals
             // the name looked for, so it is reported as pElem, but it adds no record.
             EXPECT_EQ(t.GetSeriesCount(), 2u);
             EXPECT_EQ(t.GetItemTypeCount(), 2u);
             EXPECT_STREQ(t.GetSeriesName(1), "s1");
             EXPECT_STREQ(t.GetItemTypeName(1), "t1");
             // A missing typeID is reported and the record is kept under 0; likewise series 3,
             // without a typeName, is kept with an empty name.
             EXPECT_STREQ(t.GetItemTypeName(0), "no id");
             EXPECT_STREQ(t.GetSeriesName(3), "");
         }},
        {"making: three kinds in any order, others skipped; a missing material id skips its slot",
         "ItemMakeInfo.xml",
         "<R><Group groupId='2' stringId='5002'/><MakeStuffSkill skillID='9' motionID='1' groupId='2' stuffType='3'/>"
         "<MakeItemSkill skillID='9' motionID='4' groupId='1' itemID1='0' count1='2' itemID2='-1' count2='7'"
         " count3='5' itemID4='902' count4='1' itemID5='-1' count5='0'/><Recipe skillID='1'/></R>",
         {"szitemID3"},
         [] {
             CItemMakeInfo t;
             t.Load();
             const SMaterialList* list = t.GetMaterialList(9);
             ASSERT_NE(list, nullptr);
             // Of the five slots only 1 and 4 remain, closed up to indexes 0 and 1. An id of -1
             // leaves a slot out whatever its count (slot 2 has 7), and slot 3 is dropped for its
             // missing id although count3 is 5.
             ASSERT_EQ(list->materials.size(), 2u);
             // Id 0 is an ordinary material here; only -1 marks an unused slot.
             EXPECT_EQ(list->materials[0].itemID, 0);
             EXPECT_EQ(list->materials[0].count, 2);
             EXPECT_EQ(list->materials[1].itemID, 902);
             EXPECT_EQ(list->resultItemId, 0);
             // Skill 9 is both an item skill and a stuff skill, and each family keeps its own
             // motion: 4 and 1.
             EXPECT_EQ(t.GetItemSkillMotionId(9), 4);
             EXPECT_EQ(t.GetStuffSkillMotionId(9), 1);
             EXPECT_EQ(t.GetStuffType(9), 3);
             EXPECT_EQ(t.GetGroupStringId(2), 5002);
             EXPECT_EQ(t.GetItemSkillCount() + t.GetStuffSkillCount() + t.GetGroupCount(), 3u);
         }},
        {"making: every attribute is required, from its own site",
         "ItemMakeInfo.xml",
         "<R><MakeItemSkill/><MakeStuffSkill/><Group/></R>",
         {"szskillID", "szmotionID", "szgroupId", "szitemID1", "szcount1", "szitemID2", "szcount2", "szitemID3",
          "szcount3", "szitemID4", "szcount4", "szitemID5", "szcount5", "szskillID", "szmotionID", "szgroupId",
          "szstuffType", "szgroupId", "szstringId"},
         [] {
             CItemMakeInfo t;
             t.Load();
             // The record is still stored, under skill 0. Its reports come in reading order: 13
             // for the item skill, 4 for the stuff skill and 2 for the group, 19 in all.
             ASSERT_NE(t.GetMaterialList(0), nullptr);
             EXPECT_TRUE(t.GetMaterialList(0)->materials.empty());
         }},
    });
}

TEST_F(ItemRuleTableTest, AssertedNames)
{
    Run({
        {"jobs: a misspelt type and a misspelt job are reported and still read",
         "equipableJob.xml",
         "<R><Type typeID='1' typeName='w'><Job typeID='1'/><Jb typeID='4'/><Job typeID='1'/></Type>"
         "<Typ typeID='2' typeName='h'><Job typeID='4'/></Typ></R>",
         {kJob, kType},
         [] {
             CEquipableJobInfo t;
             t.Load();
             // Job 4 comes from the misspelt Jb element, so the name check reports without
             // skipping. Job 1 is listed twice, which raises no report.
             EXPECT_TRUE(t.IsEquipable(1, 4));
             EXPECT_TRUE(t.IsEquipable(1, 1));
             EXPECT_TRUE(t.IsEquipable(2, 4));
             EXPECT_STREQ(t.GetTypeName(2), "h");
         }},
        {"races: a comment is reported as a name and as pElem; missing attributes are stored as 0 and empty",
         "equipableRace.xml",
         "<R><!-- c --><Type><Race/></Type><Type typeID='1' typeName='Human'><Race typeID='1'/></Type></R>",
         {kType, "pElem", "sztypeID", "sztypeName", "szracetypeID"},
         [] {
             CEquipableRaceInfo t;
             t.Load();
             // The Type and Race without attributes become type 0 allowing race 0. The comment
             // before them raises two reports, the name and then pElem, and the attribute reports
             // follow.
             EXPECT_TRUE(t.IsEquipable(0, 0));
             EXPECT_STREQ(t.GetTypeName(0), "");
             EXPECT_TRUE(t.IsEquipable(1, 1));
             EXPECT_FALSE(t.IsEquipable(1, 0));
         }},
        {"races: a comment among the races is reported with the race text",
         "equipableRace.xml",
         "<R><Type typeID='3' typeName='x'><!-- c --><Race typeID='2'/></Type></R>",
         {kRace},
         [] {
             CEquipableRaceInfo t;
             t.Load();
             // The race after the comment is still read. Here the comment raises only the name
             // report, with no pElem as at the type level.
             EXPECT_TRUE(t.IsEquipable(3, 2));
         }},
    });
}

// All tables are loaded once from valid files and shared by the cases, so a report in a case can
// come only from its lookups.
TEST_F(ItemRuleTableTest, LookupsAndTheirFallbacks)
{
    WriteXml("inherit.xml", "<R><Inherit typeID='7' desc='str'><soketItemTypeID value='25' itemTypeID='902'/>"
                            "</Inherit><Inherit typeID='9' desc='dex'/></R>");
    WriteXml("ItemSubjectInfo.xml", "<R><series typeID='5' typeName='s5'/><ItemType typeID='6' typeName='t6'/></R>");
    // Type 3 appears twice with different jobs, to show that the two records are not merged.
    WriteXml("equipableJob.xml", "<R><Type typeID='3' typeName='a'><Job typeID='1'/></Type>"
                                 "<Type typeID='3' typeName='b'><Job typeID='2'/></Type></R>");
    WriteXml("equipableRace.xml", "<R><Type typeID='0' typeName='all'><Race typeID='0'/><Race typeID='1'/></Type></R>");
    WriteXml("ItemMakeInfo.xml", "<R><MakeItemSkill skillID='10' motionID='4' groupId='1' itemID1='902' count1='1'"
                                 " itemID2='-1' count2='0' itemID3='-1' count3='0' itemID4='-1' count4='0'"
                                 " itemID5='-1' count5='0'/>"
                                 "<MakeStuffSkill skillID='20' motionID='5' groupId='2' stuffType='3'/>"
                                 "<Group groupId='1' stringId='5001'/></R>");
    CItemOptionInfo options;
    CItemSubjectInfo subjects;
    CEquipableJobInfo jobs;
    CEquipableRaceInfo races;
    CItemMakeInfo making;
    options.Load();
    subjects.Load();
    jobs.Load();
    races.Load();
    making.Load();
    // Also shows that loading does not check references: stuff skill 20 names group 2, which has
    // no Group element.
    ASSERT_TRUE(m_reports.empty());

    struct LookupCase
    {
        const char* name;
        std::function<void()> check;
        std::vector<std::string> reports;
    };
    const std::vector<LookupCase> cases = {
        {"option record and status name",
         [&] {
             ASSERT_NE(options.GetItemOptionInfo(7), nullptr);
             EXPECT_STREQ(options.GetStatusName(9), "dex");
             // Both lookups of type 8 miss, but only the record lookup reports, so one report is
             // expected for the two.
             EXPECT_EQ(options.GetItemOptionInfo(8), nullptr);
             EXPECT_STREQ(options.GetStatusName(8), "not exist status");
         },
         {"false | CItemOptionInfo::GetItemOptionInfo() typeId(8)"}},
        {"socket item: absent type and absent value give 0 without a report",
         [&] {
             EXPECT_EQ(options.GetSocketItemTypeId(7, 25), 902);
             EXPECT_EQ(options.GetSocketItemTypeId(7, 26), 0);
             EXPECT_EQ(options.GetSocketItemTypeId(1, 25), 0);
         },
         {}},
        {"series and item types answer from their own lists",
         [&] {
             EXPECT_STREQ(subjects.GetSeriesName(5), "s5");
             // Id 5 exists only as a series and id 6 only as an item type, so each crossed lookup
             // gives null. Both report the same wording; the id tells them apart.
             EXPECT_EQ(subjects.GetItemTypeName(5), nullptr);
             EXPECT_STREQ(subjects.GetItemTypeName(6), "t6");
             EXPECT_EQ(subjects.GetSeriesName(6), nullptr);
         },
         {"false | GetItemInheritName::typeId(5)", "false | GetItemInheritName::typeId(6)"}},
        {"equip rules: a type listed twice answers from one record only; absent types refuse",
         [&] {
             // Requires exactly one of the two jobs to be allowed without fixing which record
             // wins. Merged records would allow both and fail.
             EXPECT_NE(jobs.IsEquipable(3, 1), jobs.IsEquipable(3, 2));
             EXPECT_FALSE(jobs.IsEquipable(4, 1));
             EXPECT_EQ(jobs.GetTypeName(4), nullptr);
             EXPECT_TRUE(races.IsEquipable(0, 1));
             EXPECT_FALSE(races.IsEquipable(0, 2));
             EXPECT_FALSE(races.IsEquipable(-1, 0));
             // 1 is a race listed under type 0, not a type of its own, so it has no name.
             EXPECT_EQ(races.GetTypeName(1), nullptr);
             EXPECT_STREQ(races.GetTypeName(0), "all");
         },
         {}},
        {"making: item and stuff skills are separate families",
         [&] {
             // Skill 10 is an item skill and 20 a stuff skill; asking the other family gives 0 and
             // a report. The order of these calls fixes the order of the expected reports.
             EXPECT_EQ(making.GetItemSkillGroupId(10), 1);
             EXPECT_EQ(making.GetItemSkillGroupId(20), 0);
             EXPECT_EQ(making.GetItemSkillMotionId(20), 0);
             EXPECT_EQ(making.GetStuffType(10), 0);
             EXPECT_EQ(making.GetStuffSkillGroupId(20), 2);
             EXPECT_EQ(making.GetStuffSkillGroupId(10), 0);
             EXPECT_EQ(making.GetStuffSkillMotionId(10), 0);
             // A missing material list gives null without a report, unlike the group and motion
             // lookups of the same skill.
             EXPECT_EQ(making.GetMaterialList(20), nullptr);
             EXPECT_EQ(making.GetGroupStringId(1), 5001);
             EXPECT_EQ(making.GetGroupStringId(3), 0);
         },
         {std::string(kNoSkill) + "20", std::string(kNoSkill) + "20", std::string(kNoSkill) + "10",
          std::string(kNoSkill) + "10", std::string(kNoSkill) + "10",
          "false | No Have Group List (client xml) groupId 3"}},
    };
    for (const LookupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the reports of the previous case; the tables themselves are not reloaded.
        ClearReports();
        c.check();
        std::vector<std::string> got;
        for (const SReport& r : m_reports)
            got.push_back(r.text.empty() ? r.expression : r.expression + " | " + r.text);
        EXPECT_EQ(got, c.reports);
    }
}

// No XML is written here, so each Load runs without its file and must neither report nor leave
// records behind.
TEST_F(ItemRuleTableTest, MissingFilesLeaveEmptySafeTables)
{
    CItemOptionInfo options;
    CItemSubjectInfo subjects;
    CEquipableJobInfo jobs;
    CEquipableRaceInfo races;
    CItemMakeInfo making;
    options.Load();
    subjects.Load();
    jobs.Load();
    races.Load();
    making.Load();
    // Checked before any lookup, so the count at the end covers lookups alone.
    EXPECT_TRUE(m_reports.empty());
    EXPECT_STREQ(options.GetStatusName(7), "not exist status");
    EXPECT_EQ(options.GetSocketItemTypeId(7, 25), 0);
    EXPECT_EQ(subjects.GetSeriesName(0), nullptr);
    EXPECT_FALSE(races.IsEquipable(0, 0)) << "without the race file every item is refused";
    EXPECT_FALSE(jobs.IsEquipable(0, 0));
    EXPECT_EQ(making.GetMaterialList(3001), nullptr);
    EXPECT_EQ(making.GetGroupStringId(1), 0);
    // The other misses above, including the material list, answer silently.
    EXPECT_EQ(m_reports.size(), 2u) << "the series and the group lookups report";
}
