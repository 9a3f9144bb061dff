// Constant-map entry encoding and the dynamic effect an object entry refers to.
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiTextureEffect.h"

#include <gtest/gtest.h>

namespace
{
// A point light that casts shadows (effect type 5).
class ShadowPointLight : public NiPointLight
{
public:
    // The base constructor runs first, so this assignment replaces the type it set. The light
    // becomes a shadow-casting one without needing a shadow generator.
    ShadowPointLight() { m_ucEffectType = 5; }
};

// The smart pointer holds the only reference to the new light, so the caller must keep it for as
// long as an effect state is queried for it.
NiPointLightPtr MakePoint(bool bOn)
{
    NiPointLightPtr spLight = new NiPointLight;
    spLight->SetSwitch(bOn);
    return spLight;
}

NiTextureEffectPtr MakeTextureEffect(NiTextureEffect::TextureType eType, bool bOn)
{
    NiTextureEffectPtr spEffect = new NiTextureEffect;
    spEffect->SetTextureType(eType);
    spEffect->SetSwitch(bOn);
    return spEffect;
}
} // namespace

TEST(NiShaderConstantMapEntryFlags, AttributeAndObjectTypesEncodeThroughTheTables)
{
    // The encode and decode calls below read these tables, so the test stops here if they are not
    // there.
    ASSERT_TRUE(NiShaderConstantMapEntry::AreConversionTablesBuilt());
    // The three parts occupy separate bits and can be joined with OR. The attribute type sits in
    // the low byte (matrix4 is 9) and the object type in the next one (point light is 2, giving
    // 0x200), so with the object-map bits the sum is 0x60000209.
    const unsigned int uiFlags =
        NiShaderConstantMapEntry::SCME_MAP_OBJECT |
        NiShaderConstantMapEntry::GetAttributeFlags(NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4) |
        NiShaderConstantMapEntry::GetObjectFlags(NiShaderConstantMapEntry::OT_EFFECT_POINTLIGHT);
    EXPECT_EQ(uiFlags, 0x60000209u);
    EXPECT_EQ(NiShaderConstantMapEntry::GetAttributeTypeOfFlags(uiFlags), 9u);
    EXPECT_EQ(NiShaderConstantMapEntry::GetObjectType(uiFlags), NiShaderConstantMapEntry::OT_EFFECT_POINTLIGHT);
    // The first fifteen attribute types encode as their own number, so encoding and decoding must
    // both return t unchanged.
    for (unsigned int t = 0; t < 15; t++)
    {
        EXPECT_EQ(NiShaderConstantMapEntry::GetAttributeFlags(t), t);
        EXPECT_EQ(NiShaderConstantMapEntry::GetAttributeTypeOfFlags(t), t);
    }
    // Values past the tables encode as nothing and decode as undefined.
    EXPECT_EQ(NiShaderConstantMapEntry::GetAttributeFlags(15), 0u);
    // Zero is also what type 0 encodes to, so a caller cannot tell an out-of-range value from type
    // 0 by the result alone.
    EXPECT_EQ(NiShaderConstantMapEntry::GetAttributeTypeOfFlags(0xFF), 0u);
    EXPECT_EQ(NiShaderConstantMapEntry::GetObjectType(0xFF00), NiShaderConstantMapEntry::OT_UNDEFINED);
    // 12 is one past type 11, the highest object type that the effect lookups in these tests
    // resolve.
    EXPECT_EQ(NiShaderConstantMapEntry::GetObjectType(12u << 8), NiShaderConstantMapEntry::OT_UNDEFINED);
}

