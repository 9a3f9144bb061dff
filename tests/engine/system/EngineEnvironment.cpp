// Starts the engine once for the whole engine test executable and stops it at the end, as
// the game does around its own run: memory, then the main, the portal and the collision library.
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

namespace
{
class EngineEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        NiMainLibraryStartup();
        NiPortalLibraryStartup();
        NiCollisionLibraryStartup();
        NiStartUpEngine(nullptr);
    }
    void TearDown() override { NiShutDownEngine(); }
};

const testing::Environment* const g_pkEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace
