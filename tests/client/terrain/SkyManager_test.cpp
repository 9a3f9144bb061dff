// The sky of a world: the time-of-day bands and their callback, the sky dome's set-up from the
// sky-dome list over a small scene of strips, its per-frame constants and the root it draws, and
// the sky manager that owns the dome, the sun and the lens flare.
#include "client/render/Camera.h"
#include "client/render/LensFlare.h"
#include "client/render/TexturePalette.h"
#include "client/tables/TableTestSupport.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyDome.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/SunManager.h"
#include "client/terrain/TimeOfDay.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/ShaderFactoryAside.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// The callback is a plain function with no state of its own, so it counts here. A test sets the
// count to zero before it registers the callback.
int g_skyBandCalls = 0;
void SkyCountBandChange()
{
    ++g_skyBandCalls;
}

// Band and blend are process-wide: each test leaves them as it found them.
class SkyBandScope
{
public:
    SkyBandScope() : m_band(GetTimeOfDayIndex()), m_blend(GetTimeOfDayBlend()), m_callback(GetTimeOfDayCallback()) {}
    // The callback is taken out before the band is restored, because that restoring may itself be
    // a change of band and would call the test's function. The callback found at the start goes
    // back last, so it does not run for it either.
    ~SkyBandScope()
    {
        SetTimeOfDayCallback(nullptr);
        SetTimeOfDayIndex(m_band);
        SetTimeOfDayBlend(m_blend);
        SetTimeOfDayCallback(m_callback);
    }

private:
    int32_t m_band;
    float m_blend;
    TimeOfDayCallback m_callback;
};

// Builds a square of two triangles at y = 10, reaching from -1 to 1 in x and z, as a single strip.
// The arrays come from the engine's allocator and are not freed here, because the geometry takes
// them over.
NiTriStrips* SkyTestStrip(const char* name)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
    points[0] = NiPoint3(-1.0f, 10.0f, -1.0f);
    points[1] = NiPoint3(1.0f, 10.0f, -1.0f);
    points[2] = NiPoint3(-1.0f, 10.0f, 1.0f);
    points[3] = NiPoint3(1.0f, 10.0f, 1.0f);
    unsigned short* lengths = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short)));
    lengths[0] = 4;
    unsigned short* list = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 4));
    for (unsigned short i = 0; i < 4; ++i)
        list[i] = i;
    // Four points without normals, colours or texture coordinates. One strip of 4 indices makes 4
    // - 2 = 2 triangles.
    NiTriStrips* strips = new NiTriStrips(4, points, nullptr, nullptr, nullptr, 0, 0, 2, 1, lengths, list);
    strips->SetName(name);
    return strips;
}

// A single triangle held as a list, not as a strip. It stands for the geometry that the dome's
// set-up has to pass over.
NiTriShape* SkyTestShape(const char* name)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    points[0] = NiPoint3(0.0f, 0.0f, 0.0f);
    points[1] = NiPoint3(1.0f, 0.0f, 0.0f);
    points[2] = NiPoint3(0.0f, 1.0f, 0.0f);
    unsigned short* list = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    list[0] = 0, list[1] = 1, list[2] = 2;
    NiTriShape* shape = new NiTriShape(new NiTriShapeData(3, points, nullptr, nullptr, nullptr, 0, 0, 1, list));
    shape->SetName(name);
    return shape;
}

// The dome list the fixture writes: "stars" on set 1 with two textures, "clouds" with one,
// "far" listed for the water dome first in render order but placed last in the scene.
const char* const kSkyTestList = R"(<SkyDomeListInfo>
  <SkyDomeRoot count="1">
    <SkyDome ID="0" Name="dome.nif" MeshCount="3">
      <Mesh MeshName="stars" SkyEffectName="sky_stars" WaterEffectName="water_stars" RenderOrder="0"
            TextureCount="2" TextureName0="a.dds" ClampMode0="1" TextureName1="b.dds" ClampMode1="0"/>
      <Mesh MeshName="clouds" SkyEffectName="sky_clouds" WaterEffectName="water_clouds" RenderOrder="1"
            TextureCount="1" TextureName0="c.dds" ClampMode0="0"/>
      <Mesh MeshName="far" SkyEffectName="sky_far" WaterEffectName="water_far" RenderOrder="2" TextureCount="0"/>
    </SkyDome>
  </SkyDomeRoot>
</SkyDomeListInfo>)";

