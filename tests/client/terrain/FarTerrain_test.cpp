// The far terrain: the strip over its grid, the grid around the map's centre, version reports,
// damaged files (no grid, one line), abort, its shaders; and the far-terrain maps with their
// load and quit threads, the ".trn"/".trn0" probe and the map-load lock.
#include "client/render/TwoQuad.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/FarTerrain.h"
#include "client/terrain/FarTerrainMap.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiTriStripsData.h"
#include "platform/os/Log.h"
#include "platform/os/Time.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

namespace
{

// Copies the one strip a loaded grid is made of: the first strip's length says how many entries of
// the index list belong to it. The grid is read without a null check and its data is cast to
// strips data unchecked, so call it only after a load that succeeded.
std::vector<uint16_t> FarStrip(const CFarTerrain& t)
{
    const auto* data = static_cast<const NiTriStripsData*>(t.GetGrid()->GetModelData());
    const unsigned short* p = data->GetStripLists();
    return std::vector<uint16_t>(p, p + data->GetStripLengths()[0]);
}

// Polls about once a millisecond for at most 2000 rounds, so a thread that never ends fails the
// test instead of hanging it. The condition may do work of its own, as the one that closes ended
// threads does.
bool FarWaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        Sleep(1);
    // Asked once more after the loop, so a state reached during the last sleep still counts. The
    // condition must therefore stay true once it has become true.
    return done();
}

} // namespace

class FarTerrainTest : public TerrainTest
{
protected:
    // Writes the content as a file and loads it by its bare name. Each call overwrites the file of
    // the call before, and the result of the load is handed back unasserted so that a test can
    // also expect a refusal.
    bool LoadFar(CFarTerrain& t, const datagen::SFtrnContent& c, const NiPoint3& pos = NiPoint3(0, 0, 0))
    {
        m_dir.Write("f.ftrn", [&] {
            const std::vector<uint8_t> b = datagen::FtrnBytes(c);
            return std::string(b.begin(), b.end());
        }());
        return t.Load("f.ftrn", pos);
    }
    // Passes on every captured line without filtering, so the counts in the tests cover whatever
    // was reported since the last call. A test that loops over rows relies on each call starting
    // from an empty capture.
    std::vector<std::string> TakeFarLines()
    {
        std::vector<std::string> far;
        for (const std::string& line : TakeLines())
            far.push_back(line);
        return far;
    }
};

TEST_F(FarTerrainTest, StripsJoinRowsWithRepeatedIndices)
{
    std::vector<uint16_t> strip;
    // One cell has the vertices 0 and 1 in its first row and 2 and 3 in the next. The strip walks
    // from the right to the left, taking the vertex of the lower row and then the one above it: 1,
    // 3, 0, 2.
    CFarTerrain::MakeStripIndices(1, strip);
    EXPECT_EQ((std::vector<uint16_t>{1, 3, 0, 2}), strip);
    CFarTerrain::MakeStripIndices(2, strip);
    // With two cells a side a row holds three vertices. The first row gives 2, 5, 1, 4, 0, 3; then
    // its last index 3 and the next row's first index 5 are repeated, and 5, 8, 4, 7, 3, 6 follow.
    // The repeats make triangles without area, which join the rows without drawing anything.
    EXPECT_EQ((std::vector<uint16_t>{2, 5, 1, 4, 0, 3, 3, 5, 5, 8, 4, 7, 3, 6}), strip);
    CFarTerrain::MakeStripIndices(128, strip);
    // For n cells a side there are n rows of 2(n + 1) indices and n - 1 joins of two, which comes
    // to 2(n + 1)^2 - 4. For n = 2 that is 18 - 4 = 14, and for n = 128 it is 33278. The largest
    // index, 16640, still fits the 16-bit type.
    EXPECT_EQ(2u * 129 * 129 - 4, strip.size());
    EXPECT_EQ(129 * 129 - 1, *std::max_element(strip.begin(), strip.end()));

    // Shift 3 gives one cell a side and shift 4 gives two; each step of the shift doubles the
    // side.
    for (int shift : {3, 4})
    {
        SCOPED_TRACE(shift);
        datagen::SFtrnContent c;
        c.shift = shift;
        CFarTerrain t;
        ASSERT_TRUE(LoadFar(t, c));
        CFarTerrain::MakeStripIndices(shift == 3 ? 1 : 2, strip);
        EXPECT_EQ(strip, FarStrip(t));
        // A strip of k indices spells k - 2 triangles: 4 indices give 2, and 14 give 12. Of those
        // 12, 8 cover the four cells and 4 are the ones without area at the join.
        EXPECT_EQ(strip.size() - 2, t.GetGrid()->GetModelData()->GetVertexCount() == 4 ? 2u : 12u);
        EXPECT_EQ(NiGeometryData::STATIC, t.GetGrid()->GetModelData()->GetConsistency());
        EXPECT_EQ(31, t.GetGrid()->GetModelData()->GetCompressFlags());
        EXPECT_EQ(t.GetRootNode(), t.GetGrid()->GetParent());
    }
}

