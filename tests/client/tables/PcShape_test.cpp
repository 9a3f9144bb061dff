// Character shape tables and the shape record: the per-tribe-gender walk, mesh slots,
// lookups with item translation, and records decoded from the server's bytes.
#include "TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/tables/PcShape.h"

#include <climits>

namespace
{
// A name's index here is its model type number: UpperEquip is 9, the number a failed lookup
// prints. LoaderCases relies on HeadType and HairType coming first. The two weapon parts are
// absent because Weapons() writes them.
const char* const kParts[] = {"HeadType",   "HairType",  "EyeType",    "EarType",       "HelmetEquip",
                              "BandEquip",  "EyeEquip",  "MouthEquip", "EarEquip",      "UpperEquip",
                              "UnderEquip", "FootEquip", "HandEquip",  "ShoulderEquip", "BeltEquip"};

// One part element with `count` children; ids start at `first`.
std::string Part(const std::string& name, int count, int first, const std::string& meshes)
{
    const bool body = name == "HeadType" || name == "HairType" || name == "EyeType" || name == "EarType";
    std::string out = "<" + name + " " + meshes + ">";
    for (int i = 0; i < count; ++i)
    {
        std::string id = std::to_string(first + i);
        if (body)
        {
            out += "<Type id='" + id + "' nifName='" + name + id + ".nif' tciName=''>";
            if (name == "HeadType")
                out += "<MorphType id='0' nifName='m0.nif'/><MorphType id='1' nifName='m1.nif'/>";
            out += "</Type>";
        }
        else
            out += "<Item id='" + id + "' nifName='" + name + id + ".nif' tciName='t' lodid='0'/>";
    }
    return out + "</" + name + ">";
}

std::string Meshes(const std::string& name)
{
    if (name == "EyeType" || name == "EarType" || name == "ShoulderEquip")
        return "meshName1='" + name + "1' meshName2='" + name + "2'";
    return "meshName='" + name + "'";
}

std::string Weapons()
{
    // 5111 and 6201 are model ids, reached from items 111 and 201 through the item table of SetUp.
    // The default shape carries weapon 111, so its lookup ends here and reads zoom 1.5.
    return "<WeaponEquip meshName='W1' meshName2='W2'><Item id='5111' nifName='w.nif' tciName='' left='l' "
           "right='r' bodyL='bl' bodyR='br' zoom='1.5'/></WeaponEquip>"
           "<WeaponGuardEquip meshName='G1' meshName2='G2'><Item id='6201' nifName='g.nif' tciName='' hand='h' "
           "body='b' zoom='1'/></WeaponGuardEquip>";
}

std::string AllParts(const std::vector<std::string>& order, const std::string& skipMeshOf = "")
{
    std::string out;
    for (const std::string& name : order)
    {
        // Three heads let a test step through a list and wrap, and make the head count differ from
        // the hair count. Two helmets give ids 7000 and 7001, so a lookup of 7001 cannot pass by
        // taking the first entry.
        int count = name == "HeadType" ? 3 : (name == "HelmetEquip" ? 2 : 1);
        int first = name.find("Equip") != std::string::npos ? 7000 : 0;
        out += Part(name, count, first, name == skipMeshOf ? "" : Meshes(name));
    }
    return out + Weapons();
}

std::vector<std::string> InOrder()
{
    return std::vector<std::string>(std::begin(kParts), std::end(kParts));
}

class PcShapeTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // Each item leads to a model that the shape file holds: 111 to a weapon, 201 to a guard,
        // 301 to the second helmet.
        WriteXml("itemInfo.xml", "<R><Item id='111' modelId='5111'/><Item id='301' modelId='7001'/>"
                                 "<Item id='201' modelId='6201'/></R>");
        CGameInfo::Create();
        Reset();
        ClearReports();
    }
    void TearDown() override
    {
        Reset();
        CGameInfo::Destroy();
        TableTest::TearDown();
    }
    // The shape tables are static, so what one test loads would still be there for the next.
    // LoaderCases also calls this between its loads, because loading over filled lists is
    // reported.
    static void Reset()
    {
        SPcShape::Release();
        for (int t = 0; t < SPcShape::TGT_SIZE; ++t)
        {
            SPcShape::ms_kfmNames[t].clear();
            SPcShape::ms_meshNames[t].clear();
            SPcShape::ms_weaponInfos[t].clear();
            SPcShape::ms_weaponGuardInfos[t].clear();
        }
        SPcShape::ms_meshHideInfos.clear();
        SPcShape::ms_lodModelNames.clear();
    }
    // The parts become the Human Female, which lands at index 3 of the tables. The extra text
    // follows that element inside Human, so a second Female can be added. The empty Other must
    // load without a report.
    void LoadShapes(const std::string& humanFemale, const std::string& extra = "")
    {
        WriteXml("pcShapeInfo.xml", "<Shapes><Human><Female kfmName='hf.kfm'>" + humanFemale + "</Female>" + extra +
                                        "</Human><Other/></Shapes>");
        SPcShape::Load();
    }
};
} // namespace

