// The scene-object interface: heading turns, scale, opacity, tilt, initialisation, fog and the
// messages the scene object answers, over a recording game object.
#include "SceneTestSupport.h"

#include "client/app/AppMode.h"
#include "client/objects/EntityMessages.h"
#include "client/render/SceneRenderServices.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiQuaternion.h"
#include "engine/main/NiTriShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

namespace
{
// Checks a scene object through its public calls. The fixture builds one over a recording game
// object, a test sets a state and runs one operation, then compares the numbers the object
// reports, the messages and callbacks the game object counted, or the assertion texts the base
// class recorded. Turning, scaling and fading take a time step in seconds, so they are driven
// frame by frame without the clock. The last large tests build small node trees and inspect the
// address lists a memory warm-up gathers for its update and drawing passes, comparing them by
// 64-byte line.
constexpr float kSceneTwoPi = 6.2831855f;

// The 64-byte lines the bytes of a warm-up's range touch.
std::vector<const char*> LinesOfPrefetchRange(const SModelPrefetchRange& range)
{
    std::vector<const char*> lines;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(range.address);
    for (uintptr_t line = begin & ~uintptr_t(63); line < begin + range.bytes; line += 64)
        lines.push_back(reinterpret_cast<const char*>(line));
    return lines;
}

// A node and a shape made in place at a chosen offset of a 64-byte line: the engine's blocks begin
// anywhere in a line (16-byte aligned). Each ends itself when its last reference goes.
class CPlacedNode : public NiNode
{
protected:
    // Runs the destructor and frees nothing, because the memory belongs to an array in the test; a
    // normal delete would hand the engine's allocator a block it never gave out.
    void DeleteThis() override { this->~CPlacedNode(); }
};

class CPlacedShape : public NiTriShape
{
protected:
    void DeleteThis() override { this->~CPlacedShape(); }
};

// Owns the scene object under test and the game object it points at. The scene object is already
// initialised when a test body starts, without fixed lighting, so it has a fog property, heading 0
// and a locked opacity.
class SceneObjectTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it starts the engine and installs the assertion recorder, so
        // whatever the initialisation below reports is already captured.
        SceneTest::SetUp();
        m_scene = std::make_unique<CRecordingSceneObject>();
        m_scene->SetGameObject(&m_game);
        NiTransform start;
        start.MakeIdentity();
        m_scene->InitSceneObject(start, 0, 0, false);
        // The fade option is a global that Unlock and one test change; it is kept here so that
        // TearDown can put it back for the tests that follow.
        m_savedFade = g_bNearCameraFade;
    }
    void TearDown() override
    {
        g_bNearCameraFade = m_savedFade;
        // The scene object must go before the base TearDown, which may shut the engine down while
        // the nodes, light and properties it holds would still need it. A test may already have
        // emptied the pointer; a second reset then does nothing.
        m_scene.reset();
        SceneTest::TearDown();
    }
    // Opens the opacity for changes. Both steps are needed in this order: with the option off, the
    // unlock message leaves the lock in place.
    void Unlock()
    {
        g_bNearCameraFade = true;
        m_scene->OnMessage(nullptr, ENTM_UNLOCK_ALPHA, 0, 0);
    }
    // Counts over the whole life of the game object, since the message list is never cleared. A
    // test that expects an exact number therefore also proves that earlier refused calls sent
    // nothing.
    int32_t CountMessages(int32_t id) const
    {
        int32_t n = 0;
        for (const SSeenMessage& m : m_game.messages)
            n += m.id == id ? 1 : 0;
        return n;
    }

    // Declared before the scene object, so it is destroyed after it; the scene object keeps a
    // plain pointer to it.
    CRecordingGameObject m_game;
    std::unique_ptr<CRecordingSceneObject> m_scene;
    bool m_savedFade = false;
};

TEST_F(SceneObjectTest, SetHeadingTakesTheShortWay)
{
    struct Row
    {
        float current, heading, expectedCurrent, expectedTarget;
    };
    // With 0 and 6 the direct way is 6 radians, more than pi. Lifting the current heading to 6.283
    // leaves a turn of 0.283 the other way. In the last row three whole turns drop out of the
    // request and 0.25 remains.
    const Row rows[] = {
        {0.0f, 1.0f, 0.0f, 1.0f},                       // less than pi away: no jump
        {0.0f, 6.0f, kSceneTwoPi, 6.0f},                // more than pi away: the current moves up a turn
        {0.0f, -0.5f, kSceneTwoPi, kSceneTwoPi - 0.5f}, // wrapped into one turn first
        {6.0f, 0.5f, 6.0f - kSceneTwoPi, 0.5f},         // the target is smaller: the current moves down
        {0.0f, 3.0f * kSceneTwoPi + 0.25f, 0.0f, 0.25f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.heading);
        // Writes both headings directly, so the row starts from its exact value and is not wrapped
        // by an earlier row.
        m_scene->SetHeadingRaw(row.current, row.current);
        const int32_t before = m_game.headingChanges;
        m_scene->SetHeading(row.heading);
        // SetHeading shifts the current heading by a whole turn or leaves it alone; the visible
        // direction is unchanged until TurnToHeading steps it.
        EXPECT_NEAR(m_scene->GetHeading(), row.expectedCurrent, 1e-4f);
        EXPECT_NEAR(m_scene->GetTargetHeading(), row.expectedTarget, 1e-4f);
        // The game object is told once per call, even in the rows where the current heading did
        // not jump.
        EXPECT_EQ(m_game.headingChanges, before + 1);
    }
}