TEST_F(FarTerrainTest, TheGridIsCentredOnTheMap)
{
    datagen::SFtrnContent c;
    c.spacing = 10.0f;
    c.shift = 9; // 64 cells a side, 80 units each
    // Every vertex gets a height of its own, so a swapped row and column would show. Multiples of
    // 0.5 are exact in a float, which lets the test compare with equality; the last height is 4224
    // * 0.5 = 2112.
    for (int i = 0; i < 65 * 65; ++i)
        c.heights.push_back(static_cast<float>(i) * 0.5f);
    // The x and y differ so that mixed-up axes are noticed, and the z of 99 must not reach the
    // vertices, whose z is the bare height. Half a side is 64 * 80 / 2 = 2560, so the grid spans x
    // from 2560 to 7680 and y from -5120 to 0.
    const NiPoint3 pos(5120.0f, -2560.0f, 99.0f);
    CFarTerrain t;
    ASSERT_TRUE(LoadFar(t, c, pos));
    const NiPoint3* v = t.GetGrid()->GetModelData()->GetVertices();
    EXPECT_EQ(NiPoint3(pos.x - 2560.0f, pos.y - 2560.0f, 0.0f), v[0]);
    EXPECT_EQ(NiPoint3(pos.x + 2560.0f, pos.y + 2560.0f, c.heights.back()), v[65 * 65 - 1]);
    // Row i runs along y, column j along x.
    EXPECT_EQ(NiPoint3(pos.x - 2560.0f + 80.0f * 3, pos.y - 2560.0f + 80.0f * 2, c.heights[65 * 2 + 3]), v[65 * 2 + 3]);
    // The grid's horizon box is a far-terrain record: the horizon pass sorts the grid into the
    // far-terrain list (drawn in the far pass), never into the main pass's geometry list.
    const CTwoQuad* box = FindTwoQuad(t.GetGrid());
    // Stops the test here if there is no box, because the lines below read through the pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->type, CTwoQuad::TWO_QUAD_FAR_TRN);
    EXPECT_EQ(box->lower[0], NiPoint3(pos.x - 2560.0f, pos.y - 2560.0f, 0.0f));
    EXPECT_EQ(box->upper[2], NiPoint3(pos.x + 2560.0f, pos.y + 2560.0f, c.heights.back()));
    EXPECT_EQ(box->centerX, pos.x);
    EXPECT_EQ(box->centerY, pos.y);
    // The box reaches from height 0 to the highest vertex at 2112, so half its height is 1056.
    EXPECT_EQ(box->halfHeight, c.heights.back() / 2.0f);
    EXPECT_TRUE(TakeFarLines().empty());
}

TEST_F(FarTerrainTest, VersionsAboveTheReadersAreReportedAndRead)
{
    struct SRow
    {
        int32_t major, minor;
        bool reported;
    };
    // The limit lies between 2.2 and 2.3. The minor number counts only within the same major one:
    // 1.9 stays silent although 9 is greater than 2, and 3.0 is reported although its minor number
    // is 0.
    for (const SRow& row : {SRow{1, 9, false}, SRow{2, 2, false}, SRow{2, 3, true}, SRow{3, 0, true}})
    {
        SCOPED_TRACE(::testing::Message() << row.major << "." << row.minor);
        datagen::SFtrnContent c;
        c.major = row.major;
        c.minor = row.minor;
        CFarTerrain t;
        // A newer version is only reported; the load still succeeds and builds the grid.
        EXPECT_TRUE(LoadFar(t, c));
        EXPECT_NE(nullptr, t.GetGrid());
        EXPECT_EQ(row.reported ? 1u : 0u, TakeFarLines().size());
    }
}

