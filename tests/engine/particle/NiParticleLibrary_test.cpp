// The particle library's start-up: every registered name creates an object of that class.
#include "engine/main/NiStream.h"
#include "engine/particle/NiParticleLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Walks the library's list of class names, creates an object through the stream loader registered
// for each, and checks that the object's runtime type has the same name. The library must already
// be started.
TEST(ParticleLibrary, EveryRegisteredNameCreatesItsClass)
{
    ASSERT_TRUE(NiParticleLibrary::IsStarted());
    std::set<std::string> kNames;
    for (unsigned int i = 0; i < NiParticleLibrary::GetNumClassNames(); i++)
    {
        const char* pcName = NiParticleLibrary::GetClassName(i);
        ASSERT_NE(pcName, nullptr);
        SCOPED_TRACE(pcName);
        // The set refuses a name it already holds, so a duplicate is reported here.
        EXPECT_TRUE(kNames.insert(pcName).second) << "registered twice";
        NiStream::CreateFunction pfn = NiStream::GetLoader(pcName);
        ASSERT_NE(pfn, nullptr);
        NiObjectPtr sp = pfn();
        ASSERT_TRUE(sp);
        EXPECT_STREQ(sp->GetRTTI()->GetName(), pcName);
    }
    // Registering or removing a class means changing this count too.
    EXPECT_EQ(kNames.size(), 51u) << "the library's class names";
    // An index one past the end gives null.
    EXPECT_EQ(NiParticleLibrary::GetClassName(NiParticleLibrary::GetNumClassNames()), nullptr);
    // The abstract bases are not registered.
    for (const char* pc : {"NiPSysModifier", "NiPSysEmitter", "NiPSysVolumeEmitter", "NiPSysFieldModifier",
                           "NiPSysCollider", "NiPSysModifierCtlr", "NiPSysModifierBoolCtlr", "NiPSysModifierFloatCtlr"})
        EXPECT_EQ(NiStream::GetLoader(pc), nullptr) << pc;
}
} // namespace
