// The Direct3D 10 shader factory, the shader interface and the library's start-up: keys,
// retrieval through libraries, release rules, version words, device notifications and the
// hand-over of the global factory to the Direct3D 9 factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10RendererSDM.h"
#include "engine/shaders/d3d10/NiD3D10ShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"
#include "engine/shaders/d3d10/NiD3D10ShaderLibrary.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{

// Switches the global factory for a test and puts the former one back.
class D3D10GlobalFactorySwitch : public NiShaderFactory
{
public:
    // SetGlobalFactory is reached through the derived class. The function is static, so no factory
    // object is made for the switch, and the caller has to remember the former factory.
    static void Install(NiShaderFactory* pkFactory) { SetGlobalFactory(pkFactory); }
};

// A shader that draws nothing and counts the calls to destroy and to recreate its renderer data.
class D3D10TestShader : public NiD3D10ShaderInterface
{
public:
    D3D10TestShader(const char* pcName, unsigned int uiImplementation)
    {
        SetName(pcName);
        SetImplementation(uiImplementation);
    }
    bool PrepareParticleGeometry(NiGeometry*) override { return false; }
    bool PrepareLineGeometry(NiGeometry*) override { return false; }
    void DestroyRendererData() override
    {
        ++m_uiDestroyed;
        // Marks the shader as not initialised, the state in which a device reset asks it to
        // recreate its data.
        m_bInitialized = false;
    }
    // Only counts and leaves m_bInitialized alone, so the shader still passes for uninitialised
    // afterwards.
    void RecreateRendererData() override { ++m_uiRecreated; }
    unsigned int m_uiDestroyed = 0;
    unsigned int m_uiRecreated = 0;
};
// Declares D3D10TestShaderPtr, which the library below needs for its list, so it has to stand
// between the two classes.
NiSmartPointer(D3D10TestShader);

// A library that makes one shader per name on request and counts what it is asked.
class D3D10TestLibrary : public NiD3D10ShaderLibrary
{
public:
    explicit D3D10TestLibrary(const char* pcName) : NiD3D10ShaderLibrary(pcName) {}
    // Matches the name only and accepts any implementation number. Each match makes a new shader,
    // so a factory that asked twice would get a different pointer the second time.
    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName, unsigned int uiImplementation) override
    {
        // Counted before the name is compared, so requests that find nothing show up as well.
        ++m_uiRequests;
        m_pkRendererSeen = pkRenderer;
        if (m_kOffers != pcName)
            return nullptr;
        // The list holds a reference of its own: the shader lives on after the factory drops it,
        // until the list is cleared.
        m_kShaders.push_back(new D3D10TestShader(pcName, uiImplementation));
        return m_kShaders.back();
    }
    // True only for the shader made last. The overload by name accepts everything, so a false from
    // the factory there cannot have come from this library.
    bool ReleaseShader(NiShader* pkShader) override
    {
        ++m_uiReleases;
        return pkShader && !m_kShaders.empty() && m_kShaders.back() == pkShader;
    }
    bool ReleaseShader(const char*, unsigned int) override
    {
        ++m_uiReleases;
        return true;
    }
    std::string m_kOffers;
    unsigned int m_uiRequests = 0;
    unsigned int m_uiReleases = 0;
    NiRenderer* m_pkRendererSeen = nullptr;
    std::vector<D3D10TestShaderPtr> m_kShaders;
};

// The error callback is a plain function pointer and can carry no state, so the reports go to a
// static list. It is shared by the tests and has to be cleared before each.
std::vector<std::string>& D3D10FactoryReports()
{
    static std::vector<std::string> s_kReports;
    return s_kReports;
}

unsigned int D3D10FactoryRecordReport(const char* pcError, unsigned int, unsigned int)
{
    // A string cannot be built from a null pointer, so a null message is recorded as an empty one.
    D3D10FactoryReports().push_back(pcError ? pcError : "");
    return 0;
}

