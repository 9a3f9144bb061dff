#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiProperty.h"

#include <cstdint>

NiSmartPointer(NiStencilProperty);

// Stencil testing.
class NiStencilProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiStencilProperty);
    NiDeclarePropertyFlags;

public:
    enum
    {
        DEFAULT_FLAGS = 0x4180
    };

    NiDeclarePropertyType(NiStencilProperty, STENCIL);

    enum TestFunction
    {
        TEST_NEVER,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_ALWAYS,
        TEST_MAX
    };
    enum Action
    {
        ACTION_KEEP,
        ACTION_ZERO,
        ACTION_REPLACE,
        ACTION_INCREMENT,
        ACTION_DECREMENT,
        ACTION_INVERT,
        ACTION_MAX
    };
    enum DrawMode
    {
        DRAW_CCW_OR_BOTH,
        DRAW_CCW,
        DRAW_CW,
        DRAW_BOTH,
        DRAW_MAX
    };
    bool GetStencilOn() const { return GetBit(0x0001); }
    void SetStencilOn(bool b) { SetBit(b, 0x0001); }
    Action GetStencilFailAction() const { return static_cast<Action>(GetField(0x000E, 1)); }
    void SetStencilFailAction(Action e) { SetField(e, 0x000E, 1); }
    Action GetStencilPassZFailAction() const { return static_cast<Action>(GetField(0x0070, 4)); }
    void SetStencilPassZFailAction(Action e) { SetField(e, 0x0070, 4); }
    Action GetStencilPassAction() const { return static_cast<Action>(GetField(0x0380, 7)); }
    void SetStencilPassAction(Action e) { SetField(e, 0x0380, 7); }
    DrawMode GetDrawMode() const { return static_cast<DrawMode>(GetField(0x0C00, 10)); }
    void SetDrawMode(DrawMode e) { SetField(e, 0x0C00, 10); }
    TestFunction GetStencilFunction() const { return static_cast<TestFunction>(GetField(0xF000, 12)); }
    void SetStencilFunction(TestFunction e) { SetField(e, 0xF000, 12); }
    uint32_t GetStencilReference() const { return m_uiRef; }
    void SetStencilReference(uint32_t ui) { m_uiRef = ui; }
    uint32_t GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(uint32_t ui) { m_uiMask = ui; }

protected:
    uint32_t m_uiRef;
    uint32_t m_uiMask;
};
