#pragma once
// A circular gauge drawn as an engine screen element: a textured disc of 100 rim vertices shown
// as a triangle fan, of which a given number form a pie that starts at the top and runs
// counter-clockwise. Its owner creates it at its screen rectangle and sets the shown count.
#include "engine/main/NiPoint2.h"
#include "engine/main/NiScreenElements.h"

#include <cstdint>
#include <string>
#include <vector>

class ScreenGageCircle
{
public:
    static constexpr int32_t VERTEX_COUNT = 100;

    ScreenGageCircle() = default;
    ~ScreenGageCircle() = default;
    ScreenGageCircle(const ScreenGageCircle&) = delete;
    ScreenGageCircle& operator=(const ScreenGageCircle&) = delete;

    void Create(float x, float y, float width, float height);
    // The count is held to 0..100.
    void SetPercent(int32_t count);
    // The picture "data\" + name, with blending; needs the disc made by Create.
    void SetImage(const char* name);
    void Move(float x, float y, float width, float height);
    void Release();

    NiScreenElements* GetQuad() const { return m_spQuad; }
    int32_t GetShownCount() const { return m_shownCount; }
    const std::string& GetPicturePath() const { return m_picturePath; }

private:
    void AttachPicture();
    void Place();
    // The vertical scale that keeps the disc round on the default render target.
    static float AspectScale(float& targetWidth, float& targetHeight);

    NiPointer<NiScreenElements> m_spQuad;
    std::vector<NiPoint2> m_rim;
    std::string m_picturePath;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    int32_t m_shownCount = 70;
};
