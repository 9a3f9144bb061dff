// Every case of the client render tests starts with the view distances the process began with:
// a case that ran the program leaves the camera's range and the world's pass distances of the
// program's view-distance preset behind it, and a later case's camera would be held within them.
// The world fog switch starts on: a map without fog switches it off.
#include "ProgramViewDistances.h"
#include "client/terrain/FogShaderConstants.h"

#include <gtest/gtest.h>

namespace
{
class RenderCaseStartReset : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        m_initial.Apply();
        g_worldFogEnabled = 1;
    }

private:
    // Taken while the test executable starts, before any case runs.
    const SProgramViewDistances m_initial = SProgramViewDistances::Current();
};

// Registered before main runs the tests; GoogleTest owns the listener from here on.
[[maybe_unused]] const bool kRenderResetRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new RenderCaseStartReset);
    return true;
}();
} // namespace
