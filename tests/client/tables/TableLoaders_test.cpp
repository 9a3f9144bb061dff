// The loader styles of the data tables, each with a table of small files: asserted element
// names (skill table), filtered children (item table), children by position (model attack
// slots, shape hide lists and LOD models) and presets (item and model fields).
#include "TableTestSupport.h"

#include "client/tables/ItemInfo.h"
#include "client/tables/ModelsInfo.h"
#include "client/tables/PcShape.h"
#include "client/tables/SkillInfo.h"
#include "platform/os/MessageBox.h"

#include <functional>

namespace
{
// Checks the loaders by running small XML texts through them and comparing every assertion report
// raised on the way. A case pairs a text with its expected reports and a check that loads a table
// and looks things up. LoaderTest::Run writes the text into the test's data folder, empties the
// report record, calls the check and then compares the record with the expected list. Reports of
// the load and of the lookups land in one record, so the order of calls inside a check decides the
// order of the expected strings.
struct TableLoaderCase
{
    const char* name;
    std::string xml;
    std::vector<std::string> reports; // expression, or "expression | text" for reports with a text
    std::function<void()> check;      // loads and looks up; may add reports of its own
};

class LoaderTest : public TableTest
{
protected:
    // The checks call Load() without a name, so the file given here must be the one the table
    // under test opens. Each case overwrites the file of the case before it.
    void Run(const char* file, const std::vector<TableLoaderCase>& cases)
    {
        for (const TableLoaderCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            WriteXml(file, c.xml);
            // The record lives in the fixture and spans all cases of a test; without this, reports
            // of one case would count against the next.
            ClearReports();
            // A failing ASSERT inside the check returns from the lambda alone, so the report
            // comparison below and the remaining cases still run.
            c.check();
            std::vector<std::string> got;
            // A report without a text is compared by its bare expression, so its expected string
            // carries no " | ". Assertions with a message usually show up as "false | message".
            for (const SReport& r : m_reports)
                got.push_back(r.text.empty() ? r.expression : r.expression + " | " + r.text);
            // The whole lists are compared: a missing report, an extra one or a changed order
            // fails the case. The EXPECT form lets the later cases run.
            EXPECT_EQ(got, c.reports);
        }
    }
};

// This is the source text of the loader's condition as the report delivers it, so it has to match
// character for character; rewording that condition breaks the cases that use it.
const char* const kSkillName = "pNode->Value() == std::string(\"Skill\")";
} // namespace

