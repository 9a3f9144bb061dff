// The world and interface tables by loader family (asserted element names, filtered
// children, children by position, presets and the shared number) and by lookup rule (sorted
// keys with and without a report, positions with and without range reports, two-level
// colours), each family a table of small files.
#include "TableTestSupport.h"

#include "client/tables/ActivePropInfo.h"
#include "client/tables/DecalInfo.h"
#include "client/tables/LoadingScreenInfo.h"
#include "client/tables/MapTargetInfo.h"
#include "client/tables/MenuInfo.h"
#include "client/tables/PropAniInfo.h"
#include "client/tables/QuestInfo.h"
#include "client/tables/ServerErrorInfo.h"
#include "client/tables/WaveControllerInfo.h"
#include "platform/os/CodePage.h"

#include <algorithm>
#include <array>
#include <functional>

namespace
{
struct WorldCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // file below xmls/, body
    std::vector<std::string> reports; // expression, or "expression | text" for reports with a text
    std::function<void()> check;      // loads and looks up; may add reports of its own
};

// The decal and camera-wave settings are process-wide: the cases' files replace them, so the
// suite puts back what it found for the tests that run after it in the same process.
struct SSavedWorldSettings
{
    std::string shadowTexture = CDecalInfo::ms_shadowTextureName;
    std::string selectionTexture = CDecalInfo::ms_selectionTextureName;
    std::string groundSelectionTexture = CDecalInfo::ms_groundSelectionTextureName;
    std::string moveDestTexture = CDecalInfo::ms_mouseClickMoveDestTextureName;
    float shadowDimmer = CDecalInfo::ms_shadowDimmer;
    std::array<float, 3> highlight = {CDecalInfo::ms_selectionHighlight[0], CDecalInfo::ms_selectionHighlight[1],
                                      CDecalInfo::ms_selectionHighlight[2]};
    std::array<CDecalInfo::SColor, CDecalInfo::DECAL_COLOR_SIZE> colors = [] {
        std::array<CDecalInfo::SColor, CDecalInfo::DECAL_COLOR_SIZE> all;
        std::copy(std::begin(CDecalInfo::ms_decalColors), std::end(CDecalInfo::ms_decalColors), all.begin());
        return all;
    }();
    bool waveActive = CWaveControllerInfo::ms_active;
    std::vector<SWaveMotion> waveMotions = CWaveControllerInfo::ms_motions;

    void Restore() const
    {
        CDecalInfo::ms_shadowTextureName = shadowTexture;
        CDecalInfo::ms_selectionTextureName = selectionTexture;
        CDecalInfo::ms_groundSelectionTextureName = groundSelectionTexture;
        CDecalInfo::ms_mouseClickMoveDestTextureName = moveDestTexture;
        CDecalInfo::ms_shadowDimmer = shadowDimmer;
        std::copy(highlight.begin(), highlight.end(), std::begin(CDecalInfo::ms_selectionHighlight));
        std::copy(colors.begin(), colors.end(), std::begin(CDecalInfo::ms_decalColors));
        CWaveControllerInfo::ms_active = waveActive;
        CWaveControllerInfo::ms_motions = waveMotions;
    }
};

class WorldTableTest : public TableTest
{
protected:
    void TearDown() override
    {
        m_saved.Restore();
        TableTest::TearDown();
    }
    SSavedWorldSettings m_saved;

    void Run(const std::vector<WorldCase>& cases)
    {
        for (const WorldCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::error_code ec;
            std::filesystem::remove_all(m_dir.Path() / "xmls", ec);
            for (const auto& file : c.files)
                WriteXml(file.first, file.second);
            ClearReports();
            c.check();
            std::vector<std::string> got;
            for (const SReport& r : m_reports)
                got.push_back(r.text.empty() ? r.expression : r.expression + " | " + r.text);
            EXPECT_EQ(got, c.reports);
        }
    }
};

std::string Named(const char* element)
{
    return std::string("pNode->Value() == std::string(\"") + element + "\")";
}

const char* const kFullProp = "typeId='5' digAni='11' gatherAni='12' cutAni='13' searchAni='14' digEffectId='21' "
                              "gatherEffectId='22' cutEffectId='23' searchEffectId='24'";
} // namespace

