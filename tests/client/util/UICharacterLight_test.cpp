// The character-view light: what each element of "xmls\UICharactorLight.xml" sets and
// what one application does to a light.
#include "client/tables/TableTestSupport.h"
#include "client/util/UICharacterLight.h"

#include "engine/main/NiPointLight.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

namespace
{
// The values read from the file are shared state that outlasts a test. They are reset at both
// ends, so no test sees what another one loaded.
class UICharacterLightTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ResetUICharacterLight();
    }
    void TearDown() override
    {
        ResetUICharacterLight();
        TableTest::TearDown();
    }
    // Resets first, because loading changes only what the file names and would otherwise build on
    // the previous case. The reference returned leads to the shared values, so the next load
    // changes what it shows.
    const SUICharacterLight& LoadFile(const std::string& body)
    {
        ResetUICharacterLight();
        WriteXml("UICharactorLight.xml", body);
        LoadUICharacterLight();
        return GetUICharacterLight();
    }
};

TEST_F(UICharacterLightTest, ElementsSetTheirColours)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcBody;
        NiColor m_kAmbient, m_kDiffuse, m_kSpecular;
    };
    // The colours after a reset: white for ambient, black for diffuse and specular.
    const NiColor kA(1, 1, 1), kZ(0, 0, 0);
    // Names are compared with regard to case, so "ambient" does not reach the ambient colour and
    // falls to specular. Components left out keep their value, which is why the ambient case still
    // has 1 for red and blue, and the text "x" reads as 0.
    const Case akCases[] = {
        {"specular", "<L><LightInfo LightColor=\"Specular\" ColorRed=\"0.5\" ColorGreen=\"0.25\" ColorBlue=\"1\"/></L>",
         kA, kZ, NiColor(0.5f, 0.25f, 1)},
        {"any other name is specular", "<L><LightInfo LightColor=\"ambient\" ColorRed=\"0.5\"/></L>", kA, kZ,
         NiColor(0.5f, 0, 0)},
        {"ambient, only the components given", "<L><LightInfo LightColor=\"Ambient\" ColorGreen=\"0.5\"/></L>",
         NiColor(1, 0.5f, 1), kZ, kZ},
        {"diffuse", "<L><LightInfo LightColor=\"Diffuse\" ColorRed=\"0.1\" ColorBlue=\"x\"/></L>", kA,
         NiColor(0.1f, 0, 0), kZ},
        {"no colour name changes no colour", "<L><LightInfo ColorRed=\"0.5\" ColorGreen=\"0.5\"/></L>", kA, kZ, kZ},
        {"later elements override",
         "<L><LightInfo LightColor=\"Diffuse\" ColorRed=\"0.1\"/>"
         "<!-- note --><LightInfo LightColor=\"Diffuse\" ColorRed=\"0.2\"/></L>",
         kA, NiColor(0.2f, 0, 0), kZ},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        const SUICharacterLight& kLight = LoadFile(k.m_pcBody);
        EXPECT_EQ(kLight.m_ambient, k.m_kAmbient);
        EXPECT_EQ(kLight.m_diffuse, k.m_kDiffuse);
        EXPECT_EQ(kLight.m_specular, k.m_kSpecular);
        // No case here gives a dimmer, so the value of the reset must remain.
        EXPECT_EQ(kLight.m_dimmer, 3.0f);
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(UICharacterLightTest, PlacementAndDimmerAndForeignElements)
{
    // The attributes are spread over two elements: angle and axis come from the first, place and
    // dimmer from the second. Both must survive, so reading the second may not reset what the
    // first one set.
    const SUICharacterLight& kLight =
        LoadFile("<L><Light LightAngle=\"1.5\" AxisX=\"0\" AxisY=\"0\" AxisZ=\"1\"/>"
                 "<LightInfo TransX=\"1\" TransY=\"-2\" TransZ=\"3.5\" Dimmer=\"0.75\"/></L>");
    EXPECT_EQ(kLight.m_angle, 1.5f);
    EXPECT_EQ(kLight.m_axis, NiPoint3(0, 0, 1));
    EXPECT_EQ(kLight.m_translate, NiPoint3(1, -2, 3.5f));
    EXPECT_EQ(kLight.m_dimmer, 0.75f);
    // The element of another name is reported and read anyway.
    ASSERT_EQ(Expressions().size(), 1u);
    EXPECT_NE(Expressions()[0].find("LightInfo"), std::string::npos);

    // A missing file keeps what was read.
    std::filesystem::remove(m_dir.Path() / "xmls" / "UICharactorLight.xml");
    // Called without a reset before it: a dimmer of 0.75 shows the values were kept, since a reset
    // would bring back 3.
    LoadUICharacterLight();
    EXPECT_EQ(GetUICharacterLight().m_dimmer, 0.75f);
}

TEST_F(UICharacterLightTest, ApplyingRaisesTheRevisionByFour)
{
    // The engine may already be running for other tests; it is shut down below only if it was
    // started here.
    const bool bStarted = NiStaticDataManager::IsStarted();
    if (!bStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    {
        LoadFile("<L><LightInfo LightColor=\"Diffuse\" ColorRed=\"0.5\" LightAngle=\"1.5707964\" AxisZ=\"1\""
                 " TransX=\"4\" Dimmer=\"2\"/></L>");
        // The inner block ends the life of this pointer, and with it the light, before the engine
        // can be shut down.
        NiPointLightPtr spLight = new NiPointLight;
        const unsigned int uiRevision = spLight->GetRevisionID();
        ApplyUICharacterLight(nullptr, spLight);
        // An exact difference, so one revision step too many fails as well as one too few.
        EXPECT_EQ(spLight->GetRevisionID(), uiRevision + 4);
        EXPECT_EQ(spLight->GetAmbientColor(), NiColor(1, 1, 1));
        EXPECT_EQ(spLight->GetDiffuseColor(), NiColor(0.5f, 0, 0));
        EXPECT_EQ(spLight->GetDimmer(), 2.0f);
        EXPECT_EQ(spLight->GetTranslate(), NiPoint3(4, 0, 0));
        NiMatrix3 kExpected;
        // Built by the matrix's own function from the same angle and axis, so the rotation can be
        // compared without tolerance. AxisX and AxisY are not in the file and stay 0.
        kExpected.MakeRotation(1.5707964f, NiPoint3(0, 0, 1));
        EXPECT_EQ(spLight->GetRotate(), kExpected);

        // An axis of zero with angle zero gives what the matrix makes of it.
        ResetUICharacterLight();
        // The light still carries the quarter turn of the first application, so a match shows that
        // the rotation is replaced and not added to.
        ApplyUICharacterLight(nullptr, spLight);
        kExpected.MakeRotation(0.0f, NiPoint3(0, 0, 0));
        EXPECT_EQ(spLight->GetRotate(), kExpected);
    }
    if (!bStarted)
        NiShutDownEngine();
}
} // namespace