TEST_F(FarTerrainTest, DamagedFilesLeaveNoGrid)
{
    struct SRow
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* report;
    };
    // Turns a change of the content into a damage of the bytes: the bytes passed in are dropped
    // and written anew from default content with the change applied. The change is captured by
    // value because the returned function is stored in the table and outlives the argument.
    auto with = [](std::function<void(datagen::SFtrnContent&)> f) {
        return [f](std::vector<uint8_t>& b) {
            datagen::SFtrnContent c;
            f(c);
            b = datagen::FtrnBytes(c);
        };
    };
    // The default content is a grid of 3 by 3 vertices, so its count is 9, and one less or one
    // more is refused alike. Each row names a part of the text that only the matching check should
    // report.
    const SRow rows[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "header"},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 'F'; }, "ftrn"},
        {"shift 2", with([](datagen::SFtrnContent& c) {
             // A shift of 2 would mean less than one cell a side. The count is changed too, yet
             // the report has to name the shift.
             c.shift = 2;
             c.count = 4;
         }),
         "shift 2"},
        {"shift 11", with([](datagen::SFtrnContent& c) {
             // A shift of 11 would mean 256 cells a side and 257 * 257 = 66049 vertices, more than
             // a 16-bit index can reach.
             c.shift = 11;
             c.count = 4;
         }),
         "shift 11"},
        {"shift -5", with([](datagen::SFtrnContent& c) {
             c.shift = -5;
             c.count = 4;
         }),
         "shift -5"},
        {"count too small", with([](datagen::SFtrnContent& c) { c.count = 8; }), "count 8 is not 9"},
        {"count too large", with([](datagen::SFtrnContent& c) { c.count = 10; }), "count 10 is not 9"},
        {"heights cut", [](std::vector<uint8_t>& b) { b.pop_back(); }, "ends in the heights"},
        {"NaN spacing", with([](datagen::SFtrnContent& c) { c.spacing = NAN; }), "spacing"},
        {"infinite spacing", with([](datagen::SFtrnContent& c) { c.spacing = INFINITY; }), "spacing"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Starts from intact bytes for every row, so that no damage carries over to the next.
        std::vector<uint8_t> b = datagen::FtrnBytes(datagen::SFtrnContent{});
        row.damage(b);
        m_dir.Write("bad.ftrn", std::string(b.begin(), b.end()));
        CFarTerrain t;
        EXPECT_FALSE(t.Load("bad.ftrn", NiPoint3(0, 0, 0)));
        EXPECT_EQ(nullptr, t.GetGrid());
        const std::vector<std::string> lines = TakeFarLines();
        // Exactly one line for each refused file; the assertion also guards the access to the
        // first line below.
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find(row.report)) << lines[0];
    }
    // A file that cannot be opened leaves not even a root node, and it too is reported with one
    // line.
    CFarTerrain missing;
    EXPECT_FALSE(missing.Load("missing.ftrn", NiPoint3(0, 0, 0)));
    EXPECT_EQ(nullptr, missing.GetRootNode());
    EXPECT_EQ(1u, TakeFarLines().size());
    CFarTerrain aborted;
    // The abort is requested before the load begins. The load must honour it rather than reset it,
    // and so returns false with no root node even though the file is intact.
    aborted.RequestAbort();
    EXPECT_FALSE(LoadFar(aborted, datagen::SFtrnContent{}));
    EXPECT_EQ(nullptr, aborted.GetRootNode());
    EXPECT_TRUE(m_asserts.empty());
}

