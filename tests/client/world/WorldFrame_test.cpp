// The order of a game-mode frame and of a login frame on recording services: what runs, in
// order, for a normal frame, a frame whose BeginFrame fails, a lost device, a queued mode
// change, the frames right after a map load, and the update switch off; and the boxes of the
// network's out codes.
#include "client/app/GameApp.h"
#include "client/objects/GameObject.h"
#include "client/render/ModelResMgr.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"
#include "client/world/WorldFrame.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Stands in for the device, input, network and sound of a frame. Calls that do something add their
// name to one list; the getters and state queries answer without a trace, so they may be called
// any number of times without upsetting an expected order.
class CRecordingFrameServices : public CWorldFrameServices
{
public:
    std::vector<std::string> calls;
    // These four answers steer the frame. The defaults describe a normal one: BeginFrame succeeds,
    // the device is there, no mode change waits and the poll succeeds.
    bool beginFrame = true;
    bool deviceLost = false;
    bool modeChangeQueued = false;
    int pollCode = 0;

    void UpdateInput() override { calls.push_back("UpdateInput"); }
    // A fixed step of 0.016 s instead of a real clock, so the frames do not depend on the speed of
    // the machine.
    void TickFrameClock(float& time, float& delta) override
    {
        calls.push_back("TickFrameClock");
        delta = 0.016f;
        time += delta;
    }
    // The frames run without a renderer or a camera; code reached from Update has to cope with
    // null for both.
    CRenderer* GetRenderer() override { return nullptr; }
    CCamera* GetCamera() override { return nullptr; }
    bool BeginFrame() override
    {
        calls.push_back("BeginFrame");
        return beginFrame;
    }
    void EndFrame() override { calls.push_back("EndFrame"); }
    void DisplayFrame() override { calls.push_back("DisplayFrame"); }
    void RecoverBeginFrame() override { calls.push_back("RecoverBeginFrame"); }
    // Reports that the interface took nothing and that no press fell outside it.
    bool UpdateInterface(float, bool& pressedOutside) override
    {
        calls.push_back("UpdateInterface");
        pressedOutside = false;
        return false;
    }
    void DrawInterface(CRenderer*) override { calls.push_back("DrawInterface"); }
    void DrawScreenFade(CRenderer*, float) override { calls.push_back("DrawScreenFade"); }
    void UpdateAttachments(float) override { calls.push_back("UpdateAttachments"); }
    bool IsDeviceLost() override { return deviceLost; }
    bool IsModeChangeQueued() override { return modeChangeQueued; }
    // Only code 0 counts as a successful poll; any other value is passed out together with false.
    bool PollNetwork(int& outCode) override
    {
        calls.push_back("PollNetwork");
        outCode = pollCode;
        return pollCode == 0;
    }
    // The text id becomes part of the entry, so a wrong box fails the comparison just as a missing
    // one does.
    void ShowSystemMessageBox(int32_t textId) override { calls.push_back("Box " + std::to_string(textId)); }
    void PurgeCaches(uint32_t age) override { calls.push_back("PurgeCaches " + std::to_string(age)); }
    void UpdatePostEffects() override { calls.push_back("UpdatePostEffects"); }
    void UpdateSound(float) override { calls.push_back("UpdateSound"); }
    void SetSceneTime(float) override { calls.push_back("SetSceneTime"); }
    void UpdateModeChange(float) override { calls.push_back("UpdateModeChange"); }
    void TakeScreenshot(int32_t mode) override { calls.push_back("TakeScreenshot " + std::to_string(mode)); }
    // The bar in front keeps the world's own step marks apart from service calls: a mark reads "|
    // CGameWorld::Update()", a service call plain "UpdateInput".
    void OnStep(const char* name) override { calls.push_back(std::string("| ") + name); }
};

using Calls = std::vector<std::string>;

// Takes the named entries out of a copy of the list, the first match of each. A name that is not
// there fails the test, so a case cannot go on passing after a step has been renamed in the full
// list.
Calls Without(Calls calls, const Calls& absent)
{
    for (const std::string& name : absent)
    {
        auto it = std::find(calls.begin(), calls.end(), name);
        EXPECT_NE(it, calls.end()) << name;
        // Erasing at end() is undefined, and EXPECT_NE does not stop the function.
        if (it != calls.end())
            calls.erase(it);
    }
    return calls;
}

