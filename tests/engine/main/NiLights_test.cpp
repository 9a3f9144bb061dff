// Lights: world directions and revisions from world updates, spot cosines
// after loading, unaffected nodes surviving a save and load.
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiStream.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(NiLights, WorldUpdatesFollowTheRotation)
{
    // Both lights hang off one root, so a single rotation set on the parent has to reach them
    // through the update alone.
    NiNodePtr spRoot = new NiNode;
    NiDirectionalLightPtr spDir = new NiDirectionalLight;
    NiSpotLightPtr spSpot = new NiSpotLight;
    EXPECT_EQ(spDir->GetEffectType(), NiDynamicEffect::DIR_LIGHT);
    EXPECT_EQ(spSpot->GetEffectType(), NiDynamicEffect::SPOT_LIGHT);
    EXPECT_EQ(spSpot->GetWorldDirection(), NiPoint3(1, 0, 0));
    spRoot->AttachChild(spDir);
    spRoot->AttachChild(spSpot);
    NiMatrix3 kRot;
    // The columns are the images of the axes. Column 0 sends the x axis, the direction a new spot
    // light reports, to (0, 0, -1), which is the value expected of both lights below.
    kRot.SetCol(0, NiPoint3(0, 0, -1));
    kRot.SetCol(1, NiPoint3(0, 1, 0));
    kRot.SetCol(2, NiPoint3(1, 0, 0));
    spRoot->SetRotate(kRot);
    // Read after attaching and just before Update, so the differences below count the steps of
    // that one call.
    unsigned int uiDir = spDir->GetRevisionID();
    unsigned int uiSpot = spSpot->GetRevisionID();
    spRoot->Update(0.0f);
    EXPECT_EQ(spDir->GetWorldDirection(), NiPoint3(0, 0, -1));
    EXPECT_EQ(spSpot->GetWorldDirection(), NiPoint3(0, 0, -1));
    EXPECT_EQ(spDir->GetRevisionID(), uiDir + 1);
    EXPECT_EQ(spSpot->GetRevisionID(), uiSpot + 2);
    EXPECT_NE(spDir->GetIndex(), spSpot->GetIndex());
}

TEST(NiLights, SpotCosinesComeBackFromAFile)
{
    NiSpotLightPtr spSpot = new NiSpotLight;
    spSpot->SetSpotAngle(60.0f);
    spSpot->SetInnerSpotAngle(30.0f);
    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {spSpot}));
    NiSpotLight* pk = NiDynamicCast(NiSpotLight, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    // The cosine is taken of the angle as set, in degrees and not halved: 60 gives 0.5, whereas
    // half of it would give 0.866.
    EXPECT_NEAR(pk->GetSpotAngleCos(), 0.5f, 1e-6f);
    EXPECT_NEAR(pk->GetInnerSpotAngleCos(), std::sqrt(3.0f) / 2.0f, 1e-6f);
    EXPECT_EQ(pk->GetRevisionID(), 3u);
}
