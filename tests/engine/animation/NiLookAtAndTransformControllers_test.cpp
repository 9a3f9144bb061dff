// The look-at interpolator, the transform, path, look-at and roll controllers, and the
// conversion of the old controllers of files before 10.1.0.104 (handmade old streams).
#include "engine/animation/NiLegacyControllerConversion.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiAVObjectPalette.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"

#include "../main/NifTestSupport.h"
#include "AnimationFuzzSeeds.h"
#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using K = NiAnimationKey;

namespace
{
constexpr float LOOKAT_HALF_PI = 1.5707963f;

// Builds an expected rotation from its columns. Column i is the direction in which the object's
// own axis i points, so the tables below can be read as three directions.
NiMatrix3 LaColumns(const NiPoint3& k0, const NiPoint3& k1, const NiPoint3& k2)
{
    NiMatrix3 k;
    k.FromColumns(k0, k1, k2);
    return k;
}

NiMatrix3 LaRotationOf(const NiQuaternion& kQuat)
{
    NiMatrix3 k;
    kQuat.ToRotation(k);
    return k;
}

// Compares entry by entry with a tolerance, because the matrices come through quaternions and
// trigonometry. kWhat is there to name the case, as several callers run through a table.
void LaExpectNear(const NiMatrix3& kA, const NiMatrix3& kB, const std::string& kWhat)
{
    for (unsigned int r = 0; r < 3; r++)
        for (unsigned int c = 0; c < 3; c++)
            EXPECT_NEAR(kA.GetEntry(r, c), kB.GetEntry(r, c), 1e-4f) << kWhat << " (" << r << "," << c << ")";
}

// Sets the local translation only. The world transform is not brought up to date before Update
// runs on the node or an ancestor, so a test that looks at the node calls that first.
NiNodePtr LaNode(const char* pcName, const NiPoint3& kAt)
{
    NiNodePtr sp = new NiNode;
    sp->SetName(pcName);
    sp->SetTranslate(kAt);
    return sp;
}

// A root with an eye below it, and a ball ten units ahead of the eye, below the root or apart.
struct LookScene
{
    NiNodePtr spRoot = LaNode("root", NiPoint3(0, 0, 0));
    NiNodePtr spEye = LaNode("eye", NiPoint3(0, 0, 0));
    NiNodePtr spBall = LaNode("ball", NiPoint3(0, 10, 0));
    // The attach order fixes the child indices: the eye is child 0 and the ball child 1, and the
    // tests rely on this through GetAt. A ball left out of the scene is kept alive by spBall
    // alone, for as long as this struct exists.
    explicit LookScene(bool bBallInScene)
    {
        spRoot->AttachChild(spEye);
        if (bBallInScene)
            spRoot->AttachChild(spBall);
    }
};

// The array passes to the data object through SetKeys, so callers have only the smart pointer to
// care for.
NiFloatDataPtr LaFloatKeys(std::initializer_list<K::KeyFloat> kKeys)
{
    unsigned int uiCount = static_cast<unsigned int>(kKeys.size());
    K::KeyFloat* pk = static_cast<K::KeyFloat*>(K::NewKeys(K::KEY_FLOAT, K::INTERP_LINEAR, uiCount));
    unsigned int i = 0;
    for (const K::KeyFloat& k : kKeys)
        pk[i++] = k;
    NiFloatDataPtr sp = new NiFloatData;
    sp->SetKeys(pk, uiCount, K::INTERP_LINEAR);
    return sp;
}

// ---------------------------------------------------------------------------
// Look-at interpolator

TEST(LookAtInterpolator, RotationTowardsTheTarget)
{
    struct Case
    {
        const char* m_pcName;
        NiPoint3 m_kTarget;
        NiLookAtInterpolator::Axis m_eAxis;
        bool m_bFlip;
        NiMatrix3 m_kExpected;
    };
    // Each expected matrix is a proper rotation: its third column is the cross product of the
    // first two. In the first case the direction (0, 1, 0) fills the Y column, and (-1, 0, 0) x
    // (0, 1, 0) gives (0, 0, -1) for Z. A new case has to keep this, or no quaternion can match
    // it.
    const Case akCases[] = {
        {"axis Y, flipped: Y points at the target",
         {0, 10, 0},
         NiLookAtInterpolator::Y,
         true,
         LaColumns({-1, 0, 0}, {0, 1, 0}, {0, 0, -1})},
        {"axis Y, not flipped: Y points away",
         {0, 10, 0},
         NiLookAtInterpolator::Y,
         false,
         LaColumns({1, 0, 0}, {0, -1, 0}, {0, 0, -1})},
        {"axis X, flipped", {10, 0, 0}, NiLookAtInterpolator::X, true, LaColumns({1, 0, 0}, {0, 0, 1}, {0, -1, 0})},
        {"axis Z, flipped", {10, 0, 0}, NiLookAtInterpolator::Z, true, LaColumns({0, 1, 0}, {0, 0, 1}, {1, 0, 0})},
        // Straight above, Z gives no upright: Y serves as the reference.
        {"target straight above",
         {0, 0, 10},
         NiLookAtInterpolator::X,
         true,
         LaColumns({0, 0, 1}, {0, 1, 0}, {-1, 0, 0})},
        {"target straight below",
         {0, 0, -10},
         NiLookAtInterpolator::X,
         true,
         LaColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0})},
    };
    for (const Case& k : akCases)
    {
        NiNodePtr spTarget = LaNode("target", k.m_kTarget);
        // The direction is taken from where the target stands in the world, which the translation
        // set by LaNode does not yet provide.
        spTarget->Update(0.0f);
        NiNodePtr spObject = LaNode("object", NiPoint3(0, 0, 0));
        NiLookAtInterpolatorPtr sp = new NiLookAtInterpolator(spTarget, k.m_eAxis, k.m_bFlip);
        NiQuatTransform kValue;
        ASSERT_TRUE(sp->Update(0.0f, spObject, kValue)) << k.m_pcName;
        LaExpectNear(LaRotationOf(kValue.GetRotate()), k.m_kExpected, k.m_pcName);
        // The looked-at axis points along the direction to the target (or away from it).
        NiMatrix3 kRot = LaRotationOf(kValue.GetRotate());
        NiPoint3 kDir = k.m_kTarget;
        kDir.Unitize();
        // The axis enumerator doubles as the column index, so X, Y and Z have to stay 0, 1 and 2.
        float fDot = kRot.GetCol(k.m_eAxis).Dot(kDir);
        EXPECT_NEAR(fDot, k.m_bFlip ? 1.0f : -1.0f, 1e-4f) << k.m_pcName;
        // Without sub-interpolators only the rotation is supplied. The other two channels stay
        // invalid, which tells a transform controller to leave the node's own translation and
        // scale alone.
        EXPECT_FALSE(kValue.IsTranslateValid()) << k.m_pcName;
        EXPECT_FALSE(kValue.IsScaleValid()) << k.m_pcName;
    }
}

