// The camera wave controller over hand-made wave motions, and the game camera that owns it.
#include "client/tables/PreloadTables.h"
#include "client/tables/TableTestSupport.h"
#include "client/util/WaveController.h"
#include "client/world/GameCamera.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cmath>

namespace
{
// Fixture that swaps the static motion table and active flag of CWaveControllerInfo for its own
// and puts both back in TearDown, so no motion built here reaches another test. Each test gets a
// fresh camera and an enabled controller that targets it.
class WaveControllerTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // Remembered so that TearDown shuts the engine down only if this fixture started it; an
        // engine that was already running stays up.
        m_bStarted = NiStaticDataManager::IsStarted();
        if (!m_bStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_kSavedMotions = CWaveControllerInfo::ms_motions;
        m_bSavedActive = CWaveControllerInfo::ms_active;
        // Slot 0 holds a default record, so the first motion a test adds gets index 1 and is never
        // confused with 0, the number the controller reports once it has forgotten its motion.
        CWaveControllerInfo::ms_motions.assign(1, SWaveMotion());
        m_spCamera = new NiCamera;
        m_spCamera->Update(0.0f); // view +x, up +y, right +z
        m_spWave = new CWaveController;
        m_spWave->SetTarget(m_spCamera);
        m_spWave->SetEnabled(true);
    }
    void TearDown() override
    {
        // Both pointers are dropped here because the fixture's members are destroyed only after
        // TearDown, which would be after NiShutDownEngine.
        m_spWave = nullptr;
        m_spCamera = nullptr;
        CWaveControllerInfo::ms_motions = m_kSavedMotions;
        CWaveControllerInfo::ms_active = m_bSavedActive;
        if (!m_bStarted)
            NiShutDownEngine();
        TableTest::TearDown();
    }

    // Appends one record and returns its index, which is the motion number that SetMotion takes.
    // The record's type keeps its default value.
    int32_t AddMotion(int32_t iDir, int32_t iCount, float fRange, float fLength, float fDelay, bool bRestore,
                      bool bChangeDir)
    {
        SWaveMotion k;
        k.dir = iDir;
        k.iCount = iCount;
        k.fRange = fRange;
        k.fLength = fLength;
        k.fDelay = fDelay;
        k.bRestore = bRestore;
        k.bChangeDir = bChangeDir;
        CWaveControllerInfo::ms_motions.push_back(k);
        return static_cast<int32_t>(CWaveControllerInfo::ms_motions.size() - 1);
    }

    // Works only on an enabled controller that is not playing: SetMotion does not replace a
    // running motion, so tests call Stop before they play the next one.
    void Play(int32_t iMotion)
    {
        m_spWave->SetMotion(iMotion);
        m_spWave->Start(0.0f);
    }

    bool m_bStarted = false;
    std::vector<SWaveMotion> m_kSavedMotions;
    bool m_bSavedActive = false;
    NiCameraPtr m_spCamera;
    CWaveControllerPtr m_spWave;
};

TEST_F(WaveControllerTest, RestoringMotionGoesOutAndBack)
{
    // The offset is speed times time: with fLength 3 it grows by 1.5 per half second. The range of
    // 2 seconds is split in half for a restoring motion, so it peaks at 3 after 1 second and is
    // back at 0 after 2.
    Play(AddMotion(CWaveController::AXIS_UP, 1, 2.0f, 3.0f, 0.0f, true, false));
    ASSERT_TRUE(m_spWave->IsPlaying());
    const float afLengths[] = {1.5f, 3.0f, 1.5f, 0.0f};
    for (float fExpected : afLengths)
    {
        m_spWave->Update(0.5f);
        EXPECT_NEAR(m_spWave->GetOffset().y, fExpected, 1e-6f);
        EXPECT_EQ(m_spWave->GetOffset().x, 0.0f);
    }
    // Past the range: the last offset stays for the frame, then the single cycle has ended.
    m_spWave->Update(0.5f);
    EXPECT_FALSE(m_spWave->IsPlaying());
    EXPECT_EQ(m_spWave->GetOffset(), NiPoint3(0, 0, 0));
    EXPECT_EQ(m_spWave->GetDistanceOffset(), 0.0f);
}