// Swaps one unbroken run of entries for another at the same place. For a failed BeginFrame the
// five entries from UpdateInterface to DisplayFrame give way to two, RecoverBeginFrame and
// DrawScreenFade. `from` must match neighbouring entries in order, or the test fails and the list
// comes back unchanged.
Calls Replace(Calls calls, const Calls& from, const Calls& to)
{
    auto it = std::search(calls.begin(), calls.end(), from.begin(), from.end());
    EXPECT_NE(it, calls.end());
    if (it == calls.end())
        return calls;
    // erase returns the position after the removed run, which is where the new entries belong; the
    // old iterator is no longer valid.
    it = calls.erase(it, it + static_cast<std::ptrdiff_t>(from.size()));
    calls.insert(it, to.begin(), to.end());
    return calls;
}

// A full game frame once the wait after a load is over. The comparison is exact, so a step mark or
// service call added to the frame must be added here too, at its place. The cases of other frames
// are cut from this list.
const Calls kGameFrame = {
    "| CGameWorld::Update()",
    "UpdateInput",
    "TickFrameClock",
    "BeginFrame",
    "UpdateInterface",
    "| CGameWorld::Render()",
    "DrawScreenFade",
    "EndFrame",
    "DisplayFrame",
    "UpdateAttachments",
    "| CGameWorld::PreUpdate()",
    "| CGameWorld::PreUpdate() - 1",
    "TakeScreenshot 1",
    "| CGameWorld::PreUpdate() - ProcessMouseClickMove",
    "| CGameWorld::PreUpdate() - ManipulateUI",
    "| CGameWorld::PreUpdate() - ProcessTimeOfDay",
    "| CGameWorld::PreUpdate() - UpdateFogAndTrigger",
    "| CGameWorld::PreUpdate() - ProcessCamera",
    "| CGameWorld::PreUpdate() - CheckPortal",
    "| CGameWorld::PreUpdate() - ProcessGroundSelection",
    "| CGameWorld::PreUpdate() - ProcessBuff",
    "| CGameWorld::PreUpdate() - ProcessCoolTime",
    "| CGameWorld::PreUpdate() - ProcessJobChange",
    "| CGameWorld::PreUpdate() - ProcessUIDelayUpdate",
    "| CGameWorld::PostUpdate()",
    "| CGameWorld::ProcessNetwork()",
    "PollNetwork",
    "| CGameWorld::UpdateDynamicObjectAndTryDelete() for () pObject->Update()",
    "| CGameWorld::ProcessLoadQueues()",
    "PurgeCaches 60000",
    "UpdatePostEffects",
    "UpdateSound",
    "SetSceneTime",
    "UpdateModeChange",
};
// The step mark goes together with the poll: a frame that does not poll does not enter
// ProcessNetwork at all.
const Calls kNoPoll = {"| CGameWorld::ProcessNetwork()", "PollNetwork"};

// Gives each test a new game world on the recording services. Tests of the login world create that
// one themselves and hand it the same services, so both write into one list.
class WorldFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CGameWorld::Create();
        // The world is given a pointer to the member, which stays valid because TearDown destroys
        // the world before the fixture goes.
        CGameWorld::Get()->SetFrameServices(&m_services);
    }
    void TearDown() override
    {
        // The switch is static and would stay off for later tests if one left early.
        CGameWorld::ms_bUpdate = 1;
        CGameWorld::Destroy();
    }
    // Runs frames until the world has run `frames` since its load, forgetting their calls.
    void RunUpTo(uint32_t frames)
    {
        // Ends only because Update raises the frame count. A world already at `frames` or beyond
        // runs nothing, but its calls are still forgotten.
        while (CGameWorld::Get()->GetFrameCount() < frames)
            CGameWorld::Get()->Update();
        m_services.calls.clear();
    }

    CRecordingFrameServices m_services;
};

