// Texture effects and the effect state: lights and texture effects go into
// their own lists and slots, projections follow the world transform, names
// map to types, and bad values in files fail the load.
#include "NifTestSupport.h"

#include "engine/main/NiNode.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiTextureEffect.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Copies a list into a vector so that content and order can be compared in one step. GetNext
// returns the current entry and moves the iterator on; the loop ends when it becomes null.
std::vector<NiDynamicEffect*> Entries(const NiDynamicEffectState::EffectList& kList)
{
    std::vector<NiDynamicEffect*> k;
    for (NiTListIterator it = kList.GetHeadPos(); it;)
        k.push_back(kList.GetNext(it));
    return k;
}

// Sets the type alone, which is what decides the list or slot an effect goes to in the state.
NiTextureEffectPtr Effect(NiTextureEffect::TextureType eType)
{
    NiTextureEffectPtr sp = new NiTextureEffect;
    sp->SetTextureType(eType);
    return sp;
}

TEST(EffectState, EffectsGoToTheirListsInIndexOrder)
{
    NiPointLightPtr spFirst = new NiPointLight;
    NiPointLightPtr spSecond = new NiPointLight;
    // Indices grow in order of construction. The order checks below depend on it, so the test
    // stops here if it does not hold.
    ASSERT_LT(spFirst->GetIndex(), spSecond->GetIndex());
    NiTextureEffectPtr spLightA = Effect(NiTextureEffect::PROJECTED_LIGHT);
    NiTextureEffectPtr spLightB = Effect(NiTextureEffect::PROJECTED_LIGHT);
    NiTextureEffectPtr spShadow = Effect(NiTextureEffect::PROJECTED_SHADOW);
    NiTextureEffectPtr spEnvA = Effect(NiTextureEffect::ENVIRONMENT_MAP);
    NiTextureEffectPtr spEnvB = Effect(NiTextureEffect::ENVIRONMENT_MAP);
    NiTextureEffectPtr spFog = Effect(NiTextureEffect::FOG_MAP);

    NiDynamicEffectStatePtr spState = new NiDynamicEffectState;
    EXPECT_FALSE(spState->GetMultiTexture());
    // Adding null is allowed and changes nothing.
    spState->AddEffect(nullptr);
    // Added as second, first, second: the list must come out sorted by index, with the repeated
    // light in it once.
    spState->AddEffect(spSecond);
    spState->AddEffect(spFirst);
    spState->AddEffect(spSecond);
    EXPECT_EQ(Entries(spState->GetLightList()), std::vector<NiDynamicEffect*>({spFirst, spSecond}));
    // Lights alone do not set the texture flag.
    EXPECT_FALSE(spState->GetMultiTexture());

    // Light B goes in before A, so the sorted result below cannot be mere insertion order.
    spState->AddEffect(spLightB);
    spState->AddEffect(spShadow);
    spState->AddEffect(spLightA);
    spState->AddEffect(spEnvA);
    spState->AddEffect(spEnvB); // replaces the first
    spState->AddEffect(spFog);
    EXPECT_TRUE(spState->GetMultiTexture());
    EXPECT_EQ(Entries(spState->GetProjLightList()), std::vector<NiDynamicEffect*>({spLightA, spLightB}));
    EXPECT_EQ(Entries(spState->GetProjShadowList()), std::vector<NiDynamicEffect*>({spShadow}));
    EXPECT_EQ(spState->GetEnvironmentMap(), spEnvB);
    EXPECT_EQ(spState->GetFogMap(), spFog);
    // The projected lights have a list of their own and must not show up among the two point
    // lights.
    EXPECT_EQ(spState->GetLightList().GetSize(), 2u);

    // The copy has the same lists and slots and is independent.
    NiDynamicEffectStatePtr spCopy = spState->Copy();
    spState->RemoveEffect(spFirst);
    // spEnvB took over the slot, so removing spEnvA must compare before clearing. Otherwise the
    // map still in use would be lost.
    spState->RemoveEffect(spEnvA); // not in the slot: nothing
    EXPECT_EQ(spState->GetEnvironmentMap(), spEnvB);
    // The copy was made before the removal and still holds spFirst, so the two states do not share
    // a list.
    EXPECT_EQ(Entries(spCopy->GetLightList()), std::vector<NiDynamicEffect*>({spFirst, spSecond}));
    EXPECT_EQ(Entries(spCopy->GetProjLightList()), std::vector<NiDynamicEffect*>({spLightA, spLightB}));
    EXPECT_EQ(spCopy->GetFogMap(), spFog);
    EXPECT_TRUE(spCopy->GetMultiTexture());

    // The texture flag holds while any texture effect remains.
    for (NiTextureEffect* pk :
         {spLightA.operator->(), spLightB.operator->(), spShadow.operator->(), spEnvB.operator->()})
    {
        // Checked before each removal, while at least this effect and the fog map are still
        // present. The fog map is taken out last, after the loop.
        EXPECT_TRUE(spState->GetMultiTexture());
        spState->RemoveEffect(pk);
    }
    EXPECT_TRUE(spState->GetMultiTexture());
    spState->RemoveEffect(spFog);
    EXPECT_FALSE(spState->GetMultiTexture());
    EXPECT_EQ(Entries(spState->GetLightList()), std::vector<NiDynamicEffect*>({spSecond}));
}