TEST_F(WorldTableTest, AssertedNames)
{
    std::vector<WorldCase> cases = {
        {"prop animations: loot kind 2 gives the cut values; an absent prop leaves the outputs",
         {{"PropAniInfo.xml", std::string("<R><Prop ") + kFullProp + "/></R>"}},
         {},
         [] {
             CPropAniInfo t;
             t.Load();
             int32_t ani = 0, effect = -1;
             t.GetPropAni(2, 5, ani, effect);
             EXPECT_EQ(ani, 13);
             EXPECT_EQ(effect, 23);
             ani = 0, effect = -1;
             t.GetPropAni(2, 6, ani, effect);
             EXPECT_EQ(ani, 0);
             EXPECT_EQ(effect, -1);
         }},
        {"prop animations: a zero animation and a misspelt element are reported and stored",
         {{"PropAniInfo.xml", "<R><Prop typeId='1' digAni='1' gatherAni='0' cutAni='3' searchAni='4' "
                              "digEffectId='1' gatherEffectId='2' cutEffectId='3' searchEffectId='4'/>"
                              "<Porp " +
                                  std::string(kFullProp) + "/><!-- c --></R>"}},
         {"0!=gatherAni", Named("Prop"), Named("Prop"), "pElem"},
         [] {
             CPropAniInfo t;
             t.Load();
             EXPECT_EQ(t.GetCount(), 2u);
             int32_t ani = 9, effect = 9;
             t.GetPropAni(1, 1, ani, effect);
             EXPECT_EQ(ani, 0);
             EXPECT_EQ(effect, 2);
         }},
        {"prop animations: a loot kind outside 0..3 is reported and writes nothing",
         {{"PropAniInfo.xml", std::string("<R><Prop ") + kFullProp + "/></R>"}},
         {"lootType>=0 && lootType<PROP_ANI_SIZE", "lootType>=0 && lootType<PROP_ANI_SIZE"},
         [] {
             CPropAniInfo t;
             t.Load();
             int32_t ani = 7, effect = 7;
             t.GetPropAni(4, 5, ani, effect);
             t.GetPropAni(-1, 5, ani, effect);
             EXPECT_EQ(ani, 7);
             EXPECT_EQ(effect, 7);
         }},
        {"world map: misnamed levels are reported and read all the same",
         {{"WorldmapTargetInfo.xml",
           "<R><Worldmap continentID='4' areaTypeID='1' continentName='c' imageName='i' frameimageName='f'>"
           "<Area continentID='4' mapTypeID='0'><Naming namingID='1' mapTargetID='9'>"
           "<Place placeType='0'><PlaceList placeID='0' mapTargetID='31'/><Plce placeID='1' mapTargetID='32'/>"
           "</Place></Naming></Area><Aera continentID='4' mapTypeID='1'/></Worldmap>"
           "<Worldmap continentID='4' areaTypeID='2' continentName='d' imageName='i' frameimageName='f'/></R>"}},
         {"pElem->Value() == std::string(\"PlaceList\")", "pElem->Value() == std::string(\"Area\")"},
         [] {
             CWorldmapTargetInfo t;
             t.Load();
             ASSERT_EQ(t.GetContinentList().size(), 2u);
             EXPECT_EQ(t.GetContinent(4)->continentName, "c") << "the first continent in file order";
             EXPECT_EQ(t.GetPlaceMapTargetId(0, 0, 0, 0, 1), 32);
             ASSERT_NE(t.GetArea(0, 1), nullptr);
             EXPECT_EQ(t.GetArea(0, 1)->mapTypeID, 1);
             EXPECT_EQ(t.GetArea(0, 2), nullptr);
             EXPECT_EQ(t.GetContinent(5), nullptr);
         }},
        {"world map: missing attributes report their texts and keep 0",
         {{"WorldmapTargetInfo.xml", "<R><Worldmap><Area><Naming><Place><PlaceList/></Place></Naming></Area>"
                                     "</Worldmap></R>"}},
         {"szcontinentID", "szmapTypeID", "szcontinentName", "szimageName", "szframeimageName", "szareaID",
          "szmapTypeID", "sznamingID", "szmapTypeID", "szplaceType", "szareaID", "szmapTargetID"},
         [] {
             CWorldmapTargetInfo t;
             t.Load();
             EXPECT_EQ(t.GetPlaceMapTargetId(0, 0, 0, 0, 0), 0);
         }},
        {"command menu: asserted names and attributes; an absent command is reported",
         {{"CommandMenuInfo.xml", "<R><Menu typeID='3' toolTip='t' imagename1='a' imagename2='b' imagename3='c' "
                                  "imagename4='d' imagename5='e'/><Menu typeID='4' toolTip='u'/></R>"}},
         {"szimagename1", "szimagename2", "szimagename3", "szimagename4", "szimagename5",
          "false | GetCommandmenuButtonImage typeID 5"},
         [] {
             CCommandMenuInfo t;
             t.Load();
             ASSERT_NE(t.GetCommandmenuButtonImage(3), nullptr);
             EXPECT_EQ(t.GetCommandmenuButtonImage(3)->imagename5, "e");
             EXPECT_EQ(t.GetCommandmenuButtonImage(4)->imagename1, "");
             EXPECT_EQ(t.GetCommandmenuButtonImage(5), nullptr);
         }},
        {"active props: a later type id replaces; a prop without name is reported and left out",
         {{"ActivePropInfo.xml", "<R><Prop typeID='8' propName='a' dig='1'/><Prop typeID='8' propName='b' dig='0' "
                                 "effectID='1' questEffectID='2' gather='3' cut='4' search='5'/>"
                                 "<Prop typeID='9'/></R>"}},
         {"pNote", "pNote", "pNote", "pNote", "pNote", "pNote"},
         [] {
             CActivePropInfo t;
             t.Load();
             ASSERT_NE(t.Find(8), nullptr);
             EXPECT_EQ(t.Find(8)->propName, "b");
             EXPECT_EQ(t.Find(8)->dig, 0) << "the collecting window hides the dig button";
             EXPECT_EQ(t.Find(8)->search, 5);
             EXPECT_EQ(t.Find(9), nullptr);
         }},
        {"active props: a number that is no number takes the one read before it",
         {{"ActivePropInfo.xml", "<R><Prop typeID='8' propName='a' effectID='31' questEffectID='x' gather='1' "
                                 "cut='0' dig='0' search='0'/></R>"}},
         {},
         [] {
             CActivePropInfo t;
             t.Load();
             EXPECT_EQ(t.Find(8)->questEffectID, 31);
         }},
        {"wave motions: lower-case type reported and left out; no bind skipped silently",
         {{"WaveControllerInfo.xml",
           "<R active='2'><MotionData bind='c' type='rot' dir='LEFT'/><MotionData type='ROT' dir='UP'/>"
           "<MotionData bind='c' type='MOVE' dir='BACK' iCount='3' fRange='1.5' fLength='0.25' fDelay='0.5' "
           "bRestore='2' bChangeDir='0'/><MotionData bind='c' type='ROT' dir='SIDE'/><Motion bind='c' "
           "type='ROT' dir='DOWN'/></R>"}},
         {"0 | rot", "0 | SIDE", Named("MotionData"), "false | motion(-1)", "false | motion(3)"},
         [] {
             CWaveControllerInfo::Load();
             EXPECT_TRUE(CWaveControllerInfo::ms_active);
             ASSERT_EQ(CWaveControllerInfo::ms_motions.size(), 3u);
             const SWaveMotion& m = CWaveControllerInfo::GetMotion(1);
             EXPECT_EQ(m.type, 1);
             EXPECT_EQ(m.dir, 5);
             EXPECT_EQ(m.iCount, 3);
             EXPECT_FLOAT_EQ(m.fLength, 0.25f);
             EXPECT_TRUE(m.bRestore);
             EXPECT_FALSE(m.bChangeDir);
             EXPECT_EQ(CWaveControllerInfo::GetMotion(2).dir, 3) << "the misnamed element is read";
             EXPECT_EQ(CWaveControllerInfo::GetMotion(0).iCount, 0);
             EXPECT_EQ(CWaveControllerInfo::GetMotion(-1).iCount, 0);
             EXPECT_EQ(CWaveControllerInfo::GetMotion(3).iCount, 0);
         }},
        {"wave motions: without \"active\" the switch is off",
         {{"WaveControllerInfo.xml", "<R><MotionData bind='c' type='ROT' dir='UP'/></R>"}},
         {},
         [] {
             CWaveControllerInfo::ms_active = true;
             CWaveControllerInfo::Load();
             EXPECT_FALSE(CWaveControllerInfo::ms_active);
             EXPECT_EQ(CWaveControllerInfo::ms_motions.size(), 2u);
         }},
    };
    Run(cases);
}

