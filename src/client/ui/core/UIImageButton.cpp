/*
 * Keeps one image for each button state and draws the one that fits. The names come from SetImages
 * or the layout element and pass through one helper, so a name that hasn't changed doesn't reset
 * its image. Drawing picks the image anew each time, so a state change needs no image work.
 */
#include "client/ui/core/UIImageButton.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <string>

namespace
{
// Names are compared as text, so the same name from another buffer changes nothing.
void UIImageButtonSetName(UIImage& image, const char* name)
{
    const char* text = name ? name : "";
    if (std::string(image.GetFileName()) != text)
        image.SetImage(text, false);
}
} // namespace

UI_DEFINE_LUA_OBJECT(UIImageButton)

int UIImageButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIButton>("UIImageButton", x, y, width, height, parent);
}

void UIImageButton::SetImages(const char* normal, const char* over, const char* pushed, const char* pushedOut,
                              const char* disabled)
{
    // The order must match the image enum, whose values index m_images.
    const char* names[kImageCount] = {normal, over, pushed, pushedOut, disabled};
    for (int i = 0; i < kImageCount; ++i)
        UIImageButtonSetName(m_images[i], names[i]);
}

UIImage& UIImageButton::CurrentImage()
{
    // Disabled wins over the pointer state; a state without a case falls back to the normal image.
    if (m_bDisabled)
        return m_images[kImageDisabled];
    switch (m_state)
    {
    case BUTTON_OVER: return m_images[kImageOver];
    case BUTTON_PUSHED: return m_images[kImagePushed];
    case BUTTON_PUSHED_OUT: return m_images[kImagePushedOut];
    default: return m_images[kImageNormal];
    }
}

void UIImageButton::DrawImages()
{
    // Cleared first, or earlier pixels would show where the image leaves gaps.
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    CurrentImage().Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
}

void UIImageButton::Draw()
{
    DrawImages();
}

void UIImageButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIButton>(element, "UIImageButton");
    // Without its own element the images stay as they are.
    if (!own)
        return;
    for (int i = 0; i < kImageCount; ++i)
    {
        // Attributes count from 1: index 0 reads "imagename1" and falls back to "button1.bmp".
        const std::string attribute = "imagename" + std::to_string(i + 1);
        const char* name = ReadXmlText(own, attribute.c_str());
        const std::string fallback = "button" + std::to_string(i + 1) + ".bmp";
        UIImageButtonSetName(m_images[i], name ? name : fallback.c_str());
    }
}

void UIImageButton::SaveXml(TiXmlElement* element)
{
    UIButton::SaveXml(element);
    TiXmlElement own("UIImageButton");
    for (int i = 0; i < kImageCount; ++i)
        WriteXmlText(&own, ("imagename" + std::to_string(i + 1)).c_str(), m_images[i].GetFileName());
    // InsertEndChild stores a copy, so the local element may go out of scope.
    element->InsertEndChild(own);
}
