// The game camera's world position and right axis come from its engine camera once it exists.
#include "client/world/GameCamera.h"

#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMatrix3.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(GameCameraFrame, PositionAndRightAxisOfTheEngineCamera)
{
    const bool started = NiStaticDataManager::IsStarted();
    if (!started)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    {
        CGameCamera camera;
        // Before the engine camera: the frame last set.
        camera.SetWorldFrame(NiPoint3(1, 2, 3), NiPoint3(0, 1, 0));
        EXPECT_EQ(camera.GetPosition(), NiPoint3(1, 2, 3));
        EXPECT_EQ(camera.GetWorldRightVector(), NiPoint3(0, 1, 0));
        camera.Init();
        NiMatrix3 rotation;
        rotation.MakeZRotation(0.5f);
        camera.GetEngineCamera()->SetRotate(rotation);
        camera.GetEngineCamera()->SetTranslate(NiPoint3(10, 20, 30));
        camera.GetEngineCamera()->Update(0.0f);
        const CCamera& base = camera;
        EXPECT_EQ(base.GetPosition(), NiPoint3(10, 20, 30));
        const NiPoint3 right = base.GetWorldRightVector();
        const NiPoint3 expected = camera.GetEngineCamera()->GetWorldRotate().GetCol(2);
        EXPECT_EQ(right, expected);
    }
    if (!started)
        NiShutDownEngine();
}
} // namespace
