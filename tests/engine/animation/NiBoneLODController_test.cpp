// Bone levels of detail: which bones update and which skinned shapes show at each level,
// refused levels, the process-wide level, and the level applied after loading and cloning.
#include "../main/NifTestSupport.h"

#include "engine/animation/NiBoneLODController.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiTriShape.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The root holds the bones and shapes as its children, so the plain pointers stay good only while
// m_spRoot keeps the scene alive. Returning the struct by value copies pointers, not objects: the
// copy names the same scene.
struct LODScene
{
    NiNodePtr m_spRoot;
    NiNode* m_apkBones[3];
    NiTriShape* m_apkShapes[3];
    NiSkinInstancePtr m_aspSkins[3];
    NiBoneLODControllerPtr m_spController;
};

// Builds one triangle with no skin, so a skin found on the shape later was put there by the
// controller. The result is not yet referenced by anything, and the caller must attach it or hold
// it in a smart pointer.
NiTriShape* MakeShape(const char* pcName)
{
    NiPoint3* pkPoints = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    pkPoints[0] = NiPoint3(0, 0, 0);
    pkPoints[1] = NiPoint3(1, 0, 0);
    pkPoints[2] = NiPoint3(0, 1, 0);
    unsigned short* pusTriangles = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    pusTriangles[0] = 0;
    pusTriangles[1] = 1;
    pusTriangles[2] = 2;
    NiTriShape* pkShape = new NiTriShape(3, pkPoints, nullptr, nullptr, nullptr, 0, 0, 1, pusTriangles);
    pkShape->SetName(pcName);
    return pkShape;
}

// Three levels: bone i first updated at level i, shape i shown at level i with skin i.
LODScene MakeScene(int iLevel)
{
    LODScene k;
    k.m_spRoot = new NiNode;
    k.m_spRoot->SetName("root");
    k.m_spController = new NiBoneLODController;
    k.m_spController->SetNumberOfBoneLODs(3);
    const char* apcBones[] = {"bone0", "bone1", "bone2"};
    const char* apcShapes[] = {"shape0", "shape1", "shape2"};
    for (unsigned int i = 0; i < 3; i++)
    {
        k.m_apkBones[i] = new NiNode;
        k.m_apkBones[i]->SetName(apcBones[i]);
        k.m_spRoot->AttachChild(k.m_apkBones[i]);
        k.m_apkShapes[i] = MakeShape(apcShapes[i]);
        k.m_spRoot->AttachChild(k.m_apkShapes[i]);
        // One bone with no vertices, hence the null vertex data. The tests look at which skin a
        // shape wears and never at how it deforms.
        NiSkinData::BoneRecord* pkBone = new NiSkinData::BoneRecord[1];
        pkBone[0].m_usVerts = 0;
        pkBone[0].m_pkBoneVertData = nullptr;
        k.m_aspSkins[i] = new NiSkinInstance(
            new NiSkinData(1, pkBone, NiTransform()), k.m_spRoot, new NiAVObject* [1] { k.m_apkBones[i] });
        // Bone i goes into group i. At level L the groups from L up keep updating and those below
        // stop: at level 2, bones 0 and 1 stand still and bone 2 moves.
        k.m_spController->AddBone(i, k.m_apkBones[i]);
        k.m_spController->AddSkin(i, k.m_apkShapes[i], k.m_aspSkins[i]);
        // The order of adding matters, since a later check expects shape1 at index 1 of this list.
        k.m_spController->AddShape(k.m_apkShapes[i]);
    }
    // Puts the controller on the root, where the tests find it again by its type after loading or
    // cloning.
    k.m_spController->SetTarget(k.m_spRoot);
    // Passing -1 leaves the controller at the level it was constructed with.
    if (iLevel != -1)
    {
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(k.m_spController->SetBoneLOD(iLevel));
    }
    return k;
}

