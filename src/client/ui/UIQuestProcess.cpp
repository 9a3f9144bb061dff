/*
 * Fits a bubble around its text. LoadClassXml finds the text and background among the children the
 * layout made, and SetText depends on both: it lays the text out, measures it, then resizes the
 * bubble, the background and the text control from that measure.
 */
#include "client/ui/UIQuestProcess.h"

#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"

#include <cstring>
#include <tinyxml.h>

namespace
{
bool QuestProcessIs(UIWindow* child, const char* name)
{
    // Class and name must both match, so a child of the right class under another name is not
    // taken.
    return std::strcmp(child->GetClassName(), name) == 0 && std::strcmp(child->GetName(), name) == 0;
}
} // namespace

void UIQuestProcess::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UIQuestProcess::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    SetClassName("UIQuestProcess");
    return result;
}

void UIQuestProcess::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    for (UIWindow* child : m_children)
    {
        if (QuestProcessIs(child, "UIStaticTextMultilineNoScrollOptional"))
            m_textView = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(child);
        else if (QuestProcessIs(child, "UIWallpaperTiled"))
            m_background = dynamic_cast<UIWallpaperTiled*>(child);
    }
}

void UIQuestProcess::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIQuestProcess");
    for (const UIWallpaperImage& piece : m_pieces)
        SaveWallpaperXml(&own, piece, "UIWallpaper");
    element->InsertEndChild(own);
}

void UIQuestProcess::SetText(const char* text)
{
    const std::string value = text ? text : "";
    // Repeated text costs no new layout. Null counts as empty, so clearing a bubble that is
    // already empty also ends here.
    if (value == m_text)
        return;
    UIStaticTextMultilineNoScrollOptional* pTextView = m_textView;
    UIWallpaperTiled* pBackground = m_background;
    KASSERT(pTextView);
    KASSERT(pBackground);
    if (!pTextView || !pBackground)
        return;
    // Stored only once both children are known to exist; otherwise a later call with the same text
    // would be taken as unchanged.
    m_text = value;
    const int a = pTextView->GetX();
    const int b = pTextView->GetY();
    // The text must be laid out before its width and height are read below.
    pTextView->SetTextNoWrap(m_text.c_str());
    const int tw = pTextView->GetRichText().GetWidest();
    const int th = pTextView->GetTextHeight();
    // The text's own offset serves as the margin. With an offset of (5, 4) and text of 100 by 30,
    // the bubble becomes 120 by 46, the background 120 by 38 and the text control 110 by 40.
    SetRect(m_x, m_y, tw + 4 * a, th + 4 * b);
    pBackground->SetRect(0, 0, tw + 4 * a, th + 2 * b);
    pTextView->SetRect(a, b, tw + 10, th + 10);
    Invalidate();
}
