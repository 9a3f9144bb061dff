// The resource key and the model caches on a fake clock and a fake file loader: case-folded
// names, portal models, pre-loads, the fallback model, two ages before a release, batches of
// pending releases, and loader threads beside the main thread's sweeps.
#include "client/render/ModelResMgr.h"
#include "client/render/TexturePalette.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/portal/NiPortal.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Atomic because the threaded test advances it on the main thread while loader threads are
// running.
std::atomic<uint32_t> g_modelResNow{0};
DWORD ModelResClock()
{
    return g_modelResNow.load();
}

// Guards the load counts below, since the fake loader also runs on loader threads.
std::mutex g_modelResLoadsLock;
std::map<std::string, int> g_modelResLoads;

// A model of one shape named after the file; names containing "missing" do not exist, and
// "portal" models carry a portal.
bool ModelResFakeLoad(NiStream& stream, const char* path)
{
    const std::string name = path;
    {
        // The inner block drops the lock before any nodes are built. Counting comes before the
        // "missing" check, so refused loads are counted too.
        std::lock_guard<std::mutex> guard(g_modelResLoadsLock);
        g_modelResLoads[name]++;
    }
    if (name.find("missing") != std::string::npos)
        return false;
    NiNode* root = new NiNode;
    // The root carries the path it was loaded from, so a test can tell from a model's name which
    // file was really read.
    root->SetName(name.c_str());
    // The shape has no vertices or triangles, but each load allocates its own data object.
    // Comparing data pointers therefore shows whether two models stem from the same load.
    root->AttachChild(new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr)));
    if (name.find("portal") != std::string::npos)
        root->AttachChild(new NiPortal);
    stream.InsertObject(root);
    return true;
}

int ModelResLoadCount(const std::string& name)
{
    std::lock_guard<std::mutex> guard(g_modelResLoadsLock);
    // Uses find rather than operator[], so asking about a name that was never loaded returns 0
    // without adding an entry.
    auto it = g_modelResLoads.find(name);
    return it == g_modelResLoads.end() ? 0 : it->second;
}

class ModelResTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembers whether the engine was already running, so that TearDown shuts it down only if
        // this fixture started it.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        std::string saved;
        // The model path is global state. It is copied into a member so TearDown can put it back,
        // even after a test has changed it.
        m_savedModels = CDataPath::GetModelPath("", saved);
        CDataPath::SetModelPath("models\\");
        // The clock gets its start value before it is installed and before the caches exist, so
        // every test begins at 1000. The sweep times in the tests, such as 61000 and 121000, are
        // counted from here.
        g_modelResNow = 1000;
        OsSetTimeSource(&ModelResClock);
        g_modelResLoads.clear();
        CModelResMgr::SetStreamLoadFunction(&ModelResFakeLoad);
        CModelResMgr::Create();
        CPartsModelResMgr::Create();
        // Collects each report as "expression | text", or the expression alone when the text is
        // null or empty. The lambda captures this, so it must not outlive the fixture.
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            m_reports.push_back(std::string(expression) + (text && text[0] ? std::string(" | ") + text : ""));
        });
    }
    void TearDown() override
    {
        // Removed first, so nothing reported while the caches are torn down reaches the fixture's
        // list.
        SetAssertionRecorder({});
        // The caches hold engine objects, so both go before the engine is shut down, in the
        // reverse order of their creation.
        CPartsModelResMgr::Destroy();
        CModelResMgr::Destroy();
        CModelResMgr::SetStreamLoadFunction(nullptr);
        OsSetTimeSource(nullptr);
        CDataPath::SetModelPath(m_savedModels.c_str());
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // Dereferences the singleton, so it is usable only between Create in SetUp and Destroy in
    // TearDown.
    static CModelResMgr& Models() { return *CModelResMgr::Get(); }
    static CPartsModelResMgr& Parts() { return *CPartsModelResMgr::Get(); }

    bool m_engineStarted = false;
    std::string m_savedModels;
    std::vector<std::string> m_reports;
};
} // namespace