TEST(LookAtInterpolator, SubInterpolatorsAndParentSpace)
{
    NiNodePtr spTarget = LaNode("target", NiPoint3(0, 10, 0));
    spTarget->Update(0.0f);
    NiNodePtr spParent = LaNode("parent", NiPoint3(0, 0, 0));
    NiMatrix3 kParentRot;
    // The parent is turned so that world and local rotation differ; with an unrotated parent, a
    // result left in world space would pass as well.
    kParentRot.MakeZRotation(0.7f);
    spParent->SetRotate(kParentRot);
    NiNodePtr spObject = LaNode("object", NiPoint3(0, 0, 0));
    spParent->AttachChild(spObject);
    // Updating the parent brings the child up to date too, so one call is enough for both.
    spParent->Update(0.0f);

    NiLookAtInterpolatorPtr sp = new NiLookAtInterpolator(spTarget, NiLookAtInterpolator::Y, true);
    // These three hold a constant value and no keys, so the time passed to Update does not matter
    // to the expected result.
    sp->SetRollInterpolator(new NiFloatInterpolator(LOOKAT_HALF_PI));
    sp->SetScaleInterpolator(new NiFloatInterpolator(2.0f));
    sp->SetTranslateInterpolator(new NiPoint3Interpolator(NiPoint3(0, 0, 0)));
    NiQuatTransform kValue;
    ASSERT_TRUE(sp->Update(0.0f, spObject, kValue));
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(0, 0, 0));
    EXPECT_FLOAT_EQ(kValue.GetScale(), 2.0f);
    NiMatrix3 kWorld = LaColumns({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    // The world rotation is parent times local, so the local one is the parent's inverse times the
    // world one, and for a rotation the transpose is the inverse. The roll is multiplied on the
    // right, which makes it act in the object's own space after the look-at. Swapping the factors
    // would roll about an axis of the parent.
    NiMatrix3 kExpected = kParentRot.TransposeTimes(kWorld) * NiLookAtInterpolator::RollRotation(LOOKAT_HALF_PI);
    LaExpectNear(LaRotationOf(kValue.GetRotate()), kExpected, "parent space and roll");

    // A sub-interpolator without a value makes the whole transform invalid.
    sp->SetScaleInterpolator(new NiFloatInterpolator);
    NiQuatTransform kNone;
    EXPECT_FALSE(sp->Update(1.0f, spObject, kNone));
    EXPECT_TRUE(kNone.IsTransformInvalid());
    // The failed update also wipes the pose left by the successful one before it, so no outdated
    // transform can be picked up later.
    EXPECT_TRUE(sp->GetPoseValue().IsTransformInvalid());
}

TEST(LookAtInterpolator, NoTargetOrNoDistance)
{
    // This node has no parent and is never updated, so its place has to come from its local
    // translation and not from a world transform.
    NiNodePtr spObject = LaNode("object", NiPoint3(1, 2, 3));
    NiLookAtInterpolatorPtr spNone = new NiLookAtInterpolator(nullptr, NiLookAtInterpolator::X, false);
    // The value starts with all three channels valid, so the check below shows that a failed
    // update resets it rather than leaving it untouched.
    NiQuatTransform kValue(NiPoint3(1, 1, 1), NiQuaternion(1, 0, 0, 0), 1.0f);
    EXPECT_FALSE(spNone->Update(0.0f, spObject, kValue));
    EXPECT_TRUE(kValue.IsTransformInvalid());

    // At the target's own place: identity, and the roll is not asked (it has no value).
    NiNodePtr spTarget = LaNode("target", NiPoint3(1, 2, 3.01f));
    // The two places are 0.01 apart and not equal: a distance this small already counts as none,
    // because a direction taken from it would be mostly rounding error.
    spTarget->Update(0.0f);
    NiLookAtInterpolatorPtr sp = new NiLookAtInterpolator(spTarget, NiLookAtInterpolator::Z, true);
    sp->SetRollInterpolator(new NiFloatInterpolator);
    ASSERT_TRUE(sp->Update(0.0f, spObject, kValue));
    NiMatrix3 kIdentity;
    kIdentity.MakeIdentity();
    LaExpectNear(LaRotationOf(kValue.GetRotate()), kIdentity, "same place");
    // The result depends on where the target stands and not on the time alone, so an update must
    // not be skipped because the time has not moved.
    EXPECT_TRUE(sp->AlwaysUpdate());
}

TEST(LookAtInterpolator, DependenciesByName)
{
    NiNodePtr spTarget = LaNode("N", NiPoint3(0, 0, 0));
    NiLookAtInterpolatorPtr sp = new NiLookAtInterpolator(spTarget, NiLookAtInterpolator::X, false);
    // Setting up the dependencies trades the pointer for the target's name. From here until
    // ResolveDependencies succeeds, the interpolator has no object to look at.
    EXPECT_TRUE(sp->SetUpDependencies());
    EXPECT_EQ(sp->GetLookAt(), nullptr);
    EXPECT_STREQ(sp->GetLookAtName(), "N");

    NiDefaultAVObjectPalette kWithout;
    // A palette that does not know the name leaves the interpolator unresolved but keeps the
    // stored name, so the attempt with the second palette can still succeed.
    EXPECT_FALSE(sp->ResolveDependencies(&kWithout));
    EXPECT_EQ(sp->GetLookAt(), nullptr);
    NiDefaultAVObjectPalette kWith;
    kWith.SetAVObject("N", spTarget);
    EXPECT_TRUE(sp->ResolveDependencies(&kWith));
    EXPECT_EQ(sp->GetLookAt(), static_cast<NiAVObject*>(spTarget));
    EXPECT_TRUE(sp->ResolveDependencies(nullptr)); // already set

    // An unnamed target cannot be found again: no name is stored.
    NiNodePtr spUnnamedNode = new NiNode;
    NiLookAtInterpolatorPtr spUnnamed = new NiLookAtInterpolator(spUnnamedNode, NiLookAtInterpolator::X, false);
    EXPECT_FALSE(spUnnamed->SetUpDependencies());
    EXPECT_FALSE(spUnnamed->GetLookAtName().Exists());
}

// An object that looks at its target through a transform controller.
NiNodePtr LaLookingScene(NiLookAtInterpolator*& pkInterp)
{
    NiNodePtr spRoot = LaNode("root", NiPoint3(0, 0, 0));
    NiNodePtr spEye = LaNode("eye", NiPoint3(0, 0, 0));
    NiNodePtr spBall = LaNode("ball", NiPoint3(0, 10, 0));
    spRoot->AttachChild(spEye);
    spRoot->AttachChild(spBall);
    NiLookAtInterpolatorPtr spLookAt = new NiLookAtInterpolator(spBall, NiLookAtInterpolator::Y, true);
    spLookAt->SetRollInterpolator(new NiFloatInterpolator(0.25f));
    NiTransformControllerPtr spController = new NiTransformController;
    spController->SetInterpolator(spLookAt);
    // Setting the target also enters the controller in the eye's controller list. That reference
    // keeps the controller, and through it the interpolator, alive once the local smart pointers
    // are gone.
    spController->SetTarget(spEye);
    // The pointer handed out is borrowed: it stays valid only as long as the caller holds the
    // returned root.
    pkInterp = spLookAt;
    return spRoot;
}

TEST(LookAtInterpolator, ClonesFollowTheirTarget)
{
    NiLookAtInterpolator* pkInterp = nullptr;
    NiNodePtr spRoot = LaLookingScene(pkInterp);
    // Both the eye and the ball are copied here, so the cloned interpolator has to be redirected
    // from the original ball to the copied one. Otherwise the copy would follow an object in
    // another scene.
    NiObjectPtr spCopy = spRoot->Clone();
    NiNode* pkCopy = NiDynamicCast(NiNode, static_cast<NiObject*>(spCopy));
    ASSERT_NE(pkCopy, nullptr);
    NiAVObject* pkEye = pkCopy->GetAt(0);
    NiAVObject* pkBall = pkCopy->GetAt(1);
    ASSERT_NE(pkEye, nullptr);
    NiTransformController* pkController =
        NiDynamicCast(NiTransformController, pkEye->GetController(&NiTransformController::ms_RTTI));
    ASSERT_NE(pkController, nullptr);
    NiLookAtInterpolator* pkClone = NiDynamicCast(NiLookAtInterpolator, pkController->GetInterpolator());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone, pkInterp);
    EXPECT_EQ(pkClone->GetLookAt(), pkBall);
    // Sub-interpolators are copied along with their owner. With a shared one, a change to the roll
    // of the original would reach the copy.
    EXPECT_NE(pkClone->GetRollInterpolator(), pkInterp->GetRollInterpolator());

    // Cloned alone, it keeps looking at the same object.
    NiObjectPtr spAlone = pkInterp->Clone();
    // The ball is not part of this clone, so there is no copy to redirect to and the pointer is
    // taken over as it is.
    EXPECT_EQ(static_cast<NiLookAtInterpolator*>(static_cast<NiObject*>(spAlone))->GetLookAt(), pkInterp->GetLookAt());

    // Saved and loaded with its scene, it looks at the loaded target.
    NiObjectPtr spLoaded = spRoot->CreateDeepCopy();
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spRoot->IsEqual(spLoaded));
}