// The factory under test lives as long as the library and is shared by all tests. Each test
// therefore makes it global, puts its own error callback in, and at the end empties it and
// restores both.
class D3D10ShaderFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkFormer = NiShaderFactory::GetInstance();
        m_pkFactory = NiD3D10ShaderFactory::Create();
        ASSERT_NE(m_pkFactory, nullptr) << "made by the library's start-up";
        // SetErrorCallback is static and works on the global factory, so the factory has to be
        // installed before its callback is replaced. TearDown keeps the matching order and
        // restores the callback while this factory is still the global one.
        D3D10GlobalFactorySwitch::Install(m_pkFactory);
        m_pfnFormerCallback = m_pkFactory->GetErrorCallback();
        NiShaderFactory::SetErrorCallback(&D3D10FactoryRecordReport);
        D3D10FactoryReports().clear();
    }
    void TearDown() override
    {
        m_pkFactory->RemoveAllShaders();
        m_pkFactory->RemoveAllLibraries();
        NiShaderFactory::SetErrorCallback(m_pfnFormerCallback);
        D3D10GlobalFactorySwitch::Install(m_pkFormer);
    }

    NiShaderFactory* m_pkFormer = nullptr;
    NiD3D10ShaderFactory* m_pkFactory = nullptr;
    NiShaderFactory::ErrorCallback m_pfnFormerCallback = nullptr;
};

// Name and number simply joined would make "X13" of both "X1" with 3 and "X" with 13. All four
// shaders must be counted and found apart.
TEST_F(D3D10ShaderFactoryTest, KeysKeepNamesAndImplementationsApart)
{
    D3D10TestShaderPtr spX = new D3D10TestShader("X", 3);
    D3D10TestShaderPtr spX3 = new D3D10TestShader("X3", 0);
    D3D10TestShaderPtr spX1 = new D3D10TestShader("X1", 3);
    D3D10TestShaderPtr spX13 = new D3D10TestShader("X", 13);
    for (D3D10TestShader* pkShader : {static_cast<D3D10TestShader*>(spX), static_cast<D3D10TestShader*>(spX3),
                                      static_cast<D3D10TestShader*>(spX1), static_cast<D3D10TestShader*>(spX13)})
        m_pkFactory->InsertShader(pkShader, pkShader->GetImplementation());
    EXPECT_EQ(m_pkFactory->GetShaderCount(), 4u);
    EXPECT_EQ(m_pkFactory->FindShader("X", 3), spX);
    EXPECT_EQ(m_pkFactory->FindShader("X3", 0), spX3);
    EXPECT_EQ(m_pkFactory->FindShader("X1", 3), spX1) << "\"X1\"+3 and \"X\"+13 are different keys";
    EXPECT_EQ(m_pkFactory->FindShader("X", 13), spX13);
    // An implementation that is not registered gives null, not another one of the same name.
    EXPECT_EQ(m_pkFactory->FindShader("X", 0), nullptr);
    EXPECT_EQ(m_pkFactory->FindShader(nullptr, 0), nullptr);
    // A null shader is ignored. The count shows it: four shaders less the one removed next are
    // three.
    m_pkFactory->InsertShader(nullptr, 1);
    m_pkFactory->RemoveShader("X", 3);
    EXPECT_EQ(m_pkFactory->FindShader("X", 3), nullptr);
    EXPECT_EQ(m_pkFactory->GetShaderCount(), 3u);
}