// The low 24 bits are a running remainder: shift left by 8, or in the next character, take it
// modulo 0xFFFFFD. The top byte is the xor of all characters. For "abc" the remainder is still
// 0x616263 and the xor is 0x61 ^ 0x62 ^ 0x63 = 0x60, which gives 0x60616263.
TEST(ResourceKey, HashesByTheRemainderAndXorRule)
{
    // Worked by hand: "ab": a = 0x6162, x = 0x61 ^ 0x62 = 0x03. "abcd": 0x61626364 mod
    // 0xFFFFFD = 0x626487, x = 0x04. 0xB0 0xA1 (sign-extended): 0xFFFFFFB0 mod 0xFFFFFD =
    // 0x2B0; (0x2B0 << 8) | 0xFFFFFFA1 = 0xFFFFFFA1, mod = 0x2A1; x = 0xB0 ^ 0xA1 = 0x11.
    struct
    {
        std::string text;
        uint32_t hash;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0x61000061u},
        {"ab", 0x03006162u},
        {"abc", 0x60616263u},
        {"abcd", 0x04626487u},
        {"\xB0\xA1", 0x110002A1u},
        {"models\\tree.nif", 0x0931604Du},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CResourceKey::Hash(c.text), c.hash) << c.text;
        EXPECT_EQ(CResourceKey(c.text).GetHash(), c.hash) << c.text;
    }
    // Order: hash first, then text.
    EXPECT_TRUE(CResourceKey("ab") < CResourceKey("a")) << "0x03006162 < 0x61000061";
    // A key must not sort before itself, as ordered containers require of their comparison.
    EXPECT_FALSE(CResourceKey("a") < CResourceKey("a"));
    EXPECT_TRUE(CResourceKey("a") == CResourceKey(std::string("a")));
    // The key itself is case-sensitive. Folding happens in the model cache before the lookup, as
    // the next test shows.
    EXPECT_FALSE(CResourceKey("A") == CResourceKey("a"));
}

TEST_F(ModelResTest, NamesDifferingInCaseShareOneEntry)
{
    NiNodePtr first = Models().GetModel("Trees\\Oak.NIF", false, false);
    NiNodePtr second = Models().GetModel("trees\\oak.nif", false, false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "each request gets its own clone";
    EXPECT_EQ(ModelResLoadCount("trees\\oak.nif"), 1);
    EXPECT_EQ(Models().GetCount(), 1u);
    EXPECT_EQ(first->GetName(), NiFixedString("trees\\oak.nif")) << "the lower-cased name is read";
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ModelResTest, PortalModelsAreLoadedEveryTime)
{
    NiNodePtr first = Models().GetModel("house_portal.nif", false, false);
    NiNodePtr second = Models().GetModel("house_portal.nif", false, false);
    EXPECT_EQ(ModelResLoadCount("house_portal.nif"), 2);
    EXPECT_EQ(Models().GetCount(), 0u) << "the loaded master is handed out and nothing is cached";
    EXPECT_NE(first, second);
}

TEST_F(ModelResTest, PreLoadedModelsStayAndHandOutCopies)
{
    // The third argument marks the entry as pre-loaded.
    NiNodePtr master = Models().GetModel("rock.nif", false, true);
    EXPECT_TRUE(Models().IsCached("rock.nif"));
    NiNodePtr copy = Models().GetModel("rock.nif", false, false);
    EXPECT_NE(master, copy);
    // Both references are dropped so that no live copy can keep the entry. What survives the
    // sweeps below does so by the pre-load mark alone.
    master = copy = nullptr;
    // Ten sweeps from 1000 to 541000. An ordinary unused entry would already be released at
    // 121000.
    for (uint32_t t = 1000; t < 1000 + 10 * 60000; t += 60000)
    {
        g_modelResNow = t;
        Models().UnloadModel(60000);
    }
    EXPECT_TRUE(Models().IsCached("rock.nif")) << "a pre-loaded entry survives every sweep";
    EXPECT_TRUE(m_reports.empty());
    // Asking for a pre-load of a name that is already cached raises an assertion report, yet still
    // returns a model.
    NiNodePtr again = Models().GetModel("rock.nif", false, true);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"!preLoaded | rock.nif"}));
    EXPECT_TRUE(again) << "served as a hit all the same";
}

TEST_F(ModelResTest, AMissingModelIsTheFallbackUnderItsOwnName)
{
    NiNodePtr model = Models().GetModel("missing_tree.nif", false, false);
    ASSERT_TRUE(model);
    // The fake loader names a root after its path, so this name proves that the fallback file was
    // read in place of the missing one.
    EXPECT_EQ(model->GetName(), NiFixedString("models\\error.nif"));
    EXPECT_TRUE(Models().IsCached("missing_tree.nif"));
    EXPECT_TRUE(m_reports.empty()) << "a debug line, no dialog";

    // The fallback is looked up under the model path, so its own path now contains "missing" and
    // the fake loader refuses it as well. With nothing to hand out, the result is null and no
    // entry is made.
    CDataPath::SetModelPath("missing\\");
    EXPECT_FALSE(Models().GetModel("missing_other.nif", false, false)) << "no fallback either";
    EXPECT_FALSE(Models().IsCached("missing_other.nif"));
}