// Objects that look at each other (or at an ancestor) compare without end otherwise.
TEST(LookAtInterpolator, MutualTargetsCompare)
{
    NiNodePtr spRoot = LaNode("root", NiPoint3(0, 0, 0));
    NiNodePtr spA = LaNode("a", NiPoint3(1, 0, 0));
    NiNodePtr spB = LaNode("b", NiPoint3(0, 1, 0));
    spRoot->AttachChild(spA);
    spRoot->AttachChild(spB);
    // The pairs make two kinds of cycle: a and b look at each other, and b also looks at the root
    // that contains it. Node b therefore carries two controllers.
    for (auto [pkFrom, pkTo] : {std::pair<NiNode*, NiNode*>{spA, spB}, {spB, spA}, {spB, spRoot}})
    {
        NiTransformControllerPtr spController = new NiTransformController;
        spController->SetInterpolator(new NiLookAtInterpolator(pkTo, NiLookAtInterpolator::X, false));
        spController->SetTarget(pkFrom);
    }
    // The old controller class keeps its own pointer to the object looked at, so it needs the same
    // cycle, here from a child to its ancestor.
    NiLookAtControllerPtr spOld = new NiLookAtController;
    spOld->SetLookAt(spRoot);
    spOld->SetTarget(spA);
    NiObjectPtr spCopy = spRoot->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    // Reaching this line is part of the check, since a comparison that followed the look-at
    // pointers would come back to where it began again and again.
    EXPECT_TRUE(spRoot->IsEqual(spCopy));
}

// An object looked at is held without a reference: one the file keeps outside every loaded
// scene would be released with the stream, so it is dropped at load (an update after it would
// read freed memory).
TEST(LookAtController, ObjectsOutsideTheLoadedScenesAreDropped)
{
    for (bool bInScene : {true, false})
    {
        LookScene kScene(bInScene);
        NiLookAtControllerPtr sp = new NiLookAtController;
        sp->SetLookAt(kScene.spBall);
        sp->SetTarget(kScene.spEye);
        // The ball is written in both rounds because the controller links to it. In the second
        // round it hangs below no node of the copy, so nothing would hold it after the load.
        NiObjectPtr spLoaded = kScene.spRoot->CreateDeepCopy();
        NiNode* pkLoaded = NiDynamicCast(NiNode, static_cast<NiObject*>(spLoaded));
        ASSERT_NE(pkLoaded, nullptr);
        NiLookAtController* pkController = NiDynamicCast(NiLookAtController, pkLoaded->GetAt(0)->GetControllers());
        ASSERT_NE(pkController, nullptr);
        // The expected object is the ball of the copy, child 1 of the loaded root, and not
        // kScene.spBall, which belongs to the original.
        if (bInScene)
            EXPECT_EQ(pkController->GetLookAt(), pkLoaded->GetAt(1));
        else
            EXPECT_EQ(pkController->GetLookAt(), nullptr);
        // By now the stream behind the deep copy is gone, so this runs the controller once with
        // its kept target and once with none.
        pkLoaded->Update(1.0f);
    }
}