TEST(BoneLOD, SwitchingLevels)
{
    LODScene k = MakeScene(0);
    for (unsigned int i = 0; i < 3; i++)
        EXPECT_TRUE(k.m_apkBones[i]->GetSelectiveUpdate()) << i;
    EXPECT_FALSE(k.m_apkShapes[0]->GetAppCulled());
    EXPECT_TRUE(k.m_apkShapes[1]->GetAppCulled());

    ASSERT_TRUE(k.m_spController->SetBoneLOD(2));
    EXPECT_FALSE(k.m_apkBones[0]->GetSelectiveUpdate());
    EXPECT_FALSE(k.m_apkBones[1]->GetSelectiveUpdate());
    EXPECT_TRUE(k.m_apkBones[2]->GetSelectiveUpdate());
    EXPECT_TRUE(k.m_apkShapes[0]->GetAppCulled());
    // A shape hidden by the level also stops updating, so both flags are checked.
    EXPECT_FALSE(k.m_apkShapes[0]->GetSelectiveUpdate());
    EXPECT_TRUE(k.m_apkShapes[1]->GetAppCulled());
    EXPECT_FALSE(k.m_apkShapes[2]->GetAppCulled());
    EXPECT_TRUE(k.m_apkShapes[2]->GetSelectiveUpdate());
    // The shape was built without a skin, so this one came from skin group 2 when the level
    // changed.
    EXPECT_EQ(k.m_apkShapes[2]->GetSkinInstance(), k.m_aspSkins[2]);

    // Refused: beyond the levels, the current level, below -1.
    EXPECT_FALSE(k.m_spController->SetBoneLOD(3));
    // Asking for the level already set also returns false, so false does not always mean the level
    // is out of range.
    EXPECT_FALSE(k.m_spController->SetBoneLOD(2));
    EXPECT_FALSE(k.m_spController->SetBoneLOD(-2));
    EXPECT_EQ(k.m_spController->GetBoneLOD(), 2);
    EXPECT_FALSE(k.m_apkShapes[2]->GetAppCulled());

    // Unlike -2, the value -1 is accepted: it stops all three bones and hides all three shapes.
    ASSERT_TRUE(k.m_spController->SetBoneLOD(-1));
    for (unsigned int i = 0; i < 3; i++)
    {
        EXPECT_FALSE(k.m_apkBones[i]->GetSelectiveUpdate()) << i;
        EXPECT_TRUE(k.m_apkShapes[i]->GetAppCulled()) << i;
    }

    NiBoneLODControllerPtr spEmpty = new NiBoneLODController;
    // With no levels added, even level 0 is beyond the range.
    EXPECT_FALSE(spEmpty->SetBoneLOD(0));
    EXPECT_FALSE(spEmpty->IsTargetTypeValid(k.m_apkShapes[0]));
    EXPECT_TRUE(spEmpty->IsTargetTypeValid(k.m_spRoot));
}

TEST(BoneLOD, ProcessWideLevelIsClamped)
{
    LODScene k = MakeScene(0);
    // With four levels the highest is 3, so the process-wide 5 below must come out as 3.
    k.m_spController->SetNumberOfBoneLODs(4);
    NiBoneLODController::SetGlobalLOD(5);
    k.m_spController->Update(0.0f);
    // The process-wide level is static and would reach controllers in later tests, so it is put
    // back before anything is checked.
    NiBoneLODController::SetGlobalLOD(-1);
    EXPECT_EQ(k.m_spController->GetBoneLOD(), 3);
    // With the process-wide level at -1, an update leaves the controller at 3 and does not take -1
    // as a level to apply.
    k.m_spController->Update(1.0f);
    EXPECT_EQ(k.m_spController->GetBoneLOD(), 3);
}

