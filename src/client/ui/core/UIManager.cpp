#include "client/ui/core/UIManager.h"

#include <cstdarg>
#include <cstdio>

namespace {
UIManager* g_pUIManager = nullptr;
constexpr size_t MAX_CONSOLE_LINES = 2000;
std::deque<std::string> g_consoleHistory;
} // namespace

void UIManager::Create()
{
    if (g_pUIManager == nullptr)
        g_pUIManager = new UIManager;
}

void UIManager::Destroy()
{
    delete g_pUIManager;
    g_pUIManager = nullptr;
}

UIManager* UIManager::Get()
{
    return g_pUIManager;
}

void UIManager::OpenWindow(int uiid, int, int)
{
    m_openWindows.insert(uiid);
}

void UIManager::CloseWindow(int uiid)
{
    m_openWindows.erase(uiid);
}

void UIManager::ShowWindow(int uiid, bool show)
{
    if (show)
        m_openWindows.insert(uiid);
    else
        m_openWindows.erase(uiid);
}

bool UIManager::IsWindowShowed(int uiid) const
{
    return m_openWindows.count(uiid) != 0;
}

void UIManager::SendEvent(int uiid, int eventId)
{
    if (IsWindowShowed(uiid))
        m_delivered.push_back({uiid, eventId});
}

void UIManager::ShowMessageBox(int, int, const char* text, int)
{
    m_messageBoxes.emplace_back(text ? text : "");
}

void UIManager::ShowMessageBoxById(int, int, int textId, int)
{
    char text[16];
    snprintf(text, sizeof(text), "#%d", textId);
    m_messageBoxes.emplace_back(text);
}

void UIManager::HandleCommand(int)
{
}

void PrintConsole(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (g_consoleHistory.size() >= MAX_CONSOLE_LINES)
        g_consoleHistory.pop_front();
    g_consoleHistory.emplace_back(line);
}

const std::deque<std::string>& GetConsoleHistory()
{
    return g_consoleHistory;
}