TEST_F(WorldFrameTest, GameFrameRunsItsStepsInOrder)
{
    struct SCase
    {
        const char* name;
        // Frames run before the one that is checked. With 24 the checked frame is the 25th and
        // polls; with 23 it is the 24th and does not.
        uint32_t framesBefore;
        bool beginFrame, deviceLost, modeChangeQueued, update;
        Calls expected;
    };
    const SCase cases[] = {
        {"normal", 24, true, false, false, true, kGameFrame},
        {"BeginFrame fails: recovery, no interface and no scene; the game steps run", 24, false, false, false, true,
         Replace(kGameFrame,
                 {"UpdateInterface", "| CGameWorld::Render()", "DrawScreenFade", "EndFrame", "DisplayFrame"},
                 {"RecoverBeginFrame", "DrawScreenFade"})},
        {"device lost: no poll", 24, true, true, false, true, Without(kGameFrame, kNoPoll)},
        {"mode change queued: no poll", 24, true, false, true, true, Without(kGameFrame, kNoPoll)},
        {"first frame after the load", 0, true, false, false, true, Without(kGameFrame, kNoPoll)},
        {"24th frame after the load", 23, true, false, false, true, Without(kGameFrame, kNoPoll)},
        {"update switch off: objects are not updated", 24, true, false, false, false,
         Without(kGameFrame, {"| CGameWorld::UpdateDynamicObjectAndTryDelete() for () pObject->Update()"})},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Comes before the flags are set, so the earlier frames are normal ones and only the
        // checked frame sees the case's conditions.
        RunUpTo(c.framesBefore);
        m_services.beginFrame = c.beginFrame;
        m_services.deviceLost = c.deviceLost;
        m_services.modeChangeQueued = c.modeChangeQueued;
        CGameWorld::ms_bUpdate = c.update ? 1 : 0;
        CGameWorld::Get()->Update();
        EXPECT_EQ(m_services.calls, c.expected);
        // Assigning resets the flags and the list in place; the address the world holds does not
        // change.
        m_services = CRecordingFrameServices();
        // Set back on before the next case, whose first frames should run with objects updated.
        CGameWorld::ms_bUpdate = 1;
        // The next case starts from a freshly loaded world.
        CGameWorld::Get()->Clear();
    }
}

// Looks at each frame from the first on, where the table above checks only chosen ones.
TEST_F(WorldFrameTest, TheTwentyFifthFrameAfterALoadPollsFirst)
{
    for (int frame = 0; frame < 25; ++frame)
    {
        CGameWorld::Get()->Update();
        const bool polled =
            std::find(m_services.calls.begin(), m_services.calls.end(), "PollNetwork") != m_services.calls.end();
        // `frame` counts from zero, so 24 is the 25th frame.
        EXPECT_EQ(polled, frame == 24) << "frame " << frame;
        // Without this a poll would be found again in every later frame.
        m_services.calls.clear();
    }
    // Clear takes the count back to zero, which is also what lets the table above start each case
    // afresh.
    CGameWorld::Get()->Clear();
    EXPECT_EQ(CGameWorld::Get()->GetFrameCount(), 0u) << "a new load waits again";
}

TEST_F(WorldFrameTest, TheNetworksOutCodesShowOneBoxEach)
{
    struct SCase
    {
        int code;
        Calls boxes;
    };
    // The text id is one less than the code: code 1 shows text 0, code 2 shows text 1, and code 0
    // shows nothing.
    const SCase cases[] = {{0, {}}, {1, {"Box 0"}}, {2, {"Box 1"}}};
    CLoginWorld::Create();
    CLoginWorld::Get()->SetFrameServices(&m_services);
    // Takes the game world past the frames in which it does not poll; the login world has no such
    // wait.
    RunUpTo(24);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.code);
        // The same code goes to both worlds in turn, and they have to answer alike.
        for (int world = 0; world < 2; ++world)
        {
            m_services.pollCode = c.code;
            // Both worlds record into this list, so it is emptied before each call.
            m_services.calls.clear();
            if (world == 0)
                CGameWorld::Get()->ProcessNetwork();
            else
                CLoginWorld::Get()->ProcessNetwork();
            Calls boxes;
            // rfind with position 0 matches only at the start of the text, so this keeps the boxes
            // and drops the poll and the step marks.
            for (const std::string& call : m_services.calls)
                if (call.rfind("Box", 0) == 0)
                    boxes.push_back(call);
            EXPECT_EQ(boxes, c.boxes) << (world == 0 ? "game world" : "login world");
        }
    }
    CLoginWorld::Destroy();
}