TEST_F(PcShapeTest, LoaderCases)
{
    struct Case
    {
        const char* name;
        std::string parts;
        std::string extra;
        std::vector<std::string> reports;
    };
    std::vector<std::string> swapped = InOrder();
    // The swap shows because the counts differ: the head list receives 1 entry where 3 were
    // counted, and the hair list 3 where 1 was counted, hence two reports. Swapping two parts of
    // one entry each would leave the sizes equal.
    std::swap(swapped[0], swapped[1]); // HeadType (3 children) and HairType (1)
    const Case cases[] = {
        {"parts in the order of the model types", AllParts(InOrder()), "", {}},
        {"two parts swapped",
         AllParts(swapped),
         "",
         {"ms_modelNames[tribeGenderType][m].size() == numModel[m]",
          "ms_modelNames[tribeGenderType][m].size() == numModel[m]"}},
        {"an unknown part name: reported when counted, and as one part too many when read",
         AllParts(InOrder()) + "<Cape/>",
         "",
         {"false", "modelType < MODEL_SIZE"}},
        {"a morph id of 10",
         "<HeadType meshName='h'><Type id='0' nifName='h.nif' tciName=''><MorphType id='10' nifName='x'/></Type>"
         "</HeadType>",
         "",
         {"false"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        ClearReports();
        LoadShapes(c.parts, c.extra);
        // The whole list is compared in order, so an extra report fails a case too. The morph case
        // holds a head and nothing else, yet expects a single report: absent parts are not
        // reported.
        EXPECT_EQ(Expressions(), c.reports);
    }

    // A second Female is reported before it is read (its empty lists then differ in size).
    Reset();
    ClearReports();
    LoadShapes(AllParts(InOrder()), "<Female/>");
    ASSERT_FALSE(m_reports.empty());
    EXPECT_EQ(m_reports[0].expression, "ms_modelNames[tribeGenderType][MODEL_HEAD].empty()");
}

TEST_F(PcShapeTest, SlotsLookupsAndTranslation)
{
    // The helmet keeps its two items but has no mesh name. Names are stored without gaps, so
    // BandEquip moves into the helmet's slot, while lookups by id still find the helmets.
    LoadShapes(AllParts(InOrder(), "HelmetEquip"));
    ASSERT_TRUE(m_reports.empty());
    SPcShape shape;
    shape.SetDefault(); // Human Female, weapon 111
    EXPECT_EQ(shape.GetTribeGenderType(), 3);
    EXPECT_STREQ(shape.GetKfmName(), "hf.kfm");
    EXPECT_STREQ(shape.GetHeadMeshName(), "HeadType");
    EXPECT_STREQ(shape.GetEyeMeshName(1), "EyeType2");
    EXPECT_STREQ(shape.GetHelmetMeshName(), "BandEquip") << "a helmet without meshName takes no slot";
    EXPECT_STREQ(shape.GetWeaponGuardMeshName2(), "");

    const char *nif = nullptr, *tci = nullptr;
    int32_t hide = 0, lod = 0;
    EXPECT_TRUE(shape.GetHeadType(nif, tci, hide, lod));
    EXPECT_STREQ(nif, "HeadType0.nif");
    // The Type element has no lodid and no hide entry was loaded. Both variables started at 0, so
    // -1 proves that the lookup wrote them.
    EXPECT_EQ(lod, -1);
    EXPECT_EQ(hide, -1);
    ASSERT_NE(shape.GetMorphNames(), nullptr);
    EXPECT_EQ(shape.GetMorphNames()[1], "m1.nif");

    shape.helmetEquip = 301; // item 301 has model 7001
    EXPECT_TRUE(shape.GetHelmetEquip(nif, tci, hide, lod));
    EXPECT_STREQ(nif, "HelmetEquip7001.nif");
    const char *left = nullptr, *right = nullptr, *bodyL = nullptr, *bodyR = nullptr;
    float zoom = 0.0f;
    EXPECT_TRUE(shape.GetWeaponEquip(nif, tci, left, right, bodyL, bodyR, zoom));
    EXPECT_FLOAT_EQ(zoom, 1.5f);

    ClearReports();
    nif = "unchanged";
    // An id of -1 is not stopped early: the item table reports it first, then the search among the
    // models reports it again with type 9.
    EXPECT_FALSE(shape.GetUpperEquip(nif, tci, hide, lod)) << "upperEquip -1";
    EXPECT_STREQ(nif, "unchanged");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"CItemInfo::GetModelId() itemId(-1)",
                                                 "tribeGenderType(3) itemId(-1) modelId(-1) modelType(9)"}));

    // The table holds heads 0, 1 and 2. An id it does not hold, 42, gives the first head, whereas
    // a kind out of range reports and hands the given id back.
    EXPECT_EQ(SPcShape::GetNextModelId(0, 3, SPcShape::MODEL_HEAD), 1);
    EXPECT_EQ(SPcShape::GetNextModelId(2, 3, SPcShape::MODEL_HEAD), 0) << "the last wraps to the first";
    EXPECT_EQ(SPcShape::GetNextModelId(42, 3, SPcShape::MODEL_HEAD), 0);
    ClearReports();
    EXPECT_EQ(SPcShape::GetNextModelId(42, 6, SPcShape::MODEL_HEAD), 42);
    EXPECT_EQ(Expressions(), std::vector<std::string>{"tribeGenderType>=0 && tribeGenderType<TGT_SIZE"});
}