// Prepares what a dome needs to load: the engine, the texture palette, a model path and the
// sky-dome list. The engine and the palette may already exist from elsewhere, so the fixture makes
// only what is absent and later removes only what it made.
class SkyDomeTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // The default copy type is process-wide, and it is found set to exact copying after a
        // dome's initialisation, so the value from before is kept for the end of the test.
        m_copyType = NiObjectNET::GetDefaultCopyType();
        m_bPaletteMade = !CTexturePalette::Exists();
        if (m_bPaletteMade)
            CTexturePalette::Create();
        CDataPath::SetModelPath((m_dir.Path().string() + "/models/").c_str());
        // The list is written and loaded before the test body runs, because a dome looks up its
        // file and its meshes there when it is initialised.
        WriteXml("SkyDomeListInfo.xml", kSkyTestList);
        LoadSkyDomeList();
    }
    // Undoes the set-up: the list and the palette go while the engine still runs, and the base
    // class, which the set-up started with, comes last.
    void TearDown() override
    {
        ClearSkyDomeList();
        CDataPath::SetModelPath("");
        NiObjectNET::SetDefaultCopyType(m_copyType);
        if (m_bPaletteMade)
            CTexturePalette::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        TableTest::TearDown();
    }
    // Writes models/<name> holding the object as its first.
    void WriteScene(NiObject* object, const char* name = "dome.nif")
    {
        // Made on every call, because one of the tests removes the whole directory between its
        // cases.
        std::filesystem::create_directories(m_dir.Path() / "models");
        NiStream stream;
        stream.InsertObject(object);
        // A failed assertion leaves only this helper, not the calling test, which would then go on
        // without the file.
        ASSERT_TRUE(stream.Save((m_dir.Path() / "models" / name).string().c_str()));
    }
    // The scene: stars, a shape (skipped), clouds, far (with a texturing property of its own),
    // a strip the list lacks, and a second "stars" after it.
    void WriteDomeScene()
    {
        // The order of the children matters. They take the slots 0 to 5 as stars, shape, clouds,
        // far, unlisted and the second stars, and the tests rely on what comes before and after
        // the unlisted strip.
        NiNodePtr root = new NiNode;
        root->SetName("dome");
        root->AttachChild(SkyTestStrip("stars"));
        root->AttachChild(SkyTestShape("clouds_shape"));
        root->AttachChild(SkyTestStrip("clouds"));
        NiTriStrips* far = SkyTestStrip("far");
        NiTexturingProperty* own = new NiTexturingProperty;
        // Modulate differs from the replace mode that the set-up gives its own properties, so a
        // test can tell whether this property was kept.
        own->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        far->AttachProperty(own);
        root->AttachChild(far);
        root->AttachChild(SkyTestStrip("unlisted"));
        root->AttachChild(SkyTestStrip("stars"));
        WriteScene(root);
    }
    // Returns the first child of that name, so the second "stars" can be reached only through its
    // slot. Empty slots are skipped, and a child that is no geometry gives null.
    static NiGeometry* Child(NiNode* root, const char* name)
    {
        for (unsigned int i = 0; i < root->GetArrayCount(); ++i)
            if (NiAVObject* child = root->GetAt(i); child && std::strcmp(child->GetName(), name) == 0)
                return NiDynamicCast(NiGeometry, child);
        return nullptr;
    }
    // Gives null when the geometry has no texturing property. The geometry itself must not be
    // null, so a misspelt child name would crash here.
    static NiTexturingProperty* Texturing(NiGeometry* geometry)
    {
        return NiDynamicCast(NiTexturingProperty, geometry->GetProperty(NiProperty::TEXTURING));
    }

    // These three hold what the set-up found or made, and the tear-down decides by them what to
    // undo.
    bool m_bEngineStarted = false;
    bool m_bPaletteMade = false;
    int m_copyType = 0;
};

