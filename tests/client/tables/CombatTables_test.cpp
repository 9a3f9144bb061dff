// The combat tables: attack and skill animations, combat stand motions, motions by weapon,
// skill effects, effects and buffs, hit and event effects. Each loader family has a table of
// small files; each lookup rule a table of keys with its fallback; a missing file leaves
// every table empty and safe; the sample set loads without a report and its tables refer to
// each other consistently.
#include "TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/tables/BuffInfo.h"
#include "client/tables/EventEffectInfo.h"
#include "client/tables/PcAttackAniInfo.h"
#include "client/tables/PcCombatStandAniInfo.h"
#include "client/tables/PcSkillMotionByWeaponInfo.h"
#include "client/tables/SkillEffectInfo.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/CodePage.h"

#include <functional>

namespace
{
// One row of a table-driven loader test. The XML is the whole input file, check creates and loads
// the table itself, and reports holds what load and lookups together must raise, in the order they
// raise it.
struct LoaderCase
{
    const char* name;
    std::string xml;
    std::vector<std::string> reports; // expression, or "expression | text" for reports with a text
    std::function<void()> check;      // loads and looks up; may add reports of its own
};

// Shared base for the combat table tests. Got turns the collected reports into plain strings, and
// Run plays the rows of a case list against one data file, so a test body only has to supply XML,
// lookups and expected reports.
class CombatTableTest : public TableTest
{
protected:
    // Flattens each report to one string so that whole lists can be compared. A report without
    // text gives its expression alone, such as "szaniRatio"; one with text gives both, such as
    // "false | do not use this !!". The order of raising is kept.
    std::vector<std::string> Got() const
    {
        std::vector<std::string> got;
        for (const SReport& r : m_reports)
            got.push_back(r.text.empty() ? r.expression : r.expression + " | " + r.text);
        return got;
    }
    // Plays the cases in order against the same file name, each overwriting the XML of the one
    // before. A table object built inside check starts fresh, but a static table carries its
    // contents over from case to case, which the combat stand test makes use of.
    void Run(const char* file, const std::vector<LoaderCase>& cases)
    {
        for (const LoaderCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            WriteXml(file, c.xml);
            // Clearing just before the check ties the reports to this case alone. Without it, the
            // reports of earlier rows would pile up and every later comparison would fail.
            ClearReports();
            c.check();
            // Compares the full lists, so a surplus report fails as surely as a missing one, and
            // so does a different order. When a lookup is added to or moved within a check, its
            // expected report has to move with it.
            EXPECT_EQ(Got(), c.reports);
        }
    }
};

// Joins count pieces, passing make the index from 0 to count - 1. A count of zero gives an empty
// string.
std::string Repeat(int32_t count, const std::function<std::string(int32_t)>& make)
{
    std::string out;
    for (int32_t i = 0; i < count; ++i)
        out += make(i);
    return out;
}

// Wraps the body as the human female section. Lookups reach it under tribe-gender index 3, which
// is why most of the tests below pass 3.
std::string HumanFemale(const std::string& body)
{
    return "<R><Human><Female>" + body + "</Female></Human></R>";
}

// Derives the mixed id from the id so that both can be checked from one number: Ani(3) carries id
// 3 and mixId 53. The hit time is 0.5 in every element, and children go inside for combo times and
// effect keys.
std::string Ani(int32_t id, const std::string& children = "")
{
    return "<Ani id='" + std::to_string(id) + "' mixId='" + std::to_string(id + 50) + "' hitTime='0.5'>" + children +
           "</Ani>";
}

// Renders each key as "order=id" in the order the container yields them. This lets one comparison
// check the sort order, the ids and which of two equal orders was kept.
std::vector<std::string> KeysOf(const SEffectKeys& keys)
{
    std::vector<std::string> out;
    for (const auto& [order, id] : keys.keys)
        out.push_back(order + "=" + std::to_string(id));
    return out;
}

// Reports carry the source text of the failed expression, so this string must match the condition
// in the loader character for character, inner quotes included. Rewording such a condition, even
// with the same meaning, breaks the expected lists here.
const char* const kSetName = "pElem->Value() == std::string(\"Set\")";
} // namespace

// ---- positional slots: normal attacks by set and animation position

TEST_F(CombatTableTest, AttackAnimationSlots)
{
    // The first case holds 1 + 1 + 49 = 51 sets for positions 0 to 49. The second set lacks its
    // ratio and raises szaniRatio; the 51st raises the limit report. Both come from Load, as the
    // lookups in that case raise nothing.
    std::vector<LoaderCase> cases = {
        {"51 sets: the 51st is refused; a fourth Ani is not read; a missing ratio is 1.0",
         HumanFemale("<NormalAttack><Set aniRatio='1.5'>" + Ani(1) + Ani(2) + Ani(3) + Ani(4) + "</Set><Set>" +
                     Ani(10) + "</Set>" + Repeat(49, [](int32_t) { return std::string("<Set aniRatio='2.0'/>"); }) +
                     "</NormalAttack>"),
         {"szaniRatio", "set < NORMAL_ATTACK_MAX_SET"},
         [] {
             CPcAttackAniInfo t;
             t.Load();
             // Starting from -1 shows that the lookup really writes its outputs: the zeros
             // expected further down could not be told from an untouched variable that began at 0.
             int32_t id = -1, mix = -1;
             t.GetAniIds(3, 0, 2, id, mix);
             // Position 2 is the third Ani, the last one kept. Ani(4) in the same set is dropped
             // without a report, since the expected list names only the ratio and the set limit.
             EXPECT_EQ(id, 3);
             EXPECT_EQ(mix, 53);
             t.GetAniIds(3, 1, 0, id, mix);
             EXPECT_EQ(id, 10);
             t.GetAniIds(3, 1, 1, id, mix);
             EXPECT_EQ(id, 0) << "a set with one Ani keeps zeros in its other slots";
             EXPECT_FLOAT_EQ(t.GetHitTime(3, 0, 0), 0.5f);
             EXPECT_FLOAT_EQ(t.GetHitTime(3, 1, 2), 0.0f);
             EXPECT_FLOAT_EQ(t.GetAniRatio(3, 0), 1.5f);
             // Two different defaults are in play. A set that exists but gives no ratio plays at
             // 1.0, while a set that was never loaded answers 0.0, so a zero ratio marks an absent
             // set.
             EXPECT_FLOAT_EQ(t.GetAniRatio(3, 1), 1.0f);
             // Position 49 is the fiftieth set and the highest one stored, so this checks that the
             // limit refuses the 51st and not the one before it.
             EXPECT_FLOAT_EQ(t.GetAniRatio(3, 49), 2.0f);
             EXPECT_FLOAT_EQ(t.GetAniRatio(0, 0), 0.0f) << "a tribe-gender without sets";
         }},
        {"combo hit times in file order; the first effect of an order wins; a slot without combos has none",
         HumanFemale("<NormalAttack><Set aniRatio='1'>" +
                     Ani(1, "<HitTimeCombo comboId='0' hitTime='0.2'/><HitTimeCombo comboId='1' hitTime='0.4'/>"
                            "<rightEffectKind effectID='7' effectOrder='1'/>"
                            "<rightEffectKind effectID='8' effectOrder='1'/>"
                            "<leftEffectKind effectID='9' effectOrder='2'/><Other/>") +
                     Ani(2) + "</Set></NormalAttack>"),
         {},
         [] {
             CPcAttackAniInfo t;
             t.Load();
             EXPECT_EQ(t.GetComboHitTimes(3, 0, 0), (std::vector<float>{0.2f, 0.4f}));
             EXPECT_TRUE(t.GetComboHitTimes(3, 0, 1).empty());
             // Effects 7 and 8 both claim order 1 on the right side, and the later one is dropped
             // without a report. Left and right keys are held apart, so order 2 on the left does
             // not show up here.
             EXPECT_EQ(KeysOf(t.GetRightEffectKeys(3, 0, 0)), (std::vector<std::string>{"1=7"}));
             EXPECT_EQ(KeysOf(t.GetLeftEffectKeys(3, 0, 0)), (std::vector<std::string>{"2=9"}));
             EXPECT_EQ(t.GetRightEffectKeys(3, 0, 0).motionId, 0);
             EXPECT_TRUE(t.GetLeftEffectKeys(3, 0, 1).keys.empty());
         }},
        {"a misspelt set is reported and read; a comment is reported and takes no weapon type",
         HumanFemale("<NormalAttack><Sett aniRatio='1'>" + Ani(1) + "</Sett><!-- c --><Set aniRatio='1'>" + Ani(2) +
                     "</Set></NormalAttack>"),
         {kSetName, kSetName},
         [] {
             CPcAttackAniInfo t;
             t.Load();
             int32_t id = 0, mix = 0;
             // The misspelt set takes position 0 and the comment takes none, so Ani(2) lands at
             // position 1. Had the comment used up a position, this lookup would find an empty
             // slot and answer 0.
             t.GetAniIds(3, 1, 0, id, mix);
             EXPECT_EQ(id, 2);
         }},
        {"an Ani without its attributes is reported and stored with zeros; a child of another name of a "
         "tribe-gender is skipped",
         HumanFemale("<Extra/><NormalAttack><Set aniRatio='1'><Ani/></Set></NormalAttack>"),
         {"szId", "szMixId", "szHitTime"},
         [] {
             CPcAttackAniInfo t;
             t.Load();
             // Missing attributes do not make the load fail: the three reports are raised, the
             // slot holds zeros and the table still counts as loaded. The Extra element leaves no
             // trace in the reports.
             EXPECT_TRUE(t.IsLoaded());
             EXPECT_FLOAT_EQ(t.GetHitTime(3, 0, 0), 0.0f);
         }},
        {"the skill slots are retired: each use is reported, then answered from its slot",
         HumanFemale("<SkillAttack>" + Ani(70) + Ani(71) + "</SkillAttack>"),
         {"false | do not use this !!", "false | do not use this !!", "false | do not use this !!",
          "false | do not use this !!"},
         [] {
             CPcAttackAniInfo t;
             t.Load();
             // Each of the four skill calls here raises one report and still returns an answer,
             // which gives the four equal entries expected above. Load and the closing GetAniIds
             // raise none.
             EXPECT_FLOAT_EQ(t.GetSkillHitTime(3, 1), 0.5f);
             int32_t id = 0, mix = 0;
             t.GetSkillAniIds(3, 1, id, mix);
             EXPECT_EQ(id, 71);
             EXPECT_EQ(t.GetSkillAniValue(3, 0, 0), 0);
             EXPECT_EQ(t.GetSkillAniCount(3, 0), 0);
             t.GetAniIds(3, 0, 0, id, mix);
             EXPECT_EQ(id, 0) << "skill slots are not normal attack slots";
         }},
    };
    Run("pcAttackAniInfo.xml", cases);
}