TEST_F(PcShapeTest, RecordsFromTheServer)
{
    std::vector<uint8_t> r(SPcShape::APPEARANCE_RECORD_SIZE, 0);
    // Writes four bytes, lowest first: 2 becomes 02 00 00 00 and -1 becomes four FF bytes. The
    // cast to unsigned makes the shift of a negative value well defined.
    auto put = [&r](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            r[at + size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put(28, 2);
    r[34] = 1;
    // Single bytes are read in two ways: FF here gives headType -1, so it is signed, while 200 at
    // offset 151 stays 200. FE FF at offset 40 is a signed 16-bit value, -2.
    r[35] = 0xFF;
    r[36] = 3;
    r[40] = 0xFE;
    r[41] = 0xFF; // -2
    put(48, 111);
    put(88, 302);
    put(120, -1);
    r[144] = 0;
    r[148] = 4;
    r[151] = 200;
    SPcShape shape = SPcShape::FromAppearanceRecord(r.data(), r.size());
    EXPECT_EQ(shape.tribe, 2);
    EXPECT_EQ(shape.gender, 1);
    // The kind is twice the tribe plus the gender: 2 * 2 + 1 = 5.
    EXPECT_EQ(shape.GetTribeGenderType(), 5);
    EXPECT_EQ(shape.headType, -1);
    EXPECT_EQ(shape.hairType, 3);
    EXPECT_EQ(shape.auxValue, -2);
    EXPECT_EQ(shape.weaponEquip, 111);
    EXPECT_EQ(shape.upperEquip, 302);
    EXPECT_EQ(shape.earEquip, -1);
    EXPECT_EQ(shape.showHelmet, 0);
    EXPECT_EQ(shape.skinColorType, 4);
    EXPECT_EQ(shape.eyeBrowColorType, 200);

    std::vector<uint8_t> z(SPcShape::ENTER_ZONE_RECORD_SIZE, 0);
    z[240] = 1;
    z[246] = 0;
    z[247] = 2;
    z[252] = 9;
    z[319] = 1;
    z[324] = 7;
    SPcShape zone = SPcShape::FromEnterZoneRecord(z.data(), z.size());
    EXPECT_EQ(zone.GetTribeGenderType(), 2);
    EXPECT_EQ(zone.headType, 2);
    EXPECT_EQ(zone.helmetEquip, 9);
    // The single 9 in the buffer, at offset 252, is expected in both the helmet and the guard.
    EXPECT_EQ(zone.weaponGuardEquip, 9);
    EXPECT_EQ(zone.eyeBrowColorType, 7);

    // Short records and tribes out of range never index the tables.
    SPcShape dflt;
    dflt.SetDefault();
    EXPECT_TRUE(SPcShape::FromAppearanceRecord(r.data(), r.size() - 1) == dflt);
    EXPECT_TRUE(SPcShape::FromEnterZoneRecord(nullptr, 0) == dflt);
    // Doubling INT_MAX would overflow an int, so the tribe has to be range-checked before the kind
    // is computed. The kind becomes -1, and the getters below answer with fallbacks instead of
    // indexing a table.
    put(28, INT_MAX);
    SPcShape bad = SPcShape::FromAppearanceRecord(r.data(), r.size());
    EXPECT_EQ(bad.GetTribeGenderType(), -1);
    ClearReports();
    EXPECT_STREQ(bad.GetKfmName(), "pc/mm.kfm");
    EXPECT_EQ(bad.GetMorphNames(), nullptr);
    EXPECT_STREQ(bad.GetHeadMeshName(), "");
    EXPECT_EQ(Expressions(), (std::vector<std::string>{"tribeGenderType>=0 && tribeGenderType<TGT_SIZE",
                                                       "index>=0 && index<TGT_SIZE"}));

    SPcShape notLoaded;
    notLoaded.SetNotLoaded();
    // The value -2 marks a shape that is not loaded and stays distinct from -1, which an empty
    // equipment place holds.
    EXPECT_EQ(notLoaded.headType, -2);
    EXPECT_EQ(notLoaded.weaponGuardEquip, -2);
    EXPECT_FALSE(notLoaded == shape);
}
