// The character tables: customisation, select slots, names, cameras, head rotation, job
// classes and experience. Per loader style a table of small files (children by position and
// by tribe-gender, filtered and asserted names, values that carry over), then a table of
// lookups with their range checks and not-found answers.
#include "TableTestSupport.h"

#include "client/tables/LoginModeCamerInfo.h"
#include "client/tables/MecroCameraInfo.h"
#include "client/tables/NameInfo.h"
#include "client/tables/PcCustomizingInfo.h"
#include "client/tables/PcHeadRotAdjust.h"
#include "client/tables/PcJobClassInfo.h"
#include "client/tables/PcLvStatusInfo.h"
#include "client/tables/PcSelectslotInfo.h"
#include "client/tables/RenderTargetCamerInfo.h"
#include "client/tables/pcCameraTall.h"

#include <functional>

namespace
{
// One row of a loader table: the document to write, the reports expected and the check that loads
// and reads it. Run works through the rows in order, and because rows may use the same file name,
// each document replaces the one before.
struct FileCase
{
    const char* name;
    const char* file;
    std::string xml;
    std::vector<std::string> reports; // expression, or "expression | text"
    // Loads the table itself and then reads it, so the expected reports cover both the loading and
    // the lookups made here.
    std::function<void()> check;
};

class CharacterTableTest : public TableTest
{
protected:
    // Turns the recorded reports into plain strings that can be compared in one go: the bare
    // expression, or expression and text joined by " | " when the report has a text.
    std::vector<std::string> Got() const
    {
        std::vector<std::string> got;
        for (const SReport& r : m_reports)
            got.push_back(r.text.empty() ? r.expression : r.expression + " | " + r.text);
        return got;
    }
    void Run(const std::vector<FileCase>& cases)
    {
        for (const FileCase& c : cases)
        {
            // Adds the row's name to each failure below, since the checks sit in lambdas and their
            // line alone would not tell which row was running.
            SCOPED_TRACE(c.name);
            WriteXml(c.file, c.xml);
            // Drops what earlier rows left, so the comparison sees only the reports of this row.
            ClearReports();
            c.check();
            // The lists must agree in number and order, so a report too many fails the row just as
            // a missing one does.
            EXPECT_EQ(Got(), c.reports);
        }
    }
};

// These texts are compared letter by letter with the expressions that the code under test reports.
// Rewording a condition there, even by a space, means changing the text here too.
const char* const kMaleFemale = "pElem->Value() == std::string(\"Male\") || pElem->Value() == std::string(\"Female\")";
const char* const kTgCheck = "tribeGender>=0 && tribeGender<SPcShape::TGT_SIZE";
// The same range as above under another variable name. Both are needed because the table classes
// don't name this argument alike.
const char* const kTgTypeCheck = "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE";

// Makes count Select elements with the same content. The race falls from 5 as the position rises,
// so position 0 has race 5 and position 1 has race 4; a seventh element would get race -1.
std::string Selects(int count, const std::string& customs)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<Select race='" + std::to_string(5 - i) + "'>" + customs + "</Select>";
    return text;
}
} // namespace

