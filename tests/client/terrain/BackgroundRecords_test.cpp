// Background parameter records: what each revision reads, the old skin names, bgm from
// revision 11, blends, round trips through their writers, the published constants (name, size,
// value, order) and the cloud offsets.
#include "client/terrain/BackgroundRecords.h"

#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/ShaderFactoryAside.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace
{

// Builds a standalone element from name and value pairs. The records below are given its address,
// so the result has to be kept in a local that outlives the Read call.
TiXmlElement BgElement(const std::vector<std::pair<const char*, const char*>>& attributes)
{
    TiXmlElement e("BackGroundParam");
    for (const auto& a : attributes)
        e.SetAttribute(a.first, a.second);
    return e;
}

// Views a constant's raw bytes as floats, so 16 bytes give four values. Copying with memcpy avoids
// any alignment or aliasing trouble, and bytes beyond a multiple of four are dropped by the
// division.
std::vector<float> BgFloats(const SShaderConstant& c)
{
    std::vector<float> f(c.bytes.size() / 4);
    std::memcpy(f.data(), c.bytes.data(), f.size() * 4);
    return f;
}

// Exact comparison, with no tolerance. It suits colours whose channels are sums of powers of two,
// such as 0.25 or 0.75; values like 0.1 are compared by channel with EXPECT_FLOAT_EQ instead.
bool BgSame(const SColor3& a, const SColor3& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

TEST(BackgroundRecords, RevisionsChooseWhatIsRead)
{
    // One element serves the background, fog and character records, each picking out its own
    // attributes. The values differ from the records' defaults, so a field that was read can be
    // told from one that was not.
    const TiXmlElement e = BgElement({{"sunColor", "0 0 0"},
                                      {"cloud1Segment", "3"},
                                      {"silhouetteStart", "700"},
                                      {"SkinSheen", "0.25"},
                                      {"LightmapColor", "0.5 0.5 0.5"},
                                      {"fogDepth", "9"},
                                      {"characterAmbient", "0.1 0.2 0.3"}});
    struct SRow
    {
        int32_t revision;
        SColor3 sun;
        float cloud1Segment, start, skinSheen, lightmap;
        bool characterRead;
    };
    // The sun is white in the first two rows for different reasons: a default at revision 0, a
    // replaced black at revision 1. From revision 3 skinSheen falls back to its default 0.6, while
    // the other attributes are still read.
    const SRow rows[] = {
        {0, {1, 1, 1}, 1.0f, 600.0f, 0.6f, 1.0f, false}, // defaults whatever the attributes say
        {1, {1, 1, 1}, 3.0f, 700.0f, 0.25f, 0.5f, true}, // a black sun reads as white
        {2, {0, 0, 0}, 3.0f, 700.0f, 0.25f, 0.5f, true},
        {3, {0, 0, 0}, 3.0f, 700.0f, 0.6f, 0.5f, true}, // the old skin name no longer read
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.revision);
        SBackGroundParamRecord r;
        // 42 is neither the default 1 nor the attribute's 3, so a record that Read had left alone
        // would show up in the first row.
        r.cloud.cloud1Segment = 42.0f; // revision 0 resets it too
        r.Read(row.revision, &e);
        EXPECT_TRUE(BgSame(row.sun, r.sun.sunColor));
        EXPECT_EQ(row.cloud1Segment, r.cloud.cloud1Segment);
        EXPECT_EQ(row.start, r.silhouette.start);
        EXPECT_FLOAT_EQ(row.skinSheen, r.silhouette.skinSheen);
        EXPECT_EQ(row.lightmap, r.lightmap.color.g);
        SFogRecord fog;
        fog.Read(row.revision, &e);
        EXPECT_EQ(9.0f, fog.fogDepth); // fog is read at every revision
        SCharacterLightRecord character;
        // The flags start opposite to what a read would give. The element has characterAmbient but
        // no diffuse colour, so from revision 1 they become true and false; at revision 0 they
        // stay false and true.
        bool hasAmbient = false, hasDiffuse = true;
        character.Read(row.revision, &e, hasAmbient, hasDiffuse);
        EXPECT_EQ(row.characterRead, hasAmbient);
        EXPECT_EQ(!row.characterRead, hasDiffuse); // untouched below revision 1
        EXPECT_FLOAT_EQ(row.characterRead ? 0.2f : 0.0f, character.ambient.g);
    }
}

// Checks both sides of the threshold with the same element: revision 10 keeps the earlier 3,
// revision 11 takes the 7. The second half covers input that cannot be used.
TEST(BackgroundRecords, BgmIsReadFromRevisionEleven)
{
    TiXmlElement noon("Noon");
    noon.SetAttribute("bgm", "7");
    SBackGroundParamRecord r;
    r.bgm = 3;
    r.ReadBgm(10, &noon);
    EXPECT_EQ(3, r.bgm);
    r.ReadBgm(11, &noon);
    EXPECT_EQ(7, r.bgm);
    // Missing attribute or element: reported, the value stays.
    std::vector<std::string> lines;
    // The log hook takes a lambda without captures, which cannot see the local vector, so a static
    // pointer leads it there. The hook has to be removed before the vector goes out of scope, or
    // later log lines would write through a dangling pointer.
    static std::vector<std::string>* s_lines;
    s_lines = &lines;
    OsSetLogCapture([](OsLogLevel, const char* t) { s_lines->push_back(t); });
    TiXmlElement dusk("Dusk");
    r.ReadBgm(11, &dusk);
    r.ReadBgm(12, nullptr);
    SSilhouetteRecord s;
    s.Read(5, nullptr);
    SStepLightRecord step;
    step.Read(0, nullptr);
    // "nan" and "inf" are refused as numbers: fogDepth keeps its default 1 and the sky's green
    // channel its 0.3.
    const TiXmlElement bad = BgElement({{"fogDepth", "nan"}, {"SkyColor", "1 inf 0"}});
    SFogRecord fog;
    fog.Read(0, &bad);
    OsSetLogCapture(nullptr);
    EXPECT_EQ(7, r.bgm);
    EXPECT_EQ(1.0f, fog.fogDepth);
    EXPECT_FLOAT_EQ(0.3f, fog.skyColor.g);
    // The six lines are one for the missing bgm, one for each of the three null elements, and one
    // for each of the two bad numbers. Fog attributes that are simply absent add no line. The
    // assert also guards the indexing that follows.
    ASSERT_EQ(6u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("szName"));
    EXPECT_NE(std::string::npos, lines[1].find("pCurNode"));
    EXPECT_NE(std::string::npos, lines[4].find("fogDepth"));
}

// Each record is written to an element and read back into a fresh one. The fields checked hold
// values other than the defaults, since a field the writer forgot would otherwise still compare
// equal.
TEST(BackgroundRecords, RecordsRoundTripThroughTheirWriters)
{
    SBackGroundParamRecord r;
    r.sun.sunColor = {0.25f, 0.5f, 0.75f};
    r.sun.isEsRp = {0.125f, 2.0f, 3.0f};
    r.cloud.cloud2Speed = NiPoint2(0.5f, -1.5f);
    r.cloud.farCloudSpeedFactor = 4.0f;
    r.cloud.farCloudColor = {0.1f, 0.2f, 0.3f};
    r.cloud.farCloudAlpha = 0.75f;
    r.silhouette.skinFurriness = 12.5f;
    r.silhouette.end = 1500.0f;
    r.lightmap.color = {0.5f, 0.25f, 0.125f};
    r.bgm = 9;
    // The music goes to a separate element, as bgm has its own Write and Read pair apart from the
    // other parameters.
    TiXmlElement e("BackGroundParam"), time("Dusk");
    r.Write(&e);
    r.WriteBgm(&time);
    SBackGroundParamRecord back;
    // Revision 11 reads the current attribute names, so skinFurriness also proves that the writer
    // does not use a name dropped at revision 3.
    back.Read(11, &e);
    back.ReadBgm(11, &time);
    EXPECT_TRUE(BgSame(r.sun.sunColor, back.sun.sunColor));
    EXPECT_TRUE(BgSame(r.sun.isEsRp, back.sun.isEsRp));
    EXPECT_EQ(r.cloud.cloud2Speed, back.cloud.cloud2Speed);
    EXPECT_EQ(4.0f, back.cloud.farCloudSpeedFactor);
    EXPECT_FLOAT_EQ(0.2f, back.cloud.farCloudColor.g);
    EXPECT_EQ(0.75f, back.cloud.farCloudAlpha);
    EXPECT_EQ(12.5f, back.silhouette.skinFurriness);
    EXPECT_EQ(1500.0f, back.silhouette.end);
    EXPECT_EQ(0.125f, back.lightmap.color.b);
    EXPECT_EQ(9, back.bgm);

    SFogRecord fog;
    fog.skyFogHigh1 = 3210.5f;
    fog.skyFogColor2 = {0.5f, 0.5f, 0.0f};
    fog.nearAdjust = -20.0f;
    TiXmlElement fe("Fog");
    fog.Write(&fe);
    SFogRecord fogBack;
    // Revision 0 is enough here, because fog does not depend on the revision; the step and ambient
    // lights below also keep their written values at 0.
    fogBack.Read(0, &fe);
    EXPECT_EQ(3210.5f, fogBack.skyFogHigh1);
    EXPECT_TRUE(BgSame(fog.skyFogColor2, fogBack.skyFogColor2));
    EXPECT_EQ(-20.0f, fogBack.nearAdjust);

    SStepLightRecord step;
    step.name = "lamp";
    step.specular = {1.0f, 0.5f, 0.25f};
    step.dimmer = 0.5f;
    TiXmlElement le("Light");
    step.Write(&le);
    SStepLightRecord stepBack;
    stepBack.Read(0, &le);
    EXPECT_EQ("lamp", stepBack.name);
    EXPECT_TRUE(BgSame(step.specular, stepBack.specular));
    EXPECT_EQ(0.5f, stepBack.dimmer);
    SAmbientLightRecord ambient;
    ambient.name = "sky";
    ambient.ambient = {0.2f, 0.4f, 0.6f};
    TiXmlElement ae("Ambient");
    ambient.Write(&ae);
    SAmbientLightRecord ambientBack;
    ambientBack.Read(0, &ae);
    EXPECT_EQ("sky", ambientBack.name);
    EXPECT_FLOAT_EQ(0.4f, ambientBack.ambient.g);
    SCharacterLightRecord character;
    character.diffuse = {0.9f, 0.8f, 0.7f};
    TiXmlElement ce("Character");
    character.Write(&ce);
    SCharacterLightRecord characterBack;
    // Both flags start false, so seeing them true means that Write stored both colours, including
    // the ambient one this test never sets. Revision 1 is the lowest that works, as revision 0
    // would leave the flags untouched.
    bool a = false, d = false;
    characterBack.Read(1, &ce, a, d);
    EXPECT_TRUE(a && d);
    EXPECT_FLOAT_EQ(0.8f, characterBack.diffuse.g);
}

TEST(BackgroundRecords, BlendsAreLinearAndLeaveNamesAndBgm)
{
    SBackGroundParamRecord a, b;
    a.silhouette.start = 100.0f;
    b.silhouette.start = 300.0f;
    a.cloud.cloud1Speed = NiPoint2(0.0f, 2.0f);
    b.cloud.cloud1Speed = NiPoint2(4.0f, 2.0f);
    // Only one side is changed; the other keeps its default red of 0.98. The blend therefore runs
    // from 0 to 0.98, giving 0.49 at the halfway weight.
    a.sun.hgRsMs = {0.0f, 0.0f, 0.0f};
    b.bgm = 5;
    // The weight belongs to the second record: 0 gives the first, 1 the second. For the silhouette
    // start, 0.5 gives 100 + 200 * 0.5 = 200.
    for (float w : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(w);
        SBackGroundParamRecord r;
        r.bgm = 2;
        r.Blend(w, a, b);
        EXPECT_FLOAT_EQ(100.0f + 200.0f * w, r.silhouette.start);
        EXPECT_FLOAT_EQ(4.0f * w, r.cloud.cloud1Speed.x);
        EXPECT_FLOAT_EQ(0.98f * w, r.sun.hgRsMs.r);
        EXPECT_EQ(2, r.bgm);
    }
    SStepLightRecord la, lb, l;
    la.dimmer = 1.0f;
    lb.dimmer = 3.0f;
    lb.name = "b";
    l.name = "mine";
    l.Blend(0.5f, la, lb);
    EXPECT_EQ(2.0f, l.dimmer);
    EXPECT_EQ("mine", l.name);
    SFogRecord fa, fb, f;
    // The other end keeps the default 6000, so a quarter of the way to 0 leaves 6000 * 0.75 =
    // 4500.
    fb.skyFogHigh = 0.0f;
    f.Blend(0.25f, fa, fb);
    EXPECT_FLOAT_EQ(4500.0f, f.skyFogHigh);
}

TEST(BackgroundRecords, PublishedConstantsInTheirOrder)
{
    SBackGroundParamRecord r;
    r.cloud.cloudColor = {1.0f, 0.5f, 0.0f};
    r.cloud.cloud1Alpha = 0.4f;
    ShaderConstantList list;
    // Each call appends to the same list, so the order of these four calls fixes the order of the
    // table below.
    r.silhouette.CollectConstants(list);
    r.lightmap.CollectConstants(list);
    r.cloud.CollectConstants(list);
    SFogRecord().CollectConstants(list);
    struct SRow
    {
        const char* name;
        std::vector<float> value;
    };
    // Some values are not the plain fields. The first cloud colour is multiplied by its alpha, so
    // 1, 0.5, 0 at 0.4 becomes 0.4, 0.2, 0 with 0.4 as the fourth component. The lightmap's
    // default of 1 goes out as 2.
    const SRow expected[] = {
        {"g_fSilhouetteColor", {0, 0, 1}},
        {"furriness", {10}},
        {"sheen", {0.6f}},
        {"g_fSilhouetteStart", {600}},
        {"g_fSilhouetteEnd", {1200}},
        {"TerrainFurriness", {10}},
        {"TerrainSheen", {0.6f}},
        {"skinFurriness", {10}},
        {"skinSheen", {0.6f}},
        {"g_lightmapColor", {2, 2, 2}},
        {"fCloud1Segment", {1}},
        {"fCloud2Segment", {1}},
        {"fFarCloudSegment", {1}},
        {"fStarSegment", {1}},
        {"kCloudColor1", {0.4f, 0.2f, 0.0f, 0.4f}},
        {"kCloudColor2", {1.0f, 0.5f, 0.0f, 1.0f}},
        {"kFarCloudColor", {1, 1, 1, 1}},
        {"fSkyFogLow", {0}},
        {"fSkyFogHigh", {6000}},
        {"fSkyFogHigh1", {4000}},
        {"fSkyFogHigh2", {2000}},
        {"SkyFogColor", {1, 0, 0}},
        {"SkyFogColor1", {0, 1, 0}},
        {"SkyFogColor2", {0, 0, 1}},
        {"SkyColor", {0.6f, 0.3f, 0.1f}},
    };
    // This must stop the test on a mismatch, because the loop indexes the expected table by the
    // list's length. The size assert inside the loop does the same for the components.
    ASSERT_EQ(std::size(expected), list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, list[i].name);
        const std::vector<float> got = BgFloats(list[i]);
        ASSERT_EQ(expected[i].value.size(), got.size());
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_FLOAT_EQ(expected[i].value[k], got[k]);
    }

    // Published into the factory's registered constants; others are left alone.
    const bool started = NiStaticDataManager::IsStarted();
    // The engine is started only if nobody has done so already, and only then shut down at the
    // end, so an engine owned by someone else keeps running.
    if (!started)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    {
        // The inner block destroys the factory first and then this object, both before the engine
        // may be shut down.
        ShaderFactoryAside aside;
        NiShaderFactory factory;
        const float zero[4] = {0, 0, 0, 0};
        // Only this one constant is registered, as 16 zero bytes for four floats, so the values
        // read back later can only come from publishing.
        ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant("kCloudColor1", 0, 16, zero));
        r.cloud.PublishConstants();
        float v[4];
        std::memcpy(v, NiShaderFactory::GetGlobalShaderConstantEntry("kCloudColor1")->GetDataSource(), 16);
        EXPECT_FLOAT_EQ(0.2f, v[1]);
        EXPECT_FLOAT_EQ(0.4f, v[3]);
        // Publishing skips names that are not registered rather than adding them.
        EXPECT_EQ(nullptr, NiShaderFactory::GetGlobalShaderConstantEntry("fStarSegment"));
        NiShaderFactory::ReleaseGlobalShaderConstant("kCloudColor1");
    }
    if (!started)
        NiShutDownEngine();
}

