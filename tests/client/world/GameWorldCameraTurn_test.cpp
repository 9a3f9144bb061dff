// The world's camera step with the mouse: a drag that began outside every window turns the
// camera (the cursor held and hidden meanwhile), one that did not leaves it; the wheel zooms
// unless the cursor is over a window.
#include "../game/GameStateFixture.h"
#include "client/app/GameApp.h"
#include "client/input/InputDevice.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

namespace
{
class GameWorldCameraTurnTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CGameWorld::Create();
        m_app = std::make_unique<CGameApp>();
        m_app->CreateCamera();
        m_saved = *CInputDevice::GetMouse();
    }
    void TearDown() override
    {
        *CInputDevice::GetMouse() = m_saved;
        delete m_app->GetCamera();
        m_app.reset();
        CGameWorld::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    // One frame of the mouse: the left button's state, this frame's movement and wheel.
    static void Mouse(int32_t left, LONG dx, LONG dy, LONG wheel)
    {
        CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
        mouse->m_buttonState[0] = left;
        mouse->m_buttonState[1] = 0;
        mouse->m_x = dx;
        mouse->m_y = dy;
        mouse->m_z = wheel;
        mouse->m_cursorX = 200;
        mouse->m_cursorY = 150;
    }
    CGameCamera* Camera() const { return m_app->GetCamera(); }
    std::unique_ptr<CGameApp> m_app;
    CInputDevice::SMouse m_saved{};
    bool m_bEngineStarted = false;
};

TEST_F(GameWorldCameraTurnTest, ADragOutsideTheWindowsTurnsTheCameraAndHidesTheCursor)
{
    struct SCase
    {
        const char* name;
        bool pressedOutside;
        bool turns;
    };
    const SCase cases[] = {
        {"a drag begun outside every window", true, true},
        {"a drag begun over a window", false, false},
    };
    const float speed = m_app->GetMouseSpeed();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera()->SetYaw(1.0f);
        Camera()->SetPitch(0.3f);
        // The press, then a move of (30, 40) pixels while held.
        Mouse(2, 0, 0, 0);
        CGameWorld::Get()->ProcessCamera(0.0f, false, c.pressedOutside);
        Mouse(3, 30, 40, 0);
        CGameWorld::Get()->ProcessCamera(0.0f, false, c.pressedOutside);
        const float yaw = c.turns ? 1.0f - (30.0f / 300.0f) * (speed * 0.9f) : 1.0f;
        const float pitch = c.turns ? 0.3f + (40.0f / 400.0f) * (speed * 0.8f) : 0.3f;
        EXPECT_NEAR(Camera()->GetYaw(), yaw, 1e-4f);
        EXPECT_NEAR(Camera()->GetPitch(), pitch, 1e-4f);
        EXPECT_EQ(CGameWorld::Get()->IsCameraTurning(), c.turns);
        EXPECT_EQ(UIManager::Get()->IsCursorShown(), !c.turns);
        // The button goes up: the drag ends and the cursor comes back.
        Mouse(1, 0, 0, 0);
        CGameWorld::Get()->ProcessCamera(0.0f, false, false);
        EXPECT_FALSE(CGameWorld::Get()->IsCameraTurning());
        EXPECT_TRUE(UIManager::Get()->IsCursorShown());
    }
}

TEST_F(GameWorldCameraTurnTest, TheWheelZoomsUnlessTheCursorIsOverAWindow)
{
    Camera()->SetDesiredDistance(100.0f);
    Mouse(0, 0, 0, 120);
    CGameWorld::Get()->ProcessCamera(0.0f, true, false);
    EXPECT_FLOAT_EQ(Camera()->GetDesiredDistance(), 100.0f);
    CGameWorld::Get()->ProcessCamera(0.0f, false, false);
    EXPECT_FLOAT_EQ(Camera()->GetDesiredDistance(), 94.0f);
    Mouse(0, 0, 0, -120);
    CGameWorld::Get()->ProcessCamera(0.0f, false, false);
    EXPECT_FLOAT_EQ(Camera()->GetDesiredDistance(), 100.0f);
}
} // namespace