TEST_F(CharacterTableTest, ChildrenByPosition)
{
    Run({
        {"customising: the Select position, not race, picks the tribe-gender; a seventh is reported and left out",
         "PcCustomizingInfo.xml",
         "<R><CustomizingPart><Part slotId='0' slotName='hair'>" +
             Selects(7, "<custom typeId='4' name='a' imageName='i'/><custom name='b'/>") +
             "</Part><Part slotId='2' slotName='c'><Select race='0'/><Select race='1'>"
             "<custom typeId='9' name='x'/></Select></Part></CustomizingPart>"
             "<Race><Part slotId='0'><Select typeId='1' name='Pam'/></Part></Race><LifeJob/></R>",
         {"selectIndex < SPcShape::TGT_SIZE"},
         [] {
             CPcCustomizingInfo t;
             t.Load();
             // Two entries because the slot ids 0 and 2 are different keys; the ids need not
             // follow one another.
             EXPECT_EQ(t.GetSlotCount(), 2u);
             EXPECT_EQ(t.GetRacePartCount(), 1u);
             EXPECT_EQ(t.GetLifeJobPartCount(), 0u);
             // The six accepted Select elements each got the two customs. The seventh has no
             // tribe-gender to go to and causes the one report of this row.
             for (int32_t tg = 0; tg < 6; ++tg)
                 EXPECT_EQ(t.GetPartCount(0, tg), 2);
             EXPECT_EQ(t.GetPartTypeId(0, 5, 0), 4);
             // A missing typeId is stored as 0 without a report. That differs from -1, which the
             // lookup gives when it finds no part at all.
             EXPECT_EQ(t.GetPartTypeId(0, 5, 1), 0) << "a custom without typeId";
             EXPECT_STREQ(t.GetPartName(0, 5, 1), "b");
             // The first Select of slot 2 is empty and the second holds one custom. An empty
             // Select still takes its position, so the custom lands at tribe-gender 1.
             EXPECT_EQ(t.GetPartCount(2, 0), 0);
             EXPECT_EQ(t.GetPartTypeId(2, 1, 0), 9);
             EXPECT_EQ(t.GetPartCount(2, 2), 0) << "no Select for that tribe-gender";
         }},
        {"customising: required attributes and element names",
         "PcCustomizingInfo.xml",
         "<R><CustomizingPart><Part><Selec><custm typeId='1'/></Selec></Part></CustomizingPart>"
         "<Race><Part><Select/><Other/></Part></Race></R>",
         {"szslotId", "szslotName", "pNode->Value() == std::string(\"Select\")", "szrace",
          "pNodeNext->Value() == std::string(\"custom\")", "szslotId", "pNode->Value() == std::string(\"Select\")"},
         [] {
             // A wrong element name or a missing attribute is reported but doesn't stop the
             // reading. The misspelled Selec and custm elements are still taken as the first
             // select and the first custom, and the missing slot id counts as 0, so the lookup
             // finds typeId 1.
             CPcCustomizingInfo t;
             t.Load();
             EXPECT_EQ(t.GetPartTypeId(0, 0, 0), 1);
         }},
        {"select slots: the position places a slot, other children take none",
         "PcSelectSlotInfo.xml",
         "<R><PcSlot tribeGender='5' mapName='m0' orthogonal='1' lightType='2' cameraLookAt='1 2 3' radius='4'"
         " longitude='5' latitude='6' fov='7'/><Slot/><PcSlot tribeGender='0' pos='1 2' mapName='m1' orthogonal='0'"
         " lightType='0' cameraLookAt='0 0 0' radius='1' longitude='1' latitude='1'/></R>",
         {"szfov"},
         [] {
             CPcSelectslotInfo t;
             t.Load();
             // Asserted because the checks below follow the slot pointers.
             ASSERT_EQ(t.GetCount(), 2u);
             EXPECT_EQ(t.GetSlotInfo(0)->mapName, "m0");
             EXPECT_EQ(t.GetSlotInfo(0)->cameraLookAt[2], 3.0f);
             // The file gives this slot tribeGender 0 and the one before it 5, yet they stand at 1
             // and 0: only the order among the PcSlot elements counts. The Slot element between
             // them takes no place.
             const SPcSlot* second = t.GetSlotInfo(1);
             EXPECT_EQ(second->mapName, "m1");
             // The missing fov is reported and reads as 0, and the slot is kept.
             EXPECT_EQ(second->fov, 0.0f);
             EXPECT_EQ(second->pos[1], 2.0f);
             EXPECT_EQ(second->pos[2], 0.0f) << "a partial triple fills the leading values";
             EXPECT_EQ(t.GetSlotInfo(2), nullptr) << "fewer slots than tribe-genders";
         }},
        {"login scenes count the Camera elements; a comment takes no number",
         "loginModeCamerInfo.xml",
         "<R><Camera mapName='a' orthogonal='1' lightType='1' cameraLookAt='1 2 3' radius='1' longitude='2'"
         " latitude='3' fov='4'/><!-- Camera --><camera mapName='x'/><Camera/></R>",
         {"szmapName", "szorthogonal", "szlightType", "szcameraLookAt", "szradius", "szlongitude", "szlatitude",
          "szfov"},
         [] {
             CLoginModeCamerInfo t;
             t.Load();
             // The element name must match in case: the lower-case camera is passed over like the
             // comment. The last element is therefore number 1, and as it has no attributes it
             // causes the eight reports.
             ASSERT_EQ(t.GetCount(), 2u);
             EXPECT_EQ(t.GetCamera(0)->mapName, "a");
             EXPECT_EQ(t.GetCamera(0)->orthogonal, 1);
             EXPECT_EQ(t.GetCamera(1)->mapName, "");
             EXPECT_EQ(t.GetCamera(2), nullptr);
             // Here a negative index and one past the end both answer nullptr with no report,
             // unlike most lookups in the other camera tables.
             EXPECT_EQ(t.GetCamera(-1), nullptr);
         }},
        {"macro cameras by position whatever their index; other elements reported and skipped",
         "MecrocameraInfo.xml",
         "<R><CameraInfo index='5' fileName='a.cam' loop='0'/><Camera fileName='x'/>"
         "<CameraInfo index='2' fileName='b.cam'/></R>",
         {"!\"Invalid MecroInfo script element\"", "pNote"},
         [] {
             CMecroCameraInfo t;
             t.Load();
             // The index attributes 5 and 2 play no part. The wrongly named Camera between the two
             // entries takes no position either, so b.cam is number 1.
             EXPECT_STREQ(t.GetFileName(0), "a.cam");
             EXPECT_STREQ(t.GetFileName(1), "b.cam");
         }},
        {"experience: the position, not level, places the values",
         "PcStatus.xml",
         "<R><Exp level='1' exp='10' lifeExp='11' combatExp='12'/><Exp level='3' exp='30' lifeExp='31' combatExp='32'/>"
         "<Exp level='2' exp='20' lifeExp='21' combatExp='22'/><Level level='4'/><!-- c --></R>",
         {"pNode->Value() == std::string(\"Exp\")", "szexp", "szlifeExp", "szcombatExp",
          "pNode->Value() == std::string(\"Exp\")", "pElem"},
         [] {
             CPcLvStatusInfo t;
             t.Load();
             EXPECT_EQ(t.GetCount(), 4u);
             // Levels count from 1 by position, and the second argument picks exp, lifeExp or
             // combatExp as 0, 1 or 2. The second element says level 3 but answers for level 2,
             // and the third answers for level 3 with its combatExp of 22.
             EXPECT_EQ(t.GetExp(2, 0), 30);
             EXPECT_EQ(t.GetExp(3, 2), 22);
             // The Level element is reported for its name and its three missing values, yet still
             // takes the fourth position with zeros. The comment after it is reported too but adds
             // no level, so the count stays at 4.
             EXPECT_EQ(t.GetExp(4, 1), 0);
         }},
    });
}