// Global constants registered for a scope in a factory of the test's own.
class SkyConstants
{
public:
    // Takes names with their sizes in bytes and registers each with zeros, so a value other than
    // zero later must have been published. The zeros fill 16 bytes, which is the largest size that
    // may be asked for. Only the pointers to the names are kept, so the names must outlive this
    // object; literals do.
    explicit SkyConstants(std::initializer_list<std::pair<const char*, unsigned int>> constants)
    {
        const float zero[4] = {0, 0, 0, 0};
        for (const auto& [name, size] : constants)
        {
            NiShaderFactory::RegisterGlobalShaderConstant(name, 0, size, zero);
            m_names.push_back(name);
        }
    }
    // Runs before the members are destroyed, so the factory still exists when the constants are
    // released.
    ~SkyConstants()
    {
        for (const char* name : m_names)
            NiShaderFactory::ReleaseGlobalShaderConstant(name);
    }
    // Copies the elements from 0 up to the index and returns the last of them. For "SkyColor" with
    // index 1 that is 8 of its 12 bytes. The index may be at most 3, and type and index together
    // must stay within the registered size, which is why the one-byte flag is read as uint8_t.
    template <class T>
    T Get(const char* name, int index = 0) const
    {
        // Zeroed, so a constant that is not registered gives 0 after the failure has been
        // recorded.
        T values[4] = {};
        const NiGlobalConstantEntry* entry = NiShaderFactory::GetGlobalShaderConstantEntry(name);
        EXPECT_NE(entry, nullptr) << name;
        if (entry)
            std::memcpy(values, entry->GetDataSource(), sizeof(T) * static_cast<size_t>(index + 1));
        return values[index];
    }

private:
    // Declared before the factory, so it is constructed first and destroyed last. Swapping the two
    // members would reverse that.
    ShaderFactoryAside m_aside;
    NiShaderFactory m_factory;
    std::vector<const char*> m_names;
};
} // namespace

TEST(SkyTimeOfDayBands, BandsAndBlendsAtTheEdgesOfTheDay)
{
    struct SRow
    {
        float t;
        int32_t band;
        float blend;
    };
    // Band 1 begins at 0.21 and is fully blended in at 0.24, so 0.225 gives 0.015 / 0.03 = 0.5;
    // after that the blend stays at 1 until the band ends. Times outside the day fall into the
    // last band, with the blend held at 0 below it and at 1 above it. A time that is not a number
    // also gets the last band, with blend 0.
    const SRow rows[] = {{0.0f, 0, 1.0f},  {0.21f, 1, 0.0f},  {0.225f, 1, 0.5f}, {0.24f, 1, 1.0f}, {0.369f, 1, 1.0f},
                         {0.83f, 4, 0.0f}, {0.999f, 4, 1.0f}, {-0.25f, 4, 0.0f}, {1.5f, 4, 1.0f},  {NAN, 4, 0.0f}};
    for (const SRow& row : rows)
    {
        EXPECT_EQ(row.band, GetTimeOfDayBand(row.t)) << row.t;
        const float blend = GetTimeOfDayBandBlend(GetTimeOfDayBand(row.t), row.t);
        // The tolerance is needed because dividing by a fade as short as 0.03 enlarges the
        // rounding of the times.
        EXPECT_NEAR(row.blend, blend, 1e-4f) << row.t;
    }
    // Each band begins where the band lookup first gives it; no band past the table.
    for (int32_t band = 0; band < TIME_OF_DAY_BAND_COUNT; ++band)
        EXPECT_EQ(band, GetTimeOfDayBand(GetTimeOfDayBandStart(band))) << band;
    // An index just below or just above the table gives 0 instead of reading outside it.
    EXPECT_EQ(0.0f, GetTimeOfDayBandStart(-1));
    EXPECT_EQ(0.0f, GetTimeOfDayBandStart(TIME_OF_DAY_BAND_COUNT));
}

TEST(SkyTimeOfDayBands, TheCallbackRunsOncePerChangeOfBand)
{
    SkyBandScope scope;
    // Set before the callback is registered, so that the first step, again band 2, is no change
    // and must not be counted.
    SetTimeOfDayIndex(2);
    g_skyBandCalls = 0;
    SetTimeOfDayCallback(SkyCountBandChange);
    const struct
    {
        int32_t band;
        int calls;
    } steps[] = {{2, 0}, {3, 1}, {3, 1}, {4, 2}, {0, 3}, {0, 3}, {7, 3}};
    // The count is a running total: it grows on 2 to 3, on 3 to 4 and on 4 to 0, while repeated
    // bands and the invalid 7 leave it alone.
    for (const auto& step : steps)
    {
        SetTimeOfDayIndex(step.band);
        EXPECT_EQ(step.calls, g_skyBandCalls) << "band " << step.band;
    }
    EXPECT_EQ(0, GetTimeOfDayIndex()) << "a band outside 0 to 4 is ignored";
}

