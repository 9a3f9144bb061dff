/*
 * Checks the static entry points of NiShaderFactory, which forward to one current factory and give
 * false, null or 0 when there is none. Each test holds a ShaderFactoryAside, so no factory made
 * elsewhere answers, and a factory then built by the test becomes current until it is destroyed.
 * Callbacks and small subclasses record what reaches them in variables that outlive a test, so the
 * report list and the insertion count are reset before use. The named constant tests share this
 * arrangement through a fixture.
 */
#include "engine/main/NiShaderFactory.h"
#include "support/ShaderFactoryAside.h"

#include "engine/main/NiShaderAttributeDesc.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using FactoryAttrib = NiShaderAttributeDesc;

namespace
{
// Stands in for a real factory and counts the calls to the two virtual removers. They are
// protected, so the test reaches them only through the static clear functions, which shows that
// those forward to the current factory.
class CountingFactory : public NiShaderFactory
{
public:
    int m_iShaders = 0;
    int m_iLibraries = 0;

protected:
    void RemoveAllShaders() override { m_iShaders++; }
    void RemoveAllLibraries() override { m_iLibraries++; }
};

// Only the address of this function matters: it is installed and compared, not run.
unsigned int Parser(const char*, NiRenderer*, const char*, bool)
{
    return 0;
}
} // namespace

TEST(NiShaderFactory, AccessPointsNeedAFactory)
{
    ShaderFactoryAside kAside;
    // Stops the test here if a factory is still current, since the refusals below would then mean
    // nothing.
    ASSERT_EQ(NiShaderFactory::GetInstance(), nullptr);
    EXPECT_FALSE(NiShaderFactory::SetRunParserCallback(Parser));
    EXPECT_FALSE(NiShaderFactory::SetClassCreateCallback(nullptr));
    // Without a factory the clear functions have no result to check; they just have to return.
    NiShaderFactory::ClearShaders();
    NiShaderFactory::ClearLibraries();

    // Construction alone makes the object current. It lives on the heap so that the test can end
    // it midway and look at the state afterwards.
    CountingFactory* pkFactory = new CountingFactory;
    EXPECT_EQ(NiShaderFactory::GetInstance(), pkFactory);
    EXPECT_TRUE(NiShaderFactory::SetRunParserCallback(Parser));
    EXPECT_EQ(pkFactory->GetRunParserCallback(), &Parser);
    NiShaderFactory::ClearShaders();
    NiShaderFactory::ClearLibraries();
    // One shader clear against two library clears gives the counts 1 and 2, so calls forwarded to
    // the wrong remover would show.
    NiShaderFactory::ClearLibraries();
    EXPECT_EQ(pkFactory->m_iShaders, 1);
    EXPECT_EQ(pkFactory->m_iLibraries, 2);
    delete pkFactory;
    EXPECT_EQ(NiShaderFactory::GetInstance(), nullptr);
}

namespace
{
// A static inside a function is built on first use, so the callbacks can append without depending
// on the order of static initialisation.
std::vector<std::string>& FactoryReports()
{
    static std::vector<std::string> s_kReports;
    return s_kReports;
}

// Writes both numbers before the text, as in "1/0 message". The return value 77 lets a test see
// that ReportError passes on the callback's result.
unsigned int RecordFactoryReport(const char* pcError, unsigned int uiCode, unsigned int uiSecond)
{
    FactoryReports().push_back(std::to_string(uiCode) + "/" + std::to_string(uiSecond) + " " + pcError);
    return 77;
}

void CaptureFactoryLog(OsLogLevel, const char* pcText)
{
    // The prefix tells a message that came by way of the log from one that came through the error
    // callback.
    FactoryReports().push_back(std::string("log ") + pcText);
}

NiShaderLibrary* g_pkInsertedLibrary = nullptr;
int g_iInsertions = 0;

class InsertingFactory : public NiShaderFactory
{
public:
    void InsertLibrary(NiShaderLibrary* pkLibrary) override
    {
        // The pointer is stored and not dereferenced, which lets a test pass a mere marker
        // address.
        g_pkInsertedLibrary = pkLibrary;
        g_iInsertions++;
    }
};

NiShaderLibrary* g_pkLibraryToMake = nullptr;
unsigned int g_uiCreatedDirectories = 0;

// Reports success even when the library it hands back is null, so a test can tell "loaded, but
// nothing to insert" from a failure.
bool MakeLibrary(const char*, NiRenderer*, unsigned int uiDirectoryCount, const char* const*, bool,
                 NiShaderLibrary** ppkLibrary)
{
    g_uiCreatedDirectories = uiDirectoryCount;
    *ppkLibrary = g_pkLibraryToMake;
    return true;
}

class GlobalShaderConstants : public testing::Test
{
protected:
    void SetUp() override { FactoryReports().clear(); }
    // The renderer library's factory is set aside, so this one is the current factory.
    ShaderFactoryAside m_kAside;
    // Declared after the set-aside object, so it is built after it and destroyed before it.
    // Swapping the two members would build this factory while the other one might still be
    // current.
    NiShaderFactory m_kFactory;
};
} // namespace

