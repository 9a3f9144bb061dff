/*
 * Builds a parent window with a focused "edit" child for each test and takes both down afterwards.
 * The Push helpers queue SDL events for the parent, and these are handled when Pump runs; Text and
 * Selection then read the result from the child. A test therefore pushes, pumps and only then
 * checks. A derived fixture picks the child's style by overriding Style.
 */
#pragma once
// A top-level window with an "edit" child that has the keyboard focus, and SDL events pushed
// through the window layer's queue as the program pumps it.
#include "platform/os/Edit.h"
#include "platform/os/Window.h"
#include "support/SdlInput.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <string>

inline LRESULT EditSupportParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

class EditWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = EditSupportParentProc;
        wc.lpszClassName = u"EditTestParent";
        RegisterClassExW(&wc);
        m_parent =
            CreateWindowExW(0, u"EditTestParent", u"edit test", 0, 0, 0, 320, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        // Style is called from SetUp and not from a constructor, so a derived fixture's override
        // takes effect.
        m_edit = CreateWindowExW(0, u"edit", u"", WS_CHILD | Style(), -2000, -1000, 800, 50, m_parent, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(m_edit, nullptr);
        // Input is pushed for the parent window; the focus is what brings it to the child.
        SetFocus(m_edit);
        Pump();
    }

    void TearDown() override
    {
        // A test may already have destroyed the parent, and the child with it.
        if (IsWindow(m_parent))
            DestroyWindow(m_parent);
        Pump();
        UnregisterClassW(u"EditTestParent", nullptr);
    }

    virtual DWORD Style() const { return 0; }

    void PushKey(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE)
    {
        SdlPushKey(m_parent, scancode, sym, mod);
    }
    void PushText(const char* utf8) { SdlPushText(m_parent, utf8); }
    void PushEditing(const char* utf8) { SdlPushEditing(m_parent, utf8); }
    void TypeLetters(const char* letters) { SdlTypeLetters(m_parent, letters); }
    static void Pump() { SdlPumpMessages(); }

    std::u16string Text() const
    {
        char16_t buffer[2048];
        // Holds up to 2047 units and the terminator; the returned length leaves the terminator
        // out.
        const int n = GetWindowTextW(m_edit, buffer, 2048);
        return std::u16string(buffer, static_cast<size_t>(n));
    }

    std::pair<DWORD, DWORD> Selection() const
    {
        DWORD s = 0, e = 0;
        SendMessageW(m_edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        return {s, e};
    }

    HWND m_parent = nullptr;
    HWND m_edit = nullptr;
};
