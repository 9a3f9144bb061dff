/*
 * Declares controllers that share one pattern: a base class for the value type supplies timing,
 * interpolator and streaming, and each class here adds the target type, the reading and the
 * writing of its value. Where one target can carry several controllers of a class, GetCtlrID tells
 * them apart by field, map or member. The texture controllers also keep state between updates,
 * such as a resolved map, the current index and a cached ID string, and the bool interpolator at
 * the end remembers its last key value.
 */
#pragma once
// Controllers of one value of a property, a light or a scene object: material alpha and
// colours, light dimmer and colours, one member of a texture map's transform, the texture a
// map shows (flipping through a list), and visibility. Each takes its value from one
// interpolator and writes it the way its target needs.
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiTexture.h"
#include "engine/main/NiTexturingProperty.h"

#include <vector>

class NiLight;
class NiMaterialProperty;

NiSmartPointer(NiAlphaController);

// Holds no fields of its own, so cloning, saving and comparing are left to the base class.
class NiAlphaController : public NiFloatInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiAlphaController);

public:
    void Update(float fTime) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    void GetTargetFloatValue(float& fValue) override;
};

NiSmartPointer(NiMaterialColorController);

class NiMaterialColorController : public NiPoint3InterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiMaterialColorController);

public:
    // These numbers are stored in m_usFlags2 and so in files; they also index the name table in
    // GetCtlrID. Changing one would alter the meaning of saved data.
    enum Field : uint16_t
    {
        AMB = 0,
        DIFF = 1,
        SPEC = 2,
        SELF_ILLUM = 3
    };

    void Update(float fTime) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    void GetTargetPoint3Value(NiPoint3& kValue) override;
    const char* GetCtlrID() override;

    // The lowest three bits hold the field, which allows 0 to 7 although only 0 to 3 are defined.
    // Update ignores the others.
    uint16_t GetField() const { return static_cast<uint16_t>(m_usFlags2 & 0x7); }
    void SetField(uint16_t usField) { m_usFlags2 = usField; }

protected:
    uint16_t m_usFlags2 = 0;
};

NiSmartPointer(NiLightDimmerController);

class NiLightDimmerController : public NiFloatInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiLightDimmerController);

public:
    void Update(float fTime) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    void GetTargetFloatValue(float& fValue) override;
};

NiSmartPointer(NiLightColorController);

// Drives either the ambient colour or diffuse and specular together, chosen by the lowest bit of
// the flags.
class NiLightColorController : public NiPoint3InterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiLightColorController);

public:
    void Update(float fTime) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    void GetTargetPoint3Value(NiPoint3& kValue) override;
    const char* GetCtlrID() override;

    bool GetAmbient() const { return (m_usFlags2 & 0x1) != 0; }
    // Replaces the whole flag word, not just the lowest bit.
    void SetAmbient(bool bAmbient) { m_usFlags2 = bAmbient ? 1 : 0; }

protected:
    uint16_t m_usFlags2 = 0;
};

NiSmartPointer(NiTextureTransformController);

class NiTextureTransformController : public NiFloatInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiTextureTransformController);

public:
    // Written to files as a 32-bit number and used as an index into the names in GetCtlrID, so the
    // order is fixed. TT_SCALE_V must stay the highest, since the range check there compares
    // against it.
    enum TransformMember : uint32_t
    {
        TT_TRANSLATE_U = 0,
        TT_TRANSLATE_V = 1,
        TT_ROTATE = 2,
        TT_SCALE_U = 3,
        TT_SCALE_V = 4
    };

    NiTextureTransformController() = default;
    // Finds the map among the target's standard maps, then among its shader maps.
    NiTextureTransformController(NiTexturingProperty* pkTarget, NiTexturingProperty::Map* pkMap,
                                 TransformMember eMember);
    ~NiTextureTransformController() override;

    void Update(float fTime) override;
    void SetTarget(NiObjectNET* pkTarget) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    void GetTargetFloatValue(float& fValue) override;
    const char* GetCtlrID() override;

    bool GetShaderMap() const { return m_bShaderMap; }
    unsigned int GetMapIndex() const { return m_uiMapIndex; }
    TransformMember GetMember() const { return m_eMember; }
    // The way to change map or member after construction, as it also drops the resolved map and
    // the ID string that depend on them.
    void SetMap(bool bShaderMap, unsigned int uiMapIndex, TransformMember eMember);

