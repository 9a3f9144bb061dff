/*
 * Lets a gauge show two alternating pictures in place of its bar. SetAni switches the mode and the
 * registration with the UI manager, Process advances the clock and picks the picture, and Draw
 * shows either that picture or the ordinary gauge.
 */
#include "client/ui/core/UIAniGage.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIAniGage::~UIAniGage()
{
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveUpdatersOf(this);
}

int UIAniGage::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIGage>("UIAniGage", x, y, width, height, parent);
}

void UIAniGage::SetAniImages(const char* first, const char* second)
{
    m_pictures[0].SetImage(first, false);
    m_pictures[1].SetImage(second, false);
}

void UIAniGage::SetAni(bool animate)
{
    const bool changed = animate != m_bAni;
    m_bAni = animate;
    if (UIManager::IsCreated())
    {
        if (animate)
            UIManager::Get()->AddUpdater(this);
        else
            UIManager::Get()->RemoveUpdater(this);
    }
    // Draw chooses between bar and pictures by this flag, so a change needs a redraw at once. The
    // clock and the current picture are kept, and the alternation resumes where it stopped.
    if (changed)
        Invalidate();
}

int UIAniGage::Process(float elapsed)
{
    if (!m_bAni)
        return 1;
    m_elapsed += elapsed;
    // One call flips at most once: a frame of 1.7 with a pace of 0.5 changes the picture once and
    // restarts from 0.
    if (m_pictureSeconds <= m_elapsed)
    {
        m_elapsed = 0.0f;
        Invalidate();
        m_current = m_current == 0 ? 1 : 0;
    }
    return 1;
}

void UIAniGage::Draw()
{
    if (m_bAni)
        m_pictures[m_current].Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
    else
        UIGage::Draw();
}

void UIAniGage::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIGage>(element, "UIAniGage");
    if (!own)
        return;
    const char* first = ReadXmlText(own, "aniImage1");
    const char* second = ReadXmlText(own, "aniImage2");
    // The pictures are replaced as a pair; a layout that names just one leaves both as they were.
    if (first && second)
        SetAniImages(first, second);
    ReadXmlFloat(own, "aniSecond", m_pictureSeconds);
}

void UIAniGage::SaveXml(TiXmlElement* element)
{
    SaveGageXml(element);
    TiXmlElement own("UIAniGage");
    WriteXmlText(&own, "aniImage1", m_pictures[0].GetFileName());
    WriteXmlText(&own, "aniImage2", m_pictures[1].GetFileName());
    WriteXmlFloat(&own, "aniSecond", m_pictureSeconds);
    element->InsertEndChild(own);
}
