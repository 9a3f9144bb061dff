/*
 * Swaps a button's picture between two images, timed by the UI manager's updates. SetAni registers
 * or unregisters the button as an updater, Process counts time and flips m_current, and Draw shows
 * that picture while the button is enabled, animated and in the normal state, leaving the other
 * cases to the base drawing. The layout XML carries the two image names and the interval.
 */
#include "client/ui/core/UIAniButton.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIAniButton::~UIAniButton()
{
    // The manager was handed a bare pointer to this button, so it has to let go of it here; the
    // manager itself may not exist.
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveUpdatersOf(this);
}

int UIAniButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIImageButton>("UIAniButton", x, y, width, height, parent);
}

void UIAniButton::SetAni(bool on)
{
    m_bAni = on;
    if (!UIManager::IsCreated())
        return;
    if (on)
        UIManager::Get()->AddUpdater(this);
    else
        UIManager::Get()->RemoveUpdater(this);
}

void UIAniButton::SetAniImages(const char* first, const char* second)
{
    m_aniImages[0].SetImage(first ? first : "", false);
    m_aniImages[1].SetImage(second ? second : "", false);
}

int UIAniButton::Process(float elapsed)
{
    if (!m_bAni || m_state != BUTTON_NORMAL)
        return 1;
    m_elapsed += elapsed;
    if (m_interval <= m_elapsed)
    {
        // The overshoot is dropped, not carried over: with an interval of 0.5 and frames of 0.2
        // the flip comes at 0.6 and counting restarts from 0.
        m_elapsed = 0.0f;
        Invalidate();
        m_current = m_current == 0 ? 1 : 0;
    }
    return 1;
}

void UIAniButton::Draw()
{
    if (m_bDisabled || m_state != BUTTON_NORMAL || !m_bAni)
    {
        DrawImages();
        return;
    }
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    m_aniImages[m_current].Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
}

void UIAniButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIImageButton>(element, "UIAniButton");
    if (!own)
        return;
    const char* first = ReadXmlText(own, "aniImageName1");
    const char* second = ReadXmlText(own, "aniImageName2");
    // A name missing from the layout falls back to a default picture, so a load replaces both
    // images.
    SetAniImages(first ? first : "button1.bmp", second ? second : "button2.bmp");
    ReadXmlFloat(own, "aniSecond", m_interval);
}

void UIAniButton::SaveXml(TiXmlElement* element)
{
    UIImageButton::SaveXml(element);
    TiXmlElement own("UIAniButton");
    WriteXmlText(&own, "aniImageName1", m_aniImages[0].GetFileName());
    WriteXmlText(&own, "aniImageName2", m_aniImages[1].GetFileName());
    WriteXmlFloat(&own, "aniSecond", m_interval);
    element->InsertEndChild(own);
}