TEST_F(CharacterTableTest, TribeGenderSections)
{
    Run({
        {"tall: ride heights carry over; a missing tribe keeps zeros; a fifth ride is not read",
         "pcCameraTall.xml",
         "<R><Pam><Male default='10' sitDec='-7' eyeAdd='2'><RideTall tall='20'/><RideTall/><RideTall tall='25'/>"
         "</Male><Female default='11' sitDec='-7' eyeAdd='2'><RideTall tall='1'/><RideTall tall='2'/>"
         "<RideTall tall='3'/><RideTall tall='4'/><RideTall tall='5'/></Female><Child/></Pam>"
         "<Human><Male><RideTall/></Male></Human></R>",
         {"sztall", kMaleFemale, "szdefault", "szsitDec", "szeyeAdd", "sztall"},
         [] {
             pcCameraTall t;
             t.Load();
             // Six entries in the order Pam, Human, Turga with male before female, so Human male
             // is 2 and Turga male is 4. They exist whether or not the file names the tribe.
             ASSERT_EQ(t.GetCount(), 6u);
             const STallInfo* pm = t.GetTallInfo(0);
             EXPECT_EQ(pm->defaultTall, 10.0f);
             EXPECT_EQ(pm->rideTall[0], 20.0f);
             // The second ride has no tall and keeps the 20 of the ride before it. The fourth ride
             // has no element at all and stays at 0, so nothing is carried over to it.
             EXPECT_EQ(pm->rideTall[1], 20.0f);
             EXPECT_EQ(pm->rideTall[2], 25.0f);
             EXPECT_EQ(pm->rideTall[3], 0.0f);
             // The fourth value is the last one stored; the fifth, 5, is left out.
             EXPECT_EQ(t.GetTallInfo(1)->rideTall[3], 4.0f);
             const STallInfo* hm = t.GetTallInfo(2);
             // An element that is present but lacks its attributes gets built-in values, here
             // 13.5, -8, 2.4 and 22, and a report for each. The ride value starts afresh for each
             // tribe-gender: 22 is not left over from the heights of Pam female.
             EXPECT_EQ(hm->defaultTall, 13.5f);
             EXPECT_EQ(hm->sitDec, -8.0f);
             EXPECT_FLOAT_EQ(hm->eyeAdd, 2.4f);
             EXPECT_EQ(hm->rideTall[0], 22.0f);
             const STallInfo* turga = t.GetTallInfo(4);
             ASSERT_NE(turga, nullptr);
             // The tribe is absent from the file, so even the built-in values are not applied and
             // the entry keeps its zeros.
             EXPECT_EQ(turga->defaultTall, 0.0f);
         }},
        {"head rotation in radians; a missing tribe-gender is 0",
         "pcHeadRotAdjust.xml",
         "<R><Pam><Male runForward='10'/><Female/></Pam><Turga><Female runForward='-90'/></Turga></R>",
         {"szrunForward"},
         [] {
             CPcHeadRotAdjust t;
             t.Load();
             // The file holds degrees: 10 * pi / 180 is about 0.17453, and the -90 of Turga female
             // becomes -pi / 2.
             EXPECT_NEAR(t.Get(0), 0.17453f, 1e-5f);
             // Pam female is in the file without the attribute and is reported; Human male is not
             // in the file and stays silent. Both answer 0.
             EXPECT_EQ(t.Get(1), 0.0f);
             EXPECT_EQ(t.Get(2), 0.0f);
             EXPECT_NEAR(t.Get(5), -1.5707964f, 1e-6f);
         }},
        {"render-target cameras by position; the Npc section is kept apart",
         "RenderTargetCamerInfo.xml",
         "<R><Human><Female><Camera uiType='equip' orthogonal='1' cameraLookAt='1 2 3' radius='4' longitude='5'"
         " latitude='6' resolution='128 256' fov='7'/><Light/><Camera uiType='status' orthogonal='0'"
         " cameraLookAt='0 0 0' radius='9' longitude='0' latitude='0' resolution='1 1'/></Female></Human>"
         "<Npc><Model typeId='3'><Camera uiType='talk' orthogonal='0' cameraLookAt='0 0 0' radius='1'"
         " longitude='0' latitude='0' resolution='1 1' fov='1'/></Model><Model/></Npc></R>",
         {"szFov", "sztypeId"},
         [] {
             CRenderTargetCamerInfo t;
             t.Load();
             // Index 3 is Human female. The Light element between her two cameras takes no
             // position, so the status camera is number 1.
             EXPECT_EQ(t.GetCameraCount(3), 2u);
             EXPECT_EQ(t.GetCameraCount(0), 0u);
             // The model without a typeId is reported but still counted, and the cameras of this
             // section don't show up in the tribe-gender counts.
             EXPECT_EQ(t.GetNpcModelCount(), 2u);
             const SRenderTargetCamera* first = t.GetCamera(3, 0);
             EXPECT_EQ(first->orthogonal, 1);
             EXPECT_EQ(first->lookAt[1], 2.0f);
             EXPECT_EQ(first->resolution[1], 256.0f);
             EXPECT_EQ(first->fov, 7.0f);
             EXPECT_EQ(t.GetCamera(3, 1)->radius, 9.0f);
         }},
        {"family names per tribe-gender; name styles carry over a missing attribute",
         "NameInfo.xml",
         "<R><Pc><Name type='a' height='2.5' scale='1.5'>"
         "<PcName textColor='255 128 0' fontname='f' fontHeight='12' fontWeight='400' nameSize='1'/>"
         "<PcName textColor='1 2 3' fontHeight='14' fontWeight='700' nameSize='2'/>"
         "<PcName textColor='300 -5 0' fontname='g' fontHeight='1' fontWeight='1' nameSize='1'/></Name>"
         "<Name type='b'/></Pc>"
         "<Npc><Name type='m'><NpcName textColor='0 0 255' fontname='n' fontHeight='9' fontWeight='1' nameSize='1'/>"
         "</Name><Other/></Npc>"
         "<FamilyName><Human><Male><Name type='0' familyName='Ash'/><Name type='1' familyName='Kim'/><Nam/>"
         "</Male></Human><Turga><Female><Name familyName='Park'/></Female></Turga></FamilyName></R>",
         {"szfontName", "szHeight", "szScale", "szType"},
         [] {
             CNameInfo t;
             t.Load();
             EXPECT_EQ(t.GetPcNameCount(), 2);
             EXPECT_EQ(t.GetNpcNameCount(), 1);
             // The third argument runs from -2, so the element's position is that value plus 2: -2
             // is the first name style and 0 the third. Colours are packed with red in the lowest
             // byte: 255 128 0 gives 0xFF + (0x80 << 8) = 0x000080FF.
             EXPECT_EQ(t.GetNameInfo(0, 0, -2)->textColor, 0x000080FFu);
             const SNameInfo* second = t.GetNameInfo(0, 0, -1);
             EXPECT_EQ(second->fontName, "f") << "kept from the style before";
             EXPECT_EQ(second->fontHeight, 14);
             // From 300 -5 0 the parts become 255, 0 and 0. Without the clamp, 300 is 0x12C and
             // would spill over into the green byte.
             EXPECT_EQ(t.GetNameInfo(0, 0, 0)->textColor, 0x000000FFu) << "components are clamped to a byte";
             EXPECT_EQ(t.GetNameInfo(1, 0, -2)->textColor, 0x00FF0000u);
             EXPECT_EQ(t.GetNameHeight(0), 2.5f);
             EXPECT_EQ(t.GetNameScale(0), 1.5f);
             // The second Name has neither height nor scale. Both are reported and read as 0;
             // unlike the font name, the values of the entry before are not kept.
             EXPECT_EQ(t.GetNameHeight(1), 0.0f);
             // Human male has two names, the misspelled Nam being passed over. Turga female's only
             // name has no type, which is reported, but it counts all the same.
             EXPECT_EQ(t.GetFamilyNameCount(2), 2);
             EXPECT_EQ(t.GetFamilyNameCount(5), 1);
             EXPECT_EQ(t.GetFamilyNameCount(0), 0);
             // A family name that isn't there comes back as an empty string, not as a null
             // pointer.
             EXPECT_STREQ(t.GetFamilyName(0, 2), "");
         }},
        {"job classes: kinds by exact name; base skill 2 defaults to -1",
         "PcJobClassInfo.xml",
         "<R><ComBatJob typeId='1' typeName='w' exp='e' pcInfoImageName='p' statusImageName='s' gageType='2'"
         " jobCoolTime='3' baseSkill1='1001'/><lifeJob typeId='1'/><!--LifeJob-->"
         "<TribeClass typeId='0' typeName='Pam' exp='' pcInfoImageName='' statusImageName='' gageType='0'"
         " jobCoolTime='0' baseSkill1='0' baseSkill2='0'/></R>",
         {"szbaseSkill2", "pElem"},
         [] {
             CPcJobClassInfo t;
             t.Load();
             // The lookup goes by kind and typeId, not by position: kind 1 holds the ComBatJob
             // elements and kind 2 the TribeClass elements.
             const SJobClassInfo* warrior = t.GetJobClass(1, 1);
             ASSERT_NE(warrior, nullptr);
             EXPECT_EQ(warrior->typeName, "w");
             EXPECT_EQ(warrior->baseSkill1, 1001);
             // Absent, so it is reported and set to -1. The TribeClass row writes 0 for the same
             // attribute, so a value of 0 in the file stays distinct from a missing one.
             EXPECT_EQ(warrior->baseSkill2, -1);
             EXPECT_EQ(t.GetGageType(1, 1), 2);
             // The lower-case lifeJob doesn't match and the comment is no element, so this kind
             // stays empty.
             EXPECT_EQ(t.GetCount(0), 0u);
             EXPECT_STREQ(t.GetJobClass(2, 0)->typeName.c_str(), "Pam");
         }},
    });
}