TEST_F(D3D10ShaderFactoryTest, RetrievalAsksTheLibrariesOnceAndOnlyUnderADirect3D10Renderer)
{
    NiPointer<D3D10TestLibrary> spLibrary = new D3D10TestLibrary("TestLib");
    spLibrary->m_kOffers = "Glow";
    m_pkFactory->InsertLibrary(spLibrary);

    // No Direct3D 10 renderer: nothing is asked.
    EXPECT_EQ(m_pkFactory->RetrieveShader("Glow", 0, true), nullptr);
    EXPECT_EQ(spLibrary->m_uiRequests, 0u);

    ID3D10Device* pkDevice = D3D10CreateNullDevice();
    {
        // Constructing the renderer is enough for the factory to find it. The inner block ends its
        // life before the device is released.
        NiD3D10Renderer kRenderer(pkDevice);
        NiShader* pkShader = m_pkFactory->RetrieveShader("Glow", 2, true);
        ASSERT_NE(pkShader, nullptr);
        EXPECT_EQ(spLibrary->m_pkRendererSeen, &kRenderer);
        EXPECT_EQ(m_pkFactory->RetrieveShader("Glow", 2, true), pkShader);
        EXPECT_EQ(spLibrary->m_uiRequests, 1u) << "the second retrieval is a look-up";
        EXPECT_TRUE(D3D10FactoryReports().empty());

        // The last argument asks for a report of a failed search. This call passes false and
        // leaves the list empty; the next one with true adds the first expected message.
        EXPECT_EQ(m_pkFactory->RetrieveShader("Missing", 1, false), nullptr);
        EXPECT_TRUE(D3D10FactoryReports().empty());
        EXPECT_EQ(m_pkFactory->RetrieveShader("Missing", 1, true), nullptr);
        EXPECT_EQ(m_pkFactory->RetrieveShader("", 1, false), nullptr) << "reported even when not asked";
        const std::vector<std::string> kExpected = {"Failed to find shader Missing, Implementation 1\n",
                                                    "Attempting to RetrieveShader w/out a valid name!\n"};
        EXPECT_EQ(D3D10FactoryReports(), kExpected);

        // Release goes to the libraries only for a registered shader.
        EXPECT_TRUE(m_pkFactory->ReleaseShader(pkShader));
        // Same name, but implementation 5 was never registered. The factory answers by itself, and
        // the library's release count stays at 1.
        D3D10TestShaderPtr spStranger = new D3D10TestShader("Glow", 5);
        EXPECT_FALSE(m_pkFactory->ReleaseShader(spStranger));
        EXPECT_EQ(spLibrary->m_uiReleases, 1u);
        EXPECT_TRUE(m_pkFactory->ReleaseShader("Glow", 2));
        EXPECT_FALSE(m_pkFactory->ReleaseShader("Glow", 4));
        EXPECT_FALSE(m_pkFactory->ReleaseShader("", 2));
        EXPECT_EQ(spLibrary->m_uiReleases, 2u);
        // Both holders have to let go here, the factory's map and the library's list, or the
        // shaders would outlive the renderer.
        m_pkFactory->RemoveAllShaders();
        spLibrary->m_kShaders.clear(); // the shaders leave the renderer's list while it exists
    }
    pkDevice->Release();
}

// RemoveLibrary drops a library only if the factory has the last reference. "Held" is also kept by
// spHeld and stays; "Loose" belongs to the factory alone and goes. An unknown name changes
// nothing.
TEST_F(D3D10ShaderFactoryTest, ALibraryStillHeldElsewhereIsNotRemoved)
{
    NiPointer<D3D10TestLibrary> spHeld = new D3D10TestLibrary("Held");
    m_pkFactory->InsertLibrary(spHeld);
    m_pkFactory->InsertLibrary(new D3D10TestLibrary("Loose"));
    EXPECT_EQ(m_pkFactory->GetLibraryCount(), 2u);
    m_pkFactory->RemoveLibrary("Held");
    EXPECT_EQ(m_pkFactory->FindLibrary("Held"), spHeld);
    m_pkFactory->RemoveLibrary("Loose");
    EXPECT_EQ(m_pkFactory->FindLibrary("Loose"), nullptr);
    m_pkFactory->RemoveLibrary("Nobody");
    EXPECT_EQ(m_pkFactory->GetFirstLibrary(), spHeld);
    // The walk goes on from where GetFirstLibrary put it. Past the last library it gives null, and
    // asking again is allowed.
    EXPECT_EQ(m_pkFactory->GetNextLibrary(), nullptr);
    EXPECT_EQ(m_pkFactory->GetNextLibrary(), nullptr);
}

// The map may hold the only reference to a library inserted again: it must outlive the swap.
TEST_F(D3D10ShaderFactoryTest, ALibraryInsertedAgainStaysWhenOnlyTheMapHeldIt)
{
    m_pkFactory->InsertLibrary(new D3D10TestLibrary("Alone"));
    // A raw pointer on purpose: a smart pointer would add a second reference, and the case where
    // the map alone keeps the library alive would not be tested.
    NiShaderLibrary* pkAlone = m_pkFactory->FindLibrary("Alone");
    ASSERT_NE(pkAlone, nullptr);
    ASSERT_EQ(pkAlone->GetRefCount(), 1u);
    m_pkFactory->InsertLibrary(pkAlone);
    EXPECT_EQ(m_pkFactory->FindLibrary("Alone"), pkAlone);
    // Still one reference: inserting again neither loses the map's own nor leaves an extra one
    // behind.
    EXPECT_EQ(pkAlone->GetRefCount(), 1u);
    EXPECT_STREQ(pkAlone->GetName(), "Alone");
    EXPECT_EQ(m_pkFactory->GetLibraryCount(), 1u);
}