// An object looked at in another top-level object of the file is dropped as well, by the
// controller and by the interpolator of a transform controller (its own, or an input of its blend
// interpolator, which the update reads through the blend): the model loaders keep the first
// top-level object alone past the stream, which lets the others go. One in the looking object's
// own scene is kept.
TEST(LookAtController, AnObjectInAnotherTopLevelObjectIsDropped)
{
    struct Case
    {
        const char* m_pcName;
        // The first function makes the eye look at the ball before saving; the second digs the
        // pointer out of the loaded eye. Neither lambda may capture anything, or it would not
        // convert to a plain function pointer.
        void (*m_pfnLook)(NiNode* pkEye, NiNode* pkBall);
        NiAVObject* (*m_pfnLookedAt)(NiNode* pkEye);
    };
    const Case akCases[] = {
        {"a look-at controller",
         [](NiNode* pkEye, NiNode* pkBall) {
             NiLookAtControllerPtr sp = new NiLookAtController;
             sp->SetLookAt(pkBall);
             // The target is set last, and from then on the eye's controller list holds the
             // controller. The local smart pointer may therefore go when the function returns.
             sp->SetTarget(pkEye);
         },
         [](NiNode* pkEye) { return NiDynamicCast(NiLookAtController, pkEye->GetControllers())->GetLookAt(); }},
        {"a look-at interpolator",
         [](NiNode* pkEye, NiNode* pkBall) {
             NiTransformControllerPtr sp = new NiTransformController;
             sp->SetInterpolator(new NiLookAtInterpolator(pkBall, NiLookAtInterpolator::X, false));
             sp->SetTarget(pkEye);
         },
         [](NiNode* pkEye) {
             auto* pkController = NiDynamicCast(NiTransformController, pkEye->GetControllers());
             return NiDynamicCast(NiLookAtInterpolator, pkController->GetInterpolator())->GetLookAt();
         }},
        {"a look-at interpolator inside a blend interpolator",
         [](NiNode* pkEye, NiNode* pkBall) {
             NiTransformControllerPtr sp = new NiTransformController;
             // The third argument is false, which asks for the plain blend interpolator and not
             // the accumulating one.
             NiBlendInterpolatorPtr spBlend = sp->CreateBlendInterpolator(0, false, false, 0.0f, 2);
             // This is the first interpolator added to an empty blend, so the lookup below finds
             // it at index 0.
             spBlend->AddInterpInfo(new NiLookAtInterpolator(pkBall, NiLookAtInterpolator::X, false), 1.0f);
             sp->SetInterpolator(spBlend);
             sp->SetEndKeyTime(2.0f); // the blend is updated where the time moves
             sp->SetTarget(pkEye);
         },
         [](NiNode* pkEye) {
             auto* pkController = NiDynamicCast(NiTransformController, pkEye->GetControllers());
             auto* pkBlend = NiDynamicCast(NiBlendInterpolator, pkController->GetInterpolator());
             return NiDynamicCast(NiLookAtInterpolator, pkBlend->GetInterpolator(0))->GetLookAt();
         }},
    };
    for (const Case& k : akCases)
        for (const bool bInScene : {true, false})
        {
            SCOPED_TRACE(std::string(k.m_pcName) + (bInScene ? ", in the scene" : ", another top-level object"));
            LookScene kScene(bInScene);
            k.m_pfnLook(kScene.spEye, kScene.spBall);
            // In the first round the ball is saved as a child of the root, in the second as a
            // top-level object of its own. The root has to come first in the list, because
            // LoadKeepingTheFirst hands back only the first one.
            const std::string kBytes =
                bInScene ? SavedStreamBytes({kScene.spRoot}) : SavedStreamBytes({kScene.spRoot, kScene.spBall});
            ASSERT_FALSE(kBytes.empty());
            NiNodePtr spLoaded = LoadKeepingTheFirst(kBytes, nullptr);
            ASSERT_NE(spLoaded, nullptr);
            // The loaded ball is looked up by its name, so the check does not depend on where in
            // the scene it hangs.
            EXPECT_EQ(k.m_pfnLookedAt(NiDynamicCast(NiNode, spLoaded->GetAt(0))),
                      bInScene ? spLoaded->GetObjectByName("ball") : nullptr);
            // The update runs when only the first top-level object is still held. A pointer to the
            // ball that had been kept in the second round would be read here after the ball was
            // released.
            spLoaded->Update(1.0f);
        }
}

// ---------------------------------------------------------------------------
// Transform controller

TEST(TransformController, WritesTheValidParts)
{
    struct Case
    {
        const char* m_pcName;
        NiQuatTransform m_kValue;
        NiPoint3 m_kTranslate;
        float m_fScale;
        bool m_bRotated;
    };
    // A quaternion holds half the angle: cos 0.25 and sin 0.25 on z describe a turn of 0.5 radians
    // about Z, not a quarter turn.
    NiQuaternion kQuarter(std::cos(0.25f), 0, 0, std::sin(0.25f));
    NiQuatTransform kOnlyRotation;
    kOnlyRotation.SetRotate(kQuarter);
    NiQuatTransform kNegativeScale;
    kNegativeScale.SetScale(-2.0f);
    // The expected values are either the ones supplied by the interpolator or the node's own start
    // values, (1, 2, 3) and 3. A channel the interpolator leaves invalid must show the latter.
    const Case akCases[] = {
        {"rotation only", kOnlyRotation, {1, 2, 3}, 3.0f, true},
        {"a negative scale is applied positive", kNegativeScale, {1, 2, 3}, 2.0f, false},
        {"everything", NiQuatTransform(NiPoint3(4, 5, 6), kQuarter, 0.5f), {4, 5, 6}, 0.5f, true},
    };
    for (const Case& k : akCases)
    {
        NiNodePtr spNode = LaNode("n", NiPoint3(1, 2, 3));
        // The scale starts at 3, which no case supplies, so a scale that was written can be told
        // from one that was left alone.
        spNode->SetScale(3.0f);
        NiTransformControllerPtr sp = new NiTransformController;
        sp->SetInterpolator(new NiTransformInterpolator(k.m_kValue));
        sp->SetTarget(spNode);
        sp->ResetTimeExtrema();
        sp->Update(1.0f);
        EXPECT_EQ(spNode->GetTranslate(), k.m_kTranslate) << k.m_pcName;
        EXPECT_FLOAT_EQ(spNode->GetScale(), k.m_fScale) << k.m_pcName;
        NiMatrix3 kIdentity;
        kIdentity.MakeIdentity();
        LaExpectNear(spNode->GetRotate(), k.m_bRotated ? LaRotationOf(kQuarter) : kIdentity, k.m_pcName);
    }
}

