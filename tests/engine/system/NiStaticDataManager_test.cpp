#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
std::string g_kOrder;
void InitA() { g_kOrder += "+A"; }
void InitB() { g_kOrder += "+B"; }
void StopA() { g_kOrder += "-A"; }
void StopB() { g_kOrder += "-B"; }
void AfterStart() { g_kOrder += "(start)"; }
void AfterStop() { g_kOrder += "(stop)"; }

// Runs in a child process so the engine of the other tests stays as it is.
void RestartEngineWithTwoMoreLibraries()
{
    NiShutDownEngine();
    g_kOrder.clear();
    unsigned int uiBefore = NiStaticDataManager::GetNumLibraries();
    if (!NiStaticDataManager::AddLibrary(InitA, StopA) || !NiStaticDataManager::AddLibrary(InitB, StopB))
        std::_Exit(2);
    NiStaticDataManager::SetCallbacks(AfterStart, AfterStop);
    NiStartUpEngine(nullptr);
    if (NiStaticDataManager::GetNumInitializedLibraries() != uiBefore + 2)
        std::_Exit(3);
    void* p = NiMemAlloc(10);
    NiMemFree(p);
    NiShutDownEngine();
    if (NiMemManager::IsInitialized() || NiStaticDataManager::IsStarted())
        std::_Exit(4);
    std::_Exit(g_kOrder == "(start)+A+B-B-A(stop)" ? 0 : 5);
}

void FillTheRegistry()
{
    while (NiStaticDataManager::GetNumLibraries() < NiStaticDataManager::MAX_NUM_LIBRARIES)
        NiStaticDataManager::AddLibrary(nullptr, nullptr);
    std::_Exit(NiStaticDataManager::AddLibrary(InitA, StopA) ? 1 : 0);
}
} // namespace

TEST(NiStaticDataManager, LibrariesStartInOrderAndStopInReverse)
{
    EXPECT_TRUE(NiStaticDataManager::IsStarted());
    EXPECT_TRUE(NiMemManager::IsInitialized());
    EXPECT_EXIT(RestartEngineWithTwoMoreLibraries(), testing::ExitedWithCode(0), "");
}

TEST(NiStaticDataManager, RefusesASeventeenthLibrary)
{
    EXPECT_EXIT(FillTheRegistry(), testing::ExitedWithCode(0), "");
}