TEST_F(WorldTableTest, FilteredChildren)
{
    std::vector<WorldCase> cases = {
        {"map targets: other names skipped; missing attributes reported with their texts",
         {{"MapTargetInfo.xml", "<R><MapTarget typeId='2' exp='e' worldIndex='1' worldMapTypeId='100' posX='1.5' "
                                "posY='2' posZ='3' imageName='i' worldImageName='w' worldImageX='16' "
                                "worldImageY='8'/><Mapt typeId='3'/><!-- c --><MapTarget typeId='1'/></R>"}},
         {"szexp", "szworldIndex", "szworldMapTypeId", "szposX", "szposY", "szposZ", "szimageName", "szWorldImageName",
          "szworldImageX", "szworldImageY"},
         [] {
             CMapTargetInfo t;
             t.Load();
             EXPECT_EQ(t.GetCount(), 2u);
             const SMapTargetInfo* m = t.GetMapTargetInfo(2);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->worldMapTypeId, 100);
             EXPECT_FLOAT_EQ(m->pos[0], 1.5f);
             EXPECT_EQ(m->worldImageName, "w");
             EXPECT_EQ(t.GetMapTargetInfo(1)->worldIndex, 0);
             EXPECT_EQ(t.GetMapTargetInfo(3), nullptr);
         }},
        {"mini-map: areas and world areas keep document order; an empty image is reported",
         {{"MinimapInfo.xml", "<R><Area name='a' width='1' height='1'><Map name='m0' imageName='i0' "
                              "worldMapTypeId='7'/><Map name='m1' imageName=''/></Area><WorldAreaMap><Map typeId='0' "
                              "name='w' imageName='wi' frameimageName='wf' width='2' height='3' offSetX='-1' "
                              "offSetY='1'/></WorldAreaMap><area/><Area name='b' width='1' height='1'/></R>"}},
         {"!std::string(szImgName).empty()", "szworldMapTypeId"},
         [] {
             CMinimapInfo t;
             t.Load();
             ASSERT_EQ(t.GetAreaList().size(), 2u);
             EXPECT_EQ(t.GetAreaList()[1].name, "b");
             EXPECT_EQ(t.GetMapTypeId(0, 0), 7);
             EXPECT_EQ(t.GetMapTypeId(0, 1), -1) << "no worldMapTypeId";
             EXPECT_STREQ(t.GetMapName(0, 1), "m1");
             EXPECT_EQ(t.GetWorldAreaMap(0)->offSetX, -1);
         }},
        {"local areas: the position applies until the next; the later name id wins; negative ids",
         {{"LocalAreaInfo.xml", "<R><AreaInfo name='a' nameID='1' wallpapername='w' showtime='5' width='6' "
                                "height='7'/><AreaInfoPos posX='10.5' posY='20'/><AreaInfo name='b' nameID='2' "
                                "wallpapername='w' showtime='12x' width='6' height='7'/><AreaInfo name='c' "
                                "nameID='2' wallpapername='w2' showtime='1' width='1' height='1'/><AreaInfo "
                                "name='d' nameID='-3' wallpapername='w' showtime='1' width='1' height='1'/>"
                                "<Areainfo nameID='4'/></R>"}},
         {"nameID > -1"},
         [] {
             CLocalAreaInfo t;
             t.Load();
             EXPECT_FLOAT_EQ(t.GetLocalAreaInfo(1)->posX, 0.0f);
             EXPECT_FLOAT_EQ(t.GetLocalAreaInfo(2)->posX, 10.5f);
             EXPECT_EQ(t.GetLocalAreaInfo(2)->name, "c");
             EXPECT_NE(t.GetLocalAreaInfo(-3), nullptr);
             EXPECT_EQ(t.GetLocalAreaInfo(4), nullptr);
             EXPECT_EQ(t.GetLocalAreaInfo(1)->showtime, 5);
         }},
        {"local areas: missing texts are reported and give 0",
         {{"LocalAreaInfo.xml", "<R><AreaInfoPos/><AreaInfo nameID='1'/></R>"}},
         {"szPosX", "szPosY", "szName", "szWallpaperName", "szShowTime", "szWidth", "szHeight"},
         [] {
             CLocalAreaInfo t;
             t.Load();
             EXPECT_EQ(t.GetLocalAreaInfo(1)->width, 0);
         }},
        {"loading screens: screens and help texts interleaved; an empty help keeps its place",
         {{"LoadingScreenInfo.xml", "<R><LoadingHelp helpDetail='h0'/><Screen areaIndex='200' screenFilename='b'/>"
                                    "<LoadingHelp/><Screen areaIndex='100' screenFilename='a'/><Screen "
                                    "areaIndex='100' screenFilename='a'/><LoadingHelp helpDetail='h2'/></R>"}},
         {"szhelpDetail"},
         [] {
             CLoadingScreenInfo t;
             t.Load();
             EXPECT_STREQ(t.GetLoadingImageName(100), "a");
             EXPECT_STREQ(t.GetLoadingImageName(200), "b");
             ASSERT_EQ(t.GetHelpDetailCount(), 3);
             EXPECT_STREQ(t.GetHelpDetail(1), "");
             EXPECT_STREQ(t.GetHelpDetail(2), "h2");
         }},
        {"server errors and images: ids as decimal text; case-different names skipped",
         {{"ServerErrorInfo.xml", "<R><Message id='12ab' text='t' type='1'/><Message id='x9' text='z'/>"
                                  "<message id='5' text='no'/><Message id='7'/></R>"},
          {"ServerImageInfo.xml", "<R><Image id='3' image='i.dds' uiType='2'/><Message id='4' image='no'/></R>"}},
         {},
         [] {
             CServerErrorInfo errors;
             errors.Load();
             CServerImageInfo images;
             images.Load();
             ASSERT_NE(errors.GetServerErrorInfo(12), nullptr);
             EXPECT_EQ(errors.GetServerErrorInfo(12)->type, 1);
             EXPECT_EQ(errors.GetServerErrorInfo(0)->text, "z");
             EXPECT_EQ(errors.GetServerErrorInfo(5), nullptr);
             EXPECT_EQ(errors.GetServerErrorInfo(7)->text, "");
             EXPECT_EQ(images.GetServerImageInfo(3)->image, "i.dds");
             EXPECT_EQ(images.GetServerImageInfo(3)->uiType, 2);
             EXPECT_EQ(images.GetServerImageInfo(4), nullptr);
         }},
        {"emoticons: by id and by name; a prefix is not a name",
         {{"EmoticonInfo.xml", "<R><Emoticon id='2' name='/smile' effectId='5' motionID='6'/><Emoticon id='1' "
                               "name='/sit' motionID='3'/><Emote id='3' name='/x'/></R>"}},
         {"szEffectId"},
         [] {
             CEmoticonInfo t;
             t.Load();
             int32_t effect = 0, motion = 0;
             EXPECT_TRUE(t.GetEmoticon(1, effect, motion));
             EXPECT_EQ(effect, -1);
             EXPECT_EQ(motion, 3);
             EXPECT_EQ(t.FindEmoticon("/smile", effect, motion), 2);
             EXPECT_EQ(effect, 5);
             effect = motion = 42;
             EXPECT_EQ(t.FindEmoticon("/smi", effect, motion), 0);
             EXPECT_EQ(t.FindEmoticon("/x", effect, motion), 0);
             EXPECT_FALSE(t.GetEmoticon(3, effect, motion));
             EXPECT_EQ(effect, 42);
         }},
        {"vehicles: other names skipped; an index outside the list gives the default",
         {{"vehicleInfo.xml", "<R><Vehicle kfm='a.kfm'/><Horse kfm='h.kfm'/><Vehicle/></R>"}},
         {"szkfm"},
         [] {
             CVehicleInfo t;
             t.Load();
             EXPECT_EQ(t.GetCount(), 2u);
             EXPECT_STREQ(t.GetKfmName(0), "a.kfm");
             EXPECT_STREQ(t.GetKfmName(-1), "mov_batoo02.kfm");
             EXPECT_STREQ(t.GetKfmName(2), "mov_batoo02.kfm");
         }},
        {"pop-up menus: entries, sets and the last maxdistance; nothing is asserted",
         {{"Menuinfo.xml", "<R><menuiteminfo index='4' text='t' distance='2.5' image3='i3'/><menusetinfo "
                           "maxdistance='3'><s setindex='1'><i itemindex='0'/><i/><i itemindex='2'/></s></menusetinfo>"
                           "<menuiteminfo/><menusetinfo maxdistance='8'><s/></menusetinfo><other/></R>"}},
         {},
         [] {
             CMenuInfo t;
             t.Load();
             ASSERT_EQ(t.GetMenuItemCount(), 2u);
             EXPECT_EQ(t.GetMenuItem(0)->image3, "i3");
             EXPECT_FLOAT_EQ(t.GetMenuItem(0)->distance, 2.5f);
             EXPECT_EQ(t.GetMenuItem(2), nullptr);
             ASSERT_NE(t.GetMenuSet(0), nullptr);
             EXPECT_EQ(t.GetMenuSet(0)->items, (std::vector<int32_t>{0, 2}));
             EXPECT_EQ(t.GetMenuSet(1)->setindex, 0);
             EXPECT_EQ(t.GetMenuSet(2), nullptr);
             EXPECT_FLOAT_EQ(t.GetMaxDistance(), 8.0f);
         }},
        {"quests: list entries name files; missing files and refused names add nothing",
         {{"questList.xml", "<R><quest fileName='a.xml'/><quest fileName='missing.xml'/><quest/>"
                            "<quest fileName='..\\ItemInfo.xml'/><quest fileName='sub\\b.xml'/></R>"},
          {"quest/a.xml", "<R><Quest typeID='1' typeName='one' group='70000' NPC='n' reportTo='r' cancelable='2' "
                          "repeatable='0' lv='3' desc='d' difficulty='x' ChoiceRewardLimit='2' rewardEXP='1' "
                          "rewardLifeJobEXP='2' rewardCombatJobEXP='3' relativeJob='LIFE'><BasicReward typeID='111' "
                          "count='2'/><ChoiceReward typeID='201'/><Subject typeName='s' desc='sd'><subjectPos "
                          "subjectStr='Wolf' mapTargetId='4'/><subjectPos subjectStr='Wolf' mapTargetId='5'/>"
                          "<subjectPos mapTargetId='6'/></Subject><Subject npc='np'/></Quest>"
                          "<Quest typeID='2' typeName='t' group='1' NPC='n' reportTo='r' cancelable='0' "
                          "repeatable='1' lv='1' desc='d' difficulty='x' rewardEXP='1' rewardLifeJobEXP='2' "
                          "rewardCombatJobEXP='3' relativeJob='life'/></R>"},
          {"quest/sub/b.xml", "<R><Quest typeID='2' typeName='dup' group='1' NPC='n' reportTo='r' cancelable='0' "
                              "repeatable='1' lv='1' desc='d' difficulty='x' ChoiceRewardLimit='0' rewardEXP='1' "
                              "rewardLifeJobEXP='2' rewardCombatJobEXP='3' relativeJob='COMBAT'/></R>"}},
         {"szChoiceRewardLimit", "szfileName", "IsQuestFileName(szfileName) | ..\\ItemInfo.xml"},
         [] {
             CQuestInfo t;
             t.Load();
             EXPECT_EQ(t.GetCount(), 3u);
             const SQuestInfo* q = t.GetQuestInfo(1);
             ASSERT_NE(q, nullptr);
             EXPECT_EQ(q->group, 4464);
             EXPECT_EQ(q->lv, 3);
             EXPECT_TRUE(q->cancelable);
             EXPECT_EQ(q->relativeJob, 1);
             ASSERT_EQ(q->BasicReward.size(), 1u);
             EXPECT_EQ(q->BasicReward[0].count, 2);
             EXPECT_EQ(q->ChoiceReward[0].count, 0);
             ASSERT_EQ(q->subject.size(), 2u);
             EXPECT_EQ(q->subject[0].desc, "sd");
             EXPECT_EQ(q->subject[1].npc, "np");
             EXPECT_EQ(q->subject[1].desc, "");
             EXPECT_EQ(q->subject[0].subjectPos.size(), 1u);
             const SQuestInfo* two = t.GetQuestInfo(2);
             ASSERT_NE(two, nullptr);
             EXPECT_TRUE(two->relativeJob == 0 || two->relativeJob == 2) << "one of the two records";
         }},
        {"quests: a missing list is reported, the icons are still read",
         {{"QuestInfo.xml", "<R><QuestIcon><Group typeId='1' imageName='g1'/></QuestIcon><LevelList><Level "
                            "typeId='1' imageName='l1'/><Level/></LevelList><Other/></R>"}},
         {"false", "szId", "szfileName"},
         [] {
             CQuestInfo t;
             t.Load();
             const char* group = "keep";
             const char* level = "keep";
             EXPECT_TRUE(t.GetQuestIconImages(1, 1, group, level));
             EXPECT_STREQ(group, "g1");
             EXPECT_STREQ(level, "l1");
             group = "keep";
             EXPECT_TRUE(t.GetQuestIconImages(2, 0, group, level)) << "the level without typeId is key 0";
             EXPECT_STREQ(group, "keep");
             EXPECT_FALSE(t.GetQuestIconImages(1, 2, group, level));
             EXPECT_STREQ(group, "g1");
         }},
    };
    Run(cases);
}

TEST_F(WorldTableTest, ChildrenByPositionAndDataSizedArrays)
{
    std::vector<WorldCase> cases = {
        {"decals: the first five children are the colours; later ones are not read",
         {{"decal.xml", "<R shadowTextureName='s' selectionTextureName='se' groundSelectionTextureName='g' "
                        "mouseClickMoveDestTextureName='m' shadowDimmer='0.5' selectionHighlight='0.1 0.2 0.3'>"
                        "<decal color='255 0 0'/><decal color='0 255 0'/><decal color='0 0 255'/>"
                        "<decl color='51 51 51'/><decal color='0 0 0'/><decal/><decal/></R>"}},
         {Named("decal")},
         [] {
             CDecalInfo::Load();
             EXPECT_EQ(CDecalInfo::ms_mouseClickMoveDestTextureName, "m");
             EXPECT_FLOAT_EQ(CDecalInfo::ms_shadowDimmer, 0.5f);
             EXPECT_FLOAT_EQ(CDecalInfo::ms_selectionHighlight[2], 0.3f);
             EXPECT_FLOAT_EQ(CDecalInfo::GetDecalColor(0).r, 1.0f);
             EXPECT_FLOAT_EQ(CDecalInfo::GetDecalColor(0).g, 0.0f);
             EXPECT_FLOAT_EQ(CDecalInfo::GetDecalColor(0).a, 1.0f);
             EXPECT_FLOAT_EQ(CDecalInfo::GetDecalColor(3).r, 0.2f);
             EXPECT_FLOAT_EQ(CDecalInfo::GetDecalColor(7).r, 1.0f) << "outside 0..4: colour 0";
         }},
        {"decals: without the highlight it stays; absent names are empty",
         {{"decal.xml", "<R shadowDimmer='x'/>"}},
         {"szshadowTextureName", "szselectionTextureName", "szgroundSelectionTextureName",
          "szmouseClickMoveDestTextureName", "szselectionHighlight"},
         [] {
             CDecalInfo::ms_selectionHighlight[0] = 0.55f;
             CDecalInfo::Load();
             EXPECT_EQ(CDecalInfo::ms_shadowTextureName, "");
             EXPECT_FLOAT_EQ(CDecalInfo::ms_shadowDimmer, 0.0f);
             EXPECT_FLOAT_EQ(CDecalInfo::ms_selectionHighlight[0], 0.55f);
         }},
        {"animated images: totalframe makes the frames and ends the image; 0 reads frames",
         {{"AniImageInfo.xml", "<R><A typeID='1' name='n' loof='1'><frameinfo offsetX='3' totalframe='4' "
                               "interval='0.1'/><frame index='9'/></A><A typeID='1' name='m'><frameinfo "
                               "totalframe='0' interval='0.5' index='2'/><f movex='1'/></A></R>"}},
         {},
         [] {
             CAniImageInfo t;
             t.Load();
             const SAniImageInfo* a = t.GetAniImageInfo(1);
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->name, "n") << "the first image with the type id";
             EXPECT_EQ(a->offsetX, 3);
             ASSERT_EQ(a->frames.size(), 4u);
             EXPECT_EQ(a->frames[3].index, 3);
             EXPECT_FLOAT_EQ(a->frames[3].interval, 0.1f);
             const SAniImageInfo* b = t.FindAniImageInfo("m");
             ASSERT_NE(b, nullptr);
             ASSERT_EQ(b->frames.size(), 2u);
             EXPECT_EQ(b->frames[0].index, 2);
             EXPECT_EQ(b->frames[1].movex, 1);
             EXPECT_EQ(t.FindAniImageInfo("N"), nullptr);
         }},
        {"animated images: a frame count past the limit or below 0 adds no frame",
         {{"AniImageInfo.xml", "<R><A typeID='1'><frameinfo totalframe='2000000000'/><f/></A>"
                               "<A typeID='2'><frameinfo totalframe='-5'/><f/></A></R>"}},
         {"totalframe>0 && totalframe<=MAX_TOTAL_FRAME", "totalframe>0 && totalframe<=MAX_TOTAL_FRAME"},
         [] {
             CAniImageInfo t;
             t.Load();
             EXPECT_TRUE(t.GetAniImageInfo(1)->frames.empty());
             EXPECT_TRUE(t.GetAniImageInfo(2)->frames.empty());
         }},
        {"colours: low bytes; undefined types map to index 0; ids outside the arrays are dropped",
         {{"ColorTableInfo.xml", "<R><ColorTable TypeID='3' ColorIndex='1'/><ColorTable TypeID='50' "
                                 "ColorIndex='1'/><ColorTable TypeID='-1' ColorIndex='1'/><ColorIndex Index='0' "
                                 "Red='10' Green='20' Blue='30'/><ColorIndex Index='1' Red='300' Green='1' "
                                 "Blue='2'/><ColorIndex Index='5' Red='1' Green='1' Blue='1'/></R>"}},
         {"typeId>=0 && typeId<COLOR_TYPE_SIZE", "typeId>=0 && typeId<COLOR_TYPE_SIZE",
          "index>=0 && index<int(m_colors.size())", "FALSE | " + OsUtf8ToCp949("없는 색상 ID : 50 "),
          "FALSE | " + OsUtf8ToCp949("없는 색상 index : 3 ")},
         [] {
             CColorTableInfo t;
             t.Load();
             uint8_t r = 0, g = 0, b = 0;
             t.GetTableColor(3, r, g, b);
             EXPECT_EQ(r, 44);
             EXPECT_EQ(b, 2);
             t.GetTableColor(49, r, g, b);
             EXPECT_EQ(r, 10);
             EXPECT_EQ(g, 20);
             r = 7;
             t.GetTableColor(50, r, g, b);
             t.GetIndexColor(3, r, g, b);
             EXPECT_EQ(r, 7);
             t.GetIndexColor(2, r, g, b);
             EXPECT_EQ(r, 0) << "the third place, never written";
         }},
        {"facial expressions: type of the group; an id outside 0..9 is reported and kept",
         {{"FacialExpression.xml", "<R><FacialType id='7'><AniId id='70'/><AniId id='71'/><Ani id='72'/>"
                                   "</FacialType><Other><AniId id='80'/></Other><FacialType id='12'><AniId "
                                   "id='90'/></FacialType><FacialType id='1'><AniId/></FacialType></R>"}},
         {Named("AniId"), "id>=0 && id<SPcShape::MORPH_TYPE_SIZE", "szId"},
         [] {
             CFacialExpression t;
             t.Load();
             EXPECT_EQ(t.GetFacialType(70), 7);
             EXPECT_EQ(t.GetFacialType(72), 7);
             EXPECT_EQ(t.GetFacialType(90), 12);
             EXPECT_EQ(t.GetFacialType(-1), 1) << "an AniId without id is stored under -1";
             EXPECT_EQ(t.GetFacialType(80), -1);
         }},
    };
    Run(cases);
}