// Root holds a light and a projected shadow; the shadowed subtree is listed
// as unaffected by the shadow only.
TEST(EffectState, UnaffectedSubtreesLoseTextureEffectsToo)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spShadowed = new NiNode;
    NiPointer<TestGeometry> spInside = new TestGeometry(NiPoint3(0, 0, 0), 1.0f);
    NiPointer<TestGeometry> spOutside = new TestGeometry(NiPoint3(0, 0, 0), 1.0f);
    spShadowed->AttachChild(spInside);
    spRoot->AttachChild(spShadowed);
    spRoot->AttachChild(spOutside);
    NiPointLightPtr spLight = new NiPointLight;
    NiTextureEffectPtr spShadow = Effect(NiTextureEffect::PROJECTED_SHADOW);
    NiTextureEffectPtr spFog = Effect(NiTextureEffect::FOG_MAP);
    spRoot->AttachEffect(spLight);
    spRoot->AttachEffect(spShadow);
    spRoot->AttachEffect(spFog);
    // Both the shadow and the fog leave out this subtree, which covers an effect kept in a list
    // and one kept in a slot. The light has no such entry and reaches both leaves.
    spShadow->AttachUnaffectedNode(spShadowed);
    spFog->AttachUnaffectedNode(spShadowed);
    // The states are built here and handed down the tree, so this follows the attaching and the
    // listing of unaffected nodes.
    spRoot->UpdateEffects();

    NiDynamicEffectState* pkInside = spInside->GetEffectState();
    NiDynamicEffectState* pkOutside = spOutside->GetEffectState();
    ASSERT_NE(pkInside, nullptr);
    ASSERT_NE(pkOutside, nullptr);
    EXPECT_EQ(Entries(pkInside->GetLightList()), std::vector<NiDynamicEffect*>({spLight}));
    EXPECT_TRUE(pkInside->GetProjShadowList().IsEmpty());
    EXPECT_EQ(pkInside->GetFogMap(), nullptr);
    // With shadow and fog both left out, the inner state has no texture effect, and the flag must
    // be off although the root carries two.
    EXPECT_FALSE(pkInside->GetMultiTexture());
    EXPECT_EQ(Entries(pkOutside->GetProjShadowList()), std::vector<NiDynamicEffect*>({spShadow}));
    EXPECT_EQ(pkOutside->GetFogMap(), spFog);
}

