#include "client/ui/core/UIMessageBox.h"

#include "client/game/GameInfo.h"

#include "client/ui/core/UITextButton.h"
#include "client/ui/core/UIEventNames.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"

namespace
{
const char* UIMessageBoxButtonName(int result)
{
    static const char* const names[] = {"CID_OK", "CID_CANCEL", "CID_YES", "CID_NO"};
    return result >= 0 && result < 4 ? names[result] : "";
}
} // namespace

UIMessageBox::~UIMessageBox() = default;

void UIMessageBox::Init(int x, int y, int style)
{
    m_style = style;
    LoadXml(GetFrameXmlFileName(style == 1 ? 9 : 8));
    // The answer buttons of the layouts report the box's control ids.
    const struct
    {
        const char* name;
        int id;
    } buttons[] = {{"ok", CID_OK}, {"cancel", CID_CANCEL}, {"yes", CID_YES}, {"no", CID_NO}};
    for (const auto& b : buttons)
        if (auto* button = dynamic_cast<UITextButton*>(FindControl("UITextButton", b.name)))
            button->SetCommandId(b.id);
    Move(x, y);
}

void UIMessageBox::SetText(const char* text)
{
    m_text = text ? text : "";
    Invalidate();
}

void UIMessageBox::SetMessageId(int id)
{
    m_messageId = id;
    std::string text;
    SetText(GetStringText(GetSystemTextStringId(id), text));
}

void UIMessageBox::Answer(int result)
{
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    PrintConsole("UIMessageBox::SendUIMessage() %s", UIMessageBoxButtonName(result));
    UIManager* manager = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    if (m_pOwner)
    {
        UIWindow* owner = m_pOwner;
        owner->OnMessageBoxReturn(this, m_messageId, result);
        owner->SendUIMessage(this, UIMSG_MODAL_CLOSED, 0, 0);
    }
    else if (manager)
    {
        manager->OnMessageBoxReturn(this, m_messageId, result);
    }
    if (manager)
        manager->DeleteWindow(this);
}

int UIMessageBox::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case UIMSG_CLICKED:
        if (a == CID_OK)
            Answer(0);
        else if (a == CID_CANCEL || a == CID_CANCEL2)
            Answer(1);
        else if (a == CID_YES)
            Answer(2);
        else if (a == CID_NO)
            Answer(3);
        return 0;
    case UIMSG_ENTER:
    case UIMSG_ESCAPE:
        // Passed down the chain: only the last box answers.
        if (m_modalWindow)
            return m_modalWindow->SendUIMessage(sender, messageId, a, b);
        if (m_style == 0)
            Answer(0);
        else if (m_style == 1)
            Answer(messageId == UIMSG_ENTER ? 0 : 1);
        return 0;
    case UIMSG_OWNER_DESTROYED:
        if (sender == m_pOwner)
            m_pOwner = nullptr;
        return 0;
    default: return UIWindow::SendUIMessage(sender, messageId, a, b);
    }
}

void UIMessageBox::Draw()
{
    FillRect(0xE0202020, nullptr);
    UIFont font;
    font.m_color[0] = font.m_color[1] = font.m_color[2] = 255;
    std::vector<std::string> lines;
    WrapText(m_text.c_str(), font, m_width - 20, lines);
    int y = 16;
    for (const std::string& line : lines)
    {
        DrawText(10, y, line.c_str(), font);
        y += font.m_height + 2;
    }
}
