/*
 * Turns console keys into crash reports by polling, so that the loop can notice a stop or a
 * failure prompt between looks.
 */
#include "framework/base/SnapshopCaptor.h"

#include "platform/crash/BugTrap.h"
#include "platform/os/Console.h"
#include "platform/os/Log.h"
#include "platform/os/Time.h"

namespace ExceptionReporter
{
std::atomic<bool> g_bConsolePrompt{false};
CSnapshopCaptor g_snapshopCaptor;

void CSnapshopCaptor::ThreadMain()
{
    while (!m_bStop.load() && !g_bConsolePrompt.load())
    {
        Sleep(500);
        // Both flags are read again after the sleep, so a key meant for the prompt is left to it.
        // _kbhit comes first because _getch would block.
        if (m_bStop.load() || g_bConsolePrompt.load() || !_kbhit())
            continue;
        const int key = _getch();
        if (key == 'E' || key == 'e')
            BT_CallSehFilter();
        else if (key == 'S' || key == 's')
        {
            BT_SendSnapshot();
            OsLog(OsLogLevel::Error, "스넵샷이 보내졌습니다");
        }
    }
}
} // namespace ExceptionReporter
