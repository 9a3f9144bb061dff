#pragma once
// The frame of the game's own windows: a layout frame that can fold up to its title strip, can
// let the mouse through where its surface is fully transparent, and remembers the character a
// whisper window talks to (forgetting it in the manager's whisper table when deleted).
#include "client/ui/core/UIXmlFrame.h"

#include <string>

// The whisper window's character name (a: the name's text).
constexpr int32_t UIMSG_WHISPER_NAME = 61;

class UIGameFrame : public UIXmlFrame
{
public:
    static constexpr int kDefaultMinimizeHeight = 16;

    UIGameFrame() { m_className = "UIGameFrame"; }
    ~UIGameFrame() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    bool CheckHit(int x, int y) override;
    int Process(float elapsed) override;

    // Folds (hiding the children at or below the strip) or unfolds (showing every child); a
    // height of 0 keeps the stored strip height.
    void SetMinimize(bool minimize, int height);
    bool GetMinimize() const { return m_minimized; }
    int GetMinimizeHeight() const { return m_minimizeHeight; }
    void SetPickCheckByAlpha(bool on) { m_pickCheckByAlpha = on; }
    bool IsPickCheckByAlpha() const { return m_pickCheckByAlpha; }
    const std::string& GetWhisperName() const { return m_whisperName; }

private:
    bool m_minimized = false;
    bool m_pickCheckByAlpha = false;
    int m_minimizeHeight = kDefaultMinimizeHeight;
    std::string m_whisperName;
};