// Every argument outside the slots answers as an empty slot, without reading anywhere else.
TEST_F(CombatTableTest, AttackAnimationArgumentsOutsideTheSlots)
{
    // Fills every position of tribe-gender 5 with three animations and a ratio of 3, so a read
    // that strayed into a neighbouring slot would return something other than zero. Set 0 has id
    // 0, and there the mixId of 50 gives a stray read away.
    WriteXml("pcAttackAniInfo.xml", "<R><Turga><Female><NormalAttack>" + Repeat(50, [](int32_t w) {
                                        return "<Set aniRatio='3'>" + Ani(w) + Ani(w) + Ani(w) + "</Set>";
                                    }) + "</NormalAttack></Female></Turga></R>");
    CPcAttackAniInfo t;
    t.Load();
    struct Case
    {
        // Tribe-gender, set position and animation position, with valid ranges 0 to 5, 0 to 49 and
        // 0 to 2. The rows step just past each end of the ranges, except above for the last pair,
        // where INT32_MAX would overflow any index computed before the bounds are checked.
        int32_t tg, w, n;
    } cases[] = {{6, 0, 0}, {-1, 0, 0}, {5, 50, 0}, {5, -1, 0}, {5, 0, 3}, {5, 0, -1}, {INT32_MAX, INT32_MAX, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tg << " " << c.w << " " << c.n);
        int32_t id = -1, mix = -1;
        t.GetAniIds(c.tg, c.w, c.n, id, mix);
        EXPECT_EQ(id, 0);
        EXPECT_EQ(mix, 0);
        EXPECT_FLOAT_EQ(t.GetHitTime(c.tg, c.w, c.n), 0.0f);
        EXPECT_TRUE(t.GetComboHitTimes(c.tg, c.w, c.n).empty());
        EXPECT_TRUE(t.GetRightEffectKeys(c.tg, c.w, c.n).keys.empty());
        EXPECT_TRUE(t.GetLeftEffectKeys(c.tg, c.w, c.n).keys.empty());
        // The ratio belongs to the set and takes no animation position. In the rows where only n
        // is out of range the set is valid and rightly answers 3.0, so those rows must skip this
        // check.
        if (c.n == 0)
        {
            EXPECT_FLOAT_EQ(t.GetAniRatio(c.tg, c.w), 0.0f);
        }
    }
    // The last valid set and, below, its last animation still answer with their data, which shows
    // that the bounds are not one too tight.
    EXPECT_FLOAT_EQ(t.GetAniRatio(5, 49), 3.0f);
    EXPECT_FLOAT_EQ(t.GetHitTime(5, 49, 2), 0.5f);
    // Out-of-range arguments to the normal attack lookups are answered quietly, unlike the lookups
    // of several other tables in this file, which raise a report as well.
    EXPECT_TRUE(m_reports.empty());
}

// ---- skill attack animations: asserted names, by skill and by weapon position

