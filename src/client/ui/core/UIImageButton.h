#pragma once
// A button drawn as one of five images: normal, pointer over, pressed, pressed with the pointer
// outside, and disabled.
#include "client/ui/core/UIButton.h"

class UIImageButton : public UIButton
{
public:
    enum
    {
        kImageNormal = 0,
        kImageOver,
        kImagePushed,
        kImagePushedOut,
        kImageDisabled,
        kImageCount
    };

    void CreateLuaObject() override;
    void Draw() override;
    UI_DECLARE_LAYOUT(UIButton);

    // Five file names; each loads on its first draw, an unchanged name keeps its image.
    void SetImages(const char* normal, const char* over, const char* pushed, const char* pushedOut,
                   const char* disabled);
    UIImage& GetImage(int index) { return m_images[index]; }

protected:
    // The image of the current state (the disabled one while disabled).
    UIImage& CurrentImage();
    void DrawImages();

    UIImage m_images[kImageCount];
};
