// The Direct3D shader registry: keys, retrieval through the libraries, release, the library
// map, taking over the global factory, the renderer's shader list, and the factory lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiD3DShaderLibrary.h"

namespace
{

// The list is a function-local static because the error callback is a plain function pointer and
// has no object to write to. It outlives each test, so SetUp clears it.
std::vector<std::string>& FactoryReports()
{
    static std::vector<std::string> s_kReports;
    return s_kReports;
}

// Stores a report as its code, "r " or "u " for the recoverable flag, then the text. Code 1 with a
// flag of 0 and the text "Failed\n" becomes "1u Failed\n"; the newline is kept, so expected
// strings must end with it.
unsigned int RecordFactoryReport(const char* pcText, unsigned int uiCode, unsigned int uiRecoverable)
{
    FactoryReports().push_back(std::to_string(uiCode) + (uiRecoverable ? "r " : "u ") + pcText);
    return 0;
}

// A shader that counts its device notifications and renderer-data calls.
class CountingShader : public NiD3DShader
{
public:
    // Name and implementation are the shader's own data. The key it is registered under comes
    // separately, from the arguments of InsertShader, and the two may differ.
    explicit CountingShader(const char* pcName, unsigned int uiImplementation = 0)
    {
        SetName(pcName);
        SetImplementation(uiImplementation);
    }
    void HandleDeviceLost() override { m_iLost++; }
    void HandleDeviceReset() override { m_iReset++; }
    // Counts first and then passes the call on, so a counted shader still goes through the base
    // class's release.
    void DestroyRendererData() override
    {
        m_iDestroyed++;
        NiD3DShader::DestroyRendererData();
    }
    void RecreateRendererData() override
    {
        m_iRecreated++;
        NiD3DShader::RecreateRendererData();
    }
    int m_iLost = 0;
    int m_iReset = 0;
    int m_iDestroyed = 0;
    int m_iRecreated = 0;
};

// A library that makes the shaders of the names it lists and records what it was asked.
class ListingLibrary : public NiD3DShaderLibrary
{
public:
    ListingLibrary(const char* pcName, std::vector<std::string> kNames)
        : NiD3DShaderLibrary(pcName), m_kNames(std::move(kNames))
    {}
    // Records the request, runs the hook and only then looks for the name. The hook therefore runs
    // while the shader does not exist yet, and for unlisted names too. The implementation is not
    // checked against the list: a listed name is made for whichever number is asked.
    NiShader* GetShader(NiRenderer*, const char* pcName, unsigned int uiImplementation) override
    {
        // The cast to int makes the any-implementation value print as "-1" instead of 4294967295.
        m_kAsked.push_back(std::string(pcName) + "/" + std::to_string(static_cast<int>(uiImplementation)));
        if (m_pfnWhileAsked)
            m_pfnWhileAsked();
        for (const std::string& kName : m_kNames)
        {
            if (kName == pcName)
            {
                // The library keeps the counted reference and returns a raw pointer, so the shader
                // lives as long as it stays in m_kMade or someone else holds it.
                m_kMade.push_back(new CountingShader(pcName, uiImplementation));
                return m_kMade.back();
            }
        }
        return nullptr;
    }
    // Records the bare name, while the overload below records "name/implementation", so a test can
    // tell which of the two the factory called. Neither drops the shader from m_kMade.
    bool ReleaseShader(NiShader* pkShader) override
    {
        m_kReleased.push_back(pkShader->GetName().GetString());
        return m_bReleases;
    }
    bool ReleaseShader(const char* pcName, unsigned int uiImplementation) override
    {
        m_kReleased.push_back(std::string(pcName) + "/" + std::to_string(static_cast<int>(uiImplementation)));
        return m_bReleases;
    }
    // The count lets a test tell one hand-over of the renderer from two, which the stored pointer
    // alone would not show.
    void SetRenderer(NiRenderer* pkRenderer) override
    {
        m_iRendererSet++;
        NiD3DShaderLibrary::SetRenderer(pkRenderer);
    }