TEST_F(CombatTableTest, SkillAttackAnimations)
{
    // Skill 1001 stands before 900, so the records are not in id order. In the by-weapon part the
    // third record says type 5 although two records precede it, which is the one mismatch that
    // Load reports.
    const std::string pc = HumanFemale("<PcSkillAttackAniRoot>"
                                       "<PcSkillAttackAni skillId='1001' id='11' mixId='12' hitTime='0.4'>"
                                       "<HitTimeCombo comboId='0' hitTime='0.25'/></PcSkillAttackAni>"
                                       "<PcSkillAttackAni skillId='900' id='1' mixId='2' hitTime='0.1'/>"
                                       "</PcSkillAttackAniRoot>"
                                       "<PcSkillAttackAniByWeaponRoot>"
                                       "<PcSkillAttackAniByWeapon type='0' id='20' mixId='21' hitTime='0.3'/>"
                                       "<PcSkillAttackAniByWeapon type='1' id='22' mixId='23' hitTime='0.35'/>"
                                       "<PcSkillAttackAniByWeapon type='5' id='24' mixId='25' hitTime='0.45'/>"
                                       "</PcSkillAttackAniByWeaponRoot>");
    // The first expected report comes from loading, where type 5 meets a list of size 2. The other
    // six belong to the six failing lookups, in the order they are called below.
    std::vector<LoaderCase> pcCases = {
        {"hit time by combo index; by-weapon records by position",
         pc,
         {"m_infoesByWeapon[tribeGenderType].size() == type",
          "!\"CPcSkillAttackAniInfo::Get()\" | skillTypeId(1002) tribeGenderType(3)",
          "!\"CPcSkillAttackAniInfo::Get()\" | skillTypeId(1001) tribeGenderType(0)",
          "!\"CPcSkillAttackAniInfo::Get()\" | skillTypeId(1001) tribeGenderType(6)",
          "!\"CPcSkillAttackAniInfo::GetByWeapon()\" | weaponType(-1) tribeGenderType(3)",
          "!\"CPcSkillAttackAniInfo::GetByWeapon()\" | weaponType(3) tribeGenderType(3)",
          "!\"CPcSkillAttackAniInfo::GetByWeapon()\" | weaponType(0) tribeGenderType(-1)"},
         [] {
             CPcSkillAttackAniInfo t;
             t.Load();
             struct Combo
             {
                 int32_t index;
                 // Only combo 0 exists, so index 0 gives its own time of 0.25. Every index outside
                 // the one-entry list, negative ones included, falls back to the hitTime of 0.4 on
                 // the animation itself, without a report.
                 float hitTime;
             } combos[] = {{0, 0.25f}, {-1, 0.4f}, {1, 0.4f}, {INT32_MIN, 0.4f}};
             for (const Combo& c : combos)
             {
                 int32_t id = 0, mix = 0;
                 float hit = 0.0f;
                 EXPECT_TRUE(t.Get(1001, 3, c.index, id, mix, hit));
                 EXPECT_EQ(id, 11);
                 EXPECT_EQ(mix, 12);
                 EXPECT_FLOAT_EQ(hit, c.hitTime) << c.index;
             }
             int32_t id = 0, mix = 0;
             float hit = 0.0f;
             EXPECT_TRUE(t.GetByWeapon(2, 3, id, mix, hit)) << "type 5 sits at position 2";
             EXPECT_EQ(id, 24);
             EXPECT_FLOAT_EQ(hit, 0.45f);
             // Misses: reported, false, the outputs untouched.
             id = mix = -7;
             hit = -7.0f;
             EXPECT_FALSE(t.Get(1002, 3, 0, id, mix, hit));
             EXPECT_FALSE(t.Get(1001, 0, 0, id, mix, hit));
             EXPECT_FALSE(t.Get(1001, 6, 0, id, mix, hit));
             EXPECT_FALSE(t.GetByWeapon(-1, 3, id, mix, hit));
             EXPECT_FALSE(t.GetByWeapon(3, 3, id, mix, hit));
             EXPECT_FALSE(t.GetByWeapon(0, -1, id, mix, hit));
             EXPECT_EQ(id, -7);
             EXPECT_EQ(mix, -7);
             EXPECT_FLOAT_EQ(hit, -7.0f);
         }},
        {"misspelt elements are reported and read; a comment is reported and skipped",
         HumanFemale("<PcSkillAttackAniRoot><PcSkillAttackAn skillId='5' id='1' mixId='1' hitTime='1'>"
                     "<HitTimeComb comboId='0' hitTime='2'/></PcSkillAttackAn><!-- c --></PcSkillAttackAniRoot>"),
         {"pNode->Value() == std::string(\"PcSkillAttackAni\")", "pElem->Value() == std::string(\"HitTimeCombo\")",
          "pNode->Value() == std::string(\"PcSkillAttackAni\")", "pElem"},
         [] {
             // The expected list shows the order of reading: the skill name, then the name of its
             // combo child, then the comment, which fails the name check and then, not being an
             // element, the element check too. The misnamed elements still yield their data, here
             // the combo time 2.0.
             CPcSkillAttackAniInfo t;
             t.Load();
             int32_t id = 0, mix = 0;
             float hit = 0.0f;
             EXPECT_TRUE(t.Get(5, 3, 0, id, mix, hit));
             EXPECT_FLOAT_EQ(hit, 2.0f);
         }},
    };
    Run("pcSkillAttackAniInfo.xml", pcCases);

    // NPC records are found by skill and model together. The second skill 7 under model 2 is
    // dropped without a report, so id 1 answers and not 9, while the same skill under model 1 is a
    // record of its own with id 3.
    std::vector<LoaderCase> npcCases = {
        {"a repeated skill under one model keeps its first record; misses of model and skill are reported",
         "<R><Model typeId='2'><NpcSkillAttackAni skillId='7' id='1' mixId='2' hitTime='0.5'>"
         "<HitTimeCombo comboId='0' hitTime='0.1'/><HitTimeCombo comboId='1' hitTime='0.2'/></NpcSkillAttackAni>"
         "<NpcSkillAttackAni skillId='7' id='9' mixId='9' hitTime='0.9'/></Model>"
         "<Modl typeId='1'><NpcSkillAttackAni skillId='7' id='3' mixId='4' hitTime='0.6'/></Modl></R>",
         {"pNode->Value() == std::string(\"Model\")",
          "!\"CNpcSkillAttackAniInfo::Get()\" | skillTypeId(8) modelTypeId(2)",
          "!\"CNpcSkillAttackAniInfo::Get()\" | skillTypeId(7) modelTypeId(3)"},
         [] {
             CNpcSkillAttackAniInfo t;
             t.Load();
             int32_t id = 0, mix = 0;
             float hit = 0.0f;
             EXPECT_TRUE(t.Get(7, 2, 1, id, mix, hit));
             EXPECT_EQ(id, 1);
             EXPECT_FLOAT_EQ(hit, 0.2f);
             // Combos 0 and 1 exist, so index 2 is just past the end and falls back to the
             // animation's own hitTime of 0.5.
             EXPECT_TRUE(t.Get(7, 2, 2, id, mix, hit));
             EXPECT_FLOAT_EQ(hit, 0.5f);
             EXPECT_TRUE(t.Get(7, 1, 0, id, mix, hit));
             EXPECT_EQ(id, 3);
             EXPECT_FALSE(t.Get(8, 2, 0, id, mix, hit));
             EXPECT_FALSE(t.Get(7, 3, 0, id, mix, hit));
         }},
    };
    Run("npcSkillAttackAniInfo.xml", npcCases);
}

// ---- combat stand motions: positional entries, at most 24

TEST_F(CombatTableTest, CombatStandMotions)
{
    // AttackType equals the position in every entry, so these entries raise no position report,
    // and a motion id gives away its position: entry 23 has motion 123.
    auto tables = [](int32_t count) {
        return Repeat(count, [](int32_t i) {
            return "<table AttackType='" + std::to_string(i) + "' MotionId='" + std::to_string(100 + i) + "'/>";
        });
    };
    // The report text arrives in code page 949 while this literal is UTF-8, so it has to be
    // converted before the strings can match. The trailing space is part of the text, ahead of the
    // weaponType that follows.
    const std::string badType = OsUtf8ToCp949("itemInfo.xml의 weapon type이 잘못되었어요. ");
    // This table is static, so the cases share its contents and their order matters. The second
    // case leaves three entries behind, and the third shows that Load drops them: otherwise weapon
    // type 0 would still answer 5.
    std::vector<LoaderCase> cases = {
        {"30 entries keep the first 24; weapon types outside answer 2040001 with a report",
         "<R>" + tables(30) + "</R>",
         {"0 | " + badType + "weaponType(24) tableSize(24)", "0 | " + badType + "weaponType(-1) tableSize(24)"},
         [] {
             CPcCombatStandAniInfo::Load();
             // Entries 24 to 29 are dropped without a report, as both expected reports come from
             // the lookups of 24 and -1. Asserting the size first stops the case early if the
             // limit has moved.
             ASSERT_EQ(CPcCombatStandAniInfo::ms_motionIds.size(), 24u);
             EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(0), 100);
             EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(23), 123);
             EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(24), 2040001);
             EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(-1), 2040001);
         }},
        {"another name is reported with its own name and read; the position is the weapon type",
         "<R><table AttackType='0' MotionId='5'/><row AttackType='1' MotionId='6'/>"
         "<table AttackType='7' MotionId='8'/></R>",
         {"pNode->Value() == std::string(\"table\") | row", "attackType == count"},
         [] {
             CPcCombatStandAniInfo::Load();
             EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(1), 6);
             // The third entry names AttackType 7 but sits at position 2. It is reported and then
             // kept under 2, so the attribute serves only as a check on the position.
             EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(2), 8);
         }},
        {"a second load empties the list first; a file without a document leaves it empty",
         "",
         {"0 | " + badType + "weaponType(0) tableSize(0)"},
         [] {
             CPcCombatStandAniInfo::Load();
             EXPECT_FALSE(CPcCombatStandAniInfo::IsLoaded());
             EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(0), 2040001);
         }},
    };
    Run("pcCombatStandAniInfo.xml", cases);
}

// ---- motions by weapon: filtered children, weapon types by position