// A login frame draws first and reads input afterwards, while a game frame reads input before it
// draws. It has no cache purge and no post effects, and it ends with the load queues, whose mark
// carries the game world's name.
TEST_F(WorldFrameTest, LoginFrameRunsItsStepsInOrder)
{
    const Calls normal = {
        "| CLoginWorld::Update()",
        "TickFrameClock",
        "BeginFrame",
        "UpdateInterface",
        "| CLoginWorld::Render()",
        "DrawScreenFade",
        "EndFrame",
        "DisplayFrame",
        "UpdateAttachments",
        "UpdateSound",
        "SetSceneTime",
        "| CLoginWorld::PreUpdate()",
        "UpdateInput",
        "TakeScreenshot 1",
        "| CLoginWorld::PostUpdate()",
        "| CLoginWorld::ProcessNetwork()",
        "PollNetwork",
        "UpdateModeChange",
        "| CGameWorld::ProcessLoadQueues()",
    };
    struct SCase
    {
        const char* name;
        bool beginFrame, modeChangeQueued;
        Calls expected;
    };
    const SCase cases[] = {
        {"normal: the login world polls from its first frame", true, false, normal},
        {"BeginFrame fails", false, false,
         Replace(normal, {"UpdateInterface", "| CLoginWorld::Render()", "DrawScreenFade", "EndFrame", "DisplayFrame"},
                 {"RecoverBeginFrame", "DrawScreenFade"})},
        {"mode change queued: no poll", true, true,
         Without(normal, {"| CLoginWorld::ProcessNetwork()", "PollNetwork"})},
    };
    CLoginWorld::Create();
    CLoginWorld::Get()->SetFrameServices(&m_services);
    // No frames are run ahead and nothing is cleared between the cases, since the login world
    // polls from its very first frame.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Flags are set anew for every case, so only the list has to be emptied.
        m_services.calls.clear();
        m_services.beginFrame = c.beginFrame;
        m_services.modeChangeQueued = c.modeChangeQueued;
        CLoginWorld::Get()->Update();
        EXPECT_EQ(m_services.calls, c.expected);
    }
    CLoginWorld::Destroy();
}
} // namespace

namespace
{
// The local player of the frame tests: a plain object.
class CFramePlayer : public CGameObject
{
public:
    const NiPoint3& GetPosition() override { return CGameObject::GetPosition(); }
};
} // namespace

// Pins the order of two steps that appear with a seamless world and a player set: the seamless
// world is updated first and so works from the position the player had before this frame's move.
TEST_F(WorldFrameTest, ThePlayerMovesAfterTheSeamlessWorldHasFollowedItsLastPosition)
{
    CGameWorld* world = CGameWorld::Get();
    world->SetSeamlessWorld(true);
    world->SetPlayer(new CFramePlayer, 9);
    // One frame runs ahead and its calls are dropped, so the order is read from a single frame,
    // the second.
    RunUpTo(1);
    world->Update();
    // Finds the first mark of a step, adding the bar that OnStep puts in front. The iterators can
    // be compared because nothing is recorded between the lookups.
    const auto at = [&](const char* step) {
        return std::find(m_services.calls.begin(), m_services.calls.end(), std::string("| ") + step);
    };
    const auto seamless = at("CGameWorld::PreUpdate() - m_pSeamlessWorld->Update");
    const auto player = at("CGameWorld::PreUpdate() - m_pPlayer->Update");
    // Needed before the comparison: a missing player step would give end(), and the seamless step
    // would then count as earlier.
    ASSERT_NE(seamless, m_services.calls.end());
    ASSERT_NE(player, m_services.calls.end());
    EXPECT_LT(seamless, player);
    world->Clear();
    world->SetSeamlessWorld(false);
}