TEST_F(SceneObjectTest, TurnToHeadingSteps)
{
    struct Row
    {
        float current, target, speed, dt, expected;
        bool finished;
    };
    // A step is speed times dt. In the second row 14 x 0.1 = 1.4 covers the distance of 1, so the
    // heading lands on the target itself. In the last row 0.2 becomes 6.483 and the step of 0.1
    // brings it down to 6.383.
    const Row rows[] = {
        {3.1f, -3.1f, 14.0f, 0.5f / 14.0f, -2.6831853f, false}, // wraps to -3.183, then +0.5
        {0.0f, 1.0f, 14.0f, 0.1f, 1.0f, true},                  // the step reaches the target
        {0.0f, 1.0f, 1.0f, 0.5f, 0.5f, false},
        {1.0f, 0.0f, 1.0f, 0.25f, 0.75f, false},
        {0.2f, 6.0f, 1.0f, 0.1f, 0.2f + kSceneTwoPi - 0.1f, false}, // wraps up a turn, then down
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.current);
        m_scene->SetHeadingRaw(row.current, row.target);
        m_scene->SetTurnSpeed(row.speed);
        const int32_t before = m_game.turnsFinished;
        m_scene->TurnToHeading(row.dt);
        EXPECT_NEAR(m_scene->GetHeading(), row.expected, 1e-4f);
        // The finished callback comes in the frame that reaches the target and in no other, so
        // unfinished rows must leave the counter as it was.
        EXPECT_EQ(m_game.turnsFinished, before + (row.finished ? 1 : 0));
    }
    // The next frame of the first row snaps to the target.
    m_scene->SetHeadingRaw(3.1f, -3.1f);
    m_scene->SetTurnSpeed(14.0f);
    m_scene->TurnToHeading(0.5f / 14.0f);
    // After the first frame the heading is -2.683, which is 0.417 from the target. The second step
    // of 0.5 covers that, so the heading becomes the target value and does not pass it.
    m_scene->TurnToHeading(0.5f / 14.0f);
    EXPECT_FLOAT_EQ(m_scene->GetHeading(), -3.1f);
}