TEST_F(LoaderTest, AssertedNamesSkillTable)
{
    // The third level has no range, so its cool time can be looked up while its range stays unset.
    // Levels are numbered from 1 in the file but looked up from 0 below.
    const std::string levels = "<Subject><SubjectList subjectLevel='1' coolTime='100' range='15'/>"
                               "<SubjectList subjectLevel='2' coolTime='200' range='16'/>"
                               "<SubjectList subjectLevel='3' coolTime='300'/></Subject>";
    std::vector<TableLoaderCase> cases = {
        {"three levels, by position",
         "<R><Skill id='7' castingAttr='70000' weaponOnBody='2'>" + levels + "</Skill></R>",
         {"level>=0 && level<int(it->second.levelSubject.size())", "false | skillId(7) level(3)",
          "false | skillId(7) level(-1)"},
         [] {
             CSkillInfo t;
             t.Load();
             EXPECT_EQ(t.GetLevelCoolTime(7, 0), 100);
             EXPECT_EQ(t.GetLevelCoolTime(7, 2), 300);
             // Index 3 is one past the three levels. The cool time lookup reports its bare
             // condition, while the range lookup below reports skill and level in a message; both
             // give 0.
             EXPECT_EQ(t.GetLevelCoolTime(7, 3), 0);
             // The range comes back ten times the file's number: 15 in the file gives 150.
             EXPECT_EQ(t.GetLevelRange(7, 0), 150);
             EXPECT_EQ(t.GetLevelRange(7, 3), 0);
             EXPECT_EQ(t.GetLevelRange(7, -1), 0);
             // The value keeps just its low 16 bits: 70000 - 65536 = 4464.
             EXPECT_EQ(t.GetCastingAttr(7), 4464);
             EXPECT_TRUE(t.GetSkillInfo(7)->weaponOnBody);
         }},
        {"castingAttr 65535 widens to -1, text weaponOnBody is false",
         "<R><Skill id='8' castingAttr='65535' weaponOnBody='yes'/></R>",
         {},
         [] {
             CSkillInfo t;
             t.Load();
             // 65535 has all 16 bits set, which reads as -1 in a signed 16-bit value and stays -1
             // when widened to 32 bits.
             EXPECT_EQ(t.GetCastingAttr(8), -1);
             // The flag is read as a number, so 'yes' counts as 0, whereas the '2' of the first
             // case counts as true.
             EXPECT_FALSE(t.GetSkillInfo(8)->weaponOnBody);
         }},
        {"a comment and a misspelt element are reported, the misspelt one is read",
         "<R><Skill id='1'/><!-- note --><Skil id='2'/></R>",
         {kSkillName, kSkillName},
         [] {
             CSkillInfo t;
             t.Load();
             // The name assertion only reports and does not filter. The comment node raises it
             // too, which is why the same expression is expected twice although one element is
             // misspelt.
             EXPECT_NE(t.GetSkillInfo(1), nullptr);
             EXPECT_NE(t.GetSkillInfo(2), nullptr);
         }},
        {"two Subject elements join; a lower-case subject is skipped",
         "<R><Skill id='3'><Subject><SubjectList subjectLevel='1'/></Subject>"
         "<Subject><SubjectList subjectLevel='2'/></Subject>"
         "<subject><SubjectList subjectLevel='3'/></subject></Skill></R>",
         {},
         [] {
             CSkillInfo t;
             t.Load();
             // At this depth the name is a filter and it is case-sensitive: the two Subject
             // elements give one entry each to the same list, and the lower-case one adds neither
             // an entry nor a report.
             EXPECT_EQ(t.GetSkillInfo(3)->levelSubject.size(), 2u);
         }},
        {"missing subjectLevel keeps the level in its place",
         "<R><Skill id='4'><Subject><SubjectList coolTime='5'/><SubjectList subjectLevel='2' coolTime='6'/>"
         "</Subject></Skill></R>",
         {"szsubjectLevel"},
         [] {
             CSkillInfo t;
             t.Load();
             // The first entry is reported for its missing attribute but still fills index 0, so
             // level index 1 finds the second entry. Dropping the incomplete entry would shift all
             // later levels down.
             EXPECT_EQ(t.GetLevelCoolTime(4, 1), 6);
         }},
        {"unknown ids take the not-found path; outputs stay",
         "<R><Skill id='5' name='n' imageName='i'/></R>",
         {"false | skillId(6)", "false | skillId(6)", "false | skillId(99)", "false | skillId(-1)"},
         [] {
             CSkillInfo t;
             t.Load();
             // Recognisable start values show whether a failed lookup touches its outputs. Here it
             // leaves them alone, unlike the item table's GetItemText, which empties them.
             const char* image = "keep";
             const char* name = "keep";
             EXPECT_EQ(t.GetSkillInfo(6), nullptr);
             EXPECT_FALSE(t.GetSkillText(6, image, name));
             EXPECT_STREQ(name, "keep");
             EXPECT_EQ(t.GetCastingTime(99), 0);
             // An unknown skill is caught before the level is looked at, so the report names the
             // skill and not the level.
             EXPECT_EQ(t.GetLevelCoolTime(-1, 0), 0);
             EXPECT_TRUE(t.GetSkillText(5, image, name));
             EXPECT_STREQ(name, "n");
         }},
        {"a skill without id is stored under 0",
         "<R><Skill name='x'/></R>",
         {},
         [] {
             CSkillInfo t;
             t.Load();
             // A missing id is not an error for this loader: no report is expected, and the entry
             // takes key 0.
             EXPECT_NE(t.GetSkillInfo(0), nullptr);
         }},
    };
    Run("skillInfo.xml", cases);
}

