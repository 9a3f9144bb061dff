// The attach manager over frame sequences: which frames it refuses, the narrowing of the
// recorded extremes every 201 frames, frames of no time, and the singleton's reports.
#include "client/streaming/AttachMgr.h"

#include "client/util/Assert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class AttachMgrTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
        m_bExisted = CAttachMgr::Exists();
        if (!m_bExisted)
            CAttachMgr::Create();
        CAttachMgr::Get()->Reset();
    }
    void TearDown() override
    {
        if (!m_bExisted)
            CAttachMgr::Destroy();
        SetAssertionRecorder(nullptr);
    }
    // Frames of that step; the verdict of the last.
    bool Frames(int count, float t)
    {
        for (int i = 0; i < count; ++i)
            CAttachMgr::Get()->Update(t);
        return CAttachMgr::Get()->IsAttachable();
    }
    bool m_bExisted = false;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(AttachMgrTest, OnlyTheSlowestOfSixFramesFarBelowTheBestRateIsRefused)
{
    struct
    {
        std::vector<std::pair<int, float>> frames; // runs of {count, step}
        bool attachable;
        const char* why;
    } cases[] = {
        {{{1, 0.05f}}, true, "the first frame after a reset"},
        {{{30, 1.0f / 60}, {1, 0.02f}}, false, "the slowest of six at 50 fps after 60 fps"},
        {{{30, 1.0f / 60}, {1, 0.02f}, {1, 0.015f}}, true, "under 0.016 s"},
        {{{30, 1.0f / 60}, {1, 0.0175f}}, true, "within 10 % of the best rate"},
        {{{30, 1.0f / 60}, {1, 0.05f}, {1, 0.04f}}, true, "not the slowest of the last six"},
        {{{30, 1.0f / 60}, {1, 0.05f}, {6, 0.035f}}, true, "the slowest of six, above the lowest fifth of the range"},
        {{{30, 1.0f / 60}, {1, 0.05f}, {6, 0.045f}}, false, "slowest of six and in the lowest fifth"},
    };
    for (const auto& c : cases)
    {
        CAttachMgr::Get()->Reset();
        bool attachable = false;
        for (const auto& run : c.frames)
            attachable = Frames(run.first, run.second);
        EXPECT_EQ(attachable, c.attachable) << c.why;
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(AttachMgrTest, ExtremesMoveTowardsEachOtherEvery201Frames)
{
    CAttachMgr* mgr = CAttachMgr::Get();
    Frames(1, 1.0f / 60);
    Frames(1, 1.0f / 30);
    Frames(198, 1.0f / 45);
    EXPECT_NEAR(mgr->GetMaxFps(), 60.0f, 1e-3f);
    EXPECT_NEAR(mgr->GetMinFps(), 30.0f, 1e-3f);
    EXPECT_EQ(mgr->GetFrameCount(), 200u);
    EXPECT_TRUE(Frames(1, 1.0f / 45)) << "the 201st update";
    EXPECT_NEAR(mgr->GetMaxFps(), 57.0f, 1e-3f);
    EXPECT_NEAR(mgr->GetMinFps(), 33.0f, 1e-3f);
    EXPECT_NEAR(mgr->GetMaxFrameTime(), 1.0f / 33, 1e-6f);
    EXPECT_NEAR(mgr->GetMinFrameTime(), 1.0f / 57, 1e-6f);
    EXPECT_EQ(mgr->GetFrameCount(), 0u);

    // Extremes closer than 20 frames per second stay where they are.
    mgr->Reset();
    Frames(1, 1.0f / 50);
    Frames(1, 1.0f / 40);
    Frames(199, 1.0f / 45);
    EXPECT_NEAR(mgr->GetMaxFps(), 50.0f, 1e-3f);
    EXPECT_NEAR(mgr->GetMinFps(), 40.0f, 1e-3f);
}

TEST_F(AttachMgrTest, AFrameOfNoTimeIsAttachableAndChangesNoStatistic)
{
    CAttachMgr* mgr = CAttachMgr::Get();
    Frames(30, 1.0f / 60);
    Frames(1, 0.02f);
    ASSERT_FALSE(mgr->IsAttachable());
    const float maxFps = mgr->GetMaxFps();
    const uint32_t count = mgr->GetFrameCount();
    for (float t : {0.0f, -0.01f, std::nanf(""), INFINITY})
    {
        mgr->Update(t);
        EXPECT_TRUE(mgr->IsAttachable()) << t;
        EXPECT_EQ(mgr->GetMaxFps(), maxFps) << t;
        EXPECT_EQ(mgr->GetFrameCount(), count) << t;
    }
    EXPECT_FALSE(Frames(1, 0.02f)) << "the ring and the range are as before";
}

TEST_F(AttachMgrTest, ASecondInstanceOrAMissingOneIsReported)
{
    CAttachMgr* mgr = CAttachMgr::Get();
    CAttachMgr::Create();
    EXPECT_EQ(CAttachMgr::Get(), mgr) << "the first instance stays";
    EXPECT_EQ(m_reports, std::vector<std::string>{"0 == ms_attachMgr"});
    CAttachMgr::Destroy();
    EXPECT_EQ(CAttachMgr::Get(), nullptr);
    CAttachMgr::Destroy();
    EXPECT_EQ(m_reports, (std::vector<std::string>{"0 == ms_attachMgr", "ms_attachMgr", "ms_attachMgr"}));
    CAttachMgr::Create();
}
