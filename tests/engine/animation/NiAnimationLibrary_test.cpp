// The animation library's start-up: every class name of its loader table creates an object of
// its class, and start-up and shut-down may run twice.
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiStream.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
TEST(AnimationLibrary, LoaderTable)
{
    ASSERT_TRUE(NiAnimationLibrary::IsStarted());
    std::set<std::string> kNames;
    for (unsigned int i = 0; i < NiAnimationLibrary::GetNumClassNames(); i++)
    {
        const char* pcName = NiAnimationLibrary::GetClassName(i);
        ASSERT_NE(pcName, nullptr);
        EXPECT_TRUE(kNames.insert(pcName).second) << pcName;
        NiStream::CreateFunction pfnCreate = NiStream::GetLoader(pcName);
        ASSERT_NE(pfnCreate, nullptr) << pcName;
        NiObjectPtr spObject = pfnCreate();
        ASSERT_TRUE(spObject);
        // The old names create the newer classes.
        std::string kExpected = pcName;
        if (kExpected == "NiKeyframeData")
            kExpected = "NiTransformData";
        else if (kExpected == "NiKeyframeController")
            kExpected = "NiTransformController";
        else if (kExpected == "NiVisData")
            kExpected = "NiBoolData";
        EXPECT_EQ(spObject->GetRTTI()->GetName(), kExpected);
    }
    EXPECT_EQ(NiAnimationLibrary::GetClassName(NiAnimationLibrary::GetNumClassNames()), nullptr);
}

TEST(AnimationLibrary, StartAndStopTwice)
{
    NiAnimationLibrary::Init(); // already started: nothing changes
    EXPECT_NE(NiStream::GetLoader("NiTextKeyExtraData"), nullptr);
    EXPECT_STREQ(NiActorManager::GetStartTextKey(), "start");
    EXPECT_STREQ(NiActorManager::GetEndTextKey(), "end");
    NiAnimationLibrary::Shutdown();
    EXPECT_FALSE(NiAnimationLibrary::IsStarted());
    EXPECT_EQ(NiStream::GetLoader("NiTextKeyExtraData"), nullptr);
    // The actor managers' keys are released and their timeline-node blocks freed.
    EXPECT_FALSE(NiActorManager::GetStartTextKey().Exists());
    EXPECT_EQ(NiActorManager::GetTimelinePoolBlocks(), 0u);
    NiAnimationLibrary::Shutdown(); // not started: nothing happens
    NiAnimationLibrary::Init();
    EXPECT_TRUE(NiAnimationLibrary::IsStarted());
    EXPECT_NE(NiStream::GetLoader("NiTextKeyExtraData"), nullptr);
    EXPECT_STREQ(NiActorManager::GetEndTextKey(), "end");
}
} // namespace
