#pragma once
// A combat value floating over a character for 2.5 seconds: up to six digits with an optional
// sign, or one word glyph. Each glyph is a camera-facing quad cloned from one of two class-wide
// templates; the row keeps its size on screen whatever the camera distance, rises (or sinks)
// and fades out during its last 1.5 seconds.
#include "client/objects/GameObject.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"

#include <cstdint>
#include <string>
#include <vector>

class CCharacter;

class CNumber : public CGameBaseObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    // The number is shown this long; glyphs fade from FADE_START on.
    static constexpr float LIFE_TIME = 2.5f;
    static constexpr float FADE_START = 1.0f;
    static constexpr float FADE_RATE = 0.666667f;
    static constexpr int32_t MAX_VALUE = 999999;

    ~CNumber() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override { return Update(dt, t); }
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override;
    const NiPoint3& GetPosition() override;
    void SetPosition(const NiPoint3& position) override;
    void OnRemove() override;

    // Kind -1 shows the digits of |value| (at most 999999), kinds 0 to 2 the word glyphs m, a
    // and g. With sign, a digit row starts with "+" (positive) or "-".
    void Init(int32_t value, CCharacter* master, float r, float g, float b, bool critical, float scale, int32_t kind,
              bool positive, bool withSign, bool sinking);
    void DetachFromMaster();

    // The two template quads every glyph clones (application start-up and shut-down).
    static void CreateTemplates();
    static void DestroyTemplates();
    static NiTriShape* GetDigitTemplate() { return ms_spDigitGeometry; }
    static NiTriShape* GetLetterTemplate() { return ms_spLetterGeometry; }

    // The texture file of a glyph: the character ('0'-'9', 'm', 'a', 'g', '+', '-').
    static std::string GlyphTextureName(char glyph, bool critical);

    CCharacter* GetMaster() const { return m_pMaster; }
    NiNode* GetRoot() const { return m_spRoot; }
    NiAmbientLight* GetLight() const { return m_spLight; }
    const std::vector<NiBillboardNodePtr>& GetGlyphs() const { return m_glyphs; }
    const std::vector<std::string>& GetGlyphTextureNames() const { return m_glyphTextures; }
    float GetRiseSpeed() const { return m_riseSpeed; }
    float GetHeightOffset() const { return m_heightOffset; }

private:
    void AddGlyph(char glyph, bool critical, bool letter);

    CCharacter* m_pMaster = nullptr;
    float m_elapsed = 0.0f;
    float m_scale = 1.0f;
    float m_heightOffset = 0.0f;
    float m_riseSpeed = 12.0f;
    NiNodePtr m_spRoot;
    NiAmbientLightPtr m_spLight;
    std::vector<NiBillboardNodePtr> m_glyphs;
    // The texture file of each glyph, in glyph order.
    std::vector<std::string> m_glyphTextures;
    NiPoint3 m_position = NiPoint3(0.0f, 0.0f, 0.0f);

    static NiTriShapePtr ms_spDigitGeometry;
    static NiTriShapePtr ms_spLetterGeometry;
};