TEST_F(CombatTableTest, MotionsByWeapon)
{
    // Gives the four phases consecutive motion ids, so a result shows which weapon and phase it
    // came from. With weapon(1, 20), cast, castLoop, shoot and shootLoop hold 20 to 23, and phase
    // 3 answers 23.
    auto weapon = [](int32_t type, int32_t motion, const std::string& keys = "") {
        return "<Weapon type='" + std::to_string(type) + "'><cast id='" + std::to_string(motion) + "'>" + keys +
               "</cast><castLoop id='" + std::to_string(motion + 1) + "'/><shoot id='" + std::to_string(motion + 2) +
               "'/><shootLoop id='" + std::to_string(motion + 3) + "'/></Weapon>";
    };
    // The mismatch report is raised in Load, where type 3 arrives as the third weapon, at position
    // 2. The range report comes from the lookup of weapon type 3. Neither the Other element nor
    // the Note raises anything.
    std::vector<LoaderCase> cases = {
        {"flags by skill; types 0, 1, 3 answer by position; the first id of a key wins",
         "<R><Skills><Skill id='5' motionByWeapon='2'/><Skill id='6' motionByWeapon='0'/><Other id='7'/></Skills>"
         "<Human><Female>" +
             weapon(0, 10, "<effectKey id='1' key='a'/><effectKey id='2' key='a'/><effectKey id='3' key='b'/>") +
             "<Note/>" + weapon(1, 20) + weapon(3, 30) + "</Female></Human></R>",
         {"type == numWeapon", "weaponType>=0 && weaponType<int(m_weaponMotionInfos[tribeGenderType].size())"},
         [] {
             CPcSkillMotionByWeaponInfo t;
             t.Load();
             EXPECT_TRUE(t.IsSkillMotionByWeapon(5));
             EXPECT_FALSE(t.IsSkillMotionByWeapon(6));
             // The id 7 appears only on an element of another name. Such children are skipped
             // unread here, so the answer is the same as for a skill the file never names.
             EXPECT_FALSE(t.IsSkillMotionByWeapon(7));
             EXPECT_EQ(t.GetMotion(0, 0, 3)->motionId, 10);
             EXPECT_EQ(KeysOf(*t.GetMotion(0, 0, 3)), (std::vector<std::string>{"a=1", "b=3"}));
             EXPECT_EQ(t.GetMotion(1, 3, 3)->motionId, 23);
             EXPECT_EQ(t.GetMotion(2, 2, 3)->motionId, 32) << "the third Weapon answers for weapon type 2";
             EXPECT_TRUE(t.GetMotion(1, 0, 3)->keys.empty()) << "each weapon starts from empty phases";
             // Outside: the assertion for the weapon type, then an empty record; a phase or a
             // tribe-gender outside answer the same without reading past the lists.
             EXPECT_EQ(t.GetMotion(3, 0, 3)->motionId, 0);
             EXPECT_EQ(t.GetMotion(0, 4, 3)->motionId, 0);
             EXPECT_EQ(t.GetMotion(0, -1, 3)->motionId, 0);
             EXPECT_EQ(t.GetMotion(0, 0, 6)->motionId, 0);
         }},
    };
    Run("pcSkillMotionByWeapon.xml", cases);

    // The third weapon lacks both motions and raises the first two reports. The two range reports
    // come from looking up 3 and -1: type 3 stands only in the second Weapons block, which is not
    // read.
    std::vector<LoaderCase> defenceCases = {
        {"the first Weapons only; other children take no weapon type; missing attributes reported",
         "<R><Other/><Weapons><Weapon type='0' motionId='1' upperMotionId='-1'/><Shield/>"
         "<Weapon type='1' motionId='2' upperMotionId='3'/><Weapon type='2'/></Weapons>"
         "<Weapons><Weapon type='3' motionId='9' upperMotionId='9'/></Weapons></R>",
         {"szmotionId", "szupperMotionId", "weaponType>=0 && weaponType<int(m_defenceMotionInfos.size())",
          "weaponType>=0 && weaponType<int(m_defenceMotionInfos.size())"},
         [] {
             CPcWeaponDefenceMotionInfo t;
             t.Load();
             EXPECT_EQ(t.GetDefenceMotion(0)->upperMotionId, -1);
             EXPECT_EQ(t.GetDefenceMotion(1)->motionId, 2);
             EXPECT_EQ(t.GetDefenceMotion(1)->upperMotionId, 3);
             EXPECT_EQ(t.GetDefenceMotion(2)->motionId, 0);
             EXPECT_EQ(t.GetDefenceMotion(2)->upperMotionId, -1) << "no upper-body motion when not given";
             // A weapon type outside the list gives the same answer as a weapon without
             // attributes: motion 0 and upper motion -1. Only the report tells the two apart, so
             // the upper motion must be tested against -1 and not 0.
             EXPECT_EQ(t.GetDefenceMotion(3)->motionId, 0);
             EXPECT_EQ(t.GetDefenceMotion(-1)->upperMotionId, -1);
         }},
        {"a weapon out of its place is reported and keeps its position",
         "<R><Weapons><Weapon type='4' motionId='1' upperMotionId='-1'/></Weapons></R>",
         {"type == numWeapon"},
         [] {
             CPcWeaponDefenceMotionInfo t;
             t.Load();
             EXPECT_EQ(t.GetDefenceMotion(0)->motionId, 1);
         }},
    };
    Run("pcWeaponDefenceMotion.xml", defenceCases);
}

// ---- skill effects: states by position, then damage entries

TEST_F(CombatTableTest, SkillEffectStates)
{
    // The element name s is arbitrary: the first four children of a skillState are taken as states
    // 0 to 3 by position, with no name check. The mixed motion is the motion plus 5, so state 2 of
    // the block below has 12 and 17.
    auto state = [](int32_t motion, const std::string& kinds = "") {
        return "<s motionID='" + std::to_string(motion) + "' mixmotionID='" + std::to_string(motion + 5) + "'>" +
               kinds + "</s>";
    };
    const std::string four = state(10) + state(11) + state(12) + state(13);
    // All five expected reports come from lookups, so a skill with only two states loads without
    // complaint and is reported when a missing part is asked for. Skill 3 causes the first three,
    // the out-of-range states of skill 1 the last two.
    std::vector<LoaderCase> cases = {
        {"four children: found with no damage; six: two damage ids; two children fill states 0 and 1",
         "<R><skillEffect typeID='1' name='a'><skillState>" + four +
             "</skillState></skillEffect>"
             "<skillEffect typeID='2' name='b'><skillState>" +
             four +
             "<damage effectID='7'/><damage effectID='8'/></skillState></skillEffect>"
             "<skillEffect typeID='3' name='c'><skillState>" +
             state(30) + state(31) + "</skillState></skillEffect></R>",
         {"false | skillId(3) skillState(2)", "false | skillId(3)", "false | skillId(3)",
          "false | skillId(1) skillState(4)", "false | skillId(1) skillState(-1)"},
         [] {
             CSkillEffectInfo t;
             t.Load();
             ASSERT_NE(t.GetDamageEffectList(1), nullptr);
             // An empty list and a null pointer mean different things. Skill 1 has all four states
             // and no damage entries, which gives an empty list; skill 3 stops after two states
             // and gives null.
             EXPECT_TRUE(t.GetDamageEffectList(1)->empty());
             EXPECT_EQ(*t.GetDamageEffectList(2), (std::vector<int32_t>{7, 8}));
             EXPECT_EQ(t.GetStateEffect(2, 3)->motionId, 13);
             EXPECT_EQ(t.GetMixMotionId(2), 17) << "the mixed motion of state 2";
             EXPECT_EQ(t.GetStateEffect(3, 1)->motionId, 31);
             EXPECT_EQ(t.GetStateEffect(3, 2), nullptr);
             EXPECT_EQ(t.GetMixMotionId(3), 0);
             EXPECT_EQ(t.GetDamageEffectList(3), nullptr);
             EXPECT_EQ(t.GetStateEffect(1, 4), nullptr);
             EXPECT_EQ(t.GetStateEffect(1, -1), nullptr);
         }},
        {"orders compare as text; the first of an order wins; other names are reported and read",
         "<R><skillEffect typeID='4' name='d'><skillState>" +
             state(1, "<effectKind effectID='20' effectOrder='2'/><effectKind effectID='100' effectOrder='10'/>"
                      "<effectKind effectID='21' effectOrder='2'/><effectKnd effectID='3' effectOrder='3'/>") +
             state(2) + state(3) + state(4) +
             "<hit effectID='9'/></skillState></skillEffect>"
             "<skilEffect typeID='5' name='e'/><!-- c --></R>",
         {"pNode->Value() == std::string(\"effectKind\")", "pNode->Value() == std::string(\"damage\")",
          "pNode->Value() == std::string(\"skillEffect\")", "pNode->Value() == std::string(\"skillEffect\")"},
         [] {
             CSkillEffectInfo t;
             t.Load();
             // Orders are strings, so "10" sorts before "2". Effect 21 repeats order 2 and is
             // dropped in favour of 20, while the misnamed effectKnd is reported and still adds
             // 3=3.
             EXPECT_EQ(KeysOf(*t.GetStateEffect(4, 0)), (std::vector<std::string>{"10=100", "2=20", "3=3"}));
             // The hit element stands after the fourth child, where damage entries are expected,
             // so it is reported for its name and its effect id is taken all the same.
             EXPECT_EQ(*t.GetDamageEffectList(4), (std::vector<int32_t>{9}));
         }},
        {"two skillState children add two records per state; missing attributes are reported",
         "<R><skillEffect><skillState>" + four + "</skillState><skillState>" + four +
             "</skillState><!-- c --></skillEffect></R>",
         {"sztypeId", "szname"},
         [] {
             CSkillEffectInfo t;
             t.Load();
             // Without a typeID the skill is stored under 0. Both skillState blocks hold the same
             // four states, so the motion is 10 whichever record answers.
             EXPECT_EQ(t.GetStateEffect(0, 0)->motionId, 10);
         }},
    };
    Run("skillEffect.xml", cases);
}

