#include "engine/main/NiTextureTransform.h"

#include "engine/main/NiStream.h"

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
}

void NiTextureTransform::LoadBinary(NiStream& kStream)
{
    NiStreamLoadBinary(kStream, m_kTranslate.x);
    NiStreamLoadBinary(kStream, m_kTranslate.y);
    NiStreamLoadBinary(kStream, m_kScale.x);
    NiStreamLoadBinary(kStream, m_kScale.y);
    NiStreamLoadBinary(kStream, m_fRotate);
    NiStreamLoadBinary(kStream, m_eMethod);
    NiStreamLoadBinary(kStream, m_kCenter.x);
    NiStreamLoadBinary(kStream, m_kCenter.y);
    m_bMatrixDirty = true;
}

void NiTextureTransform::SaveBinary(NiStream& kStream) const
{
    NiStreamSaveBinary(kStream, m_kTranslate.x);
    NiStreamSaveBinary(kStream, m_kTranslate.y);
    NiStreamSaveBinary(kStream, m_kScale.x);
    NiStreamSaveBinary(kStream, m_kScale.y);
    NiStreamSaveBinary(kStream, m_fRotate);
    NiStreamSaveBinary(kStream, m_eMethod);
    NiStreamSaveBinary(kStream, m_kCenter.x);
    NiStreamSaveBinary(kStream, m_kCenter.y);
}

bool NiTextureTransform::operator!=(const NiTextureTransform& k) const
{
    return m_fRotate != k.m_fRotate || m_kTranslate != k.m_kTranslate || m_kScale != k.m_kScale ||
           m_eMethod != k.m_eMethod || m_kCenter != k.m_kCenter;
}
