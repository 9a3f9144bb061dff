#pragma once
// The modal message box: shows a text, answers OK 0, Cancel 1, Yes 2 or No 3 to its receiver
// (the box or window that opened it, or the interface manager for the first box of a chain)
// and deletes itself. Its layout is "mes_yesno.xml" for style 1, else "mes_conf.xml"; the box
// paints its panel and its text over the layout's controls.
#include "client/ui/core/UIXmlFrame.h"

#include <string>

// Control ids of the box's buttons.
constexpr int CID_OK = 0;
constexpr int CID_CANCEL = 3;
constexpr int CID_CANCEL2 = 11;
constexpr int CID_YES = 12;
constexpr int CID_NO = 13;

// Interface messages of the box chain.
constexpr int32_t UIMSG_ENTER = 22;
constexpr int32_t UIMSG_ESCAPE = 23;

class UIMessageBox : public UIXmlFrame
{
public:
    UIMessageBox() = default;
    ~UIMessageBox() override;

    // Stores the style (1: yes/no, else OK), reads its layout and places the box at (x, y).
    void Init(int x, int y, int style);
    void SetOwner(UIWindow* owner) { m_pOwner = owner; }
    UIWindow* GetOwner() const { return m_pOwner; }
    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    void SetMessageId(int id);
    int GetMessageId() const { return m_messageId; }
    int GetStyle() const { return m_style; }

    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    // Reports the result to the receiver and queues the box's deletion (once).
    void Answer(int result);

private:
    UIWindow* m_pOwner = nullptr;
    std::string m_text;
    int m_messageId = -1;
    int m_style = 0;
    bool m_bAnswered = false;
};
