#pragma once
// An icon whose picture pulses: while started it moves the alpha of its own surface between
// full and transparent, and its colour between black and white, one step an interval. It may
// carry a count label at its bottom-right corner and shows a tooltip.
#include "client/ui/core/UIControl.h"
#include "engine/main/NiColor.h"

#include <string>

class UIStaticText;

class UIAlphaAniIcon : public UIControl
{
public:
    ~UIAlphaAniIcon() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override;
    int Process(float elapsed) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    // The window part, then always a surface of its own (alpha and colour act on it).
    void LoadWindowXml(TiXmlElement* element) override;
    // The "UIAlphaAniIcon" element: picture, animation and the count label.
    // Placed, the icon is processed every frame.
    UI_DECLARE_LAYOUT(UIControl);

    void Start();
    void Stop();
    bool IsStopped() const { return m_bStopped; }
    void SetImage(const char* fileName) { m_image.SetImage(fileName, false); }
    const char* GetImageName() const { return m_image.GetFileName(); }
    void SetText(const char* text);
    UIStaticText* GetCountLabel() const { return m_countText; }
    void SetDesc(const char* text) { m_desc = text ? text : ""; }
    const std::string& GetDesc() const { return m_desc; }
    float GetAlpha() const { return m_alpha; }
    float GetAlphaStep() const { return m_alphaStep; }
    const NiColor& GetEmittance() const { return m_emittance; }

private:
    UIImage m_image;
    UIStaticText* m_countText = nullptr;
    std::string m_desc;
    bool m_bStopped = true;
    int32_t m_alphaAniType = 0;
    int32_t m_emittanceAniType = 0;
    float m_interval = 0.0f;
    float m_elapsed = 0.0f;
    float m_defaultAlpha = 1.0f;
    float m_alphaStep = 0.0f;
    float m_alpha = 1.0f;
    NiColor m_defaultEmittance{0.0f, 0.0f, 0.0f};
    NiColor m_emittance{1.0f, 1.0f, 1.0f};
    float m_emittanceStep = 0.0f;
    // The picture the layout gave, written back as read.
    std::string m_layoutImage;
};