// ---- effects and buffs: asserted names and presets

TEST_F(CombatTableTest, EffectsAndBuffs)
{
    // Holds the effect attributes except typeId, rot and freeRender. The cases add the first two
    // themselves, which lets one of them give rot only three numbers.
    const std::string all = "name='n' fileName='f.nif' sourcNode='Bip01' loop='1' rotLink='0' motion='2' "
                            "offsetPos='1 2 3' scale='2' Color_E='1 1 1' Color_D='0.5 0.5 0.5' scaleAuto='1' "
                            "speed='1.5' arg1='0.25' arg2='4'";
    std::vector<LoaderCase> effectCases = {
        {"three numbers in rot leave the fourth 0; no scale is 1.0 after its report; freeRender is optional",
         "<R><effect typeId='3' " + all +
             " rot='1 2 3'/><effect typeId='4' name='n' fileName='g' sourcNode='' "
             "loop='0' rotLink='1' motion='0' offsetPos='0 0 0' rot='0 0 0 1' Color_E='0 0 0' Color_D='0 0 0' "
             "scaleAuto='0' speed='0' arg1='0' arg2='0' freeRender='1'/></R>",
         {"szscale"},
         [] {
             CEffectInfo t;
             t.Load();
             const SEffectInfo* e = t.GetEffectInfo(3);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->fileName, "f.nif");
             EXPECT_TRUE(e->loop);
             // The numbers in rot fill the array from the front, so '1 2 3' sets the first three
             // entries and leaves the fourth at 0.
             EXPECT_FLOAT_EQ(e->rot[2], 3.0f);
             EXPECT_FLOAT_EQ(e->rot[3], 0.0f);
             EXPECT_FLOAT_EQ(e->offsetPos[1], 2.0f);
             EXPECT_FLOAT_EQ(e->colorD[0], 0.5f);
             EXPECT_EQ(e->arg2, 4);
             EXPECT_FALSE(e->freeRender);
             EXPECT_FLOAT_EQ(t.GetEffectInfo(4)->scale, 1.0f);
             EXPECT_TRUE(t.GetEffectInfo(4)->freeRender);
             EXPECT_EQ(t.GetEffectInfo(5), nullptr) << "no report: the mesh effects report it";
         }},
        {"an element of another name is reported and read; a bare one reports each attribute",
         "<R><efect typeId='6' " + all + " rot='0 0 0 1'/><effect/></R>",
         {"pNode->Value() == std::string(\"effect\")", "sztypeId", "szname", "szfileName", "szsourcNode", "szLoop",
          "szRotLink", "szMotion", "szOffset", "szRot", "szscale", "szcolorKey1", "szcolorKey2", "szscaleAuto",
          "szspeed", "szarg1", "szarg2"},
         [] {
             CEffectInfo t;
             t.Load();
             // The bare effect is stored as well, under id 0, with every missing attribute
             // reported in reading order. No report names freeRender, which may be left out; a
             // missing scale becomes 1.0 and not 0.
             EXPECT_EQ(t.GetCount(), 2u);
             EXPECT_NE(t.GetEffectInfo(6), nullptr);
             EXPECT_FLOAT_EQ(t.GetEffectInfo(0)->scale, 1.0f);
         }},
    };
    Run("effectInfo.xml", effectCases);

    const std::string texts = "buffExp='e' imageName='i' smallImageName='s' buffType='1' stun='1'";
    // The first report is raised in Load by the SubjectList of level 2, which has no detail. The
    // next two come from the level lookups 2 and -1, and the last two from asking for buff 12 once
    // as a record and once as a detail.
    std::vector<LoaderCase> buffCases = {
        {"the last motion of the last buffState decides; levels skip a SubjectList without detail",
         "<R><buff id='10' " + texts +
             "><buffState><a motionID='1'><effectKind effectID='5' effectOrder='1'/></a>"
             "</buffState><buffState><b motionID='2'><effectKind effectID='6' effectOrder='1'/></b>"
             "<c motionID='3'><effectKind effectID='7' effectOrder='2'/></c></buffState>"
             "<Subject><SubjectList subjectLevel='1' detail='one'/><SubjectList subjectLevel='2'/><Other detail='x'/>"
             "<SubjectList subjectLevel='3' detail='three'/></Subject></buff>"
             "<buff id='11' " +
             texts + "/></R>",
         {"szdetail", "buffLv>=0 && buffLv<int(it->second.detailList.size())",
          "buffLv>=0 && buffLv<int(it->second.detailList.size())", "false | unknown buff id==12",
          "false | unknown buff id==12"},
         [] {
             CBuffInfo t;
             t.Load();
             const SBuffInfo* b = t.GetBuff(10);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->effectKeys.motionId, 3);
             // Each motion replaces the motion and the keys gathered before it; nothing is merged.
             // Effects 5 and 6 are gone, and only the keys of motion 3 remain.
             EXPECT_EQ(KeysOf(b->effectKeys), (std::vector<std::string>{"2=7"}));
             EXPECT_TRUE(b->stun);
             EXPECT_EQ(b->buffType, 1);
             EXPECT_EQ(b->detailList.size(), 2u);
             // The level argument is a position in the stored list and not the subjectLevel
             // attribute. The entry without detail is left out, so "three", written as level 3,
             // sits at position 1 and position 2 is already past the end.
             EXPECT_STREQ(t.GetBuffDetail(10, 1), "three");
             EXPECT_STREQ(t.GetBuffDetail(10, 2), "");
             EXPECT_STREQ(t.GetBuffDetail(10, -1), "");
             EXPECT_EQ(t.GetBuff(11)->effectKeys.motionId, 0) << "no buffState: no motion, no effects";
             EXPECT_TRUE(t.GetBuff(11)->effectKeys.keys.empty());
             EXPECT_EQ(t.GetBuff(12), nullptr);
             EXPECT_STREQ(t.GetBuffDetail(12, 0), "");
         }},
        {"missing attributes are reported, texts stay empty; an element of another name is read",
         "<R><bufff/></R>",
         {"pNode->Value() == std::string(\"buff\")", "szId", "szbuffExp", "szimageName", "szsmallImageName",
          "szbuffType", "szstun"},
         [] {
             CBuffInfo t;
             t.Load();
             ASSERT_NE(t.GetBuff(0), nullptr);
             EXPECT_EQ(t.GetBuff(0)->imageName, "");
         }},
    };
    Run("BuffInfo.xml", buffCases);

    // The lookups take a kind and an attribute. The missEffect element is not among the names read
    // and is passed over without a report, so its effect 6 is not found under kind 1 and attribute
    // 2.
    std::vector<LoaderCase> resultCases = {
        {"kinds by name; other names skipped; same attribute twice both kept; no attribute stored under 0",
         "<R><hitEffect attribute='1' effectId='1'><effectList effectId='4'/><effectList effectId='5'/></hitEffect>"
         "<hitEffect attribute='1' effectId='1'><effectList effectId='4'/><effectList effectId='5'/></hitEffect>"
         "<missEffect attribute='2' effectId='1'><effectList effectId='6'/></missEffect>"
         "<stateEffect effectId='3'><effectLst effectId='9'/></stateEffect></R>",
         {"szattribute", "pNode->Value() == std::string(\"effectList\")"},
         [] {
             CResultStateEffectInfo t;
             t.Load();
             // Two identical hitEffect elements are stored, yet the answer is one list of 4 and 5
             // and not both joined together.
             EXPECT_EQ(*t.GetEffectList(0, 1), (std::vector<int32_t>{4, 5}));
             // The stateEffect has no attribute, so it is reported and filed under 0. Its misnamed
             // child is reported too and still supplies effect 9.
             EXPECT_EQ(*t.GetEffectList(2, 0), (std::vector<int32_t>{9}));
             // Absent attributes and kinds outside the range all answer with a pointer to an empty
             // list and raise nothing, so callers can loop over the result without a null test.
             EXPECT_TRUE(t.GetEffectList(1, 2)->empty());
             EXPECT_TRUE(t.GetEffectList(3, 1)->empty());
             EXPECT_TRUE(t.GetEffectList(-1, 1)->empty());
         }},
    };
    Run("ResultStateEffect.xml", resultCases);
}

