// A section map's background parameters: the four times read from the description by revision,
// fog steps and the map's fog property, light steps by global-light index, music by time, the
// band blends and the lights they are applied to.
#include "client/terrain/BackgroundParam.h"

#include "client/util/DataPath.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPointLight.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <tinyxml.h>
#include <vector>

namespace
{

TiXmlDocument BpDocument(const char* text)
{
    TiXmlDocument d;
    d.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
    EXPECT_FALSE(d.Error()) << d.ErrorDesc();
    return d;
}

const char* const kBpDescription = R"(<SectionMap revision="1">
  <FogParam bFog="1" fogDepth="5">
    <StepFog fogColor="0.2 0.2 0.2" fogDepth="-3"/>
    <StepFog fogColor="0.4 0.6 0.8"/>
    <StepFog fogColor="0.6 0.2 0.0"/>
    <StepFog fogColor="0.1 0.1 0.1"/>
    <StepFog fogColor="0.9 0.9 0.9"/>
  </FogParam>
  <BackGroundRoot>
    <BackGroundParam sunColor="0 0 0" silhouetteStart="100"/>
    <BackGroundParam sunColor="0.5 0.5 0.5" silhouetteStart="200"/>
    <!-- MidNight keeps what it had -->
    <BackGroundParam silhouetteStart="400"/>
    <BackGroundParam silhouetteStart="500"/>
  </BackGroundRoot>
</SectionMap>)";

class BackgroundParamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bStarted = NiStaticDataManager::IsStarted();
        if (!m_bStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
    }
    void TearDown() override
    {
        if (!m_bStarted)
            NiShutDownEngine();
    }
    bool m_bStarted = false;
};

} // namespace

TEST_F(BackgroundParamTest, TimesComeFromTheDescriptionByRevision)
{
    for (int32_t revision : {0, 1, 2})
    {
        SCOPED_TRACE(revision);
        TiXmlDocument d = BpDocument(kBpDescription);
        CBackGroundParam p;
        p.m_backgroundSteps[2].silhouette.start = 333.0f;
        p.ReadBackGroundRoot(d.RootElement(), revision);
        if (revision == 0)
        {
            for (const SBackGroundParamRecord& step : p.m_backgroundSteps)
                EXPECT_EQ(600.0f, step.silhouette.start);
            continue;
        }
        EXPECT_EQ(100.0f, p.m_backgroundSteps[0].silhouette.start);
        EXPECT_EQ(revision == 1 ? 1.0f : 0.0f, p.m_backgroundSteps[0].sun.sunColor.r);
        EXPECT_EQ(200.0f, p.m_backgroundSteps[1].silhouette.start);
        EXPECT_EQ(333.0f, p.m_backgroundSteps[2].silhouette.start); // the comment took its place
        EXPECT_EQ(400.0f, p.m_backgroundSteps[3].silhouette.start);
        EXPECT_EQ(100.0f, p.m_background.silhouette.start); // the current copy is Noon's
    }
    // A top-level "BackGroundParam" before any root: nothing is read.
    TiXmlDocument d = BpDocument(
        R"(<S><BackGroundParam/><BackGroundRoot><BackGroundParam silhouetteStart="9"/></BackGroundRoot></S>)");
    CBackGroundParam p;
    p.ReadBackGroundRoot(d.RootElement(), 3);
    EXPECT_EQ(600.0f, p.m_backgroundSteps[0].silhouette.start);
}

TEST_F(BackgroundParamTest, FogStepsAndTheMapsFogProperty)
{
    TiXmlDocument d = BpDocument(kBpDescription);
    CBackGroundParam p;
    p.m_bFog = false;
    NiFogPropertyPtr fog = new NiFogProperty;
    p.ReadFogParam(d.RootElement(), 1, fog);
    EXPECT_TRUE(p.m_bFog);
    EXPECT_TRUE(fog->GetFog());
    EXPECT_FLOAT_EQ(0.6f, p.m_fogSteps[1].fogColor.g);
    EXPECT_FLOAT_EQ(0.1f, p.m_fogSteps[3].fogColor.r); // the fifth step is not read
    EXPECT_FLOAT_EQ(0.2f, fog->GetFogColor().r);
    EXPECT_EQ(0.0f, fog->GetDepth()); // a negative depth becomes 0
    // Revision 0: the element's own values fill the current fog and every step.
    CBackGroundParam old;
    NiFogPropertyPtr oldFog = new NiFogProperty;
    old.ReadFogParam(d.RootElement(), 0, oldFog);
    EXPECT_EQ(5.0f, oldFog->GetDepth());
    for (const SFogRecord& step : old.m_fogSteps)
        EXPECT_EQ(5.0f, step.fogDepth);
    // Band 2 at 0.5: the mean of Dusk and MidNight.
    ApplyBackgroundParamByTime(p, 2, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, p.m_fog.fogColor.r);
    EXPECT_FLOAT_EQ(0.4f, p.m_fog.fogColor.g);
    // Without "FogParam" nothing happens.
    TiXmlDocument none = BpDocument("<S/>");
    p.m_bFog = false;
    p.ReadFogParam(none.RootElement(), 1, fog);
    EXPECT_FALSE(p.m_bFog);
}