TEST(TransformController, PoseAndBlendInterpolators)
{
    NiNodePtr spNode = LaNode("n", NiPoint3(1, 2, 3));
    spNode->SetScale(2.0f);
    NiTransformControllerPtr sp = new NiTransformController;
    sp->SetTarget(spNode);
    EXPECT_TRUE(sp->IsTransformController());

    // The pose interpolator takes a snapshot of the target's current local transform and returns
    // it as a constant.
    NiInterpolatorPtr spPose = sp->CreatePoseInterpolator(0);
    NiQuatTransform kPose;
    ASSERT_TRUE(spPose->Update(0.0f, spNode, kPose));
    EXPECT_EQ(kPose.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_FLOAT_EQ(kPose.GetScale(), 2.0f);

    // Synchronising drops the keys of every channel the target supplies.
    NiTransformDataPtr spData = new NiTransformData;
    // The keys move between (0, 0, 0) and (9, 9, 9), so neither of them can be mistaken for the
    // (7, 7, 7) the node is given below.
    K::KeyPos* pk = static_cast<K::KeyPos*>(K::NewKeys(K::KEY_POSITION, K::INTERP_LINEAR, 2));
    pk[0] = {0, {0, 0, 0}};
    pk[1] = {1, {9, 9, 9}};
    spData->SetPosKeys(pk, 2, K::INTERP_LINEAR);
    NiTransformInterpolatorPtr spKeyed = new NiTransformInterpolator(spData);
    spNode->SetTranslate(NiPoint3(7, 7, 7));
    sp->SynchronizePoseInterpolator(spKeyed);
    // The keys must go because a keyed channel takes its value from them and not from the pose.
    // The count can be read from spData since the interpolator works on this same object.
    EXPECT_EQ(spData->GetNumPosKeys(), 0u);
    EXPECT_EQ(spKeyed->GetPoseValue().GetTranslate(), NiPoint3(7, 7, 7));

    // The two calls differ in the third argument alone, and it decides which blend class is
    // created.
    NiBlendInterpolatorPtr spPlain = sp->CreateBlendInterpolator(0, true, false, 0.0f, 2);
    NiBlendInterpolatorPtr spAccum = sp->CreateBlendInterpolator(0, true, true, 0.0f, 2);
    EXPECT_STREQ(spPlain->GetRTTI()->GetName(), "NiBlendTransformInterpolator");
    EXPECT_STREQ(spAccum->GetRTTI()->GetName(), "NiBlendAccumTransformInterpolator");
    EXPECT_TRUE(sp->InterpolatorIsCorrectType(spKeyed, 0));
    // A float interpolator cannot supply a transform, so the controller has to refuse it for its
    // channel.
    NiFloatInterpolatorPtr spFloat = new NiFloatInterpolator(1.0f);
    EXPECT_FALSE(sp->InterpolatorIsCorrectType(spFloat, 0));
}

// ---------------------------------------------------------------------------
// Old controllers running themselves

TEST(LookAtController, RotatesTowardsItsObject)
{
    struct Case
    {
        const char* m_pcName;
        NiPoint3 m_kLookAt;
        uint16_t m_usFlags;
        NiMatrix3 m_kExpected;
    };
    // The flags combine two things: 0x1 flips, and 0x2 selects axis Y in place of X, so 0x3 is Y
    // flipped and 0x1 is X flipped. The first three matrices equal those expected of the look-at
    // interpolator for the same targets; the two must agree, because old controllers are converted
    // into that interpolator.
    const Case akCases[] = {
        {"axis Y, flipped", {0, 10, 0}, 0x3, LaColumns({-1, 0, 0}, {0, 1, 0}, {0, 0, -1})},
        {"straight above uses Y as reference", {0, 0, 10}, 0x1, LaColumns({0, 0, 1}, {0, 1, 0}, {-1, 0, 0})},
        {"straight below uses Y as reference", {0, 0, -10}, 0x1, LaColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0})},
        {"same position gives the identity", {0, 0, 0.01f}, 0x1, LaColumns({1, 0, 0}, {0, 1, 0}, {0, 0, 1})},
    };
    for (const Case& k : akCases)
    {
        NiNodePtr spLookAt = LaNode("at", k.m_kLookAt);
        spLookAt->Update(0.0f);
        NiNodePtr spNode = LaNode("n", NiPoint3(0, 0, 0));
        // The node starts with a quarter turn about Z, so the identity expected in the last case
        // cannot come from a controller that did nothing.
        spNode->SetRotate(LaColumns({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
        NiLookAtControllerPtr sp = new NiLookAtController;
        // The rotation follows from positions alone, so this controller has no use for a scaled
        // time.
        EXPECT_FALSE(sp->GetComputeScaledTime());
        sp->SetLookAt(spLookAt);
        sp->SetLookAtFlags(k.m_usFlags);
        sp->SetTarget(spNode);
        sp->Update(0.0f);
        LaExpectNear(spNode->GetRotate(), k.m_kExpected, k.m_pcName);
    }
}

TEST(RollController, RollsCompoundOntoTheRotation)
{
    NiNodePtr spNode = LaNode("n", NiPoint3(0, 0, 0));
    NiMatrix3 kStart;
    kStart.MakeXRotation(0.3f);
    spNode->SetRotate(kStart);
    NiRollControllerPtr sp = new NiRollController;
    // The roll rises from 0 to 1 over ten seconds, so the updates at 2 and 5 give 0.2 and 0.5.
    sp->SetFloatData(LaFloatKeys({{0, 0}, {10, 1}}));
    sp->SetBeginKeyTime(0);
    sp->SetEndKeyTime(10);
    sp->SetCycleType(NiTimeController::CLAMP);
    sp->SetTarget(spNode);
    sp->Update(2.0f);
    sp->Update(5.0f);
    // Every update multiplies its roll onto the rotation the node has at that moment, so both
    // rolls remain in the result. It depends on which updates were run and not only on the last
    // time, and a change that set the rotation afresh would fail here.
    NiMatrix3 kExpected = kStart * NiLookAtInterpolator::RollRotation(0.2f) * NiLookAtInterpolator::RollRotation(0.5f);
    LaExpectNear(spNode->GetRotate(), kExpected, "two rolls");
}

TEST(PathController, MovesItsTargetAlongThePath)
{
    K::KeyPos* pkPath = static_cast<K::KeyPos*>(K::NewKeys(K::KEY_POSITION, K::INTERP_LINEAR, 2));
    // The times of the path keys are a position along the path and not seconds; the percentage
    // keys set further down map seconds onto it.
    pkPath[0] = {0, {0, 0, 0}};
    pkPath[1] = {1, {10, 0, 0}};
    NiPosDataPtr spPath = new NiPosData;
    spPath->SetKeys(pkPath, 2, K::INTERP_LINEAR);

    NiNodePtr spNode = LaNode("n", NiPoint3(3, 3, 3));
    NiPathControllerPtr sp = new NiPathController;
    sp->SetPathData(spPath);
    sp->SetBeginKeyTime(0);
    sp->SetEndKeyTime(2);
    sp->SetCycleType(NiTimeController::CLAMP);
    sp->SetTarget(spNode);
    // Without percentage keys it leaves its target where it is.
    sp->Update(1.0f);
    EXPECT_EQ(spNode->GetTranslate(), NiPoint3(3, 3, 3));

    // The percentage rises from 0 to 1 over two seconds, so 1.5 gives 0.75, and 0.75 of a path of
    // length 10 is the x of 7.5 checked below.
    sp->SetPctData(LaFloatKeys({{0, 0}, {2, 1}}));
    sp->GetCurve().SetFlag(NiPathCurve::CONSTANT_SPEED, true);
    sp->GetCurve().SetFlag(NiPathCurve::FOLLOW, true);
    sp->GetCurve().SetFlag(NiPathCurve::FLIP, true);
    // Constant speed converts the percentage by the lengths of the path's segments. The flags were
    // set directly on the curve, so the lengths are refreshed by hand before the next update uses
    // them.
    sp->RefreshArcLengths();
    sp->Update(1.5f);
    EXPECT_NEAR(spNode->GetTranslate().x, 7.5f, 1e-4f);
    // The path runs along +x, and flipping turns the node's X axis to -x. Z stays upright, and Y
    // follows as Z x X: (0, 0, 1) x (-1, 0, 0) = (0, -1, 0).
    LaExpectNear(spNode->GetRotate(), LaColumns({-1, 0, 0}, {0, -1, 0}, {0, 0, 1}), "flipped follow");

    // Copies made alone have no target; they are compared on one of their own.
    NiObjectPtr spCopy = spNode->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spNode->IsEqual(spCopy));
    NiObjectPtr spClone = sp->Clone();
    NiPathController* pkClone = static_cast<NiPathController*>(static_cast<NiObject*>(spClone));
    NiNodePtr spOther = LaNode("other", NiPoint3(0, 0, 0));
    pkClone->SetTarget(spOther);
    EXPECT_TRUE(sp->IsEqual(pkClone));
    // The clone has path data of its own, so the equality above compares contents and does not
    // succeed merely because both point to one object.
    EXPECT_NE(pkClone->GetPathData(), sp->GetPathData());
}

// ---------------------------------------------------------------------------
// Files before 10.1.0.104

// A 10.1.0.103 file built record by record.
class LaOldNif
{
public:
    // Stores a record and returns its index, which is the number other records use to link to it.
    // Each type name is kept once, and records refer to it by position. Links are plain numbers,
    // so a record may name one that is added later, provided the order of the Add calls makes the
    // number come true.
    uint32_t Add(const std::string& kType, const NifBytes& kRecord)
    {
        uint16_t usType = 0;
        while (usType < m_kTypes.size() && m_kTypes[usType] != kType)
            usType++;
        // The search ran to the end without a match, so usType is already the index that the new
        // name is about to receive.
        if (usType == m_kTypes.size())
            m_kTypes.push_back(kType);
        m_kTypeOf.push_back(usType);
        m_kRecords.push_back(kRecord);
        return static_cast<uint32_t>(m_kRecords.size() - 1);
    }
    // Lays the file out in the order the loader reads it: header, type names, one type index for
    // each record, groups, the records back to back and the single top-level link. No record sizes
    // are written, so one missing or extra field shifts everything that follows it.
    NifBytes Bytes(uint32_t uiTop) const
    {
        NifBytes k;
        k.Header(NI_STREAM_VERSION(10, 1, 0, 103), static_cast<uint32_t>(m_kRecords.size()));
        k.U16(static_cast<uint16_t>(m_kTypes.size()));
        for (const std::string& kType : m_kTypes)
            k.Str(kType);
        for (uint16_t us : m_kTypeOf)
            k.U16(us);
        k.U32(0); // groups
        for (const NifBytes& kRecord : m_kRecords)
            k.Raw(std::string(kRecord.Data(), static_cast<size_t>(kRecord.Size())));
        return k.U32(1).U32(uiTop);
    }

    static NifBytes Node(const std::string& kName, uint32_t uiController, const NiPoint3& kAt,
                         const std::vector<uint32_t>& kChildren)
    {
        NifBytes k;
        k.U32(0).Str(kName).U32(0).U32(uiController); // group, name, extra data, controller
        k.U16(0).F32(kAt.x).F32(kAt.y).F32(kAt.z);
        // Nine floats of an identity rotation, then the scale of 1.
        k.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);
        k.U32(0).U32(0xFFFFFFFF); // properties, collision
        k.U32(static_cast<uint32_t>(kChildren.size()));
        for (uint32_t ui : kChildren)
            k.U32(ui);
        return k.U32(0); // effects
    }
    // The time-controller part: active, clamped, the given frequency, phase and key range.
    static NifBytes Controller(uint32_t uiNext, uint32_t uiTarget, float fFrequency = 1.0f, float fPhase = 0.0f)
    {
        NifBytes k;
        // A next link of 0xFFFFFFFF ends the controller chain. The key range is fixed at 0 to 4,
        // which the keys used in the old file span as well, and the target has to be the index of
        // the node that carries the controller.
        k.U32(0).U32(uiNext).U16(0x0C).F32(fFrequency).F32(fPhase).F32(0).F32(4).U32(uiTarget);
        return k;
    }

private:
    std::vector<std::string> m_kTypes;
    std::vector<uint16_t> m_kTypeOf;
    std::vector<NifBytes> m_kRecords;
};

