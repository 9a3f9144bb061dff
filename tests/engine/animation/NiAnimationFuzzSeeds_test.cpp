// Writes the animation seeds of the NIF loader's fuzz corpus (tests/data/fuzz/nif), one file per
// group of classes, saved by the engine's own writer. Run on purpose with
// --gtest_also_run_disabled_tests --gtest_filter=*AnimationFuzzSeeds*; the corpus replay test
// then loads them in every run.
#include "AnimationFuzzSeeds.h"
#include "AnimationTestSupport.h"

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiExtraDataController.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiTransformController.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using K = NiAnimationKey;

// Defined outside the unnamed namespace, so other test sources can link to it. An existing file of
// the same name is replaced, because an ofstream truncates by default.
void WriteAnimationFuzzSeed(const char* pcName, const char* pcData, int iSize)
{
    const std::filesystem::path kDir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/nif";
    // Does nothing when the directory already exists. This overload throws on a real failure,
    // which ends the running test as failed.
    std::filesystem::create_directories(kDir);
    // Binary mode matters on Windows, where text mode would turn each 0x0A byte into two and shift
    // all that follows.
    std::ofstream kOut(kDir / pcName, std::ios::binary);
    kOut.write(pcData, iSize);
}

namespace
{
// Saves what can be reached from pkRoot as one file. ASSERT_TRUE returns from this helper, not
// from the calling test, so after a failed save the test is marked as failed but goes on to its
// next seed.
void SeedSave(const char* pcName, NiObject* pkRoot)
{
    NiStream kStream;
    kStream.InsertObject(pkRoot);
    char* pcBuffer = nullptr;
    int iSize = 0;
    ASSERT_TRUE(kStream.Save(pcBuffer, iSize)) << pcName;
    WriteAnimationFuzzSeed(pcName, pcBuffer, iSize);
    // A seed is a file that loads: the fuzzer starts from the loaders' whole paths.
    NiStream kLoad;
    // An EXPECT, so that a failed load still reaches the NiMemFree below. The buffer was allocated
    // by Save and is released here.
    EXPECT_TRUE(kLoad.Load(pcBuffer, iSize)) << pcName;
    NiMemFree(pcBuffer);
}

// Copies the list into an array from K::NewKeys, keeping its order, and returns it for the caller
// to hand to SetKeys. KEY must be the struct of the (eContent, eType) row: the array arrives as
// void*, and a wrong struct would write with the wrong stride.
template <class KEY>
KEY* SeedKeys(K::KeyContent eContent, K::KeyType eType, std::initializer_list<KEY> kKeys)
{
    KEY* pk = static_cast<KEY*>(K::NewKeys(eContent, eType, static_cast<unsigned int>(kKeys.size())));
    unsigned int i = 0;
    for (const KEY& k : kKeys)
        pk[i++] = k;
    // Runs after the whole list is copied, since derived values of some rows depend on the
    // neighbouring keys.
    K::FillDerivedValues(eContent, eType, pk, static_cast<unsigned int>(kKeys.size()));
    return pk;
}

// Two straight legs of length 5 (3-4-5) and 12, so the path is 17 long with its middle key at 5.
// Each call builds new data, so no two interpolators in a seed share it. The same keys also serve
// as colours and float triples below.
NiPosDataPtr SeedPath()
{
    NiPosDataPtr sp = new NiPosData;
    sp->SetKeys(
        SeedKeys<K::KeyPos>(K::KEY_POSITION, K::INTERP_LINEAR, {{0, {0, 0, 0}}, {0.5f, {3, 4, 0}}, {1, {3, 4, 12}}}), 3,
        K::INTERP_LINEAR);
    return sp;
}

// A ramp from 0 at 0 s to 1 at 2 s, so 0.5 at 1 s. It stays within 0 to 1 and can therefore stand
// for a path percentage, a morph weight or an alpha. The count given to SetKeys must match the
// list.
NiFloatDataPtr SeedFloats()
{
    NiFloatDataPtr sp = new NiFloatData;
    sp->SetKeys(SeedKeys<K::KeyFloat>(K::KEY_FLOAT, K::INTERP_LINEAR, {{0, 0}, {2, 1}}), 2, K::INTERP_LINEAR);
    return sp;
}

// The DISABLED_ prefix makes googletest skip the test unless asked to run it. Each block builds a
// small graph, links controllers to it through their targets, and then saves the root, so linking
// must come before SeedSave.
TEST(AnimationFuzzSeeds, DISABLED_WriteSeeds)
{
    NiPathInterpolatorPtr spPath = new NiPathInterpolator(SeedPath(), SeedFloats());
    // Together the bits make 0x7F: the low seven flags are all set in the file.
    spPath->SetFlags(0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40);
    spPath->SetSmoothing(0.2f);
    // Called once path, flags and smoothing are in place, so the lengths belong to the path that
    // is saved.
    spPath->RefreshArcLengths();
    SeedSave("seed-anim-path.nif", spPath);

    // Both arrays come from NiMemAlloc and are passed to the shape, so the test does not free
    // them. The memory is raw, and each element is assigned before use.
    NiPoint3* pkVerts = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    pkVerts[0] = NiPoint3(0, 0, 0);
    pkVerts[1] = NiPoint3(1, 0, 0);
    pkVerts[2] = NiPoint3(0, 1, 0);
    unsigned short* pusTriangles = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    pusTriangles[0] = 0;
    pusTriangles[1] = 1;
    pusTriangles[2] = 2;
    NiTriShapePtr spShape = new NiTriShape(3, pkVerts, nullptr, nullptr, nullptr, 0, 0, 1, pusTriangles);
    NiMorphDataPtr spMorph = new NiMorphData;
    // Two targets of three vertices each; the second number has to agree with the vertex count of
    // the shape.
    spMorph->SetNumTargets(2, 3);
    spMorph->SetRelativeTargets(true);
    spMorph->GetTarget(0)->m_kName = "base";
    spMorph->GetTarget(1)->m_kName = "smile";
    NiGeomMorpherControllerPtr spMorpher = new NiGeomMorpherController(spMorph);
    // Index 1 is the target named "smile", whose weight ramps from 0 to 1. Target 0, "base", gets
    // no interpolator here.
    spMorpher->SetInterpolator(new NiFloatInterpolator(SeedFloats()), 1);
    spMorpher->SetTarget(spShape);
    SeedSave("seed-anim-morph.nif", spShape);

    NiNodePtr spRoot = new NiNode;
    NiNodePtr spEye = new NiNode;
    NiNodePtr spBall = new NiNode;
    spBall->SetName("ball");
    spRoot->AttachChild(spEye);
    spRoot->AttachChild(spBall);
    // The interpolator moves spEye but refers to its sibling spBall, so the file holds a link
    // across the tree.
    NiLookAtInterpolatorPtr spLookAt = new NiLookAtInterpolator(spBall, NiLookAtInterpolator::Y, true);
    spLookAt->SetRollInterpolator(new NiFloatInterpolator(SeedFloats()));
    spLookAt->SetTranslateInterpolator(new NiPoint3Interpolator(SeedPath()));
    NiTransformControllerPtr spTransform = new NiTransformController;
    spTransform->SetInterpolator(spLookAt);
    spTransform->SetTarget(spEye);
    NiPathControllerPtr spPathCtlr = new NiPathController;
    spPathCtlr->SetPathData(SeedPath());
    spPathCtlr->SetPctData(SeedFloats());
    spPathCtlr->SetTarget(spBall);
    NiLookAtControllerPtr spLookAtCtlr = new NiLookAtController;
    // This link runs the other way: the controller on spBall looks at spEye, while the
    // interpolator on spEye looks at spBall. Loading has to resolve references in both directions.
    // spBall also carries the path and roll controllers, which gives it three.
    spLookAtCtlr->SetLookAt(spEye);
    spLookAtCtlr->SetTarget(spBall);
    NiRollControllerPtr spRoll = new NiRollController;
    spRoll->SetFloatData(SeedFloats());
    spRoll->SetTarget(spBall);
    SeedSave("seed-anim-transform.nif", spRoot);

    NiNodePtr spLit = new NiNode;
    NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
    spLit->AttachProperty(spMaterial);
    NiMaterialColorControllerPtr spColor = new NiMaterialColorController;
    // Position keys serve as colour keys because both are three floats.
    spColor->SetInterpolator(new NiPoint3Interpolator(SeedPath()));
    spColor->SetTarget(spMaterial);
    NiAlphaControllerPtr spAlpha = new NiAlphaController;
    spAlpha->SetInterpolator(new NiFloatInterpolator(SeedFloats()));
    spAlpha->SetTarget(spMaterial);
    NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::Create(NiFixedString("a.tga")), 0));
    spLit->AttachProperty(spTexturing);
    // Must follow SetBaseMap, because the constructor is given the pointer GetBaseMap returns. The
    // property is passed here too, so no SetTarget call follows.
    NiTextureTransformControllerPtr spTT = new NiTextureTransformController(spTexturing, spTexturing->GetBaseMap(),
                                                                            NiTextureTransformController::TT_ROTATE);
    spTT->SetInterpolator(new NiFloatInterpolator(SeedFloats()));
    NiFlipControllerPtr spFlip = new NiFlipController;
    spFlip->AddTexture(NiSourceTexture::Create(NiFixedString("b.tga")));
    spFlip->SetInterpolator(new NiFloatInterpolator(SeedFloats()));
    spFlip->SetTarget(spTexturing);
    NiPointLightPtr spLight = new NiPointLight;
    spLit->AttachChild(spLight);
    NiLightColorControllerPtr spLightColor = new NiLightColorController;
    spLightColor->SetInterpolator(new NiPoint3Interpolator(SeedPath()));
    spLightColor->SetTarget(spLight);
    NiLightDimmerControllerPtr spDimmer = new NiLightDimmerController;
    spDimmer->SetInterpolator(new NiFloatInterpolator(SeedFloats()));
    spDimmer->SetTarget(spLight);
    NiBoolDataPtr spBool = new NiBoolData;
    // The value is false only from 1 s to 1.1 s, so a time step longer than 0.1 s can jump over
    // the gap.
    spBool->SetKeys(SeedKeys<K::KeyBool>(K::KEY_BOOL, K::INTERP_STEP, {{0, true}, {1, false}, {1.1f, true}}), 3,
                    K::INTERP_STEP);
    NiVisControllerPtr spVis = new NiVisController;
    spVis->SetInterpolator(new NiBoolTimelineInterpolator(spBool));
    spVis->SetTarget(spLit);
    SeedSave("seed-anim-property.nif", spLit);

    NiNodePtr spTagged = new NiNode;
    const float af[4] = {1, 2, 3, 4};
    // The names tie the data to the controllers below: "Glow", "Fade" and "Tint" each appear again
    // in a controller's constructor.
    spTagged->AddExtraData(NiFixedString("Glow"), new NiFloatsExtraData(4, af));
    spTagged->AddExtraData(NiFixedString("Fade"), new NiFloatExtraData(0.5f));
    spTagged->AddExtraData(NiFixedString("Tint"), new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f));
    NiFloatExtraDataControllerPtr spFade = new NiFloatExtraDataController(NiFixedString("Fade"));
    spFade->SetInterpolator(new NiFloatInterpolator(SeedFloats()));
    spFade->SetTarget(spTagged);
    // Index 1 lies within the four floats of "Glow". The next controller names the same extra
    // data, so two controllers share one object.
    NiFloatsExtraDataControllerPtr spOne = new NiFloatsExtraDataController(NiFixedString("Glow"), 1);
    spOne->SetInterpolator(new NiFloatInterpolator(SeedFloats()));
    spOne->SetTarget(spTagged);
    NiFloatsExtraDataPoint3ControllerPtr spThree = new NiFloatsExtraDataPoint3Controller(NiFixedString("Glow"), 1);
    spThree->SetInterpolator(new NiPoint3Interpolator(SeedPath()));
    spThree->SetTarget(spTagged);
    NiColorExtraDataControllerPtr spTint = new NiColorExtraDataController(NiFixedString("Tint"));
    // Built from a single colour, with no key data behind it.
    spTint->SetInterpolator(new NiColorInterpolator(NiColorA(1, 0, 0, 1)));
    spTint->SetTarget(spTagged);
    SeedSave("seed-anim-extra.nif", spTagged);
}