TEST_F(WaveControllerTest, AxesOfTheCamera)
{
    // Indexed by the dir number: 0 and 1 lie along z, 2 and 3 along y, 4 and 5 along x, each pair
    // with opposite signs.
    const NiPoint3 akAxes[] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (int32_t iDir = 0; iDir < 6; iDir++)
    {
        SCOPED_TRACE(iDir);
        // The range of 10 is far longer than the single 1.0 update, so the offset is read inside
        // the first cycle: 2.0 * 1.0 along the axis.
        Play(AddMotion(iDir, 1, 10.0f, 2.0f, 0.0f, false, false));
        m_spWave->Update(1.0f);
        EXPECT_EQ(m_spWave->GetOffset(), akAxes[iDir] * 2.0f);
        m_spWave->Stop();
        EXPECT_FALSE(m_spWave->IsPlaying());
    }
    // Checked before the bad direction is tried, so the one report expected below can come only
    // from dir 9.
    EXPECT_TRUE(m_reports.empty());
    Play(AddMotion(9, 1, 10.0f, 2.0f, 0.0f, false, false));
    m_spWave->Update(1.0f);
    EXPECT_EQ(m_spWave->GetOffset(), NiPoint3(0, 0, 0));
    EXPECT_EQ(Expressions(), std::vector<std::string>({"0"}));
}

TEST_F(WaveControllerTest, CountsDelayAndDirection)
{
    // A frame that carries elapsed past the range keeps the offset; an endless motion goes on.
    Play(AddMotion(CWaveController::AXIS_FRONT, 0, 1.0f, 1.0f, 0.0f, false, false));
    // With a range of 1, frames of 0.75 alternate: elapsed is 0.75, then 1.5, which ends the cycle
    // and starts again from 0. After seven frames it stands at 0.75 inside a fresh cycle.
    for (int i = 0; i < 7; i++)
        m_spWave->Update(0.75f);
    EXPECT_TRUE(m_spWave->IsPlaying());
    m_spWave->Update(0.75f); // 1.5: past the range
    EXPECT_NEAR(m_spWave->GetOffset().x, 0.75f, 1e-6f);
    // The new cycle starts from 0 and not from the 0.5 left over, so this frame gives 0.25 and not
    // 0.75.
    m_spWave->Update(0.25f);
    EXPECT_NEAR(m_spWave->GetOffset().x, 0.25f, 1e-6f);

    // Another motion does not interrupt the running one.
    const int32_t iDelayed = AddMotion(CWaveController::AXIS_RIGHT, 2, 1.0f, 1.0f, 0.5f, false, false);
    m_spWave->SetMotion(iDelayed);
    EXPECT_NE(m_spWave->GetMotion(), iDelayed);
    m_spWave->Stop();

    // Two frames of 0.25 use up the delay; the third starts the cycle.
    Play(iDelayed);
    m_spWave->Update(0.25f);
    m_spWave->Update(0.25f);
    EXPECT_EQ(m_spWave->GetOffset(), NiPoint3(0, 0, 0));
    m_spWave->Update(0.25f);
    EXPECT_NEAR(m_spWave->GetOffset().z, 0.25f, 1e-6f);
    m_spWave->Stop();

    // With a change of direction two starts in a row run opposite ways, and so do cycles.
    const int32_t iFlip = AddMotion(CWaveController::AXIS_UP, 2, 1.0f, 1.0f, 0.0f, false, true);
    // The sign of the first run is left open; only the opposite signs of later runs are checked.
    // The direction must therefore survive Stop.
    Play(iFlip);
    m_spWave->Update(0.5f);
    const float fFirst = m_spWave->GetOffset().y;
    m_spWave->Stop();
    Play(iFlip);
    m_spWave->Update(0.5f);
    const float fSecondStart = m_spWave->GetOffset().y;
    // Elapsed goes from 0.5 to 1.25, past the range of 1. The count of 2 leaves one more cycle,
    // which turns round again and so matches the very first run.
    m_spWave->Update(0.75f); // past the range: the next cycle turns round
    m_spWave->Update(0.5f);
    const float fSecondCycle = m_spWave->GetOffset().y;
    EXPECT_NEAR(std::fabs(fFirst), 0.5f, 1e-6f);
    EXPECT_EQ(fSecondStart, -fFirst);
    EXPECT_EQ(fSecondCycle, fFirst);
}

TEST_F(WaveControllerTest, SwitchingAndTargets)
{
    // A count of 0 never runs out, so only SetEnabled can have ended the motion below.
    const int32_t iMotion = AddMotion(CWaveController::AXIS_UP, 0, 1.0f, 1.0f, 0.0f, false, false);
    Play(iMotion);
    ASSERT_TRUE(m_spWave->IsPlaying());
    m_spWave->Update(0.5f);
    // Switching off stops the motion and forgets it.
    m_spWave->SetEnabled(false);
    EXPECT_FALSE(m_spWave->IsPlaying());
    EXPECT_EQ(m_spWave->GetMotion(), 0);
    EXPECT_EQ(m_spWave->GetOffset(), NiPoint3(0, 0, 0));
    // Starting while disabled has no effect.
    Play(iMotion);
    EXPECT_FALSE(m_spWave->IsPlaying());

    EXPECT_TRUE(m_spWave->IsTargetTypeValid(m_spCamera));
    NiNodePtr spNode = new NiNode;
    EXPECT_FALSE(m_spWave->IsTargetTypeValid(spNode));

    // A target that is no camera is reported and the motion runs anyway.
    CWaveControllerPtr spOther = new CWaveController;
    spOther->SetTarget(spNode);
    spOther->SetEnabled(true);
    spOther->SetMotion(iMotion);
    spOther->Start(0.0f);
    EXPECT_TRUE(spOther->IsPlaying());
    // Compared with the text of the checked condition, so rewording that condition in the
    // controller also changes this expectation.
    EXPECT_EQ(Expressions(), std::vector<std::string>({"NiIsKindOf(NiCamera, pkObject)"}));

    // An unknown motion reports its number and plays the empty record.
    ClearReports();
    // The table holds only slot 0 and one motion here, so 77 lies past its end. Reports are
    // cleared first so that only this lookup shows up.
    EXPECT_EQ(CWaveControllerInfo::GetMotion(77).fRange, 0.0f);
    EXPECT_EQ(Texts(), std::vector<std::string>({"motion(77)"}));
}

TEST_F(WaveControllerTest, GameCameraOwnsTheController)
{
    WriteXml(
        "WaveControllerInfo.xml",
        "<Wave active=\"1\"><MotionData bind=\"1\" type=\"MOVE\" dir=\"DOWN\" iCount=\"2\" fRange=\"0.5\""
        " fLength=\"4\" fDelay=\"0.1\" bRestore=\"1\" bChangeDir=\"0\"/><MotionData bind=\"2\" type=\"ROT\" dir=\"BACK\"/></Wave>");
    CWaveControllerInfo::Load();
    // Two records from the file plus slot 0; the bind number is the index at which a record is
    // found.
    ASSERT_EQ(CWaveControllerInfo::ms_motions.size(), 3u);
    const SWaveMotion& k = CWaveControllerInfo::GetMotion(1);
    EXPECT_EQ(k.type, 1);
    EXPECT_EQ(k.dir, CWaveController::AXIS_DOWN);
    EXPECT_EQ(k.iCount, 2);
    EXPECT_EQ(k.fRange, 0.5f);
    EXPECT_EQ(k.fLength, 4.0f);
    EXPECT_EQ(k.fDelay, 0.1f);
    EXPECT_TRUE(k.bRestore);
    EXPECT_FALSE(k.bChangeDir);
    EXPECT_EQ(CWaveControllerInfo::GetMotion(2).dir, CWaveController::AXIS_BACK);
    EXPECT_TRUE(CWaveControllerInfo::ms_active);

    CGameCamera kCamera;
    kCamera.Init();
    ASSERT_NE(kCamera.GetWaveController(), nullptr);
    EXPECT_EQ(kCamera.GetWaveController()->GetTarget(), kCamera.GetEngineCamera());
    EXPECT_TRUE(kCamera.GetWaveController()->IsEnabled());
    // Switching goes through the camera, and both the camera's own answer and the controller's
    // state must follow.
    kCamera.SetWaveMotionActive(false);
    EXPECT_FALSE(kCamera.GetWaveController()->IsEnabled());
    EXPECT_FALSE(kCamera.IsWaveMotionActive());
}
} // namespace
