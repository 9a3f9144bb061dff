/*
 * Asks the application to close, sends script error lines to the debug trace and the assertion
 * report, and prints to the console; the alert functions share one set of texts already reported.
 */
#include "client/script/LuaGlueFrame.h"

#include "client/app/GameApp.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"

#include <set>
#include <string>

namespace
{
std::set<std::string>& LuaGlueFrameAlertsReported()
{
    static std::set<std::string> reported;
    return reported;
}
} // namespace

namespace LuaGlue
{
void QuitApp()
{
    if (CGameApp* app = CGameApp::Get())
        app->Close();
}

void Alert(const char* text)
{
    const char* line = text ? text : "";
    DebugTrace("lua_error:%s\n", line);
    std::set<std::string>& reported = LuaGlueFrameAlertsReported();
    if (reported.count(line) || reported.size() >= kAlertReportsKept)
        return;
    // Remembered before the assertion is raised, so the same text arriving while the report is
    // open returns at the check above.
    reported.insert(line);
    KASSERT_TEXT(false, line);
}

void LogConsole(const char* log)
{
    KASSERT(log);
    if (log)
        PrintConsole("%s", log);
}

void ResetAlertReports()
{
    LuaGlueFrameAlertsReported().clear();
}
} // namespace LuaGlue