TEST_F(SkyDomeTest, ListedStripsGetTheirTexturesUntilAStripTheListLacks)
{
    WriteDomeScene();
    CSkyDome dome(NiColor(0, 0, 0), false, 1.0f);
    dome.Init(nullptr, NiColor(0.25f, 0.5f, 0.75f));
    EXPECT_TRUE(m_reports.empty());
    NiNode* sky = dome.GetSkyRoot();
    ASSERT_NE(sky, nullptr);
    // The fog colour is the one passed to the initialisation, read here by its green part.
    EXPECT_EQ(0.5f, dome.GetVolumeFogColor().g);

    NiTexturingProperty* stars = Texturing(Child(sky, "stars"));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(NiTexturingProperty::APPLY_REPLACE, stars->GetApplyMode());
    ASSERT_EQ(2u, stars->GetShaderMapCount());
    // The clamp-mode value names the texture set; the maps themselves wrap.
    const struct
    {
        // Slot 0 has the clamp value 1 in the list and slot 1 has 0, so the two slots use opposite
        // texture sets and an exchange would be noticed.
        unsigned int slot, uvSet;
    } maps[] = {{0, 1}, {1, 0}};
    for (const auto& m : maps)
    {
        const NiTexturingProperty::ShaderMap* map = stars->GetShaderMap(m.slot);
        ASSERT_NE(map, nullptr) << m.slot;
        EXPECT_EQ(m.uvSet, map->GetTextureIndex()) << m.slot;
        EXPECT_EQ(NiTexturingProperty::WRAP_S_WRAP_T, map->GetClampMode()) << m.slot;
        EXPECT_EQ(NiTexturingProperty::FILTER_BILERP, map->GetFilterMode()) << m.slot;
        EXPECT_EQ(0u, map->GetID()) << m.slot;
    }
    NiTexturingProperty* clouds = Texturing(Child(sky, "clouds"));
    ASSERT_NE(clouds, nullptr) << "the shape between them is passed over";
    EXPECT_EQ(1u, clouds->GetShaderMapCount());
    // The shape is not a strip: it gets no textures, and unlike an unlisted strip it does not end
    // the set-up either.
    EXPECT_EQ(nullptr, Texturing(Child(sky, "clouds_shape")));
    // Listed without textures: "far" keeps the texturing its scene gave it.
    NiTexturingProperty* far = Texturing(Child(sky, "far"));
    ASSERT_NE(far, nullptr);
    // Had the set-up replaced the property, the mode would be replace, as it is on "stars".
    EXPECT_EQ(NiTexturingProperty::APPLY_MODULATE, far->GetApplyMode());
    // The unlisted strip ended the set-up: the second "stars" after it keeps what it had.
    EXPECT_EQ(nullptr, Texturing(Child(sky, "unlisted")));
    // Reached by its slot, because a search by name would find the first "stars".
    ASSERT_NE(sky->GetAt(5), nullptr);
    EXPECT_EQ(nullptr, Texturing(NiDynamicCast(NiGeometry, sky->GetAt(5))));
}

TEST_F(SkyDomeTest, TheWaterDomeHoldsOnlyTheFirstListedStrip)
{
    WriteDomeScene();
    CSkyDome dome(NiColor(0, 0, 0), false, 1.0f);
    dome.Init(nullptr, NiColor(0, 0, 0));
    NiNode* water = dome.GetWaterSkyRoot();
    ASSERT_NE(water, nullptr);
    // Three strips of the scene are listed, yet the water dome holds one, the first that the scene
    // and the list share.
    ASSERT_EQ(1u, water->GetArrayCount());
    ASSERT_NE(water->GetAt(0), nullptr);
    // Meshes are looked up in the list by name, and a clone made with another copy type could lose
    // or change its name.
    EXPECT_STREQ("stars", water->GetAt(0)->GetName()) << "names are copied exactly";
    EXPECT_NE(water->GetAt(0), dome.GetSkyRoot()->GetAt(0)) << "a copy, not the sky's own strip";
    // Attaching the strip itself to the water root would have taken it out of the sky root; a copy
    // leaves all six children there.
    EXPECT_EQ(6u, dome.GetSkyRoot()->GetArrayCount()) << "the sky root keeps its children";
    EXPECT_EQ(NiCloningProcess::COPY_EXACT, NiObjectNET::GetDefaultCopyType());
}