TEST_F(LoaderTest, FilteredChildrenItemTable)
{
    std::vector<TableLoaderCase> cases = {
        {"other elements are skipped without a report",
         "<R><Item id='1'/><Itme id='2'/><!-- c --><Item id='3'><Extra/></Item></R>",
         {},
         [] {
             CItemInfo t;
             t.Load();
             EXPECT_EQ(t.GetCount(), 2u);
             // FindItemInfo gives null silently, which the empty report list proves; GetItemInfo
             // reports an unknown id. The misspelt element is really left out here, in contrast to
             // the skill table.
             EXPECT_EQ(t.FindItemInfo(2), nullptr);
         }},
        {"Inherit without typeID or val is reported and stored with 0",
         "<R><Item id='4'><Inherit typeID='7' val='25'/><Inherit val='3'/><Inherit typeID='9'/></Item></R>",
         {"sztypeId", "szval"},
         [] {
             CItemInfo t;
             t.Load();
             // An incomplete Inherit keeps its place in the list, so the indexes follow the file:
             // entry 1 lacks typeID, entry 2 lacks val, and each yields one report.
             const auto& list = t.FindItemInfo(4)->inheritList;
             ASSERT_EQ(list.size(), 3u);
             EXPECT_EQ(list[1].typeID, 0);
             EXPECT_EQ(list[1].val, 3);
             EXPECT_EQ(list[2].val, 0);
         }},
        {"unknown ids: their defaults and messages",
         "<R><Item id='10' modelId='500' type='1'/><Item id='11' modelId='500' type='1'/>"
         "<Item id='12' modelId='500' type='2'/></R>",
         {"false | \xBE\xF8\xB4\xC2 itemId 99", "false | CItemInfo::GetModelId() itemId(99)",
          "false | CItemInfo::FindItemId modelId(501)", "false | \xBE\xF8\xB4\xC2 itemId 99",
          "false | \xBE\xF8\xB4\xC2 itemId 99", "false | \xBE\xF8\xB4\xC2 itemId 99"},
         [] {
             CItemInfo t;
             t.Load();
             EXPECT_EQ(t.GetItemInfo(99), nullptr);
             // An unknown item gives its own id back as the model id, so callers cannot tell this
             // from a real result by the value alone.
             EXPECT_EQ(t.GetModelId(99), 99);
             // Items 10 and 11 share model 500 and type 1, and the lower id wins. Type 2 leads to
             // item 12, so both arguments take part in the match.
             EXPECT_EQ(t.FindItemId(500, 1), 10);
             EXPECT_EQ(t.FindItemId(500, 2), 12);
             // With no matching item the model id itself comes back, mirroring GetModelId, and a
             // report is made.
             EXPECT_EQ(t.FindItemId(501, 1), 501);
             const char* image = "x";
             const char* name = "x";
             EXPECT_FALSE(t.GetItemText(99, image, name));
             // On failure both texts are set to empty strings, so the caller's earlier pointers do
             // not survive.
             EXPECT_STREQ(image, "");
             EXPECT_STREQ(name, "");
             EXPECT_EQ(t.GetJobClassType(99), -1);
             EXPECT_EQ(t.GetSkillId(99), -1);
         }},
        {"a missing file leaves the table empty without a word",
         "",
         {},
         [] {
             CItemInfo t;
             t.Load(); // the file holds no document
             EXPECT_EQ(t.GetCount(), 0u);
         }},
    };
    Run("itemInfo.xml", cases);
}