// The sequence classes: sequences as a KF file holds them (two in one file, text keys, an
// accumulation root, clamp and loop), a model whose controller manager holds bound sequences
// over the multi-target transform controller it made, and a multi-target controller alone.
TEST(AnimationFuzzSeeds, DISABLED_WriteSequenceSeeds)
{
    using animtest::MakeSequence;
    using animtest::MakeSkeleton;
    using animtest::RampInterpolator;
    // Built by hand, since SeedSave takes one root and this file needs two top-level objects.
    NiStream kKf;
    NiControllerSequencePtr spWalk =
        MakeSequence("walk", 0, 1, NiTimeController::LOOP, {{0, "start"}, {0.5f, "morph:right"}, {1, "end"}},
                     {"root", "hip", "knee"}, 1);
    spWalk->SetAccumRootName(NiFixedString("root"));
    // The tag names its target by strings, not by pointer, because this file contains no model to
    // point into.
    spWalk->AddInterpolator(new NiFloatInterpolator(SeedFloats()),
                            NiControllerSequence::IDTag(NiFixedString("root"), NiFixedString("NiMaterialProperty"),
                                                        NiFixedString("NiAlphaController"), NiFixedString(),
                                                        NiFixedString()));
    // Begins at 0.5 s rather than 0, so the sequence is 1.5 s long and its first text key is not
    // at time zero.
    NiControllerSequencePtr spSit =
        MakeSequence("sit", 0.5f, 2, NiTimeController::CLAMP, {{0.5f, "start"}, {2, "end"}}, {"hip"}, 2);
    kKf.InsertObject(spWalk);
    kKf.InsertObject(spSit);
    char* pcBuffer = nullptr;
    int iSize = 0;
    // Here the assertion stands in the test body, so a failure ends the test and the later seeds
    // are not written.
    ASSERT_TRUE(kKf.Save(pcBuffer, iSize));
    WriteAnimationFuzzSeed("seed-anim-sequences.nif", pcBuffer, iSize);
    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(pcBuffer, iSize));
    EXPECT_EQ(kLoad.GetObjectCount(), 2u);
    NiMemFree(pcBuffer);

    NiNodePtr spModel = MakeSkeleton("root", {"hip", "knee"});
    NiControllerManagerPtr spManager = new NiControllerManager(spModel, true);
    ASSERT_TRUE(spManager->AddSequence(MakeSequence("run", 0, 0.6f, NiTimeController::LOOP,
                                                    {{0, "start"}, {0.6f, "end"}}, {"root", "hip", "knee"}, 3)));
    // "missing" names no bone of the skeleton, yet AddSequence must still succeed; the seed thus
    // covers a sequence with a target that cannot be found.
    ASSERT_TRUE(spManager->AddSequence(
        MakeSequence("wave", 0, 2, NiTimeController::CLAMP, {{0, "start"}, {2, "end"}}, {"knee", "missing"}, 4)));
    ASSERT_NE(spModel->GetController(&NiMultiTargetTransformController::ms_RTTI), nullptr);
    SeedSave("seed-anim-manager.nif", spModel);

    NiNodePtr spRig = MakeSkeleton("rig", {"arm", "hand"});
    NiMultiTargetTransformControllerPtr spMulti = new NiMultiTargetTransformController(2);
    spMulti->SetTarget(spRig);
    for (const char* pcBone : {"arm", "hand"})
    {
        // The returned index names the slot for this bone, and the interpolator must go into that
        // same slot. The controller was made with two slots, one for each bone in the loop.
        unsigned short usIndex = spMulti->AddInterpolatorTarget(animtest::Bone(spRig, pcBone));
        ASSERT_NE(usIndex, NiMultiTargetTransformController::INVALID_INDEX) << pcBone;
        spMulti->SetInterpolator(RampInterpolator(0, 1, usIndex), usIndex);
    }
    SeedSave("seed-anim-multi-target.nif", spRig);
}
} // namespace
