/*
 * Runs a pulsing icon: Create registers it with the UIManager for updates, Process moves alpha and
 * colour one step per interval, and Draw applies them to the icon's surface before painting the
 * picture. Start and Stop switch the stepping, and the destructor ends the registration. The sign
 * of each step field holds the current direction, so code that needs the configured size takes its
 * absolute value.
 */
#include "client/ui/core/UIAlphaAniIcon.h"

#include "client/net/GameProxy.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <cmath>
#include <tinyxml.h>

UIAlphaAniIcon::~UIAlphaAniIcon()
{
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveUpdatersOf(this);
}

UI_DEFINE_LUA_OBJECT(UIAlphaAniIcon)

int UIAlphaAniIcon::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    if (UIManager::IsCreated())
        UIManager::Get()->AddUpdater(this);
    return result;
}

void UIAlphaAniIcon::LoadWindowXml(TiXmlElement* element)
{
    UIControl::LoadWindowXml(element);
    m_bOwnSurface = true;
}

// A positive step lowers the value, so the pulse begins by fading even if it was halted while
// rising. Alpha and colour go on from their present values; Stop is what puts them back to the
// defaults.
void UIAlphaAniIcon::Start()
{
    SetShow(true);
    m_bStopped = false;
    m_alphaStep = std::fabs(m_alphaStep);
    m_emittanceStep = std::fabs(m_emittanceStep);
    m_elapsed = 0.0f;
}

void UIAlphaAniIcon::Stop()
{
    m_bStopped = true;
    m_alphaStep = std::fabs(m_alphaStep);
    m_emittanceStep = std::fabs(m_emittanceStep);
    m_emittance = m_defaultEmittance;
    m_alpha = m_defaultAlpha;
    m_elapsed = 0.0f;
    Invalidate();
}

void UIAlphaAniIcon::SetText(const char* text)
{
    if (m_countText)
        m_countText->SetText(text);
}

// A hidden icon answers 0 and a stopped one 1; in neither case does time accumulate.
int UIAlphaAniIcon::Process(float elapsed)
{
    if (!m_bShow)
        return 0;
    if (m_bStopped)
        return 1;
    m_elapsed += elapsed;
    if (m_elapsed < m_interval)
        return 1;
    // Time beyond the interval is dropped, so one call makes at most one step however long the
    // frame was. An interval of 0 steps on every call.
    m_elapsed = 0.0f;
    if (m_alphaAniType == 1)
    {
        // With a default of 1 and a step of 0.25, alpha goes 0.75, 0.5, 0.25, 0; there the step
        // turns to -0.25 and alpha climbs back to 1, where it turns again.
        m_alpha -= m_alphaStep;
        if (m_alpha <= 0.0f)
        {
            m_alpha = 0.0f;
            m_alphaStep = -m_alphaStep;
        }
        else if (m_alpha >= m_defaultAlpha)
        {
            m_alpha = m_defaultAlpha;
            m_alphaStep = -m_alphaStep;
        }
    }
    if (m_emittanceAniType == 1)
    {
        m_emittance.r -= m_emittanceStep;
        m_emittance.g -= m_emittanceStep;
        m_emittance.b -= m_emittanceStep;
        if (m_emittance.r <= 0.0f)
        {
            m_emittance = NiColor(0.0f, 0.0f, 0.0f);
            m_emittanceStep = -m_emittanceStep;
        }
        else if (m_emittance.r >= m_defaultEmittance.r)
        {
            m_emittance = NiColor(1.0f, 1.0f, 1.0f);
            m_emittanceStep = -m_emittanceStep;
        }
    }
    SetSurfaceColor(m_alpha, m_emittance);
    return 1;
}

void UIAlphaAniIcon::Draw()
{
    // Applied at every draw, so the defaults restored by Stop show without another Process step.
    SetSurfaceColor(m_alpha, m_emittance);
    m_image.Draw(this, 0, 0, nullptr, false, 0);
}

void UIAlphaAniIcon::OnMouseHover(int, int)
{
    if (m_desc.empty())
        return;
    int x = 0;
    int y = 0;
    // The icon's position is relative to its parent, so the parent's offset is added to place the
    // tooltip.
    GetParentOffset(x, y);
    GameProxyShowTooltipText(m_desc.c_str(), x + m_x, y + m_y, m_width, m_height);
}

void UIAlphaAniIcon::OnMouseLeave()
{
    // An icon without a description opened no tooltip, so it leaves the shared tooltip window
    // alone.
    if (!m_desc.empty() && UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

void UIAlphaAniIcon::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIAlphaAniIcon");
    if (!own)
        return;
    if (const char* name = ReadXmlText(own, "imageFilename"))
    {
        m_layoutImage = name;
        SetImage(name);
    }
    ReadXmlInt(own, "alphaAniType", m_alphaAniType);
    ReadXmlInt(own, "emittanceAniType", m_emittanceAniType);
    ReadXmlFloat(own, "updateInterval", m_interval);
    ReadXmlFloat(own, "defaultAlpha", m_defaultAlpha);
    ReadXmlFloat(own, "updateAlpha", m_alphaStep);
    ReadXmlFloat3(own, "defaultEmittance", m_defaultEmittance.r, m_defaultEmittance.g, m_defaultEmittance.b);
    ReadXmlFloat(own, "updateEmittance", m_emittanceStep);
    // The label is made once, so loading again does not add a second.
    if (FindChildElement(own, "UIStaticText") && !m_countText)
    {
        auto* label = new UIStaticText;
        label->LoadWindowXml(own);
        label->LoadClassXml(own);
        const int fh = label->GetFont().m_height;
        // The label fills the right half of the bottom line, so the icon's size must be loaded
        // before this. A 32 x 32 icon with font height 12 puts it at (16, 20), 16 wide and 12
        // high.
        label->Create(m_width / 2, m_height - fh, m_width / 2, fh, this);
        // Otherwise the label would take the mouse over its area and the icon's tooltip would not
        // show there.
        label->SetIgnoreHitTest(true);
        m_countText = label;
    }
}

void UIAlphaAniIcon::SaveXml(TiXmlElement* element)
{
    // The icon's attributes as the layout gave them, so that a saved layout reads back the
    // same icon (its count label is made again from its own element).
    SaveControlXml(element);
    TiXmlElement own("UIAlphaAniIcon");
    WriteXmlText(&own, "imageFilename", m_layoutImage.c_str());
    WriteXmlInt(&own, "alphaAniType", m_alphaAniType);
    WriteXmlInt(&own, "emittanceAniType", m_emittanceAniType);
    WriteXmlFloat(&own, "updateInterval", m_interval);
    WriteXmlFloat(&own, "defaultAlpha", m_defaultAlpha);
    // The step is negative while alpha rises; only its size belongs in the layout.
    WriteXmlFloat(&own, "updateAlpha", std::fabs(m_alphaStep));
    WriteXmlFloat3(&own, "defaultEmittance", m_defaultEmittance.r, m_defaultEmittance.g, m_defaultEmittance.b);
    WriteXmlFloat(&own, "updateEmittance", std::fabs(m_emittanceStep));
    if (m_countText)
    {
        TiXmlElement label("UIStaticText");
        SaveFontXml(&label, m_countText->GetFont());
        own.InsertEndChild(label);
    }
    // TinyXML's InsertEndChild stores a copy, so the local elements may go out of scope, but each
    // must be complete before it is inserted.
    element->InsertEndChild(own);
}