// The upper half of a version word names the stage, the next byte the major and the lowest byte
// the minor version, so pixel shader 4.1 is 0xFFFF0401.
TEST_F(D3D10ShaderFactoryTest, VersionWordsAndPlatform)
{
    EXPECT_EQ(m_pkFactory->CreateVertexShaderVersion(4, 0), 0xFFFE0400u);
    EXPECT_EQ(m_pkFactory->CreateGeometryShaderVersion(4, 0), 0xFFFD0400u);
    EXPECT_EQ(m_pkFactory->CreatePixelShaderVersion(4, 1), 0xFFFF0401u);
    // The getters look only at the version bytes. The one for vertex shaders reads 4 from a
    // geometry or pixel word as well.
    for (uint32_t uiWord : {0xFFFE0400u, 0xFFFD0400u, 0xFFFF0400u})
    {
        EXPECT_EQ(m_pkFactory->GetMajorVertexShaderVersion(uiWord), 4u);
        EXPECT_EQ(m_pkFactory->GetMinorGeometryShaderVersion(uiWord), 0u);
        EXPECT_EQ(m_pkFactory->GetMajorPixelShaderVersion(uiWord), 4u);
    }
    EXPECT_STREQ(m_pkFactory->GetPlatformName(), "D3D10");
    EXPECT_EQ(m_pkFactory->GetDefaultClassCreateCallback(), nullptr);
    EXPECT_EQ(m_pkFactory->GetDefaultRunParserCallback(), nullptr);
    EXPECT_EQ(m_pkFactory->GetDefaultErrorCallback(), nullptr);
}

TEST_F(D3D10ShaderFactoryTest, DeviceNotificationsReachRegisteredShaders)
{
    // Both shaders are made while no renderer exists, so they are not in a renderer's list. The
    // notifications can reach them only through the factory's map.
    D3D10TestShaderPtr spReady = new D3D10TestShader("A", 0);
    D3D10TestShaderPtr spLost = new D3D10TestShader("B", 0);
    spReady->Initialize();
    m_pkFactory->InsertShader(spReady, 0);
    m_pkFactory->InsertShader(spLost, 0);
    m_pkFactory->NotifyDeviceReset();
    EXPECT_EQ(spLost->m_uiRecreated, 0u) << "no renderer: nothing";

    ID3D10Device* pkDevice = D3D10CreateNullDevice();
    {
        NiD3D10Renderer kRenderer(pkDevice);
        m_pkFactory->NotifyDeviceReset();
        EXPECT_EQ(spLost->m_uiRecreated, 1u);
        EXPECT_EQ(spReady->m_uiRecreated, 0u) << "an initialised shader keeps its objects";
        // A lost device makes no distinction: the initialised shader and the one that never was
        // are both told to destroy their data.
        m_pkFactory->NotifyDeviceLost();
        EXPECT_EQ(spReady->m_uiDestroyed, 1u);
        EXPECT_EQ(spLost->m_uiDestroyed, 1u);
    }
    pkDevice->Release();
}

TEST_F(D3D10ShaderFactoryTest, BestImplementationOnlyOfDirect3D10Shaders)
{
    D3D10TestShaderPtr spShader = new D3D10TestShader("A", 0);
    EXPECT_FALSE(m_pkFactory->IsShaderFlagSet(spShader));
    spShader->SetIsBestImplementation(true);
    EXPECT_TRUE(m_pkFactory->IsShaderFlagSet(spShader));
    // A shader that is not a Direct3D 10 one is answered with false, and so is a null pointer.
    NiShaderPtr spPlain = new NiShader;
    EXPECT_FALSE(m_pkFactory->IsShaderFlagSet(spPlain));
    EXPECT_FALSE(m_pkFactory->IsShaderFlagSet(nullptr));
}