// ---- hit and event effects

TEST_F(CombatTableTest, HitAndEventEffects)
{
    // The damage report comes from the hurt element during Load. The other three follow the
    // lookups: attack1 without children raises the same npcTypeId report as an unknown NPC, and
    // index 3 raises the range report before it.
    std::vector<LoaderCase> npcCases = {
        {"an attack without children has no record; the first effect of an order wins",
         "<R><attackEffect typeId='8'><attack0><e><effectKind effectID='1' effectOrder='1'/>"
         "<effectKind effectID='2' effectOrder='1'/></e><damage effectID='3'/><hurt/></attack0>"
         "<attack1/><attack2><e/></attack2><attack3><e/></attack3></attackEffect></R>",
         {"pNode->Value() == std::string(\"damage\")", "false | npcTypeId(8)",
          "attackIndex>=0 && attackIndex<NPC_ATTACK_TYPE_SIZE", "false | npcTypeId(9)"},
         [] {
             CNpcSkillEffectInfo t;
             t.Load();
             ASSERT_NE(t.GetEffectKeys(8, 0), nullptr);
             EXPECT_EQ(KeysOf(*t.GetEffectKeys(8, 0)), (std::vector<std::string>{"1=1"}));
             // The e element names no motion, and the record answers -1, where the empty records
             // of the weapon motion tables answer 0.
             EXPECT_EQ(t.GetEffectKeys(8, 0)->motionId, -1);
             EXPECT_EQ(t.GetEffectKeys(8, 1), nullptr);
             ASSERT_NE(t.GetEffectKeys(8, 2), nullptr);
             EXPECT_TRUE(t.GetEffectKeys(8, 2)->keys.empty());
             // The file does hold an attack3, and loading it raises nothing, but only indexes 0 to
             // 2 can be looked up. Index 3 is refused by the range check, whatever the file says.
             EXPECT_EQ(t.GetEffectKeys(8, 3), nullptr);
             EXPECT_EQ(t.GetEffectKeys(9, 0), nullptr);
         }},
    };
    Run("NpcAttackEffectInfo.xml", npcCases);

    // Builds the critical and stream ids by appending a digit to the hit id as text, so 20 becomes
    // 201 and 202. An answer therefore shows both the entry and the lookup it came from.
    auto hits = [](int32_t count, int32_t base) {
        return Repeat(count, [base](int32_t i) {
            const std::string id = std::to_string(base + i);
            return "<weaponTypeEffect hitEffect='" + id + "' criticalHitEffect='" + id + "1' streamHitEffect='" + id +
                   "2'/>";
        });
    };
    // The weapon hit table and the player event table check the tribe-gender with the same
    // expression, so this string serves the expected lists of both.
    const char* const kTribe = "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE";
    const char* const kPosition = "weponMotionType>=0 && weponMotionType<int(m_hitEffectList[tribeGenderType].size())";
    // All entries of a tribe-gender form one flat list. Weapon 0 fills positions 0 to 2, and
    // weapon 1 with its four entries fills 3 to 6, so weapon 2 slot 0 computes 2 x 3 + 0 = 6 and
    // finds 23.
    std::vector<LoaderCase> weaponCases = {
        {"entries by weaponType x 3 + slot; a fourth entry shifts the next weapon; NPC hits default to 5",
         "<R><Pam><Male><Effect weaponType='0'>" + hits(3, 10) + "</Effect><Effect weaponType='1'>" + hits(4, 20) +
             "</Effect><Other>" + hits(1, 90) +
             "</Other></Male></Pam>"
             "<Npc><Hit hitEffect='7'/><Hit/><Miss hitEffect='1'/></Npc></R>",
         {"szhitEffect", kTribe, kTribe, kTribe, kPosition, kPosition, kPosition, kPosition,
          "hitNumType>=0 && hitNumType<int(m_hitNpcEffectList.size())"},
         [] {
             CWeaponHitEffectInfo t;
             t.Load();
             EXPECT_EQ(t.GetHitEffect(0, 0, 2), 12);
             EXPECT_EQ(t.GetCriticalHitEffect(0, 1, 0), 201);
             EXPECT_EQ(t.GetStreamHitEffect(0, 1, 2), 222);
             EXPECT_EQ(t.GetHitEffect(0, 2, 0), 23) << "the fourth entry of weapon 1 answers for weapon 2";
             EXPECT_EQ(t.GetNpcHitEffect(0), 7);
             EXPECT_EQ(t.GetNpcHitEffect(1), 5);
             // Outside the lists: the assertions, then 0 (5 for NPC hits), nothing read.
             EXPECT_EQ(t.GetHitEffect(6, 0, 0), 0);
             EXPECT_EQ(t.GetCriticalHitEffect(-1, 0, 0), 0);
             EXPECT_EQ(t.GetStreamHitEffect(6, 0, 0), 0);
             // Position 2 x 3 + 1 = 7 is one past the seven entries. Had the Other block been
             // read, its entry with effect 90 would sit right there.
             EXPECT_EQ(t.GetHitEffect(0, 2, 1), 0);
             EXPECT_EQ(t.GetHitEffect(3, 0, 0), 0) << "a tribe-gender without entries";
             EXPECT_EQ(t.GetCriticalHitEffect(0, 0, -1), 0);
             // INT32_MAX x 3 + 2 does not fit in 32 bits. A product that wrapped around could land
             // back inside the list, so this must be refused as out of range.
             EXPECT_EQ(t.GetStreamHitEffect(0, INT32_MAX, 2), 0);
             // Only the two Hit elements are stored. The Miss beside them names effect 1, and the
             // answer of 5 with a range report shows that it was not taken as a third entry.
             EXPECT_EQ(t.GetNpcHitEffect(2), 5);
         }},
    };
    Run("WeaponHitEffectInfo.xml", weaponCases);

    // Used for both event tables. Event 3 has two motions, the second without effects; event 4
    // sits in an element with a misspelt name and a child not called eventState, which gives the
    // two name reports each load expects.
    const std::string events = "<EventEffect eventID='3' eventName='up'><eventState><m motionID='30'>"
                               "<effectKind effectID='1' effectOrder='1'/></m><n motionID='31'/></eventState>"
                               "</EventEffect><EventEfect eventID='4' eventName='x'><state><m motionID='40'/></state>"
                               "</EventEfect>";
    std::vector<LoaderCase> eventCases = {
        {"each motion of an eventState is a record; misspelt names are reported and read; absent ids give null",
         "<R>" + events + "</R>",
         {"pNode->Value() == std::string(\"EventEffect\")", "pNode->Value() == std::string(\"eventState\")"},
         [] {
             CEventEffectInfo t;
             t.Load();
             const SEffectKeys* e = t.GetEventEffect(3);
             ASSERT_NE(e, nullptr);
             // Event 3 has a record for each of its two motions, and the test leaves open which of
             // them answers. Event 4 has a single motion, so its result is fixed.
             EXPECT_TRUE(e->motionId == 30 || e->motionId == 31);
             EXPECT_EQ(t.GetEventEffect(4)->motionId, 40);
             EXPECT_EQ(t.GetEventEffect(5), nullptr);
         }},
    };
    Run("EventEffect.xml", eventCases);
    std::vector<LoaderCase> pcEventCases = {
        {"per tribe-gender; an index outside 0..5 is asserted and gives null",
         HumanFemale(events) + "",
         {"pNode->Value() == std::string(\"EventEffect\")", "pNode->Value() == std::string(\"eventState\")", kTribe,
          kTribe},
         [] {
             CPcEventEffectInfo t;
             t.Load();
             EXPECT_NE(t.GetEventEffect(3, 3), nullptr);
             // The file fills only tribe-gender 3, so index 2 is valid but empty and gives null
             // quietly. Index 6 and index -1 give null too, each with a range report.
             EXPECT_EQ(t.GetEventEffect(3, 2), nullptr);
             EXPECT_EQ(t.GetEventEffect(3, 6), nullptr);
             EXPECT_EQ(t.GetEventEffect(3, -1), nullptr);
         }},
    };
    Run("PcEventEffect.xml", pcEventCases);

    // The tribe type is the position of the child under the root: Pc is 0, Monster is 1, and Third
    // is beyond the two that are kept. The szhitSize report belongs to the Monster hit, which has
    // a colour but no size.
    std::vector<LoaderCase> numberCases = {
        {"colours over 255; the first two children are the hit tribe types; outside: zeros",
         "<R><Pc><Hit hitColor='255 128 0' hitSize='1.5'/><Miss/><Hit hitColor='10 20 30' hitSize='2'/></Pc>"
         "<Monster><Hit hitColor='0 0 255'/></Monster><Third><Hit hitColor='1 1 1' hitSize='1'/></Third></R>",
         {"szhitSize", "hitTribeType>=0 && hitTribeType<HIT_TRIBE_TYPE_SIZE",
          "hitNumType>=0 && hitNumType<int(m_hitNumberList[hitTribeType].size())",
          "hitNumType>=0 && hitNumType<int(m_hitNumberList[hitTribeType].size())"},
         [] {
             CHitNumberInfo t;
             t.Load();
             const SHitNumber* n = t.GetHitNumber(0, 0);
             EXPECT_FLOAT_EQ(n->red, 1.0f);
             // Colour parts are divided by 255, so 128 becomes 128 / 255, about 0.50196; hence the
             // tolerance, where the end values 255 and 0 compare as 1.0 and 0.0.
             EXPECT_NEAR(n->green, 0.502f, 0.001f);
             EXPECT_FLOAT_EQ(n->blue, 0.0f);
             EXPECT_FLOAT_EQ(n->size, 1.5f);
             // The Miss between the two hits takes no position, so the second Hit is number 1 with
             // size 2.0.
             EXPECT_FLOAT_EQ(t.GetHitNumber(0, 1)->size, 2.0f);
             EXPECT_FLOAT_EQ(t.GetHitNumber(1, 0)->blue, 1.0f);
             EXPECT_FLOAT_EQ(t.GetHitNumber(2, 0)->size, 0.0f);
             EXPECT_FLOAT_EQ(t.GetHitNumber(1, 1)->size, 0.0f);
             EXPECT_FLOAT_EQ(t.GetHitNumber(0, -1)->red, 0.0f);
         }},
    };
    Run("HitNumberInfo.xml", numberCases);
}

