#pragma once
// One frame of a sprite sheet (a texture cut into equal frames, numbered row by row from the
// top-left) shown on an engine screen-element quad by its texture coordinates.
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiTexturingProperty.h"

#include <cstdint>

class UISpriteSheet
{
public:
    UISpriteSheet() = default;
    ~UISpriteSheet() = default;
    UISpriteSheet(const UISpriteSheet&) = delete;
    UISpriteSheet& operator=(const UISpriteSheet&) = delete;

    // The sheet below the interface folder; false (and no texture) when it makes no texture
    // or one without a size.
    bool SetTexture(const char* fileName, int32_t frameWidth, int32_t frameHeight);
    void SetGeometry(NiScreenElements* quad);
    void SetFrame(int32_t index);
    NiPoint2 GetFrameUV(int32_t index) const;

    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    float GetUStep() const { return m_uStep; }
    float GetVStep() const { return m_vStep; }
    NiTexturingProperty* GetTexturing() const { return m_spTexturing; }
    NiAlphaProperty* GetAlpha() const { return m_spAlpha; }

private:
    NiPointer<NiScreenElements> m_spQuad;
    NiPointer<NiTexturingProperty> m_spTexturing;
    NiPointer<NiAlphaProperty> m_spAlpha;
    NiPoint2 m_corners[4];
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    float m_uStep = 0.0f;
    float m_vStep = 0.0f;
};
