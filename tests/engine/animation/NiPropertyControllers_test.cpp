// Property, light and visibility controllers: clamped material and light colours, alpha and
// dimmer with their revision counters, texture-transform members and map numbering of older
// files, texture flipping by index (standard and shader maps), visibility, and the bool
// timeline that reports short toggles.
#include "engine/animation/NiPropertyControllers.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTextureTransform.h"

#include "../main/NifTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using K = NiAnimationKey;

namespace
{
// A controller of the given class on a target, running once at time 1.
template <class CTLR>
void PropRunOnce(CTLR* pkController, NiObjectNET* pkTarget, NiInterpolator* pkInterp)
{
    // The interpolators handed in here hold one constant value each, so the time chosen has no
    // effect on the value applied. Callers pass them straight from new and keep no pointer of
    // their own, which leaves them to the controller.
    pkController->SetInterpolator(pkInterp);
    pkController->SetTarget(pkTarget);
    pkController->ResetTimeExtrema();
    // A single Update is part of the contract: the colour and alpha tests compare revision
    // counters before and after this helper and expect a step of exactly one.
    pkController->Update(1.0f);
}

// The name only makes the textures distinct. The flip test tells them apart by pointer and never
// looks at their contents.
NiSourceTexturePtr PropTexture(const char* pcName)
{
    return NiSourceTexture::Create(NiFixedString(pcName));
}

TEST(PropertyControllers, MaterialColourIsClampedAndCounted)
{
    // One field number and the controller ID expected for it. A null ID means the field names no
    // colour, and EXPECT_STREQ accepts that only when GetCtlrID also returns null.
    struct Case
    {
        uint16_t m_usField;
        const char* m_pcID;
    };
    // Fields 0 to 3 each select a colour. 4 is the first number past the range and 7 lies further
    // out; both must leave the material untouched.
    const Case akCases[] = {{0, "AMB"}, {1, "DIFF"}, {2, "SPEC"}, {3, "SELF_ILLUM"}, {4, nullptr}, {7, nullptr}};
    for (const Case& k : akCases)
    {
        NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
        // Taken before the controller runs, because the check below is on the difference and not
        // on an absolute counter value.
        unsigned int uiRevision = spMaterial->GetRevisionID();
        NiMaterialColorControllerPtr sp = new NiMaterialColorController;
        sp->SetField(k.m_usField);
        // Each component is out of range in a different way: 1.5 is cut to 1, -0.2 is raised to 0,
        // and 0.5 passes through unchanged.
        PropRunOnce<NiMaterialColorController>(sp, spMaterial, new NiPoint3Interpolator(NiPoint3(1.5f, -0.2f, 0.5f)));
        EXPECT_STREQ(sp->GetCtlrID(), k.m_pcID) << k.m_usField;
        // The order must follow the field numbers, since the loop below compares the index i
        // directly with the field.
        const NiColor* apkColors[] = {&spMaterial->GetAmbientColor(), &spMaterial->GetDiffuseColor(),
                                      &spMaterial->GetSpecularColor(), &spMaterial->GetEmittance()};
        for (uint16_t i = 0; i < 4; i++)
        {
            // Checks both directions: the selected colour equals the clamped value and the other
            // three do not. For fields 4 and 7 none of the four may match. This relies on a new
            // material having no colour equal to (1, 0, 0.5).
            EXPECT_EQ(*apkColors[i] == NiColor(1, 0, 0.5f), i == k.m_usField) << k.m_usField << " colour " << i;
        }
        EXPECT_EQ(spMaterial->GetRevisionID(), uiRevision + (k.m_usField < 4 ? 1u : 0u)) << k.m_usField;
        // 9 lies outside the clamped range, so a getter that wrote nothing could not pass for one
        // that returned the colour. For fields 4 and 7 the call is made but its result is left
        // unchecked.
        NiPoint3 kBack(9, 9, 9);
        sp->GetTargetPoint3Value(kBack);
        if (k.m_usField < 4)
        {
            EXPECT_EQ(kBack, NiPoint3(1, 0, 0.5f));
        }
    }
}

TEST(PropertyControllers, AlphaAndDimmer)
{
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    unsigned int uiRevision = spMaterial->GetRevisionID();
    NiAlphaControllerPtr spAlpha = new NiAlphaController;
    PropRunOnce<NiAlphaController>(spAlpha, spMaterial, new NiFloatInterpolator(0.25f));
    EXPECT_FLOAT_EQ(spMaterial->GetAlpha(), 0.25f);
    EXPECT_EQ(spMaterial->GetRevisionID(), uiRevision + 1);
    // The pose interpolator starts from the target's own value.
    NiInterpolatorPtr spPose = spAlpha->CreatePoseInterpolator(0);
    // Starts at 0 so that the 0.25 read below can only come from the interpolator, which has to
    // have copied the alpha set by the run above.
    float f = 0;
    ASSERT_TRUE(spPose->Update(0, nullptr, f));
    EXPECT_FLOAT_EQ(f, 0.25f);

    NiPointLightPtr spLight = new NiPointLight;
    NiLightDimmerControllerPtr spDimmer = new NiLightDimmerController;
    PropRunOnce<NiLightDimmerController>(spDimmer, spLight, new NiFloatInterpolator(0.5f));
    EXPECT_FLOAT_EQ(spLight->GetDimmer(), 0.5f);
    // A controller given a target of the wrong class has none.
    NiAlphaControllerPtr spWrong = new NiAlphaController;
    EXPECT_FALSE(spWrong->IsTargetTypeValid(spLight));
}

TEST(PropertyControllers, LightColourSetsThePartnerColours)
{
    // Expected colours after one run, with the controller set to drive either the ambient colour
    // or the diffuse one.
    struct Case
    {
        bool m_bAmbient;
        NiColor m_kAmbient, m_kDiffuse, m_kSpecular;
    };
    const NiColor kValue(1, 0, 0.5f);
    const NiColor kBlack(0, 0, 0);
    // Driving ambient puts the value there and turns diffuse and specular black. Driving diffuse
    // gives specular the same value and turns ambient black. So every run writes all three
    // colours.
    const Case akCases[] = {{true, kValue, kBlack, kBlack}, {false, kBlack, kValue, kValue}};
    for (const Case& k : akCases)
    {
        NiPointLightPtr spLight = new NiPointLight;
        // The grey start is neither the driven value nor black, so a colour the controller failed
        // to write would show up in either case.
        spLight->SetAmbientColor(NiColor(0.3f, 0.3f, 0.3f));
        spLight->SetDiffuseColor(NiColor(0.3f, 0.3f, 0.3f));
        spLight->SetSpecularColor(NiColor(0.3f, 0.3f, 0.3f));
        NiLightColorControllerPtr sp = new NiLightColorController;
        sp->SetAmbient(k.m_bAmbient);
        // Clamped like the material colours: (2, -1, 0.5) becomes (1, 0, 0.5), which is kValue.
        PropRunOnce<NiLightColorController>(sp, spLight, new NiPoint3Interpolator(NiPoint3(2.0f, -1.0f, 0.5f)));
        EXPECT_EQ(spLight->GetAmbientColor(), k.m_kAmbient) << k.m_bAmbient;
        EXPECT_EQ(spLight->GetDiffuseColor(), k.m_kDiffuse) << k.m_bAmbient;
        EXPECT_EQ(spLight->GetSpecularColor(), k.m_kSpecular) << k.m_bAmbient;
        EXPECT_STREQ(sp->GetCtlrID(), k.m_bAmbient ? "Ambient" : "Diffuse");
    }
}

TEST(PropertyControllers, TextureTransformMembers)
{
    // A transform member and the ID the controller must build for it.
    struct Case
    {
        NiTextureTransformController::TransformMember m_eMember;
        const char* m_pcID;
    };
    // The ID joins the shader flag, the map index and the member name with dashes. Here that is 0
    // for a standard map and 2 for the detail map; the shader map further down gives
    // 1-1-TT_ROTATE.
    const Case akCases[] = {
        {NiTextureTransformController::TT_TRANSLATE_U, "0-2-TT_TRANSLATE_U"},
        {NiTextureTransformController::TT_TRANSLATE_V, "0-2-TT_TRANSLATE_V"},
        {NiTextureTransformController::TT_ROTATE, "0-2-TT_ROTATE"},
        {NiTextureTransformController::TT_SCALE_U, "0-2-TT_SCALE_U"},
        {NiTextureTransformController::TT_SCALE_V, "0-2-TT_SCALE_V"},
    };
    for (const Case& k : akCases)
    {
        NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
        NiTexturingProperty::Map* pkMap = new NiTexturingProperty::Map(nullptr, 0);
        // The map has to be in the property before the controller is constructed, because the
        // constructor receives only the map pointer and must find the flag and index from the
        // property. SetMap must keep this same object, as pkMap is read again after the run.
        spTexturing->SetMap(NiTexturingProperty::DETAIL_INDEX, pkMap);
        NiTextureTransformControllerPtr sp = new NiTextureTransformController(spTexturing, pkMap, k.m_eMember);
        EXPECT_FALSE(sp->GetShaderMap());
        EXPECT_EQ(sp->GetMapIndex(), static_cast<unsigned int>(NiTexturingProperty::DETAIL_INDEX));
        // The -1 proves that the getter writes a value even when the map has no transform. The
        // answer is 0 for every member, the scales included.
        float fBefore = -1.0f;
        sp->GetTargetFloatValue(fBefore);
        EXPECT_EQ(fBefore, 0.0f); // no transform yet
        PropRunOnce<NiTextureTransformController>(sp, spTexturing, new NiFloatInterpolator(0.75f));
        // The map started without a transform, so this one was created by the run. The centre and
        // method checked next are therefore the values the controller gives a transform it makes
        // itself.
        const NiTextureTransform* pkTransform = pkMap->GetTextureTransform();
        ASSERT_NE(pkTransform, nullptr) << k.m_pcID;
        EXPECT_EQ(pkTransform->GetCenter(), NiPoint2(0.5f, 0.5f)) << k.m_pcID;
        EXPECT_EQ(pkTransform->GetTransformMethod(), 2u) << k.m_pcID;
        float fAfter = 0.0f;
        sp->GetTargetFloatValue(fAfter);
        EXPECT_FLOAT_EQ(fAfter, 0.75f) << k.m_pcID;
        // Writing a member has to mark the matrix as out of date, otherwise a matrix computed
        // earlier would go on being used.
        EXPECT_TRUE(pkTransform->IsMatrixDirty()) << k.m_pcID;
        EXPECT_STREQ(sp->GetCtlrID(), k.m_pcID);
    }

    // A map the target does not have: nothing is written; a shader map is found as one.
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    NiTexturingProperty::ShaderMap* pkShader = new NiTexturingProperty::ShaderMap(nullptr, 0);
    // Shader maps have their own numbering, so slot 1 here is separate from standard map 1. The ID
    // needs its leading flag to keep the two apart.
    spTexturing->SetShaderMap(1, pkShader);
    NiTextureTransformControllerPtr sp =
        new NiTextureTransformController(spTexturing, pkShader, NiTextureTransformController::TT_ROTATE);
    EXPECT_TRUE(sp->GetShaderMap());
    EXPECT_EQ(sp->GetMapIndex(), 1u);
    EXPECT_STREQ(sp->GetCtlrID(), "1-1-TT_ROTATE");
    // Points the same controller at standard map 7, which this property lacks. The run must cope
    // with the null map and must not fall back to the shader map it was constructed with.
    sp->SetMap(false, 7, NiTextureTransformController::TT_ROTATE);
    PropRunOnce<NiTextureTransformController>(sp, spTexturing, new NiFloatInterpolator(0.75f));
    EXPECT_EQ(pkShader->GetTextureTransform(), nullptr);
}

// Files before 20.2.0.5 number the maps above 5 two lower.
TEST(PropertyControllers, OlderFilesNumberTheMapsLower)
{
    // A file version, the map number stored in the file and the number expected after loading.
    struct Case
    {
        uint32_t m_uiVersion;
        uint32_t m_uiStored;
        uint32_t m_uiExpected;
    };
    const Case akCases[] = {{NI_STREAM_VERSION(20, 1, 0, 3), 6, 8},
                            {NI_STREAM_VERSION(20, 1, 0, 3), 5, 5},
                            {NI_STREAM_VERSION(20, 2, 0, 5), 6, 6}};
    for (const Case& k : akCases)
    {
        // The record is built before the file around it, because the newer header has to state the
        // record's size in bytes.
        NifBytes kRecord;
        kRecord.U32(0xFFFFFFFF).U16(0x4C).F32(1).F32(0).F32(0).F32(1).U32(0xFFFFFFFF); // controller
        kRecord.U32(0xFFFFFFFF);                                                       // interpolator
        // Shader flag, map number and member. The stored 2 must load as TT_ROTATE, whatever the
        // version.
        kRecord.U8(0).U32(k.m_uiStored).U32(2);
        NifBytes kFile;
        kFile.Header(k.m_uiVersion, 1);
        kFile.U16(1).Str("NiTextureTransformController").U16(0);
        if (k.m_uiVersion >= NI_STREAM_VERSION(20, 2, 0, 5))
            kFile.U32(static_cast<uint32_t>(kRecord.Size()));
        kFile.U32(0).U32(0).U32(0); // strings, longest string, groups
        // The length is passed explicitly because the record contains zero bytes, and a string
        // built from the pointer alone would end at the first of them.
        kFile.Raw(std::string(kRecord.Data(), static_cast<size_t>(kRecord.Size())));
        // One top-level object, record 0, which GetObjectAt(0) then returns.
        kFile.U32(1).U32(0);
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
        NiTextureTransformController* pk = NiDynamicCast(NiTextureTransformController, kLoad.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetMapIndex(), k.m_uiExpected) << k.m_uiVersion << " " << k.m_uiStored;
        EXPECT_EQ(pk->GetMember(), NiTextureTransformController::TT_ROTATE);
    }
}

TEST(PropertyControllers, FlipIndices)
{
    // A float value, the number of textures and the index that must result.
    struct Case
    {
        float m_fValue;
        unsigned int m_uiCount;
        unsigned int m_uiExpected;
    };
    // Values are cut down rather than rounded, as 3.5 gives 3, but one just below a whole number
    // counts as that number: 2.995 gives 3 where a plain cast gives 2. Negative values and NaN
    // give 0, and large ones give the last index. Converting an out-of-range float to an integer
    // is undefined in C++, so the limits have to be applied before the conversion.
    const Case akCases[] = {
        {0.0f, 5, 0},     {2.995f, 5, 3},
        {3.5f, 5, 3},     {7.0f, 5, 4},
        {-0.5f, 5, 0},    {-1.5f, 5, 0},
        {-1.0e30f, 5, 0}, {1.0e30f, 5, 4},
        {4.0e9f, 5, 4},   {std::numeric_limits<float>::quiet_NaN(), 5, 0},
        {0.5f, 1, 0},
    };
    for (const Case& k : akCases)
        EXPECT_EQ(NiFlipController::IndexForValue(k.m_fValue, k.m_uiCount), k.m_uiExpected) << k.m_fValue;
}

TEST(PropertyControllers, FlipChangesStandardAndShaderMaps)
{
    // The number passed to SetAffectedMap and the map it should reach, given as a kind and an
    // index within that kind.
    struct Case
    {
        uint32_t m_uiAffected;
        bool m_bShader;
        unsigned int m_uiMap;
    };
    // Standard maps use their own index. Shader maps are offset by 1024, so 1026 means shader map
    // 2 and 1030 means shader map 6, which is deliberately never created below.
    const Case akCases[] = {{0, false, 0}, {4, false, 4}, {1026, true, 2}, {1030, true, 6}};
    for (const Case& k : akCases)
    {
        NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
        spTexturing->SetMap(0, new NiTexturingProperty::Map(nullptr, 0));
        spTexturing->SetMap(4, new NiTexturingProperty::Map(nullptr, 0));
        spTexturing->SetShaderMap(2, new NiTexturingProperty::ShaderMap(nullptr, 0));
        NiFlipControllerPtr sp = new NiFlipController;
        sp->SetAffectedMap(k.m_uiAffected);
        NiSourceTexturePtr aspTextures[3] = {PropTexture("a.dds"), PropTexture("b.dds"), PropTexture("c.dds")};
        for (NiSourceTexture* pk : aspTextures)
            sp->AddTexture(pk);
        // 1.2 is cut down to index 1, so the second texture, b.dds, must end up in the map.
        PropRunOnce<NiFlipController>(sp, spTexturing, new NiFloatInterpolator(1.2f));
        EXPECT_EQ(sp->GetCurrentIndex(), 1u);
        NiTexturingProperty::Map* pkMap =
            k.m_bShader ? spTexturing->GetShaderMap(k.m_uiMap) : spTexturing->GetMap(k.m_uiMap);
        if (k.m_uiMap == 6)
        {
            EXPECT_EQ(pkMap, nullptr); // no such shader map: nothing changes
            continue;
        }
        ASSERT_NE(pkMap, nullptr);
        EXPECT_EQ(pkMap->GetTexture(), static_cast<NiTexture*>(aspTextures[1])) << k.m_uiAffected;
        // The getter reports the index in use, 1, and not the 1.2 that was fed in.
        float fIndex = 0;
        sp->GetTargetFloatValue(fIndex);
        EXPECT_EQ(fIndex, 1.0f);
    }

    // Blends of flips take the strongest sequence's index.
    NiFlipControllerPtr sp = new NiFlipController;
    // Averaging indices would be meaningless: an even blend of textures 0 and 2 would show texture
    // 1, which neither sequence asked for.
    NiBlendInterpolatorPtr spBlend = sp->CreateBlendInterpolator(0, true, false, 0, 2);
    EXPECT_TRUE(spBlend->GetOnlyUseHighestWeight());
    // Unlike the transform controller's ID, this one is just the affected map number as text.
    sp->SetAffectedMap(12);
    EXPECT_STREQ(sp->GetCtlrID(), "12");
}

// Old flip controllers step through their textures from a start time: the controller makes
// step keys of its own.
TEST(PropertyControllers, OldFlipControllersMakeStepKeys)
{
    // Three textures cover the generated keys; none covers a controller that has nothing to step
    // through.
    for (uint32_t uiTextures : {3u, 0u})
    {
        NifBytes kCtlr;
        kCtlr.U32(0).U32(0xFFFFFFFF).U16(0x4C).F32(1).F32(0).F32(0).F32(0).U32(0xFFFFFFFF);
        kCtlr.U32(0).F32(2.0f).F32(0.5f); // affected map, start, step
        kCtlr.U32(uiTextures);
        // Each texture link is empty, yet still counts as an entry, so the texture count and the
        // generated keys follow the stored number.
        for (uint32_t i = 0; i < uiTextures; i++)
            kCtlr.U32(0xFFFFFFFF);
        NifBytes kFile;
        kFile.Header(NI_STREAM_VERSION(10, 1, 0, 103), 1);
        kFile.U16(1).Str("NiFlipController").U16(0);
        kFile.U32(0); // groups
        kFile.Raw(std::string(kCtlr.Data(), static_cast<size_t>(kCtlr.Size())));
        kFile.U32(1).U32(0);
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
        NiFlipController* pk = NiDynamicCast(NiFlipController, kLoad.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetTextureCount(), uiTextures);
        // With no textures no interpolator is made, so the key checks below have nothing to look
        // at.
        if (uiTextures == 0)
        {
            EXPECT_EQ(pk->GetInterpolator(), nullptr);
            continue;
        }
        EXPECT_FLOAT_EQ(pk->GetBeginKeyTime(), 2.0f);
        EXPECT_FLOAT_EQ(pk->GetEndKeyTime(), 3.5f);
        NiFloatInterpolator* pkInterp = NiDynamicCast(NiFloatInterpolator, pk->GetInterpolator());
        ASSERT_NE(pkInterp, nullptr);
        ASSERT_NE(pkInterp->GetData(), nullptr);
        // Three textures give four keys. This must stop the test on failure, since the loop below
        // reads four entries from the array.
        ASSERT_EQ(pkInterp->GetData()->GetNumKeys(), 4u);
        EXPECT_EQ(pkInterp->GetData()->GetType(), K::INTERP_STEP);
        const K::KeyFloat* pkKeys = static_cast<const K::KeyFloat*>(pkInterp->GetData()->GetKeys());
        // Key i lies at 2.0 + i * 0.5. The extra key at 3.5 repeats index 2, so the last texture
        // also gets its full half second and the end time becomes 3.5.
        const float afTimes[] = {2.0f, 2.5f, 3.0f, 3.5f};
        const float afValues[] = {0, 1, 2, 2};
        for (unsigned int i = 0; i < 4; i++)
        {
            EXPECT_FLOAT_EQ(pkKeys[i].m_fTime, afTimes[i]) << i;
            EXPECT_FLOAT_EQ(pkKeys[i].m_fValue, afValues[i]) << i;
        }
    }
}

TEST(PropertyControllers, Visibility)
{
    for (bool bVisible : {true, false})
    {
        NiNodePtr spNode = new NiNode;
        // Culled is the opposite of visible, so passing bVisible starts the node in the wrong
        // state and the controller has to change it in both cases.
        spNode->SetAppCulled(bVisible);
        NiVisControllerPtr sp = new NiVisController;
        PropRunOnce<NiVisController>(sp, spNode, new NiBoolInterpolator(bVisible));
        EXPECT_EQ(spNode->GetAppCulled(), !bVisible);
        // Starts at the opposite value, so the getter must really write its result.
        bool bBack = !bVisible;
        sp->GetTargetBoolValue(bBack);
        EXPECT_EQ(bBack, bVisible);
    }
}

// Builds step-type bool data from a list of keys given in rising time order. The array comes from
// NewKeys and is handed on to the data object, so it is not deleted here.
NiBoolDataPtr PropBoolKeys(std::initializer_list<K::KeyBool> kKeys)
{
    unsigned int uiCount = static_cast<unsigned int>(kKeys.size());
    K::KeyBool* pk = static_cast<K::KeyBool*>(K::NewKeys(K::KEY_BOOL, K::INTERP_STEP, uiCount));
    unsigned int i = 0;
    for (const K::KeyBool& k : kKeys)
        pk[i++] = k;
    NiBoolDataPtr sp = new NiBoolData;
    sp->SetKeys(pk, uiCount, K::INTERP_STEP);
    return sp;
}

TEST(BoolTimelineInterpolator, ShortTogglesAreReported)
{
    // One call to Update and the value it must report. The result depends on the calls before it,
    // so the order of the steps matters.
    struct Step
    {
        float m_fTime;
        bool m_bExpected;
    };
    struct Case
    {
        const char* m_pcName;
        std::vector<K::KeyBool> m_kKeys;
        std::vector<Step> m_kSteps;
    };
    // Off only from 1.0 to 1.1, a gap that two updates one second apart can step across.
    const std::vector<K::KeyBool> kBlip = {{0, true}, {1.0f, false}, {1.1f, true}, {3.0f, true}};
    // In the wrapping case the value at 2.5 is true, and so is the value at 0.5. The jump back
    // still passes the false key at 3.0, so false is reported at 0.5, and 0.6 returns to true.
    const Case akCases[] = {
        // The off-blip between 1.0 and 1.1 is passed over from 0.5 to 1.5, and shown once.
        {"blip passed over", kBlip, {{0.5f, true}, {1.5f, false}, {1.6f, true}}},
        {"blip met", kBlip, {{0.5f, true}, {0.9f, true}, {1.05f, false}, {1.2f, true}}},
        // Going back to the start passes the keys after the last segment: the blip at 3.0.
        {"the timeline wraps",
         {{0, true}, {1.0f, true}, {2.0f, true}, {3.0f, false}, {3.1f, true}},
         {{2.5f, true}, {0.5f, false}, {0.6f, true}}},
    };
    for (const Case& k : akCases)
    {
        unsigned int uiCount = static_cast<unsigned int>(k.m_kKeys.size());
        K::KeyBool* pk = static_cast<K::KeyBool*>(K::NewKeys(K::KEY_BOOL, K::INTERP_STEP, uiCount));
        for (unsigned int i = 0; i < uiCount; i++)
            pk[i] = k.m_kKeys[i];
        NiBoolDataPtr spData = new NiBoolData;
        spData->SetKeys(pk, uiCount, K::INTERP_STEP);
        // A new interpolator for each case, because it remembers where the last update was and
        // that must not carry over.
        NiBoolTimelineInterpolatorPtr sp = new NiBoolTimelineInterpolator(spData);
        for (const Step& kStep : k.m_kSteps)
        {
            // Set to the opposite of the expected value, so an Update that returns true without
            // writing is caught.
            bool b = !kStep.m_bExpected;
            ASSERT_TRUE(sp->Update(kStep.m_fTime, nullptr, b)) << k.m_pcName;
            EXPECT_EQ(b, kStep.m_bExpected) << k.m_pcName << " at " << kStep.m_fTime;
        }
    }

    // A plain bool interpolator misses the blip.
    NiBoolInterpolatorPtr spPlain = new NiBoolInterpolator(PropBoolKeys({{0, true}, {1.0f, false}, {1.1f, true}}));
    bool b = false;
    ASSERT_TRUE(spPlain->Update(0.5f, nullptr, b));
    // At 1.5 the key at 1.1 applies, so the answer is true. The earlier update at 0.5 has no
    // influence, which is the difference from the timeline class.
    ASSERT_TRUE(spPlain->Update(1.5f, nullptr, b));
    EXPECT_TRUE(b);

    // Without data, the pose; cloned, the same class.
    NiBoolTimelineInterpolatorPtr spPose = new NiBoolTimelineInterpolator(false);
    // Set to true first, so that false can only come from the pose.
    b = true;
    ASSERT_TRUE(spPose->Update(0.0f, nullptr, b));
    EXPECT_FALSE(b);
    NiObjectPtr spClone = spPose->Clone();
    // Clone returns the base type, so the runtime class name is compared to make sure the copy did
    // not turn into a plain bool interpolator.
    EXPECT_STREQ(spClone->GetRTTI()->GetName(), "NiBoolTimelineInterpolator");
    EXPECT_TRUE(spPose->IsEqual(spClone));
    NiBoolTimelineInterpolatorPtr spNone = new NiBoolTimelineInterpolator;
    // Constructed with neither a pose nor data, it has no value to give, and Update says so by
    // returning false.
    EXPECT_FALSE(spNone->Update(0.0f, nullptr, b));
}
} // namespace
