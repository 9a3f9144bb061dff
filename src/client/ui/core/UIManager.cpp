#include "client/ui/core/UIManager.h"

#include "client/util/Assert.h"

UIManager* UIManager::ms_uiManager = nullptr;

void UIManager::Create()
{
    KASSERT(!ms_uiManager);
    if (!ms_uiManager)
        ms_uiManager = new UIManager;
}

void UIManager::Destroy()
{
    KASSERT(ms_uiManager);
    delete ms_uiManager;
    ms_uiManager = nullptr;
}

UIManager* UIManager::Get()
{
    KASSERT(ms_uiManager);
    return ms_uiManager;
}

void UIManager::SetResolution(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    DebugTrace("Resolution = %d x %d", width, height);
}

bool UIManager::OnKeyDown(WPARAM, LPARAM) { return false; }
bool UIManager::OnKeyUp(WPARAM, LPARAM) { return false; }
bool UIManager::OnChar(WPARAM, LPARAM) { return false; }
bool UIManager::OnSysKeyDown(WPARAM, LPARAM) { return false; }

void UIManager::OpenWindow(int32_t uiid) { m_windows[uiid] = true; }

void UIManager::CloseWindow(int32_t uiid) { m_windows.erase(uiid); }

void UIManager::ShowWindow(int32_t uiid, bool show) { m_windows[uiid] = show; }

void UIManager::CloseAllWindows() { m_windows.clear(); }

void UIManager::SendEvent(int32_t, int32_t) {}

bool UIManager::IsWindowOpen(int32_t uiid) const { return m_windows.count(uiid) != 0; }

bool UIManager::IsWindowShown(int32_t uiid) const
{
    auto it = m_windows.find(uiid);
    return it != m_windows.end() && it->second;
}

void UIManager::HandleCommand(int32_t, const char*, int32_t) {}

void UIManager::AddWhisperChat(int32_t, int32_t, const char*, const char*, bool) {}