TEST_F(WorldFrameTest, TheGameFramesCountTheProfilerFramesAndTheLoginFramesKeepThemAtZero)
{
    // A global that other tests' frames have raised too, so it has to start from zero here.
    g_frameCount = 0;
    for (int i = 0; i < 3; ++i)
        CGameWorld::Get()->Update();
    EXPECT_EQ(g_frameCount, 3u);
    CLoginWorld::Create();
    CLoginWorld::Get()->SetFrameServices(&m_services);
    CLoginWorld::Get()->Update();
    // One login frame takes the count from 3 back to 0.
    EXPECT_EQ(g_frameCount, 0u);
    CLoginWorld::Destroy();
}

TEST_F(WorldFrameTest, BothWorldsHandTheConsolesScreenshotModeToTheScreenshotKeyEveryFrame)
{
    const int32_t saved = CGameApp::ms_screenShotMode;
    // 3 differs from the mode 1 that the frame lists above expect, so a fixed mode in either world
    // would show.
    CGameApp::ms_screenShotMode = 3;
    CGameWorld::Get()->Update();
    CLoginWorld::Create();
    CLoginWorld::Get()->SetFrameServices(&m_services);
    CLoginWorld::Get()->Update();
    CLoginWorld::Destroy();
    // The list is not cleared between the two updates, so one entry from each world makes two.
    EXPECT_EQ(std::count(m_services.calls.begin(), m_services.calls.end(), "TakeScreenshot 3"), 2);
    // The mode is static; left at 3 it would break the tests that expect "TakeScreenshot 1".
    CGameApp::ms_screenShotMode = saved;
}

namespace
{
// A model of one node named after the file.
bool WorldFrameFakeModelLoad(NiStream& stream, const char* path)
{
    NiNode* root = new NiNode;
    root->SetName(path);
    stream.InsertObject(root);
    return true;
}
} // namespace

// Fills both model caches and sets a ground selection and a skill target mode, then checks that
// Clear takes all of it back.
TEST_F(WorldFrameTest, AMapChangeEmptiesTheModelCachesAndDropsTheGroundSelection)
{
    // As the engine may already be running, it is shut down at the end only if it was started
    // here.
    const bool engineStarted = NiStaticDataManager::IsStarted();
    if (!engineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    // Set before the first GetModel, so that both caches, the parts cache too, get their models
    // from the fake.
    CModelResMgr::SetStreamLoadFunction(&WorldFrameFakeModelLoad);
    CModelResMgr::Create();
    CPartsModelResMgr::Create();
    {
        // Held in a block of their own, so these references are gone before Clear runs and only
        // the caches still know the models.
        NiNodePtr tree = CModelResMgr::Get()->GetModel("trees\\oak.nif", false, false);
        NiNodePtr arm = CPartsModelResMgr::Get()->GetModel("parts\\arm.nif", false, false);
        ASSERT_TRUE(tree && arm);
    }
    // Shows that each cache did hold a model; without it the zeros after Clear would prove
    // nothing.
    ASSERT_EQ(CModelResMgr::Get()->GetCount(), 1u);
    ASSERT_EQ(CPartsModelResMgr::Get()->GetCount(), 1u);
    CGameWorld* world = CGameWorld::Get();
    // Both values differ from the state after Clear: mode 1 must return to 0 and radius 90 to 60.
    world->SetGroundSelection(1, 90.0f);
    world->SetSkillTargetMode(true, 44);
    world->Clear();
    EXPECT_EQ(CModelResMgr::Get()->GetCount(), 0u);
    EXPECT_EQ(CPartsModelResMgr::Get()->GetCount(), 0u);
    EXPECT_EQ(world->GetGroundSelection().mode, 0);
    EXPECT_EQ(world->GetGroundSelection().radius, 60.0f);
    EXPECT_FALSE(world->IsSkillTargetMode());
    CPartsModelResMgr::Destroy();
    CModelResMgr::Destroy();
    // The load function is static, so the fake would otherwise serve later tests as well.
    CModelResMgr::SetStreamLoadFunction(nullptr);
    if (!engineStarted)
        NiShutDownEngine();
}