TEST_F(LoaderTest, PresetsItemAndModelFields)
{
    std::vector<TableLoaderCase> itemCases = {
        {"only an id: every other field zero",
         "<R><Item id='7'/></R>",
         {},
         [] {
             CItemInfo t;
             t.Load();
             // An absent attribute gives 0, even for fields whose preset is something else:
             // modelId is 0 here but -1 in the next case, where the attribute is present and
             // unreadable.
             EXPECT_EQ(t.GetModelId(7), 0);
             EXPECT_EQ(t.GetJobClassType(7), 0);
             EXPECT_EQ(t.GetSkillId(7), 0);
         }},
        {"present but not a number: the preset; text fields give 0",
         "<R><Item id='x' modelId='' jobClassType='?' secondType='' price='25' isSell='2' isExchange='0'/>"
         "<Item id='9' price='-15' tribeClass=''/></R>",
         {},
         [] {
             CItemInfo t;
             t.Load();
             // The id 'x' is no number and the item ends up under key 0.
             const SItemInfo* item = t.FindItemInfo(0);
             ASSERT_NE(item, nullptr);
             EXPECT_EQ(item->modelId, -1);
             // The preset differs by field: an unreadable jobClassType gives 2, while modelId and
             // secondType give -1.
             EXPECT_EQ(item->jobClassType, 2);
             EXPECT_EQ(item->secondType, -1);
             // The price is divided by ten in whole numbers, cutting toward zero: 25 becomes 2
             // and, for item 9, -15 becomes -1 rather than -2.
             EXPECT_EQ(item->price, 2);
             // Any non-zero number sets the flag; '0' and an absent attribute both leave it false.
             EXPECT_TRUE(item->isSell);
             EXPECT_FALSE(item->isExchange);
             EXPECT_FALSE(item->isDiscard);
             EXPECT_EQ(t.FindItemInfo(9)->price, -1);
             EXPECT_EQ(t.FindItemInfo(9)->tribeClass, -1);
         }},
    };
    Run("itemInfo.xml", itemCases);

    // RVC is a placeholder that withRoot fills in. The shadowBlock of 4 is chosen to differ from a
    // model's own values, so a result of 4 must come from the root.
    const std::string root = "<R realShadowWeight='1' sphereShadowWeight='1' shadowBlock='4' "
                             "modelShadowVertexCount='RVC' modelShadowDepth='2' modelShadowTextureSize='64'>";
    // Builds a model with all required attributes, so that a case gets no reports except those it
    // is about. The extra text lands inside the tag and must therefore be attributes, not child
    // elements.
    auto model = [](const std::string& extra) {
        return "<Model typeId='5' fileName='f' nifName='n' tciName='t' height='2' scale='1' actorRadius='1' "
               "autoEffectScale='1' autoEffectPos='0 0 1' runFreq='1' walkFreq='1' selectDecalZoom='1' soundId='0' "
               "noAni='3' noShadow='0' type='1' weaponType='3' useNif='1' grass='0' " +
               extra + "/>";
    };
    // Works on a copy, so the root text keeps its placeholder for the next call. The placeholder
    // has to be present, because replace() throws when find() returns npos.
    auto withRoot = [&](const char* vertexCount, const std::string& body) {
        std::string r = root;
        r.replace(r.find("RVC"), 3, vertexCount);
        return r + body + "</R>";
    };
    std::vector<TableLoaderCase> modelCases = {
        {"shadowBlock 0 stores 1, an absent one the root's value; noAni 3 sets both bits",
         withRoot("8", model("shadowBlock='0'") + "<Model typeId='6' fileName='f' nifName='n' tciName='t' "
                                                  "height='1' scale='1' actorRadius='1' autoEffectScale='1' "
                                                  "autoEffectPos='0 0 0' runFreq='1' walkFreq='1' "
                                                  "selectDecalZoom='1' soundId='0' noAni='2' noShadow='0' "
                                                  "type='1' weaponType='3' useNif='0' grass='0'/>"),
         {},
         [] {
             CModelsInfo t;
             t.Load();
             // A block of 0 is raised to 1 instead of falling back to the root's 4; the fallback
             // is for an absent attribute, as model 6 shows.
             EXPECT_EQ(t.GetSelectshadowBlock(5), 1);
             EXPECT_EQ(t.GetSelectshadowBlock(6), 4);
             // noAni is a bit mask: 3 is binary 11 and sets both flags, 2 is binary 10 and sets
             // noAni1 alone.
             EXPECT_TRUE(t.GetModelInfo(5)->noAni0);
             EXPECT_TRUE(t.GetModelInfo(5)->noAni1);
             EXPECT_FALSE(t.GetModelInfo(6)->noAni0);
             EXPECT_TRUE(t.GetModelInfo(6)->noAni1);
             const char *file = nullptr, *tci = nullptr;
             float scale = 0;
             int32_t sound = 0;
             bool useNif = false;
             EXPECT_TRUE(t.GetModelFiles(5, file, tci, scale, sound, useNif));
             // useNif picks which name is handed out: model 5 has it set and yields nifName 'n',
             // model 6 does not and yields fileName 'f'.
             EXPECT_STREQ(file, "n");
             EXPECT_TRUE(t.GetModelFiles(6, file, tci, scale, sound, useNif));
             EXPECT_STREQ(file, "f");
         }},
        {"a root vertex count of 3 is reported at the root and for every model without its own",
         withRoot("3", model("")),
         {"m_defaultShadowModelVertexCount > 3", "modelShadowVertexCount > 3"},
         [] {
             CModelsInfo t;
             t.Load();
             // The assertion demands more than 3, so 3 itself is reported, yet the value is kept
             // and used. The second report comes from the one model, which inherits the count.
             EXPECT_EQ(t.GetSelectshadowModelVertexCount(5), 3);
         }},
        {"missing required attributes keep their presets",
         withRoot("8", "<Model typeId='9'/>"),
         {"szfileName", "sznifName", "szTciName", "szHeight", "szScale", "szactorRadius", "szautoEffectScale",
          "szautoEffectPos", "szRunFreq", "szWalkFreq", "szselectDecalZoom", "szSoundId", "szNoAni", "szNoShadow",
          "szType", "szweaponType", "szuseNif", "szGrass"},
         [] {
             CModelsInfo t;
             t.Load();
             // The model is stored in spite of its 18 missing attributes, one report each in the
             // order they are read. Reordering the reads in the loader changes the expected list.
             EXPECT_EQ(t.GetModelInfo(9)->weaponType, 3);
             EXPECT_FLOAT_EQ(t.GetWalkFreq(9), 1.0f);
         }},
        {"absent models: defaults with and without reports",
         withRoot("8", model("")),
         {"0 | GetSelectshadowBlock\xBF\xA1\xBC\xAD \xC7\xD8\xB4\xE7 \xB8\xF0\xB5\xA8\xC0\xBB \xC3\xA3\xC1\xF6 "
          "\xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. \xB8\xF0\xB5\xA8 \xBE\xC6\xC0\xCC\xB5\xF0\xB4\xC2 : 77 "
          "\xC0\xD4\xB4\xCF\xB4\xD9.",
          "false | CModelsInfo::GetAttackAniDuration() modelId(77) index(1)",
          "false | CModelsInfo::GetAttackAniHitTime() modelId(77) index(1)",
          "false | CModelsInfo::GetAttackAniIds() modelId(77) index(1)",
          "false | CModelsInfo::GetModelInfo() modelId(77)"},
         [] {
             CModelsInfo t;
             t.Load();
             // The height, run, zoom and type lookups fall back silently. The reports start with
             // GetSelectshadowBlock, which still returns the root's 4.
             EXPECT_FLOAT_EQ(t.GetModelHeight(77), 0.0f);
             EXPECT_FLOAT_EQ(t.GetRunFreq(77), 1.0f);
             EXPECT_FLOAT_EQ(t.GetSelectDecalZoom(77), 1.0f);
             EXPECT_EQ(t.GetModelType(77), 0);
             EXPECT_EQ(t.GetSelectshadowBlock(77), 4);
             EXPECT_FLOAT_EQ(t.GetAttackAniDuration(77, 1), 0.5f);
             EXPECT_FLOAT_EQ(t.GetAttackAniHitTime(77, 1), 0.25f);
             // Starting from 0 makes it visible that the lookup writes -1 into both outputs when
             // the model is unknown.
             int32_t a = 0, b = 0;
             t.GetAttackAniIds(77, 1, a, b);
             EXPECT_EQ(a, -1);
             EXPECT_EQ(b, -1);
             EXPECT_EQ(t.GetModelInfo(77), nullptr);
         }},
    };
    Run("ModelsInfo.xml", modelCases);
}