TEST(NiShaderObjectEffect, LightsAreCountedBySwitchAndTypeWithTheShadowFormsAsSecondWalk)
{
    NiPointLightPtr spPoint = MakePoint(true);
    NiSpotLightPtr spSpot = new NiSpotLight;
    NiPointLightPtr spPointOff = MakePoint(false);
    NiPointLightPtr spShadowPoint = new ShadowPointLight;
    NiDynamicEffectState kState;
    // The order of adding decides the index of each light. The casts give the braced list one
    // element type, which a range-for over it needs.
    for (NiDynamicEffect* pkLight :
         {static_cast<NiDynamicEffect*>(spPoint), static_cast<NiDynamicEffect*>(spSpot),
          static_cast<NiDynamicEffect*>(spPointOff), static_cast<NiDynamicEffect*>(spShadowPoint)})
        kState.AddEffect(pkLight);

    // Type 1 counts every light that is switched on: the point light is 0, the spot light 1 and
    // the shadow light 2, while the switched-off point light takes no index. Type 2 looks for
    // plain point lights first and for shadow-casting ones second, and index 1 fails in both walks
    // because each holds just one match.
    const struct
    {
        unsigned int uiType;
        unsigned int uiIndex;
        NiDynamicEffect* pkExpected;
    } akCases[] = {
        {2, 0, spPoint}, // the first point light
        {2, 1, nullptr}, // the second walk counts afresh: one shadow-casting point light only
        {1, 0, spPoint}, {1, 1, spSpot},  {1, 2, spShadowPoint}, {1, 3, nullptr},
        {4, 0, spSpot},  {4, 1, nullptr}, {5, 0, spShadowPoint}, {5, 1, nullptr},
        {3, 0, nullptr}, {6, 0, nullptr}, {0, 0, nullptr},       {12, 0, nullptr},
    };
    for (const auto& k : akCases)
        EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, k.uiType, k.uiIndex), k.pkExpected)
            << "type " << k.uiType << " index " << k.uiIndex;
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(nullptr, 2, 0), nullptr);

    // With no plain point light present, the first walk finds nothing and the second returns the
    // shadow-casting one at index 0.
    NiDynamicEffectState kSpotAndShadow;
    kSpotAndShadow.AddEffect(spSpot);
    kSpotAndShadow.AddEffect(spShadowPoint);
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kSpotAndShadow, 2, 0), spShadowPoint);

    NiDirectionalLightPtr spDir = new NiDirectionalLight;
    NiDynamicEffectState kDirectional;
    kDirectional.AddEffect(spDir);
    // A directional light answers both to its own type 3 and to type 1, which takes lights of any
    // kind.
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kDirectional, 3, 0), spDir);
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kDirectional, 1, 0), spDir);
}

TEST(NiShaderObjectEffect, TextureEffectsAnswerOnlyWhenSwitchedOn)
{
    // The switched-off shadow effect is added before the switched-on one, so a lookup that ignored
    // the switch would return the wrong object.
    NiTextureEffectPtr spEnvOff = MakeTextureEffect(NiTextureEffect::ENVIRONMENT_MAP, false);
    NiTextureEffectPtr spFog = MakeTextureEffect(NiTextureEffect::FOG_MAP, true);
    NiTextureEffectPtr spShadowOff = MakeTextureEffect(NiTextureEffect::PROJECTED_SHADOW, false);
    NiTextureEffectPtr spShadow = MakeTextureEffect(NiTextureEffect::PROJECTED_SHADOW, true);
    NiTextureEffectPtr spLight = MakeTextureEffect(NiTextureEffect::PROJECTED_LIGHT, true);
    NiDynamicEffectState kState;
    for (NiTextureEffect* pkEffect : {static_cast<NiTextureEffect*>(spEnvOff), static_cast<NiTextureEffect*>(spFog),
                                      static_cast<NiTextureEffect*>(spShadowOff),
                                      static_cast<NiTextureEffect*>(spShadow), static_cast<NiTextureEffect*>(spLight)})
        kState.AddEffect(pkEffect);

    // The state does hold an environment map, but it is off, so the lookup gives null.
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, 8, 0), nullptr);
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, 11, 0), spFog);
    // The switched-off projected shadow is passed over without using up an index, so the
    // switched-on one is index 0 and index 1 is empty.
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, 9, 0), spShadow);
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, 9, 1), nullptr);
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, 10, 0), spLight);
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, 10, 1), nullptr);
    // Lights are not texture effects.
    EXPECT_EQ(NiDynamicEffectState::GetEffectOfObjectType(&kState, 1, 0), nullptr);
}
