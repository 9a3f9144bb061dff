#include "client/ui/core/UIMessageBox.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIEventNames.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIStaticTextMultiline.h"
#include "client/util/Assert.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
// The direct child of the class and name, or null.
template <typename T>
T* MessageBoxChild(UIWindow* box, const char* className, const char* name)
{
    for (UIWindow* child : box->GetChildren())
        if (std::strcmp(child->GetClassName(), className) == 0 && std::strcmp(child->GetName(), name) == 0)
            return dynamic_cast<T*>(child);
    return nullptr;
}
} // namespace

UIMessageBox::~UIMessageBox()
{
    if (m_owner)
        m_owner->SendUIMessage(this, UIMSG_MODAL_CLOSED, 0, 0);
}

void UIMessageBox::CreateLuaObject()
{
    // clang-format off
    KASSERT(0==m_luaObject);
    // clang-format on
    SetLuaObject(new UILuaObject(this));
}

void UIMessageBox::Create(int x, int y, int type)
{
    m_type = type;
    LoadXml(GetFrameXmlFileName(type == 1 ? 9 : 8));
    Move(x, y);
}

void UIMessageBox::OnXmlLoaded(TiXmlElement* root)
{
    UIXmlFrame::OnXmlLoaded(root);
    const struct
    {
        const char* name;
        int commandId;
    } buttons[] = {{"close", CID_CANCEL},
                   {"button_confirm", CID_OK},
                   {"button_cancel", CID_CANCEL2},
                   {"button_yes", CID_YES},
                   {"button_no", CID_NO}};
    for (const auto& b : buttons)
        if (auto* button = MessageBoxChild<UIImageButton>(this, "UIImageButton", b.name))
            button->SetCommandId(b.commandId);
    m_textLine1 = MessageBoxChild<UIStaticText>(this, "UIStaticText", "diallog_text_line1");
    m_textLine2 = MessageBoxChild<UIStaticText>(this, "UIStaticText", "diallog_text_line2");
    m_textMultiline = MessageBoxChild<UIStaticTextMultiline>(this, "UIStaticTextMultiline", "diallog_text");
    m_textOptional = MessageBoxChild<UIStaticTextMultilineNoScrollOptional>(
        this, "UIStaticTextMultilineNoScrollOptional", "diallog_texts");
}

void UIMessageBox::WriteFrameXml(TiXmlElement* root)
{
    UIXmlFrame::WriteFrameXml(root);
    root->InsertEndChild(TiXmlElement("UIMessageBox"));
}

void UIMessageBox::SetText(const char* text)
{
    m_text = text ? text : "";
    if (m_textLine1)
        m_textLine1->SetText(m_text.c_str());
    if (m_textLine2)
        m_textLine2->SetText(m_text.c_str());
    if (m_textMultiline)
        m_textMultiline->SetText(m_text.c_str());
    if (m_textOptional)
        m_textOptional->SetText(m_text.c_str());
}

void UIMessageBox::SetMessage(int messageId)
{
    m_messageId = messageId;
    std::string text;
    SetText(GetStringText(GetSystemTextStringId(messageId), text));
}

void UIMessageBox::BringToTop()
{
    if (m_owner)
        m_owner->BringToTop();
    UIXmlFrame::BringToTop();
}

void UIMessageBox::OnMessageBoxReturn(UIWindow* box, int messageId, int result)
{
    if (m_owner)
        m_owner->OnMessageBoxReturn(box, messageId, result);
    else if (UIManager::IsCreated())
        UIManager::Get()->OnMessageBoxReturn(box, messageId, result);
}

void UIMessageBox::Answer(int result, const char* name)
{
    // A box answers once; its deletion waits for the next interface update.
    if (m_answered)
        return;
    m_answered = true;
    PrintConsole("UIMessageBox::SendUIMessage() %s", name);
    OnMessageBoxReturn(this, m_messageId, result);
    // The owner stops routing input to the box now; the box forgets the owner, which may go
    // before the box's deferred deletion.
    if (UIWindow* owner = m_owner)
    {
        m_owner = nullptr;
        owner->SendUIMessage(this, UIMSG_MODAL_CLOSED, 0, 0);
    }
    if (UIManager::IsCreated())
        UIManager::Get()->DeleteWindow(this);
}

int UIMessageBox::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    switch (messageId)
    {
    case UIMSG_CLICKED:
        switch (a)
        {
        case CID_OK: Answer(0, "CID_OK"); break;
        case CID_CANCEL:
        case CID_CANCEL2: Answer(1, "CID_CANCEL"); break;
        case CID_YES: Answer(2, "CID_YES"); break;
        case CID_NO: Answer(3, "CID_NO"); break;
        default: break;
        }
        return 0;
    case UIMSG_ENTER:
    case UIMSG_ESCAPE:
        // Passed down the chain: only the last box answers.
        if (m_modalWindow)
            return m_modalWindow->SendUIMessage(sender, messageId, a, b);
        if (m_type == 0)
            return SendUIMessage(this, UIMSG_CLICKED, CID_OK, 0);
        if (m_type == 1)
            return SendUIMessage(this, UIMSG_CLICKED, messageId == UIMSG_ENTER ? CID_OK : CID_CANCEL2, 0);
        return 0;
    case UIMSG_OWNER_DESTROYED:
        if (sender == m_owner)
            m_owner = nullptr;
        return 0;
    default: return UIXmlFrame::SendUIMessage(sender, messageId, a, b);
    }
}