TEST_F(SkyDomeTest, AMissingDomeIsReportedAndLeavesNoRoots)
{
    const struct
    {
        const char* name;
        const char* list; // null: the fixture's
        bool writeNode;
        std::vector<std::string> texts;
    } cases[] = {
        {"no entry 0",
         R"(<L><SkyDomeRoot><SkyDome ID="3" Name="dome.nif"/></SkyDomeRoot></L>)",
         true,
         {"GetSkyDomefileName Error", "skydome.nif no found!!"}},
        {"no file", nullptr, false, {"skydome.nif no found!!"}},
        {"first object no node", nullptr, true, {}},
    };
    // The first case has no entry 0, so both the failed lookup and the missing file are reported,
    // although a dome.nif lies in the directory. In the last case the file loads, but its first
    // object is a strip instead of a node, which leaves no roots and no report.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_reports.clear();
        // Removes the scene written by the case before; otherwise the case without a file would
        // find one.
        std::filesystem::remove_all(m_dir.Path() / "models");
        if (c.list)
        {
            WriteXml("SkyDomeListInfo.xml", c.list);
            LoadSkyDomeList();
        }
        // A node is asked for in two cases; the one that expects no texts is the one that gets a
        // bare strip instead.
        if (c.writeNode && c.texts.empty())
            WriteScene(SkyTestStrip("stars"));
        else if (c.writeNode)
            WriteDomeScene();
        CSkyDome dome(NiColor(0, 0, 0), false, 1.0f);
        dome.Init(nullptr, NiColor(0, 0, 0));
        EXPECT_EQ(c.texts, Texts());
        EXPECT_EQ(nullptr, dome.GetSkyRoot());
        EXPECT_EQ(nullptr, dome.GetWaterSkyRoot());
        // Without roots updates and draws do nothing.
        CBackGroundParam param;
        dome.Update(0.1f, 1.0f, NiPoint3(1, 2, 3), &param, nullptr);
        dome.Draw(nullptr, nullptr, true);
        // The update was given a step of 0.1, so an offset still at zero shows that it stopped
        // before moving the clouds.
        EXPECT_EQ(0.0f, dome.GetTextureOffsets()[0]);
        // Puts the fixture's list back, because the following cases bring none of their own and
        // rely on it.
        WriteXml("SkyDomeListInfo.xml", kSkyTestList);
        LoadSkyDomeList();
    }
}

TEST_F(SkyDomeTest, ALoadReplacesBothRoots)
{
    WriteDomeScene();
    CSkyDome dome(NiColor(0, 0, 0), false, 1.0f);
    dome.Init(nullptr, NiColor(0, 0, 0));
    // Holding both roots keeps their memory in use, so the new roots cannot get the same addresses
    // and the comparisons below mean something.
    NiNodePtr first = dome.GetSkyRoot();
    NiNodePtr firstWater = dome.GetWaterSkyRoot();
    dome.Init(nullptr, NiColor(0, 0, 0));
    EXPECT_NE(first, dome.GetSkyRoot());
    EXPECT_NE(firstWater, dome.GetWaterSkyRoot());
    // The one reference left is the test's own pointer, so the dome has let go of the old scene.
    EXPECT_EQ(1u, first->GetRefCount()) << "the first scene is released";
}

TEST_F(SkyDomeTest, TheWaterRootIsDrawnOnlyWhollyInsideVolumeFog)
{
    WriteDomeScene();
    CSkyDome dome(NiColor(0, 0, 0), false, 1.0f);
    dome.Init(nullptr, NiColor(0, 0, 0));
    // The switch lies exactly at zero: 0.001 still draws the sky, while 0 and anything below it
    // draw the water dome.
    for (auto [amount, water] : {std::pair{1.0f, false}, {0.001f, false}, {0.0f, true}, {-0.5f, true}})
    {
        dome.GetVolumeFogAmount() = amount;
        EXPECT_EQ(water ? dome.GetWaterSkyRoot() : dome.GetSkyRoot(), dome.GetDrawRoot()) << amount;
    }
}