    std::vector<std::string> m_kNames;
    std::vector<std::string> m_kAsked;
    std::vector<std::string> m_kReleased;
    // Clearing this list destroys the shaders that nobody else holds; one test relies on that to
    // end a shader's life.
    std::vector<NiPointer<CountingShader>> m_kMade;
    // The answer both ReleaseShader overloads give; set to false, the library refuses after
    // recording the call.
    bool m_bReleases = true;
    int m_iRendererSet = 0;
    void (*m_pfnWhileAsked)() = nullptr;
};
NiSmartPointer(ListingLibrary);

// A plain global factory that holds libraries, as an earlier factory would.
class EarlierFactory : public NiShaderFactory
{
public:
    void InsertLibrary(NiShaderLibrary* pkLibrary) override { m_kLibraries.push_back(pkLibrary); }
    // Restarts the one position that GetNextLibrary advances, so only one walk over this factory
    // can be under way at a time.
    NiShaderLibrary* GetFirstLibrary() override
    {
        m_uiPos = 0;
        return GetNextLibrary();
    }
    NiShaderLibrary* GetNextLibrary() override
    {
        // Past the end it returns null without moving on, so further calls stay null. The cast
        // gives both branches of the conditional the same pointer type.
        return m_uiPos < m_kLibraries.size() ? static_cast<NiShaderLibrary*>(m_kLibraries[m_uiPos++]) : nullptr;
    }
    void RemoveAllLibraries() override { m_kLibraries.clear(); }
    // Gives tests a way to install a factory as the global one through the inherited
    // SetGlobalFactory.
    static void MakeGlobal(NiShaderFactory* pkFactory) { SetGlobalFactory(pkFactory); }

    // Counted references: a library inserted here stays alive until it is removed, even if the
    // test lets its own pointer go.
    std::vector<NiShaderLibraryPtr> m_kLibraries;
    size_t m_uiPos = 0;
};

// Tests use only the address of this function, to see whether the callback was carried over.
unsigned int EarlierParser(const char*, NiRenderer*, const char*, bool)
{
    return 0;
}

unsigned int EarlierError(const char*, unsigned int, unsigned int)
{
    return 0;
}

class ShaderFactory : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        // The pointer is borrowed: the fixture does not delete the factory, it only empties it in
        // TearDown.
        factory = NiD3DShaderFactory::GetD3DShaderFactory();
        ASSERT_NE(factory, nullptr); // made at renderer library start-up
        // Until a renderer is set up the Direct3D 10 library's factory may be the global one;
        // renderer set-up takes it over as here.
        factory->TakeOverGlobalFactory();
        ASSERT_EQ(NiShaderFactory::GetInstance(), factory);
        FactoryReports().clear();
        // The static setter acts on the factory that is global at that moment, so it has to follow
        // the takeover above.
        NiShaderFactory::SetErrorCallback(RecordFactoryReport);
    }
    // Shaders, libraries and the callback are taken out here so that nothing a test registered
    // reaches the next one. The renderer check comes after the base TearDown, because a renderer
    // may still be set before it.
    void TearDown() override
    {
        factory->RemoveAllShaders();
        factory->RemoveAllLibraries();
        NiShaderFactory::SetErrorCallback(nullptr);
        DX9TestRenderer::TearDown();
        EXPECT_EQ(factory->GetRenderer(), nullptr);
    }
    // The returned pointer is a second reference beside the map's. Tests that keep it hold the
    // library in place against RemoveLibrary; tests that drop it leave the map as the only owner.
    ListingLibraryPtr AddLibrary(const char* pcName, std::vector<std::string> kNames)
    {
        ListingLibraryPtr spLibrary = new ListingLibrary(pcName, std::move(kNames));
        factory->InsertLibrary(spLibrary);
        return spLibrary;
    }
    NiD3DShaderFactory* factory = nullptr;
};