// Joins the common controller part with the fields of one class, which must follow it directly.
// The first argument is taken by value, so the bytes passed in are not altered.
NifBytes LaAppend(NifBytes k, const NifBytes& kMore)
{
    return k.Raw(std::string(kMore.Data(), static_cast<size_t>(kMore.Size())));
}

// Node 0 "eye" carries a look-at controller (1), a keyframe controller (2) whose data (6)
// has position, rotation and scale keys, and a roll controller (3); node 4 "ball" is looked
// at; node 7 "mover" has a path controller (8) over path (9) and percentage (10) data; the
// root (5) holds them.
NifBytes LaOldControllerFile()
{
    // The links below are literal indices, so the Add calls must keep their order: moving one
    // record renumbers those behind it and breaks the links to them.
    LaOldNif k;
    k.Add("NiNode", LaOldNif::Node("eye", 1, {0, 0, 0}, {}));
    // The flags 0x3 stand for axis Y, flipped, and the test finds both again on the converted
    // interpolator. The link 4 is the ball.
    k.Add("NiLookAtController", LaAppend(LaOldNif::Controller(2, 0), NifBytes().U16(0x3).U32(4)));
    k.Add("NiKeyframeController", LaAppend(LaOldNif::Controller(3, 0), NifBytes().U32(6)));
    // The last controller in the eye's chain. Its data is record 11, the second of the two float
    // data records at the end, and it has a phase of 0.5.
    k.Add("NiRollController", LaAppend(LaOldNif::Controller(0xFFFFFFFF, 0, 1.0f, 0.5f), NifBytes().U32(11)));
    k.Add("NiNode", LaOldNif::Node("ball", 0xFFFFFFFF, {0, 10, 0}, {}));
    k.Add("NiNode", LaOldNif::Node("root", 0xFFFFFFFF, {0, 0, 0}, {0, 4, 7}));
    NifBytes kKeys;
    kKeys.U32(0);                                                                // group
    // Two keys of type 1, each a time followed by the quaternion with w first: the identity at 0
    // and a half turn about Z at 4. The look-at supplies the rotation after the conversion, so the
    // test does not look for these keys.
    kKeys.U32(2).U32(1).F32(0).F32(1).F32(0).F32(0).F32(0);                      // rotation keys
    kKeys.F32(4).F32(0).F32(0).F32(0).F32(1);                                    //
    // The position climbs along z from 0 to 8 in four seconds, so the test can expect 4 halfway
    // through.
    kKeys.U32(2).U32(1).F32(0).F32(0).F32(0).F32(0).F32(4).F32(0).F32(0).F32(8); // position keys
    kKeys.U32(2).U32(1).F32(0).F32(1).F32(4).F32(3);                             // scale keys
    k.Add("NiKeyframeData", kKeys);
    k.Add("NiNode", LaOldNif::Node("mover", 8, {0, 0, 0}, {}));
    NifBytes kPath;
    // After the flags come the bank direction of -1, the largest bank angle of 0.5, a further
    // float, the follow axis 1 and the links to the path and percentage data. The test reads all
    // but that further float back from the converted interpolator, directly or through the
    // movement.
    kPath.U16(0x3 | 0x10 | 0x20).U32(static_cast<uint32_t>(-1)).F32(0.5f).F32(0.1f).U16(1).U32(9).U32(10);
    k.Add("NiPathController", LaAppend(LaOldNif::Controller(0xFFFFFFFF, 7, 2.0f, 0.5f), kPath));
    k.Add("NiPosData", NifBytes().U32(0).U32(2).U32(1).F32(0).F32(0).F32(0).F32(0).F32(1).F32(10).F32(0).F32(0));
    // The percentage keys of the path, from 0 to 1 over four seconds. The similar record after
    // them rises to 2 and belongs to the roll.
    k.Add("NiFloatData", NifBytes().U32(0).U32(2).U32(1).F32(0).F32(0).F32(4).F32(1));
    k.Add("NiFloatData", NifBytes().U32(0).U32(2).U32(1).F32(0).F32(0).F32(4).F32(2));
    return k.Bytes(5);
}

