// Billboard nodes face the camera in each mode; children follow the turn,
// the bound becomes a sphere about the node's origin, and loading keeps the
// update-controllers bit set.
#include "NiDrawTestSupport.h"

#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/main/NiVisibleArray.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace
{
const float EPS = 1e-4f;

void ExpectNear(const NiPoint3& kA, const NiPoint3& kB, const std::string& kWhat)
{
    EXPECT_NEAR(kA.x, kB.x, EPS) << kWhat;
    EXPECT_NEAR(kA.y, kB.y, EPS) << kWhat;
    EXPECT_NEAR(kA.z, kB.z, EPS) << kWhat;
}

// Checks unit columns with neighbours perpendicular: (i + 1) % 3 pairs 0-1, 1-2 and 2-0. A
// mirrored frame would pass both checks, so the cross product settles the handedness.
void ExpectRotation(const NiMatrix3& kM, const std::string& kWhat)
{
    for (unsigned int i = 0; i < 3; i++)
    {
        EXPECT_NEAR(kM.GetCol(i).Length(), 1.0f, EPS) << kWhat << " column " << i;
        EXPECT_NEAR(kM.GetCol(i).Dot(kM.GetCol((i + 1) % 3)), 0.0f, EPS) << kWhat << " column " << i;
    }
    // Right-handed.
    ExpectNear(kM.GetCol(0).Cross(kM.GetCol(1)), kM.GetCol(2), kWhat + " handedness");
}

NiPoint3 Unit(NiPoint3 k)
{
    k.Unitize();
    return k;
}

struct CameraSetup
{
    const char* m_pcWhat;
    NiPoint3 m_kCameraAt;
    float m_fCameraYaw;   // about z
    float m_fCameraPitch; // about y, applied first
    float m_fParentTurn;  // the parent's rotation about x
    NiPoint3 m_kNodeAt;   // in the parent's frame
};

struct Scene
{
    NiNodePtr m_spParent;
    NiBillboardNodePtr m_spNode;
    NiCameraPtr m_spCamera;
};

// Nothing is turned to the camera yet. The parent's update comes after the attach so that the node
// gets its world transform from it; the camera belongs to no parent and so needs an Update of its
// own.
Scene Build(const CameraSetup& k, NiBillboardNode::FaceMode eMode)
{
    Scene kScene;
    kScene.m_spParent = new NiNode;
    NiMatrix3 kTurn;
    kTurn.MakeXRotation(k.m_fParentTurn);
    kScene.m_spParent->SetRotate(kTurn);
    kScene.m_spParent->SetTranslate(1.0f, -2.0f, 0.5f);
    kScene.m_spNode = new NiBillboardNode;
    kScene.m_spNode->SetMode(eMode);
    kScene.m_spNode->SetTranslate(k.m_kNodeAt);
    // If the scale of 2 leaked into the world rotation, the unit-length check in ExpectRotation
    // would show it.
    kScene.m_spNode->SetScale(2.0f);
    kScene.m_spParent->AttachChild(kScene.m_spNode);
    kScene.m_spParent->Update(0.0f);

    kScene.m_spCamera = new NiCamera;
    NiMatrix3 kYaw, kPitch;
    kYaw.MakeZRotation(k.m_fCameraYaw);
    kPitch.MakeYRotation(k.m_fCameraPitch);
    kScene.m_spCamera->SetRotate(kYaw * kPitch);
    kScene.m_spCamera->SetTranslate(k.m_kCameraAt);
    kScene.m_spCamera->Update(0.0f);
    return kScene;
}

// In none of these does the camera look at the node. The camera's reversed direction and the
// direction from node to camera therefore differ, and a mode that used one for the other would
// fail.
const CameraSetup g_akSetups[] = {
    {"camera ahead, level parent", {10, 3, -4}, 0.4f, 0.3f, 0.0f, {0, 0, 0}},
    {"camera behind, tilted parent", {-6, 2, 5}, 2.5f, -0.2f, 0.7f, {1, 1, 1}},
    {"camera below, turned parent", {3, -8, -2}, -1.2f, 0.9f, -1.9f, {0, 2, -1}},
};

TEST(BillboardModes, FaceTheCamera)
{
    for (const CameraSetup& kSetup : g_akSetups)
    {
        for (int iMode = 0; iMode <= 4; iMode++)
        {
            const NiBillboardNode::FaceMode eMode = static_cast<NiBillboardNode::FaceMode>(iMode);
            Scene kScene = Build(kSetup, eMode);
            NiBillboardNode* pkNode = kScene.m_spNode;
            // Copies taken before the turn, since RotateToCamera overwrites the world rotation in
            // place. The local transform must come out unchanged.
            const NiTransform kLocal = pkNode->GetLocalTransform();
            const NiMatrix3 kBefore = pkNode->GetWorldRotate();
            const NiPoint3 kTn = pkNode->GetWorldTranslate();
            const NiCamera* pkCamera = kScene.m_spCamera;
            const NiPoint3 kD = pkCamera->GetWorldDirection();
            const NiPoint3 kU = pkCamera->GetWorldUpVector();
            const NiPoint3 kR = pkCamera->GetWorldRightVector();
            const NiPoint3 kToCamera = Unit(pkCamera->GetWorldLocation() - kTn);

            pkNode->RotateToCamera(pkCamera);
            const NiMatrix3& kW = pkNode->GetWorldRotate();
            const std::string kWhat = std::string(kSetup.m_pcWhat) + ", mode " + std::to_string(iMode);
            ExpectRotation(kW, kWhat);
            EXPECT_TRUE(pkNode->GetLocalTransform() == kLocal) << kWhat;
            ExpectNear(pkNode->GetWorldTranslate(), kTn, kWhat + " origin");

            switch (eMode)
            {
            case NiBillboardNode::ALWAYS_FACE_CAMERA:
                ExpectNear(kW.GetCol(2), -kD, kWhat + " z");
                // z alone leaves the spin about it free; the check against the node's former y
                // axis pins that down.
                EXPECT_NEAR(kW.GetCol(0).Dot(kBefore.GetCol(1)), 0.0f, EPS) << kWhat << " roll";
                break;
            case NiBillboardNode::ALWAYS_FACE_CENTER:
                ExpectNear(kW.GetCol(2), kToCamera, kWhat + " z");
                EXPECT_NEAR(kW.GetCol(0).Dot(kBefore.GetCol(1)), 0.0f, EPS) << kWhat << " roll";
                break;
            case NiBillboardNode::RIGID_FACE_CAMERA:
                // The camera's own frame is taken over whole, so neither the node's nor the
                // parent's rotation shows in the result.
                ExpectNear(kW.GetCol(0), kR, kWhat + " x");
                ExpectNear(kW.GetCol(1), kU, kWhat + " y");
                ExpectNear(kW.GetCol(2), -kD, kWhat + " z");
                break;
            case NiBillboardNode::RIGID_FACE_CENTER:
                ExpectNear(kW.GetCol(2), kToCamera, kWhat + " z");
                // The camera's up turned as little as needed: it stays
                // in the plane of up and the turn.
                EXPECT_GT(kW.GetCol(1).Dot(kU), 0.0f) << kWhat;
                break;
            // The node may turn about its world y axis alone, so z cannot in general point
            // straight at the camera.
            case NiBillboardNode::ROTATE_ABOUT_UP: {
                ExpectNear(kW.GetCol(1), kBefore.GetCol(1), kWhat + " y kept");
                // z points at the camera as far as a turn about y allows.
                NiPoint3 kFlat = kToCamera - kW.GetCol(1) * kToCamera.Dot(kW.GetCol(1));
                // kFlat is the direction to the camera with its part along y taken out. With y =
                // (0, 1, 0) and a direction of (0.6, 0.8, 0) that leaves (0.6, 0, 0), which scales
                // to (1, 0, 0).
                ExpectNear(kW.GetCol(2), Unit(kFlat), kWhat + " z");
                break;
            }
            }
        }
    }
}

TEST(BillboardModes, EdgeCases)
{
    // Mode 1 with the camera straight above leaves the node unturned.
    {
        Scene kScene = Build({"", {0, 0, 0}, 0.0f, 0.0f, 0.0f, {0, 0, 0}}, NiBillboardNode::ROTATE_ABOUT_UP);
        // The level parent puts the node at (1, -2, 0.5), so this camera is five units off along
        // the node's y axis. Nothing remains once the part along y is taken out, so there is no
        // direction to turn to. The compare below is exact, as no turn may be applied at all.
        kScene.m_spCamera->SetTranslate(NiPoint3(1.0f, 3.0f, 0.5f));
        kScene.m_spCamera->Update(0.0f);
        const NiMatrix3 kBefore = kScene.m_spNode->GetWorldRotate();
        kScene.m_spNode->RotateToCamera(kScene.m_spCamera);
        EXPECT_TRUE(kScene.m_spNode->GetWorldRotate() == kBefore);
    }
    // Mode 0 with the camera looking along the node's y axis: (-R, -U, -D).
    {
        Scene kScene =
            Build({"", {0, -10, 0}, -1.5707964f, 0.0f, 0.0f, {0, 0, 0}}, NiBillboardNode::ALWAYS_FACE_CAMERA);
        const NiCamera* pkCamera = kScene.m_spCamera;
        // The old y axis and the new z lie on one line here, so being perpendicular to both no
        // longer fixes x, and the frame below is expected instead. It is right-handed too, since
        // (-R) x (-U) equals R x U, which is -D.
        ASSERT_NEAR(pkCamera->GetWorldDirection().y, 1.0f, EPS);
        kScene.m_spNode->RotateToCamera(pkCamera);
        const NiMatrix3& kW = kScene.m_spNode->GetWorldRotate();
        ExpectNear(kW.GetCol(0), -pkCamera->GetWorldRightVector(), "x");
        ExpectNear(kW.GetCol(1), -pkCamera->GetWorldUpVector(), "y");
        ExpectNear(kW.GetCol(2), -pkCamera->GetWorldDirection(), "z");
    }
    // Mode 3: a camera closer than the limit applies no turn; one looking
    // straight at the node turns it as mode 0 does.
    {
        Scene kScene = Build({"", {0, 0, 0}, 0.7f, 0.2f, 0.3f, {0, 0, 0}}, NiBillboardNode::ALWAYS_FACE_CENTER);
        kScene.m_spCamera->SetTranslate(kScene.m_spNode->GetWorldTranslate() + NiPoint3(0.02f, 0.0f, 0.0f));
        kScene.m_spCamera->Update(0.0f);
        const NiMatrix3 kBefore = kScene.m_spNode->GetWorldRotate();
        kScene.m_spNode->RotateToCamera(kScene.m_spCamera);
        EXPECT_TRUE(kScene.m_spNode->GetWorldRotate() == kBefore);

        const NiPoint3 kD = kScene.m_spCamera->GetWorldDirection();
        // Seven units back along its own view, so the direction from node to camera equals -kD and
        // both modes aim z the same way. Moving the camera does not alter its direction, so kD
        // still holds.
        kScene.m_spCamera->SetTranslate(kScene.m_spNode->GetWorldTranslate() - kD * 7.0f);
        kScene.m_spCamera->Update(0.0f);
        kScene.m_spNode->RotateToCamera(kScene.m_spCamera);
        NiMatrix3 kCenter = kScene.m_spNode->GetWorldRotate();
        kScene.m_spNode->SetMode(NiBillboardNode::ALWAYS_FACE_CAMERA);
        kScene.m_spNode->RotateToCamera(kScene.m_spCamera);
        for (unsigned int i = 0; i < 3; i++)
            ExpectNear(kCenter.GetCol(i), kScene.m_spNode->GetWorldRotate().GetCol(i), "as mode 0");
    }
}

// Nodes turned again and again while their inputs change one at a time have the bits of a turn
// made on a thread of its own, which has no turn kept (the camera-facing modes keep the thread's
// last turn): two nodes of different rotations turned in turn, so that each follows the other.
TEST(BillboardNode, KeptTurnFollowsTheCameraTheRotationsAndTheMode)
{
    Scene kScene = Build(g_akSetups[1], NiBillboardNode::RIGID_FACE_CAMERA);
    NiNode* pkParent = kScene.m_spParent;
    NiBillboardNode* pkNode = kScene.m_spNode;
    NiBillboardNodePtr spOther = new NiBillboardNode;
    spOther->SetMode(NiBillboardNode::RIGID_FACE_CAMERA);
    NiMatrix3 kOtherTurn;
    kOtherTurn.MakeZRotation(0.4f);
    spOther->SetRotate(kOtherTurn);
    pkParent->AttachChild(spOther);
    pkParent->Update(0.0f);
    NiCamera* pkCamera = kScene.m_spCamera;
    NiCameraPtr spTwin = new NiCamera;
    // Turns about the world z axis on top of the present rotation, so the steps add up. pkCamera
    // is captured by reference, here and in the steps, so that a step can swap the camera the loop
    // turns the nodes to.
    auto TurnCamera = [&](float fYaw) {
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(fYaw);
        pkCamera->SetRotate(kTurn * pkCamera->GetRotate());
        pkCamera->Update(0.0f);
    };
    auto SetParent = [&](float fTurn, const NiPoint3& kAt) {
        NiMatrix3 kTurn;
        kTurn.MakeXRotation(fTurn);
        pkParent->SetRotate(kTurn);
        pkParent->SetTranslate(kAt);
        pkParent->Update(0.0f);
    };
    auto SetModes = [&](NiBillboardNode::FaceMode eMode) {
        pkNode->SetMode(eMode);
        spOther->SetMode(eMode);
    };
    struct SStep
    {
        const char* m_pcWhat;
        std::function<void()> m_kChange;
    };
    // The order matters: each step starts from what the earlier ones left. "nothing changed"
    // offers a kept turn for use again; later steps change the camera, the rotations or the mode,
    // and a turn wrongly kept across such a change would give other bits than a fresh one.
    const SStep akSteps[] = {
        {"first turn", [] {}},
        {"nothing changed", [] {}},
        {"camera turned", [&] { TurnCamera(0.3f); }},
        {"camera moved",
         [&] {
             pkCamera->SetTranslate(pkCamera->GetTranslate() + NiPoint3(2.0f, -1.0f, 0.5f));
             pkCamera->Update(0.0f);
         }},
        {"parent turned", [&] { SetParent(1.1f, pkParent->GetTranslate()); }},
        {"parent moved", [&] { SetParent(1.1f, NiPoint3(-3.0f, 4.0f, 1.0f)); }},
        {"node's own rotation",
         [&] {
             NiMatrix3 kTurn;
             kTurn.MakeYRotation(0.6f);
             pkNode->SetRotate(kTurn);
             pkParent->Update(0.0f);
         }},
        {"the two alike",
         [&] {
             // From here both nodes have the same world rotation, until the last step gives the
             // second its old one back.
             spOther->SetRotate(pkNode->GetRotate());
             pkParent->Update(0.0f);
         }},
        {"always facing the camera", [&] { SetModes(NiBillboardNode::ALWAYS_FACE_CAMERA); }},
        {"camera turned, always facing", [&] { TurnCamera(-0.8f); }},
        {"about up", [&] { SetModes(NiBillboardNode::ROTATE_ABOUT_UP); }},
        {"camera moved, about up",
         [&] {
             pkCamera->SetTranslate(NiPoint3(7.0f, 1.0f, -2.0f));
             pkCamera->Update(0.0f);
         }},
        {"rigid again", [&] { SetModes(NiBillboardNode::RIGID_FACE_CAMERA); }},
        {"another camera of the same place",
         [&] {
             // The twin is another object with the same transform, so the result must not depend
             // on which camera object was used.
             spTwin->SetRotate(pkCamera->GetRotate());
             spTwin->SetTranslate(pkCamera->GetTranslate());
             spTwin->Update(0.0f);
             pkCamera = spTwin;
         }},
        {"rigid facing the centre", [&] { SetModes(NiBillboardNode::RIGID_FACE_CENTER); }},
        {"always facing again", [&] { SetModes(NiBillboardNode::ALWAYS_FACE_CAMERA); }},
        {"the other turned again",
         [&] {
             spOther->SetRotate(kOtherTurn);
             pkParent->Update(0.0f);
         }},
    };
    for (const SStep& kStep : akSteps)
    {
        kStep.m_kChange();
        for (NiBillboardNode* pkTurned : {pkNode, static_cast<NiBillboardNode*>(spOther)})
        {
            pkTurned->RotateToCamera(pkCamera);
            const NiTransform kKept = pkTurned->GetWorldTransform();
            // Brings the world transforms back to their state before the turn; otherwise the
            // second turn would begin from the first one's result. The pass resets both nodes, so
            // each round also readies the other node for its next turn.
            pkParent->UpdateDownwardPass(0.0f, false);
            // A new thread has no kept turn, so this one is computed afresh. The join comes before
            // the result is read, so the two threads do not touch the node at once.
            std::thread([&] { pkTurned->RotateToCamera(pkCamera); }).join();
            const NiTransform& kMade = pkTurned->GetWorldTransform();
            const std::string kWhat = std::string(kStep.m_pcWhat) + (pkTurned == pkNode ? ", the node" : ", the other");
            // memcmp rather than a float compare, which would let 0.0 and -0.0 pass as equal.
            EXPECT_EQ(std::memcmp(&kKept.m_Rotate, &kMade.m_Rotate, sizeof(NiMatrix3)), 0) << kWhat;
            EXPECT_TRUE(kKept.HasSameBits(kMade)) << kWhat;
        }
    }
}

TEST(BillboardNode, ChildrenFollowTheTurnWithTheSavedTime)
{
    NiBillboardNodePtr spNode = new NiBillboardNode;
    spNode->SetMode(NiBillboardNode::RIGID_FACE_CAMERA);
    spNode->SetTranslate(5.0f, 0.0f, 0.0f);
    DrawLog kLog;
    NiPointer<DrawnGeometry> spCard = new DrawnGeometry("card", NiPoint3(0, 0, 0), 0.5f, &kLog);
    spCard->SetTranslate(0.0f, 0.0f, 1.0f);
    TestTimeController* pkController = new TestTimeController;
    pkController->SetTarget(spCard);
    pkController->SetBeginKeyTime(0.0f);
    pkController->SetEndKeyTime(10.0f);
    spNode->AttachChild(spCard);
    spNode->Update(2.0f);
    // Comes last and with another time, so the saved time of 3 can be told from the 2 of the full
    // update.
    spNode->UpdateSelected(3.0f);
    EXPECT_FLOAT_EQ(spNode->GetSavedTime(), 3.0f);
    // Drops the times logged by these two updates, so that what is logged from here on comes from
    // the culling.
    pkController->m_kTimes.clear();

    NiCameraPtr spCamera = new NiCamera;
    spCamera->SetFrustumDirect(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    spCamera->Update(0.0f);
    NiVisibleArray kArray;
    NiCullingProcess kCuller(&kArray);
    // RotateToCamera is not called by the test here: culling has to turn the node and bring the
    // card along. The camera is at the origin looking along +x, so the node's z becomes (-1, 0, 0)
    // and the card goes from (5, 0, 1) to 5 - 1 = 4 on x.
    kCuller.Process(spCamera, spNode, nullptr);

    ASSERT_EQ(kArray.GetCount(), 1u);
    // The card sits one unit along the node's new z axis, toward the camera.
    ExpectNear(spCard->GetWorldTranslate(), NiPoint3(4.0f, 0.0f, 0.0f), "card");
    // One controller update for the whole culling pass, at the saved time.
    ASSERT_EQ(pkController->m_kTimes.size(), 1u);
    EXPECT_FLOAT_EQ(pkController->m_kTimes[0], 3.0f);
}

TEST(BillboardNode, BoundIsASphereAboutTheOrigin)
{
    NiBillboardNodePtr spNode = new NiBillboardNode;
    spNode->SetTranslate(1.0f, 1.0f, 1.0f);
    spNode->UpdateDownwardPass(0.0f, false);
    EXPECT_EQ(spNode->GetWorldBound().GetRadius(), 0.0f); // no children: unchanged
    spNode->AttachChild(new TestGeometry(NiPoint3(0.0f, 2.0f, 0.0f), 1.0f));
    spNode->UpdateDownwardPass(0.0f, false);
    // The child's centre is 2 from the node's origin and its radius is 1, so 2 + 1 = 3. A sphere
    // about the origin still holds the child after any turn, which one about the child's own
    // centre would not.
    EXPECT_NEAR(spNode->GetWorldBound().GetRadius(), 3.0f, EPS);
    ExpectNear(spNode->GetWorldBound().GetCenter(), NiPoint3(1.0f, 1.0f, 1.0f), "centre");
    EXPECT_TRUE(spNode->GetUpdateControllers()); // set by every full pass
}

TEST(BillboardNode, StreamingKeepsTheModeAndSetsTheControllerBit)
{
    NiBillboardNodePtr spNode = new NiBillboardNode;
    EXPECT_EQ(spNode->GetBillboardFlags(), 9u);
    spNode->SetMode(NiBillboardNode::RIGID_FACE_CENTER);
    // Cleared before saving so that the check after loading can tell a bit set by the load from
    // one that was merely kept.
    spNode->SetUpdateControllers(false);

    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {spNode}));
    NiBillboardNode* pkLoaded = NiDynamicCast(NiBillboardNode, kLoad.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetMode(), NiBillboardNode::RIGID_FACE_CENTER);
    EXPECT_TRUE(pkLoaded->GetUpdateControllers());

    NiViewerStringsArray kStrings;
    pkLoaded->GetViewerStrings(&kStrings);
    // Copied into a string before the array's texts are freed below; the mode is expected as the
    // last entry.
    std::string kLast = kStrings.GetAt(kStrings.GetSize() - 1);
    EXPECT_EQ(kLast, "m_eMode = RIGID_FACE_CENTER");
    NiFreeViewerStrings(kStrings);
}
} // namespace