// Registers two shaders per row whose name and number are easily confused. "N1" with 12 and "N11"
// with 2 would both read "N112" when simply joined, and "Water" with 10 and "Water1" with 0 would
// both read "Water10". The last two rows put # and - into names, characters a key could also use
// between its parts.
TEST_F(ShaderFactory, NamesEndingInDigitsKeepTheirOwnKeys)
{
    // Joined without a separator both pairs of each row would give one key.
    const struct
    {
        const char* pcFirst;
        unsigned int uiFirst;
        const char* pcSecond;
        unsigned int uiSecond;
    } akRows[] = {{"N1", 12, "N11", 2}, {"Water", 10, "Water1", 0}, {"A#1", 2, "A", 1}, {"Sky", 1, "Sky-", 1}};
    for (const auto& kRow : akRows)
    {
        // The rows share the same assertions, so the trace names the pair that failed.
        SCOPED_TRACE(std::string(kRow.pcFirst) + " / " + kRow.pcSecond);
        // Both shaders keep implementation 0, so finding the first one under 12 shows that the
        // number passed to InsertShader makes the key.
        NiPointer<CountingShader> spFirst = new CountingShader(kRow.pcFirst);
        NiPointer<CountingShader> spSecond = new CountingShader(kRow.pcSecond);
        factory->InsertShader(spFirst, kRow.uiFirst);
        factory->InsertShader(spSecond, kRow.uiSecond);
        EXPECT_NE(NiD3DShaderFactory::MakeShaderKey(kRow.pcFirst, kRow.uiFirst),
                  NiD3DShaderFactory::MakeShaderKey(kRow.pcSecond, kRow.uiSecond));
        EXPECT_EQ(factory->FindShader(kRow.pcFirst, kRow.uiFirst), spFirst);
        EXPECT_EQ(factory->FindShader(kRow.pcSecond, kRow.uiSecond), spSecond);
        // Only the first entry is removed. If the pair shared a key, the second look-up would come
        // back empty as well.
        factory->RemoveShader(kRow.pcFirst, kRow.uiFirst);
        EXPECT_EQ(factory->FindShader(kRow.pcFirst, kRow.uiFirst), nullptr);
        EXPECT_EQ(factory->FindShader(kRow.pcSecond, kRow.uiSecond), spSecond);
        factory->RemoveAllShaders();
    }
    EXPECT_EQ(factory->FindShader(nullptr, 0), nullptr);
}

TEST_F(ShaderFactory, RetrievalNeedsARendererAndAName)
{
    ListingLibraryPtr spLibrary = AddLibrary("Lib", {"Glass"});
    // Reporting is switched on, yet nothing is reported: without a renderer the call ends before a
    // library is asked and before a report is made.
    EXPECT_EQ(factory->RetrieveShader("Glass", 0, true), nullptr); // no renderer yet
    EXPECT_TRUE(spLibrary->m_kAsked.empty());
    EXPECT_TRUE(FactoryReports().empty());

    // The library was inserted before the renderer existed, so the checks below show that setting
    // the renderer also reaches libraries already in the map.
    ASSERT_TRUE(Make());
    EXPECT_EQ(factory->GetRenderer(), renderer);
    EXPECT_EQ(spLibrary->GetRenderer(), renderer); // libraries get the renderer
    EXPECT_EQ(factory->RetrieveShader(nullptr, 0, true), nullptr);
    EXPECT_EQ(factory->RetrieveShader("", 0, true), nullptr);
    EXPECT_EQ(FactoryReports(), (std::vector<std::string>{"1u Attempting to RetrieveShader w/out a valid name!\n",
                                                          "1u Attempting to RetrieveShader w/out a valid name!\n"}));
}