// An entry last used at t is freed of its used flag at t + age and released at t + 2 age,
// counting with unsigned differences across the clock's wrap.
TEST_F(ModelResTest, EntriesGoAfterTwoAgesWithoutUse)
{
    struct
    {
        uint32_t start;
        const char* what;
    } starts[] = {{1000, "plain"}, {0xFFFFFFFFu - 30000u, "across the wrap"}};
    for (const auto& s : starts)
    {
        // The previous round leaves one released model pending. Emptying the cache and draining
        // the queue lets the count at the end of this round start from zero.
        Models().Cleanup();
        std::list<NiNodePtr> drained;
        Models().TakePendingReleases(drained);
        g_modelResNow = s.start;
        Models().GetModel("lamp.nif", false, false); // the clone dies at once
        // With an age of 60000, the sweep at +59999 changes nothing, +60000 clears the used flag,
        // +119999 is one short, and +120000 releases. In the wrapping case the clock already reads
        // 29998 at the first sweep.
        const struct
        {
            uint32_t after;
            bool cached;
        } sweeps[] = {{59999, true}, {60000, true}, {119999, true}, {120000, false}};
        for (const auto& w : sweeps)
        {
            g_modelResNow = s.start + w.after;
            Models().UnloadModel(60000);
            EXPECT_EQ(Models().IsCached("lamp.nif"), w.cached) << s.what << " +" << w.after;
        }
        // A released master is not destroyed by the sweep; it waits in the pending list until
        // someone takes it.
        EXPECT_EQ(Models().GetPendingCount(), 1u) << s.what;
    }
}

TEST_F(ModelResTest, ModelsGoOnePerSweepPartsAllAtOnce)
{
    for (const char* name : {"a.nif", "b.nif", "c.nif"})
    {
        Models().GetModel(name, false, false);
        Parts().GetModel(name, false, false);
    }
    // The first sweep, one age after loading, only clears the used flags. The second, at two ages,
    // is the first that can release anything.
    for (uint32_t at : {61000u, 121000u})
    {
        g_modelResNow = at;
        Models().UnloadModel(60000);
        Parts().UnloadModel(60000);
    }
    EXPECT_EQ(Models().GetCount(), 2u) << "one world model per sweep";
    EXPECT_EQ(Parts().GetCount(), 0u) << "every eligible part in one sweep";
    EXPECT_EQ(Parts().GetPendingCount(), 3u);
}

TEST_F(ModelResTest, ALiveCloneKeepsItsMaster)
{
    NiNodePtr clone = Models().GetModel("statue.nif", false, false);
    // Five sweeps, from 61000 to 301000, well past the two ages after which an unused entry goes.
    for (uint32_t t = 61000; t < 1000 + 6 * 60000; t += 60000)
    {
        g_modelResNow = t;
        Models().UnloadModel(60000);
    }
    EXPECT_TRUE(Models().IsCached("statue.nif")) << "the clone shares the master's geometry data";
    clone = nullptr;
    // With the clone gone, two more sweeps one age apart are enough to release the entry.
    for (uint32_t step = 1; step <= 2; step++)
    {
        g_modelResNow = g_modelResNow + 60000;
        Models().UnloadModel(60000);
    }
    EXPECT_FALSE(Models().IsCached("statue.nif"));
}

