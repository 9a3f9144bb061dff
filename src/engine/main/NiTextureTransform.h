#pragma once
// Transform of the texture coordinates of one texturing map: translation, rotation about a
// centre, scale, and the method that says how the three combine.
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint2.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiStream;

class NiTextureTransform : public NiMemObject
{
public:
    enum TransformMethod
    {
        MAYA_DEPRECATED_TRANSFORM = 0,
        MAX_TRANSFORM = 1,
        MAYA_TRANSFORM = 2
    };

    NiTextureTransform();
    NiTextureTransform(const NiPoint2& kTranslate, float fRotate, const NiPoint2& kScale, const NiPoint2& kCenter,
                       uint32_t eMethod);

    const NiPoint2& GetTranslate() const { return m_kTranslate; }
    void SetTranslate(const NiPoint2& k)
    {
        if (m_kTranslate != k)
        {
            m_kTranslate = k;
            m_bMatrixDirty = true;
        }
    }
    float GetRotate() const { return m_fRotate; }
    void SetRotate(float f)
    {
        if (m_fRotate != f)
        {
            m_fRotate = f;
            m_bMatrixDirty = true;
        }
    }
    const NiPoint2& GetScale() const { return m_kScale; }
    void SetScale(const NiPoint2& k)
    {
        if (m_kScale != k)
        {
            m_kScale = k;
            m_bMatrixDirty = true;
        }
    }
    const NiPoint2& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint2& k)
    {
        if (m_kCenter != k)
        {
            m_kCenter = k;
            m_bMatrixDirty = true;
        }
    }
    uint32_t GetTransformMethod() const { return m_eMethod; }
    void SetTransformMethod(uint32_t e)
    {
        if (m_eMethod != e)
        {
            m_eMethod = e;
            m_bMatrixDirty = true;
        }
    }
    bool IsMatrixDirty() const { return m_bMatrixDirty; }

    // The 3 x 3 texture matrix (row-major, acting on the column (u, v, 1)), recomputed first
    // when a value changed since it was last computed.
    const NiMatrix3& GetMatrix()
    {
        if (m_bMatrixDirty)
            UpdateMatrix();
        return m_kMatrix;
    }
    // Recomputes the matrix from the five values by the method; a method outside 0-2 gives the
    // identity.
    void UpdateMatrix();

    void LoadBinary(NiStream& kStream);
    void SaveBinary(NiStream& kStream) const;

    bool operator==(const NiTextureTransform& k) const { return !(*this != k); }
    bool operator!=(const NiTextureTransform& k) const;

protected:
    NiPoint2 m_kTranslate;
    float m_fRotate;
    NiPoint2 m_kScale;
    NiPoint2 m_kCenter;
    bool m_bMatrixDirty;
    NiMatrix3 m_kMatrix;
    uint32_t m_eMethod;
};