TEST_F(ShaderFactory, LibrariesAreAskedUntilOneMakesTheShader)
{
    ASSERT_TRUE(Make());
    ListingLibraryPtr spFirst = AddLibrary("First", {});
    ListingLibraryPtr spSecond = AddLibrary("Second", {"Glass"});
    // First makes nothing and returns null, which must not end the search. Its own request list is
    // left unchecked, so the test holds whichever of the two is asked first.
    NiShader* pkShader = factory->RetrieveShader("Glass", 3, true);
    ASSERT_NE(pkShader, nullptr);
    EXPECT_EQ(pkShader->GetImplementation(), 3u);
    EXPECT_EQ(spSecond->m_kAsked, std::vector<std::string>{"Glass/3"});
    // Registered, bound and listed by the renderer.
    EXPECT_EQ(factory->FindShader("Glass", 3), pkShader);
    // The downcast is valid because ListingLibrary makes nothing but CountingShader objects.
    CountingShader* pkCounting = static_cast<CountingShader*>(pkShader);
    EXPECT_EQ(pkCounting->GetD3DRenderer(), renderer);
    EXPECT_TRUE(renderer->GetD3DShaders().FindPos(pkCounting));
    // The second request is answered from the registry.
    EXPECT_EQ(factory->RetrieveShader("Glass", 3, true), pkShader);
    // Still one request: a registered shader does not reach the libraries again.
    EXPECT_EQ(spSecond->m_kAsked.size(), 1u);
    EXPECT_TRUE(FactoryReports().empty());

    // Unknown shaders are reported only when asked to.
    EXPECT_EQ(factory->RetrieveShader("Stone", 1, false), nullptr);
    EXPECT_TRUE(FactoryReports().empty());
    EXPECT_EQ(factory->RetrieveShader("Stone", 1, true), nullptr);
    EXPECT_EQ(FactoryReports(), std::vector<std::string>{"1u Failed to find shader Stone, Implementation 1\n"});
}

TEST_F(ShaderFactory, AShaderLeavesTheRegistryAndTheRendererWhenDestroyed)
{
    ASSERT_TRUE(Make());
    ListingLibraryPtr spLibrary = AddLibrary("Lib", {"Glass"});
    CountingShader* pkShader = static_cast<CountingShader*>(factory->RetrieveShader("Glass", 1, false));
    ASSERT_NE(pkShader, nullptr);
    // The shader is then registered a second time under -1, the any-implementation key. Its
    // destruction has to clear both entries, not just the one matching its own implementation.
    pkShader->SetDefaultImplementation(true);
    factory->InsertShader(pkShader, static_cast<unsigned int>(-1));
    // Another shader under the same name is not this one: it stays.
    NiPointer<CountingShader> spOther = new CountingShader("Glass", 2);
    factory->InsertShader(spOther, 2);
    // This drops the last reference, which works because neither the registry nor the renderer's
    // list keeps a shader alive. From here on pkShader dangles and must not be used.
    spLibrary->m_kMade.clear();
    EXPECT_EQ(factory->FindShader("Glass", 1), nullptr);
    EXPECT_EQ(factory->FindShader("Glass", static_cast<unsigned int>(-1)), nullptr);
    EXPECT_EQ(factory->FindShader("Glass", 2), spOther);
    // spOther is still alive but was only inserted, not retrieved, so it never entered the
    // renderer's list and the list is empty.
    EXPECT_TRUE(renderer->GetD3DShaders().IsEmpty());
}