TEST_F(WorldTableTest, PositionalLookupsReportTheirRanges)
{
    const std::string worldmap =
        "<R><Worldmap continentID='1' areaTypeID='1' continentName='c' imageName='i' frameimageName='f'>"
        "<Area continentID='1' mapTypeID='0'><Naming namingID='1' mapTargetID='9'><Place placeType='0'>"
        "<PlaceList placeID='0' mapTargetID='31'/></Place></Naming></Area></Worldmap></R>";
    const char* kContinent = "comboBoxContinentIndex>=0 && comboBoxContinentIndex<int(m_worldMapTargetList.size())";
    const char* kArea =
        "comboBoxAreaIndex>=0 && comboBoxAreaIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList.size())";
    const char* kNaming = "comboBoxNamingIndex>=0 && comboBoxNamingIndex<int(m_worldMapTargetList["
                          "comboBoxContinentIndex].areaList[comboBoxAreaIndex].namingList.size())";
    const char* kPlaceType = "comboBoxPlaceType>=0 && comboBoxPlaceType<int(m_worldMapTargetList["
                             "comboBoxContinentIndex].areaList[comboBoxAreaIndex].namingList[comboBoxNamingIndex]."
                             "placeList.size())";
    const char* kPlaceIndex = "comboBoxPlaceIndex>=0 && comboBoxPlaceIndex<int(m_worldMapTargetList["
                              "comboBoxContinentIndex].areaList[comboBoxAreaIndex].namingList[comboBoxNamingIndex]."
                              "placeList[comboBoxPlaceType].detailPlaceList.size())";
    const std::string quest = "<R><Quest typeID='5' typeName='t' group='1' NPC='n' reportTo='r' cancelable='0' "
                              "repeatable='0' lv='1' desc='d' difficulty='x' ChoiceRewardLimit='0' rewardEXP='1' "
                              "rewardLifeJobEXP='2' rewardCombatJobEXP='3'><Subject><subjectPos subjectStr='Wolf' "
                              "mapTargetId='4'/></Subject></Quest></R>";
    std::vector<WorldCase> cases = {
        {"naming: each index is tested in turn, the first failure ends the lookup",
         {{"WorldmapTargetInfo.xml", worldmap}},
         {kContinent, kContinent, kArea, kNaming},
         [] {
             CWorldmapTargetInfo t;
             t.Load();
             EXPECT_NE(t.GetNaming(0, 0, 0), nullptr);
             EXPECT_EQ(t.GetNaming(1, 0, 0), nullptr);
             EXPECT_EQ(t.GetNaming(-1, 5, 5), nullptr);
             EXPECT_EQ(t.GetNaming(0, 1, 0), nullptr);
             EXPECT_EQ(t.GetNaming(0, 0, 1), nullptr);
         }},
        {"place map targets: a naming with one place reports place type 1",
         {{"WorldmapTargetInfo.xml", worldmap}},
         {kPlaceType, kPlaceIndex, kContinent},
         [] {
             CWorldmapTargetInfo t;
             t.Load();
             EXPECT_EQ(t.GetPlaceMapTargetId(0, 0, 0, 0, 0), 31);
             EXPECT_EQ(t.GetPlaceMapTargetId(0, 0, 0, 1, 0), -1);
             EXPECT_EQ(t.GetPlaceMapTargetId(0, 0, 0, 0, 1), -1);
             EXPECT_EQ(t.GetPlaceMapTargetId(3, 0, 0, 0, 0), -1);
         }},
        {"an empty world map: every naming lookup reports the continent",
         {},
         {kContinent},
         [] {
             CWorldmapTargetInfo t;
             t.Load();
             EXPECT_EQ(t.GetNaming(0, 0, 0), nullptr);
             EXPECT_TRUE(t.GetContinentList().empty());
         }},
        {"mini-map: silent -1 and \"\" outside the lists; the world area reports and stays readable",
         {},
         {"worldIndex>=0 && worldIndex<int(m_worldMapNameList.size())"},
         [] {
             CMinimapInfo t;
             t.Load();
             EXPECT_EQ(t.GetMapTypeId(0, 0), -1);
             EXPECT_STREQ(t.GetImageName(0, 0), "");
             EXPECT_STREQ(t.GetMapName(-1, 0), "");
             const SWorldAreaMap* world = t.GetWorldAreaMap(0);
             ASSERT_NE(world, nullptr);
             EXPECT_EQ(world->width, 0);
         }},
        {"help texts: the count as index reports; a missing table reports every screen",
         {},
         {"typeId>=0 && typeId<int(m_helpDetailList.size())", "false | GetLoadingImageName::areaIndex(100)"},
         [] {
             CLoadingScreenInfo t;
             t.Load();
             EXPECT_EQ(t.GetHelpDetailCount(), 0);
             EXPECT_EQ(t.GetHelpDetail(0), nullptr);
             EXPECT_EQ(t.GetLoadingImageName(100), nullptr);
         }},
        {"subject map targets: subject index, target name and absent quest",
         {{"questList.xml", "<R><quest fileName='q.xml'/></R>"}, {"quest/q.xml", quest}},
         {"subjectId>=0 && subjectId<int(quest->subject.size())", "false | No Have Quest List (client xml) typeID 6"},
         [] {
             CQuestInfo t;
             t.Load();
             EXPECT_EQ(t.GetSubjectMapTargetId(5, 0, "Wolf"), 4);
             EXPECT_EQ(t.GetSubjectMapTargetId(5, 0, "wolf"), -1);
             EXPECT_EQ(t.GetSubjectMapTargetId(5, 1, "Wolf"), -1);
             EXPECT_EQ(t.GetSubjectMapTargetId(6, 0, "Wolf"), -1);
         }},
        {"missing files leave empty, safe tables",
         {},
         {"false", "false | GetCommandmenuButtonImage typeID 0", "FALSE | " + OsUtf8ToCp949("없는 색상 ID : 0 "),
          "false | motion(1)"},
         [] {
             CQuestInfo quests;
             quests.Load();
             CCommandMenuInfo commands;
             commands.Load();
             CColorTableInfo colors;
             colors.Load();
             CPropAniInfo props;
             props.Load();
             CFacialExpression faces;
             faces.Load();
             CActivePropInfo active;
             active.Load();
             CMenuInfo menus;
             menus.Load();
             CAniImageInfo images;
             images.Load();
             CEmoticonInfo emoticons;
             emoticons.Load();
             CMapTargetInfo targets;
             targets.Load();
             CLocalAreaInfo areas;
             areas.Load();
             CWaveControllerInfo::Load();
             EXPECT_EQ(quests.GetCount(), 0u);
             EXPECT_EQ(commands.GetCommandmenuButtonImage(0), nullptr);
             uint8_t r = 1, g = 1, b = 1;
             colors.GetTableColor(0, r, g, b);
             EXPECT_EQ(r, 1);
             int32_t ani = 0, effect = -1;
             props.GetPropAni(0, 1, ani, effect);
             EXPECT_EQ(ani, 0);
             EXPECT_EQ(faces.GetFacialType(1), -1);
             EXPECT_EQ(active.Find(1), nullptr);
             EXPECT_EQ(menus.GetMenuItem(0), nullptr);
             EXPECT_EQ(menus.GetMenuSet(0), nullptr);
             EXPECT_EQ(images.GetAniImageInfo(0), nullptr);
             EXPECT_EQ(emoticons.FindEmoticon("/smile", effect, ani), 0);
             EXPECT_EQ(targets.GetMapTargetInfo(1), nullptr);
             EXPECT_EQ(areas.GetLocalAreaInfo(1), nullptr);
             EXPECT_EQ(CWaveControllerInfo::ms_motions.size(), 1u);
             EXPECT_EQ(CWaveControllerInfo::GetMotion(1).type, 0);
         }},
    };
    Run(cases);
}