TEST_F(BackgroundParamTest, LightStepsByGlobalLightIndex)
{
    TiXmlDocument d = BpDocument(R"(<Light>
        <!-- shifts the steps -->
        <StepLight name="a" ambient="0.1 0.1 0.1" dimmer="0.5" characterAmbient="0.7 0.7 0.7"/>
        <StepLight ambient="0.2 0.2 0.2"/>
        <StepLight ambient="0.3 0.3 0.3"/>
        <StepLight ambient="0.4 0.4 0.4"/>
      </Light>)");
    const TiXmlElement* light = d.RootElement();
    NiPointLightPtr source = new NiPointLight;
    source->SetAmbientColor(NiColor(0.25f, 0.25f, 0.25f));
    source->SetDiffuseColor(NiColor(0.75f, 0.75f, 0.75f));
    std::vector<std::string> lines;
    static std::vector<std::string>* s_lines;
    s_lines = &lines;
    OsSetLogCapture([](OsLogLevel, const char* t) { s_lines->push_back(t); });
    CBackGroundParam p;
    p.ResetLights();
    p.ReadLightSteps(light, 2, 0, source);
    EXPECT_FLOAT_EQ(0.1f, p.m_light0Steps[1].ambient.r); // the comment is position 0
    EXPECT_EQ("a", p.m_light0Steps[1].name);
    EXPECT_FLOAT_EQ(0.3f, p.m_light0Steps[3].ambient.r); // the last step is a fifth: not stored
    EXPECT_EQ(1.0f, p.m_light0Steps[0].ambient.r);
    EXPECT_FLOAT_EQ(0.7f, p.m_characterSteps[1].ambient.r);  // read with light 0 at revision 2
    EXPECT_FLOAT_EQ(0.75f, p.m_characterSteps[1].diffuse.r); // absent: the source light's
    p.ReadLightSteps(light, 5, 3, source);
    EXPECT_FLOAT_EQ(0.2f, p.m_light3Steps[2].ambient.r);
    p.ReadLightSteps(light, 0, 2, source); // revision 0: the source light
    EXPECT_FLOAT_EQ(0.25f, p.m_characterSteps[2].ambient.r);
    OsSetLogCapture(nullptr);
    EXPECT_EQ(3u * 2u, lines.size()); // each read: the comment and the fifth step
    // Indoor lights take their first child only.
    TiXmlDocument indoor = BpDocument(R"(<Light><IndoorLight name="in" specular="0.5 0.5 0.5"/></Light>)");
    p.ReadLightSteps(indoor.RootElement(), 3, 4, source);
    EXPECT_EQ("in", p.m_light4.name);
    EXPECT_FLOAT_EQ(0.5f, p.m_light4.specular.g);
    EXPECT_EQ(1.0f, p.m_light5.specular.g); // the reset's
}

TEST_F(BackgroundParamTest, MusicByTimeFromRevisionEleven)
{
    TempDir dir;
    dir.Write("zone.bgm", R"(<GlobalBgmData><Noon bgm="3"/><Dusk bgm="4"/><MidNight/><Dawn bgm="6"/></GlobalBgmData>)");
    std::string oldMaps;
    CDataPath::GetMapPath("", oldMaps);
    CDataPath::SetMapPath((dir.Path().string() + "/").c_str());
    CBackGroundParam p;
    p.ResetLights();
    p.ReadBgmFile("zone.smd", 10);
    EXPECT_EQ(-1, p.m_backgroundSteps[0].bgm);
    p.ReadBgmFile("zone.smd", 11);
    EXPECT_EQ(3, p.m_backgroundSteps[0].bgm);
    EXPECT_EQ(-1, p.m_backgroundSteps[2].bgm);
    EXPECT_EQ(6, p.m_backgroundSteps[3].bgm);
    p.ReadBgmFile("../zone.smd", 11); // outside the maps folder: not read
    p.ReadBgmFile("missing.smd", 11);
    CDataPath::SetMapPath(oldMaps.c_str());
    // The current music is the from time's, not blended.
    ApplyBackgroundParamByTime(p, 1, 0.9f);
    EXPECT_EQ(3, p.m_background.bgm);
    ApplyBackgroundParamByTime(p, 4, 0.2f);
    EXPECT_EQ(6, p.m_background.bgm);
}

TEST_F(BackgroundParamTest, BlendedLightsReachTheEngineLights)
{
    CBackGroundParam p;
    p.ResetLights();
    for (int t = 0; t < 4; ++t)
    {
        p.m_light0Steps[t].dimmer = 0.25f * static_cast<float>(t + 1);
        p.m_light1Steps[t].dimmer = 9.0f;
        p.m_characterSteps[t].ambient = {0.1f * static_cast<float>(t), 0, 0};
    }
    ApplyBackgroundParamByTime(p, 3, 1.0f); // MidNight to Dawn, fully Dawn
    NiPointLightPtr l0 = new NiPointLight, l1 = new NiPointLight, l2 = new NiPointLight, l4 = new NiPointLight;
    p.ApplyLight0(l0, true);
    p.ApplyLight1(l1);
    p.ApplyLight2(l2);
    p.ApplyLight4(l4, false);
    EXPECT_FLOAT_EQ(1.0f, l0->GetDimmer());
    EXPECT_FLOAT_EQ(1.0f, l1->GetDimmer()); // light 0's dimmer, not its own 9
    EXPECT_FLOAT_EQ(0.3f, l2->GetAmbientColor().r);
    EXPECT_EQ(NiColor(1, 1, 1), l4->GetSpecularColor()); // indoor lights are never blended
    int32_t from = -1, to = -1;
    for (int band : {0, 4})
    {
        CBackGroundParam::GetBandTimes(band, from, to);
        EXPECT_EQ(CBackGroundParam::TIME_DAWN, from);
        EXPECT_EQ(CBackGroundParam::TIME_NOON, to);
    }
    CBackGroundParam::GetBandTimes(2, from, to);
    EXPECT_EQ(CBackGroundParam::TIME_DUSK, from);
    EXPECT_EQ(CBackGroundParam::TIME_MIDNIGHT, to);
}