TEST_F(SkyDomeTest, EachUpdateFollowsTheCameraAndPublishesTheDomesConstants)
{
    WriteDomeScene();
    // The sizes are in bytes: 4 for one float, 8 for two, 12 for a colour and 1 for the flag. The
    // constants have to be registered before the updates that write to them.
    SkyConstants constants({{"fTimeOfDay", 4},
                            {"fVolumeFogAmount", 4},
                            {"bTouchFogVolume", 1},
                            {"Clound1SpeedOffset", 8},
                            {"Clound2SpeedOffset", 8},
                            {"fFarCloundSpeedOffsetX", 4},
                            {"vStarMoveSpeedOffset", 8},
                            {"SkyColor", 12},
                            {"fCloud1Segment", 4}});
    CSkyDome dome(NiColor(0, 0, 0), false, 1.0f);
    dome.Init(nullptr, NiColor(0, 0, 0));
    CBackGroundParam param;
    // All steps get the same values, so blending between two bands gives these same numbers
    // whatever the time is.
    for (SBackGroundParamRecord& step : param.m_backgroundSteps)
    {
        step.cloud.cloud2Speed = NiPoint2(2.0f, 4.0f);
        step.cloud.cloud1Speed = NiPoint2(10.0f, 20.0f);
        step.cloud.farCloudSpeedFactor = 3.0f;
    }
    for (SFogRecord& fog : param.m_fogSteps)
        fog.skyColor = {0.1f, 0.2f, 0.3f};
    CSunManager sun;
    // The published value rises from 0 at the day's start to 1 at its middle and falls again. It
    // is 1 - |1 - 2t|, so 0.25 and 0.75 both give 0.5.
    const struct
    {
        float time, published;
    } times[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 0.5f}};
    SkyBandScope scope;
    for (const auto& t : times)
    {
        sun.SetTime(t.time);
        // A step of zero keeps the texture offsets at zero, so the update with step 2 further down
        // is the first that moves them.
        dome.Update(0.0f, 0.0f, NiPoint3(0, 0, 0), &param, &sun);
        EXPECT_FLOAT_EQ(t.time, dome.GetTime());
        EXPECT_FLOAT_EQ(t.published, constants.Get<float>("fTimeOfDay")) << t.time;
    }
    dome.GetVolumeFogAmount() = 0.25f;
    dome.GetTouchFogVolume() = true;
    dome.Update(2.0f, 5.0f, NiPoint3(10, 20, 30), &param, &sun);
    EXPECT_EQ(NiPoint3(10, 20, 30), dome.GetSkyRoot()->GetTranslate());
    EXPECT_EQ(NiPoint3(10, 20, 30), dome.GetWaterSkyRoot()->GetTranslate()) << "the water dome moves too";
    // The constant is the amount turned round: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(0.75f, constants.Get<float>("fVolumeFogAmount"));
    EXPECT_EQ(1u, constants.Get<uint8_t>("bTouchFogVolume"));
    EXPECT_FLOAT_EQ(0.2f, constants.Get<float>("SkyColor", 1)) << "the fog blended to the band";
    // Offsets: step x base speed x the cloud record's factor.
    const float expected[CSkyDome::OFFSET_COUNT] = {2 * 0.0025f * 2, 2 * 0.0035f * 4, 2 * 0.004f * 10, 2 * 0.005f * 20,
                                                    2 * 0.002f * 3,  2 * 0.001f,      2 * 0.001f};
    // Offsets 0 and 1 grow with cloud2Speed, 2 and 3 with cloud1Speed. Offset 0 is 2 * 0.0025 * 2
    // = 0.01 and offset 3 is 2 * 0.005 * 20 = 0.2. The last two have no factor from the record and
    // grow by 2 * 0.001 = 0.002.
    for (int i = 0; i < CSkyDome::OFFSET_COUNT; ++i)
        EXPECT_FLOAT_EQ(expected[i], dome.GetTextureOffsets()[i]) << i;
    EXPECT_FLOAT_EQ(expected[1], constants.Get<float>("Clound1SpeedOffset", 1));
    EXPECT_FLOAT_EQ(expected[4], constants.Get<float>("fFarCloundSpeedOffsetX"));
    dome.Update(2.0f, 5.0f, NiPoint3(10, 20, 30), &param, &sun);
    // The second equal step adds another 0.002, so the constant now holds 0.004. The offsets are
    // running sums, not values computed anew for each frame.
    EXPECT_FLOAT_EQ(2 * expected[6], constants.Get<float>("vStarMoveSpeedOffset", 1)) << "offsets keep growing";
}

