// Starts the engine once for the whole engine test executable and stops it at the end, as
// the game does around its own run: memory, then every registered engine library.
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

namespace
{
class EngineEnvironment : public testing::Environment
{
public:
    void SetUp() override { NiStartUpEngine(nullptr); }
    void TearDown() override { NiShutDownEngine(); }
};

const testing::Environment* const g_pkEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace
