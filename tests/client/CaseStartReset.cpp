// Every case of the client tests starts from the same process-wide state, whichever suites ran
// before it in the same process: an empty console history (its newest 2000 lines would hide
// what a case prints, and "nothing printed" checks would see nothing either way), no script
// report remembered as already given, no window position an earlier case's windows stored, the
// view distances the process began with (a case that ran the program leaves its preset's), the
// world fog switch on (a map without fog switches it off), and no sound system that an earlier case's sounds made on first use and left behind.
#include "ProgramViewDistances.h"
#include "client/script/LuaGlueFrame.h"
#include "client/script/LuaGlueUtil.h"
#include "client/sound/FmodSystem.h"
#include "client/sound/SoundHelperEx.h"
#include "client/tables/UiLocationInfo.h"
#include "client/terrain/FogShaderConstants.h"
#include "client/ui/core/UIManager.h"

#include <gtest/gtest.h>

namespace
{
class CaseStartReset : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        m_initialViewDistances.Apply();
        ClearConsoleHistory();
        LuaGlueResetReports();
        LuaGlue::ResetAlertReports();
        CUiLocationInfo::Clear();
        g_worldFogEnabled = 1;
        if (PeekSoundSystem())
            ShutdownSoundSystem();
    }

private:
    // Taken while the test executable starts, before any case runs.
    const SProgramViewDistances m_initialViewDistances = SProgramViewDistances::Current();
};

// Registered before main runs the tests; GoogleTest owns the listener from here on.
[[maybe_unused]] const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CaseStartReset);
    return true;
}();
} // namespace