TEST_F(LoaderTest, ByPositionAttackSlotsAndShapeLists)
{
    const std::string root = "<R realShadowWeight='1' sphereShadowWeight='1' shadowBlock='1' "
                             "modelShadowVertexCount='8' modelShadowDepth='2' modelShadowTextureSize='64'>";
    const std::string attrs = "fileName='f' nifName='n' tciName='t' height='2' scale='1' actorRadius='1' "
                              "autoEffectScale='1' autoEffectPos='0 0 1' runFreq='1' walkFreq='1' "
                              "selectDecalZoom='1' soundId='0' noAni='0' noShadow='0' type='1' weaponType='3' "
                              "useNif='0' grass='0'";
    // Derives the three ids from one number, so a result shows both its slot and its field:
    // ani(20) has mixId 21, and ani(30) has effectId 32.
    auto ani = [](int id, const char* duration) {
        return "<Ani id='" + std::to_string(id) + "' mixId='" + std::to_string(id + 1) + "' effectId='" +
               std::to_string(id + 2) + "' duration='" + duration + "' hitTime='0.1'/>";
    };
    std::vector<TableLoaderCase> modelCases = {
        {"the n-th child is slot n; a fourth child is not read",
         root + "<Model typeId='1' " + attrs + ">" + ani(10, "1.5") + ani(20, "2.5") + ani(30, "3.5") + ani(40, "4.5") +
             "</Model></R>",
         {"index>=0 && index<ATTACK_ANI_SIZE"},
         [] {
             CModelsInfo t;
             t.Load();
             EXPECT_FLOAT_EQ(t.GetAttackAniDuration(1, 0), 1.5f);
             EXPECT_FLOAT_EQ(t.GetAttackAniDuration(1, 2), 3.5f);
             int32_t a = 0, b = 0;
             t.GetAttackAniIds(1, 1, a, b);
             EXPECT_EQ(a, 20);
             EXPECT_EQ(b, 21);
             // Slot 2 holds the third child, ani(30), whose effectId is 30 + 2 = 32.
             EXPECT_EQ(t.GetAttackEffectId(1, 2), 32);
             // The fourth child has duration 4.5, so getting the default 0.5 shows that it was not
             // stored. The index check raises the one expected report.
             EXPECT_FLOAT_EQ(t.GetAttackAniDuration(1, 3), 0.5f) << "index outside the slots: no slot is read";
             // The maximum is static and keeps what other loads in the same process have reached,
             // so an exact comparison would depend on which tests ran before.
             EXPECT_GE(CModelsInfo::ms_maxModelId, 1);
         }},
        {"a child of another name is reported and still takes its slot",
         root + "<Model typeId='2' " + attrs + ">" + ani(10, "1.5") +
             "<Anim id='1' mixId='1' effectId='1' "
             "duration='9' hitTime='1'/></Model></R>",
         {"pElem->Value() == std::string(\"Ani\")"},
         [] {
             CModelsInfo t;
             t.Load();
             // The 9 seconds come from the misnamed child: the name check reports it but does not
             // skip it, so the slots after such a child would not move.
             EXPECT_FLOAT_EQ(t.GetAttackAniDuration(2, 1), 9.0f);
         }},
        {"a reload replaces the table; the largest id stays",
         root + "<Model typeId='3' " + attrs + "/></R>",
         {"false | CModelsInfo::GetModelInfo() modelId(1)"},
         [] {
             CModelsInfo t;
             t.Load();
             t.Load();
             // Two loads of the same file leave one model, not two.
             EXPECT_EQ(t.GetCount(), 1u);
             EXPECT_EQ(t.GetModelInfo(1), nullptr);
             EXPECT_GE(CModelsInfo::ms_maxModelId, 3);
         }},
    };
    Run("ModelsInfo.xml", modelCases);

    std::vector<TableLoaderCase> shapeCases = {
        {"hide lists and LOD names go by position; a wrong type or id is reported",
         "<R><PartsHideInfos><PartsHideInfo type='0'><HideMaterial name='12'/><HideMaterial name='x'/>"
         "</PartsHideInfo><PartsHideInfo type='5'><HideMaterial name='7'/></PartsHideInfo></PartsHideInfos>"
         "<LodModels><LodModel id='0' nifName='a.nif'/><LodModel id='3' nifName='b.nif'/></LodModels></R>",
         {"type == infoIndex", "id == infoIndex", "false | \xC0\xDF\xB8\xF8\xB5\xC8 lod id -1",
          "index>=0 && index<int(ms_meshHideInfos.size()) | invalid hide type 2"},
         [] {
             // These tables are static and outlive the case, so it starts from empty lists and
             // empties them again at the end.
             SPcShape::ms_meshHideInfos.clear();
             SPcShape::ms_lodModelNames.clear();
             SPcShape::Load();
             ASSERT_EQ(SPcShape::ms_meshHideInfos.size(), 2u);
             // A material name that is no number is stored as 0 and not dropped, so the list keeps
             // one entry per element.
             EXPECT_EQ(SPcShape::ms_meshHideInfos[0], (std::vector<int32_t>{12, 0}));
             // The type '5' disagrees with position 1 and is reported, but the position decides
             // where the list goes. The LOD model with id 3 is found at index 1 for the same
             // reason.
             EXPECT_EQ(SPcShape::ms_meshHideInfos[1], (std::vector<int32_t>{7}));
             EXPECT_STREQ(SPcShape::GetLodModelName(1), "b.nif");
             // A bad index yields a placeholder name rather than null, so the result can be used
             // as a string; the hide list lookup below returns null instead.
             EXPECT_STREQ(SPcShape::GetLodModelName(-1), "error.nif");
             EXPECT_EQ(SPcShape::GetMeshHideInfo(2), nullptr);
             SPcShape::ms_meshHideInfos.clear();
             SPcShape::ms_lodModelNames.clear();
         }},
    };
    Run("pcShapeInfo.xml", shapeCases);
}