TEST(TextureEffect, ProjectionFollowsTheWorldTransform)
{
    NiNodePtr spParent = new NiNode;
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.6f);
    spParent->SetRotate(kTurn);
    spParent->SetTranslate(3.0f, -1.0f, 2.0f);
    NiTextureEffectPtr spEffect = new NiTextureEffect;
    spEffect->SetScale(2.0f);
    spEffect->SetTranslate(1.0f, 1.0f, 0.0f);
    NiMatrix3 kModel(1, 0, 0, 0, 0.5f, 0, 0, 0, 2);
    spEffect->SetModelProjectionMatrix(kModel);
    spEffect->SetModelProjectionTranslation(NiPoint3(0.25f, 0.75f, 0.0f));
    spEffect->SetModelClippingPlane(NiPlane(NiPoint3(0, 0, 1), 1.5f));
    spParent->AttachChild(spEffect);
    // Read after the setters, so the check below measures what a single update adds: exactly 1.
    const unsigned int uiRevision = spEffect->GetRevisionID();
    spParent->Update(0.0f);
    EXPECT_EQ(spEffect->GetRevisionID(), uiRevision + 1);

    // A point given in the effect's space lands where the model projection
    // puts it.
    const NiPoint3 kModelPoint(0.5f, -1.0f, 2.0f);
    // The world projection must undo the effect's world transform and then apply the model
    // projection. The parent's turn, the translations and the scale of 2 all have to cancel out.
    const NiPoint3 kWorldPoint = spEffect->GetWorldTransform() * kModelPoint;
    // For (0.5, -1, 2) the matrix gives (0.5, -0.5, 4), and adding the translation gives (0.75,
    // 0.25, 4).
    const NiPoint3 kExpected = kModel * kModelPoint + NiPoint3(0.25f, 0.75f, 0.0f);
    const NiPoint3 kProjected =
        spEffect->GetWorldProjectionMatrix() * kWorldPoint + spEffect->GetWorldProjectionTranslation();
    EXPECT_NEAR(kProjected.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kProjected.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kProjected.z, kExpected.z, 1e-4f);

    // The clipping plane moves with the effect: a point on the model plane
    // lies on the world plane.
    const NiPoint3 kOnPlane = spEffect->GetWorldTransform() * NiPoint3(4.0f, -2.0f, 1.5f);
    EXPECT_NEAR(spEffect->GetWorldClippingPlane().Distance(kOnPlane), 0.0f, 1e-4f);

    // A sphere map's translation is fixed wherever the effect is.
    spEffect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
    for (float fX : {-50.0f, 0.0f, 12.5f})
    {
        spEffect->SetTranslate(fX, 7.0f, -3.0f);
        spParent->Update(0.0f);
        // Neither the effect's position nor the model translation (0.25, 0.75, 0) set above may
        // show through.
        EXPECT_TRUE(spEffect->GetWorldProjectionTranslation() == NiPoint3(0.5f, 0.5f, 0.0f));
    }
    // Cube maps have no translation.
    spEffect->SetTextureCoordGen(NiTextureEffect::DIFFUSE_CUBE_MAP);
    // The world projection is worked out during the update, so a new coordinate mode needs one to
    // take effect. The effect still stands at x = 12.5, so the zero is not due to its position.
    spParent->Update(0.0f);
    EXPECT_TRUE(spEffect->GetWorldProjectionTranslation() == NiPoint3(0.0f, 0.0f, 0.0f));
}

TEST(TextureEffect, TypeNames)
{
    // Listed in order of the enum values 0 to 3, because the loop casts its counter to the type.
    const char* apcNames[] = {"ProjectedLight", "ProjectedShadow", "EnvironmentMap", "FogMap"};
    for (int i = 0; i < 4; i++)
    {
        const NiTextureEffect::TextureType eType = static_cast<NiTextureEffect::TextureType>(i);
        EXPECT_STREQ(NiTextureEffect::GetNameFromType(eType), apcNames[i]);
        NiTextureEffect::TextureType eFound = NiTextureEffect::FOG_MAP;
        EXPECT_TRUE(NiTextureEffect::GetTypeFromName(NiFixedString(apcNames[i]), eFound));
        EXPECT_EQ(eFound, eType);
    }
    NiTextureEffect::TextureType eUnchanged = NiTextureEffect::FOG_MAP;
    // The beginning of two valid names is not enough; the whole name has to match. A failed lookup
    // leaves the output argument as it was, which the last check confirms.
    EXPECT_FALSE(NiTextureEffect::GetTypeFromName(NiFixedString("Projected"), eUnchanged));
    EXPECT_FALSE(NiTextureEffect::GetTypeFromName(NiFixedString(), eUnchanged));
    EXPECT_EQ(eUnchanged, NiTextureEffect::FOG_MAP);
}