TEST_F(GlobalShaderConstants, LiveFromTheFirstRegistrationToTheLastRelease)
{
    const float afFog[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    ASSERT_TRUE(
        NiShaderFactory::RegisterGlobalShaderConstant("fogColor", FactoryAttrib::ATTRIB_TYPE_POINT4, 16, afFog));
    // The second registration brings no data and must leave the first one's values in place; it
    // only adds to the count of registrations.
    ASSERT_TRUE(
        NiShaderFactory::RegisterGlobalShaderConstant("fogColor", FactoryAttrib::ATTRIB_TYPE_POINT4, 16, nullptr));
    NiGlobalConstantEntryPtr spEntry = NiShaderFactory::GetGlobalShaderConstantEntry("fogColor");
    ASSERT_TRUE(spEntry);
    EXPECT_EQ(std::memcmp(spEntry->GetDataSource(), afFog, 16), 0);

    // Two registrations need two releases. The first leaves the entry findable, the second removes
    // it, and a third finds nothing and returns false.
    EXPECT_TRUE(NiShaderFactory::ReleaseGlobalShaderConstant("fogColor"));
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("fogColor"), spEntry);
    EXPECT_TRUE(NiShaderFactory::ReleaseGlobalShaderConstant("fogColor"));
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("fogColor"), nullptr);
    EXPECT_FALSE(NiShaderFactory::ReleaseGlobalShaderConstant("fogColor"));
    EXPECT_EQ(spEntry->GetRefCount(), 1u); // only the test holds it now
}

TEST_F(GlobalShaderConstants, ATypeClashLeavesTheFirstRegistration)
{
    const float fDensity = 0.75f;
    ASSERT_TRUE(
        NiShaderFactory::RegisterGlobalShaderConstant("fogDensity", FactoryAttrib::ATTRIB_TYPE_FLOAT, 4, &fDensity));
    const float afOther[4] = {1, 2, 3, 4};
    // The name exists with another type and size, so the call is refused. It must neither
    // overwrite the 4 bytes nor count as a registration.
    EXPECT_FALSE(
        NiShaderFactory::RegisterGlobalShaderConstant("fogDensity", FactoryAttrib::ATTRIB_TYPE_POINT4, 16, afOther));
    unsigned int uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderFactory::GetGlobalShaderConstant("fogDensity", uiSize, pvData));
    EXPECT_EQ(uiSize, 4u);
    EXPECT_EQ(*static_cast<const float*>(pvData), 0.75f);
    // One registration: one release removes it.
    EXPECT_TRUE(NiShaderFactory::ReleaseGlobalShaderConstant("fogDensity"));
    EXPECT_FALSE(NiShaderFactory::GetGlobalShaderConstant("fogDensity", uiSize, pvData));
}