TEST_F(FarTerrainTest, TheDefaultShaderIsAppliedOnceAndTheAlternateOnRequest)
{
    // The smart pointers keep both materials alive until the end of the test, so the terrain can
    // still find them when it asks for its shaders.
    std::vector<NiSingleShaderMaterialPtr> materials;
    for (const char* name : {"trn_far", "trn_far_w"})
    {
        NiShaderPtr shader = new NiShader;
        shader->SetName(name);
        materials.push_back(NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(shader, true)));
    }
    CFarTerrain t;
    ASSERT_TRUE(LoadFar(t, datagen::SFtrnContent{}));
    EXPECT_EQ(nullptr, t.GetGrid()->GetActiveMaterial()); // no shader during the load
    // Reads the name through the active material, so it may be called only once a shader has been
    // applied.
    auto active = [&t] { return std::string(t.GetGrid()->GetActiveMaterial()->GetName()); };
    const float white[3] = {1, 1, 1};
    t.SetShader(true, white);
    EXPECT_EQ("trn_far_w", active());
    // The pending default was never taken: the first per-frame step applies it, later ones not.
    t.ApplyShaderOnce(nullptr);
    EXPECT_EQ("trn_far", active());
    // The default was taken by the step above, so from here on the per-frame step leaves the
    // alternate in place.
    t.SetShader(true, white);
    t.ApplyShaderOnce(nullptr);
    EXPECT_EQ("trn_far_w", active());
    t.SetShader(false, white);
    EXPECT_EQ("trn_far", active());
}

TEST_F(FarTerrainTest, FogColourAndConsistencySetters)
{
    const float* fog = GetFarTerrainFogColor();
    // The colour is shared by the whole process, and the getter hands out a pointer. The three
    // values are copied before the setter runs, so that the old colour can be put back afterwards.
    const float old[3] = {fog[0], fog[1], fog[2]};
    const float water[3] = {0.1f, 0.2f, 0.3f};
    SetFarTerrainFogColor(water);
    EXPECT_EQ(0.2f, GetFarTerrainFogColor()[1]);
    SetFarTerrainFogColor(old);
    CFarTerrain t;
    ASSERT_TRUE(LoadFar(t, datagen::SFtrnContent{}));
    NiGeometryData* data = t.GetGrid()->GetModelData();
    // Marks some changes first, to show that setting the consistency does not wipe marks already
    // waiting. The mask below lets the setter add marks of its own.
    data->MarkAsChanged(0x0123);
    SetGeometryDataConsistency(t.GetGrid(), NiGeometryData::VOLATILE);
    EXPECT_EQ(NiGeometryData::VOLATILE, data->GetConsistency());
    EXPECT_EQ(0x0123, data->GetDirtyFlags() & 0x0123);
    SetGeometryDataConsistency(nullptr, 0x4000); // nothing
}

class FarTerrainMapTest : public TerrainTest
{
protected:
    // The base set-up comes first because it provides the directory, and the lock has to exist
    // before any load thread can try to enter it. The files cover each outcome of the probe for a
    // terrain.
    void SetUp() override
    {
        TerrainTest::SetUp();
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        m_bSerialize = g_serializeMapLoad.load();
        datagen::SFtrnContent c;
        const std::vector<uint8_t> b = datagen::FtrnBytes(c);
        m_dir.Write("Alpha.ftrn", std::string(b.begin(), b.end()));
        m_dir.Write("Beta.ftrn", std::string(b.begin(), b.end()));
        m_dir.Write("Alpha.trn", "x");
        m_dir.Write("Beta.trn0", "x");                              // only the quadrant file
        m_dir.Write("Gamma.ftrn", std::string(b.begin(), b.end())); // but no terrain at all
    }
    // The threads are waited for first, since they may still use the lock, the flag and the files.
    // Only then is the flag put back and the lock deleted.
    void TearDown() override
    {
        CFarTerrainMapThreadLoader::WaitingForThreadExit();
        g_serializeMapLoad.store(m_bSerialize);
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        TerrainTest::TearDown();
    }
    // The process-wide flag as the test found it.
    bool m_bSerialize = true;
};