TEST_F(SceneObjectTest, HeadingTurnsTheRootAboutTheVertical)
{
    m_scene->SetHeadingRaw(0.5f, 0.5f);
    // Setting up the object may have left the flag raised; clearing it makes the check below prove
    // that ApplyHeading raised it.
    m_scene->ClearTransformDirty();
    m_scene->ApplyHeading();
    EXPECT_TRUE(m_scene->IsTransformDirty());
    // A rotation by -h about the vertical.
    NiQuaternion yaw;
    yaw.FromAngleAxis(-0.5f, NiPoint3(0, 0, 1));
    NiMatrix3 expected;
    yaw.ToRotation(expected);
    const NiMatrix3& rotate = m_scene->GetDynamicModelRootNode()->GetRotate();
    // Compares the axes column by column with a tolerance, since the two matrices may be reached
    // by different arithmetic and differ in the last digits.
    for (unsigned int c = 0; c < 3; ++c)
    {
        const NiPoint3 a = rotate.GetCol(c), b = expected.GetCol(c);
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
}

TEST_F(SceneObjectTest, TiltKeepsOnlyTheSidewaysLean)
{
    // Fixes the right vector to the x axis, which makes y the forward direction whatever the game
    // object would answer by itself.
    m_game.useRight = true;
    m_game.right = NiPoint3(1, 0, 0);
    m_scene->SetAlignToGround(true);
    // Leaning forward (y) and sideways (x): only x survives.
    NiPoint3 up(0.6f, 0.6f, 0.52915f);
    m_scene->SetUpVector(up);
    m_scene->ApplyHeading();
    // Column 2 is where the root's own z axis points, which is the up direction the model is drawn
    // with.
    const NiPoint3 z = m_scene->GetDynamicModelRootNode()->GetRotate().GetCol(2);
    NiPoint3 v(0.6f, 0.0f, 0.52915f);
    // Dropping y shortens the vector to 0.8, so it must be scaled back to length 1: the expected
    // axis is about (0.75, 0, 0.661).
    v.Unitize();
    EXPECT_NEAR(z.x, v.x, 1e-4f);
    EXPECT_NEAR(z.y, 0.0f, 1e-4f);
    EXPECT_NEAR(z.z, v.z, 1e-4f);
}

TEST_F(SceneObjectTest, TiltBlendsTenPercentAtDtZero)
{
    m_scene->SetAlignToGround(true);
    m_scene->SetUpVector(NiPoint3(0, 0, 1));
    m_scene->SetTargetUpVector(NiPoint3(1, 0, 0));
    // A zero time step still moves a tenth of the way: x goes from 0 to 0.1 and z from 1 to 0.9.
    // The result is not brought back to unit length, which the z value of 0.9 shows.
    m_scene->UpdateTilt(0.0f);
    EXPECT_NEAR(m_scene->GetUpVector().x, 0.1f, 1e-6f);
    EXPECT_NEAR(m_scene->GetUpVector().z, 0.9f, 1e-6f);
    // Nearly there: it snaps.
    m_scene->SetUpRaw(NiPoint3(0.995f, 0.0f, 0.005f));
    // Another tenth would give x = 0.9955. The exact comparison below passes because a vector this
    // close to its target takes the target's value.
    m_scene->UpdateTilt(0.0f);
    EXPECT_EQ(m_scene->GetUpVector(), NiPoint3(1, 0, 0));
    // Not aligned to the ground: nothing.
    m_scene->SetAlignToGround(false);
    m_scene->SetTargetUpVector(NiPoint3(0, 0, 1));
    // Both a new target and a non-zero time step are given, so the unchanged vector can come from
    // nothing but the switched-off alignment.
    m_scene->UpdateTilt(0.5f);
    EXPECT_EQ(m_scene->GetUpVector(), NiPoint3(1, 0, 0));
}

TEST_F(SceneObjectTest, ScaleChangesOneUnitPerSecondThroughTheModel)
{
    m_scene->SetTargetScale(4.0f);
    for (int i = 0; i < 3; ++i)
        m_scene->UpdateScale(1.0f);
    // The recording object notes the calls of the virtual SetScale, so this shows that each step
    // goes through the override and that the scale started at 1.
    EXPECT_EQ(m_scene->scales, (std::vector<float>{2.0f, 3.0f, 4.0f}));
    EXPECT_FLOAT_EQ(m_scene->GetScale(), 4.0f);
    m_scene->UpdateScale(1.0f);
    // Once the target is reached a further update makes no SetScale call, so a model is not
    // rescaled every frame for nothing.
    EXPECT_EQ(m_scene->scales.size(), 3u);
    // Mid-way the target stays.
    m_scene->SetTargetScale(2.0f);
    // Half a second downwards from 4 gives 3.5; the target of 2 has to survive the step or the
    // following frames would stop there.
    m_scene->UpdateScale(0.5f);
    EXPECT_FLOAT_EQ(m_scene->GetScale(), 3.5f);
    EXPECT_FLOAT_EQ(m_scene->GetTargetScale(), 2.0f);
}

TEST_F(SceneObjectTest, OpacityIsLockedUntilUnlockedWithTheFadeOption)
{
    // A locked object drops the request silently: the opacity stays 1 and, as the count further
    // down shows, no shadow message goes out.
    m_scene->SetAlpha(true, 0.5f);
    EXPECT_FLOAT_EQ(m_scene->GetAlpha(), 1.0f);
    g_bNearCameraFade = false;
    m_scene->OnMessage(nullptr, ENTM_UNLOCK_ALPHA, 0, 0);
    EXPECT_TRUE(m_scene->IsAlphaLocked());
    Unlock();
    EXPECT_FALSE(m_scene->IsAlphaLocked());
    m_scene->SetAlpha(true, 0.5f);
    EXPECT_FLOAT_EQ(m_scene->GetAlpha(), 0.5f);
    EXPECT_EQ(CountMessages(ENTM_SHADOW_ALPHA), 1);
    m_scene->OnMessage(nullptr, ENTM_LOCK_ALPHA, 0, 0);
    m_scene->SetAlpha(false, 1.0f);
    // Locking again freezes the opacity at its present 0.5; it does not bring back full opacity.
    EXPECT_FLOAT_EQ(m_scene->GetAlpha(), 0.5f);
}

TEST_F(SceneObjectTest, FadeTakesTwoSecondsAndReportsEveryStep)
{
    Unlock();
    m_scene->SetTargetAlpha(0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 10; ++i)
    {
        m_scene->UpdateAlpha(0.25f);
        seen.push_back(m_scene->GetAlpha());
    }
    // Two seconds for the full range means 0.5 per second, so a frame of 0.25 takes off 0.125.
    // Zero is reached at the eighth frame and the value does not go below it.
    const std::vector<float> expected = {0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0.0f, 0.0f, 0.0f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-6f) << i;
    // Ten frames ran but eight changed the opacity; the two at zero send nothing.
    EXPECT_EQ(CountMessages(ENTM_SHADOW_ALPHA), 8);
    // Message 198 carries the address of the opacity.
    EXPECT_EQ(*reinterpret_cast<const float*>(m_game.messages.back().a1), 0.0f);
    EXPECT_TRUE(m_scene->IsCustomAlpha());
}

TEST_F(SceneObjectTest, LeavingCustomAlphaOrTransparencyTakesTheFadeShaderOff)
{
    Unlock();
    // GetModelRoot of the recording object returns this node; without it the scene object would
    // have no model to work on.
    m_scene->model = new NiNode;
    // The counter is shared by the whole program, so the checks compare with its value at this
    // point and not with zero.
    const uint32_t before = GetAlphaShaderRemovalCount();
    m_scene->SetAlpha(true, 0.5f);
    EXPECT_EQ(GetAlphaShaderRemovalCount(), before);
    m_scene->SetAlpha(false, 1.0f);
    EXPECT_EQ(GetAlphaShaderRemovalCount(), before + 1);
    m_scene->SetTransparent(true);
    m_scene->SetTransparent(false);
    EXPECT_EQ(GetAlphaShaderRemovalCount(), before + 2);
    m_scene->SetTransparent(false);
    // Repeating the same setting is no change of state, so the count stays where the first
    // switch-off left it.
    EXPECT_EQ(GetAlphaShaderRemovalCount(), before + 2);
}

TEST_F(SceneObjectTest, InitialisationBuildsRootLightFogAndTag)
{
    CDynamicModelRootNode* root = m_scene->GetDynamicModelRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetOwner(), m_scene.get());
    NiFogProperty* fog = m_scene->GetFogProperty();
    ASSERT_NE(fog, nullptr);
    EXPECT_FALSE(fog->GetFog());
    EXPECT_EQ(fog->GetFogColor(), NiColor(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(fog->GetDepth(), 10.0f);
    EXPECT_EQ(root->GetProperty(NiProperty::FOG), fog);
    ASSERT_NE(m_scene->GetLight(), nullptr);
    // The object's own light reaches one node, the root; what hangs below the root is not listed
    // separately.
    EXPECT_EQ(m_scene->GetLight()->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(CSceneObject::FindSceneObject(root), m_scene.get());
    EXPECT_EQ(root->GetWorldBound().GetCenter(), NiPoint3(0, 0, 60));
    EXPECT_FLOAT_EQ(root->GetWorldBound().GetRadius(), 60.0f);
    // Empties the list as well, so the next check sees the second initialisation alone.
    EXPECT_TRUE(TakeReports().empty());

    // A second initialisation reports and replaces the root.
    NiNodePtr first = root;
    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = NiPoint3(5, 6, 7);
    m_scene->InitSceneObject(start, 0, 0, true);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0==m_spDynamicModelRootNode"});
    // The old root is still held by a reference, so its memory cannot be reused and two different
    // addresses really mean two nodes.
    EXPECT_NE(m_scene->GetDynamicModelRootNode(), first);
    EXPECT_EQ(m_scene->GetPosition(), NiPoint3(5, 6, 7));

    // The tag holds a number, not an address: once the object is gone the node finds nothing.
    NiNodePtr last = m_scene->GetDynamicModelRootNode();
    // The root outlives the object through the reference taken above, which is the case the tag
    // must withstand: a lookup from a node whose owner has been destroyed.
    m_scene.reset();
    EXPECT_EQ(CSceneObject::FindSceneObject(last), nullptr);
    EXPECT_EQ(CSceneObject::FindSceneObject(nullptr), nullptr);
}

TEST_F(SceneObjectTest, StartRotationStartsTheMotionFacingItsHeading)
{
    CSceneObject scene;
    NiTransform start;
    start.MakeIdentity();
    start.m_Rotate.MakeZRotation(1.0f);
    start.m_Translate = NiPoint3(1, 2, 3);
    scene.InitSceneObject(start, 0, 0, false);
    NiPoint3 position;
    // The speed starts at -1 so that the zero checked below must have been written by GetState.
    float heading = 0.0f, speed = -1.0f;
    scene.GetPosCalc().GetState(0, position, heading, speed);
    EXPECT_EQ(position, NiPoint3(1, 2, 3));
    // h = angle x axis z = 1; the calculator's angle is that of the direction of -h.
    EXPECT_NEAR(heading, kSceneTwoPi - 1.0f, 1e-3f);
    EXPECT_EQ(speed, 0.0f);
    // The rotation goes into the motion calculator; the heading used for turning the model stays 0
    // after initialisation.
    EXPECT_EQ(scene.GetHeading(), 0.0f);
}

TEST_F(SceneObjectTest, FogSettings)
{
    struct Row
    {
        bool on;
        float depth, expectedDepth;
    };
    // The negative depth of the last row is raised to 0, while the fog is still switched on.
    const Row rows[] = {{true, 50.0f, 50.0f}, {false, 0.0f, 0.0f}, {true, -5.0f, 0.0f}};
    for (const Row& row : rows)
    {
        // Puts in a different fog function before each call, so the check below proves that SetFog
        // sets the linear one itself.
        m_scene->GetFogProperty()->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
        m_scene->SetFog(row.on, NiColor(0.1f, 0.2f, 0.3f), row.depth, 99.0f);
        EXPECT_EQ(m_scene->GetFogProperty()->GetFog(), row.on);
        EXPECT_EQ(m_scene->GetFogProperty()->GetFogColor(), NiColor(0.1f, 0.2f, 0.3f));
        EXPECT_FLOAT_EQ(m_scene->GetFogProperty()->GetDepth(), row.expectedDepth);
        EXPECT_EQ(m_scene->GetFogProperty()->GetFogFunction(), NiFogProperty::FOG_Z_LINEAR);
    }
    // Fixed lighting: no fog property, and fog requests are ignored without a report.
    CSceneObject fixed;
    NiTransform start;
    start.MakeIdentity();
    // The last argument chooses fixed lighting, the opposite of what the fixture passes.
    fixed.InitSceneObject(start, 0, 0, true);
    EXPECT_EQ(fixed.GetFogProperty(), nullptr);
    fixed.SetFog(true, NiColor(1, 1, 1), 5.0f, 0.0f);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(SceneObjectTest, MessagesTheSceneObjectAnswers)
{
    // Without any animation loaded, both animation queries answer -1, which leaves 0 free as a
    // real animation number.
    EXPECT_EQ(m_scene->OnMessage(nullptr, ENTM_GET_TARGET_ANIMATION, 0, 0), -1);
    EXPECT_EQ(m_scene->OnMessage(nullptr, ENTM_GET_CURRENT_ANIMATION, 0, 0), -1);
    // Colour bytes are divided by 255, so 51 becomes 0.2. The message carries the address of the
    // three bytes, which must stay valid during the call.
    const uint8_t rgb[3] = {255, 0, 51};
    EXPECT_EQ(m_scene->OnMessage(nullptr, ENTM_SET_LIGHT_TINT, 1, reinterpret_cast<intptr_t>(rgb)), 0);
    EXPECT_TRUE(m_scene->IsLightTint());
    EXPECT_EQ(m_scene->GetLightTint(), NiColor(1.0f, 0.0f, 0.2f));
    // Switching the tint off passes no colour, so the address may be zero here.
    m_scene->OnMessage(nullptr, ENTM_SET_LIGHT_TINT, 0, 0);
    EXPECT_FALSE(m_scene->IsLightTint());
    m_scene->OnMessage(nullptr, ENTM_SET_SELECTED, 1, 0);
    EXPECT_TRUE(m_scene->IsHighlight());
    m_scene->OnMessage(nullptr, ENTM_SET_SELECTED, 0, 0);
    EXPECT_FALSE(m_scene->IsHighlight());
    EXPECT_EQ(m_scene->OnMessage(nullptr, 9999, 1, 2), 0);
}

TEST_F(SceneObjectTest, UpdateLightsWithTintAndHighlight)
{
    const uint8_t rgb[3] = {51, 0, 0};
    m_scene->OnMessage(nullptr, ENTM_SET_LIGHT_TINT, 1, reinterpret_cast<intptr_t>(rgb));
    // The messages store the tint and the highlight; the light's colour is looked at after an
    // update has applied them.
    m_scene->Update(0.0f, 0.0f);
    const NiColor plain = m_scene->GetLight()->GetAmbientColor();
    m_scene->OnMessage(nullptr, ENTM_SET_SELECTED, 1, 0);
    m_scene->Update(0.0f, 0.0f);
    const NiColor lit = m_scene->GetLight()->GetAmbientColor();
    // The tint has red alone, 51 / 255 = 0.2, so the difference between red and green shows it
    // whatever the base brightness is.
    EXPECT_NEAR(plain.r - plain.g, 0.2f, 1e-5f);
    // Green has no part in the tint, so its rise must come from the highlight.
    EXPECT_GT(lit.g, plain.g);
}

TEST_F(SceneObjectTest, BaseOperationsReport)
{
    // A plain scene object is needed: the recording class overrides GetModelRoot and would hide
    // the base behaviour.
    CSceneObject scene;
    EXPECT_EQ(scene.UpdateShadow(true), 0);
    EXPECT_EQ(scene.Reserved(1, 2, 3, true, 4), 0);
    EXPECT_EQ(scene.GetModelRoot(), nullptr);
    scene.SetModelPos(NiPoint3(1, 2, 3));
    // The reports stand in call order. The first two operations assert without a text, so their
    // entries are the bare expression.
    EXPECT_EQ(TakeReports(),
              (std::vector<std::string>{"false", "false", "false: must override CSceneObject::GetModelRoot()",
                                        "false: must override CSceneObject::SetModelPos()"}));
    EXPECT_EQ(scene.SetCastShadow(true), 0);
    EXPECT_TRUE(scene.CancelPendingLoads());
    EXPECT_TRUE(scene.IsLoaded());
    EXPECT_FALSE(scene.IsInvisible());
    EXPECT_EQ(scene.GetBodyTwist(), 0.0f);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(scene.IsKindOf(&CSceneBaseObject::ms_RTTI));
    EXPECT_TRUE(scene.IsKindOf(&CEntity::ms_RTTI));
}

TEST_F(SceneObjectTest, CollisionPresenceIsReportedToTheGameObject)
{
    // The model is handed over directly and is not attached to the scene object's root.
    NiNodePtr model = new NiNode;
    NiNodePtr child = new NiNode;
    model->AttachChild(child);
    m_scene->NotifyCollisionPresence(model);
    ASSERT_FALSE(m_game.messages.empty());
    EXPECT_EQ(m_game.messages.back().id, ENTM_SET_PASSABLE_B);
    EXPECT_EQ(m_game.messages.back().a1, 1);
}

TEST_F(SceneObjectTest, TheModelWarmUpFollowsTheShapeOfTheTree)
{
    constexpr EModelWarmUp USES[] = {EModelWarmUp::Update, EModelWarmUp::Drawing};
    // An object is held when a range begins at it and the lines warmed hold the range's lines.
    const auto Holds = [&](const void* object, EModelWarmUp use) {
        const std::vector<const char*>& lines = m_scene->GetModelPrefetchLines(use);
        // The binary searches below depend on sorted lines. A line listed twice would be asked for
        // twice, as when two small objects share it.
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
        EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << "each line once";
        for (const SModelPrefetchRange& range : m_scene->GetModelPrefetchRanges())
            if (range.address == object)
            {
                for (const char* line : LinesOfPrefetchRange(range))
                    if (!std::binary_search(lines.begin(), lines.end(), line))
                        return false;
                return true;
            }
        return false;
    };
    // An object counts as held when both passes hold it, and in the next helper as absent when
    // neither does, so a mix of the two fails either check.
    const auto HeldByAll = [&](const void* object) {
        return Holds(object, EModelWarmUp::Update) && Holds(object, EModelWarmUp::Drawing);
    };
    const auto HeldByNone = [&](const void* object) {
        return !Holds(object, EModelWarmUp::Update) && !Holds(object, EModelWarmUp::Drawing);
    };
    NiNode* root = m_scene->GetDynamicModelRootNode();
    ASSERT_NE(root, nullptr);
    NiNodePtr body = new NiNode;
    NiNodePtr hand = new NiNode;
    root->AttachChild(body);
    m_scene->PrefetchModelTree();
    EXPECT_TRUE(HeldByAll(root));
    EXPECT_TRUE(HeldByAll(body));
    EXPECT_TRUE(HeldByNone(hand));

    // A child attached deep below, or taken away, is followed at the next warm-up of either pass.
    for (EModelWarmUp use : USES)
    {
        body->AttachChild(hand);
        // One pass is asked for, yet both lists are checked afterwards: a warm-up of either pass
        // must bring both up to date with the tree.
        m_scene->PrefetchModelTree(use);
        EXPECT_TRUE(HeldByAll(hand));
        // The hand stays a child of the detached body, so taking off one node has to remove the
        // whole branch from the lists.
        root->DetachChild(body);
        m_scene->PrefetchModelTree(use);
        EXPECT_TRUE(HeldByNone(body));
        EXPECT_TRUE(HeldByNone(hand));
        EXPECT_TRUE(HeldByAll(root));
        root->AttachChild(body);
    }

    // A controller and its interpolator are warmed for the update only; what the drawing warms,
    // the update warms too.
    NiTransformControllerPtr controller = new NiTransformController;
    NiTransformInterpolatorPtr interpolator = new NiTransformInterpolator;
    controller->SetInterpolator(interpolator);
    controller->SetTarget(hand);
    // The ranges are compared by plain address, so the smart pointers are first turned into
    // pointers to the base classes.
    const NiTimeController* warmedController = controller;
    const NiInterpolator* warmedInterpolator = interpolator;
    body->AttachChild(hand);
    m_scene->PrefetchModelTree(EModelWarmUp::Drawing);
    EXPECT_TRUE(HeldByAll(hand));
    EXPECT_TRUE(Holds(warmedController, EModelWarmUp::Update));
    EXPECT_TRUE(Holds(warmedInterpolator, EModelWarmUp::Update));
    const std::vector<const char*>& all = m_scene->GetModelPrefetchLines(EModelWarmUp::Update);
    const std::vector<const char*>& drawn = m_scene->GetModelPrefetchLines(EModelWarmUp::Drawing);
    // Every line of the drawing list must be in the update list; the size check after it makes
    // sure the controller and interpolator really add lines of their own.
    EXPECT_TRUE(std::includes(all.begin(), all.end(), drawn.begin(), drawn.end()));
    EXPECT_LT(drawn.size(), all.size());
    // A controller's line the drawing warms lies in a range of an object the drawing reads.
    std::vector<const char*> readByDrawing;
    for (const SModelPrefetchRange& range : m_scene->GetModelPrefetchRanges())
        if (range.drawn)
            for (const char* line : LinesOfPrefetchRange(range))
                readByDrawing.push_back(line);
    std::sort(readByDrawing.begin(), readByDrawing.end());
    for (const SModelPrefetchRange& range : m_scene->GetModelPrefetchRanges())
        if (!range.drawn)
            for (const char* warmed : LinesOfPrefetchRange(range))
            {
                if (std::binary_search(drawn.begin(), drawn.end(), warmed))
                {
                    EXPECT_TRUE(std::binary_search(readByDrawing.begin(), readByDrawing.end(), warmed))
                        << "a line of the update's alone warmed for the drawing";
                }
            }
}

TEST_F(SceneObjectTest, TheModelWarmUpAsksForThePlayingSequencesOnly)
{
    // A skeleton's manager updates its playing sequences over their items and reads no other
    // sequence while none starts or stops: the update's warm-up holds each playing sequence and its
    // items, and no line of a sequence that is not playing (the drawing's holds neither).
    NiNode* root = m_scene->GetDynamicModelRootNode();
    ASSERT_NE(root, nullptr);
    NiNodePtr skeleton = new NiNode;
    // The bones carry the same names as the tags of the sequence items below, which is how an item
    // finds the node it moves.
    for (const char* boneName : {"hip", "knee"})
    {
        NiNodePtr bone = new NiNode;
        bone->SetName(NiFixedString(boneName));
        skeleton->AttachChild(bone);
    }
    NiControllerManagerPtr manager = new NiControllerManager(skeleton, false);
    NiControllerSequencePtr sequences[3];
    for (int i = 0; i < 3; ++i)
    {
        sequences[i] = new NiControllerSequence(NiFixedString(("sequence" + std::to_string(i)).c_str()), 0, 4);
        sequences[i]->SetBeginKeyTime(0.0f);
        sequences[i]->SetEndKeyTime(2.0f);
        for (const char* boneName : {"hip", "knee"})
            sequences[i]->AddInterpolator(new NiTransformInterpolator,
                                          NiControllerSequence::IDTag(NiFixedString(boneName), NiFixedString(),
                                                                      NiFixedString("NiTransformController"),
                                                                      NiFixedString(), NiFixedString()));
        // The manager has to own a sequence before it can be activated in the turns below.
        ASSERT_TRUE(manager->AddSequence(sequences[i]));
    }
    root->AttachChild(skeleton);
    // The warm-up's ranges within a sequence or its items, and whether each is read by the update
    // only and warmed over every line it touches.
    const auto Within = [](const SModelPrefetchRange& range, const void* address, size_t bytes) {
        const char* begin = static_cast<const char*>(address);
        // A range belongs to a block when it begins inside it; the end is exclusive, so an object
        // directly behind the block is not counted.
        return range.address >= begin && range.address < begin + bytes;
    };
    const auto RangesOf = [&](const NiControllerSequence* sequence, bool& warmedForTheUpdateOnly) {
        const std::vector<const char*>& lines = m_scene->GetModelPrefetchLines(EModelWarmUp::Update);
        const std::vector<const char*>& drawn = m_scene->GetModelPrefetchLines(EModelWarmUp::Drawing);
        size_t ranges = 0;
        // Starts as true and can only be lowered, so it stays true when no range is found. The
        // returned count is what shows that a stopped sequence is absent.
        warmedForTheUpdateOnly = true;
        for (const SModelPrefetchRange& range : m_scene->GetModelPrefetchRanges())
            if (Within(range, sequence, sizeof(NiControllerSequence)) ||
                Within(range, sequence->GetItem(0),
                       sequence->GetArraySize() * sizeof(NiControllerSequence::InterpArrayItem)))
            {
                ++ranges;
                warmedForTheUpdateOnly = warmedForTheUpdateOnly && !range.drawn;
                for (const char* line : LinesOfPrefetchRange(range))
                    warmedForTheUpdateOnly = warmedForTheUpdateOnly &&
                                             std::binary_search(lines.begin(), lines.end(), line) &&
                                             !std::binary_search(drawn.begin(), drawn.end(), line);
            }
        return ranges;
    };
    // Which sequence plays, table of turns: the lists are made again when the tree changes shape.
    const int playing[] = {-1, 0, 2, 1};
    for (int turn : playing)
    {
        SCOPED_TRACE(turn);
        for (int i = 0; i < 3; ++i)
        {
            if (i == turn)
            {
                EXPECT_TRUE(sequences[i]->Activate(0, true, 1.0f, 0.0f, nullptr, false));
            }
            else if (sequences[i]->GetState() != NiControllerSequence::INACTIVE)
            {
                // An ease-out time of 0 stops the sequence at once, so it does not linger as a
                // fading one that the manager still updates.
                EXPECT_TRUE(sequences[i]->Deactivate(0.0f, false));
            }
        }
        // Starting or stopping a sequence leaves the nodes as they are; the extra child changes
        // the tree so that the warm-up gathers its lists anew.
        NiNodePtr shapeChange = new NiNode;
        root->AttachChild(shapeChange);
        m_scene->PrefetchModelTree();
        for (int i = 0; i < 3; ++i)
        {
            bool updateOnly = false;
            // The sequence itself and its items.
            EXPECT_EQ(RangesOf(sequences[i], updateOnly), i == turn ? 2u : 0u) << i;
            EXPECT_TRUE(updateOnly) << i;
        }
        root->DetachChild(shapeChange);
    }
}

TEST_F(SceneObjectTest, TheModelWarmUpHoldsEveryLineAnObjectSpans)
{
    // A node and a shape at each place of a line, below the root.
    constexpr size_t PLACES[] = {0, 16, 32, 48};
    constexpr size_t COUNT = std::size(PLACES);
    // The room is 64 bytes larger than the object, so the largest offset of 48 still fits, and its
    // alignment makes the offset within the line exact.
    struct alignas(64) SNodeRoom
    {
        unsigned char bytes[64 + sizeof(NiNode)];
    } nodeRoom[COUNT];
    struct alignas(64) SShapeRoom
    {
        unsigned char bytes[64 + sizeof(NiTriShape)];
    } shapeRoom[COUNT];
    // These pointers hold no reference; attaching to the tree below gives each object its owner.
    NiNode* nodes[COUNT];
    NiTriShape* shapes[COUNT];
    NiNode* root = m_scene->GetDynamicModelRootNode();
    ASSERT_NE(root, nullptr);
    for (size_t i = 0; i < COUNT; ++i)
    {
        nodes[i] = new (nodeRoom[i].bytes + PLACES[i]) CPlacedNode;
        shapes[i] = new (shapeRoom[i].bytes + PLACES[i]) CPlacedShape;
        root->AttachChild(nodes[i]);
        nodes[i]->AttachChild(shapes[i]);
    }
    m_scene->PrefetchModelTree();
    const auto Warmed = [&](const void* byte, EModelWarmUp use) {
        const std::vector<const char*>& lines = m_scene->GetModelPrefetchLines(use);
        // Rounds the byte's address down to the start of its line, the form in which the lists
        // store it.
        const auto line = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(byte) & ~uintptr_t(63));
        return std::binary_search(lines.begin(), lines.end(), line);
    };
    const auto LastByte = [](const void* object, size_t size) { return static_cast<const char*>(object) + size - 1; };
    for (size_t i = 0; i < COUNT; ++i)
    {
        SCOPED_TRACE(PLACES[i]);
        const NiNode* node = nodes[i];
        // The cull reads a node's bound, flags and child array (the child array ends where its effect
        // list begins); the update its children's bound and its passes' revisions too, to its end.
        const char* childArrayEnd = reinterpret_cast<const char*>(&node->GetEffectList()) - 1;
        for (EModelWarmUp use : {EModelWarmUp::Update, EModelWarmUp::Drawing})
        {
            EXPECT_TRUE(Warmed(node, use));
            EXPECT_TRUE(Warmed(&node->GetWorldBound(), use));
            EXPECT_TRUE(Warmed(childArrayEnd, use));
            EXPECT_TRUE(Warmed(shapes[i], use));
            EXPECT_TRUE(Warmed(&shapes[i]->GetWorldBound(), use));
        }
        EXPECT_TRUE(Warmed(&node->GetModelBound(), EModelWarmUp::Update));
        // The last byte matters for the shifted places: an object moved by 48 can reach one line
        // further than the same object at 0, and a list made from the size alone would miss that
        // line.
        EXPECT_TRUE(Warmed(LastByte(node, sizeof(NiNode)), EModelWarmUp::Update));
        // The update reads a shape's every field (its states, data, skin and material slots).
        EXPECT_TRUE(Warmed(LastByte(shapes[i], sizeof(NiTriShape)), EModelWarmUp::Update));
    }
    // Nothing of the line after an object is asked for.
    EXPECT_FALSE(Warmed(LastByte(nodes[0], sizeof(NiNode)) + 64, EModelWarmUp::Update));
    // Detaching drops the last reference while the rooms still exist, and the objects destroy
    // themselves in place. Left attached, they would be released in TearDown, after their stack
    // memory is gone.
    for (NiNode* node : nodes)
        root->DetachChild(node);
}

TEST_F(SceneObjectTest, SequenceEndTimeWithoutAnEndKeyReports)
{
    // A null sequence gives 0 and one report, so the caller gets a usable time and no null access.
    EXPECT_EQ(CSceneObject::GetSequenceEndTime(nullptr), 0.0f);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"});
}
} // namespace