// The four mode words and the texture link follow the three floats of the
// model projection translation; each bad value fails the load.
TEST(TextureEffect, UnknownModesFailTheLoad)
{
    NiTextureEffectPtr spEffect = new NiTextureEffect;
    // Three unusual values that serve as a marker for finding this place in the saved bytes.
    spEffect->SetModelProjectionTranslation(NiPoint3(1234.5f, 2345.5f, 3456.5f));
    std::string kBytes = SavedStreamBytes({spEffect});
    ASSERT_FALSE(kBytes.empty());
    const float afMarker[3] = {1234.5f, 2345.5f, 3456.5f};
    auto itAt = std::search(kBytes.begin(), kBytes.end(), reinterpret_cast<const char*>(afMarker),
                            reinterpret_cast<const char*>(afMarker) + 12);
    ASSERT_NE(itAt, kBytes.end());
    // Skips the marker's three floats of 4 bytes. It is kept as an offset, not an iterator,
    // because each round patches its own copy of the bytes.
    const size_t stModes = static_cast<size_t>(itAt - kBytes.begin()) + 12;

    // Filter, clamp, texture type, coordinates, then the texture link (here
    // naming the effect itself, which is no texture).
    const uint32_t auiBad[5] = {6, 4, 4, 5, 0};
    // Rounds 0 to 4 spoil one word each in a fresh copy, so a failure belongs to that word. Round
    // 5 changes nothing and shows that the file loads as saved.
    for (unsigned int uiField = 0; uiField < 6; uiField++)
    {
        std::string kCopy = kBytes;
        // Field n lies 4 * n bytes after the first mode word: the texture type, field 2, starts at
        // stModes + 8.
        if (uiField < 5)
            memcpy(&kCopy[stModes + 4 * uiField], &auiBad[uiField], 4);
        NiStream kLoad;
        bool bLoaded = kLoad.Load(kCopy.data(), static_cast<int>(kCopy.size()));
        if (uiField == 5)
        {
            ASSERT_TRUE(bLoaded) << kLoad.GetLastErrorMessage(); // the untouched file
            EXPECT_TRUE(spEffect->IsEqual(kLoad.GetObjectAt(0)));
        }
        else
        {
            EXPECT_FALSE(bLoaded) << uiField;
            EXPECT_EQ(kLoad.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT)) << uiField;
        }
    }
}
} // namespace

// Attaching from the effect's side keeps both lists in step, once each.
TEST(EffectNodes, AttachAndDetachFromTheEffectKeepBothSidesInStep)
{
    NiNodePtr spA = new NiNode;
    NiNodePtr spB = new NiNode;
    NiPointLightPtr spLight = new NiPointLight;
    // Attached twice on purpose: the second call must not add another entry on either side.
    spLight->AttachAffectedNode(spA);
    spLight->AttachAffectedNode(spA);
    // Here the link is made from the node's side, and the next call repeats it from the light's
    // side. Both must count as the same link.
    spB->AttachEffect(spLight);
    spLight->AttachAffectedNode(spB);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 2u);
    EXPECT_EQ(spA->GetEffectList().GetSize(), 1u);
    EXPECT_EQ(spB->GetEffectList().GetSize(), 1u);

    spLight->DetachAffectedNode(spA);
    spLight->DetachAffectedNode(spA); // not attached any more: nothing changes
    EXPECT_TRUE(spA->GetEffectList().IsEmpty());
    EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 1u);

    // Puts spA back so that detaching all has two nodes to deal with. It has to empty the light's
    // own list and also take the light out of each node's list.
    spLight->AttachAffectedNode(spA);
    spLight->DetachAllAffectedNodes();
    EXPECT_TRUE(spLight->GetAffectedNodeList().IsEmpty());
    EXPECT_TRUE(spA->GetEffectList().IsEmpty());
    EXPECT_TRUE(spB->GetEffectList().IsEmpty());
}