TEST_F(ShaderFactory, ReleaseAsksTheLibrariesOnlyForRegisteredShaders)
{
    ListingLibraryPtr spLibrary = AddLibrary("Lib", {});
    NiPointer<CountingShader> spShader = new CountingShader("Glass", 4);
    // Same name and implementation as spShader but another object: the overload taking a pointer
    // must compare the registered object, not just its key.
    NiPointer<CountingShader> spStranger = new CountingShader("Glass", 4);
    EXPECT_FALSE(factory->ReleaseShader(static_cast<NiShader*>(spShader)));
    factory->InsertShader(spShader, 4);
    EXPECT_FALSE(factory->ReleaseShader(static_cast<NiShader*>(spStranger)));
    // Releasing does not take the shader out of the registry, which is why the next call still
    // reaches the library.
    EXPECT_TRUE(factory->ReleaseShader(static_cast<NiShader*>(spShader)));
    spLibrary->m_bReleases = false;
    // The result is the library's answer: it was asked and refused.
    EXPECT_FALSE(factory->ReleaseShader(static_cast<NiShader*>(spShader)));
    // Two entries for four calls: the unregistered shader and the stranger were turned away before
    // the library was asked.
    EXPECT_EQ(spLibrary->m_kReleased, (std::vector<std::string>{"Glass", "Glass"}));

    // By name: the exact pair, or the any-implementation entry of that implementation.
    spLibrary->m_kReleased.clear();
    spLibrary->m_bReleases = true;
    EXPECT_FALSE(factory->ReleaseShader(nullptr, 4));
    EXPECT_FALSE(factory->ReleaseShader("", 4));
    EXPECT_TRUE(factory->ReleaseShader("Glass", 4));
    EXPECT_FALSE(factory->ReleaseShader("Glass", 5));
    // The shader, whose own implementation is 4, is now found only under -1. A request for 4 falls
    // back to that entry and matches; a request for 5 finds the same entry but is refused because
    // the shader is a 4.
    factory->InsertShader(spShader, static_cast<unsigned int>(-1));
    factory->RemoveShader("Glass", 4);
    EXPECT_TRUE(factory->ReleaseShader("Glass", 4));
    EXPECT_FALSE(factory->ReleaseShader("Glass", 5));
    EXPECT_TRUE(factory->ReleaseShader(static_cast<NiShader*>(spShader))); // found under -1
    EXPECT_EQ(spLibrary->m_kReleased, (std::vector<std::string>{"Glass/4", "Glass/4", "Glass"}));
}

TEST_F(ShaderFactory, LibraryMapReplacesKeepsHeldOnesAndIterates)
{
    ListingLibraryPtr spFirst = AddLibrary("Lib", {});
    ListingLibraryPtr spReplacement = new ListingLibrary("Lib", {});
    factory->InsertLibrary(spReplacement);
    EXPECT_EQ(spFirst->GetRefCount(), 1u); // the map let it go
    EXPECT_EQ(factory->FindLibrary("Lib"), spReplacement);
    ListingLibraryPtr spOther = AddLibrary("Other", {});
    EXPECT_EQ(factory->GetLibraryCount(), 2u);

    // The walk takes no iterator, so its position is kept in the factory. Only the number of
    // libraries is checked, not their order.
    std::vector<NiShaderLibrary*> kSeen;
    for (NiShaderLibrary* pkLibrary = factory->GetFirstLibrary(); pkLibrary; pkLibrary = factory->GetNextLibrary())
        kSeen.push_back(pkLibrary);
    EXPECT_EQ(kSeen.size(), 2u);

    // Held by the test: stays. Let go: leaves.
    factory->RemoveLibrary("Other");
    EXPECT_EQ(factory->FindLibrary("Other"), spOther);
    spOther = nullptr;
    factory->RemoveLibrary("Other");
    EXPECT_EQ(factory->FindLibrary("Other"), nullptr);
    EXPECT_EQ(factory->FindLibrary(nullptr), nullptr);
    // Unlike RemoveLibrary this also drops libraries that are held elsewhere: spReplacement leaves
    // the map and survives on the test's reference alone.
    factory->RemoveAllLibraries();
    EXPECT_EQ(factory->GetFirstLibrary(), nullptr);
    EXPECT_EQ(spReplacement->GetRefCount(), 1u);
}

// The map's keys are the libraries' own names and the map may hold the only reference to a
// library inserted again: the library and its key must outlive the swap.
TEST_F(ShaderFactory, ALibraryInsertedAgainStaysWhenOnlyTheMapHeldIt)
{
    factory->InsertLibrary(new ListingLibrary("Alone", {}));
    NiShaderLibrary* pkAlone = factory->FindLibrary("Alone");
    ASSERT_NE(pkAlone, nullptr);
    ASSERT_EQ(pkAlone->GetRefCount(), 1u);
    // Releasing the old entry before taking the new reference would bring the count from 1 to 0
    // and delete the library being inserted.
    factory->InsertLibrary(pkAlone);
    EXPECT_EQ(factory->FindLibrary("Alone"), pkAlone);
    // Still 1: the swap neither lost the map's reference nor added a second one.
    EXPECT_EQ(pkAlone->GetRefCount(), 1u);
    EXPECT_EQ(factory->GetLibraryCount(), 1u);
    EXPECT_EQ(factory->GetFirstLibrary(), pkAlone);
}