// A load that finds its name cached when it is done (another loader thread read the same file
// meanwhile) copies the master the cache keeps: a copy of its own master, which nothing keeps,
// pointed at nodes that were freed with it (the skins of a character part were rebound to them).
TEST_F(ModelResTest, ALoadThatFindsItsNameCachedCopiesTheCachedMaster)
{
    struct SCase
    {
        const char* cache;
        NiNodePtr (*get)(const char*);
        // Calling LoadModel directly skips the cache lookup, which reproduces a loader that
        // finishes late without needing real threads.
        NiNodePtr (*load)(const char*);
    };
    const SCase cases[] = {
        {"models", [](const char* n) { return Models().GetModel(n, false, false); },
         [](const char* n) { return Models().LoadModel(n, false, false); }},
        {"parts", [](const char* n) { return Parts().GetModel(n, false, false); },
         [](const char* n) { return Parts().LoadModel(n, false, false); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.cache);
        const NiNodePtr first = c.get("twice.nif");
        const NiNodePtr late = c.load("twice.nif");
        const NiNodePtr later = c.get("twice.nif");
        ASSERT_TRUE(first && late && later);
        // Child 0 is the shape the fake loader attaches first.
        auto* firstShape = NiDynamicCast(NiTriShape, first->GetAt(0));
        auto* lateShape = NiDynamicCast(NiTriShape, late->GetAt(0));
        auto* laterShape = NiDynamicCast(NiTriShape, later->GetAt(0));
        ASSERT_TRUE(firstShape && lateShape && laterShape);
        EXPECT_EQ(firstShape->GetModelData(), laterShape->GetModelData()) << "copies share the master's data";
        // Had the late load copied its own master, this pointer would differ, because each load
        // creates new shape data.
        EXPECT_EQ(lateShape->GetModelData(), laterShape->GetModelData())
            << "the late load's copy is of the cached master";
    }
}

TEST_F(ModelResTest, PendingReleasesComeInBatchesOfEight)
{
    // Each returned clone dies at the end of its statement, so none of the twenty masters is held
    // when the sweeps begin.
    for (int i = 0; i < 20; i++)
        Parts().GetModel(("part" + std::to_string(i) + ".nif").c_str(), false, false);
    for (uint32_t at : {61000u, 121000u})
    {
        g_modelResNow = at;
        Parts().UnloadModel(60000);
    }
    ASSERT_EQ(Parts().GetPendingCount(), 20u);
    // Twenty pending releases drain as 8 + 8 + 4, and a further call on the empty list yields
    // nothing.
    for (size_t expected : {8u, 8u, 4u, 0u})
    {
        std::list<NiNodePtr> out;
        Parts().TakePendingReleases(out);
        EXPECT_EQ(out.size(), expected);
    }
    EXPECT_EQ(Parts().GetPendingCount(), 0u);
}

TEST_F(ModelResTest, LoaderThreadsAndMainThreadSweeps)
{
    // Loaders also share textures through the palette.
    const bool preload = NiSourceTexture::GetUsePreloading();
    // A global setting, restored at the end of the test.
    NiSourceTexture::SetUsePreloading(false);
    CTexturePalette::Create();
    std::vector<std::thread> loaders;
    for (int t = 0; t < 3; t++)
    {
        // The thread index is captured by value because the loop variable changes while the
        // threads run.
        loaders.emplace_back([t] {
            for (int i = 0; i < 200; i++)
            {
                // Seven names in all, with each thread one name ahead of the previous, so the
                // loaders keep requesting the same few entries at about the same time.
                const std::string name = "tree" + std::to_string((i + t) % 7) + ".nif";
                NiNodePtr model = CModelResMgr::Get()->GetModel(name.c_str(), false, false);
                NiNodePtr part = CPartsModelResMgr::Get()->GetModel(name.c_str(), false, i % 5 == 0);
                NiTexture* texture =
                    CTexturePalette::Get()->FindOrLoadTexture(("tex" + std::to_string(i % 4) + ".dds").c_str());
                EXPECT_TRUE(model && part && texture);
            }
        });
    }
    std::list<NiNodePtr> released;
    for (uint32_t frame = 0; frame < 400; frame++)
    {
        // Only this thread writes the clock, so reading and then storing loses no update. At 1000
        // per frame and an age of 2000, an entry can be released after about four frames without
        // use.
        g_modelResNow = g_modelResNow + 1000;
        Models().UnloadModel(2000);
        Parts().UnloadModel(2000);
        Models().TakePendingReleases(released);
        Parts().TakePendingReleases(released);
        // Drops the references taken from both caches here, on the main thread.
        released.clear();
    }
    // The loaders must be finished before the counts are read and the palette is destroyed.
    for (auto& thread : loaders)
        thread.join();
    // Only an upper bound, since how many of the seven names the sweeps have removed depends on
    // thread timing.
    EXPECT_LE(Models().GetCount(), 7u);
    EXPECT_EQ(CTexturePalette::Get()->GetCount(), 5u) << "four textures and the blank one";
    CTexturePalette::Destroy();
    NiSourceTexture::SetUsePreloading(preload);
}