// ---- no files at all: every table is empty and every lookup takes its not-found path

TEST_F(CombatTableTest, MissingFilesLeaveEmptySafeTables)
{
    // Like LoaderCase but without XML, since no file is written in this test. Each lookup loads
    // its tables from missing files, and the reports show that only the lookups complain, not the
    // loads.
    struct Case
    {
        const char* name;
        std::function<void()> lookup;
        std::vector<std::string> reports;
    };
    // Shared by reference between the first two cases. The normal attack lookup sets id to 0, and
    // the skill attack misses that follow must leave it alone, so the order of the cases matters
    // for the final check.
    int32_t id = -3, mix = -3;
    float hit = -3.0f;
    std::vector<Case> cases = {
        {"normal attacks",
         [&] {
             CPcAttackAniInfo t;
             t.Load();
             EXPECT_FALSE(t.IsLoaded());
             t.GetAniIds(3, 1, 0, id, mix);
             EXPECT_EQ(id, 0);
             EXPECT_FLOAT_EQ(t.GetHitTime(3, 1, 0), 0.0f);
             EXPECT_FLOAT_EQ(t.GetAniRatio(3, 1), 0.0f);
             EXPECT_TRUE(t.GetComboHitTimes(3, 1, 0).empty());
             EXPECT_TRUE(t.GetRightEffectKeys(3, 1, 0).keys.empty());
             // The retired skill call raises its report even when nothing is loaded, the only
             // report of this case; the normal attack lookups stay quiet on an empty table.
             EXPECT_FLOAT_EQ(t.GetSkillHitTime(3, 0), 0.0f);
         },
         {"false | do not use this !!"}},
        {"skill attacks",
         [&] {
             CPcSkillAttackAniInfo p;
             p.Load();
             EXPECT_FALSE(p.Get(1001, 3, 0, id, mix, hit));
             EXPECT_FALSE(p.GetByWeapon(0, 3, id, mix, hit));
             CNpcSkillAttackAniInfo n;
             n.Load();
             EXPECT_FALSE(n.Get(1001, 1, 0, id, mix, hit));
         },
         {"!\"CPcSkillAttackAniInfo::Get()\" | skillTypeId(1001) tribeGenderType(3)",
          "!\"CPcSkillAttackAniInfo::GetByWeapon()\" | weaponType(0) tribeGenderType(3)",
          "!\"CNpcSkillAttackAniInfo::Get()\" | skillTypeId(1001) modelTypeId(1)"}},
        {"motions by weapon",
         [] {
             CPcSkillMotionByWeaponInfo s;
             s.Load();
             EXPECT_FALSE(s.IsSkillMotionByWeapon(1001));
             EXPECT_EQ(s.GetMotion(0, 0, 3)->motionId, 0);
             CPcWeaponDefenceMotionInfo d;
             d.Load();
             EXPECT_EQ(d.GetDefenceMotion(0)->upperMotionId, -1);
         },
         {"weaponType>=0 && weaponType<int(m_weaponMotionInfos[tribeGenderType].size())",
          "weaponType>=0 && weaponType<int(m_defenceMotionInfos.size())"}},
        {"skill effects",
         [] {
             CSkillEffectInfo t;
             t.Load();
             EXPECT_EQ(t.GetStateEffect(1001, 0), nullptr);
             EXPECT_EQ(t.GetMixMotionId(1001), 0);
             EXPECT_EQ(t.GetDamageEffectList(1001), nullptr);
         },
         {"false | skillId(1001) skillState(0)", "false | skillId(1001)", "false | skillId(1001)"}},
        {"effects and buffs",
         [] {
             CEffectInfo e;
             e.Load();
             EXPECT_EQ(e.GetEffectInfo(7), nullptr);
             CBuffInfo b;
             b.Load();
             EXPECT_EQ(b.GetBuff(101), nullptr);
             EXPECT_STREQ(b.GetBuffDetail(101, 0), "");
             CResultStateEffectInfo r;
             r.Load();
             EXPECT_TRUE(r.GetEffectList(0, 0)->empty());
         },
         {"false | unknown buff id==101", "false | unknown buff id==101"}},
        {"hit and event effects",
         [] {
             CNpcSkillEffectInfo n;
             n.Load();
             EXPECT_EQ(n.GetEffectKeys(1, 0), nullptr);
             CWeaponHitEffectInfo w;
             w.Load();
             EXPECT_EQ(w.GetHitEffect(3, 0, 0), 0);
             // An NPC hit falls back to effect 5 even with no list at all, where the weapon hit
             // above falls back to 0. The sample data therefore has to define effect 5, which the
             // consistency test checks.
             EXPECT_EQ(w.GetNpcHitEffect(0), 5);
             CEventEffectInfo e;
             e.Load();
             EXPECT_EQ(e.GetEventEffect(1), nullptr);
             CPcEventEffectInfo p;
             p.Load();
             EXPECT_EQ(p.GetEventEffect(1, 3), nullptr);
             CHitNumberInfo h;
             h.Load();
             EXPECT_FLOAT_EQ(h.GetHitNumber(0, 0)->size, 0.0f);
         },
         {"false | npcTypeId(1)", "weponMotionType>=0 && weponMotionType<int(m_hitEffectList[tribeGenderType].size())",
          "hitNumType>=0 && hitNumType<int(m_hitNpcEffectList.size())",
          "hitNumType>=0 && hitNumType<int(m_hitNumberList[hitTribeType].size())"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearReports();
        c.lookup();
        EXPECT_EQ(Got(), c.reports);
    }
    EXPECT_EQ(id, 0) << "only the normal-attack lookup writes its outputs on a miss";
}

// ---- the sample set: loads without a report, and every reference between the combat tables
// holds for the two sample shapes.

TEST_F(CombatTableTest, SampleSetIsConsistent)
{
    // The data path must be set before the Create calls and the Load below, because the tables
    // read their files from it.
    CDataPath::SetDataPath(SampleDataFolder().c_str());
    UIManager::Create();
    CGameInfo::Create();
    // The stand motions live in static members and not in the CGameInfo object, so they are loaded
    // on their own here and emptied by hand at the end.
    CPcCombatStandAniInfo::Load();
    CGameInfo* info = CGameInfo::Get();
    auto effectExists = [info](int32_t effectId) { return info->GetEffectInfo(effectId) != nullptr; };
    // Checks that each id in a key list names a loaded effect and prints the id that does not. An
    // empty list passes, since a motion may have no effects.
    auto keysExist = [&](const SEffectKeys& keys) {
        for (const auto& entry : keys.keys)
            EXPECT_TRUE(effectExists(entry.second)) << entry.second;
    };

    // Effect 5 is the fallback for NPC hits, so it must exist even if no sample file names it.
    EXPECT_TRUE(effectExists(5));
    EXPECT_TRUE(effectExists(7));
    for (int32_t model : {1, 2, 3, 4})
        for (int32_t n = 0; n < 3; ++n)
            EXPECT_TRUE(effectExists(info->GetModelsTable().GetAttackEffectId(model, n)));
    keysExist(*info->GetNpcModelEffectTable().GetEffectKeys(3));
    for (int32_t skill : {1001, 1002, 2001, 3001})
    {
        // Goes through all four states before the damage list is read below. That list is null for
        // a skill with missing states, so the assertion on the keys also protects the loop that
        // dereferences it.
        for (int32_t state = 0; state < CSkillEffectInfo::SKILL_STATE_SIZE; ++state)
        {
            const SEffectKeys* keys = info->GetSkillStateEffect(skill, state);
            ASSERT_NE(keys, nullptr);
            EXPECT_NE(keys->motionId, 0);
            keysExist(*keys);
        }
        for (int32_t effect : *info->GetSkillDamageEffectList(skill))
            EXPECT_TRUE(effectExists(effect));
        EXPECT_NE(info->GetSkillMixMotionId(skill), 0);
        EXPECT_NE(info->GetSkillInfo(skill), nullptr);
    }
    // The three player shapes: Pam man, human man (in the Pam man's body) and human woman.
    for (int32_t tg : {0, 2, 3})
    {
        // Six weapon types with three slots each. In the weapon hit table this reaches position 5
        // x 3 + 2 = 17, so each tribe-gender needs at least 18 entries there.
        for (int32_t w = 0; w < 6; ++w)
        {
            for (int32_t n = 0; n < 3; ++n)
            {
                int32_t id = 0, mix = 0;
                info->GetPcAttackAniIds(tg, w, n, id, mix);
                EXPECT_NE(id, 0);
                EXPECT_GT(info->GetPcAttackAniValue(tg, w, n), 0.0f);
                keysExist(info->GetPcAttackRightEffectKeys(tg, w, n));
                keysExist(info->GetPcAttackLeftEffectKeys(tg, w, n));
                EXPECT_TRUE(effectExists(info->GetWeaponHitEffect(tg, w, n)));
                EXPECT_TRUE(effectExists(info->GetWeaponCriticalHitEffect(tg, w, n)));
                EXPECT_TRUE(effectExists(info->GetWeaponStreamHitEffect(tg, w, n)));
            }
            // A set that was never loaded answers 0.0 and one without the attribute answers 1.0,
            // so this bound catches the absent set.
            EXPECT_GE(info->GetPcAttackAniRatio(tg, w), 1.0f);
            int32_t id = 0, mix = 0;
            float hit = 0.0f;
            EXPECT_TRUE(info->GetPcSkillAttackAniByWeapon(w, tg, id, mix, hit));
            for (int32_t phase = 0; phase < SWeaponMotionInfo::PHASE_SIZE; ++phase)
                keysExist(*info->GetSkillMotionByWeapon(w, phase, tg));
            EXPECT_NE(info->GetDefenceMotion(w)->motionId, 0);
            // The bodies hold one combat stand, which every weapon type takes.
            EXPECT_EQ(CPcCombatStandAniInfo::GetMotionId(w), 2040001);
        }
        for (int32_t skill : {1001, 1002, 2001, 3001})
        {
            int32_t id = 0, mix = 0;
            float hit = 0.0f;
            EXPECT_TRUE(info->GetPcSkillAttackAni(skill, tg, 1, id, mix, hit));
        }
        // The event lookup gives null for an event that is missing, and the result is dereferenced
        // here, so both events have to be present for each of the three tribe-genders.
        for (int32_t event : {1, 2})
            keysExist(*info->GetPcEventEffect(event, tg));
    }
    EXPECT_TRUE(info->IsSkillMotionByWeapon(1001));
    // The NPC models with attacks, the test world's wolves (3) among them.
    for (int32_t model : {1, 2, 3})
    {
        int32_t id = 0, mix = 0;
        float hit = 0.0f;
        EXPECT_TRUE(info->GetNpcSkillAttackAni(1001, model, 0, id, mix, hit));
        for (int32_t a = 0; a < CNpcSkillEffectInfo::NPC_ATTACK_TYPE_SIZE; ++a)
            keysExist(*info->GetNpcSkillEffectKeys(model, a));
    }
    for (int32_t n = 0; n < 2; ++n)
        EXPECT_TRUE(effectExists(info->GetNpcHitEffect(n)));
    for (int32_t event : {1, 2})
        keysExist(*info->GetEventEffect(event));
    for (int32_t buff : {101, 102, 201})
    {
        ASSERT_NE(info->GetBuff(buff), nullptr);
        keysExist(info->GetBuff(buff)->effectKeys);
        // Level 2 is the third stored detail. A missing level answers with an empty text, so each
        // of these buffs needs at least three levels that carry one.
        EXPECT_STRNE(info->GetBuffDetail(buff, 2), "");
    }
    for (int32_t kind = 0; kind < 3; ++kind)
        for (int32_t attribute = 0; attribute < 3; ++attribute)
            for (int32_t effect : *info->GetResultStateEffectList(kind, attribute))
                EXPECT_TRUE(effectExists(effect));
    // Positions outside the table answer with size 0, so a positive size for all nine numbers of
    // both tribe types also proves that the entries are there.
    for (int32_t t = 0; t < 2; ++t)
        for (int32_t n = 0; n < 9; ++n)
            EXPECT_GT(info->GetHitNumber(t, n)->size, 0.0f);

    // Covers everything above at once, loading included. It also settles checks whose expected
    // value equals a fallback: the stand motion 2040001 is what a missing entry would give, but
    // that answer comes with a report. The first report is printed to point at the cause.
    EXPECT_EQ(GetAssertionReportCount(), 0u)
        << (m_reports.empty() ? "" : m_reports[0].expression + " " + m_reports[0].text);
    // Torn down in the reverse order of creation. The stand motions are static and outlast both
    // objects, so clearing them keeps the sample entries from showing up in later tests of the
    // same process.
    CGameInfo::Destroy();
    UIManager::Destroy();
    CPcCombatStandAniInfo::ms_motionIds.clear();
}