TEST_F(CharacterTableTest, LookupsWithRangeChecksAndFallbacks)
{
    // Two parts share slot id 6 but carry the typeIds 3 and 8, so the answer shows which of them a
    // lookup takes.
    WriteXml("PcCustomizingInfo.xml",
             "<R><CustomizingPart><Part slotId='6' slotName='b'>" + Selects(6, "<custom typeId='3' name='n'/>") +
                 "</Part><Part slotId='6' slotName='later'>" + Selects(6, "<custom typeId='8' name='m'/>") +
                 "</Part></CustomizingPart></R>");
    WriteXml("PcSelectSlotInfo.xml", "<R><PcSlot mapName='m' orthogonal='0' lightType='0' cameraLookAt='0 0 0'"
                                     " radius='1' longitude='1' latitude='1' fov='1'/></R>");
    // Three name styles for one type, the last two without attributes. They still take their
    // positions, so the states -2, -1 and 0 are valid for this entry.
    WriteXml("NameInfo.xml", "<R><Npc><Name type='0'><NpcName textColor='1 1 1' fontname='f' fontHeight='1'"
                             " fontWeight='1' nameSize='1'/><NpcName/><NpcName/></Name></Npc></R>");
    WriteXml("pcCameraTall.xml", "<R><Pam><Male default='1' sitDec='1' eyeAdd='1'/></Pam></R>");
    WriteXml("RenderTargetCamerInfo.xml", "<R><Pam><Male><Camera uiType='a' orthogonal='0' cameraLookAt='0 0 0'"
                                          " radius='5' longitude='0' latitude='0' resolution='1 1' fov='1'/>"
                                          "</Male></Pam></R>");
    WriteXml("MecrocameraInfo.xml", "<R><CameraInfo index='0' fileName='a.cam' loop='0'/></R>");
    WriteXml("PcStatus.xml", "<R><Exp level='1' exp='1' lifeExp='2' combatExp='3'/></R>");
    CPcCustomizingInfo customizing;
    CPcSelectslotInfo slots;
    CNameInfo names;
    pcCameraTall tall;
    CRenderTargetCamerInfo renderTarget;
    CMecroCameraInfo macros;
    CPcHeadRotAdjust headRot;
    CPcJobClassInfo jobs;
    CPcLvStatusInfo levels;
    // The tables are loaded once and shared by the rows below, which hold them by reference. Head
    // rotation and job classes get no document in this test, so their rows show the answers of
    // tables without entries.
    for (auto load : std::initializer_list<std::function<void()>>{
             [&] { customizing.Load(); }, [&] { slots.Load(); }, [&] { names.Load(); }, [&] { tall.Load(); },
             [&] { renderTarget.Load(); }, [&] { macros.Load(); }, [&] { headRot.Load(); }, [&] { jobs.Load(); },
             [&] { levels.Load(); }})
        load();
    // Drops the reports that the sparse documents cause while loading; the rows are to see only
    // those of the lookups.
    ClearReports();

    const char* const kPartIndex = "partIndex>=0 && partIndex<int(it->second.customPartList[tribeGender].size())";
    const char* const kState = "infoRaceRelationState>=0 && infoRaceRelationState<int(it->second.size())";
    const char* const kTall = "tribeGenderType>=0 && tribeGenderType<int(m_tallInfoes.size())";
    const char* const kUiType = "uiCamerType>=0 && uiCamerType<int(m_targetModeCamerList[tribeGenderType].size())";
    struct LookupCase
    {
        const char* name;
        std::function<void()> check;
        std::vector<std::string> reports;
    };
    const std::vector<LookupCase> cases = {
        {"customising: two parts with one slot id answer from the first; absent slots are silent",
         [&] {
             // 3 comes from the first part with this slot id; the 8 of the later one is not
             // reached.
             EXPECT_EQ(customizing.GetPartTypeId(6, 0, 0), 3);
             // An absent slot is an ordinary answer: -1, nullptr or 0 and no report. Only an index
             // outside its range is reported, as the next row shows.
             EXPECT_EQ(customizing.GetPartTypeId(9, 0, 0), -1);
             EXPECT_EQ(customizing.GetPartName(9, 0, 0), nullptr);
             EXPECT_EQ(customizing.GetPartCount(9, 0), 0);
         },
         {}},
        {"customising: tribe-gender and part index outside their lists",
         [&] {
             // The slot exists, so the tribe-gender is checked next: 6 is one past the last and -1
             // lies before the first. With a valid tribe-gender the part index is checked against
             // a list of one, where 1 and -1 both fail.
             EXPECT_EQ(customizing.GetPartCount(6, 6), 0);
             EXPECT_EQ(customizing.GetPartTypeId(6, -1, 0), -1);
             EXPECT_EQ(customizing.GetPartTypeId(6, 0, 1), -1);
             EXPECT_EQ(customizing.GetPartName(6, 0, -1), nullptr);
         },
         {kTgCheck, kTgCheck, kPartIndex, kPartIndex}},
        {"select slots",
         [&] {
             EXPECT_NE(slots.GetSlotInfo(0), nullptr);
             // 3 is a valid tribe-gender but the file has just one slot, so the answer is nullptr
             // without a report. 6 is outside the range itself and causes the one report of this
             // row.
             EXPECT_EQ(slots.GetSlotInfo(3), nullptr);
             EXPECT_EQ(slots.GetSlotInfo(6), nullptr);
         },
         {kTgCheck}},
        {"names: states outside the entry, absent keys and kinds",
         [&] {
             EXPECT_NE(names.GetNameInfo(1, 0, 0), nullptr);
             // State 1 becomes position 3 and state -3 becomes position -1, both outside the three
             // styles.
             EXPECT_EQ(names.GetNameInfo(1, 0, 1), nullptr);
             EXPECT_EQ(names.GetNameInfo(1, 0, -3), nullptr);
             // The absent type, the absent Pc section and the unknown kind each report a text with
             // the arguments. It shows the state after 2 has been added, so a state of 0 appears
             // there as 2.
             EXPECT_EQ(names.GetNameInfo(1, 1, 0), nullptr);
             EXPECT_EQ(names.GetNameInfo(0, 0, 0), nullptr);
             EXPECT_EQ(names.GetNameInfo(2, 0, 0), nullptr);
             EXPECT_EQ(names.GetFamilyNameCount(6), 0);
             // The height and scale lookups don't report; an entry that doesn't exist simply
             // answers 0.
             EXPECT_EQ(names.GetNameScale(3), 0.0f);
         },
         {kState, kState, "!\"CNameInfo::GetNameInfo()\" | nameType(1) pcType(1) raceRelationState(2)",
          "!\"CNameInfo::GetNameInfo()\" | nameType(0) pcType(0) raceRelationState(2)",
          "!\"CNameInfo::GetNameInfo()\" | nameType(2) pcType(0) raceRelationState(2)", kTgTypeCheck}},
        {"cameras: tall, render target, macro",
         [&] {
             // The file names only Pam male, but a loaded file always gives six entries, so 5 is
             // valid and 6 is the first index outside.
             EXPECT_NE(tall.GetTallInfo(5), nullptr);
             EXPECT_EQ(tall.GetTallInfo(6), nullptr);
             EXPECT_EQ(renderTarget.GetCamera(0, 0)->radius, 5.0f);
             // Both a bad camera number and a bad tribe-gender are reported and answered with a
             // camera of zeros. Returning null here would break callers that read the result
             // without a test.
             const SRenderTargetCamera* none = renderTarget.GetCamera(0, 1);
             ASSERT_NE(none, nullptr) << "the views use the camera unchecked";
             EXPECT_EQ(none->radius, 0.0f);
             ASSERT_NE(renderTarget.GetCamera(-1, 0), nullptr);
             EXPECT_EQ(macros.GetFileName(1), nullptr);
         },
         {kTall, kUiType, kTgTypeCheck, "mecroIndex>=0 && mecroIndex<int(m_cameraInfo.size())"}},
        {"head rotation, job classes and experience",
         [&] {
             EXPECT_EQ(headRot.Get(6), 0.0f);
             // An unknown kind of job gives nullptr, or 0 for the gage type, without a report;
             // only the head rotation above reports its index.
             EXPECT_EQ(jobs.GetJobClass(3, 0), nullptr);
             EXPECT_EQ(jobs.GetGageType(-1, 0), 0);
             // The type 7 is outside its range too, yet nothing is reported, which shows that
             // level 0 returns before the type is looked at.
             EXPECT_EQ(levels.GetExp(0, 7), 0) << "level 0 answers 0 before any check";
             EXPECT_EQ(levels.GetExp(1, 2), 3);
             // The types 0 to 2 are valid, so 3 causes the first levelType report. The level
             // itself exists.
             EXPECT_EQ(levels.GetExp(1, 3), 0);
             // Inside the permitted range but beyond the single level of the file: 0 without a
             // report. The levels 99 and -1 below are outside the range and are reported.
             EXPECT_EQ(levels.GetExp(2, 0), 0) << "a level the file does not hold";
             EXPECT_EQ(levels.GetExp(99, 0), 0);
             EXPECT_EQ(levels.GetExp(-1, 0), 0);
         },
         {kTgTypeCheck, "levelType>=0 && levelType<LV_EXP_SIZE", "level>=1 && level<LV_SIZE",
          "level>=1 && level<LV_SIZE"}},
    };
    for (const LookupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearReports();
        c.check();
        EXPECT_EQ(Got(), c.reports);
    }
}