TEST(BackgroundRecords, CloudOffsetsMoveWithTheOtherLayersSpeed)
{
    SCloudRecord cloud;
    // The two layers get different speeds so that a mix-up shows: cloud 1 moves by cloud 2's
    // speed, 1 * 0.5 = 0.5, and cloud 2 by cloud 1's, 2 * 0.5 = 1. The far cloud moves by its
    // factor, 3 * 0.5 = 1.5.
    cloud.cloud1Speed = NiPoint2(2.0f, 2.0f);
    cloud.cloud2Speed = NiPoint2(1.0f, 1.0f);
    cloud.farCloudSpeedFactor = 3.0f;
    SCloudRecord::SOffsets offsets, base;
    // With the base at 1 throughout, it does not show in the expected products.
    base.cloud1 = NiPoint2(1, 1);
    base.cloud2 = NiPoint2(1, 1);
    base.farCloudX = 1.0f;
    base.star = NiPoint2(1, 1);
    ShaderConstantList sent;
    cloud.AdvanceCloudOffsets(0.5f, offsets, base, &sent);
    EXPECT_EQ(NiPoint2(0.5f, 0.5f), offsets.cloud1);
    EXPECT_EQ(NiPoint2(1.0f, 1.0f), offsets.cloud2);
    EXPECT_EQ(1.5f, offsets.farCloudX);
    EXPECT_EQ(NiPoint2(0.5f, 0.5f), offsets.star);
    ASSERT_EQ(4u, sent.size());
    // These spellings are what gets published, so they have to match letter for letter, "Clound"
    // included. A two-component offset takes 8 bytes, the far cloud's single x takes 4.
    const char* names[] = {"Clound1SpeedOffset", "Clound2SpeedOffset", "fFarCloundSpeedOffsetX",
                           "vStarMoveSpeedOffset"};
    const size_t sizes[] = {8, 8, 4, 8};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(names[i], sent[i].name);
        EXPECT_EQ(sizes[i], sent[i].bytes.size());
    }
    // The list carries the offset after the move: 1 is cloud 2's new value, while cloud 1's would
    // be 0.5.
    EXPECT_EQ(1.0f, BgFloats(sent[1])[0]);
}