TEST(LegacyControllers, OldFileLoadsAsInterpolatorControllers)
{
    NifBytes kFile = LaOldControllerFile();
    NiStream kLoad;
    // The conversion happens inside Load. The test calls nothing else before it looks at the
    // controllers.
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    NiNode* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);

    // The eye: one transform controller with a look-at interpolator, whose translation and
    // scale come from the keyframe data and whose roll comes from the roll controller.
    NiAVObject* pkEye = pkRoot->GetObjectByName("eye");
    ASSERT_NE(pkEye, nullptr);
    ASSERT_NE(pkEye->GetControllers(), nullptr);
    // Three old controllers went in and one came out: the keyframe and roll controllers have been
    // folded into the look-at interpolator and must not remain in the chain, where they would
    // write to the node as well.
    EXPECT_EQ(pkEye->GetControllers()->GetChainLength(), 1u);
    NiTransformController* pkEyeCtlr = NiDynamicCast(NiTransformController, pkEye->GetControllers());
    ASSERT_NE(pkEyeCtlr, nullptr);
    NiLookAtInterpolator* pkLookAt = NiDynamicCast(NiLookAtInterpolator, pkEyeCtlr->GetInterpolator());
    ASSERT_NE(pkLookAt, nullptr);
    EXPECT_EQ(pkLookAt->GetLookAt(), pkRoot->GetObjectByName("ball"));
    EXPECT_TRUE(pkLookAt->GetFlip());
    EXPECT_EQ(pkLookAt->GetAxis(), NiLookAtInterpolator::Y);
    NiPoint3Interpolator* pkPos = NiDynamicCast(NiPoint3Interpolator, pkLookAt->GetTranslateInterpolator());
    ASSERT_NE(pkPos, nullptr);
    ASSERT_NE(pkPos->GetData(), nullptr);
    EXPECT_EQ(pkPos->GetData()->GetNumKeys(), 2u);
    NiFloatInterpolator* pkScale = NiDynamicCast(NiFloatInterpolator, pkLookAt->GetScaleInterpolator());
    ASSERT_NE(pkScale, nullptr);
    ASSERT_NE(pkScale->GetData(), nullptr);
    EXPECT_EQ(pkScale->GetData()->GetNumKeys(), 2u);
    NiFloatInterpolator* pkRoll = NiDynamicCast(NiFloatInterpolator, pkLookAt->GetRollInterpolator());
    ASSERT_NE(pkRoll, nullptr);
    ASSERT_NE(pkRoll->GetData(), nullptr);
    EXPECT_EQ(pkRoll->GetData()->GetNumKeys(), 2u);
    // The roll controller's timing moved over; the time range covers the sub-interpolators.
    EXPECT_FLOAT_EQ(pkEyeCtlr->GetBeginKeyTime(), 0.0f);
    EXPECT_FLOAT_EQ(pkEyeCtlr->GetEndKeyTime(), 4.0f);
    NiQuatTransform kValue;
    ASSERT_TRUE(pkLookAt->Update(2.0f, pkEye, kValue));
    // Time 2 is halfway through the keys from 0 to 4: z is 8 / 2 = 4 and the scale is (1 + 3) / 2
    // = 2.
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(0, 0, 4));
    EXPECT_FLOAT_EQ(kValue.GetScale(), 2.0f);

    // The mover: a transform controller with a path interpolator and the old timing (not
    // the phase).
    NiAVObject* pkMover = pkRoot->GetObjectByName("mover");
    ASSERT_NE(pkMover, nullptr);
    ASSERT_NE(pkMover->GetControllers(), nullptr);
    EXPECT_EQ(pkMover->GetControllers()->GetChainLength(), 1u);
    NiTransformController* pkMoverCtlr = NiDynamicCast(NiTransformController, pkMover->GetControllers());
    ASSERT_NE(pkMoverCtlr, nullptr);
    EXPECT_FLOAT_EQ(pkMoverCtlr->GetFrequency(), 2.0f);
    EXPECT_FLOAT_EQ(pkMoverCtlr->GetPhase(), 0.0f);
    EXPECT_FLOAT_EQ(pkMoverCtlr->GetEndKeyTime(), 4.0f);
    EXPECT_TRUE(pkMoverCtlr->GetActive());
    NiPathInterpolator* pkPath = NiDynamicCast(NiPathInterpolator, pkMoverCtlr->GetInterpolator());
    ASSERT_NE(pkPath, nullptr);
    // The file stored 0x3 | 0x10 | 0x20 = 0x33. The mask 0x7E leaves out the lowest bit, which
    // this test does not pin down, and 0x32 remains.
    EXPECT_EQ(pkPath->GetFlags() & 0x7E, 0x32);
    EXPECT_EQ(pkPath->GetBankDir(), -1);
    EXPECT_FLOAT_EQ(pkPath->GetMaxBankAngle(), 0.5f);
    EXPECT_EQ(pkPath->GetFollowAxis(), 1);
    // The file holds no length; it has to be worked out from the path keys, which run from x = 0
    // to x = 10.
    EXPECT_FLOAT_EQ(pkPath->GetTotalPathLength(), 10.0f);
    ASSERT_TRUE(pkPath->Update(2.0f, pkMover, kValue));
    // The interpolator is updated directly, so the controller's frequency of 2 plays no part: time
    // 2 gives the percentage 0.5, which is x = 5.
    EXPECT_NEAR(kValue.GetTranslate().x, 5.0f, 1e-4f);
}

