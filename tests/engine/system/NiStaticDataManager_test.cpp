/*
 * Tests engine start-up and shut-down by running scenarios inside EXPECT_EXIT, where gtest
 * executes them in a child process. A scenario reports through its exit code: 0 is success and
 * other numbers tell which check failed. The small hook functions append a mark to g_kOrder, so
 * one comparison covers the complete order of calls.
 */
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
std::string g_kOrder;
void InitA()
{
    g_kOrder += "+A";
}
void InitB()
{
    g_kOrder += "+B";
}
void StopA()
{
    g_kOrder += "-A";
}
void StopB()
{
    g_kOrder += "-B";
}
void AfterStart()
{
    g_kOrder += "(start)";
}
void AfterStop()
{
    g_kOrder += "(stop)";
}

// Runs in a child process so the engine of the other tests stays as it is.
void RestartEngineWithTwoMoreLibraries()
{
    // The engine is stopped first, so that the added libraries and callbacks take part in the next
    // start. Clearing the string afterwards leaves only marks from the new run.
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
    // The start callback runs before the first library's init, and the stop callback after the
    // last library has stopped; B, added last, stops first.
    std::_Exit(g_kOrder == "(start)+A+B-B-A(stop)" ? 0 : 5);
}

// The application's allocator, which can be told to refuse every request.
class RefusingAllocator : public NiStandardAllocator
{
public:
    void* Allocate(size_t& stSize, size_t& stAlignment, NiMemEventType eEvent, bool bSizeKnown, const char* pcFile,
                   int iLine, const char* pcFunction) override
    {
        if (m_bRefuse)
            return nullptr;
        return NiStandardAllocator::Allocate(stSize, stAlignment, eEvent, bSizeKnown, pcFile, iLine, pcFunction);
    }
    void Initialize() override
    {
        m_bInitialized = true;
        // The base class must be initialized too, because Allocate forwards to it whenever it does
        // not refuse.
        NiStandardAllocator::Initialize();
    }
    bool m_bInitialized = false;
    bool m_bRefuse = false;
};

struct Object : NiMemObject
{
    int m_i = 0;
};

void RunWithTheApplicationsAllocator()
{
    NiShutDownEngine();
    RefusingAllocator kAllocator;
    // Passing false keeps ownership here: both objects live on the stack and must never be
    // deleted.
    NiAllocatorHolder kHolder(&kAllocator, false);
    NiStartUpEngine(&kHolder);
    if (!kAllocator.m_bInitialized || NiMemManager::GetAllocator() != &kAllocator)
        std::_Exit(2);
    kAllocator.m_bRefuse = true;
    if (NiMemAlloc(8) != nullptr)
        std::_Exit(3);
    bool bThrown = false;
    try
    {
        // NiMemAlloc reports refusal with null, but operator new has to turn the same refusal into
        // std::bad_alloc.
        Object* pkObject = new Object;
        delete pkObject;
    }
    catch (const std::bad_alloc&)
    {
        bThrown = true;
    }
    kAllocator.m_bRefuse = false;
    NiShutDownEngine(); // must not delete the application's allocator or holder
    std::_Exit(bThrown ? 0 : 4);
}

void FillTheRegistry()
{
    // Null hooks are accepted and still take up a place, so this fills the table until just the
    // extra library is left to be refused.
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

TEST(NiStaticDataManager, RunsOnTheApplicationsAllocatorAndRaisesOutOfMemory)
{
    EXPECT_EXIT(RunWithTheApplicationsAllocator(), testing::ExitedWithCode(0), "");
}
