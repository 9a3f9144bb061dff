// The camera's height above the player: base by shape and ride, the extra height's zoom share
// and its easing.
#include "client/tables/pcCameraTall.h"
#include "client/util/Assert.h"
#include "client/world/GameWorldCamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(GameWorldCameraHeight, BaseZoomShareAndEasing)
{
    // Four entries are given different heights, so a row's result shows which one was taken. Only
    // ride kinds 0 and 3 are filled in, the first and the last that the rows treat as valid.
    STallInfo tall;
    tall.defaultTall = 13.0f;
    tall.sitDec = -6.0f;
    tall.eyeAdd = 2.0f;
    tall.rideTall[0] = 20.0f;
    tall.rideTall[3] = 30.0f;
    struct Row
    {
        const char* what;
        int32_t vehicle;
        bool sitting;
        float distance;
        float extraBefore;
        float dt;
        float height;
        float extraAfter;
    };
    // The height is the base plus the eased extra. At 87.1 the share is (168.1 - 87.1) / (168.1 -
    // 6.1) = 0.5, so the extra is 0.5 * 2 = 1 and the height 14. A step of 0.1 s moves the extra
    // by at most 8 * 0.1 = 0.8: from 0 it reaches 0.8, but from 1.9 it stops at 2.
    const Row rows[] = {
        {"on foot, near: the full eye addition", -1, false, 6.1f, 2.0f, 0.1f, 15.0f, 2.0f},
        {"on foot, zoomed out fully: no extra", -1, false, 168.1f, 0.0f, 0.1f, 13.0f, 0.0f},
        {"half way out: half the extra", -1, false, 87.1f, 1.0f, 0.1f, 14.0f, 1.0f},
        {"easing up at 8 a second", -1, false, 6.1f, 0.0f, 0.1f, 13.8f, 0.8f},
        {"easing stops on the target", -1, false, 6.1f, 1.9f, 0.1f, 15.0f, 2.0f},
        {"easing down", -1, false, 168.1f, 2.0f, 0.1f, 14.2f, 1.2f},
        {"sitting: the alternative", -1, true, 6.1f, -6.0f, 0.1f, 7.0f, -6.0f},
        {"riding kind 0", 0, false, 6.1f, 2.0f, 0.1f, 22.0f, 2.0f},
        {"riding kind 3, sitting: no alternative", 3, true, 6.1f, 0.0f, 0.1f, 30.0f, 0.0f},
        {"a ride kind past the table keeps the height on foot", 4, false, 6.1f, 2.0f, 0.1f, 15.0f, 2.0f},
        {"a ride kind far past it", 1000, true, 6.1f, -6.0f, 0.1f, 7.0f, -6.0f},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        // The extra height goes in and comes out by reference, so each row starts from its own
        // copy.
        float extra = r.extraBefore;
        EXPECT_NEAR(CameraHeightStep(&tall, r.vehicle, r.sitting, r.distance, 168.1f, r.dt, extra), r.height, 1e-4f);
        EXPECT_NEAR(extra, r.extraAfter, 1e-4f);
    }
    // The recorder holds a reference to this local vector, so it is removed before the vector goes
    // away.
    std::vector<std::string> reports;
    SetAssertionRecorder([&reports](const char* e, const char* t, const char*, int32_t) {
        reports.push_back(std::string(e) + ":" + (t ? t : ""));
    });
    float extra = 0.0f;
    EXPECT_FLOAT_EQ(CameraHeightStep(nullptr, -1, false, 6.1f, 168.1f, 0.1f, extra), 13.5f);
    SetAssertionRecorder(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cameraTallInfo"), std::string::npos);
}
} // namespace