protected:
    NiTexturingProperty::Map* ResolveMap();

    bool m_bShaderMap = false;
    // Counts within the standard maps or within the shader maps, depending on m_bShaderMap, so the
    // two only mean something together.
    uint32_t m_uiMapIndex = 0;
    TransformMember m_eMember = TT_TRANSLATE_U;
    // A cached result of ResolveMap and not owned: the destructor leaves it alone. Use ResolveMap
    // instead of reading it directly, because it is null until the first lookup.
    NiTexturingProperty::Map* m_pkMap = nullptr;
    // Owned, allocated with new[] by GetCtlrID on first use and freed by SetMap or the destructor.
    char* m_pcCtlrID = nullptr;
};

NiSmartPointer(NiFlipController);

// Shows one texture of a list at a time. The animated float is an index into m_kTextures, so the
// order of the list is part of the animation.
class NiFlipController : public NiFloatInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiFlipController);

public:
    enum
    {
        // Splits one number into two ranges: an affected map of 1024 is shader map 0, 1025 is
        // shader map 1.
        SHADER_MAP_BASE = 1024
    };

    NiFlipController() = default;
    ~NiFlipController() override;

    void Update(float fTime) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    void GetTargetFloatValue(float& fValue) override;
    NiBlendInterpolator* CreateBlendInterpolator(unsigned short usIndex = 0, bool bManagerControlled = false,
                                                 bool bAccumulateAnimations = false, float fWeightThreshold = 0.0f,
                                                 unsigned char ucArraySize = 2) const override;
    const char* GetCtlrID() override;

    uint32_t GetAffectedMap() const { return m_uiAffectedMap; }
    void SetAffectedMap(uint32_t uiMap) { m_uiAffectedMap = uiMap; }
    unsigned int GetTextureCount() const { return static_cast<unsigned int>(m_kTextures.size()); }
    // Gives null past the end of the list, so GetTextureAt(3) with three textures is null.
    NiTexture* GetTextureAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kTextures.size() ? static_cast<NiTexture*>(m_kTextures[uiIndex]) : nullptr;
    }
    void AddTexture(NiTexture* pkTexture) { m_kTextures.push_back(pkTexture); }
    unsigned int GetCurrentIndex() const { return m_uiIndex; }
    // The texture index for a value: the value plus 0.01 truncated, at least 0 and at most
    // the last texture.
    static unsigned int IndexForValue(float fValue, unsigned int uiCount);

protected:
    uint32_t m_uiAffectedMap = 0;
    // Smart pointers, so the controller keeps its textures alive even while the map shows another
    // one.
    std::vector<NiTexturePtr> m_kTextures;
    // Set by Update to a valid position in the list, and 0 before the first successful one.
    uint32_t m_uiIndex = 0;
    char* m_pcCtlrID = nullptr;
    // The start time and step of an old file, kept until its textures are linked.
    bool m_bOldFlipKeys = false;
    float m_fOldStart = 0.0f;
    float m_fOldDelta = 0.0f;
};

NiSmartPointer(NiVisController);

// True means visible, which Update writes to the object as not culled.
class NiVisController : public NiBoolInterpController
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiVisController);

public:
    void Update(float fTime) override;
    bool InterpTargetIsCorrectType(NiObjectNET* pkTarget) const override;
    void GetTargetBoolValue(bool& bValue) override;
};

NiSmartPointer(NiBoolTimelineInterpolator);

// A bool interpolator that does not miss short toggles: a key of the other value passed over
// between two updates is reported for one update.
class NiBoolTimelineInterpolator : public NiBoolInterpolator
{
    NiDeclareRTTI;

public:
    NiBoolTimelineInterpolator() = default;
    explicit NiBoolTimelineInterpolator(NiBoolData* pkData) : NiBoolInterpolator(pkData) {}
    explicit NiBoolTimelineInterpolator(bool bValue) : NiBoolInterpolator(bValue) {}
    static NiObject* CreateObject() { return new NiBoolTimelineInterpolator; }

    NiObject* CreateClone(NiCloningProcess& kCloning) override;
    // Needs the state left by the previous call, so each user should have an interpolator of its
    // own; two timelines sharing one would disturb each other's key position.
    bool Update(float fTime, NiObjectNET* pkInterpTarget, bool& bValue) override;

protected:
    unsigned int m_uiPreviousIdx = 0;
    // The value of the key found by the last evaluation, which can differ from the value reported
    // when a passed toggle was inserted.
    bool m_bPreviousValue = false;
};
