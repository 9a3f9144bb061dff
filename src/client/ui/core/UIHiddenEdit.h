#pragma once
// The hidden edit window under the main window that receives keyboard and IME text.
#include "platform/os/Window.h"

class UIHiddenEdit
{
public:
    UIHiddenEdit() = default;
    ~UIHiddenEdit() = default;

    void Create(HWND parent, HINSTANCE instance, int flag);
    HWND GetHWnd() const { return m_hWnd; }
    HWND GetParent() const { return m_hParent; }

private:
    HWND m_hWnd = nullptr;
    HWND m_hParent = nullptr;
};
