/*
 * Drives the interface manager's layout commands from a small window of buttons and name fields.
 * OnXmlLoaded finds the controls by class and name, gives the buttons their command ids and keeps
 * pointers to the fields. A click then arrives in SendUIMessage with its id, and RunCommand passes
 * the matching field's text to the manager. Enter in a field is turned into the same click, so
 * both ways share one path. A control the layout lacks stays null, and its command is skipped or
 * sent without a name.
 */
#include "client/ui/UIXmlEditTool.h"

#include "client/ui/core/UIEventNames.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UITextButton.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
constexpr int kXmlEditToolFrameType = 1;
constexpr int kXmlEditToolEnterMessage = 27;
constexpr uint32_t kXmlEditToolBackground = 0xFF7D7D7Du;
// Interface manager commands: sample frame, re-save in place, save and load the re-save frame.
constexpr int kXmlEditToolMakeSampleCommand = 4;
// These are the manager's numbers, not the buttons' ids: the re-save button, for example, has id 5
// and leads to manager command 9.
constexpr int kXmlEditToolResaveCommand = 9;
constexpr int kXmlEditToolSaveResaveCommand = 10;
constexpr int kXmlEditToolLoadResaveCommand = 11;

struct SXmlEditToolButton
{
    const char* name;
    int command;
};
// Pairs a button's name in the layout with the id it sends; a button whose name is not here keeps
// the id it had.
constexpr SXmlEditToolButton kXmlEditToolButtons[] = {
    {"makesample", UIXmlEditTool::kCommandMakeSample},
    {"resavexml", UIXmlEditTool::kCommandResave},
    {"saveresavexml", UIXmlEditTool::kCommandSaveResave},
    {"loadresavexml", UIXmlEditTool::kCommandLoadResave},
    {"close", UIXmlEditTool::kCommandClose},
};

// A direct child of that class and name, or null.
template <typename T>
T* XmlEditToolChild(UIWindow* frame, const char* className, const char* name)
{
    // Grandchildren are not searched, so the controls must sit directly in the frame. The first
    // match decides, and the cast gives null if the object is not a T after all.
    for (UIWindow* child : frame->GetChildren())
        if (std::strcmp(child->GetClassName(), className) == 0 && std::strcmp(child->GetName(), name) == 0)
            return dynamic_cast<T*>(child);
    return nullptr;
}

const char* XmlEditToolTextOf(const UISingleLineEditControl* edit)
{
    return edit ? edit->GetText() : nullptr;
}
} // namespace

UI_DEFINE_LUA_OBJECT(UIXmlEditTool)

bool UIXmlEditTool::Load(int, int)
{
    return LoadXml(GetFrameXmlFileName(kXmlEditToolFrameType));
}

void UIXmlEditTool::OnXmlLoaded(TiXmlElement* root)
{
    // The base goes first, as the search below needs the frame's children in place.
    UIXmlFrame::OnXmlLoaded(root);
    for (const SXmlEditToolButton& button : kXmlEditToolButtons)
        if (auto* found = XmlEditToolChild<UITextButton>(this, "UITextButton", button.name))
            found->SetCommandId(button.command);
    m_lastLoadedText = XmlEditToolChild<UIStaticText>(this, "UIStaticText", "lastloadedxmlname");
    const char* editClass = "UISingleLineEditControl";
    m_sampleNameEdit = XmlEditToolChild<UISingleLineEditControl>(this, editClass, "samplesavexmlfilename");
    m_resaveNameEdit = XmlEditToolChild<UISingleLineEditControl>(this, editClass, "resavexmlfilename");
    m_loadResaveNameEdit = XmlEditToolChild<UISingleLineEditControl>(this, editClass, "loadresavename");
    m_saveResaveNameEdit = XmlEditToolChild<UISingleLineEditControl>(this, editClass, "saveresavename");
}

void UIXmlEditTool::WriteFrameXml(TiXmlElement* root)
{
    UIXmlFrame::WriteFrameXml(root);
    root->InsertEndChild(TiXmlElement("UIXmlEditTool"));
}

void UIXmlEditTool::Draw()
{
    FillRect(kXmlEditToolBackground, nullptr);
}

int UIXmlEditTool::Process(float)
{
    return 1;
}

void UIXmlEditTool::RunCommand(int command)
{
    UIManager* manager = UIManager::Get();
    switch (command)
    {
    // The window asks for its own deletion, so nothing in this method may use a member after this
    // call.
    case kCommandClose: manager->DeleteWindow(this); break;
    case kCommandMakeSample:
        // Without the field a null name is sent; the other commands do nothing when their field is
        // missing.
        manager->HandleCommand(kXmlEditToolMakeSampleCommand, XmlEditToolTextOf(m_sampleNameEdit));
        break;
    case kCommandResave:
        if (m_resaveNameEdit)
            manager->HandleCommand(kXmlEditToolResaveCommand, m_resaveNameEdit->GetText());
        break;
    case kCommandSaveResave:
        if (m_saveResaveNameEdit)
            manager->HandleCommand(kXmlEditToolSaveResaveCommand, m_saveResaveNameEdit->GetText());
        break;
    case kCommandLoadResave:
        if (m_loadResaveNameEdit)
        {
            // A copy is taken because the text is used twice, and the pointer from GetText would
            // not survive a change of the field while the layout loads.
            const std::string name = m_loadResaveNameEdit->GetText();
            if (m_lastLoadedText)
            {
                m_lastLoadedText->SetText(name.c_str());
                Invalidate();
            }
            manager->HandleCommand(kXmlEditToolLoadResaveCommand, name.c_str());
        }
        break;
    default: break;
    }
}

int UIXmlEditTool::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == kXmlEditToolEnterMessage)
    {
        int command = 0;
        // The test for a null sender matters: a field missing from the layout is null too and
        // would otherwise match it.
        if (sender && sender == m_sampleNameEdit)
            command = kCommandMakeSample;
        else if (sender && sender == m_resaveNameEdit)
            command = kCommandResave;
        else if (sender && sender == m_loadResaveNameEdit)
            command = kCommandLoadResave;
        else if (sender && sender == m_saveResaveNameEdit)
            command = kCommandSaveResave;
        // Zero means that no known field sent the Enter; the real ids start at 3.
        if (command != 0)
            return SendUIMessage(this, UIMSG_CLICKED, command, 0);
        return 0;
    }
    if (messageId == UIMSG_CLICKED)
    {
        // The first argument carries the button's command id. Clicks end here and are not passed
        // to the base.
        RunCommand(static_cast<int>(a));
        return 0;
    }
    return UIXmlFrame::SendUIMessage(sender, messageId, a, b);
}
