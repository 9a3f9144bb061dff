// The multi-target transform controller: slots, the update of each driven object from its
// blend interpolator (selective-update flag, partial values, negative scale) and cloning.
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
// Turns the selective-update flag on, because the controller leaves an object without it
// untouched. The "no selective-update flag" case further down switches it off again to show that.
NiNodePtr MultiTargetNode(const char* pcName)
{
    NiNodePtr sp = new NiNode;
    sp->SetName(NiFixedString(pcName));
    sp->SetSelectiveUpdate(true);
    return sp;
}

// A channel that is not asked for is not set and so stays invalid, which is how the tests get an
// interpolator that yields, say, a rotation but no translation. fScale is ignored when bScale is
// false.
NiQuatTransform PartialValue(bool bTranslate, bool bRotate, bool bScale, float fScale)
{
    NiQuatTransform k;
    if (bTranslate)
        k.SetTranslate(NiPoint3(1, 2, 3));
    if (bRotate)
        k.SetRotate(NiQuaternion(0.0f, 0.0f, 0.0f, 1.0f)); // half a turn about z
    if (bScale)
        k.SetScale(fScale);
    return k;
}

TEST(MultiTargetTransformController, SlotsAndNames)
{
    NiNodePtr spA = MultiTargetNode("a");
    NiNodePtr spB = MultiTargetNode("b");
    NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(2);
    // With both slots still empty, a lookup by name must report a miss.
    EXPECT_EQ(sp->GetInterpolatorIndex("a"), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_EQ(sp->AddInterpolatorTarget(spA), 0u);
    // Taking a slot also raises the force-transforms flag on the target. The refused node below
    // must not get it.
    EXPECT_TRUE(spA->GetForceTransforms());
    EXPECT_EQ(sp->AddInterpolatorTarget(spB), 1u);

    // Both slots are taken by now. A third target is refused with INVALID_INDEX rather than making
    // the controller grow, and the refusal leaves no mark on the node.
    NiNodePtr spC = MultiTargetNode("c");
    EXPECT_EQ(sp->AddInterpolatorTarget(spC), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_FALSE(spC->GetForceTransforms());
    EXPECT_EQ(sp->GetInterpolatorTarget(1), static_cast<NiAVObject*>(spB));

    EXPECT_EQ(sp->GetInterpolatorIndex("b"), 1u);
    // A null name counts as a plain miss, just like the unknown name "z".
    EXPECT_EQ(sp->GetInterpolatorIndex(nullptr), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_EQ(sp->GetInterpolatorIndex("z"), NiMultiTargetTransformController::INVALID_INDEX);
    EXPECT_STREQ(sp->GetInterpolatorID(0), "a");
    // The blend interpolator of a slot is the embedded one, whichever way it is asked for.
    EXPECT_EQ(sp->GetInterpolator(1), sp->CreateBlendInterpolator(1, true, false, 0, 2));
    EXPECT_NE(sp->GetInterpolator(0), sp->GetInterpolator(1));
    // Valid indices are 0 and 1. The first index past the end gives null.
    EXPECT_EQ(sp->GetInterpolator(2), nullptr);

    // The pose interpolator starts from the target's current local transform, so the translation
    // has to be set before it is created. The scale was not touched and comes out as the node's 1.
    spA->SetTranslate(4, 5, 6);
    NiTransformInterpolatorPtr spPose = NiDynamicCast(NiTransformInterpolator, sp->CreatePoseInterpolator(0));
    ASSERT_TRUE(spPose);
    EXPECT_EQ(spPose->GetPoseValue().GetTranslate(), NiPoint3(4, 5, 6));
    EXPECT_EQ(spPose->GetPoseValue().GetScale(), 1.0f);
}

// One row holds the channels the interpolator supplies and the state the bone must end in. For a
// channel that is not written, the expected value is the bone's own starting value: (7,7,7),
// unturned, or 0.5.
struct UpdateCase
{
    const char* m_pcName;
    bool m_bSelective;
    bool m_bTranslate, m_bRotate, m_bScale;
    float m_fScale;
    NiPoint3 m_kExpectTranslate;
    bool m_bExpectTurned;
    float m_fExpectScale;
};

TEST(MultiTargetTransformController, UpdateWritesTheValidChannels)
{
    const UpdateCase akCases[] = {
        {"every channel", true, true, true, true, 2.0f, NiPoint3(1, 2, 3), true, 2.0f},
        {"rotation alone", true, false, true, false, 0.0f, NiPoint3(7, 7, 7), true, 0.5f},
        {"negative scale is stored as its size", true, false, false, true, -3.0f, NiPoint3(7, 7, 7), false, 3.0f},
        {"no selective-update flag", false, true, true, true, 2.0f, NiPoint3(7, 7, 7), false, 0.5f},
    };
    for (const UpdateCase& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiNodePtr spBone = MultiTargetNode("bone");
        spBone->SetSelectiveUpdate(k.m_bSelective);
        // These starting values differ from everything the interpolators supply, so a channel
        // written by mistake, or left out by mistake, shows up in the comparison.
        spBone->SetTranslate(7, 7, 7);
        spBone->SetScale(0.5f);
        NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(1);
        ASSERT_EQ(sp->AddInterpolatorTarget(spBone), 0u);
        // The slot's own blend interpolator is fetched, and the input is added to that. The
        // controller reads the blend, not the input directly.
        NiBlendInterpolator* pkBlend = sp->CreateBlendInterpolator(0);
        ASSERT_NE(
            pkBlend->AddInterpInfo(
                new NiTransformInterpolator(PartialValue(k.m_bTranslate, k.m_bRotate, k.m_bScale, k.m_fScale)), 1),
            NiBlendInterpolator::INVALID_INDEX);

        // The input holds a constant pose without keys, so the time chosen here has no effect on
        // the values.
        sp->Update(0.5f);
        EXPECT_EQ(spBone->GetTranslate(), k.m_kExpectTranslate);
        EXPECT_EQ(spBone->GetScale(), k.m_fExpectScale);
        // Half a turn about z sends x to -x.
        NiPoint3 kX = spBone->GetRotate() * NiPoint3(1, 0, 0);
        EXPECT_NEAR(kX.x, k.m_bExpectTurned ? -1.0f : 1.0f, 1e-5f);
    }
}

// Keys of each channel a bone's interpolator may hold: none (the pose alone), rotation, rotation
// and position, all three.
NiTransformInterpolator* KeyedInput(bool bRotate, bool bTranslate, bool bScale, const NiQuatTransform& kPose)
{
    using K = NiAnimationKey;
    // The data object is attached at the end if at least one channel has keys. Otherwise this
    // smart pointer releases it on return.
    NiTransformDataPtr spData = new NiTransformData;
    if (bRotate)
    {
        // The three rotations are unit quaternions, for example 0.8² + 0.6² = 1 for the middle
        // one. The key array is handed to the data object and is not freed here.
        auto* pkRot = static_cast<K::KeyRot*>(K::NewKeys(K::KEY_ROTATION, K::INTERP_LINEAR, 3));
        pkRot[0] = {0.0f, NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f)};
        pkRot[1] = {0.5f, NiQuaternion(0.8f, 0.0f, 0.6f, 0.0f)};
        pkRot[2] = {1.0f, NiQuaternion(0.0f, 0.6f, 0.0f, 0.8f)};
        spData->SetRotKeys(pkRot, 3, K::INTERP_LINEAR);
    }
    if (bTranslate)
    {
        auto* pkPos = static_cast<K::KeyPos*>(K::NewKeys(K::KEY_POSITION, K::INTERP_LINEAR, 2));
        pkPos[0] = {0.0f, NiPoint3(0.1f, -2.0f, 3.0f)};
        pkPos[1] = {1.0f, NiPoint3(5.0f, 0.3f, -1.0f)};
        spData->SetPosKeys(pkPos, 2, K::INTERP_LINEAR);
    }
    if (bScale)
    {
        auto* pkScale = static_cast<K::KeyFloat*>(K::NewKeys(K::KEY_FLOAT, K::INTERP_LINEAR, 2));
        pkScale[0] = {0.0f, 1.0f};
        pkScale[1] = {1.0f, 0.7f};
        spData->SetScaleKeys(pkScale, 2, K::INTERP_LINEAR);
    }
    // The pose supplies the channels that have no keys. The pointer is returned raw, so the caller
    // must pass it on to an owner at once, as both calls below do.
    NiTransformInterpolator* pk = new NiTransformInterpolator(kPose);
    if (bRotate || bTranslate || bScale)
        pk->SetData(spData);
    return pk;
}

// A bone driven by one keyed interpolator takes the interpolator's value in place: it must be what
// the interpolator's own update gives, at every time the bone is asked (forward, the same time
// again, backward, past the end, and under a manager the input's own time, none included).
TEST(MultiTargetTransformController, ABoneOfOneKeyedInputTakesTheInputsOwnValue)
{
    struct SCase
    {
        const char* m_pcName;
        bool m_bRotate, m_bTranslate, m_bScale, m_bPose, m_bManaged;
    };
    const SCase akCases[] = {
        {"rotation keys", true, false, false, true, false},
        {"rotation and position keys", true, true, false, true, false},
        {"every channel keyed", true, true, true, true, false},
        {"the pose alone", false, false, false, true, false},
        {"no keys and no pose", false, false, false, false, false},
        {"every channel keyed, under a manager", true, true, true, true, true},
    };
    // Keys end at 1.0, so 1.5 lies past them. In the managed case the input gets 2 minus each
    // time: 1.9, 1.65, 1.65, 1.1, 1.8, 0.5, none, 1.4. There 1.5 is the entry that lands within
    // the keys, exactly on the middle rotation key.
    const float afTimes[] = {0.1f, 0.35f, 0.35f, 0.9f, 0.2f, 1.5f, NiInterpolator::INVALID_FLOAT, 0.6f};
    for (const SCase& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        // Without a pose all channels are invalid, so with no keys either the bone has to keep the
        // transform it was given below.
        const NiQuatTransform kPose = k.m_bPose ? PartialValue(true, true, true, 1.25f) : NiQuatTransform();
        NiNodePtr spBone = MultiTargetNode("bone");
        spBone->SetTranslate(7, 7, 7);
        spBone->SetScale(0.5f);
        NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(1);
        ASSERT_EQ(sp->AddInterpolatorTarget(spBone), 0u);
        NiBlendInterpolator* pkBlend = sp->CreateBlendInterpolator(0);
        pkBlend->SetManagerControlled(k.m_bManaged);
        const uint8_t ucIndex =
            pkBlend->AddInterpInfo(KeyedInput(k.m_bRotate, k.m_bTranslate, k.m_bScale, kPose), 1.0f);
        ASSERT_NE(ucIndex, NiBlendInterpolator::INVALID_INDEX);
        // The same input alone, asked through its own update.
        NiTransformInterpolatorPtr spTwin = KeyedInput(k.m_bRotate, k.m_bTranslate, k.m_bScale, kPose);
        // Declared outside the time loop on purpose: a channel without a valid value keeps what
        // the previous step left, and the expectation has to carry that over just as the bone
        // does.
        NiTransform kExpected = spBone->GetLocalTransform();
        for (float fTime : afTimes)
        {
            // Unmanaged, the controller's time reaches the input; a manager sets the input's own
            // (here the controller's time backward from 2), the invalid time meaning none.
            const float fControllerTime = fTime == NiInterpolator::INVALID_FLOAT ? 0.75f : fTime;
            float fInputTime = fControllerTime;
            if (k.m_bManaged)
            {
                fInputTime = fTime == NiInterpolator::INVALID_FLOAT ? fTime : 2.0f - fTime;
                // The input's time must be set before the controller updates, since that update
                // reads it.
                pkBlend->SetTime(fInputTime, ucIndex);
            }
            NiQuatTransform kValue;
            // With no input time the twin is not asked at all, and the bone is expected to stay as
            // the previous step left it.
            if (fInputTime != NiInterpolator::INVALID_FLOAT && spTwin->Update(fInputTime, nullptr, kValue))
            {
                if (kValue.IsTranslateValid())
                    kExpected.m_Translate = kValue.GetTranslate();
                if (kValue.IsRotateValid())
                    kValue.GetRotate().ToRotation(kExpected.m_Rotate);
                if (kValue.IsScaleValid())
                    kExpected.m_fScale = std::fabs(kValue.GetScale());
            }
            sp->Update(fControllerTime);
            // The comparison is bit for bit, without a tolerance. A shortcut that computes the
            // same value with differently ordered arithmetic would fail here.
            EXPECT_TRUE(spBone->GetLocalTransform().HasSameBits(kExpected)) << "time " << fTime;
            // The blend records the controller's time even when a manager gives the input a
            // different one.
            EXPECT_EQ(pkBlend->GetLastTime(), fControllerTime);
        }
    }
}

TEST(MultiTargetTransformController, CloneMapsTheClonedTargetsOnly)
{
    NiNodePtr spRoot = MultiTargetNode("root");
    NiNodePtr spBone = MultiTargetNode("bone");
    spRoot->AttachChild(spBone);
    NiNodePtr spOutside = MultiTargetNode("outside");
    // Three slots cover three situations: slot 0 drives a node below the root, slot 1 a node
    // outside that tree, and slot 2 stays empty.
    NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(3);
    sp->AddInterpolatorTarget(spBone);
    sp->AddInterpolatorTarget(spOutside);
    sp->SetTarget(spRoot);

    // The cloning process is passed in explicitly because its clone map is looked up again at the
    // end of the test.
    NiCloningProcess kCloning;
    NiNodePtr spClone = static_cast<NiNode*>(spRoot->Clone(kCloning));
    auto* pkCloned = NiDynamicCast(NiMultiTargetTransformController, spClone->GetControllers());
    ASSERT_NE(pkCloned, nullptr);
    EXPECT_EQ(pkCloned->GetInterpolatorCount(), 3u);
    // The target pointer is remapped to the copy of the bone, which is the cloned root's first
    // child.
    EXPECT_EQ(pkCloned->GetInterpolatorTarget(0), spClone->GetAt(0));
    // The outside node was not cloned with the root, so its slot becomes null instead of still
    // driving the original. The slot count stays at 3.
    EXPECT_EQ(pkCloned->GetInterpolatorTarget(1), nullptr);
    EXPECT_EQ(pkCloned->GetInterpolatorTarget(2), nullptr);
    // Each slot has a blend interpolator of its own, recorded as the clone of the source's.
    ASSERT_NE(pkCloned->GetInterpolator(0), nullptr);
    EXPECT_NE(pkCloned->GetInterpolator(0), sp->GetInterpolator(0));
    NiObject* pkMapped = nullptr;
    ASSERT_TRUE(kCloning.m_pkCloneMap->GetAt(sp->GetInterpolator(0), pkMapped));
    EXPECT_EQ(pkMapped, pkCloned->GetInterpolator(0));
}
} // namespace
