/*
 * Copies one frame's pointer, wheel, button and modifier values from what CInputDevice already
 * holds into a plain struct, without polling. While a source function is installed, it answers
 * instead and the devices are not touched.
 */
#include "client/input/InputFrameState.h"

#include "client/input/InputDevice.h"
#include "platform/input/DIKeys.h"

namespace
{
bool InputFrameKeyDown(const CInputDevice::SKeyboard& keyboard, int dik)
{
    return (keyboard.m_keyState[dik] & 0x80) != 0;
}

InputFrameSource& InputFrameSourceSlot()
{
    // Initialised on the first call, so a source can be installed even during static
    // initialisation.
    static InputFrameSource source = nullptr;
    return source;
}
} // namespace

void SetInputFrameSource(InputFrameSource source)
{
    InputFrameSourceSlot() = source;
}

SInputFrameState ReadInputFrameState()
{
    if (InputFrameSource source = InputFrameSourceSlot())
        return source();
    SInputFrameState state;
    const CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
    state.cursorX = mouse->m_cursorX;
    state.cursorY = mouse->m_cursorY;
    state.wheel = mouse->m_z;
    // Edge states pass through unconverted; reading does not consume a press.
    state.left = mouse->m_buttonState[0];
    state.right = mouse->m_buttonState[1];
    const CInputDevice::SKeyboard& keyboard = CInputDevice::Get().GetKeyboard();
    // Either side counts: right shift alone gives true.
    state.shift = InputFrameKeyDown(keyboard, DIK_LSHIFT) || InputFrameKeyDown(keyboard, DIK_RSHIFT);
    state.ctrl = InputFrameKeyDown(keyboard, DIK_LCONTROL) || InputFrameKeyDown(keyboard, DIK_RCONTROL);
    state.alt = InputFrameKeyDown(keyboard, DIK_LMENU) || InputFrameKeyDown(keyboard, DIK_RMENU);
    return state;
}