TEST_F(ShaderFactory, VersionTokensAndPlatform)
{
    // The high word gives the kind of shader, the next byte the major and the lowest byte the
    // minor version: 4 and 1 for a geometry shader give 0xFFFD0401. The getters read only the two
    // low bytes.
    EXPECT_EQ(factory->CreatePixelShaderVersion(2, 0), 0xFFFF0200u);
    EXPECT_EQ(factory->CreateVertexShaderVersion(3, 0), 0xFFFE0300u);
    EXPECT_EQ(factory->CreateGeometryShaderVersion(4, 1), 0xFFFD0401u);
    EXPECT_EQ(NiD3DShaderFactory::GetMajorVersion(0xFFFE0301u), 3u);
    EXPECT_EQ(NiD3DShaderFactory::GetMinorVersion(0xFFFE0301u), 1u);
    EXPECT_STREQ(factory->GetPlatformName(), "DX9");

    NiPointer<CountingShader> spShader = new CountingShader("Any");
    EXPECT_FALSE(factory->GetShaderInterfaceOption(nullptr));
    EXPECT_FALSE(factory->GetShaderInterfaceOption(spShader));
    spShader->SetDefaultImplementation(true);
    EXPECT_TRUE(factory->GetShaderInterfaceOption(spShader));
    // A plain NiShader is not a NiD3DShader, so it must give false instead of being read as one.
    NiPointer<NiShader> spPlain = new NiShader;
    EXPECT_FALSE(factory->GetShaderInterfaceOption(spPlain));
}

TEST_F(ShaderFactory, TakingOverMovesCallbacksAndLibrariesOfTheEarlierFactory)
{
    // Set the renderer's factory aside behind an earlier global one.
    EarlierFactory kEarlier;
    EarlierFactory::MakeGlobal(&kEarlier);
    NiShaderFactory::SetErrorCallback(EarlierError);
    NiShaderFactory::SetRunParserCallback(EarlierParser);
    ListingLibraryPtr spLibrary = new ListingLibrary("Moved", {"Glass"});
    kEarlier.InsertLibrary(spLibrary);

    EXPECT_TRUE(factory->TakeOverGlobalFactory());
    EXPECT_EQ(NiShaderFactory::GetInstance(), factory);
    EXPECT_EQ(factory->GetRunParserCallback(), &EarlierParser);
    EXPECT_EQ(factory->GetErrorCallback(), &EarlierError);
    EXPECT_EQ(factory->GetClassCreateCallback(), nullptr); // unset callbacks are not copied
    EXPECT_EQ(factory->FindLibrary("Moved"), spLibrary);
    // The libraries are moved, not shared: the earlier factory no longer refers to them.
    EXPECT_TRUE(kEarlier.m_kLibraries.empty());
    EXPECT_FALSE(factory->TakeOverGlobalFactory()); // already global
    // TearDown resets only the error callback, so the parser callback that was carried over has to
    // be cleared here.
    NiShaderFactory::SetRunParserCallback(nullptr);
}

TEST_F(ShaderFactory, SettingTheRendererTakesOverAndReachesEveryLibraryOnce)
{
    EarlierFactory kEarlier;
    EarlierFactory::MakeGlobal(&kEarlier);
    ListingLibraryPtr spLibrary = new ListingLibrary("Moved", {});
    kEarlier.InsertLibrary(spLibrary);
    ASSERT_TRUE(Make()); // the renderer sets itself on the factory
    EXPECT_EQ(NiShaderFactory::GetInstance(), factory);
    EXPECT_EQ(spLibrary->GetRenderer(), renderer);
    // Taking over the library and setting the renderer are two steps of one call, and together
    // they must hand the renderer over once.
    EXPECT_EQ(spLibrary->m_iRendererSet, 1);
    factory->SetRenderer(renderer);
    EXPECT_EQ(spLibrary->m_iRendererSet, 1); // the same renderer changes nothing
}