TEST(BoneLOD, LevelIsAppliedAfterLoadingAndCloning)
{
    LODScene k = MakeScene(1);
    // The stream must outlive the use of pkRoot, which is a plain pointer to an object the stream
    // holds.
    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {k.m_spRoot})) << kLoad.GetLastErrorMessage();
    NiNode* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(k.m_spRoot->IsEqual(pkRoot));

    // Expects level 1 in whichever scene it is given: shape1 shown, shape0 hidden, bone0 still
    // (group 0 is below 1) and bone2 updating. A failed ASSERT leaves only this lambda, and the
    // test goes on.
    auto Check = [](NiNode* pkScene, const char* pcWhat) {
        NiBoneLODController* pkController =
            static_cast<NiBoneLODController*>(pkScene->GetController(&NiBoneLODController::ms_RTTI));
        ASSERT_NE(pkController, nullptr) << pcWhat;
        EXPECT_EQ(pkController->GetBoneLOD(), 1) << pcWhat;
        NiAVObject* pkShape1 = pkScene->GetObjectByName("shape1");
        NiAVObject* pkShape0 = pkScene->GetObjectByName("shape0");
        ASSERT_TRUE(pkShape0 && pkShape1) << pcWhat;
        EXPECT_FALSE(pkShape1->GetAppCulled()) << pcWhat;
        EXPECT_TRUE(pkShape0->GetAppCulled()) << pcWhat;
        EXPECT_FALSE(pkScene->GetObjectByName("bone0")->GetSelectiveUpdate()) << pcWhat;
        EXPECT_TRUE(pkScene->GetObjectByName("bone2")->GetSelectiveUpdate()) << pcWhat;
        // The controller names the objects of its own scene.
        EXPECT_EQ(pkController->GetShapes().GetAt(1), pkShape1) << pcWhat;
        EXPECT_EQ(pkController->GetBoneGroup(0)->GetAt(0), pkScene->GetObjectByName("bone0")) << pcWhat;
        NiSkinInstance* pkSkin = static_cast<NiGeometry*>(pkShape1)->GetSkinInstance();
        EXPECT_EQ(pkController->GetSkinGroup(1)->GetAt(0)->m_spSkinInstance, pkSkin) << pcWhat;
    };
    Check(pkRoot, "loaded");

    NiCloningProcess kCloning;
    // An exact copy keeps the object names, which Check needs to find bones and shapes.
    kCloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    NiNodePtr spClone = static_cast<NiNode*>(k.m_spRoot->Clone(kCloning));
    ASSERT_TRUE(spClone);
    Check(spClone, "cloned");
    NiBoneLODController* pkCloned =
        static_cast<NiBoneLODController*>(spClone->GetController(&NiBoneLODController::ms_RTTI));
    // Check compares pointers only within one scene, so a skin shared with the original would pass
    // it. This line rules that out.
    EXPECT_NE(pkCloned->GetSkinGroup(1)->GetAt(0)->m_spSkinInstance, k.m_aspSkins[1]);
}

// The controller names its bones and shapes by plain pointers, and the skins it puts on shapes
// name their bones so: a file naming one outside the controller's scene (held by nothing, or
// another top-level object, which a caller keeping the first one lets go with the stream) is
// refused, since the next change of level, or the update after it, would reach the freed object.
TEST(BoneLOD, AFileNamingABoneOrShapeOutsideTheSceneIsRefused)
{
    struct Case
    {
        const char* m_pcName;
        // A plain function pointer, so the lambdas in the table may capture nothing and get all
        // they need as arguments.
        void (*m_pfnName)(LODScene& k, NiNode* pkOutside, NiTriShape* pkOutsideShape);
    };
    const Case akCases[] = {
        {"a bone", [](LODScene& k, NiNode* pkOutside, NiTriShape*) { k.m_spController->AddBone(1, pkOutside); }},
        {"a shape", [](LODScene& k, NiNode*, NiTriShape* pkShape) { k.m_spController->AddShape(pkShape); }},
        {"a skinned shape",
         [](LODScene& k, NiNode*, NiTriShape* pkShape) { k.m_spController->AddSkin(1, pkShape, k.m_aspSkins[1]); }},
        {"a bone of a skin a level puts on",
         [](LODScene& k, NiNode* pkOutside, NiTriShape*) { k.m_aspSkins[1]->SetBone(0, pkOutside); }},
    };
    for (const Case& kCase : akCases)
        for (const bool bTopLevel : {false, true})
        {
            SCOPED_TRACE(std::string(kCase.m_pcName) +
                         (bTopLevel ? ", another top-level object" : ", held by nothing"));
            // Starting at level 0 makes the later switch to level 1 a real change; starting at 1,
            // it would be refused as the current level.
            LODScene k = MakeScene(0);
            NiNodePtr spOutside = new NiNode;
            spOutside->SetName("outside");
            NiTriShape* pkOutsideShape = MakeShape("outside shape");
            // The outside shape hangs under the outside node, so holding or saving that node
            // covers both.
            spOutside->AttachChild(pkOutsideShape);
            kCase.m_pfnName(k, spOutside, pkOutsideShape);
            const std::string kBytes = bTopLevel ? SavedStreamBytes({k.m_spRoot, spOutside})
                                                 : SavedStreamBytesWithStrays({k.m_spRoot}, {spOutside});
            ASSERT_FALSE(kBytes.empty());
            NiNodePtr spLoaded =
                LoadKeepingTheFirst(kBytes, "a bone level-of-detail controller names an object outside its scene");
            // A refused file gives no root, and the case ends here.
            if (!spLoaded)
                continue;
            auto* pkController =
                static_cast<NiBoneLODController*>(spLoaded->GetController(&NiBoneLODController::ms_RTTI));
            ASSERT_NE(pkController, nullptr);
            // Reached only if the file was accepted: the level change and the update then go
            // through the bones, shapes and skins the file named.
            pkController->SetBoneLOD(1);
            spLoaded->Update(0.0f);
        }
}
} // namespace