TEST_F(CharacterTableTest, MissingFilesLeaveEmptySafeTables)
{
    CPcCustomizingInfo customizing;
    CPcSelectslotInfo slots;
    CNameInfo names;
    pcCameraTall tall;
    CRenderTargetCamerInfo renderTarget;
    CLoginModeCamerInfo login;
    CMecroCameraInfo macros;
    CPcHeadRotAdjust headRot;
    CPcJobClassInfo jobs;
    CPcLvStatusInfo levels;
    customizing.Load();
    slots.Load();
    names.Load();
    tall.Load();
    renderTarget.Load();
    login.Load();
    macros.Load();
    headRot.Load();
    jobs.Load();
    levels.Load();
    // A missing file is no assertion: loading goes on without a report. This has to be checked
    // before the lookups, as three of them do report.
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(customizing.GetPartCount(0, 0), 0);
    EXPECT_EQ(slots.GetSlotInfo(0), nullptr);
    EXPECT_EQ(names.GetNameHeight(0), 0.0f);
    // With no file the list has no entries at all, so even index 0 is out of range and reported. A
    // file with a single tribe would have given six entries.
    EXPECT_EQ(tall.GetTallInfo(0), nullptr);
    // Tribe-gender 0 is valid but has no cameras, so the camera number is reported and the camera
    // of zeros is returned instead of null.
    EXPECT_NE(renderTarget.GetCamera(0, 0), nullptr);
    EXPECT_EQ(login.GetCamera(0), nullptr);
    EXPECT_EQ(macros.GetFileName(0), nullptr);
    EXPECT_EQ(headRot.Get(0), 0.0f);
    EXPECT_EQ(jobs.GetGageType(1, 1), 0);
    EXPECT_EQ(levels.GetExp(1, 1), 0);
    // Exactly three lookups report, in the order they were called: tall, render target and macro
    // camera, whose index checks run against lists that are now empty. The other tables treat an
    // absent entry as an ordinary answer and stay silent.
    EXPECT_EQ(Got(), (std::vector<std::string>{
                         "tribeGenderType>=0 && tribeGenderType<int(m_tallInfoes.size())",
                         "uiCamerType>=0 && uiCamerType<int(m_targetModeCamerList[tribeGenderType].size())",
                         "mecroIndex>=0 && mecroIndex<int(m_cameraInfo.size())"}));
}
