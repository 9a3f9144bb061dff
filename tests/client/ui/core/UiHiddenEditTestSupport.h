#pragma once
// The interface with its hidden edit window under a real top-level window, so that typed text
// takes the program's own path: SDL events, the message queue, the hidden edit's procedure,
// the interface manager and the focused edit control.
#include "UiWindowTestSupport.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "platform/os/CodePage.h"
#include "support/SdlInput.h"

#include <gtest/gtest.h>

#include <string>

inline LRESULT UiHiddenEditTestParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

class HiddenEditFixture : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = UiHiddenEditTestParentProc;
        wc.lpszClassName = u"HiddenEditTestParent";
        RegisterClassExW(&wc);
        parent = CreateWindowExW(0, u"HiddenEditTestParent", u"hidden edit test", 0, 0, 0, 320, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        hidden.Create(parent, nullptr);
        ASSERT_NE(hidden.GetHWnd(), nullptr);
        ASSERT_EQ(UIHiddenEdit::Get(), &hidden);
        ASSERT_EQ(GetFocus(), hidden.GetHWnd());
        SdlPumpMessages();
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        SdlPumpMessages();
        UnregisterClassW(u"HiddenEditTestParent", nullptr);
        EXPECT_EQ(hidden.GetHWnd(), nullptr) << "WM_DESTROY clears the handle";
        EXPECT_EQ(UIHiddenEdit::Get(), nullptr);
        UiWindowFixture::TearDown();
    }

    // Typed through the queue, then one interface frame (the focused control follows).
    void Type(const char* letters)
    {
        SdlTypeLetters(parent, letters);
        SdlPumpMessages();
        Frame(-100, -100);
    }
    void Key(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE)
    {
        SdlPushKey(parent, scancode, sym, mod);
        SdlPumpMessages();
        Frame(-100, -100);
    }
    std::string TextCp949() { return OsUtf16ToCp949(hidden.GetText()); }

    HWND parent = nullptr;
    UIHiddenEdit hidden;
};