TEST(D3D10ShaderInterface, RegistersWithTheRendererAndHoldsItsVertexDescription)
{
    {
        // Constructed and destroyed without a renderer: neither step may count on there being one.
        D3D10TestShaderPtr spOutside = new D3D10TestShader("Outside", 0); // no renderer: nothing to join
    }
    ID3D10Device* pkDevice = D3D10CreateNullDevice();
    {
        NiD3D10Renderer kRenderer(pkDevice);
        D3D10TestShaderPtr spFirst = new D3D10TestShader("First", 0);
        D3D10TestShaderPtr spSecond = new D3D10TestShader("Second", 0);
        // The shaders joined the list in their constructor. Dropping the last reference below
        // destroys the shader and takes it out again, here from the head of the list.
        ASSERT_EQ(kRenderer.GetShaderInterfaces().GetSize(), 2u);
        EXPECT_EQ(kRenderer.GetShaderInterfaces().GetHead(), spSecond) << "newest first";
        spSecond = nullptr;
        ASSERT_EQ(kRenderer.GetShaderInterfaces().GetSize(), 1u);
        EXPECT_EQ(kRenderer.GetShaderInterfaces().GetHead(), spFirst);

        NiD3D10VertexDescriptionPtr spDescription;
        ASSERT_TRUE(NiD3D10VertexDescription::Create(1, 1, spDescription));
        spFirst->SetVertexDescription(spDescription);
        // Setting the same description twice must not count twice: one reference is the test's,
        // one the shader's. The shader gives its own back when it is destroyed.
        spFirst->SetVertexDescription(spDescription);
        EXPECT_EQ(spDescription->GetRefCount(), 2u);
        spFirst = nullptr;
        EXPECT_EQ(spDescription->GetRefCount(), 1u);
        EXPECT_EQ(kRenderer.GetShaderInterfaces().GetSize(), 0u);
    }
    pkDevice->Release();
}

// There is no fixture here, so the test remembers the former global factory and sets callbacks and
// factory back by hand at its end.
TEST(D3D10LibraryStartUp, RunsOnceAndHandsTheGlobalFactoryToTheDirect3D9Factory)
{
    ASSERT_TRUE(NiD3D10RendererSDM::IsStarted()) << "started with the engine's libraries";
    NiD3D10ShaderFactory* pkFactory = NiD3D10ShaderFactory::GetD3D10ShaderFactory();
    ASSERT_NE(pkFactory, nullptr);
    NiD3D10RendererSDM::Init();
    EXPECT_EQ(NiD3D10ShaderFactory::GetD3D10ShaderFactory(), pkFactory) << "a second start-up makes nothing";

    NiD3DShaderFactory* pkD3D9Factory = NiD3DShaderFactory::Create();
    NiShaderFactory* pkFormer = NiShaderFactory::GetInstance();
    D3D10GlobalFactorySwitch::Install(pkFactory);
    // Goes to the Direct3D 10 factory, the global one at this moment. Finding the same callback in
    // the Direct3D 9 factory later proves that it was handed over.
    NiShaderFactory::SetErrorCallback(&D3D10FactoryRecordReport);
    NiPointer<D3D10TestLibrary> spLibrary = new D3D10TestLibrary("Carried");
    pkFactory->InsertLibrary(spLibrary);

    // The Direct3D 9 factory takes the callbacks and the libraries over at renderer set-up.
    EXPECT_TRUE(pkD3D9Factory->TakeOverGlobalFactory());
    EXPECT_EQ(NiShaderFactory::GetInstance(), pkD3D9Factory);
    EXPECT_EQ(pkD3D9Factory->FindLibrary("Carried"), spLibrary);
    EXPECT_EQ(pkD3D9Factory->GetErrorCallback(), &D3D10FactoryRecordReport);
    // The libraries are moved, not shared: the former factory is left with none.
    EXPECT_EQ(pkFactory->GetLibraryCount(), 0u);

    // spLibrary still has a reference at this call. After it has let go, the second call finds the
    // factory as the only holder and the library can be removed.
    pkD3D9Factory->RemoveLibrary("Carried");
    spLibrary = nullptr;
    pkD3D9Factory->RemoveLibrary("Carried");
    // The callback belongs to whichever factory is global. It is reset for the Direct3D 9 factory
    // first, then for the Direct3D 10 one after the switch, and the former factory comes back
    // last.
    NiShaderFactory::SetErrorCallback(&NiShaderFactory::DebugOutputErrorCallback);
    D3D10GlobalFactorySwitch::Install(pkFactory);
    NiShaderFactory::SetErrorCallback(&NiShaderFactory::DebugOutputErrorCallback);
    D3D10GlobalFactorySwitch::Install(pkFormer);
}

} // namespace
