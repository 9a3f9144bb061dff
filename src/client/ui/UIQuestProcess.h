#pragma once
// The quest-progress bubble: tagged rich text over a nine-piece background, sized to the
// text. Its layout supplies the text ("UIStaticTextMultilineNoScrollOptional") and the
// background ("UIWallpaperTiled") as children known by class and name.
#include "client/ui/core/UIControl.h"

#include <string>

class UIStaticTextMultilineNoScrollOptional;
class UIWallpaperTiled;

class UIQuestProcess : public UIControl
{
public:
    static constexpr int kPieceCount = 9;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override {}
    UI_DECLARE_LAYOUT(UIControl);

    // A layout without its text or background child is reported and the text is not shown.
    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    UIStaticTextMultilineNoScrollOptional* GetTextView() const { return m_textView; }
    UIWallpaperTiled* GetBackground() const { return m_background; }

private:
    UIWallpaperImage m_pieces[kPieceCount];
    UIFont m_font;
    UIWallpaperTiled* m_background = nullptr;
    UIStaticTextMultilineNoScrollOptional* m_textView = nullptr;
    std::string m_text;
};
