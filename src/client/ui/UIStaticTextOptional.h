#pragma once
// A one-line label showing tagged rich text (colours, fonts, links, pictures) laid out in one
// pass; lines end only at line-break codes.
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIStaticText.h"

class UIStaticTextOptional : public UIStaticText
{
public:
    void Draw() override;
    // The layout's "text" is laid out as a SetText would.
    void LoadClassXml(TiXmlElement* element) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    // The same text again changes nothing.
    void SetText(const char* text) override;
    const FlexibleUIString& GetRichText() const { return m_richText; }

protected:
    FlexibleUIString m_richText;
};
