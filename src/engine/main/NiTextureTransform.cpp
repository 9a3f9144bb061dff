/*
 * Turns a translation, rotation, scale and centre into a texture-coordinate matrix by one of three
 * formulas, and streams and compares those values. The matrix is a cache: loading marks it dirty,
 * and GetMatrix calls UpdateMatrix before handing out a dirty one. It is neither saved nor
 * compared.
 */
#include "engine/main/NiTextureTransform.h"

#include "engine/main/NiStream.h"

#include <cmath>

// The identity set here is a placeholder. The matrix starts dirty, so the first GetMatrix replaces
// it by the formula.
NiTextureTransform::NiTextureTransform()
    : m_kTranslate(0.0f, 0.0f),
      m_fRotate(0.0f),
      m_kScale(1.0f, 1.0f),
      m_kCenter(0.5f, 0.5f),
      m_bMatrixDirty(true),
      m_eMethod(MAYA_TRANSFORM)
{
    m_kMatrix.MakeIdentity();
}

NiTextureTransform::NiTextureTransform(const NiPoint2& kTranslate, float fRotate, const NiPoint2& kScale,
                                       const NiPoint2& kCenter, uint32_t eMethod)
    : m_kTranslate(kTranslate),
      m_fRotate(fRotate),
      m_kScale(kScale),
      m_kCenter(kCenter),
      m_bMatrixDirty(true),
      m_eMethod(eMethod)
{
    m_kMatrix.MakeIdentity();
    UpdateMatrix();
}

void NiTextureTransform::UpdateMatrix()
{
    const float C = std::cos(m_fRotate), S = std::sin(m_fRotate);
    const float tu = m_kTranslate.x, tv = m_kTranslate.y;
    const float su = m_kScale.x, sv = m_kScale.y;
    const float cu = m_kCenter.x, cv = m_kCenter.y;
    float m[6];
    bool known = true;
    switch (m_eMethod)
    {
    case MAYA_DEPRECATED_TRANSFORM:
        // Scale, move by translation less centre, rotate, move by the centre.
        m[0] = su * C;
        m[1] = -sv * S;
        m[2] = C * (tu - cu) - S * (tv - cv) + cu;
        m[3] = su * S;
        m[4] = sv * C;
        m[5] = S * (tu - cu) + C * (tv - cv) + cv;
        break;
    // Scale acts about the centre here: with scale 2, centre 0.5 and no rotation or translation, u
    // becomes 2u - 0.5, so 0.5 stays put. The first method gives 2u.
    case MAX_TRANSFORM:
        // Move (u by -centre - translation), rotate by the negated angle, scale, move by the centre.
        m[0] = su * C;
        m[1] = su * S;
        m[2] = su * (S * (tv - cv) + C * (-cu - tu)) + cu;
        m[3] = -sv * S;
        m[4] = sv * C;
        m[5] = sv * (C * (tv - cv) - S * (-cu - tu)) + cv;
        break;
    // The default values do not give the identity: m[4] is -1 and m[5] is 1 - 0.5 + 0.5 = 1, so v
    // becomes 1 - v.
    case MAYA_TRANSFORM:
        // As the first, with v negated after the rotation.
        m[0] = su * C;
        m[1] = -sv * S;
        m[2] = C * (tu - cu) + S * (1.0f - (tv + cv)) + cu;
        m[3] = -su * S;
        m[4] = -sv * C;
        m[5] = S * (cu - tu) + C * (1.0f - (tv + cv)) + cv;
        break;
    default:
        // A method no formula knows (it comes from a file) leaves the coordinates as they are.
        known = false;
        m_kMatrix.MakeIdentity();
        break;
    }
    if (known)
    {
        for (unsigned int i = 0; i < 6; i++)
            m_kMatrix.SetEntry(i / 3, i % 3, m[i]);
        m_kMatrix.SetEntry(2, 0, 0.0f);
        m_kMatrix.SetEntry(2, 1, 0.0f);
        m_kMatrix.SetEntry(2, 2, 1.0f);
    }
    m_bMatrixDirty = false;
}

// The order is that of the file, not of the members, and must match SaveBinary.
void NiTextureTransform::LoadBinary(NiStream& kStream)
{
    NiStreamLoadFields(kStream, m_kTranslate.x, m_kTranslate.y, m_kScale.x, m_kScale.y, m_fRotate, m_eMethod,
                       m_kCenter.x, m_kCenter.y);
    m_bMatrixDirty = true;
}

void NiTextureTransform::SaveBinary(NiStream& kStream) const
{
    NiStreamSaveFields(kStream, m_kTranslate.x, m_kTranslate.y, m_kScale.x, m_kScale.y, m_fRotate, m_eMethod,
                       m_kCenter.x, m_kCenter.y);
}

// Floats are compared exactly, and a stale matrix makes no difference.
bool NiTextureTransform::operator!=(const NiTextureTransform& k) const
{
    return m_fRotate != k.m_fRotate || m_kTranslate != k.m_kTranslate || m_kScale != k.m_kScale ||
           m_eMethod != k.m_eMethod || m_kCenter != k.m_kCenter;
}