namespace
{
// Stands in for the message box and answers Cancel at once, so the test needs no user.
int AnswerCancel(const char*, const char*, UINT)
{
    return IDCANCEL;
}
} // namespace

TEST_F(LoaderTest, ACancelledLookupSiteStaysSilentAndOthersGoOn)
{
    WriteXml("skillInfo.xml", "<R><Skill id='1' detail='d'/></R>");
    CSkillInfo t;
    t.Load();
    // The hook must be in place before the first failing lookup, since it is the answer to that
    // report which silences the site.
    OsSetMessageBoxHook(AnswerCancel);
    const char* detail = "kept";
    EXPECT_FALSE(t.GetSkillDetail(2, detail));
    // Skill 3 is unknown too, but this is the site just cancelled. The lookup still returns false
    // and leaves the output alone; just the report is gone.
    EXPECT_FALSE(t.GetSkillDetail(3, detail));
    // Taken out before the checks on the record, so the later report does not get the Cancel
    // answer and the hook does not outlast the test.
    OsSetMessageBoxHook(nullptr);
    EXPECT_STREQ(detail, "kept");
    EXPECT_EQ(Texts(), std::vector<std::string>{"skillId(2)"}) << "the silenced site formats nothing more";
    EXPECT_EQ(t.GetSkillInfo(3), nullptr);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"skillId(2)", "skillId(3)"})) << "another site still reports";
    // A successful lookup works at the silenced site as before.
    EXPECT_TRUE(t.GetSkillDetail(1, detail));
    EXPECT_STREQ(detail, "d");
}
