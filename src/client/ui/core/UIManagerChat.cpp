// Chat into windows: whisper windows per correspondent, talk balloons over speakers, the
// notify subtitle, the combo counter, the quick window's combat icon and the language marker.
#include "client/ui/core/UIManager.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/Assert.h"
#include "platform/os/Log.h"

namespace
{
// Event numbers are a contract with the window layouts: each has to match the handler named beside
// it, because ProcessEvent and SendEvent receive only the number.
constexpr int32_t kUIManagerChatWhisperNameEvent = 46; // "SetWhisperName"
constexpr int32_t kUIManagerChatLanguageEvent = 50;    // "CheckLanguageMarker"
constexpr int32_t kUIManagerChatComboShownFrom = 3;
} // namespace

// Recording comes before every check, so a whisper that ends up refused still leaves its "name:
// text" line. After that a window is found or opened for the name, and the text goes into its
// history.
void UIManager::AddWhisperChat(int32_t, int32_t, const char* name, const char* text, bool forceOpen)
{
    std::string line = name ? name : "";
    line += ": ";
    line += text ? text : "";
    Record("AddWhisperChat", 0, 0, line.c_str());
    if (!name || !*name)
        return;
    // The popup option, forceOpen and the window limit matter only for a partner without a window.
    // forceOpen overrides the option but not the limit.
    UIWindow* window = FindWhisperWindow(name);
    if (!window)
    {
        const bool popup = CGameInfo::Exists() && CGameInfo::Get()->GetPopupWhisperWindow() != 0;
        if (!popup && !forceOpen)
            return;
        // Whispers from ever new names cannot cover the screen with windows.
        if (m_whisperWindows.size() >= kMaxWhisperWindows)
        {
            OsLog(OsLogLevel::Debug, "whisper window refused: %zu are open", m_whisperWindows.size());
            return;
        }
        window = OpenWindow(UIID_WHISPER_CHAT, 0, 0);
        if (!window)
            return;
        // Named after the partner: its title and the whispers typed into it use the name.
        window->SetName(name);
        // The message carries the caller's own pointer, so a receiver that needs the name after
        // this call has to copy it.
        window->SendUIMessage(nullptr, UIMSG_WHISPER_NAME, reinterpret_cast<intptr_t>(name), 0);
        if (auto* frame = dynamic_cast<UIXmlFrame*>(window))
            frame->ProcessEvent(kUIManagerChatWhisperNameEvent);
        m_whisperWindows[name] = window;
    }
    // Empty text ends here, after the window exists, so a call with only a name can open an empty
    // whisper window.
    if (!text || !*text)
        return;
    window->BringToTop();
    auto* pChatHistory = dynamic_cast<UIChatHistory*>(window->FindControl("UIChatHistory", "Chat_Box"));
    KASSERT(pChatHistory);
    // A layout without its history drops the line.
    if (pChatHistory)
        pChatHistory->SetText(text);
}

// Opens the balloon, fills in its text, then sizes everything from the measured text and centres
// the window on (x, y). Returns null when the window or one of its two controls is unavailable;
// otherwise the balloon is entered in m_balloonSet, which DeleteTalkBalloon requires.
UIWindow* UIManager::CreateTalkBalloon(int32_t x, int32_t y, const char* text, int32_t start, int32_t end,
                                       uint64_t owner)
{
    UIWindow* balloon = OpenWindow(UIID_TALK_BALLOON, 0, 0);
    if (!balloon)
        return nullptr;
    auto* textControl = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(
        balloon->FindControl("UIStaticTextMultilineNoScrollOptional", "error"));
    auto* wall = dynamic_cast<UITalkBalloon*>(balloon->FindControl("UITalkBalloon", "wall"));
    if (!textControl || !wall)
    {
        OsLog(OsLogLevel::Debug, "talk balloon layout without its \"error\" text or \"wall\" balloon");
        DeleteWindow(balloon);
        return nullptr;
    }
    // The owner packs two 32-bit halves, the low one passed first: 0x0000000500000007 becomes
    // SetSpeaker(7, 5).
    wall->SetSpeaker(static_cast<int32_t>(owner & 0xFFFFFFFFu), static_cast<int32_t>(owner >> 32));
    wall->SetTalkStartTime(start);
    wall->SetTalkEndTime(end);
    textControl->SetText(text);
    const int tx = textControl->GetX();
    const int ty = textControl->GetY();
    // Measured only after SetText, since the widest line and the height depend on the text.
    const int tw = textControl->GetRichText().GetWidest();
    const int th = textControl->GetTextHeight();
    textControl->SetRect(tx, ty, tw, th);
    // The text's offset serves as margin on both sides. With tx 10, tw 100, ty 8, th 30 and a tail
    // half-height of 6, the balloon is 120 by 52; for x 400 and y 300 its corner lands at (340,
    // 274).
    const int width = tw + 2 * tx;
    const int height = th + 2 * ty + wall->GetTailHalfHeight();
    wall->SetRect(0, 0, width, height);
    balloon->SetRect(x - width / 2, y - height / 2, width, height);
    m_balloonSet.insert(balloon);
    return balloon;
}

// Membership in m_balloonSet is the test that the pointer is still a live balloon. It is erased
// before the deletion is queued, so a second call with the same pointer does nothing.
void UIManager::DeleteTalkBalloon(UIWindow* balloon)
{
    auto found = m_balloonSet.find(balloon);
    if (found == m_balloonSet.end())
        return;
    m_balloonSet.erase(found);
    DeleteWindow(balloon);
}

void UIManager::ShowErrorMessage(const char* text)
{
    // The manager keeps its own copy, so the message does not depend on the caller's buffer; null
    // becomes an empty string.
    m_notifyText = text ? text : "";
    if (IsWindowShowed(UIID_NOTIFY_SUBTITLES))
        CloseWindow(UIID_NOTIFY_SUBTITLES);
    ShowWindow(UIID_NOTIFY_SUBTITLES, true);
    UIWindow* window = SlotWindow(UIID_NOTIFY_SUBTITLES);
    auto* error =
        window ? dynamic_cast<UIStaticTextOptional*>(window->FindControl("UIStaticTextOptional", "error")) : nullptr;
    if (error)
        error->SetText(m_notifyText.c_str());
    else
        PrintConsole("null errormessage");
}

void UIManager::ShowComboCount()
{
    // A count of 2 shows nothing and 3 opens the counter. A lower count does not hide one already
    // open.
    if (CGameInfo::Exists() && CGameInfo::Get()->GetComboCount() >= kUIManagerChatComboShownFrom)
        ShowWindow(UIID_COMBO_COUNT, true);
}

void UIManager::SetCombatIconToggle(bool on)
{
    Record("SetCombatIconToggle", on ? 1 : 0);
    UIWindow* quick = SlotWindow(UIID_QUICK);
    // Without an open quick window or its icon, the call is recorded but nothing is toggled.
    if (auto* icon = quick ? dynamic_cast<UIIcon*>(quick->FindControl("UIIcon", "combat")) : nullptr)
        icon->SetToggle(on);
}

bool UIManager::NotifyImeModeChanged()
{
    SendEvent(UIID_CHAT, kUIManagerChatLanguageEvent);
    return true;
}
