// Starts the engine once for the whole engine test executable and stops it at the end, as
// the game does around its own run.
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

namespace
{
class EngineEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_pkHolder = NiAllocatorHolder::CreateDefault();
        NiMemManager::StartUp(m_pkHolder);
    }
    void TearDown() override
    {
        NiMemManager::ShutDown();
        delete m_pkHolder;
        m_pkHolder = nullptr;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

const testing::Environment* const g_pkEnvironment = testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace
