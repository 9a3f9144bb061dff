#pragma once
// The modal message box: a text and one or two buttons. It answers OK 0, Cancel 1, Yes 2 or
// No 3 with its message id to its owner (a window, or the box it is chained on) or, without
// one, to the interface manager, and then deletes itself. Its layout is "mes_yesno.xml" for
// type 1, else "mes_conf.xml"; it shows only the layout's controls.
#include "client/ui/core/UIXmlFrame.h"

#include <string>

// Command ids of the box's buttons.
constexpr int CID_OK = 0;
constexpr int CID_CANCEL = 3;
constexpr int CID_CANCEL2 = 11;
constexpr int CID_YES = 12;
constexpr int CID_NO = 13;

// Interface messages of the box chain.
constexpr int32_t UIMSG_ENTER = 22;
constexpr int32_t UIMSG_ESCAPE = 23;

class UIStaticText;
class UIStaticTextMultiline;
class UIStaticTextMultilineNoScrollOptional;

class UIMessageBox : public UIXmlFrame
{
public:
    // Tells the owner its modal child closed, when the box was never answered.
    ~UIMessageBox() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    int Process(float) override { return 1; }
    void BringToTop() override;
    void OnMessageBoxReturn(UIWindow* box, int messageId, int result) override;
    void OnXmlLoaded(TiXmlElement* root) override;
    void WriteFrameXml(TiXmlElement* root) override;

    // Stores the type (1: yes/no, else a confirmation), reads its layout and places the box
    // at (x, y) whatever the layout says.
    void Create(int x, int y, int type);
    using UIXmlFrame::Create;
    void SetOwner(UIWindow* owner) { m_owner = owner; }
    UIWindow* GetOwner() const { return m_owner; }
    // The whole text to every text control the layout has.
    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    // Shows the system message's text and reports the id with the answer.
    void SetMessage(int messageId);
    int GetMessageId() const { return m_messageId; }
    int GetType() const { return m_type; }

private:
    void Answer(int result, const char* name);

    UIWindow* m_owner = nullptr;
    int m_type = 0;
    int m_messageId = -1;
    UIStaticText* m_textLine1 = nullptr;
    UIStaticText* m_textLine2 = nullptr;
    UIStaticTextMultiline* m_textMultiline = nullptr;
    UIStaticTextMultilineNoScrollOptional* m_textOptional = nullptr;
    std::string m_text;
    bool m_answered = false;
};