TEST_F(ShaderFactory, RendererShadersAreReleasedAndRecreated)
{
    ASSERT_TRUE(Make());
    AddLibrary("Lib", {"Glass", "Stone"});
    // The raw pointers stay valid because the factory's map holds the library and the library
    // holds its shaders.
    CountingShader* pkGlass = static_cast<CountingShader*>(factory->RetrieveShader("Glass", 0, false));
    CountingShader* pkStone = static_cast<CountingShader*>(factory->RetrieveShader("Stone", 0, false));
    ASSERT_TRUE(pkGlass && pkStone);
    ASSERT_TRUE(pkGlass->Initialize());
    ASSERT_TRUE(pkStone->Initialize());

    // Releasing empties the renderer's list but leaves the shaders registered, so
    // RecreateAllShaders can still reach them and put them back on the list.
    factory->ReleaseAllRendererShaders();
    EXPECT_TRUE(renderer->GetD3DShaders().IsEmpty());
    for (CountingShader* pkShader : {pkGlass, pkStone})
    {
        EXPECT_EQ(pkShader->m_iDestroyed, 1);
        EXPECT_FALSE(pkShader->IsInitialized());
        EXPECT_EQ(pkShader->GetD3DDevice(), nullptr);
    }

    factory->RecreateAllShaders();
    EXPECT_EQ(renderer->GetD3DShaders().GetSize(), 2u);
    for (CountingShader* pkShader : {pkGlass, pkStone})
    {
        EXPECT_EQ(pkShader->m_iRecreated, 1);
        EXPECT_TRUE(pkShader->IsInitialized());
        EXPECT_EQ(pkShader->GetD3DRenderer(), renderer);
    }
    factory->RecreateAllShaders(); // initialised shaders are left alone
    EXPECT_EQ(pkGlass->m_iRecreated, 1);
}

void ShaderFactoryLookUpFromAnotherThread();
// Atomic because the look-up thread writes these while the test's thread reads them.
std::atomic<bool> g_bShaderFactoryLookUpDone{false};
std::atomic<bool> g_bShaderFactoryLookUpFound{false};
// A pointer, because the thread must outlive the hook that starts it; it is joined and deleted in
// the test.
std::thread* g_pkShaderFactoryLookUp = nullptr;

void ShaderFactoryLookUpFromAnotherThread()
{
    // Runs while the library is asked, that is while the asking thread holds the factory lock.
    g_pkShaderFactoryLookUp = new std::thread([] {
        // The result is stored before the done flag, so whoever sees the flag set also sees the
        // final result.
        g_bShaderFactoryLookUpFound = NiD3DShaderFactory::GetD3DShaderFactory()->FindShader("Glass", 0) != nullptr;
        g_bShaderFactoryLookUpDone = true;
    });
    // Gives the new thread time to start and run into the lock; a look-up that did not wait would
    // normally be done by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(g_bShaderFactoryLookUpDone.load()); // the look-up waits for the lock
}

TEST_F(ShaderFactory, LookUpsWaitWhileALibraryMakesAShader)
{
    ASSERT_TRUE(Make());
    ListingLibraryPtr spLibrary = AddLibrary("Lib", {"Glass"});
    spLibrary->m_pfnWhileAsked = &ShaderFactoryLookUpFromAnotherThread;
    ASSERT_NE(factory->RetrieveShader("Glass", 0, false), nullptr);
    ASSERT_NE(g_pkShaderFactoryLookUp, nullptr);
    // Joining is possible now because RetrieveShader has returned and let go of the lock. Deleting
    // a thread that was not joined would end the program.
    g_pkShaderFactoryLookUp->join();
    delete g_pkShaderFactoryLookUp;
    g_pkShaderFactoryLookUp = nullptr;
    EXPECT_TRUE(g_bShaderFactoryLookUpDone.load());
    EXPECT_TRUE(g_bShaderFactoryLookUpFound.load()); // it saw the shader registered under the lock
}

} // namespace