TEST_F(SkyDomeTest, TheManagerInitialisesTheSunFromTheMapsLightAndTheDome)
{
    WriteDomeScene();
    SkyBandScope scope;
    CSkyManager sky;
    EXPECT_EQ(1.0f, sky.GetVolumeFogAmount());
    EXPECT_FALSE(sky.GetTouchFogVolume());
    // Without the map's light: the report, and nothing is set up.
    CBackGroundParam param;
    param.m_fog.fogColor = {0.1f, 0.2f, 0.3f};
    for (SFogRecord& fog : param.m_fogSteps)
        fog.fogColor = {0.1f, 0.2f, 0.3f};
    sky.Init(nullptr, nullptr, &param, nullptr);
    EXPECT_EQ(std::vector<std::string>{"pGlobalDirLight"}, Expressions());
    // The manager has its dome from construction on, so the dome can be asked for here; only its
    // scene is absent.
    EXPECT_EQ(nullptr, sky.GetSkyDome()->GetSkyRoot());

    NiDirectionalLightPtr light = new NiDirectionalLight;
    NiMatrix3 rotation;
    rotation.MakeYRotation(0.5f);
    light->SetRotate(rotation);
    // Moves the time away from zero so that the reset by the next initialisation can be seen.
    sky.SetTimeOfDay(0.3f);
    sky.Init(nullptr, nullptr, &param, light);
    EXPECT_EQ(0.0f, sky.GetTimeOfDay()) << "a map load starts the day again";
    ASSERT_NE(nullptr, sky.GetSkyDome()->GetSkyRoot());
    // The colour comes from the map's background values, whose green part was set to 0.2 above
    // both in the current fog and in every step.
    EXPECT_FLOAT_EQ(0.2f, sky.GetVolumeFogColor().g) << "the dome starts from the map's fog colour";
    // The sun's tilt is the light's angle about y: at noon the sun stands at (sin, 0, cos).
    sky.Update(0.1f, 1.0f, nullptr, &param, nullptr, light);
    const NiPoint3& sunDirection = sky.GetSunDirection();
    // For the angle 0.5 the sine is about 0.479 and the cosine about 0.878. Only the size of x is
    // compared, so the test does not fix to which side the sun leans.
    EXPECT_NEAR(std::fabs(std::sin(0.5f)), std::fabs(sunDirection.x), 1e-4f);
    EXPECT_NEAR(std::cos(0.5f), sunDirection.z, 1e-4f);
    EXPECT_EQ(0, GetTimeOfDayIndex());
    EXPECT_FLOAT_EQ(0.1f, sky.GetFogRecord().fogColor.r);
}

TEST_F(SkyDomeTest, TheLoginSkyUpdatesWithoutCollisionOrLight)
{
    WriteDomeScene();
    SkyBandScope scope;
    CSkyManager sky;
    CCamera camera;
    camera.Init();
    camera.SetPosition(NiPoint3(5, 6, 7));
    camera.UpdateTransform();
    sky.InitForLogin(&camera);
    ASSERT_NE(nullptr, sky.GetSkyDome()->GetSkyRoot());
    // The login set-up is given no fog colour, so this value is its own.
    EXPECT_EQ(0.5f, sky.GetVolumeFogColor().r);
    EXPECT_NE(nullptr, sky.GetLensFlare()->GetFlare(0)) << "the flare is built for the camera";
    const struct
    {
        // Times are wrapped into one day: 1.25 becomes 0.25 and -0.25 becomes 0.75. The row with
        // 0.5 has to stay last, because the band checked after the loop is the one it leaves
        // behind.
        float set, got;
    } times[] = {{0.25f, 0.25f}, {1.25f, 0.25f}, {-0.25f, 0.75f}, {0.5f, 0.5f}};
    for (const auto& t : times)
    {
        sky.SetTimeOfDay(t.set);
        EXPECT_FLOAT_EQ(t.got, sky.GetTimeOfDay()) << t.set;
        // On the login screen there are no background values, no collision and no light, so the
        // update has to manage with null for all three.
        sky.Update(0.1f, 1.0f, &camera, nullptr, nullptr, nullptr);
        EXPECT_FLOAT_EQ(t.got, sky.GetSkyDome()->GetTime());
    }
    // The dome is moved to the camera on each update, so its edge can never be reached.
    EXPECT_EQ(camera.GetPosition(), sky.GetSkyDome()->GetSkyRoot()->GetTranslate());
    EXPECT_EQ(2, GetTimeOfDayIndex());
    // The roots exist here, unlike in the test of the missing dome, and the call still has to
    // accept a null renderer without a report.
    sky.DrawSkyDome(nullptr, &camera, true);
    EXPECT_TRUE(m_reports.empty());
}