TEST_F(FarTerrainMapTest, MapsLoadTheirFarTerrainWhenTheTerrainIsThere)
{
    struct SRow
    {
        const char* name;
        const char* farTerrainFile; // null: nothing to draw
    };
    const SRow rows[] = {
        {"Alpha", "Alpha.ftrn"},
        {"Beta", "Beta.ftrn"},                 // only the ".trn0" variant
        {"Gamma", nullptr},                    // no terrain file: nothing to draw
        {"maps\\sub/Alpha.smd", "Alpha.ftrn"}, // the title alone names the file
        {"C:Alpha.smd", "Alpha.ftrn"},         // as does a drive
        {"Missing", nullptr},
    };
    // Without serialising, the loads do not depend on the map-load lock.
    g_serializeMapLoad.store(false);
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Allocated with new and not deleted here: quitting hands the map to a thread that deletes
        // it. A map on the stack would not survive that.
        auto* map = new CFarTerrainMap;
        map->RequestLoad(row.name, NiPoint3(0, 0, 0));
        // A load also finishes when there was nothing to draw, so being finished says nothing
        // about success; the root node tells the two apart.
        ASSERT_TRUE(FarWaitFor([map] { return map->IsLoadFinished(); }));
        EXPECT_EQ(row.farTerrainFile != nullptr, map->GetFarTerrain().GetRootNode() != nullptr);
        if (row.farTerrainFile)
        {
            EXPECT_NE(nullptr, map->GetFarTerrain().GetGrid());
            EXPECT_EQ(row.farTerrainFile, map->GetFarTerrainFileName());
        }
        map->Update(0.016f, nullptr);
        // The last use of the pointer, because the map may be deleted at any moment from here on.
        map->Quit();
    }
    EXPECT_TRUE(m_asserts.empty());
}

TEST_F(FarTerrainMapTest, AQuitRightAfterTheRequestDeletesTheMapOnceItsLoadEnds)
{
    g_serializeMapLoad.store(false);
    // Repeated so that the quit meets the load at different moments: before it starts, in the
    // middle, or after its end.
    for (int i = 0; i < 20; ++i)
    {
        auto* map = new CFarTerrainMap;
        map->RequestLoad("Alpha", NiPoint3(0, 0, 0));
        map->Quit(); // the map belongs to its quit thread now
    }
    // Every ended thread's handle is closed by the frame step; at the end none is left.
    ASSERT_TRUE(FarWaitFor([] {
        // The condition closes the ended threads itself, since no frame loop runs in the test.
        CFarTerrainMapThreadLoader::CloseEndedThreads();
        return CFarTerrainMapThreadLoader::GetThreadCount() == 0;
    }));
}

TEST_F(FarTerrainMapTest, SerialisedLoadsWaitForTheMapLoadLock)
{
    g_serializeMapLoad.store(true);
    auto* first = new CFarTerrainMap;
    auto* second = new CFarTerrainMap;
    // The test takes the lock before either request, so no load can get ahead of it. A critical
    // section belongs to its thread, so this same thread has to leave it.
    EnterCriticalSection(&CSectionMapDivisionThreadLoader::ms_mapLoadCriticalSection);
    first->RequestLoad("Alpha", NiPoint3(0, 0, 0));
    second->RequestLoad("Beta", NiPoint3(0, 0, 0));
    // Gives both loaders time to reach the lock. If the sleep is too short for that, the checks
    // below still hold, so a slow machine cannot make them fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(first->IsLoadFinished());
    EXPECT_FALSE(second->IsLoadFinished());
    LeaveCriticalSection(&CSectionMapDivisionThreadLoader::ms_mapLoadCriticalSection);
    // Either load may get the lock first; only the end of both is checked.
    EXPECT_TRUE(FarWaitFor([&] { return first->IsLoadFinished() && second->IsLoadFinished(); }));
    first->Quit();
    second->Quit();
}

TEST_F(FarTerrainMapTest, WaitingWithNoThreadsOnlyWritesItsLine)
{
    std::vector<std::string> lines;
    // The capture function captures nothing, so it reaches the local vector through this static
    // pointer.
    static std::vector<std::string>* s_lines = nullptr;
    s_lines = &lines;
    OsSetLogCapture([](OsLogLevel, const char* text) { s_lines->push_back(text); });
    CFarTerrainMapThreadLoader::WaitingForThreadExit();
    // Has to come before the vector goes out of scope, or a later log line would be written
    // through a dangling pointer.
    OsSetLogCapture(nullptr);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("CFarTerrainMapThreadLoader::WaitingForThreadExit() Finished !!", lines[0]);
    EXPECT_EQ(0u, CFarTerrainMapThreadLoader::GetThreadCount());
}