TEST_F(GlobalShaderConstants, UpdatesKeepTheLargestBufferAndWriteItsStart)
{
    ASSERT_TRUE(
        NiShaderFactory::RegisterGlobalShaderConstant("sun_color", FactoryAttrib::ATTRIB_TYPE_POINT4, 16, nullptr));
    unsigned int uiSize = 0;
    const void* pvData = nullptr;
    ASSERT_TRUE(NiShaderFactory::GetGlobalShaderConstant("sun_color", uiSize, pvData));
    ASSERT_EQ(uiSize, 16u);
    const float afZero[4] = {};
    EXPECT_EQ(std::memcmp(pvData, afZero, 16), 0); // registered without data: zeros

    const float afFull[4] = {1, 2, 3, 4};
    const float fFirst = 9.0f;
    struct Step
    {
        unsigned int uiSize;
        const void* pvData;
        unsigned int uiExpectedSize;
        float afExpected[4];
    };
    // Each step works on the result of the one before. Writing 4 bytes replaces only the first
    // float, turning 1, 2, 3, 4 into 9, 2, 3, 4, and the size stays 16. A size of 0 with null data
    // succeeds and changes nothing.
    const Step akSteps[] = {
        {16, afFull, 16, {1, 2, 3, 4}},
        {4, &fFirst, 16, {9, 2, 3, 4}},
        {0, nullptr, 16, {9, 2, 3, 4}},
    };
    for (const Step& kStep : akSteps)
    {
        ASSERT_TRUE(NiShaderFactory::UpdateGlobalShaderConstant("sun_color", kStep.uiSize, kStep.pvData));
        ASSERT_TRUE(NiShaderFactory::GetGlobalShaderConstant("sun_color", uiSize, pvData));
        EXPECT_EQ(uiSize, kStep.uiExpectedSize);
        EXPECT_EQ(std::memcmp(pvData, kStep.afExpected, 16), 0) << kStep.uiSize;
    }
    float afMatrix[16];
    for (unsigned int ui = 0; ui < 16; ui++)
        afMatrix[ui] = float(ui);
    // 64 bytes exceed the 16 held, so the buffer grows. Size and pointer are fetched again,
    // because the earlier pointer need not refer to the larger buffer.
    ASSERT_TRUE(NiShaderFactory::UpdateGlobalShaderConstant("sun_color", 64, afMatrix));
    ASSERT_TRUE(NiShaderFactory::GetGlobalShaderConstant("sun_color", uiSize, pvData));
    EXPECT_EQ(uiSize, 64u);
    EXPECT_EQ(std::memcmp(pvData, afMatrix, 64), 0);
    // An update does not create a constant: an unknown name is refused, and so is registering an
    // empty one.
    EXPECT_FALSE(NiShaderFactory::UpdateGlobalShaderConstant("moon_color", 4, &fFirst));
    EXPECT_FALSE(NiShaderFactory::RegisterGlobalShaderConstant("", FactoryAttrib::ATTRIB_TYPE_FLOAT, 4, &fFirst));
    EXPECT_TRUE(NiShaderFactory::ReleaseGlobalShaderConstant("sun_color"));
}

TEST_F(GlobalShaderConstants, TheFactorysEndReleasesWhatIsStillRegistered)
{
    NiGlobalConstantEntryPtr spEntry;
    {
        // Its end at the closing brace must not disturb the current factory, which still has to
        // accept the registration below.
        NiShaderFactory kSecond; // not current: the fixture's factory is
        EXPECT_NE(NiShaderFactory::GetInstance(), &kSecond);
    }
    ASSERT_TRUE(
        NiShaderFactory::RegisterGlobalShaderConstant("ambient_light", FactoryAttrib::ATTRIB_TYPE_POINT4, 16, nullptr));
    spEntry = NiShaderFactory::GetGlobalShaderConstantEntry("ambient_light");
    ASSERT_TRUE(spEntry);
    // One reference belongs to the factory and one to the test. The test's pointer goes when the
    // body ends, before the fixture's members, so the factory's destructor meets a constant that
    // is still registered.
    EXPECT_EQ(spEntry->GetRefCount(), 2u);
}

