#pragma once
// The value of every transform interpolator, blend and controller: a translation, a rotation
// quaternion and a uniform scale, each of which may be absent (-FLT_MAX in its test component).
// An absent channel is not driven by this source.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiQuaternion.h"

#include <cfloat>

class NiStream;

class NiQuatTransform
{
public:
    static constexpr float INVALID_FLOAT = -FLT_MAX;

    NiQuatTransform()
        : m_kTranslate(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT),
          m_kRotate(INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT, INVALID_FLOAT),
          m_fScale(INVALID_FLOAT)
    {}
    NiQuatTransform(const NiPoint3& kTranslate, const NiQuaternion& kRotate, float fScale)
        : m_kTranslate(kTranslate), m_kRotate(kRotate), m_fScale(fScale)
    {}

    const NiPoint3& GetTranslate() const { return m_kTranslate; }
    const NiQuaternion& GetRotate() const { return m_kRotate; }
    float GetScale() const { return m_fScale; }
    void SetTranslate(const NiPoint3& k) { m_kTranslate = k; }
    void SetRotate(const NiQuaternion& k) { m_kRotate = k; }
    void SetScale(float f) { m_fScale = f; }

    bool IsTranslateValid() const { return m_kTranslate.x != INVALID_FLOAT; }
    bool IsRotateValid() const { return m_kRotate.GetX() != INVALID_FLOAT; }
    bool IsScaleValid() const { return m_fScale != INVALID_FLOAT; }
    bool IsTransformInvalid() const { return !IsTranslateValid() && !IsRotateValid() && !IsScaleValid(); }
    void SetTranslateValid(bool bValid);
    void SetRotateValid(bool bValid);
    void SetScaleValid(bool bValid);
    void MakeInvalid();

    bool operator==(const NiQuatTransform& k) const;
    bool operator!=(const NiQuatTransform& k) const { return !(*this == k); }

    // Each channel inverted by itself.
    NiQuatTransform InvertComponents() const;
    // The hierarchical inverse.
    NiQuatTransform Invert() const;
    // This followed by kOther inside this value's frame.
    NiQuatTransform operator*(const NiQuatTransform& kOther) const;
    // Channel by channel, without a change of frame.
    NiQuatTransform ComposeComponents(const NiQuatTransform& kOther) const;

    void LoadBinary(NiStream& kStream);
    void SaveBinary(NiStream& kStream) const;
    void GetViewerStrings(NiViewerStringsArray* pkStrings) const;

    // A normalised quaternion; a zero quaternion gives the identity.
    static NiQuaternion SafeNormalize(const NiQuaternion& kQuat);

protected:
    NiPoint3 m_kTranslate;
    NiQuaternion m_kRotate;
    float m_fScale;
};