TEST(LegacyControllers, NewerFilesAndLoneRollsAreLeftAlone)
{
    NiNodePtr spNode = LaNode("n", NiPoint3(0, 0, 0));
    NiLookAtControllerPtr spLookAt = new NiLookAtController;
    spLookAt->SetTarget(spNode);
    NiStream kNewer;
    kNewer.SetFileVersion(NI_STREAM_VERSION(10, 1, 0, 104));
    NiConvertLegacyControllers(kNewer, spNode);
    EXPECT_EQ(spNode->GetControllers(), static_cast<NiTimeController*>(spLookAt));

    // A roll with no look-at to roll is dropped; a look-at without a transform controller
    // gets a new one.
    NiRollControllerPtr spRoll = new NiRollController;
    // The look-at controller from above is still on the node, so the conversion meets both of
    // them. The smart pointers here keep the two old objects alive when it takes them off the
    // node.
    spRoll->SetTarget(spNode);
    NiStream kOld;
    kOld.SetFileVersion(NI_STREAM_VERSION(10, 1, 0, 103));
    NiConvertLegacyControllers(kOld, spNode);
    ASSERT_NE(spNode->GetControllers(), nullptr);
    // The single controller left is the new transform controller, so neither old one stayed behind
    // in the chain.
    EXPECT_EQ(spNode->GetControllers()->GetChainLength(), 1u);
    NiTransformController* pk = NiDynamicCast(NiTransformController, spNode->GetControllers());
    ASSERT_NE(pk, nullptr);
    NiLookAtInterpolator* pkInterp = NiDynamicCast(NiLookAtInterpolator, pk->GetInterpolator());
    ASSERT_NE(pkInterp, nullptr);
    EXPECT_EQ(pkInterp->GetRollInterpolator(), nullptr);
    // There was no keyframe controller to take position keys from, so the new interpolator has no
    // translation source and leaves the node where it stands.
    EXPECT_EQ(pkInterp->GetTranslateInterpolator(), nullptr);
}
// The old file joins the loader's fuzz corpus (run on purpose, see AnimationFuzzSeeds).
TEST(AnimationFuzzSeeds, DISABLED_WriteOldControllerSeed)
{
    // The seed is the same file the loading test uses, so a change to the builder reaches both.
    // GoogleTest skips names beginning with DISABLED_ unless told otherwise, which keeps an
    // ordinary run from writing the seed.
    NifBytes k = LaOldControllerFile();
    WriteAnimationFuzzSeed("seed-anim-old-controllers.nif", k.Data(), k.Size());
}
} // namespace