TEST(NiShaderFactoryGlobals, NothingWorksWithoutAFactory)
{
    ShaderFactoryAside kAside;
    ASSERT_EQ(NiShaderFactory::GetInstance(), nullptr);
    const float fValue = 1.0f;
    unsigned int uiSize = 0;
    const void* pvData = nullptr;
    EXPECT_FALSE(
        NiShaderFactory::RegisterGlobalShaderConstant("fogColor", FactoryAttrib::ATTRIB_TYPE_FLOAT, 4, &fValue));
    EXPECT_FALSE(NiShaderFactory::UpdateGlobalShaderConstant("fogColor", 4, &fValue));
    EXPECT_FALSE(NiShaderFactory::GetGlobalShaderConstant("fogColor", uiSize, pvData));
    EXPECT_FALSE(NiShaderFactory::ReleaseGlobalShaderConstant("fogColor"));
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("fogColor"), nullptr);
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 0, nullptr, true));
    EXPECT_EQ(NiShaderFactory::RunShaderParser(nullptr, "Shaders", true), 0u);
    EXPECT_EQ(NiShaderFactory::ReportError(1, 0, "nobody"), 0u);
}

TEST(NiShaderFactoryReports, GoToTheCallbackCutOrToTheDebugOutput)
{
    ShaderFactoryAside kAside;
    FactoryReports().clear();
    NiShaderFactory kFactory;
    // Nothing installed: the default reporter writes to the debug output.
    EXPECT_EQ(kFactory.GetErrorCallback(), kFactory.GetDefaultErrorCallback());
    OsSetLogCapture(CaptureFactoryLog);
    NiShaderFactory::ReportError(1, 0, "%s %d", "lost", 3);
    // The capture is removed before the assertions, so a failing one cannot leave it installed for
    // later tests.
    OsSetLogCapture(nullptr);
    ASSERT_EQ(FactoryReports().size(), 1u);
    EXPECT_EQ(FactoryReports()[0], "log lost 3");

    FactoryReports().clear();
    ASSERT_TRUE(NiShaderFactory::SetErrorCallback(RecordFactoryReport));
    // The code has its top bit set and must come through as unsigned: 0x8876086C is printed as
    // 2289436780.
    EXPECT_EQ(NiShaderFactory::ReportError(1, 0x8876086Cu, "code %x", 5u), 77u);
    // The formatted text is cut at 2047 characters. The recorder adds the four characters of "1/1
    // " afterwards, so the stored report has 2051.
    const std::string kLong(3000, 'x');
    NiShaderFactory::ReportError(1, 1, "%s", kLong.c_str());
    ASSERT_EQ(FactoryReports().size(), 2u);
    EXPECT_EQ(FactoryReports()[0], "1/2289436780 code 5");
    EXPECT_EQ(FactoryReports()[1].size(), std::string("1/1 ").size() + 2047);
}

TEST(NiShaderFactoryLibraries, LoadingNeedsItsCallbacksAndInsertsWhatIsMade)
{
    ShaderFactoryAside kAside;
    FactoryReports().clear();
    InsertingFactory kFactory;
    NiShaderFactory::SetErrorCallback(RecordFactoryReport);
    const char* apcDirectories[2] = {"data\\Shaders", "data\\Shaders\\Generated"};
    // No create or parse callback is installed yet, so both calls are refused and each one reports
    // the callback it misses.
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 2, apcDirectories, true));
    EXPECT_EQ(NiShaderFactory::RunShaderParser(nullptr, apcDirectories[0], true), 0u);
    EXPECT_EQ(FactoryReports(),
              (std::vector<std::string>{"1/0 LoadAndRegisterShaderLibrary: No valid ClassCreate call\n",
                                        "1/0 LoadAndRegisterShaderLibrary: No valid RunParser call\n"}));

    g_iInsertions = 0;
    // With a null library from the callback the load still returns true, but InsertLibrary must
    // not be called.
    g_pkLibraryToMake = nullptr;
    ASSERT_TRUE(NiShaderFactory::SetClassCreateCallback(MakeLibrary));
    EXPECT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 2, apcDirectories, true));
    EXPECT_EQ(g_iInsertions, 0);
    EXPECT_EQ(g_uiCreatedDirectories, 2u);
    // The address of an unrelated variable serves as a recognisable library pointer. It is only
    // passed along and compared, so no real library is needed.
    NiShaderLibrary* pkMarker = reinterpret_cast<NiShaderLibrary*>(&g_iInsertions);
    g_pkLibraryToMake = pkMarker;
    EXPECT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 2, apcDirectories, true));
    EXPECT_EQ(g_iInsertions, 1);
    EXPECT_EQ(g_pkInsertedLibrary, pkMarker);
    g_pkLibraryToMake = nullptr;
}
